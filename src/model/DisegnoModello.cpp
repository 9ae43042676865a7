/*
 * Fits the model to a screen, printer or DXF/DWG target and redraws it layer by layer.
 * PltInizializza sets the window for the target named in Uscita; PlottaBrumak then runs Disegna,
 * which derives the symbol sizes first because the layers after it use them. The load layers take
 * their load case from the shared state, so Disegna sets it before calling them. Masses and loads
 * catch their own errors, so a failure there is reported and the later layers are still drawn.
 * Notices raised while drawing are queued and shown once the pass is over.
 */
#include "model/DisegnoModello.h"

#include "common/Errori.h"
#include "common/Messaggi.h"
#include "common/Shell.h"
#include "graphics/Disegno.h"
#include "graphics/Plottaggio.h"
#include "model/FinestreModello.h"
#include "model/GruppoElementi.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "model/VisualizzaModello.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace brumak {

namespace {

bool PremutoSx(const char* chiave) { return PulsantePremuto(QStringLiteral("ToolbarSx"), QString::fromLatin1(chiave)); }

bool SchermoOStampante(const QString& u) { return u == QLatin1String("VIDEO") || u == QLatin1String("STAMPANTE"); }

bool Attivo(const QVariant& v) { return v.isValid() && v.toDouble() != 0; }

// The window's circles filled while it lives; the fill style in force before
// comes back after it (the fill colour stays).
class DischiPieni {
public:
    explicit DischiPieni(SuperficieDisegno* finestra) : finestra_(finestra) {
        if (!finestra_) return;
        prima_ = finestra_->FillStyle;
        finestra_->FillStyle = RiempimentoPieno;
    }
    ~DischiPieni() {
        if (finestra_) finestra_->FillStyle = prima_;
    }
    DischiPieni(const DischiPieni&) = delete;
    DischiPieni& operator=(const DischiPieni&) = delete;

private:
    SuperficieDisegno* finestra_;
    int prima_ = RiempimentoTrasparente;
};

} // namespace

// A numbered error shows its own number, and its own text unless that is empty; an index error is
// shown as 9 with a fixed text. Whatever is neither keeps number 5 and the text of what().
void DisegnoModello::ErrorePlottaggio(const QString& nome, const std::exception& e) {
    int numero = 5;
    QString descrizione = QString::fromStdString(e.what());
    if (const auto* n = dynamic_cast<const ErroreNumerato*>(&e)) {
        numero = n->Numero();
        if (!n->Testo().isEmpty()) descrizione = n->Testo();
    } else if (dynamic_cast<const IndiceFuoriLimiti*>(&e)) {
        numero = 9;
        descrizione = QStringLiteral("Subscript out of range");
    }
    MsgBox(QStringLiteral("Errore ") + QString::number(numero) + QStringLiteral(" \"") + descrizione +
               QStringLiteral("\"\nSub ") + nome + QStringLiteral(". Controllare i dati"),
           vbQuestion);
}

void DisegnoModello::ScalePossibiliFissa(int& nScalePossibili, Vettore<double>& ScalePossibili,
                                         double& Arrotondamento) {
    nScalePossibili = 4;
    ScalePossibili = Vettore<double>{1, 2, 5, 10};
    Arrotondamento = 0.1;
}

void DisegnoModello::ZoomF3() {
    PltInizializza();
    if (Pulisci) Pulisci();
    PlottaBrumak();
}

void DisegnoModello::PlottaInOggetto(const QString& Uscita_) {
    // The destructor runs whether the drawing below returns or throws. Uscita goes back to VIDEO
    // before the fit, because PltInizializza reads it to choose the target. Nothing may escape the
    // catch: an exception leaving a destructor would end the program.
    struct TornaAlloSchermo {
        DisegnoModello& d;
        ~TornaAlloSchermo() {
            d.Uscita = QStringLiteral("VIDEO");
            try {
                d.PltInizializza();
                d.PlottaBrumak();
            } catch (...) {
                // The screen keeps what it had; the failure was reported by the other target.
            }
        }
    } guardia{*this};
    Uscita = Uscita_;
    PltInizializza();
    PlottaBrumak();
}

void DisegnoModello::PltInizializza() {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    ListaNodi().MaxMin(x1, x2, y1, y2);
    xMin = static_cast<float>(x1);
    xMax = static_cast<float>(x2);
    yMin = static_cast<float>(y1);
    yMax = static_cast<float>(y2);
    if (Uscita == QLatin1String("STAMPANTE"))
        if (SuperficieDisegno* p = StampanteCorrente()) p->Font = QFont(QStringLiteral("Times New Roman"), 8);
    auto& plt = PlottaggioCorrente();
    if (SchermoOStampante(Uscita)) plt.EstremiFinestra(0.1f, 0.1f, 0.9f, 0.9f);
    plt.Inizializza(xMin, xMax, yMin, yMax, Uscita, MiaForm, 1, true, 0);
}

// A single node has no extent to fit, so the window becomes 20 by 20 units centred on it: a node
// at (5, 3) gives x from -5 to 15 and y from -7 to 13. The members xMin to yMax keep their former
// values.
void DisegnoModello::SettaScalaPrimoPunto(double x, double y) {
    auto& plt = PlottaggioCorrente();
    plt.EstremiFinestra(0.1f, 0.1f, 0.9f, 0.9f);
    plt.Inizializza(static_cast<float>(x - 10), static_cast<float>(x + 10), static_cast<float>(y - 10),
                    static_cast<float>(y + 10), QStringLiteral("VIDEO"), MiaForm, 1, true, 0);
    DimensionaTestoPuntoFreccia();
}

// Without a surface the result is 0 on screen and printer, and callers that divide by it must
// handle that: PlottaForzeNodali takes 1 instead, PlottaCarichiElementi draws nothing.
double DisegnoModello::DimWin() const {
    if (SchermoOStampante(Uscita)) {
        if (!MiaForm) return 0;
        const double w = MiaForm->ScaleWidth(), h = MiaForm->ScaleHeight();
        return std::sqrt(w * w + h * h);
    }
    return Stato().DimensioneModello;
}

// R is the length from which text, arrow and symbol sizes are all divided. On screen it follows
// the surface's scale, so the text height is 2.8 times UnitaPerMillimetro whatever the model's
// size. On the other targets it follows the model: a size of 15 gives R = 10 and a text height of
// 0.2.
void DisegnoModello::DimensionaTestoPuntoFreccia() {
    auto& s = Stato();
    double R = 0;
    if (Uscita == QLatin1String("VIDEO")) {
        R = (MiaForm ? UnitaPerMillimetro(*MiaForm) : 0) * 2.8 * 50;
        s.OffsetTestoX = s.OffsetTestoY = 0;
    } else {
        R = s.DimensioneModello / 1.5;
        s.OffsetTestoX = s.OffsetTestoY = 0;
    }
    s.AltezzaTesto = static_cast<float>(R / 50);
    DimensioneFreccia = static_cast<float>(R / 66);
    s.DimensioneSimbolo = static_cast<float>(R / 150);
    // For these two targets the text is shifted from its point by one height in x and one and a
    // half downwards: a height of 0.2 gives 0.2 and -0.3.
    if (Uscita == QLatin1String("DXF") || Uscita == QLatin1String("DWG")) {
        s.OffsetTestoX = s.AltezzaTesto;
        s.OffsetTestoY = -1.5f * s.AltezzaTesto;
    }
    ImpostaTestoScalato(false);
}

// Returning 0 switches the loads off, since both load layers stop at once on case 0. Types 3 and 4
// have a case only when PDeltaFrequenze is 1. Types 5 to 8 also give 0 here; Disegna handles them
// with a pair of cases.
int DisegnoModello::LoadCaseCorrente() const {
    const auto& s = Stato();
    switch (s.TipoAnalisi) {
    case 0: return s.iLoadCase;
    case 1: return s.iLoadCaseBuckling;
    case 2: return s.iLoadCaseSecondoOrdine;
    case 3:
    case 4: return s.PDeltaFrequenze == 1 ? s.iLoadCasePDeltaFrequenze : 0;
    default: return 0;
    }
}

namespace {

// Holds a flag true for a scope and clears it even when an exception leaves, otherwise one failed
// redraw would block the later ones. It sets false rather than the earlier value, so it may be
// made only while the flag is clear; both users test that first.
class Bandiera {
public:
    explicit Bandiera(bool& b) : b_(b) { b_ = true; }
    ~Bandiera() { b_ = false; }
    Bandiera(const Bandiera&) = delete;
    Bandiera& operator=(const Bandiera&) = delete;

private:
    bool& b_;
};

} // namespace

void DisegnoModello::PlottaBrumak() {
    if (!Stato().DisegnoPronto) return;
    // A request arriving during a pass only leaves a mark and returns; the running call then makes
    // another pass. Several requests within one pass cost a single extra one.
    if (inCorso_) {
        ridisegna_ = true;
        return;
    }
    // The notices of every pass are kept: what an element told once in a
    // first pass it does not tell again in the next.
    std::vector<Avviso> nuovi;
    do {
        // Cleared before drawing, not after, so that a request made during this pass is still set
        // when the loop tests it.
        ridisegna_ = false;
        Bandiera inCorso(inCorso_);
        NotiziePerDopo notizie([&](const QString& t, int stile, const QString& titolo) {
            nuovi.push_back({t, stile, titolo});
        });
        Disegna();
    } while (ridisegna_);
    Rinvia(nuovi);
    if (MessaggiSubito) MostraMessaggiRinviati();
}

// Notices are compared by text alone, so the same text with another style or title counts as a
// repeat. Entries added by this loop are searched too, which also removes repeats within one
// batch.
void DisegnoModello::Rinvia(const std::vector<Avviso>& nuovi) {
    // A notice already waiting, or on screen, is not told twice.
    for (const auto& a : nuovi) {
        if (mostrando_ && a.testo == inMostra_) continue;
        const bool presente = std::any_of(rinviati_.begin(), rinviati_.end(),
                                          [&](const Avviso& r) { return r.testo == a.testo; });
        if (!presente) rinviati_.push_back(a);
    }
}

void DisegnoModello::MostraMessaggiRinviati() {
    if (mostrando_) return;
    Bandiera mostrando(mostrando_);
    while (!rinviati_.empty()) {
        // The notice is copied and taken off the queue before its box opens: the box runs the
        // event loop, and a redraw from there may add to the queue and move its contents. What is
        // added meanwhile is shown by this same loop.
        const Avviso a = rinviati_.front();
        rinviati_.erase(rinviati_.begin());
        inMostra_ = a.testo;
        MsgBox(a.testo, a.stile, a.titolo);
    }
    inMostra_.clear();
}

void DisegnoModello::Disegna() {
    auto& s = Stato();
    ++nPlottaggi;
    // Every element and node reads the toolbar: the shell is asked once a button.
    MemoriaPulsanti pulsanti;
    try {
        ApplicaGruppi();
        // Pulisci acts on the screen surface, so a drawing for another target leaves it alone. An
        // empty model stops just after this, which leaves the screen blank.
        if (Pulisci && Uscita == QLatin1String("VIDEO")) Pulisci();
        const auto& nodi = ListaNodi();
        const auto& elementi = ListaElementi();
        if (nodi.Count() == 0 && elementi.Count() == 0) return;
        DimensionaTestoPuntoFreccia();
        PlottaMasseNodali();
        ImpostaSpessore(2);
        for (const auto& el : elementi) {
            el->PlottaElemento();
            el->PlottaEndRel();
            // Lives for one turn of the loop, so only the hinges are filled and the next element
            // is drawn in the earlier style.
            DischiPieni pieni(MiaForm);
            el->PlottaHinges();
        }
        for (const auto& n : nodi) {
            n->PlottaNodo(false, 0);
            n->PlottaVincoli(DimensioneFreccia, false, 0);
        }
        {
            GuardiaLoadCase guardia;
            // These analyses use two load cases, drawn one over the other by changing s.iLoadCase
            // between the calls. If either is 0, its calls draw nothing.
            if (s.TipoAnalisi >= 5 && s.TipoAnalisi <= 8) {
                int secondo = 0;
                const int primo = LoadCasesAnalisiDrain(secondo);
                s.iLoadCase = primo;
                PlottaCarichiElementi();
                PlottaForzeNodali();
                s.iLoadCase = secondo;
                PlottaCarichiElementi();
                PlottaForzeNodali();
            } else {
                s.iLoadCase = LoadCaseCorrente();
                PlottaForzeNodali();
                PlottaCarichiElementi();
            }
        }
        const bool risultati = RisultatiAttivi();
        if (risultati && Attivo(s.ScalaDeformataImp(2))) PltDeformata();
        // Diagrams need results, the Beam button and an analysis type other than 3; each of M, N
        // and T then has its own switch. The deformed shape above depends only on results and its
        // own setting.
        if (risultati && PremutoSx("Beam") && s.TipoAnalisi != 3) {
            if (Attivo(s.ImpostazioniDiagrammi(1))) ListaElementi().PltMNT(QStringLiteral("M"));
            if (Attivo(s.ImpostazioniDiagrammi(2))) ListaElementi().PltMNT(QStringLiteral("N"));
            if (Attivo(s.ImpostazioniDiagrammi(3))) ListaElementi().PltMNT(QStringLiteral("T"));
        }
        if (AggiornaStatusBar) AggiornaStatusBar();
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Errore in PlottaBrumak"), vbCritical);
    }
}

// The search starts from 0, so negative masses never count, and a result of 0 tells
// PlottaMasseNodali that there is nothing to draw.
double DisegnoModello::MaxMassaNodale() const {
    double m = 0;
    for (const auto& n : ListaNodi()) {
        if (n->MassX > m) m = n->MassX;
        if (n->MassY > m) m = n->MassY;
    }
    return m;
}

// Forces and moments have different units, so their largest absolute values are kept apart: the
// force is returned and the moment goes into Mmax, which is reset first.
double DisegnoModello::MaxForzaNodale(double& Mmax) const {
    double f = 0;
    Mmax = 0;
    for (const auto& n : ListaNodi()) {
        if (std::abs(n->Fx()) > f) f = std::abs(n->Fx());
        if (std::abs(n->Fy()) > f) f = std::abs(n->Fy());
        if (std::abs(n->M()) > Mmax) Mmax = std::abs(n->M());
    }
    return f;
}

double DisegnoModello::MaxCaricoTrapezio(double& Tmax) const {
    double q = 0;
    Tmax = 0;
    for (const auto& el : ListaElementi()) {
        for (int i = 1; i <= 4; ++i)
            if (std::abs(el->qEle(i)) > q) q = std::abs(el->qEle(i));
        for (int i = 1; i <= 2; ++i)
            if (std::abs(el->Temperatura(i)) > Tmax) Tmax = std::abs(el->Temperatura(i));
    }
    return q;
}

void DisegnoModello::PlottaMasseNodali() {
    try {
        if (!PremutoSx("NdAttrib")) return;
        const double massimo = MaxMassaNodale();
        if (massimo == 0) return;
        // Two thirds of the text height: a height of 3 gives a radius of 2, handed to the nodes
        // together with the largest mass.
        const float raggio = 2 * Stato().AltezzaTesto / 3;
        ImpostaColore(5);
        ImpostaSpessore(1);
        DischiPieni pieni(MiaForm);
        if (MiaForm) MiaForm->FillColor = 0xFF0000;  // blue
        for (const auto& n : ListaNodi()) n->PlottaMasse(static_cast<float>(massimo), raggio);
    } catch (const std::exception& e) {
        ErrorePlottaggio(QStringLiteral("PlottaMasseNodali"), e);
    }
}

void DisegnoModello::PlottaForzeNodali() {
    try {
        const auto& s = Stato();
        if (s.iLoadCase == 0 || s.iLoadCase > s.nLoadCases || !PremutoSx("NdAttrib")) return;
        float d = static_cast<float>(DimWin());
        if (d == 0) d = 1;
        double Mmax = 0;
        const double Fmax = MaxForzaNodale(Mmax);
        // S is force per drawing length. With Fmax = 30 and d = 150 it is 3, at which the largest
        // force spans 10, a fifteenth of d. When the nodes carry only moments Fmax is 0, and S
        // becomes 1 so that it is never 0.
        const float S = Fmax != 0 ? static_cast<float>(Fmax / d * 15) : 1.0f;
        ImpostaColore(ColoreForzeNodali());
        ImpostaSpessore(2);
        for (const auto& n : ListaNodi()) n->PlottaForze(S, static_cast<float>(Mmax), DimensioneFreccia, d / 30);
    } catch (const std::exception& e) {
        ErrorePlottaggio(QStringLiteral("PlottaForzeNodali"), e);
    }
}

void DisegnoModello::PlottaCarichiElementi() {
    try {
        const auto& s = Stato();
        if (s.iLoadCase == 0 || s.iLoadCase > s.nLoadCases || !PremutoSx("ElAttrib") || !PremutoSx("Beam")) return;
        const double d = DimWin();
        if (d == 0) return;
        double Tmax = 0;
        const double qmax = MaxCaricoTrapezio(Tmax);
        // Loads or temperatures alone are enough to go on, so one of the two scales below may be
        // 0.
        if (qmax == 0 && Tmax == 0) return;
        // At these scales the largest load spans a twentieth of d and the largest temperature two
        // text heights. For example, qmax = 10 with d = 200 gives Sq = 1 and a span of 10; Tmax =
        // 40 with a text height of 5 gives St = 4 and also a span of 10.
        const double Sq = qmax / d * 20;
        const double St = Tmax / s.AltezzaTesto / 2;
        ImpostaColore(ColoreCarichiElementi());
        ImpostaSpessore(1);
        for (const auto& el : ListaElementi()) {
            el->PlottaCarichi(Sq, static_cast<float>(d / 40), DimensioneFreccia / 2);
            el->PlottaTemperatura(St);
        }
    } catch (const std::exception& e) {
        ErrorePlottaggio(QStringLiteral("PlottaCarichiElementi"), e);
    }
}

void DisegnoModello::PltDeformata() {
    const QString avviso = QStringLiteral("Error in PltDeformata. Try absolute scale");
    try {
        const double m = ScalaDeformata();
        ImpostaSpessore(1);
        ImpostaColore(6);
        for (const auto& el : ListaElementi()) {
            int errore = 0;
            el->PlottaDeformata(9, m, errore);
            // The first element that reports -1 ends the whole layer, before any displaced node is
            // drawn, so the user gets one message rather than one for each element.
            if (errore == -1) {
                MsgBox(avviso, vbInformation);
                return;
            }
        }
        for (const auto& n : ListaNodi()) {
            n->PlottaNodo(true, m);
            n->PlottaVincoli(DimensioneFreccia, true, m);
        }
    } catch (const std::exception&) {
        MsgBox(avviso, vbInformation);
    }
}

} // namespace brumak
