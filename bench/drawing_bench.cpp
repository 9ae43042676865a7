// A full redraw of a 300 x 40 frame (12,341 nodes, 24,300 elements) with
// its deformed shape and bending-moment diagram onto an offscreen screen
// surface of 1600 x 1000 pixels, as the drawing window does after every
// change in results mode.
#include "common/Shell.h"
#include "graphics/Disegno.h"
#include "graphics/SuperficieVideo.h"
#include "model/DisegnoModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace brumak;

namespace {

class ShellBench : public InterfacciaShell {
public:
    // Only Beam and Nodi of ToolbarSx read as pressed; the same key asked of another toolbar gives
    // 0.
    int ValorePulsante(const QString& toolbar, const QString& chiave) const override {
        return toolbar == QLatin1String("ToolbarSx") &&
                       (chiave == QLatin1String("Beam") || chiave == QLatin1String("Nodi"))
                   ? 1
                   : 0;
    }
};

// Nodes and elements of an S x B frame with a made-up sway and end forces:
// the redraw only reads them.
void CostruisciTelaio(int S, int B) {
    AzzeraCollezioniModello();
    ListaProperties().Clear();
    auto& s = Stato();
    s.Azzera();
    s.AzzeraContatoriModello();
    s.ImpostaLoadCaseIniziale();
    auto p = std::make_shared<Property>();
    p->iProp = 1;
    p->E = 210e9;
    p->Area = 1e-2;
    p->Jota = 2e-4;
    ListaProperties().Add(p, QStringLiteral("1"));
    // Numbers run along each row from 1 and must match the Count() + 1 given in the loops below,
    // so their order matters: with B = 40, node (1, 0) is 42 and node (300, 40) is 12,341.
    auto nodo = [B](int r, int f) { return r * (B + 1) + f + 1; };
    for (int r = 0; r <= S; ++r)
        for (int f = 0; f <= B; ++f) {
            auto n = std::make_shared<Nodo>();
            n->iNodo = ListaNodi().Count() + 1;
            n->x = 6.0 * f;
            n->y = 3.5 * r;
            if (r == 0) n->Dx = n->Dy = n->r = 1;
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
    for (int r = 0; r < S; ++r)
        for (int f = 0; f <= B; ++f) asta(nodo(r, f), nodo(r + 1, f));
    for (int r = 1; r <= S; ++r)
        for (int f = 0; f < B; ++f) asta(nodo(r, f), nodo(r, f + 1));

    const int nNodi = ListaNodi().Count();
    s.nSoluzioni = 1;
    s.iResultsCase = s.iLoadCase = 1;
    // Three rows per node, numbered from 1: node 42 takes rows 124, 125 and 126.
    s.Spost.ReDim(1, 3 * nNodi, 1, 1);
    for (const auto& n : ListaNodi()) {
        // h goes from 0 at the base to 1 at the top, so the sway is 0 at the base, 0.05 at
        // mid-height and 0.2 at the top.
        const double h = n->y / (3.5 * S);
        s.Spost(3 * n->iNodo - 2, 1) = 0.2 * h * h;
        s.Spost(3 * n->iNodo - 1, 1) = -0.001 * std::sin(n->x);
        s.Spost(3 * n->iNodo, 1) = 0.001 * h;
    }
    Matrice<double> forze(1, 6, 1, 1);
    for (const auto& e : ListaElementi()) {
        e->LuceSub();
        // These products repeat the E, Jota and Area of property 1 above, so a change there has to
        // be made here too.
        e->EJ = 210e9 * 2e-4;
        e->EA = 210e9 * 1e-2;
        forze(1, 1) = -1e5;
        forze(2, 1) = 2e4 * std::cos(e->iElemento * 0.01);
        forze(3, 1) = 3e4;
        forze(4, 1) = 1e5;
        forze(5, 1) = -forze(2, 1);
        // With no load along the element, the end moments balance the couple of the shears: for a
        // 6 m beam with a shear of 2e4, 2e4 * 6 - 3e4 = 9e4, and 3e4 + 9e4 = 1.2e5.
        forze(6, 1) = forze(2, 1) * e->Luce - 3e4;
        e->ImpostaForzeEstremo(forze);
    }
    s.ModoRisultati = -1;
    // Zero here would switch the redraw off, as interazione_bench does to time the selection
    // alone.
    s.DisegnoPronto = -1;
    s.ScalaDeformataImp(1) = QStringLiteral("Absolute");
    s.ScalaDeformataImp(2) = 20;
    s.ImpostazioniDiagrammi(1) = 1;
    s.ImpostazioniDiagrammi(4) = 8;
    s.ImpostazioniDiagrammi(5) = 6;
    s.ImpostazioniDiagrammi(6) = 0;
}

void BM_RidisegnoTelaioRisultati(benchmark::State& state) {
    int argc = 1;
    char nome[] = "drawing_bench";
    char* argv[] = {nome, nullptr};
    // The platform is chosen when the application object is built, so the variable must be set
    // first. That object also refers to argc and argv, which therefore have to outlive it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ShellBench shell;
    InstallaShell(&shell);
    CostruisciTelaio(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SuperficieVideo video(1600, 1000);
    video.BackColor = 0;
    DisegnoModello d;
    d.MiaForm = &video;
    d.Pulisci = [&] { video.Cls(); };
    d.PltInizializza();
    for (auto _ : state) {
        d.PlottaBrumak();
        benchmark::DoNotOptimize(video.Pixmap().cacheKey());
    }
    state.counters["elements"] = ListaElementi().Count();
    state.counters["nodes"] = ListaNodi().Count();
    // The installed pointer is to the local shell, so it is withdrawn before shell goes out of
    // scope.
    InstallaShell(nullptr);
    AzzeraCollezioniModello();
}

} // namespace

BENCHMARK(BM_RidisegnoTelaioRisultati)->Args({300, 40})->Unit(benchmark::kMillisecond);
