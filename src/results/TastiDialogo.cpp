#include "results/TastiDialogo.h"

#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHash>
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

// The window system makes a repeat's release and press at once: the same
// millisecond, or the next when its clock ticks between the two. A finger
// lets a key up and presses it again in tens of milliseconds.
constexpr quint64 ScartoRipetizione = 1;

// Follows the key events as the window system hands them to the program's
// windows (each once, before any control sees it) and tells the presses
// that repeat a key held down.
class TastiTenuti : public QObject {
public:
    using QObject::QObject;

    bool Ripetuta(const QKeyEvent& e) const {
        if (e.isAutoRepeat()) return true;
        return e.timestamp() != 0 && e.timestamp() == ultima_.tempo && e.key() == ultima_.tasto && ultima_.ripetuta;
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) || !oggetto->isWindowType()) return false;
        const auto* e = static_cast<QKeyEvent*>(evento);
        if (e->timestamp() == 0) return false;
        if (tipo == QEvent::KeyRelease) {
            // A release marked as a repeat's leaves the key held.
            if (!e->isAutoRepeat()) rilasci_.insert(e->key(), e->timestamp());
            return false;
        }
        const auto rilascio = rilasci_.constFind(e->key());
        const bool insieme = rilascio != rilasci_.cend() && e->timestamp() >= *rilascio &&
                             e->timestamp() - *rilascio <= ScartoRipetizione;
        if (rilascio != rilasci_.cend()) rilasci_.erase(rilascio);
        ultima_ = {e->key(), e->timestamp(), e->isAutoRepeat() || insieme};
        return false;
    }

private:
    struct Pressione {
        int tasto = 0;
        quint64 tempo = 0;
        bool ripetuta = false;
    };
    // The time of each key's last release not yet followed by a press.
    QHash<int, quint64> rilasci_;
    // The last press, with its verdict, for the controls it goes on to.
    Pressione ultima_;
};

QPointer<TastiTenuti>& Tenuti() {
    static QPointer<TastiTenuti> t;
    return t;
}

void SegueTastiTenuti() {
    if (!qApp || Tenuti()) return;
    Tenuti() = new TastiTenuti(qApp);
    qApp->installEventFilter(Tenuti());
}
} // namespace

bool PressioneRipetuta(const QKeyEvent& evento) {
    return Tenuti() ? Tenuti()->Ripetuta(evento) : evento.isAutoRepeat();
}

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
    if (!PressioneRipetuta(*tasto) && pulsante->isEnabled()) pulsante->click();
    return true;
}

bool InvioRipetuto(QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    const auto* tasto = static_cast<QKeyEvent*>(evento);
    return Invio(*tasto) && PressioneRipetuta(*tasto);
}

TastiDialogo::TastiDialogo(QWidget* finestra, bool invioAvanza)
    : QObject(finestra), finestra_(finestra), invioAvanza_(invioAvanza) {
    SegueTastiTenuti();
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
    SegueTastiTenuti();
    qApp->installEventFilter(this);
}

bool InvioPulsanti::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(oggetto);
    return w && finestra_->isAncestorOf(w) && InvioSulPulsante(w, evento);
}

InvioNonRipetuto::InvioNonRipetuto(QWidget* finestra) : QObject(finestra), finestra_(finestra) {
    SegueTastiTenuti();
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
