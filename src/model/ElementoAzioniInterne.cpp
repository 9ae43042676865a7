// Internal forces along the element: axial force, shear and bending moment
// at any abscissa from the end forces of a result set and the span load of
// its load case, diagrams of n points and their envelope, extremes, fibre
// stresses, drift and the evenly spaced chord points.

#include "model/Elemento.h"

#include "common/Errori.h"
#include "common/Interpolazione.h"
#include "graphics/Trasformazioni.h"
#include "model/InviluppoModello.h"
#include "model/Modello.h"
#include "model/Property.h"
#include "model/StatoModello.h"

#include <cmath>

namespace brumak {

namespace {

enum class Tipo { N, T, M, Nessuno };

Tipo TipoAzione(const QString& Ist) {
    // Only the exact one-letter strings are recognised: an empty, longer or lower-case string
    // gives Nessuno, which the callers turn into zeros instead of an error.
    if (Ist.size() != 1) return Tipo::Nessuno;
    switch (Ist.at(0).unicode()) {
    case 'N': return Tipo::N;
    case 'T': return Tipo::T;
    case 'M': return Tipo::M;
    default: return Tipo::Nessuno;
    }
}

// The entry after the last solution stands for the envelope: with nSoluzioni = 3, iResultsCase 3
// is a single result set and 4 is the envelope.
bool Inviluppo() {
    const auto& s = Stato();
    return s.iResultsCase > s.nSoluzioni;
}

// The step between n samples; fewer than two points have none.
double Passo(double L, int nPunti) {
    // Checked before dividing, because one point would make the divisor zero. For L = 6 and 4
    // points the step is 6 / 3 = 2.
    if (nPunti < 2) throw ErroreNumerato(5, QStringLiteral("Invalid procedure call or argument"));
    return L / (nPunti - 1);
}

// The span load whose terms the single-set values add, or none.
const CaricoElem* CaricoCampata(Elemento& el) {
    const auto& s = Stato();
    int c = 0;
    // For types 5 to 8 the result index is not a load case number, so the load case comes from
    // LoadCasesAnalisiDrain; its second output is not needed here.
    if (s.TipoAnalisi >= 5 && s.TipoAnalisi <= 8) {
        int secondo = 0;
        c = LoadCasesAnalisiDrain(secondo);
    } else {
        c = el.IstanteRisultati();
    }
    // Load cases count from 1 and must exist both in the model and in this element's own list;
    // otherwise the span adds nothing. The pointer returned is borrowed from the element.
    if (c <= 0 || c > s.nLoadCases || c > el.nCarichi()) return nullptr;
    return &el.CaricoLettura(c);
}

} // namespace

// Picks the end-force column: types 1 and 5 to 8 are indexed by result case, the others by load
// case. Code that walks through the solutions must therefore set both selectors.
int Elemento::IstanteRisultati() const {
    const auto& s = Stato();
    const int t = s.TipoAnalisi;
    if (t == 1 || (t >= 5 && t <= 8)) return s.iResultsCase;
    return s.iLoadCase;
}

bool Elemento::UsaCarichiCampata() const {
    const auto& s = Stato();
    switch (s.TipoAnalisi) {
    case 1:
    case 4:
        return false;
    case 9:
        return s.iLoadCase <= s.nLoadCases;
    default:
        return true;
    }
}

// The values of one result set along the element: what every abscissa
// shares is read once.
struct Elemento::ValoriCaso {
    int tipoAnalisi = 0;
    double L = 0;
    double N1 = 0, V1 = 0, M1 = 0, M2 = 0;
    const CaricoElem* carico = nullptr; // span-load terms, or none
    double M2Secondo = 0;               // second order: M2 of iLoadCase

    // The selectors are read here once, so an object describes the case current at its
    // construction; after a case change a new one must be built.
    ValoriCaso(Elemento& el) {
        const auto& s = Stato();
        tipoAnalisi = s.TipoAnalisi;
        L = el.Luce;
        const int c = el.IstanteRisultati();
        N1 = el.Iperstat_(1, c);
        V1 = el.Iperstat_(2, c);
        M1 = el.Iperstat_(3, c);
        M2 = el.Iperstat_(6, c);
        if (el.UsaCarichiCampata()) carico = CaricoCampata(el);
        if (tipoAnalisi == 2) M2Secondo = el.Iperstat_(6, s.iLoadCase);
    }
    double Momento(double x) const {
        // Type 4 runs straight from M1 at the start to -M2 at the end. The others follow from the
        // start forces alone: M1 = 10, V1 = 4 and x = 5 give 10 - 20 = -10, before the span load
        // is added.
        double m = tipoAnalisi == 4 ? yInterpola(x, 0, M1, L, -M2) : M1 - V1 * x;
        if (carico) m += carico->yMomElemento(x, L);
        return m;
    }
    double Taglio(double x) const { return V1 + (carico ? carico->yTaglioElemento(x, L) : 0); }
    // The sign is turned over as a whole: a start force N1 of 50 without span load reads as -50.
    double Assiale(double x) const { return -(N1 + (carico ? carico->yAssialeElemento(x, L) : 0)); }
    // The second-order moment closes on -M2 at the end node.
    double MomentoChiuso(double x, double mL) const { return Momento(x) - x * (mL + M2Secondo) / L; }
};

// Gives the moment without the second-order closing term; for type 2 it can differ from AzIntXCaso
// with "M", which applies it.
double Elemento::MomentoX(double x) { return ValoriCaso(*this).Momento(x); }
double Elemento::TaglioX(double x) { return ValoriCaso(*this).Taglio(x); }
double Elemento::AssialeX(double x) { return ValoriCaso(*this).Assiale(x); }

namespace {

// Fills y with the values of kind t at the abscissae.
void ValoriDiagramma(const Elemento::ValoriCaso& v, Tipo t, const Collezione<double>& xs, Collezione<double>& ys) {
    ys.Clear();
    // MomentoChiuso divides by L, and a floating-point division by zero would put infinities or
    // NaN in the diagram without stopping.
    if (t == Tipo::M && v.tipoAnalisi == 2 && v.L == 0) throw ErroreNumerato(11, QStringLiteral("Division by zero"));
    // The unclosed end moment is computed once for all points. The correction grows linearly from
    // zero: with mL = 12, M2 = -10, it is 1 at midspan and 2 at the end, leaving 10 = -M2.
    const double mL = t == Tipo::M && v.tipoAnalisi == 2 ? v.Momento(v.L) : 0;
    for (const double x : xs) {
        switch (t) {
        case Tipo::M: ys.Add(v.tipoAnalisi == 2 ? v.MomentoChiuso(x, mL) : v.Momento(x)); break;
        case Tipo::T: ys.Add(v.Taglio(x)); break;
        case Tipo::N: ys.Add(v.Assiale(x)); break;
        default: ys.Add(0); break;
        }
    }
}

} // namespace

// A single abscissa goes through the same routine as a whole diagram, so point values and diagrams
// cannot diverge.
double Elemento::AzIntXCaso(double x, const QString& Ist) {
    const Tipo t = TipoAzione(Ist);
    if (t == Tipo::Nessuno) return 0;
    Collezione<double> xs{x}, ys;
    ValoriDiagramma(ValoriCaso(*this), t, xs, ys);
    return ys(1);
}

// Evaluates every solution at x, returning the minimum and passing the maximum through secondo.
double Elemento::AzIntXInviluppo(double x, const QString& Ist, double& secondo) {
    auto& s = Stato();
    Vettore<double> valori(1, std::max(s.nSoluzioni, 1));
    {
        GuardiaCasi guardia;
        for (int k = 1; k <= s.nSoluzioni; ++k) {
            // Both selectors move together because IstanteRisultati reads one or the other
            // depending on the analysis type.
            s.iLoadCase = k;
            s.iResultsCase = k;
            valori(k) = AzIntXCaso(x, Ist);
        }
    }
    double minimo = 0, massimo = 0;
    InviluppoCombinazione(valori, minimo, massimo);
    secondo = massimo;
    return minimo;
}

double Elemento::AzIntX(double x, const QString& Ist, double& AzInt2) {
    // Outside the envelope the second value stays zero, so callers must check which entry is
    // selected before using it.
    AzInt2 = 0;
    if (Inviluppo()) return AzIntXInviluppo(x, Ist, AzInt2);
    return AzIntXCaso(x, Ist);
}

void Elemento::DiagrammaAscisse(int nPunti) {
    // Throws on too few points before the old abscissae are cleared.
    const double passo = Passo(Luce, nPunti);
    auto& xDiag = Disegno().xDiag;
    xDiag.Clear();
    double x = 0;
    for (int i = 1; i <= nPunti; ++i) {
        xDiag.Add(x);
        x += passo;
    }
}

void Elemento::DiagrammaCaso(int nPunti, const QString& Ist) {
    DiagrammaAscisse(nPunti);
    const Tipo t = TipoAzione(Ist);
    auto& d = Disegno();
    if (t == Tipo::Nessuno) {
        // An unknown kind still gets nPunti zeros, so readers that index yDiag up to nPunti find
        // every entry.
        d.yDiag.Clear();
        for (int i = 1; i <= nPunti; ++i) d.yDiag.Add(0);
        return;
    }
    ValoriDiagramma(ValoriCaso(*this), t, d.xDiag, d.yDiag);
}

void Elemento::DiagrammaInviluppoEl(int nPunti, const QString& Ist) {
    DiagrammaAscisse(nPunti);
    auto& d = Disegno();
    d.yDiag.Clear();
    d.yDiagInv.Clear();
    // AzIntXInviluppo works on its own local lists, so xDiag does not change under this loop. The
    // cost is one evaluation per solution at each point.
    for (const double x : d.xDiag) {
        double massimo = 0;
        d.yDiag.Add(AzIntXInviluppo(x, Ist, massimo));
        d.yDiagInv.Add(massimo);
    }
}

void Elemento::DiagrammaEl(int nPunti, const QString& Ist) {
    if (Inviluppo()) DiagrammaInviluppoEl(nPunti, Ist);
    else DiagrammaCaso(nPunti, Ist);
}

// Reads the stored diagrams without computing them: DiagrammaEl must have run with the same nPunti
// and the same selected case.
void Elemento::AzioneInternaMinMax(int nPunti, double& vMin, double& vMax, double& xMin, double& xMax, bool IstAbs,
                                   double Segno) {
    const auto& d = Disegno();
    Vettore<double> v(1, nPunti);
    for (int i = 1; i <= nPunti; ++i) v(i) = d.yDiag(i) * Segno;
    int iMin = 1, iMax = 1;
    MinMaxVettore(nPunti, v, vMin, vMax, &iMin, &iMax, IstAbs);
    xMin = d.xDiag(iMin);
    xMax = d.xDiag(iMax);
    if (!Inviluppo()) return;
    // Both curves are searched for both extremes because Segno can swap their roles: with Segno =
    // -1, a minimum of -3 and a maximum of 5 become 3 and -5, so the lowest value comes from
    // yDiagInv.
    for (int i = 1; i <= nPunti; ++i) v(i) = d.yDiagInv(i) * Segno;
    double min2 = 0, max2 = 0;
    int jMin = 1, jMax = 1;
    MinMaxVettore(nPunti, v, min2, max2, &jMin, &jMax, IstAbs);
    // The strict comparison keeps the abscissa of the first curve on a tie.
    if (min2 < vMin) {
        vMin = min2;
        xMin = d.xDiag(jMin);
    }
    if (max2 > vMax) {
        vMax = max2;
        xMax = d.xDiag(jMax);
    }
}

double Elemento::AzioneInternaMax(int nPunti) {
    // A hidden element returns before its diagram is read, so it needs none; a visible one needs
    // at least nPunti stored values.
    if (Nascosto) return 0;
    // The largest |value|, a later one replacing it only when strictly larger.
    const auto massimoAssoluto = [nPunti](const Collezione<double>& v) {
        double m = std::abs(v(1));
        for (int i = 2; i <= nPunti; ++i)
            if (std::abs(v(i)) > m) m = std::abs(v(i));
        return m;
    };
    double massimo = massimoAssoluto(Disegno().yDiag);
    if (Inviluppo()) {
        const double m2 = massimoAssoluto(Disegno().yDiagInv);
        if (m2 > massimo) massimo = m2;
    }
    return massimo;
}

void Elemento::CalcolaSigma(double Ascissa, bool usaN, bool usaM, double& sigmaSup, double& sigmaInf,
                            double& sigmaSup2, double& sigmaInf2) {
    double N2 = 0, T2 = 0, M2 = 0;
    const double N = AzIntX(Ascissa, QStringLiteral("N"), N2);
    AzIntX(Ascissa, QStringLiteral("T"), T2);
    const double M = AzIntX(Ascissa, QStringLiteral("M"), M2);
    sigmaSup = sigmaInf = sigmaSup2 = sigmaInf2 = 0;
    const auto prop = PropertyEl();
    if (!prop) throw ErroreNumerato(91, QStringLiteral("Object variable not set"));
    // Each divisor is checked only when its term is requested, so a section without moduli can
    // still give the axial stress.
    const auto dividi = [](double a, double b) {
        if (b == 0) throw ErroreNumerato(11, QStringLiteral("Division by zero"));
        return a / b;
    };
    const bool env = Inviluppo();
    if (usaN) {
        sigmaSup = sigmaInf = dividi(N, prop->Area);
        if (env) sigmaSup2 = sigmaInf2 = dividi(N2, prop->Area);
    }
    if (usaM) {
        // The moment acts with opposite signs on the two fibres: N/Area = 2, M = 30, WxSup = 10
        // and WxInf = 15 give 2 + 3 = 5 above and 2 - 2 = 0 below.
        sigmaSup += dividi(M, prop->WxSup);
        sigmaInf -= dividi(M, prop->WxInf);
        // The second pair combines the maxima of N and M, each enveloped on its own, so they may
        // belong to different solutions.
        if (env) {
            sigmaSup2 += dividi(M2, prop->WxSup);
            sigmaInf2 -= dividi(M2, prop->WxInf);
        }
    }
}

void Elemento::SigmaMinMax(int nPunti, bool usaN, bool usaM, double& vMin, double& vMax, double& xMin,
                           double& xMax, bool IstAbs) {
    // Rewrites xDiag but leaves yDiag alone, so a force diagram made with another nPunti no longer
    // matches its abscissae.
    DiagrammaAscisse(nPunti);
    vMin = 1e20;
    vMax = -1e20;
    xMin = xMax = 0;
    const bool env = Inviluppo();
    for (const double x : Disegno().xDiag) {
        double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
        CalcolaSigma(x, usaN, usaM, s1, s2, s3, s4);
        // Outside the envelope s3 and s4 are just zeros and must stay out: stresses of 5 and 3
        // would otherwise report a minimum of 0 instead of 3.
        const Vettore<double> v = env ? Vettore<double>{s1, s2, s3, s4} : Vettore<double>{s1, s2};
        const double basso = IstAbs ? MinimoAssolutoVettore(v) : MinimoVettore(v);
        const double alto = IstAbs ? MassimoAssolutoVettore(v) : MassimoVettore(v);
        if (basso < vMin) {
            vMin = basso;
            xMin = x;
        }
        if (alto > vMax) {
            vMax = alto;
            xMax = x;
        }
    }
}

float Elemento::DriftFunz(bool Assoluto) {
    const auto& nodi = ListaNodi();
    const float d1 = static_cast<float>(nodi.Item(iStart)->SnX().Minimo());
    const float d2 = static_cast<float>(nodi.Item(iEnd)->SnX().Minimo());
    if (Luce == 0) throw ErroreNumerato(11, QStringLiteral("Division by zero"));
    // Relative end displacement as a percentage of the length: 0.03 over a length of 3 gives 1.
    // The sign is positive when the end node moves further than the start node.
    float drift = (d2 - d1) / static_cast<float>(Luce) * 100.0f;
    return Assoluto ? std::abs(drift) : drift;
}

void Elemento::CoordinateIntermedie(int nPunti) {
    if (nPunti < 2) throw ErroreNumerato(5, QStringLiteral("Invalid procedure call or argument"));
    const auto& nodi = ListaNodi();
    const auto& a = nodi.Item(iStart);
    const auto& b = nodi.Item(iEnd);
    const double dx = (b->x - a->x) / (nPunti - 1);
    const double dy = (b->y - a->y) / (nPunti - 1);
    auto& d = Disegno();
    d.xInter.Clear();
    d.yInter.Clear();
    // Offsets build up from zero and are added to the start node, so the first point matches it
    // exactly while the last may differ from the end node by rounding.
    double ox = 0, oy = 0;
    for (int i = 1; i <= nPunti; ++i) {
        d.xInter.Add(a->x + ox);
        d.yInter.Add(a->y + oy);
        ox += dx;
        oy += dy;
    }
}

} // namespace brumak
