// A spectrum file written by the spectrum calculation reads back into the
// spectrum table of the options window.
#include "nonlinear/FileDinamico.h"
#include "spectra/CalcoloSpettro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace brumak::test {
namespace {

TEST(FileSpettroLettura, WrittenFileReadsBackPointForPoint) {
    CalcoloSpettro c;
    c.nPunti = 3;
    c.Periodi.ReDim(1, 3);
    c.ValoriSpettro.ReDim(1, 3);
    const float T[3] = {0.0f, 0.15f, 2.5f}, Sd[3] = {0.3125f, 0.78125f, 0.0625f};
    for (int i = 1; i <= 3; ++i) {
        c.Periodi(i) = T[i - 1];
        c.ValoriSpettro(i) = Sd[i - 1];
    }
    int n = 0;
    Matrice<float> tab;
    Vettore<QString> titoli;
    LeggeFileDinamico(c.FileSpettro(QStringLiteral("Spectrum-NTC-SLV")), n, tab, titoli);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(titoli(1), QStringLiteral("Spectrum-NTC-SLV"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(tab(i, 1), T[i - 1]) << i;
        EXPECT_FLOAT_EQ(tab(i, 2), Sd[i - 1]) << i;
    }
}

// Ordinates that need eight or nine digits come back as the very same
// singles: the file holds each value's shortest text, not seven digits of it.
TEST(FileSpettroLettura, EverySingleReadsBackExactly) {
    std::mt19937 caso(451);
    std::uniform_real_distribution<double> esponente(-6, 3);
    CalcoloSpettro c;
    c.nPunti = 400;
    c.Periodi.ReDim(1, c.nPunti);
    c.ValoriSpettro.ReDim(1, c.nPunti);
    for (int i = 1; i <= c.nPunti; ++i) {
        c.Periodi(i) = static_cast<float>(std::pow(10.0, esponente(caso)));
        c.ValoriSpettro(i) = static_cast<float>(std::pow(10.0, esponente(caso)));
    }
    int n = 0;
    Matrice<float> tab;
    Vettore<QString> titoli;
    LeggeFileDinamico(c.FileSpettro(QStringLiteral("t")), n, tab, titoli);
    ASSERT_EQ(n, c.nPunti);
    for (int i = 1; i <= c.nPunti; ++i) {
        EXPECT_EQ(tab(i, 1), c.Periodi(i)) << i;
        EXPECT_EQ(tab(i, 2), c.ValoriSpettro(i)) << i;
    }
}

} // namespace
} // namespace brumak::test
