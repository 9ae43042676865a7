// The tools of the Tools window without the window: what each does to the
// selected objects, how it ends the pick, which messages it gives, results
// mode after it, and the walks over collections that the tools themselves
// change (merged nodes, appended nodes and elements). The subdivided beams
// are also solved and checked against their closed-form values.

#include "solver/ModelloAnalisi.h"

#include "common/Gdl.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "shell/StrumentiLogica.h"

#include <cmath>
#include <functional>

namespace brumak::test {
namespace {

// Checks the move, copy, reverse and subdivide tools on small models built in the shared model
// state. A typical test adds nodes and elements, marks some as Selezionato, sets NodoCorrente or
// ElementoCorrente as the pick and calls one tool. It then compares Punti() and Estremi(), which
// give the coordinates and the end-node numbers in list order. Messages land in msg, and the
// answer to an expected question has to be queued with Rispondi before the tool runs. The derived
// beam fixture adds supports and a load, so that a subdivided model can also be solved.
class StrumentiLogica : public ModelloAnalisi {
protected:
    // Index i holds node i + 1, so comparing the whole list checks the numbering as well as the
    // positions. QPointF compares with a small tolerance, which leaves room for rounding in the
    // computed coordinates.
    static QList<QPointF> Punti() {
        QList<QPointF> v;
        for (const auto& n : ListaNodi()) v << QPointF(n->x, n->y);
        return v;
    }
    static void Seleziona(const NodoPtr& n) { n->Selezionato = true; }
    static void Seleziona(const ElementoPtr& e) { e->Selezionato = true; }
    static bool NessunoSelezionato() {
        for (const auto& n : ListaNodi())
            if (n->Selezionato) return false;
        for (const auto& e : ListaElementi())
            if (e->Selezionato) return false;
        return true;
    }
    // q is a positive magnitude for a downward load. It is stored negated, with the same value in
    // 3 and 4, in load case 1.
    static void CaricoUniforme(const ElementoPtr& e, double q) {
        GuardiaLoadCase g;
        Stato().iLoadCase = 1;
        e->qEle(3, -q);
        e->qEle(4, -q);
    }
};

// The element is selected but not picked, and that is not enough to start a tool. The refusal
// comes back in the result, with parola naming the kind that was wanted, and no message is
// recorded.
TEST_F(StrumentiLogica, NothingPickedNamesTheKindAndChangesNothing) {
    Nodo_(0, 0);
    Nodo_(4, 0);
    auto e = Elemento_(1, 2);
    Seleziona(e);
    struct Caso {
        const char* nome;
        std::function<EsitoStrumento()> strumento;
        bool soloNodoPrelevato; // a node picked, no element
        QString parola;
    };
    const std::vector<Caso> casi = {
        {"move", [] { return MuoviSelezionati(1, 0); }, false, QStringLiteral("Nodes or Elements")},
        {"copy", [] { return CopiaSelezionati(1, 0); }, false, QStringLiteral("Nodes or Elements")},
        {"reverse", [] { return InvertiSelezionati(); }, false, QStringLiteral("Elements")},
        {"subdivide", [] { return DividiSelezionati(3); }, false, QStringLiteral("Elements")},
        // Subdivide needs a picked element: a picked node is not enough.
        {"subdivide, node picked", [] { return DividiSelezionati(3); }, true, QStringLiteral("Elements")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Both picks are set again for each case, so none depends on what the tool before it did
        // to them.
        NodoCorrente() = c.soloNodoPrelevato ? ListaNodi()(1) : nullptr;
        ElementoCorrente() = nullptr;
        const EsitoStrumento esito = c.strumento();
        EXPECT_TRUE(esito.finePrelievo);
        EXPECT_TRUE(esito.nienteSelezionato);
        EXPECT_EQ(esito.parola, c.parola);
        EXPECT_EQ(Punti(), (QList<QPointF>{{0, 0}, {4, 0}}));
        EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 2}}));
        EXPECT_TRUE(e->Selezionato);
    }
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(StrumentiLogica, MoveShiftsEachNodeOnceWhetherSelectedItselfOrAsAnElementEnd) {
    // A portal: columns 1-2 and 4-3, beam 2-3; node 5 stands apart.
    Nodo_(0, 0);
    Nodo_(0, 3);
    Nodo_(4, 3);
    Nodo_(4, 0);
    Nodo_(10, 10);
    Elemento_(1, 2);
    auto trave = Elemento_(2, 3);
    Elemento_(4, 3);
    // The beam and its own end node 3, and node 5 alone.
    Seleziona(trave);
    Seleziona(ListaNodi()(3));
    Seleziona(ListaNodi()(5));
    ElementoCorrente() = trave;

    const EsitoStrumento esito = MuoviSelezionati(0.5, -0.25);
    EXPECT_TRUE(esito.finePrelievo);
    EXPECT_FALSE(esito.nienteSelezionato);
    // Node 3 is reached twice, by its own mark and as an end of the beam. A second shift would
    // leave it at (5, 2.5) instead of (4.5, 2.75). Nodes 1 and 4 stay put, so the columns follow
    // only at their upper ends.
    EXPECT_EQ(Punti(), (QList<QPointF>{{0, 0}, {0.5, 2.75}, {4.5, 2.75}, {4, 0}, {10.5, 9.75}}));
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 2}, {2, 3}, {4, 3}}));
    EXPECT_TRUE(NessunoSelezionato());
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(StrumentiLogica, MoveByNothingKeepsEveryPointAndTheSelection) {
    Nodo_(0, 0);
    Nodo_(4, 0);
    auto e = Elemento_(1, 2);
    Seleziona(e);
    ElementoCorrente() = e;
    const EsitoStrumento esito = MuoviSelezionati(0, 0);
    // The pick still ends (and the model is redrawn).
    EXPECT_TRUE(esito.finePrelievo);
    EXPECT_FALSE(esito.nienteSelezionato);
    EXPECT_EQ(Punti(), (QList<QPointF>{{0, 0}, {4, 0}}));
    EXPECT_TRUE(e->Selezionato);
    // Node 1 was never selected, only the element that ends on it. A mark here would be one the
    // tool had put on the element's ends and left behind.
    EXPECT_FALSE(ListaNodi()(1)->Selezionato);
}

// The risk is in walking by number. Once node 2 is gone, old node 3 becomes node 2, and a walk
// that goes on to number 3 would miss it and leave it at x = 10.
TEST_F(StrumentiLogica, AMergeInTheMiddleOfTheSelectionStillMovesEveryLaterNodeOnce) {
    // Nodes 2, 3, 4 selected; moving by 1 puts node 2 on node 5, and "No"
    // merges it there: the nodes after it move down one number while the
    // walk is under way.
    Nodo_(0, 0);
    Nodo_(5, 0);
    Nodo_(10, 0);
    Nodo_(20, 0);
    Nodo_(6, 0);
    Elemento_(1, 2);
    Elemento_(2, 3);
    Elemento_(3, 4);
    for (int i : {2, 3, 4}) Seleziona(ListaNodi()(i));
    NodoCorrente() = ListaNodi()(4);
    // The question asks whether to keep node 2, so No removes the node being moved and keeps the
    // one it lands on.
    msg.Rispondi(vbNo);

    MuoviSelezionati(1, 0);
    ASSERT_EQ(msg.Testi(), (QStringList{QStringLiteral("Node 2 will everlap node 5.\r\nKeep node 2?")}));
    // Old 3 and 4 moved once each; old 5 (now 4) is where it was and took
    // over the element ends of node 2.
    EXPECT_EQ(Punti(), (QList<QPointF>{{0, 0}, {11, 0}, {21, 0}, {6, 0}}));
    EXPECT_EQ(NumeriNodi(), (QList<int>{1, 2, 3, 4}));
    // Old node 2 is now 4, old 3 is 2 and old 4 is 3. The elements 1-2, 2-3 and 3-4 therefore read
    // 1-4, 4-2 and 2-3, still joining the same points.
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 4}, {4, 2}, {2, 3}}));
}

TEST_F(StrumentiLogica, MoveOntoANodeKeptWithYesLeavesBothNodes) {
    Nodo_(0, 0);
    Nodo_(1, 0);
    Seleziona(ListaNodi()(1));
    NodoCorrente() = ListaNodi()(1);
    msg.Rispondi(vbYes);
    MuoviSelezionati(1, 0);
    EXPECT_EQ(msg.registro.size(), 1u);
    // Node 1 lands on node 2 and both remain as separate nodes at the same point, which is how a
    // zero-length element can arise later.
    EXPECT_EQ(Punti(), (QList<QPointF>{{1, 0}, {1, 0}}));
}

TEST_F(StrumentiLogica, ResultsModeIsLeftWhenTheGeometryChangedAndKeptOtherwise) {
    struct Caso {
        const char* nome;
        std::function<EsitoStrumento()> strumento;
        bool risultatiRestano;
    };
    const std::vector<Caso> casi = {
        // The end forces no longer belong to the lengths drawn.
        {"move", [] { return MuoviSelezionati(0.5, 0); }, false},
        {"move by nothing", [] { return MuoviSelezionati(0, 0); }, true},
        {"copy", [] { return CopiaSelezionati(0, 5); }, false},
        {"copy by nothing", [] { return CopiaSelezionati(0, 0); }, true},
        {"subdivide", [] { return DividiSelezionati(2); }, false},
        {"subdivide into 1", [] { return DividiSelezionati(1); }, true},
        // The end forces are swapped with the ends.
        {"reverse", [] { return InvertiSelezionati(); }, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case needs a fresh model, because the copy and subdivide cases add nodes and
        // elements, while Elemento_(1, 2) counts on the two nodes just made being numbers 1 and 2.
        Azzera();
        Nodo_(0, 0);
        Nodo_(4, 0);
        auto e = Elemento_(1, 2);
        Seleziona(e);
        ElementoCorrente() = e;
        Stato().ModoRisultati = -1;
        c.strumento();
        // Any value other than zero counts as results mode, so the check does not insist on the -1
        // set above.
        EXPECT_EQ(Stato().ModoRisultati != 0, c.risultatiRestano);
    }
}

// Moved by 4, nodes 1 and 2 fall on nodes 4 and 3, while nodes 3 and 4 become new nodes 5 and 6.
// The copy of column 1-2 would then be 4-3, the same bar as element 3 with its ends swapped, and
// it is refused. The other two copies become 3-5 and 5-6.
TEST_F(StrumentiLogica, CopyOfABaySideByBySideReusesTheSharedNodesAndRefusesTheSharedColumn) {
    // Portal 1-2-3-4 (columns 1-2 and 3-4, beam 2-3), everything selected,
    // copied 4 m along X: its left column lands on the right one.
    Property_(7);
    Nodo_(0, 0);
    Nodo_(0, 3);
    Nodo_(4, 3);
    Nodo_(4, 0);
    Elemento_(1, 2, 7);
    Elemento_(2, 3, 7);
    Elemento_(3, 4, 7);
    for (const auto& n : ListaNodi()) Seleziona(n);
    for (const auto& e : ListaElementi()) Seleziona(e);
    ElementoCorrente() = ListaElementi()(2);

    const EsitoStrumento esito = CopiaSelezionati(4, 0);
    EXPECT_TRUE(esito.finePrelievo);
    // One message only: the nodes that land on existing ones are selected too, yet they are reused
    // here without a message.
    EXPECT_EQ(msg.Testi(), (QStringList{QStringLiteral("New element overlaps element 3!\r\nCopy ignored.")}));
    EXPECT_EQ(Punti(), (QList<QPointF>{{0, 0}, {0, 3}, {4, 3}, {4, 0}, {8, 3}, {8, 0}}));
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 2}, {2, 3}, {3, 4}, {3, 5}, {5, 6}}));
    // The copies must carry the property of their originals, not just the geometry.
    for (const auto& e : ListaElementi()) EXPECT_EQ(e->iProperty, 7);
}

TEST_F(StrumentiLogica, CopyOfABayWithItsNodesSelectedCopiesEachNodeOnceWithoutMessages) {
    Nodo_(0, 0);
    Nodo_(0, 3);
    Nodo_(4, 3);
    Nodo_(4, 0);
    // A node on its own, selected too: copied by the node walk.
    Nodo_(10, 0);
    Elemento_(1, 2);
    Elemento_(2, 3);
    Elemento_(3, 4);
    for (const auto& n : ListaNodi()) Seleziona(n);
    for (const auto& e : ListaElementi()) Seleziona(e);
    NodoCorrente() = ListaNodi()(5);

    CopiaSelezionati(0, 10);
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
    // Corners 1 to 4 are both selected and element ends, but each has a single copy, numbered 6 to
    // 9. The lone node 5 gives node 10. A second try at a corner would land on its own copy, the
    // situation that the next test shows being reported, hence the check for an empty log.
    EXPECT_EQ(Punti(), (QList<QPointF>{{0, 0}, {0, 3}, {4, 3}, {4, 0}, {10, 0}, {0, 10}, {0, 13}, {4, 13}, {4, 10}, {10, 10}}));
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 2}, {2, 3}, {3, 4}, {6, 7}, {7, 8}, {8, 9}}));
    EXPECT_TRUE(NessunoSelezionato());
}

TEST_F(StrumentiLogica, CopyOfANodeOntoAnExistingOneSaysSoAndAddsNothing) {
    Nodo_(0, 0);
    Nodo_(2, 0);
    Seleziona(ListaNodi()(1));
    NodoCorrente() = ListaNodi()(1);
    CopiaSelezionati(2, 0);
    // The unit text is taken from UnitaLunghezzaLabel, so the expected message follows the length
    // unit in force.
    EXPECT_EQ(msg.Testi(), (QStringList{QStringLiteral("Node with x= 2 y= 0") + UnitaLunghezzaLabel(true) +
                                         QStringLiteral(" already exists!")}));
    EXPECT_EQ(ListaNodi().Count(), 2);
}

TEST_F(StrumentiLogica, CopyByNothingSaysInvalidIncrementsAndKeepsPickAndSelection) {
    Nodo_(0, 0);
    Nodo_(4, 0);
    auto e = Elemento_(1, 2);
    Seleziona(e);
    ElementoCorrente() = e;
    const EsitoStrumento esito = CopiaSelezionati(0, 0);
    // Unlike a move by nothing, which ends the pick, a copy by nothing leaves it open.
    EXPECT_FALSE(esito.finePrelievo);
    EXPECT_EQ(msg.Testi(), (QStringList{QStringLiteral("Invalid increments")}));
    EXPECT_EQ(msg.registro[0].stile, vbInformation);
    EXPECT_EQ(ListaNodi().Count(), 2);
    EXPECT_EQ(ListaElementi().Count(), 1);
    EXPECT_TRUE(e->Selezionato);
    EXPECT_EQ(ElementoCorrente(), e);
}

// A tie goes to the even neighbour: 1.5 and 2.5 both give 2, 3.5 gives 4 and -2.5 gives -2. Plain
// rounding away from zero would give 3 for 2.5. Negative numbers pass through here and are turned
// down later by DividiSelezionati.
TEST_F(StrumentiLogica, DivisionsTypedAreRoundedHalvesToEven) {
    const std::vector<std::pair<double, double>> casi = {
        {0, 0}, {1, 1}, {1.4, 1}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {3, 3}, {-2.5, -2}, {32767.4, 32767}};
    for (const auto& [letto, parti] : casi) EXPECT_EQ(DivisioniDaNumero(letto), parti) << letto;
}

TEST_F(StrumentiLogica, SubdivideBelowTwoPartsDoesNothingSilently) {
    Nodo_(0, 0);
    Nodo_(3, 0);
    auto e = Elemento_(1, 2);
    Seleziona(e);
    ElementoCorrente() = e;
    // "abc" reads as 0; "1" is the box's first text.
    for (double n : {0.0, 1.0, -4.0}) {
        const EsitoStrumento esito = DividiSelezionati(n);
        EXPECT_FALSE(esito.finePrelievo) << n;
        EXPECT_FALSE(esito.nienteSelezionato);
    }
    EXPECT_TRUE(msg.registro.empty());
    EXPECT_EQ(ListaElementi().Count(), 1);
    EXPECT_TRUE(e->Selezionato);
    EXPECT_EQ(ElementoCorrente(), e);
}

TEST_F(StrumentiLogica, SubdivideRefusesMorePartsThanItCounts) {
    Nodo_(0, 0);
    Nodo_(3, 0);
    auto e = Elemento_(1, 2);
    Seleziona(e);
    ElementoCorrente() = e;
    // The first count above the limit. It is refused whole rather than cut down to MaxDivisioni,
    // and with one message, where counts below two are refused silently.
    const EsitoStrumento esito = DividiSelezionati(MaxDivisioni + 1);
    EXPECT_FALSE(esito.finePrelievo);
    EXPECT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(ListaNodi().Count(), 2);
    EXPECT_TRUE(e->Selezionato);
}

// The new parts are appended to the list being walked, so a walk that also took them in could
// split them again.
TEST_F(StrumentiLogica, SubdivideSplitsEverySelectedElementButNotTheNewParts) {
    Nodo_(0, 0);
    Nodo_(3, 0);
    Nodo_(3, 6);
    auto a = Elemento_(1, 2);
    Elemento_(2, 3);
    auto c = Elemento_(1, 3);
    Seleziona(a);
    Seleziona(c);
    ElementoCorrente() = c;
    DividiSelezionati(3);
    // Element 1 first (nodes 4, 5), then element 3 (nodes 6, 7).
    EXPECT_EQ(Punti(), (QList<QPointF>{{0, 0}, {3, 0}, {3, 6}, {1, 0}, {2, 0}, {1, 2}, {2, 4}}));
    // The original element keeps its number and becomes the first part, and the others go to the
    // end. Element 1 turns from 1-2 into 1-4, with 4-5 and 5-2 appended as elements 4 and 5.
    // Element 3 turns into 1-6, with 6-7 and 7-3 as elements 6 and 7. Element 2 was not selected
    // and stays 2-3.
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 4}, {2, 3}, {1, 6}, {4, 5}, {5, 2}, {6, 7}, {7, 3}}));
    EXPECT_TRUE(NessunoSelezionato());
}

TEST_F(StrumentiLogica, SubdivideSkipsAZeroLengthElementLeftByAMoveAndSaysSo) {
    Nodo_(0, 0);
    Nodo_(3, 0);
    Nodo_(4, 0);
    auto a = Elemento_(1, 2);
    auto b = Elemento_(2, 3);
    // Node 3 moved onto node 2 and kept there: element 2 has no length.
    Seleziona(ListaNodi()(3));
    NodoCorrente() = ListaNodi()(3);
    msg.Rispondi(vbYes);
    MuoviSelezionati(-1, 0);
    ASSERT_EQ(Punti(), (QList<QPointF>{{0, 0}, {3, 0}, {3, 0}}));
    // Drops the question asked by the move, so the messages checked below are those of the
    // subdivision alone.
    msg.registro.clear();
    Seleziona(a);
    Seleziona(b);
    ElementoCorrente() = b;
    // Declared outside the macro because a variable declared inside its statement would not be
    // visible to the checks that follow.
    EsitoStrumento esito;
    ASSERT_NO_THROW(esito = DividiSelezionati(3));
    EXPECT_TRUE(esito.finePrelievo);
    EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("Element 2 has zero length!\r\nSubdivision ignored.")});
    EXPECT_EQ(msg.registro[0].stile, vbExclamation);
    // Element 1 in three parts; element 2 as it was.
    EXPECT_EQ(Punti(), (QList<QPointF>{{0, 0}, {3, 0}, {3, 0}, {1, 0}, {2, 0}}));
    // One element that cannot be split does not stop the others. Element 1 still becomes 1-4, 4-5
    // and 5-2 through the new nodes at x = 1 and x = 2.
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 4}, {2, 3}, {4, 5}, {5, 2}}));
}

// Any pick will do for reversing, whereas subdividing asks for a picked element. The picked node
// does not decide which beams turn: element 2 also ends on node 2, but it is not selected and
// keeps its direction.
TEST_F(StrumentiLogica, ReverseWithOnlyANodePickedReversesEverySelectedBeam) {
    Nodo_(0, 0);
    Nodo_(3, 0);
    Nodo_(3, 6);
    Elemento_(1, 2);
    Elemento_(2, 3);
    Elemento_(1, 3);
    Seleziona(ListaElementi()(1));
    Seleziona(ListaElementi()(3));
    NodoCorrente() = ListaNodi()(2);
    const EsitoStrumento esito = InvertiSelezionati();
    EXPECT_TRUE(esito.finePrelievo);
    EXPECT_FALSE(esito.nienteSelezionato);
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{2, 1}, {2, 3}, {3, 1}}));
    EXPECT_TRUE(NessunoSelezionato());
}

// The down arrow stops at 1: "1" stays, and "-7" would be -8 but gives "1". Text that is not a
// number counts as 0, so "abc" gives "1" either way, by adding one or by the lower limit.
TEST_F(StrumentiLogica, SpinArrowsOfTheDivisionsBox) {
    struct Caso {
        const char* testo;
        bool su;
        const char* atteso;
    };
    const std::vector<Caso> casi = {{"1", true, "2"},   {"1", false, "1"},  {"5", false, "4"},
                                    {"2", false, "1"},  {"abc", true, "1"}, {"abc", false, "1"},
                                    {"99", true, "100"}, {"-7", false, "1"}};
    for (const auto& c : casi) {
        const QString t = QString::fromLatin1(c.testo);
        EXPECT_EQ(c.su ? DivisioniSu(t) : DivisioniGiu(t), QString::fromLatin1(c.atteso)) << c.testo << c.su;
    }
    // Read and written under the regional separators.
    SeparatoriProvvisori virgola(u',', u'.');
    // With a decimal comma "2,5" is two and a half, and one step up keeps the fraction and writes
    // it with the same comma.
    EXPECT_EQ(DivisioniSu(QStringLiteral("2,5")), QStringLiteral("3,5"));
    // The point is now the thousands separator, so "1.000" is a thousand and steps down to 999.
    // Read as a decimal it would be 1, and the answer would be "1".
    EXPECT_EQ(DivisioniGiu(QStringLiteral("1.000")), QStringLiteral("999"));
}

// Simply supported beam, L = 6 m, under a uniform downward load q.
class StrumentiTraveAppoggiata : public StrumentiLogica {
protected:
    // The expected values are worked out from these same constants. With E J = 1.68e7, the midspan
    // deflection comes to about -0.01004 and each reaction to 30000.
    static constexpr double E = 210e9, A = 1e-2, J = 8e-5, L = 6, q = 10e3;
    void SetUp() override {
        StrumentiLogica::SetUp();
        Sezione(1, E, A, J);
        // The first support holds X and Y and the second only Y, with rotation free at both.
        // Holding X at one end keeps the beam from sliding as a rigid body, which would leave the
        // system without a unique solution.
        Nodo(0, 0, 1, 1, 0);
        Nodo(L, 0, 0, 1, 0);
        auto trave = Elemento_(1, 2);
        // The load goes on before the beam is divided, so the solved tests also show whether the
        // parts take over the load and the section of the original.
        CaricoUniforme(trave, q);
        Seleziona(trave);
        ElementoCorrente() = trave;
    }
    // Static, so it cannot reach the fixture's msg by itself and takes the recorder as a
    // parameter, to show its messages if the analysis fails. It returns void because ASSERT_EQ
    // needs that.
    static void RisolviSenzaErrori(MessaggiRegistrati& m) {
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << m.Testi().join(" | ").toStdString();
    }
};

TEST_F(StrumentiTraveAppoggiata, SubdividedInTwoTheMidspanNodeDeflectsByFiveQLFourOver384EI) {
    DividiSelezionati(2);
    ASSERT_EQ(ListaNodi().Count(), 3);
    // Nodes 1 and 2 are the supports, so the node added at midspan is number 3, at index 2 of the
    // list.
    ASSERT_EQ(Punti()[2], QPointF(L / 2, 0));
    RisolviSenzaErrori(msg);
    const double atteso = -5 * q * std::pow(L, 4) / (384 * E * J);
    EXPECT_LT(ErroreRelativo(Spost(GdlY(3), 1), atteso), 1e-10) << Spost(GdlY(3), 1) << " vs " << atteso;
}

TEST_F(StrumentiTraveAppoggiata, SubdividedInThreeTheReactionsStayHalfTheLoad) {
    DividiSelezionati(3);
    ASSERT_EQ(ListaElementi().Count(), 3);
    RisolviSenzaErrori(msg);
    // Half of 10e3 times 6 is 30000 at each support. If the middle part had lost its load, each
    // support would carry only 20000.
    const double atteso = q * L / 2;
    for (int n : {1, 2}) {
        const double R = Reazione(ListaNodi()(n), 1, 1);
        EXPECT_LT(ErroreRelativo(R, atteso), 1e-10) << "node " << n << ": " << R;
    }
    // Third points: deflection 11 q L^4 / (972 E J) by the elastic line.
    const double terzo = -11 * q * std::pow(L, 4) / (972 * E * J);
    EXPECT_LT(ErroreRelativo(Spost(GdlY(3), 1), terzo), 1e-10);
    EXPECT_LT(ErroreRelativo(Spost(GdlY(4), 1), terzo), 1e-10);
}

} // namespace
} // namespace brumak::test
