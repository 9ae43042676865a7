// Elements and the element collection: geometry, freedom numbers, set-up
// failures, records, loads per load case, search, deletion, purge, the
// property check; element groups and their records.

#include "ModelloProva.h"
#include "MessaggiRegistrati.h"

#include <cmath>

using namespace brumak;
using brumak::test::MessaggiRegistrati;
using brumak::test::ModelloProva;

namespace {

// Nothing is added to the base fixture: the tests build their own models. Nodes and elements are
// numbered from 1 in the order they are added, properties by the number passed.
class Elementi_ : public ModelloProva {};

// ---- geometry

TEST_F(Elementi_, LengthAndDirectionCosines) {
    struct Caso {
        double x1, y1, x2, y2, L, c, s;
    };
    const Caso casi[] = {
        {0, 0, 3, 4, 5, 0.6, 0.8},   // 3-4-5 triangle
        {2, 0, 0, 0, 2, -1, 0},      // pointing to -x
        {1, 1, 1, -2, 3, 0, -1},     // pointing down
        {0, 0, -1, 1, std::sqrt(2.0), -1 / std::sqrt(2.0), 1 / std::sqrt(2.0)},
    };
    for (const auto& c : casi) {
        Azzera();
        Nodo_(c.x1, c.y1);
        Nodo_(c.x2, c.y2);
        auto e = Elemento_(1, 2);
        // Length and cosines are measured from the start node to the end node. From (2,0) to (0,0)
        // the length is 2 and the cosine -1; swapping the ends would change the sign and not the
        // length.
        e->LuceSub();
        EXPECT_DOUBLE_EQ(e->Luce, c.L);
        EXPECT_NEAR(e->CosBeam, c.c, 1e-15);
        EXPECT_NEAR(e->SinBeam, c.s, 1e-15);
    }
}

TEST_F(Elementi_, TransformTurnsLocalXIntoTheElementDirection) {
    // Start at x = 2 and end at x = 0 turn the element by 180 degrees: cosine -1, sine 0.
    Nodo_(2, 0);
    Nodo_(0, 0);
    auto e = Elemento_(1, 2);
    e->LuceSub();
    Matrice<double> T;
    e->MatTrasform(T);
    // Local x at both ends becomes global -x; local y becomes global -y; rotations stay.
    for (int b : {0, 3}) {
        // b is the offset of an end's 3 by 3 block: 0 gives rows and columns 1 to 3 for the start
        // node, 3 gives 4 to 6 for the end node.
        EXPECT_EQ(T(b + 1, b + 1), -1);
        EXPECT_EQ(T(b + 2, b + 1), 0);
        EXPECT_EQ(T(b + 2, b + 2), -1);
        EXPECT_EQ(T(b + 3, b + 3), 1);
    }
    // Turning the axes must not mix the two ends, so the blocks off the diagonal stay at zero. One
    // entry of each is looked at.
    EXPECT_EQ(T(1, 4), 0);
    EXPECT_EQ(T(4, 1), 0);
}

TEST_F(Elementi_, FreedomNumbersFollowTheEndNodes) {
    struct Caso {
        int i, j;
        std::vector<int> ncode;
    };
    // Node n owns the freedoms 3n-2, 3n-1 and 3n: node 4 has 10, 11, 12 and node 2 has 4, 5, 6.
    // The start node comes first even when its number is the larger, so the vector is not sorted.
    const Caso casi[] = {{1, 2, {1, 2, 3, 4, 5, 6}}, {4, 2, {10, 11, 12, 4, 5, 6}}};
    for (const auto& c : casi) {
        // The element stands outside the collection and gets nothing but its two node numbers,
        // which is all this vector may depend on.
        Elemento e;
        e.iStart = c.i;
        e.iEnd = c.j;
        Vettore<int> NCODE;
        e.VettorePosizionamento(NCODE);
        EXPECT_EQ(NCODE.Std(), c.ncode);
        EXPECT_EQ(NCODE.LBound(), 1);
    }
}

// ---- set-up

TEST_F(Elementi_, SetUpComputesStiffnessesAndMarksBeamNodes) {
    auto p = Property_(1);
    p->E = 2e11;
    p->Jota = 1e-5;
    p->Area = 0.01;
    auto t = Property_(2);
    // Type 1 makes the property a truss. Its element shares node 2 with the beam and has node 3 to
    // itself, so node 3 shows what a truss does to its nodes.
    t->tipo = 1;
    t->E = 1e10;
    t->Jota = 1;
    t->Area = 1;
    Nodo_(0, 0);
    Nodo_(3, 4);
    Nodo_(6, 0);
    auto beam = Elemento_(1, 2, 1);
    auto truss = Elemento_(2, 3, 2);
    // Nodes are set up before elements, because the element step is the one expected to leave its
    // mark on the end nodes.
    ListaNodi().InizializzaNodi();
    ListaElementi().InizializzaElementi();
    // EJ is 2e11 * 1e-5 = 2e6 and EA is 2e11 * 0.01 = 2e9. The truss runs from (3,4) to (6,0),
    // again a length of 5.
    EXPECT_DOUBLE_EQ(beam->EJ, 2e6);
    EXPECT_DOUBLE_EQ(beam->EA, 2e9);
    EXPECT_DOUBLE_EQ(truss->Luce, 5);
    EXPECT_TRUE(ListaNodi().Item(1)->AlmenoUnBeam);
    EXPECT_TRUE(ListaNodi().Item(2)->AlmenoUnBeam);
    EXPECT_FALSE(ListaNodi().Item(3)->AlmenoUnBeam) << "a truss marks nothing";
    EXPECT_EQ(Stato().iLoadCase, 1);
}

TEST_F(Elementi_, SetUpFailuresNameTheElementAndTheZeroValues) {
    struct Caso {
        const char* nome;
        double E, J, A;
        bool coincidenti;
        bool proprieta;
        const char* messaggio; // nullptr: no failure
    };
    // The texts are compared whole, blank lines included: with J alone at zero an empty line
    // stands before "J=0", while with E, J and Area at zero the lines follow one another without a
    // gap.
    const Caso casi[] = {
        {"coincident ends", 2e11, 1e-5, 0.01, true, true, "Error in element 1 (property 1)\r\nLength=0"},
        {"coincident ends, zero values", 0, 0, 0, true, true, "Error in element 1 (property 1)\r\nE=0\r\nJ=0\r\nArea=0\r\nLength=0"},
        {"only J zero", 2e11, 0, 0.01, true, true, "Error in element 1 (property 1)\r\n\r\nJ=0\r\nLength=0"},
        {"zero values that fail no step", 0, 0, 0, false, true, nullptr},
        {"no such property", 0, 0, 0, false, false, "Error in element 1 (property 1)\r\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Azzera();
        if (c.proprieta) {
            auto p = Property_(1);
            p->E = c.E;
            p->Jota = c.J;
            p->Area = c.A;
        }
        Nodo_(0, 0);
        Nodo_(c.coincidenti ? 0 : 1, 0);
        auto e = Elemento_(1, 2);
        MessaggiRegistrati msg;
        if (!c.messaggio) {
            // Over a length of 1 the zero E, J and Area raise nothing. They are named just in the
            // message of a set-up that fails for another reason, such as coincident ends.
            EXPECT_NO_THROW(e->InizializzaEl());
            EXPECT_TRUE(msg.registro.empty());
            continue;
        }
        try {
            e->InizializzaEl();
            // Reached if the set-up returns normally. Without this line a missing error would be
            // noticed only through the message count below.
            ADD_FAILURE() << "no error";
        } catch (const ErroreNumerato& err) {
            // A failure is told in two ways, a recorded message and a thrown numbered error.
            // Callers rely on both, so both are checked.
            EXPECT_EQ(err.Numero(), 10000);
        }
        ASSERT_EQ(msg.registro.size(), 1u);
        EXPECT_EQ(msg.registro[0].testo, c.messaggio);
    }
}

// ---- data accessors

TEST_F(Elementi_, EndReleasesAreCopiedInAndOut) {
    Elemento e;
    auto rel = e.EndRel();
    // Six values, three for each end. -1 is the default and means a rigid connection; 0 at
    // position 3 releases the third freedom of the start node.
    EXPECT_EQ(rel.Std(), std::vector<double>(6, -1));
    rel(3) = 0;
    EXPECT_EQ(e.EndRel()(3), -1) << "a copy";
    e.EndRel(rel);
    EXPECT_EQ(e.EndRel()(3), 0);
    // The flag is brought up to date by this call, made after the releases have been stored.
    e.SvincoliControlla();
    EXPECT_TRUE(e.SvincoliPresenti);
}

TEST_F(Elementi_, SpanLoadsFollowTheLoadCasesThroughAddDeleteAndCopy) {
    Nodo_(0, 0);
    Nodo_(1, 0);
    auto e = Elemento_(1, 2);
    // With two arguments these accessors write, with one they read. The load case is not passed:
    // it is the one in Stato().iLoadCase, so that must be set first.
    e->qEle(3, -10);
    e->Temperatura(1, 15);
    AggiungiLoadCase();
    Stato().iLoadCase = 2;
    EXPECT_EQ(e->qEle(3), 0) << "a case never touched reads 0";
    EXPECT_EQ(e->Temperatura(1), 0);
    e->qEle(4, -20);
    e->Temperatura(2, 5);
    // A case holds four span loads and two temperatures, counted from 1; the next index up is
    // refused.
    EXPECT_THROW(e->qEle(5), IndiceFuoriLimiti);
    EXPECT_THROW(e->Temperatura(3), IndiceFuoriLimiti);

    // Copy case 1 into case 2: loads follow, case 2 keeps its temperatures.
    ListaElementi().CopiaLoadCase(1, 2);
    // The copy must leave the case in force as it was, whatever it does to reach the other one.
    EXPECT_EQ(Stato().iLoadCase, 2);
    EXPECT_EQ(e->qEle(3), -10);
    // The -20 set in case 2 is gone: the copy replaces the four span loads as a whole and does not
    // add to them or skip zeros.
    EXPECT_EQ(e->qEle(4), 0);
    EXPECT_EQ(e->Temperatura(1), 0);
    EXPECT_EQ(e->Temperatura(2), 5);

    // Delete case 1: case 2 moves down.
    ListaElementi().AggiornaLoadCases(2, 1);
    // The collection is told the old count, 2, and the case to drop, 1. The count and the case in
    // force are then lowered here, by the caller.
    Stato().nLoadCases = 1;
    Stato().iLoadCase = 1;
    // The 5 belonged to case 2, while the old case 1 held 0 in this place, so reading it under
    // case 1 proves that the right case was dropped.
    EXPECT_EQ(e->Temperatura(2), 5);
    EXPECT_EQ(e->nCarichi(), 1);
}

// ---- records

TEST_F(Elementi_, ANewElementWritesRigidEndsAndZeroLoads) {
    AggiungiLoadCase();
    Nodo_(0, 0);
    Nodo_(1, 0);
    auto e = Elemento_(1, 2, 3);
    // The first line holds element number, start node, end node, property, kStart and kEnd, the
    // second the six releases. Two lines follow for each load case, four span loads and then two
    // temperatures; with two cases the record has six lines.
    const QByteArray dati = Scritto([](FileDati& f) { ListaElementi().LeggeScriveDatiNew(f, "S", 1); });
    EXPECT_EQ(dati, QByteArray("1,1,2,3,0,0\r\n-1,-1,-1,-1,-1,-1\r\n0,0,0,0\r\n0,0\r\n0,0,0,0\r\n0,0\r\n"));
}

TEST_F(Elementi_, RecordsRoundTripAndReadingReplacesTheLoads) {
    // The version decides what the reader expects. This one has the temperature lines, which files
    // before 1.4 lack.
    Stato().VersioneFileModello = "3.3";
    AggiungiLoadCase();
    auto e = std::make_shared<Elemento>();
    e->iElemento = 1;
    e->iStart = 4;
    e->iEnd = 2;
    e->iProperty = 7;
    // The two stiffnesses also test the number format: 0.5 is written as .5 and 2.5e6 in full as
    // 2500000, without an exponent.
    e->kStart = 0.5;
    e->kEnd = 2.5e6;
    e->EndRel(Vettore<double>{-1, -1, 0, -1, 1.5e7, -1});
    // Loads go into case 2 alone, so the record must still carry the zero lines of case 1 to keep
    // the cases in their places.
    Stato().iLoadCase = 2;
    e->qEle(1, 1);
    e->qEle(2, 2);
    e->qEle(3, -3000);
    e->qEle(4, -4500);
    e->Temperatura(1, 20);
    e->Temperatura(2, -10);
    const QByteArray dati = Scritto([&](FileDati& f) { e->LeggeScriveDatiNew(f, "S"); });
    EXPECT_EQ(dati, QByteArray("1,4,2,7,.5,2500000\r\n-1,-1,0,-1,15000000,-1\r\n0,0,0,0\r\n0,0\r\n"
                               "1,2,-3000,-4500\r\n20,-10\r\n"));

    // An element holding other loads reads the record: its loads are replaced.
    Elemento l;
    Stato().iLoadCase = 1;
    // This 99 in case 1 must give way to the 0 of the record. A reader that skipped zeros would
    // leave it standing.
    l.qEle(3, 99);
    Letto(dati, [&](FileDati& f) { l.LeggeScriveDatiNew(f, "L"); });
    EXPECT_EQ(l.iStart, 4);
    EXPECT_EQ(l.iEnd, 2);
    EXPECT_EQ(l.iProperty, 7);
    EXPECT_EQ(l.kEnd, 2.5e6);
    EXPECT_EQ(l.EndRel(), e->EndRel());
    EXPECT_EQ(l.qEle(3), 0);
    Stato().iLoadCase = 2;
    EXPECT_EQ(l.qEle(4), -4500);
    EXPECT_EQ(l.Temperatura(2), -10);
}

TEST_F(Elementi_, FilesBefore14HoldNoTemperatures) {
    Stato().VersioneFileModello = "1.3";
    Elemento l;
    // The 7 must not survive: reading replaces the loads of the element even though this record
    // has no temperature to put in its place.
    l.Temperatura(1, 7);
    Letto("1,1,2,1,0,0\r\n-1,-1,-1,-1,-1,-1\r\n0,0,-5,-5\r\n",
          [&](FileDati& f) { l.LeggeScriveDatiNew(f, "L"); });
    EXPECT_EQ(l.qEle(3), -5);
    EXPECT_EQ(l.Temperatura(1), 0) << "a newly created load keeps zero temperatures";
}

// ---- storage of the span loads: an element keeps a block of them only
// once some case holds a non-zero value

namespace {
// Two elements' records of two load cases, the second element's span loads given.
QByteArray DueCasi(const char* caso1, const char* caso2) {
    // The head is fixed: element 1 from node 1 to node 2, property 1, rigid ends. Both arguments
    // must bring the two complete lines of a case, line ends included, as kZero does.
    return QByteArray("1,1,2,1,0,0\r\n-1,-1,-1,-1,-1,-1\r\n") + caso1 + caso2;
}
const char* const kZero = "0,0,0,0\r\n0,0\r\n";
} // namespace

TEST_F(Elementi_, AnUnloadedElementReadsZerosAndWritesZeroRecordsWithoutABlock) {
    AggiungiLoadCase();
    Nodo_(0, 0);
    Nodo_(1, 0);
    auto e = Elemento_(1, 2);
    EXPECT_FALSE(e->CarichiPresenti());
    // The number of cases is known without a block: it follows the model, not the stored loads.
    EXPECT_EQ(e->nCarichi(), 2);
    for (int k = 1; k <= 2; ++k) {
        Stato().iLoadCase = k;
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(e->qEle(i), 0);
        EXPECT_EQ(e->Temperatura(1), 0);
        // Reading through CaricoLettura must serve zeros for an element without a block and must
        // not create one.
        EXPECT_EQ(e->CaricoLettura(k).ReazioniIncastro(3), 0);
        // Zeros written where nothing is held, a temperature too small for single precision.
        e->qEle(3, 0.0);
        e->Temperatura(2, 1e-50);
    }
    EXPECT_FALSE(e->CarichiPresenti());

    // Outside the cases or the components: the errors of an element with a block, and still none.
    Stato().iLoadCase = 3;
    EXPECT_THROW(e->qEle(1), IndiceFuoriLimiti);
    EXPECT_THROW(e->qEle(1, 5.0), IndiceFuoriLimiti);
    EXPECT_THROW(e->Carico(3), IndiceFuoriLimiti);
    EXPECT_THROW(e->CaricoLettura(0), IndiceFuoriLimiti);
    Stato().iLoadCase = 1;
    // The index is checked even when the value is zero. Skipping zeros before the check would let
    // a wrong component pass unnoticed on an unloaded element.
    EXPECT_THROW(e->qEle(5, 0.0), IndiceFuoriLimiti);
    // Here the value is not zero, so the error has to come before a block is made; the check below
    // would find one left behind.
    EXPECT_THROW(e->Temperatura(3, 1.0), IndiceFuoriLimiti);
    EXPECT_FALSE(e->CarichiPresenti());

    const QByteArray dati = Scritto([&](FileDati& f) { e->LeggeScriveDatiNew(f, "S"); });
    EXPECT_EQ(dati, DueCasi(kZero, kZero));
    EXPECT_FALSE(e->CarichiPresenti()) << "writing only reads the loads";

    Elemento l;
    Letto(dati, [&](FileDati& f) { l.LeggeScriveDatiNew(f, "L"); });
    EXPECT_FALSE(l.CarichiPresenti());
    EXPECT_EQ(l.nCarichi(), 2);
    // Reading and writing again gives the same bytes, so an unloaded element passes through a file
    // unchanged and still without a block.
    EXPECT_EQ(Scritto([&](FileDati& f) { l.LeggeScriveDatiNew(f, "S"); }), dati);
}

TEST_F(Elementi_, RecordsMakeABlockOnlyForANonZeroValueAndWriteBackTheSameBytes) {
    Stato().VersioneFileModello = "3.3";
    AggiungiLoadCase();
    struct Caso {
        const char* nome;
        QByteArray dati;
        bool blocco;
        QByteArray scritti; // what writing gives back: the same bytes unless given
    };
    // Loads and temperatures both count towards the block, in whichever case they stand. A
    // negative zero counts as zero: it makes no block and comes back as a plain 0.
    const Caso casi[] = {
        {"all zero", DueCasi(kZero, kZero), false, {}},
        {"a load in the second case", DueCasi(kZero, "0,0,-5,0\r\n0,0\r\n"), true, {}},
        {"a temperature only", DueCasi("0,0,0,0\r\n0,3\r\n", kZero), true, {}},
        {"a negative zero", DueCasi(kZero, "-0,0,0,-0\r\n0,-0\r\n"), false, DueCasi(kZero, kZero)},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // A loaded element reads the records: its old loads go.
        Elemento l;
        Stato().iLoadCase = 1;
        // The 7 gives the element a block before reading. In the all-zero case that block has to
        // go, not just its values.
        l.qEle(1, 7);
        Letto(c.dati, [&](FileDati& f) { l.LeggeScriveDatiNew(f, "L"); });
        EXPECT_EQ(l.CarichiPresenti(), c.blocco);
        EXPECT_EQ(l.qEle(1), 0);
        EXPECT_EQ(Scritto([&](FileDati& f) { l.LeggeScriveDatiNew(f, "S"); }), c.scritti.isEmpty() ? c.dati : c.scritti);
    }
    Elemento l;
    Letto(casi[1].dati, [&](FileDati& f) { l.LeggeScriveDatiNew(f, "L"); });
    Stato().iLoadCase = 2;
    EXPECT_EQ(l.qEle(3), -5);

    // A load set and zeroed again keeps its block but writes what a never-loaded element writes.
    Elemento z;
    // These four fields match the head written by DueCasi, so that the comparison below can differ
    // in the loads alone.
    z.iStart = 1;
    z.iEnd = 2;
    z.iProperty = 1;
    z.iElemento = 1;
    z.qEle(3, -10);
    z.Temperatura(1, 4);
    // Without a block at this point the rest would test nothing new, hence the assertion that
    // stops the test.
    ASSERT_TRUE(z.CarichiPresenti());
    z.qEle(3, 0);
    z.Temperatura(1, 0);
    EXPECT_EQ(Scritto([&](FileDati& f) { z.LeggeScriveDatiNew(f, "S"); }), casi[0].dati);
}

TEST_F(Elementi_, LoadCaseRemovalAndCopyMoveTheLoadsOfLoadedElementsOnly) {
    AggiungiLoadCase();
    AggiungiLoadCase();
    Nodo_(0, 0);
    Nodo_(1, 0);
    auto a = Elemento_(1, 2);
    auto b = Elemento_(2, 1);
    // Reads one case as six values, the four span loads and then the two temperatures, so that a
    // case can be compared whole.
    auto carico = [](const ElementoPtr& e, int k) {
        GuardiaLoadCase g;
        Stato().iLoadCase = k;
        return std::vector<double>{e->qEle(1), e->qEle(2), e->qEle(3), e->qEle(4), e->Temperatura(1),
                                   e->Temperatura(2)};
    };
    Stato().iLoadCase = 1;
    // a is loaded in cases 1 and 3 with different values and case 2 stays empty; b gets nothing
    // and must stay without a block through the steps below.
    a->qEle(3, -1);
    Stato().iLoadCase = 3;
    a->qEle(4, -3);
    a->Temperatura(2, 6);

    // Case 2 goes: case 3 moves down.
    ListaElementi().AggiornaLoadCases(3, 2);
    // The model's count is lowered after the call, which was given the old count of 3.
    Stato().nLoadCases = 2;
    EXPECT_EQ(carico(a, 1), (std::vector<double>{0, 0, -1, 0, 0, 0}));
    // These are the values of the former case 3, span load and temperature together: a removal
    // moves the whole case, while the copy below leaves temperatures out.
    EXPECT_EQ(carico(a, 2), (std::vector<double>{0, 0, 0, -3, 0, 6}));
    EXPECT_EQ(a->nCarichi(), 2);
    EXPECT_EQ(b->nCarichi(), 2);
    EXPECT_FALSE(b->CarichiPresenti());

    // Copying case 2 into case 1 copies the loads (not the temperatures).
    ListaElementi().CopiaLoadCase(2, 1);
    // The -1 of case 1 is overwritten by the 0 of case 2, and the temperature 6 does not come
    // along.
    EXPECT_EQ(carico(a, 1), (std::vector<double>{0, 0, 0, -3, 0, 0}));
    EXPECT_FALSE(b->CarichiPresenti());

    // A new case is empty for both.
    Stato().nLoadCases = 3;
    // For a new case the order is the reverse of a removal: the count is raised first, then the
    // collection is called with the new count and no case to drop.
    ListaElementi().AggiornaLoadCases(3);
    EXPECT_EQ(carico(a, 3), std::vector<double>(6, 0));
    EXPECT_EQ(carico(b, 3), std::vector<double>(6, 0));
    EXPECT_EQ(b->nCarichi(), 3);
    EXPECT_FALSE(b->CarichiPresenti());
    EXPECT_EQ(Scritto([&](FileDati& f) { b->LeggeScriveDatiNew(f, "S"); }),
              QByteArray("2,2,1,1,0,0\r\n-1,-1,-1,-1,-1,-1\r\n") + kZero + kZero + kZero);

    // Down to one case: the first two go.
    ListaElementi().AggiornaLoadCases(3, 1);
    // The first removal turned cases 2 and 3 into 1 and 2, so the second one names case 1 again,
    // now out of 2. What is left is the case added last, which is empty.
    ListaElementi().AggiornaLoadCases(2, 1);
    Stato().nLoadCases = 1;
    EXPECT_EQ(carico(a, 1), std::vector<double>(6, 0));
    EXPECT_EQ(a->nCarichi(), 1);
    EXPECT_EQ(b->nCarichi(), 1);
    EXPECT_FALSE(b->CarichiPresenti());
}

TEST_F(Elementi_, SetUpKeepsLoadValuesOnlyWhereTheCaseAccelerationLoadsTheMass) {
    // A horizontal fixed-fixed member of 4 m whose mass per metre is 7850 * 0.01.
    const double L = 4, mu = 7850 * 0.01, g = -9.81;
    // The set-up needs a sound property, and the density is what turns an acceleration into a
    // load: 7850 * 0.01 = 78.5 for each metre.
    auto p = Property_(1);
    p->E = 210e9;
    p->Area = 0.01;
    p->Jota = 1e-4;
    p->Density = 7850;
    p->Altezze.Add(0.15);
    p->Altezze.Add(-0.15);
    p->nAltezze = 2;
    AggiungiLoadCase();
    Stato().AccLoadCases.ReDim(1, 2, 1, 2);
    // One entry differs from zero, so case 2 has an acceleration and case 1 has none.
    Stato().AccLoadCases(2, 2) = g;
    Nodo_(0, 0);
    Nodo_(L, 0);
    auto e = Elemento_(1, 2);
    // The external solver comes first on purpose. The same element is set up twice, and a block
    // made by the internal pass could still be there if the order were turned round.
    for (bool interno : {false, true}) {
        SCOPED_TRACE(interno ? "internal solver" : "external solver");
        Stato().SolutoreInterno = interno;
        e->InizializzaEl();
        EXPECT_EQ(e->CarichiPresenti(), interno);
    }
    const double w = mu * g;
    // w is 78.5 * -9.81 = -770.085, downwards. The end forces are -w * 4 / 2 = 1540.17 upwards at
    // both ends, and the end moments are 770.085 * 16 / 12 = 1026.78 with opposite signs.
    const auto& R = e->CaricoLettura(2).ReazioniIncastro;
    EXPECT_NEAR(R(2), -w * L / 2, 1e-9);
    EXPECT_NEAR(R(3), -w * L * L / 12, 1e-9);
    EXPECT_NEAR(R(5), -w * L / 2, 1e-9);
    EXPECT_NEAR(R(6), w * L * L / 12, 1e-9);
    // Case 1 has no acceleration, so its derived values stay at zero although the element now
    // holds a block.
    EXPECT_TRUE(e->CaricoLettura(1).DerivatiNulli());
    // The file still holds zero span loads.
    EXPECT_EQ(Scritto([&](FileDati& f) { e->LeggeScriveDatiNew(f, "S"); }),
              QByteArray("1,1,2,1,0,0\r\n-1,-1,-1,-1,-1,-1\r\n") + kZero + kZero);
}

// ---- collection

TEST_F(Elementi_, SearchByNodesFindsTheFirstEitherWayAndPurgeRemovesRepeats) {
    MessaggiRegistrati msg;
    Elemento_(1, 2);
    Elemento_(3, 7);
    Elemento_(7, 3);
    int iEl = 0;
    // Elements 2 (3 to 7) and 3 (7 to 3) both join these nodes. The first in the list is reported,
    // although the later one matches the order asked for.
    EXPECT_TRUE(ListaElementi().ElementoIJesistente(7, 3, true, 1, &iEl));
    EXPECT_EQ(iEl, 2);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, "New element overlaps element 2!\r\nCopy ignored.");
    // Nodes 1 and 3 both belong to elements, but no element joins them: the two ends must be found
    // on the same one.
    EXPECT_FALSE(ListaElementi().ElementoIJesistente(1, 3, false));

    QString rapporto;
    ListaElementi().Purga(rapporto);
    EXPECT_EQ(rapporto, "1 elements deleted.");
    // The later of the two equal elements is removed, so the survivor keeps its number and its
    // direction, 3 to 7.
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 2}, {3, 7}}));
}

TEST_F(Elementi_, PurgeRemovesOneRepeatPerElementAndPass) {
    // Three equal elements mean two repeats of the first. One goes in each of the first two passes
    // and the third finds nothing, so a caller who wants them all gone must repeat the purge until
    // it reports 0.
    for (int i = 0; i < 3; ++i) Elemento_(1, 2);
    Elemento_(2, 3);
    QString rapporto;
    ListaElementi().Purga(rapporto);
    EXPECT_EQ(rapporto, "1 elements deleted.");
    EXPECT_EQ(NumeriElementi(), (QList<int>{1, 2, 3}));
    ListaElementi().Purga(rapporto);
    EXPECT_EQ(rapporto, "1 elements deleted.");
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 2}, {2, 3}}));
    ListaElementi().Purga(rapporto);
    EXPECT_EQ(rapporto, "0 elements deleted.");
}

TEST_F(Elementi_, DeletingSelectedElementsRenumbersAndKeepsTheNodes) {
    for (int i = 1; i <= 6; ++i) Nodo_(i, 0);
    for (int i = 1; i <= 5; ++i) Elemento_(i, i + 1);
    // The two are not neighbours: once 2 is gone, the former 4 sits at position 3, and a forward
    // pass by the old numbers would hit the wrong element.
    ListaElementi().Item(2)->Selezionato = true;
    ListaElementi().Item(4)->Selezionato = true;
    // The current element is among the deleted ones, so the reference has to be emptied. Otherwise
    // it would keep pointing at an element outside the model.
    ElementoCorrente() = ListaElementi().Item(4);
    ListaElementi().CancellaElementi();
    EXPECT_EQ(NumeriElementi(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(ListaNodi().Count(), 6);
    EXPECT_FALSE(ElementoCorrente());
}

TEST_F(Elementi_, SearchByNumberRefusesOutOfRange) {
    MessaggiRegistrati msg;
    Elemento_(1, 2);
    // A number that exists is returned without a message; the count of one below covers both
    // lookups.
    EXPECT_EQ(ListaElementi().ElementoEsistente(1), ListaElementi().Item(1));
    EXPECT_EQ(ListaElementi().ElementoEsistente(2), nullptr);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, "Element 2 does not exist");
}

TEST_F(Elementi_, PropertyCheckLooksEveryNumberUp) {
    struct Caso {
        std::vector<int> proprieta, elementi;
        const char* messaggio; // nullptr: data fine
    };
    // In the first case there are as many properties as elements, so comparing counts would not
    // find the missing 5. The third lists the same numbers in another order, which is no error.
    const Caso casi[] = {
        {{1, 2, 3}, {1, 2, 5}, "Property 5 not defined"},
        {{1, 2, 5}, {1, 3, 5}, "Property 3 not defined"}, // the largest exists, 3 does not
        {{1, 2, 5}, {5, 1, 2}, nullptr},
        {{}, {}, nullptr},
    };
    for (const auto& c : casi) {
        Azzera();
        for (int p : c.proprieta) Property_(p);
        for (int p : c.elementi) Elemento_(1, 2, p);
        MessaggiRegistrati msg;
        EXPECT_EQ(ListaElementi().DatiErrati(), c.messaggio != nullptr);
        if (c.messaggio) {
            ASSERT_EQ(msg.registro.size(), 1u);
            EXPECT_EQ(msg.registro[0].testo, c.messaggio);
        } else {
            EXPECT_TRUE(msg.registro.empty());
        }
    }
}

TEST_F(Elementi_, ElementsOfAPropertyOrAGroup) {
    Elemento_(1, 2, 2);
    Elemento_(2, 3, 1);
    Elemento_(3, 4, 2);
    // Group 1 is left without members, group 2 is empty as well, and group 3 lists elements 3 and
    // 1 in that order.
    Gruppi() = std::make_unique<CollezioneGruppi>();
    Gruppi()->Add(std::make_shared<GruppoElementi>());
    auto vuoto = std::make_shared<GruppoElementi>();
    Gruppi()->Add(vuoto);
    auto g = std::make_shared<GruppoElementi>();
    g->ElementiInclusi = Collezione<int>{3, 1};
    Gruppi()->Add(g);

    MessaggiRegistrati msg;
    Collezione<int> col{9};
    // This setting decides what the number passed below means: with 1 it is a property number,
    // with 2 the position of a group.
    Stato().InviluppoGrafico = 1;
    ListaElementi().ElementiConProperty(2, col);
    // The numbers found are added behind what the collection already holds, so the 9 stays. A
    // caller who wants a fresh list must empty it first.
    EXPECT_EQ(col, (Collezione<int>{9, 1, 3}));

    Stato().InviluppoGrafico = 2;
    col = Collezione<int>();
    ListaElementi().ElementiConProperty(1, col);
    // Group 1 stands for the whole model: it gives the three elements although its own list is
    // empty.
    EXPECT_EQ(col, (Collezione<int>{1, 2, 3}));
    col = Collezione<int>();
    ListaElementi().ElementiConProperty(3, col);
    // Members come in the order of the group, not sorted.
    EXPECT_EQ(col, (Collezione<int>{3, 1}));
    EXPECT_TRUE(msg.registro.empty());

    col = Collezione<int>{9};
    ListaElementi().ElementiConProperty(2, col);
    // An empty group other than the first adds nothing and says so with a message; the caller's
    // collection is left as it was.
    EXPECT_EQ(col, (Collezione<int>{9}));
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, "No elements in group");
}

// ---- groups

class Gruppi_ : public ModelloProva {
protected:
    // Groups: 1 "All elements", then one per list of members.
    static void Gruppi_Di(bool tutti, std::vector<std::pair<bool, Collezione<int>>> gruppi) {
        // A new collection replaces the old one, so nothing of an earlier case is left in the
        // groups.
        Gruppi() = std::make_unique<CollezioneGruppi>();
        auto g1 = std::make_shared<GruppoElementi>();
        g1->Nome = "All elements";
        g1->Checked = tutti;
        Gruppi()->Add(g1);
        int i = 1;
        for (auto& [checked, membri] : gruppi) {
            auto g = std::make_shared<GruppoElementi>();
            // Names run one behind positions, because the first place is taken by "All elements":
            // "Group 1" is Item(2).
            g->Nome = QString("Group %1").arg(i++);
            g->Checked = checked;
            g->ElementiInclusi = membri;
            Gruppi()->Add(g);
        }
    }
    static QList<bool> Nascosti() {
        QList<bool> v;
        for (const auto& e : ListaElementi()) v << e->Nascosto;
        return v;
    }
};

TEST_F(Gruppi_, TheLastGroupOfAnElementDecidesWhetherItIsHidden) {
    for (int i = 1; i <= 5; ++i) Elemento_(i, i + 1);
    struct Caso {
        bool tutti, g2, g3;
        QList<bool> attesi;
    };
    // With the first group unchecked, an element in no other group is hidden, as 1, 3 and 4 are
    // here. With it checked the whole model shows, even members of unchecked groups.
    const Caso casi[] = {
        {false, true, false, {true, false, true, true, true}}, // 5 in 2 (shown) then 3 (hidden)
        {false, true, true, {true, false, true, true, false}},
        {true, false, false, {false, false, false, false, false}},
    };
    for (const auto& c : casi) {
        Gruppi_Di(c.tutti, {{c.g2, Collezione<int>{2, 5}}, {c.g3, Collezione<int>{5}}});
        // The elements are kept from one case to the next, so the flags must be cleared as well as
        // set: 5 is hidden by the first case and shown again by the second.
        ApplicaGruppi();
        EXPECT_EQ(Nascosti(), c.attesi);
    }
}

TEST_F(Gruppi_, WithoutGroupsNothingIsHidden) {
    Elemento_(1, 2)->Nascosto = true;
    Elemento_(2, 3);
    ApplicaGruppi();
    // Without a collection the flags are left alone: element 1 stays hidden because it was set so
    // by hand.
    EXPECT_EQ(Nascosti(), (QList<bool>{true, false}));
}

TEST_F(Gruppi_, MembersFollowDeletionsAndPurgesAndStaleNumbersAreSkipped) {
    for (int i = 1; i <= 5; ++i) Elemento_(i, i + 1);
    Elemento_(2, 1); // repeats element 1
    Gruppi_Di(false, {{true, Collezione<int>{2, 4, 5, 6}}});
    // Deleting element 4 takes it out of the group and lowers the numbers above it: {2, 4, 5, 6}
    // becomes {2, 4, 5}, where 4 and 5 are the former 5 and 6.
    ListaElementi().Item(4)->Selezionato = true;
    ListaElementi().CancellaElementi();
    EXPECT_EQ(Gruppi()->Item(2)->ElementiInclusi, (Collezione<int>{2, 4, 5}));
    QString rapporto;
    ListaElementi().Purga(rapporto); // removes the former element 6, now 5
    EXPECT_EQ(Gruppi()->Item(2)->ElementiInclusi, (Collezione<int>{2, 4}));

    // A number beyond the elements (from a file) is skipped, not a failure.
    Gruppi()->Item(2)->ElementiInclusi.Add(40);
    EXPECT_NO_THROW(ApplicaGruppi());
    // Four elements are left. 2 and 4 are in the checked group and show; 1 and 3 are in none and
    // are hidden.
    EXPECT_EQ(Nascosti(), (QList<bool>{true, false, true, false}));
}

TEST_F(Gruppi_, GroupRecordsRoundTrip) {
    Stato().VersioneFileModello = "3.3";
    Gruppi_Di(true, {{false, Collezione<int>{3, 1, 7}}});
    const QByteArray dati = Scritto([](FileDati& f) { FileLeggeScriveGruppi("S", f); });
    // The record starts with the number of groups. Each group then gives its quoted name and
    // checked flag on one line, the number of members, and the members one to a line.
    EXPECT_EQ(dati, QByteArray("2\r\n\"All elements\",#TRUE#\r\n0\r\n\"Group 1\",#FALSE#\r\n3\r\n3\r\n1\r\n7\r\n"));
    // Emptied before reading, so that the groups checked below can come from the record alone.
    Gruppi().reset();
    Letto(dati, [](FileDati& f) { FileLeggeScriveGruppi("L", f); });
    ASSERT_TRUE(Gruppi());
    ASSERT_EQ(Gruppi()->Count(), 2);
    EXPECT_EQ(Gruppi()->Item(1)->Nome, "All elements");
    EXPECT_TRUE(Gruppi()->Item(1)->Checked);
    EXPECT_EQ(Gruppi()->Item(2)->Nome, "Group 1");
    EXPECT_FALSE(Gruppi()->Item(2)->Checked);
    // Order is kept, and the numbers are taken as they stand although no element exists here. They
    // are matched with elements when the groups are applied.
    EXPECT_EQ(Gruppi()->Item(2)->ElementiInclusi, (Collezione<int>{3, 1, 7}));
}

TEST_F(Gruppi_, NoGroupsWriteACountOfZeroAndOldFilesHoldNone) {
    const QByteArray dati = Scritto([](FileDati& f) { FileLeggeScriveGruppi("S", f); });
    EXPECT_EQ(dati, QByteArray("0\r\n"));
    Stato().VersioneFileModello = "3.3";
    // A group is put in place first, so that a count of 0 has something to remove. The result is
    // no collection at all, not an empty one.
    Gruppi_Di(true, {});
    Letto(dati, [](FileDati& f) { FileLeggeScriveGruppi("L", f); });
    EXPECT_FALSE(Gruppi());

    // Before 2.3 nothing is read: the next record stays for its own reader.
    Stato().VersioneFileModello = "2.2";
    Gruppi_Di(true, {});
    Letto("5\r\n", [](FileDati& f) {
        // The 5 would be taken for a number of groups by a reader that ignored the version.
        // Finding it still there for the next read shows that nothing was consumed.
        FileLeggeScriveGruppi("L", f);
        int n = 0;
        FileInOut("L", f, n);
        EXPECT_EQ(n, 5);
    });
    // The groups of the previous model are dropped even though the file says nothing about them.
    EXPECT_FALSE(Gruppi());
}

} // namespace
