/*
 * Shows the results of one node or one beam in a tool window with a Node tab, a Beams tab and, for
 * buckling analyses, an Instab tab. A typed number or a search sets the current node or element
 * and then calls AggiornaPeek, which brings the number into range, remembers it, marks the object
 * in the model and rewrites the page in front. The last node, element and grid rows live in
 * Memoria, outside the window object. The Instab tab has its own refresh, guarded by flags that
 * keep it from answering its own writes.
 */
#include "results/FrmPeek.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "graphics/Plottaggio.h"
#include "graphics/SuperficieVideo.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "results/Griglia.h"
#include "results/PeekInstab.h"
#include "results/TastiDialogo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace brumak {

namespace {

const QColor CianoChiaro(0, 255, 255); // colour 11 of the 16-colour palette

// The colour is read from a throwaway widget without a parent, so it comes from the application's
// palette and not from a style set on one of this window's frames.
QColor SfondoFinestra() { return QWidget().palette().color(QPalette::Window); }

// Enter in a line edit runs the handler; other keys go to the box.
class InvioFiltro : public QObject {
public:
    InvioFiltro(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                f_();
                // True stops the event here: the line edit does not receive the Enter, and it does
                // not travel on to the parent widgets.
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> f_;
};

void SuInvio(QLineEdit* casella, std::function<void()> f) {
    // The filter is a child of the box it watches, so Qt deletes both together and nobody has to
    // keep a pointer to it.
    casella->installEventFilter(new InvioFiltro(casella, std::move(f)));
}

// Selects the whole text when the box gets the focus.
class FuocoFiltro : public QObject {
public:
    using QObject::QObject;
    // A condition that can switch the selection off. It holds by default; the Instab boxes replace
    // it with a test that fails while the tab is being loaded.
    std::function<bool()> attivo = [] { return true; };
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && attivo()) SelezionaTesto(static_cast<QWidget*>(o));
        return false;
    }
};

QTableWidget* NuovaGriglia(int righe, QWidget* parent) {
    auto* g = new QTableWidget(righe, 2, parent);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabEsceDallaGriglia(*g);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setColumnWidth(0, 90);
    g->horizontalHeader()->setStretchLastSection(true);
    // Rows of the text's height, and a grid tall enough for all of them: the
    // last row (the end moment) is never behind a scroll bar.
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setMinimumHeight(righe * g->verticalHeader()->defaultSectionSize() + 2 * g->frameWidth());
    for (int r = 0; r < righe; ++r)
        for (int c = 0; c < 2; ++c) {
            // Every cell gets its item here, because the rest of the window calls item(r, c) and
            // uses the result without a null test. A grid built without this loop would crash at
            // the first write.
            auto* it = new QTableWidgetItem;
            it->setTextAlignment((c == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            g->setItem(r, c, it);
        }
    return g;
}

QLabel* Etichetta(const QString& t, QWidget* parent, const char* nome = nullptr) {
    auto* l = new QLabel(t, parent);
    if (nome) l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Builds the box with the Min and Max buttons and hands the buttons and the check box back through
// the reference parameters, for the caller to connect. The position in pulsanti is the search
// direction passed on later: 0 for Min, 1 for Max.
QGroupBox* FrameFind(const QString& suggerimento, QWidget* parent, std::array<QPushButton*, 2>& pulsanti,
                     QCheckBox*& assoluto, const char* nome) {
    auto* f = new QGroupBox(QStringLiteral("Find -"), parent);
    f->setObjectName(QString::fromLatin1(nome));
    f->setToolTip(suggerimento);
    f->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: blue; }"));
    auto* h = new QHBoxLayout(f);
    const char* cap[] = {"Min", "Max"};
    for (int i = 0; i < 2; ++i) {
        pulsanti[i] = new QPushButton(QString::fromLatin1(cap[i]), f);
        pulsanti[i]->setAutoDefault(false);
        h->addWidget(pulsanti[i]);
    }
    assoluto = new QCheckBox(QStringLiteral("Absolute"), f);
    h->addWidget(assoluto);
    return f;
}

} // namespace

// ---------------------------------------------------------------- pictures

FiguraDiagramma::FiguraDiagramma(int tipo, QWidget* parent) : QWidget(parent), tipo_(tipo) {
    setMinimumSize(183, 49);
    setAutoFillBackground(false);
}

// New data also ends the empty state that Pulisci leaves. update() only queues a repaint, so
// several changes in a row are painted together.
void FiguraDiagramma::Imposta(const DiagrammaPeek& d, double xMarcatore) {
    dati_ = d;
    marcatore_ = xMarcatore;
    vuota_ = false;
    update();
}

void FiguraDiagramma::Pulisci() {
    vuota_ = true;
    update();
}

void FiguraDiagramma::Evidenzia(bool on) {
    evidenziata_ = on;
    update();
}

void FiguraDiagramma::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), evidenziata_ ? CianoChiaro : palette().color(QPalette::Base));
    // The bars and lines join neighbouring points, so fewer than two points leave nothing to draw.
    // A length of zero or less would spoil the horizontal scale below.
    if (vuota_ || dati_.x.size() < 2 || dati_.L <= 0) return;
    const double L = dati_.L, h = dati_.h;
    // User coordinates: -L/10 .. 1.1 L across, +1.2 h .. -1.2 h down.
    const double sx = width() / (1.2 * L), sy = height() / (2.4 * h);
    // Turns a position along the beam and a value into pixels. With L = 10 and a width of 240, sx
    // is 20, so x = 0 lands at 20 and x = 10 at 220. With h = 2 and a height of 48, sy is 10: the
    // value 2 lands at 4, zero at 24 and -2 at 44.
    const auto P = [&](double x, double y) { return QPointF((x + L / 10) * sx, (1.2 * h - y) * sy); };
    static const QColor colori[] = {QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 0)};
    // tipo_ indexes this table directly, so it must be 0, 1 or 2. CostruisciBeam passes the
    // picture's own index.
    const QColor colore = colori[tipo_];
    const QColor primo = palette().color(QPalette::WindowText);
    // Draws one curve: first the filled bars, then the outline, the axis, the closing lines at
    // both ends and the marker. The fill has to come first, or it would cover the lines.
    const auto ramo = [&](const std::vector<double>& y) {
        const size_t n = dati_.x.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            // The bar runs from the axis to the value at the right end of the interval. Pixels
            // count downwards, so a positive value gives a rectangle of negative height, which
            // normalized() turns the right way round.
            const QRectF r(P(dati_.x[i], 0), P(dati_.x[i + 1], y[i + 1]));
            p.fillRect(r.normalized(), colore);
        }
        p.setPen(QPen(primo, 2));
        for (size_t i = 0; i + 1 < n; ++i) p.drawLine(P(dati_.x[i], y[i]), P(dati_.x[i + 1], y[i + 1]));
        p.drawLine(P(0, 0), P(L, 0));
        p.drawLine(P(0, 0), P(dati_.x.front(), y.front()));
        p.drawLine(P(L, 0), P(dati_.x.back(), y.back()));
        p.drawLine(P(marcatore_, -h), P(marcatore_, h));
    };
    ramo(dati_.y);
    // ramo runs over the points of x and reads the values by the same index, so a second curve is
    // drawn only if it has as many points as x.
    if (dati_.inviluppo && dati_.y2.size() == dati_.x.size()) ramo(dati_.y2);
}

void FiguraDiagramma::mousePressEvent(QMouseEvent*) { emit Cliccata(); }

FiguraSezionePeek::FiguraSezionePeek(QWidget* parent)
    : QWidget(parent), superficie_(std::make_unique<SuperficieVideo>(1, 1)) {
    setMinimumSize(135, 145);
    superficie_->BackColor = 0xFFFFFF;
    superficie_->ForeColor = 0;
}

// Defined here and not in the class, since unique_ptr needs the full type of SuperficieVideo to
// delete it.
FiguraSezionePeek::~FiguraSezionePeek() = default;

void FiguraSezionePeek::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, superficie_->Pixmap());
}

void FiguraSezionePeek::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The surface starts at 1 by 1 and follows the widget. The lower limit of 1 keeps a collapsed
    // widget from asking for an empty surface. The picture is then drawn again at the new size, if
    // a callback has been set.
    superficie_->Ridimensiona(std::max(width(), 1), std::max(height(), 1));
    if (Ridisegna) Ridisegna();
}

// ---------------------------------------------------------------- window

FrmPeek::Ricordo& FrmPeek::Memoria() {
    // One record for all windows of this class, created at the first call and kept until the
    // program ends. A window opened again therefore finds the last node, element and rows. The
    // numbers may no longer fit the model by then, so readers must check them.
    static Ricordo r;
    return r;
}

// Builds the three pages, then puts the window into its first state by calling the handlers
// directly: setChecked() does not send clicked(), and currentChanged is not connected yet. That
// connection comes last, so that neither setCurrentIndex nor removeTab runs TabClick during the
// set-up.
FrmPeek::FrmPeek(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmPeek"));
    auto* v = new QVBoxLayout(this);
    TabStripPeek = new QTabWidget(this);
    TabStripPeek->setObjectName(QStringLiteral("TabStripPeek"));
    v->addWidget(TabStripPeek);
    CostruisciNodo();
    CostruisciBeam();
    CostruisciInstab();
    new TastiDialogo(this, false);

    // Opening: picking on, the caption, the Node tab, the first options.
    ImpostaSelezione(true);
    const int tipo = Stato().TipoAnalisi;
    OptionQuantN[1]->setEnabled(true);
    setWindowTitle(TitoloPeek(tipo));
    if (!ReazioniPeekDisponibili(tipo)) OptionQuantN[1]->setEnabled(false);
    TabStripPeek->setCurrentIndex(0);
    TabClick(0);
    OptionQuantN[0]->setChecked(true);
    OptionQuantNClick(0);
    OptionQuant[0]->setChecked(true);
    OptionQuantClick(0);
    // removeTab takes the page out of view but does not delete it, so the pointers to the Instab
    // boxes stay valid for other analysis types too.
    if (tipo != AnalisiBuckling) TabStripPeek->removeTab(2);
    connect(TabStripPeek, &QTabWidget::currentChanged, this, [this](int i) {
        if (i >= 0) TabClick(i);
    });
    resize(330, 470);
}

FrmPeek::~FrmPeek() = default;

void FrmPeek::CostruisciNodo() {
    FrameNode = new QWidget;
    FrameNode->setObjectName(QStringLiteral("FrameNode"));
    auto* g = new QGridLayout(FrameNode);
    g->addWidget(Etichetta(QStringLiteral("Node"), FrameNode, "Label1"), 0, 0);
    txtNode = new QLineEdit(FrameNode);
    txtNode->setObjectName(QStringLiteral("txtNode"));
    g->addWidget(txtNode, 0, 1);
    SuInvio(txtNode, [this] { TxtNodeInvio(); });
    txtNode->installEventFilter(new FuocoFiltro(txtNode));
    auto* quant = new QGroupBox(QStringLiteral("Quantity"), FrameNode);
    auto* hq = new QHBoxLayout(quant);
    const char* cap[] = {"Disp.", "React."};
    for (int i = 0; i < 2; ++i) {
        OptionQuantN[i] = new QRadioButton(QString::fromLatin1(cap[i]), quant);
        OptionQuantN[i]->setObjectName(QStringLiteral("OptionQuantN%1").arg(i));
        hq->addWidget(OptionQuantN[i]);
        // clicked() comes from the user's clicks and not from setChecked(), so code that checks an
        // option must also call OptionQuantNClick itself.
        connect(OptionQuantN[i], &QRadioButton::clicked, this, [this, i] { OptionQuantNClick(i); });
    }
    g->addWidget(quant, 1, 0, 1, 2);
    lblQuantN = Etichetta(QStringLiteral("Displacement"), FrameNode, "lblQuantN");
    g->addWidget(lblQuantN, 2, 0, 1, 2);
    GrigliaNode = NuovaGriglia(5, FrameNode);
    GrigliaNode->setObjectName(QStringLiteral("GrigliaNode"));
    connect(GrigliaNode, &QTableWidget::cellClicked, this, [this] { GrigliaNodeClick(); });
    g->addWidget(GrigliaNode, 3, 0, 1, 2);
    FindNode = FrameFind(QStringLiteral("Select Quantity on Grid"), FrameNode, cmdFindNode, chkAbs[0], "FindNode");
    for (int i = 0; i < 2; ++i) connect(cmdFindNode[i], &QPushButton::clicked, this, [this, i] { CmdFindNodeClick(i); });
    g->addWidget(FindNode, 4, 0, 1, 2);
    TabStripPeek->addTab(FrameNode, QStringLiteral("Node"));
}

// The order of the four options is part of the logic. Their index is what OpzioneBeam returns and
// what OptionQuantClick, AggiornaPeek, AggiornaValoriX and CmdFindBeamClick decide by, so an
// option added or moved here has to be followed in all of them.
void FrmPeek::CostruisciBeam() {
    FrameBeam = new QWidget;
    FrameBeam->setObjectName(QStringLiteral("FrameBeam"));
    auto* g = new QGridLayout(FrameBeam);
    g->addWidget(Etichetta(QStringLiteral("Beam"), FrameBeam, "Label3"), 0, 0);
    txtBeam = new QLineEdit(FrameBeam);
    txtBeam->setObjectName(QStringLiteral("txtBeam"));
    SuInvio(txtBeam, [this] { TxtBeamInvio(); });
    txtBeam->installEventFilter(new FuocoFiltro(txtBeam));
    g->addWidget(txtBeam, 0, 1);
    auto* quant = new QGroupBox(QStringLiteral("Quantity"), FrameBeam);
    auto* gq = new QGridLayout(quant);
    const char* cap[] = {"End NVM", "Dia NVM", "Stress", "Release"};
    for (int i = 0; i < 4; ++i) {
        OptionQuant[i] = new QRadioButton(QString::fromLatin1(cap[i]), quant);
        OptionQuant[i]->setObjectName(QStringLiteral("OptionQuant%1").arg(i));
        // Two options per row: index 2 goes to row 1, column 0.
        gq->addWidget(OptionQuant[i], i / 2, i % 2);
        connect(OptionQuant[i], &QRadioButton::clicked, this, [this, i] { OptionQuantClick(i); });
    }
    g->addWidget(quant, 1, 0, 1, 2);
    FindBeam = FrameFind(QStringLiteral("Select Quantity on Grid or Picture"), FrameBeam, cmdFindBeam, chkAbs[1],
                         "FindBeam");
    for (int i = 0; i < 2; ++i) connect(cmdFindBeam[i], &QPushButton::clicked, this, [this, i] { CmdFindBeamClick(i); });
    g->addWidget(FindBeam, 2, 0, 1, 2);
    FrameX = new QWidget(FrameBeam);
    FrameX->setObjectName(QStringLiteral("FrameX"));
    auto* hx = new QHBoxLayout(FrameX);
    hx->setContentsMargins(0, 0, 0, 0);
    hx->addWidget(Etichetta(QStringLiteral("x ="), FrameX, "Label19"));
    txtX = new QLineEdit(QStringLiteral("0"), FrameX);
    txtX->setObjectName(QStringLiteral("txtX"));
    SuInvio(txtX, [this] { TxtXInvio(); });
    txtX->installEventFilter(new FuocoFiltro(txtX));
    hx->addWidget(txtX);
    lblX = Etichetta(QString(), FrameX, "lblX");
    hx->addWidget(lblX);
    g->addWidget(FrameX, 3, 0, 1, 2);

    FrameDisplay = new QStackedWidget(FrameBeam);
    // End forces and releases.
    FrameEndForce = new QWidget;
    FrameEndForce->setObjectName(QStringLiteral("FrameEndForce"));
    auto* ge = new QGridLayout(FrameEndForce);
    ge->setContentsMargins(0, 0, 0, 0);
    ge->addWidget(Etichetta(QStringLiteral("Nodes:"), FrameEndForce), 0, 0);
    ge->addWidget(Etichetta(QStringLiteral("Length:"), FrameEndForce), 0, 1);
    ge->addWidget(Etichetta(QStringLiteral("Beam Property:"), FrameEndForce), 0, 2);
    lblNodes = Etichetta(QString(), FrameEndForce, "lblNodes");
    lblLength = Etichetta(QString(), FrameEndForce, "lblLength");
    lblProperty = Etichetta(QString(), FrameEndForce, "lblProperty");
    ge->addWidget(lblNodes, 1, 0);
    ge->addWidget(lblLength, 1, 1);
    ge->addWidget(lblProperty, 1, 2);
    FraDrift = new QFrame(FrameEndForce);
    FraDrift->setObjectName(QStringLiteral("FraDrift"));
    // Without its own background the frame would not show the palette colour that marks the drift
    // as chosen.
    FraDrift->setAutoFillBackground(true);
    auto* hd = new QHBoxLayout(FraDrift);
    lblDrift[0] = Etichetta(QStringLiteral("Drift:"), FraDrift, "lblDrift0");
    lblDrift[1] = Etichetta(QString(), FraDrift, "lblDrift1");
    hd->addWidget(lblDrift[0]);
    hd->addWidget(lblDrift[1], 1);
    FraDrift->installEventFilter(this);
    // A press on a label goes to the label and not first to the frame, so the frame and both
    // labels are watched. The whole strip then answers as one target.
    for (QLabel* l : lblDrift) l->installEventFilter(this);
    ge->addWidget(FraDrift, 2, 0, 1, 3);
    GrigliaBeam = NuovaGriglia(8, FrameEndForce);
    GrigliaBeam->setObjectName(QStringLiteral("GrigliaBeam"));
    connect(GrigliaBeam, &QTableWidget::cellClicked, this, [this] { GrigliaBeamClick(); });
    ge->addWidget(GrigliaBeam, 3, 0, 1, 3);
    FrameDisplay->addWidget(FrameEndForce);

    // Diagrams.
    FrameDiaNVM = new QWidget;
    FrameDiaNVM->setObjectName(QStringLiteral("FrameDiaNVM"));
    auto* vd = new QVBoxLayout(FrameDiaNVM);
    vd->setContentsMargins(0, 0, 0, 0);
    const char* nomi[] = {"N", "V", "M"};
    for (int k = 0; k < 3; ++k) {
        // k does three jobs: it picks the diagram's colour, the quantity asked from
        // DiagrammaPeekEl and the index sent to PictureClick. The order N, V, M must therefore
        // stay the same in all of them.
        Picture1[k] = new FiguraDiagramma(k, FrameDiaNVM);
        Picture1[k]->setObjectName(QStringLiteral("Picture1_%1").arg(k));
        connect(Picture1[k], &FiguraDiagramma::Cliccata, this, [this, k] { PictureClick(k); });
        vd->addWidget(Picture1[k], 1);
        auto* h = new QHBoxLayout;
        lblMin[k] = Etichetta(QString(), FrameDiaNVM);
        lblMin[k]->setObjectName(QStringLiteral("lbl%1Min").arg(QLatin1String(nomi[k])));
        lblMax[k] = Etichetta(QString(), FrameDiaNVM);
        lblMax[k]->setObjectName(QStringLiteral("lbl%1Max").arg(QLatin1String(nomi[k])));
        h->addWidget(lblMin[k]);
        h->addWidget(lblMax[k]);
        vd->addLayout(h);
        lblValX[k] = Etichetta(QString(), FrameDiaNVM);
        lblValX[k]->setObjectName(QStringLiteral("lbl%1X").arg(QLatin1String(nomi[k])));
        vd->addWidget(lblValX[k]);
    }
    FrameDisplay->addWidget(FrameDiaNVM);

    // Section and stresses.
    FrameSigma = new QWidget;
    FrameSigma->setObjectName(QStringLiteral("FrameSigma"));
    auto* gs = new QGridLayout(FrameSigma);
    gs->setContentsMargins(0, 0, 0, 0);
    Picture2 = new FiguraSezionePeek(FrameSigma);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->Ridisegna = [this] { DisegnaSezionePeek(); };
    gs->addWidget(Picture2, 0, 0, 3, 1);
    // Only N and M get a check box. Index 1 gets none here, so code that goes through chkAction
    // has to keep to 0 and 2.
    for (int i : {0, 2}) {
        chkAction[i] = new QCheckBox(QString::fromLatin1(i == 0 ? "N" : "M"), FrameSigma);
        chkAction[i]->setObjectName(QStringLiteral("chkAction%1").arg(i));
        chkAction[i]->setChecked(true);
        connect(chkAction[i], &QCheckBox::clicked, this, [this] { AggiornaValoriX(); });
        gs->addWidget(chkAction[i], i == 0 ? 0 : 1, 1);
    }
    for (int i = 0; i < 5; ++i) {
        lblSigma[i] = Etichetta(QString(), FrameSigma);
        lblSigma[i]->setObjectName(QStringLiteral("lblSigma%1").arg(i));
    }
    // sigma, then the fibre's name and value.
    gs->addWidget(Etichetta(QString(QChar(0x3c3)) + QLatin1Char(','), FrameSigma, "Label8"), 3, 0, Qt::AlignRight);
    gs->addWidget(lblSigma[0], 3, 1);
    gs->addWidget(Etichetta(QString(QChar(0x3c3)) + QLatin1Char(','), FrameSigma, "Label10"), 4, 0, Qt::AlignRight);
    gs->addWidget(lblSigma[1], 4, 1);
    // Labels 2, 3 and 4 go to rows 5, 6 and 7 across both columns. They take the three texts of
    // TestiValoriX, below the two stresses.
    for (int i = 2; i < 5; ++i) gs->addWidget(lblSigma[i], 3 + i, 0, 1, 2);
    FrameDisplay->addWidget(FrameSigma);
    g->addWidget(FrameDisplay, 4, 0, 1, 2);
    g->setRowStretch(4, 1);
    TabStripPeek->addTab(FrameBeam, QStringLiteral("Beams"));
}

void FrmPeek::CostruisciInstab() {
    FrameInstab = new QWidget;
    FrameInstab->setObjectName(QStringLiteral("FrameInstab"));
    auto* g = new QGridLayout(FrameInstab);
    g->addWidget(Etichetta(QStringLiteral("EN 1993-1-1:2005 #5.3.2.(11)"), FrameInstab), 0, 0, 1, 3);
    // One line of the Instab table. box is the index in txtInstab and part of the object's name,
    // while the place in the table alone decides the row on screen. Lines can thus be reordered
    // without touching the code that uses the boxes.
    struct Riga {
        int box;
        QString etichetta;
        const char* suggerimento;
        int dim; // lblInstabDim index, -1 none
        bool modificabile;
    };
    const QChar alfa(0x3b1), chi(0x3c7), gamma(0x3b3), lambda(0x3bb), sigma(0x3c3);
    const Riga righe[] = {
        {1, QStringLiteral("Beam N\u00b0"), "", -1, true},
        {4, QStringLiteral("fy"), "Yield stress", 3, true},
        {14, QString(gamma) + QStringLiteral("M1"), "Partial safety factor", -1, true},
        {0, QStringLiteral("N"), "Axial force from linear static analysis", 0, false},
        {2, QString(sigma) + QStringLiteral("N"), "Axial stress", 1, false},
        {6, QString(alfa) + QStringLiteral("cr"), "Critical multiplier", -1, false},
        {3, QStringLiteral("Ncr"), "Critical axial force", 2, false},
        {12, QStringLiteral("Lcr"), "Buckling length", 5, false},
        {5, QString(alfa) + QStringLiteral("ult,k"),
         "minimum force amplifier to reach the characteristic resistance without taking buckling into account", -1,
         false},
        {7, QString(lambda) + QChar(0x305), "non dimensional slenderness", -1, false},
        {8, QStringLiteral("Buckling curve"), "", -1, true},
        {13, QString(alfa), "imperfection factor", -1, false},
        {9, QString(chi), "reduction factor for the relevant buckling curve", -1, false},
        {10, QStringLiteral("eo,d"), "design value of imperfection", 4, true},
        {11, QStringLiteral("Deform scale"), "", -1, true},
    };
    // The unit labels are made before the loop, which names and places them by dim. Each index
    // from 0 to 5 occurs once in the table; a label without a line there would have no place in
    // the layout.
    for (int i = 0; i < 6; ++i) lblInstabDim[i] = Etichetta(QString(), FrameInstab);
    int r = 1;
    for (const Riga& x : righe) {
        g->addWidget(Etichetta(x.etichetta, FrameInstab), r, 0);
        auto* t = new QLineEdit(FrameInstab);
        t->setObjectName(QStringLiteral("txtInstab%1").arg(x.box));
        t->setToolTip(QString::fromLatin1(x.suggerimento));
        t->setReadOnly(!x.modificabile);
        txtInstab[x.box] = t;
        g->addWidget(t, r, 1);
        if (x.dim >= 0) {
            lblInstabDim[x.dim]->setObjectName(QStringLiteral("lblInstabDim%1").arg(x.dim));
            g->addWidget(lblInstabDim[x.dim], r, 2);
        }
        ++r;
    }
    // Typing in these four boxes recomputes the check at once. textEdited is sent for the user's
    // typing only, so the results written with setText do not come back as new input.
    for (int b : {1, 4, 8, 14}) {
        connect(txtInstab[b], &QLineEdit::textEdited, this, [this, b] { TxtInstabModificato(b); });
        auto* f = new FuocoFiltro(txtInstab[b]);
        // While the tab is being filled, a box that gets the focus does not select its text.
        f->attivo = [this] { return !CaricamentoInstab; };
        txtInstab[b]->installEventFilter(f);
    }
    cmdFindInstab = new QPushButton(QStringLiteral("Find most axially stressed member"), FrameInstab);
    cmdFindInstab->setObjectName(QStringLiteral("cmdFindInstab"));
    connect(cmdFindInstab, &QPushButton::clicked, this, [this] { CmdFindInstabClick(); });
    g->addWidget(cmdFindInstab, r++, 0, 1, 3);
    cmdSetDeformScale = new QPushButton(QStringLiteral("Set Deform Scale"), FrameInstab);
    cmdSetDeformScale->setObjectName(QStringLiteral("cmdSetDeformScale"));
    connect(cmdSetDeformScale, &QPushButton::clicked, this, [this] { CmdSetDeformScaleClick(); });
    g->addWidget(cmdSetDeformScale, r++, 0, 1, 3);
    lblSoloTruss = Etichetta(QStringLiteral("All Trusses - Analysis not applicable"), FrameInstab, "lblSoloTruss");
    lblSoloTruss->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblSoloTruss->hide();
    g->addWidget(lblSoloTruss, r++, 0, 1, 3);
    TabStripPeek->addTab(FrameInstab, QStringLiteral("Instab"));
}

// ---------------------------------------------------------------- helpers

void FrmPeek::Ridisegna() {
    // The callback is optional: without one the window still works, only the model is not redrawn.
    // The same holds for AggiornaDisegno below.
    if (RidisegnaModello) RidisegnaModello();
}

void FrmPeek::Aggiorna() {
    if (AggiornaDisegno) AggiornaDisegno();
}

// Gives the remembered element, or null if its number lies outside 1 to the element count, as can
// happen when the model has changed since. The functions that write the beam page start from here,
// so Memoria has to be updated before they are called.
ElementoPtr FrmPeek::ElementoMostrato() const {
    const int n = ListaElementi().Count();
    const int e = Memoria().ElementoPeek;
    return e >= 1 && e <= n ? ListaElementi()(e) : nullptr;
}

// Goes over the rows of the grid and not over the data, so rows without data are blanked. Five
// entries in the eight-row beam grid empty rows 5 to 7, and nothing of the former content remains.
void FrmPeek::ScriviGriglia(QTableWidget* griglia, const QVector<RigaPeek>& righe) {
    for (int r = 0; r < griglia->rowCount(); ++r) {
        griglia->item(r, 0)->setText(r < righe.size() ? righe[r].etichetta : QString());
        griglia->item(r, 1)->setText(r < righe.size() ? righe[r].valore : QString());
    }
}

// Only the marks: the drawing window shows them at its next repaint.
void FrmPeek::SelezionaNodoMostrato(int n) {
    // Afterwards the node with number n is the only one selected, and no node is highlighted.
    // Numbers start at 1, so TabClick passes 0 to clear every mark.
    bool cambiato = false;
    for (const auto& nodo : ListaNodi()) {
        const bool voluto = nodo->iNodo == n;
        cambiato = cambiato || nodo->Selezionato != voluto || nodo->Evidenziato;
        nodo->Selezionato = voluto;
        nodo->Evidenziato = false;
    }
    // A pick has marked the node already: no second redraw.
    if (cambiato) Aggiorna();
}

// Does for the elements what SelezionaNodoMostrato does for the nodes, with 0 again clearing every
// mark. A redraw is asked for only if some mark really changed, which avoids a needless one after
// a pick.
void FrmPeek::SelezionaElementoMostrato(int e) {
    bool cambiato = false;
    for (const auto& el : ListaElementi()) {
        const bool voluto = el->iElemento == e;
        cambiato = cambiato || el->Selezionato != voluto || el->Evidenziato;
        el->Selezionato = voluto;
        el->Evidenziato = false;
    }
    if (cambiato) Aggiorna();
}

int FrmPeek::OpzioneBeam() const {
    for (int i = 0; i < 4; ++i)
        if (OptionQuant[i]->isChecked()) return i;
    // With no option checked, the first one, the end forces, counts as chosen.
    return 0;
}

// Moves the coloured mark to the current row and stores that row in ricordata, which belongs to
// the caller's grid. The row is coloured even if it is the same as before, because FraDriftClick
// clears the colours without changing ricordata. The drift strip loses its colour, since a row and
// the drift are alternative targets of the search.
void FrmPeek::EvidenziaRigaGriglia(QTableWidget* griglia, int& ricordata) {
    const int riga = griglia->currentRow();
    if (riga >= 0 && riga < griglia->rowCount()) griglia->item(riga, 0)->setBackground(CianoChiaro);
    if (riga != ricordata && ricordata >= 0 && ricordata < griglia->rowCount())
        griglia->item(ricordata, 0)->setBackground(SfondoFinestra());
    ricordata = riga;
    QPalette pal = FraDrift->palette();
    pal.setColor(QPalette::Window, SfondoFinestra());
    FraDrift->setPalette(pal);
}

// ---------------------------------------------------------------- tabs and refresh

void FrmPeek::TabClick(int tab) {
    auto& m = Memoria();
    if (tab == 0) {
        SelezionaElementoMostrato(0);
        ImpostaToggleBeam(false);
        ImpostaToggleNodo(true);
        // The remembered node is used if it still exists, otherwise node 1, otherwise none. With 5
        // nodes and 8 remembered, node 1 is shown.
        NodoCorrente() = m.NodoPeek >= 1 && m.NodoPeek <= ListaNodi().Count() ? ListaNodi()(m.NodoPeek)
                         : ListaNodi().Count() > 0                            ? ListaNodi()(1)
                                                                              : nullptr;
        AggiornaPeek();
        // setCurrentCell does not send cellClicked, so the handler is called by hand to set the
        // search title and the row's colour.
        GrigliaNode->setCurrentCell(m.RigaNodo, 0);
        GrigliaNodeClick();
        return;
    }
    SelezionaNodoMostrato(0);
    ImpostaToggleNodo(false);
    ImpostaToggleBeam(true);
    const int nEl = ListaElementi().Count();
    ElementoCorrente() = m.ElementoPeek >= 1 && m.ElementoPeek <= nEl ? ListaElementi()(m.ElementoPeek)
                         : nEl > 0                                   ? ListaElementi()(1)
                                                                     : nullptr;
    // The page is compared and not the index; the remaining case is the Instab tab.
    if (TabStripPeek->widget(tab) == FrameBeam) {
        AggiornaPeek();
        GrigliaBeam->setCurrentCell(m.RigaBeam, 0);
        GrigliaBeamClick();
    } else {
        ApriInstab();
    }
}

// Refreshes the page in front and no other. On the node and beam pages the current object's number
// is brought into range, and the result is written back to the box, to Memoria and to the current
// object, so the three agree. An empty model clears the page and leaves Memoria as it was.
void FrmPeek::AggiornaPeek() {
    auto& m = Memoria();
    QWidget* pagina = TabStripPeek->currentWidget();
    if (pagina == FrameNode) {
        const int n = ListaNodi().Count();
        if (n == 0) {
            txtNode->clear();
            ScriviGriglia(GrigliaNode, {});
            return;
        }
        int k = NodoCorrente() ? NodoCorrente()->iNodo : 1;
        if (k < 1 || k > n) k = 1;
        NodoCorrente() = ListaNodi()(k);
        txtNode->setText(QString::number(k));
        m.NodoPeek = k;
        SelezionaNodoMostrato(k);
        ScriviGrigliaNode();
    } else if (pagina == FrameBeam) {
        const int n = ListaElementi().Count();
        if (n == 0) {
            txtBeam->clear();
            ScriviGriglia(GrigliaBeam, {});
            for (QLabel* l : {lblNodes, lblLength, lblProperty, lblDrift[1]}) l->clear();
            return;
        }
        int k = ElementoCorrente() ? ElementoCorrente()->iElemento : 1;
        if (k < 1 || k > n) k = 1;
        ElementoCorrente() = ListaElementi()(k);
        txtBeam->setText(QString::number(k));
        // This must come before the switch: the functions called there find their element through
        // ElementoMostrato, which reads this number. Set later, they would show the element
        // before.
        m.ElementoPeek = k;
        SelezionaElementoMostrato(k);
        switch (OpzioneBeam()) {
        case 0:
            FindBeam->setToolTip(QStringLiteral("Select Quantity on Grid"));
            ScriviGrigliaBeam();
            break;
        case 1:
            FindBeam->setToolTip(QStringLiteral("Click Picture to Select Quantity"));
            AggiornaValoriX();
            ScriviMinMaxNVM();
            break;
        case 2:
            DisegnaSezionePeek();
            AggiornaValoriX();
            break;
        default: ScriviGrigliaRilasci(); break;
        }
    } else if (pagina == FrameInstab) {
        AggiornaPeekInstab();
    }
}

void FrmPeek::ScriviGrigliaNode() {
    const NodoPtr n = NodoCorrente();
    if (!n) return;
    bool errore = false;
    // The list must not be longer than the five rows made in CostruisciNodo, since the loop runs
    // over the list and uses item() without a test. A failure is reported through errore, and the
    // message waits until the rows obtained so far are written.
    const QVector<RigaPeek> righe = GrigliaNodo(*n, OptionQuantN[1]->isChecked(), &errore);
    // What was written before an error stays.
    for (int r = 0; r < righe.size(); ++r) {
        GrigliaNode->item(r, 0)->setText(righe[r].etichetta);
        GrigliaNode->item(r, 1)->setText(righe[r].valore);
    }
    if (errore) MsgBox(QStringLiteral("Errore in ScriviGrigliaNode"), vbCritical);
}

void FrmPeek::ScriviDatiElemento() {
    const ElementoPtr el = ElementoMostrato();
    if (!el) return;
    const DatiElementoPeek d = DatiElemento(*el);
    lblNodes->setText(d.nodi);
    lblLength->setText(d.lunghezza);
    lblProperty->setText(d.proprieta);
}

void FrmPeek::ScriviGrigliaBeam() {
    const ElementoPtr el = ElementoMostrato();
    if (!el) return;
    // The qualifier is needed because the member GrigliaBeam, the widget, hides the free function
    // of the same name.
    ScriviGriglia(GrigliaBeam, brumak::GrigliaBeam(*el));
    ScriviDatiElemento();
    // A drift that cannot be computed empties its own label only; the end forces already written
    // stay.
    try {
        lblDrift[1]->setText(TestoDrift(*el));
    } catch (const std::exception&) {
        lblDrift[1]->clear();
    }
}

void FrmPeek::ScriviGrigliaRilasci() {
    const ElementoPtr el = ElementoMostrato();
    if (!el) return;
    ScriviGriglia(GrigliaBeam, GrigliaRilasci(*el));
    ScriviDatiElemento();
}

// Gets all the texts first and writes them afterwards. If that fails, the six labels are cleared,
// so the extremes of the element shown before do not stay under the new one.
void FrmPeek::ScriviMinMaxNVM() {
    const ElementoPtr el = ElementoMostrato();
    if (!el) return;
    try {
        const EstremiNVM t = TestiMinMaxNVM(*el);
        for (int k = 0; k < 3; ++k) {
            lblMin[k]->setText(t.minimo[k]);
            lblMax[k]->setText(t.massimo[k]);
        }
    } catch (const std::exception&) {
        for (int k = 0; k < 3; ++k) {
            lblMin[k]->clear();
            lblMax[k]->clear();
        }
    }
}

// Clears the surface first, so an element without a property, or no element at all, gives a blank
// picture. PlottaSezione is pointed at this small surface, and the reset after it is reached on
// each of these paths, since the exception is caught before it.
void FrmPeek::DisegnaSezionePeek() {
    Picture2->Superficie().Cls();
    const ElementoPtr el = ElementoMostrato();
    if (el)
        if (const auto p = ListaProperties().Item(el->iProperty)) {
            try {
                p->PlottaSezione(QStringLiteral("VIDEO"), &Picture2->Superficie());
            } catch (const std::exception&) {
                // A section that cannot be drawn leaves the picture empty.
            }
        }
    // The drawing window is the drawing target again.
    PlottaggioCorrente().RipristinaDefault();
    Picture2->update();
}

// Writes the values at the x of the text box, for the diagram page or the stress page; the other
// two options have nothing that depends on x.
void FrmPeek::AggiornaValoriX() {
    const ElementoPtr el = ElementoMostrato();
    if (!el) return;
    QString testo = txtX->text();
    const double x = LeggiAscissaX(testo, el->Luce);
    // LeggiAscissaX may change the text it is given. It is written back only if it differs,
    // because setText would move the cursor.
    if (testo != txtX->text()) txtX->setText(testo);
    const int opzione = OpzioneBeam();
    try {
        if (opzione == 1) {
            const QVector<QString> v = TestiValoriX(*el, x);
            // The texts and the markers use the same x, so the line in each picture stands where
            // the values below it are taken.
            for (int k = 0; k < 3; ++k) lblValX[k]->setText(v[k]);
            for (int k = 0; k < 3; ++k) Picture1[k]->Imposta(DiagrammaPeekEl(*el, k), x);
        } else if (opzione == 2) {
            // The two check boxes decide whether the axial force and the moment enter the stress,
            // so unchecking one shows the share of the other.
            const TestiSigma s = TestiSigmaX(*el, x, chkAction[0]->isChecked(), chkAction[2]->isChecked());
            lblSigma[0]->setText(s.sup);
            lblSigma[1]->setText(s.inf);
            const QVector<QString> v = TestiValoriX(*el, x);
            for (int k = 0; k < 3; ++k) lblSigma[2 + k]->setText(v[k]);
        }
    } catch (const std::exception&) {
        // An element without its property has no stresses to show.
        for (QLabel* l : lblValX) l->clear();
        for (QLabel* l : lblSigma) l->clear();
        for (FiguraDiagramma* p : Picture1) p->Pulisci();
    }
}

// ---------------------------------------------------------------- options, grids, pictures

void FrmPeek::OptionQuantNClick(int i) {
    lblQuantN->setText(i == 0 ? QStringLiteral("Displacement") : QStringLiteral("Reaction"));
    AggiornaPeek();
}

void FrmPeek::OptionQuantClick(int i) {
    // The title is also a state: CmdFindBeamClick looks for the drift as long as it reads "Find
    // Drift". Resetting it here ends a drift search when the user changes option.
    FindBeam->setTitle(QStringLiteral("Find -"));
    switch (i) {
    case 0:
        FrameDisplay->setCurrentWidget(FrameEndForce);
        FindBeam->setVisible(true);
        FrameX->setVisible(false);
        break;
    case 1:
        FrameDisplay->setCurrentWidget(FrameDiaNVM);
        FindBeam->setVisible(true);
        FrameX->setVisible(true);
        lblX->setText(UnitaLunghezzaLabel());
        break;
    case 2:
        FrameDisplay->setCurrentWidget(FrameSigma);
        FindBeam->setVisible(true);
        FindBeam->setTitle(QStringLiteral("Find stress"));
        FrameX->setVisible(true);
        lblX->setText(UnitaLunghezzaLabel());
        DisegnaSezionePeek();
        AggiornaValoriX();
        break;
    default:
        FrameDisplay->setCurrentWidget(FrameEndForce);
        FindBeam->setVisible(false);
        FrameX->setVisible(false);
        break;
    }
    // This refreshes the page in front, which need not be the beam page. When the constructor
    // calls this function the Node tab is showing, and the beam widgets are filled later, by
    // TabClick.
    AggiornaPeek();
}

void FrmPeek::GrigliaNodeClick() {
    int riga = GrigliaNode->currentRow();
    // A grid without a current row counts as row 0, so the row kept for the search is never
    // negative.
    if (riga < 0) riga = 0;
    FindNode->setTitle(CaptionFindNodo(riga));
    Memoria().RigaNodo = riga;
    EvidenziaRigaGriglia(GrigliaNode, RigaNodoEvidenziata_);
}

void FrmPeek::GrigliaBeamClick() {
    // Not every row is a target of its own: the row is mapped to the one that stands for it, and
    // the selection moves there. Title, memory and colour all use the mapped row. Moving the
    // selection does not call this handler again, since cellClicked comes from the mouse only.
    const int riga = RigaBeamPiegata(GrigliaBeam->currentRow());
    GrigliaBeam->setCurrentCell(riga, 0);
    FindBeam->setTitle(CaptionFindBeam(riga));
    Memoria().RigaBeam = riga;
    EvidenziaRigaGriglia(GrigliaBeam, RigaBeamEvidenziata_);
}

// Makes the drift the target of the next search. The title set here is what CmdFindBeamClick
// tests; the colours only show the choice. The remembered grid row is kept, and a click on a grid
// row makes that row the target again.
void FrmPeek::FraDriftClick() {
    QPalette pal = FraDrift->palette();
    pal.setColor(QPalette::Window, CianoChiaro);
    FraDrift->setPalette(pal);
    FindBeam->setTitle(QStringLiteral("Find Drift"));
    for (int r = 0; r < GrigliaBeam->rowCount(); ++r) GrigliaBeam->item(r, 0)->setBackground(SfondoFinestra());
}

void FrmPeek::PictureClick(int i) {
    auto& m = Memoria();
    // The caption function counts from 1 for these quantities, so picture 2, the moment, asks for
    // caption 3.
    FindBeam->setTitle(CaptionFindBeam(i + 1));
    // The former picture is put out only if it is another one. Its number is used as an index, so
    // the remembered value must stay between 0 and 2.
    if (m.PicturaEvidenziata != i) Picture1[m.PicturaEvidenziata]->Evidenzia(false);
    Picture1[i]->Evidenzia(true);
    m.PicturaEvidenziata = i;
    AggiornaValoriX();
    // Kept for CmdFindBeamClick, which searches the diagram chosen here.
    m.DiagrammaScelto = i;
}

// ---------------------------------------------------------------- searches and number boxes

int FrmPeek::CercaMinMaxBeam(int indice, const std::vector<double>& coll, const std::vector<double>& coll2) const {
    // Without the qualifier this member would hide the free function, and the call with four
    // arguments would not compile.
    return brumak::CercaMinMaxBeam(indice, coll, coll2, chkAbs[1]->isChecked() ? 1 : 0);
}

// Searches the quantity of the remembered grid row and shows the node found as if its number had
// been typed. A result below 1 means no node was found, and the window stays as it is.
void FrmPeek::CmdFindNodeClick(int indice) {
    try {
        const int n = CercaNodoPeek(Memoria().RigaNodo, OptionQuantN[1]->isChecked(), chkAbs[0]->isChecked() ? 1 : 0,
                                    indice);
        if (n < 1) return;
        txtNode->setText(QString::number(n));
        TxtNodeInvio();
        NodoCorrente() = ListaNodi()(n);
        AggiornaPeek();
        // The result is already on screen by now, so a failure while flashing the node is ignored.
        try {
            NodoCorrente()->BlipNodo();
        } catch (const std::exception&) {
        }
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), vbCritical);
    }
}

// Looks for the element with the smallest or largest value of what the page shows: end forces or
// drift, a diagram, or a stress. The element found goes through the number box like a typed one,
// and is flashed at the end. The release page has no search and returns before that.
void FrmPeek::CmdFindBeamClick(int indice) {
    auto& m = Memoria();
    const int assoluto = chkAbs[1]->isChecked() ? 1 : 0;
    const int opzione = OpzioneBeam();
    try {
        if (opzione == 0) {
            const bool drift = FindBeam->title() == QStringLiteral("Find Drift");
            const int e = CercaEstremiBeam(m.RigaBeam, drift, assoluto, indice);
            if (e < 1) return;
            txtBeam->setText(QString::number(e));
            TxtBeamInvio();
            ElementoCorrente() = ListaElementi()(e);
            AggiornaPeek();
        } else if (opzione == 1 || opzione == 2) {
            TrovatoDiagramma t;
            if (opzione == 1) {
                // If the first diagram is the chosen one, its click is replayed, so its picture is
                // coloured and the title names it even when the user has not clicked a picture.
                if (m.DiagrammaScelto == 0) PictureClick(0);
                t = CercaDiagrammiPeek(m.DiagrammaScelto, assoluto, indice);
            } else {
                t = CercaSigmaPeek(chkAction[0]->isChecked(), chkAction[2]->isChecked(), assoluto, indice);
            }
            if (t.elemento < 1) return;
            txtBeam->setText(QString::number(t.elemento));
            TxtBeamInvio();
            // The element must be set before x, because AggiornaValoriX reads x against the length
            // of the element shown. The refresh inside TxtBeamInvio still used the old x, so the
            // values are written once more here.
            txtX->setText(FormatoLunghezza(t.x).trimmed());
            AggiornaValoriX();
        } else {
            return;
        }
        if (ElementoCorrente()) {
            try {
                ElementoCorrente()->BlipElemento();
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), vbCritical);
    }
}

void FrmPeek::TxtNodeInvio() {
    if (ListaNodi().Count() == 0) return;
    QString t = txtNode->text();
    // The helper may correct the text, which is written back so that the box shows the number in
    // use. Its result goes straight into the list as an index, so it must name an existing node.
    // An empty model has none, hence the early return above.
    const int n = NumeroValidoInTextBox(t, QStringLiteral("N"));
    txtNode->setText(t);
    NodoCorrente() = ListaNodi()(n);
    AggiornaPeek();
    GrigliaNode->setFocus();
}

void FrmPeek::TxtBeamInvio() {
    if (ListaElementi().Count() == 0) return;
    QString t = txtBeam->text();
    const int n = NumeroValidoInTextBox(t, QStringLiteral("E"));
    txtBeam->setText(t);
    ElementoCorrente() = ListaElementi()(n);
    AggiornaPeek();
    // The focus moves to the grid on the end force page only; with the other options it stays
    // where it was.
    if (OpzioneBeam() == 0) GrigliaBeam->setFocus();
}

void FrmPeek::TxtXInvio() {
    AggiornaValoriX();
    // The focus stays in the box, so another x can be typed straight away.
    txtX->setFocus();
}

// ---------------------------------------------------------------- Instab

void FrmPeek::ApriInstab() {
    // A model made of trusses only gets the red note instead of a check, and its boxes are left
    // untouched.
    if (SoloTrussModello()) {
        lblSoloTruss->show();
        return;
    }
    lblSoloTruss->hide();
    // While this is set, typing is ignored, boxes do not select their text on focus, and the curve
    // shown is not stored in the property.
    CaricamentoInstab = true;
    // The boxes answer edits once the opening is over, whichever way it ends
    // (a property without fy stops the search before any computation).
    const auto fine = qScopeGuard([this] { CaricamentoInstab = false; });
    if (const ElementoPtr el = ElementoCorrente())
        if (const auto p = el->PropertyEl()) txtInstab[BoxFy]->setText(FormatoTensione(p->fyInstab));
    // Zero is taken as not set and becomes 1.05. Another value is kept, so a factor typed earlier
    // is still there when the tab is opened again.
    if (Stato().GammaM1 == 0) Stato().GammaM1 = 1.05f;
    txtInstab[BoxGammaM1]->setText(TestoSingolo(Stato().GammaM1));
    // Opening the tab also runs the search, so the element shown is the one it finds and not
    // necessarily the one that was current.
    CmdFindInstabClick();
}

void FrmPeek::CmdFindInstabClick() {
    if (SoloTrussModello()) {
        lblSoloTruss->show();
        return;
    }
    // The current element changes only after a search that found something. An exception gives a
    // message and a result below 1 gives none; in both cases the former element stays.
    int k = 0;
    try {
        k = CercaAstaInstab();
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Errore in AggiornaPeekInstab"), vbOKOnly);
        return;
    }
    if (k < 1) return;
    ElementoCorrente() = ListaElementi()(k);
    try {
        ElementoCorrente()->BlipElemento();
    } catch (const std::exception&) {
    }
    AggiornaPeekInstab();
}

// Writes the whole tab for the current element: number, curve, yield stress, units and computed
// values. It serves both a finished choice and a single keystroke. digitandoInstab_ tells them
// apart: it holds the index of the box being typed in and is negative otherwise.
void FrmPeek::AggiornaPeekInstab() {
    if (!ElementoCorrente() || ListaElementi().Count() == 0) return;
    // Marks the refresh as running, so TxtInstabModificato returns at once if it is called
    // meanwhile. The former value comes back however this function ends.
    const QScopedValueRollback<bool> scrivendo(scrivendoInstab_, true);
    int k = ElementoCorrente()->iElemento;
    if (k < 1 || k > ListaElementi().Count()) k = 1;
    ElementoPtr el = ListaElementi()(k);
    ElementoCorrente() = el;
    txtInstab[BoxElemento]->setText(QString::number(k));
    Memoria().ElementoPeek = k;
    SelezionaElementoMostrato(k);
    const bool digitando = digitandoInstab_ >= 0;
    // An empty curve is shown as "d"; once the box's text changes it is
    // stored so in the property. A curve being typed stays as typed.
    QString curva = CurvaMostrata(*el);
    if (digitandoInstab_ == BoxCurva) {
        curva = txtInstab[BoxCurva]->text();
        if (curva.isEmpty()) curva = QStringLiteral("d");
    } else {
        const QString prima = txtInstab[BoxCurva]->text();
        txtInstab[BoxCurva]->setText(curva);
        // The property is changed only outside the opening, and only if the box's text really
        // changed. If the box read "b" and the next element has no curve, the box turns to "d" and
        // "d" is stored. If it already read "d", the property stays empty.
        if (!CaricamentoInstab && prima != curva && el->CurvaInstab() != curva) el->CurvaInstab(curva);
    }
    // The opening counts as finished here, before the computation and its possible message. The
    // guard in ApriInstab covers the exits that do not reach this line.
    CaricamentoInstab = false;
    // The check takes the yield stress of the element's own property; the
    // box shows it unless it already reads so (what was typed stays).
    const auto prop = el->PropertyEl();
    const float fy = prop ? prop->fyInstab : 0.0f;
    // Numbers are compared, not texts, so "235" and "235.0" count as equal and the typed form
    // stays. The cast brings the box's value to the precision of the stored one; without it, equal
    // values could look different.
    if (static_cast<float>(LeggeTensione(txtInstab[BoxFy]->text())) != fy)
        txtInstab[BoxFy]->setText(FormatoTensione(fy));
    lblInstabDim[0]->setText(UnitaForzaLabel());
    lblInstabDim[2]->setText(UnitaForzaLabel());
    lblInstabDim[1]->setText(UnitaTensioneLabel());
    lblInstabDim[3]->setText(UnitaTensioneLabel());
    lblInstabDim[5]->setText(UnitaLunghezzaLabel());
    bool errore = false;
    try {
        DatiInstab d = DatiInstabElemento(*el, fy, curva);
        d.digitando = digitando;
        const RisultatoInstab r = CalcolaInstab(d);
        // The result lists pairs of box and text, and only the boxes named there are written. The
        // unit beside the imperfection therefore appears only once that box has received a value.
        for (const auto& [box, testo] : r.testi) {
            txtInstab[box]->setText(testo);
            if (box == BoxE0d) lblInstabDim[4]->setText(UnitaLunghezzaLabel());
        }
        errore = r.errore;
    } catch (const std::exception&) {
        errore = true;
        // While typing, no message appears, so the computed boxes are emptied instead. Otherwise
        // old results would stand beside the new input.
        if (digitando)
            for (int b : BoxCalcolatiInstab) txtInstab[b]->clear();
    }
    // While the user types, no box takes the keys; a property without fy
    // is named when the tab opens or a search starts.
    if (errore && !digitando) MsgBox(QStringLiteral("Errore in AggiornaPeekInstab"), vbOKOnly);
}

void FrmPeek::TxtInstabModificato(int i) {
    if (CaricamentoInstab || scrivendoInstab_) return;
    // Remembers which box is being typed in for the refresh at the end, which then spares a curve
    // in progress and shows no message. The former value returns when the function ends.
    const QScopedValueRollback<int> digitando(digitandoInstab_, i);
    const QString t = txtInstab[i]->text();
    // Before any computation the tab's element is the current one.
    ElementoPtr el = ElementoMostrato();
    if (!el) el = ElementoCorrente();
    switch (i) {
    case BoxElemento: {
        // The number's leading digits; outside the model element 1.
        QString cifre;
        // "12a" gives 12, and the refresh then writes 12 into the box. "a12" gives no digits and
        // changes nothing, so the box can be emptied before a new number is typed. A number too
        // long for the conversion is treated like one outside the model.
        for (QChar c : t.trimmed()) {
            if (!c.isDigit()) break;
            cifre += c;
        }
        if (cifre.isEmpty()) return;
        bool ok = false;
        const long long n = cifre.toLongLong(&ok);
        const int nEl = ListaElementi().Count();
        if (nEl == 0) return;
        ElementoCorrente() = ListaElementi()(ok && n >= 1 && n <= nEl ? int(n) : 1);
        break;
    }
    case BoxFy:
        // The value goes into the property because the refresh below takes the yield stress from
        // there and not from the box.
        if (el)
            if (const auto p = el->PropertyEl()) p->fyInstab = static_cast<float>(LeggeTensione(t));
        break;
    case BoxCurva:
        if (el) el->CurvaInstab(t);
        break;
    case BoxGammaM1: Stato().GammaM1 = static_cast<float>(NumeroDaTesto(t)); break;
    default: return;
    }
    AggiornaPeekInstab();
}

void FrmPeek::CmdSetDeformScaleClick() {
    auto& s = Stato();
    // The array has two places counted from 1: the kind of scale, then its value. It is
    // dimensioned again only if it is missing or too short for both.
    if (!s.ScalaDeformataImp.Allocato() || s.ScalaDeformataImp.UBound() < 2) s.ScalaDeformataImp.ReDim(1, 2);
    s.ScalaDeformataImp(1) = QStringLiteral("Absolute");
    s.ScalaDeformataImp(2) = NumeroDaTesto(txtInstab[BoxScala]->text());
    Ridisegna();
}

// ---------------------------------------------------------------- closing

bool FrmPeek::eventFilter(QObject* o, QEvent* e) {
    // The press on the drift strip is used but not swallowed: the base class returns false, so the
    // frame or label still receives the event.
    if (e->type() == QEvent::MouseButtonPress && (o == FraDrift || o == lblDrift[0] || o == lblDrift[1]))
        FraDriftClick();
    return QWidget::eventFilter(o, e);
}

// Removes the marks this window has put on the model and asks for a redraw, or they would stay in
// the drawing after the window has gone. Both toggles are switched on, whereas an open tab keeps
// just one of them on.
void FrmPeek::closeEvent(QCloseEvent* e) {
    for (const auto& n : ListaNodi()) n->Selezionato = n->Evidenziato = false;
    for (const auto& el : ListaElementi()) el->Selezionato = el->Evidenziato = false;
    ImpostaToggleNodo(true);
    ImpostaToggleBeam(true);
    Aggiorna();
    QWidget::closeEvent(e);
}

} // namespace brumak
