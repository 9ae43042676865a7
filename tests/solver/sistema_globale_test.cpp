// The banded global system: closed-form frames, restraints and imposed
// displacements, singular systems, agreement with a dense solve, reuse of
// the factorisation.
#include "TelaioProva.h"

#include "solver/Lapack.h"
#include "solver/SistemaGlobale.h"
#include "solver/ThreadBlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

using namespace brumak;
using brumak::test::TelaioProva;

namespace {

const double pi = std::acos(-1.0);
const double E = 210e9, J = 8.356e-5, A = 53.8e-4; // steel, a 300 mm I section
const double EJ = E * J, EA = E * A;

int Gx(int nodo) { return 3 * nodo - 2; }
int Gy(int nodo) { return 3 * nodo - 1; }
int Gr(int nodo) { return 3 * nodo; }

void Incastra(SistemaGlobale& s, int nodo) {
    for (int k : {Gx(nodo), Gy(nodo), Gr(nodo)}) s.InserisciVincolo(k, 0.0);
}

double Relativo(double v, double atteso) { return std::abs(v - atteso) / std::abs(atteso); }

} // namespace

TEST(SistemaGlobale, CantileverTipDisplacementsForThreeLoadCasesInOneSolve) {
    // Case 1: tip force P across the member: v = PL^3/3EJ, theta = PL^2/2EJ.
    // Case 2: tip force P along the member: u = PL/EA.
    // Case 3: tip couple M: v = ML^2/2EJ, theta = ML/EJ.
    const double L = 6.0, P = 12e3, M = 30e3;
    struct Caso { int n; double gradi; };
    for (auto c : {Caso{1, 0}, Caso{4, 0}, Caso{10, 90}, Caso{7, 30}, Caso{5, 135}, Caso{3, -60}}) {
        SCOPED_TRACE(::testing::Message() << c.n << " elements at " << c.gradi << " deg");
        const double a = c.gradi * pi / 180, co = std::cos(a), si = std::sin(a);
        TelaioProva t;
        // Nodes numbered from the tip to the base: the solver must not care.
        for (int k = c.n; k >= 0; --k) t.Nodo(k * L / c.n * co, k * L / c.n * si);
        for (int k = 1; k <= c.n; ++k) t.Asta(k + 1, k, EA, EJ); // base-side node first
        const int base = c.n + 1, punta = 1;
        SistemaGlobale s;
        t.Assembla(s, 3);
        s.MN()(Gx(punta), 1) = -si * P;
        s.MN()(Gy(punta), 1) = co * P;
        s.MN()(Gx(punta), 2) = co * P;
        s.MN()(Gy(punta), 2) = si * P;
        s.MN()(Gr(punta), 3) = M;
        Incastra(s, base);
        ASSERT_EQ(s.ControllaSingolarita(), 0);
        Matrice<double> Spost;
        EsitoSoluzione e = s.Risolvi(Spost);
        ASSERT_TRUE(e.Riuscita);
        ASSERT_EQ(Spost.UBound(1), 3 * (c.n + 1));
        ASSERT_EQ(Spost.UBound(2), 3);
        auto u = [&](int caso) { return co * Spost(Gx(punta), caso) + si * Spost(Gy(punta), caso); };
        auto v = [&](int caso) { return -si * Spost(Gx(punta), caso) + co * Spost(Gy(punta), caso); };
        const double v1 = P * L * L * L / (3 * EJ), u2 = P * L / EA, t3 = M * L / EJ;
        EXPECT_LT(Relativo(v(1), v1), 1e-10);
        EXPECT_LT(Relativo(Spost(Gr(punta), 1), P * L * L / (2 * EJ)), 1e-10);
        EXPECT_NEAR(u(1), 0.0, 1e-10 * v1);
        EXPECT_LT(Relativo(u(2), u2), 1e-10);
        EXPECT_NEAR(v(2), 0.0, 1e-10 * u2);
        EXPECT_NEAR(Spost(Gr(punta), 2), 0.0, 1e-10 * u2 / L);
        EXPECT_LT(Relativo(v(3), M * L * L / (2 * EJ)), 1e-10);
        EXPECT_LT(Relativo(Spost(Gr(punta), 3), t3), 1e-10);
        for (int k : {Gx(base), Gy(base), Gr(base)})
            for (int caso = 1; caso <= 3; ++caso) EXPECT_EQ(Spost(k, caso), 0.0);
    }
}

namespace {
// Two-span continuous beam A-D-B-E-C on supports A (pin), B and C (rollers),
// point loads at midspan D and E.
struct TraveDueCampate {
    TelaioProva t;
    int a, d, b, e, c;
    TraveDueCampate(double L1, double L2) {
        a = t.Nodo(0, 0);
        d = t.Nodo(L1 / 2, 0);
        b = t.Nodo(L1, 0);
        e = t.Nodo(L1 + L2 / 2, 0);
        c = t.Nodo(L1 + L2, 0);
        t.Asta(a, d, EA, EJ);
        t.Asta(d, b, EA, EJ);
        t.Asta(e, b, EA, EJ); // against the beam's direction
        t.Asta(e, c, EA, EJ);
    }
};
} // namespace

TEST(SistemaGlobale, TwoSpanContinuousBeamReactionsByTheThreeMomentEquation) {
    const double L1 = 4.0, L2 = 6.5, P1 = 10e3, P2 = 25e3;
    TraveDueCampate tr(L1, L2);
    SistemaGlobale s;
    tr.t.Assembla(s, 1);
    s.MN()(Gy(tr.d), 1) = -P1;
    s.MN()(Gy(tr.e), 1) = -P2;
    for (int k : {Gx(tr.a), Gy(tr.a), Gy(tr.b), Gy(tr.c)}) s.InserisciVincolo(k, 0.0);
    Matrice<double> Spost;
    ASSERT_TRUE(s.Risolvi(Spost).Riuscita);
    // Hogging moment over B: 3 (P1 L1^2 + P2 L2^2) / (16 (L1 + L2)).
    const double H = 3 * (P1 * L1 * L1 + P2 * L2 * L2) / (16 * (L1 + L2));
    const double RA = P1 / 2 - H / L1, RC = P2 / 2 - H / L2, RB = P1 + P2 - RA - RC;
    EXPECT_LT(Relativo(tr.t.Reazione(tr.a, Spost, 1)[1], RA), 1e-9);
    EXPECT_LT(Relativo(tr.t.Reazione(tr.b, Spost, 1)[1], RB), 1e-9);
    EXPECT_LT(Relativo(tr.t.Reazione(tr.c, Spost, 1)[1], RC), 1e-9);
    EXPECT_NEAR(tr.t.Reazione(tr.a, Spost, 1)[0], 0.0, 1e-9 * RB);
    // Unloaded free nodes are in equilibrium: the elements' forces on D balance P1.
    EXPECT_LT(Relativo(tr.t.Reazione(tr.d, Spost, 1)[1], -P1), 1e-9);
}

TEST(SistemaGlobale, ImposedSettlementComesOutExactlyInEveryLoadCase) {
    // Equal spans L; B settles by delta. Alone: R_B = -6 EJ delta / L^3,
    // R_A = R_C = 3 EJ delta / L^3. With loads P at D and E it adds 5P/16,
    // 11P/8, 5P/16.
    const double L = 5.0, delta = 0.012, P = 40e3;
    TraveDueCampate tr(L, L);
    SistemaGlobale s;
    tr.t.Assembla(s, 2);
    s.MN()(Gy(tr.d), 2) = -P;
    s.MN()(Gy(tr.e), 2) = -P;
    // The settlement uses the stiffness column before the restraints clear it.
    s.AggiungiDistorsione(Gy(tr.b), -delta);
    for (int k : {Gx(tr.a), Gy(tr.a), Gy(tr.c)}) s.InserisciVincolo(k, 0.0);
    s.InserisciVincolo(Gy(tr.b), -delta);
    Matrice<double> Spost;
    ASSERT_TRUE(s.Risolvi(Spost).Riuscita);
    const double f = EJ * delta / (L * L * L);
    struct Atteso { int caso; double RA, RB; };
    for (auto x : {Atteso{1, 3 * f, -6 * f}, Atteso{2, 3 * f + 5 * P / 16, -6 * f + 11 * P / 8}}) {
        EXPECT_EQ(Spost(Gy(tr.b), x.caso), -delta) << "case " << x.caso;
        EXPECT_EQ(Spost(Gy(tr.a), x.caso), 0.0);
        EXPECT_LT(Relativo(tr.t.Reazione(tr.a, Spost, x.caso)[1], x.RA), 1e-9) << "case " << x.caso;
        EXPECT_LT(Relativo(tr.t.Reazione(tr.c, Spost, x.caso)[1], x.RA), 1e-9) << "case " << x.caso;
        EXPECT_LT(Relativo(tr.t.Reazione(tr.b, Spost, x.caso)[1], x.RB), 1e-9) << "case " << x.caso;
    }
}

TEST(SistemaGlobale, SingularSystemsAreReported) {
    struct Caso {
        const char* nome;
        TelaioProva t;
        std::vector<int> vincolati;
        int diagonaleNulla;           // expected from the diagonal check
        std::vector<int> gdlPossibili; // where the factorisation may stop
        bool singolare;
    };
    std::vector<Caso> casi;
    {   // A node that no element reaches.
        Caso c{"free node without element", {}, {}, 0, {}, true};
        int n1 = c.t.Nodo(0, 0), n2 = c.t.Nodo(3, 0), n3 = c.t.Nodo(5, 5);
        c.t.Asta(n1, n2, EA, EJ);
        c.vincolati = {Gx(n1), Gy(n1), Gr(n1)};
        c.diagonaleNulla = Gx(n3);
        c.gdlPossibili = {Gx(n3), Gy(n3), Gr(n3)};
        casi.push_back(c);
    }
    {   // A beam on two rollers slides along X.
        Caso c{"no restraint along the beam", {}, {}, 0, {}, true};
        int n1 = c.t.Nodo(0, 0), n2 = c.t.Nodo(4, 0);
        c.t.Asta(n1, n2, EA, EJ);
        c.vincolati = {Gy(n1), Gy(n2)};
        c.gdlPossibili = {Gx(n1), Gx(n2)};
        casi.push_back(c);
    }
    // Pinned four-bar of trusses (a sway mechanism, every diagonal term
    // non-zero), and the same braced by a diagonal.
    for (bool controventato : {false, true}) {
        Caso c{controventato ? "braced four-bar" : "pinned four-bar", {}, {}, 0, {}, !controventato};
        int n1 = c.t.Nodo(0, 0), n2 = c.t.Nodo(0.3, 3.1), n3 = c.t.Nodo(4.7, 3.3), n4 = c.t.Nodo(5.1, 0.2);
        c.t.Asta(n1, n2, EA, 0, TipoTruss);
        c.t.Asta(n2, n3, EA, 0, TipoTruss);
        c.t.Asta(n3, n4, EA, 0, TipoTruss);
        if (controventato) c.t.Asta(n1, n3, EA, 0, TipoTruss);
        c.vincolati = {Gx(n1), Gy(n1), Gx(n4), Gy(n4), Gr(n1), Gr(n2), Gr(n3), Gr(n4)};
        c.gdlPossibili = {Gx(n2), Gy(n2), Gx(n3), Gy(n3)};
        casi.push_back(c);
    }
    for (auto tipo : {TipoFattorizzazione::Cholesky, TipoFattorizzazione::LU})
    for (auto& c : casi) {
        SCOPED_TRACE(tipo == TipoFattorizzazione::LU ? "LU" : "Cholesky");
        SistemaGlobale s;
        c.t.Assembla(s, 1);
        s.MN()(Gx(2), 1) = 1e3;
        for (int k : c.vincolati) s.InserisciVincolo(k, 0.0);
        EXPECT_EQ(s.ControllaSingolarita(), c.diagonaleNulla) << c.nome;
        Matrice<double> Spost;
        EsitoSoluzione e = s.Fattorizza(tipo);
        EXPECT_EQ(e.Riuscita, !c.singolare) << c.nome;
        // The solve reports that factorisation, without trying another.
        const EsitoSoluzione r = s.Risolvi(Spost);
        EXPECT_EQ(r.Riuscita, !c.singolare) << c.nome;
        EXPECT_EQ(r.GdlSingolare, e.GdlSingolare) << c.nome;
        if (!c.singolare) continue;
        EXPECT_FALSE(s.Fattorizzato()) << c.nome;
        EXPECT_NE(std::find(c.gdlPossibili.begin(), c.gdlPossibili.end(), e.GdlSingolare), c.gdlPossibili.end())
            << c.nome << ": stopped at " << e.GdlSingolare;
        for (int i = 1; i <= s.nGdl(); ++i) EXPECT_EQ(Spost(i, 1), 0.0) << c.nome;
        // A result matrix of the right shape from an earlier solve is cleared too.
        Matrice<double> vecchio(s.nGdl(), 1);
        vecchio.Riempi(9.0);
        EXPECT_FALSE(s.Risolvi(vecchio).Riuscita);
        for (int i = 1; i <= s.nGdl(); ++i) EXPECT_EQ(vecchio(i, 1), 0.0) << c.nome;
    }
    EXPECT_EQ(std::string(MsgMatriceSingolare), "Global stiffness matrix is singular. Check data.");
}

TEST(SistemaGlobale, AgreesWithADenseSolveOnRandomFrames) {
    // Jittered frames with shuffled node numbers, random sections, some
    // trusses, random supports with a settlement, three load cases. The band
    // matrix must equal the dense one entry by entry, and the band solve the
    // dense LU solve of the same restrained system.
    struct Caso { int S, B; unsigned seme; };
    for (auto c : {Caso{2, 1, 1}, Caso{3, 2, 2}, Caso{5, 4, 3}, Caso{8, 3, 4}, Caso{4, 7, 5}}) {
        SCOPED_TRACE(::testing::Message() << c.S << " x " << c.B);
        std::mt19937 gen(c.seme);
        std::uniform_real_distribution<double> u01(0, 1);
        const int n = (c.S + 1) * (c.B + 1);
        std::vector<int> numero(n);
        std::iota(numero.begin(), numero.end(), 1);
        std::shuffle(numero.begin(), numero.end(), gen);
        TelaioProva t;
        t.nodi.resize(n);
        auto nodo = [&](int p, int f) { return numero[p * (c.B + 1) + f]; };
        for (int p = 0; p <= c.S; ++p)
            for (int f = 0; f <= c.B; ++f)
                t.nodi[nodo(p, f) - 1] = {5.0 * f + 0.4 * (u01(gen) - 0.5), 3.2 * p + 0.3 * (u01(gen) - 0.5)};
        auto sezione = [&](int tipo) {
            t.aste.back().EA = EA * (0.2 + 2 * u01(gen));
            t.aste.back().EJ = tipo == TipoTruss ? 0 : EJ * (0.1 + 3 * u01(gen));
        };
        for (int p = 0; p < c.S; ++p)
            for (int f = 0; f <= c.B; ++f) {
                t.Asta(nodo(p, f), nodo(p + 1, f), 0, 0);
                sezione(TipoBeam);
            }
        for (int p = 1; p <= c.S; ++p)
            for (int f = 0; f < c.B; ++f) {
                int tipo = u01(gen) < 0.25 ? TipoTruss : TipoBeam;
                t.Asta(nodo(p, f), nodo(p, f + 1), 0, 0, tipo);
                sezione(tipo);
                t.aste.back().tipo = tipo;
                if (f % 2 == 0) { // a brace in alternate bays
                    t.Asta(nodo(p - 1, f), nodo(p, f + 1), 0, 0, TipoTruss);
                    sezione(TipoTruss);
                }
            }
        // Restraints with their imposed values: bases fixed or pinned, one settles.
        std::vector<std::pair<int, double>> vincoli;
        for (int f = 0; f <= c.B; ++f) {
            int k = nodo(0, f);
            vincoli.push_back({Gx(k), 0.0});
            vincoli.push_back({Gy(k), f == 0 ? -0.004 : 0.0});
            if (u01(gen) < 0.5 || f == 0) vincoli.push_back({Gr(k), f == 0 ? 0.001 : 0.0});
        }
        // A node that no beam reaches has no rotational stiffness: restrain it.
        std::vector<bool> conBeam(n + 1, false);
        for (const auto& a : t.aste)
            if (a.tipo == TipoBeam) conBeam[a.i] = conBeam[a.j] = true;
        for (int k = 1; k <= n; ++k)
            if (!conBeam[k] &&
                std::none_of(vincoli.begin(), vincoli.end(), [&](auto& v) { return v.first == Gr(k); }))
                vincoli.push_back({Gr(k), 0.0});

        SistemaGlobale s;
        t.Assembla(s, 3);
        Matrice<double> K = t.AssemblaDensa();
        const int N = t.nGdl();
        ASSERT_EQ(s.nGdl(), N);
        // Equal up to the rounding of the element matrices' two triangles.
        double scalaK = 0;
        for (int j = 1; j <= N; ++j)
            for (int i = 1; i <= N; ++i) scalaK = std::max(scalaK, std::abs(K(i, j)));
        for (int j = 1; j <= N; ++j)
            for (int i = 1; i <= N; ++i) ASSERT_NEAR(s.MK(i, j), K(i, j), 1e-14 * scalaK) << i << "," << j;
        Matrice<double> F(N, 3);
        for (int caso = 1; caso <= 3; ++caso)
            for (int p = 1; p <= c.S; ++p)
                for (int f = 0; f <= c.B; ++f) {
                    int k = nodo(p, f);
                    F(Gx(k), caso) = s.MN()(Gx(k), caso) = caso == 2 ? 0 : 5e3 * (u01(gen) - 0.3);
                    F(Gy(k), caso) = s.MN()(Gy(k), caso) = caso == 1 ? 0 : -2e4 * u01(gen);
                    F(Gr(k), caso) = s.MN()(Gr(k), caso) = caso == 3 ? 1e3 * (u01(gen) - 0.5) : 0;
                }
        // The same restraint algorithm on the dense matrix, written out here.
        for (auto [k, d] : vincoli) s.AggiungiDistorsione(k, d);
        for (auto [k, d] : vincoli)
            for (int caso = 1; caso <= 3; ++caso)
                for (int i = 1; i <= N; ++i) F(i, caso) -= K(i, k) * d;
        for (auto [k, d] : vincoli) s.InserisciVincolo(k, d);
        for (auto [k, d] : vincoli) {
            for (int i = 1; i <= N; ++i) K(i, k) = K(k, i) = 0;
            K(k, k) = 1;
            for (int caso = 1; caso <= 3; ++caso) F(k, caso) = d;
        }
        for (auto [k, d] : vincoli) EXPECT_TRUE(s.IsGdlVincolato(k));
        Matrice<double> Spost;
        ASSERT_TRUE(s.Risolvi(Spost).Riuscita);
        {
            // The same loads through the kept factor, with the columns farther
            // apart than nGdl: the same answer, the rows between them untouched.
            const std::size_t ld = static_cast<std::size_t>(N) + 3;
            std::vector<double> x(3 * ld, 7.0);
            for (int caso = 1; caso <= 3; ++caso)
                for (int i = 1; i <= N; ++i) x[(caso - 1) * ld + (i - 1)] = s.MN()(i, caso);
            s.RisolviFattorizzato(x.data(), 3, static_cast<int>(ld));
            for (int caso = 1; caso <= 3; ++caso) {
                for (int i = 1; i <= N; ++i) EXPECT_DOUBLE_EQ(x[(caso - 1) * ld + (i - 1)], Spost(i, caso)) << i;
                for (std::size_t r = N; r < ld; ++r) EXPECT_EQ(x[(caso - 1) * ld + r], 7.0);
            }
        }
        ASSERT_TRUE(brumak::test::RisolviDenso(K, F));
        for (int caso = 1; caso <= 3; ++caso) {
            double scala = 0;
            for (int i = 1; i <= N; ++i) scala = std::max(scala, std::abs(F(i, caso)));
            for (int i = 1; i <= N; ++i) EXPECT_NEAR(Spost(i, caso), F(i, caso), 1e-10 * scala) << i;
        }
        for (auto [k, d] : vincoli)
            for (int caso = 1; caso <= 3; ++caso) EXPECT_EQ(Spost(k, caso), d);
    }
}

TEST(SistemaGlobale, ModelsBeyondSixteenBitFreedomNumbers) {
    // 12,000 nodes (36,000 freedoms) in a straight bar numbered backwards:
    // the tip moves P L / EA under an axial force whatever the subdivision.
    const int n = 12000;
    const double L = 600.0, P = 5e4;
    TelaioProva t;
    for (int k = n - 1; k >= 0; --k) t.Nodo(L * k / (n - 1), 0);
    for (int k = 1; k < n; ++k) t.Asta(k + 1, k, EA, EJ);
    SistemaGlobale s;
    t.Assembla(s, 1);
    ASSERT_EQ(s.nGdl(), 36000);
    EXPECT_LE(s.Banda(), 5);
    s.MN()(Gx(1), 1) = P;
    Incastra(s, n);
    Matrice<double> Spost;
    ASSERT_TRUE(s.Risolvi(Spost).Riuscita);
    EXPECT_LT(Relativo(Spost(Gx(1), 1), P * L / EA), 1e-8);
    EXPECT_NEAR(Spost(Gx(n / 2), 1), P * L / EA * (n - n / 2) / (n - 1), 1e-8 * P * L / EA);
    EXPECT_THROW(s.Dimensiona(800'000'000, {}, 1), std::overflow_error);
}

TEST(SistemaGlobale, FactorisationIsKeptForFurtherSolvesUntilTheMatrixChanges) {
    const double L = 4.0, P = 1e4;
    TelaioProva t;
    int base = t.Nodo(0, 0), punta = t.Nodo(0, L);
    t.Asta(base, punta, EA, EJ);
    for (auto tipo : {TipoFattorizzazione::Cholesky, TipoFattorizzazione::LU}) {
        const bool lu = tipo == TipoFattorizzazione::LU;
        SCOPED_TRACE(lu ? "LU" : "Cholesky");
        SistemaGlobale s;
        t.Assembla(s, 1);
        Incastra(s, base);
        const double kxx = s.MK(Gx(punta), Gx(punta));
        EXPECT_FALSE(s.Fattorizzato());
        ASSERT_TRUE(s.Fattorizza(tipo).Riuscita);
        ASSERT_TRUE(s.Fattorizzato());
        EXPECT_EQ(s.MKSovrascritta(), !lu);

        // New loads, same factors: Risolvi does not factorise again, and the
        // answer is right.
        s.MN()(Gx(punta), 1) = P;
        Matrice<double> Spost;
        ASSERT_TRUE(s.Risolvi(Spost).Riuscita);
        EXPECT_TRUE(s.Fattorizzato());
        EXPECT_LT(Relativo(Spost(Gx(punta), 1), P * L * L * L / (3 * EJ)), 1e-10);
        EXPECT_EQ(s.MN()(Gx(punta), 1), P); // the solve leaves MN as it was

        // A vector in program order through the kept factors (the shift-invert
        // products of the eigen-solvers go this way).
        std::vector<double> x(6, 0.0), y(6);
        x[Gy(punta) - 1] = P;
        x[Gr(punta) - 1] = 2 * P;
        std::vector<double> b = x;
        s.RisolviFattorizzato(x.data());
        EXPECT_LT(Relativo(x[Gy(punta) - 1], P * L / EA), 1e-10);
        EXPECT_LT(Relativo(x[Gr(punta) - 1], 2 * P * L / EJ), 1e-10);

        if (lu) {
            // LU works on a copy: MK is still there, and its product gives b back.
            s.Moltiplica(x.data(), y.data());
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(y[i], b[i], 1e-9 * P);
            // Any change of MK drops the factors.
            s.AggiungiMK(Gx(punta), Gx(punta), 1.0);
            EXPECT_FALSE(s.Fattorizzato());
            EXPECT_THROW(s.RisolviFattorizzato(x.data()), std::logic_error);
            ASSERT_TRUE(s.Fattorizza(tipo).Riuscita);
            EXPECT_EQ(s.MK(Gx(base), Gx(base)), 1.0);
            EXPECT_EQ(s.MK(Gx(punta), Gx(punta)), kxx + 1.0);
            continue;
        }
        // Cholesky overwrote MK: reading or changing it, or another kind of
        // factorisation, is refused rather than answered with factor values.
        EXPECT_THROW(s.MK(Gx(punta), Gx(punta)), std::logic_error);
        EXPECT_THROW(s.AggiungiMK(Gx(punta), Gx(punta), 1.0), std::logic_error);
        EXPECT_THROW(s.InserisciVincolo(Gx(punta), 0.0), std::logic_error);
        EXPECT_THROW(s.Moltiplica(x.data(), y.data()), std::logic_error);
        EXPECT_THROW(s.ControllaSingolarita(), std::logic_error);
        EXPECT_THROW(s.Fattorizza(TipoFattorizzazione::LU), std::logic_error);
        EXPECT_TRUE(s.Fattorizza().Riuscita); // the Cholesky factor it has
        EXPECT_TRUE(s.Fattorizzato());
        // Freed, the store is a zero matrix of the same numbering again.
        s.LiberaFattorizzazione();
        EXPECT_FALSE(s.Fattorizzato());
        EXPECT_FALSE(s.MKSovrascritta());
        EXPECT_EQ(s.MK(Gx(punta), Gx(punta)), 0.0);
        EXPECT_EQ(s.MK(Gx(base), Gx(base)), 0.0);
        // Sized again, the same store takes a new matrix.
        t.Assembla(s, 1);
        EXPECT_EQ(s.MK(Gx(punta), Gx(punta)), kxx);
    }
}

// A store a factor or an inertia count overwrote, left by its eigen run for
// the next user: no matrix to read and no factor to solve with until it is
// cleared, and cleared it holds nothing of the factor. Cantilever of three
// elements, tip force P across: v = PL^3/3EJ; a count of K - sigma I with
// sigma between K's eigenvalues finds those below.
TEST(SistemaGlobale, AStoreLeftOverwrittenIsClearedByItsNextUser) {
    const double L = 4.0, P = 1e4;
    TelaioProva t;
    const int base = t.Nodo(0, 0);
    t.Nodo(0, L / 3);
    t.Nodo(0, 2 * L / 3);
    const int punta = t.Nodo(0, L);
    for (int k = 1; k < 4; ++k) t.Asta(k, k + 1, EA, EJ);
    for (const bool conta : {false, true}) {
        SCOPED_TRACE(conta ? "after a count" : "after a factor");
        SistemaGlobale s;
        t.Assembla(s, 1);
        Incastra(s, base);
        if (conta) s.ContaAutovaloriNegativi();
        else ASSERT_TRUE(s.Fattorizza().Riuscita);
        s.LiberaFattorizzazioneLasciaStore();
        EXPECT_FALSE(s.Fattorizzato());
        EXPECT_TRUE(s.MKSovrascritta());
        std::vector<double> x(static_cast<std::size_t>(s.nGdl()), 1.0);
        EXPECT_THROW(s.RisolviFattorizzato(x.data()), std::logic_error);
        EXPECT_THROW(s.MK(Gx(punta), Gx(punta)), std::logic_error);
        EXPECT_THROW(s.AggiungiMK(Gx(punta), Gx(punta), 1.0), std::logic_error);
        s.AzzeraMK();
        EXPECT_FALSE(s.MKSovrascritta());
        int diversi = 0;
        for (int i = 1; i <= s.nGdl(); ++i)
            for (int j = 1; j <= s.nGdl(); ++j) diversi += s.MK(i, j) != 0.0;
        EXPECT_EQ(diversi, 0);
        // The store takes K again: its solve and its count are K's.
        t.Assembla(s, 1);
        Incastra(s, base);
        s.MN()(Gx(punta), 1) = P;
        Matrice<double> Spost;
        ASSERT_TRUE(s.Risolvi(Spost).Riuscita);
        EXPECT_LT(Relativo(Spost(Gx(punta), 1), P * L * L * L / (3 * EJ)), 1e-10);
    }
    // Left after a factor, the count of the matrix composed again is that of
    // a fresh store: the identity shifted by 2 has all nine below 3.
    SistemaGlobale s;
    t.Assembla(s, 1);
    Incastra(s, base);
    ASSERT_TRUE(s.Fattorizza().Riuscita);
    s.LiberaFattorizzazioneLasciaStore();
    s.AzzeraMK();
    for (int g = 1; g <= s.nGdl(); ++g) s.AggiungiMK(g, g, g <= 3 ? 5.0 : 2.0);
    EXPECT_EQ(s.ContaAutovaloriNegativi().Negativi, 0);
    s.LiberaFattorizzazioneLasciaStore();
    s.AzzeraMK();
    for (int g = 1; g <= s.nGdl(); ++g) s.AggiungiMK(g, g, g <= 3 ? 5.0 : -1.0);
    EXPECT_EQ(s.ContaAutovaloriNegativi().Negativi, s.nGdl() - 3);
}

// One system sized again and again must give each matrix its own factors: a
// stiffer member after a softer one, a mechanism between two good runs,
// smaller and larger models, a Cholesky solve between LU ones. Cantilever of
// n elements, tip force P across: v = PL^3/3EJ.
TEST(SistemaGlobale, EverySizingFactorisesItsOwnMatrix) {
    const double L = 4.0, P = 1e4;
    struct Passo {
        int n;
        double rigidezza; // EJ multiplier
        bool incastrata;  // false: the base is free, a mechanism
        TipoFattorizzazione tipo;
    };
    const Passo passi[] = {
        {6, 1, true, TipoFattorizzazione::LU},     {6, 2, true, TipoFattorizzazione::LU},
        {6, 3, false, TipoFattorizzazione::LU},    {6, 0.5, true, TipoFattorizzazione::LU},
        {6, 1, true, TipoFattorizzazione::Cholesky}, {6, 4, true, TipoFattorizzazione::LU},
        {3, 1, true, TipoFattorizzazione::LU},     {9, 1.5, true, TipoFattorizzazione::LU},
    };
    {
        SistemaGlobale s;
        for (std::size_t k = 0; k < std::size(passi); ++k) {
            const Passo& p = passi[k];
            SCOPED_TRACE(::testing::Message() << "step " << k + 1);
            TelaioProva t;
            for (int i = 0; i <= p.n; ++i) t.Nodo(0, L * i / p.n);
            for (int i = 1; i <= p.n; ++i) t.Asta(i, i + 1, EA, p.rigidezza * EJ);
            t.Assembla(s, 1);
            const int punta = p.n + 1;
            s.MN()(Gx(punta), 1) = P;
            if (p.incastrata) Incastra(s, 1);
            // As the dispatcher does: factorised only when no factors are held.
            EXPECT_FALSE(s.Fattorizzato());
            if (!s.Fattorizzato()) EXPECT_EQ(s.Fattorizza(p.tipo).Riuscita, p.incastrata);
            Matrice<double> Spost;
            EXPECT_EQ(s.Risolvi(Spost).Riuscita, p.incastrata);
            if (!p.incastrata) {
                for (int i = 1; i <= s.nGdl(); ++i) EXPECT_EQ(Spost(i, 1), 0.0);
                continue;
            }
            const double v = P * L * L * L / (3 * p.rigidezza * EJ);
            EXPECT_LT(Relativo(Spost(Gx(punta), 1), v), 1e-10);
            EXPECT_LT(Relativo(Spost(Gr(punta), 1), -P * L * L / (2 * p.rigidezza * EJ)), 1e-10);
        }
    }
}

// The members of an S-storey, B-bay frame with some braces, on the nodes
// nodo(storey, column): columns and beams of varied sections.
template <class Nodo>
void AsteControventate(TelaioProva& t, int S, int B, Nodo nodo) {
    for (int p = 0; p < S; ++p)
        for (int f = 0; f <= B; ++f) t.Asta(nodo(p, f), nodo(p + 1, f), EA * (1 + 0.1 * f), EJ * (1 + 0.05 * p));
    for (int p = 1; p <= S; ++p)
        for (int f = 0; f < B; ++f) {
            t.Asta(nodo(p, f), nodo(p, f + 1), 0.7 * EA, 1.3 * EJ);
            if ((p + f) % 3 == 0) t.Asta(nodo(p - 1, f), nodo(p, f + 1), 0.2 * EA, 0, TipoTruss);
        }
}

TEST(SistemaGlobale, CholeskyAndLUGiveTheSameDisplacements) {
    // A 12-storey, 4-bay frame with braces, a settlement and three load
    // cases, solved through each factorisation.
    const int S = 12, B = 4;
    TelaioProva t;
    auto nodo = [&](int p, int f) { return p * (B + 1) + f + 1; };
    for (int p = 0; p <= S; ++p)
        for (int f = 0; f <= B; ++f) t.Nodo(5.0 * f + 0.1 * p, 3.2 * p);
    AsteControventate(t, S, B, nodo);
    Matrice<double> risultati[2];
    int k = 0;
    for (auto tipo : {TipoFattorizzazione::Cholesky, TipoFattorizzazione::LU}) {
        SistemaGlobale s;
        t.Assembla(s, 3);
        for (int p = 1; p <= S; ++p)
            for (int f = 0; f <= B; ++f) {
                s.MN()(Gy(nodo(p, f)), 1) = -4e4;
                s.MN()(Gx(nodo(p, f)), 2) = 2e3 * p;
                s.MN()(Gr(nodo(p, f)), 3) = 1e3 * (f - 2);
            }
        s.AggiungiDistorsione(Gy(nodo(0, 2)), -0.01);
        for (int f = 0; f <= B; ++f)
            for (int g : {Gx(nodo(0, f)), Gy(nodo(0, f)), Gr(nodo(0, f))})
                s.InserisciVincolo(g, g == Gy(nodo(0, 2)) ? -0.01 : 0.0);
        ASSERT_TRUE(s.Fattorizza(tipo).Riuscita);
        ASSERT_TRUE(s.Risolvi(risultati[k++]).Riuscita);
    }
    for (int c = 1; c <= 3; ++c) {
        double scala = 0;
        for (int i = 1; i <= t.nGdl(); ++i) scala = std::max(scala, std::abs(risultati[1](i, c)));
        ASSERT_GT(scala, 0.0);
        for (int i = 1; i <= t.nGdl(); ++i)
            EXPECT_NEAR(risultati[0](i, c), risultati[1](i, c), 1e-12 * scala) << i << ", case " << c;
    }
}

TEST(SistemaGlobale, BandAccessRestraintsAndSecondMatrices) {
    // Three nodes in a row, 1-2 and 2-3 linked, numbered so that 1 and 3 are
    // two nodes apart in the band.
    TelaioProva t;
    int n1 = t.Nodo(0, 0), n2 = t.Nodo(2, 0), n3 = t.Nodo(4, 0);
    t.Asta(n1, n2, EA, EJ);
    t.Asta(n2, n3, EA, EJ);
    SistemaGlobale s;
    t.Assembla(s, 2);
    EXPECT_EQ(s.Banda(), 5);
    EXPECT_EQ(s.MK(Gx(n1), Gx(n3)), 0.0);                 // outside the band reads as zero
    EXPECT_NO_THROW(s.AggiungiMK(Gx(n1), Gx(n3), 0.0));   // adding nothing there is harmless
    EXPECT_THROW(s.AggiungiMK(Gx(n1), Gx(n3), 1.0), IndiceFuoriLimiti);
    EXPECT_THROW(s.MK(0, 1), IndiceFuoriLimiti);
    EXPECT_THROW(s.MK(1, 10), IndiceFuoriLimiti);
    EXPECT_EQ(s.MK(Gy(n1), Gr(n2)), 6 * EJ / 4.0);
    // One stored entry for MK(i, j) and MK(j, i).
    s.AggiungiMK(Gr(n2), Gy(n1), 1.0);
    EXPECT_EQ(s.MK(Gy(n1), Gr(n2)), 6 * EJ / 4.0 + 1.0);
    EXPECT_EQ(s.MK(Gr(n2), Gy(n1)), 6 * EJ / 4.0 + 1.0);
    s.AggiungiMK(Gy(n1), Gr(n2), -1.0);
    // A block that is not symmetric cannot be stored as one triangle.
    Matrice<double> storta(6, 6);
    storta(1, 2) = 1.0;
    EXPECT_THROW(s.AggiungiBlocco(t.NCODE(t.aste[0]), storta), std::invalid_argument);

    // A second matrix with the same numbering: K - sigma * M.
    SistemaGlobale m;
    m.DimensionaCome(s, 0);
    for (int k = 1; k <= 9; ++k) m.ImpostaMK(k, k, 100.0 * k);
    const double k22 = s.MK(Gy(n2), Gy(n2)), k23 = s.MK(Gy(n2), Gr(n3));
    s.AggiungiScalato(-0.5, m);
    EXPECT_EQ(s.MK(Gy(n2), Gy(n2)), k22 - 0.5 * 100.0 * Gy(n2));
    EXPECT_EQ(s.MK(Gy(n2), Gr(n3)), k23);
    SistemaGlobale altro;
    altro.Dimensiona(3, {{1, 3}}, 1);
    EXPECT_THROW(s.AggiungiScalato(1.0, altro), std::invalid_argument);

    // Restraint with the buckling switch: row and column all zero, loads untouched.
    s.MN()(Gy(n3), 1) = 7.0;
    s.InserisciVincolo(Gy(n3), 0.5, true);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.MK(i, Gy(n3)) + s.MK(Gy(n3), i), 0.0) << i;
    EXPECT_EQ(s.MN()(Gy(n3), 1), 7.0);
    EXPECT_FALSE(s.IsGdlVincolato(Gy(n3)));
    EXPECT_EQ(s.ControllaSingolarita(), Gy(n3));
    // The ordinary restraint: unit diagonal, imposed value in every case.
    s.InserisciVincolo(Gy(n3), 0.5);
    EXPECT_TRUE(s.IsGdlVincolato(Gy(n3)));
    EXPECT_FALSE(s.IsGdlVincolato(Gx(n3)));
    EXPECT_EQ(s.MN()(Gy(n3), 1), 0.5);
    EXPECT_EQ(s.MN()(Gy(n3), 2), 0.5);
    // A settlement in one case only.
    const double k = s.MK(Gx(n2), Gx(n1));
    s.AggiungiDistorsione(Gx(n1), 0.25, 2);
    EXPECT_EQ(s.MN()(Gx(n2), 1), 0.0);
    EXPECT_EQ(s.MN()(Gx(n2), 2), -k * 0.25);
    EXPECT_THROW(s.AggiungiDistorsione(Gx(n1), 0.25, 3), IndiceFuoriLimiti);
}

// A store of millions of values is cleared from both ends on two threads:
// every term goes, in either half, and PosizioneMK's places reach the same
// terms as MK.
TEST(SistemaGlobale, ALargeStoreIsClearedWhole) {
    const int nodi = 40000;
    std::vector<Collegamento> link;
    for (int i = 1; i + 8 <= nodi; ++i) {
        link.push_back({i, i + 1});
        link.push_back({i, i + 8});
    }
    SistemaGlobale s;
    s.Dimensiona(nodi, link, 1);
    ASSERT_GT(static_cast<double>(s.nGdl()) * (s.Banda() + 1), 2e6);
    ASSERT_TRUE(s.OrdineProgramma());
    const int n = s.nGdl(), kd = s.Banda();
    for (int j = 1; j <= n; ++j)
        for (int i = std::max(1, j - kd); i <= j; ++i) s.ImpostaMK(i, j, 1.0 + i % 7);
    EXPECT_EQ(s.Store()[s.PosizioneMK(n, n - kd)], s.MK(n - kd, n));
    EXPECT_EQ(s.PosizioneMK(1, kd + 2), -1);
    s.AzzeraMK();
    long long termini = 0;
    s.PerOgniTermine([&](int, int, double) { ++termini; });
    EXPECT_EQ(termini, 0);
}

TEST(SistemaGlobale, EmptyModelSolvesToNothing) {
    SistemaGlobale s;
    s.Dimensiona(0, {}, 2);
    Matrice<double> Spost;
    EXPECT_TRUE(s.Risolvi(Spost).Riuscita);
    EXPECT_TRUE(Spost.Allocato());
    EXPECT_EQ(Spost.Righe(), 0);
    EXPECT_EQ(s.ControllaSingolarita(), 0);
}

TEST(SistemaGlobale, ShiftedIndefiniteSystemNeedsRowInterchangesAndStillAgreesWithDenseSolve) {
    // K - sigma M with sigma above several natural frequencies squared is
    // indefinite: the banded LU must pivot (using its fill-in rows) and still
    // match a dense LU of the same matrix.
    TelaioProva t;
    const int S = 6, B = 2;
    auto nodo = [&](int p, int f) { return p * (B + 1) + f + 1; };
    for (int p = 0; p <= S; ++p)
        for (int f = 0; f <= B; ++f) t.Nodo(4.0 * f, 3.0 * p);
    for (int p = 0; p < S; ++p)
        for (int f = 0; f <= B; ++f) t.Asta(nodo(p, f), nodo(p + 1, f), EA, EJ);
    for (int p = 1; p <= S; ++p)
        for (int f = 0; f < B; ++f) t.Asta(nodo(p, f), nodo(p, f + 1), EA, 2 * EJ);
    SistemaGlobale K, M;
    t.Assembla(K, 0);
    M.DimensionaCome(K, 0);
    Matrice<double> D = t.AssemblaDensa();
    const int N = t.nGdl();
    for (int k = 1; k <= N; ++k) M.ImpostaMK(k, k, k % 3 == 0 ? 0.0 : 2000.0 + 10.0 * k); // no rotational mass
    for (int f = 0; f <= B; ++f)
        for (int k : {Gx(nodo(0, f)), Gy(nodo(0, f)), Gr(nodo(0, f))}) K.InserisciVincolo(k, 0.0);
    const double sigma = 4e5; // well above the first sway frequencies squared (rad/s)^2
    K.AggiungiScalato(-sigma, M);
    for (int j = 1; j <= N; ++j)
        for (int i = 1; i <= N; ++i) D(i, j) = K.MK(i, j);
    ASSERT_TRUE(K.Fattorizza(TipoFattorizzazione::LU).Riuscita);
    Matrice<double> B1(N, 1);
    std::vector<double> x(N);
    for (int i = 1; i <= N; ++i) x[i - 1] = B1(i, 1) = std::sin(1.7 * i) * 1e3;
    K.RisolviFattorizzato(x.data());
    ASSERT_TRUE(brumak::test::RisolviDenso(D, B1));
    double scala = 0;
    for (int i = 1; i <= N; ++i) scala = std::max(scala, std::abs(B1(i, 1)));
    for (int i = 1; i <= N; ++i) EXPECT_NEAR(x[i - 1], B1(i, 1), 1e-9 * scala) << i;
    // Indefinite indeed: some pivot of a symmetric LDL^T is negative, so some
    // diagonal term of the shifted matrix is negative here.
    bool negativo = false;
    for (int i = 1; i <= N; ++i) negativo = negativo || K.MK(i, i) < 0;
    EXPECT_TRUE(negativo);
}

TEST(SistemaGlobale, ColumnsSolvedApartKeepEveryBitOfTheWholeSolve) {
    // A braced frame numbered storey by storey (the band in the program's
    // order) or out of order (an order of its own); right-hand sides of
    // several columns solved whole and then only those of a mask: each
    // column marked has the same bits as in the whole solve, the others are
    // left as they were.
    const int S = 9, B = 3;
    std::mt19937 gen(4321);
    std::uniform_real_distribution<double> u(-1, 1);
    for (bool mescolati : {false, true}) {
        TelaioProva t;
        std::vector<int> ordine((S + 1) * (B + 1));
        std::iota(ordine.begin(), ordine.end(), 0);
        if (mescolati) std::shuffle(ordine.begin(), ordine.end(), gen);
        std::vector<int> numero(ordine.size());
        for (std::size_t k = 0; k < ordine.size(); ++k) numero[static_cast<std::size_t>(ordine[k])] = static_cast<int>(k) + 1;
        for (int k : ordine) t.Nodo(5.0 * (k % (B + 1)), 3.2 * (k / (B + 1)));
        auto nodo = [&](int p, int f) { return numero[static_cast<std::size_t>(p * (B + 1) + f)]; };
        AsteControventate(t, S, B, nodo);
        SistemaGlobale s;
        t.Assembla(s, 1);
        for (int f = 0; f <= B; ++f) Incastra(s, nodo(0, f));
        EXPECT_EQ(s.OrdineProgramma(), !mescolati);
        ASSERT_TRUE(s.Fattorizza(TipoFattorizzazione::Cholesky).Riuscita);
        const std::size_t ld = static_cast<std::size_t>(s.nGdl()) + 2;
        for (int nrhs : {1, 2, 3, 4, 5, 6, 7, 9}) {
            std::vector<double> b(ld * static_cast<std::size_t>(nrhs));
            for (double& v : b) v = u(gen);
            std::vector<double> intera = b;
            s.RisolviFattorizzato(intera.data(), nrhs, static_cast<int>(ld));
            // Every mask of up to five columns, random ones beyond.
            const int maschere = nrhs <= 5 ? 1 << nrhs : 40;
            for (int m = 0; m < maschere; ++m) {
                std::vector<bool> attive(static_cast<std::size_t>(nrhs));
                for (int c = 0; c < nrhs; ++c)
                    attive[static_cast<std::size_t>(c)] = nrhs <= 5 ? (m >> c) & 1 : u(gen) > 0;
                std::vector<double> x = b;
                s.RisolviFattorizzato(x.data(), nrhs, static_cast<int>(ld), attive);
                for (int c = 0; c < nrhs; ++c) {
                    const std::size_t o = static_cast<std::size_t>(c) * ld;
                    const std::vector<double>& atteso = attive[static_cast<std::size_t>(c)] ? intera : b;
                    EXPECT_EQ(std::memcmp(x.data() + o, atteso.data() + o, ld * sizeof(double)), 0)
                        << (mescolati ? "own order, " : "program order, ") << nrhs << " columns, mask " << m
                        << ", column " << c;
                }
            }
        }
    }
}

// Each column of a group solve meets the sweeps of one column on its own:
// U^T y = b row by row from the first, each sum one running total from its
// first band row down; then U x = y column by column from the last. The
// factor the test makes itself (the same LAPACK routine on the same store),
// the sweeps written out here; every bit the same, on bands as narrow as a
// node's own block (freedoms not a multiple of four), a member's and a
// braced frame's, whole groups and groups with some columns left out.
TEST(SistemaGlobale, AGroupSolveKeepsEachColumnsOwnSums) {
    std::mt19937 gen(20261217);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int forma = 0; forma < 3; ++forma) {
        SCOPED_TRACE(forma == 0 ? "free nodes" : forma == 1 ? "a member" : "a braced frame");
        TelaioProva t;
        const int S = 9, B = 3;
        if (forma == 0) {
            for (int k = 0; k < 7; ++k) t.Nodo(k, 0);
        } else if (forma == 1) {
            for (int k = 0; k <= 10; ++k) t.Nodo(0.7 * k, 0.3 * k);
            for (int k = 1; k <= 10; ++k) t.Asta(k, k + 1, EA, EJ);
        } else {
            for (int p = 0; p <= S; ++p)
                for (int f = 0; f <= B; ++f) t.Nodo(5.0 * f, 3.2 * p);
            AsteControventate(t, S, B, [&](int p, int f) { return p * (B + 1) + f + 1; });
        }
        SistemaGlobale s;
        t.Assembla(s, 1);
        if (forma == 0)
            for (int k = 1; k <= t.nGdl(); ++k) // each node's own block, positive definite
                for (int j = k; j <= t.nGdl() && (j - 1) / 3 == (k - 1) / 3; ++j)
                    s.ImpostaMK(k, j, k == j ? 4.0 + k : 1.0 / (1 + j - k));
        else
            for (int f = 0; f <= (forma == 1 ? 0 : B); ++f) Incastra(s, f + 1);
        ASSERT_TRUE(s.OrdineProgramma());
        const int n = s.nGdl(), kd = s.Banda(), ld = kd + 1;
        if (forma == 0) EXPECT_EQ(kd, 2);
        std::vector<double> U(s.StoreLettura(), s.StoreLettura() + static_cast<std::size_t>(n) * ld);
        {
            ThreadBlasSingolo unThread;
            int info = 0;
            dpbtrf_("U", &n, &kd, U.data(), &ld, &info, 1);
            ASSERT_EQ(info, 0);
        }
        ASSERT_TRUE(s.Fattorizza(TipoFattorizzazione::Cholesky).Riuscita);
        auto u_ = [&](int i, int j) { return U[static_cast<std::size_t>(j) * ld + kd + i - j]; };
        auto sola = [&](std::vector<double> y) {
            for (int j = 0; j < n; ++j) {
                double somma = 0;
                for (int i = std::max(0, j - kd); i < j; ++i) somma += u_(i, j) * y[static_cast<std::size_t>(i)];
                y[static_cast<std::size_t>(j)] = (y[static_cast<std::size_t>(j)] - somma) / u_(j, j);
            }
            for (int j = n - 1; j >= 0; --j) {
                const double yj = y[static_cast<std::size_t>(j)] /= u_(j, j);
                for (int i = std::max(0, j - kd); i < j; ++i) y[static_cast<std::size_t>(i)] -= u_(i, j) * yj;
            }
            return y;
        };
        // Columns in groups only: a last one alone has sweeps of its own.
        for (int nrhs : {2, 3, 4, 6, 7}) {
            for (int maschera = 0; maschera < (1 << std::min(nrhs, 4)); ++maschera) {
                std::vector<bool> attive(static_cast<std::size_t>(nrhs), true);
                for (int c = 0; c < std::min(nrhs, 4); ++c) attive[static_cast<std::size_t>(c)] = (maschera >> c) & 1;
                std::vector<double> b(static_cast<std::size_t>(n) * nrhs);
                for (double& v : b) v = u(gen);
                std::vector<double> x = b;
                s.RisolviFattorizzato(x.data(), nrhs, n, attive);
                for (int c = 0; c < nrhs; ++c) {
                    if (!attive[static_cast<std::size_t>(c)]) continue;
                    const std::vector<double> atteso =
                        sola(std::vector<double>(b.begin() + c * n, b.begin() + (c + 1) * n));
                    EXPECT_EQ(std::memcmp(x.data() + static_cast<std::size_t>(c) * n, atteso.data(), atteso.size() * sizeof(double)), 0)
                        << nrhs << " columns, mask " << maschera << ", column " << c;
                }
            }
        }
    }
}
