// Editing and selection members of the element: reverse, picking distance,
// move, copy, subdivide and the rectangle selection. The mechanics of a
// reversed or subdivided element are checked through the solver in
// tests/solver/modifica_elemento_test.cpp.

#include "MessaggiRegistrati.h"
#include "ModelloProva.h"
#include "graphics/GeometriaPoligoni.h"

using namespace brumak;
using namespace brumak::test;

namespace {

class ElementoModifica : public ModelloProva {
protected:
    static Vettore<double> Rel(std::initializer_list<double> v) { return Vettore<double>(v, 1); }
    static QList<double> Valori(const Vettore<double>& v) {
        QList<double> l;
        for (int i = v.LBound(); i <= v.UBound(); ++i) l << v(i);
        return l;
    }
    // q1..q4 and the two temperatures of case k.
    static QList<double> Carichi(const ElementoPtr& e, int k) {
        GuardiaLoadCase g;
        Stato().iLoadCase = k;
        return {e->qEle(1), e->qEle(2), e->qEle(3), e->qEle(4), e->Temperatura(1), e->Temperatura(2)};
    }
    static void ImpostaCarichi(const ElementoPtr& e, int k, QList<double> v) {
        GuardiaLoadCase g;
        Stato().iLoadCase = k;
        for (int i = 1; i <= 4; ++i) e->qEle(i, v[i - 1]);
        e->Temperatura(1, v[4]);
        e->Temperatura(2, v[5]);
    }
    // A drag from (x1, y1) to (x2, y2) over every element, as the drawing window runs it.
    static void Rettangolo(double x1, double y1, double x2, double y2) {
        Vettore<double> xR{x1, x2}, yR{y1, y2}, xx(1, 5), yy(1, 5);
        VerticiRettangolo(x1, y1, x2, y2, xx, yy);
        for (const auto& e : ListaElementi()) e->SelezioneRettangolareEvidenzia(xR, yR, xx, yy);
    }
    MessaggiRegistrati msg;
};

TEST_F(ElementoModifica, ReversingSwapsEndsReleasesEndForcesAndLoads) {
    Nodo_(0, 0);
    Nodo_(4, 0);
    AggiungiLoadCase();
    auto e = Elemento_(1, 2);
    e->EndRel(Rel({-1, -1, 0, -1, 500, -1}));
    Stato().nSoluzioni = 2;
    Matrice<double> forze(1, 6, 1, 2);
    for (int c = 1; c <= 2; ++c)
        for (int i = 1; i <= 6; ++i) forze(i, c) = 10 * c + i;
    e->ImpostaForzeEstremo(forze);
    ImpostaCarichi(e, 1, {1, 2, 10, 40, 15, 5});
    ImpostaCarichi(e, 2, {0, 0, -3, -3, 0, 0});

    e->ReverseElemento();
    EXPECT_EQ(e->iStart, 2);
    EXPECT_EQ(e->iEnd, 1);
    EXPECT_EQ(Valori(e->EndRel()), (QList<double>{-1, 500, -1, -1, -1, 0}));
    for (int c = 1; c <= 2; ++c) {
        const double b = 10 * c;
        EXPECT_EQ(e->ForzaEstremoColonna(1, c), -(b + 4));
        EXPECT_EQ(e->ForzaEstremoColonna(2, c), -(b + 5));
        EXPECT_EQ(e->ForzaEstremoColonna(3, c), b + 6);
        EXPECT_EQ(e->ForzaEstremoColonna(4, c), -(b + 1));
        EXPECT_EQ(e->ForzaEstremoColonna(5, c), -(b + 2));
        EXPECT_EQ(e->ForzaEstremoColonna(6, c), b + 3);
    }
    // The load runs the same way along the member: its values at the ends swap.
    EXPECT_EQ(Carichi(e, 1), (QList<double>{2, 1, 40, 10, 5, 15}));

    e->ReverseElemento();
    EXPECT_EQ(e->iStart, 1);
    EXPECT_EQ(Valori(e->EndRel()), (QList<double>{-1, -1, 0, -1, 500, -1}));
    for (int c = 1; c <= 2; ++c)
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(e->ForzaEstremoColonna(i, c), 10 * c + i);
    EXPECT_EQ(Carichi(e, 1), (QList<double>{1, 2, 10, 40, 15, 5}));
    EXPECT_EQ(Carichi(e, 2), (QList<double>{0, 0, -3, -3, 0, 0}));
}

TEST_F(ElementoModifica, ReversingAnElementWithoutResultsTouchesOnlyItsDataAndLoads) {
    Nodo_(0, 0);
    Nodo_(4, 0);
    auto e = Elemento_(1, 2);
    e->ReverseElemento();
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{2, 1}}));
}

TEST_F(ElementoModifica, PickingDistanceFollowsTheNodeToggle) {
    Nodo_(0, 0);
    Nodo_(10, 0);
    auto e = Elemento_(1, 2);
    struct Caso {
        double x, y;
        bool nodi;
        double atteso;
    };
    const Caso casi[] = {
        {9, 1, false, 1},                 // beside the member near its end: perpendicular
        {2, -3, false, 3},                // below it
        {0, 2, false, 2},                 // above the start node, foot on the end
        {12, 0, false, 7},                // beyond the end: to the midpoint
        {-3, 4, false, std::hypot(8, 4)}, // beyond the start
        {9, 1, true, std::hypot(4, 1)},   // nodes pickable: always to the midpoint
        {5, 0, true, 0},
    };
    for (const auto& c : casi) {
        shell.pulsanti[QStringLiteral("ToolbarUp/ToggleNode")] = c.nodi ? 1 : 0;
        EXPECT_NEAR(e->DistanzaPunto(c.x, c.y), c.atteso, 1e-12) << c.x << "," << c.y << " nodes " << c.nodi;
    }
}

TEST_F(ElementoModifica, MoveSelectsTheNodesInsteadOfTheElement) {
    Nodo_(0, 0);
    Nodo_(1, 0);
    Nodo_(2, 0);
    auto e = Elemento_(2, 3);
    e->Selezionato = true;
    e->Muovi();
    EXPECT_FALSE(e->Selezionato);
    EXPECT_FALSE(ListaNodi()(1)->Selezionato);
    EXPECT_TRUE(ListaNodi()(2)->Selezionato);
    EXPECT_TRUE(ListaNodi()(3)->Selezionato);
}

TEST_F(ElementoModifica, CopyAddsShiftedNodesAndAnElementWithEverythingButGroups) {
    auto a = Nodo_(0, 0);
    Nodo_(4, 0);
    a->Dx = a->Dy = 1;
    a->MassX = 7;
    AggiungiLoadCase();
    auto e = Elemento_(1, 2, 3);
    e->kStart = 0.5;
    e->iElemDrain = 4;
    e->EndRel(Rel({-1, -1, 0, -1, -1, 0}));
    ImpostaCarichi(e, 2, {1, 2, 3, 4, 5, 6});
    e->Selezionato = true;
    Stato().iLoadCase = 1;

    ASSERT_TRUE(e->Copia(0, 3));
    EXPECT_FALSE(e->Selezionato);
    ASSERT_EQ(ListaNodi().Count(), 4);
    EXPECT_EQ(ListaNodi()(3)->y, 3);
    EXPECT_EQ(ListaNodi()(3)->Dx, 1);
    EXPECT_EQ(ListaNodi()(3)->MassX, 7);
    ASSERT_EQ(ListaElementi().Count(), 2);
    const auto& c = ListaElementi()(2);
    EXPECT_EQ(c->iElemento, 2);
    EXPECT_EQ(qMakePair(c->iStart, c->iEnd), qMakePair(3, 4));
    EXPECT_EQ(c->iProperty, 3);
    EXPECT_EQ(c->kStart, 0.5);
    EXPECT_EQ(c->iElemDrain, 4);
    EXPECT_EQ(Valori(c->EndRel()), (QList<double>{-1, -1, 0, -1, -1, 0}));
    EXPECT_EQ(Carichi(c, 2), (QList<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Carichi(c, 1), (QList<double>{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(c->Selezionato);
    EXPECT_EQ(Stato().iLoadCase, 1);
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(ElementoModifica, CopyOntoAnExistingElementIsRefused) {
    Nodo_(0, 0);
    Nodo_(4, 0);
    Nodo_(8, 0);
    auto e = Elemento_(1, 2);
    Elemento_(3, 2); // the shifted copy of 1-2 would be 2-3, which exists reversed
    e->Selezionato = true;
    EXPECT_FALSE(e->Copia(4, 0));
    EXPECT_EQ(ListaElementi().Count(), 2);
    EXPECT_TRUE(e->Selezionato);
    EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("New element overlaps element 2!\r\nCopy ignored.")});
    EXPECT_EQ(ListaNodi().Count(), 3);

    // An overlap needs an element on both copies, so no node is made here.
    Nodo_(0, 5);
    Nodo_(4, 5);
    Elemento_(4, 5);
    EXPECT_FALSE(e->Copia(0, 5));
    EXPECT_EQ(ListaNodi().Count(), 5);
    // A zero offset lands on the element itself.
    EXPECT_FALSE(e->Copia(0, 0));
    EXPECT_EQ(ListaElementi().Count(), 3);
}

TEST_F(ElementoModifica, SubdividingCutsLoadsLinearlyAndKeepsTemperatures) {
    Nodo_(0, 0);
    Nodo_(6, 3);
    AggiungiLoadCase();
    auto e = Elemento_(1, 2, 5);
    ImpostaCarichi(e, 1, {2, 5, 10, 40, 15, 5});
    ImpostaCarichi(e, 2, {0, 0, -9, 0, 0, 0});
    e->Selezionato = true;
    Stato().iLoadCase = 2;

    ASSERT_TRUE(e->Dividi(3));
    EXPECT_EQ(Stato().iLoadCase, 2);
    ASSERT_EQ(ListaNodi().Count(), 4);
    EXPECT_DOUBLE_EQ(ListaNodi()(3)->x, 2);
    EXPECT_DOUBLE_EQ(ListaNodi()(3)->y, 1);
    EXPECT_DOUBLE_EQ(ListaNodi()(4)->x, 4);
    EXPECT_DOUBLE_EQ(ListaNodi()(4)->y, 2);
    EXPECT_EQ(ListaNodi()(3)->Dx + ListaNodi()(3)->Dy + ListaNodi()(3)->r, 0);
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 3}, {3, 4}, {4, 2}}));
    EXPECT_EQ(NumeriElementi(), (QList<int>{1, 2, 3}));
    const QList<QList<double>> caso1 = {{2, 3, 10, 20, 15, 5}, {3, 4, 20, 30, 15, 5}, {4, 5, 30, 40, 15, 5}};
    const QList<QList<double>> caso2 = {{0, 0, -9, -6, 0, 0}, {0, 0, -6, -3, 0, 0}, {0, 0, -3, 0, 0, 0}};
    for (int k = 1; k <= 3; ++k) {
        const auto& p = ListaElementi()(k);
        EXPECT_EQ(p->iProperty, 5);
        EXPECT_FALSE(p->Selezionato);
        EXPECT_DOUBLE_EQ(p->Luce, std::hypot(2, 1)) << k;
        const auto c1 = Carichi(p, 1), c2 = Carichi(p, 2);
        for (int i = 0; i < 6; ++i) {
            EXPECT_DOUBLE_EQ(c1[i], caso1[k - 1][i]) << "part " << k << " value " << i;
            EXPECT_DOUBLE_EQ(c2[i], caso2[k - 1][i]) << "part " << k << " value " << i;
        }
    }
}

// Most elements of a frame carry no span load and keep no block of loads:
// editing them must not make one, and a loaded element's parts keep theirs.
TEST_F(ElementoModifica, UnloadedElementsStayWithoutLoadsWhenReversedCopiedOrDivided) {
    Nodo_(0, 0);
    Nodo_(6, 0);
    Nodo_(6, 4);
    AggiungiLoadCase();
    auto e = Elemento_(1, 2);
    auto f = Elemento_(2, 3);
    ImpostaCarichi(f, 2, {0, 0, -9, -9, 0, 0});
    ImpostaCarichi(e, 1, {0, 0, 0, 0, 0, 0});
    ASSERT_FALSE(e->CarichiPresenti());

    e->ReverseElemento();
    e->ReverseElemento();
    EXPECT_FALSE(e->CarichiPresenti());
    f->ReverseElemento();
    EXPECT_EQ(Carichi(f, 2), (QList<double>{0, 0, -9, -9, 0, 0}));
    f->ReverseElemento();

    ASSERT_TRUE(e->Copia(0, 10));
    ASSERT_TRUE(f->Copia(0, 10));
    ASSERT_EQ(ListaElementi().Count(), 4);
    EXPECT_FALSE(ListaElementi()(3)->CarichiPresenti());
    EXPECT_EQ(ListaElementi()(3)->nCarichi(), 2);
    EXPECT_EQ(Carichi(ListaElementi()(4), 2), (QList<double>{0, 0, -9, -9, 0, 0}));

    ASSERT_TRUE(e->Dividi(3));
    ASSERT_TRUE(f->Dividi(2));
    ASSERT_EQ(ListaElementi().Count(), 7);
    // e is parts 1, 5, 6; f parts 2 and 7.
    for (int k : {1, 5, 6}) {
        EXPECT_FALSE(ListaElementi()(k)->CarichiPresenti()) << k;
        EXPECT_EQ(ListaElementi()(k)->nCarichi(), 2) << k;
    }
    for (int k : {2, 7}) {
        EXPECT_EQ(Carichi(ListaElementi()(k), 1), (QList<double>{0, 0, 0, 0, 0, 0})) << k;
        EXPECT_EQ(Carichi(ListaElementi()(k), 2), (QList<double>{0, 0, -9, -9, 0, 0})) << k;
    }
}

TEST_F(ElementoModifica, SubdividingSharesTheReleasesBetweenTheEndParts) {
    Nodo_(0, 0);
    Nodo_(8, 0);
    auto e = Elemento_(1, 2);
    e->EndRel(Rel({-1, -1, 0, 3e6, -1, -1}));
    ASSERT_TRUE(e->Dividi(4));
    ASSERT_EQ(ListaElementi().Count(), 4);
    EXPECT_EQ(Valori(ListaElementi()(1)->EndRel()), (QList<double>{-1, -1, 0, -1, -1, -1}));
    EXPECT_EQ(Valori(ListaElementi()(2)->EndRel()), (QList<double>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Valori(ListaElementi()(3)->EndRel()), (QList<double>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Valori(ListaElementi()(4)->EndRel()), (QList<double>{-1, -1, -1, 3e6, -1, -1}));
    EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 3}, {3, 4}, {4, 5}, {5, 2}}));
}

TEST_F(ElementoModifica, SubdividingIntoFewerThanTwoPartsChangesNothing) {
    Nodo_(0, 0);
    Nodo_(8, 0);
    auto e = Elemento_(1, 2);
    for (int n : {1, 0, -2}) {
        EXPECT_FALSE(e->Dividi(n));
        EXPECT_EQ(ListaNodi().Count(), 2);
        EXPECT_EQ(Estremi(), (QList<QPair<int, int>>{{1, 2}}));
    }
}

TEST_F(ElementoModifica, RectangleSelectionDependsOnTheDragDirection) {
    Nodo_(0, 0);
    Nodo_(10, 0);
    Nodo_(2, 2);
    Nodo_(4, 2);
    Nodo_(20, 5);
    auto lungo = Elemento_(1, 2);  // half inside the rectangle below
    auto dentro = Elemento_(3, 4); // wholly inside
    auto tocca = Elemento_(2, 5);  // its start node lies on the rectangle's corner
    struct Caso {
        double x1, y1, x2, y2;
        bool lungo, dentro, tocca;
    };
    const Caso casi[] = {
        {-1, -1, 5, 3, false, true, false}, // left to right: wholly inside only
        {5, 3, -1, -1, true, true, false},  // right to left: crossing ones too
        {5, -1, -1, 3, true, true, false},  // right to left, dragged downwards
        {10, 0, 12, -4, false, false, false}, // touching the node only
        {12, -4, 10, 0, false, false, false},
    };
    for (const auto& c : casi) {
        for (const auto& e : ListaElementi()) e->Selezionato = false;
        Rettangolo(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(lungo->Selezionato, c.lungo) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(dentro->Selezionato, c.dentro) << c.x1 << "," << c.y1;
        EXPECT_EQ(tocca->Selezionato, c.tocca) << c.x1 << "," << c.y1;
    }
    // A second drag over the same elements toggles them back.
    for (const auto& e : ListaElementi()) e->Selezionato = false;
    Rettangolo(5, 3, -1, -1);
    Rettangolo(5, 3, -1, -1);
    EXPECT_FALSE(lungo->Selezionato);
    EXPECT_FALSE(dentro->Selezionato);
}

} // namespace
