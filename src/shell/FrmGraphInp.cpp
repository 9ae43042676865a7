/*
 * Lets the user choose what the chart plots for a node or an element, with the choices kept in
 * scelta_ and the widgets as their view. The handlers that change the request call Leggi to copy
 * the controls into scelta_, let a function of the request logic alter it, and call Mostra to
 * write it all back. OK checks the request of its tab, hides the window and opens the chart, whose
 * closing callback brings the window back. The first show starts the picking of nodes, a tab
 * change switches between nodes and elements, and closing ends the picking and clears the
 * selection.
 */
#include "shell/FrmGraphInp.h"
#include "results/CorniceFinestra.h"

#include "common/Shell.h"
#include "model/Elemento.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Nodo.h"
#include "model/StatoModello.h"
#include "results/FrmGraph.h"
#include "results/TastiDialogo.h"
#include "shell/FormStrumenti.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brumak {

namespace {

// Takes and returns the concrete widget type, so a widget can be created, named and stored in a
// typed member in one expression.
template <class W> W* Nominato(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

QPushButton* Bottone(QWidget* genitore, const QString& nome, const QString& testo) {
    auto* b = Nominato(new QPushButton(testo, genitore), nome);
    b->setAutoDefault(false);
    return b;
}

// An id without a button leaves the group as it is. Mostra relies on this when optRes is 0: the
// ids of optRes_ run from 1 to 3, so no button gets checked.
void Seleziona(QButtonGroup* g, int id) {
    if (QAbstractButton* b = g->button(id)) b->setChecked(true);
}

} // namespace

// The result refers to a function-local static, so assigning to it replaces the opener for the
// whole program. An empty function is allowed, because CmdOKGraphClick tests it before the call.
std::function<void(QWidget*)>& FrmGraphInp::ApriGrafico() {
    static std::function<void(QWidget*)> apri = [](QWidget* genitore) { FrmGraph::Mostra(genitore); };
    return apri;
}

// The id given to the group is the value that Leggi later stores in scelta_, and the object name
// joins name and id, as in optDispl_2. The frame must already have a layout; the gruppo helper of
// the constructor gives it one.
QRadioButton* FrmGraphInp::Opzione(QButtonGroup* gruppo, QWidget* frame, const QString& nome, int id,
                                   const QString& testo) {
    auto* r = Nominato(new QRadioButton(testo, frame), nome + QLatin1Char('_') + QString::number(id));
    gruppo->addButton(r, id);
    frame->layout()->addWidget(r);
    return r;
}

// Builds both tabs, loads scelta_ through CaricaGraph, writes it into the controls and only then
// connects the handlers that react to them.
FrmGraphInp::FrmGraphInp(QWidget* genitore) : QWidget(genitore, Qt::Window) {
    setObjectName(QStringLiteral("frmGraphInp"));
    setWindowTitle(QStringLiteral("Brumak2D - Graph"));
    setWindowFlags(Qt::Window);
    CorniceSenzaPulsanti(*this);
    new TastiDialogo(this, false);

    auto gruppo = [this](const QString& nome, const QString& titolo, QWidget* genitore) {
        auto* g = Nominato(new QGroupBox(titolo, genitore), nome);
        new QVBoxLayout(g);
        return g;
    };
    // The index is the tab: 0 for Node, 1 for Element. The click handler captures it by value
    // because it runs long after this helper has returned. Cancel just closes the window and
    // leaves the clean-up to closeEvent.
    auto bottoni = [this](int i) {
        auto* h = new QHBoxLayout;
        cmdOK_[i] = Bottone(this, QStringLiteral("cmdOKGraph_%1").arg(i), QStringLiteral("OK"));
        cmdCanc_[i] = Bottone(this, QStringLiteral("cmdCancGraph_%1").arg(i), QStringLiteral("Cancel"));
        h->addStretch();
        h->addWidget(cmdOK_[i]);
        h->addWidget(cmdCanc_[i]);
        connect(cmdOK_[i], &QPushButton::clicked, this, [this, i] { CmdOKGraphClick(i); });
        connect(cmdCanc_[i], &QPushButton::clicked, this, &QWidget::close);
        return h;
    };

    tab_ = Nominato(new QTabWidget(this), QStringLiteral("TabStripGraph"));
    auto* l = new QVBoxLayout(this);
    // The window also follows the size hint of its content, so it shrinks or grows when Mostra
    // hides or shows frameX_ and frameDynRes_.
    l->setSizeConstraint(QLayout::SetFixedSize); // fixed frame
    l->addWidget(tab_);

    // ---- "Node"
    auto* nodo = new QWidget(tab_);
    auto* ln = new QVBoxLayout(nodo);
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Node number :"), nodo));
    txtNode_ = Nominato(new QLineEdit(nodo), QStringLiteral("txtNode"));
    riga->addWidget(txtNode_);
    ln->addLayout(riga);
    auto* frameDispl = gruppo(QStringLiteral("FrameDispl"), QStringLiteral("Displacement"), nodo);
    optDispl_ = new QButtonGroup(this);
    Opzione(optDispl_, frameDispl, QStringLiteral("optDispl"), 0, QStringLiteral("DX"));
    Opzione(optDispl_, frameDispl, QStringLiteral("optDispl"), 1, QStringLiteral("DY"));
    Opzione(optDispl_, frameDispl, QStringLiteral("optDispl"), 2, QStringLiteral("R"));
    ln->addWidget(frameDispl);
    frameX_ = gruppo(QStringLiteral("FrameX"), QStringLiteral("X Axis"), nodo);
    optXAxis_ = new QButtonGroup(this);
    Opzione(optXAxis_, frameX_, QStringLiteral("optXAxis"), 0, QStringLiteral("Step Number"));
    Opzione(optXAxis_, frameX_, QStringLiteral("optXAxis"), 1, QStringLiteral("Load Case Factor"));
    ln->addWidget(frameX_);
    frameDynRes_ = gruppo(QStringLiteral("FrameDynRes"), QString(), nodo);
    QFont grassetto = frameDynRes_->font();
    grassetto.setBold(true);
    frameDynRes_->setFont(grassetto);
    optRes_ = new QButtonGroup(this);
    // These ids start at 1, unlike those of the other groups, and index resAbilitato directly in
    // Mostra. Zero is left to mean that no button is checked.
    Opzione(optRes_, frameDynRes_, QStringLiteral("optRes"), 1, QStringLiteral("Displacement"));
    Opzione(optRes_, frameDynRes_, QStringLiteral("optRes"), 2, QStringLiteral("Velocity"));
    Opzione(optRes_, frameDynRes_, QStringLiteral("optRes"), 3, QStringLiteral("Acceleration"));
    ln->addWidget(frameDynRes_);
    ln->addStretch();
    ln->addLayout(bottoni(0));
    tab_->addTab(nodo, QStringLiteral("Node"));

    // ---- "Element"
    auto* elem = new QWidget(tab_);
    auto* le = new QVBoxLayout(elem);
    auto* selez = new QHBoxLayout;
    selez->addWidget(new QLabel(QStringLiteral("Select by"), elem));
    chkGraphEnvelope_[0] = Nominato(new QCheckBox(QStringLiteral("Property"), elem), QStringLiteral("chkGraphEnvelope_0"));
    chkGraphEnvelope_[1] = Nominato(new QCheckBox(QStringLiteral("Group"), elem), QStringLiteral("chkGraphEnvelope_1"));
    selez->addWidget(chkGraphEnvelope_[0]);
    selez->addWidget(chkGraphEnvelope_[1]);
    selez->addStretch();
    le->addLayout(selez);
    // The envelope frame stands in the single element's place.
    posto_ = new QStackedLayout;
    auto* posto = posto_;
    fraEnvelope_[0] = Nominato(new QGroupBox(elem), QStringLiteral("fraEnvelope_0"));
    auto* l0 = new QGridLayout(fraEnvelope_[0]);
    l0->addWidget(new QLabel(QStringLiteral("Element number :"), fraEnvelope_[0]), 0, 0);
    txtElement_ = Nominato(new QLineEdit(fraEnvelope_[0]), QStringLiteral("txtElement"));
    l0->addWidget(txtElement_, 0, 1);
    // The envelope page has a group of its own, optNodeEnvelope_, so each page keeps its own
    // choice of start or end.
    optNode_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto* r = Nominato(new QRadioButton(i == 0 ? QStringLiteral("Node Start") : QStringLiteral("Node End"),
                                            fraEnvelope_[0]),
                           QStringLiteral("optNode_%1").arg(i));
        optNode_->addButton(r, i);
        l0->addWidget(r, 1, i);
    }
    fraEnvelope_[1] = Nominato(new QGroupBox(elem), QStringLiteral("fraEnvelope_1"));
    auto* l1 = new QGridLayout(fraEnvelope_[1]);
    lblPropGroup_ = Nominato(new QLabel(fraEnvelope_[1]), QStringLiteral("lblPropGroup"));
    comboProp_ = Nominato(new QComboBox(fraEnvelope_[1]), QStringLiteral("ComboProp"));
    l1->addWidget(lblPropGroup_, 0, 0);
    l1->addWidget(comboProp_, 0, 1);
    optNodeEnvelope_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto* r = Nominato(new QRadioButton(i == 0 ? QStringLiteral("Node Start") : QStringLiteral("Node End"),
                                            fraEnvelope_[1]),
                           QStringLiteral("optNodeEnvelope_%1").arg(i));
        optNodeEnvelope_->addButton(r, i);
        l1->addWidget(r, 1, i);
    }
    // Only one page shows at a time, but the stack takes the size of the larger one, so changing
    // the page does not by itself resize the window.
    posto->addWidget(fraEnvelope_[0]);
    posto->addWidget(fraEnvelope_[1]);
    le->addLayout(posto);
    auto* frameQuant = gruppo(QStringLiteral("FrameQuant"), QStringLiteral("Quantity"), elem);
    optQuant_ = new QButtonGroup(this);
    // A button's id is its position in this table and reaches QuantitaClick as the quantity. The
    // labels must therefore keep the order of the quantity codes, with one for each id up to
    // QuantitaDrift.
    const char* quantita[] = {"N", "V", "M", "Current plastic deformation", "Acc. positive deformation",
                              "Acc. negative deformation", "Drift"};
    for (int i = 0; i <= QuantitaDrift; ++i)
        Opzione(optQuant_, frameQuant, QStringLiteral("optQuant"), i, QString::fromLatin1(quantita[i]));
    le->addWidget(frameQuant);
    auto* frameXEle = gruppo(QStringLiteral("FrameXEle"), QStringLiteral("X Axis"), elem);
    optXAxisEle_ = new QButtonGroup(this);
    Opzione(optXAxisEle_, frameXEle, QStringLiteral("optXAxisEle"), 0, QStringLiteral("Step Number"));
    Opzione(optXAxisEle_, frameXEle, QStringLiteral("optXAxisEle"), 1, QStringLiteral("Load Case Factor"));
    le->addWidget(frameXEle);
    le->addStretch();
    le->addLayout(bottoni(1));
    tab_->addTab(elem, QStringLiteral("Element"));

    // ---- load
    tab_->setCurrentIndex(0);
    CaricaGraph(scelta_);
    Mostra();

    // currentChanged also fires when code changes the tab, so it is connected after the tabs are
    // built; otherwise the construction could already change the picking mode.
    connect(tab_, &QTabWidget::currentChanged, this, &FrmGraphInp::TabClick);
    // idClicked comes from a user's click and not from setChecked, so the Mostra at the end cannot
    // start this handler again. Leggi has to come first, or Mostra would overwrite a number typed
    // but not yet stored.
    connect(optQuant_, &QButtonGroup::idClicked, this, [this](int id) {
        Leggi();
        QuantitaClick(scelta_, id);
        Mostra();
    });
    connect(optRes_, &QButtonGroup::idClicked, this, [this](int id) {
        Leggi();
        RisultatoDinClick(scelta_, id);
        Mostra();
    });
    // Leggi does not read these two boxes, so the new value is handed over with the index, 0 for
    // Property and 1 for Group. Mostra then sets both boxes, the visible page and the combo box
    // from the result.
    for (int i = 0; i < 2; ++i)
        connect(chkGraphEnvelope_[i], &QCheckBox::clicked, this, [this, i](bool valore) {
            Leggi();
            CheckInviluppoClick(scelta_, i, valore);
            Mostra();
        });
    // Enter takes the typed node without opening the chart: the drawing is refreshed and the focus
    // moves on to OK.
    connect(txtNode_, &QLineEdit::returnPressed, this, [this] {
        Leggi();
        InvioNodo(scelta_);
        Shell().Ridisegna();
        Mostra();
        cmdOK_[0]->setFocus();
    });

    // The chart's Back shows this window again while it is the tool window.
    QPointer<FrmGraphInp> io(this);
    // The callback is static and can outlive this window, so it holds a QPointer, which turns null
    // when the window is destroyed. The test against FormStrumenti keeps a window that has been
    // replaced from reappearing. A newer window overwrites the callback.
    FrmGraph::AllaChiusura() = [io] {
        if (io && FormStrumenti() == io.data()) io->MostraDiNuovo();
    };
}

FrmGraphInp::~FrmGraphInp() = default;

// Edits not yet stored by Leggi are lost here. mostrando_ stays true throughout, so a Leggi
// triggered by these changes cannot store half-filled controls.
void FrmGraphInp::Mostra() {
    mostrando_ = true;
    const SceltaGrafico& c = scelta_;
    txtNode_->setText(c.txtNode);
    Seleziona(optDispl_, c.optDispl);
    optXAxis_->button(1)->setText(c.xAxis1);
    Seleziona(optXAxis_, c.optXAxis);
    frameX_->setVisible(c.frameXNodoVisibile);
    frameDynRes_->setVisible(c.frameDynResVisibile);
    for (int i = 1; i <= 3; ++i) optRes_->button(i)->setEnabled(c.resAbilitato[i]);
    Seleziona(optRes_, c.optRes);

    chkGraphEnvelope_[0]->setChecked(c.chkProperty);
    chkGraphEnvelope_[1]->setChecked(c.chkGroup);
    posto_->setCurrentWidget(c.fraInviluppoVisibile ? fraEnvelope_[1] : fraEnvelope_[0]);
    txtElement_->setText(c.txtElement);
    Seleziona(optNode_, c.optNode);
    lblPropGroup_->setText(c.lblPropGroup);
    // Adding items to an empty combo box selects the first one, so the stored index has to be set
    // last. An index of -1 leaves nothing selected.
    comboProp_->clear();
    comboProp_->addItems(c.combo);
    comboProp_->setCurrentIndex(c.comboIndice);
    Seleziona(optNodeEnvelope_, c.optNodeEnvelope);
    Seleziona(optQuant_, c.optQuant);
    for (int i = 0; i < 2; ++i) {
        optNode_->button(i)->setVisible(c.estremiVisibili);
        optNodeEnvelope_->button(i)->setVisible(c.estremiVisibili);
    }
    optXAxisEle_->button(0)->setText(c.xAxisEle0);
    optXAxisEle_->button(1)->setText(c.xAxisEle1);
    Seleziona(optXAxisEle_, c.optXAxisEle);
    mostrando_ = false;
}

// Copies back only what the user edits directly. Visibility, captions and the combo entries flow
// one way, from scelta_ to the controls.
void FrmGraphInp::Leggi() {
    if (mostrando_) return;
    SceltaGrafico& c = scelta_;
    c.txtNode = txtNode_->text();
    c.optDispl = optDispl_->checkedId();
    c.optXAxis = optXAxis_->checkedId();
    // checkedId gives -1 when no button is checked, and the request stores that case as 0.
    c.optRes = std::max(0, optRes_->checkedId());
    c.txtElement = txtElement_->text();
    c.optNode = optNode_->checkedId();
    c.optNodeEnvelope = optNodeEnvelope_->checkedId();
    c.comboIndice = comboProp_->currentIndex();
    c.optQuant = optQuant_->checkedId();
    c.optXAxisEle = optXAxisEle_->checkedId();
}

void FrmGraphInp::TabClick(int indice) {
    ImpostaSelezioneNodoOBeam(true, indice == 0 ? QStringLiteral("NOD") : QStringLiteral("ELE"));
}

void FrmGraphInp::RicercaNodo() {
    Leggi();
    // The qualifier is needed, since a plain RicercaNodo would find this member with no
    // parameters. The current tab is passed on because the same pick can serve either the node or
    // the element request.
    brumak::RicercaNodo(scelta_, tab_->currentIndex());
    Mostra();
}

// On false the window stays open with what was typed, and no chart is opened.
bool FrmGraphInp::CmdOKGraphClick(int indice) {
    Leggi();
    const bool valida = indice == 0 ? LeggiSceltaNodo(scelta_) : LeggiSceltaElemento(scelta_);
    if (!valida) return false;
    // Hidden, not unloaded: picks still reach it while the chart is shown.
    NascostaApposta(this, true);
    // The chart gets this window's parent, because this window has just been hidden.
    if (ApriGrafico()) ApriGrafico()(parentWidget());
    return true;
}

void FrmGraphInp::MostraDiNuovo() {
    NascostaApposta(this, false);
    raise();
    activateWindow();
}

// caricata_ limits the start to the first show. When the chart gives the window back with the
// Element tab in front, picking stays on elements instead of falling back to nodes.
void FrmGraphInp::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Picking nodes starts when the window is shown, after the tool window it
    // replaces has been unloaded (and has released the picking buttons).
    if (caricata_) return;
    caricata_ = true;
    ImpostaSelezioneNodoOBeam(true, QStringLiteral("NOD"));
}

// Cancel and the closing of the frame both end here, while OK only hides the window and so leaves
// this clean-up for later.
void FrmGraphInp::closeEvent(QCloseEvent* e) {
    for (const auto& n : ListaNodi()) n->Selezionato = n->Evidenziato = false;
    for (const auto& el : ListaElementi()) el->Selezionato = el->Evidenziato = false;
    ImpostaSelezione(false);
    ImpostaToggleNodo(false);
    ImpostaToggleBeam(false);
    Stato().CtrlPremuto = 0;
    // Another tool window may already have taken the place, and its registration must not be
    // cleared.
    if (FormStrumenti() == this) AzzeraFormStrumenti();
    // The redraw follows the clearing of the flags, or the drawing would still show the old
    // selection.
    Shell().Ridisegna();
    QWidget::closeEvent(e);
}

} // namespace brumak
