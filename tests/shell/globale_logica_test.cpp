// The global settings window's plain logic: load cases edited on a working
// copy and applied on OK (deletions in any order, new cases, envelope rows,
// copies), the display units and the element groups.
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/Modello.h"
#include "shell/GlobaleLogica.h"

#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

#include <gtest/gtest.h>

// GoogleTest finds PrintTo through the namespace of the type printed, and QString lives in the
// global one. Hence its place outside the unnamed namespace below; inside it, failures would not
// show the text between quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace brumak;

namespace {

// Case k of the model as built: node 2 carries Fy = -1000 k N, the element a
// uniform -100 k N/m, accelerations (k, k/2) m/s², name "A" + k - 1.
struct CasoAtteso {
    QString nome;
    double fy, q, ax, ay;
};
CasoAtteso Originale(int k) {
    // For k = 3 this gives "C", Fy -3000, q -300 and accelerations 3 and 1.5. No two cases share a
    // value, so a load that ends up in the wrong case shows.
    return {QString(QChar(u'A' + k - 1)), -1000.0 * k, -100.0 * k, 1.0 * k, 0.5 * k};
}
// n is the number in the default name, not the position: after deletions "Load case 4" may well
// stand third.
CasoAtteso Vuoto(int n) { return {QStringLiteral("Load case ") + QString::number(n), 0, 0, 0, 0}; }

// Builds a model whose loads follow from the case number and checks the whole model against a list
// of expected cases. The tests in between work on a CasiDiLavoro, made after Costruisci because it
// starts from the model's cases.
class CasiCarico : public test::ModelloProva {
protected:
    // Two nodes, one element, nCasi cases with their own loads, and an
    // envelope of nInv rows (k, 10 k).
    void Costruisci(int nCasi, int nInv = 0) {
        Property_(1);
        Nodo_(0, 0);
        Nodo_(4, 0);
        Elemento_(1, 2);
        auto& s = Stato();
        // Starts from 2 because the model has its first case already.
        for (int k = 2; k <= nCasi; ++k) AggiungiLoadCase();
        // Names run from 0 to nCasi, with "None" at 0, while accelerations start at 1. Entry k is
        // case k in both.
        s.NomiLoadCases.ReDim(0, nCasi);
        s.NomiLoadCases(0) = QStringLiteral("None");
        s.AccLoadCases.ReDim(1, nCasi, 1, 2);
        for (int k = 1; k <= nCasi; ++k) {
            const CasoAtteso c = Originale(k);
            s.NomiLoadCases(k) = c.nome;
            s.AccLoadCases(k, 1) = c.ax;
            s.AccLoadCases(k, 2) = c.ay;
            ListaNodi()(2)->Carico(k).Fy = c.fy;
            ListaElementi()(1)->Carico(k); // created
            // qEle writes into the current load case, so iLoadCase has to be set before the two
            // calls. It goes back to 1 after the loop.
            s.iLoadCase = k;
            ListaElementi()(1)->qEle(3, c.q);
            ListaElementi()(1)->qEle(4, c.q);
        }
        s.iLoadCase = 1;
        s.nInviluppo = nInv;
        if (nInv) {
            s.FattoriInviluppo.ReDim(1, nInv + 2, 1, 2);  // allocated larger, as a file may leave it
            for (int k = 1; k <= nInv; ++k) {
                s.FattoriInviluppo(k, 1) = k;
                s.FattoriInviluppo(k, 2) = 10.0 * k;
            }
        }
    }

    static void Verifica(const std::vector<CasoAtteso>& attesi) {
        auto& s = Stato();
        const int n = static_cast<int>(attesi.size());
        // An ASSERT and not an EXPECT: with a different count the loop below would read cases the
        // model does not have.
        ASSERT_EQ(s.nLoadCases, n);
        EXPECT_EQ(s.NomiLoadCases(0), QStringLiteral("None"));
        EXPECT_EQ(s.NomiLoadCases.UBound(), n);
        // Every node and element must have lost or gained the same cases, the unloaded ones too,
        // or case numbers would mean different things in different objects.
        for (const auto& nodo : ListaNodi()) EXPECT_EQ(nodo->nCarichi(), n);
        for (const auto& el : ListaElementi()) EXPECT_EQ(el->nCarichi(), n);
        for (int k = 1; k <= n; ++k) {
            SCOPED_TRACE(k);
            const CasoAtteso& c = attesi[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(s.NomiLoadCases(k), c.nome);
            // Accelerations pass through single precision in the working copy, so they are
            // compared as floats. The forces do not, and are compared as doubles.
            EXPECT_FLOAT_EQ(s.AccLoadCases(k, 1), c.ax);
            EXPECT_FLOAT_EQ(s.AccLoadCases(k, 2), c.ay);
            EXPECT_DOUBLE_EQ(ListaNodi()(2)->Carico(k).Fy, c.fy);
            // Node 1 never gets a load, so a value here would mean that a load went to the wrong
            // node.
            EXPECT_DOUBLE_EQ(ListaNodi()(1)->Carico(k).Fy, 0.0);
            // Puts the current case back at the end of each round, so the check leaves the model
            // as it found it.
            GuardiaLoadCase g;
            s.iLoadCase = k;
            EXPECT_DOUBLE_EQ(ListaElementi()(1)->qEle(3), c.q);
            EXPECT_DOUBLE_EQ(ListaElementi()(1)->qEle(4), c.q);
        }
    }
};

TEST_F(CasiCarico, DeletionsInAnyOrderKeepEachCaseWithItsOwnLoads) {
    // Each step: 0 adds a case, k > 0 deletes the entry at position k.
    struct Caso {
        const char* nome;
        int nCasi;
        std::vector<int> passi;
        std::vector<CasoAtteso> attesi;
    };
    // A position refers to the list as it stands at that step. With {3, 3} on A B C D E, the first
    // deletion leaves A B D E and the second takes D, leaving A B E. With {2, 0, 1} on A B C D,
    // the list goes A C D, then A C D and Load case 4, then C D and Load case 4.
    const std::vector<Caso> casi = {
        {"C then D (now third)", 5, {3, 3}, {Originale(1), Originale(2), Originale(5)}},
        {"A then E (now fourth)", 5, {1, 4}, {Originale(2), Originale(3), Originale(4)}},
        {"two deleted, one added", 4, {2, 0, 1}, {Originale(3), Originale(4), Vuoto(4)}},
        {"the first of two", 2, {1}, {Originale(2)}},
        {"a new case deleted before a model case", 3, {0, 4, 1}, {Originale(2), Originale(3)}},
        {"the only model case after a new one", 1, {0, 1}, {Vuoto(2)}},
        {"new cases only", 2, {0, 0}, {Originale(1), Originale(2), Vuoto(3), Vuoto(4)}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The rows share one test and so one fixture; without the reset each model would be built
        // on top of the one before.
        Azzera();
        Costruisci(c.nCasi);
        CasiDiLavoro lavoro;
        for (int p : c.passi) {
            if (p == 0) lavoro.Nuovo();
            else lavoro.Cancella(p);
        }
        // Nothing reaches the model before OK.
        EXPECT_EQ(Stato().nLoadCases, c.nCasi);
        lavoro.Applica();
        Verifica(c.attesi);
        // Once applied, the deletions must be forgotten: kept, they would name cases that are
        // already gone.
        EXPECT_TRUE(lavoro.Cancellazioni().empty());
    }
}

TEST_F(CasiCarico, NewCaseAndTheOnlyCase) {
    Costruisci(3);
    CasiDiLavoro lavoro;
    EXPECT_EQ(lavoro.Nuovo(), 4);
    EXPECT_EQ(lavoro.Voce(4), QStringLiteral("4: Load case 4"));
    EXPECT_EQ(lavoro(4).accX, 0.0f);
    EXPECT_EQ(lavoro(4).accY, 0.0f);
    EXPECT_EQ(lavoro.Voci(), (QStringList{"1: A", "2: B", "3: C", "4: Load case 4"}));

    test::MessaggiRegistrati msg;
    EXPECT_FALSE(lavoro.ControllaCancellazione(0));
    // lavoro was never applied, so the model still has three cases and this second copy starts
    // from A, B and C. The first two deletions take A and B; the third is refused, since one case
    // must remain.
    CasiDiLavoro uno;
    uno.Cancella(1);
    uno.Cancella(1);
    uno.Cancella(1);
    ASSERT_EQ(uno.Count(), 1);
    EXPECT_FALSE(uno.ControllaCancellazione(1));
    EXPECT_EQ(msg.Testi(), (QStringList{"No load case selected", "Load case 1 must not be deleted"}));
    // The mask keeps the bits of the message box style that choose the icon, and leaves out those
    // for the buttons.
    EXPECT_EQ(msg.registro[1].stile & 0x70, vbCritical);
    EXPECT_EQ(uno.Voci(), QStringList{"1: C"});
}

TEST_F(CasiCarico, EnvelopeRowsFollowTheDeletedCase) {
    // Deleting case 2 of an envelope of 3 moves row 3 up; case 5 leaves it.
    Costruisci(5, 3);
    {
        CasiDiLavoro lavoro;
        // Case 5 lies beyond the three rows of the envelope, so the rows and their count stay as
        // they are.
        lavoro.Cancella(5);
        EXPECT_EQ(lavoro.nInviluppo(), 3);
        lavoro.Applica();
        EXPECT_EQ(Stato().nInviluppo, 3);
        EXPECT_EQ(Stato().FattoriInviluppo(3, 2), 30.0);
    }
    CasiDiLavoro lavoro;
    lavoro.Cancella(2);
    lavoro.Applica();
    auto& s = Stato();
    EXPECT_EQ(s.nInviluppo, 2);
    EXPECT_EQ(s.FattoriInviluppo(1, 1), 1.0);
    EXPECT_EQ(s.FattoriInviluppo(1, 2), 10.0);
    // Row 3 has moved up to row 2 with both its values, 3 and 30: the first column is carried
    // along and not numbered again.
    EXPECT_EQ(s.FattoriInviluppo(2, 1), 3.0);
    EXPECT_EQ(s.FattoriInviluppo(2, 2), 30.0);
    // The table keeps its size.
    EXPECT_EQ(s.FattoriInviluppo.UBound(1), 5);
}

TEST_F(CasiCarico, AccelerationsAreReadInTheRegionalFormatAsSinglePrecision) {
    Costruisci(2);
    // From here on the comma is the decimal sign, so "9,81" reads as 9.81 and is written back the
    // same way.
    SeparatoriProvvisori virgola(u',', u'.');
    CasiDiLavoro lavoro;
    lavoro.ImpostaAccelerazioni(2, QStringLiteral("9,81"), QStringLiteral("-0,5"));
    EXPECT_EQ(lavoro(2).accX, 9.81f);
    EXPECT_EQ(CasiDiLavoro::TestoAccelerazione(lavoro(2).accX), QStringLiteral("9,81"));
    EXPECT_EQ(CasiDiLavoro::TestoAccelerazione(lavoro(2).accY), QStringLiteral("-0,5"));
    // Not a number: the value the regional reader gives.
    lavoro.ImpostaAccelerazioni(1, QStringLiteral("abc"), QStringLiteral("2x"));
    lavoro.Applica();
    // The model holds the float widened to double, about 9.8100004, so a comparison with the
    // double 9.81 would fail. The value -0.5 below is exact in both and needs no cast.
    EXPECT_EQ(Stato().AccLoadCases(2, 1), static_cast<double>(9.81f));
    EXPECT_EQ(Stato().AccLoadCases(2, 2), -0.5);
    // "abc" has no leading number and gives 0; "2x" gives the 2 it starts with. Neither is
    // refused.
    EXPECT_EQ(Stato().AccLoadCases(1, 1), 0.0);
    EXPECT_EQ(Stato().AccLoadCases(1, 2), 2.0);
}

TEST_F(CasiCarico, NamesWithoutTextOrWithADoubleQuoteAreRefused) {
    Costruisci(2);
    CasiDiLavoro lavoro;
    test::MessaggiRegistrati msg;
    // A name of blanks counts as empty. A refusal shows a message and returns false, and the name
    // stays as it was.
    EXPECT_FALSE(lavoro.Rinomina(1, QStringLiteral("  ")));
    EXPECT_FALSE(lavoro.Rinomina(1, QStringLiteral("Dead \"G1\"")));
    EXPECT_EQ(msg.Testi().size(), 2);
    EXPECT_EQ(lavoro(1).nome, QStringLiteral("A"));
    EXPECT_TRUE(lavoro.Rinomina(1, QStringLiteral("Dead load")));
    lavoro.Applica();
    EXPECT_EQ(Stato().NomiLoadCases(1), QStringLiteral("Dead load"));
}

TEST_F(CasiCarico, CopyReachesTheCasesTheUserSeesAndRefusesOthers) {
    Costruisci(5);
    // The current case is set to something other than 1, so the check further down can tell
    // whether Copia puts it back.
    Stato().iLoadCase = 2;
    CasiDiLavoro lavoro;
    lavoro.Cancella(3);  // C: the list now reads A, B, D, E
    // Four entries are left after the deletion, so the new case takes position 5, the number the
    // messages below give.
    const int nuovo = lavoro.Nuovo();
    test::MessaggiRegistrati msg;
    // Entry 3 is D (model case 4); copied into entry 1, model case 1.
    EXPECT_TRUE(lavoro.Copia(3, 1));
    // The copy reaches the model at once, without Applica: case 1 now carries -4000, the load of
    // model case 4, and not the -3000 of the deleted case 3.
    EXPECT_DOUBLE_EQ(ListaNodi()(2)->Carico(1).Fy, Originale(4).fy);
    {
        GuardiaLoadCase g;
        Stato().iLoadCase = 1;
        EXPECT_DOUBLE_EQ(ListaElementi()(1)->qEle(3), Originale(4).q);
    }
    EXPECT_EQ(Stato().iLoadCase, 2);
    EXPECT_TRUE(msg.Testi().isEmpty());

    // Outside the list, or a case added here: refused, nothing touched.
    for (auto [da, a] : {std::pair{0, 2}, std::pair{7, 2}, std::pair{nuovo, 2}, std::pair{2, nuovo}}) {
        // Shows both positions in one number: 72 is a copy from 7 to 2.
        SCOPED_TRACE(da * 10 + a);
        EXPECT_FALSE(lavoro.Copia(da, a));
        EXPECT_DOUBLE_EQ(ListaNodi()(2)->Carico(2).Fy, Originale(2).fy);
    }
    // The last two messages are alike although the new case is first the source and then the
    // target, so both ends are checked.
    EXPECT_EQ(msg.Testi(), (QStringList{"Load case 0 does not exist!", "Load case 7 does not exist!",
                                        "Load case 5 is new: press OK to create it before copying loads",
                                        "Load case 5 is new: press OK to create it before copying loads"}));
}

// ---- units

TEST(UnitaGlobali, OptionsFollowTheUnitNamesAndOKWritesThem) {
    // frame picks the quantity, nome is the unit's name and indice the option it should tick. A
    // name that matches no option, such as "km" or an empty one, gives the last, 2.
    const struct {
        int frame;
        const char* nome;
        int indice;
    } casi[] = {{0, "m", 0}, {0, "cm", 1}, {0, "mm", 2}, {0, "km", 2}, {1, "Pa", 0}, {1, "MPa", 1},
                {1, "kPa", 2}, {2, "t", 1},  {3, "kN", 1}, {3, "MN", 2}, {4, "mm", 2}, {4, "", 2}};
    for (const auto& c : casi) EXPECT_EQ(IndiceOpzioneUnita(c.frame, QString::fromLatin1(c.nome)), c.indice) << c.nome;

    // The units are global, so the test sets the defaults before it reads them and puts them back
    // at its end.
    UnitaDefault();
    SceltaUnita s = SceltaDaUnitaCorrenti();
    EXPECT_EQ(s.indice, (std::array<int, 5>{0, 1, 1, 1, 1}));
    EXPECT_FALSE(s.noUnits);
    s.indice = {1, 2, 0, 1, 2};
    ApplicaUnita(s);
    // Each index picks a unit for its own quantity: 1 is cm, 2 is kPa, 0 is kg, 1 is kN, 2 is mm.
    // The vector counts from 1, the array of choices from 0.
    EXPECT_EQ(UnitaCorrenti(), (Vettore<QString>({"cm", "kPa", "kg", "kN", "mm"}, 1)));
    EXPECT_DOUBLE_EQ(LunghezzaVisualizzata(2.5), 250.0);

    // No Units: the SI options, the names kept.
    s.noUnits = true;
    ApplicaUnita(s);
    EXPECT_TRUE(NoUnits());
    EXPECT_EQ(UnitaCorrenti()(1), QStringLiteral("cm"));
    // While No Units holds, the choice reads 0 for all five quantities, though the stored name for
    // lengths is still "cm".
    const SceltaUnita n = SceltaDaUnitaCorrenti();
    EXPECT_TRUE(n.noUnits);
    EXPECT_EQ(n.indice, (std::array<int, 5>{0, 0, 0, 0, 0}));
    UnitaDefault();
}

// ---- groups

class GruppiGlobali : public test::ModelloProva {};

TEST_F(GruppiGlobali, NewNamesRenameAndDelete) {
    ASSERT_FALSE(Gruppi());
    EXPECT_EQ(NomeNuovoGruppo(), QStringLiteral("Group 1"));
    // There were no groups before: asking for a name was enough to create the collection, with
    // "All elements" as its first group.
    ASSERT_TRUE(Gruppi());
    EXPECT_EQ(Gruppi()->Item(1)->Nome, QStringLiteral("All elements"));
    EXPECT_TRUE(Gruppi()->Item(1)->Checked);
    // The value returned is the position in the collection, one more than the number in the name,
    // because "All elements" takes the first place.
    EXPECT_EQ(NuovoGruppo(), 2);
    EXPECT_EQ(NuovoGruppo(), 3);
    EXPECT_EQ(Gruppi()->Item(3)->Nome, QStringLiteral("Group 2"));
    EXPECT_TRUE(Gruppi()->Item(3)->Checked);
    EliminaGruppo(2);
    EXPECT_EQ(NomeNuovoGruppo(), QStringLiteral("Group 2"));
    EliminaGruppo(1);  // group 1 stays
    EXPECT_EQ(Gruppi()->Count(), 2);

    test::MessaggiRegistrati msg;
    // A name already taken, an empty one and one with a double quote are refused in turn, each
    // with its message, and the group keeps its name.
    EXPECT_FALSE(RinominaGruppo(2, QStringLiteral("All elements")));
    EXPECT_FALSE(RinominaGruppo(2, QString()));
    EXPECT_FALSE(RinominaGruppo(2, QStringLiteral("Beams \"1\"")));
    EXPECT_EQ(msg.Testi().size(), 3);
    EXPECT_EQ(msg.Testi().front(), QStringLiteral("A group named 'All elements' already exists"));
    EXPECT_EQ(Gruppi()->Item(2)->Nome, QStringLiteral("Group 2"));
    EXPECT_TRUE(RinominaGruppo(2, QStringLiteral("Columns")));
    EXPECT_TRUE(RinominaGruppo(2, QStringLiteral("Columns")));  // its own name again
    EXPECT_EQ(Gruppi()->Item(2)->Nome, QStringLiteral("Columns"));
}

TEST_F(GruppiGlobali, AssignTakesTheSelectedElementsOrSaysNoneWasPicked) {
    Property_(1);
    for (int i = 0; i < 4; ++i) Nodo_(i, 0);
    for (int i = 1; i <= 3; ++i) Elemento_(i, i + 1);
    InizializzaGruppi();
    const int g = NuovoGruppo();
    // Element 1 is put in beforehand to tell two things apart: a refused assignment must leave it
    // there, and a successful one must replace it, giving {2, 3} and not {1, 2, 3}.
    Gruppi()->Item(g)->ElementiInclusi.Add(1);

    test::MessaggiRegistrati msg;
    EXPECT_FALSE(AssegnaGruppo(g));
    EXPECT_EQ(msg.Testi(), QStringList{"No Elements Selected"});
    EXPECT_EQ(Gruppi()->Item(g)->ElementiInclusi.Count(), 1);

    ListaElementi()(2)->Selezionato = true;
    ListaElementi()(3)->Selezionato = true;
    // A current element is set as well, because a successful assignment has to clear it together
    // with the selection.
    ElementoCorrente() = ListaElementi()(3);
    EXPECT_TRUE(AssegnaGruppo(g));
    EXPECT_EQ(Gruppi()->Item(g)->ElementiInclusi, (Collezione<int>{2, 3}));
    for (const auto& e : ListaElementi()) EXPECT_FALSE(e->Selezionato);
    EXPECT_FALSE(ElementoCorrente());
}

} // namespace
