// The linear static analysis of regular frames, S storeys x B bays with
// fixed bases and three load cases (gravity, lateral, both), built through
// the model's collections and run through the dispatcher as the Solve menu
// runs it: element set-up, assembly, one factorisation, end forces.
// Counters: the half band, the memory that building the model took and the
// whole process's peak (run one size per process, with --benchmark_filter,
// for the figures of that size alone).
#include "TelaioBench.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "solver/Analisi.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace brumak;
using namespace brumak::bench;

namespace {

void CostruisciTelaio(int S, int B) {
    bench::CostruisciTelaio(S, B, 3, [S](Nodo& n, int p, int f) {
        n.Carico(1).Fy = -60e3;
        n.Carico(3).Fy = -1.3 * 60e3;
        if (f == 0) {
            n.Carico(2).Fx = 15e3 * p / S;
            n.Carico(3).Fx = 1.5 * 15e3 * p / S;
        }
    });
}

void BM_AnalisiStaticaTelaio(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    // What building the model added, on the first call of this size (later
    // calls reuse freed memory); read it with one size per process.
    static std::map<std::pair<int, int>, double> modelli;
    const double prima = MemoriaResidenteMB();
    CostruisciTelaio(S, B);
    const double modello = modelli.try_emplace({S, B}, MemoriaResidenteMB() - prima).first->second;
    for (auto _ : state) {
        Stato().TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        if (Stato().AnalisiFallita) throw std::runtime_error("analysis failed");
        benchmark::DoNotOptimize(Stato().Spost.data());
    }
    state.counters["nodes"] = ListaNodi().Count();
    state.counters["elements"] = ListaElementi().Count();
    state.counters["dofs"] = Stato().nGdl;
    state.counters["band"] = SistemaCorrente().Banda();
    state.counters["modelMB"] = modello;
    state.counters["peakMB"] = PiccoMemoriaMB();
}

// The same frame with one beam (mid-height, middle bay) 1e6 times stiffer
// (rigida 1), or 1e10 times with the bases settling unevenly (2), so that the
// plain solve is far off and the model's rounding is estimated apart, or as
// it is (0): the judged run's kinematics, refinement of the three cases in
// two doubles and their estimate against the plain solve. At 1e14 times (4)
// the factor's corrections shrink too slowly: the cases are refined again,
// and estimated, by Krylov steps that the factor preconditions. With every member
// 1e12 times stiffer and the bases settling alike (3) no member stands apart,
// but the frame's rigid motion swamps the deformation the forces come from:
// each case is refined (an uneven settlement of so stiff a frame makes forces
// far above what it loses). Counters: the solves the refinement made with the factor and the
// cases it estimated.
void BM_AnalisiStaticaTraveRigida(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    CostruisciTelaio(S, B);
    if (state.range(2) == 3) {
        for (int k = 1; k <= 2; ++k) {
            ListaProperties()(k)->Area *= 1e12;
            ListaProperties()(k)->Jota *= 1e12;
        }
        for (int f = 1; f <= B + 1; ++f) ListaNodi()(f)->DistorsioneY = -0.01;
    } else if (state.range(2) != 0) {
        auto p = std::make_shared<Property>(*ListaProperties()(2));
        p->iProp = 3;
        const double f = state.range(2) == 1 ? 1e6 : state.range(2) == 4 ? 1e14 : 1e10;
        p->Area *= f;
        p->Jota *= f;
        ListaProperties().Add(p, QStringLiteral("3"));
        // Beams follow the columns, storey by storey.
        const int colonne = S * (B + 1);
        ListaElementi()(colonne + (S / 2 - 1) * B + B / 2 + 1)->iProperty = 3;
        if (state.range(2) == 2)
            for (int f = 1; f <= B + 1; ++f) ListaNodi()(f)->DistorsioneY = -0.01 * (f % 3);
    }
    for (auto _ : state) {
        Stato().TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        if (Stato().AnalisiFallita) throw std::runtime_error("analysis failed");
        benchmark::DoNotOptimize(Stato().Spost.data());
    }
    state.counters["judged"] = SistemaCorrente().CinematicaGiudicata() != Cinematica::NonGiudicata;
    state.counters["solves"] = SistemaCorrente().RaffinamentoCasi().soluzioni;
    state.counters["estimated"] = SistemaCorrente().RaffinamentoCasi().casiStimati;
    state.counters["peakMB"] = PiccoMemoriaMB();
}

} // namespace

BENCHMARK(BM_AnalisiStaticaTraveRigida)
    ->ArgNames({"S", "B", "rigida"})
    ->Args({300, 40, 0})
    ->Args({300, 40, 1})
    ->Args({300, 40, 2})
    ->Args({300, 40, 3})
    ->Args({300, 40, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_AnalisiStaticaTelaio)
    ->Args({10, 5})
    ->Args({100, 20})
    ->Args({300, 40})
    ->Args({1000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
