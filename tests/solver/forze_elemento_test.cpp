// An element's end forces from its motion and its own loads (ForzeElemento):
// a heated member that lengthens and bends freely carries nothing, however
// stiff and however far it moved, and one held still carries what its
// temperature's fixed-end forces say.
#include "model/MotoElemento.h"
#include "model/RigidezzaElemento.h"
#include "model/RigidezzaGeometrica.h"
#include "model/Svincoli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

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

// A stiff member whose end slid 0.5 m across it (no shear there), its ends
// turned 2^-10 rad alike and 2^-40 apart: it carries the constant moment k
// times what its ends turned apart, k = EJ / L, to the precision asked,
// whole or by its five terms. The slide's chord turn, 0.1 rad, read into
// each end's term and rounded there, left eps of k 0.1 (30 N m of
// 3 MN m).
TEST(ForzeElemento, AMemberThatSlidFarKeepsWhatItsEndsTurnedApart) {
    const double L = 5, EJ = 210e9 * 8e-5 * 1e12, EA = 210e9 * 8e-3 * 1e12;
    const DatiRigidezza d{L, EJ, EA, TipoBeam, true};
    for (int fine : {2, 5}) {
        SCOPED_TRACE(fine == 2 ? "sliding start" : "sliding end");
        Vettore<double> codici(1, 6);
        for (int i = 1; i <= 6; ++i) codici(i) = -1;
        codici(fine) = 0;
        Matrice<double> M;
        MK_Svincoli(M, d, codici);
        double K[6][6];
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) K[i][j] = M(i + 1, j + 1);
        ASSERT_TRUE(TurnoComuneLibero(K));
        const double k = EJ / L, omega = std::ldexp(1.0, -10), delta = std::ldexp(1.0, -40);
        // Along global X, far from the origin; its end 0.5 m up.
        const Corda corda = CordaDi(1e6, -3e5, 1e6 + L, -3e5, L);
        const double x1[6] = {0.25, -0.125, omega + delta, 0.25, -0.125 + 0.5, omega}, x2[6] = {};
        const double t[5] = {K[0][0], K[1][1], K[1][2], K[2][2], K[2][5]};
        double intera[6], termini[6];
        ForzeElemento(K, corda, 1, 0, true, x1, x2, nullptr, PrecisioneForzeRapide, intera);
        ForzeTrave(t, corda, 1, 0, x1, x2, nullptr, PrecisioneForzeRapide, termini);
        const double attese[6] = {0, 0, k * delta, 0, 0, -k * delta};
        for (int r = 0; r < 6; ++r) {
            EXPECT_NEAR(intera[r], attese[r], PrecisioneForzeRapide * k * delta) << "whole, force " << r + 1;
            EXPECT_NEAR(termini[r], attese[r], PrecisioneForzeRapide * k * delta) << "by its terms, force " << r + 1;
        }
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

// A plain beam's forces from its five terms (ForzeTrave) are ForzeElemento's
// on its whole matrix to the last bit, sign of zero included: on members of
// ordinary to very stiff sections, at any slope and however far they moved
// against how much they deformed (in one double and in two), with and
// without temperatures and span loads, to any precision asked.
// A random member and motion: stiffness from 1 to 1e14 times a steel
// section's, a rigid motion up to a kilometre and a deformation far below it.
struct Estrazione {
    double K[6][6] = {}, t[5] = {};
    Corda corda;
    double c = 1, s = 0, x1[6] = {}, x2[6] = {};
    CarichiPropri p;
    bool propri = false;
    double precisione = 0;
    // One double cannot give its forces to the precision asked.
    bool lenta = false;

    Estrazione(std::mt19937& gen, int prova) {
        std::uniform_real_distribution<double> u(-1, 1), lg(0, 1);
        const double f = std::pow(10.0, 14 * lg(gen)), L = 0.5 + 10 * lg(gen);
        // Sections from bending-weak to axially weak (a tie, a deep beam):
        // each row of the matrix the largest in some.
        const double EJ = 210e9 * 8e-5 * f * (0.1 + lg(gen)), EA = 210e9 * 8e-3 * f * std::pow(10.0, -6 * lg(gen));
        MK_ElemLocale6(K, DatiRigidezza{L, EJ, EA, TipoBeam, false});
        // The terms at the places the header gives them.
        const double termini[5] = {K[0][0], K[1][1], K[1][2], K[2][2], K[2][5]};
        std::copy(std::begin(termini), std::end(termini), t);
        // Every fourth along an axis, moved along it only: forces of zero
        // whose sign the zero terms of the matrix set.
        const bool assiale = prova % 4 == 0;
        const double angolo = assiale ? 1.5707963267948966 * (prova % 16 / 4) : 3.2 * u(gen);
        c = assiale ? std::round(std::cos(angolo)) : std::cos(angolo);
        s = assiale ? std::round(std::sin(angolo)) : std::sin(angolo);
        const double xi = 1e3 * u(gen), yi = 1e3 * u(gen);
        corda = CordaDi(xi, yi, xi + L * c, yi + L * s, L);
        // A rigid motion up to a kilometre; a deformation from 1e-14 to 1e-2
        // of the member or, in two draws of three, 1e-8 to 1e-1 of the motion
        // (where one double stops giving the forces to the precision asked);
        // what rounding the first part left in the second.
        const double moto = std::pow(10.0, 3 * u(gen));
        const double deformazione =
            prova % 3 == 0 ? std::pow(10.0, -14 + 12 * lg(gen)) : moto * std::pow(10.0, -8 + 7 * lg(gen));
        const double tx = moto * u(gen), ty = moto * u(gen), w = 1e-3 * moto * u(gen);
        const double rigido[6] = {tx, ty, w, tx - w * L * s, ty + w * L * c, w};
        for (int k = 0; k < 6; ++k) {
            x1[k] = rigido[k] + deformazione * u(gen);
            x2[k] = std::ldexp(x1[k], -53) * u(gen);
        }
        if (assiale) {
            const double a = moto * u(gen), b = a + deformazione * u(gen);
            const double m1[6] = {a * c, a * s, 0, b * c, b * s, 0};
            for (int k = 0; k < 6; ++k) x1[k] = m1[k], x2[k] = 0;
        }
        propri = prova % 3 != 0;
        if (propri) {
            for (double& v : p.R) v = 1e4 * u(gen);
            if (prova % 3 == 2) {
                p.termica[3] = L * 1.2e-5 * 40 * u(gen);
                p.termica[2] = L * 1e-4 * u(gen);
                p.termica[5] = -p.termica[2];
            }
        }
        const double precisioni[] = {PrecisioneForzeRapide, 1e-13, 1e-3};
        precisione = precisioni[prova % 3];
        lenta = moto > 1e6 * deformazione && precisione < 1e-6;
    }
    const CarichiPropri* Propri() const { return propri ? &p : nullptr; }
};

TEST(ForzeElemento, ABeamByItsTermsKeepsEveryBitOfItsWholeMatrix) {
    std::mt19937 gen(20261217);
    int lente = 0;
    for (int prova = 0; prova < 20000; ++prova) {
        const Estrazione e(gen, prova);
        ASSERT_EQ(e.K[0][3], -e.t[0]);
        ASSERT_EQ(e.K[4][5], -e.t[2]);
        ASSERT_EQ(e.K[5][5], e.t[3]);
        double intere[6], termini[6];
        ForzeElemento(e.K, e.corda, e.c, e.s, true, e.x1, e.x2, e.Propri(), e.precisione, intere);
        ForzeTrave(e.t, e.corda, e.c, e.s, e.x1, e.x2, e.Propri(), e.precisione, termini);
        ASSERT_EQ(std::memcmp(intere, termini, sizeof intere), 0) << "draw " << prova;
        // Those whose forces one double cannot give, counted.
        lente += e.lenta;
    }
    EXPECT_GT(lente, 1000);
}

// A buckling mode's end forces (ForzeModoInstabilita) against the exact
// ones of the motion as stored, K (T' (x1 + x2)) summed in quadruple
// precision: the four the mode keeps within the precision asked of their
// largest, the axial ones (its load factor gives them) zero. Where one
// double cannot keep that, two doubles give it to their own rounding, a
// few eps^2 of the motion's terms. K is the program's own K - G of a mode:
// a plain beam, one with a hinge or an end spring, or a truss; from a steel
// section's stiffness to 1e12 times it; along an axis (a column or a beam
// of a frame) or at any slope; compressed or stretched up to three times
// its own buckling load. Carried up to a kilometre, turned rigidly, bent
// from 1e-14 of that up; one in three stretched along itself far more than
// it bends, so that the axial forces it does not keep are by far the
// largest of K (T' x).
using Q = __float128;
Q Assoluto(Q v) { return v < 0 ? -v : v; }

struct ModoCasuale {
    double K[6][6] = {};
    double c = 1, s = 0, x1[6] = {}, x2[6] = {};
    double precisione = 0;

    ModoCasuale(std::mt19937& gen, int prova) {
        std::uniform_real_distribution<double> u(-1, 1), lg(0, 1);
        const double f = std::pow(10.0, 12 * lg(gen)), L = 0.5 + 10 * lg(gen);
        const double EJ = 210e9 * 8e-5 * f * (0.1 + lg(gen)), EA = 210e9 * 8e-3 * f * (0.1 + lg(gen));
        const int tipo = prova % 5 == 4 ? TipoTruss : TipoBeam;
        // A hinge at one end, or a rotational spring there, in a beam of four.
        const int svincolo = tipo == TipoBeam && prova % 4 == 1 ? (prova / 4) % 4 : -1;
        const DatiRigidezza d{L, EJ, EA, tipo, svincolo >= 0};
        Vettore<double> codici(1, 6);
        for (int i = 1; i <= 6; ++i) codici(i) = -1;
        if (svincolo >= 0) codici(svincolo < 2 ? 3 : 6) = svincolo % 2 == 0 ? 0 : EJ / L * std::pow(10.0, 2 * u(gen));
        Matrice<double> Ke, G;
        MK_ElemLocale(Ke, d, [&](Matrice<double>& M) { MK_Svincoli(M, d, codici); });
        // Up to three times the member's own buckling load (a truss's: that
        // of a beam of its section), either way, times a mode's factor.
        const double N = 3 * u(gen) * 9.87 * EJ / (L * L), fattore = 0.5 + lg(gen);
        MKGeo_ElemLocale(G, d, N, codici, fattore);
        G(2, 2) = 2 * G(2, 3) / L;
        G(2, 5) = -G(2, 2);
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b) K[a][b] = Ke(a + 1, b + 1) - G(a + 1, b + 1);
        const bool assiale = prova % 4 == 0;
        const double angolo = assiale ? 1.5707963267948966 * (prova % 16 / 4) : 3.2 * u(gen);
        c = assiale ? std::round(std::cos(angolo)) : std::cos(angolo);
        s = assiale ? std::round(std::sin(angolo)) : std::sin(angolo);
        const double moto = std::pow(10.0, 3 * u(gen)), deformazione = moto * std::pow(10.0, -14 + 13 * lg(gen));
        const double tx = moto * u(gen), ty = moto * u(gen), w = 1e-3 * moto * u(gen);
        const double rigido[6] = {tx, ty, w, tx - w * L * s, ty + w * L * c, w};
        const double allungamento = prova % 3 == 0 ? 1e3 * deformazione * u(gen) : 0.0;
        for (int k = 0; k < 6; ++k) x1[k] = rigido[k] + deformazione * u(gen);
        x1[3] += allungamento * c;
        x1[4] += allungamento * s;
        for (int k = 0; k < 6; ++k) x2[k] = std::ldexp(x1[k], -53) * u(gen);
        const double precisioni[] = {PrecisioneForzeRapide, 1e-13, 1e-6};
        precisione = precisioni[prova % 3 == 0 ? (prova / 3) % 3 : prova % 3];
    }
};

TEST(ForzeElemento, ABucklingModeKeepsItsBendingForcesToThePrecisionAsked) {
    std::mt19937 gen(20261219);
    const Q eps = std::numeric_limits<double>::epsilon();
    int lente = 0, assialiMaggiori = 0;
    for (int prova = 0; prova < 20000; ++prova) {
        const ModoCasuale m(gen, prova);
        double f[6];
        ForzeModoInstabilita(m.K, m.c, m.s, m.x1, m.x2, m.precisione, f);
        // The exact forces, and each row's terms on the whole motion.
        Q l[6];
        for (int k = 0; k < 6; k += 3) {
            const Q X = Q(m.x1[k]) + m.x2[k], Y = Q(m.x1[k + 1]) + m.x2[k + 1];
            l[k] = Q(m.c) * X + Q(m.s) * Y;
            l[k + 1] = Q(m.c) * Y - Q(m.s) * X;
            l[k + 2] = Q(m.x1[k + 2]) + m.x2[k + 2];
        }
        Q esatte[6], termini[6], massimo = 0, assiali = 0;
        for (int r = 0; r < 6; ++r) {
            esatte[r] = termini[r] = 0;
            for (int k = 0; k < 6; ++k) {
                esatte[r] += Q(m.K[r][k]) * l[k];
                termini[r] += Assoluto(Q(m.K[r][k]) * l[k]);
            }
            if (r == 0 || r == 3)
                assiali = std::max(assiali, Assoluto(esatte[r]));
            else
                massimo = std::max(massimo, Assoluto(esatte[r]));
        }
        EXPECT_EQ(f[0], 0) << "draw " << prova;
        EXPECT_EQ(f[3], 0) << "draw " << prova;
        for (int r : {1, 2, 4, 5}) {
            // The precision asked, of the largest as summed; two doubles'
            // rounding; the reference's.
            const Q ammesso = Q(m.precisione) * massimo / (1 - Q(m.precisione)) + 64 * eps * eps * termini[r] +
                              std::ldexp(1.0, -100) * termini[r];
            ASSERT_LE(Assoluto(Q(f[r]) - esatte[r]), ammesso)
                << "draw " << prova << ", force " << r + 1 << ": " << f[r] << " against "
                << static_cast<double>(esatte[r]);
        }
        // Draws whose forces one double cannot give, and those whose axial
        // forces dwarf the rest, counted.
        Q motoRelativo = 0;
        for (int r : {1, 2, 4, 5}) motoRelativo = std::max(motoRelativo, termini[r]);
        lente += 16 * eps * motoRelativo > Q(m.precisione) * massimo;
        assialiMaggiori += assiali > 1e3 * massimo;
    }
    EXPECT_GT(lente, 1000);
    EXPECT_GT(assialiMaggiori, 1000);
}

// Restores the processor's own route to the exact products.
struct ConProdottiFma {
    ~ConProdottiFma() { ProdottiFmaPermessi(true); }
};

// Products taken by the fused multiply-add (where the processor has it) or
// by Dekker's splitting: the same forces to the bit, from the deformation
// and from the motion, whole matrix and a beam's terms, a buckling mode's.
TEST(ForzeElemento, BothRoutesToExactProductsGiveTheSameBits) {
    ConProdottiFma ripristino;
    std::mt19937 gen(20261218);
    int lente = 0;
    for (int prova = 0; prova < 20000; ++prova) {
        const Estrazione e(gen, prova);
        double f[2][4][6];
        for (int via = 0; via < 2; ++via) {
            ProdottiFmaPermessi(via == 1);
            ForzeElemento(e.K, e.corda, e.c, e.s, true, e.x1, e.x2, e.Propri(), e.precisione, f[via][0]);
            ForzeElemento(e.K, e.corda, e.c, e.s, false, e.x1, e.x2, e.Propri(), e.precisione, f[via][1]);
            ForzeTrave(e.t, e.corda, e.c, e.s, e.x1, e.x2, e.Propri(), e.precisione, f[via][2]);
            ForzeModoInstabilita(e.K, e.c, e.s, e.x1, e.x2, e.precisione, f[via][3]);
        }
        ASSERT_EQ(std::memcmp(f[0], f[1], sizeof f[0]), 0) << "draw " << prova;
        lente += e.lenta;
    }
    EXPECT_GT(lente, 1000);
}

// Which route ran, told by a product beyond Dekker's splitting (a factor of
// 2^1000: 2^27 + 1 times it overflows, and its error comes out NaN), which
// the fused multiply-add takes exactly: forbidden, Dekker's; allowed, the
// fused one where the processor has it. Through both routines that choose.
TEST(ForzeElemento, TheRouteToExactProductsIsTheOneChosen) {
    ConProdottiFma ripristino;
    const double grande = std::ldexp(1.0, 1000);
    // Two ends pulled apart by 1 + 2^-60 along a bar of axial stiffness 2^1000:
    // in one double the forces cancel, in two they are 2^1000.
    double K[6][6] = {};
    K[0][0] = K[0][3] = grande;
    const double x1[6] = {0, 0, 0, 1, 0, 0}, x2[6] = {0, 0, 0, std::ldexp(1.0, -60), 0, 0};
    // A chord of 1 along X whose end moved 2^1000 along it.
    const Corda corda{SommaEsatta(1, 0), SommaEsatta(0, 0), 1};
    const double y1[6] = {0, 0, 0, grande, 0, 0}, zero[6] = {};
    for (bool permessi : {false, true}) {
        ProdottiFmaPermessi(permessi);
        SCOPED_TRACE(ProdottiFma() ? "fused" : "Dekker's");
        double f[6], d[6];
        ForzeElemento(K, corda, 1, 0, false, x1, x2, nullptr, PrecisioneForzeRapide, f);
        Deformazione(corda, y1, zero, nullptr, d, false);
        if (ProdottiFma()) {
            EXPECT_EQ(f[0], grande);
            EXPECT_EQ(d[3], grande);
        } else {
            EXPECT_TRUE(std::isnan(f[0])) << f[0];
            EXPECT_TRUE(std::isnan(d[3])) << d[3];
        }
        if (permessi && !ProdottiFma()) GTEST_SKIP() << "the processor has no fused multiply-add";
    }
}

} // namespace
