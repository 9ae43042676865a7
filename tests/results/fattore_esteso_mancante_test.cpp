// Stiff frames whose factor in double does not resolve them, where the
// factor in extended precision cannot be had: no memory for it (the cap at
// 0), or a build that fails (a zero pivot, an allocation refused). The
// Krylov steps that the double's factor preconditions then refine them:
// each case within 1e-2 of the quadruple-precision solve of the frame as
// typed, or named in the message that refuses the run, never a model-data
// error. Found where the static's stages freed the double's factor before the
// extended factor was built: when the build failed, the estimate's solves
// had no factor, and every frame ended "Error! Check model data".
#include "RiferimentoQuad.h"
#include "TelaioQuadProva.h"
#include "solver/FattoreEsteso.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace brumak::test {
namespace {

// A frame of `campate` bays b wide and `piani` storeys h high on fixed
// bases, HEA260 columns and IPE300 beams, member `rigida` (AsteTelaio's
// order) f times stiffer. Case 1 pushes each storey sideways by 20 kN;
// case 2 presses every column top by 300 kN and pushes the left one by 5 kN.
struct Telaio {
    int campate, piani;
    double b, h;
    int rigida;
    double f;
    const char* come; // what the factor in double makes of it
};

quad::Modello Modello(const Telaio& t) {
    quad::Modello m;
    m.sezioni = {quad::HEA260, quad::IPE300};
    quad::NodiTelaio(m, t.campate, t.piani, t.b, t.h, 0);
    quad::AsteTelaio(m, t.campate, t.piani);
    auto& rigida = m.aste[static_cast<std::size_t>(t.rigida)];
    m.sezioni.push_back(quad::Per(m.sezioni[static_cast<std::size_t>(rigida.sez)], t.f));
    rigida.sez = 2;
    m.casi.resize(2);
    const int w = t.campate + 1;
    for (int p = 1; p <= t.piani; ++p) {
        m.casi[0].nodali.push_back({static_cast<double>(p * w), 20e3, 0, 0});
        for (int c = 0; c <= t.campate; ++c)
            m.casi[1].nodali.push_back({static_cast<double>(p * w + c), c == 0 ? 5e3 : 0.0, -300e3, 0});
    }
    return m;
}

class FattoreEstesoMancante : public TelaioQuadProva {};

TEST_F(FattoreEstesoMancante, StiffFramesAreRightOrNamedWithoutTheExtendedFactor) {
    const Telaio telai[] = {
        {2, 2, 6.972, 3.261, 8, 7.712e13, "Cholesky, corrections shrinking by 0.47 a pass"},
        {1, 3, 7.541, 3.020, 8, 2.422e13, "Cholesky, corrections growing by 2.3 a pass"},
        {1, 1, 6.843, 3.904, 2, 7.015e13, "Cholesky, corrections growing by 1.1 a pass"},
        {1, 3, 7.728, 3.706, 8, 2.981e13, "Cholesky, one case's corrections growing, the other's shrinking by 0.73"},
        {1, 3, 6.432, 3.846, 7, 8.824e13, "pivoted LU, corrections growing by 1.3 to 2.9 a pass"},
    };
    // The cap and the failure put back however the run ends.
    struct Ripristino {
        std::size_t memoria = FattoreEsteso::MemoriaMassima();
        ~Ripristino() {
            FattoreEsteso::MemoriaMassima() = memoria;
            FattoreEsteso::Guasta() = false;
        }
    } ripristino;
    for (const Telaio& t : telai) {
        const quad::Modello m = Modello(t);
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        for (const bool guasta : {false, true}) {
            SCOPED_TRACE(testing::Message() << t.campate << " bays " << t.b << " m, " << t.piani << " storeys " << t.h
                                            << " m, member " << t.rigida + 1 << " x" << t.f << " (" << t.come << "), "
                                            << (guasta ? "the build failing" : "no memory for the factor"));
            FattoreEsteso::MemoriaMassima() = guasta ? ripristino.memoria : 0;
            FattoreEsteso::Guasta() = guasta;
            Costruisci(m);
            std::string testo;
            const std::vector<int> nomi = Esegui(2, &testo);
            EXPECT_EQ(testo.find("Check model data"), std::string::npos) << testo;
            if (nomi == std::vector<int>{0}) {
                EXPECT_NE(testo.find("cannot be solved accurately"), std::string::npos) << testo;
                continue;
            }
            if (!nomi.empty()) continue; // named: no results
            for (int c = 0; c < 2; ++c) {
                std::string dove;
                EXPECT_LE(Errore(m, r, c, quad::ScaleCaso(m, r, c), &dove), 1e-2) << "case " << c + 1 << " at " << dove;
            }
        }
    }
}

} // namespace
} // namespace brumak::test
