// Products on the kept terms of a band large enough to be shared by two
// threads: the same as the band's own product, in the program's order and
// renumbered (where a row's terms reach far into the other half), with
// restrained freedoms left out; and the quadratic forms that go with them.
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
        // The product with its forms: the same product, x'K x and |x|'|K||x|
        // as the band's own terms give them.
        long double forma = 0, assoluta = 0;
        K.PerOgniTermine([&](int i, int j, double k) {
            const long double xi = pieno[static_cast<std::size_t>(i - 1)], xj = pieno[static_cast<std::size_t>(j - 1)];
            const long double volte = i == j ? 1 : 2;
            forma += volte * k * xi * xj;
            assoluta += volte * std::abs(k * xi * xj);
        });
        std::vector<double> y2(n);
        double xKx = 0, aKa = 0;
        P.MoltiplicaForma(x.data(), y2.data(), xKx, aKa);
        EXPECT_EQ(y2, y);
        EXPECT_NEAR(xKx, static_cast<double>(forma), 1e-13 * static_cast<double>(assoluta));
        EXPECT_NEAR(aKa, static_cast<double>(assoluta), 1e-13 * static_cast<double>(assoluta));
    }
}

// x'K x of links 2^k times stiffer than the springs that hold them, for
// vectors that barely stretch them: the terms are 2^k times the form and
// cancel, so a plain sum keeps only their rounding. Every matrix term and x
// are exact in doubles, and the form is known in closed form:
// x'K x = sum of k_p (x_a^2 + x_b^2) + K_p (x_a - x_b)^2 over the pairs.
TEST(ProdottoSparso, TheQuadraticFormOfRigidLinksIsExactToRounding) {
    std::mt19937 gen(77);
    for (int esponente : {20, 30, 40, 45}) {
        SCOPED_TRACE(esponente);
        const int coppie = 50, nNodi = 2 * coppie;
        std::vector<Collegamento> c;
        for (int p = 0; p < coppie; ++p) c.emplace_back(2 * p + 1, 2 * p + 2);
        SistemaGlobale K;
        K.Dimensiona(nNodi, c, 1);
        std::vector<double> x(static_cast<std::size_t>(3 * nNodi));
        long double attesa = 0, assoluta = 0;
        for (int p = 0; p < coppie; ++p) {
            const double molla = 1 + static_cast<int>(gen() % 7), rigida = std::ldexp(1.0 + static_cast<int>(gen() % 5), esponente);
            const int a = 3 * (2 * p) + 1, b = 3 * (2 * p + 1) + 1; // X of both nodes
            K.AggiungiMK(a, a, molla + rigida);
            K.AggiungiMK(b, b, molla + rigida);
            K.AggiungiMK(a, b, -rigida);
            for (int g = a + 1; g < a + 3; ++g) K.AggiungiMK(g, g, 1.0);
            for (int g = b + 1; g < b + 3; ++g) K.AggiungiMK(g, g, 1.0);
            const double xa = 1 + std::ldexp(static_cast<double>(gen() % 1000), -40), xb = 1;
            x[static_cast<std::size_t>(a - 1)] = xa;
            x[static_cast<std::size_t>(b - 1)] = xb;
            const long double d = static_cast<long double>(xa) - xb;
            attesa += molla * (static_cast<long double>(xa) * xa + 1.0L * xb * xb) + rigida * d * d;
            assoluta += (molla + rigida) * (static_cast<long double>(xa) * xa + 1.0L * xb * xb) + 2.0L * rigida * xa * xb;
        }
        std::vector<int> gdl(static_cast<std::size_t>(3 * nNodi));
        std::iota(gdl.begin(), gdl.end(), 1);
        const ProdottoSparso A(K, gdl);
        double forma = 0, formaAssoluta = 0;
        A.Forma(x.data(), forma, formaAssoluta);
        EXPECT_NEAR(forma, static_cast<double>(attesa), 1e-14 * static_cast<double>(attesa));
        EXPECT_NEAR(formaAssoluta, static_cast<double>(assoluta), 1e-12 * static_cast<double>(assoluta));
        // The same from the product's own pass.
        std::vector<double> y(x.size());
        A.MoltiplicaForma(x.data(), y.data(), forma, formaAssoluta);
        EXPECT_NEAR(forma, static_cast<double>(attesa), 1e-14 * static_cast<double>(attesa));
        EXPECT_NEAR(formaAssoluta, static_cast<double>(assoluta), 1e-12 * static_cast<double>(assoluta));
        // What a plain sum of the same products gives, for the record of why.
        std::vector<double> kx(x.size());
        A.Moltiplica(x.data(), kx.data());
        double semplice = 0;
        for (std::size_t i = 0; i < x.size(); ++i) semplice += x[i] * kx[i];
        if (esponente >= 40) EXPECT_GT(std::abs(semplice - static_cast<double>(attesa)), 1e-10 * static_cast<double>(attesa));
    }
}
