/*
 * Runs a small tool window that either creates nodes from typed coordinates or puts the drawing
 * window into member creation. The constructor builds one face, so the controls of the other stay
 * null and shared methods test for that. On the Connections face the number box, the arrows and
 * the combo all edit Stato().iPropertyCorrente, and signal blockers keep them from calling each
 * other in circles. The selection mode saved at opening, the callback left in the drawing window
 * and its creation mode are undone by Scarica, on closing or destruction.
 */
#include "shell/FrmCreate.h"
#include "results/CorniceFinestra.h"
#include "shell/FiltroTastiFinestra.h"

#include "common/Unita.h"
#include "model/FinestreModello.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "results/TastiDialogo.h"
#include "shell/CreaLogica.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmPlotta.h"
#include "shell/FrmProperty.h"
#include "shell/ProprietaLogica.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace brumak {

// A tipo other than FacciaConnessioni becomes the Node face, so later tests of tipo_ meet just
// these two values.
FrmCreate::FrmCreate(int tipo, FrmPlotta* plotta, QWidget* parent)
    : QDialog(parent), tipo_(tipo == FacciaConnessioni ? FacciaConnessioni : FacciaNodo), plotta_(plotta) {
    setObjectName(QStringLiteral("frmCreate"));
    CorniceSenzaPulsanti(*this);
    auto* lay = new QVBoxLayout(this);

    ElementoCorrente().reset();
    NodoCorrente().reset();
    FinestreModello().AbilitaRisultati(false);
    SalvaRipristinaModoSelezione();

    if (tipo_ == FacciaNodo) {
        setWindowTitle(QStringLiteral("Node"));
        lay->addWidget(CreaNodoFaccia());
    } else {
        ImpostaSelezione(false);
        ImpostaToggleBeam(false);
        setWindowTitle(QStringLiteral("Connections"));
        lay->addWidget(CreaConnessioni());
        CaricaComboProp();
        // Taken by reference: the corrected number goes back into the model state, not just into
        // this window.
        auto& corrente = Stato().iPropertyCorrente;
        corrente = ProprietaInRange(corrente, ComboProp->count());
        {
            // Without the blocker, setText would run txtPropertyChange before the combo has its
            // selection.
            const QSignalBlocker b(txtProperty);
            txtProperty->setText(QString::number(corrente));
        }
        if (ComboProp->count() > 0) {
            // Rows count from 0, so number 3 selects row 2. setCurrentIndex does not emit
            // activated, hence the direct call to ComboPropClick, which sets the current property
            // from that row.
            ComboProp->setCurrentIndex(corrente - 1);
            ComboPropClick(corrente - 1);
        }
        if (plotta_) {
            // The callback holds this window's pointer, so Scarica must clear it before the window
            // goes.
            plotta_->Interazione().AggiornaListaProprieta = [this] { AggiornaDalModello(); };
            plotta_->CreaBeam(true);
        }
    }
    new TastiDialogo(this, false);
    // The window sees F3 and Ctrl+Z before its controls (a text box would
    // take Ctrl+Z as its own undo).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    adjustSize();
    setFixedSize(sizeHint());
}

// Covers a window deleted without being closed; after a close the call does nothing.
FrmCreate::~FrmCreate() { Scarica(); }

// ---------------------------------------------------------------- Node face

QWidget* FrmCreate::CreaNodoFaccia() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraCreate0"));
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("Node"), frame), 0, 0);
    txtnNodo = new QLineEdit(frame);
    txtnNodo->setObjectName(QStringLiteral("txtnNodo"));
    txtnNodo->setReadOnly(true);
    // The next node's number is shown, not chosen: with 4 nodes the box reads 5.
    txtnNodo->setText(QString::number(ListaNodi().Count() + 1));
    g->addWidget(txtnNodo, 0, 1);
    const char* assi[] = {"X", "Y"};
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        chkCoord[k] = new QCheckBox(QString::fromLatin1(assi[i]), frame);
        chkCoord[k]->setObjectName(QStringLiteral("chkCoord%1").arg(i));
        chkCoord[k]->setChecked(true);
        txtCoord[k] = new QLineEdit(QStringLiteral("0"), frame);
        txtCoord[k]->setObjectName(QStringLiteral("txtCoord%1").arg(i));
        txtCoord[k]->installEventFilter(this);
        lblLeng[k] = new QLabel(UnitaLunghezzaLabel(), frame);
        lblLeng[k]->setObjectName(QStringLiteral("lblLeng%1").arg(i));
        g->addWidget(chkCoord[k], 1 + i, 0);
        g->addWidget(txtCoord[k], 1 + i, 1);
        g->addWidget(lblLeng[k], 1 + i, 2);
        connect(chkCoord[k], &QCheckBox::clicked, this, [this, i] { chkCoordClick(i); });
    }
    cmdApply = new QPushButton(QStringLiteral("Apply"), frame);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // Keeps Enter in a text box from pressing Apply through the dialog; Enter moves the focus
    // instead.
    cmdApply->setAutoDefault(false);
    g->addWidget(cmdApply, 3, 1);
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApplyClick(); });
    // Enter in X goes to Y (or Apply), in Y to Apply.
    connect(txtCoord[0], &QLineEdit::returnPressed, this, [this] {
        if (txtCoord[1]->isEnabled()) txtCoord[1]->setFocus();
        else cmdApply->setFocus();
    });
    connect(txtCoord[1], &QLineEdit::returnPressed, this, [this] { cmdApply->setFocus(); });
    return frame;
}

void FrmCreate::chkCoordClick(int i) {
    const auto k = static_cast<std::size_t>(i);
    txtCoord[k]->setEnabled(chkCoord[k]->isChecked());
}

void FrmCreate::cmdApplyClick() {
    // Both boxes are read, whatever their check boxes say.
    const std::optional<int> n = CreaNodo(txtCoord[0]->text(), txtCoord[1]->text());
    // No node was made: the texts stay as typed for correction, and nothing is redrawn or
    // renumbered.
    if (!n) {
        txtCoord[0]->setFocus();
        return;
    }
    if (plotta_) {
        // A single point gives the drawing no extent to fit, so the scale is set from the first
        // node's coordinates before anything is drawn.
        if (*n == 1) plotta_->SettaScalaPrimoPunto(ListaNodi()(1)->x, ListaNodi()(1)->y);
        plotta_->PlottaBrumak();
        plotta_->ZoomF3();
    }
    txtnNodo->setText(QString::number(ListaNodi().Count() + 1));
    if (AggiornaStatusBar) AggiornaStatusBar();
    txtCoord[0]->setFocus();
}

// ---------------------------------------------------------------- Connections face

QWidget* FrmCreate::CreaConnessioni() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("fraCreate1"));
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("Type"), frame), 0, 0);
    ComType = new QComboBox(frame);
    ComType->setObjectName(QStringLiteral("ComType"));
    ComType->setEditable(true);
    ComType->setEditText(QStringLiteral("Beam2"));
    g->addWidget(ComType, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Property"), frame), 1, 0);
    txtProperty = new QLineEdit(frame);
    txtProperty->setObjectName(QStringLiteral("txtProperty"));
    txtProperty->installEventFilter(this);
    g->addWidget(txtProperty, 1, 1);
    // The up-down control: two arrows, no box of its own (the number is in
    // txtProperty beside it).
    UpDown1 = new QWidget(frame);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* frecce = new QVBoxLayout(UpDown1);
    frecce->setContentsMargins(0, 0, 0, 0);
    frecce->setSpacing(0);
    for (const auto& [nome, freccia, passo] : {std::tuple{"UpDown1Up", Qt::UpArrow, +1},
                                               std::tuple{"UpDown1Down", Qt::DownArrow, -1}}) {
        auto* b = new QToolButton(UpDown1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setArrowType(freccia);
        b->setFixedSize(18, 12);
        // The arrows leave the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        // Holding an arrow down repeats clicked, and each repeat moves the number by one.
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, p = passo] { UpDown1Click(p); });
        frecce->addWidget(b);
    }
    g->addWidget(UpDown1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Available Properties"), frame), 2, 0, 1, 3);
    ComboProp = new QComboBox(frame);
    ComboProp->setObjectName(QStringLiteral("ComboProp"));
    ComboProp->setEditable(true);
    // Typed text must not become a row of its own, as rows are translated into property numbers.
    ComboProp->setInsertPolicy(QComboBox::NoInsert);
    ComboProp->setMinimumWidth(220);
    g->addWidget(ComboProp, 3, 0, 1, 3);
    // activated comes from the user's choice alone, so the setCurrentIndex calls in this class do
    // not return here.
    connect(ComboProp, &QComboBox::activated, this, [this](int i) { ComboPropClick(i); });
    connect(txtProperty, &QLineEdit::textChanged, this, [this] { txtPropertyChange(); });
    return frame;
}

// Does nothing on the Node face, where the combo was never created. With no properties the list is
// just emptied.
void FrmCreate::CaricaComboProp() {
    if (!ComboProp) return;
    if (ListaProperties().Count() == 0) {
        const QSignalBlocker b(ComboProp);
        ComboProp->clear();
        return;
    }
    FrmProperty::CaricaComboProp(ComboProp);
}

void FrmCreate::AggiornaComboProp() {
    if (!ComboProp) return;
    const QSignalBlocker b(ComboProp);
    const int n = Stato().iPropertyCorrente;
    if (ListaProperties().iPropEsistente(n)) {
        ComboProp->setCurrentIndex(FrmProperty::iCombo(n));
    } else {
        // The current number has no property: both the selection and the editable text are
        // cleared, or the old name would stay beside the new number.
        ComboProp->setCurrentIndex(-1);
        ComboProp->setEditText(QString());
    }
}

void FrmCreate::AggiornaDalModello() {
    if (!ComboProp) return;
    QStringList voci;
    TabellaCombo().Carica(ListaProperties(), voci);
    QStringList presenti;
    // The shown entries are compared with fresh ones, so a redraw that changed no property leaves
    // the combo alone.
    for (int i = 0; i < ComboProp->count(); ++i) presenti << ComboProp->itemText(i);
    const bool cambiata = voci != presenti;
    if (cambiata) CaricaComboProp();
    // A model read again (Undo) brings its own current property. A number in
    // the box was taken as typed, so another one can only come from the
    // model; any other text is still being typed.
    const int n = Stato().iPropertyCorrente;
    const std::optional<int> scritto = NumeroProprietaDaTesto(txtProperty->text());
    // If the box holds 3 and Undo brings back property 1, the box becomes 1; an emptied box gives
    // no number and is left as it is.
    if (scritto && *scritto != n) {
        const QSignalBlocker b(txtProperty);
        txtProperty->setText(QString::number(n));
    }
    // The selection is checked apart from the entries, because the current property can change
    // while the list stays equal. -1 stands for a number without a property.
    const int voluto = ListaProperties().iPropEsistente(n) ? FrmProperty::iCombo(n) : -1;
    if (cambiata || ComboProp->currentIndex() != voluto) AggiornaComboProp();
}

void FrmCreate::ModelloSostituito() {
    // Null on the Connections face.
    if (txtnNodo) {
        txtnNodo->setText(QString::number(ListaNodi().Count() + 1));
        // The boxes are read in the display unit of the model read.
        for (QLabel* l : lblLeng) l->setText(UnitaLunghezzaLabel());
    }
    if (tipo_ == FacciaConnessioni && plotta_) {
        // Switching creation off and on again restarts it, which drops the half-drawn member.
        plotta_->CreaBeam(false);
        plotta_->CreaBeam(true);
    }
    AggiornaDalModello();
}

void FrmCreate::ComboPropClick(int indice) {
    const int n = FrmProperty::iPropFunz(indice);
    // The row stands for no property, so the current one is kept.
    if (n < 1) return;
    Stato().iPropertyCorrente = n;
    // The number comes from the combo; unblocked, the text change would go round through
    // txtPropertyChange and select in the combo again.
    const QSignalBlocker b(txtProperty);
    txtProperty->setText(QString::number(n));
}

// Text that yields no number leaves the current property as it was. A number is stored without
// asking whether the property exists; AggiornaComboProp then shows an empty entry for a missing
// one.
void FrmCreate::txtPropertyChange() {
    const std::optional<int> n = NumeroProprietaDaTesto(txtProperty->text());
    if (!n) return;
    Stato().iPropertyCorrente = *n;
    AggiornaComboProp();
}

// Down stops at 1, while up has no limit and may pass the last property, which empties the combo's
// text.
void FrmCreate::UpDown1Click(int passo) {
    auto& n = Stato().iPropertyCorrente;
    if (passo < 0) {
        if (n > 1) --n;
    } else {
        ++n;
    }
    txtProperty->setText(QString::number(n));
    // setText emits textChanged only when the text differs, for example not when down is pressed
    // at 1. The direct call brings the combo into line in that case too; running twice does no
    // harm.
    txtPropertyChange();
}

// ---------------------------------------------------------------- closing, keys

void FrmCreate::Scarica() {
    // Reached from closeEvent and again from the destructor; a second pass would restore the
    // selection mode twice.
    if (scaricato_) return;
    scaricato_ = true;
    // Another tool window may be registered by now, and its entry must not be cleared.
    if (FormStrumenti() == this) AzzeraFormStrumenti();
    if (tipo_ == FacciaConnessioni && plotta_) {
        plotta_->Interazione().AggiornaListaProprieta = nullptr;
        plotta_->CreaBeam(false);
    }
    // Counterpart of the call without argument in the constructor.
    SalvaRipristinaModoSelezione(QVariant(QStringLiteral("R")));
}

void FrmCreate::closeEvent(QCloseEvent* e) {
    Scarica();
    QDialog::closeEvent(e);
}

void FrmCreate::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3) {
        TastiComuni(114, 0);
        return;
    }
    if (e->key() == Qt::Key_Z && (e->modifiers() & Qt::ControlModifier)) {
        TastiComuni(90, 2);
        return;
    }
    switch (e->key()) {
    // QDialog would take Esc as reject, which hides the window without a close event, so Scarica
    // would not run then. These keys are accepted and dropped here.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: e->accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool FrmCreate::eventFilter(QObject* oggetto, QEvent* evento) {
    // Keys that reach a child control are offered to the window's keyPressEvent first; when the
    // filter returns true the control does not get them.
    if (FiltroTastiFinestra(oggetto, evento, [this](QKeyEvent* k) { keyPressEvent(k); })) return true;
    return QDialog::eventFilter(oggetto, evento);
}

} // namespace brumak
