// Reading and writing the model file of regular frames (three load cases,
// a horizontal and a vertical force on every floor node), as File > Open and
// Save do. Throughput is the file's size over the time.
#include "TelaioBench.h"
#include "model/FileModello.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

using namespace brumak;

namespace {

QString SalvaTelaio(const QTemporaryDir& dir, int S, int B) {
    bench::CostruisciTelaio(S, B, 3, [](Nodo& n, int p, int) {
        n.Carico(1).Fx = 1000.0 * p;
        n.Carico(2).Fy = -60000.0;
    });
    const QString percorso = dir.filePath(QStringLiteral("telaio.bmk"));
    if (!SalvaModello(percorso)) throw std::runtime_error("the model was not saved");
    return percorso;
}

void BM_LeggiModello(benchmark::State& state) {
    QTemporaryDir dir;
    const QString percorso = SalvaTelaio(dir, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const qint64 byte = QFileInfo(percorso).size();
    for (auto _ : state)
        if (!ApriModello(percorso)) throw std::runtime_error("the model was not read");
    state.SetBytesProcessed(state.iterations() * byte);
    state.counters["MB"] = static_cast<double>(byte) / 1e6;
    state.counters["nodes"] = ListaNodi().Count();
}

void BM_ScriviModello(benchmark::State& state) {
    QTemporaryDir dir;
    const QString percorso = SalvaTelaio(dir, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const qint64 byte = QFileInfo(percorso).size();
    for (auto _ : state)
        if (!SalvaModello(percorso)) throw std::runtime_error("the model was not saved");
    state.SetBytesProcessed(state.iterations() * byte);
    state.counters["MB"] = static_cast<double>(byte) / 1e6;
}

} // namespace

BENCHMARK(BM_LeggiModello)->Args({300, 40})->Args({1000, 100})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScriviModello)->Args({300, 40})->Args({1000, 100})->Unit(benchmark::kMillisecond)->UseRealTime();
