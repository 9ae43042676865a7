// Products on the kept terms of a band large enough to be shared by two
// threads: the same as the band's own product, in the program's order and
// renumbered (where a row's terms reach far into the other half), with
// restrained freedoms left out.
#include "solver/ProdottoSparso.h"

#include "solver/SistemaGlobale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

using namespace brumak;

TEST(ProdottoSparso, ALargeProductSharedByTwoThreadsIsTheBandsOwn) {
    const int nNodi = 9000;
    for (bool rinumerato : {false, true}) {
        SCOPED_TRACE(rinumerato ? "renumbered" : "program order");
        // A chain of nodes: in the program's order, or through a shuffled order
        // that only a renumbering makes narrow.
        std::vector<int> ordine(nNodi);
        std::iota(ordine.begin(), ordine.end(), 1);
        if (rinumerato) std::shuffle(ordine.begin(), ordine.end(), std::mt19937(5));
        std::vector<Collegamento> c;
        for (int i = 0; i + 1 < nNodi; ++i) c.emplace_back(ordine[i], ordine[i + 1]);
        SistemaGlobale K;
        K.Dimensiona(nNodi, c, 1);
        EXPECT_EQ(K.OrdineProgramma(), !rinumerato);
        for (int g = 1; g <= 3 * nNodi; ++g) K.AggiungiMK(g, g, 50.0 + std::sin(1.0 * g));
        for (const auto& l : c)
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q)
                    K.AggiungiMK(3 * l.first - 2 + p, 3 * l.second - 2 + q, std::cos(0.3 * l.first + p - 2.0 * q));
        // Every fifth node restrained.
        std::vector<int> gdl;
        for (int g = 1; g <= 3 * nNodi; ++g)
            if (((g - 1) / 3) % 5 != 0) gdl.push_back(g);
        for (int g = 1; g <= 3 * nNodi; ++g)
            if (((g - 1) / 3) % 5 == 0) K.InserisciVincolo(g, 0.0);

        const ProdottoSparso P(K, gdl);
        ASSERT_GE(P.Termini(), std::size_t{1} << 16); // large enough to be split
        const std::size_t n = gdl.size();
        std::vector<double> x(n), y(n), pieno(static_cast<std::size_t>(K.nGdl()), 0.0), Kx(pieno.size());
        for (std::size_t r = 0; r < n; ++r) x[r] = 1.0 + std::sin(0.7 * static_cast<double>(r));
        for (std::size_t r = 0; r < n; ++r) pieno[static_cast<std::size_t>(gdl[r] - 1)] = x[r];
        K.Moltiplica(pieno.data(), Kx.data());
        for (int volta = 0; volta < 3; ++volta) { // the scratch of one product must not leak into the next
            P.Moltiplica(x.data(), y.data());
            for (std::size_t r = 0; r < n; ++r)
                ASSERT_NEAR(y[r], Kx[static_cast<std::size_t>(gdl[r] - 1)], 1e-12 * 60) << "row " << r;
        }
    }
}
