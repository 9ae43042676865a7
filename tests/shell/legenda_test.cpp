// The hinge legend's logic: the numbering of the hinges in order of
// formation (from a pushover result file and from tables), the class limits
// with their labels, the colours the drawing then gives, and the display
// toggles kept while the legend is open. Also the plastic display role of
// the options window: the choice, OK, Cancel and the caption.
#include "ScenaRisultati.h"

#include "Fixtures.h"
#include "common/Cartelle.h"
#include "common/NumeriRegionali.h"
#include "graphics/DestinazioneRegistrata.h"
#include "model/FinestreModello.h"
#include "model/VisualizzaPlastico.h"
#include "nonlinear/OpzioniPlastiche.h"
#include "results/FileRisultati.h"
#include "shell/LegendaLogica.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// GoogleTest finds this overload by argument-dependent lookup, so it stands in the global
// namespace beside QString and not inside brumak::test. With it a failed comparison of labels or
// captions prints readable quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace brumak::test {
namespace {

// Toolbar group names. A toggle's key in shell.pulsanti is the group, a slash and the button, such
// as "ToolbarUp/Hinges", while shell.Valore takes the two parts separately.
const QString Su = QStringLiteral("ToolbarUp");
const QString Sx = QStringLiteral("ToolbarSx");

// Builds a small model before each test: one property, three nodes and two elements, with no
// plastic results yet. A test adds those itself, from a file or through Rotazioni, and then runs
// the numbering, the legend or the drawing on the shared Stato() and element list.
class Legenda : public ScenaRisultati {
protected:
    void SetUp() override {
        ScenaRisultati::SetUp();
        // The typed limits and the expected labels below are written with a decimal point, so the
        // separators are fixed here and do not depend on the machine's regional settings.
        ImpostaSeparatori(u'.', u',');
        auto p = std::make_shared<Property>();
        p->iProp = 1;
        p->E = 2e11;
        p->Area = 1e-2;
        p->Jota = 1e-4;
        ListaProperties().Add(p, QStringLiteral("1"));
        // Three nodes 2 m apart on x, two elements in a row.
        for (int k = 1; k <= 3; ++k) {
            auto n = std::make_shared<Nodo>();
            n->iNodo = k;
            n->x = 2.0 * (k - 1);
            ListaNodi().Add(n);
        }
        for (int k = 1; k <= 2; ++k) {
            auto e = std::make_shared<Elemento>();
            e->iElemento = k;
            e->iStart = k;
            // Element 1 joins nodes 1 and 2, element 2 joins nodes 2 and 3. The end of element 1
            // and the start of element 2 share node 2 but are numbered as two separate hinges.
            e->iEnd = k + 1;
            e->iProperty = 1;
            ListaElementi().Add(e);
        }
        ListaNodi().AggiornaLoadCases(1);
        ListaElementi().AggiornaLoadCases(1);
    }
    static Elemento& El(int i) { return *ListaElementi().Item(i); }
    // Current rotations (start, end) of each element per step.
    static void Rotazioni(const std::vector<std::array<std::array<double, 2>, 2>>& passi) {
        // The input is indexed from zero as [step][element]{start, end}, the result tables from
        // one. The step count and the analysis type go into Stato() along with the tables, so that
        // the two agree.
        const int n = static_cast<int>(passi.size());
        Stato().nSoluzioni = n;
        Stato().TipoAnalisi = AnalisiPushOver;
        for (int e = 1; e <= 2; ++e) {
            // One column per step, and at least one, so that an empty list of steps still gives a
            // valid table while nSoluzioni stays 0.
            Matrice<double> h(1, 6, 1, std::max(n, 1)), t(1, 3, 1, std::max(n, 1));
            for (int s = 1; s <= n; ++s) {
                // Row 1 holds the start rotation and row 4 the end rotation. For example
                // passi[1][0] = {0.02, 0} puts 0.02 in h(1, 2) and 0 in h(4, 2) of element 1.
                h(1, s) = passi[s - 1][e - 1][0];
                h(4, s) = passi[s - 1][e - 1][1];
            }
            El(e).ImpostaRisultatiPlastici(h, t);
        }
    }
};

TEST_F(Legenda, HingesFromAPushoverFileNumberedByFormation) {
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    // The working folder is global. It is cleared again after the reading, because the temporary
    // folder is deleted when the test ends.
    CartellaLavoro() = cartella.path();
    Stato().NomeModello = QStringLiteral("Telaio");
    const QString file = QDir(cartella.path()).filePath(QStringLiteral("Telaio.poa"));
    ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("shell/cerniere-2passi.poa")), file));
    FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, file);
    CartellaLavoro().clear();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    ASSERT_EQ(Stato().nSoluzioni, 2);
    // A set other than the first is chosen on purpose: the numbering has to look at step 1 as
    // well, and the checks at the end show that it leaves the selection as it was.
    Stato().iResultsCase = 2;
    Stato().iLoadCase = 1;
    NumeraCerniere();
    // Step 1: the end of element 2; step 2: the start of element 1. The end
    // of element 2 is back to 0 in step 2 and keeps its number.
    EXPECT_EQ(El(2).iHingeEnd, 1);
    EXPECT_EQ(El(1).iHingeStart, 2);
    EXPECT_EQ(El(1).iHingeEnd, 0);
    EXPECT_EQ(El(2).iHingeStart, 0);
    EXPECT_EQ(Stato().iResultsCase, 2) << "the result set shown is kept";
    EXPECT_EQ(Stato().iLoadCase, 1);
}

TEST_F(Legenda, NumberingOrders) {
    struct Caso {
        const char* nome;
        std::vector<std::array<std::array<double, 2>, 2>> passi; // [step][element]{start, end}
        int attesi[4]; // el1 start, el1 end, el2 start, el2 end
    };
    // A hinge takes the next number at the first step where its rotation is not zero, whatever the
    // sign: -0.2 counts. In "later step" only the end of element 2 has turned at step 1, so it
    // gets 1, and the start of element 1 follows with 2. In "a hinge numbered once" the start of
    // element 1 keeps 1 although it is back to 0 at step 3, where the start of element 2 becomes
    // 3.
    const Caso casi[] = {
        {"one step: element order, start before end", {{{{0.1, -0.2}, {0.3, 0}}}}, {1, 2, 3, 0}},
        {"later step", {{{{0, 0}, {0, 0.01}}}, {{{0.02, 0}, {0, 0.01}}}}, {2, 0, 0, 1}},
        {"a hinge numbered once", {{{{0.01, 0}, {0, 0}}}, {{{0.02, 0.03}, {0, 0}}}, {{{0, 0.03}, {0.04, 0}}}},
         {1, 2, 3, 0}},
        {"no steps", {}, {0, 0, 0, 0}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        El(1).iHingeStart = El(2).iHingeEnd = 9; // stale numbers are cleared
        Rotazioni(c.passi);
        Stato().iResultsCase = 1;
        NumeraCerniere();
        EXPECT_EQ(El(1).iHingeStart, c.attesi[0]);
        EXPECT_EQ(El(1).iHingeEnd, c.attesi[1]);
        EXPECT_EQ(El(2).iHingeStart, c.attesi[2]);
        EXPECT_EQ(El(2).iHingeEnd, c.attesi[3]);
        // The selection must survive whatever the number of steps, from none to three.
        EXPECT_EQ(Stato().iResultsCase, 1);
    }
}

TEST_F(Legenda, LinearResultsHaveNoHinges) {
    // Results without hinge tables: every number 0, nothing read.
    Stato().TipoAnalisi = AnalisiLineareStatica;
    // Two solutions are declared but no element has been given plastic tables, so the count of
    // solutions alone must not lead the numbering to look for them.
    Stato().nSoluzioni = 2;
    // A leftover number, to show that the linear case clears old numbers instead of just
    // returning.
    El(1).iHingeStart = 4;
    NumeraCerniere();
    for (int e = 1; e <= 2; ++e) {
        EXPECT_EQ(El(e).iHingeStart, 0);
        EXPECT_EQ(El(e).iHingeEnd, 0);
    }
}

TEST_F(Legenda, LabelsAndLimits) {
    LogicaLegenda l;
    l.Carica();
    // Four classes from the highest down, each including its upper limit. The middle limit is the
    // mean of the other two: (0.003 + 0.001) / 2 = 0.002. The spaces are part of the text
    // compared.
    const std::array<QString, 4> iniziali{">0.003", ">0.002  <=0.003", ">0.001  <=0.002", "             <=0.001 "};
    EXPECT_EQ(l.etichette, iniziali);
    l.Espandi();
    EXPECT_TRUE(l.espansa);
    EXPECT_EQ(l.txtSuperiore, "0.003");
    EXPECT_EQ(l.txtInferiore, "0.001");
    l.txtSuperiore = QStringLiteral("0.01");
    l.txtInferiore = QStringLiteral("0.004");
    ASSERT_TRUE(l.Ok());
    EXPECT_FALSE(l.espansa);
    // The middle limit follows the new ones: (0.01 + 0.004) / 2 = 0.007. Labels show three
    // decimals.
    const std::array<QString, 4> nuove{">0.010", ">0.007  <=0.010", ">0.004  <=0.007", "             <=0.004 "};
    EXPECT_EQ(l.etichette, nuove);
    auto& s = Stato();
    EXPECT_DOUBLE_EQ(s.LimiteSuperioreLegenda, 0.01);
    EXPECT_DOUBLE_EQ(s.LimiteInferioreLegenda, 0.004);
    EXPECT_DOUBLE_EQ(s.LimiteMedioLegenda, 0.007);

    // Out of range: a warning, nothing changes, the window stays expanded.
    const struct {
        const char* sup;
        const char* inf;
    } fuori[] = {{"1.6", "0.001"}, {"1.5707963267948966", "0"}, {"0.002", "2"}};
    // The first two rows have the upper limit out of range, the second showing that
    // 1.5707963267948966 is itself refused. In the last row 0.002 would do and only the lower
    // limit, 2, is out.
    for (const auto& f : fuori) {
        SCOPED_TRACE(f.sup);
        l.Espandi();
        l.txtSuperiore = QString::fromLatin1(f.sup);
        l.txtInferiore = QString::fromLatin1(f.inf);
        // A new recorder for each row, so that the count of one below covers this refusal alone.
        MessaggiRegistrati m;
        EXPECT_FALSE(l.Ok());
        ASSERT_EQ(m.registro.size(), 1u);
        EXPECT_EQ(m.registro[0].testo, MessaggioLimitiFuoriIntervallo());
        // The mask keeps the icon bits of the message style and ignores the buttons.
        EXPECT_EQ(m.registro[0].stile & 0x70, vbExclamation);
        EXPECT_TRUE(l.espansa);
        EXPECT_EQ(l.etichette, nuove);
        EXPECT_DOUBLE_EQ(s.LimiteSuperioreLegenda, 0.01);
    }
    // Letters read as 0; negative and crossed limits are taken as typed.
    l.txtSuperiore = QStringLiteral("abc");
    // No Espandi is needed first, as the last refusal left the window expanded. With 0 and -0.002
    // the middle limit is -0.001, which gives the second label checked below.
    l.txtInferiore = QStringLiteral("-0.002");
    EXPECT_TRUE(l.Ok());
    EXPECT_EQ(l.etichette[0], ">0.000");
    EXPECT_EQ(l.etichette[1], ">-0.001  <=0.000");
    // Cancel drops what was typed.
    l.Espandi();
    l.txtSuperiore = QStringLiteral("0.5");
    l.Annulla();
    EXPECT_FALSE(l.espansa);
    // Still the 0 read from "abc", not the 0.5 typed before Annulla.
    EXPECT_DOUBLE_EQ(s.LimiteSuperioreLegenda, 0);

    // Opening again gives the starting limits back.
    LogicaLegenda di_nuovo;
    // The limits live in Stato(), not in the object, so Carica on a second legend overwrites the 0
    // and -0.002 left by the first.
    di_nuovo.Carica();
    EXPECT_EQ(di_nuovo.etichette, iniziali);
    EXPECT_DOUBLE_EQ(s.LimiteInferioreLegenda, 0.001);
    EXPECT_DOUBLE_EQ(s.LimiteMedioLegenda, 0.002);
    EXPECT_DOUBLE_EQ(s.LimiteSuperioreLegenda, 0.003);
}

TEST_F(Legenda, DotsTakeTheClassColoursOfTheLimits) {
    DestinazioneRegistrata reg;
    // Sends the drawing to the recorder, from which the circles and texts are read back in the
    // order they were drawn.
    ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
    ImpostaYorigine(0);
    Stato().AltezzaTesto = 0.3f;
    shell.pulsanti[Su + QStringLiteral("/Hinges")] = 1;
    // Element 1: start 0.012 (above 0.010), end -0.008 (0.007..0.010];
    // element 2: start 0.005 (0.004..0.007], end 0.004 (at most 0.004).
    Rotazioni({{{{0.012, -0.008}, {0.005, 0.004}}}});
    // Shows the only step there is. The limits are then confirmed with Ok before the drawing,
    // since they decide the colour of each dot.
    Stato().iResultsCase = 1;
    LogicaLegenda l;
    l.Carica();
    l.Espandi();
    l.txtSuperiore = QStringLiteral("0.01");
    l.txtInferiore = QStringLiteral("0.004");
    ASSERT_TRUE(l.Ok());
    for (int e = 1; e <= 2; ++e) {
        El(e).LuceSub();
        El(e).PlottaHinges();
    }
    std::vector<std::int32_t> colori;
    for (const auto& c : reg.DiTipo(QStringLiteral("Cerchio"))) colori.push_back(c.colore);
    // Colours 1 to 4 go from the highest class to the lowest. The class is taken on the size of
    // the rotation: -0.008 counts as 0.008 and gets colour 2, where a signed comparison would put
    // it in the lowest class.
    const std::vector<std::int32_t> attesi{ColoreRGB(1), ColoreRGB(2), ColoreRGB(3), ColoreRGB(4)};
    EXPECT_EQ(colori, attesi);
    std::vector<QString> numeri;
    for (const auto& t : reg.DiTipo(QStringLiteral("Testo"))) numeri.push_back(t.testo);
    // All four hinges form in the one step, so the numbers run in element order, start before end.
    EXPECT_EQ(numeri, (std::vector<QString>{"1", "2", "3", "4"}));
}

TEST_F(Legenda, TogglesBeamsOnlyWhileOpenAndGivenBackOnClosing) {
    const auto& p = PulsantiVisualizzazione();
    // A mix of on and off, so that giving back the old state cannot be mistaken for setting all
    // toggles alike. Index 1, the one the open legend keeps on, starts off.
    const int prima[7] = {1, 0, 1, 1, 0, 1, 1};
    for (int i = 0; i < 7; ++i) shell.pulsanti[Sx + QLatin1Char('/') + p[i]] = prima[i];
    shell.pulsanti[Su + QStringLiteral("/Hinges")] = 1;
    shell.pulsanti[Su + QStringLiteral("/TrussPl")] = 1;
    LogicaLegenda l;
    l.Carica();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shell.Valore(Sx, p[i]), i == 1 ? 1 : 0) << p[i].toStdString();
    EXPECT_GE(shell.ridisegni, 1);
    // The user changes toggles while the legend is open.
    shell.pulsanti[Sx + QStringLiteral("/Nodi")] = 1;
    shell.pulsanti[Sx + QStringLiteral("/Beam")] = 0;
    l.Chiudi();
    // The state from before the opening comes back, and what the user changed in the meantime is
    // dropped.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shell.Valore(Sx, p[i]), prima[i]) << p[i].toStdString();
    // These two were on before the legend opened, yet closing lowers them instead of giving them
    // back.
    EXPECT_EQ(shell.Valore(Su, QStringLiteral("Hinges")), 0);
    EXPECT_EQ(shell.Valore(Su, QStringLiteral("TrussPl")), 0);
    // A second closing has nothing left to give back.
    shell.pulsanti[Sx + QStringLiteral("/Nodi")] = 0;
    // The first closing used up the kept state, so a toggle changed since then stays as it is.
    l.Chiudi();
    EXPECT_EQ(shell.Valore(Sx, QStringLiteral("Nodi")), 0);
}

// ---- the plastic display role of the options window

class FinestreLegenda : public InterfacciaFinestreModello {
public:
    // Only counts the requests, so a test can tell whether OK asked for the legend without any
    // window being shown.
    void MostraLegenda() override { ++legende; }
    int legende = 0;
};

class OpzioniPlastico : public Legenda {
protected:
    void SetUp() override {
        Legenda::SetUp();
        InstallaFinestreModello(&finestre);
        VisualizzaPlastico() = {};
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        InstallaFinestreModello(nullptr);
        VisualizzaPlastico() = {};
        Legenda::TearDown();
    }
    FinestreLegenda finestre;
};

TEST_F(OpzioniPlastico, HingeChoiceOkShowsTheLegendAndCancelReleases) {
    shell.pulsanti[Su + QStringLiteral("/Hinges")] = 1;
    Stato().TipoAnalisi = AnalisiPushOver;
    OpzioniPlastiche o;
    // True selects the hinge role, false the truss role. The role decides the captions, which
    // choice Scegli writes and which toggle Annulla lowers.
    o.Imposta(true);
    EXPECT_EQ(o.caption, "PushOver - Plastic Hinge Rotation");
    EXPECT_EQ(o.opzioni[2], "Accumulated negative plastic hinges rotation");
    o.Scegli(2);
    EXPECT_EQ(VisualizzaPlastico().RotType, 2) << "stored at once, before OK";
    o.Ok();
    EXPECT_EQ(finestre.legende, 1);
    // In the hinge role OK hands over to the legend and does not redraw by itself; in the truss
    // role, tested below, it is the other way round.
    EXPECT_EQ(shell.ridisegni, 0);
    EXPECT_EQ(VisualizzaPlastico().PlDefType, 0);

    // Opening again chooses option 0; Cancel raises "Hinges" without a redraw.
    OpzioniPlastiche di_nuovo;
    di_nuovo.Imposta(true);
    // Imposta itself put the choice back to 0; it was 2 from the first window.
    EXPECT_EQ(VisualizzaPlastico().RotType, 0);
    di_nuovo.Annulla();
    EXPECT_EQ(shell.Valore(Su, QStringLiteral("Hinges")), 0);
    EXPECT_EQ(shell.ridisegni, 0);
    EXPECT_EQ(finestre.legende, 1);
}

TEST_F(OpzioniPlastico, TrussChoiceLeavesTheHingeChoice) {
    // A value other than the default, so that a truss choice written to the wrong field, or a
    // reset of the hinge choice by Imposta(false), would show.
    VisualizzaPlastico().RotType = 2;
    shell.pulsanti[Su + QStringLiteral("/TrussPl")] = 1;
    Stato().TipoAnalisi = AnalisiPushOver;
    OpzioniPlastiche o;
    o.Imposta(false);
    EXPECT_EQ(o.caption, "PushOver - Truss Plastic Deformation");
    EXPECT_EQ(o.opzioni[0], "Current plastic deformation");
    EXPECT_EQ(o.opzioni[1], "Accumulated positive plastic deformation");
    o.Scegli(1);
    EXPECT_EQ(VisualizzaPlastico().PlDefType, 1);
    EXPECT_EQ(VisualizzaPlastico().RotType, 2);
    o.Ok();
    EXPECT_EQ(finestre.legende, 0);
    EXPECT_EQ(shell.ridisegni, 1);
    o.Annulla();
    EXPECT_EQ(shell.Valore(Su, QStringLiteral("TrussPl")), 0);
}

TEST_F(OpzioniPlastico, CaptionsByAnalysisType) {
    const struct {
        int tipo;
        bool cerniere;
        const char* atteso;
    } casi[] = {
        {AnalisiDinamicaNonLineare, true, "Non Linear Dynamic - Plastic Hinge Rotation"},
        {AnalisiStaticaNonLineare, false, "Non Linear Static - Truss Plastic Deformation"},
        {AnalisiPushOver, false, "PushOver - Truss Plastic Deformation"},
        {AnalisiLineareStatica, true, " - Plastic Hinge Rotation"},
    };
    // The analysis type gives the part before the dash and the flag the part after it. A linear
    // static analysis has no name here, so its caption begins with the bare separator.
    for (const auto& c : casi) EXPECT_EQ(TitoloOpzioniPlastiche(c.tipo, c.cerniere), c.atteso) << c.tipo;
}

} // namespace
} // namespace brumak::test
