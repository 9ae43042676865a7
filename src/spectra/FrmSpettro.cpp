/*
 * Runs the response spectrum dialog, which turns the inputs of two Italian seismic standards into
 * a table of spectrum values, a chart and a file. Nearly every control leads to RicalcolaSpettro,
 * which reads the boxes into the shared model state and the calculator c_, computes the table,
 * draws it and then refreshes the period box. FormPronto blocks that path while the controls are
 * being filled by code. Chiudi hands the table to the model, and done stores the inputs however
 * the window ends. A verification mode, taken from the graph state, fixes the period and shows
 * displacement instead of acceleration. The closing part registers the dialog and calculator with
 * the seismic verification code.
 */
#include "spectra/FrmSpettro.h"
#include "results/CorniceFinestra.h"

#include "common/Cartelle.h"
#include "common/FileRecord.h"
#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/ModoSelezione.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"
#include "nonlinear/FinestraSpettro.h"
#include "results/Griglia.h"
#include "results/StatoGrafico.h"
#include "results/TastiDialogo.h"
#include "results/VerificaSismica.h"
#include "results/VistaGrafico.h"
#include "spectra/FrmSpettroNTC.h"
#include "spectra/NTC.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace brumak {

// Replaces the modal run of the site search when set. The function must leave the dialog's result
// code in place, because RicercaSito reads it afterwards just as it does after exec.
std::function<void(FrmSpettroNTC&)> FrmSpettro::AperturaRicercaSito;

namespace {

constexpr double PiGreco = 3.14159265358979;

// The box is created without a parent; it gets its owner when it is put in a layout that belongs
// to a widget. The object name lets other code find it.
QLineEdit* Casella(const QString& nome, bool sola = false) {
    auto* t = new QLineEdit;
    t->setObjectName(nome);
    t->setAlignment(Qt::AlignCenter);
    t->setReadOnly(sola);
    t->setMaximumWidth(80);
    return t;
}

// Takes 1 for NTC horizontal and 2 for OPCM; everything else gives the NTC vertical sheet, which
// MostraFormule asks for with 3. The text is rich text for a QLabel.
const char* Formula(int k) {
    switch (k) {
    // The branches meet at the limits. At T = 0 the bracket shrinks to 1/(eta Fo), which leaves ag
    // S, and at T = TB it is 1, which leaves the plateau. With ag = 0.25, TD is 4 x 0.25 + 1.6 =
    // 2.6 s.
    case 1:
        return "<b>NTC 2008 - componente orizzontale</b><br>"
               "0 &le; T &lt; T<sub>B</sub>: S<sub>d</sub> = a<sub>g</sub> S &eta; F<sub>o</sub> "
               "[T/T<sub>B</sub> + (1 - T/T<sub>B</sub>) / (&eta; F<sub>o</sub>)]<br>"
               "T<sub>B</sub> &le; T &lt; T<sub>C</sub>: S<sub>d</sub> = a<sub>g</sub> S &eta; F<sub>o</sub><br>"
               "T<sub>C</sub> &le; T &lt; T<sub>D</sub>: S<sub>d</sub> = a<sub>g</sub> S &eta; F<sub>o</sub> T<sub>C</sub>/T<br>"
               "T<sub>D</sub> &le; T: S<sub>d</sub> = a<sub>g</sub> S &eta; F<sub>o</sub> T<sub>C</sub> T<sub>D</sub>/T<sup>2</sup><br>"
               "S = S<sub>S</sub> S<sub>T</sub>, &eta; = 1/q, T<sub>C</sub> = C<sub>C</sub> T<sub>C</sub>*, "
               "T<sub>B</sub> = T<sub>C</sub>/3, T<sub>D</sub> = 4 a<sub>g</sub> + 1.6<br>"
               "S<sub>d</sub> &ge; 0.2 a<sub>g</sub> (SLV, SLC)";
    case 2:
        // At T = 0 the bracket is 1, giving ag S, and at TB it becomes 2.5/q. With q = 2.5 the
        // spectrum is therefore flat up to TC.
        return "<b>OPCM 3274</b><br>"
               "0 &le; T &lt; T<sub>B</sub>: S<sub>d</sub> = a<sub>g</sub> S [1 + T/T<sub>B</sub> (2.5/q - 1)]<br>"
               "T<sub>B</sub> &le; T &lt; T<sub>C</sub>: S<sub>d</sub> = a<sub>g</sub> S 2.5/q<br>"
               "T<sub>C</sub> &le; T &lt; T<sub>D</sub>: S<sub>d</sub> = a<sub>g</sub> S 2.5/q T<sub>C</sub>/T<br>"
               "T<sub>D</sub> &le; T: S<sub>d</sub> = a<sub>g</sub> S 2.5/q T<sub>C</sub> T<sub>D</sub>/T<sup>2</sup><br>"
               "S<sub>d</sub> &ge; 0.2 a<sub>g</sub> (SLU); SLD: spettro elastico / 2.5";
    default:
        return "<b>NTC 2008 - componente verticale</b><br>"
               "F<sub>v</sub> = 1.35 F<sub>o</sub> &radic;a<sub>g</sub>, S = S<sub>T</sub>, "
               "T<sub>B</sub> = 0.05 s, T<sub>C</sub> = 0.15 s, T<sub>D</sub> = 1.0 s<br>"
               "0 &le; T &lt; T<sub>B</sub>: S<sub>d</sub> = a<sub>g</sub> S &eta; F<sub>v</sub> "
               "[T/T<sub>B</sub> + (1 - T/T<sub>B</sub>) / (&eta; F<sub>o</sub>)]<br>"
               "T<sub>B</sub> &le; T &lt; T<sub>C</sub>: S<sub>d</sub> = a<sub>g</sub> S &eta; F<sub>v</sub><br>"
               "T<sub>C</sub> &le; T &lt; T<sub>D</sub>: S<sub>d</sub> = a<sub>g</sub> S &eta; F<sub>v</sub> T<sub>C</sub>/T<br>"
               "T<sub>D</sub> &le; T: S<sub>d</sub> = a<sub>g</sub> S &eta; F<sub>v</sub> T<sub>C</sub> T<sub>D</sub>/T<sup>2</sup>";
    }
}

// Keys of the window's controls: Enter runs what the control does on Enter
// (`invio`), then moves to the next control; it never presses a dialog
// default, so no other window opens. The keypad's decimal key types the
// regional separator; a box entered selects its text.
class TastiSpettro : public QObject {
public:
    // Filtering at application level covers every control of the window, including ones added
    // later, without registering each. The window is the parent, so the filter is deleted with it
    // and Qt then drops it from the application.
    TastiSpettro(QWidget* finestra, std::function<void(QWidget*)> invio)
        : QObject(finestra), finestra_(finestra), invio_(std::move(invio)) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        // Every event of the program passes here, so the cheap type test comes first.
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::FocusIn) return false;
        auto* w = qobject_cast<QWidget*>(o);
        // Only the window's own controls: not the list of an open combo box.
        if (!w || w == finestra_ || w->window() != finestra_) return false;
        // The selection is queued because a mouse click gives focus before its press reaches the
        // box, and that press would place the cursor and clear a selection made at once. The event
        // itself goes on to the control.
        if (e->type() == QEvent::FocusIn) {
            if (auto* t = qobject_cast<QLineEdit*>(o)) QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
            return false;
        }
        auto* k = static_cast<QKeyEvent*>(e);
        // Returning true swallows the key, so the box does not also type a plain dot. If the focus
        // is not in a text box, the key goes on as usual.
        if (k->key() == Qt::Key_Period && (k->modifiers() & Qt::KeypadModifier)) {
            if (auto* t = qobject_cast<QLineEdit*>(o)) {
                t->insert(QString(CarattereDecimale()));
                return true;
            }
        }
        // The control's action runs before the focus moves, so the value is applied first.
        // Swallowing the key keeps it from QDialog, which would otherwise press a default button.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (invio_) invio_(w);
            ControlloSuccessivo(finestra_);
            return true;
        }
        return false;
    }

private:
    QWidget* finestra_;
    std::function<void(QWidget*)> invio_;
};

} // namespace

// Builds the controls first, connects them, and then loads the state with FormPronto false, so the
// handlers set off by loading do not compute on half-filled inputs. One recomputation at the end
// draws the first spectrum.
FrmSpettro::FrmSpettro(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Spettro di Risposta "));
    CorniceFissa(*this);

    // Left column: standard, panels, q, points, period box.
    auto* sinistra = new QVBoxLayout;
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Normativa:")));
    cmbNormativa = new QComboBox;
    cmbNormativa->setObjectName(QStringLiteral("cmbNormativa"));
    cmbNormativa->addItems({QStringLiteral("NTC 2008"), QStringLiteral("OPCM 3274")});
    riga->addWidget(cmbNormativa);
    cmdNtcRicerca = new QPushButton(QStringLiteral("Ricerca Sito"));
    cmdNtcRicerca->setObjectName(QStringLiteral("cmdNtcRicerca"));
    riga->addWidget(cmdNtcRicerca);
    sinistra->addLayout(riga);
    // Both panels must exist before they are added below. They share the left column, and
    // CambioNormativa leaves only one of them showing.
    CreaPannelloNTC();
    CreaPannelloOPCM();
    sinistra->addWidget(fraNormativa[0]);
    sinistra->addWidget(fraNormativa[1]);

    auto* q = new QGridLayout;
    lblQ = new QLabel(QStringLiteral("Behaviour Factor q"));
    TxtQ = Casella(QStringLiteral("TxtQ"));
    q->addWidget(lblQ, 0, 0);
    q->addWidget(TxtQ, 0, 1);
    q->addWidget(new QLabel(QStringLiteral("n° of points")), 1, 0);
    txtNpunti = Casella(QStringLiteral("txtNpunti"));
    txtNpunti->setText(QStringLiteral("20"));
    q->addWidget(txtNpunti, 1, 1);
    cmdCalcola = new QPushButton(QStringLiteral("Calculate"));
    cmdCalcola->setObjectName(QStringLiteral("cmdCalcola"));
    q->addWidget(cmdCalcola, 1, 2);
    sinistra->addLayout(q);

    Frame1[0] = new QGroupBox;
    auto* f0 = new QGridLayout(Frame1[0]);
    const char* nomiT[] = {"T", "f", "\u03c9"};
    const char* unitaT[] = {"s", "Hz", "rad/s"};
    for (int i = 0; i < 3; ++i) {
        txtT[i] = Casella(QStringLiteral("txtT%1").arg(i));
        f0->addWidget(new QLabel(QString::fromUtf8(nomiT[i])), i, 0);
        f0->addWidget(txtT[i], i, 1);
        f0->addWidget(new QLabel(QString::fromLatin1(unitaT[i])), i, 2);
        // textEdited reports typing only, not setText. When one of the three boxes rewrites the
        // other two, this handler is therefore not entered again.
        connect(txtT[i], &QLineEdit::textEdited, this, [this, i] { CambioPeriodo(i); });
    }
    txtSd = Casella(QStringLiteral("txtSd"), true);
    f0->addWidget(new QLabel(QStringLiteral("S<sub>d</sub>")), 3, 0);
    f0->addWidget(txtSd, 3, 1);
    f0->addWidget(new QLabel(QStringLiteral("x g")), 3, 2);
    Frame1[1] = new QGroupBox;
    auto* f1 = new QGridLayout(Frame1[1]);
    txtTstar = Casella(QStringLiteral("txtTstar"), true);
    txtDstar = Casella(QStringLiteral("txtDstar"), true);
    txtTstar->setEnabled(false);
    txtDstar->setEnabled(false);
    f1->addWidget(new QLabel(QStringLiteral("T*")), 0, 0);
    f1->addWidget(txtTstar, 0, 1);
    f1->addWidget(new QLabel(QStringLiteral("s")), 0, 2);
    f1->addWidget(new QLabel(QStringLiteral("d*<sub>max</sub>")), 1, 0);
    f1->addWidget(txtDstar, 1, 1);
    f1->addWidget(new QLabel(UnitaLunghezzaLabel(false)), 1, 2);
    sinistra->addWidget(Frame1[0]);
    sinistra->addWidget(Frame1[1]);
    sinistra->addStretch();

    // Right: title, chart or table, buttons.
    auto* destra = new QVBoxLayout;
    auto* titolo = new QHBoxLayout;
    titolo->addWidget(new QLabel(QStringLiteral("Title :")));
    txtTitolo = new QLineEdit;
    txtTitolo->setObjectName(QStringLiteral("txtTitolo"));
    QFont grassetto = txtTitolo->font();
    grassetto.setBold(true);
    txtTitolo->setFont(grassetto);
    titolo->addWidget(txtTitolo, 1);
    cmdTitolo = new QPushButton(QStringLiteral("Create Title"));
    cmdTitolo->setObjectName(QStringLiteral("cmdTitolo"));
    titolo->addWidget(cmdTitolo);
    destra->addLayout(titolo);
    auto* pila = new QStackedLayout;
    // StackAll lets the layout keep several pages visible at once, so what appears is decided by
    // show, hide and raise on the pages and not by a current index.
    pila->setStackingMode(QStackedLayout::StackAll);
    Graph1 = new VistaGrafico(grafico_);
    Graph1->setMinimumSize(530, 385);
    Grid1 = new QTableWidget;
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabEsceDallaGriglia(*Grid1);
    pictFormule = new QLabel;
    pictFormule->setObjectName(QStringLiteral("pictFormule"));
    pictFormule->setToolTip(QStringLiteral("Click to hide"));
    pictFormule->setAutoFillBackground(true);
    pictFormule->setMargin(12);
    pictFormule->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // A QLabel has no click signal, so the dialog watches its mouse presses in eventFilter.
    pictFormule->installEventFilter(this);
    pila->addWidget(Graph1);
    pila->addWidget(Grid1);
    pila->addWidget(pictFormule);
    destra->addLayout(pila, 1);
    auto* pulsanti = new QHBoxLayout;
    cmdClose = new QPushButton(QStringLiteral("Close"));
    cmdValori = new QPushButton(QStringLiteral("Data"));
    cmdFile = new QPushButton(QStringLiteral("Export File"));
    cmdFormule = new QPushButton(QStringLiteral("Formula"));
    for (QPushButton* b : {cmdClose, cmdValori, cmdFile, cmdFormule}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        pulsanti->addWidget(b);
    }
    destra->addLayout(pulsanti);
    auto* tutto = new QHBoxLayout(this);
    tutto->addLayout(sinistra);
    tutto->addLayout(destra, 1);
    ContenutoScorrevole(*this);

    // The dialog owns the filter through its parent, so the pointer need not be kept. Only the NTC
    // boxes have an action on Enter; on other controls Enter just moves on.
    new TastiSpettro(this, [this](QWidget* w) {
        for (int i = 0; i < 8; ++i)
            if (w == txtNTC[i]) InvioNTC(i);
    });

    connect(cmbNormativa, &QComboBox::currentIndexChanged, this, &FrmSpettro::CambioNormativa);
    connect(cmdNtcRicerca, &QPushButton::clicked, this, &FrmSpettro::RicercaSito);
    connect(cmdTitolo, &QPushButton::clicked, this, &FrmSpettro::cmdTitolo_Click);
    connect(cmdCalcola, &QPushButton::clicked, this, &FrmSpettro::RicalcolaSpettro);
    connect(cmdClose, &QPushButton::clicked, this, &FrmSpettro::Chiudi);
    connect(cmdFile, &QPushButton::clicked, this, &FrmSpettro::Esporta);
    connect(cmdFormule, &QPushButton::clicked, this, [this] { MostraFormule(!pictFormule->isVisible()); });
    // Chart and table swap places, starting from the chart because the table is hidden during
    // loading. The caption names the view the next click will bring.
    connect(cmdValori, &QPushButton::clicked, this, [this] {
        Graph1->setVisible(!Graph1->isVisible());
        Grid1->setVisible(!Grid1->isVisible());
        cmdValori->setText(Grid1->isVisible() ? QStringLiteral("Graph") : QStringLiteral("Data"));
    });
    // Applies q while it is typed. An entry that does not read as a positive number is skipped, so
    // the last spectrum stays on screen until the value makes sense.
    connect(TxtQ, &QLineEdit::textEdited, this, [this] {
        if (!FormPronto) return;
        const double v = NumeroDaTesto(TxtQ->text());
        if (v > 0) {
            c_.q = static_cast<float>(v);
            RicalcolaSpettro();
        }
    });

    // Loading.
    FormPronto = false;
    pictFormule->hide();
    StatoModello& s = Stato();
    // Only 0 (NTC 2008) and 1 (OPCM 3274) match an entry of the combo box, so a larger stored
    // value falls back to NTC.
    if (s.NormativaSpettro > 1) s.NormativaSpettro = 0;
    txtTitolo->setText(TitoloSpettroCorrente());
    {
        // The blocker stops the index change from running CambioNormativa. It is called by hand
        // below, because no signal would come if the stored index were already the current one.
        const QSignalBlocker b(cmbNormativa);
        cmbNormativa->setCurrentIndex(s.NormativaSpettro);
    }
    CambioNormativa();
    // The false argument marks the first fill, which also puts the entries in the ground list and
    // leaves FormPronto off.
    ScriveDatiNTC(false);
    c_.iZona = s.ZonaSismica;
    // A stored zone outside 1..4 checks the first button. Zone 3, for example, checks OptZona[2].
    OptZona[c_.iZona >= 1 && c_.iZona <= 4 ? c_.iZona - 1 : 0]->setChecked(true);
    c_.iSuolo = s.CategoriaSuolo;
    // click is used instead of setChecked because the clicked handler loads S, TB, TC and TD and
    // writes their labels. FormPronto is still false, so nothing is computed yet.
    OptSuolo[c_.iSuolo >= 1 && c_.iSuolo <= 3 ? c_.iSuolo - 1 : 0]->click();
    Grid1->hide();
    // A behaviour factor below 1 would raise the spectrum above the elastic one, so 1 is the least
    // value taken from the model.
    if (s.FattoreStruttura < 1) s.FattoreStruttura = 1;
    c_.q = s.FattoreStruttura;
    TxtQ->setText(TestoSingolo(s.FattoreStruttura));
    // The mode is copied once, here. A caller must set the flag in the graph state before it
    // creates the window.
    c_.Verifica.Verif = StatoGraph().Verif;
    c_.Verifica.Tstar = StatoGraph().Tstar;
    c_.Verifica.FyStar = static_cast<float>(StatoGraph().FyStar);
    // In verification mode the period is that of the equivalent oscillator and cannot be edited,
    // so q, the limit state choice and the period box give way to T* and d*.
    if (c_.Verifica.Verif) {
        Frame1[0]->hide();
        Frame1[1]->show();
        lblQ->hide();
        TxtQ->hide();
        optSLU[0]->hide();
        optSLU[1]->hide();
        c_.T = c_.Verifica.Tstar;
        txtTstar->setText(FormattaQuattroCifre(c_.T));
        grafico_.Titolo = QStringLiteral("Oscillatore equivalente");
        grafico_.Asse(1).Titolo = QStringLiteral("d*max");
    } else {
        Frame1[1]->hide();
        Frame1[0]->show();
        // Autovalori holds frequencies only after a natural-frequency or spectral run.
        const Vettore<double>& f = s.Autovalori;
        const bool frequenze = s.TipoAnalisi == 3 || s.TipoAnalisi == 4;
        // The bounds are asked for only once the vector is known to be allocated, and an empty one
        // gives 0. A first frequency of 2.5 Hz starts the box at 1 / 2.5 = 0.4 s.
        const double f1 = frequenze && f.Allocato() && f.UBound() >= f.LBound() ? f(f.LBound()) : 0;
        // Without a natural frequency the box starts at 1 s.
        txtT[0]->setText(FormattaQuattroCifre(f1 > 0 ? 1 / f1 : 1.0));
        // setChecked does not emit clicked, so the visibility of q has to be set separately on the
        // next line.
        optSLU[s.SpettroSLD == 1 ? 1 : 0]->setChecked(true);
        TxtQVisibile(s.SpettroSLD != 1);
    }
    // From here on the handlers may compute. The flag must be raised before the call below, which
    // would otherwise return at once.
    FormPronto = true;
    RicalcolaSpettro();
}

// Builds the NTC panel. The indexes of txtNTC are fixed and do not follow the layout: 0 VR, 1 Ss,
// 2 Cc, 3 h/H, 4 ST, 5 ag, 6 Fo, 7 Tc*. The ground combo stays empty until ScriveDatiNTC(false)
// fills it.
void FrmSpettro::CreaPannelloNTC() {
    fraNormativa[0] = new QGroupBox;
    auto* g = new QGridLayout(fraNormativa[0]);
    for (int i = 0; i < 8; ++i) {
        // Only VR (0) and h/H (3) can be typed; the others show computed results and are
        // read-only.
        txtNTC[i] = Casella(QStringLiteral("txtNTC%1").arg(i), i != 0 && i != 3);
    }
    txtNTC[0]->setToolTip(QStringLiteral("Periodo di riferimento (anni)"));
    txtNTC[1]->setToolTip(QStringLiteral("Coefficiente di amplificazione stratigrafica"));
    txtNTC[2]->setToolTip(QStringLiteral("Coefficiente funzione della categoria di sottosuolo "));
    txtNTC[3]->setToolTip(QStringLiteral("h=quota sito, H=altezza rilievo topografico"));
    txtNTC[4]->setToolTip(QStringLiteral("Coefficiente di amplificazione topografica "));
    cmbStatoLimite = new QComboBox;
    cmbStatoLimite->setObjectName(QStringLiteral("cmbStatoLimite"));
    cmbStatoLimite->addItems({QStringLiteral("SLO"), QStringLiteral("SLD"), QStringLiteral("SLV"), QStringLiteral("SLC")});
    // The placeholder appears at index -1, which means that no limit state has been chosen.
    cmbStatoLimite->setPlaceholderText(QStringLiteral("?"));
    cmbSuolo = new QComboBox;
    cmbSuolo->setObjectName(QStringLiteral("cmbSuolo"));
    cmbSuolo->setToolTip(QStringLiteral("Categoria sottosuolo"));
    cmbTopo = new QComboBox;
    cmbTopo->setObjectName(QStringLiteral("cmbTopo"));
    cmbTopo->addItems({QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")});
    cmbTopo->setPlaceholderText(QStringLiteral("?"));
    cmbTopo->setToolTip(QStringLiteral("Categoria topografica"));
    optOrizzontale = new QRadioButton(QStringLiteral("Orizzontale"));
    optVerticale = new QRadioButton(QStringLiteral("Verticale"));
    optOrizzontale->setObjectName(QStringLiteral("optHoriz2"));
    optVerticale->setObjectName(QStringLiteral("optHoriz3"));
    optOrizzontale->setToolTip(QStringLiteral("Horizontal component"));
    optVerticale->setToolTip(QStringLiteral("Horizontal component"));

    // The row number advances in the call that adds the last widget of a row, so a widget inserted
    // into a row must go before that call.
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("V<sub>R</sub>")), r, 0);
    g->addWidget(txtNTC[0], r, 1);
    g->addWidget(new QLabel(QStringLiteral("Stalo Limite")), r, 2);
    g->addWidget(cmbStatoLimite, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("a<sub>g</sub>")), r, 0);
    g->addWidget(txtNTC[5], r, 1);
    g->addWidget(new QLabel(QStringLiteral("Fo")), r, 2);
    g->addWidget(txtNTC[6], r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Tc*")), r, 0);
    g->addWidget(txtNTC[7], r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Suolo")), r, 0);
    g->addWidget(cmbSuolo, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Ss")), r, 2);
    g->addWidget(txtNTC[1], r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Cc")), r, 2);
    g->addWidget(txtNTC[2], r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Topo")), r, 0);
    g->addWidget(cmbTopo, r, 1);
    g->addWidget(new QLabel(QStringLiteral("h/H")), r, 2);
    g->addWidget(txtNTC[3], r++, 3);
    g->addWidget(new QLabel(QStringLiteral("S<sub>T</sub>")), r, 2);
    g->addWidget(txtNTC[4], r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Comp.")), r, 0);
    g->addWidget(optOrizzontale, r, 1);
    g->addWidget(optVerticale, r++, 2);

    // These signals also fire when code fills the combos, hence the check of FormPronto.
    for (QComboBox* c : {cmbStatoLimite, cmbSuolo, cmbTopo})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (FormPronto) RicalcolaSpettro();
        });
    // The flag is stored before recomputing because the chart title and the formula sheet both
    // read it. An open sheet is refreshed to match the new component.
    connect(optOrizzontale, &QRadioButton::clicked, this, [this] {
        Stato().SpettroVerticale = false;
        if (pictFormule->isVisible()) MostraFormule(true);
        if (FormPronto) RicalcolaSpettro();
    });
    connect(optVerticale, &QRadioButton::clicked, this, [this] {
        Stato().SpettroVerticale = true;
        if (pictFormule->isVisible()) MostraFormule(true);
        if (FormPronto) RicalcolaSpettro();
    });
}

// Builds the OPCM panel. Radio buttons exclude each other within one parent, so the zone and
// ground buttons sit in their own group boxes and the SLU/SLD pair sits directly in the panel.
// That gives three independent choices.
void FrmSpettro::CreaPannelloOPCM() {
    fraNormativa[1] = new QGroupBox;
    auto* v = new QVBoxLayout(fraNormativa[1]);
    auto* zona = new QGroupBox(QStringLiteral("Seismic Zone"));
    auto* lz = new QVBoxLayout(zona);
    const char* zone[] = {"1 ag=0,35g", "2 ag=0,25g", "3 ag=0,15g", "4 ag=0,05g"};
    for (int i = 0; i < 4; ++i) {
        OptZona[i] = new QRadioButton(QString::fromLatin1(zone[i]));
        OptZona[i]->setObjectName(QStringLiteral("OptZona%1").arg(i));
        lz->addWidget(OptZona[i]);
        connect(OptZona[i], &QRadioButton::clicked, this, [this] {
            if (FormPronto) RicalcolaSpettro();
        });
    }
    auto* suolo = new QGroupBox(QStringLiteral("Ground Type"));
    auto* ls = new QGridLayout(suolo);
    const char* suoli[] = {"A", "B,C,E", "D"};
    for (int i = 0; i < 3; ++i) {
        OptSuolo[i] = new QRadioButton(QString::fromLatin1(suoli[i]));
        OptSuolo[i]->setObjectName(QStringLiteral("OptSuolo%1").arg(i));
        ls->addWidget(OptSuolo[i], i, 0);
        // The labels are updated even while FormPronto is false, which is what the click made by
        // the constructor relies on. Button i stands for ground group i + 1, so "D" is group 3.
        connect(OptSuolo[i], &QRadioButton::clicked, this, [this, i] {
            c_.ParametriSuoloOPCM(i + 1);
            const float v[] = {c_.S, c_.TB, c_.TC, c_.TD};
            for (int k = 0; k < 4; ++k) LblSTBCD[k]->setText(TestoSingolo(v[k]));
            if (FormPronto) RicalcolaSpettro();
        });
    }
    const char* nomi[] = {"S  =", "TB=", "TC=", "TD="};
    for (int k = 0; k < 4; ++k) {
        LblSTBCD[k] = new QLabel(QStringLiteral("-"));
        LblSTBCD[k]->setObjectName(QStringLiteral("LblSTBCD%1").arg(k));
        ls->addWidget(new QLabel(QString::fromLatin1(nomi[k])), k, 1);
        ls->addWidget(LblSTBCD[k], k, 2);
    }
    auto* lsd = new QHBoxLayout;
    optSLU[0] = new QRadioButton(QStringLiteral("SLU"));
    optSLU[1] = new QRadioButton(QStringLiteral("SLD"));
    for (int i = 0; i < 2; ++i) {
        optSLU[i]->setObjectName(QStringLiteral("optSLU%1").arg(i));
        lsd->addWidget(optSLU[i]);
        // The SLD spectrum is the elastic one divided by 2.5, as the formula sheet says, so q is
        // hidden for it.
        connect(optSLU[i], &QRadioButton::clicked, this, [this, i] {
            TxtQVisibile(i == 0);
            if (FormPronto) RicalcolaSpettro();
        });
    }
    optSLU[0]->setChecked(true);
    v->addWidget(zona);
    v->addWidget(suolo);
    v->addLayout(lsd);
}

// A press on the formula sheet closes it and goes no further. All other events follow the normal
// QDialog path.
bool FrmSpettro::eventFilter(QObject* o, QEvent* e) {
    if (o == pictFormule && e->type() == QEvent::MouseButtonPress) {
        MostraFormule(false);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void FrmSpettro::TxtQVisibile(bool visibile) {
    TxtQ->setVisible(visibile);
    lblQ->setVisible(visibile);
}

// Moves the boxes into the shared NTC record, has the site and soil values computed, and shows
// them. The steps must keep this order, since the results come from the record just filled.
void FrmSpettro::LeggeDatiNTC() {
    DatiSpettroNTC& d = SpettroNTC();
    d.PeriodoVR = static_cast<float>(NumeroDaTesto(txtNTC[0]->text()));
    d.hSuH = static_cast<float>(NumeroDaTesto(txtNTC[3]->text()));
    // The combo index counts from 0 and the record from 1: SLV is index 2 and is stored as 3. With
    // nothing chosen, -1 becomes 0, the "not chosen" value.
    d.StatoLimite = cmbStatoLimite->currentIndex() + 1;
    d.CategoriaSuoloNTC = cmbSuolo->currentIndex() + 1;
    d.CategoriaTopografica = cmbTopo->currentIndex() + 1;
    CalcolaParametriNTC();
    MostraParametriSito();
    const ValoriNTC& c = CalcoliNTC();
    txtNTC[4]->setText(FormatoTre(c.CoeffST));
    txtNTC[1]->setText(FormatoTre(c.CoeffSs));
    txtNTC[2]->setText(FormatoTre(c.CoeffCc));
    // In verification mode the chart keeps the title of the equivalent oscillator.
    if (!c_.Verifica.Verif)
        grafico_.Titolo = "Spettro di progetto " + NomeStatoLimite() +
                          (Stato().SpettroVerticale ? QStringLiteral(" (verticale)") : QStringLiteral(" (orizzontale)"));
}

// ag, Fo and Tc* depend on both the reference period and the limit state, so the boxes stay blank
// until both are given.
void FrmSpettro::MostraParametriSito() {
    const DatiSpettroNTC& d = SpettroNTC();
    const ValoriNTC& c = CalcoliNTC();
    const bool pieno = d.PeriodoVR > 0 && d.StatoLimite > 0;
    txtNTC[5]->setText(pieno ? FormatoTre(c.agNTC) : QString());
    txtNTC[6]->setText(pieno ? FormatoTre(c.FoNTC) : QString());
    txtNTC[7]->setText(pieno ? FormatoTre(c.TcStarNTC) : QString());
}

// The reverse of LeggeDatiNTC: puts the shared record and its computed values into the boxes. With
// 'pronto' false it also rebuilds the ground list, as needed on the first fill.
void FrmSpettro::ScriveDatiNTC(bool pronto) {
    const DatiSpettroNTC& d = SpettroNTC();
    const ValoriNTC& c = CalcoliNTC();
    const bool eraPronto = FormPronto;
    FormPronto = false; // the combos' changes must not recompute while they are filled
    if (!pronto) {
        cmbSuolo->clear();
        cmbSuolo->setPlaceholderText(QStringLiteral("?"));
        cmbSuolo->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                            QStringLiteral("E")});
    }
    txtNTC[0]->setText(TestoSingolo(d.PeriodoVR));
    txtNTC[3]->setText(TestoSingolo(d.hSuH));
    txtNTC[4]->setText(FormatoTre(c.CoeffST));
    txtNTC[1]->setText(FormatoTre(c.CoeffSs));
    txtNTC[2]->setText(FormatoTre(c.CoeffCc));
    // A value outside the list selects -1 and shows "?", so a missing choice is not mistaken for
    // the first entry.
    cmbStatoLimite->setCurrentIndex(d.StatoLimite >= 1 && d.StatoLimite <= 4 ? d.StatoLimite - 1 : -1);
    cmbSuolo->setCurrentIndex(d.CategoriaSuoloNTC >= 1 && d.CategoriaSuoloNTC <= 5 ? d.CategoriaSuoloNTC - 1 : -1);
    cmbTopo->setCurrentIndex(d.CategoriaTopografica >= 1 && d.CategoriaTopografica <= 4 ? d.CategoriaTopografica - 1 : -1);
    txtNTC[5]->setText(FormatoTre(c.agNTC));
    txtNTC[6]->setText(FormatoTre(c.FoNTC));
    txtNTC[7]->setText(FormatoTre(c.TcStarNTC));
    ImpostaComponente();
    // The flag comes back on only if it was on at entry and this is not the first fill, so the
    // constructor stays in its loading phase.
    FormPronto = eraPronto && pronto;
}

// Checks the button that matches the stored component. setChecked emits no clicked signal, so this
// causes no recomputation. Under OPCM the NTC buttons are left alone.
void FrmSpettro::ImpostaComponente() {
    if (Stato().NormativaSpettro != 0) return;
    (Stato().SpettroVerticale ? optVerticale : optOrizzontale)->setChecked(true);
}

// Reads all inputs for whichever standard is active, without computing the table. On false the
// point count was below 1: the standard's own inputs are already stored by then, but the period, q
// and title are not.
bool FrmSpettro::LeggeDatiOPCM() {
    StatoModello& s = Stato();
    if (s.NormativaSpettro == 1) {
        for (int i = 0; i < 4; ++i)
            if (OptZona[i]->isChecked()) {
                c_.iZona = i + 1;
                break;
            }
        for (int i = 0; i < 3; ++i)
            if (OptSuolo[i]->isChecked()) {
                c_.iSuolo = i + 1;
                break;
            }
        // The ground parameters are loaded again on each read because the NTC branch writes its
        // own periods into the same TB, TC and TD. Without this, a switch from NTC to OPCM would
        // keep the NTC periods.
        c_.ParametriSuoloOPCM(c_.iSuolo);
        s.SpettroSLD = optSLU[1]->isChecked() ? 1 : 0;
        if (!c_.Verifica.Verif)
            grafico_.Titolo = s.SpettroSLD == 1 ? QStringLiteral("Spettro di progetto SLD")
                                                : QStringLiteral("Spettro di progetto SLU");
        c_.AccelerazioneZonaOPCM(c_.iZona);
    } else {
        LeggeDatiNTC();
        // The corner periods depend on the site and soil values, so this must follow LeggeDatiNTC.
        PeriodiSpettroNTC(c_.TB, c_.TC, c_.TD);
    }
    const int punti = CalcoloSpettro::LeggeNumeroPunti(txtNpunti->text());
    if (punti < 1) return false;
    // The grid's point count stays apart from the table's row count: reading
    // the inputs again for a title must not cut the table being exported.
    puntiGriglia_ = punti;
    // In verification mode c_.T already holds T*, and the hidden period box must not replace it.
    if (!c_.Verifica.Verif) c_.T = static_cast<float>(NumeroDaTesto(txtT[0]->text()));
    c_.q = ControllaFattoreStruttura(TxtQ->text());
    ImpostaTitoloSpettro(txtTitolo->text());
    return true;
}

// Reads the inputs and then computes the table from them. False leaves the previous table in
// place, and callers stop there.
bool FrmSpettro::LeggeDatiSpettro() {
    if (!LeggeDatiOPCM()) return false;
    c_.CalcolaTabellaSpettro(puntiGriglia_);
    return true;
}

// Shows the current table in the grid and the chart without recomputing it. The chart takes pairs
// of columns, x then y: 1-2 the curve, 3-4 TB, 5-6 TC, 7-8 TD, 9-10 the chosen period.
void FrmSpettro::DisegnaSpettro() {
    const int n = c_.nPunti;
    Grid1->clear();
    Grid1->setColumnCount(2);
    Grid1->setRowCount(n);
    Grid1->setHorizontalHeaderLabels(
        {QStringLiteral("T"), c_.Verifica.Verif ? QStringLiteral("d*max") : QStringLiteral("Sd")});
    for (int i = 1; i <= n; ++i) {
        Grid1->setVerticalHeaderItem(i - 1, new QTableWidgetItem(QString::number(i)));
        Grid1->setItem(i - 1, 0, new QTableWidgetItem(FormatoCifreSignificative(3, c_.Periodi(i))));
        Grid1->setItem(i - 1, 1, new QTableWidgetItem(FormatoCifreSignificative(3, c_.ValoriSpettro(i))));
    }
    // The markers must use the same function as the curve, or their tops would not touch it.
    auto valore = [this](float T) { return c_.Verifica.Verif ? c_.SpettroSpostamento(T) : c_.SpettroProgetto(T); };
    grafico_.ImpostaDimensioni(n, 10);
    const float marcatori[] = {c_.TB, c_.TC, c_.TD, c_.T};
    for (int i = 1; i <= n; ++i) {
        grafico_.ImpostaValore(i, 1, c_.Periodi(i));
        grafico_.ImpostaValore(i, 2, c_.ValoriSpettro(i));
        // Each marker is a vertical line: row 1 is the foot at height 0, and the other rows all
        // repeat the point on the curve. For TC, k = 1 gives columns 5 and 6.
        for (int k = 0; k < 4; ++k) {
            grafico_.ImpostaValore(i, 3 + 2 * k, marcatori[k]);
            grafico_.ImpostaValore(i, 4 + 2 * k, i == 1 ? 0.0 : valore(marcatori[k]));
        }
    }
    // Moves the last point of the chosen period's marker to x = 0 at the same height. The line
    // then goes up from T to the curve and across to the vertical axis, where the value can be
    // read.
    grafico_.ImpostaValore(n, 9, 0.0);
    StileSerie(1, grafico_, 255, 0, 0, 10, 0);
    // A series is named by its x column, so the corner periods are 3, 5 and 7 and share one style.
    for (int k : {3, 5, 7}) StileSerie(k, grafico_, 0, 255, 255, 9, 0);
    StileSerie(9, grafico_, 0, 0, 255, 9, 150);
    Graph1->Aggiorna();
}

// The common path after a change of input. With unusable inputs the old table and chart stay as
// they are.
void FrmSpettro::RicalcolaSpettro() {
    if (!FormPronto) return;
    if (!LeggeDatiSpettro()) return;
    DisegnaSpettro();
    // Comes last because the value shown for the period depends on the parameters just read.
    CambioPeriodo(0);
}

// Updates the result for the chosen period after box i was edited. In verification mode the period
// is fixed, so only the displacement is refreshed.
void FrmSpettro::CambioPeriodo(int i) {
    if (!FormPronto) return;
    if (c_.Verifica.Verif) {
        txtDstar->setText(FormatoLunghezza(c_.SpettroSpostamento(c_.T), -1));
        return;
    }
    // Handlers that check the flag stay quiet while the other boxes are rewritten and the chart is
    // redrawn.
    FormPronto = false;
    AggiornaPeriodo(i);
    txtSd->setText(FormattaQuattroCifre(c_.SpettroProgetto(c_.T)));
    FormPronto = true;
}

void FrmSpettro::AggiornaPeriodo(int i) {
    float v = static_cast<float>(NumeroDaTesto(txtT[i]->text()));
    if (v < 0) return;
    // Zero would divide by zero below, so the least value is 0.0001. A period of 0 is thus treated
    // as 0.0001 s, or 10000 Hz.
    if (v < 0.0001f) v = 0.0001f;
    double f = 0;
    if (i == 0) {
        c_.T = v;
        f = 1.0 / v;
        txtT[1]->setText(FormattaQuattroCifre(f));
        txtT[2]->setText(FormattaQuattroCifre(2 * PiGreco * f));
    } else if (i == 1) {
        f = v;
        c_.T = static_cast<float>(1 / f);
        txtT[0]->setText(FormattaQuattroCifre(c_.T));
        txtT[2]->setText(FormattaQuattroCifre(2 * PiGreco * f));
    } else {
        // Angular frequency to frequency by 2 pi: 12.566 rad/s gives about 2 Hz, hence T = 0.5 s.
        f = v / 6.28318530717958;
        c_.T = static_cast<float>(1 / f);
        txtT[1]->setText(FormattaQuattroCifre(f));
        txtT[0]->setText(FormattaQuattroCifre(c_.T));
    }
    // The marker of the chosen period has to move with T. The curve itself does not depend on T,
    // so drawing again is enough once a table exists.
    if (c_.nPunti > 0) DisegnaSpettro();
}

// Composes a title from the current inputs and returns it without storing it. The inputs are read
// first so the text matches the boxes; the table is not recomputed.
QString FrmSpettro::TitoloSpettro() {
    LeggeDatiOPCM();
    // OPCM 3274 has no vertical form here: a vertical flag left by NTC 2008 must not label it.
    if (Stato().NormativaSpettro != 0) return QStringLiteral("Horizontal-") + c_.TitoloSpettroOPCM();
    const QString prefisso = Stato().SpettroVerticale ? QStringLiteral("Vertical-") : QStringLiteral("Horizontal-");
    // A choice not yet made appears as "?" in the title, as it does in the combo box.
    const QString sl = cmbStatoLimite->currentIndex() >= 0 ? cmbStatoLimite->currentText() : QStringLiteral("?");
    const QString suolo = cmbSuolo->currentIndex() >= 0 ? cmbSuolo->currentText() : QStringLiteral("?");
    const QString topo = cmbTopo->currentIndex() >= 0 ? cmbTopo->currentText() : QStringLiteral("?");
    return prefisso + TitoloSpettroNTC(sl, suolo, topo);
}

// The box is filled from the stored title, so it shows what was really kept.
void FrmSpettro::cmdTitolo_Click() {
    ImpostaTitoloSpettro(TitoloSpettro());
    txtTitolo->setText(TitoloSpettroCorrente());
}

// Runs when Enter is pressed in an NTC box. VR and h/H have no handler for typing, so Enter is
// what applies them directly.
void FrmSpettro::InvioNTC(int i) {
    // The site cannot lie above the top of the relief, so h/H is limited to 1: an entry of 1.4
    // becomes 1.
    if (i == 3 && NumeroDaTesto(txtNTC[3]->text()) > 1) txtNTC[3]->setText(QStringLiteral("1"));
    if (FormPronto) RicalcolaSpettro();
}

// Switches the visible panel to the chosen standard. The constructor calls it too, with FormPronto
// false, just to set up the panels.
void FrmSpettro::CambioNormativa() {
    StatoModello& s = Stato();
    const int i = cmbNormativa->currentIndex();
    // The title describes the old standard, so a real change discards it. At loading the index
    // equals the stored value and the title survives.
    if (i != s.NormativaSpettro) {
        s.NormativaSpettro = i;
        ImpostaTitoloSpettro(QString());
        txtTitolo->clear();
    }
    const bool opcm = s.NormativaSpettro == 1;
    fraNormativa[0]->setVisible(!opcm);
    cmdNtcRicerca->setVisible(!opcm);
    fraNormativa[1]->setVisible(opcm);
    ImpostaComponente();
    if (pictFormule->isVisible()) MostraFormule(true);
    if (c_.Verifica.Verif) grafico_.Titolo = QStringLiteral("Oscillatore equivalente");
    if (FormPronto) RicalcolaSpettro();
}

void FrmSpettro::RicercaSito() {
    FrmSpettroNTC ricerca(this);
    // Either way the outcome is read from the dialog's own result code, so the hook and the modal
    // run are treated alike.
    if (AperturaRicercaSito) AperturaRicercaSito(ricerca);
    else ricerca.exec();
    if (ricerca.result() == QDialog::Accepted) cmdTitolo_Click();
    // The boxes are rewritten from the shared record before being read again; otherwise
    // LeggeDatiNTC would put their older contents back into it.
    ScriveDatiNTC(FormPronto);
    LeggeDatiNTC();
    RicalcolaSpettro();
}

// Shows or hides the formula sheet over the chart. Calling it with true while the sheet is open
// just refreshes the text, which the standard and component handlers use.
void FrmSpettro::MostraFormule(bool mostra) {
    if (!mostra) {
        pictFormule->hide();
        Graph1->show();
        return;
    }
    // Standard 0 gives sheet 1 and standard 1 gives sheet 2. The vertical sheet replaces only the
    // first, so a vertical flag left on does not affect OPCM.
    int k = Stato().NormativaSpettro + 1;
    if (k == 1 && Stato().SpettroVerticale) k = 3;
    pictFormule->setText(QString::fromUtf8(Formula(k)));
    pictFormule->show();
    pictFormule->raise();
}

// Recomputes before saving, so the file holds the spectrum of the inputs now on screen. With an
// invalid point count no file dialog opens. An empty title is composed first.
void FrmSpettro::Esporta() {
    if (!LeggeDatiSpettro()) return;
    DisegnaSpettro();
    if (TitoloSpettroCorrente().isEmpty()) {
        ImpostaTitoloSpettro(TitoloSpettro());
        txtTitolo->setText(TitoloSpettroCorrente());
    }
    // A title holds "/" (h/H) and dots: the proposed name must keep it whole.
    NomeFileSpettro = NomeFileDaTitolo(TitoloSpettro(), QStringLiteral("Srf"));
    // The working folder is remembered here and put back after the save, so choosing another
    // folder for the export does not change it for the rest of the program.
    const QString cartella = CartellaLavoro();
    dialogo_ = DialogoComune();
    FileApreSalva(2, QStringLiteral("Spectral Response"), NomeFileSpettro, QStringLiteral("Srf"), dialogo_, *this,
                  QString());
    CartellaLavoro() = cartella;
}

// Writes the table and the stored title to the file. This window only saves: an operation other
// than "S" gives a message and leaves the file untouched.
void FrmSpettro::FileLeggeScrive(FileDati& file, const QString& Ist) {
    if (Ist != QLatin1String("S")) {
        MsgBox(QStringLiteral("Ist <> S"));
        return;
    }
    file.Scrivi(c_.FileSpettro(TitoloSpettroCorrente()));
}

void FrmSpettro::ImpostaCaption(const QString& caption) { setWindowTitle(caption); }

// Hands the spectrum to the model and closes. In verification mode there is nothing to hand over
// and the window just closes.
void FrmSpettro::Chiudi() {
    if (!c_.Verifica.Verif) {
        // With an invalid point count the window stays open and the model keeps its earlier table.
        if (!LeggeDatiSpettro()) return;
        DisegnaSpettro();
        if (TitoloSpettroCorrente().isEmpty()) {
            ImpostaTitoloSpettro(TitoloSpettro());
            txtTitolo->setText(TitoloSpettroCorrente());
        }
        StatoModello& s = Stato();
        // Element 2 is written next, so the array must reach at least 3. The preserving resize
        // keeps titles already stored.
        if (!s.TitoliSpettro.Allocato() || s.TitoliSpettro.UBound() < 3) s.TitoliSpettro.ReDimPreserve(1, 3);
        s.TitoliSpettro(2) = QStringLiteral("Period Sd");
        s.nSpettro = c_.nPunti;
        // Row 0 and column 0 are allocated but not filled here: point i is in row i, with the
        // period in column 1 and the value in column 2.
        s.TabellaSpettro.ReDim(0, s.nSpettro, 0, 2);
        for (int i = 1; i <= s.nSpettro; ++i) {
            s.TabellaSpettro(i, 1) = c_.Periodi(i);
            s.TabellaSpettro(i, 2) = c_.ValoriSpettro(i);
        }
        // Set only once the whole table is in the model. Consegnato reports it to the caller,
        // which cannot tell otherwise whether a new spectrum exists.
        consegnato_ = true;
    }
    accept();
}

// QDialog passes through here on accept and on reject, so zone, ground, q and period are kept even
// when the window is dismissed without handing over a table.
void FrmSpettro::done(int esito) {
    StatoModello& s = Stato();
    s.ZonaSismica = c_.iZona;
    s.CategoriaSuolo = c_.iSuolo;
    s.FattoreStruttura = c_.q;
    s.PeriodoSpettro = c_.T;
    // The verification needs the corner period that belongs to T*; outside that mode the graph
    // state is left unchanged.
    if (c_.Verifica.Verif) StatoGraph().TCTstar = c_.TC;
    QDialog::done(esito);
}

namespace {

// Gives the verification code access to the spectrum, either as a direct computation or through
// the window.
class SpettroVerificaNTC : public ServizioSpettroVerifica {
public:
    // Works on a fresh calculator loaded from the shared state, so it needs no open window and
    // disturbs none. TC and Se are results returned through the references.
    void SpettroSpostPOEsterno(float Tstar, float& TC, float& Se) override {
        CalcoloSpettro c;
        c.Verifica.Verif = StatoGraph().Verif;
        c.Verifica.Tstar = StatoGraph().Tstar;
        c.Verifica.FyStar = static_cast<float>(StatoGraph().FyStar);
        c.q = Stato().FattoreStruttura;
        c.SpettroSpostPOEsterno(Tstar, TC, Se);
    }
    // The mode flag is left as the caller set it, so the window opens in verification mode if that
    // is on.
    void MostraFinestraSpettro(QWidget* proprietario) override {
        FrmSpettro f(proprietario);
        f.exec();
    }
};

} // namespace

void InstallaSpettroVerifica() {
    // Static, so the pointer handed over stays valid until the program ends.
    static SpettroVerificaNTC servizio;
    InstallaServizioSpettro(&servizio);
    InstallaFinestraSpettro([](QWidget* proprietario) -> std::optional<QString> {
        // This entry point is for the ordinary design spectrum. The flag must be cleared before
        // the window is built, because its constructor copies it.
        StatoGraph().Verif = false;
        FrmSpettro f(proprietario);
        f.exec();
        // Closing without a handover returns no value, which keeps it apart from a delivered
        // spectrum whose title happens to be empty.
        if (!f.Consegnato()) return std::nullopt;
        return TitoloSpettroCorrente();
    });
}

} // namespace brumak
