// Natural frequencies (10 modes) of regular frames, S storeys x B bays with
// fixed bases and a lumped mass on every floor node (no element density), as
// Solve > Natural Frequency runs them through the dispatcher. Peak resident
// memory of the process is reported as a counter (run one benchmark per
// process to read it per analysis).
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "solver/Analisi.h"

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
            else n->MassX = n->MassY = 6000; // 60 kN of floor load per node
            ListaNodi().Add(n);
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

double PiccoMemoriaMB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

void BM_Frequenze10Modi(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    CostruisciTelaio(S, B);
    auto& s = Stato();
    s.DirezionePartecipazione.ReDim(1, 3);
    s.DirezionePartecipazione(1) = 1;
    s.DirezionePartecipazione(2) = 1;
    for (auto _ : state) {
        s.nModi = 10;
        s.TipoAnalisi = AnalisiFrequenze;
        EseguiAnalisi();
        if (s.AnalisiFallita || s.nSoluzioni != 10) throw std::runtime_error("natural frequencies failed");
        benchmark::DoNotOptimize(s.Autovalori.data());
    }
    state.counters["dofs"] = s.nGdl;
    state.counters["f1Hz"] = s.Autovalori(1);
    state.counters["peakMB"] = PiccoMemoriaMB();
}

} // namespace

BENCHMARK(BM_Frequenze10Modi)->Args({10, 5})->Args({300, 40})->Unit(benchmark::kMillisecond)->UseRealTime();
