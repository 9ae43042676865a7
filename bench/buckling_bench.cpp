// Linear buckling (10 modes) and second-order statics of regular frames,
// S storeys x B bays with fixed bases under gravity, run as the Solve menu
// runs them: the linear static results are written and read back as the
// starting data (outside the timing, as the menu does before the options
// window), then the dispatcher runs the analysis. Peak resident memory of
// the process is reported as a counter (run one benchmark per process to
// read it per analysis), with the peak the linear static run left before
// it (staticPeakMB: what buckling adds is the difference), and so are the
// halves of band work the second thread took (a busy machine leaves them to
// the caller). The buckling runs without the second thread (third argument
// 0) and with it (1), whatever the processors; 'cpus' counts those the
// process may use (under taskset -c 5, one: the program itself then runs
// without the thread). Compare the two
// in separate processes (--benchmark_filter=...thread2:0, then :1): the
// first benchmark of a process also pays for the fresh pages.
#include "TelaioBench.h"
#include "common/Cartelle.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"
#include "solver/Analisi.h"
#include "solver/SecondoFilo.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <stdexcept>

using namespace brumak;
using namespace brumak::bench;

namespace {

// Fy on every node above the base. At 60 kN the 300-storey frame is just
// past its first buckling load (lambda1 about 0.98): second order would be
// refused there, so it runs at 40 kN (about 0.67 of that load).
void CostruisciTelaio(int S, int B, double Fy = -60e3) {
    bench::CostruisciTelaio(S, B, 1, [Fy](Nodo& n, int, int f) {
        n.Carico(1).Fy = Fy;
        if (f == 0) n.Carico(1).Fx = 1e3; // a small imperfection force
    });
}

// Linear static run and its file, in a temporary working folder.
void PreparaStatica(const QTemporaryDir& cartella) {
    CartellaLavoro() = cartella.path();
    Stato().NomeModello = QStringLiteral("Telaio");
    Stato().TipoAnalisi = AnalisiLineareStatica;
    EseguiAnalisi();
    if (Stato().AnalisiFallita) throw std::runtime_error("linear static analysis failed");
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    if (Stato().AnalisiFallita) throw std::runtime_error("linear static results not written");
}

void LeggeStatica(int tipo) {
    Stato().TipoAnalisi = tipo;
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, PercorsoFileRisultati(QStringLiteral("lsa")));
    if (Stato().AnalisiFallita) throw std::runtime_error("linear static results not read");
}

void BM_Buckling10Modi(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    SecondoFilo& filo = SecondoFilo::Condiviso();
    const bool comeProgramma = filo.Attivo();
    filo.ImpostaAttivo(state.range(2) != 0);
    const long long eseguitiPrima = filo.Eseguiti();
    CostruisciTelaio(S, B);
    QTemporaryDir cartella;
    PreparaStatica(cartella);
    state.counters["staticPeakMB"] = PiccoMemoriaMB();
    for (auto _ : state) {
        state.PauseTiming();
        LeggeStatica(AnalisiBuckling);
        Stato().iLoadCaseBuckling = 1;
        Stato().nModiBuckling = 10;
        state.ResumeTiming();
        EseguiAnalisi();
        if (Stato().AnalisiFallita || Stato().nSoluzioni != 10) throw std::runtime_error("buckling failed");
        benchmark::DoNotOptimize(Stato().Autovalori.data());
    }
    state.counters["dofs"] = Stato().nGdl;
    state.counters["lambda1"] = Stato().Autovalori(1);
    state.counters["halves2ndThread"] = static_cast<double>(filo.Eseguiti() - eseguitiPrima);
    state.counters["cpus"] = SecondoFilo::ProcessoriUtilizzabili();
    state.counters["peakMB"] = PiccoMemoriaMB();
    filo.ImpostaAttivo(comeProgramma);
}

void BM_SecondoOrdine(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    CostruisciTelaio(S, B, -40e3);
    QTemporaryDir cartella;
    PreparaStatica(cartella);
    for (auto _ : state) {
        state.PauseTiming();
        LeggeStatica(AnalisiSecondoOrdine);
        Stato().iLoadCaseSecondoOrdine = 1;
        state.ResumeTiming();
        EseguiAnalisi();
        if (Stato().AnalisiFallita) throw std::runtime_error("second order failed");
        benchmark::DoNotOptimize(Stato().Spost.data());
    }
    state.counters["dofs"] = Stato().nGdl;
    state.counters["peakMB"] = PiccoMemoriaMB();
}

} // namespace

BENCHMARK(BM_Buckling10Modi)
    ->ArgNames({"S", "B", "thread2"})
    ->ArgsProduct({{10}, {5}, {0, 1}})
    ->ArgsProduct({{300}, {40}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SecondoOrdine)->Args({10, 5})->Args({300, 40})->Unit(benchmark::kMillisecond)->UseRealTime();
