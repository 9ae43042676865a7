// Model files opened as the user opens them and solved as the Solve menu
// solves them: the linear static of every *.bmk in the folder that
// BRUMAK_MODELLI_BENCH names, and where the name starts with "so", second
// order on load case 1 after it (the static's result file read back as its
// starting data). Frames of contrasting stiffness take the costly paths
// (the refinement, Krylov steps, the factor in extended precision), which
// the program's own generated frames do not all reach. Counters: the
// process's peak memory (run one file per process, with
// --benchmark_filter, for the figures of that file alone).
#include "TelaioBench.h"
#include "common/Cartelle.h"
#include "model/FileModello.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"
#include "solver/Analisi.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <string>

using namespace brumak;

namespace {

// The model copied into a temporary working folder as "Modello", opened.
class Apertura {
public:
    explicit Apertura(const QString& percorso) {
        if (!cartella_.isValid()) throw std::runtime_error("no temporary folder");
        const QString copia = QDir(cartella_.path()).filePath(QStringLiteral("Modello.bmk"));
        if (!QFile::copy(percorso, copia) || !ApriModello(copia)) throw std::runtime_error("model not opened");
        CartellaLavoro() = cartella_.path();
        Stato().NomeModello = QStringLiteral("Modello");
        Stato().SolutoreInterno = true;
    }
    QString Lsa() const { return QDir(cartella_.path()).filePath(QStringLiteral("Modello.lsa")); }

private:
    QTemporaryDir cartella_;
};

void Statica() {
    Stato().TipoAnalisi = AnalisiLineareStatica;
    EseguiAnalisi();
    if (Stato().AnalisiFallita) throw std::runtime_error("linear static failed");
}

void BM_StaticaFile(benchmark::State& state, const QString& percorso) {
    Apertura a(percorso);
    for (auto _ : state) {
        Statica();
        benchmark::DoNotOptimize(Stato().Spost.data());
    }
    state.counters["dofs"] = Stato().nGdl;
    state.counters["peakMB"] = bench::PiccoMemoriaMB();
}

void BM_SecondoOrdineFile(benchmark::State& state, const QString& percorso) {
    Apertura a(percorso);
    Statica();
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    if (Stato().AnalisiFallita) throw std::runtime_error("result file not written");
    for (auto _ : state) {
        state.PauseTiming();
        Stato().TipoAnalisi = AnalisiSecondoOrdine;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, a.Lsa());
        if (Stato().AnalisiFallita) throw std::runtime_error("result file not read");
        Stato().iLoadCaseSecondoOrdine = 1;
        state.ResumeTiming();
        EseguiAnalisi();
        if (Stato().AnalisiFallita) throw std::runtime_error("second order failed");
        benchmark::DoNotOptimize(Stato().Spost.data());
    }
    state.counters["dofs"] = Stato().nGdl;
    state.counters["peakMB"] = bench::PiccoMemoriaMB();
}

const bool registrati = [] {
    const QString cartella = QString::fromLocal8Bit(qgetenv("BRUMAK_MODELLI_BENCH"));
    if (cartella.isEmpty()) return false;
    const QFileInfoList file = QDir(cartella).entryInfoList({QStringLiteral("*.bmk")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : file) {
        const std::string nome = f.completeBaseName().toStdString();
        const QString percorso = f.absoluteFilePath();
        benchmark::RegisterBenchmark(("Statica/" + nome).c_str(), BM_StaticaFile, percorso)->Unit(benchmark::kMillisecond);
        if (nome.rfind("so", 0) == 0)
            benchmark::RegisterBenchmark(("SecondoOrdine/" + nome).c_str(), BM_SecondoOrdineFile, percorso)
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
