/*
 * Dialog with one page per kind of analysis, of which one is shown. The controls hold no logic:
 * Leggi copies them into opz_, a method of opz_ works on them, and Mostra writes opz_ back to the
 * controls. That order has to be kept, because Mostra overwrites what was typed and not yet read.
 * The constructor builds the pages, then takes its role from ApriRisultati and fills the page that
 * fits it. Solve closes the window as accepted only when the shared AnalisiFallita has become 0.
 */
#include "nonlinear/FrmDrain.h"
#include "results/CorniceFinestra.h"
#include "nonlinear/FinestraSpettro.h"
#include "nonlinear/PagineDrain.h"

#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/StatoModello.h"
#include "results/TastiDialogo.h"
#include "results/PosizioneFinestra.h"
#include "results/Griglia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brumak {

// Read once, in the constructor: it must be set before the dialog is created, and a later change
// does not affect a window already built.
int FrmDrain::ApriRisultati = 0;

namespace {

// Sizes are given in twips, 1440 to the inch; at 96 pixels per inch that is 15 a pixel, so 1200
// twips are 80 pixels.
constexpr int TwipsPerPixel = 15;

// Returns the pointer with its own type, so a control can be created, named and stored in one
// expression.
template <class W> W* Nominato(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

QPushButton* Pulsante(const QString& testo, const QString& nome, QWidget* genitore) {
    return Nominato(new QPushButton(testo, genitore), nome);
}

} // namespace

FrmDrain::FrmDrain(QWidget* genitore) : QDialog(genitore) {
    setObjectName(QStringLiteral("frmDrain"));
    CorniceFissa(*this);
    new TastiDialogo(this, false);
    pagine_ = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pagine_);
    ContenutoScorrevole(*this);
    vuota_ = new QWidget(pagine_);
    // The first page added is the one a stacked widget shows, so the window stays empty until a
    // page is chosen.
    pagine_->addWidget(vuota_);
    CreaFrame1();
    CreaFrame3();
    CreaFrame4();
    CreaFrameHinges();

    // Load: closing other than by a successful Solve leaves the analysis cancelled.
    Stato().AnalisiFallita = -1;
    // The pages must exist by now, as the branches below fill their controls.
    ruolo_ = ScegliRuoloFrmDrain(ApriRisultati);
    if (ruolo_ == RuoloFrmDrain::Interno) {
        contestoAiuto_ = ContestoAiutoInterno(Stato().TipoAnalisi);
        AnalisiNonDrain();
    } else if (ruolo_ == RuoloFrmDrain::Cerniere || ruolo_ == RuoloFrmDrain::PlasticoTruss) {
        // The two roles share one set-up; the argument is true for Cerniere and false for
        // PlasticoTruss.
        ImpostaOpzioniPlastiche(ruolo_ == RuoloFrmDrain::Cerniere);
    } else if (ruolo_ == RuoloFrmDrain::Drain) {
        contestoAiuto_ = 120;
        ImpostaAnalisiDrain();
    }
}

void FrmDrain::CreaFrame1() {
    frame1_ = Nominato(new QWidget(pagine_), QStringLiteral("FrameDrain_1"));
    auto* g = new QGridLayout(frame1_);
    g->addWidget(Nominato(new QLabel(QStringLiteral("Load case :"), frame1_), QStringLiteral("lblBuck_1")), 0, 0);
    comboLoads1_ = Nominato(new QComboBox(frame1_), QStringLiteral("comboLoads_1"));
    g->addWidget(comboLoads1_, 0, 1);
    auto* solve = Pulsante(QStringLiteral("Solve"), QStringLiteral("cmdSolve_1"), frame1_);
    auto* cancel = Pulsante(QStringLiteral("Cancel"), QStringLiteral("cmdCancSolve_1"), frame1_);
    g->addWidget(solve, 1, 0);
    g->addWidget(cancel, 1, 1);
    // activated comes only from a choice by the user, so refilling the list in Mostra does not
    // call the logic back.
    connect(comboLoads1_, &QComboBox::activated, this, [this](int p) { opz_.ClickComboLoads(p); });
    connect(solve, &QPushButton::clicked, this, &FrmDrain::Solve);
    connect(cancel, &QPushButton::clicked, this, &FrmDrain::Cancel);
    pagine_->addWidget(frame1_);
}

// Page for a number of modes. Which of its controls are visible is not decided here: Mostra takes
// that from opz_, as it depends on the analysis and on the boxes ticked.
void FrmDrain::CreaFrame3() {
    frame3_ = Nominato(new QWidget(pagine_), QStringLiteral("FrameDrain_3"));
    auto* g = new QGridLayout(frame3_);
    g->addWidget(new QLabel(QStringLiteral("Number of modes :"), frame3_), 0, 0);
    auto* modi = new QHBoxLayout;
    txtModes3_ = Nominato(new QLineEdit(frame3_), QStringLiteral("txtModes_3"));
    modiSu_ = Nominato(new QToolButton(frame3_), QStringLiteral("UpDown1_3_Su"));
    modiSu_->setArrowType(Qt::UpArrow);
    modiGiu_ = Nominato(new QToolButton(frame3_), QStringLiteral("UpDown1_3_Giu"));
    modiGiu_->setArrowType(Qt::DownArrow);
    modi->addWidget(txtModes3_);
    modi->addWidget(modiSu_);
    modi->addWidget(modiGiu_);
    g->addLayout(modi, 0, 1);
    chkPDelta3_ = Nominato(new QCheckBox(QStringLiteral("Second order effects"), frame3_), QStringLiteral("chkPDelta_3"));
    g->addWidget(chkPDelta3_, 1, 0, 1, 2);
    lblBuck3_ = Nominato(new QLabel(QStringLiteral("Load case :"), frame3_), QStringLiteral("lblBuck_3"));
    comboLoads3_ = Nominato(new QComboBox(frame3_), QStringLiteral("comboLoads_3"));
    g->addWidget(lblBuck3_, 2, 0);
    g->addWidget(comboLoads3_, 2, 1);
    chkModePartecipation1_ = Nominato(new QCheckBox(QStringLiteral("Mode Partecipation"), frame3_),
                                      QStringLiteral("chkModePartecipation_1"));
    g->addWidget(chkModePartecipation1_, 3, 0, 1, 2);
    // These X and Y boxes and those of frame 4 are separate controls but share opz_.txtX and
    // opz_.txtY; frame_ tells which pair is read and shown.
    frameDir1_ = Nominato(new QGroupBox(QStringLiteral("Direction Vector"), frame3_), QStringLiteral("FrameDir_1"));
    auto* d = new QGridLayout(frameDir1_);
    txtX1_ = Nominato(new QLineEdit(frameDir1_), QStringLiteral("txtX_1"));
    txtY1_ = Nominato(new QLineEdit(frameDir1_), QStringLiteral("txtY_1"));
    d->addWidget(new QLabel(QStringLiteral("X :"), frameDir1_), 0, 0);
    d->addWidget(txtX1_, 0, 1);
    d->addWidget(new QLabel(QStringLiteral("Y :"), frameDir1_), 1, 0);
    d->addWidget(txtY1_, 1, 1);
    g->addWidget(frameDir1_, 4, 0, 1, 2);
    auto* solve = Pulsante(QStringLiteral("&Solve"), QStringLiteral("cmdSolve_3"), frame3_);
    auto* cancel = Pulsante(QStringLiteral("Cancel"), QStringLiteral("cmdCancSolve_3"), frame3_);
    g->addWidget(solve, 5, 0);
    g->addWidget(cancel, 5, 1);

    // Only the number of modes goes to opz_ and back, so the arrows leave the other boxes alone
    // without a full Leggi and Mostra.
    connect(modiSu_, &QToolButton::clicked, this, [this] {
        opz_.txtModes = txtModes3_->text();
        opz_.FrecciaModi(true);
        txtModes3_->setText(opz_.txtModes);
    });
    connect(modiGiu_, &QToolButton::clicked, this, [this] {
        opz_.txtModes = txtModes3_->text();
        opz_.FrecciaModi(false);
        txtModes3_->setText(opz_.txtModes);
    });
    connect(comboLoads3_, &QComboBox::activated, this, [this](int p) { opz_.ClickComboLoads(p); });
    // A click never changes what was typed in another box: the boxes are
    // read before the logic refills them.
    connect(chkPDelta3_, &QCheckBox::clicked, this, [this](bool v) {
        Leggi();
        opz_.ClickPDelta(v);
        Mostra();
    });
    // clicked, unlike toggled, is not sent by setChecked, so the Mostra at the end does not start
    // this handler again.
    connect(chkModePartecipation1_, &QCheckBox::clicked, this, [this](bool v) {
        Leggi();
        opz_.ClickModePartecipation(v);
        Mostra();
    });
    connect(solve, &QPushButton::clicked, this, &FrmDrain::Solve);
    connect(cancel, &QPushButton::clicked, this, &FrmDrain::Cancel);
    pagine_->addWidget(frame3_);
}

// Page for the spectral analysis: the spectrum's title, the grid of modes, the direction and the
// combination options. The spectrum itself is not kept in the controls, only its title is shown.
void FrmDrain::CreaFrame4() {
    frame4_ = Nominato(new QWidget(pagine_), QStringLiteral("FrameDrain_4"));
    auto* g = new QGridLayout(frame4_);
    lblSpect0_ = Nominato(new QLabel(frame4_), QStringLiteral("lblSpect_0"));
    txtSpect_ = Nominato(new QLineEdit(frame4_), QStringLiteral("txtSpect"));
    // The title follows the spectrum loaded or handed over, so it is not for typing; Leggi does
    // not read it back.
    txtSpect_->setReadOnly(true);
    g->addWidget(lblSpect0_, 0, 0, 1, 3);
    g->addWidget(txtSpect_, 1, 0, 1, 3);
    cmdCreateSpc_ = Pulsante(QStringLiteral("..."), QStringLiteral("cmdCreateSpc"), frame4_);
    cmdCreateSpc_->setToolTip(QStringLiteral("Create Spectrum File"));
    cmdOpenAcc0_ = Pulsante(QStringLiteral("Open"), QStringLiteral("cmdOpenAcc_0"), frame4_);
    cmdOpenAcc0_->setToolTip(QStringLiteral("Open Spectrum File"));
    cmdGraph4_ = Pulsante(QStringLiteral("Graph"), QStringLiteral("cmdGraph_4"), frame4_);
    cmdGraph4_->setToolTip(QStringLiteral("Graph"));
    g->addWidget(cmdCreateSpc_, 2, 0);
    g->addWidget(cmdOpenAcc0_, 2, 1);
    g->addWidget(cmdGraph4_, 2, 2);
    lblSpect1_ = Nominato(new QLabel(frame4_), QStringLiteral("lblSpect_1"));
    g->addWidget(lblSpect1_, 3, 0, 1, 3);
    flexSpect_ = Nominato(new QTableWidget(frame4_), QStringLiteral("flexSpect"));
    flexSpect_->setColumnCount(4);
    // The column order must agree with the array celle in Mostra and with ColonnaIncludeModi.
    flexSpect_->setHorizontalHeaderLabels({QStringLiteral("Mode"), QStringLiteral("Frequency (Hz)"),
                                           QStringLiteral("Part. Factor"), QStringLiteral("Include")});
    flexSpect_->verticalHeader()->hide();
    // Cells are not edited in place: an "Include" mark changes through ClickGrigliaModi, which
    // keeps opz_ and the grid in step.
    flexSpect_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabEsceDallaGriglia(*flexSpect_);
    // Whole-number division: 1200 twips give 80 pixels and 1000 give 66.
    flexSpect_->setColumnWidth(1, 1200 / TwipsPerPixel);
    flexSpect_->setColumnWidth(2, 1000 / TwipsPerPixel);
    flexSpect_->setColumnWidth(3, 1000 / TwipsPerPixel);
    g->addWidget(flexSpect_, 4, 0, 1, 3);
    g->addWidget(Nominato(new QLabel(QStringLiteral("Total Mass Participation Factors:"), frame4_),
                          QStringLiteral("lblSpect_2")),
                 5, 0, 1, 2);
    lblSpect3_ = Nominato(new QLabel(QStringLiteral("?"), frame4_), QStringLiteral("lblSpect_3"));
    g->addWidget(lblSpect3_, 5, 2);
    chkSRSS_ = Nominato(new QCheckBox(QStringLiteral("SRSS"), frame4_), QStringLiteral("chkSRSS"));
    g->addWidget(chkSRSS_, 6, 0);
    auto* dir = Nominato(new QGroupBox(QStringLiteral("Direction Vector"), frame4_), QStringLiteral("FrameDir_0"));
    auto* d = new QGridLayout(dir);
    txtX0_ = Nominato(new QLineEdit(dir), QStringLiteral("txtX_0"));
    txtY0_ = Nominato(new QLineEdit(dir), QStringLiteral("txtY_0"));
    d->addWidget(new QLabel(QStringLiteral("X :"), dir), 0, 0);
    d->addWidget(txtX0_, 0, 1);
    d->addWidget(new QLabel(QStringLiteral("Y :"), dir), 1, 0);
    d->addWidget(txtY0_, 1, 1);
    g->addWidget(dir, 7, 0, 1, 3);
    chkSpectLoad_ = Nominato(new QCheckBox(QStringLiteral("Create spectral load cases"), frame4_),
                             QStringLiteral("chkSpectLoad"));
    g->addWidget(chkSpectLoad_, 8, 0, 1, 3);
    auto* solve = Pulsante(QStringLiteral("Solve"), QStringLiteral("cmdSolve_4"), frame4_);
    auto* cancel = Pulsante(QStringLiteral("&Cancel"), QStringLiteral("cmdCancSolve_4"), frame4_);
    g->addWidget(solve, 9, 0);
    g->addWidget(cancel, 9, 2);
    // Tested once, when the page is built; a spectrum window installed later does not enable the
    // button of a dialog already made.
    cmdCreateSpc_->setEnabled(FinestraSpettroDisponibile());
    connect(cmdCreateSpc_, &QPushButton::clicked, this, [this] {
        Leggi();
        // Closing the spectrum window without handing one over gives no title: the old title and
        // the state of the Graph button then stay as they were.
        if (const auto titolo = MostraFinestraSpettro(this)) {
            opz_.lblSpect0 = QStringLiteral("Spectrum Title:");
            opz_.txtSpect = *titolo;
            opz_.cmdGraphAbilitato = true;
        }
        Mostra();
    });
    connect(cmdGraph4_, &QPushButton::clicked, this, &FrmDrain::GraficoSpettro);
    // The boxes are read first because Mostra rewrites the whole page, and a direction typed but
    // not yet read would be lost.
    connect(cmdOpenAcc0_, &QPushButton::clicked, this, [this] {
        Leggi();
        opz_.ApriFileSpettro();
        Mostra();
    });

    // A click on a mode's row, or Space on it, ticks or unticks its "Include".
    const auto includi = [this](int riga, int) {
        Leggi();
        // Grid rows count from 0 and the logic counts modes from 1: a click on the top row passes
        // 1.
        opz_.ClickGrigliaModi(riga + 1);
        Mostra();
    };
    connect(flexSpect_, &QTableWidget::cellClicked, this, includi);
    // The keyboard uses the same function as the mouse, so both ways of ticking a mode read,
    // change and show in the same order.
    SpazioSullaCella(*flexSpect_, includi);
    // Only the "Include" column takes the current cell: the one the keys
    // tick is the one shown.
    connect(flexSpect_, &QTableWidget::currentCellChanged, this, [this](int riga, int col) {
        // Moving the current cell sends this signal again, but then with the Include column, so it
        // stops after one more call. A row of -1 means there is no current cell and is left alone.
        if (riga >= 0 && col != ColonnaIncludeModi) flexSpect_->setCurrentCell(riga, ColonnaIncludeModi);
    });
    // Stored at the click itself; Leggi does not read this box, so without this connection the
    // choice would be lost.
    connect(chkSpectLoad_, &QCheckBox::clicked, this, [this](bool v) { opz_.ClickSpectLoad(v); });
    connect(solve, &QPushButton::clicked, this, &FrmDrain::Solve);
    connect(cancel, &QPushButton::clicked, this, &FrmDrain::Cancel);
    pagine_->addWidget(frame4_);
}

void FrmDrain::AnalisiNonDrain() {
    const FrameAnalisi f = FrameAnalisiInterna(Stato().TipoAnalisi);
    // A negative frame means the analysis type has no page here: title, size and the empty page
    // stay as they are.
    if (f.frame < 0) return;
    setWindowTitle(f.caption);
    ImpostaFrameAnalisi(f);
}

void FrmDrain::ImpostaFrameAnalisi(const FrameAnalisi& f) {
    // Set before Mostra, which uses it to choose the controls to fill. A frame number other than
    // 1, 3 or 4 shows the empty page.
    frame_ = f.frame;
    QWidget* pagina = f.frame == 1 ? frame1_ : f.frame == 3 ? frame3_ : f.frame == 4 ? frame4_ : vuota_;
    // The order counts: opz_ is prepared, then shown, and only then is the window measured, since
    // hidden controls take no room.
    opz_.Imposta();
    Mostra();
    DimensionaPerPagina(pagina, LarghezzaFinestraTwips(f), AltezzaFinestraTwips(f));
}

void FrmDrain::DimensionaPerPagina(QWidget* pagina, int larghezzaTwips, int altezzaTwips) {
    // A stacked widget asks for the room of its largest page; pages ignored
    // in both directions are left out of its size and minimum size.
    for (int i = 0; i < pagine_->count(); ++i) {
        // The policy is set on each page at every call, so a page that was ignored before gets its
        // size back when it becomes the chosen one.
        QWidget* p = pagine_->widget(i);
        const auto politica = p == pagina ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        p->setSizePolicy(politica, politica);
    }
    pagine_->setCurrentWidget(pagina);
    pagine_->updateGeometry();
    // The design size is only a lower limit, which Adatta may exceed. A width of 4500 twips, for
    // instance, gives 300 pixels.
    progetto_ = QSize(larghezzaTwips / TwipsPerPixel, altezzaTwips / TwipsPerPixel);
    Adatta();
}

void FrmDrain::Adatta() {
    // Without a design size no page has been fitted yet, and the window keeps the size it has.
    if (!progetto_.isValid()) return;
    AttivaLayout(*this);
    // The larger value is taken in each direction separately: a design of 300 by 200 with a hint
    // of 320 by 180 gives 320 by 200, so no control is cut off by larger fonts.
    FissaMisura(*this, progetto_.expandedTo(sizeHint()).expandedTo(minimumSizeHint()));
}

void FrmDrain::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show comes from the window system, such as a return from the minimised state;
    // the window is then not centred again and stays where the user put it.
    if (evento->spontaneous()) return;
    // Fitted again now that the controls are polished and their sizes final;
    // the minimum size first, as it may still be that of the unpolished page.
    Adatta();
    CentraFinestra(*this, nullptr);
}

// Only frames 1 and 3 have a load case list; callers must be ready for null on the others.
QComboBox* FrmDrain::ComboCorrente() const {
    if (frame_ == 1) return comboLoads1_;
    if (frame_ == 3) return comboLoads3_;
    return nullptr;
}

// Rewrites the controls of the current frame from opz_. Text typed since the last Leggi is lost,
// so handlers that end here read the boxes first.
void FrmDrain::Mostra() {
    aggiornando_ = true;
    if (QComboBox* combo = ComboCorrente()) {
        QSignalBlocker blocco(combo);
        // Clearing and filling move the current index, so the choice is set last. An index of -1
        // leaves the list without a choice.
        combo->clear();
        combo->addItems(opz_.vociLoads);
        combo->setCurrentIndex(opz_.sceltaLoads);
    }
    if (frame_ == 3) {
        txtModes3_->setText(opz_.txtModes);
        lblBuck3_->setVisible(opz_.loadsVisibile);
        comboLoads3_->setVisible(opz_.loadsVisibile);
        chkPDelta3_->setVisible(opz_.pDeltaVisibile);
        chkPDelta3_->setChecked(opz_.chkPDelta);
        chkModePartecipation1_->setVisible(opz_.modePartecipationVisibile);
        chkModePartecipation1_->setChecked(opz_.chkModePartecipation);
        frameDir1_->setVisible(opz_.frameDirVisibile);
        // Visible and enabled are two separate states: the direction can be shown yet not open to
        // typing.
        frameDir1_->setEnabled(opz_.frameDirAbilitato);
        txtX1_->setText(opz_.txtX.testo);
        txtY1_->setText(opz_.txtY.testo);
    } else if (frame_ == 4) {
        lblSpect0_->setText(opz_.lblSpect0);
        txtSpect_->setText(opz_.txtSpect);
        txtSpect_->setCursorPosition(0); // a long title from its beginning
        cmdGraph4_->setEnabled(opz_.cmdGraphAbilitato);
        lblSpect1_->setText(opz_.lblSpect1);
        lblSpect3_->setText(opz_.lblSpect3);
        chkSRSS_->setChecked(opz_.chkSRSS);
        chkSpectLoad_->setChecked(opz_.chkSpectLoad);
        txtX0_->setText(opz_.txtX.testo);
        txtY0_->setText(opz_.txtY.testo);
        // Rows beyond the new count are removed together with their items, so a shorter list of
        // modes leaves no old rows behind.
        flexSpect_->setRowCount(static_cast<int>(opz_.righeModi.size()));
        for (int r = 0; r < static_cast<int>(opz_.righeModi.size()); ++r) {
            const RigaModo& m = opz_.righeModi[static_cast<std::size_t>(r)];
            const QString celle[4] = {m.modo, m.frequenza, m.partecipazione, m.include};
            for (int c = 0; c < 4; ++c) {
                // New items are made at each call; setItem gives them to the table, which deletes
                // the ones they replace.
                auto* item = new QTableWidgetItem(celle[c]);
                item->setTextAlignment(Qt::AlignCenter);
                // The other columns are enabled but not selectable, while the Include cells keep
                // the default flags and can be the current cell that Space acts on.
                if (c != ColonnaIncludeModi) item->setFlags(Qt::ItemIsEnabled);
                flexSpect_->setItem(r, c, item);
            }
        }
        ColonneIntere(*flexSpect_);
    }
    // A control shown now may need more room than the window has.
    if (isVisible()) Adatta();
    aggiornando_ = false;
}

// Takes only what the click handlers do not store: the tick boxes for second order effects, mode
// participation and spectral load cases reach opz_ at the click and are not read here. For frames
// other than 1, 3 and 4 nothing is read.
void FrmDrain::Leggi() {
    if (frame_ == 3) {
        opz_.txtModes = txtModes3_->text();
        opz_.txtX.testo = txtX1_->text();
        opz_.txtY.testo = txtY1_->text();
        opz_.sceltaLoads = comboLoads3_->currentIndex();
    } else if (frame_ == 4) {
        opz_.txtX.testo = txtX0_->text();
        opz_.txtY.testo = txtY0_->text();
        opz_.chkSRSS = chkSRSS_->isChecked();
    } else if (frame_ == 1) {
        opz_.sceltaLoads = comboLoads1_->currentIndex();
    }
}

void FrmDrain::Solve() {
    Leggi();
    // The check works on opz_, not on the controls, so Leggi must come first. Its verdict comes
    // back in the shared AnalisiFallita, which the constructor left at -1.
    opz_.LeggeParametriAnalisiInterna();
    if (Stato().AnalisiFallita == 0) {
        accept();
        return;
    }
    // FocusErrore holds the name of the box at fault. With another name, or none, the window just
    // stays open and the focus does not move.
    QWidget* focus = opz_.FocusErrore == QLatin1String("txtModes") ? static_cast<QWidget*>(txtModes3_)
                     : opz_.FocusErrore == QLatin1String("txtX1")  ? static_cast<QWidget*>(txtX1_)
                     : opz_.FocusErrore == QLatin1String("txtX0")  ? static_cast<QWidget*>(txtX0_)
                                                                    : nullptr;
    if (focus) {
        focus->setFocus();
        SelezionaTesto(focus);
    }
}

void FrmDrain::Cancel() {
    // The cancellation is recorded before reject(), because the caller goes on as soon as the
    // dialog has closed.
    OpzioniAnalisiInterna::Annulla();
    reject();
}

// accept() and reject() both end here, so the selection is released after Solve as well as after
// Cancel.
void FrmDrain::done(int esito) {
    // Unload: no node stays selected (the caller redraws), node picking is released.
    for (const auto& n : ListaNodi()) n->Selezionato = n->Evidenziato = false;
    ImpostaSelezioneNodoOBeam(false, QStringLiteral("NOD"));
    // Called last: it hides the dialog and ends its modal loop, and the caller should find the
    // node selection already cleared.
    QDialog::done(esito);
}

} // namespace brumak
