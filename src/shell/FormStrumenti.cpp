/*
 * Keeps one slot with the current tool window and replaces, shows, hides and reactivates that
 * window. The slot is a QPointer, so it empties itself when the window is destroyed.
 */
#include "shell/FormStrumenti.h"

#include "results/FinestreScoperte.h"

#include <QMainWindow>
#include <QToolBar>
#include <QVariant>

namespace brumak {

namespace {
QPointer<QWidget>& Corrente() {
    static QPointer<QWidget> w;
    return w;
}
} // namespace

QWidget* FormStrumenti() { return Corrente().data(); }

void MostraFinestraInPrimoPiano(QWidget* finestra, QWidget* /*chiamante*/) {
    QPointer<QWidget> precedente = Corrente();
    // Emptied before close(), so a closeEvent that compares FormStrumenti() with itself finds that
    // it no longer holds the slot.
    Corrente() = nullptr;
    if (precedente) {
        // The same window is hidden, not closed, because closing would delete the window about to
        // be shown.
        if (precedente == finestra) precedente->hide();
        else precedente->close();  // deleted on close
    }
    if (!finestra) return;

    // Its owner's menu bar and toolbars, the load-case selector among them,
    // stay in view where the screen leaves room.
    if (auto* principale = qobject_cast<QMainWindow*>(finestra->parentWidget() ? finestra->parentWidget()->window() : nullptr)) {
        QList<QWidget*> barre{principale->menuWidget()};
        for (QToolBar* b : principale->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) barre << b;
        LasciaInVista(*finestra, barre);
    }
    finestra->setAttribute(Qt::WA_DeleteOnClose, true);
    const Qt::WindowFlags voluti = Qt::Tool | Qt::WindowStaysOnTopHint;
    // Done before show(), since setWindowFlags hides a visible widget.
    if ((finestra->windowFlags() & voluti) != voluti) finestra->setWindowFlags(finestra->windowFlags() | voluti);
    Corrente() = finestra;
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
}

void RiattivaFinestraStrumenti() {
    QWidget* w = FormStrumenti();
    if (!w) return;
    if (!w->isVisible()) {
        if (!w->property("nascostaApposta").toBool()) Corrente() = nullptr;
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

void NascostaApposta(QWidget* finestra, bool nascosta) {
    finestra->setProperty("nascostaApposta", nascosta);
    finestra->setVisible(!nascosta);
}

std::function<void(bool)> FuoriMentreChiede(QWidget* finestra) {
    // Holds a QPointer, so a call made after the window has been deleted does nothing.
    return [w = QPointer<QWidget>(finestra)](bool visibile) {
        if (!w) return;
        w->setVisible(visibile);
        if (!visibile) return;
        w->raise();
        w->activateWindow();
    };
}

void AzzeraFormStrumenti() { Corrente() = nullptr; }

} // namespace brumak
