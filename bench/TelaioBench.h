#pragma once
// The regular frame of the benchmarks: S storeys (3.5 m unless the shape says
// otherwise) by B bays of 6 m, fixed bases, columns HEB 300 (property 1) and
// beams IPE 400 (property 2) unless the shape gives other sections, nCasi load
// cases; `piano` puts loads or masses on each node above the base (node,
// storey p >= 1, column line f), `trave` loads on each beam.
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "solver/Analisi.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <functional>
#include <memory>
#include <stdexcept>

namespace brumak::bench {

struct FormaTelaio {
    double colonne[2] = {149.1e-4, 25170e-8}; // A, I
    double travi[2] = {84.46e-4, 23130e-8};
    double altezzaPiano = 3.5;
};

inline void CostruisciTelaio(int S, int B, int nCasi, const std::function<void(Nodo&, int, int)>& piano,
                             const FormaTelaio& forma = {}, const std::function<void(Elemento&)>& trave = {}) {
    AzzeraCollezioniModello();
    ListaProperties().Clear();
    auto& s = Stato();
    s.Azzera();
    s.AzzeraContatoriModello();
    s.ImpostaLoadCaseIniziale();
    while (s.nLoadCases < nCasi) {
        s.nLoadCases += 1;
        ListaNodi().AggiornaLoadCases(s.nLoadCases);
    }
    s.AccLoadCases.ReDim(1, nCasi, 1, 2);
    s.SolutoreInterno = true;
    const double* sezioni[2] = {forma.colonne, forma.travi};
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
            n->y = forma.altezzaPiano * p;
            if (p == 0) n->Dx = n->Dy = n->r = 1;
            ListaNodi().Add(n);
            if (p > 0) piano(*n, p, f);
        }
    auto asta = [](int i, int j, int prop) {
        auto e = std::make_shared<Elemento>();
        e->iElemento = ListaElementi().Count() + 1;
        e->iStart = i;
        e->iEnd = j;
        e->iProperty = prop;
        ListaElementi().Add(e);
        return e;
    };
    for (int p = 0; p < S; ++p)
        for (int f = 0; f <= B; ++f) asta(nodo(p, f), nodo(p + 1, f), 1);
    for (int p = 1; p <= S; ++p)
        for (int f = 0; f < B; ++f) {
            auto e = asta(nodo(p, f), nodo(p, f + 1), 2);
            if (trave) trave(*e);
        }
}

// Ten natural frequencies of the model, as the Solve menu runs them, with
// participation in X and Y, once an iteration of the benchmark.
inline void FrequenzeDieciModi(benchmark::State& state) {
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
}

// Resident memory of the process now, MB.
inline double MemoriaResidenteMB() {
    long pagine = 0, residenti = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pagine, &residenti) != 2) residenti = 0;
        std::fclose(f);
    }
    return static_cast<double>(residenti) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Peak resident memory of the process so far, MB.
inline double PiccoMemoriaMB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

} // namespace brumak::bench
