/*
 * Builds the site search dialog and keeps its boxes, grid and two pictures in step with the search
 * object ricerca_. Choosing a search type, leaving a coordinate box or picking a list entry leads
 * to a lookup there; the grid is then refilled from the shared record returned by SpettroNTC().
 * Coordinate and municipality searches meet in CercaSito, which also redraws the node picture and
 * the map marker, while islands go through SceltaIsola and draw neither. The flag Caricamento
 * silences the list handlers while code fills the lists, so each fill must be followed by an
 * explicit handler call. The first search waits for the first show, after the constructor has
 * loaded the stored site.
 */
#include "spectra/FrmSpettroNTC.h"
#include "results/CorniceFinestra.h"

#include "common/Cartelle.h"
#include "common/NumeriRegionali.h"
#include "common/FormatoNumeri.h"
#include "graphics/Disegno.h"
#include "graphics/Plottaggio.h"
#include "graphics/Simboli.h"
#include "graphics/SuperficieVideo.h"
#include "model/SpettroNTCRecord.h"
#include "spectra/NTC.h"
#include "results/Griglia.h"
#include "results/TastiDialogo.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brumak {

namespace {
// Pixel sizes shared by the labels and the pictures drawn for them; SullaMappa scales by the last
// two, so label and drawing stay matched when one changes.
constexpr int LatoNodi = 220, MappaL = 300, MappaH = 360;

// The picture is drawn through the program's primitives; the drawing
// window's output state is put back afterwards.
class UscitaSalvata {
public:
    // Takes a full copy of the drawing state, not a reference, so later colour, thickness and
    // scale changes cannot reach it.
    UscitaSalvata() : stato_(StatoDisegno()) {}
    // Restoring in the destructor covers every way out of the drawing function.
    ~UscitaSalvata() { StatoDisegno() = stato_; }

private:
    StatoUscita stato_;
};
} // namespace

// Creates the controls, loads the stored site and draws the plain map, but runs no search;
// showEvent does that once the window appears.
FrmSpettroNTC::FrmSpettroNTC(QWidget* parent, const QString& cartella)
    : QDialog(parent), ricerca_(cartella.isEmpty() ? CartellaProgramma() : cartella) {
    setWindowTitle(QStringLiteral("Ricerca del sito"));
    CorniceSenzaPulsanti(*this);
    new InvioPulsanti(this);

    auto* sinistra = new QVBoxLayout;
    const char* tipi[] = {"Ricerca per coordinate", "Ricerca per comune", "Isole"};
    for (int i = 0; i < 3; ++i) {
        optTipoRicerca[i] = new QRadioButton(QString::fromLatin1(tipi[i]));
        optTipoRicerca[i]->setObjectName(QStringLiteral("optTipoRicerca%1").arg(i));
        sinistra->addWidget(optTipoRicerca[i]);
        // Qt emits clicked for user action only, not for setChecked, so ScegliTipo can check its
        // own button without being called again.
        connect(optTipoRicerca[i], &QRadioButton::clicked, this, [this, i] { ScegliTipo(i); });
    }
    sinistra->addWidget(new QLabel(QStringLiteral("Nodi del reticolo")));
    pctPuntiNTC = new QLabel;
    pctPuntiNTC->setFixedSize(LatoNodi, LatoNodi);
    pctPuntiNTC->setFrameShape(QFrame::Box);
    sinistra->addWidget(pctPuntiNTC);
    const char* capi[] = {"Regione", "Provincia", "Comune"};
    QLabel* lblComune[3];
    for (int i = 0; i < 3; ++i) {
        lblComune[i] = new QLabel(QString::fromLatin1(capi[i]));
        cmbComune[i] = new QComboBox;
        cmbComune[i]->setObjectName(QStringLiteral("cmbComune%1").arg(i));
        sinistra->addWidget(lblComune[i]);
        sinistra->addWidget(cmbComune[i]);
        // Also fires when code clears or fills the list, which is why SceltaComune returns at once
        // while Caricamento is set.
        connect(cmbComune[i], &QComboBox::currentIndexChanged, this, [this, i] { SceltaComune(i); });
        // Visibility follows toggled, which setChecked does emit, so the lists appear and vanish
        // however the type is changed.
        connect(optTipoRicerca[1], &QRadioButton::toggled, lblComune[i], &QWidget::setVisible);
        connect(optTipoRicerca[1], &QRadioButton::toggled, cmbComune[i], &QWidget::setVisible);
    }
    sinistra->addStretch();

    auto* centro = new QVBoxLayout;
    auto* coord = new QGridLayout;
    const char* nomiCoord[] = {"Longitudine", "Latitudine"};
    for (int i = 0; i < 2; ++i) {
        coord->addWidget(new QLabel(QString::fromLatin1(nomiCoord[i])), 0, i);
        txtCoord[i] = new QLineEdit;
        txtCoord[i]->setObjectName(QStringLiteral("txtCoord%1").arg(i));
        txtCoord[i]->setAlignment(Qt::AlignCenter);
        txtCoord[i]->installEventFilter(this);
        coord->addWidget(txtCoord[i], 1, i);
        connect(txtCoord[i], &QLineEdit::returnPressed, this, [this, i] {
            if (Caricamento) return;
            CercaSitoDaCoordinate();
            // Enter swaps between the two boxes: from 0 to 1 and from 1 back to 0.
            txtCoord[1 - i]->setFocus();
        });
    }
    centro->addLayout(coord);
    centro->addWidget(new QLabel(QStringLiteral("Parametri interpolati")));
    GridNTC = new QTableWidget(9, 4);
    GridNTC->setObjectName(QStringLiteral("GridNTC"));
    GridNTC->verticalHeader()->hide();
    GridNTC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabEsceDallaGriglia(*GridNTC);
    GridNTC->setMinimumWidth(260);
    centro->addWidget(GridNTC);
    auto* pulsanti = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* annulla = new QPushButton(QStringLiteral("Cancel"));
    ok->setObjectName(QStringLiteral("cmdOK0"));
    annulla->setObjectName(QStringLiteral("cmdOK1"));
    // Dialog buttons are auto-default in Qt; without this, Enter in a coordinate box could also
    // press OK and close the window.
    ok->setAutoDefault(false);
    annulla->setAutoDefault(false);
    pulsanti->addWidget(ok);
    pulsanti->addWidget(annulla);
    centro->addLayout(pulsanti);
    connect(ok, &QPushButton::clicked, this, &FrmSpettroNTC::Conferma);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);

    pctMappa = new QLabel;
    pctMappa->setFixedSize(MappaL, MappaH);
    pctMappa->setFrameShape(QFrame::Box);
    pctMappa->installEventFilter(this);

    auto* alto = new QHBoxLayout;
    alto->addLayout(sinistra);
    alto->addLayout(centro);
    alto->addWidget(pctMappa);
    auto* isole = new QHBoxLayout;
    auto* lblIsole = new QLabel(QStringLiteral("Isole"));
    cmbIsole = new QComboBox;
    cmbIsole->setObjectName(QStringLiteral("cmbIsole"));
    isole->addWidget(lblIsole);
    isole->addWidget(cmbIsole, 1);
    connect(cmbIsole, &QComboBox::currentIndexChanged, this, &FrmSpettroNTC::SceltaIsola);
    connect(optTipoRicerca[2], &QRadioButton::toggled, lblIsole, &QWidget::setVisible);
    connect(optTipoRicerca[2], &QRadioButton::toggled, cmbIsole, &QWidget::setVisible);
    auto* tutto = new QVBoxLayout(this);
    tutto->setSizeConstraint(QLayout::SetFixedSize); // fixed frame
    tutto->addLayout(alto);
    tutto->addLayout(isole);
    // No button has been toggled yet, so the connections above have hidden nothing; the
    // municipality and island controls must start hidden explicitly.
    for (int i = 0; i < 3; ++i) cmbComune[i]->hide(), lblComune[i]->hide();
    lblIsole->hide();
    cmbIsole->hide();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Load: the working copies of the stored site.
    Caricamento = true;
    ricerca_.Carica();
    IntestazioneGrigliaNTC();
    CostruisceMappa();
    Caricamento = false;
}

void FrmSpettroNTC::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs the stored search type on the first show only; showing the window again keeps whatever
    // the user last chose.
    if (attivato_ || Caricamento) return;
    attivato_ = true;
    // Tipo is used directly as an index here and must be 0, 1 or 2.
    optTipoRicerca[ricerca_.Tipo]->setChecked(true);
    ScegliTipo(ricerca_.Tipo);
}

bool FrmSpettroNTC::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && (o == txtCoord[0] || o == txtCoord[1])) {
        static_cast<QLineEdit*>(o)->selectAll();
    } else if (e->type() == QEvent::FocusOut && (o == txtCoord[0] || o == txtCoord[1])) {
        // The boxes are enabled together and only for the coordinate search, so testing the first
        // is enough; in the other types losing focus must not replace the chosen site.
        if (!Caricamento && txtCoord[0]->isEnabled()) CercaSitoDaCoordinate();
    } else if (e->type() == QEvent::MouseButtonPress && o == pctMappa) {
        // A click on the map does not pick a site: the mouse position is ignored and the marker is
        // redrawn from the text in the boxes.
        DisegnaMarcatore(static_cast<float>(NumeroDaTesto(txtCoord[0]->text())),
                         static_cast<float>(NumeroDaTesto(txtCoord[1]->text())));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Switches the search type and immediately runs that search from the positions or coordinates held
// in ricerca_. The coordinate boxes stay disabled except for type 0, where they are enabled again
// after the search.
void FrmSpettroNTC::ScegliTipo(int i) {
    optTipoRicerca[i]->setChecked(true);
    ricerca_.Tipo = i;
    txtCoord[0]->setEnabled(false);
    txtCoord[1]->setEnabled(false);
    if (i == 0) {
        txtCoord[0]->setText(TestoSingolo(ricerca_.Longitudine));
        txtCoord[1]->setText(TestoSingolo(ricerca_.Latitudine));
        CercaSito(ricerca_.Longitudine, ricerca_.Latitudine);
        txtCoord[0]->setEnabled(true);
        txtCoord[1]->setEnabled(true);
        txtCoord[0]->setFocus();
    } else if (i == 1) {
        // Filling a list changes its current row; without the flag each step would start a search
        // and overwrite the stored positions still to be read below.
        Caricamento = true;
        for (QComboBox* c : cmbComune) c->clear();
        if (ricerca_.LeggeComuni()) {
            cmbComune[0]->addItems(ricerca_.Catalogo.Regioni);
            ricerca_.iRegione = PosizioneInLista(ricerca_.iRegione, cmbComune[0]->count());
            // Stored positions count from 1 and list rows from 0, so region 3 selects row 2. The
            // region must be settled before its provinces are listed, and the province before its
            // municipalities.
            cmbComune[0]->setCurrentIndex(ricerca_.iRegione - 1);
            cmbComune[1]->addItems(ricerca_.ProvinceDellaRegione(ricerca_.iRegione));
            ricerca_.iProvincia = PosizioneInLista(ricerca_.iProvincia, cmbComune[1]->count());
            cmbComune[1]->setCurrentIndex(ricerca_.iProvincia - 1);
            cmbComune[2]->addItems(ricerca_.ComuniDellaProvincia(ricerca_.iProvincia));
            ricerca_.iComune = PosizioneInLista(ricerca_.iComune, cmbComune[2]->count());
            cmbComune[2]->setCurrentIndex(ricerca_.iComune - 1);
        }
        Caricamento = false;
        // One search for the final selection. If the catalogue could not be read the lists are
        // empty, the position comes out as 0 and the call does nothing.
        SceltaComune(2);
    } else {
        mappa_ = mappaPulita_;
        pctMappa->setPixmap(mappa_);
        Caricamento = true;
        cmbIsole->clear();
        const bool ok = ricerca_.LeggeIsole();
        if (ok) cmbIsole->addItems(ricerca_.Isole.Nomi);
        Caricamento = false;
        if (ok && cmbIsole->count() > 0) {
            const int k = PosizioneInLista(ricerca_.iIsola, cmbIsole->count());
            // Adding items to an empty list already selects row 0, and setting the same row again
            // emits no signal. With k = 1 the handler is therefore called directly; with k = 4 the
            // change to row 3 triggers it.
            if (cmbIsole->currentIndex() == k - 1) SceltaIsola();
            else cmbIsole->setCurrentIndex(k - 1);
        }
        // Removes the node picture of an earlier search, since choosing an island draws no nodes.
        puntiNTC_ = QPixmap();
        pctPuntiNTC->clear();
        cmbIsole->setFocus();
    }
}

void FrmSpettroNTC::CercaSitoDaCoordinate() {
    ricerca_.Longitudine = static_cast<float>(NumeroDaTesto(txtCoord[0]->text()));
    ricerca_.Latitudine = static_cast<float>(NumeroDaTesto(txtCoord[1]->text()));
    CercaSito(ricerca_.Longitudine, ricerca_.Latitudine);
}

// Common end of the coordinate and municipality searches. When no search was made, the grid and
// both pictures stay as they were; any other outcome refreshes all three.
void FrmSpettroNTC::CercaSito(float lon, float lat) {
    const RicercaSito::Esito e = ricerca_.CercaSito(lon, lat);
    if (e == RicercaSito::Esito::NessunaRicerca) return;
    DisegnaNodiReticolo(lon, lat);
    ScriveGrigliaNTC();
    DisegnaMarcatore(lon, lat);
}

void FrmSpettroNTC::IntestazioneGrigliaNTC() {
    GridNTC->setHorizontalHeaderLabels({QStringLiteral("TR"), QStringLiteral("ag"), QStringLiteral("Fo"),
                                        QStringLiteral("Tc*")});
    // The return periods do not depend on the site, so this column is written once and
    // ScriveGrigliaNTC refreshes only the other three.
    for (int i = 0; i < 9; ++i) GridNTC->setItem(i, 0, new QTableWidgetItem(QString::number(GrigliaTR[i])));
    ScriveGrigliaNTC();
}

void FrmSpettroNTC::ScriveGrigliaNTC() {
    const DatiSpettroNTC& d = SpettroNTC();
    // The site accessors count from 1 and the table rows from 0. setItem deletes the item it
    // replaces, so repeated refills do not pile up.
    for (int i = 1; i <= 9; ++i) {
        GridNTC->setItem(i - 1, 1, new QTableWidgetItem(FormatoTre(d.agSito(i))));
        GridNTC->setItem(i - 1, 2, new QTableWidgetItem(FormatoTre(d.FoSito(i))));
        GridNTC->setItem(i - 1, 3, new QTableWidgetItem(FormatoTre(d.TcStarSito(i))));
    }
    // Every column in view whole: the grid as wide as its columns need.
    GridNTC->resizeColumnsToContents();
    ColonneIntere(*GridNTC);
}

void FrmSpettroNTC::DisegnaNodiReticolo(float lon, float lat) {
    double xMin, xMax, yMin, yMax;
    ricerca_.FinestraNodi(lon, lat, xMin, xMax, yMin, yMax);
    // Declared before the surface and the plotter, so it is destroyed after them and the state is
    // put back last.
    UscitaSalvata salvata;
    SuperficieVideo sup(LatoNodi, LatoNodi);
    Plottaggio p;
    p.EstremiFinestra(0.05f, 0.05f, 0.9f, 0.95f);
    p.Inizializza(static_cast<float>(xMin), static_cast<float>(xMax), static_cast<float>(yMin),
                  static_cast<float>(yMax), QStringLiteral("VIDEO"), &sup, 1, true, 0);
    sup.Cls();
    // Text height is a fortieth of the window's latitude span, so labels keep their proportion: a
    // span of 0.2 gives 0.005.
    const double h = (yMax - yMin) / 40;
    ImpostaColore(1);
    ImpostaSpessore(2);
    for (int k : {0, 2, 3, 1}) {
        const NodoReticolo& n = ricerca_.NodiVicini[k];
        // Slots without a positive Id hold no node to draw.
        if (n.Id <= 0) continue;
        PlottaCerchio(n.Longitudine, n.Latitudine, 0.0015, 1);
        PlottaTesto(n.Longitudine, n.Latitudine, h, QString::number(n.Id), 1);
    }
    ImpostaColore(7);
    PlottaCerchio(lon, lat, 0.002, 1);
    PlottaCroce(lon, lat, 0.006, 1);
    puntiNTC_ = sup.Pixmap();
    pctPuntiNTC->setPixmap(puntiNTC_);
}

namespace {
// Linear scaling from degrees to pixels. Latitude is measured from the top because pixel rows grow
// downwards: the northern limit gives y = 0, the southern 360, and the middle longitude x = 150.
QPointF SullaMappa(double lon, double lat) {
    return {(lon - MappaLonMin) / (MappaLonMax - MappaLonMin) * MappaL,
            (MappaLatMax - lat) / (MappaLatMax - MappaLatMin) * MappaH};
}
} // namespace

void FrmSpettroNTC::CostruisceMappa() {
    // The territory drawn from the municipalities' own points.
    mappaPulita_ = QPixmap(MappaL, MappaH);
    mappaPulita_.fill(QColor(0xE8, 0xF0, 0xF8));
    // A missing catalogue leaves the map blank; the municipality search says so.
    CatalogoComuni c;
    brumak::LeggeComuni(QDir(ricerca_.Cartella()).filePath(FileComuniNTC), c);
    QPainter p(&mappaPulita_);
    p.setPen(QColor(0x90, 0xA8, 0x80));
    for (const auto& lista : c.ComuniPerProvincia)
        for (const Comune& m : lista) p.drawPoint(SullaMappa(m.Longitudine, m.Latitudine));
    // The painter must finish before the pixmap is copied and shown.
    p.end();
    mappa_ = mappaPulita_;
    pctMappa->setPixmap(mappa_);
}

// Starts from the clean map each time, so only the latest marker shows; a point outside the map
// limits leaves the map unmarked. Painting detaches mappa_ from the shared pixmap data, which
// keeps mappaPulita_ clean.
void FrmSpettroNTC::DisegnaMarcatore(float lon, float lat) {
    mappa_ = mappaPulita_;
    if (lon >= MappaLonMin && lon <= MappaLonMax && lat >= MappaLatMin && lat <= MappaLatMax) {
        QPainter p(&mappa_);
        p.setRenderHint(QPainter::Antialiasing);
        // ColoreRGB keeps red in the lowest byte, then green, then blue, so the bytes are split
        // out for QColor.
        p.setPen(QPen(QColor(ColoreRGB(7) & 0xFF, (ColoreRGB(7) >> 8) & 0xFF, (ColoreRGB(7) >> 16) & 0xFF), 2));
        const double r = (MappaLonMax - MappaLonMin) / 50;
        const QPointF c = SullaMappa(lon, lat);
        // The radius is a fiftieth of the longitude span, so rx is 300 / 50 = 6 pixels and the
        // horizontal arms reach 9. The same number of degrees is used for ry, which follows the
        // vertical scale.
        const double rx = r / (MappaLonMax - MappaLonMin) * MappaL, ry = r / (MappaLatMax - MappaLatMin) * MappaH;
        p.drawEllipse(c, rx, ry);
        p.drawLine(c - QPointF(1.5 * rx, 0), c + QPointF(1.5 * rx, 0));
        p.drawLine(c - QPointF(0, 1.5 * ry), c + QPointF(0, 1.5 * ry));
    }
    pctMappa->setPixmap(mappa_);
}

// A change cascades downwards: a region refills the provinces, a province refills the
// municipalities, and the municipality finally runs the search.
void FrmSpettroNTC::SceltaComune(int indice) {
    if (Caricamento) return;
    if (indice == 0) {
        ricerca_.iRegione = cmbComune[0]->currentIndex() + 1;
        Caricamento = true;
        cmbComune[1]->clear();
        cmbComune[1]->addItems(ricerca_.ProvinceDellaRegione(ricerca_.iRegione));
        Caricamento = false;
        // The refill selected row 0 while the handlers were silenced, so the next level is called
        // by hand.
        if (cmbComune[1]->currentIndex() == 0) SceltaComune(1);
        else cmbComune[1]->setCurrentIndex(0);
    } else if (indice == 1) {
        ricerca_.iProvincia = cmbComune[1]->currentIndex() + 1;
        Caricamento = true;
        cmbComune[2]->clear();
        cmbComune[2]->addItems(ricerca_.ComuniDellaProvincia(ricerca_.iProvincia));
        Caricamento = false;
        if (cmbComune[2]->count() > 0) SceltaComune(2);
    } else {
        const int m = cmbComune[2]->currentIndex() + 1;
        // Rejects an empty selection, which gives 0, and a position beyond the coordinates about
        // to be indexed.
        if (m < 1 || m > ricerca_.CoordinateComuni.size()) return;
        ricerca_.iComune = m;
        const QPointF p = ricerca_.CoordinateComuni[m - 1];
        txtCoord[0]->setText(TestoSingolo(static_cast<float>(p.x())));
        txtCoord[1]->setText(TestoSingolo(static_cast<float>(p.y())));
        CercaSito(static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
}

void FrmSpettroNTC::SceltaIsola() {
    if (Caricamento) return;
    const int k = cmbIsole->currentIndex() + 1;
    // An empty list has row -1, which becomes 0 here.
    if (k < 1) return;
    ricerca_.ScegliIsola(k);
    // An island is chosen by name, so coordinates left by another search would not belong to it.
    txtCoord[0]->clear();
    txtCoord[1]->clear();
    ScriveGrigliaNTC();
}

// Passes both names whatever the search type, and must run before accept closes the dialog; Cancel
// goes straight to reject and skips it.
void FrmSpettroNTC::Conferma() {
    ricerca_.Conferma(cmbComune[2]->currentText(), cmbIsole->currentText());
    accept();
}

} // namespace brumak
