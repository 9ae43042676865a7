// Band-narrowing node order: bandwidth against a good hand numbering, every
// node placed once, disconnected parts and isolated nodes.
#include "solver/NumerazioneRCM.h"
#include "solver/SistemaGlobale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace brumak;

namespace {

// Links of an S-storey, B-bay frame numbered storey by storey (row-major),
// then renumbered through 'numero' (numero[k] = new number of node k + 1).
std::vector<Collegamento> Telaio(int S, int B, const std::vector<int>& numero) {
    auto nodo = [&](int piano, int fila) { return numero[piano * (B + 1) + fila]; };
    std::vector<Collegamento> c;
    for (int p = 0; p < S; ++p)
        for (int f = 0; f <= B; ++f) c.emplace_back(nodo(p, f), nodo(p + 1, f)); // columns
    for (int p = 1; p <= S; ++p)
        for (int f = 0; f < B; ++f) c.emplace_back(nodo(p, f), nodo(p, f + 1)); // beams
    return c;
}

std::vector<int> Identita(int n) {
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 1);
    return v;
}

void VerificaPermutazione(const std::vector<int>& pos, int n) {
    ASSERT_EQ(static_cast<int>(pos.size()), n);
    std::vector<int> s = pos;
    std::sort(s.begin(), s.end());
    for (int k = 0; k < n; ++k) ASSERT_EQ(s[k], k) << "positions are not a permutation";
}

} // namespace

TEST(NumerazioneRCM, ShuffledFrameGetsTheBandOfAGoodNumbering) {
    struct Caso { int S, B; };
    for (auto c : {Caso{10, 5}, Caso{30, 8}, Caso{4, 20}, Caso{7, 13}, Caso{20, 20}, Caso{300, 40}, Caso{1, 1},
                   Caso{50, 1}}) {
        const int n = (c.S + 1) * (c.B + 1);
        // Numbered across the short side the band is that side's node count.
        const int buona = std::min(c.S, c.B) + 1;
        std::vector<int> numero = Identita(n);
        std::mt19937 gen(12345 + n);
        std::shuffle(numero.begin(), numero.end(), gen);
        auto coll = Telaio(c.S, c.B, numero);
        if (n >= 30) {
            ASSERT_GT(BandaNodi(Identita(n), coll), 2 * buona) << "the shuffle should spoil the band";
        }
        auto pos = NumerazioneRCM(n, coll);
        VerificaPermutazione(pos, n);
        EXPECT_LE(BandaNodi(pos, coll), buona + 2 + buona / 10) << c.S << " x " << c.B;
    }
}

TEST(NumerazioneRCM, ChainNumberedBackAndForthBecomesBandOne) {
    // 1-10-2-9-3-8-... : a path whose own numbering has a band near n.
    const int n = 10;
    std::vector<int> percorso;
    for (int a = 1, b = n; a <= b; ++a, --b) {
        percorso.push_back(a);
        if (a != b) percorso.push_back(b);
    }
    std::vector<Collegamento> c;
    for (std::size_t k = 1; k < percorso.size(); ++k) c.emplace_back(percorso[k - 1], percorso[k]);
    auto pos = NumerazioneRCM(n, c);
    VerificaPermutazione(pos, n);
    EXPECT_EQ(BandaNodi(pos, c), 1);
}

TEST(NumerazioneRCM, DisconnectedPartsIsolatedNodesRepeatedAndSelfLinks) {
    // Two triangles, nodes 4 and 9 without elements, a repeated link and a self-link.
    std::vector<Collegamento> c = {{1, 2}, {2, 3}, {3, 1}, {5, 6}, {6, 7}, {7, 5}, {2, 1}, {8, 8}};
    auto pos = NumerazioneRCM(9, c);
    VerificaPermutazione(pos, 9);
    EXPECT_LE(BandaNodi(pos, c), 2);
    EXPECT_TRUE(NumerazioneRCM(0, {}).empty());
}

TEST(NumerazioneRCM, LinkToAMissingNodeIsRefused) {
    EXPECT_THROW(NumerazioneRCM(3, {{1, 4}}), IndiceFuoriLimiti);
    EXPECT_THROW(NumerazioneRCM(3, {{0, 2}}), IndiceFuoriLimiti);
}

TEST(NumerazioneRCM, SystemBandFollowsTheNodeBand) {
    // 100 x 20 frame shuffled: the band in freedoms is 3 x node band + 2, and
    // stays near the 21 nodes of a storey whatever the input numbering.
    const int S = 100, B = 20, n = (S + 1) * (B + 1);
    std::vector<int> numero = Identita(n);
    std::mt19937 gen(7);
    std::shuffle(numero.begin(), numero.end(), gen);
    auto coll = Telaio(S, B, numero);
    SistemaGlobale s;
    s.Dimensiona(n, coll, 1);
    EXPECT_EQ(s.nGdl(), 3 * n);
    EXPECT_LE(s.Banda(), 3 * (B + 2) + 2);
    // Numbered storey by storey the program's order is narrower than RCM's
    // (one storey against a storey and two nodes), and is kept.
    SistemaGlobale piani;
    piani.Dimensiona(n, Telaio(S, B, Identita(n)), 1);
    EXPECT_EQ(piani.Banda(), 3 * (B + 1) + 2);
    for (int i = 1; i <= 3 * n; ++i) ASSERT_EQ(piani.GdlInterno(i), i);
    // Every node's three freedoms stay next to each other.
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(s.GdlInterno(3 * i - 1), s.GdlInterno(3 * i - 2) + 1);
        EXPECT_EQ(s.GdlInterno(3 * i), s.GdlInterno(3 * i - 2) + 2);
    }
}
