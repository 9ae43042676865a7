// The drawing window's logic on the recording target: sizes per target, the
// load case drawn, the return to the screen, and the redraw's guards.

#include "ModelloProva.h"

#include "MessaggiRegistrati.h"
#include "graphics/DestinazioneRegistrata.h"
#include "graphics/Plottaggio.h"
#include "model/DisegnoModello.h"

#include <cmath>

using namespace brumak;
using brumak::test::ModelloProva;

namespace {

class DisegnoFinestra : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        d.MiaForm = &reg;
        d.Pulisci = [this] {
            reg.Chiamate.clear();
            ++pulito;
        };
        Stato().DisegnoPronto = -1;
    }
    DestinazioneRegistrata reg{1000, 800, 96};
    DisegnoModello d;
    int pulito = 0;
};

TEST_F(DisegnoFinestra, SizesFollowTheTarget) {
    Nodo_(0, 0);
    Nodo_(30, 10);
    d.PltInizializza();
    EXPECT_DOUBLE_EQ(Stato().DimensioneModello, 30);
    // Screen: 2.8 mm texts whatever the zoom.
    d.DimensionaTestoPuntoFreccia();
    const double mm = reg.ScaleWidth() / (1000 / 96.0 * 25.4);
    auto& s = Stato();
    EXPECT_NEAR(s.AltezzaTesto, mm * 2.8, 1e-4 * mm);
    EXPECT_NEAR(d.DimensioneFreccia, mm * 140 / 66, 1e-4 * mm);
    EXPECT_NEAR(s.DimensioneSimbolo, mm * 140 / 150, 1e-4 * mm);
    EXPECT_EQ(s.OffsetTestoX, 0);
    // Files: the model size, labels offset beside and below their point.
    d.Uscita = "DXF";
    d.DimensionaTestoPuntoFreccia();
    EXPECT_NEAR(s.AltezzaTesto, 30 / 1.5 / 50, 1e-6);
    EXPECT_NEAR(d.DimensioneFreccia, 30 / 1.5 / 66, 1e-6);
    EXPECT_NEAR(s.OffsetTestoX, s.AltezzaTesto, 1e-7);
    EXPECT_NEAR(s.OffsetTestoY, -1.5 * s.AltezzaTesto, 1e-7);
    EXPECT_DOUBLE_EQ(d.DimWin(), 30);
    d.Uscita = "VIDEO";
    EXPECT_NEAR(d.DimWin(), std::hypot(reg.ScaleWidth(), reg.ScaleHeight()), 1e-9);
}

TEST_F(DisegnoFinestra, LoadCaseDrawnByAnalysisType) {
    auto& s = Stato();
    s.iLoadCase = 2;
    s.iLoadCaseBuckling = 3;
    s.iLoadCaseSecondoOrdine = 4;
    s.iLoadCasePDeltaFrequenze = 5;
    struct Caso {
        int tipo, pdelta, atteso;
    };
    const Caso casi[] = {{0, 0, 2}, {1, 0, 3}, {2, 0, 4}, {3, 0, 0}, {3, 1, 5}, {4, 1, 5}, {4, 0, 0}, {9, 1, 0}};
    for (const auto& c : casi) {
        s.TipoAnalisi = c.tipo;
        s.PDeltaFrequenze = c.pdelta;
        EXPECT_EQ(d.LoadCaseCorrente(), c.atteso) << c.tipo << " " << c.pdelta;
    }
}

TEST_F(DisegnoFinestra, AnotherTargetAlwaysGivesTheScreenBack) {
    brumak::test::MessaggiRegistrati msg;
    Nodo_(0, 0);
    Nodo_(4, 0);
    shell.Premi("Nodi");
    // No printer is installed: the printer pass fails, the screen comes back.
    InstallaStampante(nullptr);
    try {
        d.PlottaInOggetto("STAMPANTE");
    } catch (...) {
    }
    EXPECT_EQ(d.Uscita, "VIDEO");
    EXPECT_EQ(StatoDisegno().UscitaCorrente, "VIDEO");
    EXPECT_EQ(reg.Conta("PolilineaChiusa"), 2) << "the screen was redrawn";
}

TEST_F(DisegnoFinestra, RedrawGuards) {
    brumak::test::MessaggiRegistrati msg;
    shell.Premi("Nodi");
    // Not ready: nothing, not even a clear.
    Stato().DisegnoPronto = 0;
    Nodo_(1, 1);
    d.PltInizializza();
    d.PlottaBrumak();
    EXPECT_EQ(pulito, 0);
    EXPECT_TRUE(reg.Chiamate.empty());
    // Ready: a model with one node draws it; an empty one is only cleared.
    Stato().DisegnoPronto = -1;
    int stato = 0;
    d.AggiornaStatusBar = [&] { ++stato; };
    d.PlottaBrumak();
    EXPECT_EQ(pulito, 1);
    EXPECT_EQ(reg.Conta("PolilineaChiusa"), 1);
    EXPECT_EQ(stato, 1);
    AzzeraCollezioniModello();
    d.PlottaBrumak();
    EXPECT_EQ(pulito, 2);
    EXPECT_TRUE(reg.Chiamate.empty());
    EXPECT_EQ(stato, 1) << "the status bar is not refreshed for an empty model";
}

TEST_F(DisegnoFinestra, CouplesWithoutForcesStillDrawAtTheirRadius) {
    shell.Premi("NdAttrib");
    auto n = Nodo_(0, 0);
    Nodo_(10, 0);
    n->M(500);
    d.PltInizializza();
    d.DimensionaTestoPuntoFreccia();
    double Mmax = 0;
    EXPECT_EQ(d.MaxForzaNodale(Mmax), 0);
    EXPECT_EQ(Mmax, 500);
    d.PlottaForzeNodali();
    const auto archi = reg.DiTipo("Arco");
    ASSERT_FALSE(archi.empty());
    EXPECT_NEAR(archi[0].valori[2], d.DimWin() / 30, 1e-4 * d.DimWin());
}

// Masses are blue discs on the window; hinge circles are filled in their
// rotation class colour. The window's fill style comes back afterwards.
TEST_F(DisegnoFinestra, MassesAndHingesAreFilledCircles) {
    brumak::test::MessaggiRegistrati msg;
    shell.Premi("NdAttrib");
    shell.Premi("Beam");
    shell.pulsanti[QStringLiteral("ToolbarUp/Hinges")] = 1;
    auto& s = Stato();
    s.LimiteInferioreLegenda = 0.001;
    s.LimiteMedioLegenda = 0.002;
    s.LimiteSuperioreLegenda = 0.003;
    auto a = Nodo_(0, 0);
    auto b = Nodo_(10, 0);
    a->MassX = 4;
    a->MassY = 1;
    b->MassY = 1;
    Property_(1);
    auto e = Elemento_(1, 2);
    Matrice<double> h(1, 6, 1, 1), t(1, 3, 1, 1);
    h(1, 1) = 0.004;   // start: above the upper limit, red
    h(4, 1) = -0.0015; // end: between the lower and middle limits, green
    e->ImpostaRisultatiPlastici(h, t);
    s.iResultsCase = 1;
    d.PltInizializza();
    d.PlottaBrumak();
    ASSERT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();

    const double hT = s.AltezzaTesto;
    struct Atteso {
        double x, r;
        std::int32_t colore;
    };
    // Masses first (radius 2 hT / 3 scaled by the root of the mass ratio), then the hinges at L / 10 from each end.
    const Atteso attesi[] = {{0, 2 * hT / 3, ColoreRGB(5)},
                             {10, 2 * hT / 3 * 0.5, ColoreRGB(5)},
                             {1, hT / 4, ColoreRGB(1)},
                             {9, hT / 4, ColoreRGB(3)}};
    const auto cerchi = reg.DiTipo("Cerchio");
    ASSERT_EQ(cerchi.size(), std::size(attesi));
    for (size_t i = 0; i < cerchi.size(); ++i) {
        EXPECT_NEAR(cerchi[i].valori[0], attesi[i].x, 1e-9) << i;
        EXPECT_NEAR(cerchi[i].valori[2], attesi[i].r, 1e-6 * hT) << i;
        EXPECT_EQ(cerchi[i].colore, attesi[i].colore) << i;
        EXPECT_TRUE(cerchi[i].pieno) << i;
        EXPECT_EQ(cerchi[i].riempimento, attesi[i].colore) << i;
    }
    EXPECT_EQ(reg.FillStyle, RiempimentoTrasparente);

    // Only the window is filled: on another target the circles stay hollow.
    DestinazioneRegistrata carta{1000, 800, 96};
    InstallaStampante(&carta);
    d.PlottaInOggetto("STAMPANTE");
    InstallaStampante(nullptr);
    const auto suCarta = carta.DiTipo("Cerchio");
    ASSERT_EQ(suCarta.size(), std::size(attesi));
    for (const auto& c : suCarta) EXPECT_FALSE(c.pieno);
}

TEST_F(DisegnoFinestra, FixedScalesTable) {
    int n = 0;
    Vettore<double> v;
    double arr = 0;
    DisegnoModello::ScalePossibiliFissa(n, v, arr);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(v(4), 10);
    EXPECT_EQ(arr, 0.1);
}

} // namespace

// A full redraw reads the toolbar for every element and node: the shell is
// asked once a button, and a button changed after the redraw is seen by the next.
TEST_F(DisegnoFinestra, RedrawAsksTheShellOnceAButton) {
    class ShellConta : public brumak::test::ShellProva {
    public:
        int ValorePulsante(const QString& toolbar, const QString& chiave) const override {
            ++domande[toolbar + QLatin1Char('/') + chiave];
            return ShellProva::ValorePulsante(toolbar, chiave);
        }
        mutable QHash<QString, int> domande;
    } conta;
    conta.Premi("Nodi");
    conta.Premi("Beam");
    InstallaShell(&conta);
    for (int i = 0; i < 4; ++i) Nodo_(i, i % 2);
    for (int i = 1; i <= 3; ++i) Elemento_(i, i + 1);
    d.PltInizializza();
    d.PlottaBrumak();
    ASSERT_FALSE(conta.domande.isEmpty());
    for (auto it = conta.domande.cbegin(); it != conta.domande.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_EQ(reg.Conta("PolilineaChiusa"), 4);
    EXPECT_EQ(reg.Conta("Linea"), 3);

    conta.Premi("Nodi", 0);
    d.PlottaBrumak();
    EXPECT_EQ(reg.Conta("PolilineaChiusa"), 0);
    EXPECT_EQ(reg.Conta("Linea"), 3);
    InstallaShell(&shell);
}
