// Second order of members with released or sprung ends, opened from a model
// file and solved as the Solve menu solves it: eight 4 m beams of one
// section, each on its own supports and pressed by P = 4250 kN (some 0.1 of
// the propped beam's buckling load, 0.2 of the hinged one's), under
// q = 10 kN/m downwards or a +-20 degree gradient across its depth:
//   1  fixed, propped by an end release (its node's rotation held), q
//   2  the same under the gradient
//   3  hinged at both ends by releases, its nodes free to turn, q
//   4  fixed, a rotational spring 3 EJ / L at the end, q
//   5  as 3 under the gradient
//   6  as 1 with the release at the start, the fixed node at the end
//   7  fixed, its end sliding across (its node's rotation held), q
//   8  its start sliding across, the end fixed, q and the gradient
// Their nodes do not move but along the members, so the end forces are the
// fixed-end forces with their second-order increments.
//
// The program's increments are the first term of the beam-column series in
// t^2 = P L^2 / EJ. The closed forms below are that term, worked out from
// EJ v'''' + P v'' = q with v'' = M / EJ - kappa (M sagging, kappa the
// thermal curvature, q upwards), the end moments counterclockwise on the
// member:
//   propped (fixed at 0, M = 0 at L): M1 = -(q L^2 / 8)(1 + t^2 / 30)
//       - (3 EJ kappa / 2)(1 + t^2 / 60)
//   hinged (M = 0 at both ends): theta1 = (q L^3 / 24 EJ)(1 + t^2 / 10)
//       + (kappa L / 2)(1 + t^2 / 12)
//   fixed at 0, spring k = rho EJ / L at L (v'(L) = -M(L) / k), q alone:
//       M1 = -(rho + 6) q L^2 / (12 (rho + 4))
//            - t^2 q L^2 (rho^2 + 12 rho + 48) / (720 (rho + 4)^2)
//       M2 = rho q L^2 / (12 (rho + 4)) + t^2 rho q L^2 (rho + 12) / (720 (rho + 4)^2)
//   fixed at 0, sliding at L (v'(L) = 0, no force across: v'''(L) = 0):
//       M1 = -EJ kappa - (q L^2 / 3)(1 + t^2 / 15)
//       M2 = EJ kappa - (q L^2 / 6)(1 + 7 t^2 / 60)
//       (M1 + M2 = -N times the slide q L^4 / 24 EJ at first order: the
//       axial force acts at the slid end; a gradient bends nothing there)
// Each is also checked against the exact beam-column, solved here from its
// closed-form general solution: what the program misses by is the series'
// next term, c4 t^4, to within the terms after it (at most 0.35 of it at
// these loads, t^2 at most 0.2 of the buckling value).
#include "AnalisiSuFile.h"

#include "common/Gdl.h"
#include "model/Elementi.h"
#include "model/Nodi.h"

#include <cmath>
#include <functional>

namespace brumak::test {
namespace {

// As the model file holds them.
constexpr double E = 210e9, J = 1.62760416666667E-04, L = 4, P = 4.25e6, q = -10e3;
constexpr double EJ = E * J, rho = 3;
// The element takes the curvature in double of the temperatures as typed.
const double kappa = 1.2e-5 * 40 / 0.25;
const double t2 = P * L * L / EJ;

// The exact beam-column v = C1 + C2 x + C3 cos kx + C4 sin kx + q x^2 / 2P,
// k^2 = P / EJ: each end fixed, hinged, sprung (k = rho EJ / L) or sliding.
enum class Estremo { Incastro, Cerniera, Molla, Scorrevole };
struct Esatta {
    long double C[4]{};
    long double k = std::sqrt(static_cast<long double>(P) / EJ);
    long double qq = 0, kk = 0; // the load and the curvature it carries
    long double v(long double x, int n) const {
        const long double c = std::cos(k * x), s = std::sin(k * x);
        // n-th derivative.
        const long double trig[4] = {C[2] * c + C[3] * s, -C[2] * k * s + C[3] * k * c,
                                     -(C[2] * c + C[3] * s) * k * k, (C[2] * s - C[3] * c) * k * k * k};
        const long double poli[4] = {C[0] + C[1] * x + qq * x * x / (2 * P), C[1] + qq * x / P, qq / P, 0};
        return trig[n] + poli[n];
    }
    long double M(long double x) const { return EJ * (v(x, 2) + kk); } // sagging
    long double MInizio() const { return -M(0); }
    long double MFine() const { return M(L); }
};

Esatta BeamColumn(Estremo a, Estremo b, bool termica, bool carico) {
    Esatta e;
    e.qq = carico ? q : 0;
    e.kk = termica ? kappa : 0;
    const long double qq = e.qq, kk = e.kk;
    // Rows: coefficients of C1..C4 and the known term, for each condition.
    long double A[4][5]{};
    int r = 0;
    auto riga = [&](long double x, int n, long double f) { // f * (the n-th derivative)
        const long double c = std::cos(e.k * x), s = std::sin(e.k * x), k = e.k;
        const long double base[4][4] = {{1, x, c, s}, {0, 1, -k * s, k * c}, {0, 0, -k * k * c, -k * k * s},
                                        {0, 0, k * k * k * s, -k * k * k * c}};
        const long double poli[4] = {qq * x * x / (2 * P), qq * x / P, qq / P, 0};
        for (int j = 0; j < 4; ++j) A[r][j] += f * base[n][j];
        A[r][4] -= f * poli[n];
    };
    auto condizioni = [&](Estremo t, long double x, long double verso) {
        switch (t) {
        case Estremo::Incastro:
            riga(x, 0, 1), ++r;
            riga(x, 1, 1), ++r;
            break;
        case Estremo::Cerniera:
            riga(x, 0, 1), ++r;
            riga(x, 2, 1), A[r][4] -= kk, ++r;
            break;
        case Estremo::Molla: // v' = verso * M / k
            riga(x, 0, 1), ++r;
            riga(x, 1, 1), riga(x, 2, -verso * EJ / (rho * EJ / L)), A[r][4] += verso * kk * L / rho, ++r;
            break;
        case Estremo::Scorrevole:
            riga(x, 1, 1), ++r;
            riga(x, 3, 1), ++r;
            break;
        }
    };
    condizioni(a, 0, 1);
    condizioni(b, L, -1);
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int i = c + 1; i < 4; ++i)
            if (std::abs(A[i][c]) > std::abs(A[p][c])) p = i;
        for (int j = 0; j < 5; ++j) std::swap(A[c][j], A[p][j]);
        for (int i = 0; i < 4; ++i) {
            if (i == c) continue;
            const long double f = A[i][c] / A[c][c];
            for (int j = c; j < 5; ++j) A[i][j] -= f * A[c][j];
        }
    }
    for (int c = 0; c < 4; ++c) e.C[c] = A[c][4] / A[c][c];
    return e;
}

class SecondoOrdineSvincoli : public AnalisiSuFile {
protected:
    void Apri() {
        ApriFixture(QStringLiteral("secondo_ordine/membri_svincolati.bmk"));
        if (HasFatalFailure()) return;
        ASSERT_EQ(Stato().iLoadCaseSecondoOrdine, 1);
        elementi.assign(ListaElementi().begin(), ListaElementi().end());
        nodi.assign(ListaNodi().begin(), ListaNodi().end());
        ASSERT_EQ(elementi.size(), 8u);
        ASSERT_EQ(nodi.size(), 16u);
    }
    double M(int e, int i) { return Forza(elementi[static_cast<std::size_t>(e - 1)], i, 1); }
    double Rotazione(int nodo) { return Spost(GdlRotazione(nodo), 1); }

    std::vector<ElementoPtr> elementi;
    std::vector<NodoPtr> nodi;
};

struct Atteso {
    const char* caso;
    std::function<double()> programma; // what the program gives
    double primoOrdine;               // the series to t^2, worked out above
    long double esatto;               // the exact beam-column
    double c4;                        // the series' t^4 term
    double tolleranza;                // the rounding of the worked-out form
};

TEST_F(SecondoOrdineSvincoli, ReleasedAndSprungMembersTakeTheirIncrementsThroughTheirOwnEnds) {
    Apri();
    if (HasFatalFailure()) return;
    SecondoOrdine();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();

    const double L2 = L * L, t4 = t2 * t2;
    // Forces to the digits of the closed forms; a gradient's to the single
    // precision the element keeps its curvature in.
    const double tolF = 1e-9 * std::abs(q) * L2, tolK = 1e-7 * EJ * kappa, tolR = 1e-9 * std::abs(q) * L2 * L / EJ;
    const Esatta propQ = BeamColumn(Estremo::Incastro, Estremo::Cerniera, false, true);
    const Esatta propK = BeamColumn(Estremo::Incastro, Estremo::Cerniera, true, false);
    const Esatta cernQ = BeamColumn(Estremo::Cerniera, Estremo::Cerniera, false, true);
    const Esatta cernK = BeamColumn(Estremo::Cerniera, Estremo::Cerniera, true, false);
    const Esatta molla = BeamColumn(Estremo::Incastro, Estremo::Molla, false, true);
    const Esatta scorr = BeamColumn(Estremo::Incastro, Estremo::Scorrevole, false, true);
    const Esatta scorrInizio = BeamColumn(Estremo::Scorrevole, Estremo::Incastro, true, true);
    const double r4 = (rho + 4) * (rho + 4);
    const Atteso casi[] = {
        {"1 propped, fixed-end moment", [&] { return M(1, 3); }, -(q * L2 / 8) * (1 + t2 / 30), propQ.MInizio(),
         -13 * q * L2 / 67200 * t4, tolF},
        {"2 propped under the gradient, fixed-end moment", [&] { return M(2, 3); },
         -(3 * EJ * kappa / 2) * (1 + t2 / 60), propK.MInizio(), -88 * EJ * kappa / 67200 * t4, tolK},
        {"3 hinged, start rotation", [&] { return Rotazione(5); }, q * L2 * L / (24 * EJ) * (1 + t2 / 10),
         cernQ.v(0, 1), 17 * q * L2 * L / (40320 * EJ) * t4, tolR},
        {"3 hinged, end rotation", [&] { return Rotazione(6); }, -q * L2 * L / (24 * EJ) * (1 + t2 / 10),
         cernQ.v(L, 1), -17 * q * L2 * L / (40320 * EJ) * t4, tolR},
        {"4 sprung, fixed-end moment", [&] { return M(4, 3); },
         -(rho + 6) * q * L2 / (12 * (rho + 4)) - t2 * q * L2 * (rho * rho + 12 * rho + 48) / (720 * r4),
         molla.MInizio(), -15 * q * L2 / 164640 * t4, tolF},
        {"4 sprung, sprung end's moment", [&] { return M(4, 6); },
         rho * q * L2 / (12 * (rho + 4)) + t2 * rho * q * L2 * (rho + 12) / (720 * r4), molla.MFine(),
         13 * q * L2 / 274400 * t4, tolF},
        {"5 hinged under the gradient, start rotation", [&] { return Rotazione(9); },
         kappa * L / 2 * (1 + t2 / 12), cernK.v(0, 1), kappa * L / 240 * t4, 1e-7 * kappa * L},
        {"5 hinged under the gradient, end rotation", [&] { return Rotazione(10); },
         -kappa * L / 2 * (1 + t2 / 12), cernK.v(L, 1), -kappa * L / 240 * t4, 1e-7 * kappa * L},
        {"6 propped from its start, fixed-end moment", [&] { return M(6, 6); }, (q * L2 / 8) * (1 + t2 / 30),
         propQ.MInizio() * -1, 13 * q * L2 / 67200 * t4, tolF},
        {"7 sliding end, fixed-end moment", [&] { return M(7, 3); }, -(q * L2 / 3) * (1 + t2 / 15),
         scorr.MInizio(), -2 * q * L2 / 945 * t4, tolF},
        {"7 sliding end, its own moment", [&] { return M(7, 6); }, -(q * L2 / 6) * (1 + 7 * t2 / 60),
         scorr.MFine(), -31 * q * L2 / 15120 * t4, tolF},
        // Seen from its fixed end the load and the gradient turn over.
        {"8 sliding start, its own moment", [&] { return M(8, 3); },
         -EJ * kappa + (q * L2 / 6) * (1 + 7 * t2 / 60), scorrInizio.MInizio(), 31 * q * L2 / 15120 * t4,
         tolF + tolK},
        {"8 sliding start, fixed-end moment", [&] { return M(8, 6); }, EJ * kappa + (q * L2 / 3) * (1 + t2 / 15),
         scorrInizio.MFine(), 2 * q * L2 / 945 * t4, tolF + tolK},
    };
    for (const Atteso& a : casi) {
        SCOPED_TRACE(a.caso);
        const double v = a.programma();
        EXPECT_NEAR(v, a.primoOrdine, std::abs(a.tolleranza));
        const double manca = static_cast<double>(a.esatto) - v;
        EXPECT_NEAR(manca, a.c4, 0.35 * std::abs(a.c4)) << "the exact beam-column gives " << static_cast<double>(a.esatto);
    }

    // Released ends carry nothing; the shears follow from the end moments
    // with the axial forces on the held chord; the slides carry none.
    const double zero = 1e-9 * std::abs(q) * L2;
    for (const auto& [e, i] : {std::pair{1, 6}, {2, 6}, {3, 3}, {3, 6}, {5, 3}, {5, 6}, {6, 3}, {7, 5}, {8, 2}})
        EXPECT_NEAR(M(e, i), 0, zero) << "member " << e << ", end force " << i;
    for (int e : {1, 2, 3, 4, 5, 6}) {
        const double qq = e == 2 || e == 5 ? 0 : q, taglio = (M(e, 3) + M(e, 6)) / L;
        EXPECT_NEAR(M(e, 2), taglio - qq * L / 2, 1e-9 * std::abs(q) * L) << "member " << e;
        EXPECT_NEAR(M(e, 5), -taglio - qq * L / 2, 1e-9 * std::abs(q) * L) << "member " << e;
        EXPECT_NEAR(M(e, 1), P, 1e-12 * P) << "member " << e;
        EXPECT_NEAR(M(e, 4), -P, 1e-12 * P) << "member " << e;
    }
    EXPECT_NEAR(M(7, 2), -q * L, 1e-9 * std::abs(q) * L);
    EXPECT_NEAR(M(8, 5), -q * L, 1e-9 * std::abs(q) * L);
    // The supports take them: the fixed node of member 1 its moment.
    EXPECT_NEAR(Reazione(nodi[0], 2, 1), M(1, 3), tolF);
    EXPECT_NEAR(Reazione(nodi[0], 1, 1), M(1, 2), 1e-9 * std::abs(q) * L);
    EXPECT_NEAR(Reazione(nodi[11], 2, 1), M(6, 6), tolF);
}

// The same members with their ends exchanged (the element reversed, its
// releases, loads and gradients with it): the same physical answer, the
// start's end forces now the end's, the node rotations unchanged.
TEST_F(SecondoOrdineSvincoli, ReversedMembersGiveTheSameAnswer) {
    Apri();
    if (HasFatalFailure()) return;
    SecondoOrdine();
    if (HasFatalFailure()) return;
    double prima[8][6], rotazioni[16];
    for (int e = 1; e <= 8; ++e)
        for (int i = 1; i <= 6; ++i) prima[e - 1][i - 1] = M(e, i);
    for (int n = 1; n <= 16; ++n) rotazioni[n - 1] = Rotazione(n);
    for (const auto& e : elementi) e->ReverseElemento();
    SecondoOrdine();
    if (HasFatalFailure()) return;
    const double tolF = 1e-9 * EJ * kappa, tolR = 1e-9 * std::abs(q) * L * L * L / EJ;
    // Axial forces and shears change ends and sign, moments change ends.
    const int da[6] = {4, 5, 6, 1, 2, 3};
    const double segno[6] = {-1, -1, 1, -1, -1, 1};
    for (int e = 1; e <= 8; ++e)
        for (int i = 1; i <= 6; ++i)
            EXPECT_NEAR(M(e, i), segno[i - 1] * prima[e - 1][da[i - 1] - 1], i == 1 || i == 4 ? 1e-12 * P : tolF)
                << "member " << e << ", end force " << i;
    for (int n = 1; n <= 16; ++n) EXPECT_NEAR(Rotazione(n), rotazioni[n - 1], tolR) << "node " << n;
}

} // namespace
} // namespace brumak::test
