// The count check of an eigen run alone: the inertia of K - tau B of the
// frames of frequenze_bench and buckling_bench, tau just above their 10th
// eigenvalue, as the driver takes it (composing K - tau B from the kept
// terms, then the factorisation that counts).
#include "TelaioBench.h"
#include "common/Cartelle.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "results/FileRisultati.h"
#include "solver/Analisi.h"
#include "solver/Arpack.h"
#include "solver/Convergenza.h"
#include "solver/Buckling.h"
#include "solver/Frequenze.h"
#include "solver/ProdottoSparso.h"
#include "solver/SecondoFilo.h"
#include "solver/SistemaGlobale.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace brumak;
using namespace brumak::bench;

namespace {

// thread2 (the third argument) 0: both halves of the factorisation on the caller.
void Conta(benchmark::State& state, ProblemaAutovalori& P, double tau) {
    SecondoFilo& filo = SecondoFilo::Condiviso();
    // The switch belongs to a shared object, so the setting found here is put back after the loop;
    // otherwise a later benchmark in the same process would inherit this one's choice.
    const bool comeProgramma = filo.Attivo();
    filo.ImpostaAttivo(state.range(2) != 0);
    int negativi = -1;
    for (auto _ : state) {
        const auto c = P.ContaNegativi(tau);
        negativi = c.Negativi;
        benchmark::DoNotOptimize(negativi);
    }
    state.counters["negativi"] = negativi;
    filo.ImpostaAttivo(comeProgramma);
}

// Solves for the 10 frequencies outside the timing, because tau is derived from the tenth, then
// assembles K and the masses again in local objects and times only the count.
void BM_ContaFrequenze(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    bench::CostruisciTelaio(S, B, 1, [](Nodo& n, int, int) { n.MassX = n.MassY = 6000; });
    auto& s = Stato();
    s.nModi = 10;
    s.TipoAnalisi = AnalisiFrequenze;
    EseguiAnalisi();
    if (s.AnalisiFallita || s.nSoluzioni != 10) throw std::runtime_error("natural frequencies failed");
    // Autovalori(10) is in Hz, while tau is compared with the square of the angular frequency: 1
    // Hz gives 6.283 rad/s, so tau is 39.48 before the margin.
    const double f10 = s.Autovalori(10) * 2 * std::numbers::pi;
    SistemaGlobale K;
    DimensionaSistema(K, 1);
    AssemblaSistema(K, AnalisiFrequenze, true);
    const std::vector<int> gdl = SubBrumak::RiduciGdlVincolati(K);
    Vettore<double> M;
    SubBrumak::AssemblaMasse(M, K.nGdl());
    std::vector<double> Bdiag(M.data(), M.data() + K.nGdl());
    ProblemaBanda P(K, std::move(Bdiag), gdl, &K);
    Conta(state, P, f10 * f10 * (1 + Convergenza::MargineConteggio));
}

void BM_ContaBuckling(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    bench::CostruisciTelaio(S, B, 1, [](Nodo& n, int, int f) {
        n.Carico(1).Fy = -60e3;
        if (f == 0) n.Carico(1).Fx = 1e3;
    });
    auto& s = Stato();
    QTemporaryDir cartella;
    CartellaLavoro() = cartella.path();
    s.NomeModello = QStringLiteral("Telaio");
    s.TipoAnalisi = AnalisiLineareStatica;
    EseguiAnalisi();
    if (s.AnalisiFallita) throw std::runtime_error("linear static analysis failed");
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
    auto leggi = [&] {
        s.TipoAnalisi = AnalisiBuckling;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, PercorsoFileRisultati(QStringLiteral("lsa")));
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, PercorsoFileRisultati(QStringLiteral("lsa")));
        s.iLoadCaseBuckling = 1;
    };
    leggi();
    s.nModiBuckling = 10;
    EseguiAnalisi();
    if (s.AnalisiFallita || s.nSoluzioni != 10) throw std::runtime_error("buckling failed");
    const double lambda10 = std::abs(s.Autovalori(10));
    // The buckling run has put its own results in the shared state, so the static ones are read
    // again before Kg is assembled; lambda10 is taken first.
    leggi();
    // K and its kept terms, then Kg in the same store, scaled as the analysis scales it.
    SistemaGlobale K;
    DimensionaSistema(K, 1);
    AssemblaSistema(K, AnalisiLineareStatica, true);
    const std::vector<int> gdl = SubBrumak::RiduciGdlVincolati(K);
    // Ks has to take the stiffness terms now: the next line empties the store they come from.
    ProdottoSparso Ks(K, gdl);
    K.AzzeraMK();
    ListaElementi().AssemblaMK(K, AnalisiBuckling);
    ListaNodi().InserisciVincoli(K, true);
    double sommaKg = 0, sommaK = 0;
    bool tuttiNegativi = true;
    // K is indexed by the full degree-of-freedom number gdl[r], Ks by the reduced row r. One
    // positive diagonal term of Kg clears tuttiNegativi; zeros leave it set.
    for (std::size_t r = 0; r < gdl.size(); ++r) {
        const double kg = K.MK(gdl[r], gdl[r]), k = Ks.Diagonale(static_cast<int>(r));
        if (kg > 0) tuttiNegativi = false;
        sommaKg += kg * kg;
        sommaK += k * k;
    }
    // The ratio of the two diagonals' norms sets the scale, held at 1 or more: a ratio of 1e-3
    // gives 200, while 1e-6 would give 0.2 and becomes 1.
    const double fattore = std::max(1.0, 200000 * std::sqrt(sommaKg) / std::sqrt(sommaK));
    K.Scala((tuttiNegativi ? -1.0 : 1.0) / fattore);
    ProblemaBanda P(std::move(Ks), K, gdl);
    // Dividing Kg by fattore multiplies the eigenvalues by it, so tau is scaled likewise: lambda10
    // = 2 with fattore 200 gives 400 before the margin.
    Conta(state, P, lambda10 * fattore * (1 + Convergenza::MargineConteggio));
}

} // namespace

// Wall time is used because the second thread's work would not show in the caller's CPU time. The
// small frame runs only with the thread, the larger ones with and without it.
BENCHMARK(BM_ContaFrequenze)
    ->ArgNames({"S", "B", "thread2"})
    ->ArgsProduct({{10}, {5}, {1}})
    ->ArgsProduct({{300}, {40}, {0, 1}})
    ->ArgsProduct({{600}, {80}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ContaBuckling)
    ->ArgNames({"S", "B", "thread2"})
    ->ArgsProduct({{10}, {5}, {1}})
    ->ArgsProduct({{300}, {40}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
