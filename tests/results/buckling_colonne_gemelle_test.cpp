// Linear buckling of two identical pinned columns side by side, each one
// element long and compressed by P: every factor is repeated. On the end
// rotations (theta1, theta2) of one cubic element, with the other freedoms
// free of geometric terms,
//   K = EI/L [4 2; 2 4],  Kg = P L / 30 [4 -1; -1 4],
// whose pencil has the modes (1, -1): lambda P = (2 EI/L) / (5 L / 30) = 12 EI / L^2
// and (1, 1): lambda P = (6 EI/L) / (3 L / 30) = 60 EI / L^2.
// The two columns give each factor twice; four modes are all there is.
#include "AnalisiSuFile.h"

#include "results/FileRisultati.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace brumak::test {
namespace {

constexpr double E = 210e9, A = 53.8e-4, J = 8356e-8, EJ = E * J, L = 6, P = 1000;

class ColonneGemelle : public AnalisiSuFile {
protected:
    void SetUp() override {
        AnalisiSuFile::SetUp();
        Sezione(1, E, A, J);
        for (double x : {0.0, 5.0}) {
            const int base = Nodo(x, 0, 1, 1, 0)->iNodo;
            Carico(Nodo(x, L, 1, 0, 0), 1, 0, -P, 0);
            Elemento_(base, base + 1);
        }
    }
    void Buckling(int nModi) {
        Prepara(AnalisiBuckling);
        if (HasFatalFailure()) return;
        msg.registro.clear();
        Stato().iLoadCaseBuckling = 1;
        Stato().nModiBuckling = nModi;
        EseguiAnalisi();
    }
    // The rotation freedoms of the two ends of column c (0 or 1): nodes 2c+1, 2c+2.
    static int Theta(int c, int estremo) { return 3 * (2 * c + estremo + 1); }
};

TEST_F(ColonneGemelle, EveryRepeatedFactorIsFoundInOrderWithItsOwnShape) {
    const double basso = 12 * EJ / (L * L), alto = 60 * EJ / (L * L);
    const double attesi[] = {basso, basso, alto, alto};
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        Buckling(4);
        if (HasFatalFailure()) return;
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
        ASSERT_EQ(Stato().nSoluzioni, 4);
        ASSERT_EQ(Stato().nModiBuckling, 4);
        const auto& s = Stato();
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(s.Autovalori(k) * P, attesi[k - 1], 1e-9 * attesi[k - 1]);
            // Within each column the shape of the factor: ends turning
            // opposite ways for the lower, the same way for the higher.
            const double segno = k <= 2 ? -1 : 1;
            double scala = 0;
            for (int c = 0; c < 2; ++c) {
                const double t1 = s.Spost(Theta(c, 0), k), t2 = s.Spost(Theta(c, 1), k);
                EXPECT_NEAR(t2, segno * t1, 1e-9 * (std::abs(t1) + std::abs(t2)) + 1e-300);
                scala = std::max(scala, std::abs(t1));
            }
            EXPECT_GT(scala, 0);
        }
        // The two shapes of one factor are independent: on the shapes of one
        // factor K and Kg are multiples of the identity, so the modes, K- and
        // Kg-orthogonal, are orthogonal in the columns' end rotations too.
        for (int k : {1, 3}) {
            double prodotto = 0, n1 = 0, n2 = 0;
            for (int c = 0; c < 2; ++c) {
                prodotto += s.Spost(Theta(c, 0), k) * s.Spost(Theta(c, 0), k + 1);
                n1 += s.Spost(Theta(c, 0), k) * s.Spost(Theta(c, 0), k);
                n2 += s.Spost(Theta(c, 0), k + 1) * s.Spost(Theta(c, 0), k + 1);
            }
            EXPECT_NEAR(prodotto, 0, 1e-9 * std::sqrt(n1 * n2)) << "modes " << k << " and " << k + 1;
        }
    }
}

} // namespace
} // namespace brumak::test
