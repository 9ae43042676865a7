// Natural frequencies of a structure whose lowest frequency is repeated:
// two identical cantilevers side by side, not connected, each with a mass at
// its top and no element mass. The masses are the only two freedoms with
// mass, so the eigen problem reduced to them is of order 2 and both modes
// have the frequency of one cantilever, whose top sways on the stiffness of a
// cantilever with a free end, 3 EI / h^3 (its rotation condensed, no
// rotational mass).

#include "ModelloAnalisi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <numbers>
#include <vector>

extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info, std::size_t, std::size_t);

namespace brumak::test {
namespace {

constexpr double E = 210e9, A = 53.8e-4, J = 8356e-8, h = 4, m = 1000;

class ModiRipetuti : public ModelloAnalisi {
protected:
    void SetUp() override {
        ModelloAnalisi::SetUp();
        Sezione(1, E, A, J);
        for (double x : {0.0, 5.0}) {
            const int base = Nodo(x, 0, 1, 1, 1)->iNodo;
            Nodo(x, h, 0, 0, 0)->MassX = m;
            Elemento_(base, base + 1);
        }
        auto& d = Stato().DirezionePartecipazione;
        d.ReDim(1, 3);
        d(1) = 1;
        d(2) = 1;
        d(3) = 0;
    }
    static void RisolviFrequenze(int modi) {
        Stato().nModi = modi;
        Stato().TipoAnalisi = AnalisiFrequenze;
        EseguiAnalisi();
    }
    // The X freedoms of the two tops (nodes 2 and 4).
    static constexpr int XA = 4, XB = 10;
};

TEST_F(ModiRipetuti, EveryModeOfTheRepeatedFrequencyIsFoundTheSameOnEveryRun) {
    const double f = std::sqrt(3 * E * J / (h * h * h) / m) / (2 * std::numbers::pi);
    for (int modi : {1, 2}) {
        SCOPED_TRACE(modi);
        std::vector<double> partecipazioni;
        for (int run = 1; run <= 5; ++run) {
            SCOPED_TRACE(run);
            msg.registro.clear();
            RisolviFrequenze(modi);
            ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
            EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join('|').toStdString();
            ASSERT_EQ(Stato().nModi, modi);
            ASSERT_EQ(Stato().nSoluzioni, modi);
            double somma = 0;
            for (int k = 1; k <= modi; ++k) {
                EXPECT_NEAR(Stato().Autovalori(k), f, 1e-9 * f) << "mode " << k;
                // Mass-normalised, and the two modes M-orthogonal.
                const double a = Spost(XA, k), b = Spost(XB, k);
                EXPECT_NEAR(m * (a * a + b * b), 1, 1e-9);
                if (k == 2) EXPECT_NEAR(m * (a * Spost(XA, 1) + b * Spost(XB, 1)), 0, 1e-9);
                somma += Stato().PartecipazioneFrequenze(k);
                if (run == 1) partecipazioni.push_back(Stato().PartecipazioneFrequenze(k));
                else EXPECT_EQ(Stato().PartecipazioneFrequenze(k), partecipazioni[static_cast<std::size_t>(k - 1)]);
            }
            // Both modes together move all of the mass in X.
            if (modi == 2) EXPECT_NEAR(somma, 1, 1e-9);
        }
    }
}

// The same on the library's route: two identical cantilevers of five
// storeys, a mass at each floor in X, so that ten freedoms carry mass and a
// basis for two or four modes is narrower than that. Each frequency comes
// twice. The reference is the cantilever's own: the lateral flexibility at
// the floors, d(x, a) = x^2 (3a - x) / (6 EI) for x <= a (exact for nodal
// loads on cubic elements), and the eigenvalues of M^1/2 F M^1/2 = 1/omega^2
// by LAPACK's dsyev.
class ModiRipetutiCinquePiani : public ModelloAnalisi {
protected:
    void SetUp() override {
        ModelloAnalisi::SetUp();
        Sezione(1, E, A, J);
        for (double x : {0.0, 5.0}) {
            int sotto = Nodo(x, 0, 1, 1, 1)->iNodo;
            for (int p = 1; p <= 5; ++p) {
                auto n = Nodo(x, p * h);
                n->MassX = masse[p - 1];
                Elemento_(sotto, n->iNodo);
                sotto = n->iNodo;
            }
        }
    }
    static std::vector<double> FrequenzeDiUnaMensola() {
        double C[25];
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                const double x = (std::min(i, j) + 1) * h, a = (std::max(i, j) + 1) * h;
                C[i + 5 * j] = std::sqrt(masse[i] * masse[j]) * x * x * (3 * a - x) / (6 * E * J);
            }
        double mu[5], lavoro[128];
        int n = 5, lw = 128, info = 0;
        dsyev_("N", "U", &n, C, &n, mu, lavoro, &lw, &info, 1, 1);
        EXPECT_EQ(info, 0);
        std::vector<double> f;
        for (int k = 4; k >= 0; --k) f.push_back(std::sqrt(1 / mu[k]) / (2 * std::numbers::pi));
        return f;
    }
    static constexpr double masse[5] = {1500, 1200, 1000, 800, 700};
};

TEST_F(ModiRipetutiCinquePiani, EveryCopyIsFoundOnTheLibrarysRouteToo) {
    const std::vector<double> f = FrequenzeDiUnaMensola();
    for (int modi : {2, 4}) {
        for (int run = 1; run <= 5; ++run) {
            SCOPED_TRACE(testing::Message() << modi << " modes, run " << run);
            msg.registro.clear();
            Stato().nModi = modi;
            Stato().TipoAnalisi = AnalisiFrequenze;
            EseguiAnalisi();
            ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join('|').toStdString();
            EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join('|').toStdString();
            ASSERT_EQ(Stato().nModi, modi);
            for (int k = 1; k <= modi; ++k) {
                const double atteso = f[static_cast<std::size_t>((k - 1) / 2)];
                EXPECT_NEAR(Stato().Autovalori(k), atteso, 1e-8 * atteso) << "mode " << k;
            }
        }
    }
}

} // namespace
} // namespace brumak::test
