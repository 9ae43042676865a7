#pragma once
// A plane frame described by hand, and its natural frequencies and linear
// buckling factors computed here from scratch, apart from the program, in
// the precision T (long double: the x87 80-bit format, three digits beyond
// double). The model is the program's: Euler-Bernoulli beams and trusses,
// the consistent geometric matrix of the cubic beam (N/L on the transverse
// freedoms of a truss), masses lumped as A rho L / 2 on X and Y of each end
// plus the nodes' own, none on a restrained translation.
//
// Everything runs dense on the free freedoms: Cholesky of K (positive
// definite), the linear static solve for the axial forces, and symmetric
// eigenproblems by Householder tridiagonalisation and bisection on Sturm
// counts, whose error is a few units of T's last place of the matrix's
// largest eigenvalue. So each eigenvalue is taken from the side that holds
// it largest:
// - buckling, K x = lambda (-G) x: L^-1 (-G) L^-T (K = L L^T) has the
//   eigenvalues mu = 1 / lambda; the factors asked are the smallest
//   positive lambda, the largest mu;
// - frequencies: with F = (K^-1)_SS, the flexibility on the freedoms S with
//   a mass, M^1/2 F M^1/2 has mu = 1 / omega^2, right for the low modes;
//   M^-1/2 Kc M^-1/2, Kc = K_SS - K_SR K_RR^-1 K_RS the stiffness condensed
//   on S, has omega^2, right for the high ones (a rigid member's axial mode
//   lies 1e10 and more above the sway). Each mode comes from the side where
//   it is within the square root of the spread of the largest.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace brumak::test::esteso {

struct SezioneTelaio {
    double E = 0, A = 0, J = 0;
    double densita = 0; // kg/m3
    bool truss = false;
};
struct NodoTelaio {
    double x = 0, y = 0;
    int Dx = 0, Dy = 0, r = 0;
    double mx = 0, my = 0; // kg
    double Fx = 0, Fy = 0; // N, load case 1
};
struct AstaTelaio {
    int i = 0, j = 0; // nodes, from 0
    int sezione = 0;  // from 0
};
struct Telaio {
    std::vector<SezioneTelaio> sezioni;
    std::vector<NodoTelaio> nodi;
    std::vector<AstaTelaio> aste;
};

// A dense square matrix, row-major.
// The local stiffness of a plane beam of length L, axial EA/L = ea and
// bending EJ = ej (0 for a truss member), in the order u1 v1 r1 u2 v2 r2.
template <class T>
void RigidezzaLocale(T L, T ea, T ej, T (&k)[6][6]) {
    for (auto& riga : k)
        for (T& v : riga) v = 0;
    k[0][0] = k[3][3] = ea;
    k[0][3] = k[3][0] = -ea;
    k[1][1] = k[4][4] = 12 * ej / (L * L * L);
    k[1][4] = k[4][1] = -12 * ej / (L * L * L);
    k[1][2] = k[2][1] = k[1][5] = k[5][1] = 6 * ej / (L * L);
    k[2][4] = k[4][2] = k[4][5] = k[5][4] = -6 * ej / (L * L);
    k[2][2] = k[5][5] = 4 * ej / L;
    k[2][5] = k[5][2] = 2 * ej / L;
}

template <class T>
struct Quadrata {
    int n = 0;
    std::vector<T> a;
    explicit Quadrata(int n_ = 0) : n(n_), a(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), T(0)) {}
    T& operator()(int i, int j) {
        return a[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)];
    }
    T operator()(int i, int j) const {
        return a[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)];
    }
};

// In place: the lower triangle becomes L, K = L L^T. False when a pivot is
// not positive.
template <class T>
bool Cholesky(Quadrata<T>& K) {
    const int n = K.n;
    for (int j = 0; j < n; ++j) {
        T d = K(j, j);
        for (int k = 0; k < j; ++k) d -= K(j, k) * K(j, k);
        if (!(d > 0)) return false;
        const T l = std::sqrt(d);
        K(j, j) = l;
        for (int i = j + 1; i < n; ++i) {
            T v = K(i, j);
            for (int k = 0; k < j; ++k) v -= K(i, k) * K(j, k);
            K(i, j) = v / l;
        }
        for (int i = 0; i < j; ++i) K(i, j) = 0;
    }
    return true;
}

// x <- L^-1 x, and x <- L^-T x.
template <class T>
void Avanti(const Quadrata<T>& L, T* x) {
    for (int i = 0; i < L.n; ++i) {
        T v = x[i];
        for (int k = 0; k < i; ++k) v -= L(i, k) * x[k];
        x[i] = v / L(i, i);
    }
}
template <class T>
void Indietro(const Quadrata<T>& L, T* x) {
    for (int i = L.n - 1; i >= 0; --i) {
        T v = x[i];
        for (int k = i + 1; k < L.n; ++k) v -= L(k, i) * x[k];
        x[i] = v / L(i, i);
    }
}

// A symmetric matrix reduced to a tridiagonal one (d, e) by Householder
// reflections A <- H A H, H = I - beta v v^T, kept to turn the
// tridiagonal's eigenvectors back into A's.
template <class T>
class Tridiagonale {
public:
    explicit Tridiagonale(Quadrata<T> A) : n_(A.n), V_(A.n) {
        const int n = n_;
        d_.assign(static_cast<std::size_t>(n), T(0));
        e_.assign(static_cast<std::size_t>(std::max(n - 1, 0)), T(0));
        beta_.assign(static_cast<std::size_t>(n), T(0));
        std::vector<T> p(static_cast<std::size_t>(n));
        for (int k = 0; k + 2 < n; ++k) {
            T norma = 0;
            for (int i = k + 1; i < n; ++i) norma += A(i, k) * A(i, k);
            norma = std::sqrt(norma);
            d_[u(k)] = A(k, k);
            if (norma == 0) continue;
            const T alfa = A(k + 1, k) > 0 ? -norma : norma;
            T vv = 0;
            for (int i = k + 1; i < n; ++i) {
                V_(k, i) = A(i, k) - (i == k + 1 ? alfa : T(0));
                vv += V_(k, i) * V_(k, i);
            }
            const T beta = 2 / vv;
            beta_[u(k)] = beta;
            // H A H = A - v w^T - w v^T, w = p - (beta v^T p / 2) v, p = beta A v.
            T vp = 0;
            for (int i = k + 1; i < n; ++i) {
                T s = 0;
                for (int j = k + 1; j < n; ++j) s += A(i, j) * V_(k, j);
                p[u(i)] = beta * s;
                vp += V_(k, i) * p[u(i)];
            }
            const T c = beta * vp / 2;
            for (int i = k + 1; i < n; ++i) p[u(i)] -= c * V_(k, i);
            for (int i = k + 1; i < n; ++i)
                for (int j = k + 1; j < n; ++j) A(i, j) -= V_(k, i) * p[u(j)] + p[u(i)] * V_(k, j);
            e_[u(k)] = alfa;
        }
        if (n >= 2) {
            d_[u(n - 2)] = A(n - 2, n - 2);
            e_[u(n - 2)] = A(n - 1, n - 2);
        }
        if (n >= 1) d_[u(n - 1)] = A(n - 1, n - 1);
        norma_ = 0;
        for (int i = 0; i < n; ++i)
            norma_ = std::max(norma_, std::abs(d_[u(i)]) + (i > 0 ? std::abs(e_[u(i - 1)]) : T(0)) +
                                          (i + 1 < n ? std::abs(e_[u(i)]) : T(0)));
    }

    // The number of eigenvalues below x: the negative pivots of T - x I
    // (as LAPACK's dstebz, a pivot too small taken as a negative one).
    int Negativi(T x) const {
        T e2max = 0;
        for (T v : e_) e2max = std::max(e2max, v * v);
        const T pivmin = std::numeric_limits<T>::min() * std::max(T(1), e2max);
        int c = 0;
        T q = d_[0] - x;
        for (int i = 0;; ++i) {
            if (std::abs(q) < pivmin) q = -pivmin;
            c += q < 0;
            if (i + 1 == n_) break;
            q = d_[u(i + 1)] - x - e_[u(i)] * e_[u(i)] / q;
        }
        return c;
    }

    // The (k+1)-th smallest eigenvalue, by bisection on Negativi, to the
    // last place of T.
    T Autovalore(int k) const {
        const T eps = std::numeric_limits<T>::epsilon();
        T lo = -norma_ * (1 + 2 * eps) - std::numeric_limits<T>::min();
        T hi = norma_ * (1 + 2 * eps) + std::numeric_limits<T>::min();
        for (int it = 0; it < 500; ++it) {
            const T mezzo = lo + (hi - lo) / 2;
            if (mezzo <= lo || mezzo >= hi) break;
            if (hi - lo <= eps * std::max(std::abs(lo), std::abs(hi)) || hi - lo <= eps * eps * norma_) break;
            if (Negativi(mezzo) > k)
                hi = mezzo;
            else
                lo = mezzo;
        }
        return lo + (hi - lo) / 2;
    }

    // Every eigenvalue, ascending.
    std::vector<T> Autovalori() const {
        std::vector<T> l(static_cast<std::size_t>(n_));
        for (int k = 0; k < n_; ++k) l[u(k)] = Autovalore(k);
        return l;
    }

    int n() const { return n_; }

    // A's eigenvector of the eigenvalue lambda: inverse iteration on
    // T - lambda I (elimination with row exchanges, a zero pivot taken as a
    // rounding of T's size), then the reflections applied back.
    std::vector<T> Vettore(T lambda) const {
        const int n = n_;
        std::vector<T> u0(static_cast<std::size_t>(n)), u1(u0.size(), T(0)), u2(u0.size(), T(0)), m(u0.size(), T(0));
        std::vector<char> scambio(u0.size(), 0);
        for (int i = 0; i < n; ++i) u0[u(i)] = d_[u(i)] - lambda;
        for (int i = 0; i + 1 < n; ++i) u1[u(i)] = e_[u(i)];
        const T minimo = std::numeric_limits<T>::epsilon() * norma_ + std::numeric_limits<T>::min();
        for (int i = 0; i + 1 < n; ++i) {
            const T sotto = e_[u(i)]; // the term (i + 1, i)
            if (std::abs(u0[u(i)]) >= std::abs(sotto)) {
                if (u0[u(i)] == 0) u0[u(i)] = minimo;
                m[u(i)] = sotto / u0[u(i)];
                u0[u(i + 1)] -= m[u(i)] * u1[u(i)];
            } else {
                // Row i + 1 (sotto, u0, u1 at columns i, i + 1, i + 2) goes first.
                scambio[u(i)] = 1;
                m[u(i)] = u0[u(i)] / sotto;
                const T a = u0[u(i + 1)], b = u1[u(i + 1)];
                u0[u(i + 1)] = u1[u(i)] - m[u(i)] * a;
                u1[u(i + 1)] = -m[u(i)] * b;
                u0[u(i)] = sotto;
                u1[u(i)] = a;
                u2[u(i)] = b;
            }
        }
        if (n > 0 && u0[u(n - 1)] == 0) u0[u(n - 1)] = minimo;
        std::vector<T> y(static_cast<std::size_t>(n), T(1));
        for (int it = 0; it < 3; ++it) {
            for (int i = 0; i + 1 < n; ++i) {
                if (scambio[u(i)]) std::swap(y[u(i)], y[u(i + 1)]);
                y[u(i + 1)] -= m[u(i)] * y[u(i)];
            }
            for (int i = n - 1; i >= 0; --i) {
                T v = y[u(i)];
                if (i + 1 < n) v -= u1[u(i)] * y[u(i + 1)];
                if (i + 2 < n) v -= u2[u(i)] * y[u(i + 2)];
                y[u(i)] = v / u0[u(i)];
            }
            T massimo = 0;
            for (T v : y) massimo = std::max(massimo, std::abs(v));
            for (T& v : y) v /= massimo;
        }
        for (int k = n - 3; k >= 0; --k) {
            if (beta_[u(k)] == 0) continue;
            T s = 0;
            for (int i = k + 1; i < n; ++i) s += V_(k, i) * y[u(i)];
            s *= beta_[u(k)];
            for (int i = k + 1; i < n; ++i) y[u(i)] -= s * V_(k, i);
        }
        return y;
    }

private:
    static std::size_t u(int i) { return static_cast<std::size_t>(i); }
    int n_;
    Quadrata<T> V_; // row k: the reflection's v of step k
    std::vector<T> d_, e_, beta_;
    T norma_ = 0;
};

// What the frame's data become, in T: K and G (tension positive: the
// stiffening sign) on the free freedoms, each element's terms in global
// axes kept too, the lumped masses and the loads.
template <class T>
struct Matrici {
    struct Elemento {
        int g[6];
        T k[6][6];
    };
    int n = 0;
    std::vector<int> gdl; // 3 per node: its free freedom, -1 when restrained
    Quadrata<T> K, G;
    std::vector<Elemento> Ke, Ge;
    // Of each element: G for a unit axial force, and b, N = b^T u on its
    // freedoms; u the linear static displacements (free freedoms).
    std::vector<Elemento> G1;
    std::vector<std::array<T, 6>> b;
    std::vector<T> M, F, u;
    bool definita = true; // K positive definite
};

template <class T>
Matrici<T> Assembla(const Telaio& t) {
    Matrici<T> m;
    for (const NodoTelaio& p : t.nodi)
        for (int v : {p.Dx, p.Dy, p.r}) m.gdl.push_back(v ? -1 : m.n++);
    m.K = Quadrata<T>(m.n);
    m.G = Quadrata<T>(m.n);
    m.M.assign(static_cast<std::size_t>(m.n), T(0));
    m.F.assign(static_cast<std::size_t>(m.n), T(0));
    struct Geometria {
        T c, s, L;
        int g[6];
    };
    auto geometria = [&](const AstaTelaio& a) {
        const NodoTelaio &p = t.nodi[static_cast<std::size_t>(a.i)], &q = t.nodi[static_cast<std::size_t>(a.j)];
        Geometria g{};
        const T dx = T(q.x) - T(p.x), dy = T(q.y) - T(p.y);
        g.L = std::sqrt(dx * dx + dy * dy);
        g.c = dx / g.L;
        g.s = dy / g.L;
        for (int k = 0; k < 3; ++k) {
            g.g[k] = m.gdl[static_cast<std::size_t>(3 * a.i + k)];
            g.g[3 + k] = m.gdl[static_cast<std::size_t>(3 * a.j + k)];
        }
        return g;
    };
    // k in local axes (u, v, theta at each end) into global axes, onto the
    // list and into A when given:
    // d_local = R d_global, R two blocks (c, s; -s, c).
    auto aggiungi = [](Quadrata<T>* A, std::vector<typename Matrici<T>::Elemento>& lista, const Geometria& g,
                       const T(&k)[6][6]) {
        T R[6][6] = {};
        for (int b = 0; b < 6; b += 3) {
            R[b][b] = g.c, R[b][b + 1] = g.s;
            R[b + 1][b] = -g.s, R[b + 1][b + 1] = g.c;
            R[b + 2][b + 2] = 1;
        }
        typename Matrici<T>::Elemento e{};
        for (int p = 0; p < 6; ++p) {
            e.g[p] = g.g[p];
            for (int q = 0; q < 6; ++q) {
                T v = 0;
                for (int a = 0; a < 6; ++a)
                    for (int b = 0; b < 6; ++b) v += R[a][p] * k[a][b] * R[b][q];
                e.k[p][q] = v;
                if (A && g.g[p] >= 0 && g.g[q] >= 0) (*A)(g.g[p], g.g[q]) += v;
            }
        }
        lista.push_back(e);
    };
    for (const AstaTelaio& a : t.aste) {
        const SezioneTelaio& z = t.sezioni[static_cast<std::size_t>(a.sezione)];
        const Geometria g = geometria(a);
        const T L = g.L, E = T(z.E), ea = E * T(z.A) / L, ej = E * T(z.J);
        T k[6][6];
        RigidezzaLocale(L, ea, z.truss ? T(0) : ej, k);
        aggiungi(&m.K, m.Ke, g, k);
        const T massa = T(z.A) * T(z.densita) * L / 2;
        for (int b : {0, 3})
            for (int d : {0, 1})
                if (g.g[b + d] >= 0) m.M[static_cast<std::size_t>(g.g[b + d])] += massa;
    }
    for (std::size_t p = 0; p < t.nodi.size(); ++p) {
        const NodoTelaio& nodo = t.nodi[p];
        const int gx = m.gdl[3 * p], gy = m.gdl[3 * p + 1];
        if (gx >= 0) m.M[static_cast<std::size_t>(gx)] += T(nodo.mx), m.F[static_cast<std::size_t>(gx)] += T(nodo.Fx);
        if (gy >= 0) m.M[static_cast<std::size_t>(gy)] += T(nodo.my), m.F[static_cast<std::size_t>(gy)] += T(nodo.Fy);
    }
    // The linear static solve, and the axial forces it gives.
    Quadrata<T> L = m.K;
    if (!Cholesky(L)) {
        m.definita = false;
        return m;
    }
    m.u = m.F;
    Avanti(L, m.u.data());
    Indietro(L, m.u.data());
    const std::vector<T>& u = m.u;
    auto spostamento = [&](int g) { return g < 0 ? T(0) : u[static_cast<std::size_t>(g)]; };
    for (const AstaTelaio& a : t.aste) {
        const SezioneTelaio& z = t.sezioni[static_cast<std::size_t>(a.sezione)];
        const Geometria g = geometria(a);
        const T L = g.L;
        auto assiale = [&](int b) { return g.c * spostamento(g.g[b]) + g.s * spostamento(g.g[b + 1]); };
        const T ea = T(z.E) * T(z.A) / L;
        const T N = ea * (assiale(3) - assiale(0)); // tension positive
        m.b.push_back({-ea * g.c, -ea * g.s, 0, ea * g.c, ea * g.s, 0});
        T k[6][6] = {};
        if (z.truss) {
            k[1][1] = k[4][4] = 1 / L;
            k[1][4] = k[4][1] = -1 / L;
        } else {
            const T f = 1 / (30 * L);
            k[1][1] = k[4][4] = 36 * f;
            k[1][4] = k[4][1] = -36 * f;
            k[1][2] = k[2][1] = k[1][5] = k[5][1] = 3 * L * f;
            k[2][4] = k[4][2] = k[4][5] = k[5][4] = -3 * L * f;
            k[2][2] = k[5][5] = 4 * L * L * f;
            k[2][5] = k[5][2] = -L * L * f;
        }
        aggiungi(nullptr, m.G1, g, k);
        for (auto& riga : k)
            for (T& v : riga) v *= N;
        aggiungi(&m.G, m.Ge, g, k);
    }
    return m;
}

// sum over the elements and their terms of (x_p a_pq x_q)^2.
template <class T>
T SommaQuadrati(const std::vector<typename Matrici<T>::Elemento>& lista, const std::vector<T>& x) {
    T s = 0;
    for (const auto& e : lista)
        for (int p = 0; p < 6; ++p) {
            if (e.g[p] < 0) continue;
            for (int q = 0; q < 6; ++q)
                if (e.g[q] >= 0) {
                    const T v = x[static_cast<std::size_t>(e.g[p])] * e.k[p][q] * x[static_cast<std::size_t>(e.g[q])];
                    s += v * v;
                }
        }
    return s;
}

template <class T>
struct Spettro {
    std::vector<T> frequenze; // Hz, ascending, one per mass
    std::vector<T> fattori;   // the lowest positive load factors of load case 1, ascending
    int nPositivi = 0;        // how many positive factors there are
    // Of the first modes, omega^2 or the factor: the standard deviation of
    // its relative change, over eps, when every element term of K and of
    // the geometric stiffness or the masses takes an independent relative
    // error uniform in +-eps (K's also through the axial forces of the
    // linear static solve). How far a model's own rounding in a precision
    // moves it, whatever then solves it: with a member 1e9 times stiffer
    // than the rest, a joint's diagonal holds the soft terms beside the
    // stiff ones to eps of the stiff ones.
    std::vector<T> devFrequenze, devFattori;
    int nMasse = 0; // free translations with a mass
    int nKg = 0;    // free freedoms with a geometric diagonal term
    bool definita = true;
};

// The frame's eigenvalues in T: every frequency, the first nFattori
// factors; the deviation of the first nDeviazione modes of each kind.
template <class T>
Spettro<T> CalcolaSpettro(const Telaio& t, bool frequenze, bool buckling, int nDeviazione = 0, int nFattori = 6) {
    const Matrici<T> m = Assembla<T>(t);
    Spettro<T> r;
    r.definita = m.definita;
    if (!m.definita) return r;
    const int n = m.n;
    auto z = [](int i) { return static_cast<std::size_t>(i); };
    for (int i = 0; i < n; ++i) r.nKg += m.G(i, i) != 0;
    std::vector<int> S, R;
    for (int i = 0; i < n; ++i) (m.M[z(i)] > 0 ? S : R).push_back(i);
    r.nMasse = static_cast<int>(S.size());
    Quadrata<T> L = m.K;
    Cholesky(L);
    std::vector<T> x(z(n));
    const T radice3 = std::sqrt(T(3));

    if (frequenze && !S.empty()) {
        const int s = r.nMasse;
        auto massa = [&](int i) { return m.M[z(S[z(i)])]; };
        // Flexibility side: M^1/2 F M^1/2.
        Quadrata<T> C(s);
        for (int j = 0; j < s; ++j) {
            std::fill(x.begin(), x.end(), T(0));
            x[z(S[z(j)])] = 1;
            Avanti(L, x.data());
            Indietro(L, x.data());
            for (int i = 0; i < s; ++i) C(i, j) = x[z(S[z(i)])];
        }
        for (int i = 0; i < s; ++i)
            for (int j = 0; j < i; ++j) C(i, j) = C(j, i) = (C(i, j) + C(j, i)) / 2;
        for (int i = 0; i < s; ++i)
            for (int j = 0; j < s; ++j) C(i, j) *= std::sqrt(massa(i)) * std::sqrt(massa(j));
        const Tridiagonale<T> trC(C);
        const std::vector<T> mu = trC.Autovalori();
        // Stiffness side: M^-1/2 Kc M^-1/2, K condensed on S.
        Quadrata<T> Krr(static_cast<int>(R.size()));
        for (std::size_t i = 0; i < R.size(); ++i)
            for (std::size_t j = 0; j < R.size(); ++j) Krr(static_cast<int>(i), static_cast<int>(j)) = m.K(R[i], R[j]);
        Cholesky(Krr);
        Quadrata<T> A(s);
        std::vector<T> y(R.size());
        for (int j = 0; j < s; ++j) {
            const int gj = S[z(j)];
            for (std::size_t i = 0; i < R.size(); ++i) y[i] = m.K(R[i], gj);
            if (!R.empty()) {
                Avanti(Krr, y.data());
                Indietro(Krr, y.data());
            }
            for (int i = 0; i < s; ++i) {
                const int gi = S[z(i)];
                T v = m.K(gi, gj);
                for (std::size_t k = 0; k < R.size(); ++k) v -= m.K(gi, R[k]) * y[k];
                A(i, j) = v;
            }
        }
        for (int i = 0; i < s; ++i)
            for (int j = 0; j < i; ++j) A(i, j) = A(j, i) = (A(i, j) + A(j, i)) / 2;
        for (int i = 0; i < s; ++i)
            for (int j = 0; j < s; ++j) A(i, j) /= std::sqrt(massa(i)) * std::sqrt(massa(j));
        const Tridiagonale<T> trA(A);
        const std::vector<T> w2 = trA.Autovalori();
        const T medio = std::sqrt(1 / mu.back()) * std::sqrt(w2.back());
        for (int k = 0; k < s; ++k) {
            const T flessibile = 1 / mu[z(s - 1 - k)];
            const bool daFlessibile = flessibile <= medio;
            const T omega2 = daFlessibile ? flessibile : w2[z(k)];
            r.frequenze.push_back(std::sqrt(omega2) / (2 * std::numbers::pi_v<T>));
            if (k >= nDeviazione) continue;
            // The mode on S (x = M^-1/2 w) from the side it came from, then on R by K.
            const std::vector<T> w = daFlessibile ? trC.Vettore(mu[z(s - 1 - k)]) : trA.Vettore(omega2);
            std::fill(x.begin(), x.end(), T(0));
            T xMx = 0, masse = 0;
            for (int i = 0; i < s; ++i) {
                const T xi = w[z(i)] / std::sqrt(massa(i));
                x[z(S[z(i)])] = xi;
                xMx += massa(i) * xi * xi;
                masse += (massa(i) * xi * xi) * (massa(i) * xi * xi);
            }
            for (std::size_t i = 0; i < R.size(); ++i) {
                T v = 0;
                for (int j = 0; j < s; ++j) v -= m.K(R[i], S[z(j)]) * x[z(S[z(j)])];
                y[i] = v;
            }
            if (!R.empty()) {
                Avanti(Krr, y.data());
                Indietro(Krr, y.data());
            }
            for (std::size_t i = 0; i < R.size(); ++i) x[z(R[i])] = y[i];
            r.devFrequenze.push_back(std::sqrt(SommaQuadrati<T>(m.Ke, x) + omega2 * omega2 * masse) / (omega2 * xMx) /
                                     radice3);
        }
    }

    if (buckling && r.nKg > 0) {
        // C = L^-1 (-G) L^-T, by columns twice over.
        Quadrata<T> W(n), C(n);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) x[z(i)] = -m.G(i, j);
            Avanti(L, x.data());
            for (int i = 0; i < n; ++i) W(j, i) = x[z(i)]; // W^T
        }
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) x[z(i)] = W(i, j);
            Avanti(L, x.data());
            for (int i = 0; i < n; ++i) C(i, j) = x[z(i)];
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j) C(i, j) = C(j, i) = (C(i, j) + C(j, i)) / 2;
        const Tridiagonale<T> tr(C);
        // B's null space gives mu of rounding size: no factor.
        const T soglia = T(1e-12L) * std::max(std::abs(tr.Autovalore(0)), std::abs(tr.Autovalore(n - 1)));
        r.nPositivi = n - tr.Negativi(soglia);
        for (int k = n - 1; k >= n - std::min(r.nPositivi, nFattori); --k) {
            const T mu = tr.Autovalore(k), f = 1 / mu;
            r.fattori.push_back(f);
            if (static_cast<int>(r.fattori.size()) > nDeviazione) continue;
            x = tr.Vettore(mu);
            Indietro(L, x.data()); // x = L^-T w
            T xBx = 0;
            for (const auto& e : m.Ge)
                for (int p = 0; p < 6; ++p)
                    for (int q = 0; q < 6; ++q)
                        if (e.g[p] >= 0 && e.g[q] >= 0) xBx -= x[z(e.g[p])] * e.k[p][q] * x[z(e.g[q])];
            // K's terms move the factor directly and through the axial
            // forces: to first order, with u the static displacements,
            // d lambda = (x^T dK x - lambda z^T dK u) / x^T B x, where
            // z = K^-1 sum_e (x^T G1_e x) b_e.
            std::vector<T> zz(z(n), T(0));
            for (std::size_t e = 0; e < m.G1.size(); ++e) {
                const auto& el = m.G1[e];
                T xGx = 0;
                for (int p = 0; p < 6; ++p)
                    for (int q = 0; q < 6; ++q)
                        if (el.g[p] >= 0 && el.g[q] >= 0) xGx += x[z(el.g[p])] * el.k[p][q] * x[z(el.g[q])];
                for (int p = 0; p < 6; ++p)
                    if (el.g[p] >= 0) zz[z(el.g[p])] += xGx * m.b[e][z(p)];
            }
            Avanti(L, zz.data());
            Indietro(L, zz.data());
            auto valore = [](const std::vector<T>& v, int g) { return g < 0 ? T(0) : v[static_cast<std::size_t>(g)]; };
            T quadrati = f * f * SommaQuadrati<T>(m.Ge, x);
            for (const auto& el : m.Ke)
                for (int p = 0; p < 6; ++p)
                    for (int q = 0; q < 6; ++q) {
                        const T v = el.k[p][q] * (valore(x, el.g[p]) * valore(x, el.g[q]) -
                                                  f * valore(zz, el.g[p]) * valore(m.u, el.g[q]));
                        quadrati += v * v;
                    }
            r.devFattori.push_back(std::sqrt(quadrati) / std::abs(f * xBx) / radice3);
        }
    }
    return r;
}

} // namespace brumak::test::esteso
