/*
 * Runs four pages of solver options in a dialog's stacked widget and keeps their controls in step
 * with the options object opz_. A user's action normally goes one round: Leggi copies the controls
 * into opz_, a call on opz_ applies the action, and Mostra writes the result back. frame_ tells
 * which page's boxes are copied, while the load case lists of all pages are copied each time.
 * ImpostaAnalisiDrain chooses frame_ and fills opz_, so it comes before any use of a page. Solve
 * ends in the ParametriAccettati signal when opz_ accepts the values, otherwise in the focus on a
 * box named by opz_.
 */
#include "nonlinear/PagineDrain.h"

#include "common/Messaggi.h"
#include "model/Modello.h"
#include "nonlinear/CartellaDrain.h"
#include "model/StatoModello.h"
#include "results/FrmGraph.h"
#include "results/TastiDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>

namespace brumak {

namespace {

// Returns the same pointer with its own type, so a control is created, named and stored in one
// expression. The names are needed at run time: Focus finds its target by them.
template <class W> W* Nominato(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

// Nome("cmdSolve", 7) gives "cmdSolve_7". Focus rebuilds names in this form, so the underscore
// must stay the same in both places.
QString Nome(const char* base, int i) { return QString::fromLatin1(base) + QLatin1Char('_') + QString::number(i); }

// A text box selects its whole text when it gets the focus.
class SelezioneAlFuoco : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        // The selection is queued to run after the current event: a mouse press that brings the
        // focus then places the cursor, which would undo a selection made here. The box is the
        // context of the call, so a box destroyed meanwhile drops it.
        if (e->type() == QEvent::FocusIn)
            if (auto* w = qobject_cast<QWidget*>(o))
                QMetaObject::invokeMethod(w, [w] { SelezionaTesto(w); }, Qt::QueuedConnection);
        // The event is only watched, never consumed, so the box still does its own focus handling.
        return false;
    }
};

// The filter is a child of the box it watches and is deleted with it.
QLineEdit* Casella(QWidget* genitore, const QString& nome) {
    auto* c = Nominato(new QLineEdit(genitore), nome);
    c->installEventFilter(new SelezioneAlFuoco(c));
    return c;
}

} // namespace

// The window owns this object, and the pages belong to the stacked widget. All four pages are
// built before anything else because the loop below, Mostra and Leggi go through the lists of
// every page without a null test.
PagineDrain::PagineDrain(QDialog* finestra, QStackedWidget* pagine)
    : QObject(finestra), finestra_(finestra), pagine_(pagine) {
    CreaFrame0();
    CreaFrame2();
    CreaFrame5();
    CreaFrame7();
    // A choice in a list never changes what was typed in another box: every
    // handler reads the boxes before the logic refills them.
    for (int i : {0, 2, 22, 5, 6, 7, 8}) {
        // activated comes from the user's choice alone, not from Mostra refilling the list, so the
        // handler cannot call itself. It also comes when the entry already shown is picked again.
        connect(combo_[i], &QComboBox::activated, this, [this, i](int p) {
            Leggi();
            opz_.ClickComboLoads(i, p);
            Mostra();
        });
    }
}

// Null until frame_ holds one of the four frame numbers, and again if ImpostaAnalisiDrain meets a
// type without a frame.
QWidget* PagineDrain::Pagina() const {
    switch (frame_.frame) {
    case 0: return frame0_;
    case 2: return frame2_;
    case 5: return frame5_;
    case 7: return frame7_;
    default: return nullptr;
    }
}

// The array is addressed by the control's index and has gaps: only 0, 2, 5, 6, 7, 8 and 22 are
// filled. Index 1 is in range and still gives null, as 23 does for being out of range.
QComboBox* PagineDrain::Combo(int indice) const { return indice >= 0 && indice < 23 ? combo_[indice] : nullptr; }

namespace {
// Both buttons take the frame's index in their names and share row riga. destinatario is the
// context of the connections, so they end when it is destroyed and the callbacks, which capture
// it, are not run after that. Only Solve is returned, for a page that wants to give it the focus.
QPushButton* SolveCancel(QWidget* frame, QGridLayout* g, int riga, int indice, const QString& solve,
                         const QString& cancel, QObject* destinatario, const std::function<void()>& suSolve,
                         const std::function<void()>& suCancel) {
    auto* s = Nominato(new QPushButton(solve, frame), Nome("cmdSolve", indice));
    auto* c = Nominato(new QPushButton(cancel, frame), Nome("cmdCancSolve", indice));
    // Push buttons in a QDialog are auto-default, and Enter in a text box would click one. With
    // that off, Enter is left to the returnPressed handlers of the pages.
    s->setAutoDefault(false);
    c->setAutoDefault(false);
    g->addWidget(s, riga, 0);
    g->addWidget(c, riga, 1);
    QObject::connect(s, &QPushButton::clicked, destinatario, suSolve);
    QObject::connect(c, &QPushButton::clicked, destinatario, suCancel);
    return s;
}
} // namespace

// The load case list is the only input here, and the common loop over the lists already copies it,
// so Mostra and Leggi have no case for frame 0.
void PagineDrain::CreaFrame0() {
    frame0_ = Nominato(new QWidget(pagine_), Nome("FrameDrain", 0));
    auto* g = new QGridLayout(frame0_);
    g->addWidget(Nominato(new QLabel(QStringLiteral("Load case :"), frame0_), Nome("lblBuck", 0)), 0, 0);
    combo_[0] = Nominato(new QComboBox(frame0_), Nome("comboLoads", 0));
    g->addWidget(combo_[0], 0, 1);
    SolveCancel(frame0_, g, 1, 0, QStringLiteral("Solve"), QStringLiteral("Cancel"), this, [this] { Solve(); },
                [this] { Cancel(); });
    pagine_->addWidget(frame0_);
}

// The static page. Its current tab is an input like the boxes: it is copied to and from opz_.tab,
// and the boxes of both tabs are copied whichever is in front.
void PagineDrain::CreaFrame2() {
    frame2_ = Nominato(new QWidget(pagine_), Nome("FrameDrain", 2));
    auto* g = new QGridLayout(frame2_);
    g->addWidget(Nominato(new QLabel(QStringLiteral("Fixed Load Case "), frame2_), Nome("lblBuck", 22)), 0, 0);
    combo_[22] = Nominato(new QComboBox(frame2_), Nome("comboLoads", 22));
    g->addWidget(combo_[22], 0, 1);
    g->addWidget(Nominato(new QLabel(QStringLiteral("Incremental Load Case "), frame2_), Nome("lblBuck", 2)), 1, 0);
    combo_[2] = Nominato(new QComboBox(frame2_), Nome("comboLoads", 2));
    g->addWidget(combo_[2], 1, 1);

    SSTab1_ = Nominato(new QTabWidget(frame2_), QStringLiteral("SSTab1"));
    auto* spost = new QWidget(SSTab1_);
    auto* gs = new QGridLayout(spost);
    for (int i = 0; i < 2; ++i) {
        gs->addWidget(Nominato(new QLabel(QString::fromLatin1(EtichetteNonLinear[i]), spost), Nome("lblNonLinear", i)), i, 0);
        txtDispStep_[i] = Casella(spost, Nome("txtDispStep", i));
        gs->addWidget(txtDispStep_[i], i, 1);
        // Left empty here: Mostra writes the unit, the same text for both rows.
        lblUnit2_[i] = Nominato(new QLabel(spost), Nome("lblUnit2", i));
        gs->addWidget(lblUnit2_[i], i, 2);
    }
    gs->addWidget(new QLabel(QStringLiteral("Control node"), spost), 2, 0);
    txtCtrlNodeStat_ = Casella(spost, QStringLiteral("txtCtrlNodeStat"));
    gs->addWidget(txtCtrlNodeStat_, 2, 1);
    auto* dir = new QGroupBox(QStringLiteral("Displacement direction"), spost);
    auto* gd = new QHBoxLayout(dir);
    const char* assi[] = {"X", "Y", "R"};
    // Radio buttons with the same parent exclude each other, so the group box makes these three
    // one choice. The position in the array is the value of opz_.optDir: 0 for X, 1 for Y, 2 for
    // R.
    for (int i = 0; i < 3; ++i) {
        optDir_[i] = Nominato(new QRadioButton(QString::fromLatin1(assi[i]), dir), Nome("optDir", i));
        gd->addWidget(optDir_[i]);
    }
    gs->addWidget(dir, 3, 0, 1, 3);
    // The order of the two addTab calls fixes the meaning of opz_.tab: 0 is displacement control,
    // 1 is load control.
    SSTab1_->addTab(spost, QStringLiteral("Displacement control "));
    auto* carico = new QWidget(SSTab1_);
    auto* gc = new QGridLayout(carico);
    // The labels go on from the first tab while the boxes start again from 0: row 1 has the label
    // lblNonLinear_3 beside the box txtLoadStep_1.
    for (int i = 0; i < 2; ++i) {
        gc->addWidget(Nominato(new QLabel(QString::fromLatin1(EtichetteNonLinear[i + 2]), carico), Nome("lblNonLinear", i + 2)),
                      i, 0);
        txtLoadStep_[i] = Casella(carico, Nome("txtLoadStep", i));
        gc->addWidget(txtLoadStep_[i], i, 1);
    }
    SSTab1_->addTab(carico, QStringLiteral("Load control"));
    g->addWidget(SSTab1_, 2, 0, 1, 2);

    g->addWidget(new QLabel(QStringLiteral("Output step interval"), frame2_), 3, 0);
    txtOutStep_ = Casella(frame2_, QStringLiteral("txtOutStep"));
    g->addWidget(txtOutStep_, 3, 1);
    chkPDelta2_ = Nominato(new QCheckBox(QStringLiteral("Second order effects"), frame2_), Nome("chkPDelta", 2));
    chkMaterial2_ = Nominato(new QCheckBox(QStringLiteral("Non linear material"), frame2_), Nome("chkMaterial", 2));
    chkEvnt2_ = Nominato(new QCheckBox(QStringLiteral("Event calculation"), frame2_), Nome("chkEvnt", 2));
    g->addWidget(chkPDelta2_, 4, 0);
    g->addWidget(chkMaterial2_, 5, 0);
    g->addWidget(chkEvnt2_, 6, 0);
    SolveCancel(frame2_, g, 7, 2, QStringLiteral("&Solve"), QStringLiteral("&Cancel"), this, [this] { Solve(); },
                [this] { Cancel(); });

    // Enter moves on.
    connect(txtDispStep_[0], &QLineEdit::returnPressed, this, [this] { Focus(QStringLiteral("txtDispStep1")); });
    // A final digit is turned into an index by Focus, so "txtLoadStep1" reaches txtLoadStep_1;
    // "txtCtrlNodeStat" has none and is looked up as it is.
    connect(txtDispStep_[1], &QLineEdit::returnPressed, this, [this] { Focus(QStringLiteral("txtCtrlNodeStat")); });
    connect(txtLoadStep_[0], &QLineEdit::returnPressed, this, [this] { Focus(QStringLiteral("txtLoadStep1")); });
    // The chains of both tabs end at the output step box, which lies outside the tabs and is
    // visible with either.
    connect(txtLoadStep_[1], &QLineEdit::returnPressed, this, [this] { Focus(QStringLiteral("txtOutStep")); });
    connect(txtCtrlNodeStat_, &QLineEdit::returnPressed, this, [this] { Focus(QStringLiteral("txtOutStep")); });
    pagine_->addWidget(frame2_);
}

// The dynamic page. Controls that only some choices need are created once here and then shown or
// hidden by Mostra, so their contents outlast a change of choice.
void PagineDrain::CreaFrame5() {
    frame5_ = Nominato(new QWidget(pagine_), Nome("FrameDrain", 5));
    auto* g = new QGridLayout(frame5_);
    ComboDynamic_ = Nominato(new QComboBox(frame5_), QStringLiteral("ComboDynamic"));
    g->addWidget(ComboDynamic_, 0, 0, 1, 2);
    frmGraphDyn_ = Nominato(new QGroupBox(frame5_), QStringLiteral("frmGraphDyn"));
    auto* gg = new QGridLayout(frmGraphDyn_);
    auto* apri = Nominato(new QPushButton(QStringLiteral("Open"), frmGraphDyn_), Nome("cmdOpenAcc", 1));
    apri->setToolTip(QStringLiteral("Open"));
    apri->setAutoDefault(false);
    // A member, unlike the Open button, because Mostra enables or disables it from opz_.
    cmdGraph5_ = Nominato(new QPushButton(QStringLiteral("Graph"), frmGraphDyn_), Nome("cmdGraph", 5));
    cmdGraph5_->setToolTip(QStringLiteral("Graph"));
    cmdGraph5_->setAutoDefault(false);
    gg->addWidget(new QLabel(QStringLiteral("File:"), frmGraphDyn_), 0, 0);
    gg->addWidget(apri, 0, 1);
    gg->addWidget(cmdGraph5_, 0, 2);
    gg->addWidget(new QLabel(QStringLiteral("Title:"), frmGraphDyn_), 1, 0);
    txtFile_ = Nominato(new QLineEdit(frmGraphDyn_), QStringLiteral("txtFile"));
    // The text comes from opz_ only, and Leggi does not read it back.
    txtFile_->setReadOnly(true);
    gg->addWidget(txtFile_, 1, 1, 1, 2);
    g->addWidget(frmGraphDyn_, 1, 0, 1, 2);

    g->addWidget(Nominato(new QLabel(QStringLiteral("Fixed Load Case"), frame5_), Nome("lblBuck", 6)), 2, 0);
    combo_[6] = Nominato(new QComboBox(frame5_), Nome("comboLoads", 6));
    g->addWidget(combo_[6], 2, 1);
    Frame2_ = Nominato(new QGroupBox(QStringLiteral("Direction"), frame5_), QStringLiteral("Frame2"));
    auto* gdir = new QGridLayout(Frame2_);
    txtAccX_ = Casella(Frame2_, QStringLiteral("txtAccX"));
    txtAccY_ = Casella(Frame2_, QStringLiteral("txtAccY"));
    gdir->addWidget(new QLabel(QStringLiteral("X :"), Frame2_), 0, 0);
    gdir->addWidget(txtAccX_, 0, 1);
    gdir->addWidget(new QLabel(QStringLiteral("Y :"), Frame2_), 1, 0);
    gdir->addWidget(txtAccY_, 1, 1);
    g->addWidget(Frame2_, 3, 0, 1, 2);
    // The dynamic force's load case takes the place of the direction.
    lblBuck5_ = Nominato(new QLabel(QStringLiteral("Dynamic Load Case"), frame5_), Nome("lblBuck", 5));
    combo_[5] = Nominato(new QComboBox(frame5_), Nome("comboLoads", 5));
    g->addWidget(lblBuck5_, 4, 0);
    g->addWidget(combo_[5], 4, 1);

    FrameDampAcc_ = Nominato(new QGroupBox(QStringLiteral("Damping"), frame5_), QStringLiteral("FrameDampAcc"));
    auto* gdamp = new QGridLayout(FrameDampAcc_);
    // The damping pair and the output pair further down have different group boxes as parents,
    // which keeps the two choices independent.
    optDampAcc_[0] = Nominato(new QRadioButton(QStringLiteral("None"), FrameDampAcc_), Nome("optDampAcc", 0));
    optDampAcc_[1] = Nominato(new QRadioButton(QStringLiteral("Rayleigh"), FrameDampAcc_), Nome("optDampAcc", 1));
    gdamp->addWidget(optDampAcc_[0], 0, 0);
    gdamp->addWidget(optDampAcc_[1], 0, 1);
    // One widget holds the four boxes and their labels, so a single setVisible hides them all when
    // no damping is chosen.
    rayleigh_ = new QWidget(FrameDampAcc_);
    auto* gr = new QGridLayout(rayleigh_);
    gr->setContentsMargins(0, 0, 0, 0);
    gr->addWidget(Nominato(new QLabel(QStringLiteral("Frequence (Hz)"), rayleigh_), Nome("lblRayleigh", 4)), 0, 1);
    gr->addWidget(Nominato(new QLabel(QStringLiteral("Damping"), rayleigh_), Nome("lblRayleigh", 5)), 0, 2);
    gr->addWidget(Nominato(new QLabel(QStringLiteral("1"), rayleigh_), Nome("lblRayleigh", 6)), 1, 0);
    gr->addWidget(Nominato(new QLabel(QStringLiteral("2"), rayleigh_), Nome("lblRayleigh", 7)), 2, 0);
    // Each row is a frequency and its damping factor. Names start at 4 and the array at 0: i = 3
    // is txtRayleigh_7, at row 1 + 3 / 2 = 2 and column 1 + 3 % 2 = 2. Odd i are the damping
    // factors.
    for (int i = 0; i < 4; ++i) {
        txtRayleigh_[i] = Casella(rayleigh_, Nome("txtRayleigh", i + 4));
        if (i % 2 == 1) txtRayleigh_[i]->setToolTip(QStringLiteral("Damping factor (typically 0.05)"));
        gr->addWidget(txtRayleigh_[i], 1 + i / 2, 1 + i % 2);
    }
    gdamp->addWidget(rayleigh_, 1, 0, 1, 2);
    g->addWidget(FrameDampAcc_, 5, 0, 1, 2);

    chkPDelta5_ = Nominato(new QCheckBox(QStringLiteral("Second order effects"), frame5_), Nome("chkPDelta", 5));
    chkMaterial5_ = Nominato(new QCheckBox(QStringLiteral("Non linear material"), frame5_), Nome("chkMaterial", 5));
    chkEvnt5_ = Nominato(new QCheckBox(QStringLiteral("Event calculation"), frame5_), Nome("chkEvnt", 5));
    g->addWidget(chkPDelta5_, 6, 0);
    g->addWidget(chkMaterial5_, 7, 0);
    g->addWidget(chkEvnt5_, 8, 0);
    g->addWidget(new QLabel(QStringLiteral("Integration time inter. (s)"), frame5_), 9, 0);
    txtTimeX_ = Casella(frame5_, QStringLiteral("txtTimeX"));
    g->addWidget(txtTimeX_, 9, 1);
    g->addWidget(new QLabel(QStringLiteral("Total time (s)"), frame5_), 10, 0);
    txtTot_ = Casella(frame5_, QStringLiteral("txtTot"));
    g->addWidget(txtTot_, 10, 1);

    auto* out = Nominato(new QGroupBox(QStringLiteral("Output"), frame5_), QStringLiteral("FrameOutput"));
    auto* go = new QGridLayout(out);
    optStep_[0] = Nominato(new QRadioButton(QStringLiteral("Step interval"), out), Nome("optStep", 0));
    optStep_[1] = Nominato(new QRadioButton(QStringLiteral("Time interval"), out), Nome("optStep", 1));
    for (int i = 0; i < 2; ++i) {
        txtDynOut_[i] = Casella(out, Nome("txtDynOut", i));
        go->addWidget(optStep_[i], i, 0);
        go->addWidget(txtDynOut_[i], i, 1);
    }
    go->addWidget(new QLabel(QStringLiteral("s"), out), 1, 2);
    const char* risultati[] = {"Displacement", "Velocity", "Acceleration"};
    for (int i = 0; i < 3; ++i) {
        // The names count from 1: chkRisDin_[0] is called chkRisDin_1.
        chkRisDin_[i] = Nominato(new QCheckBox(QString::fromLatin1(risultati[i]), out), Nome("chkRisDin", i + 1));
        go->addWidget(chkRisDin_[i], 2 + i, 0);
    }
    // The user cannot change the displacement output; its tick is whatever opz_.chkRisDin[0]
    // holds.
    chkRisDin_[0]->setEnabled(false);
    g->addWidget(out, 11, 0, 1, 2);
    SolveCancel(frame5_, g, 12, 5, QStringLiteral("&Solve"), QStringLiteral("&Cancel"), this, [this] { Solve(); },
                [this] { Cancel(); });

    // Leggi does not read this list, so the new position reaches the logic only as p, and Mostra
    // then selects what opz_.comboDynamic says.
    connect(ComboDynamic_, &QComboBox::activated, this, [this](int p) {
        Leggi();
        opz_.ClickComboDynamic(p);
        Mostra();
    });
    // Leggi skips these two radio pairs as well: a click has to be handed over here. clicked is
    // not emitted by setChecked, so Mostra can set the buttons without starting these handlers.
    for (int i = 0; i < 2; ++i) {
        connect(optDampAcc_[i], &QRadioButton::clicked, this, [this, i] {
            Leggi();
            opz_.ClickDampAcc(i == 1);
            Mostra();
        });
        connect(optStep_[i], &QRadioButton::clicked, this, [this, i] {
            Leggi();
            opz_.ClickStep(i);
            Mostra();
        });
    }
    // Without Leggi first, Mostra would put the old values back over whatever was typed before the
    // button was pressed.
    connect(apri, &QPushButton::clicked, this, [this] {
        Leggi();
        opz_.ApriFileRecord();
        Mostra();
    });
    connect(cmdGraph5_, &QPushButton::clicked, this, &PagineDrain::GraficoRecord);
    pagine_->addWidget(frame5_);
}

// Lists 7 and 8 both belong to this page, so the index of a list is not always that of its frame.
void PagineDrain::CreaFrame7() {
    frame7_ = Nominato(new QWidget(pagine_), Nome("FrameDrain", 7));
    auto* g = new QGridLayout(frame7_);
    g->addWidget(Nominato(new QLabel(QStringLiteral("Gravitational loads:"), frame7_), Nome("lblPO", 0)), 0, 0);
    combo_[7] = Nominato(new QComboBox(frame7_), Nome("comboLoads", 7));
    g->addWidget(combo_[7], 0, 1, 1, 2);
    g->addWidget(Nominato(new QLabel(QStringLiteral("Control node:"), frame7_), Nome("lblPO", 1)), 1, 0);
    txtPO_ = Casella(frame7_, QStringLiteral("txtPO"));
    g->addWidget(txtPO_, 1, 1);
    g->addWidget(Nominato(new QLabel(QStringLiteral("Seismic loads:"), frame7_), Nome("lblPO", 2)), 2, 0);
    combo_[8] = Nominato(new QComboBox(frame7_), Nome("comboLoads", 8));
    g->addWidget(combo_[8], 2, 1, 1, 2);
    auto* add = Nominato(new QPushButton(QStringLiteral("Create &P.O. Loads"), frame7_), QStringLiteral("cmdAdd"));
    add->setAutoDefault(false);
    g->addWidget(add, 3, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Displacement step increment:"), frame7_), 4, 0);
    txtStepPO_ = Casella(frame7_, QStringLiteral("txtStepPO"));
    g->addWidget(txtStepPO_, 4, 1);
    lblPO_[0] = Nominato(new QLabel(frame7_), Nome("lblPO", 5));
    g->addWidget(lblPO_[0], 4, 2);
    g->addWidget(new QLabel(QStringLiteral("Displacement total increment:"), frame7_), 5, 0);
    txtTotPO_ = Casella(frame7_, QStringLiteral("txtTotPO"));
    g->addWidget(txtTotPO_, 5, 1);
    lblPO_[1] = Nominato(new QLabel(frame7_), Nome("lblPO", 6));
    g->addWidget(lblPO_[1], 5, 2);
    chkPDelta7_ = Nominato(new QCheckBox(QStringLiteral("Second order effects"), frame7_), Nome("chkPDelta", 7));
    g->addWidget(chkPDelta7_, 6, 0, 1, 3);
    // Kept because Enter in the control node box and in the total increment box moves the focus to
    // it.
    cmdSolve7_ = SolveCancel(frame7_, g, 7, 7, QStringLiteral("&Solve"), QStringLiteral("&Cancel"), this,
                             [this] { Solve(); }, [this] { Cancel(); });

    // Only this box is passed to the logic and read back, in case InvioPO changes its text. The
    // other boxes are not touched, so the full round of Leggi and Mostra is not needed.
    connect(txtPO_, &QLineEdit::returnPressed, this, [this] {
        opz_.txtPO = txtPO_->text();
        opz_.InvioPO();
        txtPO_->setText(opz_.txtPO);
        cmdSolve7_->setFocus();
    });
    connect(txtStepPO_, &QLineEdit::returnPressed, this, [this] { Focus(QStringLiteral("txtTotPO")); });
    connect(txtTotPO_, &QLineEdit::returnPressed, this, [this] { cmdSolve7_->setFocus(); });
    connect(add, &QPushButton::clicked, this, [this] {
        Leggi();
        // The callback lets the logic hide or show the options window without holding a pointer to
        // it.
        opz_.CreaCarichiPO([this](bool v) { finestra_->setVisible(v); });
        Mostra();
    });
    pagine_->addWidget(frame7_);
}

// The order matters: frame_ is set before Mostra, which chooses the boxes to fill by it, and
// Imposta fills opz_ before it is shown. When the solver's files fail the check, frame_ and the
// page stay as they were.
bool PagineDrain::ImpostaAnalisiDrain(const QString& cartellaDrain) {
    if (!VerificaEseguibiliDrain(cartellaDrain)) return false;
    frame_ = FrameAnalisiDrain(Stato().TipoAnalisi);
    // By now frame_ is already replaced: after this return Pagina gives null, and Mostra and Leggi
    // copy the load case lists alone.
    if (frame_.frame < 0) return false;
    pagine_->setCurrentWidget(Pagina());
    opz_.Imposta();
    Mostra();
    return true;
}

// Without a current node nothing happens. Otherwise the boxes are read first, so that a pick in
// the drawing does not wipe out what was typed.
void PagineDrain::RicercaNodo() {
    const NodoPtr& n = NodoCorrente();
    if (!n) return;
    Leggi();
    opz_.RicercaNodo(n->iNodo);
    Mostra();
}

// Overwrites the controls, so a caller that wants to keep the user's typing calls Leggi before it.
// ImpostaAnalisiDrain does not, because its values are new.
void PagineDrain::Mostra() {
    for (int i : {0, 2, 22, 5, 6, 7, 8}) {
        QComboBox* c = combo_[i];
        const ComboLoads& v = opz_.combo[static_cast<std::size_t>(i)];
        // Clearing and refilling move the current index, to -1 and then to the first entry. The
        // blocker hides these passing values from listeners until the real choice is set; a choice
        // of -1 leaves nothing selected.
        QSignalBlocker b(c);
        c->clear();
        c->addItems(v.voci);
        c->setCurrentIndex(v.scelta);
    }
    switch (frame_.frame) {
    case 2:
        SSTab1_->setCurrentIndex(opz_.tab);
        for (int i = 0; i < 2; ++i) {
            txtDispStep_[i]->setText(opz_.txtDispStep[i].testo);
            txtLoadStep_[i]->setText(opz_.txtLoadStep[i].testo);
            lblUnit2_[i]->setText(opz_.lblUnit2);
        }
        txtCtrlNodeStat_->setText(opz_.txtCtrlNodeStat);
        txtOutStep_->setText(opz_.txtOutStep);
        // Used as an array index, so optDir must be 0, 1 or 2. Checking one button unchecks the
        // other two.
        optDir_[opz_.optDir]->setChecked(true);
        chkPDelta2_->setChecked(opz_.chkPDelta2);
        chkMaterial2_->setChecked(opz_.chkMaterial2);
        chkEvnt2_->setChecked(opz_.chkEvnt2);
        break;
    // The braces end the blocker's scope here; without them the jump to the next case would cross
    // its initialisation, which C++ does not allow.
    case 5: {
        QSignalBlocker b(ComboDynamic_);
        ComboDynamic_->clear();
        ComboDynamic_->addItems(opz_.vociDynamic);
        ComboDynamic_->setCurrentIndex(opz_.comboDynamic);
        frmGraphDyn_->setTitle(opz_.frmGraphDyn);
        txtFile_->setText(opz_.txtFile);
        cmdGraph5_->setEnabled(opz_.cmdGraph5Abilitato);
        Frame2_->setVisible(opz_.frame2Visibile);
        txtAccX_->setText(opz_.txtAccX.testo);
        txtAccY_->setText(opz_.txtAccY.testo);
        // The label and its list follow the same flag, so neither is left on the page alone.
        lblBuck5_->setVisible(opz_.combo[5].visibile);
        combo_[5]->setVisible(opz_.combo[5].visibile);
        optDampAcc_[opz_.rayleigh ? 1 : 0]->setChecked(true);
        rayleigh_->setVisible(opz_.rayleigh);
        for (int i = 0; i < 4; ++i) txtRayleigh_[i]->setText(opz_.txtRayleigh[i].testo);
        // Hidden boxes are still filled here and read by Leggi, so their ticks are kept while out
        // of sight.
        for (QCheckBox* c : {chkPDelta5_, chkMaterial5_, chkEvnt5_}) c->setVisible(opz_.chkNonLineari5Visibili);
        chkPDelta5_->setChecked(opz_.chkPDelta5);
        chkMaterial5_->setChecked(opz_.chkMaterial5);
        chkEvnt5_->setChecked(opz_.chkEvnt5);
        txtTimeX_->setText(opz_.txtTimeX.testo);
        txtTot_->setText(opz_.txtTot.testo);
        optStep_[opz_.optStep0 ? 0 : 1]->setChecked(true);
        for (int i = 0; i < 2; ++i) {
            txtDynOut_[i]->setText(opz_.txtDynOut[i].testo);
            // Enables the box beside the chosen button alone. With optStep0 false, i = 0 compares
            // false with true and is disabled, and i = 1 compares false with false and is enabled.
            txtDynOut_[i]->setEnabled(opz_.optStep0 == (i == 0));
        }
        for (int i = 0; i < 3; ++i) chkRisDin_[i]->setChecked(opz_.chkRisDin[i]);
        break;
    }
    case 7:
        txtPO_->setText(opz_.txtPO);
        txtStepPO_->setText(opz_.txtStepPO.testo);
        txtTotPO_->setText(opz_.txtTotPO.testo);
        lblPO_[0]->setText(opz_.lblPOUnita);
        lblPO_[1]->setText(opz_.lblPOUnita);
        chkPDelta7_->setChecked(opz_.chkPDelta7);
        break;
    default: break;
    }
}

// The reverse of Mostra, except for what the page does not own: the record list, the file text and
// the damping and output choices, which reach opz_ by other calls. An empty list gives the choice
// -1.
void PagineDrain::Leggi() {
    for (int i : {0, 2, 22, 5, 6, 7, 8}) opz_.combo[static_cast<std::size_t>(i)].scelta = combo_[i]->currentIndex();
    // Other pages may never have been filled by Mostra, and reading them would replace the values
    // in opz_ with blanks.
    switch (frame_.frame) {
    case 2:
        opz_.tab = SSTab1_->currentIndex();
        for (int i = 0; i < 2; ++i) {
            opz_.txtDispStep[i].testo = txtDispStep_[i]->text();
            opz_.txtLoadStep[i].testo = txtLoadStep_[i]->text();
        }
        opz_.txtCtrlNodeStat = txtCtrlNodeStat_->text();
        opz_.txtOutStep = txtOutStep_->text();
        // With neither Y nor R checked the result is 0, so opz_ gets a valid index even when no
        // button is checked.
        opz_.optDir = optDir_[1]->isChecked() ? 1 : optDir_[2]->isChecked() ? 2 : 0;
        opz_.chkPDelta2 = chkPDelta2_->isChecked();
        opz_.chkMaterial2 = chkMaterial2_->isChecked();
        opz_.chkEvnt2 = chkEvnt2_->isChecked();
        break;
    case 5:
        opz_.txtAccX.testo = txtAccX_->text();
        opz_.txtAccY.testo = txtAccY_->text();
        for (int i = 0; i < 4; ++i) opz_.txtRayleigh[i].testo = txtRayleigh_[i]->text();
        opz_.chkPDelta5 = chkPDelta5_->isChecked();
        opz_.chkMaterial5 = chkMaterial5_->isChecked();
        opz_.chkEvnt5 = chkEvnt5_->isChecked();
        opz_.txtTimeX.testo = txtTimeX_->text();
        opz_.txtTot.testo = txtTot_->text();
        // The disabled interval is read too, so its text is still there when the user switches
        // back.
        for (int i = 0; i < 2; ++i) opz_.txtDynOut[i].testo = txtDynOut_[i]->text();
        for (int i = 0; i < 3; ++i) opz_.chkRisDin[i] = chkRisDin_[i]->isChecked();
        break;
    case 7:
        opz_.txtPO = txtPO_->text();
        opz_.txtStepPO.testo = txtStepPO_->text();
        opz_.txtTotPO.testo = txtTotPO_->text();
        opz_.chkPDelta7 = chkPDelta7_->isChecked();
        break;
    default: break;
    }
}

// Takes names in either form. A name that no widget in the window carries leaves the focus where
// it is.
void PagineDrain::Focus(const QString& nome) {
    // Names without the underscore ("txtDispStep1") are the logic's; the controls carry one.
    QString oggetto = nome;
    // The empty test comes first because back() needs a character. Only the last digit is split
    // off, which suits indices 0 to 9: "txtDispStep1" becomes "txtDispStep_1", and a name that has
    // an underscore already is left alone.
    if (!nome.isEmpty() && nome.back().isDigit() && !nome.contains(QLatin1Char('_')))
        oggetto = nome.left(nome.size() - 1) + QLatin1Char('_') + nome.back();
    // The search covers the whole window, not just the current page, and takes the first match, so
    // control names must be unique across the pages.
    if (auto* w = finestra_->findChild<QWidget*>(oggetto)) {
        w->setFocus();
        SelezionaTesto(w);
    }
}

// The check works on opz_, not on the controls, so Leggi comes first. Acceptance is only signalled
// here; the dialog is not closed.
void PagineDrain::Solve() {
    Leggi();
    if (opz_.LeggeParametriDrain()) {
        emit ParametriAccettati();
        return;
    }
    // Mostra goes before Focus because setting a box's text drops its selection, and the box
    // should end up with its text selected.
    Mostra();
    Focus(opz_.FocusErrore);
}

// There is no Leggi here: whatever was typed since the last one does not reach opz_. The dialog
// then ends with the rejected result.
void PagineDrain::Cancel() {
    OpzioniAnalisiInterna::Annulla();
    finestra_->reject();
}

void PagineDrain::GraficoRecord() {
    Leggi();
    const auto titolo = FrmGraph::GraficoSpettroDyn(5, finestra_);
    // Done whether or not a title came back, so the options window is on screen again in both
    // cases.
    finestra_->setVisible(true);
    if (titolo) opz_.TitoloRecordEditato(*titolo);
    Mostra();
}

} // namespace brumak
