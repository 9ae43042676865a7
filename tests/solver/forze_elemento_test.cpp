// An element's end forces from its motion and its own loads (ForzeElemento):
// a heated member that lengthens and bends freely carries nothing, however
// stiff and however far it moved, and one held still carries what its
// temperature's fixed-end forces say.
#include "model/MotoElemento.h"
#include "model/RigidezzaElemento.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brumak;

namespace {

// A 3-4-5 member (its length exact) far from the origin, EA and EJ of a
// steel section times f.
struct Membro {
    double xi = 1e6 + 0.25, yi = -3e5, xj = 1e6 + 3.25, yj = -3e5 + 4, L = 5;
    double c = 0.6, s = 0.8;
    double K[6][6];
    explicit Membro(double f) { MK_ElemLocale6(K, DatiRigidezza{L, 210e9 * 8e-5 * f, 210e9 * 8e-3 * f, TipoBeam, false}); }
    Corda corda() const { return CordaDi(xi, yi, xj, yj, L); }
};

TEST(ForzeElemento, AHeatedMemberThatMovesFreelyCarriesNothing) {
    // eps and kappa whose products with the member's numbers are exact.
    const double eps = std::ldexp(1.0, -13), kappa = std::ldexp(1.0, -10);
    for (double f : {1.0, 1e6, 1e12}) {
        SCOPED_TRACE(testing::Message() << "x" << f);
        const Membro m(f);
        CarichiPropri p;
        p.termica[2] = m.L * kappa / 2;
        p.termica[3] = m.L * eps;
        p.termica[5] = -p.termica[2];
        // Carried far (1 km), turned rigidly by 1e-3 rad about its start,
        // lengthened by L eps along itself, its ends turned by +-L kappa / 2.
        const double t = std::ldexp(1.0, -10), T = 1024;
        const double dx = m.xj - m.xi, dy = m.yj - m.yi;
        const double x1[6] = {T, -T, t + p.termica[2], T - t * dy + eps * dx, -T + t * dx + eps * dy, t + p.termica[5]};
        const double x2[6] = {};
        double forze[6];
        ForzeElemento(m.K, m.corda(), m.c, m.s, true, x1, x2, &p, PrecisioneForzeRapide, forze);
        // What the same motion without the temperature makes, for scale.
        double senza[6];
        ForzeElemento(m.K, m.corda(), m.c, m.s, true, x1, x2, nullptr, PrecisioneForzeRapide, senza);
        double scala = 0;
        for (double v : senza) scala = std::max(scala, std::abs(v));
        ASSERT_GT(scala, 0);
        for (int r = 0; r < 6; ++r) EXPECT_LE(std::abs(forze[r]), 1e-12 * scala) << "force " << r + 1;
    }
}

// Held still, it carries its temperature's fixed-end forces: EA eps in
// compression, EJ kappa at its ends; the span loads' R added as given.
TEST(ForzeElemento, AHeatedMemberHeldStillCarriesItsFixedEndForces) {
    const Membro m(1);
    const double EA = 210e9 * 8e-3, EJ = 210e9 * 8e-5, eps = 1e-4, kappa = 1e-3;
    CarichiPropri p;
    p.R[1] = 7e3;
    p.R[4] = 5e3;
    p.termica[2] = m.L * kappa / 2;
    p.termica[3] = m.L * eps;
    p.termica[5] = -p.termica[2];
    const double fermo[6] = {}, zero[6] = {};
    double f[6];
    ForzeElemento(m.K, m.corda(), m.c, m.s, true, fermo, zero, &p, PrecisioneForzeRapide, f);
    const double attese[6] = {EA * eps, 7e3, -EJ * kappa, -EA * eps, 5e3, EJ * kappa};
    for (int r = 0; r < 6; ++r) EXPECT_NEAR(f[r], attese[r], 1e-12 * EA * eps) << "force " << r + 1;
}

// The one turn: local components of a global vector and back.
TEST(ForzeElemento, TheTurnBetweenAxesGoesBothWays) {
    const double c = 0.6, s = 0.8;
    const double X[6] = {3, 4, 7, -4, 3, -7};
    double l[6], G[6];
    InLocale(X, c, s, l);
    EXPECT_NEAR(l[0], 5, 1e-15);
    EXPECT_NEAR(l[1], 0, 1e-15);
    EXPECT_NEAR(l[3], 0, 1e-15);
    EXPECT_NEAR(l[4], 5, 1e-15);
    EXPECT_EQ(l[2], 7);
    InGlobale(l, c, s, G);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(G[k], X[k], 1e-15);
}

} // namespace
