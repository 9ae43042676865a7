// Natural frequencies (10 modes) of regular frames, S storeys x B bays with
// fixed bases and a lumped mass on every floor node (no element density), as
// Solve > Natural Frequency runs them through the dispatcher. Peak resident
// memory of the process is reported as a counter (run one benchmark per
// process to read it per analysis).
#include "TelaioBench.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "solver/Analisi.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <stdexcept>

using namespace brumak;
using namespace brumak::bench;

namespace {

void CostruisciTelaio(int S, int B) {
    // 60 kN of floor load per node, as mass.
    bench::CostruisciTelaio(S, B, 1, [](Nodo& n, int, int) { n.MassX = n.MassY = 6000; });
}

void BM_Frequenze10Modi(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    CostruisciTelaio(S, B);
    auto& s = Stato();
    FrequenzeDieciModi(state);
    state.counters["dofs"] = s.nGdl;
    state.counters["f1Hz"] = s.Autovalori(1);
    state.counters["peakMB"] = PiccoMemoriaMB();
}

} // namespace

BENCHMARK(BM_Frequenze10Modi)->Args({10, 5})->Args({300, 40})->Args({600, 80})->Unit(benchmark::kMillisecond)->UseRealTime();
