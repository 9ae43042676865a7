#pragma once
// A plane frame solved from scratch in quadruple precision (__float128, some
// 34 digits), for judging what the program shows of frames whose members
// differ by many orders: displacements, end forces and reactions of every
// load case, with the restrained freedoms at their imposed values.
//
// Elements are beams (six freedoms) or trusses (axial only; a beam with both
// end rotations released is one). A rotation that no beam reaches is held
// at zero, as the program holds it. A beam may have end releases and
// springs, condensed as the program defines them (Svincolata). Span loads
// are uniform in global Y on horizontal elements without releases.
// Temperatures of the two faces (T1 on the local +y
// side) strain an element by alfa (T1 + T2) / 2 and curve it by alfa (T1 -
// T2) / h, an imposed deformation its forces come off. Coordinates and
// imposed displacements may be given as typed in decimals, held exactly
// here (`esatti`), while the program reads them rounded to double; so may
// temperatures (`decimali`), whose strain and curvature the program holds
// in single precision. `doppio` builds each element matrix in double first
// (local terms and their turn into global axes rounded as a double
// computation rounds them), takes the temperatures' strain and curvature as
// the program holds them, and then solves that model exactly: how far the
// best the program's model can do lies from the exact one.

#include "common/FormatoNumeri.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace brumak::test::quad {

using Q = __float128;

inline Q Radice(Q a) {
    if (!(a > 0)) return 0;
    Q x = std::sqrt(static_cast<double>(a));
    for (int k = 0; k < 4; ++k) x = (x + a / x) / 2;
    return x;
}
inline Q Abs(Q a) { return a < 0 ? -a : a; }

struct Sezione {
    double E, A, J;
    bool truss = false;
    double h = 0.3; // section height, for a temperature difference
};
struct Nodo {
    double x, y;
    int Dx = 0, Dy = 0, r = 0;
    double dx = 0, dy = 0, dr = 0;
    // The values as typed (x, y, dx, dy, dr) where they are not doubles.
    bool esatti = false;
    Q qx = 0, qy = 0, qdx = 0, qdy = 0, qdr = 0;
    Q X() const { return esatti ? qx : Q(x); }
    Q Y() const { return esatti ? qy : Q(y); }
};
// An element's face temperatures in a case, typed with `decimali` decimal
// places (held exactly here).
struct Temperatura {
    int asta;
    double T1, T2;
    int decimali = 0;
};
struct Asta {
    int i, j, sez;
    bool perni = false; // both end rotations released
    // Release codes as the program's (u1 v1 t1 u2 v2 t2: -1 rigid, 0
    // released, a spring's stiffness), a beam's other than `perni`.
    std::array<double, 6> codici{-1, -1, -1, -1, -1, -1};
    bool Svincolata() const {
        return std::any_of(codici.begin(), codici.end(), [](double c) { return c != -1; });
    }
};
struct Caso {
    std::vector<std::array<double, 4>> nodali;     // node (0-based), Fx, Fy, M
    std::vector<std::pair<int, double>> uniformi; // horizontal element, q in global Y
    std::vector<Temperatura> temperature;
};
struct Modello {
    std::vector<Sezione> sezioni;
    std::vector<Nodo> nodi;
    std::vector<Asta> aste;
    std::vector<Caso> casi;
    Q alfa = Q(12) / 1000000; // 1.2e-5 / degree, as typed
    double Dimensione() const {
        double xa = 1e300, xb = -1e300, ya = 1e300, yb = -1e300;
        for (const Nodo& n : nodi) xa = std::min(xa, n.x), xb = std::max(xb, n.x), ya = std::min(ya, n.y), yb = std::max(yb, n.y);
        return std::max(xb - xa, yb - ya);
    }
    // The smallest translational stiffness of a member, max(EA/L, 12EJ/L^3).
    double RigidezzaMinima() const {
        double k = 1e300;
        for (const Asta& a : aste) {
            const Nodo &p = nodi[static_cast<std::size_t>(a.i)], &q = nodi[static_cast<std::size_t>(a.j)];
            const double L = std::hypot(q.x - p.x, q.y - p.y);
            const Sezione& z = sezioni[static_cast<std::size_t>(a.sez)];
            k = std::min(k, std::max(z.E * z.A / L, 12 * z.E * z.J / (L * L * L)));
        }
        return k;
    }
};

struct Esito {
    bool definita = false;
    std::vector<std::vector<Q>> u;                    // per case, every freedom (3 per node)
    std::vector<std::vector<std::array<Q, 6>>> forze; // per case, per element: N1 V1 M1 N2 V2 M2 (local)
    std::vector<std::vector<Q>> reazioni;             // per case, every freedom (restrained ones)
    std::vector<bool> perno;                          // a rotation no beam reaches: no value to compare
    // Negative eigenvalues of the matrix solved (K, or K - G), by the signs
    // of its pivots without exchanges (Sylvester's law of inertia); -1 where
    // a pivot is zero.
    int negativi = -1;
};

namespace dettaglio {

struct ElementoQ {
    int g[6];
    Q k[6][6];   // global
    Q kl[6][6];  // local
    Q T[6][6];   // local = T global
    Q L;
    // The share of its free elongation a member with releases takes as
    // imposed (Svincolata); 1 otherwise.
    Q assiale = 1;
};

template <class R>
void Locale(R L, R ea, R ej, bool soloAssiale, R (&k)[6][6]) {
    for (auto& r : k)
        for (auto& v : r) v = 0;
    k[0][0] = k[3][3] = ea / L;
    k[0][3] = k[3][0] = -ea / L;
    if (soloAssiale) return;
    const R a = 12 * ej / (L * L * L), b = 6 * ej / (L * L), c = 4 * ej / L, d = 2 * ej / L;
    k[1][1] = k[4][4] = a;
    k[1][4] = k[4][1] = -a;
    k[1][2] = k[2][1] = k[1][5] = k[5][1] = b;
    k[4][2] = k[2][4] = k[4][5] = k[5][4] = -b;
    k[2][2] = k[5][5] = c;
    k[2][5] = k[5][2] = d;
}

template <class R>
void Ruota(R c, R s, const R (&kl)[6][6], R (&T)[6][6], R (&k)[6][6]) {
    for (auto& r : T)
        for (auto& v : r) v = 0;
    for (int b = 0; b < 6; b += 3) {
        T[b][b] = c, T[b][b + 1] = s;
        T[b + 1][b] = -s, T[b + 1][b + 1] = c;
        T[b + 2][b + 2] = 1;
    }
    R W[6][6];
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            R v = 0;
            for (int x = 0; x < 6; ++x) v += T[x][i] * kl[x][j];
            W[i][j] = v;
        }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            R v = 0;
            for (int x = 0; x < 6; ++x) v += W[i][x] * T[x][j];
            k[i][j] = v;
        }
}

// Solves A X = B in place for X (n x n, n x k, at most 8 x 12) by
// Gauss-Jordan with partial pivoting.
inline void GaussJordan(Q (&A)[8][8], Q (&B)[8][12], int n, int k) {
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (Abs(A[r][c]) > Abs(A[p][c])) p = r;
        for (int j = 0; j < n; ++j) std::swap(A[c][j], A[p][j]);
        for (int j = 0; j < k; ++j) std::swap(B[c][j], B[p][j]);
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const Q f = A[r][c] / A[c][c];
            for (int j = 0; j < n; ++j) A[r][j] -= f * A[c][j];
            for (int j = 0; j < k; ++j) B[r][j] -= f * B[c][j];
        }
    }
    for (int r = 0; r < n; ++r)
        for (int j = 0; j < k; ++j) B[r][j] /= A[r][r];
}

// The local matrix of a beam with release codes (Asta::codici), as the
// program defines them: each end freedom that is not rigid is a freedom of
// the member's own, joined to the node's by a spring (none for a
// transverse release, the end sliding across the member), condensed out.
// A spring is bounded against the reference stiffness a of its kind (EA /
// L, 12 EJ / L^3, 4 EJ / L) from below by 1 / (1e5 a), a rotation released
// being that spring; a rigid rotation beside a slide and a sprung rotation
// is a spring of 1e5 a. The axial springs stand in series; where one is not
// rigid the member takes as imposed the share of its free elongation that
// its rigid ends, springs of 1e5 EA / L, leave it (`assiale`).
template <class R>
void Svincolata(R L, R ea, R ej, const std::array<double, 6>& cod, R (&k)[6][6], R& assiale) {
    for (auto& r : k)
        for (auto& v : r) v = 0;
    const R aX = ea / L, aY = 12 * ej / (L * L * L), aR = 4 * ej / L;
    auto molla = [](double c, R a) {
        const R minima = 1 / (R(1e5) * a);
        return c == -1 ? R(1e5) * a : (R(c) < minima ? minima : R(c));
    };
    // Axial.
    const R f1 = 1 / molla(cod[0], aX), f4 = 1 / molla(cod[3], aX);
    R flessibile = 1 / aX;
    if (cod[0] != -1) flessibile += f1;
    if (cod[3] != -1) flessibile += f4;
    assiale = flessibile / (1 / aX + f1 + f4);
    k[0][0] = k[3][3] = 1 / flessibile;
    k[0][3] = k[3][0] = -1 / flessibile;
    // Bending: node freedoms v1 t1 v2 t2 (0..3), then the member's own.
    const bool scorre = cod[1] == 0 || cod[4] == 0;
    const bool ruotaMolla = scorre && (cod[2] != -1 || cod[5] != -1);
    const int nodo[4] = {1, 2, 4, 5};
    int proprio[4], n = 4;
    R kMolla[4] = {};
    for (int i = 0; i < 4; ++i) {
        const double c = cod[static_cast<std::size_t>(nodo[i])];
        const bool rotazione = i % 2 == 1;
        if (c == -1 && !(rotazione && ruotaMolla)) {
            proprio[i] = i;
            continue;
        }
        proprio[i] = n++;
        kMolla[i] = !rotazione && c == 0 ? R(0) : molla(c, rotazione ? aR : aY);
    }
    R A[8][8] = {};
    const R kb[4][4] = {{aY, 6 * ej / (L * L), -aY, 6 * ej / (L * L)},
                        {6 * ej / (L * L), aR, -6 * ej / (L * L), 2 * ej / L},
                        {-aY, -6 * ej / (L * L), aY, -6 * ej / (L * L)},
                        {6 * ej / (L * L), 2 * ej / L, -6 * ej / (L * L), aR}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) A[proprio[i]][proprio[j]] += kb[i][j];
    for (int i = 0; i < 4; ++i)
        if (proprio[i] != i) {
            A[i][i] += kMolla[i];
            A[proprio[i]][proprio[i]] += kMolla[i];
            A[i][proprio[i]] -= kMolla[i];
            A[proprio[i]][i] -= kMolla[i];
        }
    // Condensed: Knn - Kni Kii^-1 Kin.
    const int ni = n - 4;
    R Kii[8][8] = {}, X[8][12] = {};
    for (int i = 0; i < ni; ++i) {
        for (int j = 0; j < ni; ++j) Kii[i][j] = A[4 + i][4 + j];
        for (int j = 0; j < 4; ++j) X[i][j] = A[4 + i][j];
    }
    if (ni > 0) GaussJordan(Kii, X, ni, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            R v = A[i][j];
            for (int p = 0; p < ni; ++p) v -= A[i][4 + p] * X[p][j];
            k[nodo[i]][nodo[j]] = v;
        }
}

inline std::vector<ElementoQ> Elementi(const Modello& m, bool doppio) {
    std::vector<ElementoQ> lista;
    for (const Asta& a : m.aste) {
        const Nodo &p = m.nodi[static_cast<std::size_t>(a.i)], &q = m.nodi[static_cast<std::size_t>(a.j)];
        const Sezione& z = m.sezioni[static_cast<std::size_t>(a.sez)];
        const bool assiale = z.truss || a.perni;
        ElementoQ e{};
        for (int t = 0; t < 3; ++t) {
            e.g[t] = 3 * a.i + t;
            e.g[3 + t] = 3 * a.j + t;
        }
        const bool codici = !assiale && a.Svincolata();
        if (doppio) {
            const double dx = q.x - p.x, dy = q.y - p.y, L = std::sqrt(dx * dx + dy * dy);
            double kl[6][6], T[6][6], k[6][6];
            if (codici) {
                // Condensed in quadruple precision, each term rounded.
                Q kq[6][6], r = 1;
                Svincolata<Q>(L, Q(z.E) * z.A, Q(z.E) * z.J, a.codici, kq, r);
                for (int i = 0; i < 6; ++i)
                    for (int j = 0; j < 6; ++j) kl[i][j] = static_cast<double>(kq[i][j]);
                e.assiale = static_cast<double>(r);
            } else {
                Locale<double>(L, z.E * z.A, z.E * z.J, assiale, kl);
            }
            Ruota<double>(dx / L, dy / L, kl, T, k);
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) e.k[i][j] = k[i][j], e.kl[i][j] = kl[i][j], e.T[i][j] = T[i][j];
            e.L = L;
        } else {
            const Q dx = q.X() - p.X(), dy = q.Y() - p.Y(), L = Radice(dx * dx + dy * dy);
            if (codici) Svincolata<Q>(L, Q(z.E) * z.A, Q(z.E) * z.J, a.codici, e.kl, e.assiale);
            else Locale<Q>(L, Q(z.E) * z.A, Q(z.E) * z.J, assiale, e.kl);
            Ruota<Q>(dx / L, dy / L, e.kl, e.T, e.k);
            e.L = L;
        }
        lista.push_back(e);
    }
    return lista;
}

// Solves A X = B (n x n, n x k, row-major) by Gaussian elimination with
// partial pivoting; false when singular.
// The geometric stiffness in local axes of an axial force N (tension
// positive): a truss's string term, a beam's consistent matrix.
inline void Geometrica(const ElementoQ& x, Q Nq, Q L, Q (&G)[6][6]) {
    for (auto& riga : G)
        for (Q& v : riga) v = 0;
    if (x.kl[2][2] == 0) {
        G[1][1] = G[4][4] = Nq / L;
        G[1][4] = G[4][1] = -Nq / L;
        return;
    }
    const Q f = Nq / 30 / L;
    const Q t[6][6] = {{0, 0, 0, 0, 0, 0},          {0, 36, 3 * L, 0, -36, 3 * L},
                       {0, 3 * L, 4 * L * L, 0, -3 * L, -L * L}, {0, 0, 0, 0, 0, 0},
                       {0, -36, -3 * L, 0, 36, -3 * L}, {0, 3 * L, -L * L, 0, -3 * L, 4 * L * L}};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) G[i][j] = f * t[i][j];
}

inline bool Risolvi(std::vector<Q> A, int n, std::vector<Q>& B, int k) {
    auto a = [&](int i, int j) -> Q& { return A[static_cast<std::size_t>(i) * n + j]; };
    auto b = [&](int i, int j) -> Q& { return B[static_cast<std::size_t>(i) * k + j]; };
    for (int c = 0; c < n; ++c) {
        int piv = c;
        for (int r = c + 1; r < n; ++r)
            if (Abs(a(r, c)) > Abs(a(piv, c))) piv = r;
        if (a(piv, c) == 0) return false;
        if (piv != c) {
            for (int j = 0; j < n; ++j) std::swap(a(c, j), a(piv, j));
            for (int j = 0; j < k; ++j) std::swap(b(c, j), b(piv, j));
        }
        for (int r = c + 1; r < n; ++r) {
            const Q f = a(r, c) / a(c, c);
            if (f == 0) continue;
            for (int j = c; j < n; ++j) a(r, j) -= f * a(c, j);
            for (int j = 0; j < k; ++j) b(r, j) -= f * b(c, j);
        }
    }
    for (int c = n - 1; c >= 0; --c)
        for (int j = 0; j < k; ++j) {
            Q v = b(c, j);
            for (int x = c + 1; x < n; ++x) v -= a(c, x) * b(x, j);
            b(c, j) = v / a(c, c);
        }
    return true;
}

// The negative pivots of an elimination of the symmetric A (n x n) without
// exchanges; -1 where one is zero.
inline int Negativi(std::vector<Q> A, int n) {
    auto a = [&](int i, int j) -> Q& { return A[static_cast<std::size_t>(i) * n + j]; };
    int negativi = 0;
    for (int c = 0; c < n; ++c) {
        if (a(c, c) == 0) return -1;
        negativi += a(c, c) < 0;
        for (int r = c + 1; r < n; ++r) {
            const Q f = a(r, c) / a(c, c);
            if (f == 0) continue;
            for (int j = c; j < n; ++j) a(r, j) -= f * a(c, j);
        }
    }
    return negativi;
}

} // namespace dettaglio

// Second order (secondo >= 0, a case): every case solved with K - G, G the
// consistent geometric matrix of each element's start axial force in the
// linear solve of case `secondo` (N / (30 L) [36, 3L, ...] on a beam, N / L
// on a truss's transverse freedoms), and the end forces (K - G') d with G'
// that G whose row 2 is 2 G(2, 3) / L and its negative (the shear across the
// turned chord), as the program defines them. Nodal loads only.
inline Esito Risolvi(const Modello& m, bool doppio = false, int secondo = -1, Q fattoreG = 1) {
    using namespace dettaglio;
    Esito r;
    const int N = 3 * static_cast<int>(m.nodi.size());
    std::vector<ElementoQ> el = Elementi(m, doppio);
    // Per element, the local geometric matrix of the end forces (zero in a
    // linear solve).
    std::vector<std::array<std::array<Q, 6>, 6>> geoForze(el.size(), std::array<std::array<Q, 6>, 6>{});
    if (secondo >= 0) {
        const Esito lineare = Risolvi(m, doppio);
        if (!lineare.definita) return r;
        for (std::size_t e = 0; e < el.size(); ++e) {
            ElementoQ& x = el[e];
            const Q Nq = fattoreG * lineare.forze[static_cast<std::size_t>(secondo)][e][0], L = x.L;
            Q G[6][6];
            Geometrica(x, Nq, L, G);
            if (doppio)
                for (auto& riga : G)
                    for (Q& v : riga) v = static_cast<double>(v);
            // K - G in local axes and, turned, in global ones.
            Q kl[6][6], T[6][6], kg[6][6];
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) kl[i][j] = x.kl[i][j] - G[i][j];
            Ruota<Q>(x.T[0][0], x.T[0][1], kl, T, kg);
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) x.k[i][j] = doppio ? Q(static_cast<double>(kg[i][j])) : kg[i][j];
            G[1][1] = 2 * G[1][2] / L;
            G[1][4] = -G[1][1];
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j) geoForze[e][static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = G[i][j];
        }
    }
    std::vector<bool> vincolato(static_cast<std::size_t>(N), false), rotazioneTrave(m.nodi.size(), false);
    for (std::size_t e = 0; e < el.size(); ++e)
        if (el[e].kl[2][2] != 0) {
            rotazioneTrave[static_cast<std::size_t>(m.aste[e].i)] = true;
            rotazioneTrave[static_cast<std::size_t>(m.aste[e].j)] = true;
        }
    std::vector<Q> imposto(static_cast<std::size_t>(N), 0);
    r.perno.assign(static_cast<std::size_t>(N), false);
    for (std::size_t i = 0; i < m.nodi.size(); ++i) r.perno[3 * i + 2] = !rotazioneTrave[i];
    for (std::size_t i = 0; i < m.nodi.size(); ++i) {
        const Nodo& p = m.nodi[i];
        const int cod[3] = {p.Dx, p.Dy, p.r || !rotazioneTrave[i]};
        const Q d[3] = {p.esatti ? p.qdx : Q(p.dx), p.esatti ? p.qdy : Q(p.dy), p.r ? (p.esatti ? p.qdr : Q(p.dr)) : Q(0)};
        for (int t = 0; t < 3; ++t)
            if (cod[t]) vincolato[3 * i + t] = true, imposto[3 * i + t] = d[t];
    }
    std::vector<int> libero(static_cast<std::size_t>(N), -1);
    int n = 0;
    for (int g = 0; g < N; ++g)
        if (!vincolato[static_cast<std::size_t>(g)]) libero[static_cast<std::size_t>(g)] = n++;
    const int nc = static_cast<int>(m.casi.size());
    std::vector<Q> K(static_cast<std::size_t>(n) * n, 0), B(static_cast<std::size_t>(n) * nc, 0);
    // Equivalent nodal loads per case, every freedom; fixed-end forces per element (global).
    std::vector<std::vector<Q>> F(static_cast<std::size_t>(nc), std::vector<Q>(static_cast<std::size_t>(N), 0));
    std::vector<std::vector<std::array<Q, 6>>> Feq(static_cast<std::size_t>(nc),
                                                   std::vector<std::array<Q, 6>>(el.size(), std::array<Q, 6>{}));
    for (int c = 0; c < nc; ++c) {
        for (const auto& f : m.casi[static_cast<std::size_t>(c)].nodali)
            for (int t = 0; t < 3; ++t) F[static_cast<std::size_t>(c)][static_cast<std::size_t>(3 * f[0] + t)] += f[1 + t];
        for (const auto& [k, q] : m.casi[static_cast<std::size_t>(c)].uniformi) {
            const Q L = el[static_cast<std::size_t>(k)].L;
            std::array<Q, 6>& fe = Feq[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
            fe = {0, q * L / 2, q * L * L / 12, 0, q * L / 2, -q * L * L / 12};
            const Asta& a = m.aste[static_cast<std::size_t>(k)];
            if (m.nodi[static_cast<std::size_t>(a.j)].x < m.nodi[static_cast<std::size_t>(a.i)].x) fe[2] = -fe[2], fe[5] = -fe[5];
            for (int p = 0; p < 6; ++p) F[static_cast<std::size_t>(c)][static_cast<std::size_t>(el[static_cast<std::size_t>(k)].g[p])] += fe[static_cast<std::size_t>(p)];
        }
    }
    // Per case and element, the deformation temperatures impose (local) and
    // its equivalent loads T' K d0.
    std::vector<std::vector<std::array<Q, 6>>> D0(static_cast<std::size_t>(nc),
                                                  std::vector<std::array<Q, 6>>(el.size(), std::array<Q, 6>{}));
    for (int c = 0; c < nc; ++c)
        for (const Temperatura& t : m.casi[static_cast<std::size_t>(c)].temperature) {
            const std::size_t k = static_cast<std::size_t>(t.asta);
            const ElementoQ& e = el[k];
            // As typed; with `doppio` as the program holds them: the face
            // temperatures and the section's height in single precision,
            // the strain and curvature in double from the decimals the file
            // writes of them.
            const double h = m.sezioni[static_cast<std::size_t>(m.aste[k].sez)].h;
            Q eps, kappa;
            if (doppio) {
                const double T1 = SingoloComeDigitato(static_cast<float>(t.T1)),
                             T2 = SingoloComeDigitato(static_cast<float>(t.T2)), alfa = static_cast<double>(m.alfa);
                eps = alfa * (T1 + T2) / 2;
                kappa = T1 == T2 ? 0.0 : alfa * (T1 - T2) / SingoloComeDigitato(static_cast<float>(h));
            } else {
                Q p = 1;
                for (int i = 0; i < t.decimali; ++i) p *= 10;
                const Q T1 = Q(std::llround(t.T1 * static_cast<double>(p))) / p, T2 = Q(std::llround(t.T2 * static_cast<double>(p))) / p;
                eps = m.alfa * (T1 + T2) / 2;
                kappa = m.alfa * (T1 - T2) / Q(h);
            }
            std::array<Q, 6>& d0 = D0[static_cast<std::size_t>(c)][k];
            d0 = {0, 0, e.L * kappa / 2, e.assiale * e.L * eps, 0, -e.L * kappa / 2};
            Q kd[6];
            for (int i = 0; i < 6; ++i) {
                Q v = 0;
                for (int j = 0; j < 6; ++j) v += e.kl[i][j] * d0[static_cast<std::size_t>(j)];
                kd[i] = v;
            }
            for (int p = 0; p < 6; ++p) {
                Q v = 0;
                for (int i = 0; i < 6; ++i) v += e.T[i][p] * kd[i];
                F[static_cast<std::size_t>(c)][static_cast<std::size_t>(e.g[p])] += v;
            }
        }
    for (const auto& e : el)
        for (int p = 0; p < 6; ++p) {
            const int a = libero[static_cast<std::size_t>(e.g[p])];
            if (a < 0) continue;
            for (int q = 0; q < 6; ++q) {
                const int b = libero[static_cast<std::size_t>(e.g[q])];
                if (b >= 0) K[static_cast<std::size_t>(a) * n + b] += e.k[p][q];
                else
                    for (int c = 0; c < nc; ++c)
                        B[static_cast<std::size_t>(a) * nc + c] -= e.k[p][q] * imposto[static_cast<std::size_t>(e.g[q])];
            }
        }
    for (int g = 0; g < N; ++g) {
        const int a = libero[static_cast<std::size_t>(g)];
        if (a >= 0)
            for (int c = 0; c < nc; ++c) B[static_cast<std::size_t>(a) * nc + c] += F[static_cast<std::size_t>(c)][static_cast<std::size_t>(g)];
    }
    r.negativi = dettaglio::Negativi(K, n);
    if (!dettaglio::Risolvi(K, n, B, nc)) return r;
    r.definita = true;
    for (int c = 0; c < nc; ++c) {
        std::vector<Q> u = imposto;
        for (int g = 0; g < N; ++g)
            if (libero[static_cast<std::size_t>(g)] >= 0) u[static_cast<std::size_t>(g)] = B[static_cast<std::size_t>(libero[static_cast<std::size_t>(g)]) * nc + c];
        std::vector<std::array<Q, 6>> forze;
        std::vector<Q> reazioni(static_cast<std::size_t>(N), 0);
        // Minus the nodal loads at the support (the span loads' share is in
        // the end forces, with the fixed-end forces).
        for (const auto& f : m.casi[static_cast<std::size_t>(c)].nodali)
            for (int t = 0; t < 3; ++t)
                if (vincolato[static_cast<std::size_t>(3 * f[0] + t)]) reazioni[static_cast<std::size_t>(3 * f[0] + t)] -= f[1 + t];
        for (std::size_t k = 0; k < el.size(); ++k) {
            const ElementoQ& e = el[k];
            Q dl[6], fg[6];
            for (int i = 0; i < 6; ++i) {
                Q v = 0;
                for (int j = 0; j < 6; ++j) v += e.T[i][j] * u[static_cast<std::size_t>(e.g[j])];
                dl[i] = v;
            }
            // Fixed-end forces: minus the equivalent loads, in local axes.
            const std::array<Q, 6>& fe = Feq[static_cast<std::size_t>(c)][k];
            const std::array<Q, 6>& d0 = D0[static_cast<std::size_t>(c)][k];
            std::array<Q, 6> f{};
            for (int i = 0; i < 6; ++i) {
                Q v = 0;
                for (int j = 0; j < 6; ++j)
                    v += (e.kl[i][j] - geoForze[k][static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]) * dl[j] -
                         e.kl[i][j] * d0[static_cast<std::size_t>(j)] - e.T[i][j] * fe[static_cast<std::size_t>(j)];
                f[static_cast<std::size_t>(i)] = v;
            }
            for (int i = 0; i < 6; ++i) {
                Q v = 0;
                for (int j = 0; j < 6; ++j) v += e.T[j][i] * f[static_cast<std::size_t>(j)];
                fg[i] = v;
            }
            for (int i = 0; i < 6; ++i)
                if (vincolato[static_cast<std::size_t>(e.g[i])]) reazioni[static_cast<std::size_t>(e.g[i])] += fg[i];
            forze.push_back(f);
        }
        r.u.push_back(u);
        r.forze.push_back(forze);
        r.reazioni.push_back(reazioni);
    }
    return r;
}

// The first buckling factor of case `caso` (0-based; nodal loads only): the
// smallest lambda at which K - lambda G, G of the start axial forces of
// the case's linear solve, stops being positive definite, to `relativa` of
// itself by bisection on the pivots of an elimination without
// interchanges; 0 when none is found up to 1e30 or the frame is singular.
inline double PrimoCarico(const Modello& m, int caso, double relativa = 1e-4) {
    using namespace dettaglio;
    const Esito lineare = Risolvi(m);
    if (!lineare.definita) return 0;
    const std::vector<ElementoQ> el = Elementi(m, false);
    const int N = 3 * static_cast<int>(m.nodi.size());
    std::vector<int> libero(static_cast<std::size_t>(N), -1);
    std::vector<bool> rotazioneTrave(m.nodi.size(), false);
    for (std::size_t e = 0; e < el.size(); ++e)
        if (el[e].kl[2][2] != 0) {
            rotazioneTrave[static_cast<std::size_t>(m.aste[e].i)] = true;
            rotazioneTrave[static_cast<std::size_t>(m.aste[e].j)] = true;
        }
    int n = 0;
    for (std::size_t i = 0; i < m.nodi.size(); ++i) {
        const Nodo& p = m.nodi[i];
        const int cod[3] = {p.Dx, p.Dy, p.r || !rotazioneTrave[i]};
        for (int t = 0; t < 3; ++t)
            if (!cod[t]) libero[3 * i + static_cast<std::size_t>(t)] = n++;
    }
    std::vector<Q> K(static_cast<std::size_t>(n) * n, 0), G(static_cast<std::size_t>(n) * n, 0);
    for (std::size_t e = 0; e < el.size(); ++e) {
        const ElementoQ& x = el[e];
        const Q Nq = lineare.forze[static_cast<std::size_t>(caso)][e][0], L = x.L;
        Q gl[6][6];
        Geometrica(x, Nq, L, gl);
        Q T[6][6], gg[6][6];
        Ruota<Q>(x.T[0][0], x.T[0][1], gl, T, gg);
        for (int p = 0; p < 6; ++p) {
            const int a = libero[static_cast<std::size_t>(x.g[p])];
            if (a < 0) continue;
            for (int q = 0; q < 6; ++q) {
                const int b = libero[static_cast<std::size_t>(x.g[q])];
                if (b < 0) continue;
                K[static_cast<std::size_t>(a) * n + b] += x.k[p][q];
                G[static_cast<std::size_t>(a) * n + b] += gg[p][q];
            }
        }
    }
    auto definita = [&](Q lambda) {
        std::vector<Q> A(K.size());
        for (std::size_t i = 0; i < A.size(); ++i) A[i] = K[i] - lambda * G[i];
        for (int c = 0; c < n; ++c) {
            const Q d = A[static_cast<std::size_t>(c) * n + c];
            if (!(d > 0)) return false;
            for (int r = c + 1; r < n; ++r) {
                const Q f = A[static_cast<std::size_t>(r) * n + c] / d;
                if (f == 0) continue;
                for (int j = c; j < n; ++j) A[static_cast<std::size_t>(r) * n + j] -= f * A[static_cast<std::size_t>(c) * n + j];
            }
        }
        return true;
    };
    if (!definita(0)) return 0;
    double basso = 0, alto = 1;
    while (definita(alto)) {
        basso = alto;
        alto *= 4;
        if (alto > 1e30) return 0;
    }
    while (alto - basso > relativa * alto) {
        const double medio = 0.5 * (basso + alto);
        (definita(medio) ? basso : alto) = medio;
    }
    return basso;
}

// The scales a case is read against, each kind against its own largest
// as an engineer reads it: translations, rotations, axial and shear forces
// (end forces and loads), moments. Forces at least a millionth of what the
// largest displacement (rotations times the model's size) makes in the
// softest member, moments that times the size (the program judges against
// a ten-thousandth: this is the stricter reading); then each kind at least
// a hundredth of its sibling's across the size (a moment's of the largest
// force times the size, a rotation's of the largest translation over it).
struct Scale {
    double spostamenti = 0, rotazioni = 0, forze = 0, momenti = 0;
    // Of freedom g and of end force, load or reaction component i.
    double Spostamento(std::size_t g) const { return g % 3 == 2 ? rotazioni : spostamenti; }
    double Forza(std::size_t i) const { return i % 3 == 2 ? momenti : forze; }
};
inline Scale Incrociate(Scale s, double D) {
    const Scale r = s;
    s.spostamenti = std::max(r.spostamenti, 1e-2 * r.rotazioni * D);
    s.rotazioni = std::max(r.rotazioni, 1e-2 * r.spostamenti / D);
    s.forze = std::max(r.forze, 1e-2 * r.momenti / D);
    s.momenti = std::max(r.momenti, 1e-2 * r.forze * D);
    return s;
}
// Case c's largest of each kind (no floor): displacements, end forces and
// its nodal loads.
inline Scale MassimiCaso(const Modello& m, const Esito& r, int c) {
    Scale s;
    const auto& u = r.u[static_cast<std::size_t>(c)];
    for (std::size_t g = 0; g < u.size(); ++g)
        if (!r.perno[g]) (g % 3 == 2 ? s.rotazioni : s.spostamenti) = std::max(s.Spostamento(g), static_cast<double>(Abs(u[g])));
    for (const auto& f : r.forze[static_cast<std::size_t>(c)])
        for (std::size_t i = 0; i < 6; ++i)
            (i % 3 == 2 ? s.momenti : s.forze) = std::max(s.Forza(i), static_cast<double>(Abs(f[i])));
    for (const auto& f : m.casi[static_cast<std::size_t>(c)].nodali) {
        s.forze = std::max({s.forze, std::abs(f[1]), std::abs(f[2])});
        s.momenti = std::max(s.momenti, std::abs(f[3]));
    }
    return s;
}
inline Scale ScaleCaso(const Modello& m, const Esito& r, int c) {
    const double D = m.Dimensione();
    Scale s = MassimiCaso(m, r, c);
    const double pavimento = 1e-6 * m.RigidezzaMinima() * std::max(s.spostamenti, s.rotazioni * D);
    s.forze = std::max(s.forze, pavimento);
    s.momenti = std::max(s.momenti, pavimento * D);
    return Incrociate(s, D);
}

// The first buckling load factor of case `secondo`'s axial forces: the
// least lambda > 0 for which K - lambda G has a negative eigenvalue, by
// bisection on the inertia to a relative `precisione`; 0 when none below
// `massimo`.
inline double PrimoFattore(const Modello& m, int secondo, double precisione = 1e-6, double massimo = 1e9) {
    auto oltre = [&](double l) { return Risolvi(m, false, secondo, Q(l)).negativi != 0; };
    double a = 0, b = 1;
    while (!oltre(b)) {
        a = b;
        b *= 4;
        if (b > massimo) return 0;
    }
    while (b - a > precisione * b) {
        const double c = (a + b) / 2;
        (oltre(c) ? b : a) = c;
    }
    return b;
}

} // namespace brumak::test::quad
