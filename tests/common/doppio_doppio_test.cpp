// Sums and products carried in two doubles must be exact: the residuals of a
// frame with a rigid member cancel below what one double keeps. Checked on
// integers, whose exact product and sum 128-bit integers hold.
#include "common/DoppioDoppio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

} // namespace
