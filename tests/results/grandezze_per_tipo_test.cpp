// Stiff frames as users gave them, each number read against its own kind:
// an axial or shear force against the case's largest force, a moment
// against the case's largest moment (at least a hundredth of its largest
// force times the frame's size). The values are those of an independent
// solve of the model as typed. Each case is within 1e-2 of them, or named
// in the message that refuses the run.
#include "Fixtures.h"
#include "TelaioQuadProva.h"
#include "model/FileModello.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace brumak::test {
namespace {

// An element's six end forces (N1, V1, M1, N2, V2, M2) in one case; U where
// the reference does not give it.
constexpr double U = NAN;
struct Attese {
    int elemento, caso;
    double f[6];
};
// A model file of the fixtures, its cases, the end forces known of each and
// the cases that carry no force at all (where none is known, nothing).
struct FileNoto {
    const char* nome;
    int casi;
    std::vector<Attese> attese;
    std::vector<int> scarichi;
    double dimensione; // the frame's size, as the moments' floor reads it
    bool risolto = false; // to be solved, not named: its answer a double model keeps
};

class GrandezzePerTipo : public TelaioQuadProva {
protected:
    // Case c's largest known force and moment.
    static void Massimi(const FileNoto& f, int c, double& forza, double& momento) {
        forza = momento = 0;
        for (const Attese& a : f.attese) {
            if (a.caso != c) continue;
            for (int i = 0; i < 6; ++i)
                if (!std::isnan(a.f[i])) (i % 3 == 2 ? momento : forza) = std::max(i % 3 == 2 ? momento : forza, std::abs(a.f[i]));
        }
    }

    void Prova(const FileNoto& f) {
        SCOPED_TRACE(f.nome);
        ASSERT_TRUE(ApriModello(Fixture(QStringLiteral("rigidi/") + QString::fromLatin1(f.nome))));
        std::string testo;
        const std::vector<int> nomi = Esegui(f.casi, &testo);
        std::printf("%s: %s\n", f.nome, testo.empty() ? "solved" : testo.c_str());
        ASSERT_TRUE(nomi.empty() || nomi.front() != 0) << "refused naming no case: " << testo;
        if (f.risolto) EXPECT_TRUE(nomi.empty()) << testo;
        if (!nomi.empty()) return;
        const auto elementi = std::vector<ElementoPtr>(ListaElementi().begin(), ListaElementi().end());
        for (const Attese& a : f.attese) {
            double forza = 0, momento = 0;
            Massimi(f, a.caso, forza, momento);
            momento = std::max(momento, 1e-2 * forza * f.dimensione);
            for (int i = 0; i < 6; ++i)
                if (!std::isnan(a.f[i]))
                    EXPECT_NEAR(Forza(elementi[static_cast<std::size_t>(a.elemento - 1)], i + 1, a.caso), a.f[i],
                            1e-2 * (i % 3 == 2 ? momento : forza))
                    << "case " << a.caso << ", element " << a.elemento << ", force " << i + 1;
        }
        // A case that carries nothing: against the smallest forces another
        // case carries, each of its kind.
        double forza = INFINITY, momento = INFINITY;
        for (int c = 1; c <= f.casi; ++c) {
            if (std::find(f.scarichi.begin(), f.scarichi.end(), c) != f.scarichi.end()) continue;
            double fc = 0, mc = 0;
            Massimi(f, c, fc, mc);
            if (fc > 0) forza = std::min(forza, fc), momento = std::min(momento, std::max(mc, 1e-2 * fc * f.dimensione));
        }
        for (const int c : f.scarichi)
            for (std::size_t e = 0; e < elementi.size(); ++e)
                for (int i = 0; i < 6; ++i)
                    EXPECT_NEAR(Forza(elementi[e], i + 1, c), 0.0, 1e-2 * (i % 3 == 2 ? momento : forza))
                        << "case " << c << ", element " << e + 1 << ", force " << i + 1;
    }
};

// Every member x1e13, the bases turned rigidly in decimals: the turn makes
// no force, and 100 N across gives what it gives the portal alone. A moment
// 3 % off passed while read over the frame's size beside the shears.
TEST_F(GrandezzePerTipo, APortalTurnedInDecimalsCarriesItsLoadAlone) {
    Prova({"portal_decimal_turn_x1e13.bmk", 1,
           {{1, 1, {-24.309, 50.118, 88.177, 24.309, -50.118, 82.223}}, {2, 1, {U, U, U, U, U, 81.862}}},
           {}, 6.75});
}

// Three cases on one frame turned rigidly in decimals: a small lateral case
// beside gravity is read against its own forces, not gravity's.
TEST_F(GrandezzePerTipo, ASmallCaseBesideALargeOneIsReadOnItsOwnForces) {
    Prova({"frame_decimal_turn_x1e13_three_cases.bmk", 3,
           {{9, 2, {U, U, 104828, U, U, U}},
            {1, 3, {-88.396, 367.057, 791.422, 88.396, -367.057, 383.159}},
            {9, 3, {U, U, -317.35, U, U, U}}},
           {1}, 25.5});
}

// Columns heated so that both tops rise alike: the heat makes no force in
// the model as typed, whatever the single precision the file keeps the
// temperatures in.
TEST_F(GrandezzePerTipo, AFrameHeatedWithoutStressCarriesNoForceFromTheHeat) {
    Prova({"portal_stress_free_heat_x1e7.bmk", 3,
           {{1, 2, {63712.152, -11049.871, -10221.251, -63712.152, 11049.871, -28453.297}},
            {1, 3, {-1657.033, 3232.625, 6361.417, 1657.033, -3232.625, 4952.771}}},
           {1}, 5.25, true});
}

} // namespace
} // namespace brumak::test
