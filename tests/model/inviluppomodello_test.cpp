// The envelope taken with the factors of the shared model state.
#include "model/InviluppoModello.h"

#include <gtest/gtest.h>

using namespace brumak;

TEST(InviluppoModello, UsesTheFactorsOfTheAnalysisShown) {
    StatoModello& s = Stato();
    // A copy, since s refers to the shared state; the last line puts it back for later tests.
    const StatoModello salvato = s;
    s.nInviluppo = 2;
    // One row per value, holding its two factors. Each product is compared: -4 gives -6 with 1.5
    // and 0 with 0, so its larger factor goes into the minimum.
    s.FattoriInviluppo = Matrice<double>(2, 2);
    s.FattoriInviluppo(1, 1) = 0.9;
    s.FattoriInviluppo(1, 2) = 1.5;
    s.FattoriInviluppo(2, 1) = 0;
    s.FattoriInviluppo(2, 2) = 1.5;
    s.nInviluppo9 = 0;
    const Vettore<double> valori{10, -4};

    double mn = 0, mx = 0;
    s.TipoAnalisi = AnalisiLineareStatica;
    InviluppoCombinazione(valori, mn, mx);
    EXPECT_DOUBLE_EQ(mn, 3);   // 0.9*10 + 1.5*(-4)
    EXPECT_DOUBLE_EQ(mx, 15);  // 1.5*10 + 0*(-4)

    s.TipoAnalisi = AnalisiCombinazioneSpettraleStatica;  // no rows of its own
    InviluppoCombinazione(valori, mn, mx);
    EXPECT_EQ(mn, 0.0);
    EXPECT_EQ(mx, 0.0);
    s = salvato;
}
