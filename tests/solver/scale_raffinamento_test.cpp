// The largest of each kind a refinement reads its corrections by: a value
// that is no number (a failed solve's correction) counts as infinite, so
// the correction reads as not converged. std::max dropped it, and a failed
// Krylov solve read as converged.
#include "solver/AccuratezzaInterna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace brumak::accuratezza;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(ScaleRaffinamento, ANumberlessValueIsInfiniteWhereverItComes) {
    // Of each kind (translation, rotation, force, moment), the numberless
    // value first, last, or alone; the others finite.
    struct Voce {
        int posto;    // freedom or end-force component: % 3 == 2 a rotation or moment
        bool forza;
    };
    for (const Voce v : {Voce{0, false}, Voce{2, false}, Voce{3, true}, Voce{5, true}}) {
        for (int dove = 0; dove < 3; ++dove) {
            SCOPED_TRACE(testing::Message() << "component " << v.posto << (v.forza ? " force" : " displacement")
                                            << ", no number " << (dove == 0 ? "first" : dove == 1 ? "last" : "alone"));
            Scale s;
            auto nota = [&](double x) { v.forza ? s.NotaForza(v.posto, x) : s.NotaSpostamento(v.posto, x); };
            if (dove == 0) nota(NaN), nota(2.0), nota(1.0);
            if (dove == 1) nota(2.0), nota(1.0), nota(NaN);
            if (dove == 2) nota(NaN);
            const double letto = v.forza ? s.Forza(v.posto) : s.Spostamento(v.posto);
            EXPECT_EQ(letto, Inf);
            Scale scale;
            scale.spostamenti = scale.rotazioni = scale.forze = scale.momenti = 1;
            EXPECT_EQ(Rapporto(s, scale), Inf);
        }
    }
}

} // namespace
