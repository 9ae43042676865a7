// The drawing window's mouse and key logic, driven in model coordinates
// without a window: picks, rectangle selection, hide mode, element
// creation, zoom window, zoom out, pan, Delete and the hover label.

#include "MessaggiRegistrati.h"
#include "common/Cartelle.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "graphics/Disegno.h"
#include "graphics/Plottaggio.h"
#include "graphics/SuperficieVideo.h"
#include "model/DisegnoModello.h"
#include "model/AggiungiOggetti.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "model/UndoModello.h"
#include "shell/InterazioneDisegno.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brumak;

namespace {

class ShellPulsanti : public InterfacciaShell {
public:
    int ValorePulsante(const QString& toolbar, const QString& chiave) const override {
        return pulsanti.value(toolbar + QLatin1Char('/') + chiave, 0);
    }
    void ImpostaPulsante(const QString& toolbar, const QString& chiave, int valore) override {
        pulsanti[toolbar + QLatin1Char('/') + chiave] = valore;
    }
    QHash<QString, int> pulsanti{{"ToolbarUp/Select", 1},   {"ToolbarUp/ToggleNode", 1}, {"ToolbarUp/ToggleBeam", 1},
                                 {"ToolbarSx/Nodi", 1},     {"ToolbarSx/Beam", 1},       {"ToolbarSx/ElHide", 1}};
};

class Interazione : public ::testing::Test {
protected:
    void SetUp() override {
        InstallaShell(&shell);
        test::AzzeraModelloProva();
        UnitaDefault();
        superficie.Ridimensiona(1000, 600);
        disegno.MiaForm = &superficie;
        disegno.Pulisci = [this] { superficie.Cls(); };
        Stato().DisegnoPronto = -1;
        in.MostraEtichetta = [this](const QString& t) { etichetta = t; };
        in.NascondiEtichetta = [this] { etichetta.reset(); };
        // Delete and new elements write the undo snapshot here.
        CartellaLavoro() = cartella.path();
        Stato().NomeModello = QStringLiteral("prova");
    }
    void TearDown() override {
        InstallaShell(nullptr);
        AzzeraCollezioniModello();
        ListaProperties().Clear();
        Stato().Azzera();
        CartellaLavoro().clear();
    }
    static NodoPtr N(double x, double y) { return test::AggiungiNodo(x, y); }
    static ElementoPtr E(int i, int j) { return test::AggiungiElemento(i, j); }
    // The window shows x0..x1, y0..y1 (proportions kept).
    void Finestra(float x0, float x1, float y0, float y1) {
        disegno.xMin = x0;
        disegno.xMax = x1;
        disegno.yMin = y0;
        disegno.yMax = y1;
        PlottaggioCorrente().EstremiFinestra(0.1f, 0.1f, 0.9f, 0.9f);
        PlottaggioCorrente().Inizializza(x0, x1, y0, y1, QStringLiteral("VIDEO"), &superficie, 1, true, 0);
    }
    void Clic(double x, double y, int shift = 0) {
        in.MouseDown(x, y, shift);
        in.MouseUp(x, y, shift);
        in.Click();
    }
    void Trascina(double x0, double y0, double x1, double y1, int shift = 0) {
        in.MouseDown(x0, y0, shift);
        in.MouseMove((x0 + x1) / 2, (y0 + y1) / 2, shift);
        in.MouseMove(x1, y1, shift);
        in.MouseUp(x1, y1, shift);
        in.Click();
    }
    // A small portal: columns 1-2, 4-3, beam 2-3.
    void Portale() {
        N(0, 0);
        N(0, 4);
        N(6, 4);
        N(6, 0);
        E(1, 2);
        E(2, 3);
        E(4, 3);
        Finestra(-1, 7, -1, 5);
    }
    static QList<bool> SelezionatiE() {
        QList<bool> v;
        for (const auto& e : ListaElementi()) v << e->Selezionato;
        return v;
    }
    static QList<bool> SelezionatiN() {
        QList<bool> v;
        for (const auto& n : ListaNodi()) v << n->Selezionato;
        return v;
    }

    QTemporaryDir cartella;
    ShellPulsanti shell;
    SuperficieVideo superficie;
    DisegnoModello disegno;
    InterazioneDisegno in{disegno};
    std::optional<QString> etichetta;
    test::MessaggiRegistrati msg;
};

TEST_F(Interazione, ASingleNodeIsPickedHoweverFarAway) {
    N(3, 3);
    Finestra(0, 10, 0, 10);
    in.xMouse = 500;
    in.yMouse = -800;
    int i = 0;
    double d = 0;
    ASSERT_TRUE(in.NodoPiuVicino(i, d));
    EXPECT_EQ(i, 1);
    Clic(900, 900);
    EXPECT_TRUE(ListaNodi()(1)->Selezionato);
    EXPECT_EQ(NodoCorrente(), ListaNodi()(1));
}

TEST_F(Interazione, AtEqualDistanceTheNodeWinsAndANearerElementBeatsIt) {
    N(0, 0);
    N(10, 0);
    N(5, 2);
    E(1, 2);
    Finestra(-1, 11, -3, 4);
    // Nodes pickable: the element is measured to its midpoint (5, 0); the
    // mouse is 1 from node 3 and 1 from the midpoint.
    Clic(5, 1);
    EXPECT_EQ(NodoCorrente(), ListaNodi()(3));
    EXPECT_EQ(ElementoCorrente(), nullptr);
    EXPECT_EQ(SelezionatiN(), (QList<bool>{false, false, true}));
    Clic(5, 0.5);
    EXPECT_EQ(NodoCorrente(), nullptr);
    EXPECT_EQ(ElementoCorrente(), ListaElementi()(1));
    EXPECT_TRUE(ListaElementi()(1)->Selezionato);
    // A second click flips the selection back.
    Clic(5, 0.5);
    EXPECT_FALSE(ListaElementi()(1)->Selezionato);
}

TEST_F(Interazione, NothingNearIsPickedAndAnEmptyModelTakesClicksAndDelete) {
    Finestra(0, 10, 0, 10);
    Clic(5, 5);
    Trascina(1, 1, 9, 9);
    Trascina(9, 9, 1, 1);
    in.KeyDown(InterazioneDisegno::TastoCanc, 0);
    EXPECT_EQ(NodoCorrente(), nullptr);
    N(0, 0);
    N(1, 0);
    E(1, 2);
    Finestra(0, 100, 0, 100);
    Clic(90, 90); // far beyond a tenth of the window
    EXPECT_EQ(NodoCorrente(), nullptr);
    EXPECT_EQ(ElementoCorrente(), nullptr);
    EXPECT_EQ(SelezionatiN(), (QList<bool>{false, false}));
}

TEST_F(Interazione, ARectangleSelectsByDragDirectionAndAShortDragIsAClick) {
    Portale();
    shell.pulsanti["ToolbarUp/ToggleNode"] = 0;
    // Left to right over the left column and half the beam: the column only.
    Trascina(-0.5, -0.5, 3, 4.5);
    EXPECT_EQ(SelezionatiE(), (QList<bool>{true, false, false}));
    EXPECT_EQ(ElementoCorrente(), ListaElementi()(1));
    // Right to left over the same: the beam joins, the column flips back.
    Trascina(3, 4.5, -0.5, -0.5);
    EXPECT_EQ(SelezionatiE(), (QList<bool>{false, true, false}));
    // A drag no longer than DimWin / 1000 is a click on the nearest member.
    const double dimWin = disegno.DimWin();
    in.MouseDown(6.05, 2, 0);
    in.MouseUp(6.05 + dimWin / 2000, 2, 0);
    EXPECT_FALSE(in.TrascinamentoFatto);
    in.Click();
    EXPECT_EQ(SelezionatiE(), (QList<bool>{false, true, true}));
}

TEST_F(Interazione, RectangleOverNodesFlipsThemAndTheLastSelectedBecomesCurrent) {
    Portale();
    shell.pulsanti["ToolbarUp/ToggleBeam"] = 0;
    ListaNodi()(4)->Selezionato = true;
    Trascina(-0.5, 3.5, 6.5, 4.5);
    EXPECT_EQ(SelezionatiN(), (QList<bool>{false, true, true, true}));
    EXPECT_EQ(NodoCorrente(), ListaNodi()(4));
}

TEST_F(Interazione, HideModeFlipsTheHiddenFlagInsteadOfSelecting) {
    Portale();
    shell.pulsanti["ToolbarUp/ToggleNode"] = 0;
    shell.pulsanti["ToolbarSx/ElHide"] = 0;
    Clic(3, 4.1);
    EXPECT_TRUE(ListaElementi()(2)->Nascosto);
    EXPECT_FALSE(ListaElementi()(2)->Selezionato);
    Trascina(-0.5, -0.5, 6.5, 4.5);
    EXPECT_EQ(SelezionatiE(), (QList<bool>{false, false, false}));
    EXPECT_TRUE(ListaElementi()(1)->Nascosto);
    EXPECT_FALSE(ListaElementi()(2)->Nascosto);
    EXPECT_TRUE(ListaElementi()(3)->Nascosto);
}

TEST_F(Interazione, CtrlDesignatesWithoutChangingTheSelection) {
    Portale();
    ListaElementi()(2)->Selezionato = true;
    in.KeyDown(InterazioneDisegno::TastoCtrl, 2);
    Clic(3, 4.1, 2);
    EXPECT_EQ(ElementoCorrente(), ListaElementi()(2));
    EXPECT_EQ(SelezionatiE(), (QList<bool>{false, true, false}));
    Clic(0.1, 0.1, 2);
    EXPECT_EQ(NodoCorrente(), ListaNodi()(1));
    EXPECT_EQ(SelezionatiN(), (QList<bool>{false, false, false, false}));
    in.KeyUp(InterazioneDisegno::TastoCtrl, 0);
    EXPECT_EQ(Stato().CtrlPremuto, 0);
}

TEST_F(Interazione, TwoNodeClicksCreateAnElementWithTheCurrentProperty) {
    Portale();
    // The create window releases "Select" while it connects nodes.
    shell.pulsanti["ToolbarUp/Select"] = 0;
    Stato().iPropertyCorrente = 7;
    int aggiornamenti = 0;
    in.AggiornaListaProprieta = [&] { ++aggiornamenti; };
    in.CreaBeam(true);
    Clic(3, 2);        // nowhere near a node: ignored
    EXPECT_TRUE(in.PrimoPunto);
    Clic(0.05, 0.05);  // node 1
    EXPECT_FALSE(in.PrimoPunto);
    EXPECT_EQ(in.iStartNuovo, 1);
    in.MouseMove(3, 2, 0);
    EXPECT_EQ(in.ElasticoCorrente, InterazioneDisegno::Elastico::Linea);
    Clic(6, 4);        // node 3
    ASSERT_EQ(ListaElementi().Count(), 4);
    const auto& e = ListaElementi()(4);
    EXPECT_EQ(qMakePair(e->iStart, e->iEnd), qMakePair(1, 3));
    EXPECT_EQ(e->iProperty, 7);
    EXPECT_EQ(e->iElemento, 4);
    EXPECT_DOUBLE_EQ(e->Luce, std::hypot(6, 4));
    ASSERT_TRUE(ListaProperties().iPropEsistente(7));
    EXPECT_EQ(ListaProperties().Item(7)->NomeProp, QStringLiteral("Beam Property 7"));
    EXPECT_EQ(aggiornamenti, 1);
    EXPECT_TRUE(QFile::exists(NomeFileUndo()));
    // The mode stays on; the same node twice creates nothing.
    EXPECT_TRUE(in.PrimoPunto);
    Clic(6, 0);
    Clic(6, 0);
    EXPECT_EQ(ListaElementi().Count(), 4);
    in.CreaBeam(false);
    Clic(6, 0);
    Clic(0, 4);
    EXPECT_EQ(ListaElementi().Count(), 4);
    EXPECT_EQ(ListaProperties().Count(), 1);
}

TEST_F(Interazione, ZoomOutWidensEverySideByATenthOfTheLargerExtent) {
    Portale();
    Finestra(0, 10, 0, 4);
    in.KeyDown(InterazioneDisegno::TastoF7, 0);
    EXPECT_FLOAT_EQ(disegno.xMin, -1);
    EXPECT_FLOAT_EQ(disegno.xMax, 11);
    EXPECT_FLOAT_EQ(disegno.yMin, -1);
    EXPECT_FLOAT_EQ(disegno.yMax, 5);
}

TEST_F(Interazione, ZoomWindowAndPanSetTheWindowAndLeaveTheirMode) {
    Portale();
    bool zoomCursore = false;
    in.ImpostaPuntatore = [&](InterazioneDisegno::Puntatore p) { zoomCursore = p == InterazioneDisegno::Puntatore::Zoom; };
    in.KeyDown(InterazioneDisegno::TastoF6, 0);
    EXPECT_TRUE(zoomCursore);
    Trascina(4, 3, 1, 0.5);
    EXPECT_FALSE(in.ZoomFinestraAttivo);
    EXPECT_FALSE(zoomCursore);
    EXPECT_EQ((QList<float>{disegno.xMin, disegno.xMax, disegno.yMin, disegno.yMax}), (QList<float>{1, 4, 0.5f, 3}));
    // The model follows the mouse.
    in.KeyDown(InterazioneDisegno::TastoF10, 0);
    Trascina(2, 2, 3, 1.5);
    EXPECT_FALSE(in.PanAttivo);
    EXPECT_EQ((QList<float>{disegno.xMin, disegno.xMax, disegno.yMin, disegno.yMax}), (QList<float>{0, 3, 1, 3.5f}));
    // Pan started while a zoom window is pending: the next drag serves the zoom window only.
    in.ZoomInWindow();
    in.Pan();
    Trascina(0, 0, 2, 2);
    EXPECT_EQ((QList<float>{disegno.xMin, disegno.xMax, disegno.yMin, disegno.yMax}), (QList<float>{0, 2, 0, 2}));
    EXPECT_FALSE(in.ZoomFinestraAttivo);
    EXPECT_TRUE(in.PanAttivo);
}

TEST_F(Interazione, MovingTheMouseMovesOnlyTheBand) {
    Portale();
    disegno.PlottaBrumak();
    const long prima = disegno.nPlottaggi;
    in.MouseDown(0.5, 0.5, 0);
    for (int k = 0; k < 50; ++k) in.MouseMove(0.5 + 0.1 * k, 0.5 + 0.05 * k, 0);
    EXPECT_EQ(in.ElasticoCorrente, InterazioneDisegno::Elastico::Rettangolo);
    EXPECT_FLOAT_EQ(in.xUltimo, 0.5f + 0.1f * 49);
    EXPECT_EQ(disegno.nPlottaggi, prima);
    // Hovering with Shift redraws only the object under the mouse.
    for (int k = 0; k < 10; ++k) in.MouseMove(3, 4 + 0.01 * k, 1);
    EXPECT_EQ(disegno.nPlottaggi, prima);
    in.MouseUp(5, 3, 0);
    EXPECT_EQ(in.ElasticoCorrente, InterazioneDisegno::Elastico::Nessuno);
}

TEST_F(Interazione, DeleteRemovesTheSelectionAndKeepsNodesStillInUse) {
    Portale();
    ListaElementi()(1)->Selezionato = true;
    ListaNodi()(1)->Selezionato = true;
    ListaNodi()(3)->Selezionato = true; // still used by the right column
    in.KeyDown(InterazioneDisegno::TastoCanc, 0);
    EXPECT_EQ(ListaElementi().Count(), 2);
    EXPECT_EQ(ListaNodi().Count(), 3);
    EXPECT_EQ(ListaElementi()(1)->iStart, 1); // node 2 became 1
    EXPECT_EQ(ListaElementi()(1)->iElemento, 1);
    EXPECT_TRUE(QFile::exists(NomeFileUndo()));
    // With nothing selected the snapshot is still written first.
    QFile::remove(NomeFileUndo());
    in.KeyDown(InterazioneDisegno::TastoCanc, 0);
    EXPECT_TRUE(QFile::exists(NomeFileUndo()));
    EXPECT_EQ(ListaElementi().Count(), 2);
}

TEST_F(Interazione, ShiftHoverShowsTheTextAndReleasingShiftHidesIt) {
    Portale();
    ListaNodi()(2)->Selezionato = false;
    in.KeyDown(InterazioneDisegno::TastoShift, 1);
    in.MouseMove(0.05, 4.05, 1);
    ASSERT_TRUE(etichetta.has_value());
    EXPECT_TRUE(etichetta->startsWith(QStringLiteral(" Node:2 (")));
    EXPECT_FALSE(ListaNodi()(2)->Selezionato);
    in.MouseMove(3, 4.2, 1);
    ASSERT_TRUE(etichetta.has_value());
    EXPECT_TRUE(etichetta->startsWith(QStringLiteral(" Beam: 2 Nodes: 2,3 ")));
    EXPECT_FALSE(ListaElementi()(2)->Evidenziato);
    EXPECT_FALSE(ListaElementi()(2)->Selezionato);
    // Far from everything: hidden.
    in.MouseMove(3, 1.5, 1);
    EXPECT_FALSE(etichetta.has_value());
    in.MouseMove(3, 4.2, 1);
    ASSERT_TRUE(etichetta.has_value());
    const long prima = disegno.nPlottaggi;
    in.KeyUp(InterazioneDisegno::TastoShift, 0);
    EXPECT_FALSE(etichetta.has_value());
    EXPECT_EQ(Stato().ShiftPremuto, 0);
    EXPECT_EQ(disegno.nPlottaggi, prima + 1);
}

// A release reaches the drawing once per object it passes through; the
// hover ends at the first. Shift counts as down when pressed over the
// drawing or held during a move over it (also together with Ctrl, which
// leaves the highlight drawn until the release).
TEST_F(Interazione, EachShiftReleaseRedrawsOnceAtMost) {
    Portale();
    disegno.PlottaBrumak();
    struct Caso {
        const char* nome;
        bool premuto;     // KeyDown of Shift on the drawing
        int mascheraMossa; // key state of a move before the release; 0 none
        int ridisegni;
    };
    const Caso casi[] = {{"pressed, hover", true, 1, 1},       {"pressed, no move", true, 0, 1},
                         {"hover only", false, 1, 1},          {"Ctrl and Shift held", false, 3, 1},
                         {"never down on the drawing", false, 0, 0}, {"moved after letting go", true, 2, 0}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.premuto) in.KeyDown(InterazioneDisegno::TastoShift, 1);
        if (c.mascheraMossa) in.MouseMove(3, 4.2, c.mascheraMossa);
        const long prima = disegno.nPlottaggi;
        for (int volta = 0; volta < 3; ++volta) in.KeyUp(InterazioneDisegno::TastoShift, 0);
        EXPECT_EQ(disegno.nPlottaggi - prima, c.ridisegni);
        EXPECT_EQ(Stato().ShiftPremuto, 0);
        EXPECT_FALSE(etichetta.has_value());
    }
}

TEST(PosizionaEtichetta, TheLabelLiesTowardsTheMiddleOfTheWindow) {
    struct Caso {
        double x, y, sinistra, alto;
    };
    // Window middle (5, 5), gap 1, label 3 wide and 2 high.
    const Caso casi[] = {{2, 2, 3, 5}, {8, 2, 4, 5}, {2, 8, 3, 7}, {8, 8, 4, 7}, {5, 5, 1, 8}};
    for (const auto& c : casi) {
        const auto p = PosizionaEtichetta(c.x, c.y, 1, 5, 5, 3, 2);
        EXPECT_DOUBLE_EQ(p.sinistra, c.sinistra) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(p.alto, c.alto) << c.x << "," << c.y;
    }
}

} // namespace
