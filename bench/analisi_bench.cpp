// The linear static analysis of regular frames, S storeys x B bays with
// fixed bases and three load cases (gravity, lateral, both), built through
// the model's collections and run through the dispatcher as the Solve menu
// runs it: element set-up, assembly, one factorisation, end forces.
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "solver/Analisi.h"

#include <benchmark/benchmark.h>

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
    while (s.nLoadCases < 3) {
        s.nLoadCases += 1;
        ListaNodi().AggiornaLoadCases(s.nLoadCases);
    }
    s.AccLoadCases.ReDim(1, 3, 1, 2);
    s.SolutoreInterno = true;
    // Columns HEB 300, beams IPE 400.
    const double E = 210e9;
    const double sezioni[2][2] = {{149.1e-4, 25170e-8}, {84.46e-4, 23130e-8}};
    for (int k = 1; k <= 2; ++k) {
        auto p = std::make_shared<Property>();
        p->iProp = k;
        p->E = E;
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
            n->Carico(3).Fy = -1.3 * 60e3;
            if (f == 0) {
                n->Carico(2).Fx = 15e3 * p / S;
                n->Carico(3).Fx = 1.5 * 15e3 * p / S;
            }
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

void BM_AnalisiStaticaTelaio(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    CostruisciTelaio(S, B);
    for (auto _ : state) {
        Stato().TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        if (Stato().AnalisiFallita) throw std::runtime_error("analysis failed");
        benchmark::DoNotOptimize(Stato().Spost.data());
    }
    state.counters["nodes"] = ListaNodi().Count();
    state.counters["elements"] = ListaElementi().Count();
    state.counters["dofs"] = Stato().nGdl;
}

} // namespace

BENCHMARK(BM_AnalisiStaticaTelaio)
    ->Args({10, 5})
    ->Args({100, 20})
    ->Args({300, 40})
    ->Args({1000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
