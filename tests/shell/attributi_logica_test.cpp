// Apply and Delete of the attributes window's pages over the selection,
// without the window: what each page writes, what it leaves, the pick and
// the selection consumed, the messages; the property number and the
// property list with gaps in the numbers.

#include "MessaggiRegistrati.h"
#include "common/Messaggi.h"
#include "model/ModelloProva.h"
#include "shell/AttributiLogica.h"

#include <limits>

using namespace brumak;

namespace {

// Calls the attribute functions directly on a small model of four nodes and three elements, then
// reads back the stored values, the messages and the redraw count. Functions and tests share the
// global lists, the current node or element and Stato().iLoadCase. A call that goes through
// consumes the selection, so each test selects again before its next call. Forces and temperatures
// belong to the current load case, so tests switch iLoadCase to look at the other one.
class Attributi : public test::ModelloProva {
protected:
    // Elements 1 and 2 use property 2, a truss, and element 3 uses property 1, a beam, so one
    // selection can mix the two kinds. The tests rely on these numbers.
    void SetUp() override {
        ModelloProva::SetUp();
        AggiungiLoadCase();  // two load cases
        for (int i = 0; i < 4; ++i) Nodo_(i, 0);
        auto trave = Property_(1);
        trave->tipo = 0;
        auto truss = Property_(2);
        truss->tipo = 1;
        Elemento_(1, 2, 2);  // truss
        Elemento_(2, 3, 2);  // truss
        Elemento_(3, 4, 1);  // beam
    }
    // N and E take numbers that start at 1 and dereference the item unchecked, so the number must
    // exist in the list.
    static Nodo& N(int i) { return *ListaNodi().Item(i); }
    static Elemento& E(int i) { return *ListaElementi().Item(i); }
    // The marks and the picked node are set separately, so a test can pick a node that is not
    // marked: {1} with 2 marks node 1 and picks node 2. Marks are only added, so any left from
    // before would join the new selection.
    static void Seleziona(std::initializer_list<int> nodi, int picked) {
        for (int i : nodi) N(i).Selezionato = true;
        NodoCorrente() = ListaNodi().Item(picked);
    }
    static void SelezionaElementi(std::initializer_list<int> elementi, int picked) {
        for (int i : elementi) E(i).Selezionato = true;
        ElementoCorrente() = ListaElementi().Item(picked);
    }
    // Scans both lists, so a mark left on the other kind is found too. It does not look at the
    // picked node or element, which tests check on their own.
    static bool NessunoSelezionato() {
        for (const auto& n : ListaNodi())
            if (n->Selezionato) return false;
        for (const auto& e : ListaElementi())
            if (e->Selezionato) return false;
        return true;
    }
};

TEST_F(Attributi, NothingPickedChangesNothingAndSaysSo) {
    struct Caso {
        const char* nome;
        std::function<void()> esegui;
        const char* messaggio;
    };
    // The arguments differ from the values a new model holds, so a wrong write would show in the
    // checks below. The property case also fails if its callback is called at all.
    const std::vector<Caso> casi = {
        {"restraints", [] { ApplicaVincoli(true, {true, true, true}, {1, 2, 3}); }, "No Nodes Selected"},
        {"forces", [] { ApplicaForze(true, {true, true, true}, {1, 2, 3}); }, "No Nodes Selected"},
        {"masses", [] { ApplicaMasse(true, {true, true}, {5, 5}); }, "No Nodes Selected"},
        {"property", [] { ApplicaProprieta(9, [](int) { ADD_FAILURE(); }); }, "No Elements Selected"},
        {"span loads", [] { ApplicaCaricoDistribuito(true, {true, true}, false, {1, 2}, {3, 4}); },
         "No Elements Selected"},
        {"releases",
         [] { ApplicaSvincoli(false, 0, {Svincolo::Rilascio, Svincolo::Rilascio, Svincolo::Rilascio}, {}); },
         "No Elements Selected"},
        {"temperatures", [] { ApplicaTemperatura(true, false, 10, 20); }, "No Elements Selected"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Selected, but nothing of the kind picked (a node picked on an element page and back).
        N(2).Selezionato = true;
        E(3).Selezionato = true;
        // The expected message tells which kind the page works on, and the pick goes to the other
        // kind: an element for a node page, a node for an element page.
        const bool paginaNodi = QString::fromLatin1(c.messaggio).contains("Nodes");
        if (paginaNodi) ElementoCorrente() = ListaElementi().Item(3);
        else NodoCorrente() = ListaNodi().Item(2);
        test::MessaggiRegistrati msg;
        const int ridisegni = shell.ridisegni;
        c.esegui();
        EXPECT_EQ(msg.Testi(), QStringList{QString::fromLatin1(c.messaggio)});
        EXPECT_EQ(shell.ridisegni, ridisegni);
        EXPECT_TRUE(N(2).Selezionato && E(3).Selezionato);
        EXPECT_EQ(N(2).Dx + N(2).Dy + N(2).r, 0);
        EXPECT_EQ(N(2).Fx(), 0.0);
        EXPECT_EQ(N(2).MassX, 0.0);
        EXPECT_EQ(E(3).iProperty, 1);
        EXPECT_EQ(E(3).qEle(1), 0.0);
        // -1 is the stored value of a fixed end, so an untouched release reads -1 and not 0.
        EXPECT_EQ(E(3).EndRel()(1), -1.0);
        EXPECT_EQ(E(3).Temperatura(1), 0.0);
        // Picks are cleared by hand between cases. An element still picked after the masses case
        // would let the property case find one and act, instead of giving its message.
        NodoCorrente().reset();
        ElementoCorrente().reset();
    }
}

// For a ticked direction Apply writes code 1 and the typed displacement, and Delete writes 0 to
// both. An unticked direction keeps what it had: with "apply X only", X becomes 1 with 0.002 while
// Y stays 1 with 0.01. With nothing ticked no value changes, yet the selection is still consumed
// and the drawing redrawn.
TEST_F(Attributi, RestraintsWriteTheTickedDirectionsOnly) {
    struct Caso {
        const char* nome;
        bool applica;
        std::array<bool, 3> spuntati;
        // expected on the selected nodes: codes and displacements
        std::array<int, 3> codici;
        std::array<double, 3> distorsioni;
    };
    // Before: X free, Y restrained with 0.01 m imposed, R restrained.
    const Caso casi[] = {
        {"apply X only", true, {true, false, false}, {1, 1, 1}, {0.002, 0.01, 0}},
        {"delete X only", false, {true, false, false}, {0, 1, 1}, {0, 0.01, 0}},
        {"apply all", true, {true, true, true}, {1, 1, 1}, {0.002, -0.003, 0.5}},
        {"delete Y and R", false, {false, true, true}, {0, 0, 0}, {0, 0, 0}},
        {"Free then Apply", true, {false, false, false}, {0, 1, 1}, {0, 0.01, 0}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // All four nodes go back to the same start in each case, since the case before changed
        // nodes 1 and 3. Node 2 is never selected and serves as the control.
        for (int i = 1; i <= 4; ++i) {
            N(i).Dx = 0;
            N(i).Dy = 1;
            N(i).r = 1;
            N(i).DistorsioneX = 0;
            N(i).DistorsioneY = 0.01;
            N(i).DistorsioneR = 0;
        }
        Seleziona({1, 3}, 3);
        const int ridisegni = shell.ridisegni;
        test::MessaggiRegistrati msg;
        ApplicaVincoli(c.applica, c.spuntati, {0.002, -0.003, 0.5});
        EXPECT_TRUE(msg.registro.empty());
        for (int i : {1, 3}) {
            EXPECT_EQ((std::array<int, 3>{N(i).Dx, N(i).Dy, N(i).r}), c.codici) << "node " << i;
            EXPECT_EQ((std::array<double, 3>{N(i).DistorsioneX, N(i).DistorsioneY, N(i).DistorsioneR}), c.distorsioni)
                << "node " << i;
        }
        // Not selected: untouched.
        EXPECT_EQ((std::array<int, 3>{N(2).Dx, N(2).Dy, N(2).r}), (std::array<int, 3>{0, 1, 1}));
        EXPECT_EQ(N(2).DistorsioneY, 0.01);
        EXPECT_TRUE(NessunoSelezionato());
        EXPECT_FALSE(NodoCorrente());
        // One redraw for the whole call, not one for each node.
        EXPECT_EQ(shell.ridisegni, ridisegni + 1);
    }
}

// The force accessors read and write the case in Stato().iLoadCase. Case 1 gets distinct negative
// values first, so that switching back at the end shows whether work on case 2 reached them.
TEST_F(Attributi, ForcesGoIntoTheCurrentLoadCaseOnly) {
    Stato().iLoadCase = 1;
    N(1).Fx(-7);
    N(1).Fy(-8);
    N(1).M(-9);
    Stato().iLoadCase = 2;
    Seleziona({1, 2}, 2);
    ApplicaForze(true, {true, false, true}, {1000, 2000, 300});
    for (int i : {1, 2}) {
        EXPECT_EQ(N(i).Fx(), 1000.0);
        EXPECT_EQ(N(i).Fy(), 0.0);  // its box ignored: not ticked
        EXPECT_EQ(N(i).M(), 300.0);
    }
    // Delete writes 0 to the ticked components of case 2 only.
    N(2).Fy(55);
    Seleziona({2}, 2);
    ApplicaForze(false, {false, true, true}, {});
    EXPECT_EQ(N(2).Fx(), 1000.0);
    EXPECT_EQ(N(2).Fy(), 0.0);
    EXPECT_EQ(N(2).M(), 0.0);
    Stato().iLoadCase = 1;
    EXPECT_EQ(N(1).Fx(), -7.0);
    EXPECT_EQ(N(1).Fy(), -8.0);
    EXPECT_EQ(N(1).M(), -9.0);
    EXPECT_EQ(N(2).Fx(), 0.0);
}

// qEle 1 and 2 are the X load at the two ends, 3 and 4 the Y load. The first pair of arguments
// holds X and Y at the first end, the second pair at the other. With equal ends the second pair is
// ignored: -1000 goes to both 1 and 2, and -2000 is not used.
TEST_F(Attributi, SpanLoadsByDirectionWithEqualEnds) {
    struct Caso {
        const char* nome;
        bool applica;
        std::array<bool, 2> direzioni;
        bool uniforme;
        std::array<double, 4> atteso;  // qEle 1..4
    };
    const Caso casi[] = {
        {"equal ends", true, {true, true}, true, {-1000, -1000, -3000, -3000}},
        {"different ends", true, {true, true}, false, {-1000, -2000, -3000, -4000}},
        {"Dir Y cleared", true, {true, false}, true, {-1000, -1000, 9, 9}},
        {"delete X", false, {true, false}, false, {0, 0, 9, 9}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The 9 marks a direction left alone: it must still be 9 afterwards, while a deleted one
        // reads 0.
        for (int k = 1; k <= 4; ++k) E(3).qEle(k, 9);
        SelezionaElementi({3}, 3);
        ApplicaCaricoDistribuito(c.applica, c.direzioni, c.uniforme, {-1000, -3000}, {-2000, -4000});
        EXPECT_EQ((std::array<double, 4>{E(3).qEle(1), E(3).qEle(2), E(3).qEle(3), E(3).qEle(4)}), c.atteso);
        EXPECT_FALSE(E(3).Selezionato);
        EXPECT_FALSE(ElementoCorrente());
    }
}

TEST_F(Attributi, MassesAreAbsoluteAndThePickedNodeAlwaysGetsThem) {
    // The last click deselected node 2, which stays the picked node.
    Seleziona({1}, 2);
    // The sign is dropped, so -2 is stored as 2. Node 2 gets the masses although only node 1 is
    // marked.
    ApplicaMasse(true, {true, true}, {-2, 3});
    for (int i : {1, 2}) {
        EXPECT_EQ(N(i).MassX, 2.0);
        EXPECT_EQ(N(i).MassY, 3.0);
    }
    EXPECT_EQ(N(3).MassX, 0.0);
    EXPECT_TRUE(NessunoSelezionato());
    // With no node marked, the picked one alone is enough. Only Y is ticked, so MassX keeps its 2.
    Seleziona({}, 1);
    ApplicaMasse(false, {false, true}, {});
    EXPECT_EQ(N(1).MassX, 2.0);
    EXPECT_EQ(N(1).MassY, 0.0);
}

// Unlike masses, restraints and forces go by the marks alone. The pick still matters, because
// without one the call would stop with its message.
TEST_F(Attributi, ThePickedNodeUnselectedIsLeftByRestraintsAndForces) {
    Seleziona({1}, 2);
    ApplicaVincoli(true, {true, true, true}, {0, 0, 0});
    EXPECT_EQ(N(1).Dx, 1);
    EXPECT_EQ(N(2).Dx, 0);
    Seleziona({1}, 2);
    ApplicaForze(true, {true, true, true}, {5, 5, 5});
    EXPECT_EQ(N(2).Fx(), 0.0);
}

TEST_F(Attributi, TemperaturesOfTheCurrentLoadCase) {
    Stato().iLoadCase = 2;
    SelezionaElementi({2, 3}, 3);
    // With equal ends the first value goes to both, and 99 is ignored. 12.5 is exact in binary, so
    // the float compares equal to the double.
    ApplicaTemperatura(true, true, 12.5f, 99);
    EXPECT_EQ(E(3).Temperatura(1), 12.5);
    EXPECT_EQ(E(3).Temperatura(2), 12.5);  // the hidden second box ignored
    SelezionaElementi({3}, 3);
    ApplicaTemperatura(true, false, 10, -5);
    EXPECT_EQ(E(3).Temperatura(1), 10.0);
    EXPECT_EQ(E(3).Temperatura(2), -5.0);
    // Element 2 got 12.5 in the first step, so the zeros here come from Delete.
    SelezionaElementi({2}, 2);
    ApplicaTemperatura(false, false, 10, 20);
    EXPECT_EQ(E(2).Temperatura(1), 0.0);
    EXPECT_EQ(E(2).Temperatura(2), 0.0);
    Stato().iLoadCase = 1;
    EXPECT_EQ(E(3).Temperatura(1), 0.0);
}

// Values 1 to 3 belong to the start and 4 to 6 to the end, and only the chosen end is written.
// Fixed stores -1, released 0 and partial the typed spring, even when that is 0 or -4. Releasing
// the rotation at the end turns 7, 8, 9 into -1, -1, 0 and leaves the start as it was. Delete
// writes three -1 whatever the choices are.
TEST_F(Attributi, EndReleasesOfOneEnd) {
    const Svincolo F = Svincolo::Fisso, R = Svincolo::Rilascio, P = Svincolo::Parziale;
    struct Caso {
        const char* nome;
        bool cancella;
        int estremo;
        std::array<Svincolo, 3> scelte;
        std::array<double, 6> atteso;
    };
    // Before: start 0, 5e6, -1; end 7, 8, 9.
    const Caso casi[] = {
        {"end, rotation released", false, 1, {F, F, R}, {0, 5e6, -1, -1, -1, 0}},
        {"start, springs as typed", false, 0, {P, P, P}, {2e5, 0, -4, 7, 8, 9}},
        {"delete start", true, 0, {R, R, R}, {-1, -1, -1, 7, 8, 9}},
        {"delete end", true, 1, {R, R, R}, {0, 5e6, -1, -1, -1, -1}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        E(3).EndRel(Vettore<double>({0, 5e6, -1, 7, 8, 9}, 1));
        SelezionaElementi({3}, 3);
        test::MessaggiRegistrati msg;
        ApplicaSvincoli(c.cancella, c.estremo, c.scelte, {2e5, 0, -4});
        EXPECT_TRUE(msg.registro.empty());
        const std::array<double, 6>& atteso = c.atteso;
        const Vettore<double> rel = E(3).EndRel();
        // Vettore is read from 1 and std::array from 0, hence k - 1.
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(rel(k), atteso[static_cast<std::size_t>(k - 1)]) << "EndRel " << k;
        EXPECT_FALSE(E(3).Selezionato);
    }
}

// Apply skips each truss with its own message and still goes on to the beam in the same selection.
// The refused trusses are deselected as well. Delete makes no such distinction.
TEST_F(Attributi, TrussesRefuseReleasesOneMessageEachButDeleteResetsThem) {
    const auto rilascio = std::array<Svincolo, 3>{Svincolo::Fisso, Svincolo::Fisso, Svincolo::Rilascio};
    SelezionaElementi({1, 2, 3}, 3);
    {
        test::MessaggiRegistrati msg;
        ApplicaSvincoli(false, 1, rilascio, {});
        EXPECT_EQ(msg.Testi(), (QStringList{"End releases not allowed for Truss element N°1",
                                            "End releases not allowed for Truss element N°2"}));
        // The mask keeps the icon part of the style, so the buttons do not affect the comparison.
        for (const auto& m : msg.registro) EXPECT_EQ(m.stile & 0x70, vbInformation);
    }
    EXPECT_EQ(E(3).EndRel()(6), 0.0);
    EXPECT_EQ(E(1).EndRel()(6), -1.0);
    EXPECT_EQ(E(2).EndRel()(6), -1.0);
    EXPECT_TRUE(NessunoSelezionato());

    // Delete over the same selection: every chosen end rigid, no message.
    for (int i = 1; i <= 3; ++i) E(i).EndRel(Vettore<double>({0, 0, 0, 0, 0, 0}, 1));
    SelezionaElementi({1, 2, 3}, 1);
    test::MessaggiRegistrati msg;
    ApplicaSvincoli(true, 1, rilascio, {});
    EXPECT_TRUE(msg.registro.empty());
    for (int i = 1; i <= 3; ++i) {
        const auto rel = E(i).EndRel();
        EXPECT_EQ((std::array<double, 6>{rel(1), rel(2), rel(3), rel(4), rel(5), rel(6)}),
                  (std::array<double, 6>{0, 0, 0, -1, -1, -1}));
    }
}

// The element's type comes from its property, so a number that matches none cannot mark it as a
// truss. The release is written with no message.
TEST_F(Attributi, AnElementWithoutItsPropertyIsTakenAsABeam) {
    E(3).iProperty = 42;  // no such property
    SelezionaElementi({3}, 3);
    test::MessaggiRegistrati msg;
    ApplicaSvincoli(false, 0, {Svincolo::Rilascio, Svincolo::Fisso, Svincolo::Fisso}, {});
    EXPECT_TRUE(msg.registro.empty());
    EXPECT_EQ(E(3).EndRel()(1), 0.0);
}

// The sign decides, with no tolerance around zero: -1e-9 already counts as fixed, exactly 0 is
// released and a positive value is a spring.
TEST_F(Attributi, ReleaseChoiceFromAStoredValue) {
    EXPECT_EQ(SvincoloDaValore(-1), Svincolo::Fisso);
    EXPECT_EQ(SvincoloDaValore(-1e-9), Svincolo::Fisso);
    EXPECT_EQ(SvincoloDaValore(0), Svincolo::Rilascio);
    EXPECT_EQ(SvincoloDaValore(5e6), Svincolo::Parziale);
}

// Spaces around the number, a plus sign and leading zeros are accepted, so 0002147483647 is valid
// despite its 13 digits. One above the largest int gives an empty result rather than a wrapped
// number, as do zero, negatives, fractions, exponents and inner spaces.
TEST(AttributiNumeroProprieta, WholeNumbersFromOneToTheLargest32Bit) {
    const int massimo = std::numeric_limits<int>::max();
    const struct {
        const char* testo;
        std::optional<int> atteso;
    } casi[] = {
        {"3", 3},           {" 7 ", 7},          {"+12", 12},          {"007", 7},
        {"2147483647", massimo},                 {"0002147483647", massimo},
        {"2147483648", {}}, {"99999999999999999999", {}},                {"0", {}},
        {"-3", {}},         {"abc", {}},         {"3abc", {}},         {"2.5", {}},
        {"", {}},           {"1e3", {}},         {"4 5", {}},
    };
    for (const auto& c : casi) EXPECT_EQ(NumeroProprietaAttributi(QString::fromLatin1(c.testo)), c.atteso) << c.testo;
    EXPECT_TRUE(MessaggioProprietaNonValida().contains("2147483647"));
}

// Entries are sorted by property number and counted from 0, so with gaps the two differ: property
// 7 is entry 2. The properties made in SetUp are cleared first.
TEST_F(Attributi, PropertyListWithGapsMapsEntriesToNumbers) {
    ListaProperties().Clear();
    // Added out of order, with gaps.
    Property_(7)->NomeProp = QStringLiteral("Column");
    Property_(1)->NomeProp = QStringLiteral("Beam");
    Property_(2)->NomeProp = QStringLiteral("Brace");
    ListaProprietaAttributi lista;
    EXPECT_EQ(lista.Carica(), (QStringList{"1: Beam", "2: Brace", "7: Column"}));
    EXPECT_EQ(lista.Voci(), 3);
    const struct {
        int numero, indice;
    } coppie[] = {{1, 0}, {2, 1}, {7, 2}};
    for (const auto& c : coppie) {
        EXPECT_EQ(lista.Indice(c.numero), c.indice);
        EXPECT_EQ(lista.Numero(c.indice), c.numero);
    }
    for (int assente : {0, 3, 6, 8, -1}) EXPECT_EQ(lista.Indice(assente), -1) << assente;
    // An index outside the list gives 0, which cannot be mistaken for a property since numbers
    // start at 1.
    EXPECT_EQ(lista.Numero(3), 0);
    EXPECT_EQ(lista.Numero(-1), 0);
    // A number in the list is kept. Otherwise the largest one below it is taken, or the first
    // entry if none is below: 5 gives 2 although 7 is nearer, 100 gives 7 and -5 gives 1.
    const struct {
        int corrente, iniziale;
    } iniziali[] = {{7, 7}, {2, 2}, {0, 1}, {-5, 1}, {5, 2}, {100, 7}};
    for (const auto& c : iniziali) EXPECT_EQ(lista.NumeroIniziale(c.corrente), c.iniziale) << c.corrente;

    // The same list object is loaded again, so the old entries must go. With no properties the
    // initial number is 0.
    ListaProperties().Clear();
    EXPECT_TRUE(lista.Carica().isEmpty());
    EXPECT_EQ(lista.Indice(1), -1);
    EXPECT_EQ(lista.NumeroIniziale(1), 0);
}

TEST_F(Attributi, PropertyGivenToTheSelectionCreatesAMissingOne) {
    SelezionaElementi({1, 3}, 1);
    QList<int> aggiunte;
    // The callback only notes the number and creates nothing. It is called for both selected
    // elements, so 40000 appears twice. That number is above 32767, so it would not survive a
    // 16-bit integer.
    ApplicaProprieta(40000, [&](int n) { aggiunte << n; });
    EXPECT_EQ(E(1).iProperty, 40000);
    EXPECT_EQ(E(2).iProperty, 2);
    EXPECT_EQ(E(3).iProperty, 40000);
    EXPECT_EQ(aggiunte, (QList<int>{40000, 40000}));
    EXPECT_TRUE(NessunoSelezionato());
}

} // namespace
