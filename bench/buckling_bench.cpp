// Linear buckling (10 modes) and second-order statics of regular frames,
// S storeys x B bays with fixed bases under gravity, run as the Solve menu
// runs them: the linear static results are written and read back as the
// starting data (outside the timing, as the menu does before the options
// window), then the dispatcher runs the analysis. Peak resident memory of
// the process is reported as a counter (run one benchmark per process to
// read it per analysis).
#include "common/Cartelle.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"
#include "solver/Analisi.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <stdexcept>

using namespace brumak;

namespace {

void CostruisciTelaio(int S, int B) {
    AzzeraCollezioniModello();
    ListaProperties().Clear();
    auto& s = Stato();
    s.Azzera();
    s.AzzeraContatoriModello();
    s.ImpostaLoadCaseIniziale();
    s.AccLoadCases.ReDim(1, 1, 1, 2);
    s.SolutoreInterno = true;
    // Columns HEB 300, beams IPE 400.
    const double sezioni[2][2] = {{149.1e-4, 25170e-8}, {84.46e-4, 23130e-8}};
    for (int k = 1; k <= 2; ++k) {
        auto p = std::make_shared<Property>();
        p->iProp = k;
        p->E = 210e9;
        p->Area = sezioni[k - 1][0];
        p->Jota = sezioni[k - 1][1];
        p->Altezze.Add(0.15);
        p->Altezze.Add(-0.15);
        p->nAltezze = 2;
        ListaProperties().Add(p, QString::number(k));
    }
    auto nodo = [B](int p, int f) { return p * (B + 1) + f + 1; };
    for (int p = 0; p <= S; ++p)
        for (int f = 0; f <= B; ++f) {
            auto n = std::make_shared<Nodo>();
            n->iNodo = ListaNodi().Count() + 1;
            n->x = 6.0 * f;
            n->y = 3.5 * p;
            if (p == 0) n->Dx = n->Dy = n->r = 1;
            ListaNodi().Add(n);
            if (p == 0) continue;
            n->Carico(1).Fy = -60e3;
            if (f == 0) n->Carico(1).Fx = 1e3; // a small imperfection force
        }
    auto asta = [](int i, int j, int prop) {
        auto e = std::make_shared<Elemento>();
        e->iElemento = ListaElementi().Count() + 1;
        e->iStart = i;
        e->iEnd = j;
        e->iProperty = prop;
        ListaElementi().Add(e);
    };
    for (int p = 0; p < S; ++p)
        for (int f = 0; f <= B; ++f) asta(nodo(p, f), nodo(p + 1, f), 1);
    for (int p = 1; p <= S; ++p)
        for (int f = 0; f < B; ++f) asta(nodo(p, f), nodo(p, f + 1), 2);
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

double PiccoMemoriaMB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

void BM_Buckling10Modi(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    CostruisciTelaio(S, B);
    QTemporaryDir cartella;
    PreparaStatica(cartella);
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
    state.counters["peakMB"] = PiccoMemoriaMB();
}

void BM_SecondoOrdine(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    CostruisciTelaio(S, B);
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

BENCHMARK(BM_Buckling10Modi)->Args({10, 5})->Args({300, 40})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SecondoOrdine)->Args({10, 5})->Args({300, 40})->Unit(benchmark::kMillisecond)->UseRealTime();
