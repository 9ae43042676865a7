// Second order on stiff frames (one member x1e13 to x1e14) whose K - G the
// factor in double does not resolve, where the factor in extended precision
// cannot be had: no memory for it (the cap at 0), or a build that fails.
// Below the case's first buckling load every case is within 1e-2 of the
// K - G solve in quadruple precision of the values as typed (each quantity
// against its own kind), or the run is refused naming its cases or the
// members' contrast; never a model-data error, never a value that is not a
// number. Just past that load the run still says so. The frames are those
// the extended factor resolves or tells past buckling when it can be had.
#include "RiferimentoQuad.h"
#include "TelaiRigidiCasuali.h"
#include "TelaioQuadProva.h"
#include "solver/FattoreEsteso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace brumak::test {
namespace {

// Frame `numero` of a draw of TelaioSecondoCasuale (one member fMin to fMax
// times stiffer), case 2 at `da` to `a` times its first buckling load, as
// the sweeps that found it draw them.
struct Fotogramma {
    unsigned seme;
    int numero;
    double fMin, fMax, da, a;
};

struct Estratto {
    TelaioSecondo t;
    double frazione = 0;
};

Estratto Estrai(const Fotogramma& f) {
    std::mt19937 gen(f.seme);
    std::uniform_real_distribution<double> u(0, 1);
    Estratto e;
    for (int i = 0; i < f.numero; ++i) {
        e.t = TelaioSecondoCasuale(gen, f.fMin, f.fMax, false);
        e.frazione = f.da + (f.a - f.da) * u(gen);
    }
    ScalaCaso2(e.t.m, e.frazione * quad::PrimoFattore(e.t.m, 1));
    return e;
}

// How the extended factor is missing: no memory for it, or its build
// failing; in the second-order run alone (the linear static it starts from
// has it), or in both runs.
struct Mancanza {
    bool guasta, anche_statica;
    const char* come;
};
constexpr Mancanza Mancanze[] = {
    {false, false, "no memory for the factor in second order"},
    {true, false, "its build failing in second order"},
    {false, true, "no memory for the factor in both runs"},
    {true, true, "its build failing in both runs"},
};

class SecondoOrdineSenzaEsteso : public TelaioRigidoProva {
protected:
    // The cap and the failure put back however the test ends.
    struct Ripristino {
        std::size_t memoria = FattoreEsteso::MemoriaMassima();
        ~Ripristino() {
            FattoreEsteso::MemoriaMassima() = memoria;
            FattoreEsteso::Guasta() = false;
        }
    };
    static void Togli(const Mancanza& k, std::size_t memoria) {
        FattoreEsteso::MemoriaMassima() = k.guasta ? memoria : 0;
        FattoreEsteso::Guasta() = k.guasta;
    }
    static void Rimetti(std::size_t memoria) {
        FattoreEsteso::MemoriaMassima() = memoria;
        FattoreEsteso::Guasta() = false;
    }

    // Second order on case 2 of m without the extended factor as k says;
    // the cases named as EseguiSecondo reads them.
    std::vector<int> SenzaEsteso(const quad::Modello& m, const Mancanza& k, std::size_t memoria, std::string& testo) {
        Rimetti(memoria);
        if (k.anche_statica) Togli(k, memoria);
        Costruisci(m);
        const std::vector<int> nomi = EseguiSecondo(3, 2, &testo, [&] { Togli(k, memoria); });
        Rimetti(memoria);
        return nomi;
    }
};

// Four frames the extended factor resolves below buckling, one member
// x4e13 to x9e13 at 0.72 to 0.94 of their first buckling load (the draws
// of SecondOrderBelowBucklingThatTheExtendedFactorResolvesIsSolved): K -
// G's factor in double fails on the contrast, or its refinement names
// cases. Each with the extended factor missing four ways: every case within
// 1e-2 of the reference, or the run refused naming its cases or the
// contrast; never said past buckling.
TEST_F(SecondoOrdineSenzaEsteso, BelowBucklingEveryCaseIsRightOrNamed) {
    Ripristino ripristino;
    for (const Fotogramma& f : {Fotogramma{70100, 94, 1e12, 1e14, 0.5, 0.95}, Fotogramma{70100, 170, 1e12, 1e14, 0.5, 0.95},
                                Fotogramma{70101, 38, 1e12, 1e14, 0.5, 0.95}, Fotogramma{70101, 94, 1e12, 1e14, 0.5, 0.95}}) {
        const Estratto e = Estrai(f);
        const quad::Esito r = quad::Risolvi(e.t.m, false, 1);
        ASSERT_TRUE(r.definita);
        ASSERT_EQ(r.negativi, 0);
        for (const Mancanza& k : Mancanze) {
            SCOPED_TRACE(testing::Message() << "draw " << f.seme << ", frame " << f.numero << ": " << e.t.descrizione
                                            << ", " << e.frazione << " of its buckling load, " << k.come);
            std::string testo;
            const std::vector<int> nomi = SenzaEsteso(e.t.m, k, ripristino.memoria, testo);
            EXPECT_EQ(testo.find("Error! Check model data"), std::string::npos) << testo;
            EXPECT_EQ(testo.find("past its first buckling load"), std::string::npos) << testo;
            if (!nomi.empty()) {
                // Refused: the linear static ({-1}), the run whole ({0}) or
                // cases named; each says why.
                EXPECT_NE(testo.find("cannot be solved accurately"), std::string::npos) << testo;
                EXPECT_NE(Stato().AnalisiFallita, 0);
                continue;
            }
            EXPECT_EQ(testo, "");
            for (int c = 0; c < 3; ++c) {
                std::string dove;
                EXPECT_LE(Errore(e.t.m, r, c, &dove), 1e-2) << "case " << c + 1 << " at " << dove;
            }
        }
    }
}

// Three frames just past their first buckling load (1.0046 to 1.011 times
// it, confirmed by K - G's inertia in quadruple precision), one member
// x9.9e13 to x1e14: two whose extended factor's pivots tell it (the draw of
// JustPastBucklingWithAMemberX1e14SaysSo), one whose extended factor finds
// K - G positive definite and names the cases (that of
// ALoadJustPastBucklingThatTheExtendedFactorMissesIsTold). Without the
// extended factor each run still says the case is past it: the first
// buckling mode shows it.
TEST_F(SecondoOrdineSenzaEsteso, JustPastBucklingSaysSo) {
    Ripristino ripristino;
    for (const Fotogramma& f : {Fotogramma{70102, 1, 1e14, 1e14, 1.002, 1.01}, Fotogramma{70102, 6, 1e14, 1e14, 1.002, 1.01},
                                Fotogramma{2144663, 247, 1e12, 1e14, 1.01, 3}}) {
        const Estratto e = Estrai(f);
        ASSERT_GT(quad::Risolvi(e.t.m, false, 1).negativi, 0);
        for (const Mancanza& k : Mancanze) {
            SCOPED_TRACE(testing::Message() << "draw " << f.seme << ", frame " << f.numero << ": " << e.t.descrizione
                                            << ", " << e.frazione << " times its buckling load, " << k.come);
            std::string testo;
            const std::vector<int> nomi = SenzaEsteso(e.t.m, k, ripristino.memoria, testo);
            EXPECT_EQ(testo.find("Error! Check model data"), std::string::npos) << testo;
            EXPECT_NE(Stato().AnalisiFallita, 0);
            if (nomi == std::vector<int>{-1}) {
                EXPECT_NE(testo.find("cannot be solved accurately"), std::string::npos) << "linear static: " << testo;
                continue;
            }
            EXPECT_NE(testo.find("Load case 2 is past its first buckling load"), std::string::npos) << testo;
        }
    }
}

} // namespace
} // namespace brumak::test
