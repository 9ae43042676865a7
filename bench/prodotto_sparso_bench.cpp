// The kept terms of the stiffness of the frame of frequenze_bench taken from
// its band, as an eigen run takes them before its first product.
#include "TelaioBench.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "solver/Analisi.h"
#include "solver/Buckling.h"
#include "solver/ProdottoSparso.h"
#include "solver/SecondoFilo.h"
#include "solver/SistemaGlobale.h"

#include <benchmark/benchmark.h>

using namespace brumak;
using namespace brumak::bench;

namespace {

// thread2 (the third argument) 0: everything on the caller.
void BM_CostruisciProdotto(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    bench::CostruisciTelaio(S, B, 1, [](Nodo& n, int, int) { n.MassX = n.MassY = 6000; });
    SistemaGlobale K;
    DimensionaSistema(K, 1);
    AssemblaSistema(K, AnalisiFrequenze, true);
    const std::vector<int> gdl = SubBrumak::RiduciGdlVincolati(K);
    SecondoFilo& filo = SecondoFilo::Condiviso();
    const bool comeProgramma = filo.Attivo();
    filo.ImpostaAttivo(state.range(2) != 0);
    std::size_t termini = 0;
    for (auto _ : state) {
        const ProdottoSparso P(K, gdl);
        termini = P.Termini();
        benchmark::DoNotOptimize(termini);
    }
    state.counters["termini"] = static_cast<double>(termini);
    filo.ImpostaAttivo(comeProgramma);
}

} // namespace

BENCHMARK(BM_CostruisciProdotto)
    ->ArgNames({"S", "B", "thread2"})
    ->ArgsProduct({{10}, {5}, {1}})
    ->ArgsProduct({{300}, {40}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
