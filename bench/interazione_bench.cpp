// Picking and selecting on a 300 x 40 frame (12,341 nodes, 24,300
// elements), as the drawing window does them: the nearest node or element
// to a click, a rectangle over half the frame dragged either way, and mouse
// moves with the rubber band, which must not redraw the model. The
// rectangle cases time the selection only: the full redraw that follows is
// drawing_bench's subject, so the drawing is switched off here.
#include "common/Shell.h"
#include "graphics/Disegno.h"
#include "graphics/SuperficieVideo.h"
#include "model/DisegnoModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "shell/InterazioneDisegno.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace brumak;

namespace {

constexpr int Piani = 300, Campate = 40;
constexpr double Campata = 6.0, Interpiano = 3.5;

class ShellBench : public InterfacciaShell {
public:
    int ValorePulsante(const QString& toolbar, const QString& chiave) const override {
        static const QStringList premuti = {"Select", "ToggleNode", "ToggleBeam", "Beam", "Nodi", "ElHide"};
        return premuti.contains(chiave) ? 1 : 0;
    }
};

void CostruisciTelaio() {
    AzzeraCollezioniModello();
    ListaProperties().Clear();
    auto& s = Stato();
    s.Azzera();
    s.AzzeraContatoriModello();
    s.ImpostaLoadCaseIniziale();
    auto nodo = [](int r, int f) { return r * (Campate + 1) + f + 1; };
    for (int r = 0; r <= Piani; ++r)
        for (int f = 0; f <= Campate; ++f) {
            auto n = std::make_shared<Nodo>();
            n->iNodo = ListaNodi().Count() + 1;
            n->x = Campata * f;
            n->y = Interpiano * r;
            ListaNodi().Add(n);
        }
    auto asta = [](int i, int j) {
        auto e = std::make_shared<Elemento>();
        e->iElemento = ListaElementi().Count() + 1;
        e->iStart = i;
        e->iEnd = j;
        e->iProperty = 1;
        ListaElementi().Add(e);
    };
    for (int r = 0; r < Piani; ++r)
        for (int f = 0; f <= Campate; ++f) asta(nodo(r, f), nodo(r + 1, f));
    for (int r = 1; r <= Piani; ++r)
        for (int f = 0; f < Campate; ++f) asta(nodo(r, f), nodo(r, f + 1));
}

// The frame shown whole on a 1600 x 1000 screen surface.
struct Ambiente {
    int argc = 1;
    char nome[16] = "interazione";
    char* argv[2] = {nome, nullptr};
    QGuiApplication app{argc, argv};
    ShellBench shell;
    SuperficieVideo video{1600, 1000};
    DisegnoModello disegno;
    InterazioneDisegno in{disegno};
    Ambiente() {
        InstallaShell(&shell);
        CostruisciTelaio();
        disegno.MiaForm = &video;
        disegno.Pulisci = [this] { video.Cls(); };
        disegno.PltInizializza();
    }
    ~Ambiente() {
        InstallaShell(nullptr);
        AzzeraCollezioniModello();
    }
};

Ambiente& Amb() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static Ambiente a;
    return a;
}

// Nearest node and nearest element to points spread over the frame.
void BM_PickPiuVicino(benchmark::State& state) {
    auto& a = Amb();
    Stato().DisegnoPronto = -1;
    int k = 0;
    for (auto _ : state) {
        a.in.xMouse = static_cast<float>(Campata * ((k * 7) % Campate) + 2.9);
        a.in.yMouse = static_cast<float>(Interpiano * ((k * 13) % Piani) + 1.0);
        ++k;
        int i = 0, j = 0;
        double dN = 0, dE = 0;
        benchmark::DoNotOptimize(a.in.NodoPiuVicino(i, dN));
        benchmark::DoNotOptimize(a.in.ElementoPiuVicino(j, dE));
    }
    state.counters["elements"] = ListaElementi().Count();
}

// A rectangle over the lower half of the frame, left to right (wholly
// inside) or right to left (crossing too).
void BM_SelezioneRettangolo(benchmark::State& state) {
    auto& a = Amb();
    const bool destraSinistra = state.range(0) == 1;
    const double x0 = -1, x1 = Campata * Campate + 1, y0 = -1, y1 = Interpiano * Piani / 2 + 0.5;
    Stato().DisegnoPronto = 0;
    for (auto _ : state) {
        a.in.xPrimo = static_cast<float>(destraSinistra ? x1 : x0);
        a.in.yPrimo = static_cast<float>(y1);
        a.in.SelezioneRettangolare(destraSinistra ? x0 : x1, y0);
    }
    Stato().DisegnoPronto = -1;
    int selezionati = 0;
    for (const auto& e : ListaElementi()) selezionati += e->Selezionato ? 1 : 0;
    state.counters["selected"] = selezionati;
}

// Mouse moves while a selection rectangle is dragged: only the band moves.
void BM_MovimentoElastico(benchmark::State& state) {
    auto& a = Amb();
    Stato().DisegnoPronto = -1;
    a.in.MouseDown(1, 1, 0);
    const long prima = a.disegno.nPlottaggi;
    int k = 0;
    for (auto _ : state) {
        a.in.MouseMove(1 + (k % 200), 1 + (k % 300), 0);
        ++k;
    }
    if (a.disegno.nPlottaggi != prima) state.SkipWithError("a mouse move redrew the model");
    a.in.PrimoPunto = false;
    a.in.ElasticoCorrente = InterazioneDisegno::Elastico::Nessuno;
}

} // namespace

BENCHMARK(BM_PickPiuVicino)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelezioneRettangolo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovimentoElastico)->Unit(benchmark::kMicrosecond);
