// Natural frequencies, participation and the spectral response against
// closed forms.

#include "ModelloAnalisi.h"
#include "solver/Frequenze.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace brumak::test {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double g = 9.81;

class Frequenze : public ModelloAnalisi {
protected:
    void SetUp() override {
        ModelloAnalisi::SetUp();
        Direzione(1, 0);
        Stato().nModi = 1;
    }
    static void Direzione(double x, double y) {
        auto& d = Stato().DirezionePartecipazione;
        d.ReDim(1, 3);
        d(1) = 1;
        d(2) = x;
        d(3) = y;
    }
    static void RisolviFrequenze(int modi) {
        Stato().nModi = modi;
        Stato().TipoAnalisi = AnalisiFrequenze;
        EseguiAnalisi();
    }
    // A constant spectrum Sd (g) in direction (x, y), every mode included.
    static void Spettro(double Sd, double x, double y) {
        auto& s = Stato();
        s.nSpettro = 2;
        s.TabellaSpettro.ReDim(1, 2, 1, 2);
        s.TabellaSpettro(1, 1) = 0;
        s.TabellaSpettro(1, 2) = static_cast<float>(Sd);
        s.TabellaSpettro(2, 1) = 4;
        s.TabellaSpettro(2, 2) = static_cast<float>(Sd);
        s.DirezioneSpettro.ReDim(1, 3);
        s.DirezioneSpettro(1) = 1;
        s.DirezioneSpettro(2) = x;
        s.DirezioneSpettro(3) = y;
        s.ModiInclusi.ReDim(1, s.nModi);
        for (int i = 1; i <= s.nModi; ++i) s.ModiInclusi(i) = true;
    }
    static void RisolviSpettro() {
        Stato().TipoAnalisi = AnalisiSpettrale;
        EseguiAnalisi();
    }

    // One free freedom: node 2 slides in X on a fixed-fixed bar of stiffness EA/L.
    void UnGrado(double EA, double L, double m) {
        Sezione(1, 1.0, EA, 1e-4);
        Nodo(0, 0, 1, 1, 1);
        auto n = Nodo(L, 0, 0, 1, 1);
        n->MassX = m;
        Elemento_(1, 2);
    }
    // Two storeys of height h on one column (rigid floors: rotations and
    // shortening held), storey stiffness 12 EI / h^3, floor masses m1, m2.
    void DuePiani(double EI, double h, double m1, double m2) {
        Sezione(1, 1.0, 1e3, EI);
        Nodo(0, 0, 1, 1, 1);
        Nodo(0, h, 0, 1, 1)->MassX = m1;
        Nodo(0, 2 * h, 0, 1, 1)->MassX = m2;
        Elemento_(1, 2);
        Elemento_(2, 3);
    }
    // The two modes of the 2x2 problem, mass-normalised: lambda(i), phi(i, floor).
    static void ModiDuePiani(double k, double m1, double m2, double lambda[2], double phi[2][2]) {
        const double a = m1 * m2, b = -(m1 * k + m2 * 2 * k), c = k * k;
        const double r = std::sqrt(b * b - 4 * a * c);
        lambda[0] = (-b - r) / (2 * a);
        lambda[1] = (-b + r) / (2 * a);
        for (int i = 0; i < 2; ++i) {
            const double p2 = (2 * k - lambda[i] * m1) / k;
            const double norma = std::sqrt(m1 + m2 * p2 * p2);
            phi[i][0] = 1 / norma;
            phi[i][1] = p2 / norma;
        }
    }
};

TEST_F(Frequenze, OneFreedomGivesRootOfKOverMInHertz) {
    const double EA = 2e8, L = 4, m = 5000;
    UnGrado(EA, L, m);
    RisolviFrequenze(3);
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
    EXPECT_EQ(Stato().nModi, 1); // fewer found than asked
    EXPECT_EQ(Stato().nSoluzioni, 1);
    EXPECT_NEAR(Stato().Autovalori(1), std::sqrt(EA / L / m) / 2 / Pi, 1e-9 * std::sqrt(EA / L / m));
    EXPECT_NEAR(Stato().PartecipazioneFrequenze(1), 1.0, 1e-9);
    // Mass-normalised: m phi^2 = 1.
    EXPECT_NEAR(std::abs(Spost(4, 1)), 1 / std::sqrt(m), 1e-12);
}

// A long one-storey frame, its band long enough for the solves to be split
// between two threads: with beams far stiffer than the columns and a mass m
// on every top, each column is a fixed-ended spring 12 EI / h^3 to its own
// mass, whatever the number of bays.
TEST_F(Frequenze, LongFrameSwaysAtTheFixedEndedColumnFrequency) {
    const double E = 210e9, J = 8356e-8, h = 4, m = 8000;
    Sezione(1, E, 53.8e-4, J);
    Sezione(2, E, 100 * 53.8e-4, 1000 * J);
    const std::vector<NodoPtr> cime = TelaioUnPiano(500, 6, h);
    for (const NodoPtr& n : cime) n->MassX = m;
    RisolviFrequenze(3);
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
    ASSERT_EQ(Stato().nModi, 3);
    const double f = std::sqrt(12 * E * J / (h * h * h) / m) / 2 / Pi;
    EXPECT_NEAR(Stato().Autovalori(1), f, 1e-3 * f);
    // Every mass takes part in the sway.
    EXPECT_NEAR(Stato().PartecipazioneFrequenze(1), 1.0, 1e-3);
}

TEST_F(Frequenze, TwoStoreyShearFrameAndItsParticipation) {
    const double EI = 3e6, h = 3, m1 = 20000, m2 = 12000;
    const double k = 12 * EI / (h * h * h);
    DuePiani(EI, h, m1, m2);
    double lambda[2], phi[2][2];
    ModiDuePiani(k, m1, m2, lambda, phi);

    for (auto d : {std::pair{1.0, 0.0}, std::pair{2.0, 0.0}}) {
        SCOPED_TRACE(d.first);
        Direzione(d.first, d.second);
        RisolviFrequenze(2);
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
        ASSERT_EQ(Stato().nModi, 2);
        double somma = 0;
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(Stato().Autovalori(i + 1), std::sqrt(lambda[i]) / 2 / Pi, 1e-7);
            const double L = m1 * phi[i][0] + m2 * phi[i][1];
            const double P = L * L / (m1 + m2);
            EXPECT_NEAR(Stato().PartecipazioneFrequenze(i + 1), P, 1e-8);
            // Same shape up to its sign.
            const double segno = Spost(4, i + 1) * phi[i][0] < 0 ? -1 : 1;
            EXPECT_NEAR(segno * Spost(4, i + 1), phi[i][0], 1e-8);
            EXPECT_NEAR(segno * Spost(7, i + 1), phi[i][1], 1e-8);
            somma += Stato().PartecipazioneFrequenze(i + 1);
        }
        EXPECT_NEAR(somma, 1.0, 1e-9);
    }
    // No mass can move in Y: nothing takes part.
    Direzione(0, 1);
    RisolviFrequenze(2);
    EXPECT_EQ(Stato().PartecipazioneFrequenze(1), 0);
}

// Participation not asked (the options window's default): every mode found
// still has its ratio, zero, and none is left over from an earlier run.
TEST_F(Frequenze, WithoutParticipationEveryModeHasARatioOfZero) {
    const double EI = 3e6, h = 3, m1 = 20000, m2 = 12000;
    DuePiani(EI, h, m1, m2);
    RisolviFrequenze(2);
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
    ASSERT_GT(Stato().PartecipazioneFrequenze(1), 0.5);

    Stato().DirezionePartecipazione(1) = 0;
    for (int modi : {2, 1}) {
        SCOPED_TRACE(modi);
        RisolviFrequenze(modi);
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
        ASSERT_EQ(Stato().nSoluzioni, modi);
        const auto& P = Stato().PartecipazioneFrequenze;
        ASSERT_TRUE(P.Allocato());
        EXPECT_EQ(P.LBound(), 1);
        EXPECT_EQ(P.UBound(), modi);
        for (int i = 1; i <= modi; ++i) EXPECT_EQ(P(i), 0) << i;
    }
    // A model that never had the option set: a new model's state.
    Stato().DirezionePartecipazione = Vettore<double>();
    Stato().PartecipazioneFrequenze = Vettore<double>();
    RisolviFrequenze(2);
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
    ASSERT_TRUE(Stato().PartecipazioneFrequenze.Allocato());
    EXPECT_EQ(Stato().PartecipazioneFrequenze.UBound(), 2);
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join('|').toStdString();
}

TEST_F(Frequenze, SimplySupportedBeamOfSixteenLumpedElements) {
    const double L = 8, E = 2.1e11, A = 0.01, J = 8e-5, rho = 7850;
    auto p = Sezione(1, E, A, J);
    p->Density = rho;
    const int n = 16;
    for (int i = 0; i <= n; ++i) Nodo(L * i / n, 0, i == 0 ? 1 : 0, i == 0 || i == n ? 1 : 0, 0);
    for (int i = 1; i <= n; ++i) Elemento_(i, i + 1);
    RisolviFrequenze(3);
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
    const double f1 = Pi * Pi / (2 * Pi * L * L) * std::sqrt(E * J / (rho * A));
    EXPECT_LT(ErroreRelativo(Stato().Autovalori(1), f1), 0.005);
    // The second bending mode: four times the first.
    EXPECT_LT(ErroreRelativo(Stato().Autovalori(2), 4 * f1), 0.02);
}

TEST_F(Frequenze, NoMassOrMassOnlyAtRestrainedTranslationsIsRefused) {
    Sezione(1, 1.0, 2e8, 1e-4);
    Nodo(0, 0, 1, 1, 1)->MassX = 1000; // restrained: takes no mass
    Nodo(4, 0, 0, 1, 1)->MassY = 1000; // Y restrained too
    Elemento_(1, 2);
    RisolviFrequenze(1);
    EXPECT_NE(Stato().AnalisiFallita, 0);
    EXPECT_EQ(msg.Conta(QString::fromLatin1(MsgNessunaMassa)), 1);
    EXPECT_FALSE(msg.Contiene(QString::fromLatin1(MsgErroreDatiModello)));
}

TEST_F(Frequenze, ElementMassesAreHalvedOntoTheFreeTranslationsOnly) {
    auto p = Sezione(1, 2e11, 0.02, 1e-4);
    p->Density = 7850;
    auto t = Sezione(2, 2e11, 0.02, 1e-4, 1);
    t->Density = 7850;
    Nodo(0, 0, 1, 1, 1);
    Nodo(3, 4, 0, 1, 0)->MassX = 100;
    Nodo(6, 0, 0, 0, 0);
    Elemento_(1, 2, 1);
    Elemento_(2, 3, 2);
    ListaElementi().InizializzaElementi();
    Vettore<double> M;
    SubBrumak::AssemblaMasse(M, 9);
    const double m = 0.02 * 7850 * 5 / 2; // both elements 5 m long
    const double atteso[9] = {0, 0, 0, 2 * m + 100, 0, 0, m, m, 0};
    for (int i = 1; i <= 9; ++i) EXPECT_NEAR(M(i), atteso[i - 1], 1e-9) << i;
}

TEST_F(Frequenze, OneFreedomSpectralDisplacementAndLoadCaseUseSdTimesG) {
    const double EA = 2e8, L = 4, m = 5000, Sd = 0.25;
    UnGrado(EA, L, m);
    RisolviFrequenze(1);
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    const int nCasi = Stato().nLoadCases;
    Spettro(Sd, 1, 0);
    Stato().CombinaSRSS = 1;
    Stato().CreaLoadCasesSpettrali = 1;
    RisolviSpettro();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
    // m a / k, a = Sd g: the static displacement under the spectral force.
    const double u = m * Sd * g / (EA / L);
    EXPECT_NEAR(std::abs(Spost(4, 1)), u, 1e-9 * u);
    EXPECT_EQ(Stato().nSoluzioni, 2);
    EXPECT_NEAR(Spost(4, 2), Spost(4, 1), 1e-15);
    EXPECT_NEAR(Stato().SdModi(1), Sd, 1e-7);
    ASSERT_EQ(Stato().nLoadCases, nCasi + 1);
    EXPECT_EQ(Stato().NomiLoadCases(nCasi + 1), QStringLiteral("Spectral loads 1"));
    EXPECT_NEAR(std::abs(ListaNodi().Item(2)->Carico(nCasi + 1).Fx), m * Sd * g * 1.0, 1e-6);
    EXPECT_EQ(ListaNodi().Item(1)->Carico(nCasi + 1).Fx, 0);

    // A second run asks before replacing the case; No keeps it as it is.
    ListaNodi().Item(2)->Carico(nCasi + 1).Fx = 7;
    RisolviFrequenze(1);
    Spettro(Sd, 1, 0);
    msg.Rispondi(vbNo);
    RisolviSpettro();
    EXPECT_EQ(msg.Conta(QStringLiteral("Load case 'Spectral loads 1' already exists!\r\nReplace it?")), 1);
    EXPECT_EQ(Stato().nLoadCases, nCasi + 1);
    EXPECT_EQ(ListaNodi().Item(2)->Carico(nCasi + 1).Fx, 7);
    // Yes overwrites Fx in the same case and keeps its moments; a doubled
    // direction doubles the forces.
    ListaNodi().Item(2)->Carico(nCasi + 1).M = 3;
    RisolviFrequenze(1);
    Spettro(Sd, 2, 0);
    msg.Rispondi(vbYes);
    RisolviSpettro();
    EXPECT_EQ(Stato().nLoadCases, nCasi + 1);
    EXPECT_NEAR(std::abs(ListaNodi().Item(2)->Carico(nCasi + 1).Fx), 2 * m * Sd * g, 1e-6);
    EXPECT_EQ(ListaNodi().Item(2)->Carico(nCasi + 1).M, 3);
}

TEST_F(Frequenze, SrssKeepsTheDominantSignAndLeavesExcludedModesOut) {
    const double EI = 3e6, h = 3, m1 = 20000, m2 = 12000, Sd = 0.3;
    const double k = 12 * EI / (h * h * h);
    DuePiani(EI, h, m1, m2);
    double lambda[2], phi[2][2];
    ModiDuePiani(k, m1, m2, lambda, phi);
    RisolviFrequenze(2);
    ASSERT_EQ(Stato().nModi, 2);
    double modi[2][2]; // the shapes as computed (their sign is the solver's)
    for (int i = 0; i < 2; ++i)
        for (int p = 0; p < 2; ++p) modi[i][p] = Spost(4 + 3 * p, i + 1);
    Spettro(Sd, 1, 0);
    Stato().CombinaSRSS = 1;
    Stato().ModiInclusi(2) = false;
    RisolviSpettro();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
    EXPECT_EQ(Stato().ModoDominante, 1);
    for (int i = 0; i < 2; ++i) {
        const double L = std::abs(m1 * phi[i][0] + m2 * phi[i][1]);
        const double q = Sd * g * L / lambda[i];
        // Sd is held in single precision.
        for (int p = 0; p < 2; ++p)
            EXPECT_NEAR(Spost(4 + 3 * p, i + 1), q * modi[i][p], 1e-6 * std::abs(q * modi[i][p])) << i << p;
    }
    // Mode 2 left out: the SRSS column is mode 1 alone, with its sign.
    for (int p = 0; p < 2; ++p) EXPECT_NEAR(Spost(4 + 3 * p, 3), Spost(4 + 3 * p, 1), 1e-12);

    // Both included: the magnitude of both, the sign of the dominant mode.
    RisolviFrequenze(2);
    Spettro(Sd, 1, 0);
    RisolviSpettro();
    for (int p = 0; p < 2; ++p) {
        const double a = Spost(4 + 3 * p, 1), b = Spost(4 + 3 * p, 2);
        EXPECT_NEAR(Spost(4 + 3 * p, 3), (a < 0 ? -1 : 1) * std::sqrt(a * a + b * b), 1e-12);
    }
}

TEST_F(Frequenze, SpectrumBeyondTheTableFollowsItsLastSegment) {
    auto& s = Stato();
    s.nModi = 2;
    s.Autovalori.ReDim(1, 2);
    s.Autovalori(1) = 0.25; // T = 4 s
    s.Autovalori(2) = 2;    // T = 0.5 s
    s.nSpettro = 3;
    s.TabellaSpettro.ReDim(1, 3, 1, 2);
    const float tab[3][2] = {{0, 0.2f}, {1, 0.6f}, {2, 0.4f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) s.TabellaSpettro(i + 1, j + 1) = tab[i][j];
    SubBrumak::InterpolaSpettroModi();
    EXPECT_NEAR(s.SdModi(1), 0.0, 1e-6); // 0.4 - 2 * 0.2
    EXPECT_NEAR(s.SdModi(2), 0.4, 1e-6);
}

TEST_F(Frequenze, SpectralLoadCaseTakesTheVerticalLoadsOfTheChosenStaticCase) {
    const double EA = 2e8, L = 4, m = 5000, Sd = 0.25;
    UnGrado(EA, L, m);
    ListaNodi().Item(1)->Carico(1).Fy = -5000;
    ListaNodi().Item(2)->Carico(1).Fy = -20000;
    ListaNodi().Item(2)->Carico(1).Fx = 900; // horizontal loads of the static case stay out
    RisolviFrequenze(1);
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    const int nCasi = Stato().nLoadCases;
    Spettro(Sd, 1, 0);
    Stato().CreaLoadCasesSpettrali = 1;
    Stato().PDeltaSpettrale = 1;
    Stato().iLoadCasePDeltaSpettrale = 1;
    RisolviSpettro();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
    ASSERT_EQ(Stato().nLoadCases, nCasi + 1);
    const auto& n1 = ListaNodi().Item(1)->Carico(nCasi + 1);
    const auto& n2 = ListaNodi().Item(2)->Carico(nCasi + 1);
    // Node 2 has no Y mass (Y restrained): its Fy is the static case's alone.
    EXPECT_EQ(n1.Fy, -5000);
    EXPECT_EQ(n2.Fy, -20000);
    EXPECT_NEAR(std::abs(n2.Fx), m * Sd * g, 1e-6);
    EXPECT_EQ(ListaNodi().Item(2)->Carico(1).Fy, -20000);

    // A refused replacement leaves the case without the vertical loads added again.
    ListaNodi().Item(2)->Carico(nCasi + 1).Fy = 7;
    RisolviFrequenze(1);
    Spettro(Sd, 1, 0);
    msg.Rispondi(vbNo);
    RisolviSpettro();
    EXPECT_EQ(ListaNodi().Item(2)->Carico(nCasi + 1).Fy, 7);
}

} // namespace
} // namespace brumak::test
