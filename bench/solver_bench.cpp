// Assembly and solve of regular frames: S storeys x B bays, fixed bases,
// three load cases (gravity, lateral, both), through the element stiffness
// and the banded global system (Cholesky, one thread).
#include "model/RigidezzaElemento.h"
#include "solver/SistemaGlobale.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace brumak;

namespace {

struct Telaio {
    int S = 0, B = 0;
    std::vector<double> x, y; // node k at index k - 1
    struct Asta { int i, j; bool colonna; };
    std::vector<Asta> aste;

    // The coordinates are pushed in the order in which Nodo counts: row by row from the bases up,
    // left to right, so one cannot change without the other. With S = 10 and B = 5 there are 66
    // nodes and 110 members, and Nodo(1, 0) is 1 * 6 + 0 + 1 = 7, found at x[6] = 0 and y[6] =
    // 3.5.
    Telaio(int piani, int campate) : S(piani), B(campate) {
        for (int p = 0; p <= S; ++p)
            for (int f = 0; f <= B; ++f) {
                x.push_back(6.0 * f);
                y.push_back(3.5 * p);
            }
        for (int p = 0; p < S; ++p)
            for (int f = 0; f <= B; ++f) aste.push_back({Nodo(p, f), Nodo(p + 1, f), true});
        // Beams start at row 1, since row 0 holds the fixed bases.
        for (int p = 1; p <= S; ++p)
            for (int f = 0; f < B; ++f) aste.push_back({Nodo(p, f), Nodo(p, f + 1), false});
    }
    int Nodo(int piano, int fila) const { return piano * (B + 1) + fila + 1; }
    int nNodi() const { return static_cast<int>(x.size()); }
};

double Secondi(std::chrono::steady_clock::time_point da) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count();
}

// Runs one whole analysis on a new SistemaGlobale, so that each call sizes, fills and solves its
// own system, and splits the wall time, in seconds, between those three stages.
void Risolvi(const Telaio& t, double& tNumera, double& tAssembla, double& tRisolvi, int& banda) {
    const double E = 210e9;
    auto t0 = std::chrono::steady_clock::now();
    std::vector<Collegamento> coll;
    coll.reserve(t.aste.size());
    for (const auto& a : t.aste) coll.emplace_back(a.i, a.j);
    SistemaGlobale s;
    s.Dimensiona(t.nNodi(), coll, 3);
    tNumera = Secondi(t0);
    banda = s.Banda();

    auto t1 = std::chrono::steady_clock::now();
    double St[6][6];
    int gdl[6];
    for (const auto& a : t.aste) {
        const double dx = t.x[a.j - 1] - t.x[a.i - 1], dy = t.y[a.j - 1] - t.y[a.i - 1];
        const double L = std::hypot(dx, dy);
        // Columns HEB 300, beams IPE 400.
        DatiRigidezza d{L, E * (a.colonna ? 25170e-8 : 23130e-8), E * (a.colonna ? 149.1e-4 : 84.46e-4), TipoBeam,
                        false};
        // The stiffness is made in the member's own axes, then turned by its direction cosines:
        // (0, 1) for a column, (1, 0) for a beam.
        MK_ElemLocale6(St, d);
        RuotaInGlobale6(St, dx / L, dy / L);
        for (int k = 0; k < 3; ++k) {
            // Node k owns the freedoms 3k - 2, 3k - 1 and 3k, counted from 1: node 7 has 19, 20
            // and 21.
            gdl[k] = 3 * (a.i - 1) + k + 1;
            gdl[k + 3] = 3 * (a.j - 1) + k + 1;
        }
        s.AggiungiBlocco6(gdl, St);
    }
    Matrice<double>& MN = s.MN();
    // Rows of MN are freedoms, columns are load cases. Case 3 is 1.3 times case 1 plus 1.5 times
    // case 2: at floor 5 of 10 the lateral force is 7.5 kN in case 2 and 11.25 kN in case 3.
    for (int p = 1; p <= t.S; ++p)
        for (int f = 0; f <= t.B; ++f) {
            const int k = t.Nodo(p, f);
            MN(3 * k - 1, 1) = -60e3;              // gravity
            if (f == 0) MN(3 * k - 2, 2) = 15e3 * p / t.S; // lateral, growing with height
            MN(3 * k - 1, 3) = -1.3 * 60e3;
            if (f == 0) MN(3 * k - 2, 3) = 1.5 * 15e3 * p / t.S;
        }
    for (int f = 0; f <= t.B; ++f) {
        const int k = t.Nodo(0, f);
        for (int g = 3 * k - 2; g <= 3 * k; ++g) s.InserisciVincolo(g, 0.0);
    }
    tAssembla = Secondi(t1);

    auto t2 = std::chrono::steady_clock::now();
    Matrice<double> Spost;
    // The check runs first and ends the condition when it finds a singularity, so Risolvi is then
    // not called. The time of both counts as solving.
    if (s.ControllaSingolarita() != 0 || !s.Risolvi(Spost).Riuscita) throw std::runtime_error("singular frame");
    benchmark::DoNotOptimize(Spost.data());
    tRisolvi = Secondi(t2);
}

void BM_TelaioRegolare(benchmark::State& state) {
    Telaio t(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double numera = 0, assembla = 0, risolvi = 0;
    int banda = 0;
    for (auto _ : state) {
        double a, b, c;
        Risolvi(t, a, b, c, banda);
        numera += a;
        assembla += b;
        risolvi += c;
    }
    // The sums over the iterations become means in milliseconds. The dofs counter includes the
    // three restrained freedoms of each base node.
    const double n = static_cast<double>(state.iterations());
    state.counters["nodes"] = t.nNodi();
    state.counters["dofs"] = 3.0 * t.nNodi();
    state.counters["band"] = banda;
    state.counters["number_ms"] = 1e3 * numera / n;
    state.counters["assemble_ms"] = 1e3 * assembla / n;
    state.counters["solve_ms"] = 1e3 * risolvi / n;
}

} // namespace

BENCHMARK(BM_TelaioRegolare)
    ->Args({10, 5})
    ->Args({50, 10})
    ->Args({100, 20})
    ->Args({300, 40})
    ->Args({1000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
