// The query window's searches on the regular frame of 300 storeys by 40
// bays with three load cases and their envelope: "Max" of a support
// reaction over every node, and "Max" of the bending moment over every
// element (101 points each), for one load case and for the envelope.
#include "TelaioBench.h"
#include "results/Peek.h"
#include "solver/Analisi.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace brumak;
using namespace brumak::bench;

namespace {

void Prepara(int S, int B, bool inviluppo) {
    static int fatto = 0;
    const int chiave = S * 1000 + B;
    if (fatto != chiave) {
        CostruisciTelaio(S, B, 3, [S](Nodo& n, int p, int f) {
            n.Carico(1).Fy = -60e3;
            n.Carico(3).Fy = -1.3 * 60e3;
            if (f == 0) {
                n.Carico(2).Fx = 15e3 * p / S;
                n.Carico(3).Fx = 1.5 * 15e3 * p / S;
            }
        });
        ListaElementi().AggiornaLoadCases(3);
        Stato().TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        if (Stato().AnalisiFallita) throw std::runtime_error("analysis failed");
        auto& s = Stato();
        s.nInviluppo = 3;
        s.FattoriInviluppo.ReDim(1, 3, 1, 2);
        for (int i = 1; i <= 3; ++i) {
            s.FattoriInviluppo(i, 1) = 1;
            s.FattoriInviluppo(i, 2) = 1.5;
        }
        fatto = chiave;
    }
    Stato().iResultsCase = inviluppo ? Stato().nSoluzioni + 1 : 1;
    Stato().iLoadCase = inviluppo ? Stato().nSoluzioni + 1 : 1;
}

void BM_MaxReazione(benchmark::State& state) {
    Prepara(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(CercaNodoPeek(1, true, 0, 1));
    state.counters["nodes"] = ListaNodi().Count();
}

void BM_MaxMomento(benchmark::State& state) {
    Prepara(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(CercaDiagrammiPeek(2, 0, 1));
    state.counters["elements"] = ListaElementi().Count();
}

} // namespace

// Last argument: 0 load case 1, 1 the envelope.
BENCHMARK(BM_MaxReazione)->Args({300, 40, 0})->Args({300, 40, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MaxMomento)->Args({300, 40, 0})->Args({300, 40, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
