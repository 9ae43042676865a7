// Nodes and the node collection: loads per load case, records, the solver
// contributions, results, move with merge, copy, deletion and purge.

#include "ModelloProva.h"
#include "MessaggiRegistrati.h"

#include "common/Vettore.h"
#include "model/DestinazioneAssemblaggio.h"

using namespace brumak;
using brumak::test::MessaggiRegistrati;
using brumak::test::ModelloProva;

namespace {

// Small models are built through the base fixture, driven through shared state and checked by
// value. Stato() holds the current load case, the results case and the displacement table, while
// ListaNodi() owns the numbering from 1 upwards. Load accessors such as Fx use whichever case
// Stato().iLoadCase names, so the same call gives different values as a test switches it. Freedoms
// run three per node (X, Y, rotation), which fixes the matrix rows used below. Questions and
// messages raised by the model are answered and read back through MessaggiRegistrati, which must
// exist before the call that raises them.
class Nodi_ : public ModelloProva {};

// ---- loads per load case

TEST_F(Nodi_, LoadsFollowTheLoadCasesThroughAddDeleteAndCopy) {
    // The node exists before the second case is added, so the zeros read below show that adding a
    // case also extends nodes already in the collection.
    auto n = Nodo_(0, 0);
    n->Fx(10);
    AggiungiLoadCase(); // case 2 appended
    Stato().iLoadCase = 2;
    EXPECT_EQ(n->Fx(), 0);
    EXPECT_EQ(n->Fy(), 0);
    n->Fy(-5);
    n->M(3);
    Stato().iLoadCase = 1;
    EXPECT_EQ(n->Fx(), 10);
    EXPECT_EQ(n->FyLoad(2), -5);
    EXPECT_EQ(Stato().iLoadCase, 1) << "FyLoad leaves the current case alone";

    // Copy case 2 into case 1: case 1 gets case 2's loads, iLoadCase ends at 1.
    Stato().iLoadCase = 2;
    // The copy overwrites and does not add: case 1 goes from (10, 0, 0) to (0, -5, 3), so its old
    // Fx of 10 must vanish.
    ListaNodi().CopiaLoadCase(2, 1);
    EXPECT_EQ(Stato().iLoadCase, 1);
    EXPECT_EQ(n->Fx(), 0);
    EXPECT_EQ(n->Fy(), -5);
    EXPECT_EQ(n->M(), 3);

    // Delete case 1: the former case 2 moves down.
    Stato().iLoadCase = 2;
    // The 7 marks case 2, so that it can be recognised once it has become case 1, where Fx was 0
    // after the copy.
    n->Fx(7);
    ListaNodi().AggiornaLoadCases(2, 1);
    Stato().nLoadCases = 1;
    Stato().iLoadCase = 1;
    EXPECT_EQ(n->Fx(), 7);
    EXPECT_EQ(n->nCarichi(), 1);
    // With one load entry left, asking for case 2 throws; it does not quietly return zero.
    EXPECT_THROW(n->FyLoad(2), IndiceFuoriLimiti);
}

// Source and target are the same case, so its loads must survive the copy while the current case
// still moves from 1 to 2. The node is created after the second case here, so a new node must get
// a load entry for each case that exists.
TEST_F(Nodi_, CopyOfALoadCaseIntoItselfChangesOnlyTheCurrentCase) {
    AggiungiLoadCase();
    auto n = Nodo_(0, 0);
    Stato().iLoadCase = 2;
    n->Fx(4);
    Stato().iLoadCase = 1;
    ListaNodi().CopiaLoadCase(2, 2);
    EXPECT_EQ(Stato().iLoadCase, 2);
    EXPECT_EQ(n->Fx(), 4);
    Stato().iLoadCase = 1;
    EXPECT_EQ(n->Fx(), 0);
}

// ---- records

TEST_F(Nodi_, RecordsRoundTripWithLoadsOfEveryCase) {
    AggiungiLoadCase();
    auto n = Nodo_(1.5, -2);
    n->Dx = 1;
    n->r = 1;
    n->DistorsioneX = 0.01;
    n->DistorsioneR = -0.5;
    n->MassX = 250;
    n->MassY = 125;
    Stato().iLoadCase = 2;
    n->Fx(1000);
    n->Fy(-2.5);
    n->M(0.25);

    // The first line holds the number, coordinates, restraints, imposed displacements and masses;
    // each further line holds Fx, Fy and M of one case. Values below one are written without the
    // leading zero, as .01 and -.5, and the comparison is byte for byte.
    const QByteArray dati = Scritto([](FileDati& f) { ListaNodi().LeggeScriveDatiNew(f, "S", 1); });
    // Node record, then case 1 (never set: zeros) and case 2.
    EXPECT_EQ(dati, QByteArray("1,1.5,-2,1,0,1,.01,0,-.5,250,125\r\n0,0,0\r\n1000,-2.5,.25\r\n"));

    // Emptying the collections proves that the node found below comes from the bytes. The load
    // case count is not set again, yet two loads per node are expected after reading.
    AzzeraCollezioniModello();
    Letto(dati, [](FileDati& f) { ListaNodi().LeggeScriveDatiNew(f, "L", 1); });
    ASSERT_EQ(ListaNodi().Count(), 1);
    const auto& l = ListaNodi().Item(1);
    EXPECT_EQ(l->iNodo, 1);
    EXPECT_EQ(l->x, 1.5);
    EXPECT_EQ(l->y, -2);
    EXPECT_EQ(l->Dx, 1);
    EXPECT_EQ(l->Dy, 0);
    EXPECT_EQ(l->r, 1);
    EXPECT_EQ(l->DistorsioneX, 0.01);
    EXPECT_EQ(l->DistorsioneR, -0.5);
    EXPECT_EQ(l->MassX, 250);
    EXPECT_EQ(l->MassY, 125);
    EXPECT_EQ(l->nCarichi(), 2);
    Stato().iLoadCase = 1;
    EXPECT_EQ(l->Fx(), 0);
    Stato().iLoadCase = 2;
    EXPECT_EQ(l->Fx(), 1000);
    EXPECT_EQ(l->Fy(), -2.5);
    EXPECT_EQ(l->M(), 0.25);
}

// The input has all eleven node fields but no load line for case 1, so the reader runs out of data
// after a complete first line.
TEST_F(Nodi_, ReadingAShortRecordFailsWithError1000) {
    MessaggiRegistrati msg;
    try {
        Letto("1,0,0,0,0,0,0,0,0,0,0\r\n", [](FileDati& f) { ListaNodi().LeggeScriveDatiNew(f, "L", 1); });
        FAIL() << "no error";
    } catch (const ErroreNumerato& e) {
        EXPECT_EQ(e.Numero(), 1000);
    }
}

// ---- solver contributions

TEST_F(Nodi_, NodalLoadsIncludeMassTimesAccelerationOnlyForTheInternalSolver) {
    struct Caso {
        bool interno;
        double attesoX, attesoY;
    };
    // MassX 1000 kg, MassY 500 kg, accelerations (2, -9.81): 2000 N and -4905 N.
    for (const Caso c : {Caso{false, 100, -50}, Caso{true, 2100, -4955}}) {
        SCOPED_TRACE(c.interno);
        Azzera();
        // MN has three rows, enough for one node, so each pass must start from a model without the
        // node of the previous pass.
        auto n = Nodo_(0, 0);
        n->MassX = 1000;
        n->MassY = 500;
        n->Fx(100);
        n->Fy(-50);
        n->M(7);
        // The row is the load case and the column the direction. With the internal solver X gives
        // 100 + 1000 * 2 = 2100 and Y gives -50 - 500 * 9.81 = -4955; the couple has no mass term.
        Stato().AccLoadCases(1, 1) = 2;
        Stato().AccLoadCases(1, 2) = -9.81;
        Stato().SolutoreInterno = c.interno;
        Matrice<double> MN(3, 1);
        MN(1, 1) = 999; // assigned, not added
        ListaNodi().MatNotiCarichiNodali(MN);
        EXPECT_DOUBLE_EQ(MN(1, 1), c.attesoX);
        EXPECT_DOUBLE_EQ(MN(2, 1), c.attesoY);
        EXPECT_DOUBLE_EQ(MN(3, 1), 7);
    }
}

// Node 2 owns freedoms 4 to 6, so its Y is 5 and its rotation 6. Without buckling the diagonal
// becomes 1 and the load the imposed value, which turns the row into "displacement = value". With
// buckling the diagonal becomes 0 and the loads stay at 5.
TEST_F(Nodi_, RestraintsClearRowAndColumnAndSetTheImposedValue) {
    // Two nodes, six freedoms; node 2 restrained in Y with 0.003 m imposed
    // and reached by no beam, so its rotation is fixed too (with its 0.002 rad).
    Nodo_(0, 0)->AlmenoUnBeam = true;
    auto n = Nodo_(1, 0);
    n->Dy = 1;
    n->DistorsioneY = 0.003;
    n->DistorsioneR = 0.002;
    n->AlmenoUnBeam = false;
    // The second case matches the two columns of MN: the imposed value has to reach the column of
    // each load case.
    AggiungiLoadCase();

    auto piena = [] {
        Matrice<double> MK(6, 6);
        // Each entry spells its own row and column, as 44 for (4, 4), so a wrongly cleared or
        // shifted entry can be told apart.
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) MK(i, j) = 10 * i + j;
        return MK;
    };
    for (bool buckling : {false, true}) {
        SCOPED_TRACE(buckling);
        Matrice<double> MK = piena();
        Matrice<double> MN(6, 2);
        MN.Riempi(5);
        DestinazioneDensa sistema(MK, MN);
        ListaNodi().InserisciVincoli(sistema, buckling);
        for (int d : {5, 6}) {
            for (int i = 1; i <= 6; ++i) {
                if (i == d) continue;
                EXPECT_EQ(MK(d, i), 0);
                EXPECT_EQ(MK(i, d), 0);
            }
            EXPECT_EQ(MK(d, d), buckling ? 0 : 1);
        }
        EXPECT_EQ(MK(4, 4), 44) << "free freedoms untouched";
        EXPECT_EQ(MK(1, 2), 12);
        for (int k = 1; k <= 2; ++k) {
            EXPECT_EQ(MN(5, k), buckling ? 5 : 0.003);
            EXPECT_EQ(MN(6, k), buckling ? 5 : 0.002);
            EXPECT_EQ(MN(4, k), 5);
        }
    }
}

// Each load loses the stiffness in the restrained column times the imposed value. This needs the
// column intact, so it has to happen before InserisciVincoli clears it. If the free DistorsioneY
// counted, the first load would drop by a further 20 * 0.5 = 10.
TEST_F(Nodi_, ImposedDisplacementsMoveTheStiffnessColumnToTheLoads) {
    auto n = Nodo_(0, 0);
    n->Dx = 1;
    n->DistorsioneX = 0.01;
    n->DistorsioneY = 0.5; // Dy free: ignored
    Matrice<double> MK{{100, 20, 3}, {20, 50, 6}, {3, 6, 9}};
    Matrice<double> MN(3, 1);
    MN(2, 1) = 1;
    DestinazioneDensa sistema(MK, MN);
    ListaNodi().AggiungiDistorsioni(sistema);
    EXPECT_DOUBLE_EQ(MN(1, 1), -1.0);  // -100 * 0.01
    EXPECT_DOUBLE_EQ(MN(2, 1), 0.8);   // 1 - 20 * 0.01
    EXPECT_DOUBLE_EQ(MN(3, 1), -0.03); // -3 * 0.01
}

// Both calls add to the diagonal: Y collects 20 + 5 = 25. X is restrained, so its 10 and 5 are
// dropped, and the rotation receives no mass.
TEST_F(Nodi_, MassesGoOnlyToFreeTranslations) {
    auto n = Nodo_(0, 0);
    n->Dx = 1;
    n->MassX = 10;
    n->MassY = 20;
    Matrice<double> MM(3, 3);
    n->AggiungiMxMy(MM);
    n->AggiungiMassaElementi(MM, 5);
    EXPECT_EQ(MM(1, 1), 0);
    EXPECT_EQ(MM(2, 2), 25);
    EXPECT_EQ(MM(3, 3), 0);
}

// ---- results

TEST_F(Nodi_, DisplacementsOfOneResultSetAndOfTheEnvelope) {
    Nodo_(0, 0);
    auto n = Nodo_(1, 0);
    auto& s = Stato();
    s.nSoluzioni = 2;
    // Rows are freedoms and columns are result sets, so node 2 reads rows 4 to 6.
    s.Spost.ReDim(1, 6, 1, 2);
    s.Spost(4, 1) = 0.3;
    s.Spost(4, 2) = -0.2;
    s.Spost(6, 2) = 0.01;
    s.iResultsCase = 2;
    EXPECT_FALSE(n->SnX().Inviluppo);
    EXPECT_EQ(n->SnX().Valore, -0.2);
    EXPECT_EQ(n->SnR().Valore, 0.01);

    // Envelope with factors (0 for the minimum, 1 for the maximum) on both cases:
    // 0.3 >= 0 adds 0 and 0.3; -0.2 < 0 adds -0.2 to the minimum and 0 to the maximum.
    s.TipoAnalisi = 0;
    s.nInviluppo = 2;
    s.FattoriInviluppo = Matrice<double>{{0, 1}, {0, 1}};
    // One past the two result sets selects the envelope, and the result then carries a pair:
    // minimum first, maximum second.
    s.iResultsCase = 3;
    const auto e = n->SnX();
    ASSERT_TRUE(e.Inviluppo);
    EXPECT_DOUBLE_EQ(e.Coppia(1), -0.2);
    EXPECT_DOUBLE_EQ(e.Coppia(2), 0.3);
}

// With no element attached, the reaction is just the node's own load reversed: 100 gives -100 and
// -4 gives 4. Case 2 lies beyond the single load case, so the load term must be left out and not
// looked up.
TEST_F(Nodi_, ReactionHasNoLoadTermOutsideTheLoadCases) {
    auto n = Nodo_(0, 0);
    n->Fx(100);
    n->M(-4);
    Stato().nSoluzioni = 1;
    Stato().iResultsCase = 1;
    EXPECT_EQ(n->Reazione(0).Valore, -100);
    EXPECT_EQ(n->Reazione(2).Valore, 4);
    Stato().iLoadCase = 2;
    EXPECT_EQ(n->Reazione(0).Valore, 0);
}

TEST_F(Nodi_, LargestDisplacementAndRotation) {
    Nodo_(0, 0);
    Nodo_(1, 0);
    auto& s = Stato();
    s.nSoluzioni = 2;
    s.Spost.ReDim(1, 6, 1, 2);
    s.Spost(1, 1) = 1;   // node 1 X
    s.Spost(2, 1) = -5;  // node 1 Y
    s.Spost(4, 2) = 5;   // tie with node 1 Y: the first found stays
    s.Spost(3, 2) = 0.2; // node 1 rotation in set 2
    s.Spost(6, 1) = -0.2;
    double dMax = -1, rMax = -1;
    int iNodD = -7, iD = -7, iNodR = -7, iSolD = -7, iSolR = -7;
    ListaNodi().SpostamentoMassimo(dMax, iNodD, iD, rMax, iNodR, iSolD, iSolR);
    EXPECT_EQ(dMax, 5);
    EXPECT_EQ(iNodD, 1);
    EXPECT_EQ(iD, 2);
    EXPECT_EQ(iSolD, 1);
    EXPECT_EQ(rMax, 0.2);
    // Result sets form the outer scan: the -0.2 of node 2 in set 1 is met before the 0.2 of node 1
    // in set 2, and an equal size does not replace it.
    EXPECT_EQ(iNodR, 2);
    EXPECT_EQ(iSolR, 1);
    // The search ends with the results case at the last set, so a caller that needs another one
    // has to set it again.
    EXPECT_EQ(s.iResultsCase, 2);
}

// The two maxima are zeroed even without result sets, but the five indices keep what the caller
// passed in. They must not be used as node or set numbers in that case.
TEST_F(Nodi_, LargestDisplacementWithoutResultsLeavesTheOutputs) {
    Nodo_(0, 0);
    double dMax = -1, rMax = -1;
    int iNodD = -7, iD = -7, iNodR = -7, iSolD = -7, iSolR = -7;
    ListaNodi().SpostamentoMassimo(dMax, iNodD, iD, rMax, iNodR, iSolD, iSolR);
    EXPECT_EQ(dMax, 0);
    EXPECT_EQ(rMax, 0);
    for (int v : {iNodD, iD, iNodR, iSolD, iSolR}) EXPECT_EQ(v, -7);
}

// ---- move, merge, copy

// Nodes 1..6 at x = 0..5; elements 2-3, 3-4, 5-6.
class Movimento : public ModelloProva {
protected:
    // Nodes are created in order of x, so node k lies at x = k - 1, and a move by 2 takes node 3
    // onto node 5. Node 1 belongs to no element.
    void SetUp() override {
        ModelloProva::SetUp();
        for (int i = 0; i < 6; ++i) Nodo_(i, 0);
        Elemento_(2, 3);
        Elemento_(3, 4);
        Elemento_(5, 6);
    }
};

TEST_F(Movimento, AnsweringNoMergesTheNodeAndRenumbers) {
    MessaggiRegistrati msg;
    // The answer is queued before the move because the question comes up inside Muovi.
    msg.Rispondi(vbNo);
    ListaNodi().Item(3)->Selezionato = true;
    ListaNodi().Item(3)->Muovi(2, 0);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, "Node 3 will everlap node 5.\r\nKeep node 3?");
    // The low three bits of a message style hold the button set; the mask ignores icon and
    // default-button flags.
    EXPECT_EQ(msg.registro[0].stile & 7, vbYesNo);
    EXPECT_EQ(NumeriNodi(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ListaNodi().Item(4)->x, 4) << "the former node 5";
    // 2-3 -> 2-5 -> 2-4; 3-4 -> 5-4 -> 4-3; 5-6 -> 4-5.
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{2, 4}, {4, 3}, {4, 5}}));
}

// Keeping the node means that nothing is joined: both nodes stay at x = 4 and the elements keep
// their ends. The move still clears the selection.
TEST_F(Movimento, AnsweringYesLeavesTwoNodesAtOnePlace) {
    MessaggiRegistrati msg;
    msg.Rispondi(vbYes);
    auto n = ListaNodi().Item(3);
    n->Selezionato = true;
    n->Muovi(2, 0);
    EXPECT_EQ(ListaNodi().Count(), 6);
    EXPECT_EQ(n->x, 4);
    EXPECT_FALSE(n->Selezionato);
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{2, 3}, {3, 4}, {5, 6}}));
}

// Masses and loads add up (10 + 2 = 12, 5 + 1 = 6), while the Y restraint and its imposed value
// pass over because the staying node is free in Y.
TEST_F(Movimento, AMergedNodeHandsItsRestraintsMassesAndLoadsToTheNodeThatStays) {
    MessaggiRegistrati msg;
    msg.Rispondi(vbNo);
    auto via = ListaNodi().Item(3);
    // Taken before the move: the merge removes node 3, and this node then answers to number 4.
    auto resta = ListaNodi().Item(5);
    via->Dy = 1;
    via->DistorsioneY = -0.02;
    via->MassX = 10;
    via->Fx(5);
    via->M(2);
    resta->MassX = 2;
    resta->Fx(1);
    via->Muovi(2, 0);
    EXPECT_EQ(resta->iNodo, 4);
    EXPECT_EQ(resta->Dy, 1);
    EXPECT_EQ(resta->DistorsioneY, -0.02);
    EXPECT_EQ(resta->MassX, 12);
    EXPECT_EQ(resta->Fx(), 6);
    EXPECT_EQ(resta->M(), 2);
    EXPECT_EQ(msg.registro.size(), 1u) << "nothing dropped, nothing more to say";
}

// Both nodes fix X with different values, which cannot be added. The staying node keeps 0.03, and
// a second message, after the question, names the merged node by its old number.
TEST_F(Movimento, AConflictingImposedDisplacementIsReported) {
    MessaggiRegistrati msg;
    msg.Rispondi(vbNo);
    auto via = ListaNodi().Item(3);
    auto resta = ListaNodi().Item(5);
    via->Dx = 1;
    via->DistorsioneX = 0.01;
    resta->Dx = 1;
    resta->DistorsioneX = 0.03;
    via->Muovi(2, 0);
    EXPECT_EQ(resta->DistorsioneX, 0.03);
    ASSERT_EQ(msg.registro.size(), 2u);
    EXPECT_TRUE(msg.registro[1].testo.contains("Node 3: imposed displacement X not kept"));
}

// The search at the target point must skip the moving node itself, or a zero move would find it
// there and ask about a merge.
TEST_F(Movimento, AMoveByNothingNeverMergesTheNodeIntoItself) {
    MessaggiRegistrati msg;
    ListaNodi().Item(3)->Muovi(0, 0);
    EXPECT_TRUE(msg.registro.empty());
    EXPECT_EQ(ListaNodi().Count(), 6);
}

// Node 2 shifted by 1 lands on node 3. Its number comes back whatever the last argument is; that
// argument decides only whether a message is raised.
TEST_F(Movimento, CopyOntoAnExistingNodeReturnsItsNumber) {
    MessaggiRegistrati msg;
    int iNew = 0;
    ListaNodi().Item(2)->Copia(1, 0, iNew, false);
    EXPECT_EQ(iNew, 3);
    EXPECT_EQ(ListaNodi().Count(), 6);
    EXPECT_TRUE(msg.registro.empty());
    ListaNodi().Item(2)->Copia(1, 0, iNew, true);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_TRUE(msg.registro[0].testo.startsWith("Node with x="));
    EXPECT_TRUE(msg.registro[0].testo.endsWith(" already exists!"));
}

TEST_F(Movimento, CopyOntoAFreePointCopiesDataAndLoadsOfEveryCase) {
    AggiungiLoadCase();
    auto n = ListaNodi().Item(2);
    n->Dx = 1;
    n->DistorsioneX = 0.1;
    n->MassY = 3;
    n->Selezionato = true;
    // Case 2 stays current during the copy. Its load must arrive in case 2 of the new node, and
    // the current case must still be 2 afterwards.
    Stato().iLoadCase = 2;
    n->Fy(-9);
    int iNew = 0;
    n->Copia(0, 2, iNew, true);
    ASSERT_EQ(iNew, 7);
    const auto& c = ListaNodi().Item(7);
    EXPECT_EQ(c->iNodo, 7);
    EXPECT_EQ(c->x, 1);
    EXPECT_EQ(c->y, 2);
    EXPECT_EQ(c->Dx, 1);
    EXPECT_EQ(c->DistorsioneX, 0.1);
    EXPECT_EQ(c->MassY, 3);
    EXPECT_EQ(c->Fy(), -9);
    EXPECT_EQ(Stato().iLoadCase, 2);
    EXPECT_FALSE(n->Selezionato);
    EXPECT_FALSE(c->Selezionato);
}

// ---- collection

TEST_F(Nodi_, DeletingSelectedNodesRenumbersTheRest) {
    // The x of each node encodes its first number, so 10, 30 and 50 can be recognised after
    // renumbering.
    for (int i = 1; i <= 5; ++i) Nodo_(10 * i, 0);
    ListaNodi().Item(2)->Selezionato = true;
    ListaNodi().Item(4)->Selezionato = true;
    int nDel = -1;
    // With false the selection decides what goes. The next test passes true with nothing selected,
    // and there the nodes without an element go.
    ListaNodi().CancellaNodi(false, &nDel);
    EXPECT_EQ(nDel, 2);
    EXPECT_EQ(NumeriNodi(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(ListaNodi().Item(2)->x, 30);
    EXPECT_EQ(ListaNodi().Item(3)->x, 50);
}

TEST_F(Nodi_, DeletionKeepsUsedNodesAndRenumbersElementEnds) {
    for (int i = 1; i <= 4; ++i) Nodo_(i, 0);
    Elemento_(3, 4);
    // The current node is one of those deleted, so the reference has to be cleared or it would
    // point to a node outside the collection.
    NodoCorrente() = ListaNodi().Item(1);
    int nDel = 0;
    ListaNodi().CancellaNodi(true, &nDel);
    EXPECT_EQ(nDel, 2);
    EXPECT_EQ(NumeriNodi(), (QList<int>{1, 2}));
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 2}}));
    EXPECT_FALSE(NodoCorrente());
}

// Unused nodes are deleted before coincident ones are merged, so three nodes at one point count as
// deleted and none as condensed.
TEST_F(Nodi_, PurgeOfAModelWithoutElementsDeletesEveryNode) {
    for (int i = 1; i <= 3; ++i) Nodo_(0, 0);
    QString rapporto;
    ListaNodi().Purga(rapporto);
    EXPECT_EQ(rapporto, "3 nodes deleted.\r\n0 nodes condensed.");
    EXPECT_EQ(ListaNodi().Count(), 0);
}

// Node 5 is deleted, then node 1 absorbs node 2 only, and old nodes 3 and 4 become 2 and 3. The
// second pass absorbs the remaining twin. A single call therefore need not remove all duplicates,
// and each report replaces the previous text.
TEST_F(Nodi_, PurgeMergesOneCoincidentNodePerNodeAndPass) {
    MessaggiRegistrati msg;
    for (int i = 1; i <= 3; ++i) Nodo_(0, 0);
    Nodo_(1, 0);
    Nodo_(7, 7); // unconnected
    for (int i = 1; i <= 3; ++i) Elemento_(i, 4);
    QString rapporto;
    ListaNodi().Purga(rapporto);
    EXPECT_EQ(rapporto, "1 nodes deleted.\r\n1 nodes condensed.");
    EXPECT_EQ(NumeriNodi(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 3}, {1, 3}, {2, 3}}));
    ListaNodi().Purga(rapporto);
    EXPECT_EQ(rapporto, "0 nodes deleted.\r\n1 nodes condensed.");
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 2}, {1, 2}, {1, 2}}));
    EXPECT_TRUE(msg.registro.empty()) << "the numbering stays right: no \"Numero Nodo errato\"";
}

// The elements keep both twins from being deleted as unused. Loads add to -25 and the mass moves
// over, but the two imposed rotations conflict: node 1 keeps 0.001, and the loss is told in the
// report text.
TEST_F(Nodi_, PurgeKeepsMergedLoadsAndReportsWhatItCannotKeep) {
    auto a = Nodo_(0, 0);
    auto b = Nodo_(0, 0);
    Nodo_(1, 0);
    Elemento_(1, 3);
    Elemento_(2, 3);
    a->Fy(-10);
    b->Fy(-15);
    a->r = 1;
    a->DistorsioneR = 0.001;
    b->r = 1;
    b->DistorsioneR = 0.002;
    b->MassY = 40;
    QString rapporto;
    ListaNodi().Purga(rapporto);
    EXPECT_EQ(rapporto, "0 nodes deleted.\r\n1 nodes condensed.\r\n"
                        "Node 2: imposed displacement R not kept (node 1 keeps its own)");
    EXPECT_EQ(a->Fy(), -25);
    EXPECT_EQ(a->MassY, 40);
    EXPECT_EQ(a->DistorsioneR, 0.001);
}

TEST_F(Nodi_, SearchesByCoordinatesAreExactAndByNumberRefuseOutOfRange) {
    Nodo_(1.0000001, 0);
    Nodo_(1, 0);
    int iNod = -3;
    EXPECT_TRUE(ListaNodi().NodoXYesistente(1, 0, iNod));
    EXPECT_EQ(iNod, 2);
    iNod = -3;
    // With 3 as the last argument node 2 is no longer found, and a failed search leaves iNod as it
    // was.
    EXPECT_FALSE(ListaNodi().NodoXYesistente(1, 0, iNod, 3));
    EXPECT_EQ(iNod, -3);

    MessaggiRegistrati msg;
    EXPECT_EQ(ListaNodi().NodoEsistente(2), ListaNodi().Item(2));
    EXPECT_TRUE(msg.registro.empty());
    // The values are zero, one past the two nodes, and a negative number; each gives null and a
    // message.
    for (int fuori : {0, 3, -1}) {
        EXPECT_EQ(ListaNodi().NodoEsistente(fuori), nullptr);
        EXPECT_EQ(msg.registro.back().testo, QString("Node %1 does not exist").arg(fuori));
    }
}

TEST_F(Nodi_, ModelQuestions) {
    // An empty model counts as fully restrained, so callers must not take this answer as proof
    // that nodes exist.
    EXPECT_TRUE(ListaNodi().TuttiVincolati());
    EXPECT_FALSE(ListaNodi().DistorsionePresente());
    auto n = Nodo_(0, 0);
    n->Dx = n->Dy = n->r = 1;
    EXPECT_TRUE(ListaNodi().TuttiVincolati());
    auto m = Nodo_(1, 0);
    // An imposed displacement counts as present even in a free direction, although
    // AggiungiDistorsioni ignores it there.
    m->DistorsioneY = 0.01; // Dy = 0
    EXPECT_FALSE(ListaNodi().TuttiVincolati());
    EXPECT_TRUE(ListaNodi().DistorsionePresente());
}

TEST_F(Nodi_, BoundingBoxSetsTheModelSize) {
    Nodo_(0, 0);
    Nodo_(4, 1);
    Nodo_(-1, 3);
    double xMin, xMax, yMin, yMax;
    ListaNodi().MaxMin(xMin, xMax, yMin, yMax);
    EXPECT_EQ(xMin, -1);
    EXPECT_EQ(xMax, 4);
    EXPECT_EQ(yMin, 0);
    EXPECT_EQ(yMax, 3);
    // MaxMin also writes to the state: the size is the larger extent, here width 4 + 1 = 5 against
    // height 3.
    EXPECT_EQ(Stato().DimensioneModello, 5);
}

} // namespace
