// Linear statics of random small frames against a solver written here from
// beam theory alone: inclined beams and trusses, nodal loads and masses
// under the load case's acceleration, linearly varying span loads in global
// axes, face temperatures, imposed support displacements, end releases and
// end springs, now and then a member made rigid by large numbers. Each
// released or sprung end is a freedom of its own joined to the node by its
// spring (none for a release) and condensed out, and the fixed-end forces
// are the consistent loads of the cubic beam integrated by Gauss, so no
// closed form of the program is reused. Two rules are taken as the program
// defines them: a member with releases or springs shares its axial load
// between its ends through the axial springs in series, a rigid end counting
// as 1e5 EA / L; a member that carries no shear and turns on a spring at one
// end counts its other end's rigid rotation as a spring 1e5 times 4 EJ / L.
// Compared: every displacement, the end forces, the support
// reactions and N, T, M at points along each member.

#include "ModelloAnalisi.h"

#include "common/Gdl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace brumak::test {
namespace {


struct PropRif {
    double E, A, J, rho, alfa;
    bool truss;
};
struct NodoRif {
    double x, y;
    int vinc[3];     // 1 restrained
    double dist[3];  // imposed displacement of a restrained freedom
    double mx, my;   // kg
};
struct AstaRif {
    int i, j, prop;
    double rel[6]; // -1 rigid, 0 released, > 0 spring
};
struct CasoRif {
    std::vector<std::array<double, 3>> F; // per node
    std::vector<std::array<double, 4>> q; // per element, global X1 X2 Y1 Y2
    std::vector<std::array<double, 2>> T; // per element, faces 1 and 2
    double ax = 0, ay = 0;
};
struct TelaioRif {
    std::vector<PropRif> prop;
    std::vector<NodoRif> nodi;
    std::vector<AstaRif> aste;
    std::vector<CasoRif> casi;
    double h = 0.3; // section height of every property
};

// Results of one case, in the precision R.
template <class R>
struct SoluzioneRif {
    std::vector<R> d;                    // 3 per node
    std::vector<std::array<R, 6>> forze; // end forces per element, local
    std::vector<std::array<R, 3>> reaz;  // per node
};

// Gauss points and weights on [0, 1] (exact to degree 9).
constexpr int nGauss = 5;
const long double gx[nGauss] = {0.04691007703066800360L, 0.23076534494715845448L, 0.5L, 0.76923465505284154552L,
                      0.95308992296933199640L};
const long double gw[nGauss] = {0.11846344252809454376L, 0.23931433524968323402L, 0.28444444444444444444L,
                      0.23931433524968323402L, 0.11846344252809454376L};

// Solves A x = b (n x n, row-major) by Gauss with partial pivoting; false
// when a pivot is negligible against the largest diagonal term.
template <class R>
bool Risolvi(std::vector<R> A, std::vector<R>& b, int n) {
    R dmax = 0;
    for (int i = 0; i < n; ++i) dmax = std::max(dmax, std::fabs(A[i * n + i]));
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(A[i * n + k]) > std::fabs(A[p * n + k])) p = i;
        if (!(std::fabs(A[p * n + k]) > 1e-11L * dmax)) return false;
        if (p != k) {
            for (int j = 0; j < n; ++j) std::swap(A[k * n + j], A[p * n + j]);
            std::swap(b[k], b[p]);
        }
        for (int i = k + 1; i < n; ++i) {
            const R f = A[i * n + k] / A[k * n + k];
            if (f == 0) continue;
            for (int j = k; j < n; ++j) A[i * n + j] -= f * A[k * n + j];
            b[i] -= f * b[k];
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        R s = b[k];
        for (int j = k + 1; j < n; ++j) s -= A[k * n + j] * b[j];
        b[k] = s / A[k * n + k];
    }
    return true;
}

// The element of the reference: its stiffness and fixed-end forces in local
// axes with the released and sprung ends condensed out.
template <class R>
struct ElementoRif {
    R L, c, s;
    R K[6][6];
    R f[6];
};

bool Rigido(double codice) { return codice == -1; }

template <class R>
ElementoRif<R> Condensa(const TelaioRif& t, const AstaRif& a, const CasoRif& caso, int ie, bool termicaSingola) {
    ElementoRif<R> el{};
    const auto& n1 = t.nodi[a.i - 1];
    const auto& n2 = t.nodi[a.j - 1];
    const PropRif& p = t.prop[a.prop - 1];
    const R dx = R(n2.x) - n1.x, dy = R(n2.y) - n1.y;
    const R L = std::sqrt(dx * dx + dy * dy), c = dx / L, s = dy / L;
    el.L = L;
    el.c = c;
    el.s = s;
    const R EA = R(p.E) * p.A, EJ = R(p.E) * p.J;

    // Local load at the ends, mass times acceleration included.
    const auto& q = caso.q[ie];
    const R mx = R(p.A) * p.rho * caso.ax, my = R(p.A) * p.rho * caso.ay;
    const R X1 = q[0] + mx, X2 = q[1] + mx, Y1 = q[2] + my, Y2 = q[3] + my;
    const R p1 = c * X1 + s * Y1, p2 = c * X2 + s * Y2;
    const R q1 = c * Y1 - s * X1, q2 = c * Y2 - s * X2;
    const R T1 = caso.T[ie][0], T2 = caso.T[ie][1];
    R eps = R(p.alfa) * (T1 + T2) / 2;
    R kappa = R(p.alfa) * (T1 - T2) / R(float(t.h)); // v'' = -kappa when free
    if (termicaSingola) { // the program keeps both in single precision
        eps = R(float(eps));
        kappa = R(float(kappa));
    }

    // Beam between its own ends: stiffness and the forces of fixed ends,
    // -integral of N_i times the load, the thermal strains as initial strains.
    R K0[6][6] = {};
    R f0[6] = {};
    K0[0][0] = K0[3][3] = EA / L;
    K0[0][3] = K0[3][0] = -EA / L;
    for (int g = 0; g < nGauss; ++g) {
        const R xi = gx[g], w = gw[g] * L;
        const R pa = p1 + (p2 - p1) * xi, qt = q1 + (q2 - q1) * xi;
        f0[0] -= w * (1 - xi) * pa;
        f0[3] -= w * xi * pa;
        if (p.truss) {
            f0[1] -= w * (1 - xi) * qt;
            f0[4] -= w * xi * qt;
        } else {
            const R N2 = 1 - 3 * xi * xi + 2 * xi * xi * xi, N3 = L * (xi - 2 * xi * xi + xi * xi * xi);
            const R N5 = 3 * xi * xi - 2 * xi * xi * xi, N6 = L * (-xi * xi + xi * xi * xi);
            f0[1] -= w * N2 * qt;
            f0[2] -= w * N3 * qt;
            f0[4] -= w * N5 * qt;
            f0[5] -= w * N6 * qt;
        }
    }
    f0[0] += EA * eps;
    f0[3] -= EA * eps;
    if (!p.truss) {
        const R k12 = 12 * EJ / (L * L * L), k6 = 6 * EJ / (L * L), k4 = 4 * EJ / L, k2 = 2 * EJ / L;
        const R B[4][4] = {{k12, k6, -k12, k6}, {k6, k4, -k6, k2}, {-k12, -k6, k12, -k6}, {k6, k2, -k6, k4}};
        const int idx[4] = {1, 2, 4, 5};
        for (int r = 0; r < 4; ++r)
            for (int cc = 0; cc < 4; ++cc) K0[idx[r]][idx[cc]] = B[r][cc];
        // Initial curvature -kappa: f0 = -integral of N'' EJ (-kappa).
        f0[2] += -EJ * kappa;
        f0[5] += EJ * kappa;
    }

    // A member that carries no shear and turns on a spring at one end counts
    // its other end's rigid rotation as a spring 1e5 times 4 EJ / L.
    double rel[6];
    std::copy(a.rel, a.rel + 6, rel);
    if (!p.truss && (rel[1] == 0 || rel[4] == 0) && (!Rigido(rel[2]) || !Rigido(rel[5])))
        for (int k : {2, 5})
            if (Rigido(rel[k])) rel[k] = double(4 * EJ / L * 100000);

    // Each non-rigid end gets a freedom of its own; a truss keeps only the
    // axial ones.
    int map[6];
    std::vector<int> interni;
    for (int k = 0; k < 6; ++k) {
        const bool conta = !p.truss || k == 0 || k == 3;
        if (conta && !Rigido(rel[k])) {
            map[k] = 6 + static_cast<int>(interni.size());
            interni.push_back(k);
        } else {
            map[k] = k;
        }
    }
    const int m = static_cast<int>(interni.size()), n = 6 + m;
    std::vector<R> Ka(n * n, 0), fa(n, 0);
    for (int r = 0; r < 6; ++r) {
        fa[map[r]] += f0[r];
        for (int cc = 0; cc < 6; ++cc) Ka[map[r] * n + map[cc]] += K0[r][cc];
    }
    for (int z = 0; z < m; ++z) {
        const int k = interni[z], e = 6 + z;
        const R ks = rel[k];
        Ka[k * n + k] += ks;
        Ka[e * n + e] += ks;
        Ka[k * n + e] -= ks;
        Ka[e * n + k] -= ks;
    }
    // Condensation: Kc = Knn - Kni Kii^-1 Kin, fc = fn - Kni Kii^-1 fi.
    for (int r = 0; r < 6; ++r) {
        el.f[r] = fa[r];
        for (int cc = 0; cc < 6; ++cc) el.K[r][cc] = Ka[r * n + cc];
    }
    if (m > 0) {
        std::vector<R> Kii(m * m);
        for (int r = 0; r < m; ++r)
            for (int cc = 0; cc < m; ++cc) Kii[r * m + cc] = Ka[(6 + r) * n + 6 + cc];
        for (int col = 0; col < 7; ++col) { // columns of Kin, then fi
            std::vector<R> b(m);
            for (int r = 0; r < m; ++r) b[r] = col < 6 ? Ka[(6 + r) * n + col] : fa[6 + r];
            EXPECT_TRUE(Risolvi(Kii, b, m)) << "element " << ie + 1 << " is a mechanism of its own";
            for (int r = 0; r < 6; ++r) {
                R sum = 0;
                for (int z = 0; z < m; ++z) sum += Ka[r * n + 6 + z] * b[z];
                if (col < 6) el.K[r][col] -= sum;
                else el.f[r] -= sum;
            }
        }
    }

    // An element with releases or springs takes its axial fixed-end forces
    // from the axial springs in series with the member, a rigid end counting
    // as a spring 1e5 EA / L and a released one as (EA / L) / 1e5.
    bool svincolato = false;
    for (double r : a.rel) svincolato = svincolato || !Rigido(r);
    if (svincolato) {
        const R a0 = EA / L, b0 = a0 * 100000, c0 = 1 / b0;
        auto limita = [&](double v) { return v == -1 ? b0 : (R(v) < c0 ? c0 : R(v)); };
        const R k1 = limita(a.rel[0]), k2 = limita(a.rel[3]);
        const R fl = L / EA + 1 / k1 + 1 / k2, P = L * (p1 + p2) / 2;
        const R u0 = L * L * (p1 / 3 + p2 / 6) / EA + P / k2 - L * eps;
        el.f[0] = -u0 / fl;
        el.f[3] = -P - el.f[0];
    }
    return el;
}

// T: local to global, both ends.
template <class R>
void AGlobale(const ElementoRif<R>& el, const R loc[6], R glob[6]) {
    for (int e = 0; e < 2; ++e) {
        glob[3 * e] = el.c * loc[3 * e] - el.s * loc[3 * e + 1];
        glob[3 * e + 1] = el.s * loc[3 * e] + el.c * loc[3 * e + 1];
        glob[3 * e + 2] = loc[3 * e + 2];
    }
}
template <class R>
void ALocale(const ElementoRif<R>& el, const R glob[6], R loc[6]) {
    for (int e = 0; e < 2; ++e) {
        loc[3 * e] = el.c * glob[3 * e] + el.s * glob[3 * e + 1];
        loc[3 * e + 1] = -el.s * glob[3 * e] + el.c * glob[3 * e + 1];
        loc[3 * e + 2] = glob[3 * e + 2];
    }
}

template <class R>
bool RisolviRif(const TelaioRif& t, int k, SoluzioneRif<R>& sol, bool termicaSingola = false) {
    const CasoRif& caso = t.casi[k];
    const int nn = static_cast<int>(t.nodi.size()), n = 3 * nn;
    std::vector<ElementoRif<R>> el;
    for (std::size_t ie = 0; ie < t.aste.size(); ++ie)
        el.push_back(Condensa<R>(t, t.aste[ie], caso, static_cast<int>(ie), termicaSingola));

    std::vector<R> K(n * n, 0), F(n, 0);
    for (int i = 0; i < nn; ++i) {
        F[3 * i] = caso.F[i][0] + R(t.nodi[i].mx) * caso.ax;
        F[3 * i + 1] = caso.F[i][1] + R(t.nodi[i].my) * caso.ay;
        F[3 * i + 2] = caso.F[i][2];
    }
    std::vector<bool> trave(nn, false);
    for (std::size_t ie = 0; ie < t.aste.size(); ++ie) {
        const auto& a = t.aste[ie];
        if (!t.prop[a.prop - 1].truss) trave[a.i - 1] = trave[a.j - 1] = true;
        const int g[6] = {3 * (a.i - 1), 3 * (a.i - 1) + 1, 3 * (a.i - 1) + 2,
                          3 * (a.j - 1), 3 * (a.j - 1) + 1, 3 * (a.j - 1) + 2};
        // K_global = T K T', by columns.
        R KT[6][6];
        for (int col = 0; col < 6; ++col) {
            R e[6] = {}, le[6], kl[6], kg[6];
            e[col] = 1;
            ALocale(el[ie], e, le);
            for (int r = 0; r < 6; ++r) {
                kl[r] = 0;
                for (int z = 0; z < 6; ++z) kl[r] += el[ie].K[r][z] * le[z];
            }
            AGlobale(el[ie], kl, kg);
            for (int r = 0; r < 6; ++r) KT[r][col] = kg[r];
        }
        R fg[6];
        AGlobale(el[ie], el[ie].f, fg);
        for (int r = 0; r < 6; ++r) {
            F[g[r]] -= fg[r];
            for (int col = 0; col < 6; ++col) K[g[r] * n + g[col]] += KT[r][col];
        }
    }
    std::vector<bool> vinc(n, false);
    std::vector<R> d(n, 0);
    for (int i = 0; i < nn; ++i)
        for (int z = 0; z < 3; ++z) {
            vinc[3 * i + z] = t.nodi[i].vinc[z] == 1 || (z == 2 && !trave[i]);
            if (t.nodi[i].vinc[z] == 1) d[3 * i + z] = t.nodi[i].dist[z];
        }
    std::vector<int> liberi;
    for (int i = 0; i < n; ++i)
        if (!vinc[i]) liberi.push_back(i);
    const int nl = static_cast<int>(liberi.size());
    std::vector<R> Kff(nl * nl), b(nl);
    for (int r = 0; r < nl; ++r) {
        b[r] = F[liberi[r]];
        for (int j = 0; j < n; ++j)
            if (vinc[j]) b[r] -= K[liberi[r] * n + j] * d[j];
        for (int col = 0; col < nl; ++col) Kff[r * nl + col] = K[liberi[r] * n + liberi[col]];
    }
    if (!Risolvi(Kff, b, nl)) return false;
    for (int r = 0; r < nl; ++r) d[liberi[r]] = b[r];

    sol.d = d;
    sol.forze.assign(t.aste.size(), {});
    sol.reaz.assign(nn, {});
    for (int i = 0; i < nn; ++i)
        for (int z = 0; z < 3; ++z) sol.reaz[i][z] = -R(caso.F[i][z]);
    for (std::size_t ie = 0; ie < t.aste.size(); ++ie) {
        const auto& a = t.aste[ie];
        const int g[6] = {3 * (a.i - 1), 3 * (a.i - 1) + 1, 3 * (a.i - 1) + 2,
                          3 * (a.j - 1), 3 * (a.j - 1) + 1, 3 * (a.j - 1) + 2};
        R dg[6], dl[6], fg[6];
        for (int r = 0; r < 6; ++r) dg[r] = d[g[r]];
        ALocale(el[ie], dg, dl);
        for (int r = 0; r < 6; ++r) {
            R v = el[ie].f[r];
            for (int z = 0; z < 6; ++z) v += el[ie].K[r][z] * dl[z];
            sol.forze[ie][r] = v;
        }
        AGlobale(el[ie], sol.forze[ie].data(), fg);
        for (int r = 0; r < 6; ++r) sol.reaz[g[r] / 3][g[r] % 3] += fg[r];
    }
    return true;
}

// N, T, M at x from the end forces and the local load on [0, x]: the axial
// force with tension positive, the shear V1 plus the transverse load, the
// moment M1 - V1 x less the moment of the load about x.
template <class R>
std::array<R, 3> AzioniInterne(const TelaioRif& t, int k, int ie, const std::array<R, 6>& f, R x) {
    const auto& a = t.aste[ie];
    const auto& n1 = t.nodi[a.i - 1];
    const auto& n2 = t.nodi[a.j - 1];
    const PropRif& p = t.prop[a.prop - 1];
    const CasoRif& caso = t.casi[k];
    const R dx = R(n2.x) - n1.x, dy = R(n2.y) - n1.y;
    const R L = std::sqrt(dx * dx + dy * dy), c = dx / L, s = dy / L;
    const auto& q = caso.q[ie];
    const R mx = R(p.A) * p.rho * caso.ax, my = R(p.A) * p.rho * caso.ay;
    const R X1 = q[0] + mx, X2 = q[1] + mx, Y1 = q[2] + my, Y2 = q[3] + my;
    const R p1 = c * X1 + s * Y1, p2 = c * X2 + s * Y2, q1 = c * Y1 - s * X1, q2 = c * Y2 - s * X2;
    R P = 0, Q = 0, MQ = 0;
    for (int g = 0; g < nGauss; ++g) {
        const R sx = gx[g] * x, w = gw[g] * x;
        P += w * (p1 + (p2 - p1) * sx / L);
        const R qt = q1 + (q2 - q1) * sx / L;
        Q += w * qt;
        MQ += w * qt * (x - sx);
    }
    return {-(f[0] + P), f[1] + Q, f[2] - f[1] * x - MQ};
}

// A random frame: 3 to 7 nodes, a chain through all of them and a few more
// members, 1 to 3 supports, beams and trusses, now and then a member whose
// section is 1e4 ... 1e8 times the others'.
TelaioRif TelaioCasuale(std::mt19937& rng) {
    std::uniform_real_distribution<double> U(0, 1);
    auto tra = [&](double a, double b) { return a + (b - a) * U(rng); };
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    TelaioRif t;
    t.prop.push_back({210e9, tra(2e-3, 2e-2), tra(5e-6, 2e-4), 7850, 1.2e-5, false});
    t.prop.push_back({30e9, tra(0.04, 0.2), tra(2e-4, 3e-3), 2500, 1e-5, false});
    t.prop.push_back({210e9, tra(5e-4, 5e-3), 1e-6, 7850, 1.2e-5, true});
    const double rigido = std::pow(10.0, tra(4, 8));
    t.prop.push_back({210e9 * rigido, tra(2e-3, 2e-2), tra(5e-6, 2e-4), 7850 / rigido, 1.2e-5 / rigido, false});

    const int nn = intero(3, 7);
    while (static_cast<int>(t.nodi.size()) < nn) {
        NodoRif n{std::round(tra(0, 10) * 100) / 100, std::round(tra(0, 8) * 100) / 100, {0, 0, 0}, {0, 0, 0}, 0, 0};
        bool vicino = false;
        for (const auto& m : t.nodi) vicino = vicino || std::hypot(m.x - n.x, m.y - n.y) < 1.5;
        if (vicino) continue;
        if (U(rng) < 0.4) n.mx = tra(0, 2e3);
        if (U(rng) < 0.4) n.my = tra(0, 2e3);
        t.nodi.push_back(n);
    }
    auto aggiungi = [&](int i, int j) {
        for (const auto& a : t.aste)
            if ((a.i == i && a.j == j) || (a.i == j && a.j == i)) return;
        AstaRif a{i, j, 1, {-1, -1, -1, -1, -1, -1}};
        const double u = U(rng);
        a.prop = u < 0.45 ? 1 : u < 0.7 ? 2 : u < 0.88 ? 3 : 4;
        if (a.prop == 4 && std::any_of(t.aste.begin(), t.aste.end(), [](const AstaRif& b) { return b.prop == 4; }))
            a.prop = 1;
        const bool truss = t.prop[a.prop - 1].truss;
        const double EAL = t.prop[a.prop - 1].E * t.prop[a.prop - 1].A;
        if (U(rng) < 0.45) {
            const double dx = t.nodi[j - 1].x - t.nodi[i - 1].x, dy = t.nodi[j - 1].y - t.nodi[i - 1].y;
            const double L = std::hypot(dx, dy), EJ = t.prop[a.prop - 1].E * t.prop[a.prop - 1].J;
            const double kR = tra(0.05, 20) * 4 * EJ / L, kY = tra(0.05, 20) * 12 * EJ / (L * L * L),
                         kX = tra(0.05, 20) * EAL / L;
            switch (intero(0, truss ? 2 : 11)) {
            case 0: a.rel[intero(0, 1) * 3] = kX; break;                       // axial spring
            case 1: a.rel[0] = kX, a.rel[3] = tra(0.05, 20) * EAL / L; break; // both
            case 2: a.rel[2] = 0; break;                                       // hinge at the start
            case 3: a.rel[5] = 0; break;                                       // hinge at the end
            case 4: a.rel[2] = 0, a.rel[5] = 0; break;                         // pinned both ends
            case 5: a.rel[intero(0, 1) * 3 + 2] = kR; break;                   // rotational spring
            case 6: a.rel[2] = kR, a.rel[5] = tra(0.05, 20) * 4 * EJ / L; break;
            case 7: a.rel[intero(0, 1) * 3 + 1] = kY; break;                   // transverse spring
            case 8: a.rel[intero(0, 1) * 3 + 1] = 0; break;                    // sliding end
            case 9: a.rel[intero(0, 1) * 3] = 0; break;                        // axial release
            case 10: a.rel[2] = 0, a.rel[4] = kY; break;  // hinge, transverse spring at the other end
            case 11: {                                    // sliding end turning on a spring
                const int e = intero(0, 1) * 3;
                a.rel[e + 1] = 0, a.rel[e + 2] = kR;
                break;
            }
            }
        }
        t.aste.push_back(a);
    };
    for (int i = 1; i < nn; ++i) {
        if (U(rng) < 0.5) aggiungi(i, i + 1);
        else aggiungi(i + 1, i);
    }
    const int extra = intero(0, nn);
    for (int z = 0; z < extra; ++z) {
        const int i = intero(1, nn), j = intero(1, nn);
        if (i != j) aggiungi(i, j);
    }
    const int nv = intero(1, 3);
    for (int z = 0; z < nv; ++z) {
        auto& n = t.nodi[static_cast<std::size_t>(intero(0, nn - 1))];
        for (int g = 0; g < 3; ++g)
            if (U(rng) < 0.7) n.vinc[g] = 1;
        for (int g = 0; g < 3; ++g)
            if (n.vinc[g] == 1 && U(rng) < 0.3) n.dist[g] = g < 2 ? tra(-5e-3, 5e-3) : tra(-2e-3, 2e-3);
    }

    const int nCasi = 3;
    for (int k = 0; k < nCasi; ++k) {
        CasoRif c;
        c.F.assign(t.nodi.size(), {0, 0, 0});
        c.q.assign(t.aste.size(), {0, 0, 0, 0});
        c.T.assign(t.aste.size(), {0, 0});
        for (auto& f : c.F)
            if (U(rng) < 0.5) f = {tra(-2e4, 2e4), tra(-2e4, 2e4), U(rng) < 0.5 ? tra(-2e4, 2e4) : 0.0};
        for (std::size_t ie = 0; ie < t.aste.size(); ++ie) {
            if (U(rng) < 0.6) {
                auto& q = c.q[ie];
                switch (intero(0, 3)) {
                case 0: q[2] = q[3] = tra(-2e4, 2e4); break; // uniform, vertical
                case 1: q[2] = tra(-2e4, 2e4); break;         // triangular
                case 2: q[0] = q[1] = tra(-1e4, 1e4); break;  // uniform, horizontal
                default:
                    for (auto& v : q) v = tra(-2e4, 2e4); // trapezoidal, both components
                }
            }
            if (U(rng) < 0.3) c.T[ie] = {double(intero(-30, 30)), double(intero(-30, 30))};
        }
        if (U(rng) < 0.5) {
            c.ax = tra(-3, 3);
            c.ay = tra(-10, 0);
        }
        t.casi.push_back(c);
    }
    return t;
}

// The frame as text, for a failure.
std::string Descrivi(const TelaioRif& t) {
    std::ostringstream o;
    o.precision(17);
    for (const auto& p : t.prop) o << "prop E " << p.E << " A " << p.A << " J " << p.J << " truss " << p.truss << "\n";
    for (const auto& n : t.nodi)
        o << "node " << n.x << " " << n.y << " vinc " << n.vinc[0] << n.vinc[1] << n.vinc[2] << " dist " << n.dist[0]
          << " " << n.dist[1] << " " << n.dist[2] << " m " << n.mx << " " << n.my << "\n";
    for (const auto& a : t.aste) {
        o << "element " << a.i << " " << a.j << " prop " << a.prop << " rel";
        for (double r : a.rel) o << " " << r;
        o << "\n";
    }
    for (const auto& c : t.casi) {
        o << "case acc " << c.ax << " " << c.ay << "\n";
        for (std::size_t i = 0; i < c.F.size(); ++i) o << "  F " << c.F[i][0] << " " << c.F[i][1] << " " << c.F[i][2] << "\n";
        for (std::size_t i = 0; i < c.q.size(); ++i)
            o << "  q " << c.q[i][0] << " " << c.q[i][1] << " " << c.q[i][2] << " " << c.q[i][3] << " T " << c.T[i][0]
              << " " << c.T[i][1] << "\n";
    }
    return o.str();
}

class StaticaCasuale : public ModelloAnalisi {
protected:
    // Builds t in the program's model.
    static std::vector<ElementoPtr> Costruisci(const TelaioRif& t) {
        Azzera();
        Stato().SolutoreInterno = true;
        LoadCases(static_cast<int>(t.casi.size()));
        for (std::size_t ip = 0; ip < t.prop.size(); ++ip) {
            const auto& p = t.prop[ip];
            auto s = Sezione(static_cast<int>(ip) + 1, p.E, p.A, p.J, p.truss ? 1 : 0);
            s->Density = p.rho;
            s->Alfa = p.alfa;
        }
        for (const auto& n : t.nodi) {
            auto nodo = Nodo(n.x, n.y, n.vinc[0], n.vinc[1], n.vinc[2]);
            nodo->DistorsioneX = n.dist[0];
            nodo->DistorsioneY = n.dist[1];
            nodo->DistorsioneR = n.dist[2];
            nodo->MassX = n.mx;
            nodo->MassY = n.my;
        }
        std::vector<ElementoPtr> el;
        for (const auto& a : t.aste) {
            auto e = Elemento_(a.i, a.j, a.prop);
            Vettore<double> r(1, 6);
            for (int z = 0; z < 6; ++z) r(z + 1) = a.rel[z];
            e->EndRel(r);
            el.push_back(e);
        }
        for (std::size_t k = 0; k < t.casi.size(); ++k) {
            const auto& c = t.casi[k];
            const int kc = static_cast<int>(k) + 1;
            Stato().AccLoadCases(kc, 1) = c.ax;
            Stato().AccLoadCases(kc, 2) = c.ay;
            for (std::size_t i = 0; i < t.nodi.size(); ++i)
                Carico(ListaNodi().Item(static_cast<int>(i) + 1), kc, c.F[i][0], c.F[i][1], c.F[i][2]);
            for (std::size_t ie = 0; ie < t.aste.size(); ++ie) {
                if (c.q[ie] == std::array<double, 4>{0, 0, 0, 0} && c.T[ie] == std::array<double, 2>{0, 0}) continue;
                auto& car = el[ie]->Carico(kc);
                for (int z = 0; z < 4; ++z) car.qEle(z + 1, c.q[ie][z]);
                car.Temperatura(1, c.T[ie][0]);
                car.Temperatura(2, c.T[ie][1]);
            }
        }
        return el;
    }
};

// Tolerances: 1e-6 of the largest value of the kind (moments and rotations
// weighed with a 10 m lever), widened where double precision cannot do
// better: ten times what the same reference misses by when run in double
// (also on the frame moved by an ulp) or with the thermal strain and
// curvature in single precision, and
// for a member made rigid by large numbers that moves as a body the forces
// of the order of eps times its stiffness times the displacement that its
// matrix, rounded to double, leaves.
TEST_F(StaticaCasuale, RandomFramesMatchAnIndependentSolver) {
    using LD = long double;
    std::mt19937 rng(20261215);
    int risolti = 0, tentativi = 0;
    const int quanti = 300;
    while (risolti < quanti && tentativi < 10 * quanti) {
        ++tentativi;
        const TelaioRif t = TelaioCasuale(rng);
        std::vector<SoluzioneRif<LD>> rif(t.casi.size());
        std::vector<SoluzioneRif<double>> rifD(t.casi.size());
        std::vector<SoluzioneRif<LD>> rifS(t.casi.size());
        std::vector<SoluzioneRif<double>> rifP(t.casi.size());
        // The frame with its coordinates and sections moved by an ulp.
        TelaioRif tP = t;
        for (auto& n : tP.nodi) n.x = std::nextafter(n.x, 1e3), n.y = std::nextafter(n.y, -1e3);
        for (auto& p : tP.prop) p.E = std::nextafter(p.E, 0.0), p.J = std::nextafter(p.J, 1.0);
        bool ok = true;
        for (std::size_t k = 0; k < t.casi.size() && ok; ++k) {
            const int kk = static_cast<int>(k);
            ok = RisolviRif(t, kk, rif[k]) && RisolviRif(t, kk, rifD[k]) && RisolviRif(t, kk, rifS[k], true) &&
                 RisolviRif(tP, kk, rifP[k]);
        }
        if (!ok) continue; // a mechanism
        ++risolti;
        SCOPED_TRACE(testing::Message() << "frame " << tentativi);
        const auto el = Costruisci(t);
        msg.registro.clear();
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString() << Descrivi(t);

        double kRigido = 0;
        for (const auto& a : t.aste) {
            const auto& p = t.prop[a.prop - 1];
            const double L = std::hypot(t.nodi[a.j - 1].x - t.nodi[a.i - 1].x, t.nodi[a.j - 1].y - t.nodi[a.i - 1].y);
            kRigido = std::max({kRigido, p.E * p.A / L, 12 * p.E * p.J / (L * L * L)});
        }
        const int nn = static_cast<int>(t.nodi.size());
        for (std::size_t k = 0; k < t.casi.size(); ++k) {
            const int kc = static_cast<int>(k) + 1;
            SCOPED_TRACE(testing::Message() << "case " << kc);
            const auto& s = rif[k];
            const auto& sD = rifD[k];
            const auto& sS = rifS[k];
            const auto& sP = rifP[k];
            // Largest value and largest miss of the double run, per kind.
            LD dScala = 0, fScala = 0, dMiss = 0, fMiss = 0;
            for (int g = 0; g < 3 * nn; ++g) {
                const LD w = g % 3 == 2 ? 10 : 1;
                dScala = std::max(dScala, w * std::fabs(s.d[g]));
                dMiss = std::max({dMiss, w * std::fabs(s.d[g] - sD.d[g]), w * std::fabs(s.d[g] - sS.d[g]),
                                  w * std::fabs(s.d[g] - sP.d[g])});
            }
            for (int i = 0; i < nn; ++i)
                for (int z = 0; z < 3; ++z) {
                    const LD w = z == 2 ? 10 : 1;
                    fScala = std::max(fScala, std::fabs(s.reaz[i][z]) / w);
                    fMiss = std::max({fMiss, std::fabs(s.reaz[i][z] - sD.reaz[i][z]) / w,
                                      std::fabs(s.reaz[i][z] - sS.reaz[i][z]) / w,
                                      std::fabs(s.reaz[i][z] - sP.reaz[i][z]) / w});
                }
            for (std::size_t ie = 0; ie < s.forze.size(); ++ie)
                for (int z = 0; z < 6; ++z) {
                    const LD w = z % 3 == 2 ? 10 : 1;
                    fScala = std::max(fScala, std::fabs(s.forze[ie][z]) / w);
                    fMiss = std::max({fMiss, std::fabs(s.forze[ie][z] - sD.forze[ie][z]) / w,
                                      std::fabs(s.forze[ie][z] - sS.forze[ie][z]) / w,
                                      std::fabs(s.forze[ie][z] - sP.forze[ie][z]) / w});
                }
            const double arrot = 2.2e-16 * kRigido * double(dScala);
            const double tolF = double(1e-6L * fScala + 10 * fMiss) + 20 * arrot + 1e-6;
            const double tolD =
                double(1e-6L * dScala + 10 * dMiss) + 200 * arrot / double(fScala + 1) * double(dScala) + 1e-12;
            for (int g = 1; g <= 3 * nn; ++g)
                EXPECT_NEAR(Spost(g, kc), double(s.d[g - 1]), g % 3 == 0 ? tolD / 10 : tolD) << "freedom " << g;
            for (int i = 0; i < nn; ++i)
                for (int z = 0; z < 3; ++z)
                    EXPECT_NEAR(Reazione(ListaNodi().Item(i + 1), z, kc), double(s.reaz[i][z]), z == 2 ? 10 * tolF : tolF)
                        << "reaction " << z << " of node " << i + 1;
            for (std::size_t ie = 0; ie < t.aste.size(); ++ie) {
                for (int z = 0; z < 6; ++z)
                    EXPECT_NEAR(Forza(el[ie], z + 1, kc), double(s.forze[ie][z]), z % 3 == 2 ? 10 * tolF : tolF)
                        << "end force " << z + 1 << " of element " << ie + 1;
                GuardiaCasi g;
                Stato().iResultsCase = Stato().iLoadCase = kc;
                const LD L = std::hypot(LD(t.nodi[t.aste[ie].j - 1].x) - t.nodi[t.aste[ie].i - 1].x,
                                        LD(t.nodi[t.aste[ie].j - 1].y) - t.nodi[t.aste[ie].i - 1].y);
                for (LD frazione : {0.0L, 0.3L, 0.55L, 1.0L}) {
                    const LD x = frazione * L;
                    const auto a = AzioniInterne(t, static_cast<int>(k), static_cast<int>(ie), s.forze[ie], x);
                    double secondo = 0;
                    EXPECT_NEAR(el[ie]->AzIntX(double(x), "N", secondo), double(a[0]), tolF)
                        << "N of element " << ie + 1 << " at " << double(frazione);
                    EXPECT_NEAR(el[ie]->AzIntX(double(x), "T", secondo), double(a[1]), tolF)
                        << "T of element " << ie + 1 << " at " << double(frazione);
                    EXPECT_NEAR(el[ie]->AzIntX(double(x), "M", secondo), double(a[2]), 10 * tolF)
                        << "M of element " << ie + 1 << " at " << double(frazione);
                }
            }
        }
        if (HasFailure()) {
            ADD_FAILURE() << Descrivi(t);
            break; // the first frame that disagrees is enough
        }
    }
    EXPECT_EQ(risolti, quanti);
}

} // namespace
} // namespace brumak::test
