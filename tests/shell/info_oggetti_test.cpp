// The hover texts of a node and of an element, character for character, in
// the default display units (m, MPa, t, kN) and without units.

#include "MessaggiRegistrati.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "graphics/Disegno.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "shell/InfoOggetti.h"

#include <gtest/gtest.h>

// Failures show the texts themselves.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stand in the namespace of
// QString, which these macros open when Qt is built inside one.
QT_END_NAMESPACE

using namespace brumak;

namespace {

// The model is three nodes, (1, 0), (1, 4) and (7, 4), with one beam from node 2 to node 3. Model,
// properties and units are global, so they are set up before each test and cleared after it.
class Info : public ::testing::Test {
protected:
    void SetUp() override {
        test::AzzeraModelloProva();
        UnitaDefault();
        for (auto [x, y] : {std::pair{1.0, 0.0}, std::pair{1.0, 4.0}, std::pair{7.0, 4.0}}) {
            auto n = std::make_shared<Nodo>();
            // Count is read before Add, so numbers run from 1 and equal the position in the list.
            n->iNodo = ListaNodi().Count() + 1;
            n->x = x;
            n->y = y;
            ListaNodi().Add(n);
        }
        auto p = std::make_shared<Property>();
        p->iProp = 2;
        p->NomeProp = QStringLiteral("IPE 300");
        // The key has to agree with iProp and with the element's iProperty for the name to be
        // found.
        ListaProperties().Add(p, QStringLiteral("2"));
        el = std::make_shared<Elemento>();
        el->iElemento = 1;
        el->iStart = 2;
        el->iEnd = 3;
        el->iProperty = 2;
        // Works out the length from the end nodes, so it comes after iStart and iEnd: 7 - 1 = 6 m.
        el->LuceSub();
        ListaElementi().Add(el);
    }
    void TearDown() override {
        AzzeraCollezioniModello();
        ListaProperties().Clear();
        Unita().Reset();
    }
    static Nodo& N(int i) { return *ListaNodi()(i); }
    // Six values counted from 1: the first three belong to the start node, the last three to the
    // end node, with X first and R last in each group. A -1 gives no text, while 0 is printed.
    static Vettore<double> Rel(std::initializer_list<double> v) { return Vettore<double>(v, 1); }
    ElementoPtr el;
    test::MessaggiRegistrati msg;
};

TEST_F(Info, AFreeUnloadedNodeIsOneLine) {
    N(2).x = 2.5;
    // A number that is not negative has a blank where the minus would stand, hence the two blanks
    // before the 4.
    EXPECT_EQ(InfoNodo(N(2)), QStringLiteral(" Node:2 ( 2.5;  4) m "));
}

TEST_F(Info, NodeLinesFollowRestraintsMassesAndLoadsOfTheCurrentCase) {
    Nodo& n = N(2);
    n.Dy = 1;
    n.DistorsioneY = -0.012;
    n.Fy(-15e3);
    EXPECT_EQ(InfoNodo(n), QStringLiteral(" Node:2 ( 1;  4) m \r\n  Fixed: DY=-0.012\r\n  Force: FY: -15 kN"));

    n.Dx = n.r = 1;
    // With no imposed displacement the restraint is listed by name alone, DY, while R keeps its
    // value.
    n.DistorsioneY = 0;
    n.DistorsioneR = 0.002;
    n.MassY = 2000;
    // Joins the FY still set from above on one line. Loads are stored in N and shown in kN, so 8e3
    // reads 8.
    n.Fx(8e3);
    n.M(-3e3);
    EXPECT_EQ(InfoNodo(n), QStringLiteral(" Node:2 ( 1;  4) m \r\n  Fixed: DX;DY;R= 0.002\r\n  T-Mass: X: 0   Y: 2 t "
                                          "\r\n  Force: FX:  8;FY: -15 kN\r\n  Moment: -3 kNm"));
    // Another load case: its own (no) loads.
    Stato().nLoadCases = 2;
    // The nodes need room for the second case before it becomes the current one. Restraints and
    // masses do not depend on the case and stay in the text.
    ListaNodi().AggiornaLoadCases(2);
    Stato().iLoadCase = 2;
    EXPECT_EQ(InfoNodo(n), QStringLiteral(" Node:2 ( 1;  4) m \r\n  Fixed: DX;DY;R= 0.002\r\n  T-Mass: X: 0   Y: 2 t "));
}

TEST_F(Info, ElementTextShowsPropertyLengthReleasesLoadsAndTemperatures) {
    auto t = InfoElemento(*el);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, QStringLiteral(" Beam: 1 Nodes: 2,3 \r\n  Property: 2 (IPE 300) \r\n  Length:  6 m "));
    EXPECT_FALSE(el->Evidenziato);

    el->EndRel(Rel({-1, -1, -1, -1, -1, 0}));
    // Indices 3 and 4 are the start and end values along Y, and 1 is the start along X; -12e3 N/m
    // is shown as -12 kN/m.
    el->qEle(3, -12e3);
    el->qEle(4, -20e3);
    el->Temperatura(1, 15);
    el->Temperatura(2, 5);
    t = InfoElemento(*el);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, QStringLiteral(" Beam: 1 Nodes: 2,3 \r\n  Property: 2 (IPE 300) \r\n  Length:  6 m "
                                 "\r\n  End Release 3: R:  0 kNm/rad "
                                 "\r\n  DL: DirY qStart:-12 qEnd:-20 kN/m "
                                 "\r\n  T1:  15  T2:  5 °C"));

    // No property 9 is in the list, so the text says so instead of failing.
    el->iProperty = 9;
    el->EndRel(Rel({500e3, -1, 0, 40e3, -1, -1}));
    el->qEle(1, 2e3);
    // A load line disappears when both its ends are zero; DirX stays below because its start is 2
    // and only its end is 0.
    el->qEle(3, 0);
    el->qEle(4, 0);
    el->Temperatura(1, 0);
    el->Temperatura(2, 0);
    t = InfoElemento(*el);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, QStringLiteral(" Beam: 1 Nodes: 2,3 \r\n  Property: 9 (Not Defined) \r\n  Length:  6 m "
                                 "\r\n  End Release 2: X:  500 kN/m R:  0 kNm/rad "
                                 "\r\n  End Release 3: X:  40 kN/m "
                                 "\r\n  DL: DirX qStart: 2 qEnd: 0 kN/m "));
}

TEST_F(Info, WithoutUnitsTheLabelsAreEmptyAndTheBlanksStay) {
    // Without units the values are not scaled: 8e3 is printed as "8,000", and only the "/rad" of
    // the release label is left.
    NoUnits() = true;
    UnitaAzzera();
    N(2).Fx(8e3);
    EXPECT_EQ(InfoNodo(N(2)), QStringLiteral(" Node:2 ( 1;  4)  \r\n  Force: FX:  8,000 "));
    el->EndRel(Rel({-1, -1, -1, -1, -1, 0}));
    const auto t = InfoElemento(*el);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, QStringLiteral(" Beam: 1 Nodes: 2,3 \r\n  Property: 2 (IPE 300) \r\n  Length:  6  "
                                 "\r\n  End Release 3: R:  0 /rad "));
}

TEST_F(Info, AnElementTextThatFailsLeavesTheLabelAndTheHighlight) {
    Stato().iLoadCase = 5; // beyond the element's load cases
    // A failure gives no text at all rather than a partial one.
    EXPECT_FALSE(InfoElemento(*el));
    EXPECT_TRUE(el->Evidenziato);
}

} // namespace
