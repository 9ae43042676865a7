// Drain.inp of regular frames, S storeys x B bays, written as a pushover:
// a gravity case (floor loads and a span load on every beam) and a lateral
// case (one force per floor), masses on every floor node. Peak resident
// memory of the process is reported as a counter (run one size per process
// to read it per model).
#include "TelaioBench.h"
#include "model/Elemento.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "nonlinear/InputDrain.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace brumak;
using namespace brumak::bench;

namespace {

void CostruisciPushover(int S, int B) {
    CostruisciTelaio(S, B, 2, [](Nodo& n, int, int f) {
        n.MassX = n.MassY = 6000;
        n.Carico(1).Fy = -60000;
        if (f == 0) n.Carico(2).Fx = 10000;
    });
    for (const auto& p : ListaProperties()) {
        p->Et = 0.02 * p->E;
        p->YieldSrf = 1;
        p->My_pos = 3e5;
        p->My_neg = -3e5;
    }
    for (const auto& e : ListaElementi())
        if (e->iProperty == 2) {
            e->Carico(1).qEle(3, -20000);
            e->Carico(1).qEle(4, -20000);
        }
    auto& s = Stato();
    s.SolutoreInterno = false;
    s.TipoAnalisi = AnalisiPushOver;
    s.LoadCasesPushOver.ReDim(1, 2);
    s.LoadCasesPushOver(1) = 1;
    s.LoadCasesPushOver(2) = 2;
    s.NodoControlloPushOver = ListaNodi().Count();
    s.PassoSpostPushOver = 0.01f;
    s.SpostTotalePushOver = 1.0f;
}

void BM_DrainInputPushover(benchmark::State& state) {
    const int S = static_cast<int>(state.range(0)), B = static_cast<int>(state.range(1));
    CostruisciPushover(S, B);
    const double modello = PiccoMemoriaMB();
    QTemporaryDir dir;
    ControlliDrain c;
    c.chkPDelta7 = true;
    ScrittoreInputDrain w(dir.path(), QStringLiteral("Telaio"), c);
    for (auto _ : state) {
        w.ScriviInput();
        if (!w.Completato()) throw std::runtime_error("Drain.inp not written");
    }
    state.counters["nodes"] = ListaNodi().Count();
    state.counters["elements"] = ListaElementi().Count();
    state.counters["fileMB"] = static_cast<double>(QFileInfo(w.PercorsoInput()).size()) / (1024.0 * 1024.0);
    state.counters["peakMB"] = PiccoMemoriaMB();
    state.counters["modelMB"] = modello;
}

} // namespace

BENCHMARK(BM_DrainInputPushover)->Args({10, 5})->Args({300, 40})->Unit(benchmark::kMillisecond)->UseRealTime();
