/*
 * Builds the frames of four editing tools in one window and shows the one chosen by tipo. An Apply
 * click goes through cmdApplyClick, which saves the undo state, runs the edit, lets Termina end
 * the pick if the outcome asks for it, and refreshes the status bar. The flags caricato_ and
 * scaricato_ pair the saving of the pick mode at first show with its return on close. Keys pressed
 * in a control pass through eventFilter first, and keys that reach the window itself arrive in
 * keyPressEvent; both consult TastiFinestra.
 */
#include "shell/FrmTools.h"

#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/ModoSelezione.h"
#include "model/UndoModello.h"
#include "results/TastiDialogo.h"
#include "shell/FinePrelievo.h"
#include "shell/FormStrumenti.h"
#include "shell/StrumentiLogica.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brumak {

namespace {

// Qt turns auto-default on by itself only for buttons inside a QDialog; this window is a plain
// QWidget, so it is set by hand.
QPushButton* PulsanteApplica(QWidget* genitore, int indice) {
    auto* b = new QPushButton(QStringLiteral("&Apply"), genitore);
    b->setObjectName(QStringLiteral("cmdApply_%1").arg(indice));
    // Enter on the focused button presses it, as Space does.
    b->setAutoDefault(true);
    return b;
}

// X and Y boxes with their unit labels, and Apply, in a frame.
QGroupBox* FrameIncrementi(QWidget* genitore, int indice, const QString& nome, std::array<QLineEdit*, 2>& caselle,
                           QLabel*& unitaX, QLabel*& unitaY, QPushButton*& applica) {
    auto* f = new QGroupBox(QStringLiteral("Increments"), genitore);
    f->setObjectName(QStringLiteral("fraTools_%1").arg(indice));
    auto* g = new QGridLayout(f);
    const char* assi[] = {"X", "Y"};
    QLabel* unita[2];
    for (int i = 0; i < 2; ++i) {
        g->addWidget(new QLabel(QString::fromLatin1(assi[i]), f), i, 0);
        caselle[static_cast<std::size_t>(i)] = new QLineEdit(QStringLiteral("0"), f);
        caselle[static_cast<std::size_t>(i)]->setObjectName(nome + QStringLiteral("_%1").arg(i));
        g->addWidget(caselle[static_cast<std::size_t>(i)], i, 1);
        unita[i] = new QLabel(f);
        // Label numbers follow the frame: frame 0 names lblUnit_0 and lblUnit_1, frame 2 names
        // lblUnit_2 and lblUnit_3, matching the slots of lblUnit that the constructor passes in.
        unita[i]->setObjectName(QStringLiteral("lblUnit_%1").arg(indice + i));
        g->addWidget(unita[i], i, 2);
    }
    unitaX = unita[0];
    unitaY = unita[1];
    applica = PulsanteApplica(f, indice);
    g->addWidget(applica, 2, 0, 1, 3);
    return f;
}

// The shift state of a key as the shared keys take it: 1 Shift, 2 Ctrl, 4 Alt.
int StatoShift(const QKeyEvent& e) {
    // The bits add up, so Ctrl+Shift gives 3 and a comparison with 2 means Ctrl without Shift or
    // Alt.
    int s = 0;
    if (e.modifiers().testFlag(Qt::ShiftModifier)) s |= 1;
    if (e.modifiers().testFlag(Qt::ControlModifier)) s |= 2;
    if (e.modifiers().testFlag(Qt::AltModifier)) s |= 4;
    return s;
}

} // namespace

FrmTools::FrmTools(int tipo_, QWidget* parent) : QWidget(parent, Qt::Tool), tipo(tipo_) {
    setObjectName(QStringLiteral("frmTools"));
    auto* colonna = new QVBoxLayout(this);
    // The window follows the layout's size hint, which leaves out hidden frames, so it shrinks to
    // the one tool shown.
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    fraTools[0] = FrameIncrementi(this, 0, QStringLiteral("txtMove"), txtMove, lblUnit[0], lblUnit[1], cmdApply[0]);

    fraTools[1] = new QGroupBox(QStringLiteral("Divisions"), this);
    fraTools[1]->setObjectName(QStringLiteral("fraTools_1"));
    {
        auto* g = new QGridLayout(fraTools[1]);
        txtDivisions = new QLineEdit(QStringLiteral("1"), fraTools[1]);
        txtDivisions->setObjectName(QStringLiteral("txtDivisions"));
        g->addWidget(txtDivisions, 0, 0, 2, 1);
        UpDownSu = new QToolButton(fraTools[1]);
        UpDownSu->setObjectName(QStringLiteral("UpDownDivisions_Up"));
        UpDownSu->setArrowType(Qt::UpArrow);
        UpDownGiu = new QToolButton(fraTools[1]);
        UpDownGiu->setObjectName(QStringLiteral("UpDownDivisions_Down"));
        UpDownGiu->setArrowType(Qt::DownArrow);
        // Holding an arrow repeats its clicked signal, and without a focus policy the arrows do
        // not take the focus from the divisions box.
        for (QToolButton* b : {UpDownSu, UpDownGiu}) {
            b->setAutoRepeat(true);
            b->setFocusPolicy(Qt::NoFocus);
        }
        g->addWidget(UpDownSu, 0, 1);
        g->addWidget(UpDownGiu, 1, 1);
        cmdApply[1] = PulsanteApplica(fraTools[1], 1);
        g->addWidget(cmdApply[1], 2, 0, 1, 2);
        connect(UpDownSu, &QToolButton::clicked, this, [this] { UpDownDivisions(true); });
        connect(UpDownGiu, &QToolButton::clicked, this, [this] { UpDownDivisions(false); });
    }

    fraTools[2] = FrameIncrementi(this, 2, QStringLiteral("txtCopy"), txtCopy, lblUnit[2], lblUnit[3], cmdApply[2]);

    fraTools[3] = new QGroupBox(QStringLiteral("Reverse beams"), this);
    fraTools[3]->setObjectName(QStringLiteral("fraTools_3"));
    {
        auto* v = new QVBoxLayout(fraTools[3]);
        v->addWidget(new QLabel(QStringLiteral("Select beams to interchange start and end nodes"), fraTools[3]));
        cmdApply[3] = PulsanteApplica(fraTools[3], 3);
        v->addWidget(cmdApply[3]);
    }

    // All four frames exist whatever the tool, so the control pointers are valid even for hidden
    // ones. A tipo outside 0 to 3 would show no frame.
    for (int i = 0; i < 4; ++i) {
        colonna->addWidget(fraTools[static_cast<std::size_t>(i)]);
        fraTools[static_cast<std::size_t>(i)]->setVisible(i == tipo);
        connect(cmdApply[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdApplyClick(i); });
    }

    // The window sees every key of its controls first.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    new TastiDialogo(this, false);

    const char* titoli[] = {"Move", "Subdivide", "Copy", "Reverse beams"};
    if (tipo >= 0 && tipo <= 3) setWindowTitle(QString::fromLatin1(titoli[tipo]));
}

void FrmTools::showEvent(QShowEvent* evento) {
    // Loaded when first shown: the previous tool window has given the pick
    // mode back by then.
    if (!caricato_) FormLoad();
    QWidget::showEvent(evento);
}

// The current pick mode has to be saved before ImpostaModoSelezione replaces it, or FormUnload
// would have nothing to give back.
void FrmTools::FormLoad() {
    caricato_ = true;
    SalvaRipristinaModoSelezione();
    switch (tipo) {
    case 0:
    case 2: {
        const QString u = UnitaLunghezzaLabel();
        // Works because Move is 0 and Copy is 2: tipo and tipo + 1 give labels 0 and 1, or 2 and
        // 3.
        lblUnit[static_cast<std::size_t>(tipo)]->setText(u);
        lblUnit[static_cast<std::size_t>(tipo + 1)]->setText(u);
        ImpostaModoSelezione(QStringLiteral("NE"));
        break;
    }
    case 1:
    case 3: ImpostaModoSelezione(QStringLiteral("E")); break;
    default: break;
    }
}

// Does nothing if the window was never shown or has already been unloaded, so repeated close
// events restore the pick mode once. Neither flag is ever cleared, so loading and unloading each
// happen at most once per window.
void FrmTools::FormUnload() {
    if (scaricato_ || !caricato_) return;
    scaricato_ = true;
    SalvaRipristinaModoSelezione(QVariant(QStringLiteral("R")));
    // The shared pointer is cleared only while it still refers to this window; otherwise it may
    // already belong to another tool window.
    if (FormStrumenti() == this) AzzeraFormStrumenti();
}

void FrmTools::closeEvent(QCloseEvent* evento) {
    FormUnload();
    QWidget::closeEvent(evento);
}

void FrmTools::cmdApplyClick(int indice) {
    // One undoable step, whatever the tool then does.
    SalvaUndo();
    // An unknown index returns without refreshing the status bar.
    switch (indice) {
    case 0: MuoviSelezionati(); break;
    case 1: Dividi(); break;
    case 2: CopiaSelezionati(); break;
    case 3: InvertiSelezionati(); break;
    default: return;
    }
    if (AggiornaStatusBar) AggiornaStatusBar();
}

namespace {
// The outcome decides whether the pick ends at all; its other fields are simply handed on to
// FinePrelievo.
void Termina(const EsitoStrumento& esito, QWidget* finestra) {
    if (esito.finePrelievo) FinePrelievo(esito.nienteSelezionato, esito.parola, finestra);
}
} // namespace

// The brumak:: prefix selects the free function. Without it the name would find this member, which
// takes no arguments and returns nothing. The same holds for the copy and reverse tools below.
void FrmTools::MuoviSelezionati() {
    Termina(brumak::MuoviSelezionati(LeggeLunghezza(txtMove[0]), LeggeLunghezza(txtMove[1])), this);
}

// The text becomes a number and then a division count, so DivisioniDaNumero has the last word on
// what is passed to the edit.
void FrmTools::Dividi() {
    Termina(DividiSelezionati(DivisioniDaNumero(NumeroDaTesto(txtDivisions))), this);
}

void FrmTools::CopiaSelezionati() {
    Termina(brumak::CopiaSelezionati(LeggeLunghezza(txtCopy[0]), LeggeLunghezza(txtCopy[1])), this);
}

void FrmTools::InvertiSelezionati() { Termina(brumak::InvertiSelezionati(), this); }

void FrmTools::UpDownDivisions(bool su) {
    txtDivisions->setText(su ? DivisioniSu(txtDivisions->text()) : DivisioniGiu(txtDivisions->text()));
}

// F3 is taken with any modifiers, which are passed along, while Z needs Ctrl alone: Ctrl+Shift+Z
// gives 3 and goes on to the control. The codes handed over are 114 and 90, not Qt's key values.
bool FrmTools::TastiFinestra(const QKeyEvent& evento) {
    const int shift = StatoShift(evento);
    if (evento.key() == Qt::Key_F3) {
        TastiComuni(114, shift);
        return true;
    }
    if (evento.key() == Qt::Key_Z && shift == 2) {
        TastiComuni(90, shift);
        return true;
    }
    return false;
}

void FrmTools::keyPressEvent(QKeyEvent* evento) {
    if (TastiFinestra(*evento)) return;
    QWidget::keyPressEvent(evento);
}

// Sees only the controls that existed when the constructor installed it; one created later would
// need its own installEventFilter call.
bool FrmTools::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        // The selection is queued because focus arrives before the mouse press that caused it is
        // handled, and that press would clear a selection made at once.
        for (QLineEdit* t : {txtMove[0], txtMove[1], txtCopy[0], txtCopy[1]})
            if (oggetto == t) QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(oggetto, evento);
    auto* tasto = static_cast<QKeyEvent*>(evento);
    // Returning true keeps the key from the control, so a line edit does not use Ctrl+Z for its
    // own text undo.
    if (TastiFinestra(*tasto)) return true;
    const bool invio = tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter;
    // Enter walks from X to Y and then to Apply, where the auto-default setting lets the next
    // Enter press the button.
    if (invio && oggetto == txtMove[0]) {
        txtMove[1]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (invio && oggetto == txtMove[1]) {
        cmdApply[0]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}

} // namespace brumak
