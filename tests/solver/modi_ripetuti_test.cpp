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
#include <numbers>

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

} // namespace
} // namespace brumak::test
