// Buckling (10 factors) and natural frequencies (10 modes) of tall frames:
// S storeys of 3 m by B bays of 6 m, fixed bases, E 210 GPa, columns
// A 1e-2 m2 I 1e-4 m4, beams A 8e-3 m2 I 2e-4 m4 (times 10^r when the third
// argument is r); load case 1 is 30 kN/m down on every beam and 10 kN in X
// at the left node of every floor; 9 t on the outer and 18 t on the inner
// floor nodes, in X and Y. Buckling runs as the Solve menu runs it: linear
// static first, its results written and read back (outside the timing),
// then the dispatcher.
//
// Each costly path of an eigen run has a frame here: on the plain frames of
// 100 x 10, 300 x 40 and 600 x 80 the count that proves a run complete
// costs about one more factorisation (at 600 x 80, of 146 000 freedoms);
// beams made rigid by large numbers leave the count in doubt, so that it is
// taken again further out (frequencies of 70 x 5, beams times 1e9) and by
// the pivoted factorisation (buckling of 100 x 10, beams times 1e9), and
// make buckling refine weak pairs (30 x 3, beams times 1e10).
//
// 'prima' buckling runs go before the timed one (untimed): a run must not
// depend on what ran before it in the process. Counters: the pairs the
// driver refined in the timed run ('refined') and in the whole process
// ('refinedAll'), the peak resident memory of the process, and before the
// timed run its peak so far and its resident memory.
#include "TelaioBench.h"
#include "common/Cartelle.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"
#include "solver/Analisi.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>

using namespace brumak;
using namespace brumak::bench;

namespace {

void CostruisciTelaioAlto(int S, int B, int esponenteTravi = 0) {
    FormaTelaio forma;
    const double scala = std::pow(10.0, esponenteTravi);
    forma.colonne[0] = 1e-2;
    forma.colonne[1] = 1e-4;
    forma.travi[0] = 8e-3 * scala;
    forma.travi[1] = 2e-4 * scala;
    forma.altezzaPiano = 3.0;
    CostruisciTelaio(
        S, B, 1,
        [B](Nodo& n, int, int f) {
            n.MassX = n.MassY = (f == 0 || f == B) ? 9000 : 18000;
            if (f == 0) n.Carico(1).Fx = 10e3;
        },
        forma,
        [](Elemento& e) {
            e.Carico(1).qEle(3, -30e3);
            e.Carico(1).qEle(4, -30e3);
        });
}

void BucklingUnaVolta() {
    Stato().TipoAnalisi = AnalisiBuckling;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, PercorsoFileRisultati(QStringLiteral("lsa")));
    if (Stato().AnalisiFallita) throw std::runtime_error("linear static results not read");
    Stato().iLoadCaseBuckling = 1;
    Stato().nModiBuckling = 10;
}

void BM_TelaioAltoBuckling(benchmark::State& state) {
    const int prima = static_cast<int>(state.range(0));
    const int S = state.range(1) ? static_cast<int>(state.range(1)) : 300;
    const int B = state.range(2) ? static_cast<int>(state.range(2)) : 40;
    CostruisciTelaioAlto(S, B, static_cast<int>(state.range(3)));
    QTemporaryDir cartella;
    CartellaLavoro() = cartella.path();
    Stato().NomeModello = QStringLiteral("TelaioAlto");
    Stato().TipoAnalisi = AnalisiLineareStatica;
    EseguiAnalisi();
    if (Stato().AnalisiFallita) throw std::runtime_error("linear static analysis failed");
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    if (Stato().AnalisiFallita) throw std::runtime_error("linear static results not written");
    // The pairs refined by every buckling analysis of the process.
    long long raffinateTutte = 0;
    for (int k = 0; k < prima; ++k) {
        BucklingUnaVolta();
        EseguiAnalisi();
        if (Stato().AnalisiFallita || Stato().nSoluzioni != 10) throw std::runtime_error("buckling failed");
        raffinateTutte += Stato().CoppieRaffinate;
    }
    double piccoPrima = 0, residentePrima = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BucklingUnaVolta();
        piccoPrima = PiccoMemoriaMB();
        residentePrima = MemoriaResidenteMB();
        state.ResumeTiming();
        EseguiAnalisi();
        if (Stato().AnalisiFallita || Stato().nSoluzioni != 10) throw std::runtime_error("buckling failed");
        benchmark::DoNotOptimize(Stato().Autovalori.data());
        raffinateTutte += Stato().CoppieRaffinate;
    }
    state.counters["lambda1"] = Stato().Autovalori(1);
    state.counters["lambda10"] = Stato().Autovalori(10);
    state.counters["refined"] = Stato().CoppieRaffinate;
    state.counters["refinedAll"] = static_cast<double>(raffinateTutte);
    state.counters["peakMB"] = PiccoMemoriaMB();
    // Before the timed run: the process's peak so far and what it holds.
    state.counters["peakBeforeMB"] = piccoPrima;
    state.counters["rssBeforeMB"] = residentePrima;
}

void BM_TelaioAltoFrequenze(benchmark::State& state) {
    CostruisciTelaioAlto(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                         static_cast<int>(state.range(2)));
    auto& s = Stato();
    FrequenzeDieciModi(state);
    state.counters["f1Hz"] = s.Autovalori(1);
    state.counters["refinedAll"] = s.CoppieRaffinate;
    state.counters["peakMB"] = PiccoMemoriaMB();
}

} // namespace

BENCHMARK(BM_TelaioAltoBuckling)
    ->ArgNames({"prima", "S", "B", "r"})
    ->Args({0, 300, 40, 0})
    ->Args({1, 300, 40, 0})
    ->Args({2, 300, 40, 0})
    ->Args({3, 300, 40, 0})
    ->Args({0, 100, 10, 0})
    ->Args({0, 600, 80, 0})
    ->Args({0, 30, 3, 10})
    ->Args({0, 100, 10, 9})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TelaioAltoFrequenze)
    ->ArgNames({"S", "B", "r"})
    ->Args({100, 10, 0})
    ->Args({300, 40, 0})
    ->Args({600, 80, 0})
    ->Args({70, 5, 9})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
