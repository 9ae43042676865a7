// The external-solver frames of the options window without widgets: frames
// and captions, the set-up from the saved settings, the handlers, node
// picking, and the Solve checks with their messages and their order.
#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/Property.h"
#include "nonlinear/OpzioniDrain.h"

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

// The tests share a small portal and three helpers, each returning a frame that Solve accepts. A
// test then spoils one setting and expects one message, so a failure points to a single check.
// Loops use a recorder of their own to see just the messages of the current pass, while msg serves
// the code outside them.
class OpzioniDrainProva : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        // With metres in use, a typed 0.01 is stored as 0.01, so the expected SI values below
        // equal the texts in the boxes.
        UnitaDefault(); // lengths typed in m
        auto& s = Stato();
        while (s.nLoadCases < 3) AggiungiLoadCase();
        s.NomiLoadCases.ReDimPreserve(0, 3);
        s.NomiLoadCases(1) = QStringLiteral("Dead");
        s.NomiLoadCases(2) = QStringLiteral("Live");
        s.NomiLoadCases(3) = QStringLiteral("Wind");
        auto p = Property_(1);
        // Density and area give the elements their mass; with a density of 0 the dynamic Solve
        // stops with "No masses in model!".
        p->Density = 7850;
        p->Area = 1e-2;
        // Valid nonlinear data: the pushover checks them at every Solve.
        p->YieldSrf = 1;
        p->My_pos = 1e5;
        p->My_neg = -1e5;
        // A portal: supports 1, 2; top nodes 3, 4.
        Nodo_(0, 0);
        Nodo_(5, 0);
        Nodo_(0, 3);
        Nodo_(5, 3);
        // Both translations and the rotation are fixed at the feet. Node 1 can therefore serve as
        // the wrong control node, while 3 and 4 remain free to move.
        for (int i : {1, 2}) ListaNodi().Item(i)->Dx = ListaNodi().Item(i)->Dy = ListaNodi().Item(i)->r = 1;
        Elemento_(1, 3);
        Elemento_(2, 4);
        Elemento_(3, 4);
    }
    OpzioniAnalisiDrain Apri(int tipo) {
        // The kind is stored first because Imposta reads the shared state to know which frame to
        // prepare.
        Stato().TipoAnalisi = tipo;
        OpzioniAnalisiDrain o;
        o.Imposta();
        return o;
    }
    // A pushover frame that passes every check.
    OpzioniAnalisiDrain PushOverValido() {
        auto o = Apri(AnalisiPushOver);
        // Positions 0 and 2 stand for cases 1 and 3, gravitational and seismic, which must differ.
        // Node 4 is free in X, and the total 0.2 exceeds the step 0.01, so each pushover check is
        // met.
        o.combo[7].scelta = 0;
        o.combo[8].scelta = 2;
        o.txtPO = QStringLiteral("4");
        o.txtStepPO.testo = QStringLiteral("0.01");
        o.txtTotPO.testo = QStringLiteral("0.2");
        return o;
    }
    OpzioniAnalisiDrain DinamicaValida(int tipo) {
        auto& s = Stato();
        // The point count and the table go together: without a record the dynamic Solve refuses
        // the ground acceleration. Setting them here also undoes a test case that had zeroed the
        // count.
        s.nPuntiAccelerogramma = 2;
        s.Accelerogramma.ReDim(1, 2, 1, 2);
        auto o = Apri(tipo);
        o.txtTot.testo = QStringLiteral("10");
        o.txtTimeX.testo = QStringLiteral("0.01");
        // Output is asked every so many steps, so only the first of the two boxes below counts.
        o.ClickStep(0);
        o.txtDynOut[0].testo = QStringLiteral("2");
        // Letters are left here on purpose: Solve must not read the time box while output goes by
        // steps.
        o.txtDynOut[1].testo = QStringLiteral("abc");
        return o;
    }
    OpzioniAnalisiDrain NonLinStaticaValida() {
        auto o = Apri(AnalisiStaticaNonLineare);
        // This list has no "None" entry, so position 1 is load case 2.
        o.combo[2].scelta = 1;
        // Tab 0 is displacement control and tab 1 load control; Solve checks only the pair of
        // boxes of the chosen tab.
        o.tab = 0;
        // Negative increments are valid here because sizes are compared without sign: 0.1 against
        // 0.01.
        o.txtDispStep[0].testo = QStringLiteral("-0.01");
        o.txtDispStep[1].testo = QStringLiteral("-0.1");
        o.txtCtrlNodeStat = QStringLiteral("3");
        o.txtOutStep = QStringLiteral("1");
        return o;
    }
    MessaggiRegistrati msg;
};

TEST_F(OpzioniDrainProva, FramesAndCaptions) {
    // The linear and nonlinear dynamic kinds, 5 and 6, share frame 5 and differ in caption. Kind 3
    // belongs to the internal analyses, so it gets -1, an empty caption and no size.
    struct Caso {
        int tipo, frame;
        const char* caption;
        int larghezza, altezza;
    } casi[] = {{0, 0, "Linear Static", 3735, 1290},         {5, 5, "Linear Dynamic", 4550, 7275},
                {6, 5, "Non Linear Dynamic", 4550, 7275},    {7, 7, "PushOver Analysis", 4575, 3825},
                {8, 2, "Non Linear Static", 6255, 4185},     {3, -1, "", 0, 0}};
    for (const auto& c : casi) {
        const FrameAnalisi f = FrameAnalisiDrain(c.tipo);
        EXPECT_EQ(f.frame, c.frame) << c.tipo;
        EXPECT_EQ(f.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(f.larghezza, c.larghezza);
        EXPECT_EQ(f.altezza, c.altezza);
    }
}

// The function returns the text to show, empty when the pair is valid. Its two checks are
// independent and their texts are joined, the line break at the end of the first keeping them
// apart.
TEST_F(OpzioniDrainProva, NonlinearStaticIncrementMessages) {
    const QString passoCarico = QStringLiteral("Load increment for step must be positive\r\n");
    const QString totaleCarico = QStringLiteral("Total load inc. for analysis must be >= Load increment for step");
    const QString passoSpost = QStringLiteral("Displacement increment for step must be different from 0\r\n");
    const QString totaleSpost = QStringLiteral(
        "Absolute value of Total displacement for analysis must be greater than absolote value of Displacement "
        "increment for step");
    // Under load control, 0 and -1 fail both checks, 0 and 5 only the first, and 1 and 1 pass
    // because an equal total is enough. Under displacement control, 0 and 0 fail both, since a
    // total of the same size as the step does not count as greater.
    struct Caso {
        bool carico;
        double passo, totale;
        QString atteso;
    } casi[] = {
        {true, 0, -1, passoCarico + totaleCarico},
        {true, 0, 5, passoCarico},
        {true, 1, 1, QString()},
        {true, 2, 1, totaleCarico},
        {false, -0.01, -0.1, QString()},
        {false, 0.02, 0.01, totaleSpost},
        {false, 0, 0, passoSpost + totaleSpost},
        {false, 0.01, 0, totaleSpost},
        {false, -0.01, 0.1, QString()}, // negative increments are allowed
    };
    for (const auto& c : casi)
        EXPECT_EQ(ControllaIncrementiNonLinStatica(c.carico, c.passo, c.totale), c.atteso)
            << c.carico << " " << c.passo << " " << c.totale;
}

TEST_F(OpzioniDrainProva, PushOverChecksInOrder) {
    auto& s = Stato();
    struct Caso {
        const char* nome;
        // Each function alters a frame that was valid, so the message can come only from what it
        // changes.
        std::function<void(OpzioniAnalisiDrain&)> cambia;
        QString messaggio;
    } casi[] = {
        {"letters", [](auto& o) { o.txtPO = QStringLiteral("x1"); },
         QStringLiteral("The control node must be a whole number: \"x1\" is not.")},
        {"node beyond the model", [](auto& o) { o.txtPO = QStringLiteral("999"); },
         QStringLiteral("Control node 999 does not exist: the model has 4 nodes.")},
        {"node number past what the model can hold", [](auto& o) { o.txtPO = QStringLiteral("2000000000"); },
         QStringLiteral("Control node 2000000000 does not exist: the model has 4 nodes.")},
        // The fixed node is reported before the equal cases.
        {"fixed node and equal cases",
         [](auto& o) {
             // Two faults at once: node 1 is a support, and position 0 makes the seismic case
             // equal to the gravitational one. Only the first may be reported.
             o.txtPO = QStringLiteral("1");
             o.combo[8].scelta = 0;
         },
         QStringLiteral("Control node 1 is fixed in X direction!")},
        {"equal cases", [](auto& o) { o.combo[8].scelta = 0; },
         QStringLiteral("Seismic loads must be different from Gravitational loads!")},
        {"zero step", [](auto& o) { o.txtStepPO.testo = QStringLiteral("0"); },
         QStringLiteral("Displacement step increment must be > 0!")},
        {"total equal to step", [](auto& o) { o.txtTotPO.testo = QStringLiteral("0.01"); },
         QStringLiteral("Displacement total increment must be > step increment!")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Created before the frame, so a message raised on opening would also be caught and would
        // break the comparison.
        MessaggiRegistrati m;
        auto o = PushOverValido();
        c.cambia(o);
        EXPECT_FALSE(o.LeggeParametriDrain());
        // The list must hold exactly one text, which proves that Solve stops at the first failed
        // check.
        EXPECT_EQ(m.Testi(), QStringList{c.messaggio});
        ASSERT_EQ(m.registro.size(), 1u);
        EXPECT_EQ(m.registro[0].stile, vbInformation);
    }
    // Accepted: the values stored in SI, Gamma cleared for a case of another name.
    s.GammaPushOver = 3;
    auto o = PushOverValido();
    o.chkPDelta7 = true;
    MessaggiRegistrati m;
    EXPECT_TRUE(o.LeggeParametriDrain());
    EXPECT_TRUE(m.registro.empty()) << m.Testi().join('|').toStdString();
    EXPECT_EQ(s.LoadCasesPushOver(1), 1);
    // Position 2 becomes load case 3, and Solve also makes that seismic case the current one.
    EXPECT_EQ(s.LoadCasesPushOver(2), 3);
    EXPECT_EQ(s.iLoadCase, 3);
    EXPECT_EQ(s.NodoControlloPushOver, 4);
    // The state keeps these values as singles, so they are compared with single literals and a
    // small tolerance.
    EXPECT_FLOAT_EQ(s.PassoSpostPushOver, 0.01f);
    EXPECT_FLOAT_EQ(s.SpostTotalePushOver, 0.2f);
    EXPECT_EQ(s.PDeltaPushOver, 1);
    EXPECT_EQ(s.GammaPushOver, 0);
}

TEST_F(OpzioniDrainProva, TotalLateralForceIsTheSeismicCaseSum) {
    auto& s = Stato();
    // Horizontal forces of case 3, the seismic choice of the helper, on two different nodes: 1200
    // + 800 = 2000. The sum is available only after Solve has accepted the frame.
    ListaNodi().Item(3)->Carico(3).Fx = 1200;
    ListaNodi().Item(4)->Carico(3).Fx = 800;
    ListaNodi().Item(4)->Carico(1).Fx = 5e5; // gravitational case: not counted
    auto o = PushOverValido();
    ASSERT_TRUE(o.LeggeParametriDrain());
    EXPECT_EQ(s.ForzaTotalePushOver, 2000);
}

TEST_F(OpzioniDrainProva, DynamicOutputIntervals) {
    // Letters count as 0 and get the same message as 0.5, being below 1. The text 2.5 passes that
    // limit and fails only because it is not whole. A time interval, instead, may be any value
    // above 0, such as 0.05.
    struct Caso {
        const char* nome;
        bool perPassi;
        const char* passi;
        const char* tempo;
        QString messaggio; // empty: accepted
    } casi[] = {
        {"step 0.5", true, "0.5", "1", QStringLiteral("Step interval must be >=1")},
        {"step letters", true, "abc", "1", QStringLiteral("Step interval must be >=1")},
        {"step 2.5", true, "2.5", "1", QStringLiteral("Step interval must be a whole number of integration steps: \"2.5\" is not.")},
        {"step 1, time box not read", true, "1", "xyz", QString()},
        {"time 0", false, "0", "0", QStringLiteral("Time interval must be >0")},
        {"time 0.05, step box not read", false, "0", "0.05", QString()},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        MessaggiRegistrati m;
        auto o = DinamicaValida(AnalisiDinamicaLineare);
        // This overrides the choice made by the helper: 0 for output by steps, 1 for output by
        // time.
        o.ClickStep(c.perPassi ? 0 : 1);
        o.txtDynOut[0].testo = QString::fromLatin1(c.passi);
        o.txtDynOut[1].testo = QString::fromLatin1(c.tempo);
        // The expected message decides the result too: an empty one means accepted, anything else
        // refused.
        EXPECT_EQ(o.LeggeParametriDrain(), c.messaggio.isEmpty());
        EXPECT_EQ(m.Testi(), c.messaggio.isEmpty() ? QStringList{} : QStringList{c.messaggio});
        if (!c.messaggio.isEmpty()) EXPECT_EQ(m.registro[0].stile, vbCritical);
    }
}

TEST_F(OpzioniDrainProva, DynamicStoresTheFrameAndRefusesWhatTheRunCannotUse) {
    auto& s = Stato();
    auto o = DinamicaValida(AnalisiDinamicaNonLineare);
    o.combo[6].scelta = 2; // "None", Dead, Live: Live
    o.txtAccX.testo = QStringLiteral("1");
    o.txtAccY.testo = QStringLiteral("0");
    o.ClickDampAcc(true);
    // The four boxes form two pairs of frequency and damping: 1 with 0.05, then 10 with 0.05.
    o.txtRayleigh[0].testo = QStringLiteral("1");
    o.txtRayleigh[1].testo = QStringLiteral("0.05");
    o.txtRayleigh[2].testo = QStringLiteral("10");
    o.txtRayleigh[3].testo = QStringLiteral("0.05");
    o.chkPDelta5 = true;
    ASSERT_TRUE(o.LeggeParametriDrain()) << msg.Testi().join('|').toStdString();
    EXPECT_EQ(s.LoadCasesDinamica(1), 2);
    EXPECT_FLOAT_EQ(s.TempoTotaleDin, 10);
    EXPECT_FLOAT_EQ(s.PassoIntegrazioneDin, 0.01f);
    EXPECT_TRUE(s.RayleighAttivo);
    EXPECT_FLOAT_EQ(s.FreqRayleigh2, 10);
    EXPECT_FLOAT_EQ(s.IntervalloPassiOut, 2);
    EXPECT_EQ(s.PDeltaDin, 1);
    // The material box was left unticked, so 0 is stored next to the 1 of P-Delta.
    EXPECT_EQ(s.MaterialeNonLinDin, 0);
    // The writer's view of the same controls.
    const ControlliDrain c = o.Controlli();
    // The argument is the frame number, 5 for both dynamic kinds. Asking for frame 7, the
    // pushover, gives false because only the box of frame 5 was ticked.
    EXPECT_TRUE(c.PDelta(5));
    EXPECT_FALSE(c.Materiale(5));
    EXPECT_FALSE(c.PDelta(7));
    EXPECT_EQ(c.txtTot, QStringLiteral("10"));
    EXPECT_EQ(c.txtTimeX, QStringLiteral("0.01"));
    EXPECT_EQ(c.txtAccX, QStringLiteral("1"));

    struct Caso {
        const char* nome;
        std::function<void(OpzioniAnalisiDrain&)> cambia;
        QString messaggio;
    } casi[] = {
        {"force without its load case",
         [](auto& o) {
             // Input 1 is a force history. Its two points keep the missing data from being the
             // fault, so only the unselected load case is left to report.
             o.ClickComboDynamic(1);
             Stato().nPuntiForzante = 2;
             o.combo[5].scelta = -1;
         },
         QStringLiteral("Dynamic Load Case: choose the load case the dynamic force multiplies.")},
        {"no record",
         [](auto&) { Stato().nPuntiAccelerogramma = 0; },
         QStringLiteral("Ground Acceleration: no record. Open a record file or type it with the Graph button.")},
        {"massless model",
         [](auto&) { ListaProperties().Item(QStringLiteral("1"))->Density = 0; },
         QStringLiteral("No masses in model!")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The helper sets up the record again on each pass, so the count zeroed by one case does
        // not reach the next.
        auto d = DinamicaValida(AnalisiDinamicaLineare);
        c.cambia(d);
        MessaggiRegistrati m;
        EXPECT_FALSE(d.LeggeParametriDrain());
        EXPECT_EQ(m.Testi(), QStringList{c.messaggio});
        // The cases also change the shared property and the input kind, which the helper leaves
        // alone. Without this reset the next case would report the wrong fault.
        ListaProperties().Item(QStringLiteral("1"))->Density = 7850;
        Stato().TipoInputDinamico = 0;
    }
}

TEST_F(OpzioniDrainProva, NonlinearStaticChecks) {
    auto& s = Stato();
    struct Caso {
        const char* nome;
        std::function<void(OpzioniAnalisiDrain&)> cambia;
        QString messaggio;
        // Name of the box that should receive the focus, empty when the fault lies in a list and
        // no box is named.
        const char* focus;
    } casi[] = {
        {"letters in the output interval", [](auto& o) { o.txtOutStep = QStringLiteral("ten"); },
         QStringLiteral("Output step interval must be a whole number: \"ten\" is not."), "txtOutStep"},
        {"output interval 0", [](auto& o) { o.txtOutStep = QStringLiteral("0"); },
         QStringLiteral("Output step interval must be >=1!"), "txtOutStep"},
        {"control node letters", [](auto& o) { o.txtCtrlNodeStat = QStringLiteral("n3"); },
         QStringLiteral("Control node must be a whole number: \"n3\" is not."), "txtCtrlNodeStat"},
        {"control node beyond the model", [](auto& o) { o.txtCtrlNodeStat = QStringLiteral("999"); },
         QStringLiteral("Control node 999 does not exist: the model has 4 nodes."), "txtCtrlNodeStat"},
        {"control node past what the model can hold", [](auto& o) { o.txtCtrlNodeStat = QStringLiteral("2000000000"); },
         QStringLiteral("Control node 2000000000 does not exist: the model has 4 nodes."), "txtCtrlNodeStat"},
        {"load step 0",
         [](auto& o) {
             // Load control has to be chosen first, otherwise the valid displacement boxes would
             // be checked and Solve would accept.
             o.tab = 1;
             o.txtLoadStep[0].testo = QStringLiteral("0");
             o.txtLoadStep[1].testo = QStringLiteral("5");
         },
         QStringLiteral("Load increment for step must be positive\r\n"), "txtLoadStep0"},
        {"empty load step",
         [](auto& o) {
             o.tab = 1;
             // An empty box counts as 0. The total of 1 is not below it, so only the message about
             // the step appears.
             o.txtLoadStep[0].testo = QString();
             o.txtLoadStep[1].testo = QStringLiteral("1");
         },
         QStringLiteral("Load increment for step must be positive\r\n"), "txtLoadStep0"},
        {"step 0.02 total 0.01",
         [](auto& o) {
             // The total 0.01 is smaller than the step 0.02. The focus goes to the step box
             // although the message speaks of the total.
             o.txtDispStep[0].testo = QStringLiteral("0.02");
             o.txtDispStep[1].testo = QStringLiteral("0.01");
         },
         QStringLiteral("Absolute value of Total displacement for analysis must be greater than absolote value of "
                        "Displacement increment for step"),
         "txtDispStep0"},
        {"no incremental case", [](auto& o) { o.combo[2].scelta = -1; },
         QStringLiteral("Incremental Load Case: choose the load case to increase."), ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        MessaggiRegistrati m;
        auto o = NonLinStaticaValida();
        c.cambia(o);
        EXPECT_FALSE(o.LeggeParametriDrain());
        EXPECT_EQ(m.Testi(), QStringList{c.messaggio});
        EXPECT_EQ(o.FocusErrore, QString::fromLatin1(c.focus));
    }
    // Accepted: displacement control with -0.01 m and -0.1 m.
    auto o = NonLinStaticaValida();
    // In the list of the fixed case "None" takes position 0, so the position is the case number
    // itself. In the incremental list position 1 is case 2, hence the 0 and 2 expected below.
    o.combo[22].scelta = 0; // "None"
    o.optDir = 1;
    EXPECT_TRUE(o.LeggeParametriDrain()) << msg.Testi().join('|').toStdString();
    EXPECT_FLOAT_EQ(s.PassoSpostNLStat, -0.01f);
    EXPECT_FLOAT_EQ(s.SpostTotaleNLStat, -0.1f);
    EXPECT_EQ(s.LoadCasesNLStat(1), 0);
    EXPECT_EQ(s.LoadCasesNLStat(2), 2);
    EXPECT_EQ(s.NodoControlloNLStat, 3);
    EXPECT_EQ(s.DirezioneNLStat, 1);
    EXPECT_EQ(s.IntervalloOutNLStat, 1);
    // Load control with 1 and 1.
    auto c = NonLinStaticaValida();
    c.tab = 1;
    // Equal step and total are accepted under load control, unlike under displacement control. The
    // control type stored is the number of the tab.
    c.txtLoadStep[0].testo = QStringLiteral("1");
    c.txtLoadStep[1].testo = QStringLiteral("1");
    EXPECT_TRUE(c.LeggeParametriDrain());
    EXPECT_EQ(s.TipoControlloNLStat, 1);
}

TEST_F(OpzioniDrainProva, RestoringSavedSettings) {
    auto& s = Stato();
    s.LoadCasesPushOver(1) = 0;  // limited to case 1
    s.LoadCasesPushOver(2) = 9;  // limited to the last case
    s.NodoControlloPushOver = 40; // limited to the last node and stored back
    s.PassoSpostPushOver = 0.005f;
    auto p = Apri(AnalisiPushOver);
    EXPECT_EQ(p.combo[7].voci, (QStringList{"1: Dead", "2: Live", "3: Wind"}));
    EXPECT_EQ(p.combo[7].scelta, 0);
    EXPECT_EQ(p.combo[8].scelta, 2);
    EXPECT_EQ(s.iLoadCase, 3); // the restored seismic choice acts as a click
    EXPECT_EQ(p.txtPO, QStringLiteral("4"));
    EXPECT_EQ(s.NodoControlloPushOver, 4);
    // The box is read back as a length and then narrowed, so the check does not depend on how the
    // text is written.
    EXPECT_FLOAT_EQ(static_cast<float>(LeggeLunghezza(p.txtStepPO.testo)), 0.005f);
    EXPECT_EQ(p.lblPOUnita, QStringLiteral("m"));

    // Nonlinear static: an incremental case 0 leaves its combo without a
    // selection, and Solve then stores 0 (refused for the run).
    s.LoadCasesNLStat(2) = 0;
    // Case 2 appears at position 2 because "None" comes first in this list.
    s.LoadCasesNLStat(1) = 2;
    auto n = Apri(AnalisiStaticaNonLineare);
    EXPECT_EQ(n.combo[2].scelta, -1);
    EXPECT_EQ(n.combo[22].voci.first(), QStringLiteral("None"));
    EXPECT_EQ(n.combo[22].scelta, 2);
    // "None" chosen in the fixed combo stores 0.
    n.ClickComboLoads(22, 0);
    EXPECT_EQ(s.LoadCasesNLStat(1), 0);

    // Dynamic: the kind decides what the frame shows.
    s.TipoInputDinamico = 1;
    s.TitoliForzante = Vettore<QString>{QStringLiteral("Pulse"), QString()};
    auto d = Apri(AnalisiDinamicaLineare);
    EXPECT_EQ(d.frmGraphDyn, QStringLiteral("Force"));
    EXPECT_EQ(d.txtFile, QStringLiteral("Pulse"));
    EXPECT_FALSE(d.frame2Visibile);
    EXPECT_TRUE(d.combo[5].visibile);
    EXPECT_FALSE(d.chkNonLineari5Visibili);
    d.ClickComboDynamic(0);
    EXPECT_EQ(s.TipoInputDinamico, 0);
    EXPECT_EQ(d.frmGraphDyn, QStringLiteral("Acceleration"));
    EXPECT_TRUE(d.frame2Visibile);
    EXPECT_FALSE(d.combo[5].visibile);
    d.ClickDampAcc(true);
    // Turning damping on enlarges its panel and sets the flag in the shared state at once.
    EXPECT_EQ(d.altezzaDampAcc, 1995);
    EXPECT_TRUE(s.RayleighAttivo);
}

// Displacements are always asked: a dynamic frame shows "Displacement"
// ticked whatever the settings held, and Solve stores 1 even if the box was
// somehow cleared.
TEST_F(OpzioniDrainProva, DynamicRunsAlwaysAskForDisplacements) {
    auto& s = Stato();
    for (int tipo : {AnalisiDinamicaLineare, AnalisiDinamicaNonLineare}) {
        SCOPED_TRACE(tipo);
        // Set again on each pass because Solve leaves 1, 0, 1 here, which would hide whether
        // opening really ticks the first box by itself.
        s.RisultatiDinamica = Vettore<int>{0, 1, 0};
        auto o = DinamicaValida(tipo);
        EXPECT_TRUE(o.chkRisDin[0]);
        EXPECT_TRUE(o.chkRisDin[1]);
        EXPECT_FALSE(o.chkRisDin[2]);
        // The three boxes are set against the stored values: the second and third are stored as
        // shown, while the first comes back as 1 although cleared.
        o.chkRisDin[0] = false;
        o.chkRisDin[1] = false;
        o.chkRisDin[2] = true;
        ASSERT_TRUE(o.LeggeParametriDrain()) << msg.Testi().join('|').toStdString();
        EXPECT_EQ(s.RisultatiDinamica, (Vettore<int>{1, 0, 1}));
    }
}

// Single values restored into their boxes show the shortest text that reads
// back as the value (not the double nearest to the single), under both
// regional separators, and read back to the very value stored.
TEST_F(OpzioniDrainProva, SingleValuesShowTheirShortestText) {
    auto& s = Stato();
    s.TempoTotaleDin = 12.5f;
    // The single nearest to 0.01 is about 0.00999999978 when widened to double, so a text made
    // from the double would show those digits instead of "0.01".
    s.PassoIntegrazioneDin = 0.01f;
    s.FreqRayleigh1 = 1.1f;
    s.SmorzRayleigh1 = 0.05f;
    s.FreqRayleigh2 = 7.3f;
    s.SmorzRayleigh2 = 0.02f;
    s.IntervalloPassiOut = 3;
    s.IntervalloTempoOut = 0.05f;
    s.PassoCaricoNLStat = 0.1f;
    s.CaricoTotaleNLStat = 2.3f;
    for (QChar dec : {QChar(u'.'), QChar(u',')}) {
        SeparatoriProvvisori sep(dec, dec == u'.' ? u',' : u'.');
        // Expected texts are written with a point and converted to the separator in use: "12.5"
        // becomes "12,5" on the second pass.
        const auto t = [dec](const char* testo) { return QString::fromLatin1(testo).replace(u'.', dec); };
        auto d = Apri(AnalisiDinamicaNonLineare);
        EXPECT_EQ(d.txtTot.testo, t("12.5"));
        EXPECT_EQ(d.txtTimeX.testo, t("0.01"));
        EXPECT_EQ(d.txtRayleigh[0].testo, t("1.1"));
        EXPECT_EQ(d.txtRayleigh[1].testo, t("0.05"));
        EXPECT_EQ(d.txtRayleigh[2].testo, t("7.3"));
        EXPECT_EQ(d.txtRayleigh[3].testo, t("0.02"));
        EXPECT_EQ(d.txtDynOut[0].testo, t("3"));
        EXPECT_EQ(d.txtDynOut[1].testo, t("0.05"));
        auto n = Apri(AnalisiStaticaNonLineare);
        EXPECT_EQ(n.txtLoadStep[0].testo, t("0.1"));
        EXPECT_EQ(n.txtLoadStep[1].testo, t("2.3"));
        // What the boxes show reads back to the values stored.
        EXPECT_EQ(static_cast<float>(NumeroDaTesto(d.txtTimeX.testo)), 0.01f);
        EXPECT_EQ(static_cast<float>(NumeroDaTesto(d.txtDynOut[1].testo)), 0.05f);
        EXPECT_EQ(static_cast<float>(NumeroDaTesto(n.txtLoadStep[1].testo)), 2.3f);
    }
}

TEST_F(OpzioniDrainProva, ControlNodeBoxAndPicking) {
    auto p = Apri(AnalisiPushOver);
    // Columns are the text typed, the text left in the box and the node marked. A missing node,
    // letters and an empty box all fall back to node 1.
    struct Caso {
        const char* testo;
        const char* box;
        int marcato;
    } casi[] = {{"3", "3", 3}, {"999", "1", 1}, {"abc", "1", 1}, {"", "1", 1}};
    for (const auto& c : casi) {
        p.txtPO = QString::fromLatin1(c.testo);
        p.InvioPO();
        EXPECT_EQ(p.txtPO, QString::fromLatin1(c.box)) << c.testo;
        // Every node is checked, so the mark left by the previous text must be gone: after "3",
        // typing "999" marks node 1 and clears node 3.
        for (const auto& n : ListaNodi()) EXPECT_EQ(n->Selezionato, n->iNodo == c.marcato) << c.testo;
    }
    // A picked node goes into the control-node box of the open frame: txtPO for the pushover,
    // txtCtrlNodeStat for the nonlinear static.
    p.RicercaNodo(2);
    EXPECT_EQ(p.txtPO, QStringLiteral("2"));
    auto n = Apri(AnalisiStaticaNonLineare);
    n.RicercaNodo(4);
    EXPECT_EQ(n.txtCtrlNodeStat, QStringLiteral("4"));
    // The linear static and dynamic frames have no control node.
    for (int tipo : {AnalisiLineareStatica, AnalisiDinamicaLineare}) {
        auto o = Apri(tipo);
        // The text is remembered because picking must leave it as it was, whatever opening put
        // there.
        const auto prima = o.txtPO;
        o.RicercaNodo(2);
        EXPECT_EQ(o.txtPO, prima);
        EXPECT_TRUE(o.txtCtrlNodeStat.isEmpty());
    }
}

} // namespace
} // namespace brumak::test
