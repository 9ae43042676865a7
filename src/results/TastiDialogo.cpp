#include "results/TastiDialogo.h"

#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace brumak {

namespace {
bool TastoDecimaleTastierino(const QKeyEvent& e) {
    return e.modifiers().testFlag(Qt::KeypadModifier) &&
           (e.key() == Qt::Key_Period || e.key() == Qt::Key_Comma || e.key() == Qt::Key_Delete);
}
bool Invio(const QKeyEvent& e) { return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter; }
} // namespace

bool ControllaKeyDown(const QKeyEvent& evento, QWidget* finestra) {
    if (TastoDecimaleTastierino(evento) && !evento.text().isEmpty()) {
        Separatori().TastoDecimaleKeypad = true;
        return false;
    }
    if (Invio(evento) && finestra) {
        ControlloSuccessivo(finestra);
        return true;
    }
    return false;
}

void ControllaKeyPress(QString& carattere) {
    if (!Separatori().TastoDecimaleKeypad) return;
    carattere = QString(CarattereDecimale());
    Separatori().TastoDecimaleKeypad = false;
}

void ControlloSuccessivo(QWidget* finestra) {
    if (!finestra) return;
    QWidget* attivo = finestra->focusWidget();
    if (!attivo) return;
    // The controls that take part in the tab order, in that order.
    QList<QWidget*> ordine;
    for (QWidget* w = finestra->nextInFocusChain(); w && w != finestra; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && finestra->isAncestorOf(w)) ordine.append(w);
    const qsizetype i = ordine.indexOf(attivo);
    if (i < 0 || i + 1 >= ordine.size()) return;
    QWidget* prossimo = ordine.at(i + 1);
    if (!prossimo->isVisible() || !prossimo->isEnabled()) return;
    prossimo->setFocus(Qt::TabFocusReason);
    SelezionaTesto(prossimo);
}

void SelezionaTesto(QWidget* controllo) {
    if (auto* l = qobject_cast<QLineEdit*>(controllo)) l->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(controllo)) s->selectAll();
}

void FormattaTextBox(QLineEdit* casella) {
    if (casella) casella->setText(FormatoNumero(NumeroDaTesto(casella->text())));
}

bool InvioSulPulsante(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* pulsante = qobject_cast<QPushButton*>(oggetto);
    const auto* tasto = static_cast<QKeyEvent*>(evento);
    if (!pulsante || !Invio(*tasto) || (tasto->modifiers() & ~Qt::KeypadModifier)) return false;
    // Once a press: the repeats of a key held down are taken and do nothing.
    if (!tasto->isAutoRepeat() && pulsante->isEnabled()) pulsante->click();
    return true;
}

bool InvioRipetuto(QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    const auto* tasto = static_cast<QKeyEvent*>(evento);
    return tasto->isAutoRepeat() && Invio(*tasto);
}

TastiDialogo::TastiDialogo(QWidget* finestra, bool invioAvanza)
    : QObject(finestra), finestra_(finestra), invioAvanza_(invioAvanza) {
    qApp->installEventFilter(this);
}

bool TastiDialogo::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(oggetto);
    if (!w || !finestra_->isAncestorOf(w)) return false;
    auto* tasto = static_cast<QKeyEvent*>(evento);
    if (ControllaKeyDown(*tasto, invioAvanza_ ? finestra_ : nullptr)) return true;
    if (InvioSulPulsante(w, evento)) return true;
    if (Separatori().TastoDecimaleKeypad) {
        // The key is delivered again as the regional separator.
        QString carattere = tasto->text();
        ControllaKeyPress(carattere);
        QKeyEvent nuovo(QEvent::KeyPress, 0, Qt::NoModifier, carattere);
        QCoreApplication::sendEvent(w, &nuovo);
        return true;
    }
    return false;
}

InvioPulsanti::InvioPulsanti(QWidget* finestra) : QObject(finestra), finestra_(finestra) {
    qApp->installEventFilter(this);
}

bool InvioPulsanti::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(oggetto);
    return w && finestra_->isAncestorOf(w) && InvioSulPulsante(w, evento);
}

InvioNonRipetuto::InvioNonRipetuto(QWidget* finestra) : QObject(finestra), finestra_(finestra) {
    qApp->installEventFilter(this);
}

bool InvioNonRipetuto::eventFilter(QObject* oggetto, QEvent* evento) {
    if (!InvioRipetuto(evento)) return false;
    auto* w = qobject_cast<QWidget*>(oggetto);
    return w && (w == finestra_ || finestra_->isAncestorOf(w));
}

void ChiudeProgramma() {
    static bool inCorso = false;
    if (inCorso) return;
    inCorso = true;
    // Tool windows first, the main window last; none is asked anything.
    const QList<QWidget*> finestre = QApplication::topLevelWidgets();
    QList<QPointer<QWidget>> aperte;
    for (QWidget* w : finestre)
        if (w->isVisible()) aperte.append(w);
    for (const QPointer<QWidget>& w : aperte)
        if (w && !w->isModal() && w->parentWidget()) w->close();
    for (const QPointer<QWidget>& w : aperte)
        if (w) w->close();
    QCoreApplication::quit();
    inCorso = false;
}

} // namespace brumak
