// The buckling imperfection check of the query window: a pinned column run
// through linear buckling as the Solve menu runs it, every box value
// against EN 1993-1-1 written out here, the failures that must stop the
// check, and the choice of the most axially stressed member.
#include "results/PeekInstab.h"

#include "AnalisiSuFile.h"

#include "common/Cartelle.h"
#include "common/FormatoNumeri.h"
#include "common/Unita.h"
#include "results/FileRisultati.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brumak::test {
namespace {

// Tests the buckling check on two kinds of input: a solved column, whose results
// DatiInstabElemento gathers for CalcolaInstab, and hand-filled DatiInstab records that reach zero
// divisors and half-typed values. The result holds numbers plus a list of box and text pairs in
// writing order, so its last entry tells how far a check got. A second fixture bypasses the solver
// and writes forces straight into elements for CercaAstaInstab. The fixtures work on shared model
// state and units, so results must be in place, and the result set chosen, before a check runs.
constexpr double pi = std::numbers::pi;
// SI units throughout: N/m2 for E and fy, m2, m4 and m3 for the section, so forces come out in N
// and moments in Nm.
constexpr double E = 210e9, A = 53.8e-4, J = 8356e-8, EJ = E * J, Wmin = 570e-6, fy = 275e6;

// EN 1993-1-1 (6.49).
double Chi(double alfa, double l) {
    // With alfa 0.34 and l = 1, fi is 1.136 and the result about 0.597. Below l = 0.2 the fraction
    // exceeds 1, hence the cap. With alfa 0 the formula reduces to 1 up to l = 1 and to 1 / l^2
    // beyond, which the tests with an unknown curve rely on.
    const double fi = 0.5 * (1 + alfa * (l - 0.2) + l * l);
    return std::min(1.0, 1 / (fi + std::sqrt(fi * fi - l * l)));
}

class PeekInstabProva : public AnalisiSuFile {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp ends this one too, before the units are touched.
        ASSERT_NO_FATAL_FAILURE(AnalisiSuFile::SetUp());
        // The expected box texts are built with the Formato functions, which follow the current
        // units.
        UnitaDefault();
    }
    void TearDown() override {
        Unita().Reset();
        AnalisiSuFile::TearDown();
    }
    // A pinned column of 8 elements, height L, under P at the top; buckling of case 1.
    void ColonnaIncernierata(double L, double P) {
        auto p = Sezione(1, E, A, J);
        p->WxSup = Wmin;
        // The two moduli differ so that the check has to pick the smaller one, which the expected
        // e0,d uses.
        p->WxInf = 1.2 * Wmin;
        p->fyInstab = fy;
        p->CurvaInstab(QStringLiteral("b"));
        // The base is held in both directions and free to rotate; the top is held sideways only,
        // so the load can shorten the column.
        Nodo(0, 0, 1, 1, 0);
        NodoPtr top;
        for (int k = 1; k <= 8; ++k) {
            // L is a double, so L * k / 8 is not an integer division: with L = 6, k = 4 gives 3 m.
            // The base is node 1, so element k joins nodes k and k + 1.
            top = Nodo(0, L * k / 8, k == 8 ? 1 : 0, 0, 0);
            Elemento_(k, k + 1);
        }
        Carico(top, 1, 0, -P, 0);
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        // Buckling needs the axial forces of the static solution, so the static run comes first
        // and its results pass through the file before EseguiAnalisi runs with the buckling type.
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        Stato().TipoAnalisi = AnalisiBuckling;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true,
                                        QDir(cartella.path()).filePath(QStringLiteral("Prova.lsa")));
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        Stato().iLoadCaseBuckling = 1;
        Stato().nModiBuckling = 2;
        EseguiAnalisi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        // Result set 1 is the first of the two modes requested.
        Stato().iResultsCase = 1;
    }
    // The fallback text tells a box that was never written from one written empty, a difference
    // the tests on half-typed data depend on.
    static QString Testo(const RisultatoInstab& r, int box) {
        for (const auto& [b, t] : r.testi)
            if (b == box) return t;
        return QStringLiteral("<not written>");
    }
};

TEST_F(PeekInstabProva, PinnedColumnCheckAgainstTheStandard) {
    const double L = 6, P = 100e3;
    ColonnaIncernierata(L, P);
    // An ASSERT inside ColonnaIncernierata returns only from that helper, so the test has to stop
    // itself.
    if (HasFatalFailure()) return;
    Stato().GammaM1 = 1.05f;
    // Element 1 starts at the pinned base, where the mode has no moment; element 4 ends at
    // mid-height.
    for (int k : {1, 4}) {
        SCOPED_TRACE(k);
        Elemento& el = *ListaElementi()(k);
        const DatiInstab d = DatiInstabElemento(el, fy, CurvaMostrata(el));
        EXPECT_FLOAT_EQ(d.N, -P);
        const RisultatoInstab r = CalcolaInstab(d);
        ASSERT_FALSE(r.errore);
        // About 4811 kN here. The check returns Ncr negative, as compression, hence the changed
        // sign below; the 1e-3 tolerance leaves room for the mode being computed on 8 elements.
        const double Ncr = pi * pi * EJ / (L * L);
        EXPECT_LT(std::abs(-r.Ncr - Ncr) / Ncr, 1e-3);
        // Every member of the pinned column buckles over the whole height.
        EXPECT_LT(std::abs(r.Lcr - L) / L, 1e-3);
        // Taken from the computed Ncr and not the closed form, so the error of the element mesh
        // stays out of the tight tolerance. The value is about 0.555.
        const double lambda = std::sqrt(A * fy / std::abs(r.Ncr));
        EXPECT_NEAR(r.lambda, lambda, 1e-5 * lambda);
        EXPECT_FLOAT_EQ(r.alfa, 0.34f);
        const double chi = Chi(0.34, lambda);
        EXPECT_NEAR(r.chi, chi, 1e-5);
        // (5.10): e0,d = alpha (lambda - 0.2) M_Rk / N_Rk (1 - chi lambda^2 / gM1) / (1 - chi lambda^2).
        const double e0d = 0.34 * (lambda - 0.2) * (Wmin * fy) / (A * fy) * (1 - chi * lambda * lambda / 1.05) /
                           (1 - chi * lambda * lambda);
        EXPECT_NEAR(std::abs(r.e0d), e0d, 1e-4 * e0d);
        EXPECT_EQ(Testo(r, BoxE0d), FormatoLunghezza(std::abs(r.e0d)));
        // (5.11): the scale that gives the mode's end moment e0,d Ncr.
        const double Mmax = std::max(std::abs(el.ForzaEstremoColonna(3, 1)), std::abs(el.ForzaEstremoColonna(6, 1)));
        // Mmax divides in the expected scale below.
        ASSERT_GT(Mmax, 0);
        EXPECT_NEAR(r.scala, r.e0d * r.Ncr / Mmax, 1e-5 * std::abs(r.scala));
        EXPECT_EQ(Testo(r, BoxScala), FormatoNumeroColonna(4, 10, r.scala));
        EXPECT_EQ(Testo(r, BoxN), FormatoForza(-P));
        EXPECT_EQ(Testo(r, BoxSigmaN), FormatoTensione(static_cast<float>(-P / A)));
    }
    EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();
}

TEST_F(PeekInstabProva, UnknownCurveGivesItsMessageAndGoesOnWithAlphaZero) {
    DatiInstab d;
    d.N = -1000;
    d.alfaCr = 400; // lambda 0.77: with alpha 0, chi = 1
    d.E = E;
    d.J = J;
    d.sigmaN = -1e6;
    d.fy = 235e6;
    d.gammaM1 = 1;
    d.curva = QStringLiteral("A");
    d.idProp = QStringLiteral("3");
    // Modulus and moment are nonzero, so the zero e0,d can only come from alpha.
    d.WxMin = 1e-4f;
    d.Mmax = 10;
    const RisultatoInstab r = CalcolaInstab(d);
    EXPECT_FALSE(r.errore);
    EXPECT_EQ(r.alfa, 0.0f);
    EXPECT_EQ(r.e0d, 0.0f);
    // The scale is the last box, so reaching it shows that the unknown curve did not stop the
    // check.
    EXPECT_EQ(r.testi.back().first, BoxScala);
    ASSERT_EQ(msg.Testi().size(), 1);
    EXPECT_EQ(msg.Testi().at(0), QStringLiteral("Invalid buckling curve for property 3"));
}

TEST_F(PeekInstabProva, DivisionsByZeroStopTheCheckAndLeaveTheLaterBoxes) {
    DatiInstab base;
    base.N = -1000;
    base.alfaCr = 1;
    base.E = E;
    base.J = J;
    base.sigmaN = -100e6;
    base.fy = 400e6; // alpha_ult 4, lambda 2
    base.gammaM1 = 1;
    base.curva = QStringLiteral("b");
    base.idProp = QStringLiteral("1");
    base.WxMin = 1e-4f;
    base.Mmax = 10;
    struct Caso {
        const char* nome;
        std::function<void(DatiInstab&)> cambia;
        // The last box written before the division that fails. With N = 0, for instance, Ncr is
        // still written as a value, and the buckling length that divides by it is not.
        int ultimoScritto;
    };
    const Caso casi[] = {
        {"N = 0", [](DatiInstab& d) { d.N = 0; }, BoxNcr},
        {"alpha_cr = 0", [](DatiInstab& d) { d.alfaCr = 0; }, BoxNcr},
        {"sigma_N = 0", [](DatiInstab& d) { d.sigmaN = 0; }, BoxSigmaN},
        // alpha 0 at lambda 2: chi = 1 / lambda^2 exactly, so 1 - chi lambda^2 = 0.
        {"1 - chi lambda^2 = 0", [](DatiInstab& d) { d.curva = QStringLiteral("x"); }, BoxChi},
        {"gamma_M1 = 0", [](DatiInstab& d) { d.gammaM1 = 0; }, BoxChi},
    };
    for (const Caso& c : casi) {
        // Each case starts from a fresh copy, so only its own change is in play.
        DatiInstab d = base;
        c.cambia(d);
        const RisultatoInstab r = CalcolaInstab(d);
        EXPECT_TRUE(r.errore) << c.nome;
        // back() on an empty list is undefined, so this must be fatal.
        ASSERT_FALSE(r.testi.empty()) << c.nome;
        EXPECT_EQ(r.testi.back().first, c.ultimoScritto) << c.nome;
        for (const auto& [box, t] : r.testi) EXPECT_FALSE(t.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    }
    // The unchanged data compute through to the scale.
    const RisultatoInstab r = CalcolaInstab(base);
    EXPECT_FALSE(r.errore);
    EXPECT_NEAR(r.lambda, 2, 1e-6);
}

// No check without the element's yield stress; while a box is typed in,
// nothing is told and what cannot be computed is written empty, so no box
// keeps a value of an earlier check.
TEST_F(PeekInstabProva, NoYieldStressOrHalfTypedDataLeaveTheCheckEmptyWithoutMessages) {
    DatiInstab base;
    base.N = -1000;
    base.alfaCr = 1;
    base.E = E;
    base.J = J;
    base.sigmaN = -100e6;
    base.fy = 400e6;
    base.gammaM1 = 1;
    base.curva = QStringLiteral("b");
    base.idProp = QStringLiteral("1");
    base.WxMin = 1e-4f;
    base.Mmax = 10;
    // Each of these must appear in every result below, with a value or empty.
    const std::vector<int> calcolati = {BoxAlfaCr, BoxN,      BoxNcr,  BoxLcr, BoxSigmaN, BoxAlfaUlt,
                                        BoxLambda, BoxAlfa,   BoxChi,  BoxE0d, BoxScala};
    struct Caso {
        const char* nome;
        std::function<void(DatiInstab&)> cambia;
        bool errore;
        // The boxes expected empty; those of calcolati not listed here must hold text.
        std::vector<int> vuoti;
    };
    // fy first enters in alpha_ult, so a missing or negative fy empties that box and all that
    // follow, while N, Ncr, Lcr and sigma_N keep their values.
    const std::vector<int> dopoSigma = {BoxAlfaUlt, BoxLambda, BoxAlfa, BoxChi, BoxE0d, BoxScala};
    // An unusable fy or curve is no error here, whereas a zero divisor still sets errore while
    // typing. Unlike in the test above, the boxes after the stop are then written empty.
    const Caso casi[] = {
        {"fy 0", [](DatiInstab& d) { d.fy = 0; }, false, dopoSigma},
        {"fy 0 typed", [](DatiInstab& d) { d.fy = 0, d.digitando = true; }, false, dopoSigma},
        {"fy negative", [](DatiInstab& d) { d.fy = -235e6; }, false, dopoSigma},
        {"curve x typed", [](DatiInstab& d) { d.curva = QStringLiteral("x"), d.digitando = true; }, false,
         {BoxAlfa, BoxChi, BoxE0d, BoxScala}},
        {"N = 0 typed", [](DatiInstab& d) { d.N = 0, d.digitando = true; }, true,
         {BoxLcr, BoxSigmaN, BoxAlfaUlt, BoxLambda, BoxAlfa, BoxChi, BoxE0d, BoxScala}},
        {"gamma_M1 = 0 typed", [](DatiInstab& d) { d.gammaM1 = 0, d.digitando = true; }, true, {BoxE0d, BoxScala}},
    };
    for (const Caso& c : casi) {
        DatiInstab d = base;
        c.cambia(d);
        const RisultatoInstab r = CalcolaInstab(d);
        EXPECT_EQ(r.errore, c.errore) << c.nome;
        for (int b : calcolati) {
            // Exactly one entry per box: a missing one would leave an old value on screen.
            const auto n = std::count_if(r.testi.begin(), r.testi.end(), [b](const auto& t) { return t.first == b; });
            EXPECT_EQ(n, 1) << c.nome << ": box " << b;
            const bool vuoto = std::find(c.vuoti.begin(), c.vuoti.end(), b) != c.vuoti.end();
            EXPECT_EQ(Testo(r, b).isEmpty(), vuoto) << c.nome << ": box " << b << " " << Testo(r, b).toStdString();
        }
        EXPECT_TRUE(msg.Testi().isEmpty()) << c.nome << ": " << msg.Testi().join(" | ").toStdString();
    }
}

TEST_F(PeekInstabProva, LowSlendernessShowsTheMagnitudeAndKeepsTheScaleSign) {
    DatiInstab d;
    d.N = -1000;
    d.alfaCr = 10000;
    d.E = E;
    d.J = J;
    d.sigmaN = -1e6;
    d.fy = 235e6; // alpha_ult 235, lambda 0.153
    d.gammaM1 = 1.05f;
    d.curva = QStringLiteral("c");
    d.WxMin = 1e-4f;
    d.Mmax = 2;
    const RisultatoInstab r = CalcolaInstab(d);
    ASSERT_FALSE(r.errore);
    // Lambda is below 0.2, so Chi is capped at 1 and the factor (l - 0.2) makes F negative, about
    // -0.0229.
    const double l = std::sqrt(235.0 / 10000), chi = Chi(0.49, l);
    const double F = 0.49 * (l - 0.2) * (1 - chi * l * l / 1.05) / (1 - chi * l * l);
    EXPECT_LT(F, 0);
    EXPECT_NEAR(r.F, F, 1e-5 * std::abs(F));
    // M_Rk is 23500 Nm and N_Rk, carrying the sign of N, is -235 kN, so e0,d is F times -0.1,
    // about +0.0023 m. Multiplied by the negative Ncr it gives a scale near -11460, while the e0,d
    // box shows the magnitude only.
    const double e0d = F * 1e-4 * 235e6 / (-1000.0 * 235);
    EXPECT_NEAR(r.e0d, e0d, 1e-5 * std::abs(e0d));
    EXPECT_EQ(Testo(r, BoxE0d), FormatoLunghezza(std::abs(r.e0d)));
    EXPECT_NEAR(r.scala, e0d * (-1000.0 * 10000) / 2, 1e-4 * std::abs(r.scala));
    // No bending in the mode: scale 0.
    d.Mmax = 0;
    EXPECT_EQ(CalcolaInstab(d).scala, 0.0f);
}

// Members with given ratios N / (A fy) and end moments in mode 1.
class CercaAstaProva : public ModelloAnalisi {
protected:
    // Builds separate vertical members, each on two nodes of its own. Area and fy are 1, so the
    // given axial force is itself the ratio N / (A fy). A nonzero tipoUltimo gives the last member
    // property 2, the truss.
    void Membri(const std::vector<std::pair<float, double>>& membri, int tipoUltimo = 0) {
        auto p = Sezione(1, 1, 1, 1);
        p->fyInstab = 1;
        auto t = Sezione(2, 1, 1, 1, 1);
        t->fyInstab = 1;
        Stato().iLoadCaseBuckling = 1;
        Stato().nSoluzioni = 1;
        Stato().iResultsCase = 1;
        for (size_t i = 0; i < membri.size(); ++i) {
            Nodo(double(i), 0);
            Nodo(double(i), 1);
            // i counts from 0 and nodes from 1: the third member, i = 2, takes nodes 5 and 6.
            auto e = Elemento_(2 * int(i) + 1, 2 * int(i) + 2, i + 1 == membri.size() && tipoUltimo ? 2 : 1);
            Matrice<float> n(1, 2, 1, 1);
            n(1, 1) = -membri[i].first; // the smaller of -N1 and N2
            n(2, 1) = membri[i].first;
            e->ImpostaForzaAssialeInstab(n);
            Matrice<double> f(1, 6, 1, 1);
            for (int r = 1; r <= 6; ++r) f(r, 1) = 0;
            f(3, 1) = membri[i].second;
            // Half the start moment with the opposite sign, so the start moment governs in
            // magnitude.
            f(6, 1) = -0.5 * membri[i].second;
            e->ImpostaForzeEstremo(f);
        }
    }
};

TEST_F(CercaAstaProva, MostStressedMemberAndItsNearlyEqualNeighbours) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<float, double>> membri;
        int tipoUltimo;
        int atteso;
    };
    // 0.8000 and 0.8004 differ by about 0.0005 of their value, inside the tolerance, so the end
    // moment decides; 0.70 and 0.80 are far apart, so the moment of 50 does not count.
    const Caso casi[] = {
        {"within a thousandth: the larger end moment", {{-0.8000f, 10}, {-0.8004f, 25}}, 0, 2},
        {"within a thousandth: larger moment on the less stressed", {{-0.8000f, 25}, {-0.8004f, -10}}, 0, 1},
        {"equal moments: the first", {{-0.8000f, 10}, {-0.8004f, 10}}, 0, 1},
        {"beyond the tolerance: the most stressed", {{-0.70f, 50}, {-0.80f, 1}}, 0, 2},
        {"a truss is skipped", {{-0.5f, 1}, {-0.9f, 100}}, 1, 1},
    };
    for (const Caso& c : casi) {
        // Numbering restarts with an empty model, which the node numbers in Membri and the
        // expected element numbers rely on.
        Azzera();
        Membri(c.membri, c.tipoUltimo);
        EXPECT_EQ(CercaAstaInstab(), c.atteso) << c.nome;
    }
    EXPECT_TRUE(msg.Testi().isEmpty());
}

TEST_F(CercaAstaProva, MissingYieldStressOrOnlyTrussesFindNothing) {
    Membri({{-0.5f, 1}});
    EXPECT_FALSE(SoloTrussModello());
    // The only member uses property 1, yet a null fy in the unused property 2 is enough to end the
    // search with 0 and a message.
    ListaProperties().Item(2)->fyInstab = 0;
    EXPECT_EQ(CercaAstaInstab(), 0);
    ASSERT_EQ(msg.Testi().size(), 1);
    EXPECT_EQ(msg.Testi().at(0), QStringLiteral("Null yield stress fy in property 2"));
    Azzera();
    // The single member is also the last one, so it becomes a truss and no candidate is left.
    Membri({{-0.5f, 1}}, 1);
    EXPECT_TRUE(SoloTrussModello());
    EXPECT_EQ(CercaAstaInstab(), 0);
}

} // namespace
} // namespace brumak::test
