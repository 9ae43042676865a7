// The kept terms of a band as a plain reading of it gives them, and the
// products on them of a band large enough to be shared by two threads: the
// same as the band's own product, in the program's order and renumbered
// (where a row's terms reach far into the other half), with restrained
// freedoms left out; and the quadratic forms that go with them.
#include "solver/ProdottoSparso.h"

#include "solver/SistemaGlobale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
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

namespace {

struct Termine {
    int r, c;
    std::uint64_t bit; // the value's bits: -0 and +0 differ
    bool operator==(const Termine&) const = default;
};

// The kept terms as a plain reading of the band gives them, term by term:
// row r's diagonal (0 + its term, +0 when none), then its terms in band
// order, each pair once in the row of its lower kept freedom.
std::vector<Termine> TerminiDellaBanda(const SistemaGlobale& K, const std::vector<int>& gdl) {
    const std::size_t n = gdl.size();
    std::vector<int> ridotto(static_cast<std::size_t>(K.nGdl()), -1);
    for (std::size_t r = 0; r < n; ++r) ridotto[static_cast<std::size_t>(gdl[r] - 1)] = static_cast<int>(r);
    std::vector<double> diagonale(n, 0.0);
    std::vector<std::vector<std::pair<int, double>>> righe(n);
    K.PerOgniTermine([&](int i, int j, double v) {
        int a = ridotto[static_cast<std::size_t>(i - 1)], b = ridotto[static_cast<std::size_t>(j - 1)];
        if (a < 0 || b < 0) return;
        if (a == b) {
            diagonale[static_cast<std::size_t>(a)] += v;
            return;
        }
        if (a > b) std::swap(a, b);
        righe[static_cast<std::size_t>(a)].emplace_back(b, v);
    });
    std::vector<Termine> t;
    for (std::size_t r = 0; r < n; ++r) {
        const int ri = static_cast<int>(r);
        t.push_back({ri, ri, std::bit_cast<std::uint64_t>(diagonale[r])});
        for (const auto& [c, v] : righe[r]) t.push_back({ri, c, std::bit_cast<std::uint64_t>(v)});
    }
    return t;
}

std::vector<Termine> TerminiTenuti(const ProdottoSparso& P) {
    std::vector<Termine> t;
    P.PerOgniTermine([&](int r, int c, double v) { t.push_back({r, c, std::bit_cast<std::uint64_t>(v)}); });
    return t;
}

} // namespace

// Random bands read into kept terms: small ones read by one thread, large
// ones (a few hundred thousand band values and more) in two halves on two
// threads, in the program's order and renumbered, with random terms from
// 1e-10 to 1e10 (some -0), random kept freedoms, the removed ones' rows
// cleared or not. The terms, their rows and their order within each row
// (products and forms sum in that order) are those of a plain reading.
TEST(ProdottoSparso, RandomBandsGiveTheKeptTermsOfAPlainReadingInItsOrder) {
    std::mt19937 gen(2024);
    auto uniforme = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen); };
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    int grandi = 0, piccoli = 0, rinumerati = 0, inOrdine = 0;
    for (int caso = 0; caso < 300; ++caso) {
        const bool grande = caso % 3 == 0, rimescola = caso % 2 == 1;
        // Now and then a wide band: columns of many blocks of eight.
        const bool larga = caso % 5 == 0;
        const int nNodi = grande ? (larga ? intero(700, 900) : intero(3000, 4000)) : intero(1, 60);
        const int passo = grande ? (larga ? intero(45, 70) : intero(10, 14)) : (larga ? intero(0, 60) : intero(0, 5));
        const double densita = std::array{0.03, 0.2, 0.6, 1.0}[static_cast<std::size_t>(intero(0, 3))];
        const double tenuti = caso % 20 == 7 ? 0.0 : std::array{0.5, 0.9, 1.0}[static_cast<std::size_t>(intero(0, 2))];
        const int azzera = intero(0, 2); // removed rows: left, cleared, restrained (1 on the diagonal)
        SCOPED_TRACE(::testing::Message() << "case " << caso << ": " << nNodi << " nodes, links to " << passo
                                          << " on, density " << densita << ", kept " << tenuti << ", removed rows "
                                          << azzera << (rimescola ? ", shuffled" : ""));
        // Links between nodes up to 'passo' apart along an order, the program's
        // own or a shuffled one that only a renumbering makes narrow.
        std::vector<int> ordine(static_cast<std::size_t>(nNodi));
        std::iota(ordine.begin(), ordine.end(), 1);
        if (rimescola) std::shuffle(ordine.begin(), ordine.end(), gen);
        std::vector<Collegamento> c;
        for (int p = 0; p < nNodi; ++p)
            for (int s = 1; s <= passo && p + s < nNodi; ++s)
                if (s == 1 || s == passo || intero(0, 1)) c.emplace_back(ordine[p], ordine[p + s]);
        SistemaGlobale K;
        K.Dimensiona(nNodi, c, 1);
        auto valore = [&] {
            if (intero(0, 99) == 0) return -0.0;
            return (intero(0, 1) ? 1.0 : -1.0) * std::pow(10.0, uniforme(-10, 10));
        };
        auto blocco = [&](int a, int b) {
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q)
                    if (uniforme(0, 1) < densita) K.ImpostaMK(3 * a - 2 + p, 3 * b - 2 + q, valore());
        };
        for (int i = 1; i <= nNodi; ++i) blocco(i, i);
        for (const auto& l : c) blocco(l.first, l.second);
        std::vector<int> gdl;
        for (int g = 1; g <= K.nGdl(); ++g)
            if (uniforme(0, 1) < tenuti) gdl.push_back(g);
            else if (azzera == 1) K.AzzeraRigaColonna(g);
            else if (azzera == 2) K.InserisciVincolo(g, 0.0);

        const std::size_t valori = static_cast<std::size_t>(K.nGdl()) * static_cast<std::size_t>(K.Banda() + 1);
        if (grande) {
            ASSERT_GE(valori, std::size_t{1} << 18);
            ++grandi;
        } else {
            ASSERT_LT(valori, std::size_t{1} << 15);
            ++piccoli;
        }
        ++(K.OrdineProgramma() ? inOrdine : rinumerati);

        const ProdottoSparso P(K, gdl);
        ASSERT_EQ(P.Ordine(), static_cast<int>(gdl.size()));
        const std::vector<Termine> attesi = TerminiDellaBanda(K, gdl), tenutiP = TerminiTenuti(P);
        ASSERT_EQ(P.Termini(), attesi.size());
        ASSERT_EQ(tenutiP.size(), attesi.size());
        const auto diversi = std::mismatch(attesi.begin(), attesi.end(), tenutiP.begin());
        if (diversi.first != attesi.end()) {
            const auto& a = *diversi.first;
            const auto& b = *diversi.second;
            FAIL() << "term " << (diversi.first - attesi.begin()) << ": expected (" << a.r << ", " << a.c << ") "
                   << std::bit_cast<double>(a.bit) << ", got (" << b.r << ", " << b.c << ") "
                   << std::bit_cast<double>(b.bit);
        }
    }
    EXPECT_GT(grandi, 0);
    EXPECT_GT(piccoli, 0);
    EXPECT_GT(rinumerati, 0);
    EXPECT_GT(inOrdine, 0);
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
