// Linear buckling of frames whose geometric stiffness is singular and not
// diagonal (pin-ended struts have a geometric matrix of rank one): every
// load factor the run writes against a reference made here from scratch.
// The reference builds K and the geometric stiffness G of the same frame by
// hand (Euler-Bernoulli members, the consistent geometric matrix of a beam,
// the transverse N/L of a truss), takes the axial forces from its own linear
// static solve, and solves -G x = mu K x with LAPACK's dsygv (K positive
// definite): the factors are lambda = 1 / mu for mu > 0, the load on the
// frame as given times lambda buckling it.
#include "AnalisiSuFile.h"

#include "results/FileRisultati.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

extern "C" void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* b, const int* ldb, double* w, double* work, const int* lwork, int* info, std::size_t,
                       std::size_t);
extern "C" void dposv_(const char* uplo, const int* n, const int* nrhs, double* a, const int* lda, double* b,
                       const int* ldb, int* info, std::size_t);

namespace brumak::test {
namespace {

constexpr double E = 210e9, J = 8356e-8, Asez = 53.8e-4;

struct NodoTelaio {
    double x, y;
    int Dx, Dy, r;
    double Fx = 0, Fy = 0;
};
struct Asta {
    int i, j; // node indices from 0
    bool trave;
    double A;
};
struct Telaio {
    std::vector<NodoTelaio> nodi;
    std::vector<Asta> aste;
};

// The positive factors of the frame, ascending.
std::vector<double> FattoriDiRiferimento(const Telaio& t) {
    const int n = 3 * static_cast<int>(t.nodi.size());
    std::vector<double> K(static_cast<std::size_t>(n * n)), G(K.size());
    auto at = [n](std::vector<double>& m, int i, int j) -> double& { return m[static_cast<std::size_t>(i + j * n)]; };
    struct Geometria {
        double c, s, L;
        int gdl[6];
    };
    auto geometria = [&](const Asta& a) {
        const auto &p = t.nodi[static_cast<std::size_t>(a.i)], &q = t.nodi[static_cast<std::size_t>(a.j)];
        Geometria g{};
        g.L = std::hypot(q.x - p.x, q.y - p.y);
        g.c = (q.x - p.x) / g.L;
        g.s = (q.y - p.y) / g.L;
        for (int k = 0; k < 3; ++k) g.gdl[k] = 3 * a.i + k, g.gdl[3 + k] = 3 * a.j + k;
        return g;
    };
    // Local to global: d_local = T d_global.
    auto aggiungi = [&](std::vector<double>& M, const Geometria& g, const double (&k)[6][6]) {
        double T[6][6] = {};
        for (int b = 0; b < 2; ++b) {
            const int o = 3 * b;
            T[o][o] = g.c, T[o][o + 1] = g.s;
            T[o + 1][o] = -g.s, T[o + 1][o + 1] = g.c;
            T[o + 2][o + 2] = 1;
        }
        for (int p = 0; p < 6; ++p)
            for (int q = 0; q < 6; ++q) {
                double v = 0;
                for (int a = 0; a < 6; ++a)
                    for (int b = 0; b < 6; ++b) v += T[a][p] * k[a][b] * T[b][q];
                at(M, g.gdl[p], g.gdl[q]) += v;
            }
    };
    for (const Asta& a : t.aste) {
        const Geometria g = geometria(a);
        const double L = g.L, ea = E * a.A / L;
        double k[6][6] = {};
        k[0][0] = k[3][3] = ea;
        k[0][3] = k[3][0] = -ea;
        if (a.trave) {
            const double k1 = 12 * E * J / (L * L * L), k2 = 6 * E * J / (L * L), k3 = 4 * E * J / L, k4 = 2 * E * J / L;
            k[1][1] = k[4][4] = k1;
            k[1][4] = k[4][1] = -k1;
            k[1][2] = k[2][1] = k[1][5] = k[5][1] = k2;
            k[2][4] = k[4][2] = k[4][5] = k[5][4] = -k2;
            k[2][2] = k[5][5] = k3;
            k[2][5] = k[5][2] = k4;
        }
        aggiungi(K, g, k);
    }
    std::vector<int> liberi;
    for (std::size_t p = 0; p < t.nodi.size(); ++p) {
        const int b = 3 * static_cast<int>(p);
        if (!t.nodi[p].Dx) liberi.push_back(b);
        if (!t.nodi[p].Dy) liberi.push_back(b + 1);
        if (!t.nodi[p].r) liberi.push_back(b + 2);
    }
    const int m = static_cast<int>(liberi.size());
    auto riduci = [&](std::vector<double>& M) {
        std::vector<double> R(static_cast<std::size_t>(m * m));
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i) R[static_cast<std::size_t>(i + j * m)] = at(M, liberi[i], liberi[j]);
        return R;
    };
    // The linear static solve for the axial forces.
    std::vector<double> Kr = riduci(K), u(static_cast<std::size_t>(m)), Ku = Kr;
    for (int i = 0; i < m; ++i) {
        const auto& p = t.nodi[static_cast<std::size_t>(liberi[i] / 3)];
        const int d = liberi[i] % 3;
        u[static_cast<std::size_t>(i)] = d == 0 ? p.Fx : d == 1 ? p.Fy : 0;
    }
    int info = 0, uno = 1;
    dposv_("L", &m, &uno, Ku.data(), &m, u.data(), &m, &info, 1);
    EXPECT_EQ(info, 0);
    std::vector<double> spost(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < m; ++i) spost[static_cast<std::size_t>(liberi[i])] = u[static_cast<std::size_t>(i)];
    for (const Asta& a : t.aste) {
        const Geometria g = geometria(a);
        const double L = g.L;
        auto assiale = [&](int b) { return g.c * spost[g.gdl[b]] + g.s * spost[g.gdl[b + 1]]; };
        const double N = E * a.A / L * (assiale(3) - assiale(0)); // tension positive
        double k[6][6] = {};
        if (a.trave) {
            const double f = N / L;
            k[1][1] = k[4][4] = 1.2 * f;
            k[1][4] = k[4][1] = -1.2 * f;
            k[1][2] = k[2][1] = k[1][5] = k[5][1] = f * L / 10;
            k[2][4] = k[4][2] = k[4][5] = k[5][4] = -f * L / 10;
            k[2][2] = k[5][5] = f * 2 * L * L / 15;
            k[2][5] = k[5][2] = -f * L * L / 30;
        } else {
            k[1][1] = k[4][4] = N / L;
            k[1][4] = k[4][1] = -N / L;
        }
        aggiungi(G, g, k);
    }
    std::vector<double> Gr = riduci(G);
    for (double& v : Gr) v = -v;
    std::vector<double> mu(static_cast<std::size_t>(m)), lavoro(static_cast<std::size_t>(64 * m));
    const int itype = 1, lw = 64 * m;
    dsygv_(&itype, "N", "L", &m, Gr.data(), &m, Kr.data(), &m, mu.data(), lavoro.data(), &lw, &info, 1, 1);
    EXPECT_EQ(info, 0);
    double muMax = 0;
    for (double v : mu) muMax = std::max(muMax, std::abs(v));
    std::vector<double> fattori;
    for (double v : mu)
        if (v > 1e-13 * muMax) fattori.push_back(1 / v);
    std::sort(fattori.begin(), fattori.end());
    return fattori;
}

// The portal of two fixed-base columns (beams) joined at the top by a strut
// (a truss), its knees pushed towards each other and loaded down.
Telaio Portale(double Fx = 20e3, double Fy = -10e3, double Fx3 = -20e3, double Fy3 = -10e3, double y3 = 4,
               double Astrut = Asez) {
    Telaio t;
    t.nodi = {{0, 0, 1, 1, 1}, {0, 4, 0, 0, 0, Fx, Fy}, {5, y3, 0, 0, 0, Fx3, Fy3}, {5, 0, 1, 1, 1}};
    t.aste = {{0, 1, true, Asez}, {1, 2, false, Astrut}, {2, 3, true, Asez}};
    return t;
}

// Pinned bases, a beam across, and a pin-ended diagonal brace in
// compression: eight freedoms, a geometric matrix of rank below eight.
Telaio PortaleControventato() {
    Telaio t;
    t.nodi = {{0, 0, 1, 1, 0}, {0, 4, 0, 0, 0, -30e3, -100e3}, {5, 4, 0, 0, 0, 0, -100e3}, {5, 0, 1, 1, 0}};
    t.aste = {{0, 1, true, Asez}, {1, 2, true, Asez}, {2, 3, true, Asez}, {0, 2, false, 20e-4}};
    return t;
}

class BucklingPortale : public AnalisiSuFile {
protected:
    void Costruisci(const Telaio& t) {
        Azzera();
        Stato().NomeModello = QStringLiteral("Prova");
        Stato().SolutoreInterno = true;
        Stato().AccLoadCases.ReDim(1, Stato().nLoadCases, 1, 2);
        // Property 1: the beam; property 2: a truss of the strut's area.
        Sezione(1, E, Asez, J);
        double Atruss = Asez;
        for (const Asta& a : t.aste)
            if (!a.trave) Atruss = a.A;
        Sezione(2, E, Atruss, J, 1);
        for (const auto& p : t.nodi) {
            auto nodo = Nodo(p.x, p.y, p.Dx, p.Dy, p.r);
            if (p.Fx != 0 || p.Fy != 0) Carico(nodo, 1, p.Fx, p.Fy, 0);
        }
        for (const Asta& a : t.aste) Elemento_(a.i + 1, a.j + 1, a.trave ? 1 : 2);
    }
    void Buckling(int nModi) {
        Prepara(AnalisiBuckling);
        if (HasFatalFailure()) return;
        msg.registro.clear();
        Stato().iLoadCaseBuckling = 1;
        Stato().nModiBuckling = nModi;
        EseguiAnalisi();
    }
    // The run's factors against the reference's lowest nModi, with no message.
    void Confronta(const std::vector<double>& attesi, int nModi, double tolleranza) {
        ASSERT_GE(attesi.size(), static_cast<std::size_t>(nModi));
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
        ASSERT_EQ(Stato().nModiBuckling, nModi);
        for (int k = 1; k <= nModi; ++k)
            EXPECT_NEAR(Stato().Autovalori(k), attesi[static_cast<std::size_t>(k - 1)],
                        tolleranza * attesi[static_cast<std::size_t>(k - 1)])
                << "mode " << k;
    }
};

TEST_F(BucklingPortale, TheReferenceGivesThePortalsFactors) {
    // The factors of the portal as a dense generalized solve in double gives
    // them, to the digits known: a check of the reference itself.
    const std::vector<double> f = FattoriDiRiferimento(Portale());
    ASSERT_GE(f.size(), 5u);
    const double noti[] = {272.6416, 3285.6047, 3529.3384, 35370.51, 161199.04};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(f[static_cast<std::size_t>(k)], noti[k], 5e-7 * noti[k]) << k;
}

TEST_F(BucklingPortale, EveryFactorOfAStrutFrameIsFound) {
    const std::pair<const char*, Telaio> casi[] = {{"portal with a strut", Portale()},
                                                   {"braced portal", PortaleControventato()}};
    for (const auto& [nome, telaio] : casi) {
        const std::vector<double> attesi = FattoriDiRiferimento(telaio);
        for (int nModi : {4, 5}) {
            SCOPED_TRACE(testing::Message() << nome << ", " << nModi << " modes");
            Costruisci(telaio);
            Buckling(nModi);
            if (HasFatalFailure()) return;
            Confronta(attesi, nModi, 1e-9);
            // Each mode shape is an eigenvector of its own factor: zero at the restraints.
            for (const auto& p : ListaNodi())
                if (p->Dx == 1)
                    for (int k = 1; k <= nModi; ++k) EXPECT_EQ(Stato().Spost(3 * p->iNodo - 2, k), 0.0);
        }
    }
}

// The portal varied at random (the loads on each knee, the strut's slope and
// area), five modes each time: no factor lost, none that is not the frame's.
TEST_F(BucklingPortale, RandomVariantsLoseNoFactorAndWriteNoFalseOne) {
    std::mt19937 gen(20261215);
    std::uniform_real_distribution<double> fattore(0.2, 3), pendenza(-1.5, 1.5), area(0.05, 2);
    int confrontati = 0;
    for (int v = 0; v < 300; ++v) {
        const Telaio t = Portale(20e3 * fattore(gen), -10e3 * fattore(gen), -20e3 * fattore(gen),
                                 -10e3 * fattore(gen), 4 + pendenza(gen), Asez * area(gen));
        const std::vector<double> attesi = FattoriDiRiferimento(t);
        if (attesi.size() < 5) continue;
        SCOPED_TRACE(v);
        Costruisci(t);
        Buckling(5);
        if (HasFatalFailure()) return;
        Confronta(attesi, 5, 1e-8);
        if (HasFailure()) return;
        ++confrontati;
    }
    EXPECT_GT(confrontati, 250);
}

} // namespace
} // namespace brumak::test
