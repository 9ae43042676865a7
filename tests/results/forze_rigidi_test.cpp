// Frames with members made rigid by large numbers, judged by what the user
// reads: the displacements, the end forces and the reactions of each load
// case, against a solve of the same frame in quadruple precision
// (RiferimentoQuad.h). A case is either within 1e-2 of it, each quantity
// against the case's own largest of its kind, or named in a message that
// refuses the run. Settlements that carry a stiff member rigidly are the
// hard part: the motion swamps the deformation the forces come from.
#include "Fixtures.h"
#include "RiferimentoQuad.h"
#include "TelaioQuadProva.h"
#include "model/FileModello.h"
#include "model/RigidezzaGeometrica.h"
#include "common/Gdl.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace brumak::test {
namespace {

using quad::Q;
constexpr double E = 210e9;

using quad::HEA260, quad::IPE300, quad::HEB200, quad::IPE450, quad::IPE400, quad::IPE240, quad::L80x8, quad::Per;

// A random frame made stiff by f, one draw of gen choosing how: every
// member (a third of the frames), the beams (section 1), or one member
// (drawn too); said in d.
void Irrigidisci(quad::Modello& m, double f, std::mt19937& gen, std::ostringstream& d) {
    const double scelta = std::uniform_real_distribution<double>(0, 1)(gen);
    if (scelta < 1.0 / 3) {
        for (auto& z : m.sezioni) z = Per(z, f);
        d << ", every member x" << f;
    } else if (scelta < 2.0 / 3) {
        m.sezioni[1] = Per(m.sezioni[1], f);
        d << ", beams x" << f;
    } else {
        const int k = std::uniform_int_distribution<int>(0, static_cast<int>(m.aste.size()) - 1)(gen);
        m.sezioni.push_back(Per(m.sezioni[static_cast<std::size_t>(m.aste[static_cast<std::size_t>(k)].sez)], f));
        m.aste[static_cast<std::size_t>(k)].sez = static_cast<int>(m.sezioni.size()) - 1;
        d << ", member " << k + 1 << " x" << f;
    }
}

// How far the double model (each element matrix rounded to double, solved
// exactly) lies from the exact one in case c (0-based), by the measure the
// program's results are read with: the best a double model can do.
double ErroreDoppio(const quad::Modello& m, const quad::Esito& r, const quad::Esito& doppio, int c) {
    const std::size_t k = static_cast<std::size_t>(c);
    const quad::Scale s = quad::ScaleCaso(m, r, c);
    double e = 0;
    for (std::size_t g = 0; g < r.u[k].size(); ++g)
        e = std::max(e, static_cast<double>(quad::Abs(doppio.u[k][g] - r.u[k][g])) / s.Spostamento(g));
    for (std::size_t a = 0; a < m.aste.size(); ++a)
        for (std::size_t i = 0; i < 6; ++i)
            e = std::max(e, static_cast<double>(quad::Abs(doppio.forze[k][a][i] - r.forze[k][a][i])) / s.Forza(i));
    return e;
}

class ForzeRigidi : public TelaioQuadProva {
protected:
    // Builds the model and runs linear static (TelaioQuadProva::Esegui).
    std::vector<int> Esegui(const quad::Modello& m, std::string* testo = nullptr) {
        Costruisci(m);
        return TelaioQuadProva::Esegui(static_cast<int>(m.casi.size()), testo);
    }

    // After a solved linear static: analysis tipo (second order or Linear
    // Buckling, both of case 1) from its file; the messages. Second order
    // takes its axial forces times amplificazione when that is given.
    std::string Dopo(int tipo, float amplificazione = 0) {
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        EXPECT_EQ(Stato().AnalisiFallita, 0);
        Stato().TipoAnalisi = tipo;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, FileLsa());
        EXPECT_EQ(Stato().AnalisiFallita, 0);
        if (Stato().AnalisiFallita) return "not read back";
        Stato().iLoadCaseSecondoOrdine = Stato().iLoadCaseBuckling = 1;
        Stato().PDeltaQ2Ordine = amplificazione > 0 ? 1 : 0;
        Stato().FattoreQ2Ordine = amplificazione;
        Stato().nModiBuckling = 3;
        msg.registro.clear();
        EseguiAnalisi();
        QString t = msg.Testi().join(QStringLiteral(" | "));
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
        return t.toStdString();
    }
};

// The review's portal with pitched rafters f times stiffer, both bases
// settling 50 mm, 100 N sideways at the left eave.
quad::Modello Falde(double f) {
    quad::Modello m;
    m.sezioni = {{E, 6.26e-3, 1.177e-4}, {E, 6.26e-3 * f, 1.177e-4 * f}};
    m.nodi = {{0, 0, 1, 1, 1, 0, -0.05}, {0, 4}, {3, 5.5}, {6, 4}, {6, 0, 1, 1, 1, 0, -0.05}};
    m.aste = {{0, 1, 0}, {1, 2, 1}, {2, 3, 1}, {4, 3, 0}};
    m.casi = {{{{1, 100, 0, 0}}, {}}};
    return m;
}

// A flat portal whose beam is f times stiffer, both bases moved 50 mm in X.
quad::Modello PortalePiano(double f) {
    quad::Modello m;
    m.sezioni = {{E, 6.26e-3, 1.177e-4}, {E, 8.45e-3 * f, 2.313e-4 * f}};
    m.nodi = {{0, 0, 1, 1, 1, 0.05}, {0, 4}, {6, 4}, {6, 0, 1, 1, 1, 0.05}};
    m.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}};
    m.casi = {{{{1, 100, 0, 0}}, {}}};
    return m;
}

// A braced portal, every member f times stiffer, both bases settling
// 17.5 mm; case 1 the settlement alone, case 2 -23.5 kN/m on the beam, case 3
// 19 kN sideways.
quad::Modello Controventato(double f) {
    quad::Modello m;
    m.sezioni = {Per(HEA260, f), Per(IPE300, f), Per(L80x8, f)};
    m.nodi = {{0, 0, 1, 1, 1, 0, -0.0175}, {0, 4}, {5.25, 4}, {5.25, 0, 1, 1, 1, 0, -0.0175}};
    m.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}, {0, 2, 2}};
    m.casi = {{}, {{}, {{1, -23.5e3}}}, {{{1, 19e3, 0, 0}}, {}}};
    return m;
}

// Three storeys of one bay, the second storey's left column f times stiffer,
// the bases settling; case 1 the settlement alone, case 2 the floors' loads,
// case 3 sideways forces.
quad::Modello TrePiani(double f) {
    quad::Modello m;
    m.sezioni = {HEB200, IPE450, Per(HEB200, f)};
    const double y[] = {0, 4.5, 7.8, 11.5};
    for (int k = 0; k < 4; ++k) {
        m.nodi.push_back({0, y[k]});
        m.nodi.push_back({6, y[k]});
    }
    m.nodi[0] = {0, 0, 1, 1, 1, -0.007, -0.0285};
    m.nodi[1] = {6, 0, 1, 1, 1, 0, -0.025};
    for (int k = 0; k < 3; ++k) {
        m.aste.push_back({2 * k, 2 * k + 2, k == 1 ? 2 : 0});
        m.aste.push_back({2 * k + 1, 2 * k + 3, 0});
    }
    const int travi = static_cast<int>(m.aste.size());
    for (int k = 1; k <= 3; ++k) m.aste.push_back({2 * k, 2 * k + 1, 1});
    m.casi = {{}, {{}, {{travi, -21e3}, {travi + 1, -29e3}, {travi + 2, -32e3}}},
              {{{2, 21e3, 0, 0}, {4, 14e3, 0, 0}, {6, 27.5e3, 0, 0}}, {}}};
    return m;
}

// One storey of two bays, the beams f times stiffer, the right base settling.
quad::Modello DueCampate(double f) {
    quad::Modello m;
    m.sezioni = {HEB200, Per(IPE400, f)};
    m.nodi = {{0, 0, 1, 1, 1}, {5.5, 0, 1, 1, 1}, {10, 0, 1, 1, 1, 0, -0.0245}, {0, 3.1}, {5.5, 3.1}, {10, 3.1}};
    m.aste = {{0, 3, 0}, {1, 4, 0}, {2, 5, 0}, {3, 4, 1}, {4, 5, 1}};
    m.casi = {{}, {{}, {{3, -19.5e3}, {4, -26.5e3}}}, {{{3, 17e3, 0, 0}}, {}}};
    return m;
}

// Five storeys of four bays, one beam f times stiffer, every base moving and
// the fixed ones turning; cases 1 and 2 empty, case 3 sideways forces.
quad::Modello CinquePiani(double f) {
    quad::Modello m;
    m.sezioni = {HEA260, IPE240, Per(IPE240, f)};
    const double x[] = {0, 5.75, 13.5, 19, 23.5}, y[] = {0, 4.0, 7.8, 11.4, 15.4, 19.9};
    for (double yy : y)
        for (double xx : x) m.nodi.push_back({xx, yy});
    for (int c = 0; c < 5; ++c) {
        auto& b = m.nodi[static_cast<std::size_t>(c)];
        const bool incastro = c == 1 || c == 2;
        b.Dx = b.Dy = 1;
        b.r = incastro;
        b.dx = -0.008;
        b.dy = -0.0105 - 0.002 * b.x;
        b.dr = incastro ? -0.002 : 0.0;
    }
    for (int p = 0; p < 5; ++p)
        for (int c = 0; c < 5; ++c) m.aste.push_back({5 * p + c, 5 * p + c + 5, 0});
    for (int p = 1; p <= 5; ++p)
        for (int c = 0; c < 4; ++c) m.aste.push_back({5 * p + c, 5 * p + c + 1, (p == 4 && c == 2) ? 2 : 1});
    const double F[] = {10e3, 23.5e3, 14.5e3, 14.5e3, 11.5e3};
    quad::Caso forze;
    for (int p = 1; p <= 5; ++p) forze.nodali.push_back({double(5 * p), F[p - 1], 0, 0});
    m.casi = {{}, {}, forze};
    return m;
}

// A cantilever of twenty 3 m elements, element 11 f times stiffer, pushed at
// the top, after `vuoti` empty load cases.
quad::Modello Mensola(double f, int vuoti, bool soloAssiale = false) {
    quad::Modello m;
    m.sezioni = {{E, 7.81e-3, 5.696e-5}, {E, 7.81e-3 * f, 5.696e-5 * f}};
    m.nodi.push_back({0, 0, 1, 1, 1});
    for (int k = 1; k <= 20; ++k) {
        m.nodi.push_back({0, 3.0 * k});
        m.aste.push_back({k - 1, k, k == 11 ? 1 : 0});
    }
    m.casi.assign(static_cast<std::size_t>(vuoti), quad::Caso{});
    m.casi.push_back({{{20, soloAssiale ? 0.0 : 1e3, -1e3, 0}}, {}});
    return m;
}

// The models of tests/fixtures/rigidi as the program wrote them, with the
// same frame for the reference, typed from the file's values (its sections'
// A and I as the file holds them, decimals and all).
quad::Modello PortaleTuttoRigido() {
    quad::Modello m;
    m.sezioni = {{2.1e11, 1.49e10, 251700075}, {2.1e11, 7.27e9, 162700008.48}};
    m.nodi = {{0, 0, 1, 1, 0, 0, -0.028}, {6, 0, 1, 1, 0, 0, -0.028}, {0, 3.5}, {6, 3.5}};
    m.aste = {{0, 2, 0}, {1, 3, 0}, {2, 3, 1}};
    m.casi = {{}, {{{2, 10e3, 0, 0}}, {}}};
    return m;
}
quad::Modello PortaleE1e13() {
    quad::Modello m;
    m.sezioni = {{2.1e24, .00781, 8.13802083333333E-05}, {2.1e24, .00538, .000162760416666667}};
    m.nodi = {{0, 0, 1, 1, 1, -0.004, -0.014}, {0, 4}, {6, 4}, {6, 0, 1, 1, 1, -0.004, -0.014}};
    m.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}};
    m.casi = {{{}, {{1, -30e3}}}};
    return m;
}
quad::Modello PortaleCernieraRigida(bool vuoto) {
    quad::Modello m;
    m.sezioni = {{2.1e11, .0106, 8.13802083333333E-05}, {2.1e11, 7.27e9, 205993652.34375}};
    m.nodi = {{0, 0, 1, 1, 0}, {6, 0, 1, 1, 0, 0, -0.006}, {0, 3.5}, {6, 3.5}};
    m.aste = {{0, 2, 0}, {1, 3, 0}, {2, 3, 1}};
    m.casi = {{{{2, 10e3, 0, 0}}, {}}};
    if (vuoto) m.casi.push_back({});
    return m;
}
quad::Modello TelaioTraslato() {
    quad::Modello m;
    m.sezioni = {{2.1e11, .0149, .000251700075}, {2.1e11, .00727, .00016270000848}, {2.1e11, 1.49e12, 2.51700075e10}};
    m.nodi = {{0, 0, 1, 1, 1, 0, -.0245}, {6, 0, 1, 1, 1, 0, -.0245}, {12, 0, 1, 1, 1, 0, -.0245},
              {0, 3.5}, {6, 3.5}, {12, 3.5}, {0, 7}, {6, 7}, {12, 7}};
    m.aste = {{0, 3, 0}, {1, 4, 0}, {2, 5, 0}, {3, 4, 1}, {4, 5, 1}, {3, 6, 2}, {4, 7, 0}, {5, 8, 0}, {6, 7, 1}, {7, 8, 1}};
    m.casi = {{}, {{{6, 10e3, 0, 0}}, {}}, {{}, {{3, -20e3}, {4, -20e3}, {8, -20e3}, {9, -20e3}}}};
    return m;
}
quad::Modello DuePianiTraviRigide() {
    quad::Modello m;
    m.sezioni = {{2.1e11, .00781, 6.103515625E-05}, {2.1e11, 727000000, 20599365.234375}};
    m.nodi = {{0, 0, 1, 1, 0, .003, -.0215}, {6.25, 0, 1, 1, 0, 0, -.005}, {0, 3.3}, {6.25, 3.3}, {0, 6.7}, {6.25, 6.7}};
    m.aste = {{0, 2, 0}, {1, 3, 0}, {2, 3, 1}, {2, 4, 0}, {3, 5, 0}, {4, 5, 1}};
    m.casi = {{{{2, 18500, -423567, 0}, {3, 0, -423567, 0}, {4, 24000, -423567, 0}, {5, 0, -423567, 0}}, {}},
              {{{2, 18500, 0, 0}, {4, 24000, 0, 0}}, {}}};
    return m;
}

// The review's frames: each case within 1e-2 of the reference or named;
// those the refinement resolves are solved with no message.
TEST_F(ForzeRigidi, TheReviewsFramesAreSolvedOrTheirCasesNamed) {
    struct Voce {
        const char* nome;
        std::function<quad::Modello()> modello;
        bool risolto; // every case resolved: no message
    };
    const Voce voci[] = {
        {"pitched x1e9", [] { return Falde(1e9); }, true},
        {"pitched x1e10", [] { return Falde(1e10); }, true},
        {"pitched x1e11", [] { return Falde(1e11); }, true},
        {"flat x1e9", [] { return PortalePiano(1e9); }, true},
        {"flat x1e10", [] { return PortalePiano(1e10); }, true},
        {"braced x1e12", [] { return Controventato(1e12); }, false},
        {"three storeys x1e13", [] { return TrePiani(1e13); }, false},
        {"two bays x1e12", [] { return DueCampate(1e12); }, true},
        {"five storeys x1e13", [] { return CinquePiani(1e13); }, false},
        {"cantilever x5e10", [] { return Mensola(5e10, 0); }, false},
        {"cantilever x1e11", [] { return Mensola(1e11, 0); }, false},
        {"cantilever x1e12", [] { return Mensola(1e12, 0); }, false},
        {"cantilever x1e13", [] { return Mensola(1e13, 0); }, false},
    };
    for (const Voce& v : voci) {
        SCOPED_TRACE(v.nome);
        const quad::Modello m = v.modello();
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        std::string testo;
        const std::vector<int> nominati = Esegui(m, &testo);
        std::printf("%s: %s\n", v.nome, testo.empty() ? "solved" : testo.c_str());
        if (v.risolto) {
            EXPECT_TRUE(nominati.empty()) << testo;
            EXPECT_TRUE(testo.empty()) << testo;
        }
        if (nominati.empty()) {
            EXPECT_EQ(Confronta(m, r), "");
            continue;
        }
        EXPECT_NE(nominati.front(), 0) << "refused without naming a case: " << testo;
        const quad::Esito doppio = quad::Risolvi(m, true);
        for (int c : nominati)
            if (c > 0) std::printf("  case %d: the double model is off by %.2g\n", c, ErroreDoppio(m, r, doppio, c - 1));
    }
}

// Stiff all over, or a stiff beam that a settlement turns, opened from
// their files: a settlement carries the frame and swamps in one double the
// deformation the forces come from (and no member contrast tells so when
// every member is stiff). The pinned portal's load-free case carries the
// settlement by a rigid turn: no force, nothing to name, and its lateral
// case as the portal without it gives it. Solved with no message, every case as the reference
// gives it, and as the closed forms give them: the pinned portal's lateral
// case statics alone (the columns' axials -/+ 10 kN x 3.5 / 6, their
// shears the load shared as the near-rigid frame shares it), the fixed
// portal's columns half the beam's 180 kN, and the two-storey frame's
// first column as an independent 50-digit solve gives it. A rigid
// translation makes no force: in the double model too (an element's
// translation columns are exact opposites), so what is left of it is the
// refinement's rounding, far below a millionth of the model's load. That
// holds where one column 1e14 times stiffer stands on fixed bases that
// settle alike: the frame's other cases keep their results.
TEST_F(ForzeRigidi, FramesStiffAllOverOpenedFromTheirFilesKeepTheirForces) {
    struct Voce {
        const char* file;
        quad::Modello modello;
        std::vector<std::array<double, 4>> attese; // case, element, force (1..6), exact
        std::vector<int> rigidi;                   // cases that only translate the frame
        double carico;                             // the model's load, for those
    };
    const double N = 10e3 * 3.5 / 6;
    const std::vector<std::array<double, 4>> laterale = {{1, 1, 1, N},      {1, 2, 1, -N},     {1, 1, 2, 5e3},
                                                          {1, 2, 2, 5e3},    {1, 1, 6, 17.5e3}, {1, 2, 6, 17.5e3}};
    const Voce voci[] = {
        {"portal_all_stiff_1e12.bmk", PortaleTuttoRigido(),
         {{2, 1, 1, N}, {2, 2, 1, -N}, {2, 1, 2, -5007.29}, {2, 2, 2, -4992.71}}, {1}, 10e3},
        {"portal_all_stiff_E1e13.bmk", PortaleE1e13(), {{1, 1, 1, 90e3}, {1, 3, 1, 90e3}, {1, 1, 2, 20.16e3}, {1, 2, 3, 53.86e3}}, {}, 180e3},
        {"pinned_portal_rigid_settlement_one_case.bmk", PortaleCernieraRigida(false), laterale, {}, 10e3},
        {"pinned_portal_rigid_settlement.bmk", PortaleCernieraRigida(true), laterale, {2}, 10e3},
        {"frame_rigid_translation_column_x1e14.bmk", TelaioTraslato(),
         {{2, 1, 1, -3946.85}, {2, 1, 2, 2577.38}, {2, 1, 3, 7837.46}, {2, 1, 6, 1183.39},
          {3, 1, 1, 117355.6}, {3, 1, 2, -6155.97}, {3, 1, 3, -7758.79}, {3, 1, 6, -13787.11}}, {1}, 10e3},
    };
    // Both pinned portals' lateral case, force by force.
    std::vector<double> primo;
    for (const Voce& v : voci) {
        SCOPED_TRACE(v.file);
        ASSERT_TRUE(ApriModello(Fixture(QStringLiteral("rigidi/") + QString::fromLatin1(v.file))));
        ASSERT_EQ(ListaElementi().Count(), static_cast<int>(v.modello.aste.size()));
        elementi.assign(ListaElementi().begin(), ListaElementi().end());
        msg.registro.clear();
        Stato().SolutoreInterno = true;
        Stato().TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();
        const quad::Esito r = quad::Risolvi(v.modello);
        ASSERT_TRUE(r.definita);
        EXPECT_EQ(Confronta(v.modello, r), "");
        for (const auto& a : v.attese) {
            const double f = Forza(elementi[static_cast<std::size_t>(a[1]) - 1], static_cast<int>(a[2]), static_cast<int>(a[0]));
            EXPECT_NEAR(std::abs(f), std::abs(a[3]), 1e-3 * std::abs(a[3]))
                << "case " << a[0] << " element " << a[1] << " force " << a[2];
        }
        for (int c : v.rigidi)
            for (const auto& e : elementi)
                for (int i = 1; i <= 6; ++i)
                    EXPECT_LE(std::abs(Forza(e, i, c)), 1e-6 * v.carico * (i % 3 == 0 ? 6.0 : 1.0))
                        << "case " << c << " element " << e->iElemento << " force " << i;
        if (std::string(v.file).rfind("pinned", 0) != 0) continue;
        std::vector<double> forze;
        for (const auto& e : elementi)
            for (int i = 1; i <= 6; ++i) forze.push_back(Forza(e, i, 1));
        if (primo.empty()) primo = forze;
        else
            for (std::size_t i = 0; i < forze.size(); ++i) EXPECT_NEAR(forze[i], primo[i], 1e-6 * 10e3) << "force " << i;
    }
}

// Two storeys whose beams are 1e11 times stiffer, on settling pinned
// bases, opened from its file: second order of case 1 (29 % of its first
// buckling load) is solved, as its linear static is, both cases within 1e-2
// of K - G solved exactly with the axial forces of case 1.
TEST_F(ForzeRigidi, SecondOrderOfStiffBeamsOpenedFromItsFileIsSolved) {
    ApriFixture(QStringLiteral("rigidi/second_order_stiff_beams.bmk"));
    if (HasFatalFailure()) return;
    ASSERT_EQ(Stato().iLoadCaseSecondoOrdine, 1);
    elementi.assign(ListaElementi().begin(), ListaElementi().end());
    const quad::Modello m = DuePianiTraviRigide();
    ASSERT_EQ(elementi.size(), m.aste.size());
    Risolvi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    EXPECT_EQ(Confronta(m, quad::Risolvi(m)), "") << "linear static";
    SecondoOrdine();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();
    const quad::Esito r = quad::Risolvi(m, false, 0);
    ASSERT_TRUE(r.definita);
    EXPECT_EQ(Confronta(m, r), "");
}

// Two storeys of one bay on fixed bases, one column 1e10 times stiffer, a
// base settling, opened from its file: case 2 loaded to 1.3 times its first
// buckling load. Its linear static stands, within 1e-2 of the reference;
// second order of case 2 says the case is past its first buckling load (not
// that the stiffnesses differ too much) and gives no results; Linear
// Buckling gives 1 / 1.3, as the reference's K - lambda G does.
TEST_F(ForzeRigidi, PastItsFirstBucklingLoadAStiffColumnOpenedFromItsFileSaysSo) {
    ApriFixture(QStringLiteral("rigidi/past_buckling_stiff_column_x1e10.bmk"));
    if (HasFatalFailure()) return;
    ASSERT_EQ(Stato().iLoadCaseSecondoOrdine, 2);
    elementi.assign(ListaElementi().begin(), ListaElementi().end());
    quad::Modello m;
    m.sezioni = {{2.1e11, .0149, .000198682149251302}, {2.1e11, .00845, .000327110290527344}, {2.1e11, 149000000, 1986821.49251302}};
    m.nodi = {{0, 0, 1, 1, 1}, {5.25, 0, 1, 1, 1, 0, -.022, .0015}, {0, 3.1}, {5.25, 3.1}, {0, 6.5}, {5.25, 6.5}};
    m.aste = {{0, 2, 0}, {1, 3, 0}, {2, 3, 1}, {2, 4, 0}, {3, 5, 2}, {4, 5, 1}};
    m.casi = {{{{2, 22000, 0, 0}, {4, 8500, 0, 0}}, {}},
              {{{2, 22000, -20128200, 0}, {3, 0, -20128200, 0}, {4, 8500, -20128200, 0}, {5, 0, -20128200, 0}}, {}}};
    ASSERT_EQ(elementi.size(), m.aste.size());
    const double lambda = quad::PrimoCarico(m, 1, 1e-6);
    EXPECT_NEAR(lambda * 1.3, 1, 1e-3);
    Prepara(AnalisiSecondoOrdine);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Confronta(m, quad::Risolvi(m)), "") << "linear static";
    msg.registro.clear();
    Stato().TipoAnalisi = AnalisiSecondoOrdine;
    EseguiAnalisi();
    EXPECT_NE(Stato().AnalisiFallita, 0);
    EXPECT_EQ(msg.Testi().join(" | ").toStdString(), TestoOltreCaricoCritico(2).toStdString());
    EXPECT_TRUE(msg.Testi().value(0).startsWith(QStringLiteral("Load case 2 (Vertical + lateral) is past its first buckling load")));
    Prepara(AnalisiBuckling);
    if (HasFatalFailure()) return;
    Stato().iLoadCaseBuckling = 2;
    Stato().nModiBuckling = 3;
    msg.registro.clear();
    EseguiAnalisi();
    ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    EXPECT_NEAR(Stato().Autovalori(1), lambda, 1e-4 * lambda);
}

// Determinate frames: their end forces follow from equilibrium alone, so
// no rounding of a stiff member's terms moves them, and a settlement only
// turns the frame. A beam on two supports of a soft and a stiff half, its
// roller settling, loaded or not; a cantilever with a stiff segment, its
// base turning. Solved as the reference gives them, with no message, up
// to 1e10; at 1e12 a settlement alone leaves forces of the stiff member's
// rounding against none, and its cases may be named.
TEST_F(ForzeRigidi, ADeterminateFrameKeepsItsForcesWhateverItsStiffMember) {
    for (double f : {1e6, 1e8, 1e10, 1e12}) {
        SCOPED_TRACE(testing::Message() << "x" << f);
        quad::Modello trave;
        trave.sezioni = {HEB200, Per(HEB200, f)};
        trave.nodi = {{0, 0, 1, 1, 0}, {3, 0}, {6, 0, 0, 1, 0, 0, -0.01}};
        trave.aste = {{0, 1, 0}, {1, 2, 1}};
        trave.casi = {{}, {{}, {{0, -10e3}, {1, -10e3}}}};
        quad::Modello mensola;
        mensola.sezioni = {HEB200, Per(HEB200, f)};
        mensola.nodi = {{0, 0, 1, 1, 1, 0, 0, 0.002}, {0, 3}, {0, 6}, {0, 9}};
        mensola.aste = {{0, 1, 0}, {1, 2, 1}, {2, 3, 0}};
        mensola.casi = {{}, {{{3, 5e3, -20e3, 0}}, {}}};
        for (const quad::Modello* m : {&trave, &mensola}) {
            const quad::Esito r = quad::Risolvi(*m);
            ASSERT_TRUE(r.definita);
            std::string testo;
            const std::vector<int> nominati = Esegui(*m, &testo);
            if (f <= 1e10) EXPECT_TRUE(nominati.empty()) << testo;
            if (nominati.empty()) EXPECT_EQ(Confronta(*m, r), "");
            else EXPECT_NE(nominati.front(), 0) << testo;
        }
    }
}

// Which cases of a model not judged for its contrast are refined: those
// whose plain solve can lose more than 1e-8 of their forces, eps times what
// the section terms make of the elements' motion against the case's forces.
// A beam of two members of 3 m on a pin and a roller, both settling 10 mm
// (a rigid motion), 10 kN down at its middle, every member F times stiffer
// (no contrast): the motion is the settlement, so the loss is eps (EA/L +
// 12EJ/L^3) F 2 (0.01 m) against the load, 1e-8 of it at F = 3.67e4. Ten
// times above that the case is refined (its solves counted) and right, ten
// times below it is not.
TEST_F(ForzeRigidi, ACaseIsRefinedWhenItsPlainSolveCanLoseItsForces) {
    constexpr double A = 84.46e-4, J = 23130e-8, L = 3, s = 0.01, P = 10e3;
    const double termini = E * A / L + 12 * E * J / (L * L * L);
    const double soglia = 1e-8 * P / (std::numeric_limits<double>::epsilon() * termini * 2 * s);
    for (double f : {soglia / 10, soglia * 10}) {
        SCOPED_TRACE(testing::Message() << "x" << f);
        quad::Modello trave;
        trave.sezioni = {Per({E, A, J}, f)};
        trave.nodi = {{0, 0, 1, 1, 0, 0, -s}, {L, 0}, {2 * L, 0, 0, 1, 0, 0, -s}};
        trave.aste = {{0, 1, 0}, {1, 2, 0}};
        trave.casi = {{{{1, 0, -P, 0}}, {}}};
        const quad::Esito r = quad::Risolvi(trave);
        ASSERT_TRUE(r.definita);
        std::string testo;
        EXPECT_TRUE(Esegui(trave, &testo).empty()) << testo;
        EXPECT_EQ(SistemaCorrente().CinematicaGiudicata(), Cinematica::NonGiudicata);
        EXPECT_EQ(SistemaCorrente().RaffinamentoCasi().soluzioni > 0, f > soglia);
        EXPECT_EQ(Confronta(trave, r), "");
    }
}

// What judging a stiff frame costs, in solves by its factor (a solve sweeps
// the whole factor twice, as the first solve of the cases did): twenty
// storeys of six bays, one beam 1e10 times stiffer, the bases settling
// unevenly by values typed in decimals, three load cases (the benchmark's
// frame made small). Its kinematics are proved by its connections (no
// second factorisation). Its cases are refined in three passes: the third
// is the last, its rate putting the corrections to come within the
// convergence. Two of them are estimated in two rounds of Hager's method,
// an application of A and a row of it each (the last round's application
// would choose no row), by solves not corrected (the refinement's
// corrections shrank more than a hundredfold a pass). The motion of the
// settlements' lost digits is corrected in the places the refinement's
// solves leave free. Seven solves, where each of those four savings alone
// undone makes eight to eleven; solved with no message and every case
// within 1e-2 of the reference.
TEST_F(ForzeRigidi, AStiffSettlingFrameIsJudgedInSevenSolvesOfItsFactor) {
    const int piani = 20, campate = 6, w = campate + 1;
    quad::Modello m;
    m.sezioni = {{E, 149.1e-4, 25170e-8}, {E, 84.46e-4, 23130e-8}, {E, 84.46e-4 * 1e10, 23130e-8 * 1e10}};
    for (int p = 0; p <= piani; ++p)
        for (int c = 0; c <= campate; ++c) {
            quad::Nodo n{6.0 * c, 3.5 * p};
            if (p == 0) n.Dx = n.Dy = n.r = 1, n.dy = -0.01 * ((c + 1) % 3);
            m.nodi.push_back(n);
        }
    for (int p = 0; p < piani; ++p)
        for (int c = 0; c <= campate; ++c) m.aste.push_back({p * w + c, (p + 1) * w + c, 0});
    m.casi.resize(3);
    for (int p = 1; p <= piani; ++p) {
        for (int c = 0; c < campate; ++c) {
            const bool rigida = p == piani / 2 && c == campate / 2;
            m.casi[0].uniformi.push_back({static_cast<int>(m.aste.size()), -30e3});
            if (p % 2 == 1) m.casi[2].uniformi.push_back({static_cast<int>(m.aste.size()), -15e3});
            m.aste.push_back({p * w + c, p * w + c + 1, rigida ? 2 : 1});
        }
        m.casi[0].nodali.push_back({double(p * w), 10e3, 0, 0});
        m.casi[1].nodali.push_back({double(p * w + campate), -10e3, 0, 0});
    }
    const quad::Esito r = quad::Risolvi(m);
    ASSERT_TRUE(r.definita);
    std::string testo;
    EXPECT_TRUE(Esegui(m, &testo).empty()) << testo;
    EXPECT_EQ(SistemaCorrente().CinematicaGiudicata(), Cinematica::Sana);
    EXPECT_EQ(SistemaCorrente().RaffinamentoCasi().casiStimati, 2);
    EXPECT_EQ(SistemaCorrente().RaffinamentoCasi().soluzioni, 7);
    EXPECT_EQ(Confronta(m, r), "");
}

// A case's verdict is its own: empty cases before it and the cases' order
// change nothing, whatever the draw of the run before.
TEST_F(ForzeRigidi, AVerdictDoesNotMoveWithTheCasesBesideIt) {
    for (bool assiale : {false, true}) {
        SCOPED_TRACE(assiale ? "axial load" : "push");
        const std::vector<int> solo = Esegui(Mensola(5e10, 0, assiale));
        const std::vector<int> dopo = Esegui(Mensola(5e10, 11, assiale));
        EXPECT_EQ(solo.empty(), dopo.empty());
        if (!solo.empty()) {
            EXPECT_EQ(solo, std::vector<int>{1});
            EXPECT_EQ(dopo, std::vector<int>{12});
        }
    }
    quad::Modello m = CinquePiani(1e13);
    const std::vector<int> avanti = Esegui(m);
    std::reverse(m.casi.begin(), m.casi.end());
    std::vector<int> indietro = Esegui(m);
    for (int& c : indietro) c = c == 0 ? 0 : 4 - c;
    std::sort(indietro.begin(), indietro.end());
    EXPECT_EQ(avanti, indietro);
}

// A pin-jointed triangle (beams with both end rotations released: its
// joints turn only against the releases' springs) beside a cantilever post
// whose slenderness sets a contrast of scales that makes the run judge the
// kinematics. The triangle's joints are pins, not a mechanism: solved as
// the reference gives it (the truss forces by statics, 9.014 kN of
// compression in the rafters and 7.5 kN of tension in the tie), whatever
// the post.
TEST_F(ForzeRigidi, APinJointedTriangleBesideASlenderPostIsNotSingular) {
    for (double J : {1e-7, 1e-6, 1e-5})
        for (double f : {1.0, 1e2, 1e4, 1e6}) {
            SCOPED_TRACE(testing::Message() << "post I " << J << " x" << f);
            quad::Modello m;
            m.sezioni = {{E, 2e-3, 2e-5}, {E, 1e-3 * f, J * f}};
            m.nodi = {{0, 0, 1, 1, 0}, {6, 0, 0, 1, 0}, {3, 2}, {10, 0, 1, 1, 1}, {10, 3}};
            m.aste = {{0, 1, 0, true}, {0, 2, 0, true}, {2, 1, 0, true}, {3, 4, 1}};
            m.casi = {{{{2, 0, -10e3, 0}, {4, 1e3, 0, 0}}, {}}};
            const quad::Esito r = quad::Risolvi(m);
            ASSERT_TRUE(r.definita);
            std::string testo;
            EXPECT_TRUE(Esegui(m, &testo).empty()) << testo;
            EXPECT_EQ(testo, "");
            if (!testo.empty()) continue;
            EXPECT_EQ(Confronta(m, r), "");
            // End forces along the member's axis: a rafter's start pushed,
            // the tie's end pulled.
            EXPECT_NEAR(Forza(elementi[1], 1, 1), 10e3 / (2 * 2 / std::sqrt(13.0)), 1.0);
            EXPECT_NEAR(Forza(elementi[0], 4, 1), 7.5e3, 1.0);
        }
}

// Random frames whose supports settle each their own way or carry the
// frame rigidly (moved alike, or turned as well), members 10^k times
// stiffer (a third of them every member, the rest the beams or one member;
// k uniform in 0..14), two or three cases, half of those on fixed bases
// with a beam sliding across one end and a case more that heats it: every
// case of a solved run within 1e-2 of the reference, displacements, end
// forces and reactions; a refused run names its cases. Counted: the cases named though the double
// model (each element matrix rounded to double, solved exactly) lies within
// 1e-3 of the exact one, and the cases a run lost with another's refusal.
// SWEEP_FRAMES and SWEEP_SEED run it wider.
TEST_F(ForzeRigidi, RandomSettlingFramesAgainstTheReference) {
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261216)));
    std::uniform_real_distribution<double> u(0, 1);
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    std::vector<std::string> errori;
    int risolti = 0, nominati = 0, nominatiRisolvibili = 0, casi = 0, interi = 0, persi = 0, scorrevoli = 0,
        rigidiScorrevoli = 0;
    const int telai = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 300));
    for (int v = 0; v < telai; ++v) {
        quad::Modello m;
        std::ostringstream d;
        const double f = std::pow(10.0, 14 * u(gen));
        m.sezioni = {Per(HEB200, 0.5 + u(gen)), Per(IPE400, 0.5 + u(gen))};
        const int campate = intero(1, 3), piani = intero(1, 3);
        const double b = 4 + 3 * u(gen), h = 3 + 1.5 * u(gen);
        const int tipo = intero(0, 2); // bases fixed, pinned, or mixed
        // Settlements each their own, or the frame carried rigidly: the
        // bases moved alike, or turned about the first one as well.
        const int cedimento = intero(0, 2);
        const double tx = 0.02 * (u(gen) - 0.5), ty = -0.03 * u(gen), omega = cedimento == 2 ? 0.004 * (u(gen) - 0.5) : 0.0;
        quad::NodiTelaio(m, campate, piani, b, h, tipo, [&](quad::Nodo& n) {
            if (cedimento == 0) {
                if (u(gen) < 0.6) n.dy = -0.03 * u(gen);
                if (u(gen) < 0.2) n.dx = 0.02 * (u(gen) - 0.5);
                if (n.r && u(gen) < 0.2) n.dr = 0.004 * (u(gen) - 0.5);
            } else {
                n.dx = tx;
                n.dy = ty + omega * n.x;
                if (n.r) n.dr = omega;
            }
        });
        d << (cedimento == 0 ? "" : cedimento == 1 ? "carried, " : "carried and turned, ");
        const int w = campate + 1;
        std::vector<int> colonne, travi;
        quad::AsteTelaio(m, campate, piani, &colonne, &travi);
        if (u(gen) < 0.3) {
            quad::Controvento(m, campate, piani);
            d << "braced, ";
        }
        d << campate << " bays x " << piani << " storeys, bases " << (tipo == 0 ? "fixed" : tipo == 1 ? "pinned" : "mixed");
        Irrigidisci(m, f, gen, d);
        quad::Caso gravita, vento;
        for (int k : travi) gravita.uniformi.push_back({k, -(5e3 + 25e3 * u(gen))});
        for (int p = 1; p <= piani; ++p) vento.nodali.push_back({double(p * w), 2e3 + 20e3 * u(gen), 0, 0});
        m.casi = {{}, gravita, vento};
        if (u(gen) < 0.3) m.casi.erase(m.casi.begin() + intero(0, 2));
        std::shuffle(m.casi.begin(), m.casi.end(), gen);
        // Half the frames on fixed bases (their columns stand alone): the
        // stiffest beam sliding across one end, turning there rigidly or on
        // a spring, its span load put at its nodes, and a case more heating
        // it and some other members (faces alike or apart). Drawn apart, so
        // the frames are the same draws as without.
        std::mt19937 altro(static_cast<unsigned>(v));
        auto v01 = [&altro] { return std::uniform_real_distribution<double>(0, 1)(altro); };
        if (tipo == 0 && v01() < 0.5) {
            // The stiffest beam, the first of them when they are alike.
            int k = travi.front();
            for (int t : travi)
                if (m.sezioni[static_cast<std::size_t>(m.aste[static_cast<std::size_t>(t)].sez)].A >
                    m.sezioni[static_cast<std::size_t>(m.aste[static_cast<std::size_t>(k)].sez)].A)
                    k = t;
            quad::Asta& a = m.aste[static_cast<std::size_t>(k)];
            const quad::Sezione& z = m.sezioni[static_cast<std::size_t>(a.sez)];
            const int fine = v01() < 0.5 ? 3 : 0;
            a.codici[static_cast<std::size_t>(fine + 1)] = 0;
            if (v01() < 0.5) a.codici[static_cast<std::size_t>(fine + 2)] = (0.2 + 4.8 * v01()) * 4 * z.E * z.J / b;
            for (auto& c : m.casi)
                for (std::size_t q = 0; q < c.uniformi.size(); ++q)
                    if (c.uniformi[q].first == k) {
                        const double P = c.uniformi[q].second * b / 2;
                        c.nodali.push_back({double(a.i), 0, P, 0});
                        c.nodali.push_back({double(a.j), 0, P, 0});
                        c.uniformi.erase(c.uniformi.begin() + static_cast<std::ptrdiff_t>(q));
                        break;
                    }
            quad::Caso calore;
            const bool diverse = v01() < 0.5;
            for (std::size_t q = 0; q < m.aste.size(); ++q)
                if (static_cast<int>(q) == k || v01() < 0.4) {
                    const double T = (v01() < 0.3 ? -1 : 1) * std::round(20 + 20 * v01());
                    calore.temperature.push_back({static_cast<int>(q), T, diverse ? T - std::round(40 * v01()) : T});
                }
            m.casi.push_back(calore);
            ++scorrevoli;
            rigidiScorrevoli += z.A > 1;
            d << ", beam " << k + 1 << " sliding at its " << (fine ? "end" : "start") << (a.codici[static_cast<std::size_t>(fine + 2)] > 0 ? " on a spring" : "") << ", heated";
        }
        const std::string nome = "frame " + std::to_string(v) + " (" + d.str() + ")";
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita) << nome;
        std::string testo;
        const std::vector<int> nom = Esegui(m, &testo);
        casi += static_cast<int>(m.casi.size());
        if (nom.empty()) {
            ++risolti;
            if (!testo.empty()) errori.push_back(nome + ": solved with " + testo);
            const std::string esito = Confronta(m, r);
            if (!esito.empty()) errori.push_back(nome + ": " + esito);
            continue;
        }
        std::vector<int> rifiutati = nom;
        if (nom.front() == 0) {
            // No factor the refinement could start from: every case refused.
            if (testo != QString::fromLatin1(MsgContrastoRigidezze).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).toStdString())
                errori.push_back(nome + ": refused naming no case: " + testo);
            ++interi;
            rifiutati.clear();
            for (int c = 1; c <= static_cast<int>(m.casi.size()); ++c) rifiutati.push_back(c);
        }
        // The cases that lose their results with the run though not named.
        persi += static_cast<int>(m.casi.size() - rifiutati.size());
        const quad::Esito doppio = quad::Risolvi(m, true);
        for (int c : rifiutati) {
            ++nominati;
            const double e = ErroreDoppio(m, r, doppio, c - 1);
            if (e <= 1e-3) {
                ++nominatiRisolvibili;
                std::printf("named though the double model is within %.1e: %s case %d\n", e, nome.c_str(), c);
            }
        }
    }
    std::ostringstream o;
    for (const auto& e : errori) o << e << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " runs wrong:\n" << o.str();
    EXPECT_GT(risolti, telai / 2);
    EXPECT_GT(scorrevoli, telai / 10);
    std::printf("%d frames solved, %d refused whole; %d cases refused of %d (%d of them within 1e-3 in the double model), "
                "%d cases lost to another's refusal; %d frames with a heated sliding beam (%d of them x1e3 or more)\n",
                risolti, interi, nominati, casi, nominatiRisolvibili, persi, scorrevoli, rigidiScorrevoli);
}

// Frames that a settlement carries rigidly, as doubles hold it exactly:
// every base moved alike, or turned as well by a binary fraction about a
// point, the nodes on quarter metres. That case makes no force and its
// displacements are the motion, whatever the members' contrast: it is
// never named, its displacements are the exact ones rounded once and its
// forces far below a millionth of the model's loads. Half the frames have
// one column 1e12 to 1e14 times stiffer on fixed, pinned or mixed bases,
// translated; the other half any pattern (every member, the beams, one
// member, a brace; x1 to x1e14), translated or turned. Every case of a
// solved run within 1e-2 of the reference; a refused run is refused
// without its rigid case too (adding it took nothing away), and its rigid
// case alone is solved as the reference gives it, with no force. SWEEP_FRAMES and
// SWEEP_SEED run it wider.
TEST_F(ForzeRigidi, ARigidMotionIsNeverNamed) {
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261218)));
    std::uniform_real_distribution<double> u(0, 1);
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    constexpr double eps = std::numeric_limits<double>::epsilon();
    std::vector<std::string> errori;
    int risolti = 0, rifiutati = 0;
    const int telai = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 200));
    for (int v = 0; v < telai; ++v) {
        quad::Modello m;
        std::ostringstream d;
        const bool colonna = v % 2 == 0;
        m.sezioni = {Per(HEB200, 0.5 + u(gen)), Per(IPE400, 0.5 + u(gen))};
        const int campate = intero(1, 2), piani = intero(1, 3);
        const double b = 0.25 * intero(16, 28), h = 0.25 * intero(12, 18);
        const int tipo = intero(0, 2); // bases fixed, pinned, or mixed
        // A translation (the same double at every base), or a turn omega
        // about (x0, 0) that doubles hold exactly: the settlement a binary
        // fraction too, or each base's sum would round on its own.
        const bool gira = !colonna && u(gen) < 0.5;
        const double tx = intero(0, 1) ? 0.0 : 0.001 * intero(-20, 20),
                     ty = gira ? -std::ldexp(intero(1, 60), -11) : -0.0005 * intero(1, 60);
        const double omega = gira ? std::ldexp(intero(1, 16) * (intero(0, 1) ? 1.0 : -1.0), -14) : 0.0;
        const double x0 = 0.25 * intero(-40, 40);
        quad::NodiTelaio(m, campate, piani, b, h, tipo, [&](quad::Nodo& n) {
            n.dx = tx;
            n.dy = ty + omega * (n.x - x0);
            if (n.r) n.dr = omega;
        });
        const int w = campate + 1;
        std::vector<int> colonne, travi;
        quad::AsteTelaio(m, campate, piani, &colonne, &travi);
        d << campate << " bays x " << piani << " storeys, bases " << (tipo == 0 ? "fixed" : tipo == 1 ? "pinned" : "mixed")
          << (gira ? ", turned" : ", translated");
        if (colonna) {
            const double f = std::pow(10.0, 12 + 2 * u(gen));
            const int k = colonne[static_cast<std::size_t>(intero(0, static_cast<int>(colonne.size()) - 1))];
            m.sezioni.push_back(Per(m.sezioni[0], f));
            m.aste[static_cast<std::size_t>(k)].sez = 2;
            d << ", member " << k + 1 << " x" << f;
        } else {
            if (u(gen) < 0.3) {
                quad::Controvento(m, campate, piani);
                d << ", braced";
            }
            Irrigidisci(m, std::pow(10.0, 14 * u(gen)), gen, d);
        }
        quad::Caso gravita, vento;
        double carico = 0;
        for (int k : travi) {
            gravita.uniformi.push_back({k, -(5e3 + 25e3 * u(gen))});
            carico = std::max(carico, -gravita.uniformi.back().second * b);
        }
        for (int p = 1; p <= piani; ++p) {
            vento.nodali.push_back({double(p * w), 2e3 + 20e3 * u(gen), 0, 0});
            carico = std::max(carico, vento.nodali.back()[1]);
        }
        m.casi = {{}, vento, gravita};
        const int rigido = intero(1, 3);
        std::swap(m.casi[0], m.casi[static_cast<std::size_t>(rigido - 1)]);
        const std::string nome = "frame " + std::to_string(v) + " (" + d.str() + ", the rigid case " + std::to_string(rigido) + ")";
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita) << nome;
        std::string testo;
        const std::vector<int> nom = Esegui(m, &testo);
        if (nom.empty()) {
            ++risolti;
            if (!testo.empty()) errori.push_back(nome + ": solved with " + testo);
            const std::string esito = Confronta(m, r);
            if (!esito.empty()) errori.push_back(nome + ": " + esito);
            const auto& esatti = r.u[static_cast<std::size_t>(rigido - 1)];
            const double D = m.Dimensione();
            double massimo = 0, scarto = 0, forza = 0;
            for (std::size_t g = 0; g < esatti.size(); ++g) {
                if (r.perno[g]) continue;
                const double peso = g % 3 == 2 ? D : 1.0;
                massimo = std::max(massimo, peso * std::abs(static_cast<double>(esatti[g])));
                scarto = std::max(scarto, peso * std::abs(Spost(static_cast<int>(g) + 1, rigido) - static_cast<double>(esatti[g])));
            }
            for (const auto& e : elementi)
                for (int i = 1; i <= 6; ++i) forza = std::max(forza, std::abs(Forza(e, i, rigido)) / (i % 3 == 0 ? D : 1.0));
            if (!(scarto <= 2 * eps * massimo)) errori.push_back(nome + ": the rigid case's displacements off by " + std::to_string(scarto / massimo));
            if (!(forza <= 1e-6 * carico)) errori.push_back(nome + ": the rigid case carries " + std::to_string(forza));
            continue;
        }
        ++rifiutati;
        if (nom.front() == 0 || std::find(nom.begin(), nom.end(), rigido) != nom.end()) {
            errori.push_back(nome + ": its rigid case refused: " + testo);
            continue;
        }
        quad::Modello senza = m;
        senza.casi.erase(senza.casi.begin() + (rigido - 1));
        if (Esegui(senza).empty()) errori.push_back(nome + ": solved without its rigid case, refused with it: " + testo);
        // Its rigid case alone: solved, as the reference gives it.
        quad::Modello solo = m;
        solo.casi = {m.casi[static_cast<std::size_t>(rigido - 1)]};
        const quad::Esito rs = quad::Risolvi(solo);
        ASSERT_TRUE(rs.definita) << nome;
        if (!Esegui(solo, &testo).empty()) errori.push_back(nome + ": its rigid case alone refused: " + testo);
        else if (const std::string esito = Confronta(solo, rs); !esito.empty()) errori.push_back(nome + ": its rigid case alone " + esito);
        else {
            double forza = 0;
            for (const auto& e : elementi)
                for (int i = 1; i <= 6; ++i) forza = std::max(forza, std::abs(Forza(e, i, 1)) / (i % 3 == 0 ? m.Dimensione() : 1.0));
            if (!(forza <= 1e-6 * carico)) errori.push_back(nome + ": its rigid case alone carries " + std::to_string(forza));
        }
    }
    std::ostringstream o;
    for (const auto& e : errori) o << e << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " runs wrong:\n" << o.str();
    EXPECT_GT(risolti, 3 * telai / 4);
    std::printf("rigid motions: %d frames solved, %d refused for another case\n", risolti, rifiutati);
}

// A frame of two storeys and two bays whose fixed bases settle alike, one
// column f times stiffer, beside a leaning column (pinned at its base,
// linked at the top by a pin-jointed bar) whose base settles further: the
// load-free case moves each part rigidly, so no member carries any force,
// yet the supports' motion is not one rigid motion. The plain solve leaves
// forces of the stiff column's rounding only, which each correction
// shrinks; their rate is read against one scale. Solved, both cases within
// 1e-2 of the reference.
TEST_F(ForzeRigidi, ALoadFreeCaseWithoutForceIsNotNamed) {
    for (double f : {1e12, 1e13, 1e14})
        for (int rigida = 0; rigida < 6; ++rigida) {
            SCOPED_TRACE(testing::Message() << "column " << rigida + 1 << " x" << f);
            quad::Modello m;
            m.sezioni = {HEB200, IPE400, Per(HEB200, f), L80x8};
            for (int p = 0; p <= 2; ++p)
                for (int c = 0; c <= 2; ++c) {
                    quad::Nodo n{6.0 * c, 3.5 * p};
                    if (p == 0) n.Dx = n.Dy = n.r = 1, n.dy = -0.0245;
                    m.nodi.push_back(n);
                }
            for (int k = 0; k < 6; ++k) m.aste.push_back({k, k + 3, k == rigida ? 2 : 0});
            for (int p = 1; p <= 2; ++p)
                for (int c = 0; c < 2; ++c) m.aste.push_back({3 * p + c, 3 * p + c + 1, 1});
            m.nodi.push_back({18, 0, 1, 1, 0, 0, -0.04});
            m.nodi.push_back({18, 7});
            m.aste.push_back({9, 10, 0});
            m.aste.push_back({8, 10, 3});
            m.casi = {{}, {{{6, 10e3, 0, 0}}, {}}};
            const quad::Esito r = quad::Risolvi(m);
            ASSERT_TRUE(r.definita);
            std::string testo;
            EXPECT_TRUE(Esegui(m, &testo).empty()) << testo;
            EXPECT_EQ(testo, "");
            if (testo.empty()) EXPECT_EQ(Confronta(m, r), "");
        }
}

// A cantilever of twenty HEB200 elements 3 m long around one 1e12 times
// stiffer (the eleventh), pushed across and down at its top, beside a case
// that lifts its base 20 mm along it, or an empty one. The factor of K is
// so far from K that its corrections grow from the first; Krylov steps that
// it preconditions solve both cases, each within 1e-2 of the reference.
// Its stiff member only moves rigidly, which its forces, taken from its
// deformation, do not feel: nothing here is lost to the contrast.
TEST_F(ForzeRigidi, ACantileverAroundARigidMemberIsSolved) {
    for (const bool cedimento : {true, false}) {
        SCOPED_TRACE(cedimento ? "base lifted" : "empty case");
        quad::Modello m;
        m.sezioni = {quad::HEB200, quad::Per(quad::HEB200, 1e12)};
        m.nodi.push_back({0, 0, 1, 1, 1, 0, cedimento ? 0.02 : 0.0, 0});
        for (int k = 1; k <= 20; ++k) {
            m.nodi.push_back({0, 3.0 * k});
            m.aste.push_back({k - 1, k, k == 11 ? 1 : 0});
        }
        m.casi = {{{{20, 1e3, -1e3, 0}}, {}}, {}};
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        std::string testo;
        EXPECT_TRUE(Esegui(m, &testo).empty()) << testo;
        EXPECT_EQ(testo, "");
        EXPECT_EQ(Confronta(m, r), "");
    }
}

// A portal on pinned bases whose beam is 1e14 times stiffer (an IPE300
// over HEA260 columns), both bases settling 34.36 mm, opened from its file:
// case 1 the settlement alone, case 2 a load at the right eave. The
// contrast leaves the factor a pivot that is not positive: no case can be
// solved through it, but case 1 needs none. Its answer is the translation,
// every node 34.36 mm down and no force, whatever the contrast. Case 2 is
// solved by Krylov steps that the pivoted LU preconditions, both within
// 1e-2 of the reference. With case 2's load taken off, both cases are that motion and
// the run is solved, with no message, as the reference gives it: every
// displacement the settlement's double, every end force and reaction zero.
// So too turned rigidly instead, by 2^-10 rad about the left base (the
// right base's settlement rounded to double, a rigid turn to its rounding).
TEST_F(ForzeRigidi, ARigidSettlementNeedsNoFactor) {
    const double s = -0.03436;
    ApriFixture(QStringLiteral("rigidi/pinned_portal_settling_stiff_beam_x1e14.bmk"));
    if (HasFatalFailure()) return;
    elementi.assign(ListaElementi().begin(), ListaElementi().end());
    ASSERT_EQ(elementi.size(), 3u);
    std::string testo;
    quad::Modello caricato;
    caricato.sezioni = {{2.1e11, .00868, .0001045}, {2.1e11, 5.38e11, 8.356e9}};
    caricato.nodi = {{0, 0, 1, 1, 0, 0, s}, {5.781, 0, 1, 1, 0, 0, s}, {0, 3.525}, {5.781, 3.525}};
    caricato.aste = {{0, 2, 0}, {1, 3, 0}, {2, 3, 1}};
    caricato.casi = {{}, {{{3, 10e3, -5e3, 0}}, {}}};
    const quad::Esito rc = quad::Risolvi(caricato);
    ASSERT_TRUE(rc.definita);
    EXPECT_TRUE(TelaioQuadProva::Esegui(2, &testo).empty()) << testo;
    EXPECT_EQ(testo, "");
    EXPECT_EQ(Confronta(caricato, rc), "");
    Carico(ListaNodi()(4), 2, 0, 0, 0);
    for (const double omega : {0.0, std::ldexp(1.0, -10)}) {
        SCOPED_TRACE(testing::Message() << "turned by " << omega);
        auto& destra = ListaNodi()(2);
        destra->DistorsioneY = s + omega * destra->x;
        quad::Modello m;
        m.sezioni = {{2.1e11, .00868, .0001045}, {2.1e11, 5.38e11, 8.356e9}};
        m.nodi = {{0, 0, 1, 1, 0, 0, s}, {5.781, 0, 1, 1, 0, 0, destra->DistorsioneY}, {0, 3.525}, {5.781, 3.525}};
        m.aste = {{0, 2, 0}, {1, 3, 0}, {2, 3, 1}};
        m.casi = {{}, {}};
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        ASSERT_TRUE(TelaioQuadProva::Esegui(2, &testo).empty()) << testo;
        EXPECT_EQ(testo, "");
        EXPECT_EQ(Confronta(m, r), "");
        for (int c = 1; c <= 2; ++c) {
            for (const auto& n : ListaNodi()) {
                // The turn's motion at the node, u = -omega y, v = s + omega x.
                const double u = -omega * n->y, v = s + omega * n->x;
                const int g = 3 * (n->iNodo - 1) + 1;
                if (omega == 0) {
                    EXPECT_EQ(Spost(g, c), 0.0);
                    EXPECT_EQ(Spost(g + 1, c), s);
                    EXPECT_EQ(Spost(g + 2, c), 0.0);
                    continue;
                }
                EXPECT_NEAR(Spost(g, c), u, 4 * std::numeric_limits<double>::epsilon() * std::abs(s));
                EXPECT_NEAR(Spost(g + 1, c), v, 4 * std::numeric_limits<double>::epsilon() * std::abs(s));
                EXPECT_NEAR(Spost(g + 2, c), omega, 4 * std::numeric_limits<double>::epsilon() * omega);
            }
            if (omega != 0) continue;
            for (const auto& e : elementi)
                for (int i = 1; i <= 6; ++i) EXPECT_EQ(Forza(e, i, c), 0.0) << "case " << c << ", element " << e->iElemento;
            for (int b = 1; b <= 2; ++b)
                for (int t = 0; t < 2; ++t) EXPECT_EQ(Reazione(ListaNodi()(b), t, c), 0.0) << "node " << b;
        }
    }
}

// Two bays of three storeys on pinned bases, braced, the beams 4.83e13
// times stiffer, the bases turned rigidly in values doubles hold exactly;
// case 1 sideways forces, case 2 the turn alone, case 3 the beams' loads.
// The factor stands, but it does not resolve the frame: the corrections of
// every case grow, those of case 2 from its exact start too. Case 2 keeps
// its start, the turn, which makes no force whatever the factor; cases 1
// and 3 are solved by conjugate gradients that the factor preconditions,
// each within 1e-2 of the reference. On its own case 2 is solved too.
TEST_F(ForzeRigidi, ARigidTurnStandsWhereTheRefinementDiverges) {
    quad::Modello m;
    m.sezioni = {{E, 0.0091765068440405814, 6.6926226611594306e-05},
                 {E, 213298491019.69803, 5838572896.1959953},
                 L80x8};
    const double dy[] = {-0.0095062255859375, -0.01385498046875, -0.0182037353515625};
    for (int p = 0; p <= 3; ++p)
        for (int c = 0; c <= 2; ++c) {
            quad::Nodo n{4.75 * c, 3.25 * p};
            if (p == 0) n.Dx = n.Dy = 1, n.dx = 0.01, n.dy = dy[c];
            m.nodi.push_back(n);
        }
    quad::AsteTelaio(m, 2, 3);
    m.aste.push_back({0, 10, 2});
    m.casi = {{{{3, 3.4e3, 0, 0}, {6, 13.3e3, 0, 0}, {9, 2.25e3, 0, 0}}, {}},
              {},
              {{}, {{9, -15e3}, {10, -12.7e3}, {11, -20.1e3}, {12, -6.3e3}, {13, -28e3}, {14, -17e3}}}};
    std::string testo;
    const quad::Esito tutti = quad::Risolvi(m);
    ASSERT_TRUE(tutti.definita);
    EXPECT_TRUE(Esegui(m, &testo).empty()) << testo;
    EXPECT_EQ(testo, "");
    EXPECT_EQ(Confronta(m, tutti), "");
    m.casi = {{}};
    const quad::Esito r = quad::Risolvi(m);
    ASSERT_TRUE(r.definita);
    ASSERT_TRUE(Esegui(m, &testo).empty()) << testo;
    EXPECT_EQ(testo, "");
    EXPECT_EQ(Confronta(m, r), "");
}

// Second order of random frames like those above, carried rigidly by their
// settlements or not (so that the chosen case's axial forces grow with its
// loads), case 1 the floors' weight and a push at 10 % to 90 % of its first
// buckling load, case 2 a push alone: every case of a solved run within
// 1e-2 of K - G solved exactly, displacements and end forces, and its
// linear static too; a refused run names its cases or its contrast, and
// none is called past its first buckling load. SWEEP_FRAMES (100 here) and
// SWEEP_SEED run it wider.
TEST_F(ForzeRigidi, SecondOrderOfRandomStiffFramesAgainstTheReference) {
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261217)));
    const int telai = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 100));
    std::uniform_real_distribution<double> u(0, 1);
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    std::vector<std::string> errori;
    int risolti = 0, nominati = 0, contrasto = 0, lineariRifiutati = 0, nominatiRisolvibili = 0;
    const std::string testoContrasto =
        QString::fromLatin1(MsgContrastoRigidezze).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).toStdString();
    for (int v = 0; v < telai; ++v) {
        quad::Modello m;
        std::ostringstream d;
        const double f = std::pow(10.0, 14 * u(gen));
        m.sezioni = {Per(HEB200, 0.5 + u(gen)), Per(IPE400, 0.5 + u(gen))};
        const int campate = intero(1, 2), piani = intero(1, 3);
        const double b = 4 + 3 * u(gen), h = 3 + 1.5 * u(gen);
        const int tipo = intero(0, 2);
        const int cedimento = intero(0, 2);
        const double tx = 0.02 * (u(gen) - 0.5), ty = -0.03 * u(gen), omega = cedimento == 2 ? 0.004 * (u(gen) - 0.5) : 0.0;
        quad::NodiTelaio(m, campate, piani, b, h, tipo, [&](quad::Nodo& n) {
            if (cedimento > 0) {
                n.dx = tx;
                n.dy = ty + omega * n.x;
                if (n.r) n.dr = omega;
            }
        });
        const int w = campate + 1;
        quad::AsteTelaio(m, campate, piani);
        if (u(gen) < 0.3) {
            quad::Controvento(m, campate, piani);
            d << "braced, ";
        }
        d << campate << " bays x " << piani << " storeys, bases " << (tipo == 0 ? "fixed" : tipo == 1 ? "pinned" : "mixed")
          << (cedimento == 0 ? "" : cedimento == 1 ? ", carried" : ", carried and turned");
        Irrigidisci(m, f, gen, d);
        quad::Caso peso, spinta;
        for (int p = 1; p <= piani; ++p) {
            // One load a node (a node's load in a case is set, not added).
            for (int c = 0; c <= campate; ++c) peso.nodali.push_back({double(p * w + c), c == 0 ? 0.05 * u(gen) : 0.0, -(0.5 + u(gen)), 0});
            spinta.nodali.push_back({double(p * w), 2e3 + 20e3 * u(gen), 0, 0});
        }
        m.casi = {peso};
        // The factor of the loads' own axial forces: settlements that carry
        // the frame rigidly make none exactly, but as doubles they are rigid
        // only to their rounding, which a stiff frame turns into forces as
        // large as these unit loads. Scaled by the factor, the loads swamp
        // them: the case's own factor is 1 / alfa, to the 1e-4 each factor
        // is bisected to.
        quad::Modello fermo = m;
        for (auto& n : fermo.nodi) n.dx = n.dy = n.dr = 0;
        const double lambda = quad::PrimoCarico(fermo, 0);
        ASSERT_GT(lambda, 0) << d.str();
        const double alfa = 0.1 + 0.8 * u(gen);
        for (auto& q : m.casi[0].nodali) q[1] *= alfa * lambda, q[2] *= alfa * lambda;
        ASSERT_NEAR(quad::PrimoCarico(m, 0) * alfa, 1, 1e-3) << d.str();
        m.casi.push_back(spinta);
        d << ", " << alfa << " of buckling";
        const std::string nome = "frame " + std::to_string(v) + " (" + d.str() + ")";
        const quad::Esito r = quad::Risolvi(m, false, 0);
        ASSERT_TRUE(r.definita) << nome;
        std::string testo;
        if (!Esegui(m, &testo).empty()) {
            ++lineariRifiutati;
            continue;
        }
        // The axial forces second order takes: its linear static, right.
        const std::string lineare = Confronta(m, quad::Risolvi(m));
        if (!lineare.empty()) errori.push_back(nome + ": linear static " + lineare);
        testo = Dopo(AnalisiSecondoOrdine);
        if (Stato().AnalisiFallita == 0) {
            ++risolti;
            // Near its buckling load a frame may turn more than a radian, or
            // move beyond its size, in K - G solved exactly: the program
            // says so, and the run stands (frame 123 of draw 31000, at 0.87
            // of buckling, turns node 4 by 1.076 rad).
            Q rotazione = 0, traslazione = 0;
            for (const auto& caso : r.u)
                for (std::size_t g = 0; g < caso.size(); ++g)
                    (g % 3 == 2 ? rotazione : traslazione) = std::max(g % 3 == 2 ? rotazione : traslazione, quad::Abs(caso[g]));
            const bool grande = rotazione > 0.99 || traslazione > 0.99 * m.Dimensione();
            const bool avviso = testo.find("Node ") != std::string::npos && testo.find("Check model data.") != std::string::npos;
            if (!testo.empty() && !(avviso && grande)) errori.push_back(nome + ": solved with " + testo);
            const std::string esito = Confronta(m, r);
            if (!esito.empty()) errori.push_back(nome + ": " + esito);
            continue;
        }
        if (testo == testoContrasto) {
            ++contrasto;
            continue;
        }
        if (testo.rfind("Load case", 0) != 0 || testo.find("cannot be solved accurately") == std::string::npos) {
            errori.push_back(nome + ": refused with " + testo);
            continue;
        }
        ++nominati;
        const quad::Esito doppio = quad::Risolvi(m, true, 0);
        for (int c = 0; c < 2; ++c)
            if (testo.find(std::to_string(c + 1)) < testo.find(" cannot") && ErroreDoppio(m, r, doppio, c) <= 1e-3)
                ++nominatiRisolvibili;
    }
    std::ostringstream o;
    for (const auto& e : errori) o << e << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " runs wrong:\n" << o.str();
    EXPECT_GT(risolti, telai / 2);
    std::printf("second order: %d runs solved, %d named (%d cases the double model resolves within 1e-3), %d refused "
                "for their contrast, %d whose linear static was refused\n",
                risolti, nominati, nominatiRisolvibili, contrasto, lineariRifiutati);
}

// Second order past the first buckling load on frames with one to three
// members 1e9 to 1e12 times stiffer (columns or beams), bases fixed, pinned
// or mixed, braced or not: case 1 the floors' weight with a push, scaled to
// 1.03 to 1.5 times its first buckling load (a third of them half that,
// their axial forces amplified twice), case 2 a push alone. K - G is not
// positive definite, and the run says the case is past its first buckling
// load, never that the stiffnesses differ too much. Each frame
// again at 0.5 to 0.97 of that load: solved within 1e-2 of K - G solved
// exactly, or refused for its contrast or its named cases as before, and
// never called past its first buckling load.
TEST_F(ForzeRigidi, PastItsFirstBucklingLoadAStiffFrameSaysSo) {
    std::mt19937 gen(20261219);
    std::uniform_real_distribution<double> u(0, 1);
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    std::vector<std::string> errori;
    int detti = 0, sottoRisolti = 0, sottoRifiutati = 0;
    for (int v = 0; v < 100; ++v) {
        quad::Modello m;
        std::ostringstream d;
        m.sezioni = {Per(HEB200, 0.5 + u(gen)), Per(IPE400, 0.5 + u(gen))};
        const int campate = intero(1, 2), piani = intero(1, 3);
        const double b = 4 + 3 * u(gen), h = 3 + 1.5 * u(gen);
        const int tipo = intero(0, 2);
        quad::NodiTelaio(m, campate, piani, b, h, tipo);
        const int w = campate + 1;
        quad::AsteTelaio(m, campate, piani);
        if (u(gen) < 0.3) {
            quad::Controvento(m, campate, piani);
            d << "braced, ";
        }
        d << campate << " bays x " << piani << " storeys, bases " << (tipo == 0 ? "fixed" : tipo == 1 ? "pinned" : "mixed");
        std::vector<int> aste(m.aste.size());
        for (std::size_t k = 0; k < aste.size(); ++k) aste[k] = static_cast<int>(k);
        std::shuffle(aste.begin(), aste.end(), gen);
        const int rigidi = std::min(intero(1, 3), static_cast<int>(aste.size()));
        for (int r = 0; r < rigidi; ++r) {
            const double f = std::pow(10.0, 9 + 3 * u(gen));
            const int k = aste[static_cast<std::size_t>(r)];
            m.sezioni.push_back(Per(m.sezioni[static_cast<std::size_t>(m.aste[static_cast<std::size_t>(k)].sez)], f));
            m.aste[static_cast<std::size_t>(k)].sez = static_cast<int>(m.sezioni.size()) - 1;
            d << ", member " << k + 1 << " x" << f;
        }
        quad::Caso peso, spinta;
        for (int p = 1; p <= piani; ++p) {
            for (int c = 0; c <= campate; ++c) peso.nodali.push_back({double(p * w + c), c == 0 ? 0.05 * u(gen) : 0.0, -(0.5 + u(gen)), 0});
            spinta.nodali.push_back({double(p * w), 2e3 + 20e3 * u(gen), 0, 0});
        }
        m.casi = {peso, spinta};
        const double lambda = quad::PrimoCarico(m, 0);
        ASSERT_GT(lambda, 0) << d.str();
        for (const double alfa : {1.03 + 0.47 * u(gen), 0.5 + 0.47 * u(gen)}) {
            const float amplificazione = alfa > 1 && v % 3 == 0 ? 2.0f : 0.0f;
            const double scala = amplificazione > 0 ? alfa / amplificazione : alfa;
            quad::Modello caricato = m;
            for (auto& q : caricato.casi[0].nodali) q[1] *= scala * lambda, q[2] *= scala * lambda;
            ASSERT_NEAR(quad::PrimoCarico(caricato, 0) * scala, 1, 1e-3) << d.str();
            std::ostringstream n;
            n << "frame " << v << " (" << d.str() << ", " << alfa << " of buckling" << (amplificazione > 0 ? ", amplified twice" : "") << ")";
            const std::string nome = n.str();
            std::string testo;
            if (!Esegui(caricato, &testo).empty()) {
                errori.push_back(nome + ": linear static refused: " + testo);
                continue;
            }
            testo = Dopo(AnalisiSecondoOrdine, amplificazione);
            if (alfa > 1) {
                const std::string oltre =
                    QString(TestoOltreCaricoCritico(1)).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).toStdString();
                if (testo == oltre && Stato().AnalisiFallita && (amplificazione == 0 || testo.find("times 2 is past") != std::string::npos)) ++detti;
                else errori.push_back(nome + ": " + (Stato().AnalisiFallita ? testo : std::string("solved")));
                continue;
            }
            if (testo.find("past its first buckling load") != std::string::npos) {
                errori.push_back(nome + ": " + testo);
                continue;
            }
            if (Stato().AnalisiFallita) {
                ++sottoRifiutati;
                continue;
            }
            ++sottoRisolti;
            const quad::Esito r = quad::Risolvi(caricato, false, 0);
            ASSERT_TRUE(r.definita) << nome;
            const std::string esito = Confronta(caricato, r);
            if (!esito.empty()) errori.push_back(nome + ": " + esito);
        }
    }
    std::ostringstream o;
    for (const auto& e : errori) o << e << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " runs wrong:\n" << o.str();
    std::printf("past buckling: %d of 100 said so; below it %d solved, %d refused for contrast or named cases\n", detti,
                sottoRisolti, sottoRifiutati);
}

// One bay, three storeys, the left base fixed and the right one pinned, a
// brace from the left base to the top right corner, both bases carried
// and turned rigidly; every member f times stiffer. Case 1 the floors'
// weight (unit loads), case 2 a push at the top.
quad::Modello ControventatoTrePiani(double f) {
    quad::Modello m;
    m.sezioni = {Per(HEB200, f), Per(IPE400, f), Per(L80x8, f)};
    const double b = 4.5, h = 3.5, tx = -0.0055, ty = -0.03, omega = -0.0015;
    for (int p = 0; p <= 3; ++p)
        for (int c = 0; c <= 1; ++c) {
            quad::Nodo n{c * b, p * h};
            if (p == 0) {
                n.Dx = n.Dy = 1;
                n.r = c == 0;
                n.dx = tx;
                n.dy = ty + omega * n.x;
                if (n.r) n.dr = omega;
            }
            m.nodi.push_back(n);
        }
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c <= 1; ++c) m.aste.push_back({2 * p + c, 2 * p + 2 + c, 0});
    for (int p = 1; p <= 3; ++p) m.aste.push_back({2 * p, 2 * p + 1, 1});
    m.aste.push_back({0, 7, 2});
    quad::Caso peso, spinta;
    for (int p = 1; p <= 3; ++p) {
        peso.nodali.push_back({double(2 * p), 0.045, -0.53, 0});
        peso.nodali.push_back({double(2 * p + 1), 0, -0.83, 0});
    }
    spinta.nodali.push_back({6, 10e3, 0, 0});
    m.casi = {peso, spinta};
    return m;
}

// The braced frame stiff all over (x3.16e12) whose settlements a double
// keeps rigid only to its rounding, which the stiffness turns into forces
// as large as the unit weights: its first buckling load is taken from the
// frame as built (x1), times the stiffness. Its weight at 0.9 of that load
// is solved in second order within 1e-2 of K - G solved exactly, with no
// message, and Linear Buckling gives 1 / 0.9; at 1.1 second order calls it
// past its first buckling load.
TEST_F(ForzeRigidi, AStiffRigidlySettledFrameBucklesAtItsScaledLoad) {
    const double f = 3.16e12;
    // In the frame as built the settlements' rounding makes forces of
    // 1e-12 of its loads; the factor is bisected to 1e-6 and the double
    // model's terms move it by less.
    const double lambda = f * quad::PrimoCarico(ControventatoTrePiani(1), 0, 1e-6);
    ASSERT_GT(lambda, 0);
    for (const double alfa : {0.9, 1.1}) {
        SCOPED_TRACE(alfa);
        quad::Modello m = ControventatoTrePiani(f);
        for (auto& q : m.casi[0].nodali) q[1] *= alfa * lambda, q[2] *= alfa * lambda;
        std::string testo;
        ASSERT_TRUE(Esegui(m, &testo).empty()) << testo;
        testo = Dopo(AnalisiSecondoOrdine);
        if (alfa > 1) {
            EXPECT_NE(Stato().AnalisiFallita, 0);
            EXPECT_NE(testo.find("Load case 1 is past its first buckling load"), std::string::npos) << testo;
            continue;
        }
        ASSERT_EQ(Stato().AnalisiFallita, 0) << testo;
        EXPECT_EQ(testo, "");
        const quad::Esito r = quad::Risolvi(m, false, 0);
        ASSERT_TRUE(r.definita);
        EXPECT_EQ(Confronta(m, r), "");
        ASSERT_TRUE(Esegui(m, &testo).empty()) << testo;
        testo = Dopo(AnalisiBuckling);
        ASSERT_EQ(Stato().AnalisiFallita, 0) << testo;
        EXPECT_NEAR(Stato().Autovalori(1) * alfa, 1, 1e-4);
    }
}

// Linear Buckling of random frames, some members 1e6 to 1e12 times stiffer
// (all of them, the beams, or one to three), some beams hinged or on an end
// spring, some braced, some far from the origin, with the floors' weight
// and a push: every element's end forces in every mode against the exact
// forces of the mode as stored, K (T' x) summed in quadruple precision on
// the program's own K - G of that mode (G of the buckling case's axial
// force, times the mode's factor, its row 2 replaced by 2 G(2,3) / L and
// its negative). The four the mode keeps within PrecisioneForzeRapide of
// their largest (or two doubles' own rounding, a few eps^2 of the terms of
// the motion), the axial ones the case's axial force times the factor.
// SWEEP_FRAMES (100 here) and SWEEP_SEED run it wider.
TEST_F(ForzeRigidi, BucklingModesOfRandomStiffFramesKeepTheirEndForces) {
    using Q = quad::Q;
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261220)));
    const int telai = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 100));
    std::uniform_real_distribution<double> u(0, 1);
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    const Q eps = std::numeric_limits<double>::epsilon();
    std::vector<std::string> errori;
    int risolti = 0, modi = 0;
    for (int v = 0; v < telai; ++v) {
        quad::Modello m;
        std::ostringstream d;
        m.sezioni = {Per(HEB200, 0.5 + u(gen)), Per(IPE400, 0.5 + u(gen))};
        const int campate = intero(1, 3), piani = intero(1, 4);
        const double b = 4 + 3 * u(gen), h = 3 + 1.5 * u(gen);
        const int tipo = intero(0, 2);
        const bool lontano = u(gen) < 0.3;
        const double x0 = lontano ? 1e5 * (u(gen) - 0.5) : 0.0, y0 = lontano ? 1e5 * (u(gen) - 0.5) : 0.0;
        quad::NodiTelaio(m, campate, piani, b, h, tipo);
        for (auto& n : m.nodi) n.x += x0, n.y += y0;
        const int w = campate + 1;
        std::vector<int> travi;
        quad::AsteTelaio(m, campate, piani, nullptr, &travi);
        if (u(gen) < 0.3) {
            quad::Controvento(m, campate, piani);
            d << "braced, ";
        }
        d << campate << " bays x " << piani << " storeys, bases " << (tipo == 0 ? "fixed" : tipo == 1 ? "pinned" : "mixed");
        if (lontano) d << ", at (" << x0 << ", " << y0 << ")";
        // A beam hinged at its start, or on a rotational spring there.
        if (u(gen) < 0.4) {
            const int k = travi[static_cast<std::size_t>(intero(0, static_cast<int>(travi.size()) - 1))];
            const bool molla = u(gen) < 0.5;
            m.aste[static_cast<std::size_t>(k)].codici[2] = molla ? 1e7 * (0.1 + u(gen)) : 0.0;
            d << ", member " << k + 1 << (molla ? " sprung" : " hinged");
        }
        const double scelta = u(gen), f = std::pow(10.0, 6 + 6 * u(gen));
        if (scelta < 0.25) {
            Irrigidisci(m, f, gen, d);
        } else if (scelta < 0.75) {
            const int rigidi = intero(1, 3);
            for (int r = 0; r < rigidi; ++r) {
                const int k = intero(0, static_cast<int>(m.aste.size()) - 1);
                const double g = std::pow(10.0, 6 + 6 * u(gen));
                m.sezioni.push_back(Per(m.sezioni[static_cast<std::size_t>(m.aste[static_cast<std::size_t>(k)].sez)], g));
                m.aste[static_cast<std::size_t>(k)].sez = static_cast<int>(m.sezioni.size()) - 1;
                d << ", member " << k + 1 << " x" << g;
            }
        }
        quad::Caso peso;
        for (int p = 1; p <= piani; ++p) {
            for (int c = 0; c <= campate; ++c)
                peso.nodali.push_back({double(p * w + c), c == 0 ? 2e4 * (0.1 + u(gen)) : 0.0, -1e5 * (0.5 + u(gen)), 0});
        }
        m.casi = {peso};
        const std::string nome = "frame " + std::to_string(v) + " (" + d.str() + ")";
        std::string testo;
        // A contrast the solver cannot resolve is refused (tested above).
        if (!Esegui(m, &testo).empty()) continue;
        // Linear Buckling of case 1 from the static's file, its axial
        // forces as read back.
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        ASSERT_EQ(Stato().AnalisiFallita, 0) << nome;
        Stato().TipoAnalisi = AnalisiBuckling;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, FileLsa());
        ASSERT_EQ(Stato().AnalisiFallita, 0) << nome;
        std::vector<double> N1;
        for (const auto& e : elementi) N1.push_back(e->ForzaEstremoColonna(1, 1));
        Stato().iLoadCaseBuckling = 1;
        Stato().nModiBuckling = 3;
        msg.registro.clear();
        EseguiAnalisi();
        if (Stato().AnalisiFallita) continue;
        ++risolti;
        const auto& s = Stato();
        for (int j = 1; j <= s.nSoluzioni; ++j) {
            ++modi;
            const double lambda = s.Autovalori(j);
            for (std::size_t k = 0; k < elementi.size(); ++k) {
                const Elemento& e = *elementi[k];
                const DatiRigidezza dati = e.DatiRigidezzaEl();
                double K[6][6];
                Matrice<double> Ke, G;
                if (e.SvincoliPresenti) {
                    e.MK_ElemLocale(Ke);
                    MKGeo_ElemLocale(G, dati, N1[k], e.EndRel(), lambda);
                } else {
                    Ke.ReDim(1, 6, 1, 6);
                    G.ReDim(1, 6, 1, 6);
                    double k6[6][6], g6[6][6];
                    MK_ElemLocale6(k6, dati);
                    MKGeo_ElemLocale6(g6, dati, N1[k], lambda);
                    for (int a = 0; a < 6; ++a)
                        for (int c = 0; c < 6; ++c) Ke(a + 1, c + 1) = k6[a][c], G(a + 1, c + 1) = g6[a][c];
                }
                G(2, 2) = 2 * G(2, 3) / e.Luce;
                G(2, 5) = -G(2, 2);
                for (int a = 0; a < 6; ++a)
                    for (int c = 0; c < 6; ++c) K[a][c] = Ke(a + 1, c + 1) - G(a + 1, c + 1);
                Q l[6];
                for (int a = 0; a < 6; a += 3) {
                    const int nodo = a == 0 ? e.iStart : e.iEnd;
                    const Q X = s.Spost(GdlX(nodo), j), Y = s.Spost(GdlY(nodo), j);
                    l[a] = Q(e.CosBeam) * X + Q(e.SinBeam) * Y;
                    l[a + 1] = Q(e.CosBeam) * Y - Q(e.SinBeam) * X;
                    l[a + 2] = s.Spost(GdlRotazione(nodo), j);
                }
                Q esatte[6], termini[6], massimo = 0;
                for (int r = 0; r < 6; ++r) {
                    esatte[r] = termini[r] = 0;
                    for (int c = 0; c < 6; ++c) {
                        esatte[r] += Q(K[r][c]) * l[c];
                        termini[r] += quad::Abs(Q(K[r][c]) * l[c]);
                    }
                    if (r % 3 != 0) massimo = std::max(massimo, quad::Abs(esatte[r]));
                }
                std::ostringstream o;
                const double N = static_cast<double>(e.ForzaAssialeInstab()) * lambda;
                for (int r : {0, 3})
                    if (e.ForzaEstremoColonna(r + 1, j) != N)
                        o << " force " << r + 1 << " " << e.ForzaEstremoColonna(r + 1, j) << " not " << N << ";";
                const Q p = PrecisioneForzeRapide;
                for (int r : {1, 2, 4, 5}) {
                    const Q ammesso = p * massimo / (1 - p) + 64 * eps * eps * termini[r];
                    if (quad::Abs(Q(e.ForzaEstremoColonna(r + 1, j)) - esatte[r]) > ammesso)
                        o << " force " << r + 1 << " " << e.ForzaEstremoColonna(r + 1, j) << " not "
                          << static_cast<double>(esatte[r]) << ";";
                }
                if (!o.str().empty())
                    errori.push_back(nome + ", mode " + std::to_string(j) + ", element " + std::to_string(k + 1) + ":" +
                                     o.str());
            }
        }
    }
    std::ostringstream o;
    for (std::size_t k = 0; k < std::min<std::size_t>(errori.size(), 20); ++k) o << errori[k] << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " wrong:\n" << o.str();
    // Most runs solved: the comparison is not made on a handful.
    EXPECT_GT(risolti, telai / 2);
    std::printf("buckling modes: %d of %d frames solved, %d modes compared\n", risolti, telai, modi);
}

} // namespace
} // namespace brumak::test
