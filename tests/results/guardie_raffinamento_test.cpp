// Frames on which one rule of the refinement of the load cases, or of the
// check of results that are not finite, decides what the user reads: each
// case right against the quadruple-precision solve of the values as typed
// (RiferimentoQuad.h), each quantity against its own kind, or named. Each
// frame is one that a rule's loss turned silently wrong.
#include "AnalisiSuFile.h"
#include "RiferimentoQuad.h"
#include "TelaiRigidiCasuali.h"
#include "solver/FattoreEsteso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace brumak::test {
namespace {

class GuardieRaffinamento : public TelaioRigidoProva {
protected:
    // Frame `quale` (1-based) of the draw `seme` of the heated and settling
    // sweep (TelaioCasuale).
    static Telaio TelaioDelSorteggio(unsigned seme, int quale) {
        std::mt19937 gen(seme);
        Telaio t;
        for (int i = 0; i < quale; ++i) t = TelaioCasuale(gen);
        return t;
    }

    // Second order on case `caso` (1-based) of m: each case named, or
    // within 1e-2 of the K - G solve of the values as typed.
    void SecondoGiustoONominato(const quad::Modello& m, int caso) {
        const quad::Esito r = quad::Risolvi(m, false, caso - 1);
        ASSERT_TRUE(r.definita);
        const int nc = static_cast<int>(m.casi.size());
        Costruisci(m);
        std::string testo;
        const std::vector<int> nomi = EseguiSecondo(nc, caso, &testo);
        ASSERT_NE(nomi, std::vector<int>{-1}) << "linear static refused: " << testo;
        ASSERT_EQ(testo.find("past its first buckling load"), std::string::npos) << testo;
        if (!nomi.empty()) {
            // Refused, naming its cases or the contrast: no results.
            EXPECT_NE(testo.find("cannot be solved accurately"), std::string::npos) << testo;
            return;
        }
        for (int c = 1; c <= nc; ++c) {
            std::string dove;
            EXPECT_LE(Errore(m, r, c - 1, &dove), 1e-2) << "case " << c << " at " << dove << ": " << testo;
        }
    }
};

// Second order on the heated case 3 of frames of the heated and settling
// sweep, each refined to an answer whose scales then shrank:
// - frame 130 of the draw 70000: read against the scales of the answer it
//   started from, case 3 stopped with element 5's M1 at -14.64 where the
//   exact value is 0 (1.88e-2 of the case's moments), with no message;
// - frame 250 of the draw 70036: cases 1 and 3 ran out of passes, their
//   error read against the moments of the answer they started from, and
//   element 14's M2 came out 36.57 where the exact value is 0 (2.0e-2).
TEST_F(GuardieRaffinamento, SecondOrderOnFramesWhoseScalesShrankIsRightOrNamed) {
    const std::pair<unsigned, int> telai[] = {{70000, 130}, {70036, 250}};
    for (const auto& [seme, quale] : telai) {
        const Telaio t = TelaioDelSorteggio(seme, quale);
        SCOPED_TRACE(testing::Message() << "frame " << quale << " of draw " << seme << ": " << t.descrizione);
        SecondoGiustoONominato(t.m, 3);
    }
}

// A solved beam on two pins whose end force alone is then not finite, its
// displacements and loads in range: a load in range cannot make one by
// itself (loads within 2^10 of the largest double are refused before the
// solve, and a frame whose forces outgrow its loads that far is refined,
// whose residual overflows first), so the check is held on the results as
// they stand. It refuses them naming the end force, not a reaction, and
// no file is written.
TEST_F(GuardieRaffinamento, AStaticRunWhoseEndForcesAloneAreNotFiniteIsRefused) {
    Azzera();
    Stato().NomeModello = QStringLiteral("Prova");
    Stato().SolutoreInterno = true;
    Sezione(1, 210e9, 1e-2, 1e-4);
    auto primo = Nodo(0, 0, 1, 1, 0);
    Nodo(6, 0, 1, 1, 0);
    auto trave = Elemento_(1, 2);
    Carico(primo, 1, 0, 0, 1e3);
    msg.registro.clear();
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    Matrice<double> forze = trave->ForzeEstremo();
    forze(3, 1) = std::numeric_limits<double>::infinity();
    trave->ImpostaForzeEstremo(std::move(forze));
    msg.registro.clear();
    EXPECT_TRUE(ControllaRisultatiFiniti());
    for (int g = 1; g <= 6; ++g) EXPECT_TRUE(std::isfinite(Spost(g, 1))) << g;
    EXPECT_NE(Stato().AnalisiFallita, 0);
    EXPECT_TRUE(msg.Contiene(QStringLiteral("Results are not finite numbers: Element 1 end force M1")))
        << msg.Testi().join(" | ").toStdString();
}

// Frames of one storey or more on pinned bases, their beams x2.6e13 and
// x3.1e13, the bases turned rigidly in values doubles hold exactly (the
// turn a binary fraction): one case is that motion alone, which deforms no
// element at all, the others a push at the floors and the beams' loads.
// Refined within 1e-10, the motion's case came out thousands of eps off
// the motion, with forces where none are; being the double model's answer
// itself, it stands as that motion rounded once, with no force. Every
// case within 1e-2 of the reference.
TEST_F(GuardieRaffinamento, ARigidTurnThatTheRefinementResolvesIsTheMotionItself) {
    constexpr double E = quad::ESteel;
    struct Telaio {
        const char* nome;
        quad::Modello m;
        int rigido; // 0-based
    };
    auto nodi = [](int campate, int piani, double b, double h, const std::vector<double>& dy) {
        std::vector<quad::Nodo> v;
        for (int p = 0; p <= piani; ++p)
            for (int c = 0; c <= campate; ++c) {
                quad::Nodo n{b * c, h * p};
                if (p == 0) n.Dx = n.Dy = 1, n.dx = 0.014, n.dy = dy[static_cast<std::size_t>(c)];
                v.push_back(n);
            }
        return v;
    };
    std::vector<Telaio> telai(2);
    {
        // Frame 235 of the draw 71000 of the rigid motions' sweep.
        quad::Modello& m = telai[0].m;
        telai[0].nome = "one bay of 5 m, three storeys of 3.75 m, the beams x3.09e13";
        m.sezioni = {{E, 0.0057270432763753664, 4.1768551219249787e-05}, {E, 151598122849.54056, 4149662226.6389036}};
        m.nodi = nodi(1, 3, 5, 3.75, {-0.02655029296875, -0.03021240234375});
        quad::AsteTelaio(m, 1, 3);
        m.casi = {{{}, {{6, -21713.097374427507}, {7, -8891.078279525329}, {8, -17415.321603513461}}},
                  {{{2, 20014.187887403736, 0, 0}, {4, 12740.906715851599, 0, 0}, {6, 20700.951381388026, 0, 0}}, {}},
                  {}};
        telai[0].rigido = 2;
    }
    {
        // Frame 161 of the draw 71008.
        quad::Modello& m = telai[1].m;
        telai[1].nome = "two bays of 6.25 m, two storeys of 4.25 m, the beams x2.58e13";
        m.sezioni = {{E, 0.0096802728102399933, 7.0600299522569787e-05}, {E, 183529813705.60754, 5023721409.4801226}};
        m.nodi = nodi(2, 2, 6.25, 4.25, {-0.02093505859375, -0.024749755859375, -0.028564453125});
        quad::AsteTelaio(m, 2, 2);
        m.casi = {{{{3, 15466.229283522389, 0, 0}, {6, 2180.2638369295037, 0, 0}}, {}},
                  {},
                  {{}, {{6, -25115.505077633217}, {7, -19831.235170615168}, {8, -25545.019922786083}, {9, -13414.743579712427}}}};
        telai[1].rigido = 1;
    }
    for (const Telaio& t : telai) {
        SCOPED_TRACE(t.nome);
        const quad::Modello& m = t.m;
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        Costruisci(m);
        std::string testo;
        ASSERT_TRUE(Esegui(static_cast<int>(m.casi.size()), &testo).empty()) << testo;
        EXPECT_EQ(Confronta(m, r), "");
        // The motion's case: its displacements the exact ones rounded once,
        // each against the largest (rotations across the frame); no force
        // beside a millionth of the loads.
        const auto& esatti = r.u[static_cast<std::size_t>(t.rigido)];
        const double D = m.Dimensione();
        double massimo = 0, scarto = 0, forza = 0, carico = 0;
        for (std::size_t g = 0; g < esatti.size(); ++g) {
            if (r.perno[g]) continue;
            const double peso = g % 3 == 2 ? D : 1.0;
            massimo = std::max(massimo, peso * std::abs(static_cast<double>(esatti[g])));
            scarto = std::max(scarto, peso * std::abs(Spost(static_cast<int>(g) + 1, t.rigido + 1) - static_cast<double>(esatti[g])));
        }
        for (const auto& caso : m.casi) {
            for (const auto& f : caso.nodali) carico = std::max(carico, std::abs(f[1]));
            for (const auto& [k, q] : caso.uniformi) carico = std::max(carico, std::abs(q) * 5);
        }
        for (const auto& e : elementi)
            for (int i = 1; i <= 6; ++i) forza = std::max(forza, std::abs(Forza(e, i, t.rigido + 1)) / (i % 3 == 0 ? D : 1.0));
        EXPECT_LE(scarto, 2 * std::numeric_limits<double>::epsilon() * massimo);
        EXPECT_LE(forza, 1e-6 * carico);
    }
}

// Two bays of 6.889 m, two storeys of 4.370 m on pinned bases, the beams
// x9.28e13, two bases settling apart; case 1 the beams' loads, case 2 the
// settlement alone (frame 112 of the draw 72019 of the settling frames'
// sweep). The double's factor leaves case 1 unresolved, and the stage
// that follows resolves it from a fresh start, the supports' values.
// Started instead from the answer the double's refinement left, the case
// was named though the double model lies within 3.2e-4 of the exact one.
// Both cases solved, within 1e-2.
TEST_F(GuardieRaffinamento, AStageAfterAFactorWhoseCorrectionsGrewStartsAfresh) {
    constexpr double E = quad::ESteel;
    quad::Modello m;
    m.sezioni = {{E, 0.0074647327303281859, 5.4441891974326942e-05}, {E, 1056144379822.4343, 28909608882.003445}};
    const double b = 6.888920425894983, h = 4.3698170280780007;
    quad::NodiTelaio(m, 2, 2, b, h, 1);
    m.nodi[0].dy = -0.0078766361333255618;
    m.nodi[1].dy = -0.022026213509876168;
    quad::AsteTelaio(m, 2, 2);
    m.casi = {{{}, {{6, -25360.658049231479}, {7, -12744.629904302641}, {8, -18436.422857001766}, {9, -13149.83502707046}}},
              {}};
    const quad::Esito r = quad::Risolvi(m);
    ASSERT_TRUE(r.definita);
    Costruisci(m);
    std::string testo;
    EXPECT_TRUE(Esegui(2, &testo).empty()) << testo;
    EXPECT_EQ(testo, "");
    if (testo.empty()) EXPECT_EQ(Confronta(m, r), "");
}

// Frames that only Krylov steps resolve where the extended factor cannot
// be had (a model too large for it): frames 6 and 30 of the draw 20261219
// of the stiff frames whose factors err (a beam x5.5e13 on a Cholesky
// factor, a beam x8e13 on a pivoted LU), every load times 2^960. The
// frames scale exactly, but the Krylov steps' sums overflow and their
// solves fail. A failed solve read as a zero correction looked converged
// at once, and every loaded case came out as its start, no displacement
// and no force, without a message. Each case right or named.
TEST_F(GuardieRaffinamento, CasesWhoseKrylovSolvesFailAreNamed) {
    struct Memoria {
        std::size_t prima = FattoreEsteso::MemoriaMassima();
        ~Memoria() { FattoreEsteso::MemoriaMassima() = prima; }
    } memoria;
    FattoreEsteso::MemoriaMassima() = 0;
    for (const int quale : {6, 30}) {
        std::mt19937 gen(20261219);
        std::uniform_real_distribution<double> u(0, 1);
        TelaioSecondo t;
        for (int i = 0; i < quale; ++i) {
            t = TelaioSecondoCasuale(gen, 1e12, 1e14, false);
            u(gen); // the sweep's load past buckling, not taken here
        }
        for (auto& caso : t.m.casi)
            for (auto& f : caso.nodali)
                for (std::size_t i = 1; i <= 3; ++i) f[i] = std::ldexp(f[i], 960);
        SCOPED_TRACE(testing::Message() << "frame " << quale << ": " << t.descrizione);
        const quad::Esito r = quad::Risolvi(t.m);
        ASSERT_TRUE(r.definita);
        Costruisci(t.m);
        std::string testo;
        const std::vector<int> nomi = Esegui(3, &testo);
        ASSERT_NE(SistemaCorrente().RaffinamentoCasi().casiKrylov, 0) << testo;
        if (!nomi.empty()) continue; // refused, its cases named: no results
        for (int c = 1; c <= 3; ++c) {
            std::string dove;
            EXPECT_LE(Errore(t.m, r, c - 1, &dove), 1e-2) << "case " << c << " at " << dove << ": " << testo;
        }
    }
}

// How far case 3 of r moves beyond the supports' rigid turn (case 2 of
// `rigido`, the motion alone) at its free freedoms, rotations across the
// model (size D).
double OltreIlGiro(const quad::Esito& r, const quad::Esito& rigido, double D) {
    double oltre = 0;
    for (std::size_t g = 0; g < r.u[2].size(); ++g)
        if (!r.perno[g])
            oltre = std::max(oltre, (g % 3 == 2 ? D : 1.0) * std::abs(static_cast<double>(r.u[2][g] - rigido.u[1][g])));
    return oltre;
}

// A frame of one bay and two storeys far from the origin, on pinned bases
// turned rigidly by 1.801e-3 rad, its beams x1e14 (frame 445 of the draw 9
// of the heated and settling sweep), with no load in any case: case 3
// heats some members, faces alike. Second order on case 3. A case of a
// model without loads is read against what its motion beyond the
// supports' rigid one makes in the softest member: read against its whole
// motion, metres of turn, case 3 passed with element 5's M2 at 6,280 N m
// where it is 4,586 N m, without a message. Each case right or named:
// case 3 against its own forces and that floor.
TEST_F(GuardieRaffinamento, ALoadFreeHeatedCaseOnAFarFrameTurnedRigidlyIsReadBeyondTheTurn) {
    Telaio t = TelaioDelSorteggio(9, 445);
    SCOPED_TRACE(t.descrizione);
    ASSERT_TRUE(t.girato);
    t.m.casi[1].nodali.clear();
    // Case 2 is now the supports' motion alone: the rigid turn.
    ASSERT_TRUE(t.m.casi[1].temperature.empty());
    const quad::Esito r = quad::Risolvi(t.m, false, 2), rigido = quad::Risolvi(t.m);
    ASSERT_TRUE(r.definita);
    ASSERT_TRUE(rigido.definita);
    const double D = t.m.Dimensione();
    quad::Scale s = quad::MassimiCaso(t.m, r, 2);
    const double oltre = OltreIlGiro(r, rigido, D);
    const double pavimento = 1e-6 * t.m.RigidezzaMinima() * oltre;
    s.forze = std::max(s.forze, pavimento);
    s.momenti = std::max(s.momenti, pavimento * D);
    Costruisci(t.m);
    std::string testo;
    const std::vector<int> nomi = EseguiSecondo(3, 3, &testo);
    ASSERT_NE(nomi, std::vector<int>{-1}) << "linear static refused: " << testo;
    if (!nomi.empty()) return; // refused, its cases named: no results
    for (int c = 0; c < 2; ++c) EXPECT_LE(Errore(t.m, r, c), 1e-2) << "case " << c + 1;
    std::string dove;
    EXPECT_LE(TelaioQuadProva::Errore(t.m, r, 2, quad::Incrociate(s, D), &dove), 1e-2) << "case 3 at " << dove;
}


// Trusses on a pin and a roller turned rigidly (every rotation held, no
// beam reaching a node), with no load in any case: case 3 heats some
// members. Second order on case 3. A load-free heated case is read
// against what its motion beyond the supports' rigid one makes in the
// softest member, at least PavimentoForze (1e-4) of it; held at zero
// while the motion turns them, the rotations counted the whole turn
// across the truss as motion beyond it, a floor eight times the true one:
// - frame 254 of the draw 14 (section 2 x1e14, turned 8.53e-4 rad): under
//   OPENBLAS_CORETYPE=SkylakeX case 3 stopped with element 2's N at
//   -0.179 N where it is 0, 1.57e-2 of its floor, without a message;
// - frame 9 of the draw 5 (far, member 10 x1e14, turned 1.598e-3 rad):
//   0.145 N where it is 0, read against 5.5 times its floor.
// A determinate truss takes no force from a temperature or a support's
// motion: the reference's forces are zero. Each case right or named.
TEST_F(GuardieRaffinamento, ALoadFreeHeatedTrussTurnedRigidlyIsReadBeyondTheTurn) {
    const std::pair<unsigned, int> telai[] = {{14, 254}, {5, 9}};
    for (const auto& [seme, quale] : telai) {
        Telaio t = TelaioDelSorteggio(seme, quale);
        SCOPED_TRACE(testing::Message() << "frame " << quale << " of draw " << seme << ": " << t.descrizione);
        ASSERT_TRUE(t.girato);
        t.m.casi[1].nodali.clear();
        // Case 2 is now the supports' motion alone: the rigid turn.
        ASSERT_TRUE(t.m.casi[1].temperature.empty());
        const quad::Esito r = quad::Risolvi(t.m, false, 2), rigido = quad::Risolvi(t.m);
        ASSERT_TRUE(r.definita);
        ASSERT_TRUE(rigido.definita);
        const double D = t.m.Dimensione();
        const double oltre = OltreIlGiro(r, rigido, D);
        const double pavimento = 1e-4 * t.m.RigidezzaMinima() * oltre;
        ASSERT_GT(pavimento, 0);
        quad::Scale s = quad::MassimiCaso(t.m, r, 2);
        ASSERT_LE(std::max(s.forze, s.momenti / D), 1e-9 * pavimento) << "the reference's forces are not zero";
        s.forze = std::max(s.forze, pavimento);
        s.momenti = std::max(s.momenti, pavimento * D);
        Costruisci(t.m);
        std::string testo;
        const std::vector<int> nomi = EseguiSecondo(3, 3, &testo);
        ASSERT_NE(nomi, std::vector<int>{-1}) << "linear static refused: " << testo;
        if (!nomi.empty()) {
            EXPECT_NE(testo.find("cannot be solved accurately"), std::string::npos) << testo;
            continue;
        }
        for (int c = 0; c < 2; ++c) EXPECT_LE(Errore(t.m, r, c), 1e-2) << "case " << c + 1;
        std::string dove;
        EXPECT_LE(TelaioQuadProva::Errore(t.m, r, 2, quad::Incrociate(s, D), &dove), 1e-2) << "case 3 at " << dove;
    }
}

} // namespace
} // namespace brumak::test
