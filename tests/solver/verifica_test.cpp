// End-to-end checks of the linear static analysis as a checking engineer
// would make them: small model files written by hand are opened, solved the
// way the Solve menu solves them, and their displacements, reactions, end
// forces and internal forces are compared with values worked out below by
// slope-deflection, the three-moment equation, joint equilibrium and
// virtual work. Units are SI throughout.
//
// Sign conventions of the results, as the program reports them:
// - end forces (Iperstat 1..6) are the forces the nodes exert on the member,
//   in its local axes (x from start to end, y turned 90 degrees
//   counterclockwise), moments counterclockwise; Iperstat(4) is the axial
//   force, tension positive;
// - a support reaction is the force the support exerts on the structure;
// - along a member, MomentoX(x) = M1 - V1 x, the opposite of the sagging
//   moment of the local axes; AssialeX is tension positive.

#include "ModelloAnalisi.h"

#include "Fixtures.h"
#include "common/Gdl.h"
#include "model/ControlliModello.h"
#include "model/FileModello.h"

#include <array>
#include <cmath>

namespace brumak::test {
namespace {

// |calcolato - atteso| within 1e-8 of |atteso|, or of scala when that is
// larger (for values that are zero or small beside their kind).
testing::AssertionResult Circa(double calcolato, double atteso, double scala = 0) {
    const double tol = 1e-8 * std::max(std::abs(atteso), scala);
    if (std::abs(calcolato - atteso) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << calcolato << " instead of " << atteso << " (tolerance " << tol << ")";
}

class Verifica : public ModelloAnalisi {
protected:
    // Opens tests/fixtures/verifica/<nome> and solves it as Solve does.
    void ApriERisolvi(const char* nome) {
        ASSERT_TRUE(ApriModello(Fixture(QStringLiteral("verifica/") + QString::fromLatin1(nome))))
            << msg.Testi().join(" | ").toStdString();
        ASSERT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();
        Stato().SolutoreInterno = true;
        ASSERT_FALSE(DatiModelloErrati()) << msg.Testi().join(" | ").toStdString();
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        ASSERT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();
        ASSERT_EQ(Stato().nSoluzioni, Stato().nLoadCases);
    }
    static NodoPtr N(int k) { return ListaNodi().Item(k); }
    static ElementoPtr El(int k) { return ListaElementi().Item(k); }
    static double Ux(int nodo, int caso) { return Spost(GdlX(nodo), caso); }
    static double Uy(int nodo, int caso) { return Spost(GdlY(nodo), caso); }
    static double Rot(int nodo, int caso) { return Spost(GdlRotazione(nodo), caso); }
    static double MomentoX(const ElementoPtr& e, double x, int caso) {
        GuardiaCasi g;
        Stato().iLoadCase = Stato().iResultsCase = caso;
        return e->MomentoX(x);
    }
    static double AssialeX(const ElementoPtr& e, double x, int caso) {
        GuardiaCasi g;
        Stato().iLoadCase = Stato().iResultsCase = caso;
        return e->AssialeX(x);
    }
    static double TaglioX(const ElementoPtr& e, double x, int caso) {
        GuardiaCasi g;
        Stato().iLoadCase = Stato().iResultsCase = caso;
        return e->TaglioX(x);
    }

    // The reactions of case c, summed over every node (a free node gives its
    // out-of-balance force, zero), balance the nodal loads plus the
    // resultant (Fx, Fy) and moment Mo about the origin of the span loads.
    void ControllaEquilibrio(int c, double Fx = 0, double Fy = 0, double Mo = 0) {
        double rx = 0, ry = 0, rm = 0, scala = std::hypot(Fx, Fy), scalaM = std::abs(Mo);
        for (const auto& n : ListaNodi()) {
            const auto& q = n->Carico(c);
            Fx += q.Fx;
            Fy += q.Fy;
            Mo += q.M + n->x * q.Fy - n->y * q.Fx;
            scala = std::max(scala, std::hypot(q.Fx, q.Fy));
            scalaM = std::max(scalaM, std::abs(q.M));
            const double x = Reazione(n, 0, c), y = Reazione(n, 1, c), m = Reazione(n, 2, c);
            rx += x;
            ry += y;
            rm += m + n->x * y - n->y * x;
        }
        double dimensione = 0;
        for (const auto& n : ListaNodi()) dimensione = std::max(dimensione, std::hypot(n->x, n->y));
        scalaM = std::max(scalaM, scala * dimensione);
        scala = std::max(scala, scalaM / dimensione);
        EXPECT_TRUE(Circa(rx, -Fx, scala)) << "X, case " << c;
        EXPECT_TRUE(Circa(ry, -Fy, scala)) << "Y, case " << c;
        EXPECT_TRUE(Circa(rm, -Mo, scalaM)) << "moment about the origin, case " << c;
    }
};

// ---------------------------------------------------------------- portals

// Displacements of the knees of a symmetric portal: bases at (0, 0) and
// (L, 0), knees 2 at (0, h) and 3 at (L, h), one section E, A, J for all
// three members, a horizontal force H at knee 2; axial strains included.
struct Portale {
    double u2, v2, t2, u3, v3, t3;
    // Column top stiffness: horizontal force and couple on the column top
    // for a top displacement u and rotation t are Fx = c1 u + c2 t and
    // M = c2 u + c3 t.
    double c1, c2, c3;
    double a; // column axial stiffness EA/h
    double b; // beam axial stiffness EA/L
    double d2, d3, d4; // beam: 6EJ/L², 4EJ/L, 2EJ/L
};

// Member end forces (on the member, local axes as for a horizontal member)
// of slope-deflection: M_i = EJ/l (4 t_i + 2 t_j) + 6EJ/l² (v_i - v_j),
// M_j = EJ/l (2 t_i + 4 t_j) + 6EJ/l² (v_i - v_j), V_i = 12EJ/l³ (v_i - v_j)
// + 6EJ/l² (t_i + t_j), N = EA/l (u_j - u_i).
//
// A column 1-2 fixed at its base: its local y is the global -X, so a top
// sway u is a local v_j = -u, and on the column top Fx = 12EJ/h³ u +
// 6EJ/h² t, M = 6EJ/h² u + 4EJ/h t. With a pinned base (base rotation free,
// no couple there: t_base = -t/2 - 3u/(2h)) the top gives Fx = 3EJ/h³ u +
// 3EJ/h² t, M = 3EJ/h² u + 3EJ/h t.
//
// Joint equations (forces on the members at a joint = the load there),
// with a = EA/h, b = EA/L, d1 = 12EJ/L³:
//   knee 2: c1 u2 + c2 t2 + b (u2 - u3) = H
//           a v2 + d1 (v2 - v3) + d2 (t2 + t3) = 0
//           c2 u2 + c3 t2 + d2 (v2 - v3) + d3 t2 + d4 t3 = 0
//   knee 3: c1 u3 + c2 t3 + b (u3 - u2) = 0
//           a v3 - d1 (v2 - v3) - d2 (t2 + t3) = 0
//           c2 u3 + c3 t3 + d2 (v2 - v3) + d4 t2 + d3 t3 = 0
// H splits into an antisymmetric part (H/2 at each knee: u2 = u3 = u,
// t2 = t3 = t, v3 = -v2 = -v) and a symmetric one (H/2 and -H/2: u3 = -u2
// = -u', t3 = -t2 = -t', v3 = v2 = 0, since the beam shear vanishes).
//   antisymmetric: (a + 2 d1) v = -2 d2 t; c2 u + K t = 0 with
//                  K = c3 + d3 + d4 - 4 d2² / (a + 2 d1); (c1 - c2²/K) u = H/2
//   symmetric:     c2 u' + (c3 + d3 - d4) t' = 0; (c1 + 2b - c2²/(c3 + d3 - d4)) u' = H/2
Portale RisolviPortale(double h, double L, double E, double A, double J, double H, bool cerniere) {
    Portale p{};
    const double EJ = E * J;
    p.c1 = (cerniere ? 3 : 12) * EJ / (h * h * h);
    p.c2 = (cerniere ? 3 : 6) * EJ / (h * h);
    p.c3 = (cerniere ? 3 : 4) * EJ / h;
    p.a = E * A / h;
    p.b = E * A / L;
    const double d1 = 12 * EJ / (L * L * L);
    p.d2 = 6 * EJ / (L * L);
    p.d3 = 4 * EJ / L;
    p.d4 = 2 * EJ / L;
    const double K = p.c3 + p.d3 + p.d4 - 4 * p.d2 * p.d2 / (p.a + 2 * d1);
    const double u = H / 2 / (p.c1 - p.c2 * p.c2 / K);
    const double t = -p.c2 * u / K;
    const double v = -2 * p.d2 * t / (p.a + 2 * d1);
    const double S = p.c3 + p.d3 - p.d4;
    const double us = H / 2 / (p.c1 + 2 * p.b - p.c2 * p.c2 / S);
    const double ts = -p.c2 * us / S;
    p.u2 = u + us;
    p.u3 = u - us;
    p.t2 = t + ts;
    p.t3 = t - ts;
    p.v2 = v;
    p.v3 = -v;
    return p;
}

// The derivation above against the textbook sway of inextensible portals
// with one EJ: fixed bases H h³ (2L + 3h) / (12 EJ (L + 6h)), pinned bases
// H h² (L + 2h) / (12 EJ). A check of the hand solution, not of the program.
TEST(VerificaPortale, HandSolutionTendsToTheInextensibleSway) {
    const double h = 4, L = 6, E = 3e10, J = 0.25 * 0.125 / 12, H = 5e4, A = 1e9;
    const double EJ = E * J;
    EXPECT_NEAR(RisolviPortale(h, L, E, A, J, H, false).u2 / (H * h * h * h * (2 * L + 3 * h) / (12 * EJ * (L + 6 * h))),
                1, 1e-9);
    EXPECT_NEAR(RisolviPortale(h, L, E, A, J, H, true).u2 / (H * h * h * (L + 2 * h) / (12 * EJ)), 1, 1e-9);
}

// The fixed portal of RisolviPortale under a uniform load w (downward) on
// the whole beam: a symmetric case, u3 = -u2 = -u', t3 = -t2 = -t',
// v3 = v2 = v'. The beam's fixed-end couple w L²/12 at the start (and
// -w L²/12 at the end) and its end shears w L/2 join the joint equations:
//   knee 2, X:  (c1 + 2b) u' + c2 t' = 0
//   knee 2, M:  c2 u' + (c3 + d3 - d4) t' = -w L²/12
//   knee 2, Y:  a v' + w L/2 = 0
// and the beam's start couple is (d3 - d4) t' + w L²/12.
struct PortaleCaricato {
    double u, t, v, Mtrave;
};
PortaleCaricato RisolviPortaleCaricato(const Portale& p, double L, double w) {
    const double S = p.c3 + p.d3 - p.d4, M0 = w * L * L / 12;
    const double det = (p.c1 + 2 * p.b) * S - p.c2 * p.c2;
    PortaleCaricato r{};
    r.u = p.c2 * M0 / det;
    r.t = -(p.c1 + 2 * p.b) * M0 / det;
    r.v = -w * L / 2 / p.a;
    r.Mtrave = (p.d3 - p.d4) * r.t + M0;
    return r;
}

// Moment distribution of the inextensible portal: the knee takes
// w L²/12 x (4EJ/h) / (4EJ/h + 2EJ/L), the beam's far end turning back.
TEST(VerificaPortale, LoadedBeamHandSolutionTendsToMomentDistribution) {
    const double h = 4, L = 6, E = 3e10, J = 0.25 * 0.125 / 12, w = 2e4, A = 1e9;
    const Portale p = RisolviPortale(h, L, E, A, J, 0, false);
    EXPECT_NEAR(RisolviPortaleCaricato(p, L, w).Mtrave / (w * L * L / 12 * (4 / h) / (4 / h + 2 / L)), 1, 1e-9);
}

// Both portals have knees 1-2-3-4 as in RisolviPortale; element 1 is the
// left column 1-2, element 2 the beam 2-3, element 3 the right column (3-4
// on the fixed portal, 4-3 on the pinned one).
TEST_F(Verifica, PortalUnderLateralLoadAtTheKnee) {
    struct Caso {
        const char* file;
        bool cerniere;
        double h, L, H;
    };
    const Caso casi[] = {
        {"portale_incastrato.bmk", false, 4, 6, 5e4},
        {"portale_cerniere.bmk", true, 4, 8, 4e4},
    };
    const double E = 3e10, A = 0.25 * 0.5, J = 0.25 * 0.125 / 12;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file);
        ASSERT_NO_FATAL_FAILURE(ApriERisolvi(caso.file));
        const double h = caso.h, L = caso.L, H = caso.H;
        const Portale p = RisolviPortale(h, L, E, A, J, H, caso.cerniere);
        const double sway = std::abs(p.u2), giro = std::abs(p.t2);

        EXPECT_TRUE(Circa(Ux(2, 1), p.u2));
        EXPECT_TRUE(Circa(Uy(2, 1), p.v2));
        EXPECT_TRUE(Circa(Rot(2, 1), p.t2));
        EXPECT_TRUE(Circa(Ux(3, 1), p.u3));
        EXPECT_TRUE(Circa(Uy(3, 1), p.v3));
        EXPECT_TRUE(Circa(Rot(3, 1), p.t3));
        for (int k : {1, 4}) {
            EXPECT_EQ(Ux(k, 1), 0.0);
            EXPECT_EQ(Uy(k, 1), 0.0);
        }
        if (caso.cerniere) {
            // Free base rotations: no couple at the base of either column.
            EXPECT_TRUE(Circa(Rot(1, 1), -p.t2 / 2 - 1.5 * p.u2 / h, giro));
            EXPECT_TRUE(Circa(Rot(4, 1), -p.t3 / 2 - 1.5 * p.u3 / h, giro));
        } else {
            EXPECT_EQ(Rot(1, 1), 0.0);
            EXPECT_EQ(Rot(4, 1), 0.0);
        }

        // Base reactions: the column shears and axial forces; the couple of a
        // fixed base is 6EJ/h² u + 2EJ/h t.
        const double Rx1 = -(p.c1 * p.u2 + p.c2 * p.t2), Rx4 = -(p.c1 * p.u3 + p.c2 * p.t3);
        EXPECT_TRUE(Circa(Reazione(N(1), 0, 1), Rx1));
        EXPECT_TRUE(Circa(Reazione(N(4), 0, 1), Rx4));
        EXPECT_TRUE(Circa(Reazione(N(1), 1, 1), -p.a * p.v2));
        EXPECT_TRUE(Circa(Reazione(N(4), 1, 1), -p.a * p.v3));
        const double EJ = E * J;
        const double M1 = caso.cerniere ? 0 : 6 * EJ / (h * h) * p.u2 + 2 * EJ / h * p.t2;
        const double M4 = caso.cerniere ? 0 : 6 * EJ / (h * h) * p.u3 + 2 * EJ / h * p.t3;
        EXPECT_TRUE(Circa(Reazione(N(1), 2, 1), M1, H * h));
        EXPECT_TRUE(Circa(Reazione(N(4), 2, 1), M4, H * h));
        // The two columns share H almost equally (the beam shortens a
        // little); the bases hold the overturning moment H h, with couples
        // only on the fixed bases.
        EXPECT_NEAR(Rx1 / -H, 0.5, 1e-2);
        EXPECT_TRUE(Circa(Reazione(N(4), 1, 1) * L, H * h - M1 - M4));
        ControllaEquilibrio(1);

        // Knee moments (counterclockwise on the member ends): beam start and
        // end, and the top of the left column balancing the beam start.
        const double Mb2 = p.d2 * (p.v2 - p.v3) + p.d3 * p.t2 + p.d4 * p.t3;
        const double Mb3 = p.d2 * (p.v2 - p.v3) + p.d4 * p.t2 + p.d3 * p.t3;
        const auto& trave = El(2);
        EXPECT_TRUE(Circa(Forza(trave, 3, 1), Mb2));
        EXPECT_TRUE(Circa(Forza(trave, 6, 1), Mb3));
        EXPECT_TRUE(Circa(Forza(El(1), 6, 1), p.c2 * p.u2 + p.c3 * p.t2));
        EXPECT_TRUE(Circa(Forza(El(1), 6, 1), -Mb2, H * h));
        // Beam axial force: the shortening of the beam, compression here.
        EXPECT_TRUE(Circa(Forza(trave, 4, 1), p.b * (p.u3 - p.u2)));
        EXPECT_TRUE(Circa(AssialeX(trave, L / 3, 1), p.b * (p.u3 - p.u2)));
        EXPECT_LT(p.u3 - p.u2, 0.0);
        // Along the beam the moment runs straight from Mb2 to -Mb3.
        EXPECT_TRUE(Circa(MomentoX(trave, 0, 1), Mb2));
        EXPECT_TRUE(Circa(MomentoX(trave, L / 2, 1), (Mb2 - Mb3) / 2, H * h));
        EXPECT_TRUE(Circa(MomentoX(trave, L, 1), -Mb3));
        if (caso.cerniere) {
            // Pinned column: the knee moment is the base shear times h, about H h / 2.
            EXPECT_TRUE(Circa(Forza(El(1), 6, 1), -Rx1 * h));
            EXPECT_NEAR(Forza(El(1), 6, 1) / (H * h / 2), 1, 1e-2);
            EXPECT_TRUE(Circa(Reazione(N(1), 1, 1), -H * h / L)); // the windward base lifts
        }
        EXPECT_GT(sway, 0.0);
    }
}

// Load case 2 of the fixed portal: 20 kN/m down on the beam.
TEST_F(Verifica, FixedPortalUnderUniformLoadOnTheBeam) {
    ASSERT_NO_FATAL_FAILURE(ApriERisolvi("portale_incastrato.bmk"));
    const double h = 4, L = 6, E = 3e10, A = 0.25 * 0.5, J = 0.25 * 0.125 / 12, w = 2e4, EJ = E * J;
    const Portale p = RisolviPortale(h, L, E, A, J, 0, false);
    const PortaleCaricato r = RisolviPortaleCaricato(p, L, w);
    const double M0 = w * L * L / 12;

    EXPECT_TRUE(Circa(Ux(2, 2), r.u));
    EXPECT_TRUE(Circa(Ux(3, 2), -r.u));
    EXPECT_TRUE(Circa(Rot(2, 2), r.t));
    EXPECT_TRUE(Circa(Rot(3, 2), -r.t));
    EXPECT_TRUE(Circa(Uy(2, 2), r.v));
    EXPECT_TRUE(Circa(Uy(3, 2), r.v));

    const double Rx1 = -(p.c1 * r.u + p.c2 * r.t), M1 = 6 * EJ / (h * h) * r.u + 2 * EJ / h * r.t;
    EXPECT_TRUE(Circa(Reazione(N(1), 0, 2), Rx1));
    EXPECT_TRUE(Circa(Reazione(N(4), 0, 2), -Rx1));
    EXPECT_TRUE(Circa(Reazione(N(1), 1, 2), w * L / 2));
    EXPECT_TRUE(Circa(Reazione(N(4), 1, 2), w * L / 2));
    EXPECT_TRUE(Circa(Reazione(N(1), 2, 2), M1));
    EXPECT_TRUE(Circa(Reazione(N(4), 2, 2), -M1));
    ControllaEquilibrio(2, 0, -w * L, -w * L * L / 2);

    const auto& trave = El(2);
    EXPECT_TRUE(Circa(Forza(trave, 3, 2), r.Mtrave));
    EXPECT_TRUE(Circa(Forza(trave, 6, 2), -r.Mtrave));
    EXPECT_TRUE(Circa(Forza(trave, 2, 2), w * L / 2));
    EXPECT_TRUE(Circa(Forza(trave, 5, 2), w * L / 2));
    EXPECT_TRUE(Circa(Forza(El(1), 6, 2), -r.Mtrave));
    EXPECT_TRUE(Circa(Forza(El(1), 6, 2), p.c2 * r.u + p.c3 * r.t));
    // The knees hold back less than the fixed-end couple.
    EXPECT_GT(r.Mtrave, 0.0);
    EXPECT_LT(r.Mtrave, M0);
    // The beam pushes the column heads apart: its axial force is the
    // columns' shear, -2b u'.
    EXPECT_TRUE(Circa(Forza(trave, 4, 2), -2 * p.b * r.u));
    EXPECT_TRUE(Circa(AssialeX(trave, L / 2, 2), -2 * p.b * r.u));
    // Along the beam: the sagging moment -Mtrave + w L x/2 - w x²/2.
    for (double x : {0.0, 1.5, 3.0, 4.0, 6.0})
        EXPECT_TRUE(Circa(MomentoX(trave, x, 2), r.Mtrave - w * L * x / 2 + w * x * x / 2, M0)) << "at " << x;
    EXPECT_TRUE(Circa(TaglioX(trave, L / 2, 2), 0, w * L));
}

// ---------------------------------------------------------------- continuous beam

// Three spans L1 = 4, L2 = 5, L3 = 3 on a pin (node 1) and rollers (3, 5,
// 7); midspan nodes 2, 4, 6 carry P1, P2, P3 (downward positive). Element 3
// runs from node 4 back to node 3. EJ = 2.1e11 x 0.125 x 0.25³/12.
//
// Three-moment equation, sagging moments, M at the ends 0: for a midspan
// load the free-span end rotation is P l²/(16 EJ), so
//   2 MB (L1 + L2) + MC L2       = -3/8 (P1 L1² + P2 L2²)
//   MB L2 + 2 MC (L2 + L3)       = -3/8 (P2 L2² + P3 L3²)
// Reactions (upward): RA = P1/2 + MB/L1, RB = P1/2 - MB/L1 + P2/2 + (MC -
// MB)/L2, RC = P2/2 - (MC - MB)/L2 + P3/2 - MC/L3, RD = P3/2 + MC/L3.
// Midspan moment P l/4 + (Ml + Mr)/2; midspan deflection (downward)
// P l³/(48 EJ) + (Ml + Mr) l²/(16 EJ).
TEST_F(Verifica, ThreeSpanBeamByTheThreeMomentEquation) {
    ASSERT_NO_FATAL_FAILURE(ApriERisolvi("trave_tre_campate.bmk"));
    const double L1 = 4, L2 = 5, L3 = 3, EJ = 2.1e11 * 0.125 * 0.25 * 0.25 * 0.25 / 12;
    struct Caso {
        double P1, P2, P3;
    };
    const Caso casi[] = {{20e3, 30e3, 10e3}, {0, -45e3, 0}};
    for (int c = 1; c <= 2; ++c) {
        SCOPED_TRACE(testing::Message() << "load case " << c);
        const auto [P1, P2, P3] = casi[c - 1];
        const double r1 = -3.0 / 8 * (P1 * L1 * L1 + P2 * L2 * L2);
        const double r2 = -3.0 / 8 * (P2 * L2 * L2 + P3 * L3 * L3);
        const double det = 4 * (L1 + L2) * (L2 + L3) - L2 * L2;
        const double MB = (r1 * 2 * (L2 + L3) - L2 * r2) / det;
        const double MC = (2 * (L1 + L2) * r2 - L2 * r1) / det;
        const double P = std::max({std::abs(P1), std::abs(P2), std::abs(P3)});

        const double R[] = {P1 / 2 + MB / L1, P1 / 2 - MB / L1 + P2 / 2 + (MC - MB) / L2,
                            P2 / 2 - (MC - MB) / L2 + P3 / 2 - MC / L3, P3 / 2 + MC / L3};
        const int appoggi[] = {1, 3, 5, 7};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(Circa(Reazione(N(appoggi[i]), 1, c), R[i], P)) << "node " << appoggi[i];
            EXPECT_TRUE(Circa(Reazione(N(appoggi[i]), 0, c), 0, P)) << "node " << appoggi[i];
        }
        ControllaEquilibrio(c);

        // Sagging moment at every node; the moment along each element is
        // straight between them. MomentoX is minus the sagging moment of the
        // element's own axes: -CosBeam times the global one.
        const double X[] = {0, 2, 4, 6.5, 9, 10.5, 12};
        const double M[] = {0, P1 * L1 / 4 + MB / 2, MB, P2 * L2 / 4 + (MB + MC) / 2, MC, P3 * L3 / 4 + MC / 2, 0};
        auto sagging = [&](double x) {
            int k = 0;
            while (k < 5 && x > X[k + 1]) ++k;
            return M[k] + (M[k + 1] - M[k]) * (x - X[k]) / (X[k + 1] - X[k]);
        };
        const double scalaM = P * L2 / 4;
        for (const auto& e : ListaElementi()) {
            const double xs = N(e->iStart)->x, cb = e->CosBeam;
            for (double f : {0.0, 0.25, 0.5, 1.0}) {
                const double x = f * e->Luce;
                EXPECT_TRUE(Circa(MomentoX(e, x, c), -cb * sagging(xs + cb * x), scalaM))
                    << "element " << e->iElemento << " at " << x;
            }
        }
        // Support moments as end forces: the element ending at B (2-3) and
        // the one whose end is at B (4-3, running backwards) both carry it.
        EXPECT_TRUE(Circa(Forza(El(2), 6, c), MB, scalaM));
        EXPECT_TRUE(Circa(Forza(El(3), 6, c), -MB, scalaM));
        EXPECT_TRUE(Circa(Forza(El(4), 6, c), MC, scalaM));
        EXPECT_TRUE(Circa(Forza(El(5), 3, c), -MC, scalaM));

        // Midspan deflections.
        const double Lc[] = {L1, L2, L3}, Pc[] = {P1, P2, P3}, Ml[] = {0, MB, MC}, Mr[] = {MB, MC, 0};
        double scalaV = 0;
        for (int i = 0; i < 3; ++i) scalaV = std::max(scalaV, P * Lc[i] * Lc[i] * Lc[i] / (48 * EJ));
        for (int i = 0; i < 3; ++i) {
            const double l = Lc[i];
            const double f = Pc[i] * l * l * l / (48 * EJ) + (Ml[i] + Mr[i]) * l * l / (16 * EJ);
            EXPECT_TRUE(Circa(Uy(2 * i + 2, c), -f, scalaV)) << "span " << i + 1;
            EXPECT_TRUE(Circa(Ux(2 * i + 2, c), 0, scalaV)) << "span " << i + 1;
        }
    }
}

// ---------------------------------------------------------------- truss

// Pratt truss of three panels a = 3 m, depth h = 4 m (diagonals 5 m):
// bottom nodes 1 (pin) 2 3 4 (roller), top nodes 5 over 2 and 6 over 3.
// Elements: 1-2, 2-3, 4-3, 5-6 chords; 1-5, 6-4 end posts (chord
// section); 2-5, 6-3 verticals and 5-3 diagonal (web section).
// Bar forces, tension positive, in element order, for downward loads P2, P3
// at nodes 2, 3 and a push H5 to the right at node 5, by joints:
//   reactions: R1x = -H5, R4y = (P2 a + 2 P3 a + H5 h)/(3a), R1y = P2 + P3 - R4y
//   joint 1:   N15 = -R1y d/h,  N12 = -R1x - N15 a/d
//   joint 4:   N46 = -R4y d/h,  N34 = -N46 a/d
//   joint 2:   N23 = N12,  N25 = P2
//   joint 3:   N35 = (N34 - N23) d/a,  N36 = P3 - N35 h/d
//   joint 6:   N56 = N46 a/d   (and N36 = -N46 h/d)
std::array<double, 9> ForzeAste(double P2, double P3, double H5) {
    const double a = 3, h = 4, d = 5;
    const double R1x = -H5, R4y = (P2 * a + 2 * P3 * a + H5 * h) / (3 * a), R1y = P2 + P3 - R4y;
    const double N15 = -R1y * d / h, N12 = -R1x - N15 * a / d;
    const double N46 = -R4y * d / h, N34 = -N46 * a / d;
    const double N23 = N12, N25 = P2;
    const double N35 = (N34 - N23) * d / a, N36 = P3 - N35 * h / d;
    const double N56 = N46 * a / d;
    return {N12, N23, N34, N56, N15, N46, N25, N36, N35};
}

TEST_F(Verifica, PrattTrussBarForcesByJointsAndDeflectionsByVirtualWork) {
    ASSERT_NO_FATAL_FAILURE(ApriERisolvi("reticolare_pratt.bmk"));
    const double E = 2e11;
    const double lunghezze[] = {3, 3, 3, 3, 5, 5, 4, 4, 5};
    const double aree[] = {2e-3, 2e-3, 2e-3, 2e-3, 2e-3, 2e-3, 1e-3, 1e-3, 1e-3};
    struct Caso {
        double P2, P3, H5;
    };
    const Caso casi[] = {{60e3, 60e3, 0}, {40e3, 0, 15e3}, {0, 25e3, -10e3}};
    // Virtual unit loads: down at 2, down at 3, to the right at 5.
    const auto n2 = ForzeAste(1, 0, 0), n3 = ForzeAste(0, 1, 0), n5 = ForzeAste(0, 0, 1);
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(testing::Message() << "load case " << c);
        const auto [P2, P3, H5] = casi[c - 1];
        const auto Nb = ForzeAste(P2, P3, H5);
        const double P = std::max({std::abs(P2), std::abs(P3), std::abs(H5)});
        // The hand forces also close joint 5, which they did not use.
        EXPECT_NEAR(-Nb[4] * 0.6 + Nb[3] + Nb[8] * 0.6 + H5, 0, 1e-9 * P);
        EXPECT_NEAR(-Nb[4] * 0.8 - Nb[6] - Nb[8] * 0.8, 0, 1e-9 * P);

        for (int e = 1; e <= 9; ++e) {
            const auto& el = El(e);
            EXPECT_TRUE(Circa(Forza(el, 4, c), Nb[e - 1], P)) << "bar " << e;
            EXPECT_TRUE(Circa(Forza(el, 1, c), -Nb[e - 1], P)) << "bar " << e;
            EXPECT_TRUE(Circa(AssialeX(el, el->Luce / 2, c), Nb[e - 1], P)) << "bar " << e;
            for (int i : {2, 3, 5, 6}) EXPECT_EQ(Forza(el, i, c), 0.0) << "bar " << e << " force " << i;
        }
        const double R4y = (P2 * 3 + 2 * P3 * 3 + H5 * 4) / 9;
        EXPECT_TRUE(Circa(Reazione(N(1), 0, c), -H5, P));
        EXPECT_TRUE(Circa(Reazione(N(1), 1, c), P2 + P3 - R4y, P));
        EXPECT_TRUE(Circa(Reazione(N(4), 1, c), R4y, P));
        ControllaEquilibrio(c);

        // Virtual work: delta = sum N n L / (E A).
        double d2 = 0, d3 = 0, d5 = 0;
        std::array<double, 9> allungamenti{};
        for (int e = 0; e < 9; ++e) {
            allungamenti[e] = Nb[e] * lunghezze[e] / (E * aree[e]);
            d2 += n2[e] * allungamenti[e];
            d3 += n3[e] * allungamenti[e];
            d5 += n5[e] * allungamenti[e];
        }
        const double scala = std::max({std::abs(d2), std::abs(d3), std::abs(d5)});
        EXPECT_TRUE(Circa(Uy(2, c), -d2, scala));
        EXPECT_TRUE(Circa(Uy(3, c), -d3, scala));
        EXPECT_TRUE(Circa(Ux(5, c), d5, scala));
        // Bottom chord from the pin: the horizontal moves add the elongations.
        EXPECT_TRUE(Circa(Ux(2, c), allungamenti[0], scala));
        EXPECT_TRUE(Circa(Ux(3, c), allungamenti[0] + allungamenti[1], scala));
        EXPECT_TRUE(Circa(Ux(4, c), allungamenti[0] + allungamenti[1] + allungamenti[2], scala));
        // No member carries a moment: the joints keep their rotation zero.
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(Rot(k, c), 0.0) << "node " << k;
    }
}

// ---------------------------------------------------------------- inclined cantilever

// Cantilever fixed at (0, 0), tip 3 at (3, 4): L = 5 along e = (0.6, 0.8),
// across it n = (-0.8, 0.6); two elements, node 2 at midlength. A tip force
// (Fx, Fy) has N = F.e along and P = F.n across; with a tip couple M, at a
// distance s from the base:
//   along  u(s) = N s / EA
//   across v(s) = P s² (3L - s) / (6 EJ) + M s² / (2 EJ)
//   rotation    = P s (2L - s) / (2 EJ) + M s / EJ
// Sagging moment of the local axes at s: P (L - s) + M; MomentoX is minus that.
TEST_F(Verifica, InclinedCantileverUnderTipForceAndCouple) {
    ASSERT_NO_FATAL_FAILURE(ApriERisolvi("mensola_inclinata.bmk"));
    const double L = 5, c = 0.6, s = 0.8, E = 2.1e11, A = 0.0625, J = 0.25 * 0.25 * 0.25 * 0.25 / 12;
    const double EA = E * A, EJ = E * J;
    struct Caso {
        double Fx, Fy, M;
    };
    const Caso casi[] = {{10e3, -25e3, 0}, {0, 0, 8e3}, {-30e3, 5e3, -12e3}};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(testing::Message() << "load case " << k);
        const auto [Fx, Fy, M] = casi[k - 1];
        const double Na = Fx * c + Fy * s, P = -Fx * s + Fy * c;
        double scala = 0;
        for (int nodo : {2, 3}) {
            const double d = nodo == 2 ? L / 2 : L;
            scala = std::max({scala, std::abs(P) * L * L * L / (3 * EJ), std::abs(M) * L * L / (2 * EJ)});
            const double u = Na * d / EA;
            const double v = P * d * d * (3 * L - d) / (6 * EJ) + M * d * d / (2 * EJ);
            const double t = P * d * (2 * L - d) / (2 * EJ) + M * d / EJ;
            EXPECT_TRUE(Circa(Ux(nodo, k), c * u - s * v, scala)) << "node " << nodo;
            EXPECT_TRUE(Circa(Uy(nodo, k), s * u + c * v, scala)) << "node " << nodo;
            EXPECT_TRUE(Circa(Rot(nodo, k), t, scala / L)) << "node " << nodo;
        }
        const double F = std::hypot(Fx, Fy) + std::abs(M) / L;
        EXPECT_TRUE(Circa(Reazione(N(1), 0, k), -Fx, F));
        EXPECT_TRUE(Circa(Reazione(N(1), 1, k), -Fy, F));
        EXPECT_TRUE(Circa(Reazione(N(1), 2, k), -(M + 3 * Fy - 4 * Fx), F * L));
        ControllaEquilibrio(k);
        for (int e = 1; e <= 2; ++e) {
            for (double x : {0.0, 1.25, 2.5}) {
                const double sd = (e - 1) * 2.5 + x;
                EXPECT_TRUE(Circa(MomentoX(El(e), x, k), -(P * (L - sd) + M), F * L)) << "element " << e << " at " << x;
                EXPECT_TRUE(Circa(AssialeX(El(e), x, k), Na, F)) << "element " << e << " at " << x;
                EXPECT_TRUE(Circa(TaglioX(El(e), x, k), -P, F)) << "element " << e << " at " << x;
            }
        }
    }
}

// ---------------------------------------------------------------- span loads

// Case 4 of the inclined cantilever: w = 9 kN/m straight down (global
// axes) on every metre of the member. Across the member it is q = -w c,
// along it p = -w s; at a distance d from the base:
//   along  u(d) = p (L d - d²/2) / EA
//   across v(d) = q d² (6L² - 4Ld + d²) / (24 EJ)
//   rotation    = q d (3L² - 3Ld + d²) / (6 EJ)
// The base holds w L up and the couple w L x 1.5 (the load's centre is at
// x = 1.5); along the member N(d) = p (L - d), sagging moment q (L - d)²/2.
TEST_F(Verifica, InclinedCantileverUnderVerticalLoadPerMemberLength) {
    ASSERT_NO_FATAL_FAILURE(ApriERisolvi("mensola_inclinata.bmk"));
    const double L = 5, c = 0.6, s = 0.8, E = 2.1e11, A = 0.0625, J = 0.25 * 0.25 * 0.25 * 0.25 / 12, w = 9e3;
    const double EA = E * A, EJ = E * J, q = -w * c, p = -w * s;
    const double scala = std::abs(q) * L * L * L * L / (8 * EJ);
    for (int nodo : {2, 3}) {
        const double d = nodo == 2 ? L / 2 : L;
        const double u = p * (L * d - d * d / 2) / EA;
        const double v = q * d * d * (6 * L * L - 4 * L * d + d * d) / (24 * EJ);
        const double t = q * d * (3 * L * L - 3 * L * d + d * d) / (6 * EJ);
        EXPECT_TRUE(Circa(Ux(nodo, 4), c * u - s * v, scala)) << "node " << nodo;
        EXPECT_TRUE(Circa(Uy(nodo, 4), s * u + c * v, scala)) << "node " << nodo;
        EXPECT_TRUE(Circa(Rot(nodo, 4), t, scala / L)) << "node " << nodo;
    }
    EXPECT_TRUE(Circa(Reazione(N(1), 0, 4), 0, w * L));
    EXPECT_TRUE(Circa(Reazione(N(1), 1, 4), w * L));
    EXPECT_TRUE(Circa(Reazione(N(1), 2, 4), 1.5 * w * L));
    ControllaEquilibrio(4, 0, -w * L, -1.5 * w * L);
    for (int e = 1; e <= 2; ++e)
        for (double x : {0.0, 1.25, 2.5}) {
            const double d = (e - 1) * 2.5 + x;
            EXPECT_TRUE(Circa(AssialeX(El(e), x, 4), p * (L - d), w * L)) << "element " << e << " at " << x;
            EXPECT_TRUE(Circa(MomentoX(El(e), x, 4), -q * (L - d) * (L - d) / 2, w * L * L)) << "element " << e << " at " << x;
        }
}

// A beam of span L = 6 m fixed at both ends (nodes 1 and 3, midspan node
// 2), two elements (the second running from node 3 back to node 2, so its
// span loads start at node 3 and its face 1 is the bottom), EJ and EA of a
// 125x250 section, α = 2^-16 (so that the
// single-precision thermal strains are exact), w = 12 kN/m:
//   case 1, uniform w down: end couples w L²/12, reactions w L/2, midspan
//           deflection w L⁴/(384 EJ); sagging moment -w L²/12 + w L x/2 - w x²/2;
//   case 2, w growing from 0 at node 1 to w at node 3: end couples w L²/30
//           and w L²/20, reactions 3 w L/20 and 7 w L/20; sagging moment
//           -w L²/30 + 3 w L x/20 - w x³/(6L); midspan deflection, half
//           that of the uniform load by symmetry, w L⁴/(768 EJ);
//   case 3, axial p = 8 kN/m along +x: reactions -p L/2 at both ends,
//           N(x) = p (L/2 - x), midspan shift p L²/(8 EA);
//   case 4, top face at +30 and bottom face at +10 (face 1 is on the local
//           +y side: the top of element 1, the bottom of element 2): held
//           mean strain α 20 gives N = -EA α 20; held curvature
//           κ = α (30 - 10)/h gives the constant sagging moment EJ κ; no
//           node moves.
TEST_F(Verifica, FixedFixedBeamUnderSpanLoadsAndTemperature) {
    ASSERT_NO_FATAL_FAILURE(ApriERisolvi("trave_incastrata.bmk"));
    const double L = 6, E = 2.1e11, A = 0.03125, J = 0.125 * 0.25 * 0.25 * 0.25 / 12, w = 12e3, p = 8e3;
    const double alfa = 1.0 / 65536, h = 0.25, EJ = E * J, EA = E * A;
    const double M0 = w * L * L / 12, f0 = w * L * L * L * L / (384 * EJ);

    // Case 1.
    EXPECT_TRUE(Circa(Uy(2, 1), -f0));
    EXPECT_TRUE(Circa(Rot(2, 1), 0, f0 / L));
    EXPECT_TRUE(Circa(Ux(2, 1), 0, f0));
    EXPECT_TRUE(Circa(Reazione(N(1), 1, 1), w * L / 2));
    EXPECT_TRUE(Circa(Reazione(N(3), 1, 1), w * L / 2));
    EXPECT_TRUE(Circa(Reazione(N(1), 2, 1), M0));
    EXPECT_TRUE(Circa(Reazione(N(3), 2, 1), -M0));
    EXPECT_TRUE(Circa(Forza(El(1), 3, 1), M0));
    EXPECT_TRUE(Circa(Forza(El(1), 6, 1), M0 / 2)); // midspan sagging w L²/24
    ControllaEquilibrio(1, 0, -w * L, -w * L * L / 2);
    // Case 2.
    EXPECT_TRUE(Circa(Uy(2, 2), -f0 / 2));
    EXPECT_TRUE(Circa(Reazione(N(1), 1, 2), 3 * w * L / 20));
    EXPECT_TRUE(Circa(Reazione(N(3), 1, 2), 7 * w * L / 20));
    EXPECT_TRUE(Circa(Reazione(N(1), 2, 2), w * L * L / 30));
    EXPECT_TRUE(Circa(Reazione(N(3), 2, 2), -w * L * L / 20));
    ControllaEquilibrio(2, 0, -w * L / 2, -w * L * L / 3);
    // Sagging moments of cases 1 and 2 along both elements.
    auto sagging = [&](int c, double x) {
        return c == 1 ? -M0 + w * L * x / 2 - w * x * x / 2 : -w * L * L / 30 + 3 * w * L * x / 20 - w * x * x * x / (6 * L);
    };
    // Element 2 runs backwards: its abscissa x is at X = 6 - x, and its own
    // sagging moment is minus the global one.
    auto X = [](int e, double x) { return e == 1 ? x : 6 - x; };
    const double verso[] = {0, 1, -1};
    for (int c = 1; c <= 2; ++c)
        for (int e = 1; e <= 2; ++e)
            for (double x : {0.0, 0.75, 1.5, 3.0})
                EXPECT_TRUE(Circa(MomentoX(El(e), x, c), -verso[e] * sagging(c, X(e, x)), M0))
                    << "case " << c << " element " << e << " at " << x;
    // Case 3.
    EXPECT_TRUE(Circa(Ux(2, 3), p * L * L / (8 * EA)));
    EXPECT_TRUE(Circa(Uy(2, 3), 0, p * L * L / (8 * EA)));
    EXPECT_TRUE(Circa(Reazione(N(1), 0, 3), -p * L / 2));
    EXPECT_TRUE(Circa(Reazione(N(3), 0, 3), -p * L / 2));
    ControllaEquilibrio(3, p * L, 0, 0);
    for (int e = 1; e <= 2; ++e)
        for (double x : {0.0, 1.0, 3.0}) {
            EXPECT_TRUE(Circa(AssialeX(El(e), x, 3), p * (L / 2 - X(e, x)), p * L)) << "element " << e << " at " << x;
            EXPECT_TRUE(Circa(MomentoX(El(e), x, 3), 0, M0)) << "element " << e << " at " << x;
        }
    // Case 4.
    const double Nt = -EA * alfa * 20, Mt = EJ * alfa * 20 / h;
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(Ux(k, 4), 0, 1e-12 * f0) << "node " << k;
        EXPECT_NEAR(Uy(k, 4), 0, 1e-12 * f0) << "node " << k;
        EXPECT_NEAR(Rot(k, 4), 0, 1e-12 * f0 / L) << "node " << k;
    }
    EXPECT_TRUE(Circa(Reazione(N(1), 0, 4), -Nt));
    EXPECT_TRUE(Circa(Reazione(N(3), 0, 4), Nt));
    EXPECT_TRUE(Circa(Reazione(N(1), 1, 4), 0, -Nt));
    EXPECT_TRUE(Circa(Reazione(N(1), 2, 4), -Mt));
    EXPECT_TRUE(Circa(Reazione(N(3), 2, 4), Mt));
    ControllaEquilibrio(4);
    for (int e = 1; e <= 2; ++e)
        for (double x : {0.0, 1.0, 3.0}) {
            EXPECT_TRUE(Circa(AssialeX(El(e), x, 4), Nt)) << "element " << e << " at " << x;
            EXPECT_TRUE(Circa(MomentoX(El(e), x, 4), -verso[e] * Mt)) << "element " << e << " at " << x;
        }
}

// Three 5 m beams under w = 10 kN/m down whose supports restrain the
// rotation, while end releases free it:
// - nodes 1 (pin) 2 3 (roller), the outer element ends released: a simply
//   supported span, reactions w L/2, no support couples, midspan deflection
//   5 w L⁴/(384 EJ), sagging moment w x (L - x)/2;
// - nodes 4 (fixed) 5 6 (roller), element 4 running from 6 back to 5 with
//   its start released: a propped cantilever, reactions 5 w L/8 and 3 w L/8,
//   couple w L²/8 at the fixed end, sagging moment -w L²/8 + 5 w L x/8 -
//   w x²/2; its deflection w x² (3L² - 5Lx + 2x²)/(48 EJ) gives
//   w L⁴/(192 EJ) at midspan, where its slope is w L³/(192 EJ) downward;
// - nodes 7 and 8 fixed, element 5 joined to node 7 through a rotational
//   spring k = 2e7 N·m/rad: with the member's end rotation t at the spring,
//   slope-deflection and the spring couple -k t give
//   4EJ/L t + w L²/12 = -k t, so the end couples (counterclockwise on the
//   member) are MA = k (w L²/12) / (k + 4EJ/L) and MB = 2EJ/L t - w L²/12,
//   the reactions w L/2 + (MA + MB)/L and w L/2 - (MA + MB)/L.
TEST_F(Verifica, RotationReleasesGiveSimpleAndProppedSpans) {
    ASSERT_NO_FATAL_FAILURE(ApriERisolvi("trave_svincolata.bmk"));
    const double L = 5, w = 1e4, EJ = 2.1e11 * 0.125 * 0.25 * 0.25 * 0.25 / 12;
    const double f = w * L * L * L * L / EJ, M0 = w * L * L / 8;

    EXPECT_TRUE(Circa(Uy(2, 1), -5 * f / 384));
    EXPECT_TRUE(Circa(Rot(2, 1), 0, f / L));
    EXPECT_TRUE(Circa(Reazione(N(1), 1, 1), w * L / 2));
    EXPECT_TRUE(Circa(Reazione(N(3), 1, 1), w * L / 2));
    EXPECT_TRUE(Circa(Reazione(N(1), 2, 1), 0, M0));
    EXPECT_TRUE(Circa(Reazione(N(3), 2, 1), 0, M0));
    EXPECT_TRUE(Circa(Forza(El(1), 3, 1), 0, M0));
    EXPECT_TRUE(Circa(Forza(El(2), 6, 1), 0, M0));

    EXPECT_TRUE(Circa(Uy(5, 1), -f / 192));
    EXPECT_TRUE(Circa(Rot(5, 1), -f / L / 192));
    EXPECT_TRUE(Circa(Reazione(N(4), 1, 1), 5 * w * L / 8));
    EXPECT_TRUE(Circa(Reazione(N(6), 1, 1), 3 * w * L / 8));
    EXPECT_TRUE(Circa(Reazione(N(4), 2, 1), M0));
    EXPECT_TRUE(Circa(Reazione(N(6), 2, 1), 0, M0));
    EXPECT_TRUE(Circa(Forza(El(4), 3, 1), 0, M0));

    const double k = 2e7, t = -(w * L * L / 12) / (4 * EJ / L + k);
    const double MA = -k * t, MB = 2 * EJ / L * t - w * L * L / 12;
    EXPECT_TRUE(Circa(Forza(El(5), 3, 1), MA));
    EXPECT_TRUE(Circa(Forza(El(5), 6, 1), MB));
    EXPECT_TRUE(Circa(Reazione(N(7), 2, 1), MA));
    EXPECT_TRUE(Circa(Reazione(N(8), 2, 1), MB));
    EXPECT_TRUE(Circa(Reazione(N(7), 1, 1), w * L / 2 + (MA + MB) / L));
    EXPECT_TRUE(Circa(Reazione(N(8), 1, 1), w * L / 2 - (MA + MB) / L));
    EXPECT_GT(MA, 0.0);
    EXPECT_LT(MA, w * L * L / 12); // between the pinned and the fixed end

    // Three spans of w L each, their centres at x = 2.5.
    ControllaEquilibrio(1, 0, -3 * w * L, -3 * w * L * L / 2);

    // Sagging moments, as MomentoX gives them in each element's own axes.
    auto semplice = [&](double X) { return w * X * (L - X) / 2; };
    auto appoggiata = [&](double X) { return -M0 + 5 * w * L * X / 8 - w * X * X / 2; };
    for (double x : {0.0, 1.0, 2.5}) {
        EXPECT_TRUE(Circa(MomentoX(El(1), x, 1), -semplice(x), M0)) << "at " << x;
        EXPECT_TRUE(Circa(MomentoX(El(2), x, 1), -semplice(2.5 + x), M0)) << "at " << x;
        EXPECT_TRUE(Circa(MomentoX(El(3), x, 1), -appoggiata(x), M0)) << "at " << x;
        EXPECT_TRUE(Circa(MomentoX(El(4), x, 1), appoggiata(L - x), M0)) << "at " << x; // runs backwards
    }
    for (double x : {0.0, 1.0, 2.5, 5.0})
        EXPECT_TRUE(Circa(MomentoX(El(5), x, 1), MA - (w * L / 2 + (MA + MB) / L) * x + w * x * x / 2, M0)) << "at " << x;
}

} // namespace
} // namespace brumak::test
