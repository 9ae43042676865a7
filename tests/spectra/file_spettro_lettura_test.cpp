// A spectrum file written by the spectrum calculation reads back into the
// spectrum table of the options window.
#include "nonlinear/FileDinamico.h"
#include "spectra/CalcoloSpettro.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace brumak::test
