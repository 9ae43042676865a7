// The pivot tolerance of the banded system, through each factorisation:
// plain Cholesky, Cholesky from both ends of the band, pivoted LU. A chain
// of axial springs held at one end, its second and fourth links K/k = 5e12
// times stiffer than the rest, leaves genuine pivots of about 1.5 k/K
// against their columns: zero at the tolerance of old (1e-12), resolved at
// the tolerance of a model whose kinematics hold, and the tip displacement
// under a unit load is the sum of the flexibilities, to what rounding the
// stiff links' terms leaves.
#include "solver/CholeskyDueCapi.h"
#include "solver/SistemaGlobale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace brumak;

namespace {

struct Catena {
    SistemaGlobale s;
    double cedevolezza = 0; // tip displacement under a unit tip load
};

// nNodi nodes in a line, X of node 1 held by a spring k to the ground, X of
// node i to X of node i + 1 by k (K for i = 2 and 4); Y and rotation of
// every node held.
void Costruisci(Catena& c, int nNodi, double k, double K) {
    std::vector<Collegamento> collegamenti;
    for (int i = 1; i < nNodi; ++i) collegamenti.emplace_back(i, i + 1);
    c.s.Dimensiona(nNodi, collegamenti, 1);
    c.s.AggiungiMK(1, 1, k);
    c.cedevolezza = 1 / k;
    for (int i = 1; i < nNodi; ++i) {
        const double ki = i == 2 || i == 4 ? K : k;
        const int a = 3 * i - 2, b = 3 * i + 1;
        c.s.AggiungiMK(a, a, ki);
        c.s.AggiungiMK(b, b, ki);
        c.s.AggiungiMK(a, b, -ki);
        c.cedevolezza += 1 / ki;
    }
    for (int i = 1; i <= nNodi; ++i) {
        c.s.InserisciVincolo(3 * i - 1, 0.0);
        c.s.InserisciVincolo(3 * i, 0.0);
    }
    c.s.MN()(3 * nNodi - 2, 1) = 1;
}

TEST(TolleranzaPivot, AStiffLinksGenuinePivotIsZeroAtTheOldToleranceAndResolvedBelowIt) {
    const double k = 2e6, K = 5e12 * k;
    // Long enough for the system to be split between two threads.
    const int nNodi = 4000;
    struct Caso {
        const char* nome;
        TipoFattorizzazione tipo;
    };
    const Caso casi[] = {{"Cholesky", TipoFattorizzazione::Cholesky},
                         {"Cholesky from both ends", TipoFattorizzazione::CholeskyDueCapi},
                         {"LU", TipoFattorizzazione::LU}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Catena c;
        Costruisci(c, nNodi, k, K);
        if (caso.tipo == TipoFattorizzazione::CholeskyDueCapi)
            ASSERT_TRUE(CholeskyDueCapi::Conviene(c.s.nGdl(), c.s.Banda()));
        EXPECT_EQ(c.s.TolleranzaPivotCorrente(), SistemaGlobale::TolleranzaPivot);
        const EsitoSoluzione zero = c.s.Fattorizza(caso.tipo);
        EXPECT_FALSE(zero.Riuscita);
        // Right after the first stiff link: the soft spring's pivot under the stiff one's terms.
        EXPECT_EQ(zero.GdlSingolare, 3 * 3 - 2);

        Costruisci(c, nNodi, k, K);
        c.s.ImpostaTolleranzaPivot(SistemaGlobale::TolleranzaPivotRisolta);
        // A second matrix of the same model takes the same tolerance; a new model the one of old.
        SistemaGlobale altro;
        altro.DimensionaCome(c.s, 1);
        EXPECT_EQ(altro.TolleranzaPivotCorrente(), SistemaGlobale::TolleranzaPivotRisolta);
        const EsitoSoluzione esito = c.s.Fattorizza(caso.tipo);
        ASSERT_TRUE(esito.Riuscita) << esito.GdlSingolare;
        Matrice<double> u;
        ASSERT_TRUE(c.s.Risolvi(u).Riuscita);
        // Each stiff link's pivot keeps the stiffness of the chain behind it
        // (k/2, k/3) beside K, to eps K: that chain's flexibility (2/k, 3/k)
        // moves by 2 eps K/k and 3 eps K/k, relative. Ten times their sum.
        const double tol = 10 * std::numeric_limits<double>::epsilon() * (K / k) * (2.0 * 2 + 3.0 * 3) / k;
        EXPECT_NEAR(u(3 * nNodi - 2, 1), c.cedevolezza, tol);
        c.s.Dimensiona(2, {{1, 2}}, 1);
        EXPECT_EQ(c.s.TolleranzaPivotCorrente(), SistemaGlobale::TolleranzaPivot);
    }
}

} // namespace
