// The graph request's logic on the step results of a nonlinear dynamic run
// (.nda) and of a pushover (.poa): what the controls show at load, the
// request stored by "OK" (and kept by the model file), its refusals and
// messages, the envelope by property or group, and the pick.
#include "results/GraficoProva.h"

#include "graphics/DestinazioneRegistrata.h"
#include "graphics/Disegno.h"
#include "model/FileModello.h"
#include "model/GruppoElementi.h"
#include "model/ModoSelezione.h"
#include "shell/RichiestaGrafico.h"

#include <gtest/gtest.h>

// Drives the graph dialog's logic without a window: a test puts values in the shared Stato(), from
// a results file or by hand, loads a SceltaGrafico from it, changes its fields as a user would,
// and calls the functions that act on them. The SceltaGrafico is a local value, while the request
// lives in Stato(); LeggiSceltaNodo and LeggiSceltaElemento carry the choice from one to the
// other, and the next load carries it back. The printer makes a failed comparison show a QString
// as quoted text. It stays in the global namespace, where QString is declared, because googletest
// finds PrintTo by argument-dependent lookup.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace brumak::test {
namespace {

// googletest builds a new fixture for each test, so amb and reg start fresh. TearDown runs before
// the members are destroyed, so reg, whose address SetUp hands to ImpostaUscita, is still alive
// when AzzeraStatoDisegno is called.
class RichiestaGraficoProva : public ::testing::Test {
protected:
    void SetUp() override {
        ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
        ImpostaYorigine(0);
    }
    void TearDown() override { AzzeraStatoDisegno(); }
    // A loaded dialog.
    static SceltaGrafico Carica() {
        // Starting from a new object makes a second call equal to closing and reopening the
        // dialog: only what is in Stato() can come through.
        SceltaGrafico c;
        CaricaGraph(c);
        return c;
    }
    // Replaces the whole collection, so the groups are numbered from 1 in the order of nomi. The
    // static member hides the function of the same name, hence the qualified brumak::Gruppi().
    static void Gruppi(const QStringList& nomi) {
        brumak::Gruppi() = std::make_unique<CollezioneGruppi>();
        for (const QString& n : nomi) {
            auto g = std::make_shared<GruppoElementi>();
            g->Nome = n;
            brumak::Gruppi()->Add(g);
        }
    }

    AmbienteGrafico amb;
    DestinazioneRegistrata reg;
};

TEST_F(RichiestaGraficoProva, DynamicRunCaptionsAndResultsAsked) {
    ASSERT_TRUE(amb.Leggi(QStringLiteral("dinamica.nda")));
    auto& s = Stato();
    ASSERT_EQ(s.TipoAnalisi, AnalisiDinamicaNonLineare);
    // displacements and velocities asked, accelerations not
    s.RisultatoDinGrafico = 3;
    SceltaGrafico c = Carica();
    EXPECT_EQ(c.xAxis1, QStringLiteral("Time (s)"));
    EXPECT_EQ(c.xAxisEle1, QStringLiteral("Time (s)"));
    EXPECT_EQ(c.xAxisEle0, QStringLiteral("Step Number"));
    EXPECT_TRUE(c.frameDynResVisibile);
    EXPECT_TRUE(c.frameXNodoVisibile);
    EXPECT_TRUE(c.resAbilitato[1]);
    EXPECT_TRUE(c.resAbilitato[2]);
    EXPECT_FALSE(c.resAbilitato[3]);
    EXPECT_EQ(c.optRes, 1); // the stored acceleration cannot be chosen

    // velocities not asked: a stored velocity leaves "Displacement"
    s.RisultatiDinamica(2) = 0;
    // The flags are changed in Stato() without reading the file again, since a load takes them
    // from there. With flag 2 at zero, the stored choice 2 has no enabled option and the load
    // selects 1.
    s.RisultatoDinGrafico = 2;
    c = Carica();
    EXPECT_FALSE(c.resAbilitato[2]);
    EXPECT_EQ(c.optRes, 1);
    // a stored value out of range becomes displacement
    s.RisultatoDinGrafico = 7;
    c = Carica();
    // This correction is written to Stato() by the load itself: 7 becomes 1 before any choice is
    // read back.
    EXPECT_EQ(s.RisultatoDinGrafico, 1);
}

TEST_F(RichiestaGraficoProva, RequestsStoredByOKAndKeptByTheModelFile) {
    ASSERT_TRUE(amb.Leggi(QStringLiteral("dinamica.nda")));
    auto& s = Stato();
    SceltaGrafico c = Carica();
    c.txtNode = QStringLiteral("3");
    c.optDispl = 1;
    c.optXAxis = 1;
    c.optRes = 2;
    ASSERT_TRUE(LeggiSceltaNodo(c));
    // The flag tells which of the two requests is current: the node call leaves it false, the
    // element call below makes it true. The two requests are kept side by side, so the node values
    // are still there after the element is stored.
    EXPECT_FALSE(s.GraficoElemento);
    EXPECT_EQ(s.NodoGrafico, 3);
    EXPECT_EQ(s.GrandezzaNodoGrafico, QStringLiteral("DY"));
    EXPECT_EQ(s.AsseXNodoGrafico, QStringLiteral("Time (s)"));
    EXPECT_EQ(s.RisultatoDinGrafico, 2);

    c.txtElement = QStringLiteral("2");
    // The click handler is used rather than a plain assignment because it also updates which end
    // options are visible. Index 2 is the code "M".
    QuantitaClick(c, 2);
    // The options count from 0 and the stored ends from 1: optNode 1 is stored as end 2,
    // optNodeEnvelope 0 as end 1.
    c.optNode = 1;
    c.optNodeEnvelope = 0;
    c.optXAxisEle = 0;
    ASSERT_TRUE(LeggiSceltaElemento(c));
    EXPECT_TRUE(s.GraficoElemento);
    EXPECT_EQ(s.ElementoGrafico, 2);
    EXPECT_EQ(s.GrandezzaElemGrafico, QStringLiteral("M"));
    EXPECT_EQ(s.EstremoElemGrafico, 2);
    EXPECT_EQ(s.EstremoInviluppoGrafico, 1);
    // The stored code is not the caption: option 0 reads "Step Number" in the dialog but is kept
    // as "Step".
    EXPECT_EQ(s.AsseXElemGrafico, QStringLiteral("Step"));
    EXPECT_EQ(s.InviluppoGrafico, 0);

    const QString percorso = QDir(amb.cartella.path()).filePath(QStringLiteral("Telaio.bmk"));
    ASSERT_TRUE(SalvaModello(percorso));
    // The fields compared right after ApriModello are wiped first, so a match can only come from
    // the file. The reference s is used across the call, which relies on ApriModello filling the
    // same state object.
    s.NodoGrafico = s.ElementoGrafico = s.EstremoElemGrafico = s.RisultatoDinGrafico = 0;
    s.GrandezzaNodoGrafico = s.AsseXNodoGrafico = s.GrandezzaElemGrafico = s.AsseXElemGrafico = QString();
    s.GraficoElemento = false;
    ASSERT_TRUE(ApriModello(percorso));
    EXPECT_TRUE(s.GraficoElemento);
    EXPECT_EQ(s.NodoGrafico, 3);
    EXPECT_EQ(s.GrandezzaNodoGrafico, QStringLiteral("DY"));
    EXPECT_EQ(s.AsseXNodoGrafico, QStringLiteral("Time (s)"));
    EXPECT_EQ(s.RisultatoDinGrafico, 2);
    EXPECT_EQ(s.ElementoGrafico, 2);
    EXPECT_EQ(s.GrandezzaElemGrafico, QStringLiteral("M"));
    EXPECT_EQ(s.EstremoElemGrafico, 2);
    EXPECT_EQ(s.AsseXElemGrafico, QStringLiteral("Step"));

    // the next opening shows the stored request, on both tabs
    s.TipoAnalisi = AnalisiDinamicaNonLineare;
    // Set by hand so that the load below does not depend on the model file for them. The second
    // flag must be on, or the stored result 2 would fall back to 1.
    s.RisultatiDinamica = Vettore<int>{1, 1, 0};
    c = Carica();
    EXPECT_EQ(c.txtNode, QStringLiteral("3"));
    EXPECT_EQ(c.optDispl, 1);
    EXPECT_EQ(c.optXAxis, 1);
    EXPECT_EQ(c.optRes, 2);
    EXPECT_EQ(c.txtElement, QStringLiteral("2"));
    EXPECT_EQ(c.optQuant, 2);
    EXPECT_EQ(c.optNode, 1);
    EXPECT_EQ(c.optNodeEnvelope, 0);
    EXPECT_EQ(c.optXAxisEle, 0);
}

TEST_F(RichiestaGraficoProva, InvalidNumbersAreRefused) {
    ASSERT_TRUE(amb.Leggi(QStringLiteral("dinamica.nda")));
    // four nodes, three elements
    struct Caso {
        const char* testo;
        bool valido;
        int numero; // stored when valid
    };
    // The range 1 to 4 applies to the number as typed, before rounding: 0.6 and 4.2 are refused
    // although they would round to 1 and 4. Accepted halves go to the even number, so 2.5 gives 2
    // and 3.5 gives 4. The huge values must be refused too, although 1e12 does not fit an int.
    const Caso nodi[] = {{"abc", false, 0}, {"", false, 0}, {"0", false, 0}, {"0.6", false, 0}, {"5", false, 0},
                         {"4.2", false, 0}, {"-1", false, 0}, {"2000000000", false, 0}, {"1e12", false, 0},
                         {"-1e12", false, 0}, {"2.5", true, 2}, {"3.5", true, 4}, {"1", true, 1}};
    for (const Caso& k : nodi) {
        // A new recorder for each case, so a message from an earlier refusal cannot satisfy this
        // one.
        MessaggiRegistrati msg;
        SceltaGrafico c = Carica();
        c.txtNode = QString::fromLatin1(k.testo);
        EXPECT_EQ(LeggiSceltaNodo(c), k.valido) << k.testo;
        EXPECT_EQ(msg.Contiene(QStringLiteral("Invalid node number")), !k.valido) << k.testo;
        if (k.valido) EXPECT_EQ(Stato().NodoGrafico, k.numero) << k.testo;
    }
    // With three elements, 4 is already out of range. Exponent notation is accepted: 1e0 is
    // element 1.
    const Caso elementi[] = {{"x", false, 0},          {"0", false, 0}, {"4", false, 0},
                             {"2000000000", false, 0}, {"3", true, 3}, {"1e0", true, 1}};
    for (const Caso& k : elementi) {
        MessaggiRegistrati msg;
        SceltaGrafico c = Carica();
        c.txtElement = QString::fromLatin1(k.testo);
        EXPECT_EQ(LeggiSceltaElemento(c), k.valido) << k.testo;
        EXPECT_EQ(msg.Contiene(QStringLiteral("Invalid element number")), !k.valido) << k.testo;
        if (k.valido) EXPECT_EQ(Stato().ElementoGrafico, k.numero) << k.testo;
    }
    // a stored number beyond the model comes back into range at the next load
    Stato().NodoGrafico = 99;
    // The load clamps to the nearer end: node 99 becomes 4, the last node, and element -4 becomes
    // 1.
    Stato().ElementoGrafico = -4;
    const SceltaGrafico c = Carica();
    EXPECT_EQ(c.txtNode, QStringLiteral("4"));
    EXPECT_EQ(c.txtElement, QStringLiteral("1"));
}

TEST_F(RichiestaGraficoProva, AnalysisTypesWithoutAGraph) {
    struct Caso {
        int tipo;
        bool valido;
        const char* asse; // node X axis stored, option 1
    };
    // Types 2, 4 and 9 have a graph but no choice of X axis, so an empty axis is stored even with
    // option 1 selected. Types 5 and 8 store their own code for that option.
    const Caso casi[] = {{0, false, ""}, {1, false, ""},    {3, false, ""},      {2, true, ""},
                         {4, true, ""},  {9, true, ""},     {5, true, "Time (s)"}, {8, true, "Factor"}};
    for (const Caso& k : casi) {
        MessaggiRegistrati msg;
        Stato().TipoAnalisi = k.tipo;
        SceltaGrafico c = Carica();
        c.optXAxis = 1;
        c.optXAxisEle = 1;
        EXPECT_EQ(LeggiSceltaNodo(c), k.valido) << k.tipo;
        EXPECT_EQ(LeggiSceltaElemento(c), k.valido) << k.tipo;
        // Both calls refuse on their own, hence two messages for a type without a graph.
        EXPECT_EQ(msg.Conta(QStringLiteral("No graph for this analysis type")), k.valido ? 0 : 2) << k.tipo;
        if (k.valido) {
            EXPECT_EQ(Stato().AsseXNodoGrafico, QString::fromLatin1(k.asse)) << k.tipo;
            EXPECT_EQ(Stato().AsseXElemGrafico, QString::fromLatin1(k.asse)) << k.tipo;
        }
    }
}

TEST_F(RichiestaGraficoProva, PushoverCaptionsAndBaseShearKept) {
    ASSERT_TRUE(amb.Leggi(QStringLiteral("bilineare.poa")));
    ASSERT_EQ(Stato().TipoAnalisi, AnalisiPushOver);
    SceltaGrafico c = Carica();
    EXPECT_EQ(c.xAxisEle0, QStringLiteral("Load Factor"));
    EXPECT_EQ(c.xAxisEle1, QStringLiteral("Base Shear"));
    EXPECT_FALSE(c.frameXNodoVisibile);
    EXPECT_FALSE(c.frameDynResVisibile);
    c.optXAxisEle = 1;
    ASSERT_TRUE(LeggiSceltaElemento(c));
    EXPECT_EQ(Stato().AsseXElemGrafico, QStringLiteral("Base Shear"));
    // The same dialog object is read twice, which shows that a later "OK" replaces the stored
    // axis.
    c.optXAxisEle = 0;
    ASSERT_TRUE(LeggiSceltaElemento(c));
    EXPECT_EQ(Stato().AsseXElemGrafico, QStringLiteral("Load Factor"));
    // a node request of a pushover has no X axis
    ASSERT_TRUE(LeggiSceltaNodo(c));
    EXPECT_EQ(Stato().AsseXNodoGrafico, QString());
    // The axis stored last is "Load Factor", so it is changed here to make the load map a code
    // back to option 1 rather than show the default.
    Stato().AsseXElemGrafico = QStringLiteral("Base Shear");
    EXPECT_EQ(Carica().optXAxisEle, 1);
}

TEST_F(RichiestaGraficoProva, DriftHidesTheEndOptions) {
    SceltaGrafico c = Carica();
    EXPECT_TRUE(c.estremiVisibili);
    // QuantitaDrift is the last index, so the loop runs up to and including it. The code table
    // below must keep one entry per index, in the same order.
    for (int i = 0; i <= QuantitaDrift; ++i) {
        QuantitaClick(c, i);
        EXPECT_EQ(c.estremiVisibili, i != QuantitaDrift) << i;
    }
    const char* codici[] = {"N", "V", "M", "C", "A+", "A-", "Drift"};
    for (int i = 0; i <= QuantitaDrift; ++i) {
        EXPECT_EQ(CodiceQuantita(i), QString::fromLatin1(codici[i]));
        EXPECT_EQ(IndiceQuantita(QString::fromLatin1(codici[i])), i);
    }
    // An unknown code falls back to index 0, which is "N".
    EXPECT_EQ(IndiceQuantita(QStringLiteral("Q")), 0);
    Stato().GrandezzaElemGrafico = QStringLiteral("Drift");
    c = Carica();
    EXPECT_EQ(c.optQuant, QuantitaDrift);
    // The end options must be hidden by the load as well, from the stored quantity, with no click
    // involved.
    EXPECT_FALSE(c.estremiVisibili);
}

// Properties 1, 2 and 5: the third entry is property 5.
TEST_F(RichiestaGraficoProva, EnvelopeByPropertyStoresTheNumberOfTheEntry) {
    ASSERT_TRUE(amb.Leggi(QStringLiteral("dinamica.nda")));
    auto p = std::make_shared<Property>();
    p->iProp = 5;
    p->NomeProp = QStringLiteral("Columns");
    ListaProperties().Add(p, QStringLiteral("5"));
    SceltaGrafico c = Carica();
    EXPECT_TRUE(c.fraElementoVisibile);
    // Box 0 is the property envelope and gives mode 1; box 1 is the group envelope and gives mode
    // 2. Mode 0 means a single element.
    CheckInviluppoClick(c, 0, true);
    EXPECT_EQ(c.modoInviluppo, 1);
    EXPECT_FALSE(c.fraElementoVisibile);
    EXPECT_TRUE(c.fraInviluppoVisibile);
    EXPECT_EQ(c.lblPropGroup, QStringLiteral("Property:"));
    ASSERT_EQ(c.combo.size(), 3);
    EXPECT_EQ(c.combo.at(2), QStringLiteral("5: Columns"));
    EXPECT_EQ(Stato().InviluppoGrafico, 0); // nothing stored before "OK"
    c.comboIndice = 2;
    c.txtElement = QStringLiteral("abc"); // not read by an envelope request
    ASSERT_TRUE(LeggiSceltaElemento(c));
    EXPECT_EQ(Stato().InviluppoGrafico, 1);
    // The property's own number is stored, not its place in the list: entry 2 gives 5, where
    // counting places would give 3. The next load looks the number up again to find entry 2.
    EXPECT_EQ(Stato().PropertyInviluppoGrafico, 5);

    c = Carica();
    EXPECT_TRUE(c.chkProperty);
    EXPECT_FALSE(c.chkGroup);
    EXPECT_EQ(c.comboIndice, 2);
    // clearing the box brings the element-number frame back
    CheckInviluppoClick(c, 0, false);
    EXPECT_EQ(c.modoInviluppo, 0);
    EXPECT_TRUE(c.fraElementoVisibile);
    EXPECT_FALSE(c.fraInviluppoVisibile);
}

TEST_F(RichiestaGraficoProva, EnvelopeByGroup) {
    ASSERT_TRUE(amb.Leggi(QStringLiteral("dinamica.nda")));
    {
        // no groups: the message, back to one element
        MessaggiRegistrati msg;
        SceltaGrafico c = Carica();
        CheckInviluppoClick(c, 1, true);
        EXPECT_TRUE(msg.Contiene(QStringLiteral("No groups. Create groups from menu 'Global - Groups'")));
        EXPECT_FALSE(c.chkGroup);
        EXPECT_EQ(c.modoInviluppo, 0);
        EXPECT_TRUE(c.fraElementoVisibile);
    }
    Gruppi({"All elements", "Beams"});
    struct Caso {
        int memorizzato, indice;
    };
    // a stored group beyond the groups (deleted since) selects group 1
    for (const Caso k : {Caso{2, 1}, Caso{1, 0}, Caso{0, 0}, Caso{5, 0}}) {
        // Stored groups count from 1 and list entries from 0, so group 2 selects entry 1. Zero,
        // with no group stored, and 5, with only two groups, both select entry 0.
        Stato().GruppoInviluppoGrafico = k.memorizzato;
        SceltaGrafico c = Carica();
        // The property box is ticked first, so that the group click has something to untick.
        CheckInviluppoClick(c, 0, true);
        CheckInviluppoClick(c, 1, true); // the two boxes exclude each other
        EXPECT_FALSE(c.chkProperty);
        EXPECT_TRUE(c.chkGroup);
        EXPECT_EQ(c.lblPropGroup, QStringLiteral("Group:"));
        EXPECT_EQ(c.combo, (QStringList{"All elements", "Beams"}));
        EXPECT_EQ(c.comboIndice, k.indice) << k.memorizzato;
    }
    SceltaGrafico c = Carica();
    CheckInviluppoClick(c, 1, true);
    c.comboIndice = 1;
    ASSERT_TRUE(LeggiSceltaElemento(c));
    EXPECT_EQ(Stato().InviluppoGrafico, 2);
    // For groups the place in the list is what counts: entry 1 is stored as group 2.
    EXPECT_EQ(Stato().GruppoInviluppoGrafico, 2);
}

TEST_F(RichiestaGraficoProva, APickFillsTheOpenTabsBoxOnly) {
    SceltaGrafico c = Carica();
    // Both boxes start from a known "1", so a write to the wrong one shows.
    c.txtNode = QStringLiteral("1");
    c.txtElement = QStringLiteral("1");
    NodoCorrente() = ListaNodi().Item(3);
    RicercaNodo(c, 1); // the "Element" tab: a node picked leaves its box
    EXPECT_EQ(c.txtElement, QStringLiteral("1"));
    EXPECT_EQ(c.txtNode, QStringLiteral("1"));
    // The pick is cleared even though it filled nothing; otherwise it could fill the node box at a
    // later call.
    EXPECT_FALSE(NodoCorrente());

    ElementoCorrente() = ListaElementi().Item(2);
    RicercaNodo(c, 1);
    EXPECT_EQ(c.txtElement, QStringLiteral("2"));
    EXPECT_FALSE(ElementoCorrente());

    NodoCorrente() = ListaNodi().Item(3);
    ElementoCorrente() = ListaElementi().Item(3);
    // With both picks waiting, tab 0 takes the node only. The element box keeps the 2 from the
    // step before instead of taking 3, and both picks are cleared.
    RicercaNodo(c, 0);
    EXPECT_EQ(c.txtNode, QStringLiteral("3"));
    EXPECT_EQ(c.txtElement, QStringLiteral("2"));
    EXPECT_FALSE(NodoCorrente());
    EXPECT_FALSE(ElementoCorrente());
}

TEST_F(RichiestaGraficoProva, EnterInTheNodeBoxSelectsThatNodeOrNode1) {
    struct Caso {
        const char* testo;
        const char* dopo;
        int selezionato;
    };
    // The rule is stricter than for "OK": 2.5 is not rounded to node 2 here but falls back to node
    // 1, like text and numbers out of range. The box is rewritten to show the node really
    // selected.
    for (const Caso k : {Caso{"3", "3", 3}, Caso{"abc", "1", 1}, Caso{"9", "1", 1}, Caso{"2.5", "1", 1}}) {
        // Node 2 is never the expected result, so selecting it beforehand proves that the old
        // selection is cleared. The loop below then checks that exactly one node is selected.
        ListaNodi().Item(2)->Selezionato = true;
        SceltaGrafico c = Carica();
        c.txtNode = QString::fromLatin1(k.testo);
        InvioNodo(c);
        EXPECT_EQ(c.txtNode, QString::fromLatin1(k.dopo)) << k.testo;
        for (int i = 1; i <= ListaNodi().Count(); ++i)
            EXPECT_EQ(ListaNodi().Item(i)->Selezionato, i == k.selezionato) << k.testo << " node " << i;
    }
}

} // namespace
} // namespace brumak::test
