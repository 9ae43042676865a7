#include "results/MnemoniciPropri.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace brumak {

namespace {

// The active window whose owner's shortcuts Qt keeps working: a tool window
// of another window.
QWidget* FinestraStrumenti() {
    QWidget* w = QApplication::activeWindow();
    return w && w->windowType() == Qt::Tool && w->parentWidget() ? w : nullptr;
}

// The buttons of `finestra` that Alt and the key of `tasto` presses.
QList<QAbstractButton*> Propri(QWidget& finestra, const QKeyEvent& tasto) {
    QList<QAbstractButton*> propri;
    if ((tasto.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return propri;
    const QKeySequence premuti(tasto.key() | Qt::AltModifier);
    for (QAbstractButton* b : finestra.findChildren<QAbstractButton*>())
        if (b->window() == &finestra && b->isVisible() && b->isEnabled() &&
            QKeySequence::mnemonic(b->text()) == premuti)
            propri << b;
    return propri;
}

class GuardiaMnemonici : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if ((tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress) || !oggetto->isWidgetType()) return false;
        QWidget* finestra = FinestraStrumenti();
        if (!finestra || static_cast<QWidget*>(oggetto)->window() != finestra) return false;
        auto* tasto = static_cast<QKeyEvent*>(evento);
        const QList<QAbstractButton*> propri = Propri(*finestra, *tasto);
        if (propri.isEmpty()) return false;
        // Taken from the shortcuts: it comes back as a key press, here.
        tasto->accept();
        if (tipo == QEvent::ShortcutOverride) return true;
        if (propri.size() == 1) {
            propri.front()->animateClick();
            return true;
        }
        // As Qt does with a mnemonic shared in one window.
        const qsizetype i = propri.indexOf(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
        propri.at((i + 1) % propri.size())->setFocus(Qt::ShortcutFocusReason);
        finestra->setAttribute(Qt::WA_KeyboardFocusChange);
        return true;
    }
};

} // namespace

void InstallaMnemoniciPropri() {
    static QPointer<GuardiaMnemonici> guardia;
    if (!qApp || guardia) return;
    guardia = new GuardiaMnemonici(qApp);
    qApp->installEventFilter(guardia);
}

} // namespace brumak
