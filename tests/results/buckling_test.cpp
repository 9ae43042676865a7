// Linear buckling and second-order statics run as the Solve menu runs them:
// linear static, its result file written, read back as the starting data,
// then the analysis. Every expected value is a closed form worked out here.
#include "AnalisiSuFile.h"
#include "solver/MatriciElementoProva.h"

#include "common/Cartelle.h"
#include "common/Gdl.h"
#include "common/MessaggiLingua.h"
#include "results/FileRisultati.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>

namespace brumak::test {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double E = 210e9, A = 53.8e-4, J = 8356e-8, EJ = E * J;

class AnalisiBucklingProva : public AnalisiSuFile {
protected:
    void Buckling(int caso, int nModi) {
        Prepara(AnalisiBuckling);
        if (HasFatalFailure()) return;
        Stato().iLoadCaseBuckling = caso;
        Stato().nModiBuckling = nModi;
        EseguiAnalisi();
    }
    // A vertical column of n elements, height L, base and top restraints,
    // compressed by P at the top in case 1.
    NodoPtr Colonna(int n, double L, int baseR, int topDx, double P) {
        Sezione(1, E, A, J);
        Nodo(0, 0, 1, 1, baseR);
        NodoPtr top;
        for (int k = 1; k <= n; ++k) {
            top = Nodo(0, L * k / n, k == n ? topDx : 0, 0, 0);
            Elemento_(k, k + 1);
        }
        Carico(top, 1, 0, -P, 0);
        return top;
    }
};

TEST_F(AnalisiBucklingProva, PinnedColumnGivesEulerLoadAndConverges) {
    const double L = 6, P = 1000;
    const double Pcr = pi * pi * EJ / (L * L);
    double errorePrecedente = 1;
    for (int n : {8, 16}) {
        SCOPED_TRACE(n);
        Azzera();
        Stato().AccLoadCases.ReDim(1, 1, 1, 2);
        Stato().SolutoreInterno = true;
        Stato().NomeModello = QStringLiteral("Prova");
        Colonna(n, L, 0, 1, P);
        Buckling(1, 3);
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        ASSERT_EQ(Stato().nSoluzioni, 3);
        EXPECT_EQ(Stato().nModiBuckling, 3);
        const double errore = ErroreRelativo(Stato().Autovalori(1) * P, Pcr);
        EXPECT_LT(errore, 1e-3);
        EXPECT_LT(errore, errorePrecedente);
        errorePrecedente = errore;
        // Higher modes: 4 and 9 times the first.
        EXPECT_LT(ErroreRelativo(Stato().Autovalori(2) * P, 4 * Pcr), 5e-3);
        EXPECT_LT(ErroreRelativo(Stato().Autovalori(3) * P, 9 * Pcr), 2e-2);
        // Mode 1 is a half sine: zero at the restrained freedoms, largest sideways at mid-height.
        const auto& s = Stato();
        EXPECT_EQ(s.Spost.UBound(1), s.nGdl);
        EXPECT_EQ(s.Spost.UBound(2), 3);
        EXPECT_EQ(s.Spost(1, 1), 0);
        EXPECT_EQ(s.Spost(2, 1), 0);
        EXPECT_EQ(s.Spost(3 * (n + 1) - 2, 1), 0);
        const double meta = s.Spost(3 * (n / 2 + 1) - 2, 1), quarto = s.Spost(3 * (n / 4 + 1) - 2, 1);
        EXPECT_NEAR(quarto / meta, std::sin(pi / 4), 2e-3);
        EXPECT_EQ(s.TipoAnalisi, AnalisiBuckling);
        EXPECT_EQ(s.iLoadCase, 1);
    }
}

TEST_F(AnalisiBucklingProva, CantileverColumnGivesQuarterEulerLoad) {
    const double L = 4, P = 2500;
    Colonna(8, L, 1, 0, P);
    Buckling(1, 2);
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    EXPECT_LT(ErroreRelativo(Stato().Autovalori(1) * P, pi * pi * EJ / (4 * L * L)), 1e-3);
    // The mode's axial end forces: the factor times the case's axial force, tension positive.
    const double N = -P * Stato().Autovalori(1);
    EXPECT_NEAR(Forza(ListaElementi()(1), 1, 1), N, 1e-6 * std::abs(N));
    EXPECT_NEAR(Forza(ListaElementi()(8), 4, 1), N, 1e-6 * std::abs(N));
}

// A long one-storey frame: its band is long enough for the solves to be
// split between two threads. Beams a thousand times stiffer than the columns
// hold the tops' rotations, so every column sways fixed at both ends with
// its top free to move: P_cr = pi^2 EI / h^2, the same in any number of bays.
TEST_F(AnalisiBucklingProva, LongFrameSwaysAtTheFixedEndedColumnLoad) {
    const double h = 4, b = 6, P = 1e5;
    const double Pcr = pi * pi * EJ / (h * h);
    Sezione(1, E, A, J);
    Sezione(2, E, 100 * A, 1000 * J);
    const std::vector<NodoPtr> cime = TelaioUnPiano(500, b, h);
    for (const NodoPtr& n : cime) Carico(n, 1, 0, -P, 0);
    Buckling(1, 3);
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    ASSERT_EQ(Stato().nSoluzioni, 3);
    EXPECT_LT(ErroreRelativo(Stato().Autovalori(1) * P, Pcr), 2e-3);
    // A sway: every top moves sideways by the same amount.
    const double primo = Stato().Spost(3 * cime.front()->iNodo - 2, 1);
    ASSERT_NE(primo, 0.0);
    for (const NodoPtr& n : cime) EXPECT_NEAR(Stato().Spost(3 * n->iNodo - 2, 1), primo, 1e-3 * std::abs(primo));
}

TEST_F(AnalisiBucklingProva, FixedPortalSwayModeLiesBetweenTheBounds) {
    // Fixed bases, equal columns and beam: the sway load per column lies
    // between the cantilever (beam without stiffness) and the fixed-fixed
    // sway column (rigid beam).
    const double h = 3.5, b = 5, P = 1e4;
    Sezione(1, E, A, J);
    Nodo(0, 0, 1, 1, 1);
    Nodo(b, 0, 1, 1, 1);
    int precedente1 = 1, precedente2 = 2;
    for (int k = 1; k <= 4; ++k) {
        Nodo(0, h * k / 4);
        Nodo(b, h * k / 4);
        const int n1 = ListaNodi().Count() - 1, n2 = ListaNodi().Count();
        Elemento_(precedente1, n1);
        Elemento_(precedente2, n2);
        precedente1 = n1;
        precedente2 = n2;
    }
    int sinistra = precedente1;
    for (int k = 1; k <= 4; ++k) {
        const int nuovo = k < 4 ? Nodo(b * k / 4, h)->iNodo : precedente2;
        Elemento_(sinistra, nuovo);
        sinistra = nuovo;
    }
    Carico(ListaNodi()(precedente1), 1, 0, -P, 0);
    Carico(ListaNodi()(precedente2), 1, 0, -P, 0);
    Buckling(1, 1);
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    const double Pcr = Stato().Autovalori(1) * P;
    EXPECT_GT(Pcr, pi * pi * EJ / (4 * h * h));
    EXPECT_LT(Pcr, pi * pi * EJ / (h * h));
    // Sway: both column tops move the same way.
    const auto& s = Stato();
    EXPECT_GT(s.Spost(3 * precedente1 - 2, 1) * s.Spost(3 * precedente2 - 2, 1), 0);
}

TEST_F(AnalisiBucklingProva, NoAxialForceGivesTheThreeLines) {
    // A simply supported beam under a load across it: no element is compressed.
    Sezione(1, E, A, J);
    Nodo(0, 0, 1, 1, 0);
    auto m = Nodo(2, 0);
    Nodo(4, 0, 0, 1, 0);
    Elemento_(1, 2);
    Elemento_(2, 3);
    Carico(m, 1, 0, -1000, 0);
    Buckling(1, 2);
    EXPECT_NE(Stato().AnalisiFallita, 0);
    ASSERT_EQ(msg.registro.size(), 1u) << msg.Testi().join(" | ").toStdString();
    EXPECT_EQ(msg.registro[0].testo, MsgDiagonaleGeometricaNulla());
    EXPECT_EQ(msg.registro[0].testo.split(QRegularExpression(QStringLiteral("\r?\n"))),
              (QStringList{QStringLiteral("Error: All diagonal entries in the geometric stiffness matrix are zero."),
                           QStringLiteral("Check element axial loads in Linear Static Analysis."),
                           QStringLiteral("Try to subdivide elements.")}));
    EXPECT_EQ(msg.registro[0].stile, vbCritical);
}

TEST_F(AnalisiBucklingProva, TensionOnlyGivesNegativeFactorsOfTheReversedLoad) {
    // Pulled instead of pushed: K phi = lambda Kg phi holds with lambda < 0,
    // the factor of the reversed load.
    const double L = 6, P = 1000;
    Colonna(8, L, 0, 1, -P);
    Buckling(1, 1);
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    EXPECT_LT(ErroreRelativo(-Stato().Autovalori(1) * P, pi * pi * EJ / (L * L)), 1e-3);
}

TEST_F(AnalisiBucklingProva, MoreModesThanTheGeometricMatrixCarries) {
    // Two elements: four freedoms with geometric terms, so ten modes are
    // capped at four after the box, and fewer than ten are reported.
    const double L = 6, P = 1000;
    Colonna(2, L, 0, 1, P);
    Buckling(1, 10);
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    ASSERT_GE(msg.registro.size(), 2u);
    EXPECT_EQ(msg.registro[0].testo, MsgNumeroModi(4));
    const int n = Stato().nSoluzioni;
    EXPECT_LE(n, 4);
    EXPECT_GE(n, 1);
    EXPECT_EQ(msg.registro.back().testo,
              QStringLiteral("Only ") + QString::number(n) + QStringLiteral(" modes have converged"));
    EXPECT_EQ(Stato().nModiBuckling, n);
    EXPECT_EQ(Stato().Spost.UBound(2), n);
    EXPECT_LT(ErroreRelativo(Stato().Autovalori(1) * P, pi * pi * EJ / (L * L)), 2e-2);
}

// A column of three elements, its top one stiffer by a factor, asked for
// ten modes: six after the box, and the shortfall said. Where the stiff
// element leaves the modes too few digits, the run is refused for its
// contrast, and says only that: no "Only 6 modes have converged" before a
// refusal that gives none.
TEST_F(AnalisiBucklingProva, AShortfallIsSaidOnlyOfModesGiven) {
    const double L = 6, P = 1000;
    const QString solo6 = QStringLiteral("Only 6 modes have converged");
    const QString contrasto = QString::fromLatin1(MsgContrastoRigidezze);
    const struct {
        double rigido;
        bool rifiutato;
    } casi[] = {{1, false}, {1e13, true}, {1e14, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.rigido);
        Azzera();
        Stato().AccLoadCases.ReDim(1, 1, 1, 2);
        Stato().SolutoreInterno = true;
        Stato().NomeModello = QStringLiteral("Prova");
        msg.registro.clear();
        Sezione(1, E, A, J);
        Sezione(2, E, A * c.rigido, J * c.rigido);
        Nodo(0, 0, 1, 1, 0);
        NodoPtr top;
        for (int k = 1; k <= 3; ++k) {
            top = Nodo(0, L * k / 3, k == 3 ? 1 : 0, 0, 0);
            Elemento_(k, k + 1, k == 3 ? 2 : 1);
        }
        Carico(top, 1, 0, -P, 0);
        Buckling(1, 10);
        ASSERT_FALSE(HasFatalFailure());
        const QStringList attesi{MsgNumeroModi(6), c.rifiutato ? contrasto : solo6};
        EXPECT_EQ(msg.Testi().join(" | ").toStdString(), attesi.join(" | ").toStdString());
        EXPECT_EQ(Stato().AnalisiFallita != 0, c.rifiutato);
        if (!c.rifiutato) EXPECT_EQ(Stato().nSoluzioni, 6);
    }
}

TEST_F(AnalisiBucklingProva, ResultFileOfType1ReadsBack) {
    const double L = 6, P = 1000;
    Colonna(8, L, 0, 1, P);
    Buckling(1, 2);
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    const double l1 = Stato().Autovalori(1), l2 = Stato().Autovalori(2);
    const double s1 = Stato().Spost(3 * 5 - 2, 1);
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    ASSERT_TRUE(QFile::exists(QDir(cartella.path()).filePath(QStringLiteral("Prova") + EstensioneTipoAnalisi(1))));
    Stato().Autovalori.ReDim(1, 1);
    Stato().Spost.ReDim(1, 1, 1, 1);
    Stato().TipoAnalisi = 0;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false,
                                    QDir(cartella.path()).filePath(QStringLiteral("Prova") + EstensioneTipoAnalisi(1)));
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    EXPECT_EQ(Stato().TipoAnalisi, AnalisiBuckling);
    EXPECT_EQ(Stato().nSoluzioni, 2);
    EXPECT_NEAR(Stato().Autovalori(1), l1, 1e-9 * l1);
    EXPECT_NEAR(Stato().Autovalori(2), l2, 1e-9 * l2);
    EXPECT_NEAR(Stato().Spost(3 * 5 - 2, 1), s1, 1e-9 * std::abs(s1) + 1e-300);
}

TEST_F(AnalisiBucklingProva, MechanismSaysTheStiffnessIsSingular) {
    // The results of a cantilever, then its base turned into a pin and its
    // top held vertically only: it can turn about the base.
    const double L = 4, P = 2500;
    auto top = Colonna(4, L, 1, 0, P);
    Prepara(AnalisiBuckling);
    ListaNodi()(1)->r = 0;
    top->Dy = 1;
    msg.registro.clear();
    Stato().iLoadCaseBuckling = 1;
    Stato().nModiBuckling = 2;
    EseguiAnalisi();
    EXPECT_NE(Stato().AnalisiFallita, 0);
    EXPECT_EQ(msg.Testi(), QStringList{QString::fromLatin1(MsgMatriceSingolare)});
}

// A portal with a hinged beam end, a column on an end spring and a truss
// diagonal: the end forces of every element are (K - G') T^T d, K and G the
// local matrices built here (G of the linear axial force, times the mode's
// factor for a beam without releases), G' with its row 2 replaced by
// 2 G(2,3) / L and its negative; the mode's axial end forces are its factor
// times the case's.
class EndForcesProva : public AnalisiBucklingProva {
protected:
    void Telaio() {
        Sezione(1, E, A, J);
        Sezione(2, E, 20e-4, 0, 1);
        Nodo(0, 0, 1, 1, 1);
        auto n2 = Nodo(0, 3.5);
        auto n3 = Nodo(5, 3.5);
        Nodo(5, 0, 1, 1, 1);
        auto n5 = Nodo(5, 7);
        el = {Elemento_(1, 2, 1), Elemento_(2, 3, 1), Elemento_(4, 3, 1), Elemento_(3, 5, 1), Elemento_(2, 5, 2)};
        Vettore<double> cerniera(1, 6), molla(1, 6);
        for (int i = 1; i <= 6; ++i) cerniera(i) = molla(i) = -1;
        cerniera(6) = 0;
        molla(3) = 2e7;
        el[1]->EndRel(cerniera);
        el[3]->EndRel(molla);
        Carico(n2, 1, 5e3, -4e5, 0);
        Carico(n3, 1, 0, -4e5, 0);
        Carico(n5, 1, 0, -1e5, 0);
    }
    // The linear axial forces N1 read back from the static results.
    void LeggeAssiali() {
        N1.clear();
        for (const auto& e : el) N1.push_back(e->ForzaEstremoColonna(1, 1));
    }
    // (K - G') T^T d of column j, G of axial force N times fattore.
    static std::array<double, 6> Attese(const Elemento& e, double N, double fattore, int j) {
        const Matrice6 K = RigidezzaLocaleProva(e);
        Matrice6 G = GeometricaLocaleProva(e, N, e.SvincoliPresenti || e.DatiRigidezzaEl().tipo == 1 ? 1 : fattore);
        G[1][1] = 2 * G[1][2] / e.Luce;
        G[1][4] = -G[1][1];
        const int gdl[6] = {GdlX(e.iStart), GdlY(e.iStart), GdlRotazione(e.iStart),
                            GdlX(e.iEnd),   GdlY(e.iEnd),   GdlRotazione(e.iEnd)};
        double dl[6];
        for (int a = 0; a < 6; a += 3) {
            const double X = Spost(gdl[a], j), Y = Spost(gdl[a + 1], j);
            dl[a] = e.CosBeam * X + e.SinBeam * Y;
            dl[a + 1] = -e.SinBeam * X + e.CosBeam * Y;
            dl[a + 2] = Spost(gdl[a + 2], j);
        }
        std::array<double, 6> f{};
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b) f[a] += (K[a][b] - G[a][b]) * dl[b];
        return f;
    }
    void Confronta(const std::array<double, 6>& f, const Elemento& e, int j, std::initializer_list<int> righe) {
        double scala = 0;
        for (double v : f) scala = std::max(scala, std::abs(v));
        for (int r : righe) EXPECT_NEAR(e.ForzaEstremoColonna(r + 1, j), f[r], 1e-9 * scala) << "row " << r + 1;
    }

    std::vector<ElementoPtr> el;
    std::vector<double> N1; // compression positive
};

TEST_F(EndForcesProva, BucklingModesTakeTheirFactorOnTheBeamsWithoutReleases) {
    Telaio();
    Prepara(AnalisiBuckling);
    ASSERT_FALSE(HasFatalFailure());
    LeggeAssiali();
    ASSERT_GT(N1[0], 0);
    ASSERT_GT(N1[2], 0);
    Stato().iLoadCaseBuckling = 1;
    Stato().nModiBuckling = 3;
    EseguiAnalisi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    ASSERT_EQ(Stato().nSoluzioni, 3);
    ASSERT_TRUE(el[1]->SvincoliPresenti && el[3]->SvincoliPresenti);
    for (int j = 1; j <= 3; ++j)
        for (std::size_t k = 0; k < el.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "mode " << j << ", element " << k + 1);
            const double lambda = Stato().Autovalori(j);
            Confronta(Attese(*el[k], N1[k], lambda, j), *el[k], j, {1, 2, 4, 5});
            // Tension positive: minus the compression, times the factor.
            const double N = -N1[k] * lambda;
            EXPECT_NEAR(el[k]->ForzaEstremoColonna(1, j), N, 1e-6 * std::abs(N));
            EXPECT_NEAR(el[k]->ForzaEstremoColonna(4, j), N, 1e-6 * std::abs(N));
        }
}

TEST_F(EndForcesProva, SecondOrderTakesTheLinearAxialForces) {
    Telaio();
    Prepara(AnalisiSecondoOrdine);
    ASSERT_FALSE(HasFatalFailure());
    LeggeAssiali();
    Stato().iLoadCaseSecondoOrdine = 1;
    EseguiAnalisi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    for (std::size_t k = 0; k < el.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "element " << k + 1);
        Confronta(Attese(*el[k], N1[k], 1, 1), *el[k], 1, {0, 1, 2, 3, 4, 5});
    }
}

// ---- second order

TEST_F(AnalisiBucklingProva, BeamColumnTipMatchesTheClosedForm) {
    // Cantilever of 8 elements, axial P and tip force H in the same case:
    // tip deflection H (tan kL - kL) / (k P), k = sqrt(P / EJ).
    const double L = 4, H = 1000;
    const double Pcr = pi * pi * EJ / (4 * L * L);
    for (double P : {0.3 * Pcr, 0.7 * Pcr, 1e-6 * Pcr}) {
        SCOPED_TRACE(P / Pcr);
        Azzera();
        Stato().AccLoadCases.ReDim(1, 1, 1, 2);
        Stato().SolutoreInterno = true;
        Stato().NomeModello = QStringLiteral("Prova");
        auto top = Colonna(8, L, 1, 0, P);
        Carico(top, 1, H, -P, 0);
        Prepara(AnalisiSecondoOrdine);
        Stato().iLoadCaseSecondoOrdine = 1;
        EseguiAnalisi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        const double k = std::sqrt(P / EJ);
        const double atteso = P > 1e-3 * Pcr ? H * (std::tan(k * L) - k * L) / (k * P) : H * L * L * L / (3 * EJ);
        EXPECT_LT(ErroreRelativo(Spost(3 * 9 - 2, 1), atteso), 5e-3);
        EXPECT_EQ(Stato().nSoluzioni, 1);
        // Base moment: H L + P times the tip deflection.
        EXPECT_LT(ErroreRelativo(std::abs(Forza(ListaElementi()(1), 3, 1)), H * L + P * Spost(3 * 9 - 2, 1)), 5e-3);
    }
}

// The second-order store is kept from one run to the next of a model of the
// same size: each run, after a larger or a smaller model or a buckling run,
// must still give its own beam-column deflection.
TEST_F(AnalisiBucklingProva, SecondOrderRunsOneAfterAnotherEachMatchTheClosedForm) {
    const double L = 4, H = 1000;
    const double Pcr = pi * pi * EJ / (4 * L * L);
    struct Passo {
        int n;
        double P;
        bool buckling; // a buckling run of the same model comes first
    };
    for (const Passo& p : {Passo{16, 0.5, false}, Passo{8, 0.2, false}, Passo{8, 0.6, false}, Passo{8, 0.4, true},
                           Passo{16, 0.3, false}}) {
        SCOPED_TRACE(testing::Message() << p.n << " elements, P = " << p.P << " Pcr");
        Azzera();
        Stato().AccLoadCases.ReDim(1, 1, 1, 2);
        Stato().SolutoreInterno = true;
        Stato().NomeModello = QStringLiteral("Prova");
        const double P = p.P * Pcr;
        auto top = Colonna(p.n, L, 1, 0, P);
        Carico(top, 1, H, -P, 0);
        if (p.buckling) {
            Buckling(1, 1);
            ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        }
        Prepara(AnalisiSecondoOrdine);
        Stato().iLoadCaseSecondoOrdine = 1;
        EseguiAnalisi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        const double k = std::sqrt(P / EJ);
        const int gdlPunta = 3 * (p.n + 1) - 2;
        EXPECT_LT(ErroreRelativo(Spost(gdlPunta, 1), H * (std::tan(k * L) - k * L) / (k * P)), 5e-3);
    }
}

// Below its first buckling load K - G is positive definite and the beam-column
// closed form holds, close to that load too; past it the linear solve of
// K - G gives a deflection against the load: the run is refused, names the
// load case, and leaves no result file.
TEST_F(AnalisiBucklingProva, SecondOrderPastTheBucklingLoadIsRefused) {
    const double L = 4, H = 1000;
    const double Pcr = pi * pi * EJ / (4 * L * L);
    for (double rapporto : {0.95, 1.05, 1.2}) {
        SCOPED_TRACE(rapporto);
        Azzera();
        Stato().AccLoadCases.ReDim(1, 1, 1, 2);
        Stato().SolutoreInterno = true;
        Stato().NomeModello = QStringLiteral("Prova");
        const double P = rapporto * Pcr;
        auto top = Colonna(8, L, 1, 0, P);
        Carico(top, 1, H, -P, 0);
        Prepara(AnalisiSecondoOrdine);
        ASSERT_FALSE(HasFatalFailure());
        msg.registro.clear();
        Stato().iLoadCaseSecondoOrdine = 1;
        EseguiAnalisi();
        const QString soa = QDir(cartella.path()).filePath(QStringLiteral("Prova") + EstensioneTipoAnalisi(2));
        if (rapporto < 1) {
            ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
            const double k = std::sqrt(P / EJ);
            EXPECT_LT(ErroreRelativo(Spost(3 * 9 - 2, 1), H * (std::tan(k * L) - k * L) / (k * P)), 5e-3);
            EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
            continue;
        }
        EXPECT_NE(Stato().AnalisiFallita, 0);
        EXPECT_EQ(msg.Testi(), QStringList{TestoOltreCaricoCritico(1)});
        EXPECT_TRUE(msg.Testi().value(0).startsWith(QStringLiteral("Load case 1 is past its first buckling load")));
        // As the Solve menu does: no file after a failed run.
        EXPECT_FALSE(SalvaRisultati(QDir(cartella.path()).filePath(QStringLiteral("Prova.bmk"))));
        EXPECT_FALSE(QFile::exists(soa));
    }
}

// K - G takes the axial forces of the chosen case alone, and every case is
// solved with it: the refusal names that case, whatever the other cases
// carry; a chosen case below its buckling load solves them all.
TEST_F(AnalisiBucklingProva, SecondOrderNamesTheCaseWhoseAxialForcesArePastBuckling) {
    const double L = 4, H = 1000;
    const double Pcr = pi * pi * EJ / (4 * L * L);
    LoadCases(2);
    Stato().NomiLoadCases.ReDimPreserve(0, 2);
    Stato().NomiLoadCases(1) = QStringLiteral("Light");
    Stato().NomiLoadCases(2) = QStringLiteral("Heavy");
    auto top = Colonna(8, L, 1, 0, 0.5 * Pcr);
    Carico(top, 1, H, -0.5 * Pcr, 0);
    Carico(top, 2, H, -1.2 * Pcr, 0);
    Prepara(AnalisiSecondoOrdine);
    ASSERT_FALSE(HasFatalFailure());
    msg.registro.clear();
    Stato().iLoadCaseSecondoOrdine = 2;
    EseguiAnalisi();
    EXPECT_NE(Stato().AnalisiFallita, 0);
    ASSERT_EQ(msg.Testi(), QStringList{TestoOltreCaricoCritico(2)});
    EXPECT_TRUE(msg.Testi()[0].startsWith(QStringLiteral("Load case 2 (Heavy) ")));

    Prepara(AnalisiSecondoOrdine);
    ASSERT_FALSE(HasFatalFailure());
    msg.registro.clear();
    Stato().iLoadCaseSecondoOrdine = 1;
    EseguiAnalisi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    // Both cases carry H at the tip and see the stiffness of case 1's axial force.
    const double P = 0.5 * Pcr, k = std::sqrt(P / EJ);
    const double atteso = H * (std::tan(k * L) - k * L) / (k * P);
    EXPECT_LT(ErroreRelativo(Spost(3 * 9 - 2, 1), atteso), 5e-3);
    EXPECT_LT(ErroreRelativo(Spost(3 * 9 - 2, 2), atteso), 5e-3);
}

// With the option to amplify the geometric stiffness, the check is on the
// amplified one: 0.6 of the buckling load times 1.5 is below it (the closed
// form of 0.9 of it holds), times 2 past it.
TEST_F(AnalisiBucklingProva, SecondOrderAmplifiedAxialForcesPastBucklingAreRefused) {
    const double L = 4, H = 1000;
    const double Pcr = pi * pi * EJ / (4 * L * L);
    auto top = Colonna(8, L, 1, 0, 0.6 * Pcr);
    Carico(top, 1, H, -0.6 * Pcr, 0);
    struct Caso {
        float q;
        bool rifiutato;
    };
    for (const Caso& c : {Caso{1.5f, false}, Caso{2.0f, true}}) {
        SCOPED_TRACE(c.q);
        Prepara(AnalisiSecondoOrdine);
        ASSERT_FALSE(HasFatalFailure());
        msg.registro.clear();
        Stato().iLoadCaseSecondoOrdine = 1;
        Stato().PDeltaQ2Ordine = 1;
        Stato().FattoreQ2Ordine = c.q;
        EseguiAnalisi();
        if (c.rifiutato) {
            EXPECT_NE(Stato().AnalisiFallita, 0);
            EXPECT_EQ(msg.Testi(), QStringList{TestoOltreCaricoCritico(1)});
            continue;
        }
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        const double P = 0.6 * Pcr * c.q, k = std::sqrt(P / EJ);
        EXPECT_LT(ErroreRelativo(Spost(3 * 9 - 2, 1), H * (std::tan(k * L) - k * L) / (k * P)), 5e-3);
    }
}

TEST_F(AnalisiBucklingProva, SecondOrderResultFileOfType2) {
    const double L = 4, H = 1000, P = 1e5;
    auto top = Colonna(8, L, 1, 0, P);
    Carico(top, 1, H, -P, 0);
    Prepara(AnalisiSecondoOrdine);
    Stato().iLoadCaseSecondoOrdine = 1;
    EseguiAnalisi();
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    const double u = Spost(3 * 9 - 2, 1);
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    Stato().Spost.ReDim(1, 1, 1, 1);
    Stato().TipoAnalisi = 0;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false,
                                    QDir(cartella.path()).filePath(QStringLiteral("Prova") + EstensioneTipoAnalisi(2)));
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    EXPECT_EQ(Stato().TipoAnalisi, AnalisiSecondoOrdine);
    EXPECT_NEAR(Spost(3 * 9 - 2, 1), u, 1e-9 * std::abs(u));
}

} // namespace
} // namespace brumak::test
