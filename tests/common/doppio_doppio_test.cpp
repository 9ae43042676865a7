// Sums and products carried in two doubles must be exact: the residuals of a
// frame with a rigid member cancel below what one double keeps. Checked on
// integers, whose exact product and sum 128-bit integers hold.
#include "common/DoppioDoppio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using namespace brumak;

namespace {

using Intero = __int128;

// A double that holds an integer, as a 128-bit integer (exactly).
Intero ComeIntero(double v) {
    const bool negativo = v < 0;
    double a = std::abs(v);
    const double parte = std::ldexp(1.0, 64);
    const auto alto = static_cast<std::uint64_t>(std::floor(a / parte));
    const auto basso = static_cast<std::uint64_t>(a - static_cast<double>(alto) * parte);
    const Intero r = (static_cast<Intero>(alto) << 64) + basso;
    return negativo ? -r : r;
}

TEST(DoppioDoppio, ProductsOfFullMantissasAreExact) {
    std::mt19937_64 gen(20261216);
    std::uniform_int_distribution<std::int64_t> mantissa(std::int64_t{1} << 52, (std::int64_t{1} << 53) - 1);
    int inesatti = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t ma = (gen() & 1) ? mantissa(gen) : -mantissa(gen);
        const std::int64_t mb = (gen() & 1) ? mantissa(gen) : -mantissa(gen);
        DoppioDoppio d;
        d.AggiungiProdotto(static_cast<double>(ma), static_cast<double>(mb));
        const Intero esatto = static_cast<Intero>(ma) * mb;
        if (ComeIntero(d.alto) + ComeIntero(d.basso) != esatto) ++inesatti;
    }
    EXPECT_EQ(inesatti, 0);
}

TEST(DoppioDoppio, SumsOfFarApartTermsAreExact) {
    std::mt19937_64 gen(7);
    std::uniform_int_distribution<std::int64_t> mantissa(std::int64_t{1} << 52, (std::int64_t{1} << 53) - 1);
    int inesatti = 0;
    for (int i = 0; i < 100000; ++i) {
        // A term of about 2^100 (a multiple of 2^48) and one of 2^52: their
        // sum needs about 100 bits.
        const double grande = std::ldexp(static_cast<double>(mantissa(gen)), 48) * ((gen() & 1) ? 1 : -1);
        const double piccolo = static_cast<double>(mantissa(gen)) * ((gen() & 1) ? 1 : -1);
        DoppioDoppio d;
        d.Aggiungi(grande);
        d.Aggiungi(piccolo);
        const DoppioDoppio e = SommaEsatta(grande, piccolo);
        const Intero esatto = ComeIntero(grande) + ComeIntero(piccolo);
        if (ComeIntero(d.alto) + ComeIntero(d.basso) != esatto) ++inesatti;
        if (ComeIntero(e.alto) + ComeIntero(e.basso) != esatto) ++inesatti;
    }
    EXPECT_EQ(inesatti, 0);
}

// Products taken by the fused multiply-add, as a routine built for FMA takes
// them (called only where the processor has it).
[[gnu::target("fma")]] DoppioDoppio ProdottoFma(double a, double b) {
    DoppioDoppio d;
    d.AggiungiProdotto<ErroreFma>(a, b);
    return d;
}

[[gnu::target("fma")]] double ErroreDiFma(double a, double b) { return ErroreFma::Di(a, b, a * b); }

bool StessiBit(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A product's two doubles against its exact value: m1 2^e1 times m2 2^e2,
// the mantissas' product in a 128-bit integer, the sum scaled back by 2^-(e1 + e2).
testing::AssertionResult Esatto(const DoppioDoppio& d, std::int64_t m1, int e1, std::int64_t m2, int e2) {
    const int e = e1 + e2;
    const Intero atteso = static_cast<Intero>(m1) * m2;
    const Intero avuto = ComeIntero(std::ldexp(d.alto, -e)) + ComeIntero(std::ldexp(d.basso, -e));
    if (avuto == atteso) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "alto " << d.alto << " basso " << d.basso;
}

// Both routes to a product's error give the same bits and the exact value,
// at ordinary magnitudes and at the edges of Dekker's splitting: a factor up
// to about 2^996 (2^27 + 1 times it must not overflow), products down to
// about 2^-960 (its parts' products must stay normal); signed zeros alike.
TEST(DoppioDoppio, ProductsByTheFusedRouteHaveDekkersBits) {
    constexpr std::int64_t Pieno = (std::int64_t{1} << 53) - 1; // 53 bits set
    constexpr std::int64_t Dispari = (std::int64_t{1} << 52) + 0x5555555555555;
    struct Caso {
        std::int64_t m1;
        int e1;
        std::int64_t m2;
        int e2;
    };
    const Caso casi[] = {
        {3, 0, 5, 0},                      // exact: the error is +0
        {-3, 0, 5, 0},                     // exact, negative
        {Pieno, -52, Pieno, -52},          // about 4, the most bits of error
        {-Pieno, -52, Dispari, -40},       // mixed signs and scales
        {Dispari, -10, -Dispari, 5},       //
        {Pieno, 995 - 52, Dispari, 20 - 52}, // the largest factor the splitting takes
        {-Dispari, 995 - 52, -Pieno, -52},   //
        {Pieno, -480 - 52, Dispari, -480 - 52}, // a product near 2^-960
        {Dispari, -900 - 52, -Pieno, -60 - 52}, //
        {Pieno, -1000 - 52, Dispari, 80 - 52},  // a tiny factor, an ordinary product
    };
    for (const Caso& c : casi) {
        const double a = std::ldexp(static_cast<double>(c.m1), c.e1), b = std::ldexp(static_cast<double>(c.m2), c.e2);
        SCOPED_TRACE(testing::Message() << a << " x " << b);
        DoppioDoppio dekker;
        dekker.AggiungiProdotto(a, b);
        EXPECT_TRUE(Esatto(dekker, c.m1, c.e1, c.m2, c.e2));
        if (!ProdottiFma()) continue;
        const DoppioDoppio fma = ProdottoFma(a, b);
        EXPECT_TRUE(Esatto(fma, c.m1, c.e1, c.m2, c.e2));
        EXPECT_TRUE(StessiBit(ErroreDiFma(a, b), ErroreDekker::Di(a, b, a * b)));
        EXPECT_TRUE(StessiBit(fma.alto, dekker.alto) && StessiBit(fma.basso, dekker.basso))
            << "fused " << fma.alto << " + " << fma.basso << ", Dekker's " << dekker.alto << " + " << dekker.basso;
    }
    // Zeros of either sign, times zeros and numbers: an error of +0 both
    // ways (an exact zero sum rounds to +0), and a sum of +0.
    for (double a : {0.0, -0.0})
        for (double b : {0.0, -0.0, 3.0, -3.0, std::ldexp(1.0, 990), -std::ldexp(1.0, -1000)}) {
            SCOPED_TRACE(testing::Message() << a << " x " << b);
            EXPECT_TRUE(StessiBit(ErroreDekker::Di(a, b, a * b), 0.0));
            DoppioDoppio dekker;
            dekker.AggiungiProdotto(a, b);
            EXPECT_TRUE(StessiBit(dekker.alto, 0.0) && StessiBit(dekker.basso, 0.0));
            if (!ProdottiFma()) continue;
            EXPECT_TRUE(StessiBit(ErroreDiFma(a, b), 0.0));
            const DoppioDoppio fma = ProdottoFma(a, b);
            EXPECT_TRUE(StessiBit(fma.alto, dekker.alto) && StessiBit(fma.basso, dekker.basso));
        }
}

TEST(DoppioDoppio, FusedProductsOfFullMantissasAreExact) {
    if (!ProdottiFma()) GTEST_SKIP() << "the processor has no fused multiply-add";
    std::mt19937_64 gen(20261217);
    std::uniform_int_distribution<std::int64_t> mantissa(std::int64_t{1} << 52, (std::int64_t{1} << 53) - 1);
    int inesatti = 0, diversi = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t ma = (gen() & 1) ? mantissa(gen) : -mantissa(gen);
        const std::int64_t mb = (gen() & 1) ? mantissa(gen) : -mantissa(gen);
        const double a = static_cast<double>(ma), b = static_cast<double>(mb);
        const DoppioDoppio d = ProdottoFma(a, b);
        if (ComeIntero(d.alto) + ComeIntero(d.basso) != static_cast<Intero>(ma) * mb) ++inesatti;
        DoppioDoppio dekker;
        dekker.AggiungiProdotto(a, b);
        if (!StessiBit(d.alto, dekker.alto) || !StessiBit(d.basso, dekker.basso)) ++diversi;
    }
    EXPECT_EQ(inesatti, 0);
    EXPECT_EQ(diversi, 0);
}

// Forbidding the fused route takes Dekker's on any processor; allowing it
// again gives the processor's own choice back.
TEST(DoppioDoppio, TheFusedRouteCanBeForbidden) {
    const bool processore = ProdottiFma();
    ProdottiFmaPermessi(false);
    EXPECT_FALSE(ProdottiFma());
    ProdottiFmaPermessi(true);
    EXPECT_EQ(ProdottiFma(), processore);
}

} // namespace
