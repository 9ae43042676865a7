// Second-order statics and the frequencies with the geometric stiffness of a
// load case, on random small frames, against a route worked out here in
// long double from beam theory: inclined beams and trusses, beams with
// hinged or sprung ends or an end sliding across them, two load cases,
// either of them giving the axial forces (compression or tension), span
// loads varying linearly on every beam and gradients across their depth,
// now and then a member made stiff by large numbers. The chosen case is
// scaled to a fraction of its first buckling load.
//
// The reference: the cubic beam's K and consistent geometric matrix
// G = N / (30 L) [36, 3L, ...] (N / L on a truss's transverse freedoms), N
// the start axial force of the linear static solve of the chosen case. A
// hinged or sprung end is a rotation of its own joined to the node by its
// spring, a sliding end a translation of its own joined by nothing; they
// are condensed out, and of the condensed K - G and of the condensed
// fixed-end forces only the parts linear in N are kept, the first term of
// the beam-column series the program keeps. The fixed-end forces of the
// member held at its own freedoms are the textbook ones with their
// increments -N int v0' phi' dx (v0 the held member's deflection, phi the
// cubic shapes). Rules taken as the program defines them: a hinge is a
// spring 1 / (1e5 * 4 EJ / L); the end forces are (K - G') d plus the
// fixed-end forces, G' with its row 2 replaced by 2 G(2,3) / L and its
// negative, the shear across the turned chord.
#include "AnalisiSuFile.h"
#include "TelaioEsteso.h"
#include "common/FormatoNumeri.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <vector>

namespace brumak::test {
namespace {

using esteso::Quadrata;
constexpr double E = 210e9;

struct NodoC {
    double x = 0, y = 0;
    int Dx = 0, Dy = 0, r = 0;
    double mx = 0, my = 0;
};
struct AstaC {
    int i = 0, j = 0; // nodes, from 0
    bool truss = false;
    double A = 0, J = 0;
    double rel3 = -1, rel6 = -1; // -1 rigid, 0 hinge, > 0 rotation spring
    double rel2 = -1, rel5 = -1; // -1 rigid, 0 the end slides across the member, > 0 transverse spring
};
// A span load varying linearly, in global axes, and face temperatures +T, -T.
struct CampataC {
    double qx1 = 0, qx2 = 0, qy1 = 0, qy2 = 0;
    float T = 0;
};
struct CasoC {
    std::vector<std::array<double, 3>> F; // per node
    std::vector<CampataC> q;              // per member (none: no span loads)
};
constexpr double Alfa = 1.2e-5;
struct TelaioC {
    std::vector<NodoC> nodi;
    std::vector<AstaC> aste;
    CasoC casi[2];
    int scelto = 1;       // the case of the axial forces
    float q = 1;          // the amplification of G in the second order
    double rigido = 1;    // how much stiffer one member is than the rest
    double rapporto = 0;  // the chosen case's first buckling factor, 0 if none
};

template <class R>
using M6 = std::array<std::array<R, 6>, 6>;

// One member in local axes: K, G for N = 1, the geometry.
template <class R>
struct Locale {
    R L = 0, c = 0, s = 0, EJ = 0;
    M6<R> K{}, G1{};
    bool svincoli = false;
    // The member's own freedoms (n - 6 of them) before their condensation:
    // its bending freedoms v1, t1, v2, t2 sit at q[] of the full K and G.
    int n = 6, q[4] = {1, 2, 4, 5};
    R Kp[10][10] = {}, Gp[10][10] = {};
    R kappa = 0; // of the case being formed
};

// Kii^-1 applied to the columns of Kin (A) and, when asked, to a vector b
// of the own freedoms, by Gauss-Jordan on at most 4 x 4.
template <class R>
void Proprie(const Locale<R>& m, R (&A)[4][6], R* b) {
    const int ni = m.n - 6;
    R M[4][11] = {};
    for (int i = 0; i < ni; ++i) {
        for (int j = 0; j < ni; ++j) M[i][j] = m.Kp[6 + i][6 + j];
        for (int j = 0; j < 6; ++j) M[i][ni + j] = m.Kp[6 + i][j];
        if (b) M[i][ni + 6] = b[i];
    }
    for (int c = 0; c < ni; ++c) {
        int p = c;
        for (int i = c + 1; i < ni; ++i)
            if (std::abs(M[i][c]) > std::abs(M[p][c])) p = i;
        for (int j = 0; j < ni + 7; ++j) std::swap(M[c][j], M[p][j]);
        for (int i = 0; i < ni; ++i) {
            if (i == c) continue;
            const R f = M[i][c] / M[c][c];
            for (int j = c; j < ni + 7; ++j) M[i][j] -= f * M[c][j];
        }
    }
    for (int i = 0; i < ni; ++i) {
        for (int j = 0; j < 6; ++j) A[i][j] = M[i][ni + j] / M[i][i];
        if (b) b[i] = M[i][ni + 6] / M[i][i];
    }
}

template <class R>
Locale<R> Membro(const TelaioC& t, const AstaC& a) {
    Locale<R> m;
    const auto& n1 = t.nodi[static_cast<std::size_t>(a.i)];
    const auto& n2 = t.nodi[static_cast<std::size_t>(a.j)];
    const R dx = R(n2.x) - n1.x, dy = R(n2.y) - n1.y;
    const R L = std::sqrt(dx * dx + dy * dy);
    m.L = L;
    m.c = dx / L;
    m.s = dy / L;
    const R EA = R(E) * a.A, EJ = R(E) * a.J;
    m.EJ = EJ;
    // Freedoms u1 v1 t1 u2 v2 t2, then the member's own end rotations.
    R K[10][10] = {}, G[10][10] = {};
    K[0][0] = K[3][3] = EA / L;
    K[0][3] = K[3][0] = -EA / L;
    if (a.truss) {
        G[1][1] = G[4][4] = 1 / L;
        G[1][4] = G[4][1] = -1 / L;
    } else {
        int t1 = 2, t2 = 5, v1 = 1, v2 = 4, n = 6;
        // A sliding end is a translation of the member's own with nothing
        // across, a transverse spring one joined by it; a hinge or spring a
        // rotation of its own joined by its spring. Beside a slide the program bounds a rigid rotation too
        // (1e5 * 4 EJ / L) when the other one is sprung.
        const bool scorre = a.rel2 == 0 || a.rel5 == 0;
        const bool molle = scorre && (a.rel3 != -1 || a.rel6 != -1);
        const bool s1 = a.rel3 != -1 || molle, s2 = a.rel6 != -1 || molle;
        if (a.rel2 != -1) v1 = n++;
        if (a.rel5 != -1) v2 = n++;
        if (s1) t1 = n++;
        if (s2) t2 = n++;
        const int q[4] = {v1, t1, v2, t2};
        for (int i = 0; i < 4; ++i) m.q[i] = q[i];
        m.n = n;
        const R kb[4][4] = {{12 * EJ / (L * L * L), 6 * EJ / (L * L), -12 * EJ / (L * L * L), 6 * EJ / (L * L)},
                            {6 * EJ / (L * L), 4 * EJ / L, -6 * EJ / (L * L), 2 * EJ / L},
                            {-12 * EJ / (L * L * L), -6 * EJ / (L * L), 12 * EJ / (L * L * L), -6 * EJ / (L * L)},
                            {6 * EJ / (L * L), 2 * EJ / L, -6 * EJ / (L * L), 4 * EJ / L}};
        const R gb[4][4] = {{36, 3 * L, -36, 3 * L},
                            {3 * L, 4 * L * L, -3 * L, -L * L},
                            {-36, -3 * L, 36, -3 * L},
                            {3 * L, -L * L, -3 * L, 4 * L * L}};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                K[q[i]][q[j]] += kb[i][j];
                G[q[i]][q[j]] += gb[i][j] / (30 * L);
            }
        auto molla = [&](int nodo, int proprio, double codice) {
            const R k = codice == -1 ? R(1e5) * 4 * EJ / L : codice == 0 ? 1 / (R(1e5) * 4 * EJ / L) : R(codice);
            K[nodo][nodo] += k;
            K[proprio][proprio] += k;
            K[nodo][proprio] -= k;
            K[proprio][nodo] -= k;
        };
        if (s1) molla(2, t1, a.rel3);
        if (s2) molla(5, t2, a.rel6);
        auto traslazione = [&](int nodo, int proprio, double k) {
            K[nodo][nodo] += k;
            K[proprio][proprio] += k;
            K[nodo][proprio] -= k;
            K[proprio][nodo] -= k;
        };
        if (a.rel2 > 0) traslazione(1, v1, a.rel2);
        if (a.rel5 > 0) traslazione(4, v2, a.rel5);
        m.svincoli = n > 6;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                m.Kp[i][j] = K[i][j];
                m.Gp[i][j] = G[i][j];
            }
        // Condensation of the own freedoms: Kc = Knn - Kni A, A = Kii^-1 Kin;
        // G's part linear in N: Gnn - Gni A - A^T Gin + A^T Gii A.
        const int ni = n - 6;
        if (ni > 0) {
            R A[4][6] = {}, Gii[4][4] = {};
            Proprie<R>(m, A, nullptr);
            for (int i = 0; i < ni; ++i)
                for (int j = 0; j < ni; ++j) Gii[i][j] = G[6 + i][6 + j];
            R Kc[6][6], Gc[6][6];
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) {
                    R k = K[i][j], g = G[i][j];
                    for (int p = 0; p < ni; ++p) {
                        k -= K[i][6 + p] * A[p][j];
                        g -= G[i][6 + p] * A[p][j] + A[p][i] * G[6 + p][j];
                        for (int r = 0; r < ni; ++r) g += A[p][i] * Gii[p][r] * A[r][j];
                    }
                    Kc[i][j] = k;
                    Gc[i][j] = g;
                }
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) {
                    K[i][j] = Kc[i][j];
                    G[i][j] = Gc[i][j];
                }
        }
    }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            m.K[i][j] = K[i][j];
            m.G1[i][j] = G[i][j];
        }
    return m;
}

// The curvature the program takes of faces at +T and -T on the 0.3 m deep
// section of the tests' properties: in double, of the decimals the file
// writes of the singles it keeps.
double Curvatura(float T) {
    const double h = SingoloComeDigitato(static_cast<float>(0.15 - (-0.15)));
    return Alfa * (SingoloComeDigitato(T) - SingoloComeDigitato(-T)) / h;
}

// Fixed-end forces in local axes of a span load of member m, to first order
// in the compression N (0 outside the chosen case). The member held at its
// own freedoms first: the textbook reactions of a load varying linearly
// (and EJ kappa of the gradient), and their increments -N int v0' phi_i' dx
// over the deflection v0 of the held member and the cubic shapes phi_i of
// its bending freedoms (4 Gauss points: exact). Then its own freedoms let
// go: R = Rn - A^T Ri, A = (Kii - N Gii)^-1 (Kin - N Gin), kept to first
// order in N.
//
// The program sums the held member's rotations of four terms each and takes
// its shears of the sum of its two end moments: where those terms are large
// against what they sum to (a member in strong tension, loads far apart at
// its ends) it keeps fewer digits than the fixed-end forces hold. The
// perturbed reference moves each end moment's increment by the rounding of
// its terms, d1 and d2 (within +-a), and the shears by their sum over L.
template <class R>
std::array<R, 6> Incastro(const Locale<R>& m, const CampataC& c, R N, R d1 = 0, R d2 = 0) {
    const R L = m.L, EJ = m.EJ;
    const R p1 = m.c * c.qx1 + m.s * c.qy1, p2 = m.c * c.qx2 + m.s * c.qy2;
    const R q1 = m.c * c.qy1 - m.s * c.qx1, q2 = m.c * c.qy2 - m.s * c.qx2;
    const R kappa = Curvatura(c.T);
    R R0[10] = {}, R1[10] = {};
    const R M1 = -L * L * (q1 / 20 + q2 / 30), M2 = L * L * (q1 / 30 + q2 / 20);
    R0[0] = -L * (p1 / 3 + p2 / 6);
    R0[3] = -L * (p1 / 6 + p2 / 3);
    R0[m.q[0]] = -L * (7 * q1 / 20 + 3 * q2 / 20);
    R0[m.q[1]] = M1 - EJ * kappa;
    R0[m.q[2]] = -L * (3 * q1 / 20 + 7 * q2 / 20);
    R0[m.q[3]] = M2 + EJ * kappa;
    // The held member stays straight under the gradient; its slope under
    // the load, from its sagging moment -M1 (1 - x/L) + M2 x/L + the
    // simple-beam one.
    const R RA = -L * (q1 / 3 + q2 / 6);
    auto pendenza = [&](R x) {
        return (-M1 * (x - x * x / (2 * L)) + M2 * x * x / (2 * L) + RA * x * x / 2 + q1 * x * x * x / 6 +
                (q2 - q1) * x * x * x * x / (24 * L)) /
               EJ;
    };
    const R gx[4] = {R(-0.861136311594052575224L), R(-0.339981043584856264803L), R(0.339981043584856264803L),
                     R(0.861136311594052575224L)};
    const R gw[4] = {R(0.347854845137453857373L), R(0.652145154862546142627L), R(0.652145154862546142627L),
                     R(0.347854845137453857373L)};
    for (int g = 0; g < 4; ++g) {
        const R xi = (gx[g] + 1) / 2, x = xi * L, w = gw[g] * L / 2;
        const R phi[4] = {(-6 * xi + 6 * xi * xi) / L, 1 - 4 * xi + 3 * xi * xi, (6 * xi - 6 * xi * xi) / L,
                          -2 * xi + 3 * xi * xi};
        for (int i = 0; i < 4; ++i) R1[m.q[i]] -= w * pendenza(x) * phi[i];
    }
    std::array<R, 6> f{};
    if (d1 != 0 || d2 != 0) {
        const R beta = N * L * L * L / (EJ * EJ);
        const R T1 = std::abs(beta) * (std::abs(L * L * 2 * q1 / 945) + std::abs(L * L * 31 * q2 / 15120) +
                                       std::abs(M1 / 45) + std::abs(7 * M2 / 360));
        const R T2 = std::abs(beta) * (std::abs(L * L * 31 * q1 / 15120) + std::abs(L * L * 2 * q2 / 945) +
                                       std::abs(M2 / 45) + std::abs(7 * M1 / 360));
        const R e1 = d1 * (4 * T1 + 2 * T2) * EJ / L, e2 = d2 * (2 * T1 + 4 * T2) * EJ / L;
        R0[m.q[1]] += e1;
        R0[m.q[3]] += e2;
        R0[m.q[0]] += (e1 + e2) / L;
        R0[m.q[2]] -= (e1 + e2) / L;
    }
    for (int i = 0; i < 6; ++i) f[static_cast<std::size_t>(i)] = R0[i] + N * R1[i];
    const int ni = m.n - 6;
    if (ni == 0) return f;
    R A[4][6] = {}, y[4] = {};
    for (int i = 0; i < ni; ++i) y[i] = R0[6 + i];
    Proprie(m, A, y); // y = Kii^-1 Ri0
    for (int j = 0; j < 6; ++j) {
        R v = 0;
        for (int i = 0; i < ni; ++i) {
            v += A[i][j] * (R0[6 + i] + N * R1[6 + i]);
            R a1 = -m.Gp[6 + i][j];
            for (int r = 0; r < ni; ++r) a1 += m.Gp[6 + i][6 + r] * A[r][j];
            v += N * a1 * y[i];
        }
        f[static_cast<std::size_t>(j)] -= v;
    }
    return f;
}

template <class R>
void InGlobale(const Locale<R>& m, const R loc[6], R glob[6]) {
    for (int b = 0; b < 6; b += 3) {
        glob[b] = m.c * loc[b] - m.s * loc[b + 1];
        glob[b + 1] = m.s * loc[b] + m.c * loc[b + 1];
        glob[b + 2] = loc[b + 2];
    }
}
template <class R>
void InLocale(const Locale<R>& m, const R glob[6], R loc[6]) {
    for (int b = 0; b < 6; b += 3) {
        loc[b] = m.c * glob[b] + m.s * glob[b + 1];
        loc[b + 1] = -m.s * glob[b] + m.c * glob[b + 1];
        loc[b + 2] = glob[b + 2];
    }
}

template <class R>
struct Riferimento {
    bool valido = false;
    std::vector<std::vector<R>> u;              // per case: every freedom (3 per node)
    std::vector<std::vector<std::array<R, 6>>> f; // per case, per member: end forces
    std::vector<R> frequenze;                   // Hz, ascending
};

template <class R>
class Riferimenti {
public:
    explicit Riferimenti(const TelaioC& t) : t_(t) {
        const int nn = static_cast<int>(t.nodi.size());
        gdl_.assign(static_cast<std::size_t>(3 * nn), -1);
        for (int i = 0; i < nn; ++i) {
            const auto& p = t.nodi[static_cast<std::size_t>(i)];
            const int v[3] = {p.Dx, p.Dy, p.r};
            for (int d = 0; d < 3; ++d)
                if (!v[d]) gdl_[static_cast<std::size_t>(3 * i + d)] = n_++;
        }
        for (const auto& a : t.aste) m_.push_back(Membro<R>(t, a));
        fattoriF_.assign(2, std::vector<std::array<R, 3>>(t.nodi.size(), {1, 1, 1}));
        fattoriQ_.assign(2, std::vector<std::array<R, 6>>(t.aste.size(), {1, 1, 1, 1, 1, 1}));
        fattoriM_.assign(t.nodi.size(), {1, 1});
        incrementi_.assign(t.aste.size(), {0, 0});
    }

    // The same frame as a program in precision a would hold and solve it:
    // every term of the model moved by a relative d, uniform in +-a and
    // drawn once for the run (each member's direction cosines and the terms
    // of its K and of its G for N = 1, symmetric pairs alike, each nodal
    // load and fixed-end force, each mass), and every matrix factorised as
    // A + dA, dA_ij uniform in +-a (|L| |L^T|)_ij, the bound of a Cholesky
    // factorisation's rounding (Higham, Accuracy and Stability, Thm 10.3).
    // Moving the terms alone falls short, by up to three orders, of what
    // the program's own solves miss by.
    Riferimenti(const TelaioC& t, std::mt19937& rumore, R a) : Riferimenti(t) {
        rumore_ = &rumore;
        a_ = a;
        std::uniform_real_distribution<double> d(-1, 1);
        auto fattore = [&] { return 1 + a * R(d(rumore)); };
        for (Locale<R>& m : m_) {
            m.c *= fattore();
            m.s *= fattore();
            for (int i = 0; i < 6; ++i)
                for (int j = i; j < 6; ++j) {
                    const R fk = fattore(), fg = fattore();
                    m.K[i][j] *= fk;
                    m.G1[i][j] *= fg;
                    if (j != i) {
                        m.K[j][i] *= fk;
                        m.G1[j][i] *= fg;
                    }
                }
        }
        for (auto& caso : fattoriF_)
            for (auto& nodo : caso)
                for (R& v : nodo) v = fattore();
        for (auto& caso : fattoriQ_)
            for (auto& asta : caso)
                for (R& v : asta) v = fattore();
        for (auto& asta : incrementi_)
            for (R& v : asta) v = a * R(d(rumore));
        for (auto& nodo : fattoriM_)
            for (R& v : nodo) v = fattore();
    }

    // The linear static axial forces N1 of case k (compression positive).
    std::vector<R> Assiali(int k) const {
        if (n_ == 0) return {};
        Quadrata<R> K = Assembla(nullptr, 1);
        PerturbaFattore(K);
        std::vector<R> x = Carichi(k, nullptr);
        if (!esteso::Cholesky(K)) return {};
        esteso::Avanti(K, x.data());
        esteso::Indietro(K, x.data());
        std::vector<R> N;
        for (std::size_t e = 0; e < m_.size(); ++e) N.push_back(Forze(e, x, k, nullptr, false)[0]);
        return N;
    }

    // The first positive factor of K x = lambda G x for the axial forces N.
    R PrimoFattore(const std::vector<R>& N) const {
        Quadrata<R> L = Assembla(nullptr, 1);
        if (!esteso::Cholesky(L)) return -1;
        Quadrata<R> G = Assembla(&N, 0);
        // L^-1 G L^-T: its largest eigenvalue is 1 / lambda.
        Quadrata<R> C(n_);
        std::vector<R> x(static_cast<std::size_t>(n_));
        for (int j = 0; j < n_; ++j) {
            for (int i = 0; i < n_; ++i) x[static_cast<std::size_t>(i)] = 0;
            x[static_cast<std::size_t>(j)] = 1;
            esteso::Indietro(L, x.data());
            std::vector<R> y(static_cast<std::size_t>(n_), 0);
            for (int i = 0; i < n_; ++i)
                for (int k = 0; k < n_; ++k) y[static_cast<std::size_t>(i)] += G(i, k) * x[static_cast<std::size_t>(k)];
            esteso::Avanti(L, y.data());
            for (int i = 0; i < n_; ++i) C(i, j) = y[static_cast<std::size_t>(i)];
        }
        for (int i = 0; i < n_; ++i)
            for (int j = 0; j < i; ++j) C(i, j) = C(j, i) = (C(i, j) + C(j, i)) / 2;
        const std::vector<R> mu = esteso::Tridiagonale<R>(C).Autovalori();
        // A largest eigenvalue at the rounding of the others: no positive factor.
        const R grande = std::max(std::abs(mu.front()), std::abs(mu.back()));
        return mu.back() > R(1e-12) * grande ? 1 / mu.back() : 0;
    }

    Riferimento<R> Calcola() const {
        Riferimento<R> r;
        const std::vector<R> N = Assiali(t_.scelto);
        if (N.empty()) return r;
        const R q = std::max<R>(R(t_.q), 1);
        Quadrata<R> L = Assembla(&N, q);
        PerturbaFattore(L);
        if (!esteso::Cholesky(L)) return r;
        for (int k = 1; k <= 2; ++k) {
            std::vector<R> x = Carichi(k, &N);
            esteso::Avanti(L, x.data());
            esteso::Indietro(L, x.data());
            std::vector<R> u(gdl_.size(), 0);
            for (std::size_t g = 0; g < gdl_.size(); ++g)
                if (gdl_[g] >= 0) u[g] = x[static_cast<std::size_t>(gdl_[g])];
            r.u.push_back(u);
            std::vector<std::array<R, 6>> f;
            for (std::size_t e = 0; e < m_.size(); ++e) f.push_back(Forze(e, x, k, &N, true));
            r.f.push_back(f);
        }
        // Frequencies of (K - G) x = w^2 M x from the flexibility on the freedoms with a mass.
        Quadrata<R> F = Assembla(&N, 1);
        PerturbaFattore(F);
        if (!esteso::Cholesky(F)) return r;
        std::vector<int> S;
        std::vector<R> massa;
        for (std::size_t i = 0; i < t_.nodi.size(); ++i) {
            const R mm[2] = {t_.nodi[i].mx * fattoriM_[i][0], t_.nodi[i].my * fattoriM_[i][1]};
            for (int d = 0; d < 2; ++d) {
                const int g = gdl_[3 * i + static_cast<std::size_t>(d)];
                if (g >= 0 && mm[d] > 0) {
                    S.push_back(g);
                    massa.push_back(mm[d]);
                }
            }
        }
        const int s = static_cast<int>(S.size());
        if (s > 0) {
            Quadrata<R> C(s);
            std::vector<R> x(static_cast<std::size_t>(n_));
            for (int j = 0; j < s; ++j) {
                std::fill(x.begin(), x.end(), R(0));
                x[static_cast<std::size_t>(S[static_cast<std::size_t>(j)])] = 1;
                esteso::Avanti(F, x.data());
                esteso::Indietro(F, x.data());
                for (int i = 0; i < s; ++i)
                    C(i, j) = x[static_cast<std::size_t>(S[static_cast<std::size_t>(i)])] *
                              std::sqrt(massa[static_cast<std::size_t>(i)] * massa[static_cast<std::size_t>(j)]);
            }
            for (int i = 0; i < s; ++i)
                for (int j = 0; j < i; ++j) C(i, j) = C(j, i) = (C(i, j) + C(j, i)) / 2;
            const std::vector<R> mu = esteso::Tridiagonale<R>(C).Autovalori();
            for (int k = s - 1; k >= 0; --k)
                r.frequenze.push_back(std::sqrt(1 / mu[static_cast<std::size_t>(k)]) / (2 * std::numbers::pi_v<R>));
        }
        r.valido = true;
        return r;
    }

private:
    // K - fG on the free freedoms; K alone without N, G alone (f = 0 taken
    // as G of N) when asked with kG = 0.
    Quadrata<R> Assembla(const std::vector<R>* N, R fG) const {
        Quadrata<R> A(n_);
        for (std::size_t e = 0; e < m_.size(); ++e) {
            const Locale<R>& m = m_[e];
            M6<R> loc{};
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) {
                    const R g = N ? (*N)[e] * m.G1[i][j] : 0;
                    loc[i][j] = fG == 0 ? g : m.K[i][j] - fG * g;
                }
            const int g[6] = {Gdl(e, 0), Gdl(e, 1), Gdl(e, 2), Gdl(e, 3), Gdl(e, 4), Gdl(e, 5)};
            // T loc T^T, T two blocks (c, -s; s, c).
            M6<R> T{};
            for (int b = 0; b < 6; b += 3) {
                T[b][b] = T[b + 1][b + 1] = m.c;
                T[b][b + 1] = -m.s;
                T[b + 1][b] = m.s;
                T[b + 2][b + 2] = 1;
            }
            for (int i = 0; i < 6; ++i) {
                if (g[i] < 0) continue;
                for (int j = 0; j < 6; ++j) {
                    if (g[j] < 0) continue;
                    R v = 0;
                    for (int k = 0; k < 6; ++k)
                        for (int l = 0; l < 6; ++l) v += T[i][k] * loc[k][l] * T[j][l];
                    A(g[i], g[j]) += v;
                }
            }
        }
        return A;
    }
    int Gdl(std::size_t e, int k) const {
        const auto& a = t_.aste[e];
        const int nodo = k < 3 ? a.i : a.j;
        return gdl_[static_cast<std::size_t>(3 * nodo + k % 3)];
    }
    // Nodal loads plus minus the fixed-end forces, on the free freedoms.
    std::vector<R> Carichi(int k, const std::vector<R>* N) const {
        const CasoC& c = t_.casi[k - 1];
        std::vector<R> b(static_cast<std::size_t>(n_), 0);
        for (std::size_t i = 0; i < t_.nodi.size(); ++i)
            for (int d = 0; d < 3; ++d) {
                const int g = gdl_[3 * i + static_cast<std::size_t>(d)];
                if (g >= 0)
                    b[static_cast<std::size_t>(g)] +=
                        c.F[i][static_cast<std::size_t>(d)] * fattoriF_[static_cast<std::size_t>(k - 1)][i][static_cast<std::size_t>(d)];
            }
        for (std::size_t e = 0; e < m_.size(); ++e) {
            const auto R0 = Incastro(e, k, N);
            R glob[6];
            InGlobale(m_[e], R0.data(), glob);
            for (int i = 0; i < 6; ++i)
                if (Gdl(e, i) >= 0) b[static_cast<std::size_t>(Gdl(e, i))] -= glob[i];
        }
        return b;
    }
    // End forces of member e, case k: (K - G') d_local + the fixed-end forces.
    std::array<R, 6> Forze(std::size_t e, const std::vector<R>& x, int k, const std::vector<R>* N, bool riga2) const {
        const Locale<R>& m = m_[e];
        R dg[6], dl[6];
        for (int i = 0; i < 6; ++i) dg[i] = Gdl(e, i) >= 0 ? x[static_cast<std::size_t>(Gdl(e, i))] : 0;
        InLocale(m, dg, dl);
        M6<R> A = m.K;
        if (N) {
            M6<R> G = m.G1;
            for (auto& riga : G)
                for (R& v : riga) v *= (*N)[e];
            if (riga2) {
                G[1][1] = 2 * G[1][2] / m.L;
                G[1][4] = -G[1][1];
            }
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) A[i][j] -= G[i][j];
        }
        std::array<R, 6> f = Incastro(e, k, N);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) f[static_cast<std::size_t>(i)] += A[i][j] * dl[j];
        return f;
    }

    std::array<R, 6> Incastro(std::size_t e, int k, const std::vector<R>* N) const {
        const CasoC& c = t_.casi[k - 1];
        const CampataC zero;
        const CampataC& q = e < c.q.size() ? c.q[e] : zero;
        const bool scelto = N && k == t_.scelto;
        std::array<R, 6> f = brumak::test::Incastro<R>(m_[e], q, scelto ? (*N)[e] : R(0), scelto ? incrementi_[e][0] : R(0),
                                                       scelto ? incrementi_[e][1] : R(0));
        for (int i = 0; i < 6; ++i) f[static_cast<std::size_t>(i)] *= fattoriQ_[static_cast<std::size_t>(k - 1)][e][static_cast<std::size_t>(i)];
        return f;
    }

    // A factorisation's rounding as the perturbed run takes it.
    void PerturbaFattore(Quadrata<R>& A) const {
        if (!rumore_) return;
        Quadrata<R> L = A;
        if (!esteso::Cholesky(L)) return;
        std::uniform_real_distribution<double> d(-1, 1);
        for (int i = 0; i < n_; ++i)
            for (int j = i; j < n_; ++j) {
                R p = 0;
                for (int k = 0; k <= i; ++k) p += std::abs(L(i, k) * L(j, k));
                const R v = a_ * R(d(*rumore_)) * p;
                A(i, j) += v;
                if (j != i) A(j, i) += v;
            }
    }

    const TelaioC& t_;
    std::mt19937* rumore_ = nullptr;
    R a_ = 0;
    std::vector<std::vector<std::array<R, 3>>> fattoriF_;
    std::vector<std::vector<std::array<R, 6>>> fattoriQ_;
    std::vector<std::array<R, 2>> fattoriM_;
    std::vector<std::array<R, 2>> incrementi_; // d1, d2 of Incastro
    std::vector<int> gdl_;
    int n_ = 0;
    std::vector<Locale<R>> m_;
};

// A random frame: a chain of 3 to 6 nodes joined by beams rigidly
// connected, its first node fixed and up to two more supports, then one to
// three more members: trusses, beams with a hinge or a spring at one or both
// ends, an end sliding across, transverse springs. Now and then a member 1e4 ... 1e8 times stiffer than the rest.
TelaioC TelaioCasuale(std::mt19937& rng) {
    std::uniform_real_distribution<double> u01(0, 1);
    auto tra = [&](double a, double b) { return a + (b - a) * u01(rng); };
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    TelaioC t;
    const int nn = intero(3, 6);
    for (int i = 0; i < nn; ++i) {
        NodoC n;
        for (;;) {
            n.x = std::round(tra(0, 8) * 4) / 4;
            n.y = std::round(tra(0, 6) * 4) / 4;
            bool vicino = false;
            for (const auto& p : t.nodi) vicino = vicino || std::hypot(p.x - n.x, p.y - n.y) < 1;
            if (!vicino) break;
        }
        if (u01(rng) < 0.6) n.mx = tra(200, 5000);
        if (u01(rng) < 0.6) n.my = tra(200, 5000);
        t.nodi.push_back(n);
    }
    t.nodi[0].Dx = t.nodi[0].Dy = t.nodi[0].r = 1;
    for (int k = intero(0, 2); k > 0; --k) {
        auto& n = t.nodi[static_cast<std::size_t>(intero(1, nn - 1))];
        const int tipo = intero(0, 2);
        n.Dx = tipo != 2;
        n.Dy = 1;
        n.r = tipo == 0;
    }
    auto sezione = [&](AstaC& a) {
        a.A = tra(20e-4, 120e-4);
        a.J = tra(5e-6, 2e-4);
    };
    for (int i = 0; i + 1 < nn; ++i) {
        AstaC a;
        a.i = i;
        a.j = i + 1;
        sezione(a);
        t.aste.push_back(a);
    }
    for (int k = intero(1, 3); k > 0; --k) {
        AstaC a;
        a.i = intero(0, nn - 1);
        do a.j = intero(0, nn - 1);
        while (a.j == a.i);
        sezione(a);
        const int tipo = intero(0, 5);
        if (tipo == 0) a.truss = true;
        const double L = std::hypot(t.nodi[static_cast<std::size_t>(a.j)].x - t.nodi[static_cast<std::size_t>(a.i)].x,
                               t.nodi[static_cast<std::size_t>(a.j)].y - t.nodi[static_cast<std::size_t>(a.i)].y);
        auto codice = [&]() { return u01(rng) < 0.5 ? 0.0 : static_cast<double>(tra(0.2, 5) * 4 * E * a.J / double(L)); };
        if (tipo == 1) a.rel3 = codice();
        if (tipo == 2) a.rel6 = codice();
        if (tipo == 3) {
            a.rel3 = codice();
            a.rel6 = codice();
        }
        if (tipo == 5) {
            // Transverse springs at one or both ends, the rotations held,
            // hinged or sprung.
            const double kY = 12 * E * a.J / (L * L * L);
            const int dove = intero(0, 2);
            if (dove != 1) a.rel2 = tra(0.2, 5) * kY;
            if (dove != 0) a.rel5 = tra(0.2, 5) * kY;
            if (u01(rng) < 0.5) a.rel3 = codice();
            if (u01(rng) < 0.5) a.rel6 = codice();
        }
        if (tipo == 4) {
            // A sliding end; both rotations held or both sprung (a hinge
            // beside a slide would leave the member free to turn; a held
            // rotation beside a spring the program takes as a spring of
            // 1e5 * 4 EJ / L in the member's flexibility but not in its
            // span-load moments, a difference of 1e-5 that is not this
            // test's).
            (u01(rng) < 0.5 ? a.rel2 : a.rel5) = 0;
            if (u01(rng) < 0.5) {
                a.rel3 = tra(0.2, 5) * 4 * E * a.J / L;
                a.rel6 = tra(0.2, 5) * 4 * E * a.J / L;
            }
        }
        t.aste.push_back(a);
    }
    int rigida = -1;
    if (u01(rng) < 0.3) {
        rigida = intero(0, static_cast<int>(t.aste.size()) - 1);
        auto& a = t.aste[static_cast<std::size_t>(rigida)];
        const double f = std::pow(10.0, tra(4, 8));
        t.rigido = f;
        a.A *= f;
        a.J *= f;
        for (double* r : {&a.rel2, &a.rel3, &a.rel5, &a.rel6})
            if (*r > 0) *r *= f;
    }
    for (auto& c : t.casi) {
        for (std::size_t i = 0; i < t.nodi.size(); ++i)
            c.F.push_back({tra(-20e3, 20e3), tra(-400e3, 100e3), tra(-10e3, 10e3)});
        // Span loads varying linearly on beams, across released ones (their
        // axial reactions hold a rigid end as a spring of 1e5 EA / L, which
        // the reference does not); a gradient across the depth now and then.
        for (std::size_t k = 0; k < t.aste.size(); ++k) {
            const AstaC& a = t.aste[k];
            CampataC q;
            if (!a.truss && u01(rng) < 0.6) {
                const bool svincolata = a.rel2 != -1 || a.rel3 != -1 || a.rel5 != -1 || a.rel6 != -1;
                q.qy1 = tra(-30e3, 10e3);
                q.qy2 = u01(rng) < 0.5 ? q.qy1 : tra(-30e3, 10e3);
                if (svincolata) {
                    const auto& n1 = t.nodi[static_cast<std::size_t>(a.i)];
                    const auto& n2 = t.nodi[static_cast<std::size_t>(a.j)];
                    const double L = std::hypot(n2.x - n1.x, n2.y - n1.y);
                    const double cs = (n2.x - n1.x) / L, sn = (n2.y - n1.y) / L;
                    q.qx1 = -sn * q.qy1;
                    q.qx2 = -sn * q.qy2;
                    q.qy1 *= cs;
                    q.qy2 *= cs;
                } else {
                    q.qx1 = tra(-5e3, 5e3);
                    q.qx2 = tra(-5e3, 5e3);
                }
            }
            // A stiff member's gradient as much smaller as the member is
            // stiffer: the same end moments as on the others, which the
            // frame's loads must be able to hold. Beside a member 1e5 times
            // stiffer none: the program may then say that a double does not
            // hold the temperatures' digits the answer depends on.
            if (!a.truss && t.rigido <= 1e5 && u01(rng) < 0.3)
                q.T = static_cast<float>(std::round(tra(-30, 30)) / (static_cast<int>(k) == rigida ? t.rigido : 1));
            c.q.push_back(q);
        }
    }
    t.scelto = intero(1, 2);
    return t;
}

std::string Descrivi(const TelaioC& t) {
    std::ostringstream o;
    o.precision(17);
    o << "case " << t.scelto << ", q " << t.q << "; nodes:";
    for (const auto& n : t.nodi) o << " (" << n.x << ", " << n.y << " " << n.Dx << n.Dy << n.r << " m " << n.mx << ", " << n.my << ")";
    o << "; members:";
    for (const auto& a : t.aste)
        o << " [" << a.i + 1 << "-" << a.j + 1 << (a.truss ? " truss" : "") << " A " << a.A << " J " << a.J << " rel "
          << a.rel2 << ", " << a.rel3 << ", " << a.rel5 << ", " << a.rel6 << "]";
    for (int c = 0; c < 2; ++c) {
        o << "; case " << c + 1 << " spans:";
        for (const auto& q : t.casi[c].q) o << " (" << q.qx1 << ", " << q.qx2 << ", " << q.qy1 << ", " << q.qy2 << ", " << q.T << ")";
    }
    return o.str();
}

class SecondoOrdineCasuale : public AnalisiSuFile {
protected:
    std::vector<ElementoPtr> Costruisci(const TelaioC& t) {
        Azzera();
        Stato().SolutoreInterno = true;
        Stato().NomeModello = QStringLiteral("Prova");
        LoadCases(2);
        std::vector<ElementoPtr> el;
        for (const auto& n : t.nodi) {
            auto nodo = Nodo(n.x, n.y, n.Dx, n.Dy, n.r);
            nodo->MassX = n.mx;
            nodo->MassY = n.my;
        }
        for (std::size_t k = 0; k < t.aste.size(); ++k) {
            const auto& a = t.aste[k];
            Sezione(static_cast<int>(k) + 1, E, a.A, a.truss ? 0 : a.J, a.truss ? 1 : 0)->Alfa = Alfa;
            auto e = Elemento_(a.i + 1, a.j + 1, static_cast<int>(k) + 1);
            if (!a.truss && (a.rel2 != -1 || a.rel3 != -1 || a.rel5 != -1 || a.rel6 != -1)) {
                Vettore<double> r(1, 6);
                for (int i = 1; i <= 6; ++i) r(i) = -1;
                r(2) = a.rel2;
                r(3) = a.rel3;
                r(5) = a.rel5;
                r(6) = a.rel6;
                e->EndRel(r);
            }
            el.push_back(e);
        }
        for (int c = 1; c <= 2; ++c) {
            const auto& caso = t.casi[c - 1];
            for (std::size_t i = 0; i < t.nodi.size(); ++i)
                Carico(ListaNodi().Item(static_cast<int>(i) + 1), c, caso.F[i][0], caso.F[i][1], caso.F[i][2]);
            for (std::size_t k = 0; k < caso.q.size(); ++k) {
                const CampataC& q = caso.q[k];
                if (q.qx1 == 0 && q.qx2 == 0 && q.qy1 == 0 && q.qy2 == 0 && q.T == 0) continue;
                auto& car = el[k]->Carico(c);
                car.qEle(1, q.qx1);
                car.qEle(2, q.qx2);
                car.qEle(3, q.qy1);
                car.qEle(4, q.qy2);
                car.Temperatura(1, q.T);
                car.Temperatura(2, -q.T);
            }
        }
        return el;
    }
};

// A fixed portal, 4 m high and 6 m wide: case "PH" presses both columns with
// P and pushes the top with H; case "H" pushes alone. Every case is solved
// with the K - G of the chosen case's linear axial forces, and its end
// forces must come from that same matrix whatever the order of the cases:
// so the H results with PH chosen do not depend on whether H comes before
// or after PH. (Second order changes the columns' axial forces, so a case
// recovered with the chosen case's new axial forces would differ.)
TEST_F(SecondoOrdineCasuale, EveryCaseTakesTheLinearAxialForcesOfTheChosenOne) {
    const double P = 1.5e6, H = 60e3;
    TelaioC t;
    t.nodi = {NodoC{0, 0, 1, 1, 1}, NodoC{0, 4}, NodoC{6, 4}, NodoC{6, 0, 1, 1, 1}};
    t.aste = {AstaC{0, 1, false, 53.8e-4, 8356e-8}, AstaC{1, 2, false, 53.8e-4, 8356e-8},
              AstaC{3, 2, false, 53.8e-4, 8356e-8}};
    const CasoC PH{{{0, 0, 0}, {H, -P, 0}, {0, -P, 0}, {0, 0, 0}}, {}};
    const CasoC soloH{{{0, 0, 0}, {H, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {}};
    struct Ordine {
        const char* nome;
        int casoH, scelto;
    };
    std::array<std::array<double, 6>, 3> primo{};
    for (const Ordine& o : {Ordine{"H after PH", 2, 1}, Ordine{"H before PH", 1, 2}}) {
        SCOPED_TRACE(o.nome);
        t.casi[0] = o.casoH == 1 ? soloH : PH;
        t.casi[1] = o.casoH == 1 ? PH : soloH;
        t.scelto = o.scelto;
        const auto r = Riferimenti<long double>(t).Calcola();
        ASSERT_TRUE(r.valido);
        auto el = Costruisci(t);
        Prepara(AnalisiSecondoOrdine);
        ASSERT_FALSE(HasFatalFailure());
        Stato().iLoadCaseSecondoOrdine = t.scelto;
        EseguiAnalisi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        for (std::size_t e = 0; e < el.size(); ++e)
            for (int k = 1; k <= 2; ++k)
                for (int i = 0; i < 6; ++i) {
                    const double atteso = static_cast<double>(r.f[static_cast<std::size_t>(k - 1)][e][static_cast<std::size_t>(i)]);
                    EXPECT_NEAR(el[e]->ForzaEstremoColonna(i + 1, k), atteso, 1e-8 * (P + H * 4))
                        << "case " << k << ", member " << e + 1 << ", end force " << i + 1;
                }
        for (std::size_t e = 0; e < el.size(); ++e)
            for (int i = 0; i < 6; ++i) {
                const double v = el[e]->ForzaEstremoColonna(i + 1, o.casoH);
                if (o.casoH == 2) primo[e][static_cast<std::size_t>(i)] = v;
                else EXPECT_NEAR(v, primo[e][static_cast<std::size_t>(i)], 1e-8 * (P + H * 4)) << "member " << e + 1 << ", end force " << i + 1;
            }
    }
}

// The tolerances come from the frame: the reference is run again with the
// model's terms moved by a unit of double's last place and each
// factorisation by its rounding bound (Riferimenti's second constructor);
// what the program, in double, may miss by is ten times the widest spread
// of eight such runs, on each kind of result over all of its values.
TEST_F(SecondoOrdineCasuale, RandomFramesMatchTheGeometricStiffnessWorkedOutHere) {
    std::mt19937 rng(20261215);
    std::uniform_real_distribution<double> u01(0, 1);
    int confrontati = 0, frequenze = 0, conTrazione = 0, oltreDoppio = 0;
    // Frames compared whose chosen case loads a hinged or sprung member, a
    // sliding one, or heats a released one; with a stiff member.
    int caricoSvincolate = 0, caricoScorrevoli = 0, caricoMolleY = 0, gradienteSvincolate = 0, gradienteScorrevoli = 0,
        rigidi = 0;
    std::ostringstream saltati;
    for (int prova = 0; prova < 300; ++prova) {
        TelaioC t = TelaioCasuale(rng);
        // The chosen case scaled to 1/1.3 ... 1/5 of its first buckling load,
        // its gradients too (their bending makes axial forces in a frame).
        // A case that needs more than 100 times its loads for that loses its
        // gradients first: thousands of degrees say nothing.
        {
            Riferimenti<long double> rif(t);
            auto N = rif.Assiali(t.scelto);
            if (N.empty()) continue;
            long double lambda = rif.PrimoFattore(N);
            auto& c = t.casi[t.scelto - 1];
            if (lambda > 100 * 5 && std::any_of(c.q.begin(), c.q.end(), [](const CampataC& q) { return q.T != 0; })) {
                for (CampataC& q : c.q) q.T = 0;
                N = rif.Assiali(t.scelto);
                lambda = rif.PrimoFattore(N);
            }
            if (lambda < 0) continue;
            if (lambda > 0) {
                t.rapporto = 1.3 + 3.7 * u01(rng);
                const double s = static_cast<double>(lambda) / t.rapporto;
                for (auto& F : c.F)
                    for (double& v : F) v *= s;
                for (CampataC& q : c.q) {
                    for (double* v : {&q.qx1, &q.qx2, &q.qy1, &q.qy2}) *v *= s;
                    q.T = static_cast<float>(q.T * s);
                }
                if (u01(rng) < 0.2) t.q = u01(rng) < 0.5 ? 0.5f : 1.2f;
            } else {
                ++conTrazione;
            }
        }
        SCOPED_TRACE(testing::Message() << "frame " << prova << ": " << Descrivi(t));
        // Below its first buckling load (q at most 1.2 of loads at most
        // 1 / 1.3 of it) K - G is positive definite.
        const auto r = Riferimenti<long double>(t).Calcola();
        ASSERT_TRUE(r.valido);
        constexpr int nPerturbati = 8;
        std::mt19937 rumore(static_cast<unsigned>(prova));
        std::vector<Riferimento<long double>> perturbati;
        for (int i = 0; i < nPerturbati; ++i)
            perturbati.push_back(
                Riferimenti<long double>(t, rumore, std::numeric_limits<double>::epsilon()).Calcola());
        // A frame whose K - G stops being positive definite when its terms
        // move by their rounding is beyond double precision: there the
        // program may refuse it. None of these is: with loads at most 1 / 1.3
        // of the buckling load and G amplified at most 1.2 times, K - G keeps
        // 1 - 1.2 / 1.3, some 8%, of K's stiffness on its softest mode, and
        // rounding a member 1e8 times stiffer moves that by some 2e-8.
        if (!std::all_of(perturbati.begin(), perturbati.end(), [](const auto& p) { return p.valido; })) {
            ++oltreDoppio;
            saltati << " " << prova;
            continue;
        }
        auto el = Costruisci(t);
        Prepara(AnalisiSecondoOrdine);
        ASSERT_FALSE(HasFatalFailure());
        auto& s = Stato();
        s.iLoadCaseSecondoOrdine = t.scelto;
        s.PDeltaQ2Ordine = t.q != 1 ? 1 : 0;
        s.FattoreQ2Ordine = t.q;
        msg.registro.clear();
        EseguiAnalisi();
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        ++confrontati;
        {
            bool svincolata = false, scorrevole = false, molleY = false, gradiente = false, gradienteScorre = false;
            const auto& c = t.casi[t.scelto - 1];
            for (std::size_t k = 0; k < t.aste.size(); ++k) {
                const AstaC& a = t.aste[k];
                const CampataC& q = c.q[k];
                const bool carico = q.qy1 != 0 || q.qy2 != 0 || q.qx1 != 0 || q.qx2 != 0;
                const bool scorre = a.rel2 == 0 || a.rel5 == 0;
                svincolata = svincolata || (carico && !scorre && (a.rel3 != -1 || a.rel6 != -1));
                scorrevole = scorrevole || (carico && scorre);
                molleY = molleY || (carico && (a.rel2 > 0 || a.rel5 > 0));
                gradiente = gradiente || (q.T != 0 && (a.rel2 != -1 || a.rel5 != -1 || a.rel3 != -1 || a.rel6 != -1));
                gradienteScorre = gradienteScorre || (q.T != 0 && scorre);
            }
            gradienteScorrevoli += gradienteScorre;
            caricoSvincolate += svincolata;
            caricoScorrevoli += scorrevole;
            caricoMolleY += molleY;
            gradienteSvincolate += gradiente;
            rigidi += t.rigido > 1;
        }
        // Rotations with a 10 m lever, moments over one.
        auto leva = [](std::size_t i) { return i % 3 == 2 ? 10.0L : 1.0L; };
        auto levaForze = [](std::size_t i) { return i % 3 == 2 ? 0.1L : 1.0L; };
        for (int k = 1; k <= 2; ++k) {
            const std::size_t c = static_cast<std::size_t>(k - 1);
            const auto& u = r.u[c];
            long double dispersione = 0;
            for (const auto& p : perturbati)
                for (std::size_t g = 0; g < u.size(); ++g)
                    dispersione = std::max(dispersione, std::abs(p.u[c][g] - u[g]) * leva(g));
            for (std::size_t g = 0; g < u.size(); ++g)
                EXPECT_NEAR(Spost(static_cast<int>(g) + 1, k), static_cast<double>(u[g]),
                            static_cast<double>(10 * dispersione / leva(g)))
                    << "case " << k << ", freedom " << g + 1;
            if (t.q > 1) continue; // the end forces take G unamplified
            const auto& f = r.f[c];
            long double dispersioneForze = 0;
            for (const auto& p : perturbati)
                for (std::size_t e = 0; e < f.size(); ++e)
                    for (std::size_t i = 0; i < 6; ++i)
                        dispersioneForze =
                            std::max(dispersioneForze, std::abs(p.f[c][e][i] - f[e][i]) * levaForze(i));
            for (std::size_t e = 0; e < f.size(); ++e)
                for (std::size_t i = 0; i < 6; ++i)
                    EXPECT_NEAR(el[e]->ForzaEstremoColonna(static_cast<int>(i) + 1, k), static_cast<double>(f[e][i]),
                                static_cast<double>(10 * dispersioneForze / levaForze(i)))
                        << "case " << k << ", member " << e + 1 << ", end force " << i + 1;
        }
        // Frequencies with the geometric stiffness of the same case.
        if (r.frequenze.empty()) continue;
        Prepara(AnalisiFrequenze);
        ASSERT_FALSE(HasFatalFailure());
        s.PDeltaFrequenze = 1;
        s.iLoadCasePDeltaFrequenze = t.scelto;
        const int nModi = std::min<int>(3, static_cast<int>(r.frequenze.size()));
        s.nModi = nModi;
        msg.registro.clear();
        EseguiAnalisi();
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        ASSERT_EQ(s.nModi, nModi);
        long double dispersione = 0;
        for (const auto& p : perturbati)
            for (std::size_t k = 0; k < static_cast<std::size_t>(nModi); ++k)
                dispersione = std::max(dispersione, std::abs(p.frequenze[k] / r.frequenze[k] - 1));
        for (int k = 1; k <= nModi; ++k) {
            const double f = static_cast<double>(r.frequenze[static_cast<std::size_t>(k - 1)]);
            EXPECT_NEAR(s.Autovalori(k), f, static_cast<double>(10 * dispersione) * f) << "mode " << k;
        }
        ++frequenze;
    }
    EXPECT_EQ(oltreDoppio, 0) << "K - G not positive definite within rounding, frames" << saltati.str();
    EXPECT_GT(confrontati, 200);
    EXPECT_GT(frequenze, 150);
    EXPECT_GT(conTrazione, 0);
    EXPECT_GT(caricoSvincolate, 50);
    EXPECT_GT(caricoScorrevoli, 30);
    EXPECT_GT(caricoMolleY, 30);
    EXPECT_GT(gradienteSvincolate, 20);
    EXPECT_GT(gradienteScorrevoli, 5);
    EXPECT_GT(rigidi, 40);
    std::printf("compared %d frames (%d with frequencies, %d in tension): span loads on hinged or sprung members "
                "%d, on sliding ones %d, on ones with transverse springs %d, gradients on released ones %d (on "
                "sliding ones %d), a stiff member %d\n",
                confrontati, frequenze, conTrazione, caricoSvincolate, caricoScorrevoli, caricoMolleY,
                gradienteSvincolate, gradienteScorrevoli, rigidi);
}

} // namespace
} // namespace brumak::test
