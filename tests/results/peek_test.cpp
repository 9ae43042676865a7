// The result query window's logic: what the node and element grids, the
// diagram labels, the values at an abscissa and the stresses show, and what
// the minimum and maximum searches find. Frames are solved in the test and
// every number is checked against its closed form worked out here.
#include "results/Peek.h"

#include "solver/ModelloAnalisi.h"

#include "common/FormatoNumeri.h"
#include "common/Gdl.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"

#include <cmath>

namespace brumak::test {
namespace {

constexpr double E = 210e9, A = 53.8e-4, J = 8356e-8, EJ = E * J, W = 557e-6;

class PeekProva : public ModelloAnalisi {
protected:
    void SetUp() override {
        ModelloAnalisi::SetUp();
        UnitaDefault(); // m, MPa, t, kN, cm
    }
    void TearDown() override {
        Unita().Reset();
        ModelloAnalisi::TearDown();
    }
    static PropertyPtr Profilo() {
        auto p = Sezione(1, E, A, J);
        p->WxSup = W;
        p->WxInf = W;
        p->NomeProp = QStringLiteral("HEB 200");
        return p;
    }
    // Linear static, then result set 1 shown.
    void RisolviCaso1() {
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        Stato().iResultsCase = 1;
        Stato().iLoadCase = 1;
    }
    // A uniform load w (N/m, downward) on a horizontal element.
    static void CaricoUniforme(const ElementoPtr& e, double w) {
        e->qEle(3, -w);
        e->qEle(4, -w);
    }
    // The envelope of nSol result sets shown, its factors taking the
    // negative values into the minimum and the positive into the maximum.
    static void InviluppoSemplice(int nSol) {
        auto& s = Stato();
        s.TipoAnalisi = AnalisiLineareStatica;
        s.nSoluzioni = nSol;
        s.nInviluppo = nSol;
        s.FattoriInviluppo.ReDim(1, nSol, 1, 2);
        for (int i = 1; i <= nSol; ++i) {
            s.FattoriInviluppo(i, 1) = 0;
            s.FattoriInviluppo(i, 2) = 1;
        }
        s.iResultsCase = nSol + 1;
    }
};

// ---------------------------------------------------------------- simply supported beam

TEST_F(PeekProva, SimplySupportedBeamDiagramsValuesAndStresses) {
    const double L = 6, w = 10e3, P = 200e3;
    Profilo();
    Nodo(0, 0, 1, 1, 0);
    auto appoggio = Nodo(L, 0, 0, 1, 0);
    auto e = Elemento_(1, 2);
    CaricoUniforme(e, w);
    Carico(appoggio, 1, P, 0, 0); // pulls the beam: N = +P
    RisolviCaso1();

    const double Mmezzo = w * L * L / 8; // sagging, shown positive
    double secondo = 0;
    bool inviluppo = true;
    EXPECT_NEAR(ValoreAzioneX(*e, L / 2, QStringLiteral("M"), secondo, inviluppo), -Mmezzo, 1e-6 * Mmezzo);
    EXPECT_FALSE(inviluppo);
    const double V0 = ValoreAzioneX(*e, 0, QStringLiteral("T"), secondo, inviluppo);
    const double VL = ValoreAzioneX(*e, L, QStringLiteral("T"), secondo, inviluppo);
    EXPECT_NEAR(std::abs(V0), w * L / 2, 1e-6 * w * L);
    EXPECT_NEAR(VL, -V0, 1e-6 * w * L);
    EXPECT_NEAR(ValoreAzioneX(*e, 1.5, QStringLiteral("N"), secondo, inviluppo), P, 1e-6 * P);

    const QVector<QString> valori = TestiValoriX(*e, L / 2);
    ASSERT_EQ(valori.size(), 3);
    EXPECT_EQ(valori[0], QStringLiteral("N(x) = ") + FormatoForza(P) + QStringLiteral(" kN"));
    EXPECT_EQ(valori[2], QStringLiteral("M(x) = ") + FormatoMomento(Mmezzo) + QStringLiteral(" kNm"));
    // M(x) = w x (L - x) / 2 at a quarter of the span.
    EXPECT_EQ(TestoAzioneX(*e, L / 4, QStringLiteral("M")), FormatoMomento(w * (L / 4) * (3 * L / 4) / 2));

    // The extreme labels: the shown maximum w L^2 / 8 at mid-span, the
    // minimum 0 at a support.
    const EstremiNVM estremi = TestiMinMaxNVM(*e);
    EXPECT_TRUE(estremi.massimo[2].startsWith(QStringLiteral("Max: ") + FormatoMomento(Mmezzo) + QStringLiteral(" kNm (")))
        << estremi.massimo[2].toStdString();
    EXPECT_TRUE(estremi.massimo[2].endsWith(FormatoLunghezza(L / 2) + QStringLiteral(" m)")));
    EXPECT_TRUE(estremi.minimo[1].startsWith(QStringLiteral("Min: ") + FormatoForza(-w * L / 2)));
    EXPECT_TRUE(estremi.massimo[1].startsWith(QStringLiteral("Max: ") + FormatoForza(w * L / 2)));

    // "Max" of M puts mid-span into the abscissa box.
    const TrovatoDiagramma t = CercaDiagrammiPeek(2, 0, 1);
    EXPECT_EQ(t.elemento, 1);
    EXPECT_NEAR(t.x, L / 2, 1e-9);

    // Fibre stresses at mid-span: N/A and the element's moment over W.
    const TestiSigma s = TestiSigmaX(*e, L / 2, true, true);
    EXPECT_EQ(s.sup, QStringLiteral(" sup = ") + FormatoTensione(P / A - Mmezzo / W) + QStringLiteral(" MPa"));
    EXPECT_EQ(s.inf, QStringLiteral(" inf = ") + FormatoTensione(P / A + Mmezzo / W) + QStringLiteral(" MPa"));
    const TestiSigma soloM = TestiSigmaX(*e, L / 2, false, true);
    EXPECT_EQ(soloM.sup, QStringLiteral(" sup = ") + FormatoTensione(-Mmezzo / W) + QStringLiteral(" MPa"));
    const TestiSigma nessuno = TestiSigmaX(*e, L / 2, false, false);
    EXPECT_EQ(nessuno.sup, QStringLiteral(" sup = ") + FormatoTensione(0) + QStringLiteral(" MPa"));

    // The picture data: 101 points, scale height the largest ordinate.
    const DiagrammaPeek d = DiagrammaPeekEl(*e, 2);
    ASSERT_EQ(d.x.size(), 101u);
    EXPECT_NEAR(d.x.back(), L, 1e-9);
    EXPECT_NEAR(d.h, Mmezzo, 1e-6 * Mmezzo);
    EXPECT_EQ(d.y2.size(), 0u);
}

TEST_F(PeekProva, StressSearchWithNothingCheckedFindsTheFirstElementAtItsStart) {
    Profilo();
    Nodo(0, 0, 1, 1, 0);
    Nodo(3, 0);
    auto fine = Nodo(6, 0, 0, 1, 0);
    CaricoUniforme(Elemento_(1, 2), 5e3);
    CaricoUniforme(Elemento_(2, 3), 5e3);
    RisolviCaso1();
    for (int indice : {0, 1}) {
        const TrovatoDiagramma t = CercaSigmaPeek(false, false, 0, indice);
        EXPECT_EQ(t.elemento, 1);
        EXPECT_EQ(t.x, 0);
    }
    // With "M" only, the largest top-fibre stress is the mid-span hogging
    // side: the bottom fibre in tension, +w L^2 / 8 / W at the shared node.
    // Both elements reach it at the shared node, where rounding decides.
    const TrovatoDiagramma t = CercaSigmaPeek(false, true, 0, 1);
    ASSERT_GE(t.elemento, 1);
    EXPECT_NEAR(3 * (t.elemento - 1) + t.x, 3, 1e-9);
    double sup = 0, inf = 0, s2 = 0, i2 = 0;
    ListaElementi()(t.elemento)->CalcolaSigma(t.x, false, true, sup, inf, s2, i2);
    EXPECT_NEAR(inf, 5e3 * 36 / 8 / W, 1e-6 * inf);
    (void)fine;
}

// ---------------------------------------------------------------- cantilevers

TEST_F(PeekProva, CantileverEndForceGridAndReactions) {
    const double L = 4, P = 30e3;
    Profilo();
    auto base = Nodo(0, 0, 1, 1, 1);
    auto punta = Nodo(L, 0);
    auto e = Elemento_(1, 2);
    Carico(punta, 1, 0, -P, 0);
    RisolviCaso1();

    // Internal forces at the ends: shear P at both, hogging moment P L at
    // the support (shown negative with the start's sign rule), 0 at the tip.
    const QVector<RigaPeek> g = GrigliaBeam(*e);
    ASSERT_EQ(g.size(), 8);
    const QStringList etichette = {"iStart", "N (kN) ", "V (kN) ", "M (kNm) ", "iEnd", "N (kN) ", "V (kN) ", "M (kNm) "};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(g[r].etichetta, etichette[r]) << r;
    EXPECT_EQ(g[0].valore, QString());
    EXPECT_EQ(g[2].valore, FormatoForza(P));
    EXPECT_EQ(g[3].valore, FormatoMomento(-P * L));
    EXPECT_EQ(g[6].valore, FormatoForza(P));
    EXPECT_NEAR(e->ForzaEstremoColonna(6, 1), 0, 1e-9 * P * L);
    EXPECT_EQ(g[1].valore, FormatoForza(0));

    bool errore = true;
    const QVector<RigaPeek> r = GrigliaNodo(*base, true, &errore);
    EXPECT_FALSE(errore);
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].etichetta, QStringLiteral("FX (kN) "));
    EXPECT_EQ(r[1].valore, FormatoForza(P));
    EXPECT_EQ(r[2].etichetta, QStringLiteral("M (kNm) "));
    EXPECT_EQ(r[2].valore, FormatoMomento(P * L));

    // Tip: deflection P L^3 / 3EJ down, rotation P L^2 / 2EJ clockwise; coordinates.
    const QVector<RigaPeek> d = GrigliaNodo(*punta, false);
    EXPECT_EQ(d[1].valore, FormatoLunghezza(-P * L * L * L / (3 * EJ)));
    EXPECT_EQ(d[2].etichetta, QStringLiteral("R (rad) "));
    EXPECT_EQ(d[2].valore, FormatoAdimensionale(-P * L * L / (2 * EJ)));
    EXPECT_EQ(d[3].valore, FormatoLunghezza(L));
    EXPECT_EQ(d[4].etichetta, QStringLiteral("y (m) "));

    const DatiElementoPeek dati = DatiElemento(*e);
    EXPECT_EQ(dati.nodi, QStringLiteral("[1,2]"));
    EXPECT_EQ(dati.proprieta, QStringLiteral("1: HEB 200"));
    EXPECT_EQ(dati.lunghezza, FormatoLunghezza(L) + QStringLiteral(" m"));
}

TEST_F(PeekProva, LabelsWithoutDisplayUnitsHaveTwoBlanks) {
    Profilo();
    auto n = Nodo(0, 0, 1, 1, 1);
    Nodo(2, 0);
    Elemento_(1, 2);
    RisolviCaso1();
    Unita().NoUnits = true;
    const QVector<RigaPeek> r = GrigliaNodo(*n, false);
    EXPECT_EQ(r[0].etichetta, QStringLiteral("DX  "));
    EXPECT_EQ(r[3].etichetta, QStringLiteral("x  "));
    EXPECT_EQ(GrigliaBeam(*ListaElementi()(1))[1].etichetta, QStringLiteral("N  "));
}

TEST_F(PeekProva, VerticalCantileverDriftAndDriftSearch) {
    // Two columns of height H with tip loads H1 and H2: drift = delta / H * 100.
    const double H = 3, F1 = 10e3, F2 = -25e3;
    Profilo();
    Nodo(0, 0, 1, 1, 1);
    auto t1 = Nodo(0, H);
    Nodo(5, 0, 1, 1, 1);
    auto t2 = Nodo(5, H);
    auto c1 = Elemento_(1, 2);
    auto c2 = Elemento_(3, 4);
    Carico(t1, 1, F1, 0, 0);
    Carico(t2, 1, F2, 0, 0);
    RisolviCaso1();
    const double d1 = F1 * H * H / (3 * EJ) * 100, d2 = std::abs(F2) * H * H / (3 * EJ) * 100;
    EXPECT_NEAR(c1->DriftFunz(true), d1, 1e-5 * d1);
    EXPECT_EQ(TestoDrift(*c2), FormatoNumeroLarghezza(4, 10, c2->DriftFunz(true)) + QStringLiteral(" %"));
    EXPECT_TRUE(TestoDrift(*c2).startsWith(FormatoNumeroLarghezza(4, 10, d2).left(6)));
    int riga = 0;
    EXPECT_EQ(CercaEstremiBeam(riga, true, 0, 0), 1);
    EXPECT_EQ(CercaEstremiBeam(riga, true, 0, 1), 2);
    EXPECT_EQ(riga, 1); // no row chosen yet: N
}

// ---------------------------------------------------------------- releases

TEST_F(PeekProva, ReleaseDeformationsOfHingeAndSpring) {
    // A beam fixed at node 1, its end joined to the fixed node 2 through a
    // released rotation (a propped cantilever) or a rotational spring k = 3EJ/L.
    const double L = 5, w = 12e3;
    struct Caso {
        const char* nome;
        double codice6;
        double atteso;
    };
    const Caso casi[] = {
        {"hinge", 0, w * L * L * L / (48 * EJ)},
        // End moment w L^2 / 28, spring twist that moment over k.
        {"spring", 3 * EJ / L, w * L * L * L / (84 * EJ)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Azzera();
        UnitaDefault();
        Stato().AccLoadCases.ReDim(1, 1, 1, 2);
        Stato().SolutoreInterno = true;
        Profilo();
        Nodo(0, 0, 1, 1, 1);
        Nodo(L, 0, 1, 1, 1);
        auto e = Elemento_(1, 2);
        e->EndRel(Vettore<double>{-1, -1, -1, -1, -1, c.codice6});
        CaricoUniforme(e, w);
        RisolviCaso1();
        Vettore<double> d(1, 6);
        for (int k = 1; k <= 6; ++k) d(k) = 0;
        e->MolleDeformazioni(d);
        EXPECT_NEAR(d(6), c.atteso, 1e-6 * c.atteso);
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(d(k), 0) << k;
        const QVector<RigaPeek> g = GrigliaRilasci(*e);
        EXPECT_EQ(g[7].etichetta, QStringLiteral("Rot. 3 (rad) "));
        EXPECT_EQ(g[5].etichetta, QStringLiteral("Trans. 1 (m) "));
        EXPECT_EQ(g[7].valore, FormatoAdimensionale(c.atteso));
    }
}

TEST_F(PeekProva, TranslationReleasesAreMeasuredAlongTheMember) {
    // An inclined cantilever whose end node is joined to the member through
    // an axial spring k, pulled along its axis by P at that node: the member
    // end stops P / k short of the node (measured along the member, whatever
    // its direction), while the node moves P / k + P L / EA.
    const double a = 0.6, Lb = 3, P = 40e3, k = 2e7;
    const double c = std::cos(a), s = std::sin(a);
    Profilo();
    Nodo(0, 0, 1, 1, 1);
    auto fine = Nodo(Lb * c, Lb * s);
    auto e = Elemento_(1, 2);
    e->EndRel(Vettore<double>{-1, -1, -1, k, -1, -1});
    Carico(fine, 1, P * c, P * s, 0);
    RisolviCaso1();
    const double allungamento = P / k + P * Lb / (E * A);
    EXPECT_NEAR(Spost(GdlX(2), 1), allungamento * c, 1e-6 * allungamento);
    Vettore<double> d(1, 6);
    for (int i = 1; i <= 6; ++i) d(i) = 0;
    e->MolleDeformazioni(d);
    EXPECT_NEAR(d(4), -P / k, 1e-6 * P / k);
    for (int i : {1, 2, 3, 5, 6}) EXPECT_EQ(d(i), 0) << i;
    EXPECT_EQ(GrigliaRilasci(*e)[5].valore, FormatoLunghezza(-P / k));
}

TEST_F(PeekProva, ElementWithoutReleasesShowsZerosAndTheEnvelopeNothing) {
    Profilo();
    Nodo(0, 0, 1, 1, 1);
    Nodo(2, 0);
    auto e = Elemento_(1, 2);
    RisolviCaso1();
    Vettore<double> d(1, 6);
    for (int k = 1; k <= 6; ++k) d(k) = 7;
    e->MolleDeformazioni(d);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(d(k), 7) << k;
    const QVector<RigaPeek> g = GrigliaRilasci(*e);
    EXPECT_EQ(g[1].valore, FormatoLunghezza(0));
    EXPECT_EQ(g[7].valore, FormatoAdimensionale(0));
}

TEST_F(PeekProva, DeletedPropertyGivesEmptyGridsAndTheNumberAlone) {
    Profilo();
    Nodo(0, 0, 1, 1, 1);
    Nodo(2, 0);
    auto e = Elemento_(1, 2);
    RisolviCaso1();
    ListaProperties().Clear();
    for (const auto& g : {GrigliaBeam(*e), GrigliaRilasci(*e)}) {
        ASSERT_EQ(g.size(), 8);
        for (const RigaPeek& r : g) EXPECT_TRUE(r.valore.isEmpty());
    }
    EXPECT_EQ(DatiElemento(*e).proprieta, QStringLiteral("1"));
}

// ---------------------------------------------------------------- envelope texts

TEST_F(PeekProva, NodeEnvelopePairsAreOrderedByMagnitude) {
    struct Caso {
        double minimo, massimo;
        QString atteso;
    };
    const Caso casi[] = {
        {-5, 3, FormatoLunghezza(-5) + "; " + FormatoLunghezza(3)},
        {-2, 7, FormatoLunghezza(7) + "; " + FormatoLunghezza(-2)},
        {-4, 4, FormatoLunghezza(-4) + "; " + FormatoLunghezza(4)},
    };
    Profilo();
    auto n = Nodo(1.5, 2.5);
    Stato().nGdl = 3;
    Stato().Spost.ReDim(1, 3, 1, 2);
    InviluppoSemplice(2);
    for (const Caso& c : casi) {
        Stato().Spost(GdlX(1), 1) = c.minimo;
        Stato().Spost(GdlX(1), 2) = c.massimo;
        const QVector<RigaPeek> r = GrigliaNodo(*n, false);
        EXPECT_EQ(r[0].valore, c.atteso);
        // Coordinates stay single values.
        EXPECT_EQ(r[3].valore, FormatoLunghezza(1.5));
    }
}

TEST_F(PeekProva, EnvelopeValuesAtAnAbscissaAndEndForces) {
    // One element with N = -2 in case 1 and +7 in case 2 (kN), and a
    // moment -2 / +7 (kNm): N shows 7; -2, M shows -7; 2. End forces keep
    // the minimum first with the sign rule.
    Profilo();
    Nodo(0, 0);
    Nodo(2, 0);
    auto e = Elemento_(1, 2);
    LoadCases(2);
    e->LuceSub();
    Matrice<double> f(1, 6, 1, 2);
    for (int i = 1; i <= 6; ++i) f(i, 1) = f(i, 2) = 0;
    // N(x) = -N1, M(x) = M1 - V1 x: take x = 0.
    f(1, 1) = 2e3;  f(1, 2) = -7e3;
    f(3, 1) = -2e3; f(3, 2) = 7e3;
    f(4, 1) = -20e3; f(4, 2) = 30e3;
    e->ImpostaForzeEstremo(f);
    InviluppoSemplice(2);
    EXPECT_EQ(TestoAzioneX(*e, 0, QStringLiteral("N")), FormatoForza(7e3) + "; " + FormatoForza(-2e3));
    EXPECT_EQ(TestoAzioneX(*e, 0, QStringLiteral("M")), FormatoMomento(-7e3) + "; " + FormatoMomento(2e3));
    // Stored N2 extremes -20 and 30 at the end: shown as stored, minimum first.
    EXPECT_EQ(TestoAzioneEstremo(*e, 4), FormatoForza(-20e3) + "; " + FormatoForza(30e3));
    // Stored N1 extremes -7 and 2 at the start: each negated, minimum first.
    EXPECT_EQ(TestoAzioneEstremo(*e, 1), FormatoForza(7e3) + "; " + FormatoForza(-2e3));
    EXPECT_EQ(TestoAzioneEstremo(*e, 7), QString());
    const DiagrammaPeek d = DiagrammaPeekEl(*e, 0);
    EXPECT_TRUE(d.inviluppo);
    EXPECT_EQ(d.y2.size(), 101u);
}

TEST_F(PeekProva, EndForceSignRule) {
    struct Caso {
        int k;
        double v;
        QString atteso;
    };
    const Caso casi[] = {
        {1, -50e3, FormatoForza(50e3)},  {4, 50e3, FormatoForza(50e3)},  {2, 10e3, FormatoForza(10e3)},
        {5, -10e3, FormatoForza(10e3)},  {3, 8e3, FormatoMomento(-8e3)}, {6, 8e3, FormatoMomento(8e3)},
        {0, 1, QString()},               {7, 1, QString()},
    };
    for (const Caso& c : casi) EXPECT_EQ(FormatoAzioneEstremo(c.k, c.v), c.atteso) << c.k;
}

// ---------------------------------------------------------------- abscissa

TEST_F(PeekProva, AbscissaBoxIsClampedToTheSpan) {
    struct Caso {
        const char* testo;
        QString dopo;
        double x;
    };
    const double L = 6;
    const Caso casi[] = {
        {"abc", "0", 0}, {"", "0", 0},   {"-2", "0", 0},
        {"7", FormatoLunghezza(L, 3), L}, {"6", "6", L}, {"2.5", "2.5", 2.5},
    };
    for (const Caso& c : casi) {
        QString t = QString::fromLatin1(c.testo);
        EXPECT_DOUBLE_EQ(LeggiAscissaX(t, L), c.x) << c.testo;
        EXPECT_EQ(t, c.dopo) << c.testo;
    }
    // In centimetres the box is read in the display unit.
    UnitaCorrenti()(UnitaLunghezza) = QStringLiteral("cm");
    QString t = QStringLiteral("250");
    EXPECT_DOUBLE_EQ(LeggiAscissaX(t, L), 2.5);
}

// ---------------------------------------------------------------- searches

TEST_F(PeekProva, CandidateSearchTiesSentinelsAndSecondList) {
    struct Caso {
        const char* nome;
        int assoluto;
        std::vector<double> a, b;
        bool inviluppo;
        int pMin, pMax;
    };
    const Caso casi[] = {
        {"ties keep the lowest position", 0, {3, 1, 1, 3}, {}, false, 2, 1},
        {"absolute", 1, {-5, 2, 4}, {}, false, 2, 1},
        {"beyond +1e20 never the minimum", 0, {2e20, 3e20}, {}, false, 0, 2},
        {"beyond -1e20 never the maximum", 0, {-2e20, -3e20}, {}, false, 2, 0},
        {"second list only when strictly beyond", 0, {7, -7}, {-7, 7}, true, 2, 1},
        {"second list wins when beyond", 0, {7, -7}, {-2, 9}, true, 2, 2},
        {"second list ignored without the envelope", 0, {1, 2}, {-9, 9}, false, 1, 2},
        {"empty", 0, {}, {}, false, 0, 0},
    };
    for (const Caso& c : casi) {
        int pMin = -1, pMax = -1;
        CercaMinMaxCollezioni(c.assoluto, c.a, c.b, c.inviluppo, pMin, pMax);
        EXPECT_EQ(pMin, c.pMin) << c.nome;
        EXPECT_EQ(pMax, c.pMax) << c.nome;
    }
}

TEST_F(PeekProva, TwoNodeEnvelopeSearchWithAndWithoutAbsolute) {
    Profilo();
    Nodo(0, 0);
    Nodo(1, 0);
    Stato().nGdl = 6;
    Stato().Spost.ReDim(1, 6, 1, 2);
    InviluppoSemplice(2);
    // X pairs (-2, 7) at node 1 and (-7, 1) at node 2.
    Stato().Spost(GdlX(1), 1) = -2;
    Stato().Spost(GdlX(1), 2) = 7;
    Stato().Spost(GdlX(2), 1) = -7;
    Stato().Spost(GdlX(2), 2) = 1;
    struct Caso {
        int assoluto, indice, nodo;
    };
    const Caso casi[] = {{0, 0, 2}, {0, 1, 1}, {1, 1, 1}, {1, 0, 2}};
    for (const Caso& c : casi)
        EXPECT_EQ(CercaNodoPeek(0, false, c.assoluto, c.indice), c.nodo) << c.assoluto << c.indice;
    // Coordinates only with the envelope shown.
    EXPECT_EQ(CercaNodoPeek(3, false, 0, 1), 2);
    EXPECT_EQ(CercaNodoPeek(3, false, 0, 0), 1);
}

TEST_F(PeekProva, EqualMinimumPicksTheLowerNode) {
    Profilo();
    for (int i = 0; i < 3; ++i) Nodo(i, 0);
    Stato().nGdl = 9;
    Stato().nSoluzioni = 1;
    Stato().iResultsCase = 1;
    Stato().Spost.ReDim(1, 9, 1, 1);
    for (int g = 1; g <= 9; ++g) Stato().Spost(g, 1) = 0;
    Stato().Spost(GdlY(2), 1) = -3;
    Stato().Spost(GdlY(3), 1) = -3;
    EXPECT_EQ(CercaNodoPeek(1, false, 0, 0), 2);
}

TEST_F(PeekProva, TensionAndCompressionBarSearch) {
    Profilo();
    for (int i = 0; i < 4; ++i) Nodo(i, 0);
    auto b1 = Elemento_(1, 2);
    auto b2 = Elemento_(3, 4);
    Stato().nSoluzioni = 1;
    Stato().iResultsCase = 1;
    Matrice<double> f(1, 6, 1, 1);
    for (int i = 1; i <= 6; ++i) f(i, 1) = 0;
    f(1, 1) = -100e3; // shown +100 at both ends
    f(4, 1) = 100e3;
    b1->ImpostaForzeEstremo(f);
    f(1, 1) = 50e3; // shown -50
    f(4, 1) = -50e3;
    b2->ImpostaForzeEstremo(f);
    int riga = 1;
    EXPECT_EQ(CercaEstremiBeam(riga, false, 0, 1), 1);
    EXPECT_EQ(CercaEstremiBeam(riga, false, 0, 0), 2);
    // By absolute value the smaller magnitude is bar 2.
    EXPECT_EQ(CercaEstremiBeam(riga, false, 1, 0), 2);
    // Positions 2k-1 and 2k both name element k.
    EXPECT_EQ(CercaMinMaxBeam(1, {1, 2, 3, 9}, {}, 0), 2);
    EXPECT_EQ(CercaMinMaxBeam(1, {1, 9, 3, 2}, {}, 0), 1);
    EXPECT_EQ(CercaMinMaxBeam(0, {5, 9, 3, 2}, {}, 0), 2);
}

TEST_F(PeekProva, GridRowsFoldAndCaptions) {
    struct Caso {
        int riga, piegata;
        const char* caption;
    };
    const Caso casi[] = {{0, 1, "Find N"}, {1, 1, "Find N"}, {2, 2, "Find V"}, {3, 3, "Find M"},
                         {5, 1, "Find N"}, {6, 2, "Find V"}, {7, 3, "Find M"}, {4, 1, "Find N"}};
    for (const Caso& c : casi) {
        EXPECT_EQ(RigaBeamPiegata(c.riga), c.piegata) << c.riga;
        EXPECT_EQ(CaptionFindBeam(RigaBeamPiegata(c.riga)), QString::fromLatin1(c.caption)) << c.riga;
    }
    EXPECT_EQ(CaptionFindNodo(2), QStringLiteral("Find R"));
    EXPECT_EQ(CaptionFindNodo(4), QStringLiteral("Find y"));
}

TEST_F(PeekProva, AbsoluteMinimumOfTheMomentFindsTheDiagramClosestToZero) {
    // Two cantilevers under tip loads 10 and 3 kN: both moment diagrams reach
    // zero at the tip; the signed minimum of the shown moment is the larger
    // hogging one (-P L at the support of element 1).
    const double L = 2;
    Profilo();
    Nodo(0, 0, 1, 1, 1);
    auto t1 = Nodo(L, 0);
    Nodo(0, 5, 1, 1, 1);
    auto t2 = Nodo(L, 5);
    Elemento_(1, 2);
    Elemento_(3, 4);
    // Element 2 also carries a tip couple, so its moment never reaches zero.
    Carico(t1, 1, 0, -10e3, 0);
    Carico(t2, 1, 0, -3e3, -1e3);
    RisolviCaso1();
    const TrovatoDiagramma signato = CercaDiagrammiPeek(2, 0, 0);
    EXPECT_EQ(signato.elemento, 1);
    EXPECT_NEAR(signato.x, 0, 1e-12);
    const TrovatoDiagramma assoluto = CercaDiagrammiPeek(2, 1, 0);
    EXPECT_EQ(assoluto.elemento, 1);
    EXPECT_NEAR(assoluto.x, L, 1e-9);
    const TrovatoDiagramma massimoAssoluto = CercaDiagrammiPeek(2, 1, 1);
    EXPECT_EQ(massimoAssoluto.elemento, 1);
    EXPECT_NEAR(massimoAssoluto.x, 0, 1e-12);
}

TEST_F(PeekProva, ReactionsInOnePassEqualTheNodeGetter) {
    // A two-bay portal with two load cases, single sets and the envelope.
    Profilo();
    LoadCases(2);
    Nodo(0, 0, 1, 1, 1);
    Nodo(4, 0, 1, 1, 0);
    Nodo(8, 0, 1, 1, 1);
    auto a = Nodo(0, 3);
    auto b = Nodo(4, 3);
    auto c = Nodo(8, 3);
    Elemento_(1, 4);
    Elemento_(2, 5);
    Elemento_(3, 6);
    CaricoUniforme(Elemento_(4, 5), 8e3);
    Elemento_(5, 6);
    Carico(a, 1, 12e3, 0, 0);
    Carico(b, 2, -5e3, -20e3, 3e3);
    Carico(c, 2, 0, 0, 7e3);
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    Stato().nInviluppo = 2;
    Stato().FattoriInviluppo.ReDim(1, 2, 1, 2);
    for (int i = 1; i <= 2; ++i) {
        Stato().FattoriInviluppo(i, 1) = 0.9;
        Stato().FattoriInviluppo(i, 2) = 1.5;
    }
    for (int caso : {1, 2, 3}) {
        Stato().iResultsCase = Stato().iLoadCase = caso;
        for (int Ist = 0; Ist <= 2; ++Ist) {
            const std::vector<ValoreRisultato> tutte = ReazioniNodi(Ist);
            ASSERT_EQ(tutte.size(), 6u);
            for (int i = 1; i <= 6; ++i) {
                const ValoreRisultato r = ListaNodi()(i)->Reazione(Ist);
                EXPECT_EQ(tutte[i - 1].Inviluppo, r.Inviluppo);
                EXPECT_EQ(tutte[i - 1].Minimo(), r.Minimo()) << caso << " " << Ist << " " << i;
                EXPECT_EQ(tutte[i - 1].Massimo(), r.Massimo()) << caso << " " << Ist << " " << i;
            }
        }
        EXPECT_EQ(Stato().iResultsCase, caso);
    }
    // Global equilibrium of case 1: the horizontal reactions balance 12 kN.
    Stato().iResultsCase = Stato().iLoadCase = 1;
    const std::vector<ValoreRisultato> rx = ReazioniNodi(0);
    EXPECT_NEAR(rx[0].Valore + rx[1].Valore + rx[2].Valore, -12e3, 1e-6);
    // The reaction search follows the same values.
    EXPECT_EQ(CercaNodoPeek(0, true, 0, 0), 1 + int(std::min_element(rx.begin(), rx.end(), [](auto& p, auto& q) {
                                                        return p.Valore < q.Valore;
                                                    }) - rx.begin()));
}

TEST_F(PeekProva, EmptyModelFindsNothing) {
    int riga = 0;
    EXPECT_EQ(CercaNodoPeek(0, false, 0, 1), 0);
    EXPECT_EQ(CercaEstremiBeam(riga, false, 0, 1), 0);
    EXPECT_EQ(CercaDiagrammiPeek(2, 0, 1).elemento, 0);
    EXPECT_TRUE(ReazioniNodi(0).empty());
}

TEST_F(PeekProva, CaptionAndReactionOption) {
    struct Caso {
        int tipo;
        const char* titolo;
        bool reazioni;
    };
    const Caso casi[] = {{0, "Peek: Linear Static", true},      {1, "Peek: Linear Buckling", true},
                         {3, "Peek: Natural Frequency", false}, {8, "Peek: Non Linear Static", false},
                         {9, "Peek: Envelope", true},           {12, "Peek: ", true}};
    for (const Caso& c : casi) {
        EXPECT_EQ(TitoloPeek(c.tipo), QString::fromLatin1(c.titolo));
        EXPECT_EQ(ReazioniPeekDisponibili(c.tipo), c.reazioni) << c.tipo;
    }
}

} // namespace
} // namespace brumak::test
