/*
 * Builds one dialog that shows a chart and, in the same area, the grids of its values. The
 * constructor creates the widgets and ends in Carica, which reads the shared state (Stato,
 * StatoGraph) to choose what logica_ traces; MostraGriglie then copies the resulting tables into
 * the grids and the view is refreshed. The flags in StatoGraph that select a mode must therefore
 * be set before construction. The buttons swap chart and grids, edit an input table or open the
 * assessment frame. Closing goes through Scarica, which runs once, stores an edited table and
 * resets the mode flags.
 */
#include "results/FrmGraph.h"
#include "results/CorniceFinestra.h"

#include "common/Cartelle.h"
#include "common/Messaggi.h"
#include "graphics/StampaEsporta.h"
#include "model/Elementi.h"
#include "model/Modello.h"
#include "model/Nodi.h"
#include "model/StatoModello.h"
#include "results/EditorTabella.h"
#include "results/Griglia.h"
#include "results/StatoGrafico.h"
#include "results/TastiDialogo.h"
#include "results/VerificaSismica.h"
#include "results/VistaGrafico.h"
#include "results/PosizioneFinestra.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <algorithm>

namespace brumak {

namespace {

// The QPointer turns null by itself when the dialog is destroyed, so Istanza cannot return a
// dangling pointer.
QPointer<FrmGraph>& Aperta() {
    static QPointer<FrmGraph> f;
    return f;
}

int Px(int twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }

// In twips. The chart starts at 120 and is 8475 wide, so it ends at 8595 and leaves 225 on the
// right.
constexpr int LarghezzaForm = 8820;
constexpr int AltezzaGrafico = 5715;
constexpr int TopGrafico = 120;

// Same order as the captions in the constructor: entry i names the value label beside or below
// caption i, and Etichetta finds the label by this name.
const char* const NomiEtichette[] = {"lblGamma1", "lblMstar",    "lblFystar",      "lbldystar",
                                     "lblTstar",  "lbldcu",      "lblTC",          "lblSe",
                                     "lbldmaxstar", "lblUguaglianza", "lblG1dmaxstar", "lblFinale"};

// A text box selects its whole text when it gets the focus.
class SelezioneAlFuoco : public QObject {
public:
    using QObject::QObject;
    // The selection is queued so that it runs after the focus event, and a mouse press that caused
    // it, have been handled; done at once, the click would clear it again. Returning false lets
    // the box process the event as usual.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            if (auto* w = qobject_cast<QWidget*>(o)) QMetaObject::invokeMethod(w, [w] { SelezionaTesto(w); }, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

std::function<void()>& FrmGraph::AllaChiusura() {
    static std::function<void()> f;
    return f;
}

FrmGraph* FrmGraph::Istanza() { return Aperta().data(); }

void FrmGraph::Chiudi() {
    // close() runs Scarica at once, but a window opened by Mostra is deleted later, from the event
    // loop.
    if (FrmGraph* f = Aperta().data()) f->close();
}

FrmGraph* FrmGraph::Mostra(QWidget* parent) {
    Chiudi();
    auto* f = new FrmGraph(parent);
    // Set here and not in the constructor because GraficoSpettroDyn keeps its window on the stack,
    // where deletion on close would be fatal.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

FrmGraph::FrmGraph(QWidget* parent)
    : QDialog(parent) {
    CorniceSenzaPulsanti(*this);
    new InvioPulsanti(this);
    Aperta() = this;
    setWindowTitle(QStringLiteral("Brumak2D - Graph"));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    // Without margins the window is exactly the body plus the menu bar, which is how
    // ImpostaAltezza computes its size.
    layout->setContentsMargins(0, 0, 0, 0);
    barra_ = new QMenuBar(this);
    layout->setMenuBar(barra_);
    corpo_ = new QWidget(this);
    layout->addWidget(corpo_);

    menuFile_ = barra_->addMenu(QStringLiteral("&File"));
    auto* copia = menuFile_->addAction(QStringLiteral("&Copy in clipboard"), this, &FrmGraph::CopiaInClipboard);
    copia->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    auto* stampa = menuFile_->addAction(QStringLiteral("&Print"), this, &FrmGraph::Stampa);
    stampa->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    menuFile_->addAction(QStringLiteral("E&xport data to txt file"), this, &FrmGraph::EsportaDatiGraph);
    menuFile_->addSeparator();
    menuFile_->addAction(QStringLiteral("&Exit"), this, [this] {
        // Deletion on close is deferred, so the members can still be used after close() returns.
        close();
        if (parentWidget()) parentWidget()->activateWindow();
    });

    menuOpzioni_ = barra_->addMenu(QStringLiteral("Graph &Options"));
    // The position in this array is the index passed to OpzioniGrafico, so reordering the entries
    // changes what they do. The shortcuts below go by the same index.
    const QString voci[] = {QStringLiteral("&Markers ON/OFF"), QStringLiteral("&Line Thin/Bold"),
                            QStringLiteral("&Bold Labels ON/OFF"), QStringLiteral("&Zoom In"),
                            QStringLiteral("&Pan"), QStringLiteral("Zoom &All"),
                            QStringLiteral("&X/Y exchange"), QStringLiteral("&Change X sign"),
                            QStringLiteral("Change &Y sign")};
    for (int i = 0; i < 9; ++i) {
        QAction* a = menuOpzioni_->addAction(voci[i], this, [this, i] { OpzioniGrafico(i); });
        if (i == 3) a->setShortcut(QKeySequence(Qt::Key_F6));
        if (i == 4) a->setShortcut(QKeySequence(Qt::Key_F11));
        if (i == 5) a->setShortcut(QKeySequence(Qt::Key_F3));
    }
    menuCurva_ = barra_->addMenu(QStringLiteral("&Capacity Curve"));
    menuCurva_->addAction(QStringLiteral("&Load Factor"), this, [this] { TipoCurva(4); });
    menuCurva_->addAction(QStringLiteral("&Base Shear"), this, [this] { TipoCurva(5); });

    // The view gets the chart data once, here. Later code changes logica_ and calls Aggiorna to
    // bring the change on screen.
    vista_ = new VistaGrafico(logica_.Grafico, corpo_);
    vista_->setGeometry(Px(120), Px(TopGrafico), Px(8475), Px(AltezzaGrafico));
    connect(vista_, &VistaGrafico::PuntoSelezionato, this, &FrmGraph::PuntoSelezionato);
    connect(vista_, &VistaGrafico::MouseUp, this, &FrmGraph::MouseUp);

    auto bottone = [this](const QString& testo, int x) {
        auto* b = new QPushButton(testo, corpo_);
        b->setGeometry(Px(x), Px(6000), Px(975), Px(375));
        // Buttons in a QDialog are auto-default otherwise, and Enter in the count box would also
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    cmdBack_ = bottone(QStringLiteral("<- &Back"), 5520);
    cmdValues_ = bottone(QStringLiteral("&Data"), 6600);
    cmdGraph_ = bottone(QStringLiteral("&Graph"), 7680);
    cmdVerif_ = bottone(QStringLiteral("&Assesment"), 120);
    // Wider than the 975 of the other buttons, because the caption changes to the longer "Close
    // Assesment".
    cmdVerif_->setGeometry(Px(120), Px(6000), Px(1815), Px(375));
    cmdVerif_->hide();
    connect(cmdBack_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdValues_, &QPushButton::clicked, this, &FrmGraph::CmdValoriClick);
    connect(cmdGraph_, &QPushButton::clicked, this, &FrmGraph::CmdGraficoClick);
    connect(cmdVerif_, &QPushButton::clicked, this, &FrmGraph::CmdVerifClick);

    // Each grid is 2745 wide with a gap of 135: 120 + 2745 + 135 = 3000, then 5880. MostraGriglie
    // keeps the same gap when a grid grows.
    const int xGriglie[] = {120, 3000, 5880};
    for (int i = 0; i < 3; ++i) {
        griglie_[i] = new QTableWidget(corpo_);
        PreparaGriglia(*griglie_[i], 2, 3);
        griglie_[i]->setGeometry(Px(xGriglie[i]), Px(7080), Px(2745), Px(1815));
        griglie_[i]->hide();
    }
    // Tip 0 serves ordinary curves and tip 1 envelopes. They are children of the body, not of the
    // view, so MostraTip has to add the view's position.
    for (int i = 0; i < 2; ++i) {
        tip_[i] = new QLabel(corpo_);
        tip_[i]->setFrameShape(QFrame::Box);
        tip_[i]->setAutoFillBackground(true);
        tip_[i]->setStyleSheet(QStringLiteral("background: white; color: black; padding: 2px"));
        tip_[i]->hide();
    }
    // The count and title of an edited input table, above grid 0.
    fraForceDYN_ = new QGroupBox(corpo_);
    fraForceDYN_->setObjectName(QStringLiteral("fraForceDYN"));
    // As wide as the chart it stands over, for a title of a line's length.
    fraForceDYN_->setGeometry(Px(120), Px(TopGrafico), Px(8475), Px(560));
    auto* etichettaN = new QLabel(QStringLiteral("n"), fraForceDYN_);
    etichettaN->setGeometry(Px(60), Px(60), Px(200), Px(285));
    txtConteggio_ = new QLineEdit(fraForceDYN_);
    txtConteggio_->setObjectName(QStringLiteral("txtRigheGriglia_0"));
    txtConteggio_->setGeometry(Px(260), Px(40), Px(700), Px(300));
    auto* etichettaTitolo = new QLabel(QStringLiteral("Title"), fraForceDYN_);
    etichettaTitolo->setGeometry(Px(1020), Px(60), Px(400), Px(285));
    titoloTabella_ = new QLineEdit(fraForceDYN_);
    titoloTabella_->setObjectName(QStringLiteral("txtRigheGriglia_1"));
    titoloTabella_->setGeometry(Px(1420), Px(40), Px(8475 - 1420 - 120), Px(300));
    // The filter is a child of its box and is destroyed with it.
    for (QLineEdit* box : {txtConteggio_, titoloTabella_}) box->installEventFilter(new SelezioneAlFuoco(box));
    connect(txtConteggio_, &QLineEdit::returnPressed, this, &FrmGraph::InvioConteggio);
    fraForceDYN_->hide();

    frameVerifica_ = new QGroupBox(QStringLiteral("NTC 2008"), corpo_);
    frameVerifica_->setGeometry(Px(120), Px(9120), Px(8535), Px(1935));
    const char* const simboli[] = {"\u0393 =", "m* =", "Fy* =", "dy* =", "T* =", "dc,u =", "Tc =", "Se (T*) =",
                                   "d*max =", "Confronto periodi", "\u0393 d*max =", "Esito verifica"};
    // The first nine pairs fill three columns of three, with the value to the right of its
    // caption; the last three go in a fourth column with the value underneath. Entry 7 is column
    // 2, row 1: caption at (288, 52), value at (348, 52). Entry 10 is column 3, row 1: caption at
    // (428, 52), value at (428, 68). These are pixels, not twips.
    for (int i = 0; i < 12; ++i) {
        const int col = i < 9 ? i / 3 : 3;
        const int riga = i < 9 ? i % 3 : i - 9;
        auto* t = new QLabel(QString::fromUtf8(simboli[i]), frameVerifica_);
        t->setGeometry(8 + col * 140, 18 + riga * 34, col == 3 ? 130 : 60, 16);
        auto* v = new QLabel(i == 11 ? QStringLiteral("?") : QStringLiteral("000"), frameVerifica_);
        v->setObjectName(QString::fromLatin1(NomiEtichette[i]));
        v->setGeometry(col == 3 ? 8 + col * 140 : 68 + col * 140, col == 3 ? 34 + riga * 34 : 18 + riga * 34,
                       col == 3 ? 150 : 80, 16);
    }
    cmdRespSpect_ = new QPushButton(QStringLiteral("Displacement Response &Spectrum"), frameVerifica_);
    cmdRespSpect_->setGeometry(8, 104, 220, 22);
    cmdRespSpect_->setAutoDefault(false);
    connect(cmdRespSpect_, &QPushButton::clicked, this, &FrmGraph::CmdRespSpectClick);
    frameVerifica_->hide();

    // Must stay last: it shows, hides and fills the widgets created above.
    Carica();
}

FrmGraph::~FrmGraph() {
    // Covers a window destroyed without a close event; after a normal close it does nothing. The
    // child widgets still exist here, so an edited table can still be read.
    Scarica();
    // When Mostra has replaced this window, the pointer already refers to the new one and must be
    // left alone.
    if (Aperta().data() == this) Aperta() = nullptr;
}

// Returns null for an unknown name, and EseguiVerifica uses the result unchecked, so its names
// must match NomiEtichette.
QLabel* FrmGraph::Etichetta(const QString& nome) const { return frameVerifica_->findChild<QLabel*>(nome); }

void FrmGraph::ImpostaAltezza(int twips) {
    corpo_->setFixedSize(Px(LarghezzaForm), Px(twips));
    // The menu bar lies outside the body, so its height is added; otherwise the bottom of the body
    // would be cut off.
    setFixedSize(Px(LarghezzaForm), Px(twips) + barra_->sizeHint().height());
}

void FrmGraph::DimensionaFormGraph() {
    // The base height is kept in the shared state because CmdVerifClick adds the assessment frame
    // to it and later returns to it.
    StatoGraph().AltezzaForm = 7270;
    ImpostaAltezza(7270);
    menuFile_->menuAction()->setVisible(true);
    vista_->show();
    for (auto* g : griglie_) g->hide();
    if (parentWidget()) CentraFinestra(*this, parentWidget());
}

void FrmGraph::Carica() {
    // Picks the content in order of precedence: table editor, section diagram, capacity curve,
    // then the series of the analysis named by its file extension. The first match returns, so the
    // later cases can assume that the earlier flags are off.
    auto& st = StatoGraph();
    const auto& s = Stato();
    ImpostaModoGrafico(logica_.Grafico, 0, true);
    st.ModoInviluppo = false;
    menuCurva_->menuAction()->setVisible(false);
    // GraficoSpettroDyn sets this flag before constructing the window, then sizes and fills it
    // itself.
    if (st.ModoTabella) return;
    if (st.GraphProperty) {
        DimensionaFormGraph();
        cmdValues_->hide();
        cmdGraph_->hide();
        menuFile_->menuAction()->setVisible(false);
        // Replaces the 7270 just set: 5715 + 670 = 6385, enough for the Back button, which ends at
        // 6000 + 375 = 6375.
        ImpostaAltezza(AltezzaGrafico + 670);
        if (st.EC3) logica_.TracciaDominioNMEC3();
        else logica_.TracciaDominioNM();
        vista_->Aggiorna();
        return;
    }
    DimensionaFormGraph();
    griglie_[0]->setGeometry(griglie_[0]->x(), griglie_[0]->y(), griglie_[0]->width(), Px(5800));
    QString estensione;
    switch (s.TipoAnalisi) {
    case AnalisiDinamicaLineare: estensione = QStringLiteral(".lda"); break;
    case AnalisiDinamicaNonLineare: estensione = QStringLiteral(".nda"); break;
    case AnalisiPushOver:
        estensione = QStringLiteral(".poa");
        menuCurva_->menuAction()->setVisible(true);
        break;
    case AnalisiStaticaNonLineare: estensione = QStringLiteral(".nla"); break;
    default: break;
    }
    if (s.TipoAnalisi == AnalisiPushOver && !s.GraficoElemento) {
        // Checked before tracing, since the curve needs solved steps and an existing node. Nodes
        // count from 1, so 0 is refused as well as a number above Count. After the message the
        // window still opens, with no curve traced.
        if (s.nSoluzioni < 1 || !s.TabellaPassi.Allocato() || s.NodoGrafico < 1 ||
            s.NodoGrafico > ListaNodi().Count()) {
            MsgBox(s.nSoluzioni < 1 ? QStringLiteral("No step results to chart.") : QStringLiteral("Invalid node number"),
                   vbCritical);
        } else {
            // The flag and the factor 1 go together, as in TipoCurva(4).
            st.CurvaFattoreCarico = true;
            logica_.TracciaCurvaCapacita(1);
        }
        MostraGriglie();
        vista_->Aggiorna();
        return;
    }
    // A pushover chart of an element gets here after the switch has shown the menu; the choice of
    // capacity curve does not apply to it.
    if (s.TipoAnalisi == AnalisiPushOver) menuCurva_->menuAction()->setVisible(false);
    logica_.TracciaGrafico(estensione);
    MostraGriglie();
    vista_->Aggiorna();
}

void FrmGraph::MostraGriglie() {
    for (int k = 0; k < 3; ++k) {
        const TabellaValori& t = logica_.Griglie[k];
        QTableWidget& g = *griglie_[k];
        // At least one row and one column are prepared even for an empty table, which is then
        // skipped and gets no cells or column widths.
        PreparaGriglia(g, std::max(1, t.Righe()), std::max(1, t.Colonne()));
        if (t.Righe() == 0) continue;
        for (int i = 0; i < t.Righe(); ++i)
            for (int j = 0; j < t.Colonne(); ++j) ScriveCella(t.Celle(i, j), i, j, g);
        DimensionaColonne(g);
    }
    // A grid widened for its values pushes the ones on its right.
    for (int k = 1; k < 3; ++k) {
        // right() is the last pixel inside the grid, hence the + 1. Going from left to right lets
        // a shift of grid 1 carry on to grid 2. Grids move only to the right, not back when the
        // values get narrower.
        const int minimo = griglie_[k - 1]->geometry().right() + 1 + Px(135);
        if (griglie_[k]->x() < minimo) griglie_[k]->move(minimo, griglie_[k]->y());
    }
}

// Column 0 w wide, each value column 2w and centred, w taken from the grid's
// width less its border and a vertical scroll bar, so that every column is in
// view without scrolling sideways; w grows where a caption or a value needs
// it whole, and the grid with it.
void FrmGraph::DimensionaColonne(QTableWidget& g) {
    const int colonne = g.columnCount() - 1;
    if (colonne < 1) return;
    const int bordi = 2 * g.frameWidth() + g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
    // The width is shared out in units, one for column 0 and two for each value column. With two
    // value columns and 200 pixels inside the border, w = 200 / 5 = 40, giving columns of 40, 80
    // and 80.
    int w = std::max({1, (g.width() - bordi) / (2 * colonne + 1), LarghezzaColonnaIntera(g, 0)});
    // Half the needed width, rounded up, so that 2w is not a pixel short. A value needing 91
    // pixels gives w = 46, and two value columns then need 5 * 46 = 230 plus the border.
    for (int c = 1; c <= colonne; ++c) w = std::max(w, (LarghezzaColonnaIntera(g, c) + 1) / 2);
    const int serve = (2 * colonne + 1) * w + bordi;
    if (g.width() < serve) g.resize(serve, g.height());
    g.setColumnWidth(0, w);
    for (int c = 1; c <= colonne; ++c) {
        g.setColumnWidth(c, 2 * w);
        for (int r = 0; r < g.rowCount(); ++r)
            if (QTableWidgetItem* it = g.item(r, c)) it->setTextAlignment(Qt::AlignCenter);
    }
}

void FrmGraph::Scarica() {
    if (scaricata_) return;
    // Set before the work, so that a second call, from the destructor or from code run by
    // AllaChiusura, returns at once.
    scaricata_ = true;
    auto& st = StatoGraph();
    // An edited input table is stored when the editor closes, however it closes.
    if (st.ModoTabella) LeggeTabella();
    ListaNodi().DeselezionaNodi();
    ListaElementi().DeselezionaElementi();
    logica_.OpzioniGrafico(0, true);
    st.Verif = false;
    st.ModoInviluppo = false;
    // The callback is tested first because it is empty until someone assigns it. The two mode
    // flags are cleared only after this test, which depends on them.
    if (!st.GraphProperty && !st.ModoTabella && AllaChiusura()) AllaChiusura()();
    st.GraphProperty = false;
    st.ModoTabella = false;
}

void FrmGraph::closeEvent(QCloseEvent* e) {
    Scarica();
    QDialog::closeEvent(e);
}

// ---- buttons

void FrmGraph::CmdValoriClick() {
    // Puts the grids where the chart was: all three during an assessment, otherwise grid 0 alone.
    // What acts on the chart (options, tips, assessment button) is disabled or hidden until
    // CmdGraficoClick.
    const auto& st = StatoGraph();
    vista_->hide();
    cmdVerif_->hide();
    menuOpzioni_->setEnabled(false);
    for (int i = 0; i < 2; ++i) tip_[i]->hide();
    const int top = vista_->y();
    if (st.Verif) {
        for (auto* g : griglie_) {
            g->move(g->x(), top);
            g->resize(g->width(), Px(5800));
            g->show();
        }
    } else {
        int altezza = Px(5800);
        int topGriglia = top;
        if (st.ModoTabella) {
            // In twips, the frame goes to 120 - 200 = -80 and the grid starts 600 lower, at 520.
            // With its height cut to 5200 it ends at 5720, against 5920 without the frame.
            fraForceDYN_->move(fraForceDYN_->x(), top - Px(200));
            fraForceDYN_->show();
            topGriglia = fraForceDYN_->y() + Px(600);
            altezza -= Px(600);
        }
        griglie_[0]->setGeometry(griglie_[0]->x(), topGriglia, griglie_[0]->width(), altezza);
        griglie_[0]->show();
        griglie_[1]->hide();
        griglie_[2]->hide();
        // Row 0 and column 0 hold captions, so (1, 1) is the first value cell and exists only if
        // both counts exceed 1.
        if (griglie_[0]->rowCount() > 1 && griglie_[0]->columnCount() > 1) griglie_[0]->setCurrentCell(1, 1);
        if (st.ModoTabella && editor_ && griglie_[0]->rowCount() > 1) editor_->IniziaModificaCella(0);
    }
    menuCurva_->setEnabled(false);
    // An envelope has no values grid.
    if (st.ModoInviluppo) griglie_[0]->hide();
}

void FrmGraph::CmdGraficoClick() {
    const auto& s = Stato();
    vista_->show();
    menuOpzioni_->setEnabled(true);
    // An open cell edit is ended before the grid is hidden and read.
    if (editor_ && editor_->InModifica()) editor_->FineModificaCellaNumero();
    fraForceDYN_->hide();
    for (auto* g : griglie_) g->hide();
    // The range test depends on the order of the analysis constants. Scarica reads the table in
    // table mode whatever the analysis.
    if (StatoGraph().ModoTabella && s.TipoAnalisi >= AnalisiSpettrale && s.TipoAnalisi <= AnalisiDinamicaNonLineare)
        LeggeTabella();
    if (s.TipoAnalisi == AnalisiPushOver && !s.GraficoElemento) {
        // The curve type stays locked during an assessment, which is worked out on the base shear
        // curve.
        menuCurva_->setEnabled(!StatoGraph().Verif);
        cmdVerif_->setVisible(BottoneVerificaVisibile());
    }
}

// ---- input-table editor

std::optional<QString> FrmGraph::GraficoSpettroDyn(int indice, QWidget* genitore) {
    auto& st = StatoGraph();
    // Must come before the window is constructed, because Carica reads it there.
    st.ModoTabella = true;
    FrmGraph f(genitore);
    f.setModal(true);
    f.cmdVerif_->hide();
    // This is the one place that sets editor_, so the shared methods test it before use.
    f.editor_ = new EditorGriglia(f.griglie_[0], true, f.cmdGraph_);
    f.DimensionaFormGraph();
    if (indice == 4 || indice == 5) {
        TracciaGrafico_SpettroGroundAccForceDYN(indice, f.logica_);
        f.MostraGriglie();
    }
    // The owner is hidden only now, after DimensionaFormGraph has centred the window on it.
    if (indice == 4) f.griglie_[0]->resize(f.griglie_[0]->width(), Px(5800));
    else if (indice == 5 && genitore) genitore->hide();
    if (const auto box = ScambiaTabellaDynS()) {
        f.txtConteggio_->setText(box->conteggio);
        f.titoloTabella_->setText(box->titolo);
        f.titoloTabella_->setCursorPosition(0); // its beginning in view
    }
    f.vista_->Aggiorna();
    f.exec();
    // Does nothing if a close event has already run it. If exec ended another way, the table is
    // read here, before titoloLetto_ is copied into the result; the destructor would be too late.
    f.Scarica();
    st.ModoTabella = false;
    return f.titoloLetto_;
}

void FrmGraph::ApplicaRighe(int righe, int rigaCorrente, bool modifica) {
    QTableWidget& g = *griglie_[0];
    if (editor_ && editor_->InModifica()) editor_->FineModificaCellaNumero();
    const int prima = g.rowCount();
    g.setRowCount(righe);
    // The row count includes the caption row, and only added rows get a number: from 4 to 7 rows,
    // rows 4, 5 and 6 are written. When the grid shrinks the loop does not run, and the cut rows
    // are lost with their values.
    for (int i = std::max(1, std::min(prima, righe)); i < righe; ++i) ScriveCella(QString::number(i), i, 0, g);
    if (righe <= 1) return;
    g.setCurrentCell(rigaCorrente, 1);
    if (modifica && editor_) editor_->IniziaModificaCella(13);
}

void FrmGraph::InvioConteggio() {
    const auto r = InvioRigheGriglia(griglie_[0]->rowCount(), txtConteggio_->text());
    // A refused count leaves the grid as it is and selects the text for retyping.
    if (!r) {
        txtConteggio_->setFocus();
        SelezionaTesto(txtConteggio_);
        return;
    }
    ApplicaRighe(r->righe, r->rigaCorrente, true);
}

void FrmGraph::LeggeTabella() {
    QTableWidget& g = *griglie_[0];
    if (editor_ && editor_->InModifica()) editor_->FineModificaCellaNumero();
    // A count typed but not confirmed with Enter reaches the grid first, so
    // the grid and the count agree when the table is read.
    bool ok = false;
    const int n = txtConteggio_->text().trimmed().toInt(&ok);
    // A text that is not a number, or is below 1, leaves the grid alone. With 5 typed over a grid
    // of 4 rows, it grows to 6 and the current row is min(4, 5) = 4, the first new one; with 2
    // typed over 6 rows, it shrinks to 3 and row 2 is current.
    if (ok && n >= 1 && n + 1 != g.rowCount()) ApplicaRighe(n + 1, std::min(g.rowCount(), n), false);
    const int righe = std::max(0, g.rowCount() - 1);
    Matrice<QString> celle;
    if (righe > 0) {
        // The matrix counts from 1, like the value cells of the grid, so the indices match without
        // an offset. With no value rows it stays undimensioned.
        celle.ReDim(1, righe, 1, 2);
        for (int i = 1; i <= righe; ++i)
            for (int j = 1; j <= 2 && j < g.columnCount(); ++j) celle(i, j) = LeggeTestoCella(i, j, g);
    }
    // A reading that returns no title keeps the one from an earlier reading.
    if (auto titolo = LeggeTabellaDyn(txtConteggio_->text(), titoloTabella_->text(), celle, logica_))
        titoloLetto_ = titolo;
    vista_->Aggiorna();
}

// ---- Graph Options and the capacity curve

void FrmGraph::OpzioniGrafico(int indice) {
    logica_.OpzioniGrafico(indice);
    vista_->Aggiorna();
}

void FrmGraph::TipoCurva(int indice) {
    auto& st = StatoGraph();
    const auto& s = Stato();
    // The load factor curve is traced with 1, the base shear curve with the total pushover force.
    // The assessment uses that same force, so its button is hidden for the load factor.
    if (indice == 4) {
        st.CurvaFattoreCarico = true;
        cmdVerif_->hide();
        logica_.TracciaCurvaCapacita(1);
    } else {
        st.CurvaFattoreCarico = false;
        cmdVerif_->setVisible(BottoneVerificaVisibile());
        logica_.TracciaCurvaCapacita(s.ForzaTotalePushOver);
    }
    MostraGriglie();
    vista_->Aggiorna();
}

// ---- assessment

void FrmGraph::CmdVerifClick() {
    auto& st = StatoGraph();
    const auto& s = Stato();
    // Flipped first, because CmdRespSpectClick, which EseguiVerifica may call, goes on only while
    // it is set.
    st.Verif = !st.Verif;
    int altezza = st.AltezzaForm;
    if (st.Verif) {
        menuCurva_->setEnabled(false);
        cmdVerif_->setText(QStringLiteral("Close Assesment"));
        logica_.SistemaEquivalente(s.ForzaTotalePushOver);
        frameVerifica_->move(frameVerifica_->x(), cmdVerif_->y() + Px(600));
        // With the base height of 7270 this gives 9405. The frame starts at 6000 + 600 = 6600 and
        // ends at 8535, so it fits.
        altezza = st.AltezzaForm + 1935 + 200;
        frameVerifica_->setTitle(TitoloFrameVerifica());
        frameVerifica_->show();
        MostraGriglie();
        vista_->Aggiorna();
        ImpostaAltezza(std::max(altezza, 7000));
        // Comes last because it may open the spectrum window; by then the equivalent system is
        // computed and the frame is in view.
        EseguiVerifica();
        return;
    }
    menuCurva_->setEnabled(true);
    cmdVerif_->setText(QStringLiteral("Assesment"));
    // Traces the base shear curve again in place of the equivalent system.
    logica_.TracciaCurvaCapacita(s.ForzaTotalePushOver);
    frameVerifica_->hide();
    MostraGriglie();
    vista_->Aggiorna();
    ImpostaAltezza(std::max(altezza, 7000));
}

void FrmGraph::EseguiVerifica() {
    const TestiVerifica t = CalcolaVerifica();
    // The verdict is emptied before the early returns below, so that an incomplete assessment does
    // not show the previous one.
    Etichetta(QStringLiteral("lblUguaglianza"))->clear();
    Etichetta(QStringLiteral("lblFinale"))->clear();
    Etichetta(QStringLiteral("lblGamma1"))->setText(t.Gamma);
    Etichetta(QStringLiteral("lblFystar"))->setText(t.Fystar);
    Etichetta(QStringLiteral("lbldystar"))->setText(t.dystar);
    Etichetta(QStringLiteral("lblMstar"))->setText(t.Mstar);
    Etichetta(QStringLiteral("lblTstar"))->setText(t.Tstar);
    Etichetta(QStringLiteral("lbldcu"))->setText(t.dcu);
    if (t.BilineareMancante) return;
    // The window for the spectrum is opened instead of finishing; CmdRespSpectClick calls this
    // method again once a spectrum exists.
    if (t.SpettroMancante) {
        CmdRespSpectClick();
        return;
    }
    Etichetta(QStringLiteral("lblTC"))->setText(t.TC);
    Etichetta(QStringLiteral("lblSe"))->setText(t.Se);
    Etichetta(QStringLiteral("lbldmaxstar"))->setText(t.dmaxstar);
    Etichetta(QStringLiteral("lblUguaglianza"))->setText(t.Uguaglianza);
    Etichetta(QStringLiteral("lblG1dmaxstar"))->setText(t.G1dmaxstar);
    QLabel* finale = Etichetta(QStringLiteral("lblFinale"));
    finale->setText(t.Finale);
    QPalette p = finale->palette();
    // The colour is set in both cases, otherwise a red verdict would stay red after a later
    // positive one.
    p.setColor(QPalette::WindowText, t.Ok ? palette().color(QPalette::ButtonText) : QColor(255, 0, 0));
    finale->setPalette(p);
}

void FrmGraph::CmdRespSpectClick() {
    ServizioSpettro().MostraFinestraSpettro(this);
    // Back from the spectrum window: assess again once a spectrum is defined
    // (never again while none is, which would reopen the window for ever).
    if (!StatoGraph().Verif) return;
    // Starting from 0 makes the test on TC fail when the call supplies no value.
    float TC = 0, Se = 0;
    ServizioSpettro().SpettroSpostPOEsterno(StatoGraph().Tstar, TC, Se);
    if (TC > 0) EseguiVerifica();
}

// ---- value tips

void FrmGraph::MostraTip(int i, const QString& testo) {
    testoTip_[i] = testo;
    QLabel* t = tip_[i];
    // QLabel needs plain line feeds, while testoTip_ keeps the text as built.
    t->setText(QString(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    t->adjustSize();
    // Uses the width after adjustSize, so the order matters. The position is relative to the view.
    const QPoint p = PosizioneTip(t->width());
    t->move(vista_->pos() + p);
    t->show();
    t->raise();
}

void FrmGraph::PuntoSelezionato(int colonnaX, int riga) {
    const auto& st = StatoGraph();
    const auto testo = TestoValorePunto(logica_.Grafico, colonnaX, riga);
    if (!testo) return;
    if (!st.ModoInviluppo) {
        MostraTip(0, *testo);
        return;
    }
    // Curves take two columns each, X then Y, so X columns 1, 3 and 5 give elements 1, 2 and 3.
    // The range check guards the list lookup below.
    const int k = (colonnaX + 1) / 2;
    if (k < 1 || k > st.ElementiInviluppo.Count()) return;
    const QString estremo =
        Stato().EstremoInviluppoGrafico == 1 ? QStringLiteral(" Start") : QStringLiteral(" End");
    MostraTip(1, QStringLiteral("Elem. ") + QString::number(st.ElementiInviluppo(k)) + estremo +
                     QStringLiteral("\r\n") + *testo);
}

void FrmGraph::MouseUp(QPoint punto) {
    for (int i = 0; i < 2; ++i)
        if (GraficoMouseUpNascondeTip(punto, vista_->width(), vista_->height())) tip_[i]->hide();
}

// ---- File menu

void FrmGraph::CopiaInClipboard() { QApplication::clipboard()->setPixmap(vista_->grab()); }

void FrmGraph::Stampa() {
    QPrinter stampante(QPrinter::HighResolution);
    if (!DialogoStampaCorrente().Mostra(stampante)) return;
    // Takes the whole window with its frames and buttons, whereas the clipboard copy takes the
    // chart alone.
    const QPixmap immagine = grab();
    QPainter p;
    if (!p.begin(&stampante)) {
        MsgBox(QStringLiteral("Stampante non presente o non disponibile."), vbInformation);
        return;
    }
    const QRect pagina = p.viewport();
    QSize dimensione = immagine.size();
    // The largest size that fits the page without distortion: an image of 600 x 500 on a page of
    // 4800 x 6400 becomes 4800 x 4000. The window set below maps image pixels onto that area, so
    // drawing at (0, 0) fills it.
    dimensione.scale(pagina.size(), Qt::KeepAspectRatio);
    p.setViewport(pagina.x(), pagina.y(), dimensione.width(), dimensione.height());
    p.setWindow(immagine.rect());
    p.drawPixmap(0, 0, immagine);
    p.end();
}

void FrmGraph::EsportaDatiGraph() {
    // Saving goes through this window as document owner and can change its caption and the working
    // folder. Both are put back, so an export does not affect later file operations.
    const QString caption = windowTitle();
    const QString cartella = CartellaLavoro();
    DialogoComune dialogo;
    QString nome;
    FileApreSalva(FileSalvaConNome, QString(), nome, QStringLiteral("txt"), dialogo, *this, QString());
    setWindowTitle(caption);
    CartellaLavoro() = cartella;
}

void FrmGraph::ImpostaCaption(const QString& caption) { setWindowTitle(caption); }

void FrmGraph::FileLeggeScrive(FileDati& file, const QString& Ist) {
    if (Ist != QLatin1String("S")) {
        MsgBox(QStringLiteral("Ist <> S"));
        return;
    }
    const QTableWidget& g = *griglie_[0];
    Matrice<double> valori;
    // Values are read only if there is a row below the captions and there are two value columns;
    // otherwise the matrix stays empty and the export gets just the title and the captions that
    // exist.
    if (g.rowCount() > 1 && g.columnCount() > 2) LeggeGriglia(g, valori, 1, 1, true);
    const QString h1 = g.rowCount() > 0 && g.columnCount() > 1 ? LeggeTestoCella(0, 1, g) : QString();
    const QString h2 = g.rowCount() > 0 && g.columnCount() > 2 ? LeggeTestoCella(0, 2, g) : QString();
    file.Scrivi(TestoEsportazioneGrafico(titoloTabella_->text(), h1, h2, valori));
}

} // namespace brumak
