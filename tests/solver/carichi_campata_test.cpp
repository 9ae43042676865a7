// Span loads: fixed-end reactions of trapezoidal loads, face temperatures,
// released ends, the load of the load case's acceleration, the second-order
// increment and the global/local turn of an inclined member, all checked
// against textbook closed forms worked out here.
#include "common/Errori.h"
#include "model/CarichiCampata.h"
#include "model/RigidezzaElemento.h"
#include "solver/SistemaGlobale.h"
#include "model/Svincoli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace brumak;

namespace {

const double E = 210e9, J = 8.356e-5, A = 53.8e-4; // steel, a 300 mm I section
const double EJ = E * J, EA = E * A;

DatiRigidezza Trave(double L, int tipo = TipoBeam, bool svincoli = false) {
    DatiRigidezza d;
    d.Luce = L;
    d.EJ = EJ;
    d.EA = EA;
    d.tipo = tipo;
    d.SvincoliPresenti = svincoli;
    return d;
}

Vettore<double> Codici(double a, double b, double c, double d, double e, double f) {
    return Vettore<double>{a, b, c, d, e, f};
}
const Vettore<double> Rigidi = Codici(-1, -1, -1, -1, -1, -1);

CaricoLocale Trasversale(double q1, double q2) {
    CaricoLocale c;
    c.q1 = q1;
    c.q2 = q2;
    return c;
}

struct Reazioni {
    double N1, V1, M1, N2, V2, M2;
};

void Confronta(const VettoreFisso<double, 6>& R, const Reazioni& atteso, double tol, const std::string& caso) {
    const double v[6] = {atteso.N1, atteso.V1, atteso.M1, atteso.N2, atteso.V2, atteso.M2};
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(R(i), v[i - 1], tol) << caso << ", reaction " << i;
}

// Textbook fixed-fixed beam under a load rising linearly from 0 at the
// start to w at the end: moments wL^2/30 (start) and wL^2/20 (end),
// support forces 3wL/20 and 7wL/20. Returned as reactions on the element.
Reazioni TriangoloVersoFine(double w, double L) {
    return {0, -3 * w * L / 20, -w * L * L / 30, 0, -7 * w * L / 20, w * L * L / 20};
}
Reazioni TriangoloVersoInizio(double w, double L) {
    return {0, -7 * w * L / 20, -w * L * L / 20, 0, -3 * w * L / 20, w * L * L / 30};
}
Reazioni Somma(const Reazioni& a, const Reazioni& b) {
    return {a.N1 + b.N1, a.V1 + b.V1, a.M1 + b.M1, a.N2 + b.N2, a.V2 + b.V2, a.M2 + b.M2};
}

} // namespace

TEST(CarichiCampata, FixedFixedBeamReactionsOfTrapezoidalLoads) {
    const double L = 5.0, q = 12e3;
    struct Caso {
        const char* nome;
        CaricoLocale c;
        int tipo;
        Reazioni atteso;
    };
    CaricoLocale assiale;
    assiale.p1 = assiale.p2 = q;
    const Caso casi[] = {
        {"uniform", Trasversale(q, q), TipoBeam, {0, -q * L / 2, -q * L * L / 12, 0, -q * L / 2, q * L * L / 12}},
        {"triangle falling to the end", Trasversale(q, 0), TipoBeam, TriangoloVersoInizio(q, L)},
        {"triangle rising to the end", Trasversale(0, q), TipoBeam, TriangoloVersoFine(q, L)},
        // 3q at the start and -q at the end: a triangle of 3q falling plus one of -q rising.
        {"trapezoid with a sign change", Trasversale(3 * q, -q), TipoBeam,
         Somma(TriangoloVersoInizio(3 * q, L), TriangoloVersoFine(-q, L))},
        {"uniform axial load", assiale, TipoBeam, {-q * L / 2, 0, 0, -q * L / 2, 0, 0}},
        // A truss takes no end moments: the load reaches the nodes as on a simple beam.
        {"truss, uniform", Trasversale(q, q), TipoTruss, {0, -q * L / 2, 0, 0, -q * L / 2, 0}},
        {"truss, triangle", Trasversale(q, 0), TipoTruss, {0, -q * L / 3, 0, 0, -q * L / 6, 0}},
    };
    for (const Caso& k : casi) {
        VettoreFisso<double, 6> R;
        ReazioniIncastroSenzaSvincoli(R, k.c, Trave(L, k.tipo));
        Confronta(R, k.atteso, 1e-9 * q * L * L, k.nome);
    }
}

TEST(CarichiCampata, FaceTemperaturesOnAFixedFixedMember) {
    // alfa of steel, h = 0.3 m; the thermal values are single precision.
    const double L = 4.0, alfa = 1.2e-5, h = 0.3;
    struct Caso {
        const char* nome;
        double T1, T2;
        Reazioni atteso;
    };
    const double T = 30, dT = 25;
    const double N = EA * alfa * T;           // the restrained bar pushes on its supports
    const double M = EJ * alfa * dT / h;      // moment that keeps the member straight
    const Caso casi[] = {
        {"uniform change", T, T, {N, 0, 0, -N, 0, 0}},
        // Face 1 (positive local y) hotter: the free member would hog; held, it sags.
        {"gradient", dT / 2, -dT / 2, {0, 0, -M, 0, 0, M}},
        {"both", T + dT / 2, T - dT / 2, {N, 0, -M, -N, 0, M}},
        {"face 2 hotter", -dT / 2, dT / 2, {0, 0, M, 0, 0, -M}},
    };
    for (const Caso& k : casi) {
        DatiCampata d;
        d.el = Trave(L);
        d.EndRel = Rigidi;
        d.Alfa = alfa;
        d.AltezzaTotale = h;
        const CarichiCampata r = CalcolaCarichiLocali(VettoreFisso<double, 4>{0, 0, 0, 0}, k.T1, k.T2, d);
        // Stored in single precision: a relative 1e-7.
        EXPECT_NEAR(r.Termici.DeformazioneTermica, alfa * (k.T1 + k.T2) / 2, 1e-7 * alfa * T) << k.nome;
        EXPECT_NEAR(r.Termici.DeltaDeformazioneTermica, alfa * (k.T1 - k.T2), 1e-7 * alfa * dT) << k.nome;
        EXPECT_NEAR(r.Termici.CurvaturaTermica, alfa * (k.T1 - k.T2) / h, 1e-7 * alfa * dT / h) << k.nome;
        // Single precision of eps and kappa: a relative 1e-6 of the largest term.
        Confronta(r.ReazioniIncastro, k.atteso, 1e-6 * (N + M), k.nome);
    }
}

TEST(CarichiCampata, GlobalLoadOnAnInclinedMemberTurnsIntoLocalAxes) {
    // A member rising at 30 degrees under a uniform vertical load -w and a
    // horizontal one h, both per unit length of the member.
    const double L = 6.0, w = 10e3, hx = 4e3;
    const double c = std::cos(std::acos(-1.0) / 6), s = 0.5;
    VettoreFisso<double, 4> q;
    CarichiLocali(q, VettoreFisso<double, 4>{hx, hx, -w, -w}, 0, 0, s, c);
    const double p = hx * c - w * s;  // along the member
    const double qt = -w * c - hx * s; // across it
    EXPECT_NEAR(q(1), p, 1e-9);
    EXPECT_NEAR(q(2), p, 1e-9);
    EXPECT_NEAR(q(3), qt, 1e-9);
    EXPECT_NEAR(q(4), qt, 1e-9);

    // Back in global axes the equivalent nodal loads carry the resultant of
    // the load, half to each node, and the fixed-end couples of the
    // transverse part.
    CaricoLocale cl;
    cl.p1 = cl.p2 = p;
    cl.q1 = cl.q2 = qt;
    VettoreFisso<double, 6> R;
    Vettore<double> F;
    ReazioniIncastroSenzaSvincoli(R, cl, Trave(L));
    VN_ElemGlobale(F, R, c, s);
    EXPECT_NEAR(F(1), hx * L / 2, 1e-7);
    EXPECT_NEAR(F(4), hx * L / 2, 1e-7);
    EXPECT_NEAR(F(2), -w * L / 2, 1e-7);
    EXPECT_NEAR(F(5), -w * L / 2, 1e-7);
    EXPECT_NEAR(F(3), qt * L * L / 12, 1e-7);
    EXPECT_NEAR(F(6), -qt * L * L / 12, 1e-7);
}

TEST(CarichiCampata, AccelerationOfTheLoadCaseActsOnTheMassOnlyForTheInternalSolver) {
    // 53.8 cm^2 of steel, 7850 kg/m^3, a downward acceleration of 9.81 m/s^2
    // and a sideways one of 2 m/s^2 on a horizontal beam with its own load.
    const double L = 5.0, rho = 7850, g = 9.81, ax = 2.0, q = 1e3;
    DatiCampata d;
    d.el = Trave(L);
    d.EndRel = Rigidi;
    d.Alfa = 1.2e-5;
    d.AltezzaTotale = 0.3;
    d.Area = A;
    d.Density = rho;
    d.ax = ax;
    d.ay = -g;
    const VettoreFisso<double, 4> qEle{0, 0, q, q};
    for (bool interno : {false, true}) {
        d.SolutoreInterno = interno;
        const CarichiCampata r = CalcolaCarichiLocali(qEle, 0, 0, d);
        const double qy = q - (interno ? A * rho * g : 0);
        const double px = interno ? A * rho * ax : 0;
        Confronta(r.ReazioniIncastro, {-px * L / 2, -qy * L / 2, -qy * L * L / 12, -px * L / 2, -qy * L / 2, qy * L * L / 12},
                  1e-9 * q * L * L, interno ? "internal solver" : "external solver");
    }
}

TEST(CarichiCampata, SlidingEndCarriesNoShear) {
    // A beam held against rotation at both ends, free to slide across at
    // one: the guided-fixed beam, moments qL^2/3 at the fixed end and qL^2/6
    // at the slider, the whole load qL to the fixed end. The slider's rigid
    // rotation is kept apart from the member's flexibility, so the forms are
    // exact.
    const double L = 4.0, q = 9e3;
    struct Caso {
        const char* nome;
        Vettore<double> codici;
        Reazioni atteso;
    };
    const Caso casi[] = {
        {"slider at the start", Codici(-1, 0, -1, -1, -1, -1),
         {0, 0, q * L * L / 6, 0, -q * L, q * L * L / 3}},
        {"slider at the end", Codici(-1, -1, -1, -1, 0, -1),
         {0, -q * L, -q * L * L / 3, 0, 0, -q * L * L / 6}},
    };
    for (const Caso& k : casi) {
        VettoreFisso<double, 6> R;
        ReazioniIncastroSvincolato(R, Trasversale(q, q), Trave(L, TipoBeam, true), k.codici);
        Confronta(R, k.atteso, 1e-9 * q * L * L, k.nome);
    }
}

TEST(CarichiCampata, SlidingEndUnderAThermalGradientKeepsTheFixedEndMoments) {
    // With both rotations held the member cannot bend as a whole, whether or
    // not one end slides: the constant moment EJ*kappa of the fixed member.
    const double L = 4.0, kappa = 1e-3;
    CaricoLocale c;
    c.kappa = kappa;
    for (const Vettore<double>& codici : {Codici(-1, 0, -1, -1, -1, -1), Codici(-1, -1, -1, -1, 0, -1)}) {
        VettoreFisso<double, 6> R;
        ReazioniIncastroSvincolato(R, c, Trave(L, TipoBeam, true), codici);
        Confronta(R, {0, 0, -EJ * kappa, 0, 0, EJ * kappa}, 1e-9 * EJ * kappa, "thermal gradient with a slider");
    }
}

TEST(CarichiCampata, HingeAtTheStartGivesThePropCantileverMoment) {
    // Propped cantilever: qL^2/8 at the fixed end, nothing at the hinge,
    // 3qL/8 at the prop and 5qL/8 at the fixed end.
    //
    // Tolerance: the rigid end enters the flexibilities exactly (L/3EJ);
    // the hinge is a rotational spring c = 1/(1e5 a), a = 4EJ/L, so the
    // start flexibility is F = L/(3EJ) + 1/c. Solving the two compatibility
    // equations with f = L/EJ gives M2 = qL^2/8 (1 - (f/12)/(F - f/12)),
    // a relative deviation of about f c / 12, and M1 = -(qL^3/24EJ) / (2(F -
    // f/12)), about c times the hinge rotation qL^3/(48EJ).
    const double L = 5.0, q = 12e3;
    const double c = 1 / (1e5 * 4 * EJ / L), f = L / EJ;
    VettoreFisso<double, 6> R;
    ReazioniIncastroSvincolato(R, Trasversale(q, q), Trave(L, TipoBeam, true), Codici(-1, -1, 0, -1, -1, -1));
    const double M = q * L * L / 8;
    EXPECT_NEAR(R(6), M, M * (f * c / 12 + 1e-12));
    EXPECT_NEAR(R(3), 0, c * q * L * L * L / (48 * EJ) * 1.01 + 1e-12 * M);
    EXPECT_NEAR(R(2), -3 * q * L / 8, 1e-9 * q * L);
    EXPECT_NEAR(R(5), -5 * q * L / 8, 1e-9 * q * L);
    // The rigid axial ends become springs of 1e5*EA/L: no axial load, no force.
    EXPECT_EQ(R(1), 0);
    EXPECT_EQ(R(4), 0);
}

TEST(CarichiCampata, AxialEndsWithSpringsAndReleases) {
    // Uniform axial load p. Springs k1, k2 in series with the bar: from
    // equilibrium N(x) = -N1 - p x and compatibility of the spring shortenings
    // with the bar's elongation, N1 = -(pL^2/(2EA) + pL/k2) / (L/EA + 1/k1 + 1/k2).
    const double L = 3.0, p = 5e3, a = EA / L;
    auto N1Atteso = [&](double k1, double k2) {
        return -(p * L * L / (2 * EA) + p * L / k2) / (L / EA + 1 / k1 + 1 / k2);
    };
    CaricoLocale c;
    c.p1 = c.p2 = p;
    struct Caso {
        const char* nome;
        Vettore<double> codici;
        double k1, k2; // the bounded springs
    };
    const Caso casi[] = {
        // A rotational spring alone: the rigid axial ends still count as 1e5*a.
        {"rotational spring only", Codici(-1, -1, 2e6, -1, -1, -1), 1e5 * a, 1e5 * a},
        {"axial spring at the start", Codici(0.5 * a, -1, -1, -1, -1, -1), 0.5 * a, 1e5 * a},
        {"axial springs at both ends", Codici(0.5 * a, -1, -1, 2 * a, -1, -1), 0.5 * a, 2 * a},
        {"axial release at the start", Codici(0, -1, -1, -1, -1, -1), 1 / (1e5 * a), 1e5 * a},
    };
    for (const Caso& k : casi) {
        VettoreFisso<double, 6> R;
        ReazioniIncastroSvincolato(R, c, Trave(L, TipoBeam, true), k.codici);
        const double N1 = N1Atteso(k.k1, k.k2);
        EXPECT_NEAR(R(1), N1, 1e-9 * p * L) << k.nome;
        EXPECT_NEAR(R(4), -p * L - N1, 1e-9 * p * L) << k.nome;
    }
    // The rigid-end springs differ from the fixed-fixed -pL/2 by about 1e-5.
    VettoreFisso<double, 6> R;
    ReazioniIncastroSvincolato(R, c, Trave(L, TipoBeam, true), casi[0].codici);
    EXPECT_NE(R(1), -p * L / 2);
    EXPECT_NEAR(R(1), -p * L / 2, 1e-5 * p * L);
    // A released start passes practically all the load to the end.
    ReazioniIncastroSvincolato(R, c, Trave(L, TipoBeam, true), casi[3].codici);
    EXPECT_NEAR(R(1), 0, 1e-5 * p * L);
    EXPECT_NEAR(R(4), -p * L, 1e-5 * p * L);
}

TEST(CarichiCampata, TrussWithReleasesKeepsItsTransverseLoadAtTheNodes) {
    // The end moments are zero and the transverse load reaches the nodes as
    // on a simple beam, exactly as for a truss without releases: the
    // resultant of the load is never lost.
    const double L = 4.0, q1 = 6e3, q2 = 2e3;
    VettoreFisso<double, 6> R, R0;
    ReazioniIncastroSvincolato(R, Trasversale(q1, q2), Trave(L, TipoTruss, true), Codici(1e6, -1, -1, -1, -1, -1));
    ReazioniIncastroSenzaSvincoli(R0, Trasversale(q1, q2), Trave(L, TipoTruss));
    EXPECT_EQ(R(3), 0);
    EXPECT_EQ(R(6), 0);
    EXPECT_NEAR(R(2), -L * (q1 / 3 + q2 / 6), 1e-9);
    EXPECT_NEAR(R(5), -L * (q1 / 6 + q2 / 3), 1e-9);
    EXPECT_NEAR(R(2) + R(5), -L * (q1 + q2) / 2, 1e-9);
    EXPECT_NEAR(R(2), R0(2), 1e-9);
    EXPECT_NEAR(R(5), R0(5), 1e-9);
}

TEST(CarichiCampata, SecondOrderIncrementMatchesTheStabilityFunction) {
    // Fixed-fixed beam, uniform q, compression P: the exact end moment is
    // qL^2/12 * 3(tan u - u)/(u^2 tan u), u = (L/2) sqrt(P/EJ). The
    // increment is first order in P; with u^2 = 0.01 the neglected terms are
    // a relative 1e-3 of it, so 1% is allowed.
    const double L = 6.0, q = 10e3;
    const double u = 0.1, P = 4 * u * u * EJ / (L * L);
    const double M0 = q * L * L / 12;
    const double Mesatto = M0 * 3 * (std::tan(u) - u) / (u * u * std::tan(u));

    VettoreFisso<double, 6> R;
    const CaricoLocale c = Trasversale(q, q);
    ReazioniIncastroSenzaSvincoli(R, c, Trave(L));
    ReazioniIncastroPerfettoSub2Ordine(R, c, Trave(L), Rigidi, P);
    EXPECT_NEAR(-R(3) - M0, Mesatto - M0, 0.01 * (Mesatto - M0));
    EXPECT_NEAR(R(6) - M0, Mesatto - M0, 0.01 * (Mesatto - M0));
    // A symmetric increment leaves the shears and the axial reactions alone.
    EXPECT_NEAR(R(2), -q * L / 2, 1e-9 * q * L);
    EXPECT_NEAR(R(5), -q * L / 2, 1e-9 * q * L);
    EXPECT_EQ(R(1), 0);
    EXPECT_EQ(R(4), 0);

    // No axial force, no increment.
    VettoreFisso<double, 6> R0, R1;
    const CaricoLocale t = Trasversale(q, -q / 2);
    ReazioniIncastroSenzaSvincoli(R0, t, Trave(L));
    R1 = R0;
    ReazioniIncastroPerfettoSub2Ordine(R1, t, Trave(L), Rigidi, 0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(R1(i), R0(i)) << i;
}

TEST(CarichiCampata, SimplySupportedEndRotations) {
    // Uniform q: +-qL^3/(24EJ); a curvature kappa alone: +-kappa L/2.
    const double L = 5.0, q = 8e3, kappa = 2e-4;
    double fi10 = 0, fi20 = 0;
    RotazioniTraveAppoggiata(L, EJ, Trasversale(q, q), fi10, fi20);
    EXPECT_NEAR(fi10, q * L * L * L / (24 * EJ), 1e-15);
    EXPECT_NEAR(fi20, -q * L * L * L / (24 * EJ), 1e-15);
    CaricoLocale c;
    c.kappa = kappa;
    RotazioniTraveAppoggiata(L, EJ, c, fi10, fi20);
    EXPECT_NEAR(fi10, kappa * L / 2, 1e-15);
    EXPECT_NEAR(fi20, -kappa * L / 2, 1e-15);
}

TEST(CarichiCampata, ZeroSectionHeightOrLengthFailsAsDivisionByZero) {
    DatiCampata d;
    d.el = Trave(4.0);
    d.EndRel = Rigidi;
    d.Alfa = 1.2e-5;
    d.AltezzaTotale = 0;
    const VettoreFisso<double, 4> qEle{0, 0, 1e3, 1e3};
    // A height of 0 (a section not drawn yet) matters only to a difference
    // of face temperatures: equal faces stretch the member without bending it.
    const CarichiCampata uniforme = CalcolaCarichiLocali(qEle, 20, 20, d);
    EXPECT_EQ(uniforme.Termici.DeformazioneTermica, 1.2e-5 * (20.0 + 20.0) / 2);
    EXPECT_EQ(uniforme.Termici.CurvaturaTermica, 0.0f);
    try {
        CalcolaCarichiLocali(qEle, 30, 10, d);
        ADD_FAILURE() << "zero section height accepted";
    } catch (const ErroreNumerato& e) {
        EXPECT_EQ(e.Numero(), 11);
    }
    d.AltezzaTotale = 0.3;
    d.el.Luce = 0;
    EXPECT_THROW(CalcolaCarichiLocali(qEle, 0, 0, d), ErroreNumerato);
    // With releases a zero EJ fails already in the bounded springs.
    d.el = Trave(4.0, TipoBeam, true);
    d.el.EJ = 0;
    d.EndRel = Codici(-1, -1, 0, -1, -1, -1);
    EXPECT_THROW(CalcolaCarichiLocali(qEle, 0, 0, d), ErroreNumerato);
}

TEST(CarichiCampata, CantileverUnderUniformLoadThroughTheGlobalSystem) {
    // One element fixed at the start, uniform q across it: tip deflection
    // qL^4/(8EJ) and rotation qL^3/(6EJ); the fixed-end reactions make the
    // one-element answer exact at the nodes. Also along an inclined member.
    const double L = 5.0, q = 12e3;
    for (double gradi : {0.0, 30.0, 135.0}) {
        const double t = gradi * std::acos(-1.0) / 180, c = std::cos(t), s = std::sin(t);
        // The load is given in global axes, perpendicular to the member.
        const double qX = -s * q, qY = c * q;
        DatiCampata d;
        d.el = Trave(L);
        d.EndRel = Rigidi;
        d.Alfa = 1.2e-5;
        d.AltezzaTotale = 0.3;
        d.CosBeam = c;
        d.SinBeam = s;
        const CarichiCampata r = CalcolaCarichiLocali(VettoreFisso<double, 4>{qX, qX, qY, qY}, 0, 0, d);

        SistemaGlobale sis;
        sis.Dimensiona(2, {{1, 2}}, 1);
        Matrice<double> K;
        MK_ElemLocale(K, d.el);
        RuotaInGlobale(K, c, s);
        const Vettore<int> NCODE{1, 2, 3, 4, 5, 6};
        sis.AggiungiBlocco(NCODE, K);
        Vettore<double> F;
        VN_ElemGlobale(F, r.ReazioniIncastro, c, s);
        for (int i = 1; i <= 6; ++i) sis.MN()(i, 1) += F(i);
        for (int k = 1; k <= 3; ++k) sis.InserisciVincolo(k, 0.0);
        Matrice<double> Spost;
        ASSERT_TRUE(sis.Risolvi(Spost).Riuscita);

        const double v = q * L * L * L * L / (8 * EJ), th = q * L * L * L / (6 * EJ);
        const double vLocale = -s * Spost(4, 1) + c * Spost(5, 1);
        const double uLocale = c * Spost(4, 1) + s * Spost(5, 1);
        EXPECT_NEAR(vLocale, v, 1e-9 * v) << gradi;
        EXPECT_NEAR(uLocale, 0, 1e-9 * v) << gradi;
        EXPECT_NEAR(Spost(6, 1), th, 1e-9 * th) << gradi;
    }
}

TEST(CarichiCampata, ReversedElementKeepsTheLoadsOnItsNodes) {
    // An inclined member with a trapezoidal global load and a temperature on
    // each face. Reversed, it must put the same global
    // loads on the same physical nodes, and its adapted derived values must
    // be those that a fresh set-up of the reversed element computes.
    const double L = 5.0, c = 0.6, s = 0.8;
    DatiCampata d;
    d.el = Trave(L);
    d.EndRel = Rigidi;
    d.Alfa = 1.2e-5;
    d.AltezzaTotale = 0.3;
    d.CosBeam = c;
    d.SinBeam = s;
    VettoreFisso<double, 4> qEle{1e3, -2e3, 4e3, 6e3};
    VettoreFisso<float, 2> T{40.f, -10.f};
    const CarichiCampata prima = CalcolaCarichiLocali(qEle, T(1), T(2), d);

    CarichiCampata dopo = prima;
    ReverseqEle(qEle, T, dopo.qEleLocale, dopo.ReazioniIncastro, dopo.Termici);
    EXPECT_EQ(qEle(1), -2e3);
    EXPECT_EQ(qEle(2), 1e3);
    EXPECT_EQ(qEle(3), 6e3);
    EXPECT_EQ(qEle(4), 4e3);
    EXPECT_EQ(T(1), -10.f);
    EXPECT_EQ(T(2), 40.f);

    DatiCampata dr = d;
    dr.CosBeam = -c;
    dr.SinBeam = -s;
    const CarichiCampata nuovo = CalcolaCarichiLocali(qEle, T(1), T(2), dr);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(dopo.qEleLocale(i), nuovo.qEleLocale(i), 1e-9) << i;
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(dopo.ReazioniIncastro(i), nuovo.ReazioniIncastro(i), 1e-6) << i;
    EXPECT_FLOAT_EQ(dopo.Termici.CurvaturaTermica, nuovo.Termici.CurvaturaTermica);
    EXPECT_FLOAT_EQ(dopo.Termici.DeltaDeformazioneTermica, nuovo.Termici.DeltaDeformazioneTermica);
    EXPECT_FLOAT_EQ(dopo.Termici.DeformazioneTermica, nuovo.Termici.DeformazioneTermica);

    Vettore<double> F, Fr;
    VN_ElemGlobale(F, prima.ReazioniIncastro, c, s);
    VN_ElemGlobale(Fr, nuovo.ReazioniIncastro, -c, -s);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(F(i), Fr(i + 3), 1e-6) << i;
        EXPECT_NEAR(F(i + 3), Fr(i), 1e-6) << i;
    }
}
