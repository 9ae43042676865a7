// Linear static analysis through the dispatcher, on models built the way the
// program builds them; every expected value comes from a closed form or from
// statics worked out in the test.

#include "ModelloAnalisi.h"
#include "MatriciElementoProva.h"

#include "common/Gdl.h"
#include "common/Unita.h"

#include <array>
#include <functional>
#include <cmath>
#include <numbers>

namespace brumak::test {
namespace {

using ModelloStatico = ModelloAnalisi;

// A straight cantilever fixed at its base, nElementi equal elements along
// the angle alfa; three load cases at the tip: a force P across the member,
// a couple M0, and a force N0 along the member together with P.
TEST_F(ModelloStatico, CantileverTipForceCoupleAndAxialForceInOneSolve) {
    struct Caso {
        int nElementi;
        double gradi;
    };
    const Caso casi[] = {{1, 0}, {4, 0}, {1, 90}, {3, 30}, {5, 215}};
    const double E = 210e9, A = 53.8e-4, J = 8356e-8, L = 4.5;
    const double P = 12e3, M0 = 7.5e3, N0 = -40e3;
    for (const auto& caso : casi) {
        SCOPED_TRACE(testing::Message() << caso.nElementi << " elements at " << caso.gradi << " degrees");
        Azzera();
        LoadCases(3);
        Sezione(1, E, A, J);
        const double a = caso.gradi * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
        auto base = Nodo(0, 0, 1, 1, 1);
        NodoPtr punta;
        for (int k = 1; k <= caso.nElementi; ++k) {
            const double x = L * k / caso.nElementi;
            punta = Nodo(x * c, x * s);
            Elemento_(k, k + 1);
        }
        // Across the member: local y = (-s, c).
        Carico(punta, 1, -s * P, c * P, 0);
        Carico(punta, 2, 0, 0, M0);
        Carico(punta, 3, c * N0 - s * P, s * N0 + c * P, 0);
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        ASSERT_EQ(Stato().nSoluzioni, 3);
        EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();

        const double EJ = E * J, EA = E * A;
        const double vP = P * L * L * L / (3 * EJ), fP = P * L * L / (2 * EJ);
        const double vM = M0 * L * L / (2 * EJ), fM = M0 * L / EJ;
        const double u = N0 * L / EA;
        const int k = punta->iNodo;
        // Displacements along (local x, local y) of every case.
        const std::array<std::array<double, 3>, 3> attesi{{{0, vP, fP}, {0, vM, fM}, {u, vP, fP}}};
        for (int cs = 1; cs <= 3; ++cs) {
            const double ux = Spost(GdlX(k), cs), uy = Spost(GdlY(k), cs);
            const double lx = c * ux + s * uy, ly = -s * ux + c * uy;
            const auto& e = attesi[cs - 1];
            if (e[0] != 0) EXPECT_LT(ErroreRelativo(lx, e[0]), 1e-10) << "case " << cs;
            else EXPECT_LT(std::abs(lx), 1e-12 * std::abs(e[1])) << "case " << cs;
            EXPECT_LT(ErroreRelativo(ly, e[1]), 1e-10) << "case " << cs;
            EXPECT_LT(ErroreRelativo(Spost(GdlRotazione(k), cs), e[2]), 1e-10) << "case " << cs;
        }
        // Base element: the support holds the tip load, clockwise P L and -M0.
        const auto& e1 = ListaElementi().Item(1);
        EXPECT_LT(ErroreRelativo(Forza(e1, 2, 1), -P), 1e-9);
        EXPECT_LT(ErroreRelativo(Forza(e1, 3, 1), -P * L), 1e-9);
        EXPECT_LT(ErroreRelativo(Forza(e1, 3, 2), -M0), 1e-9);
        EXPECT_LT(ErroreRelativo(Forza(e1, 1, 3), -N0), 1e-9); // compression: N1 > 0
        // Reactions in global axes balance the tip load.
        EXPECT_LT(ErroreRelativo(Reazione(base, 0, 3), -(c * N0 - s * P)), 1e-9);
        EXPECT_LT(ErroreRelativo(Reazione(base, 1, 3), -(s * N0 + c * P)), 1e-9);
        EXPECT_LT(ErroreRelativo(Reazione(base, 2, 2), -M0), 1e-9);
    }
}

// Two spans on a pin and two rollers, a point load in each span; the moment
// over the middle support by the three-moment equation.
TEST_F(ModelloStatico, TwoSpanContinuousBeamWithPointLoads) {
    const double L1 = 4, L2 = 6, P1 = 10e3, a1 = 1.5, P2 = 20e3, b2 = 2; // b2 from the far end C
    Sezione(1, 200e9, 1e-2, 2e-4);
    auto A = Nodo(0, 0, 1, 1, 0);
    auto F1 = Nodo(a1, 0);
    auto B = Nodo(L1, 0, 0, 1, 0);
    auto F2 = Nodo(L1 + L2 - b2, 0);
    auto C = Nodo(L1 + L2, 0, 0, 1, 0);
    for (int k = 1; k <= 4; ++k) Elemento_(k, k + 1);
    Carico(F1, 1, 0, -P1, 0);
    Carico(F2, 1, 0, -P2, 0);
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();

    // Sagging-positive moment at B: 2 MB (L1 + L2) = -(P1 a1 (L1² - a1²)/L1 + P2 b2 (L2² - b2²)/L2).
    const double MB = -(P1 * a1 * (L1 * L1 - a1 * a1) / L1 + P2 * b2 * (L2 * L2 - b2 * b2) / L2) / (2 * (L1 + L2));
    const double RA = (P1 * (L1 - a1) + MB) / L1;
    const double RC = (P2 * (L2 - b2) + MB) / L2;
    const double RB = P1 + P2 - RA - RC;
    EXPECT_LT(ErroreRelativo(Reazione(A, 1, 1), RA), 1e-10);
    EXPECT_LT(ErroreRelativo(Reazione(B, 1, 1), RB), 1e-10);
    EXPECT_LT(ErroreRelativo(Reazione(C, 1, 1), RC), 1e-10);
    EXPECT_NEAR(Reazione(A, 0, 1), 0, 1e-9 * P1);
    // A sagging moment turns the end of the span left of B counterclockwise
    // and the start of the span right of B clockwise.
    EXPECT_LT(ErroreRelativo(Forza(ListaElementi().Item(2), 6, 1), MB), 1e-10);
    EXPECT_LT(ErroreRelativo(Forza(ListaElementi().Item(3), 3, 1), -MB), 1e-10);
}

// A triangle of bars loaded at its apex; bar forces by joint equilibrium.
TEST_F(ModelloStatico, TrussTriangleBarForcesByStatics) {
    const double H = 8e3, P = 30e3;
    Sezione(1, 210e9, 2e-3, 0, 1); // a truss needs no moment of inertia
    auto A = Nodo(0, 0, 1, 1, 0);
    auto B = Nodo(4, 0, 0, 1, 0);
    auto C = Nodo(1.5, 2.5);
    Elemento_(1, 3); // AC
    Elemento_(2, 3); // BC
    Elemento_(1, 2); // AB
    Carico(C, 1, H, -P, 0);
    Risolvi();
    // No beam reaches any node: the rotations are restrained, nothing is singular.
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    EXPECT_TRUE(msg.Testi().isEmpty());
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Spost(GdlRotazione(k), 1), 0.0);

    // At C: NCA eCA + NCB eCB + (H, -P) = 0, tension positive.
    const double lA = std::hypot(1.5, 2.5), lB = std::hypot(2.5, 2.5);
    const double ax = -1.5 / lA, ay = -2.5 / lA, bx = 2.5 / lB, by = -2.5 / lB;
    const double det = ax * by - ay * bx;
    const double NCA = (-H * by - P * bx) / det;
    const double NCB = (ax * P + ay * H) / det;
    // At B: -NAB + NCB (xC - xB)/LBC = 0.
    const double NAB = NCB * (1.5 - 4) / lB;
    const double attese[] = {NCA, NCB, NAB};
    for (int e = 1; e <= 3; ++e) {
        const auto& el = ListaElementi().Item(e);
        EXPECT_LT(ErroreRelativo(Forza(el, 4, 1), attese[e - 1]), 1e-10) << "bar " << e;
        EXPECT_LT(ErroreRelativo(Forza(el, 1, 1), -attese[e - 1]), 1e-10) << "bar " << e;
        for (int i : {2, 3, 5, 6}) EXPECT_EQ(Forza(el, i, 1), 0.0) << "bar " << e;
    }
    EXPECT_LT(ErroreRelativo(Reazione(B, 1, 1), (P * 1.5 + H * 2.5) / 4), 1e-10);
}

// The middle support of two equal spans settles by d in every case; the
// unloaded case gives the reactions of a beam of span 2L pulled at midspan.
TEST_F(ModelloStatico, ImposedSettlementComesOutExactlyInEveryCase) {
    const double L = 5, E = 30e9, J = 4e-3, d = 0.012, P = 50e3;
    LoadCases(3);
    Sezione(1, E, 0.2, J);
    auto A = Nodo(0, 0, 1, 1, 0);
    auto B = Nodo(L, 0, 0, 1, 0);
    auto C = Nodo(2 * L, 0, 0, 1, 0);
    auto F = Nodo(L / 2, 0);
    B->DistorsioneY = -d;
    Elemento_(1, 4);
    Elemento_(4, 2);
    Elemento_(2, 3);
    Carico(F, 1, 0, -P, 0);
    Carico(F, 3, 0, -2 * P, 0);
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(Spost(GdlY(2), c), -d) << "case " << c;
        EXPECT_EQ(Spost(GdlY(1), c), 0.0) << "case " << c;
    }
    const double F0 = 6 * E * J * d / (L * L * L);
    EXPECT_LT(ErroreRelativo(Reazione(B, 1, 2), -F0), 1e-10);
    EXPECT_LT(ErroreRelativo(Reazione(A, 1, 2), F0 / 2), 1e-10);
    EXPECT_LT(ErroreRelativo(Reazione(C, 1, 2), F0 / 2), 1e-10);
    // Superposition: case 3 = twice case 1 minus the settlement alone.
    for (int k = 1; k <= ListaNodi().Count(); ++k)
        for (int g : {GdlX(k), GdlY(k), GdlRotazione(k)})
            EXPECT_NEAR(Spost(g, 3), 2 * Spost(g, 1) - Spost(g, 2), 1e-12) << g;
}

// Every element in equilibrium, every free node in equilibrium, the
// reactions balancing the loads, over a frame of three storeys and two bays.
TEST_F(ModelloStatico, FrameEquilibriumOfElementsNodesAndSupports) {
    LoadCases(2);
    Sezione(1, 210e9, 149.1e-4, 25170e-8); // columns
    Sezione(2, 210e9, 84.46e-4, 23130e-8); // beams
    Sezione(3, 210e9, 10e-4, 0, 1);        // bracing
    const int piani = 3, campate = 2;
    auto nodo = [&](int p, int f) { return p * (campate + 1) + f + 1; };
    for (int p = 0; p <= piani; ++p)
        for (int f = 0; f <= campate; ++f) Nodo(6.0 * f + 0.3 * p, 3.5 * p, p == 0, p == 0, p == 0);
    for (int p = 0; p < piani; ++p)
        for (int f = 0; f <= campate; ++f) Elemento_(nodo(p, f), nodo(p + 1, f), 1);
    for (int p = 1; p <= piani; ++p)
        for (int f = 0; f < campate; ++f) Elemento_(nodo(p, f), nodo(p, f + 1), 2);
    Elemento_(nodo(0, 0), nodo(1, 1), 3);
    ListaNodi().Item(nodo(0, 2))->DistorsioneY = -0.004;
    for (int p = 1; p <= piani; ++p)
        for (int f = 0; f <= campate; ++f) {
            const auto& n = ListaNodi().Item(nodo(p, f));
            Carico(n, 1, f == 0 ? 20e3 * p : 0, -60e3, 0);
            Carico(n, 2, -5e3, -10e3 * f, 4e3 * p);
        }
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();

    for (int c = 1; c <= 2; ++c) {
        double scala = 0;
        for (const auto& e : ListaElementi())
            for (int i = 1; i <= 6; ++i) scala = std::max(scala, std::abs(Forza(e, i, c)));
        const double tol = 1e-10 * scala;
        for (const auto& e : ListaElementi()) {
            EXPECT_NEAR(Forza(e, 1, c) + Forza(e, 4, c), 0, tol) << "element " << e->iElemento << " case " << c;
            EXPECT_NEAR(Forza(e, 2, c) + Forza(e, 5, c), 0, tol) << "element " << e->iElemento << " case " << c;
            EXPECT_NEAR(Forza(e, 3, c) + Forza(e, 6, c) + Forza(e, 5, c) * e->Luce, 0, tol * 10)
                << "element " << e->iElemento << " case " << c;
        }
        // Free nodes: the reaction routine gives the out-of-balance force, zero.
        double sommaX = 0, sommaY = 0, sommaM = 0, caricoX = 0, caricoY = 0, caricoM = 0;
        for (const auto& n : ListaNodi()) {
            const auto& q = n->Carico(c);
            caricoX += q.Fx;
            caricoY += q.Fy;
            caricoM += q.M + n->x * q.Fy - n->y * q.Fx;
            const double rx = Reazione(n, 0, c), ry = Reazione(n, 1, c), rm = Reazione(n, 2, c);
            if (n->Dx == 0) EXPECT_NEAR(rx, 0, tol) << "node " << n->iNodo;
            if (n->Dy == 0) EXPECT_NEAR(ry, 0, tol) << "node " << n->iNodo;
            if (n->r == 0) EXPECT_NEAR(rm, 0, tol * 10) << "node " << n->iNodo;
            sommaX += rx;
            sommaY += ry;
            sommaM += rm + n->x * ry - n->y * rx;
        }
        EXPECT_NEAR(sommaX, -caricoX, tol) << "case " << c;
        EXPECT_NEAR(sommaY, -caricoY, tol) << "case " << c;
        EXPECT_NEAR(sommaM, -caricoM, tol * 100) << "case " << c;
    }
}

// Fixed-end reactions of a span load reach the nodes and the end forces: a
// cantilever under a uniform load across it, at an angle.
TEST_F(ModelloStatico, CantileverUnderUniformSpanLoad) {
    const double E = 210e9, J = 5e-5, L = 3, w = -8e3, a = 0.4;
    const double c = std::cos(a), s = std::sin(a);
    Sezione(1, E, 1e-2, J);
    Nodo(0, 0, 1, 1, 1);
    auto punta = Nodo(L * c, L * s);
    auto e = Elemento_(1, 2);
    // w across the member, in global components; its fixed-end reactions.
    e->qEle(1, -s * w);
    e->qEle(2, -s * w);
    e->qEle(3, c * w);
    e->qEle(4, c * w);
    auto& car = e->Carico(1);
    car.ReazioniIncastro = Vettore<double>{0, -w * L / 2, -w * L * L / 12, 0, -w * L / 2, w * L * L / 12};
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    const double EJ = E * J;
    const double v = w * L * L * L * L / (8 * EJ), f = w * L * L * L / (6 * EJ);
    const int k = punta->iNodo;
    EXPECT_LT(ErroreRelativo(-s * Spost(GdlX(k), 1) + c * Spost(GdlY(k), 1), v), 1e-10);
    EXPECT_LT(ErroreRelativo(Spost(GdlRotazione(k), 1), f), 1e-10);
    EXPECT_LT(ErroreRelativo(Forza(e, 2, 1), -w * L), 1e-10);
    EXPECT_LT(ErroreRelativo(Forza(e, 3, 1), -w * L * L / 2), 1e-10);
    EXPECT_NEAR(Forza(e, 5, 1), 0, 1e-9 * std::abs(w * L));
    EXPECT_NEAR(Forza(e, 6, 1), 0, 1e-9 * std::abs(w * L * L));
}

// A model of thousands of elements sizes its result tables in parts, side by
// side: every element must still get its own end forces, in every case, and
// a second run must replace the first one's. A comb of free-standing
// cantilever columns, each with its own tip force H: base moment H L, shear H.
TEST_F(ModelloStatico, ThousandsOfElementsEachGetTheirOwnEndForces) {
    const int nColonne = 9001;
    const double L = 3;
    Sezione(1, 210e9, 1e-2, 5e-5);
    LoadCases(2);
    std::vector<ElementoPtr> colonne;
    std::vector<NodoPtr> punte;
    for (int c = 0; c < nColonne; ++c) {
        const int base = Nodo(2.0 * c, 0, 1, 1, 1)->iNodo;
        punte.push_back(Nodo(2.0 * c, L));
        colonne.push_back(Elemento_(base, base + 1));
    }
    for (double scala : {1.0, -3.0}) {
        SCOPED_TRACE(scala);
        auto H = [&](int c, int caso) { return scala * (1000.0 + c) * caso; };
        for (int c = 0; c < nColonne; ++c)
            for (int caso = 1; caso <= 2; ++caso) Carico(punte[static_cast<std::size_t>(c)], caso, H(c, caso), 0, 0);
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        int errati = 0;
        for (int c = 0; c < nColonne; ++c)
            for (int caso = 1; caso <= 2; ++caso) {
                const ElementoPtr& e = colonne[static_cast<std::size_t>(c)];
                const double h = H(c, caso);
                // Forces on the member, local y' = -x: the base pushes it by -H
                // (V1 = H), the tip node by +H (V2 = -H); the base couple H L
                // balances them, none at the free tip, no axial force.
                if (ErroreRelativo(Forza(e, 2, caso), h) > 1e-9 || ErroreRelativo(Forza(e, 5, caso), -h) > 1e-9 ||
                    ErroreRelativo(Forza(e, 3, caso), h * L) > 1e-9 ||
                    std::abs(Forza(e, 6, caso)) > 1e-9 * std::abs(h) * L ||
                    std::abs(Forza(e, 1, caso)) > 1e-9 * std::abs(h))
                    ++errati;
            }
        EXPECT_EQ(errati, 0);
    }
}

TEST_F(ModelloStatico, FailuresAreReportedAndFlagged) {
    const QString errore = QString::fromLatin1(MsgErroreDatiModello);
    const QString singolare = QString::fromLatin1(MsgMatriceSingolare);
    struct Caso {
        const char* nome;
        std::function<void()> modello;
        QStringList messaggi;
    };
    const std::vector<Caso> casi = {
        {"empty model", [] {}, {QStringLiteral("Only 0 restraints!"), errore}},
        {"a roller in each direction: two codes",
         [] {
             Sezione(1, 1e9, 1, 1);
             Nodo(0, 0, 0, 1, 0);
             Nodo(1, 0, 1, 0, 0);
             Elemento_(1, 2);
         },
         {QStringLiteral("Only 2 restraints!"), errore}},
        {"three supports in Y only",
         [] {
             Sezione(1, 1e9, 1, 1);
             for (int k = 0; k < 3; ++k) Nodo(k, 0, 0, 1, 0);
             Elemento_(1, 2);
             Elemento_(2, 3);
         },
         {QStringLiteral("No restraint in X direction!"), errore}},
        {"supports in X only",
         [] {
             Sezione(1, 1e9, 1, 1);
             Nodo(0, 0, 1, 0, 1);
             Nodo(1, 0, 1, 0, 0);
             Elemento_(1, 2);
         },
         {QStringLiteral("No restraint in Y direction!"), errore}},
        {"free node without element",
         [] {
             Sezione(1, 1e9, 1, 1);
             Nodo(0, 0, 1, 1, 1);
             Nodo(1, 0);
             Nodo(2, 0);
             Elemento_(1, 2);
         },
         {singolare}},
        {"element with coincident nodes",
         [] {
             Sezione(1, 1e9, 1, 1);
             Nodo(0, 0, 1, 1, 1);
             Nodo(0, 0);
             Elemento_(1, 2);
         },
         {QStringLiteral("Error in element 1 (property 1)\r\nLength=0"), errore}},
        {"element whose property does not exist",
         [] {
             Nodo(0, 0, 1, 1, 1);
             Nodo(1, 0);
             Elemento_(1, 2, 7);
         },
         {QStringLiteral("Error in element 1 (property 7)\r\n"), errore}},
        {"buckling without linear static end forces",
         [] {
             Sezione(1, 1e9, 1, 1);
             Nodo(0, 0, 1, 1, 1);
             Nodo(1, 0);
             Elemento_(1, 2);
             Stato().TipoAnalisi = AnalisiBuckling;
         },
         {errore}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Azzera();
        msg.registro.clear();
        Stato().SolutoreInterno = true;
        Stato().AccLoadCases.ReDim(1, 1, 1, 2);
        caso.modello();
        if (Stato().TipoAnalisi == AnalisiLineareStatica) Risolvi();
        else EseguiAnalisi();
        EXPECT_NE(Stato().AnalisiFallita, 0);
        EXPECT_EQ(msg.Testi(), caso.messaggi);
    }
}

// A mechanism whose stiffness has no zero diagonal term: the factorisation
// finds it, and the run fails instead of giving rounding noise as results.
TEST_F(ModelloStatico, MechanismIsFoundByTheFactorisation) {
    Sezione(1, 210e9, 1e-3, 0, 1);
    Nodo(0, 0, 1, 1, 0);
    Nodo(3, 0, 0, 1, 0);
    auto C = Nodo(3, 2);
    Nodo(0, 2);
    Elemento_(1, 2);
    Elemento_(2, 3);
    Elemento_(3, 4);
    Elemento_(4, 1); // a square of bars without a diagonal
    Carico(C, 1, 1e3, 0, 0);
    Risolvi();
    EXPECT_NE(Stato().AnalisiFallita, 0);
    ASSERT_EQ(msg.Testi().size(), 1) << msg.Testi().join(" | ").toStdString();
    EXPECT_TRUE(msg.Testi()[0] == QString::fromLatin1(MsgMatriceSingolare) ||
                msg.Testi()[0] == QString::fromLatin1(MsgSistemaNonRisolvibile));
}

// Runs one after another on the same numbering: the loads of each run reach
// the shared state, and a run that fails leaves no displacement of the last.
TEST_F(ModelloStatico, FailedRunAfterASolvedOneLeavesNoOldDisplacements) {
    const double EA = 210e9 * 1e-3, Fy = -2e3, h = 2;
    Sezione(1, 210e9, 1e-3, 0, 1);
    Nodo(0, 0, 1, 1, 0);
    Nodo(3, 0, 0, 1, 0);
    auto C = Nodo(3, h, 1, 0, 0);
    Nodo(0, h);
    Elemento_(1, 2);
    Elemento_(2, 3);
    Elemento_(3, 4);
    Elemento_(4, 1);
    Carico(C, 1, 1e3, Fy, 0);
    // C held along X: the vertical bar under it carries Fy alone.
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0);
    EXPECT_NEAR(Spost(GdlY(C->iNodo), 1), Fy * h / EA, 1e-12);
    EXPECT_EQ(Stato().MN(GdlY(C->iNodo), 1), Fy);
    // Released, the square of bars is a mechanism.
    C->Dx = 0;
    Risolvi();
    EXPECT_NE(Stato().AnalisiFallita, 0);
    for (int i = 1; i <= Stato().nGdl; ++i) EXPECT_EQ(Spost(i, 1), 0.0) << i;
    EXPECT_EQ(Stato().MN(GdlX(C->iNodo), 1), 1e3);
    EXPECT_EQ(Stato().MN(GdlY(C->iNodo), 1), Fy);
}

// Results beyond the model's size or 1 rad are shown, and stand.
TEST_F(ModelloStatico, LargeDisplacementsAreWarnedAboutButKept) {
    UnitaDefault();
    LoadCases(2);
    Sezione(1, 1, 1, 1); // EJ = 1 on a 1 m cantilever
    Nodo(0, 0, 1, 1, 1);
    auto punta = Nodo(1, 0);
    Elemento_(1, 2);
    Carico(punta, 1, 0, 0, 1.5); // rotation 1.5 rad, deflection 0.75 m: rotation only
    Carico(punta, 2, 0, 75, 0);  // deflection 25 m, rotation 37.5 rad
    Risolvi();
    EXPECT_EQ(Stato().AnalisiFallita, 0);
    ASSERT_EQ(msg.Testi().size(), 1);
    const QString testo = msg.Testi()[0];
    EXPECT_EQ(msg.registro[0].stile, vbExclamation);
    EXPECT_TRUE(testo.startsWith(QStringLiteral("Node 2 displacement DY= "))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("25"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral(" in Loadcase 2 !!\r\nNode 2 rotation = "))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("37.5(rad) in Loadcase 2 !!"))) << testo.toStdString();
    EXPECT_TRUE(testo.endsWith(QStringLiteral("\r\nCheck model data."))) << testo.toStdString();

    // Rotation alone: the text begins with the line break.
    Carico(punta, 2, 0, 0, 0);
    msg.registro.clear();
    Risolvi();
    ASSERT_EQ(msg.Testi().size(), 1);
    EXPECT_TRUE(msg.Testi()[0].startsWith(QStringLiteral("\r\nNode 2 rotation = "))) << msg.Testi()[0].toStdString();
    EXPECT_TRUE(msg.Testi()[0].contains(QStringLiteral("1.5(rad) in Loadcase 1 !!")));
}

} // namespace
} // namespace brumak::test

namespace brumak::test {
namespace {

// The banded system and a full matrix receive the same assembly, restraints
// and imposed displacements, through the same element and node calls.
TEST_F(ModelloStatico, BandedAndFullTargetsAssembleAlike) {
    LoadCases(2);
    Sezione(1, 210e9, 5e-3, 4e-5);
    Sezione(2, 210e9, 1e-3, 0, 1);
    Nodo(0, 0, 1, 1, 1);
    Nodo(0, 3);
    Nodo(4, 3.5);
    auto d = Nodo(4, 0, 1, 1, 0);
    d->DistorsioneY = -0.01;
    d->DistorsioneX = 0.002;
    Elemento_(1, 2, 1);
    Elemento_(2, 3, 1);
    Elemento_(3, 4, 1);
    Elemento_(1, 3, 2);
    Carico(ListaNodi().Item(2), 1, 5e3, 0, 0);
    ListaNodi().InizializzaNodi();
    ListaElementi().InizializzaElementi();
    SistemaGlobale banda;
    DimensionaSistema(banda, 2);
    AssemblaSistema(banda, AnalisiLineareStatica, true);

    const int n = 12;
    Matrice<double> K(n, n), MN(n, 2);
    DestinazioneDensa piena(K, MN);
    ListaElementi().AssemblaMK(piena, AnalisiLineareStatica);
    ListaNodi().MatNotiCarichiNodali(MN);
    ListaElementi().AggiungiCarichiElem(MN, AnalisiLineareStatica);
    ListaNodi().AggiungiDistorsioni(piena);
    ListaNodi().InserisciVincoli(piena, false);
    double scala = 0;
    for (int j = 1; j <= n; ++j) scala = std::max(scala, std::abs(K(j, j)));
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(banda.MK(i, j), K(i, j), 1e-15 * scala) << i << "," << j;
        for (int c = 1; c <= 2; ++c) EXPECT_NEAR(banda.MN()(j, c), MN(j, c), 1e-15 * scala) << j << "," << c;
    }
    EXPECT_EQ(MN(GdlY(4), 2), -0.01);
    EXPECT_EQ(K(GdlY(4), GdlY(4)), 1.0);
    EXPECT_FALSE(msg.Testi().size());
}

// G alone (buckling), K - q G (second order with its factor) and K - G
// (frequencies with P-delta) assembled into the band: a column, an inclined
// beam, an inclined truss, a beam with a released end and one with an end
// spring, each with its own axial force, against the sum of element
// matrices built here.
TEST_F(ModelloStatico, GeometricStiffnessAssemblesTheElementMatrices) {
    const double E = 210e9;
    Sezione(1, E, 5e-3, 4e-5);
    Sezione(2, E, 1e-3, 0, 1);
    Nodo(0, 0, 1, 1, 1);
    Nodo(0, 3);
    Nodo(4, 3.5);
    Nodo(4, 0, 1, 1, 0);
    Nodo(7, 4);
    std::vector<ElementoPtr> el = {Elemento_(1, 2, 1), Elemento_(2, 3, 1), Elemento_(1, 3, 2), Elemento_(3, 4, 1),
                                   Elemento_(3, 5, 1)};
    Vettore<double> svincolo(1, 6), molla(1, 6);
    for (int i = 1; i <= 6; ++i) svincolo(i) = molla(i) = -1;
    svincolo(6) = 0;  // hinge at the end of the column 3-4
    molla(3) = 5e6;   // rotational spring at the start of the beam 3-5
    el[3]->EndRel(svincolo);
    el[4]->EndRel(molla);
    const double N[5] = {2.5e5, -4e4, 7e4, 1.2e5, 3e4}; // compression positive
    ListaNodi().InizializzaNodi();
    ListaElementi().InizializzaElementi();
    for (int k = 0; k < 5; ++k) {
        Matrice<double> F(1, 6, 1, 1);
        F(1, 1) = N[k];
        el[static_cast<std::size_t>(k)]->ImpostaForzeEstremo(F);
    }
    ASSERT_TRUE(el[3]->SvincoliPresenti && el[4]->SvincoliPresenti && !el[0]->SvincoliPresenti);

    auto& s = Stato();
    s.iLoadCaseBuckling = s.iLoadCaseSecondoOrdine = s.iLoadCasePDeltaFrequenze = 1;
    s.PDeltaQ2Ordine = 1;
    s.FattoreQ2Ordine = 2.5f;
    s.PDeltaFrequenze = 1;
    struct Caso {
        int tipo;
        double k, g; // the element matrix is k K - g G
    };
    for (const Caso& c : {Caso{AnalisiBuckling, 0, -1}, Caso{AnalisiSecondoOrdine, 1, 2.5}, Caso{AnalisiFrequenze, 1, 1}}) {
        SCOPED_TRACE(c.tipo);
        s.TipoAnalisi = c.tipo;
        SistemaGlobale banda;
        DimensionaSistema(banda, 1);
        ListaElementi().AssemblaMK(banda, c.tipo);
        const int n = 15;
        Matrice<double> atteso(n, n);
        double scala = 0;
        for (int k = 0; k < 5; ++k) {
            const Elemento& e = *el[static_cast<std::size_t>(k)];
            const Matrice6 K = RigidezzaLocaleProva(e), G = GeometricaLocaleProva(e, N[k]);
            Matrice6 M{};
            for (int a = 0; a < 6; ++a)
                for (int b = 0; b < 6; ++b) M[a][b] = c.k * K[a][b] - c.g * G[a][b];
            const Matrice6 Mg = InGlobaleProva(e, M);
            const int gdl[6] = {GdlX(e.iStart), GdlY(e.iStart), GdlRotazione(e.iStart),
                                GdlX(e.iEnd),   GdlY(e.iEnd),   GdlRotazione(e.iEnd)};
            for (int a = 0; a < 6; ++a)
                for (int b = 0; b < 6; ++b) {
                    atteso(gdl[a], gdl[b]) += Mg[a][b];
                    scala = std::max(scala, std::abs(Mg[a][b]));
                }
        }
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) EXPECT_NEAR(banda.MK(i, j), atteso(i, j), 1e-13 * scala) << i << "," << j;
    }
    EXPECT_FALSE(msg.Testi().size());
}

TEST(RisolviCholesky, SolvesAndReportsPivotsThatAreNotPositive) {
    MessaggiRegistrati msg;
    Matrice<double> A{{4, 2, 0}, {2, 5, 1}, {0, 1, 3}};
    Vettore<double> x;
    RisolviCholesky(A, Vettore<double>{2, -1, 5}, 3, x); // A (1, -1, 2)
    EXPECT_NEAR(x(1), 1, 1e-15);
    EXPECT_NEAR(x(2), -1, 1e-15);
    EXPECT_NEAR(x(3), 2, 1e-15);
    EXPECT_TRUE(msg.Testi().isEmpty());

    Matrice<double> indefinita{{1, 2}, {2, 1}};
    RisolviCholesky(indefinita, Vettore<double>{1, 1}, 2, x);
    EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("2 Pivot negativo o nullo")});

    Matrice<double> singolare{{1, 1}, {1, 1}};
    EXPECT_THROW(RisolviCholesky(singolare, Vettore<double>{1, 1}, 2, x), ErroreNumerato);
    EXPECT_EQ(msg.Conta(QStringLiteral("2 Pivot negativo o nullo")), 2);
}

TEST(ContaDiagonali, CountsNonZeroStiffnessAndPositiveMasses) {
    Matrice<double> M{{0, 0, 0}, {0, -2, 0}, {0, 0, 5}};
    bool negativi = false;
    EXPECT_EQ(ContaDiagonaliKg(3, M, negativi), 2);
    EXPECT_FALSE(negativi);
    M(3, 3) = -1;
    EXPECT_EQ(ContaDiagonaliKg(3, M, negativi), 2);
    EXPECT_TRUE(negativi);
    int ultimo = 0;
    Matrice<double> masse{{3, 0, 0}, {0, 2, 0}, {0, 0, 0}};
    EXPECT_EQ(ContaMasse(3, masse, &ultimo), 2);
    EXPECT_EQ(ultimo, 2);
}

} // namespace
} // namespace brumak::test
