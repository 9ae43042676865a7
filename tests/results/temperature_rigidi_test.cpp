// Stiff frames under temperatures and under settlements typed in decimals,
// against a solve in quadruple precision of the values as typed
// (RiferimentoQuad.h). A heated member that lengthens freely carries
// nothing however stiff it is: its forces come from its deformation less
// the temperature's. A settlement typed in decimals is not the double the
// program holds: where the case's answer depends on the digits lost, the
// case is named. Every case is within 1e-2 of the reference, each quantity
// (displacements, end forces, reactions) against the case's own largest of
// its kind, or named in the message that refuses the run.
#include "Fixtures.h"
#include "RiferimentoQuad.h"
#include "TelaiRigidiCasuali.h"
#include "TelaioQuadProva.h"
#include "model/FileModello.h"
#include "solver/FattoreEsteso.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace brumak::test {
namespace {

using quad::Q;
constexpr double E = 210e9;

class TemperatureRigidi : public TelaioRigidoProva {
protected:
    // How far case c's (0-based) end forces of the model as the double holds
    // it (rd) lie from those of the model as typed (r), each against its
    // scale as Errore reads it.
    double ScartoDelDoppio(const quad::Modello& m, const quad::Esito& r, const quad::Esito& rd, int c) const {
        const quad::Scale s = ScaleRigorose(m, r, c);
        const std::size_t k = static_cast<std::size_t>(c);
        double e = 0;
        for (std::size_t a = 0; a < m.aste.size(); ++a)
            for (std::size_t j = 0; j < 6; ++j)
                e = std::max(e, static_cast<double>(quad::Abs(rd.forze[k][a][j] - r.forze[k][a][j])) / s.Forza(j));
        return e;
    }

    // A sweep's counts over its runs' cases: each named (counted where the
    // double model lies within 1e-3 of the typed one, and failed where it
    // moves the frame rigidly, a case of `rigidi`) or, if the run named
    // none, within 1e-2 of the values as typed.
    struct Conteggio {
        int casi = 0, nominati = 0, sbagliati = 0, risoltiDalDoppio = 0, rigidiNominati = 0;
    };
    // One run's cases against the reference r of the model as typed and rd
    // of the model as the double holds it; the largest error of the cases
    // compared.
    double Confronta(Conteggio& k, const quad::Modello& m, const quad::Esito& r, const quad::Esito& rd,
                     const std::vector<int>& nomi, const std::string& testo, const std::vector<int>& rigidi = {}) const {
        double peggiore = 0;
        for (int c = 1; c <= static_cast<int>(m.casi.size()); ++c) {
            ++k.casi;
            if (std::find(nomi.begin(), nomi.end(), c) != nomi.end()) {
                ++k.nominati;
                if (ScartoDelDoppio(m, r, rd, c - 1) <= 1e-3) ++k.risoltiDalDoppio;
                const bool rigido = std::find(rigidi.begin(), rigidi.end(), c) != rigidi.end();
                EXPECT_FALSE(rigido) << "case " << c << " moves the frame rigidly: " << testo;
                k.rigidiNominati += rigido;
                continue;
            }
            if (!nomi.empty()) continue; // refused: nothing to compare
            std::string dove;
            const double e = Errore(m, r, c - 1, &dove);
            EXPECT_LE(e, 1e-2) << "case " << c << " at " << dove;
            k.sbagliati += !(e <= 1e-2);
            peggiore = std::max(peggiore, e);
        }
        return peggiore;
    }
    // A run refused whole (Esegui's {0}) names every one of its cases.
    static void TuttiSeRifiutata(std::vector<int>& nomi, const std::string& testo, int casi) {
        if (nomi.empty() || nomi.front() != 0) return;
        EXPECT_NE(testo.find("cannot be solved accurately"), std::string::npos) << testo;
        nomi.clear();
        for (int c = 1; c <= casi; ++c) nomi.push_back(c);
    }
    // One frame of a sweep: solved exactly, built and run, its cases counted
    // into k by Confronta (`rigidi` the cases that move it rigidly).
    void ProvaTelaio(Conteggio& k, const quad::Modello& m, const std::vector<int>& rigidi = {}) {
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        Costruisci(m);
        std::string testo;
        std::vector<int> nomi = Esegui(static_cast<int>(m.casi.size()), &testo);
        // Refused whole: the factor itself does not resolve the contrast.
        TuttiSeRifiutata(nomi, testo, static_cast<int>(m.casi.size()));
        Confronta(k, m, r, RisolviDoppio(m), nomi, testo, rigidi);
    }

    // Second order on case 2 of n random frames (TelaioSecondoCasuale: one
    // member fMin to fMax times stiffer, heated with a column in a share
    // `caldi` of them) loaded to `da` to `a` of its first buckling load:
    // every case within 1e-2 of the K - G solve of the values as typed, or
    // named; never said past buckling. Where `risolti`, never named, nor the
    // run refused whole, where the double model lies within 1e-3 of that
    // solve; otherwise those are counted.
    void SottoCaricoCritico(int n, std::mt19937& gen, double fMin, double fMax, double caldi, double da, double a,
                            bool risolti);
};

// ---- the two models as users gave them

// A statically determinate Pratt truss, every bar x1e11, on settling
// supports, 20 kN at mid-span; case 1 adds +40 degrees on every bar, case 2
// is the same without. A uniform temperature strains a determinate truss
// freely: both cases carry the same forces, which statics alone gives: the
// bottom chord's end panels 4/3 x 10 kN, the middle diagonals 5/3 x 10 kN.
// The temperature's loads (EA alfa dT, some 1e18 N per bar) are no force the
// case carries: counted as one, the case looked safe and was never refined.
TEST_F(TemperatureRigidi, AHeatedStiffDeterminateTrussCarriesWhatStaticsGives) {
    ASSERT_TRUE(ApriModello(Fixture(QStringLiteral("rigidi/pratt_truss_temperature_x1e11.bmk"))));
    elementi.assign(ListaElementi().begin(), ListaElementi().end());
    std::string testo;
    const std::vector<int> nominati = Esegui(2, &testo);
    ASSERT_TRUE(nominati.empty()) << testo;
    EXPECT_TRUE(testo.empty()) << testo;
    const double N1 = 10e3 * 4 / 3, N8 = 10e3 * 5 / 3;
    struct Forza1 {
        int elemento, forza;
        double attesa;
    };
    for (int c = 1; c <= 2; ++c) {
        SCOPED_TRACE(testing::Message() << "case " << c);
        for (const Forza1& f : {Forza1{1, 1, -N1}, Forza1{1, 4, N1}, Forza1{8, 4, -N8}})
            EXPECT_NEAR(Forza(elementi[static_cast<std::size_t>(f.elemento) - 1], f.forza, c), f.attesa, 1e-2 * N8)
                << "element " << f.elemento << " force " << f.forza;
    }
    for (const auto& e : elementi)
        for (int i = 1; i <= 6; ++i) EXPECT_NEAR(Forza(e, i, 1), Forza(e, i, 2), 1e-2 * N8) << "element " << e->iElemento;
}

// The same truss built by hand, its bars x1e11 all, or all but one (the
// model then judged for its contrast, every case refined), or of ordinary
// stiffness: each case within 1e-2 of the reference or named.
TEST_F(TemperatureRigidi, AHeatedTrussWithOneOrdinaryBarIsRightOrNamed) {
    auto pratt = [](double f, int ordinaria) {
        quad::Modello m;
        m.sezioni = {{E, 1.49e-2 * f, 2.517e-4 * f}, {E, 1.49e-2, 2.517e-4}};
        m.nodi = {{0, 0, 1, 1, 0, 0, -0.02}, {2, 0}, {4, 0}, {6, 0}, {8, 0, 0, 1, 0, 0, -0.035}, {2, 1.5}, {4, 1.5}, {6, 1.5}};
        const int aste[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {6, 7}, {7, 8}, {1, 6}, {8, 5}, {2, 6}, {3, 7}, {4, 8}, {2, 7}, {7, 4}};
        for (int k = 0; k < 13; ++k) m.aste.push_back({aste[k][0] - 1, aste[k][1] - 1, k + 1 == ordinaria ? 1 : 0});
        m.casi.resize(2);
        for (auto& c : m.casi) c.nodali.push_back({2, 0, -20e3, 0});
        for (int k = 0; k < 13; ++k) m.casi[0].temperature.push_back({k, 40, 40});
        return m;
    };
    struct Voce {
        double f;
        int ordinaria;
    };
    for (const Voce v : {Voce{1e11, 0}, Voce{1e11, 8}, Voce{1e11, 1}, Voce{1e12, 0}, Voce{1e14, 0}, Voce{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "x" << v.f << ", bar " << v.ordinaria << " ordinary");
        const quad::Modello m = pratt(v.f, v.ordinaria);
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        Costruisci(m);
        std::string testo;
        const std::vector<int> nomi = Esegui(2, &testo);
        std::printf("x%g, bar %d ordinary: %s\n", v.f, v.ordinaria, testo.empty() ? "solved" : testo.c_str());
        if (!nomi.empty()) {
            EXPECT_NE(nomi.front(), 0) << testo;
            continue;
        }
        for (int c = 0; c < 2; ++c) {
            std::string dove;
            const double e = Errore(m, r, c, &dove);
            std::printf("  case %d within %.2g\n", c + 1, e);
            EXPECT_LE(e, 1e-2) << "case " << c + 1 << " at " << dove;
        }
    }
}

// A portal on a pin and a roller, +30 degrees on every member and its roller
// settling, stiff all over: as determinate as the truss, right or named.
TEST_F(TemperatureRigidi, AHeatedPortalOnAPinAndARollerIsRightOrNamed) {
    for (double f : {1e10, 1e11, 1e12, 1e14}) {
        SCOPED_TRACE(testing::Message() << "x" << f);
        quad::Modello m;
        m.sezioni = {{E, 1.49e-2 * f, 2.517e-4 * f}, {E, 7.27e-3 * f, 1.627e-4 * f}};
        m.nodi = {{0, 0, 1, 1, 0}, {0, 3.5}, {6, 3.5}, {6, 0, 0, 1, 0, 0, -0.012}};
        m.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}};
        m.casi.resize(2);
        for (auto& c : m.casi) c.nodali.push_back({1, 10e3, 0, 0});
        for (int k = 0; k < 3; ++k) m.casi[0].temperature.push_back({k, 30, 30});
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        Costruisci(m);
        std::string testo;
        const std::vector<int> nomi = Esegui(2, &testo);
        if (!nomi.empty()) {
            EXPECT_NE(nomi.front(), 0) << testo;
            continue;
        }
        for (int c = 0; c < 2; ++c) {
            std::string dove;
            EXPECT_LE(Errore(m, r, c, &dove), 1e-2) << "case " << c + 1 << " at " << dove;
        }
    }
}

// A three-hinged portal: pinned bases, its beam hinged at the right column,
// every member heated with its faces apart, stiff all over or not. As
// determinate as the truss: it takes no force from the temperatures, and
// the 10 kN at its top carries what statics gives. The hinged beam keeps
// its released end's fixed-end forces as the deformation the temperature
// imposes, like every other element: whole, they left eps of EA alfa dT
// (1.6 kN at x1e12, no message). The reference holds the right column as
// a bar pinned at both ends, which is what the hinge above it and the pin
// below make of it.
TEST_F(TemperatureRigidi, AHeatedThreeHingedPortalCarriesWhatStaticsGives) {
    for (double f : {1.0, 1e10, 1e12, 1e14}) {
        SCOPED_TRACE(testing::Message() << "x" << f);
        quad::Modello m;
        m.sezioni = {{E, 1.49e-2 * f, 2.517e-4 * f}, {E, 7.27e-3 * f, 1.627e-4 * f}};
        m.nodi = {{0, 0, 1, 1, 0}, {0, 3.5}, {6, 3.5}, {6, 0, 1, 1, 0}};
        m.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0, true}};
        m.casi.resize(2);
        for (auto& c : m.casi) c.nodali.push_back({1, 10e3, 0, 0});
        for (int k = 0; k < 3; ++k) m.casi[0].temperature.push_back({k, 40, 10});
        quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        // Node 3 turns with the beam there, with the column here.
        r.perno[8] = true;
        Costruisci(m);
        Vettore<double> codici(1, 6), cerniera(1, 6);
        for (int i = 1; i <= 6; ++i) codici(i) = cerniera(i) = -1;
        cerniera(6) = 0;
        elementi[2]->EndRel(codici);
        elementi[1]->EndRel(cerniera);
        std::string testo;
        ASSERT_TRUE(Esegui(2, &testo).empty()) << testo;
        EXPECT_TRUE(testo.empty()) << testo;
        // Statics: the right column a link, 35 kN m at the beam's left end.
        const double V = 10e3 * 3.5 / 6;
        const double attese[3][6] = {{-V, 10e3, 0, V, -10e3, 35e3}, {0, -V, -35e3, 0, V, 0}, {V, 0, 0, -V, 0, 0}};
        for (int c = 1; c <= 2; ++c)
            for (int e = 0; e < 3; ++e)
                for (int i = 0; i < 6; ++i)
                    EXPECT_NEAR(Forza(elementi[static_cast<std::size_t>(e)], i + 1, c), attese[e][i], 1e-2 * V)
                        << "case " << c << ", element " << e + 1 << ", force " << i + 1;
        for (int c = 0; c < 2; ++c) {
            std::string dove;
            EXPECT_LE(Errore(m, r, c, &dove), 1e-2) << "case " << c + 1 << " at " << dove;
        }
    }
}

// Members heated so that their strains match exactly as typed: bars of 3
// and 1 m in a line between fixed ends, at 10.1 and -30.3 degrees (their
// elongations cancel), and a beam on three supports, spans of 3 and 1 m,
// its faces 10.2 degrees apart on the first and -30.6 on the second (the
// middle support meets the free curvature's deflection). As typed the
// temperatures make no force; the program holds each element's strain and
// curvature in single precision, some 1e-8 of them off, and a stiff frame
// turns that into forces far above the 10 kN it carries. A case whose
// answer depends on those digits is named for them; at ordinary stiffness
// every case is solved and right.
TEST_F(TemperatureRigidi, MembersHeatedToMatchByDigitsNotKeptAreNamedWhereTheyMatter) {
    struct Voce {
        const char* nome;
        bool trave;
        double f;
    };
    const Voce voci[] = {{"bars in a line", false, 1},      {"bars in a line", false, 1e4},
                         {"bars in a line", false, 1e6},    {"bars in a line", false, 1e10},
                         {"bars in a line", false, 1e14},   {"beam on three supports", true, 1},
                         {"beam on three supports", true, 1e4}, {"beam on three supports", true, 1e8},
                         {"beam on three supports", true, 1e12}};
    for (const Voce& v : voci) {
        SCOPED_TRACE(testing::Message() << v.nome << " x" << v.f);
        quad::Modello m;
        m.sezioni = {{E, 53.8e-4 * v.f, 8356e-8 * v.f}};
        m.aste = {{0, 1, 0}, {1, 2, 0}};
        m.casi.resize(2);
        if (v.trave) {
            m.nodi = {{0, 0, 1, 1, 0}, {3, 0, 0, 1, 0}, {4, 0, 0, 1, 0}};
            m.casi[0].temperature = {{0, 5.1, -5.1, 1}, {1, -15.3, 15.3, 1}};
            for (auto& c : m.casi) c.nodali.push_back({2, 0, 0, 10e3});
        } else {
            m.nodi = {{0, 0, 1, 1, 1}, {3, 0}, {4, 0, 1, 1, 1}};
            m.casi[0].temperature = {{0, 10.1, 10.1, 1}, {1, -30.3, -30.3, 1}};
            for (auto& c : m.casi) c.nodali.push_back({1, 10e3, 0, 0});
        }
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        Costruisci(m);
        std::string testo;
        const std::vector<int> nomi = Esegui(2, &testo);
        std::printf("%s x%g: %s\n", v.nome, v.f, testo.empty() ? "solved" : testo.c_str());
        if (v.f == 1) EXPECT_TRUE(nomi.empty()) << testo;
        for (int c = 1; c <= 2; ++c) {
            if (std::find(nomi.begin(), nomi.end(), c) != nomi.end()) {
                EXPECT_EQ(c, 1) << "the case without temperatures loses nothing";
                EXPECT_EQ(msg.Testi(), QStringList{TestoCasiIncerti({c}, {c})});
                continue;
            }
            if (!nomi.empty()) {
                EXPECT_NE(nomi.front(), 0) << testo;
                continue;
            }
            std::string dove;
            EXPECT_LE(Errore(m, r, c - 1, &dove), 1e-2) << "case " << c << " at " << dove;
        }
    }
}

// A fixed portal far from the origin, every member x1e12, its bases turned
// rigidly about the origin by 1e-3 rad in values typed in decimals (1000
// and 1000.006 m). No double holds 1000.006: the double model's settlement
// is no rigid turn, and these members make some 16 kN of the 2.8e-14 m
// left. The case's answer depends on digits a double cannot hold: both
// cases are named, or they are right (no force in case 1; case 2's column
// axial forces -/+2,020.02 N) for the values as typed.
TEST_F(TemperatureRigidi, ARigidTurnTypedInDecimalsIsNamedWhereItsDigitsMatter) {
    ASSERT_TRUE(ApriModello(Fixture(QStringLiteral("rigidi/portal_far_decimal_turn_x1e12.bmk"))));
    elementi.assign(ListaElementi().begin(), ListaElementi().end());
    std::string testo;
    const std::vector<int> nominati = Esegui(2, &testo);
    std::printf("%s\n", testo.empty() ? "solved" : testo.c_str());
    auto nominato = [&](int c) { return std::find(nominati.begin(), nominati.end(), c) != nominati.end(); };
    if (!nominati.empty()) {
        EXPECT_NE(nominati.front(), 0) << testo;
        EXPECT_TRUE(nominato(1) && nominato(2)) << testo;
        // Every member alike: the cause is the typed digits, not a contrast.
        EXPECT_EQ(msg.Testi(), QStringList{TestoCasiIncerti({1, 2}, {1, 2})});
        EXPECT_EQ(testo.find("stiffnesses"), std::string::npos) << testo;
        return;
    }
    const double attese[][3] = {{1, 1, -2020.02}, {1, 2, 5053.06}, {1, 3, 11585.74}, {1, 6, 6099.97}};
    for (const auto& a : attese)
        EXPECT_NEAR(Forza(elementi[static_cast<std::size_t>(a[0]) - 1], static_cast<int>(a[1]), 2), a[2], 1e-2 * 11585.74);
    for (const auto& e : elementi)
        for (int i = 1; i <= 6; ++i) EXPECT_NEAR(Forza(e, i, 1), 0.0, 1e-2 * 11585.74);
}

// A fixed frame of three bays and storeys, its beams x1e14, its bases
// turned rigidly about the origin in values typed in decimals, far from it
// (hundreds of metres of motion) or near; case 1 the turn alone, case 2
// the turn and a load across and down at a top corner, 10 kN or 10 mN. The
// turn makes no force as typed, yet it is all of the case's displacement: the
// case's forces read against what that displacement would make in the
// softest member dwarfed the load, and a solve 7 to 22 % off the load's
// forces looked refined. Each case right for the values as typed (against
// the load) or named; the turn alone never named.
TEST_F(TemperatureRigidi, AFrameTurnedRigidlyAndLoadedIsRightOrNamed) {
    struct Voce {
        long long ox, oy; // mm
        double carico;
    };
    const long long theta = -614; // 1e-6 rad
    for (const Voce v : {Voce{-1177622000, -75975000, 1}, Voce{-1177622000, -75975000, 1e-6}, Voce{0, 0, 1},
                         Voce{0, 0, 1e-6}}) {
        SCOPED_TRACE(testing::Message() << "origin " << v.ox << ", " << v.oy << " mm, load x" << v.carico);
        quad::Modello m;
        m.sezioni = {quad::HEA260, quad::Per(quad::IPE300, 1e14)};
        const long long xs[] = {0, 7607, 13958, 18461}, ys[] = {0, 3919, 7888, 11587};
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const long long xmm = v.ox + xs[i], ymm = v.oy + ys[j];
                const Digitato x = Decimale(xmm, 3), y = Decimale(ymm, 3);
                quad::Nodo n{x.d, y.d, j == 0, j == 0, j == 0};
                n.esatti = true, n.qx = x.q, n.qy = y.q;
                if (j == 0) {
                    // u = -theta y, v = theta x: 1e-6 rad times mm is nm.
                    const Digitato dx = Decimale(-theta * ymm, 9), dy = Decimale(theta * xmm, 9),
                                   dr = Decimale(theta, 6);
                    n.dx = dx.d, n.qdx = dx.q, n.dy = dy.d, n.qdy = dy.q, n.dr = dr.d, n.qdr = dr.q;
                }
                m.nodi.push_back(n);
            }
        quad::AsteTelaio(m, 3, 3);
        m.casi.resize(2);
        m.casi[1].nodali.push_back({15, 10e3 * v.carico, -5e3 * v.carico, 0});
        const quad::Esito r = quad::Risolvi(m);
        ASSERT_TRUE(r.definita);
        Costruisci(m);
        std::string testo;
        const std::vector<int> nomi = Esegui(2, &testo);
        std::printf("origin %lld, %lld mm, load x%g: %s\n", v.ox, v.oy, v.carico,
                    testo.empty() ? "solved" : testo.c_str());
        ASSERT_TRUE(nomi.empty() || nomi.front() != 0) << testo;
        // The turn alone may be named only for the digits its doubles lost
        // (far, where a double's turn is no rigid turn, read against a load
        // of 10 mN), never for the contrast, and never near the origin.
        if (std::find(nomi.begin(), nomi.end(), 1) != nomi.end()) {
            EXPECT_NE(v.ox, 0) << "the turn alone carries nothing: " << testo;
            const bool perCifre =
                testo.find("Load case 1 cannot be solved accurately: its answer depends on digits") != std::string::npos ||
                testo.find("Load cases 1, 2 cannot be solved accurately: their answers depend on digits") != std::string::npos;
            EXPECT_TRUE(perCifre) << testo;
        }
        if (!nomi.empty()) continue;
        for (int c = 1; c <= 2; ++c) {
            std::string dove;
            EXPECT_LE(Errore(m, r, c - 1, &dove), 1e-2) << "case " << c << " at " << dove;
        }
    }
}

// The refusal says, case by case, whether the stiffnesses' contrast or the
// typed values' digits keep the answer from its digits.
TEST(TestoCasiIncerti, NamesEachCaseForItsOwnCause) {
    const QString contrasto = QStringLiteral("the members' stiffnesses differ");
    const QString cifre = QStringLiteral("a double cannot hold");
    const QString soli = TestoCasiIncerti({2});
    EXPECT_TRUE(soli.startsWith(QStringLiteral("Load case 2 cannot be solved accurately: the members'"))) << soli.toStdString();
    EXPECT_FALSE(soli.contains(cifre));
    const QString tutti = TestoCasiIncerti({1, 3}, {1, 3});
    EXPECT_TRUE(tutti.startsWith(QStringLiteral("Load cases 1, 3 cannot be solved accurately: their answers depend"))) << tutti.toStdString();
    EXPECT_FALSE(tutti.contains(contrasto));
    const QStringList misti = TestoCasiIncerti({1, 2, 3}, {2}).split(QStringLiteral("\r\n"));
    ASSERT_EQ(misti.size(), 3);
    EXPECT_TRUE(misti[0].startsWith(QStringLiteral("Load cases 1, 3 cannot be solved accurately: the members'")));
    EXPECT_TRUE(misti[1].startsWith(QStringLiteral("Load case 2 cannot be solved accurately: its answer depends")));
    EXPECT_TRUE(misti[2].startsWith(QStringLiteral("No results.")) && misti[2].endsWith(QStringLiteral("Check data.")));
}

// ---- random frames

// A few hundred random frames (SWEEP_FRAMES sets how many, 40 here, and
// SWEEP_SEED their draw): every case within 1e-2 of the values as typed or
// named; a case that moves the frame rigidly in double never named.
TEST_F(TemperatureRigidi, RandomHeatedAndSettlingStiffFramesAreRightOrNamed) {
    const int n = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 40));
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261216)));
    Conteggio k;
    for (int i = 0; i < n; ++i) {
        const Telaio t = TelaioCasuale(gen);
        SCOPED_TRACE(testing::Message() << "frame " << i + 1 << ": " << t.descrizione);
        ASSERT_NO_FATAL_FAILURE(ProvaTelaio(k, t.m, t.rigidi));
    }
    std::printf("%d frames, %d cases: %d named (%d of them within 1e-3 in double), %d off by more than 1e-2 "
                "without a message, %d rigid motions named\n",
                n, k.casi, k.nominati, k.risoltiDalDoppio, k.sbagliati, k.rigidiNominati);
}

// Heated frames that their settlement carries rigidly: frames of the sweep
// above whose bases all settle alike (a translation typed in decimals),
// every case heated as case 3 is (faces alike or apart), case 2 loaded as
// well. The settlement makes no force and its motion dwarfs the deformation
// the temperatures make, against which the case's forces are read (a
// heated case with no load reads its floor on its whole displacement).
// Every case within 1e-2 of the values as typed, or named (SWEEP_FRAMES
// and SWEEP_SEED as above).
TEST_F(TemperatureRigidi, HeatedFramesCarriedRigidlyAreRightOrNamed) {
    const int n = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 40));
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261219)));
    Conteggio k;
    for (int i = 0; i < n;) {
        Telaio t = TelaioCasuale(gen);
        // A translation, and something heated to carry with it.
        if (t.descrizione.find("bases settle -") == std::string::npos || t.descrizione.find("field") != std::string::npos ||
            t.m.casi[2].temperature.empty())
            continue;
        ++i;
        t.m.casi[0].temperature = t.m.casi[1].temperature = t.m.casi[2].temperature;
        SCOPED_TRACE(testing::Message() << "frame " << i << ": " << t.descrizione);
        ASSERT_NO_FATAL_FAILURE(ProvaTelaio(k, t.m));
    }
    std::printf("%d heated frames carried rigidly, %d cases: %d named (%d of them within 1e-3 in double), %d off by "
                "more than 1e-2 without a message\n",
                n, k.casi, k.nominati, k.risoltiDalDoppio, k.sbagliati);
}

// Frames stiff all over (x1e13 or x1e14) whose bases all turn rigidly by
// an angle typed in decimals, near the origin or far: case 1 the turn
// alone, case 2 a large load down, case 3 a small one across. The double
// model's turn is no rigid turn, and the stiff members make forces of its
// rounding: the small case is read on its own forces, not the large one's
// (beside gravity a lateral case three times off its moments passed).
// Every case within 1e-2 of the values as typed, or named (SWEEP_FRAMES and
// SWEEP_SEED as above).
TEST_F(TemperatureRigidi, SmallCasesBesideLargeOnFramesTurnedInDecimalsAreRightOrNamed) {
    const int n = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 40));
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261217)));
    std::uniform_int_distribution<int> piccolo(1, 1000);
    Conteggio k;
    for (int i = 0; i < n;) {
        Telaio t = TelaioCasuale(gen);
        if (!t.girato || !t.tutti || t.fattore < 1e13) continue;
        ++i;
        const double laterale = piccolo(gen);
        t.m.casi.assign(3, quad::Caso{});
        t.m.casi[1].nodali.push_back({static_cast<double>(t.cima), 0, -200e3, 0});
        t.m.casi[2].nodali.push_back({static_cast<double>(t.cima), laterale, 0, 0});
        SCOPED_TRACE(testing::Message() << "frame " << i << ": " << t.descrizione << ", " << laterale << " N across");
        ASSERT_NO_FATAL_FAILURE(ProvaTelaio(k, t.m));
    }
    std::printf("%d frames turned in decimals, %d cases: %d named (%d of them within 1e-3 in double), %d off by more "
                "than 1e-2 without a message\n",
                n, k.casi, k.nominati, k.risoltiDalDoppio, k.sbagliati);
}

// Frames x1e4 to x1e12 heated by a field whose free motion their bases
// follow, in temperatures typed in decimals: as typed, case 3 makes no
// force; the single precision the file keeps the temperatures in must not
// make any either, nor hide the loads' forces of the other cases (SWEEP_FRAMES
// and SWEEP_SEED as above).
TEST_F(TemperatureRigidi, FramesHeatedWithoutStressAreRightOrNamed) {
    const int n = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 40));
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261218)));
    Conteggio k;
    for (int i = 0; i < n;) {
        Telaio t = TelaioCasuale(gen);
        if (!t.campo || t.fattore < 1e4 || t.fattore > 1e12) continue;
        ++i;
        SCOPED_TRACE(testing::Message() << "frame " << i << ": " << t.descrizione);
        ASSERT_NO_FATAL_FAILURE(ProvaTelaio(k, t.m));
    }
    std::printf("%d frames heated without stress, %d cases: %d named (%d of them within 1e-3 in double), %d off by "
                "more than 1e-2 without a message\n",
                n, k.casi, k.nominati, k.risoltiDalDoppio, k.sbagliati);
}

// Frames of the sweeps above at other draws, each a fault their default
// draws missed; every case within 1e-2 of the values as typed, or named
// where the double model lies more than 1e-3 off them:
// - draw 11920, frame 149 (one bay, two storeys, pinned, every member
//   x1e14, bases settling apart, case 3 a field): case 3's corrections
//   passed at 5.6e-12 of 3.2e15 N, what its displacement would make in the
//   softest member, where its moments are below 1 kN m, and it was 7.5 %
//   off (element 5's M2 58.75 N m for -3.51) with no message;
// - draw 11920, frame 145 (a far portal x1e10, its bases turned) and
//   draw 11921, frame 159 of the sweep without stress (two bays, three
//   storeys, far, every member x1e10, a field of 0.1 deg/m): a heated
//   member's imposed elongation goes with its length, which the
//   coordinates' lost digits move; without it their effect read half of
//   what it is (7.8e-3 where the double model lies 1.45e-2 off).
TEST_F(TemperatureRigidi, FramesOfOtherDrawsAreRightOrNamed) {
    struct Fotogramma {
        unsigned seme;
        int numero;
        bool senzaSforzo; // of the sweep without stress
    };
    for (const Fotogramma& f : {Fotogramma{11920, 149, false}, Fotogramma{11920, 145, false},
                                Fotogramma{11921, 159, true}}) {
        std::mt19937 gen(f.seme);
        Telaio t;
        for (int i = 0; i < f.numero;) {
            t = TelaioCasuale(gen);
            if (f.senzaSforzo && (!t.campo || t.fattore < 1e4 || t.fattore > 1e12)) continue;
            ++i;
        }
        SCOPED_TRACE(testing::Message() << "draw " << f.seme << ", frame " << f.numero << ": " << t.descrizione);
        Conteggio k;
        ASSERT_NO_FATAL_FAILURE(ProvaTelaio(k, t.m, t.rigidi));
        EXPECT_EQ(k.risoltiDalDoppio, 0) << "named where the double model is within 1e-3";
    }
}

// The reference condenses a member's releases and springs (its own end
// freedoms joined to the nodes by springs) where the program sums
// flexibilities: each release type's local matrix alike, to the rounding of
// the program's terms, stiff or not; and the free elongation it takes as
// imposed, as the program's fixed-end forces make it.
TEST_F(TemperatureRigidi, TheReferenceCondensesReleasesAsTheProgramDefinesThem) {
    const std::array<double, 6> codici[] = {
        {-1, -1, -1, -1, 0, -1},  {-1, 0, -1, -1, -1, -1}, {-1, 0, 3, -1, -1, -1},  {-1, -1, 5, -1, 0, 2},
        {-1, 0, -1, 4, -1, -1},   {-1, -1, -1, -1, -1, 0}, {-1, -1, 0, -1, -1, 2},  {-1, -1, -1, -1, 3, -1},
        {4, -1, -1, -1, -1, -1},  {0.5, 2, -1, -1, -1, 0}, {-1, -1, -1, -1, 0, 1e-30}};
    const double L = 5.3, A = 84.46e-4, J = 23130e-8;
    for (double f : {1.0, 1e12}) {
        for (const auto& c : codici) {
            SCOPED_TRACE(testing::Message() << "x" << f << ", codes " << c[0] << " " << c[1] << " " << c[2] << " "
                                            << c[3] << " " << c[4] << " " << c[5]);
            // Springs as stiff as the member's own terms, times c.
            const double a[6] = {E * A * f / L, 12 * E * J * f / (L * L * L), 4 * E * J * f / L,
                                 E * A * f / L, 12 * E * J * f / (L * L * L), 4 * E * J * f / L};
            std::array<double, 6> cod = c;
            for (int i = 0; i < 6; ++i)
                if (cod[static_cast<std::size_t>(i)] > 0) cod[static_cast<std::size_t>(i)] *= a[i];
            Q kq[6][6], assiale = 1;
            quad::dettaglio::Svincolata<Q>(L, Q(E) * A * f, Q(E) * J * f, cod, kq, assiale);
            Azzera();
            LoadCases(1);
            Sezione(1, E, A * f, J * f)->Alfa = 1.2e-5;
            Nodo(0, 0, 1, 1, 1);
            Nodo(L, 0, 1, 1, 1);
            auto e = Elemento_(1, 2);
            Vettore<double> r(1, 6);
            for (int i = 0; i < 6; ++i) r(i + 1) = cod[static_cast<std::size_t>(i)];
            e->EndRel(r);
            e->SvincoliControlla();
            e->Carico(1).Temperatura(1, 20);
            e->Carico(1).Temperatura(2, 20);
            Risolvi();
            ASSERT_EQ(Stato().AnalisiFallita, 0);
            double K[6][6];
            e->RigidezzaEndForces(K);
            double massimo = 0;
            for (const auto& riga : K)
                for (double v : riga) massimo = std::max(massimo, std::abs(v));
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j)
                    EXPECT_NEAR(K[i][j], static_cast<double>(kq[i][j]), 1e-12 * massimo) << i << ", " << j;
            CarichiPropri p;
            e->CarichiPropriCaso(1, true, p);
            const double eps = 1.2e-5 * (20.0 + 20.0) / 2;
            EXPECT_NEAR(p.termica[3], static_cast<double>(assiale) * L * eps, 1e-14 * L * eps);
        }
    }
}

// Sliding beams in random frames: the frames of the sweep above whose bases
// are fixed (their columns stand alone), a beam or two made to slide across
// one end (turning there rigidly or on a spring, now and then on an axial
// spring), a beam hinged or sprung at one end now and then, every sliding
// beam heated in case 3 (faces alike or apart); stiff all over, in the beams
// or in one member by 1 to 1e14 (SWEEP_FRAMES and SWEEP_SEED as above: 600
// of the sweep's frames drawn here, some 300 of them with fixed bases). Every case within 1e-2 of the values as
// typed (displacements, end forces and reactions) or named; a rigid motion
// never named. A heated sliding member kept its temperature's fixed-end
// forces whole, and with them every element: eps of EA alfa dT silently.
//
// Two draws unless SWEEP_SEED names one: in the second, frame 177 (three
// bays of three storeys, beams x1e14, one sliding on a spring) was 1.3e-2
// off silently: its corrections halved every other pass, and the error
// read from their rate was 2.3e-3.
TEST_F(TemperatureRigidi, RandomHeatedFramesWithSlidingBeamsAreRightOrNamed) {
    const int n = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 600));
    const unsigned long seme = DaAmbiente("SWEEP_SEED", 0);
    std::vector<unsigned long> semi{20261218, 101};
    if (seme != 0) semi = {seme};
    Conteggio k;
    int telai = 0, rigidi = 0, scorreRigido = 0;
    for (const unsigned long s : semi) {
        std::mt19937 gen(static_cast<std::mt19937::result_type>(s));
        auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen); };
        for (int i = 0; i < n; ++i) {
            Telaio t = TelaioCasuale(gen);
            quad::Modello& m = t.m;
            std::vector<int> travi;
            bool incastri = true;
            for (std::size_t k = 0; k < m.aste.size(); ++k) {
                const quad::Asta& a = m.aste[k];
                const quad::Nodo &p = m.nodi[static_cast<std::size_t>(a.i)], &q = m.nodi[static_cast<std::size_t>(a.j)];
                if (m.sezioni[static_cast<std::size_t>(a.sez)].truss) incastri = false;
                if (p.qy == q.qy && !p.Dy) travi.push_back(static_cast<int>(k));
            }
            for (const quad::Nodo& p : m.nodi) incastri = incastri && (!p.Dy || p.r);
            if (!incastri || travi.empty()) continue;
            ++telai;
            std::ostringstream d;
            std::shuffle(travi.begin(), travi.end(), gen);
            const int scorrevoli = travi.size() > 1 && u(0, 1) < 0.4 ? 2 : 1;
            for (std::size_t k = 0; k < travi.size(); ++k) {
                quad::Asta& a = m.aste[static_cast<std::size_t>(travi[k])];
                const quad::Sezione& z = m.sezioni[static_cast<std::size_t>(a.sez)];
                const quad::Nodo &p = m.nodi[static_cast<std::size_t>(a.i)], &q = m.nodi[static_cast<std::size_t>(a.j)];
                const double L = std::abs(q.x - p.x), aX = z.E * z.A / L, aR = 4 * z.E * z.J / L;
                const int fine = u(0, 1) < 0.5 ? 3 : 0, altra = 3 - fine;
                if (static_cast<int>(k) < scorrevoli) {
                    a.codici[static_cast<std::size_t>(fine + 1)] = 0;
                    const double r = u(0, 1);
                    if (r < 0.3) a.codici[static_cast<std::size_t>(fine + 2)] = u(0.2, 5) * aR;
                    else if (r < 0.6) a.codici[2] = u(0.2, 5) * aR, a.codici[5] = u(0.2, 5) * aR;
                    if (u(0, 1) < 0.25) a.codici[static_cast<std::size_t>(altra)] = u(0.2, 5) * aX;
                    // Heated in case 3 whatever the draw.
                    auto& T = m.casi[2].temperature;
                    if (std::none_of(T.begin(), T.end(), [&](const quad::Temperatura& x) { return x.asta == travi[k]; }))
                        T.push_back({travi[k], u(0, 1) < 0.5 ? 35.5 : 42.5, u(0, 1) < 0.5 ? 35.5 : -4.5, 1});
                    scorreRigido += z.A > 1;
                } else if (u(0, 1) < 0.2) {
                    a.codici[static_cast<std::size_t>(fine + 2)] = u(0, 1) < 0.5 ? 0.0 : u(0.2, 5) * aR;
                }
                d << " [" << travi[k] + 1 << ":";
                for (double c : a.codici) d << " " << c;
                d << "]";
            }
            rigidi += std::any_of(m.sezioni.begin(), m.sezioni.end(), [](const quad::Sezione& z) { return z.A > 1; });
            SCOPED_TRACE(testing::Message() << "frame " << i + 1 << " of draw " << s << ": " << t.descrizione << ";" << d.str());
            ASSERT_NO_FATAL_FAILURE(ProvaTelaio(k, m, t.rigidi));
        }
    }
    EXPECT_GT(telai, static_cast<int>(semi.size()) * n / 4);
    std::printf("%d frames with sliding beams (%d stiff, %d sliding beams x1e3 or more), %d cases: %d named "
                "(%d of them within 1e-3 in double), %d off by more than 1e-2 without a message, %d rigid motions "
                "named\n",
                telai, rigidi, scorreRigido, k.casi, k.nominati, k.risoltiDalDoppio, k.sbagliati, k.rigidiNominati);
}

// A frame stiff all over (x1e7) with two sliding beams, one turning on
// springs, heated alike in cases 1 and 3 (temperatures typed to five
// decimals), its bases settling unevenly; case 2 a load. A temperature's
// strain and curvature held in single precision moved cases 1 and 3 by
// 1.007 % of their exact forces (read against the forces found, which that
// error had raised, 0.997 %, and they passed with no message). Taken in
// double from the temperatures as typed, every case is solved, within 1e-2
// of the exact one.
TEST_F(TemperatureRigidi, TemperaturesWhoseSingleStrainsMovedAHundredthAreSolved) {
    quad::Modello m;
    m.sezioni = {{E, 86800, 1045}, {E, 53800, 835.6}};
    for (double y : {0.0, 3.065, 7.487})
        for (double x : {0.0, 6.988, 15.683}) m.nodi.push_back({x, y});
    for (int b = 0; b < 3; ++b) m.nodi[static_cast<std::size_t>(b)].Dx = m.nodi[static_cast<std::size_t>(b)].Dy = m.nodi[static_cast<std::size_t>(b)].r = 1;
    m.nodi[1].dy = -0.0014063657472, m.nodi[1].dr = -0.0004025088;
    m.nodi[2].dy = -0.0070835468832, m.nodi[2].dr = -0.0009033408;
    for (int k = 0; k < 6; ++k) m.aste.push_back({k, k + 3, 0});
    m.aste.push_back({3, 4, 1});
    m.aste.push_back({4, 5, 1});
    m.aste.push_back({6, 7, 1});
    m.aste.push_back({7, 8, 1});
    m.aste[6].codici[4] = 0;
    m.aste[9].codici = {-1, -1, 310169418150623.38, -1, 0, 171488599013231.78};
    m.casi.resize(3);
    for (int c : {0, 2}) {
        auto& T = m.casi[static_cast<std::size_t>(c)].temperature;
        for (int k = 0; k < 3; ++k) T.push_back({k, 7.356, 7.356, 5});
        for (int k = 3; k < 6; ++k) T.push_back({k, 25.3248, 25.3248, 5});
        T.push_back({6, 15.432, 13.992, 5});
        T.push_back({7, 15.432, 13.992, 5});
        T.push_back({8, 36.6576, 35.2176, 5});
        T.push_back({9, 36.6576, 35.2176, 5});
    }
    m.casi[1].nodali.push_back({8, 10e3, -5e3, 0});
    const quad::Esito r = quad::Risolvi(m);
    ASSERT_TRUE(r.definita);
    // What the model as the program holds it gives, against the exact forces.
    const quad::Esito rd = RisolviDoppio(m);
    for (int c = 0; c < 3; ++c) EXPECT_LT(ScartoDelDoppio(m, r, rd, c), 1e-6) << "case " << c + 1;
    Costruisci(m);
    std::string testo;
    ASSERT_TRUE(Esegui(3, &testo).empty()) << testo;
    for (int c = 0; c < 3; ++c) {
        std::string dove;
        EXPECT_LE(Errore(m, r, c, &dove), 1e-2) << "case " << c + 1 << " at " << dove;
    }
    // Without the heated cases the load is solved, within 1e-2.
    m.casi.erase(m.casi.begin() + 2);
    m.casi.erase(m.casi.begin());
    const quad::Esito r2 = quad::Risolvi(m);
    Costruisci(m);
    ASSERT_TRUE(Esegui(1, &testo).empty()) << testo;
    EXPECT_LE(Errore(m, r2, 0), 1e-2);
}

// ---- second order

// The portal on a pin and a roller of the test above, second order on its
// heated case: 600 kN down its columns and 10 kN across, every member
// heated (faces alike or apart), its roller settling or not, stiff all
// over or not. A heated member's end forces are what its temperature's
// fixed-end forces leave of those its motion makes: at x1e14 they were
// 5,472 N of shear for 10,000 N, with no message. Each case within 1e-2 of
// the K - G solve in quadruple precision, or named; at ordinary stiffness
// solved, within 1e-9 of the K - G solve of the model as the double holds
// it (a bound far above the rounding its conditioning, some 1e3, allows) and within
// 1e-6 of the values as typed (the thermal strain and curvature are held in
// single precision, a relative 6e-8 each). A member held at both ends
// that a gradient curves gets no second-order increment of its fixed-end
// moments: those moments keep it straight. Counted as bending, they put
// the heated cases 5e-3 off.
TEST_F(TemperatureRigidi, SecondOrderOnAHeatedStiffPortalIsRightOrNamed) {
    struct Riga {
        double f, T1, T2, cedimento;
    };
    const Riga righe[] = {
        {1, 30, 30, 0}, {1e10, 30, 30, 0}, {1e12, 30, 30, 0}, {1e14, 30, 30, 0},
        {1, 40, 10, 0}, {1e10, 40, 10, 0}, {1e12, 40, 10, 0}, {1e14, 40, 10, 0},
        {1, 30, 30, -0.012}, {1e10, 30, 30, -0.012}, {1e12, 30, 30, -0.012}, {1e14, 30, 30, -0.012},
        {1, 40, 10, -0.012}, {1e10, 40, 10, -0.012}, {1e12, 40, 10, -0.012}, {1e14, 40, 10, -0.012},
    };
    for (const Riga& g : righe) {
        SCOPED_TRACE(testing::Message() << "x" << g.f << ", " << g.T1 << "/" << g.T2 << " degrees, settling " << g.cedimento);
        quad::Modello m;
        m.sezioni = {{E, 1.49e-2 * g.f, 2.517e-4 * g.f}, {E, 7.27e-3 * g.f, 1.627e-4 * g.f}};
        m.nodi = {{0, 0, 1, 1, 0}, {0, 3.5}, {6, 3.5}, {6, 0, 0, 1, 0, 0, g.cedimento}};
        m.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}};
        m.casi.resize(2);
        for (auto& c : m.casi) {
            c.nodali.push_back({1, 10e3, -300e3, 0});
            c.nodali.push_back({2, 0, -300e3, 0});
        }
        for (int k = 0; k < 3; ++k) m.casi[0].temperature.push_back({k, g.T1, g.T2});
        const quad::Esito r = quad::Risolvi(m, false, 0);
        ASSERT_TRUE(r.definita);
        Costruisci(m);
        std::string testo;
        const std::vector<int> nomi = EseguiSecondo(2, 1, &testo);
        std::printf("x%g %g/%g settling %g: %s\n", g.f, g.T1, g.T2, g.cedimento, testo.empty() ? "solved" : testo.c_str());
        ASSERT_TRUE(nomi.empty() || nomi.front() > 0) << testo;
        if (g.f == 1) EXPECT_TRUE(nomi.empty()) << testo;
        if (!nomi.empty()) continue;
        const quad::Esito doppio = quad::Risolvi(m, true, 0);
        ASSERT_TRUE(doppio.definita);
        for (int c = 0; c < 2; ++c) {
            std::string dove;
            const double e = Errore(m, r, c, &dove);
            std::printf("  case %d within %.2g\n", c + 1, e);
            EXPECT_LE(e, 1e-2) << "case " << c + 1 << " at " << dove;
            if (g.f != 1) continue;
            const double ed = Errore(m, doppio, c, &dove);
            std::printf("  case %d within %.2g of the double model\n", c + 1, ed);
            EXPECT_LE(ed, 1e-9) << "case " << c + 1 << " at " << dove;
            EXPECT_LE(e, 1e-6) << "case " << c + 1;
        }
    }
}

// A member held straight at both ends under a gradient stays straight
// whatever the axial force it carries: its end moments are EJ kappa, the
// moment of the thermal curvature, its shears zero. Two members in a row,
// fixed at one end, held across and against turning at the other where N
// pushes along, from a tenth to nine tenths of the row's critical load;
// faces +20/-20 degrees, no mean strain. The middle node neither moves
// across nor turns. The program keeps the curvature in single precision:
// 1e-6 of EJ kappa.
TEST_F(TemperatureRigidi, SecondOrderLeavesAHeatedMemberHeldStraightStraight) {
    const double L = 3, J = 2.517e-4, A = 1.49e-2, EJ = E * J, h = 0.3;
    const double kappa = 1.2e-5 * 40 / h;
    const double critico = 4 * std::numbers::pi * std::numbers::pi * EJ / (4 * L * L);
    for (const double frazione : {0.1, 0.5, 0.9}) {
        SCOPED_TRACE(testing::Message() << frazione << " of the critical load");
        const double N = frazione * critico;
        quad::Modello m;
        m.sezioni = {{E, A, J}};
        m.nodi = {{0, 0, 1, 1, 1}, {L, 0}, {2 * L, 0, 0, 1, 1}};
        m.aste = {{0, 1, 0}, {1, 2, 0}};
        m.casi.resize(1);
        m.casi[0].nodali.push_back({2, -N, 0, 0});
        for (int k = 0; k < 2; ++k) m.casi[0].temperature.push_back({k, 20, -20});
        Costruisci(m);
        std::string testo;
        ASSERT_TRUE(EseguiSecondo(1, 1, &testo).empty()) << testo;
        for (std::size_t e = 0; e < 2; ++e) {
            SCOPED_TRACE(testing::Message() << "element " << e + 1);
            EXPECT_NEAR(elementi[e]->ForzaEstremoColonna(3, 1), -EJ * kappa, 1e-6 * EJ * kappa);
            EXPECT_NEAR(elementi[e]->ForzaEstremoColonna(6, 1), EJ * kappa, 1e-6 * EJ * kappa);
            EXPECT_NEAR(elementi[e]->ForzaEstremoColonna(2, 1), 0, 1e-6 * EJ * kappa / L);
            EXPECT_NEAR(elementi[e]->ForzaEstremoColonna(5, 1), 0, 1e-6 * EJ * kappa / L);
            EXPECT_NEAR(elementi[e]->ForzaEstremoColonna(1, 1), N, 1e-9 * N);
        }
        EXPECT_NEAR(Spost(5, 1), 0, 1e-6 * kappa * L * L);
        EXPECT_NEAR(Spost(6, 1), 0, 1e-6 * kappa * L);
        EXPECT_NEAR(Spost(4, 1), -N * L / (E * A), 1e-9 * N * L / (E * A));
    }
}

// A propped cantilever (fixed at the start, on a roller at the end) with
// faces +20/-20 degrees, pushed along by N, against the beam-column: with
// k^2 = N / EJ, v = a + b x + c cos kx + d sin kx, v(0) = v'(0) = v(L) = 0
// and no moment at the roller, EJ (v'' + kappa) = 0 at L, give
// d = kappa (1 - cos kL) / (k^2 (sin kL - kL cos kL)), c = kappa / k^2 - kL d,
// b = -k d: the start end moment -EJ (kappa - k^2 c), the end's turn
// b - k c sin kL + k d cos kL. The program's K - G and fixed-end forces are
// right to first order in lambda = N L^2 / EJ: the series part from
// lambda^2 on, by lambda^2 / 2100 EJ kappa for the moment and 11 lambda^2 /
// 100800 kappa L for the turn, each next term under lambda / 12 of the one
// before; below a tenth of the critical load (lambda 2.02) twice the first
// neglected term bounds the rest.
TEST_F(TemperatureRigidi, SecondOrderOnAHeatedProppedCantileverFollowsTheBeamColumn) {
    const double L = 4, J = 2.517e-4, A = 1.49e-2, EJ = E * J, h = 0.3;
    const double kappa = 1.2e-5 * 40 / h;
    for (const double frazione : {0.05, 0.1}) {
        const double lambda = frazione * 20.190728556, N = lambda * EJ / (L * L), k = std::sqrt(N / EJ);
        const double z = k * L;
        const double d = kappa * (1 - std::cos(z)) / (k * k * (std::sin(z) - z * std::cos(z)));
        const double c = kappa / (k * k) - z * d, b = -k * d;
        const double M1 = -EJ * (kappa - k * k * c), rotazione = b - k * c * std::sin(z) + k * d * std::cos(z);
        SCOPED_TRACE(testing::Message() << frazione << " of the critical load: M1 " << M1 << ", turn " << rotazione);
        quad::Modello m;
        m.sezioni = {{E, A, J}};
        m.nodi = {{0, 0, 1, 1, 1}, {L, 0, 0, 1, 0}};
        m.aste = {{0, 1, 0}};
        m.casi.resize(1);
        m.casi[0].nodali.push_back({1, -N, 0, 0});
        m.casi[0].temperature.push_back({0, 20, -20});
        Costruisci(m);
        std::string testo;
        ASSERT_TRUE(EseguiSecondo(1, 1, &testo).empty()) << testo;
        EXPECT_NEAR(elementi[0]->ForzaEstremoColonna(3, 1), M1, lambda * lambda / 1000 * EJ * kappa);
        EXPECT_NEAR(elementi[0]->ForzaEstremoColonna(6, 1), 0, 1e-6 * EJ * kappa);
        EXPECT_NEAR(Spost(6, 1), rotazione, lambda * lambda / 4500 * kappa * L);
    }
}

// A member hinged at both ends bows freely under a gradient: pushed along
// by N it carries no end moment and, with no load across, no shear; the
// node held against turning takes no moment from it, the free one turns
// as the member's end does (no message of a node turned without bound).
TEST_F(TemperatureRigidi, SecondOrderPutsNoMomentOnTheHingesOfAHeatedMember) {
    const double L = 4, J = 2.517e-4, A = 1.49e-2, EJ = E * J, h = 0.3;
    const double kappa = 1.2e-5 * 40 / h, N = 0.1 * std::numbers::pi * std::numbers::pi * EJ / (L * L);
    quad::Modello m;
    m.sezioni = {{E, A, J}};
    m.nodi = {{0, 0, 1, 1, 0}, {L, 0, 0, 1, 1}};
    m.aste = {{0, 1, 0, true}};
    m.casi.resize(1);
    m.casi[0].nodali.push_back({1, -N, 0, 0});
    m.casi[0].temperature.push_back({0, 20, -20});
    Costruisci(m);
    std::string testo;
    ASSERT_TRUE(EseguiSecondo(1, 1, &testo).empty()) << testo;
    EXPECT_EQ(testo, "");
    for (const int i : {2, 3, 5, 6})
        EXPECT_NEAR(elementi[0]->ForzaEstremoColonna(i, 1), 0, 1e-9 * EJ * kappa / (i % 3 == 0 ? 1 : L)) << i;
    EXPECT_NEAR(elementi[0]->ForzaEstremoColonna(1, 1), N, 1e-9 * N);
}

// A frame far from the origin (1.27e6 m), its beams x1e14, its bases turned
// rigidly about the origin by 4.11e-4 rad (523 m of motion); case 2 a load,
// case 3 heated only (faces apart). A case's force floor reads what its displacement
// makes in the softest member; for a loaded case, only beyond the supports'
// motion, but a heated one counted as unloaded and read the whole turn: a
// floor 730 times its forces, against which case 3, off by 1.5 %, looked
// refined. Every case within 1e-2 of the exact answer, or named.
TEST_F(TemperatureRigidi, AHeatedCaseOnAFarFrameTurnedRigidlyIsReadOnItsOwnForces) {
    // Frame 297 of the heated and settling sweep on seed 20261317, its
    // values typed in decimals as the sweep types them.
    std::mt19937 gen(20261317);
    Telaio t;
    for (int i = 0; i < 297; ++i) t = TelaioCasuale(gen);
    SCOPED_TRACE(t.descrizione);
    ASSERT_NE(t.descrizione.find("far"), std::string::npos);
    Conteggio k;
    ASSERT_NO_FATAL_FAILURE(ProvaTelaio(k, t.m, t.rigidi));
    EXPECT_EQ(k.sbagliati, 0);
}

// A frame whose beams are x1e14, its bases settling alike (-7.26 mm), every
// case heated with the faces apart, case 2 loaded too. Its factor barely
// resolves it: after the first pass the corrections shrink by 0.60 a pass,
// which stopped the refinement with an error read from that rate, 0.89 %
// of the displacements; the rate was still rising, and cases 1 and 3 were
// off by 1.003 % with no message. Refined on near the line, every case
// is within 1e-2 of the exact answer.
TEST_F(TemperatureRigidi, ASlowRefinementNearTheLineGoesOn) {
    quad::Modello m;
    m.sezioni = {{E, 0.00868, 1.045e-4}, {E, 5.38e11, 8.356e9}};
    for (double y : {0.0, 3.505, 6.867, 10.302})
        for (double x : {0.0, 5.676, 12.5}) m.nodi.push_back({x, y});
    for (int b = 0; b < 3; ++b) {
        quad::Nodo& n = m.nodi[static_cast<std::size_t>(b)];
        n.Dx = n.Dy = n.r = 1;
        n.dy = -0.00726;
    }
    for (int k = 0; k < 9; ++k) m.aste.push_back({k, k + 3, 0});
    for (int p = 1; p <= 3; ++p)
        for (int c = 0; c < 2; ++c) m.aste.push_back({3 * p + c, 3 * p + c + 1, 1});
    m.casi.resize(3);
    for (auto& caso : m.casi)
        caso.temperature = {{0, -15.1, -46.9, 1}, {2, 19.7, -19.1, 1}, {3, -21.9, -35, 1},   {4, 24.6, 3.8, 1},
                            {5, -19.5, -48, 1},   {6, 27, 14, 1},       {7, -16.7, -47, 1},   {8, 18.1, -15.6, 1},
                            {9, -11.5, -46.5, 1}, {10, 18.1, -13.7, 1}, {13, -11.2, -29.8, 1}, {14, 43.2, 28.4, 1}};
    m.casi[1].nodali.push_back({11, 10e3, -5e3, 0});
    const quad::Esito r = quad::Risolvi(m);
    ASSERT_TRUE(r.definita);
    Costruisci(m);
    std::string testo;
    const std::vector<int> nomi = Esegui(3, &testo);
    for (int c = 1; c <= 3; ++c)
        if (std::find(nomi.begin(), nomi.end(), c) == nomi.end()) EXPECT_LE(Errore(m, r, c - 1), 1e-2) << "case " << c;
    EXPECT_TRUE(nomi.empty()) << testo;
}

// Second order of a frame whose bases turn rigidly by 7.15e-4 rad, its first
// column x1e14; case 2 a load, case 3 heated (its axial forces the ones
// taken). Forces taken from the whole motion, the column's rounded terms
// load it on its rigid turn: the model whose terms are each rounded to
// double puts 1,565 N m at the column's base in every case, where the exact
// one has none (1.4 % to 1.8 % of each case's forces). Second order so
// took them, and each case started from the supports' motion, whose first
// correction (1e-15) hid that: no case was named; then every case was.
// Its elastic forces come from the members' deformation now, as the
// linear static's: every case is solved, within 1e-2 of the exact K - G
// solve.
TEST_F(TemperatureRigidi, SecondOrderOnAStiffColumnTurnedRigidlyIsSolved) {
    quad::Modello m;
    m.sezioni = {{E, 0.00868, 1.045e-4}, {E, 0.00538, 8.356e-5}, {E, 0.00868e14, 1.045e-4 * 1e14}};
    for (double y : {0.0, 3.744, 7.931})
        for (double x : {0.0, 8.837}) m.nodi.push_back({x, y});
    m.nodi[0].dy = -0.025110085, m.nodi[1].dy = -0.01879163;
    for (int b = 0; b < 2; ++b) {
        quad::Nodo& n = m.nodi[static_cast<std::size_t>(b)];
        n.Dx = n.Dy = n.r = 1;
        n.dx = 0.014479465, n.dr = 0.000715;
    }
    m.aste = {{0, 2, 2}, {1, 3, 0}, {2, 4, 0}, {3, 5, 0}, {2, 3, 1}, {4, 5, 1}};
    m.casi.resize(3);
    m.casi[1].nodali.push_back({5, 10e3, -5e3, 0});
    m.casi[2].temperature = {{1, -2.9, -14, 1}, {3, 15.6, 9, 1}, {5, 6.1, -13.9, 1}};
    const quad::Esito r = quad::Risolvi(m), r2 = quad::Risolvi(m, false, 2);
    ASSERT_TRUE(r.definita);
    ASSERT_TRUE(r2.definita);
    // What the double model makes of each case in second order.
    const quad::Esito rd = RisolviDoppio(m, 2);
    for (int c = 0; c < 3; ++c) EXPECT_GT(ScartoDelDoppio(m, r2, rd, c), 1e-2) << "case " << c + 1;
    Costruisci(m);
    std::string testo;
    ASSERT_TRUE(Esegui(3, &testo).empty()) << testo;
    // Refined to 1e-10 of each case's scales; case 3's temperatures are held
    // in single precision (6e-8 of their strain).
    for (int c = 0; c < 3; ++c) EXPECT_LE(Errore(m, r, c), c == 2 ? 1e-6 : 1e-9) << "linear static, case " << c + 1;
    ASSERT_TRUE(EseguiSecondo(3, 3, &testo).empty()) << testo;
    for (int c = 0; c < 3; ++c) {
        std::string dove;
        EXPECT_LE(Errore(m, r2, c, &dove), 1e-2) << "second order, case " << c + 1 << " at " << dove;
    }
}

// A few hundred random frames of the sweep above (SWEEP_FRAMES sets how
// many, 40 here, and SWEEP_SEED their draw), second order on the heated
// case 3: every case within 1e-2 of the K - G solve of the values as
// typed, or named. Frames whose linear static is refused, whose case 3
// passes its critical load, or whose K - G factor fails below it (refused
// whole for the contrast), are counted apart.
TEST_F(TemperatureRigidi, SecondOrderOnRandomHeatedStiffFramesIsRightOrNamed) {
    const int n = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 40));
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261217)));
    Conteggio k;
    int lineariRifiutati = 0, critici = 0, curvati = 0, interi = 0;
    double peggioreCurvati = 0;
    for (int i = 0; i < n; ++i) {
        const Telaio t = TelaioCasuale(gen);
        SCOPED_TRACE(testing::Message() << "frame " << i + 1 << ": " << t.descrizione);
        const quad::Esito r = quad::Risolvi(t.m, false, 2);
        const int nc = static_cast<int>(t.m.casi.size());
        Costruisci(t.m);
        std::string testo;
        std::vector<int> nomi = EseguiSecondo(nc, 3, &testo);
        if (!nomi.empty() && nomi.front() == -1) {
            ++lineariRifiutati;
            continue;
        }
        if (testo.find("past its first buckling load") != std::string::npos || !r.definita) {
            ++critici;
            continue;
        }
        // K - G's factor may fail on a pivot of rounding below the buckling
        // load too: refused whole for the contrast, never called past it.
        if (!nomi.empty() && nomi.front() == 0) {
            EXPECT_NE(testo.find("stiffnesses differ"), std::string::npos) << testo;
            ++interi;
            continue;
        }
        const bool curvato = std::any_of(t.m.casi[2].temperature.begin(), t.m.casi[2].temperature.end(),
                                         [](const quad::Temperatura& T) { return T.T1 != T.T2; });
        curvati += curvato;
        const double e = Confronta(k, t.m, r, RisolviDoppio(t.m, 2), nomi, testo);
        if (curvato) peggioreCurvati = std::max(peggioreCurvati, e);
    }
    std::printf("%d frames (%d linear static refused, %d past the critical load, %d refused whole for the contrast, "
                "%d with a gradient in case 3), %d cases: %d named (%d of them within 1e-3 in double), %d off by more "
                "than 1e-2 without a message; solved cases of frames with a gradient within %.2g\n",
                n, lineariRifiutati, critici, interi, curvati, k.casi, k.nominati, k.risoltiDalDoppio, k.sbagliati,
                peggioreCurvati);
}

// ---- second order on the models as users gave them

// One storey 3.9 m high, two bays 4.0 and 6.25 m, fixed bases; the second
// beam (element 5) x1e8, heated +30 degrees with the middle column +40 in
// cases 2 and 3; the middle base settles 6 mm and turns 3.5 mrad. Second
// order on case 2, at 89 % of its first buckling load. Typed as the file
// holds it: a reference that missed what the file holds would fail below.
quad::Modello TelaioRiscaldatoX1e8() {
    quad::Modello m;
    m.sezioni = {{E, 0.00781, 6.103515625e-05, false, 0.25},
                 {E, 0.00988, 0.000436147054036458, false, 0.4375},
                 {E, 988000, 43614.7054036458, false, 0.4375}};
    m.nodi = {{0, 0, 1, 1, 1}, {4, 0, 1, 1, 1, 0, -0.006, -0.0035}, {10.25, 0, 1, 1, 1},
              {0, 3.9}, {4, 3.9}, {10.25, 3.9}};
    m.aste = {{0, 3, 0}, {1, 4, 0}, {2, 5, 0}, {3, 4, 1}, {4, 5, 2}};
    m.casi.resize(4);
    m.casi[0].nodali = {{3, 23500, 0, 0}};
    m.casi[1].nodali = {{3, 23500, -5479150, 0}, {4, 0, -10958300, 0}, {5, 0, -5479150, 0}};
    for (int c : {1, 2}) m.casi[static_cast<std::size_t>(c)].temperature = {{1, 40, 40}, {4, 30, 30}};
    return m;
}

// Second order of the heated frame above is what its double model resolves
// within 1e-5: solved, every case within 1e-2 of the K - G solve of the
// model as typed, each number against its own kind. It was refused whole
// ("Load cases 2, 3 cannot be solved accurately").
TEST_F(TemperatureRigidi, SecondOrderOnAFrameWithAHeatedStiffBeamIsSolved) {
    const quad::Modello m = TelaioRiscaldatoX1e8();
    const quad::Esito r = quad::Risolvi(m, false, 1);
    ASSERT_TRUE(r.definita);
    // The double model's own answer lies within 1e-5 of it: nothing for a
    // verdict to name.
    const quad::Esito rd = RisolviDoppio(m, 1);
    for (int c = 0; c < 4; ++c) ASSERT_LE(ScartoDelDoppio(m, r, rd, c), 1e-5) << "case " << c + 1;
    ASSERT_TRUE(ApriModello(Fixture(QStringLiteral("rigidi/second_order_heated_beam_x1e8.bmk"))));
    elementi.assign(ListaElementi().begin(), ListaElementi().end());
    std::string testo;
    ASSERT_TRUE(EseguiSecondo(4, 2, &testo).empty()) << testo;
    for (int c = 0; c < 4; ++c) {
        std::string dove;
        EXPECT_LE(Errore(m, r, c, &dove), 1e-2) << "case " << c + 1 << " at " << dove;
    }
}

// Frames whose one stiff column (area and inertia x1e13) is heated, as
// their files hold them (sections of height 0.3125 m): two bays (5.0,
// 6.25 m) one storey 4.3 m high on fixed bases, the column at -17.3
// degrees in cases 1 and 3, second order on case 1 (83 % of its first
// buckling load); the same with the bases settling -5/256 m and the right
// column and first beam heated +18.35 and -12.65; two storeys (4.0, 3.8 m)
// of one 5.5 m bay on pins, the upper left column at -12.65 / +0.05 in
// cases 2 and 3, second order on case 2 (35 %).
struct TelaioColonnaCalda {
    const char* file;
    int caso; // of second order, 1-based
    quad::Modello m;
    // Values of the exact solve: case, element, end force (1-based), value.
    std::vector<std::array<double, 4>> esatti;
};
std::vector<TelaioColonnaCalda> TelaiColonnaCalda() {
    const quad::Sezione C3{E, .0149, .000198682149251302, false, .3125}, B1{E, .00538, 7.94728597005208e-05, false, .3125},
        rigida{E, 1.49e11, 1986821492.51302, false, .3125};
    std::vector<TelaioColonnaCalda> t(3);
    for (int k : {0, 1}) {
        quad::Modello& m = t[static_cast<std::size_t>(k)].m;
        const double dy = k == 1 ? -.01953125 : 0.0;
        m.sezioni = {C3, B1, rigida};
        m.nodi = {{0, 0, 1, 1, 1, 0, dy}, {5, 0, 1, 1, 1, 0, dy}, {11.25, 0, 1, 1, 1, 0, dy},
                  {0, 4.3}, {5, 4.3}, {11.25, 4.3}};
        m.aste = {{0, 3, 2}, {1, 4, 0}, {2, 5, 0}, {3, 4, 1}, {4, 5, 1}};
        m.casi.resize(4);
        m.casi[0].nodali = {{3, 20500, -44443000, 0}, {4, 0, -88885900, 0}, {5, 0, -44443000, 0}};
        m.casi[1].nodali = {{3, 20500, 0, 0}};
        for (int c : {0, 2}) {
            auto& T = m.casi[static_cast<std::size_t>(c)].temperature;
            T = {{0, -17.3, -17.3, 1}};
            if (k == 1) T.insert(T.end(), {{2, 18.35, 18.35, 2}, {3, -12.65, -12.65, 2}});
        }
    }
    t[0].file = "rigidi/second_order_heated_stiff_column_x1e13.bmk";
    t[0].caso = 1;
    t[0].esatti = {{3, 1, 1, -98.184233}, {3, 1, 2, -966.55719}, {3, 1, 3, -5506.4549}, {3, 1, 6, 1350.2590}};
    t[1].file = "rigidi/second_order_heated_stiff_column_settling_x1e13.bmk";
    t[1].caso = 1;
    t[1].esatti = {{3, 1, 1, 1423.9427}, {3, 1, 2, -27984.391}, {3, 1, 3, -119149.95}};
    quad::Modello& m = t[2].m;
    m.sezioni = {C3, B1, rigida};
    m.nodi = {{0, 0, 1, 1, 0}, {5.5, 0, 1, 1, 0}, {0, 4}, {5.5, 4}, {0, 7.8}, {5.5, 7.8}};
    m.aste = {{0, 2, 0}, {1, 3, 0}, {2, 3, 1}, {2, 4, 2}, {3, 5, 0}, {4, 5, 1}};
    m.casi.resize(3);
    m.casi[0].nodali = {{2, 18000, 0, 0}, {4, 13000, 0, 0}};
    m.casi[1].nodali = {{2, 18000, -581466, 0}, {3, 0, -581466, 0}, {4, 13000, -581466, 0}, {5, 0, -581466, 0}};
    for (int c : {1, 2}) m.casi[static_cast<std::size_t>(c)].temperature = {{3, -12.65, .05, 2}};
    t[2].file = "rigidi/second_order_heated_stiff_column_x1e13_named.bmk";
    t[2].caso = 2;
    t[2].esatti = {{2, 1, 1, 1114639.30}, {2, 4, 1, 564836.83}, {2, 3, 3, -86806.092}, {3, 4, 1, 2542.8594}, {3, 4, 3, 20909.927}};
    return t;
}

// Second order on those frames, opened from their files, is what their
// double models resolve (within 3e-8 of the exact solve): solved, every
// case within 1e-2 of the K - G solve of the values as typed, each number
// against the case's own largest of its kind. The heated column's end forces were taken from its
// whole motion against its temperature's fixed-end forces, some 6.5e18 N,
// whose last digit (1,024 N) outweighed its own: its axial force was shown
// 0 where it is -98 N, or the cases were named.
TEST_F(TemperatureRigidi, SecondOrderOnAHeatedStiffColumnIsSolvedAsItsDoubleModelIs) {
    for (const TelaioColonnaCalda& t : TelaiColonnaCalda()) {
        SCOPED_TRACE(t.file);
        const int nc = static_cast<int>(t.m.casi.size());
        const quad::Esito r = quad::Risolvi(t.m, false, t.caso - 1);
        ASSERT_TRUE(r.definita);
        ASSERT_EQ(r.negativi, 0);
        // The reference is the model the files hold: their exact values.
        for (const auto& v : t.esatti)
            ASSERT_NEAR(static_cast<double>(r.forze[static_cast<std::size_t>(v[0]) - 1][static_cast<std::size_t>(v[1]) - 1]
                                                   [static_cast<std::size_t>(v[2]) - 1]),
                        v[3], 1e-7 * std::abs(v[3]) + 1e-4)
                << "case " << v[0] << " element " << v[1] << " force " << v[2];
        ASSERT_TRUE(ApriModello(Fixture(QString::fromLatin1(t.file))));
        elementi.assign(ListaElementi().begin(), ListaElementi().end());
        ASSERT_EQ(elementi.size(), t.m.aste.size());
        std::string testo;
        ASSERT_TRUE(EseguiSecondo(nc, t.caso, &testo).empty()) << testo;
        for (int c = 0; c < nc; ++c) {
            std::string dove;
            // Read on the case's own forces, not the model's loads: a
            // load-free heated case carries some 1e3 N beside 8.9e7 N loads.
            EXPECT_LE(TelaioQuadProva::Errore(t.m, r, c, quad::ScaleCaso(t.m, r, c), &dove), 1e-2)
                << "case " << c + 1 << " at " << dove;
        }
    }
}

// Two storeys (3.5, 3.3 m), one bay of 7.5 m, fixed bases, the first-storey
// beam's area and inertia x1e14; case 2 loads the columns to 1.5 times the
// first buckling load. The stiff beam leaves K's factor pivots of rounding,
// and K - G's factor failed as a stiff model's does: the run was refused
// for the members' contrast. It is told past its first buckling load.
TEST_F(TemperatureRigidi, SecondOrderPastBucklingWithAStiffBeamSaysSo) {
    ASSERT_TRUE(ApriModello(Fixture(QStringLiteral("rigidi/second_order_past_buckling_beam_x1e14.bmk"))));
    elementi.assign(ListaElementi().begin(), ListaElementi().end());
    std::string testo;
    const std::vector<int> nomi = EseguiSecondo(4, 2, &testo);
    ASSERT_NE(nomi, std::vector<int>{-1}) << "linear static refused: " << testo;
    EXPECT_NE(testo.find("Load case 2 (Vertical + lateral) is past its first buckling load"), std::string::npos) << testo;
    EXPECT_EQ(testo.find("stiffnesses differ"), std::string::npos) << testo;
    EXPECT_NE(Stato().AnalisiFallita, 0);
}

void TemperatureRigidi::SottoCaricoCritico(int n, std::mt19937& gen, double fMin, double fMax, double caldi, double da,
                                           double a, bool risolti) {
    std::uniform_real_distribution<double> u(0, 1);
    Conteggio k;
    int saltati = 0;
    for (int i = 0; i < n; ++i) {
        const bool caldo = caldi >= 1 || (caldi > 0 && u(gen) < caldi);
        TelaioSecondo t = TelaioSecondoCasuale(gen, fMin, fMax, caldo);
        const double frazione = da + (a - da) * u(gen);
        ScalaCaso2(t.m, frazione * quad::PrimoFattore(t.m, 1));
        // The heat's own axial forces move the buckling load: the case
        // taken only where it stays below it.
        if (!(quad::PrimoFattore(t.m, 1, 1e-3) > 1.02)) {
            ++saltati;
            continue;
        }
        SCOPED_TRACE(testing::Message() << "frame " << i + 1 << ": " << t.descrizione << ", " << frazione << " of its buckling load");
        const quad::Esito r = quad::Risolvi(t.m, false, 1);
        ASSERT_TRUE(r.definita);
        ASSERT_EQ(r.negativi, 0);
        Costruisci(t.m);
        std::string testo;
        std::vector<int> nomi = EseguiSecondo(3, 2, &testo);
        ASSERT_NE(nomi, std::vector<int>{-1}) << "linear static refused: " << testo;
        EXPECT_EQ(testo.find("past its first buckling load"), std::string::npos) << testo;
        TuttiSeRifiutata(nomi, testo, 3);
        const quad::Esito rd = RisolviDoppio(t.m, 1);
        const int prima = k.risoltiDalDoppio;
        Confronta(k, t.m, r, rd, nomi, testo);
        if (risolti) EXPECT_EQ(k.risoltiDalDoppio, prima) << "named where the double model is within 1e-3: " << testo;
    }
    std::printf("%d frames (%d past their buckling load with the heat), %d cases: %d named (%d of them within 1e-3 in "
                "double), %d off by more than 1e-2 without a message\n",
                n, saltati, k.casi, k.nominati, k.risoltiDalDoppio, k.sbagliati);
}

// A few hundred random frames (SWEEP_FRAMES sets how many, 40 here, and
// SWEEP_SEED their draw) with a stiff member heated, x1e8 to x1e10, second
// order on case 2 at a fifth to nine tenths of its first buckling load:
// every case within 1e-2 of the K - G solve of the values as typed, or
// named; and named only where the double model lies more than 1e-3 from
// that solve. Heated stiff members were refused where a plain double solve
// was within 1e-6.
TEST_F(TemperatureRigidi, SecondOrderBelowBucklingWithAHeatedStiffMemberIsSolved) {
    const int n = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 40));
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261218)));
    SottoCaricoCritico(n, gen, 1e8, 1e10, 1.0, 0.2, 0.9, true);
}

// The same with one member x1e12 to x1e14, unheated, case 2 at a half to
// 0.95 of its first buckling load (SWEEP_FRAMES, 40 here, and SWEEP_SEED):
// every case right or named, none said past buckling. K - G's factor in
// double failed on pivots of rounding, and the run was refused whole for
// the contrast, or its refinement did not converge and cases were named,
// where the double model lies within 1e-3; its factor in extended
// precision solves many of them. The estimate of the model's rounding
// still names some that the double model resolves: they are counted.
TEST_F(TemperatureRigidi, SecondOrderBelowBucklingWithAVeryStiffMemberIsRightOrNamed) {
    const int n = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 40));
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261223)));
    SottoCaricoCritico(n, gen, 1e12, 1e14, 0.0, 0.5, 0.95, false);
}

// Frames of that sweep, case 2 at 0.55 to 0.95 of its first buckling
// load, whose double model lies within 1e-3 of the values as typed, solved
// with no message and every case within 1e-2 of the reference:
// - frame 33 of the draw 20261223 (one bay of 6.059 m, three storeys of
//   3.009 m, the top beam x8.7e12, at 0.55): the refinement through K - G's
//   factor in double did not converge, and cases 1 and 2 were named; K - G
//   in extended precision is positive definite by its pivots, and its
//   refinement converges;
// - frames of the draws 70100 and 70101, at 0.57 to 0.95: K - G's factor
//   in extended precision was positive definite, but a pivot within 64
//   (band + 1) eps of what cancelled in it left its signs untrusted, and
//   the run was refused whole for the contrast or cases 1 and 2 were
//   named. The factor's own error bound trusts them.
TEST_F(TemperatureRigidi, SecondOrderBelowBucklingThatTheExtendedFactorResolvesIsSolved) {
    struct Fotogramma {
        unsigned seme;
        int numero;
    };
    for (const Fotogramma f : {Fotogramma{20261223, 33}, Fotogramma{70100, 94}, Fotogramma{70100, 170},
                               Fotogramma{70100, 185}, Fotogramma{70101, 38}, Fotogramma{70101, 94}}) {
        std::mt19937 gen(f.seme);
        std::uniform_real_distribution<double> u(0, 1);
        TelaioSecondo t;
        double frazione = 0;
        for (int i = 0; i < f.numero; ++i) {
            t = TelaioSecondoCasuale(gen, 1e12, 1e14, false);
            frazione = 0.5 + 0.45 * u(gen);
        }
        SCOPED_TRACE(testing::Message() << "draw " << f.seme << ", frame " << f.numero << ": " << t.descrizione << ", "
                                        << frazione << " of its buckling load");
        ScalaCaso2(t.m, frazione * quad::PrimoFattore(t.m, 1));
        const quad::Esito r = quad::Risolvi(t.m, false, 1);
        ASSERT_TRUE(r.definita);
        ASSERT_EQ(r.negativi, 0);
        Costruisci(t.m);
        std::string testo;
        EXPECT_TRUE(EseguiSecondo(3, 2, &testo).empty()) << testo;
        EXPECT_EQ(testo, "");
        for (int c = 0; c < 3 && testo.empty(); ++c) {
            std::string dove;
            EXPECT_LE(Errore(t.m, r, c, &dove), 1e-2) << "case " << c + 1 << " at " << dove;
        }
    }
}

// Six random frames (draw 70102) with one member x1e14, case 2 at 1.002 to
// 1.01 times its first buckling load, which the inertia of K - G in
// quadruple precision confirms: the double model's rounding moves that load
// by up to 1 %, within which the extended factor's pivots, trusted to their
// own error bound, tell the inertia of the element matrices in double. Each
// run says the case is past it, never that the stiffnesses differ.
TEST_F(TemperatureRigidi, JustPastBucklingWithAMemberX1e14SaysSo) {
    std::mt19937 gen(70102);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 6; ++i) {
        TelaioSecondo t = TelaioSecondoCasuale(gen, 1e14, 1e14, false);
        const double oltre = 1.002 + 0.008 * u(gen);
        ScalaCaso2(t.m, oltre * quad::PrimoFattore(t.m, 1));
        SCOPED_TRACE(testing::Message() << "frame " << i + 1 << ": " << t.descrizione << ", " << oltre << " times its buckling load");
        ASSERT_GT(quad::Risolvi(t.m, false, 1).negativi, 0);
        Costruisci(t.m);
        std::string testo;
        ASSERT_NE(EseguiSecondo(3, 2, &testo), std::vector<int>{-1}) << "linear static refused: " << testo;
        EXPECT_NE(testo.find("Load case 2 is past its first buckling load"), std::string::npos) << testo;
        EXPECT_EQ(testo.find("stiffnesses differ"), std::string::npos) << testo;
        EXPECT_NE(Stato().AnalisiFallita, 0);
    }
}

// A few hundred random frames (SWEEP_FRAMES, SWEEP_SEED) with one member
// x1e12 to x1e14, second order on case 2 loaded to 1.01 to 3 times its
// first buckling load, which the inertia of K - G in quadruple precision
// confirms: each run says the case is past it, never that the stiffnesses
// differ. A stiff member left K's factor so far from K that the first mode
// the eigen run found was another, and the run was refused for the
// contrast.
TEST_F(TemperatureRigidi, SecondOrderPastBucklingWithAStiffMemberSaysSo) {
    const int n = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 40));
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 20261219)));
    std::uniform_real_distribution<double> u(0, 1);
    int detti = 0, lineariRifiutati = 0;
    for (int i = 0; i < n; ++i) {
        TelaioSecondo t = TelaioSecondoCasuale(gen, 1e12, 1e14, false);
        const double oltre = 1.01 + 1.99 * u(gen);
        ScalaCaso2(t.m, oltre * quad::PrimoFattore(t.m, 1));
        SCOPED_TRACE(testing::Message() << "frame " << i + 1 << ": " << t.descrizione << ", " << oltre << " times its buckling load");
        ASSERT_GT(quad::Risolvi(t.m, false, 1).negativi, 0);
        Costruisci(t.m);
        std::string testo;
        const std::vector<int> nomi = EseguiSecondo(3, 2, &testo);
        // Its linear static must be solved: these frames' double models lie
        // within 1e-4 of the exact ones, and the refusals seen were the
        // factor's, slow or growing corrections that Krylov steps mend.
        if (nomi == std::vector<int>{-1}) {
            ++lineariRifiutati;
            ADD_FAILURE() << "linear static refused: " << testo;
            continue;
        }
        const bool detto = testo.find("Load case 2 is past its first buckling load") != std::string::npos;
        EXPECT_TRUE(detto) << testo;
        detti += detto;
        EXPECT_NE(Stato().AnalisiFallita, 0);
    }
    std::printf("%d frames (%d linear static refused): %d said past their buckling load\n", n, lineariRifiutati, detti);
}

// Frame 247 of that sweep's draw 2144663 (two bays of 7.828 m, three
// storeys of 3.247 m, member 4 x9.9e13) at 1.011 times its first buckling
// load: the factor in extended precision of the element matrices in double
// finds K - G positive definite, and its refinement names the cases; the
// first buckling mode shows the load past it, and the run says so.
TEST_F(TemperatureRigidi, ALoadJustPastBucklingThatTheExtendedFactorMissesIsTold) {
    std::mt19937 gen(2144663);
    std::uniform_real_distribution<double> u(0, 1);
    TelaioSecondo t;
    double oltre = 0;
    for (int i = 0; i < 247; ++i) {
        t = TelaioSecondoCasuale(gen, 1e12, 1e14, false);
        oltre = 1.01 + 1.99 * u(gen);
    }
    ScalaCaso2(t.m, oltre * quad::PrimoFattore(t.m, 1));
    SCOPED_TRACE(testing::Message() << t.descrizione << ", " << oltre << " times its buckling load");
    ASSERT_LT(oltre, 1.02);
    ASSERT_GT(quad::Risolvi(t.m, false, 1).negativi, 0);
    Costruisci(t.m);
    std::string testo;
    ASSERT_NE(EseguiSecondo(3, 2, &testo), std::vector<int>{-1}) << testo;
    EXPECT_NE(testo.find("Load case 2 is past its first buckling load"), std::string::npos) << testo;
    EXPECT_NE(Stato().AnalisiFallita, 0);
}

// A few hundred random frames (SWEEP_FRAMES sets how many, 300 here, and
// SWEEP_SEED their draw) as those above, one member x1e12 to x1e14, half of
// them heated with a column and now and then a base settling: their linear
// static, every case within 1e-2 of the values as typed (displacements, end
// forces and reactions, each against its own kind), or named. Factors
// whose corrections shrank by 0.8 a pass, or grew, left cases named where
// the double model lies within 1e-4 of the exact one. Frame 203 (a heated
// beam x4.9e13): the Krylov steps' products, taken at the size of the
// search directions, turned its frame by radians, and case 2 was named.
TEST_F(TemperatureRigidi, StiffFramesWhoseFactorsErrAreRightOrNamed) {
    const int n = static_cast<int>(DaAmbiente("SWEEP_FRAMES", 300));
    std::mt19937 gen(static_cast<std::mt19937::result_type>(DaAmbiente("SWEEP_SEED", 77)));
    std::uniform_real_distribution<double> u(0, 1);
    Conteggio k;
    for (int i = 0; i < n; ++i) {
        const bool caldo = u(gen) < 0.5;
        const TelaioSecondo t = TelaioSecondoCasuale(gen, 1e12, 1e14, caldo);
        SCOPED_TRACE(testing::Message() << "frame " << i + 1 << ": " << t.descrizione);
        const int prima = k.risoltiDalDoppio;
        ProvaTelaio(k, t.m);
        EXPECT_EQ(k.risoltiDalDoppio, prima) << "named where the double model is within 1e-3";
    }
    std::printf("%d stiff frames, %d cases: %d named (%d of them within 1e-3 in double), %d off by more than 1e-2 "
                "without a message\n",
                n, k.casi, k.nominati, k.risoltiDalDoppio, k.sbagliati);
}

// Frame 82 of that sweep's draw 202 (one bay of 5.779 m, three storeys of
// 3.153 m, the top beam x9.5e13): its factor's corrections grew by 112 a
// pass, and the Krylov steps it preconditions stalled on case 2, which was
// named. K's factor in extended precision resolves it.
TEST_F(TemperatureRigidi, AStiffFrameWhoseKrylovStepsStallIsSolved) {
    std::mt19937 gen(202);
    std::uniform_real_distribution<double> u(0, 1);
    TelaioSecondo t;
    for (int i = 0; i < 82; ++i) {
        const bool caldo = u(gen) < 0.5;
        t = TelaioSecondoCasuale(gen, 1e12, 1e14, caldo);
    }
    SCOPED_TRACE(t.descrizione);
    const quad::Esito r = quad::Risolvi(t.m);
    ASSERT_TRUE(r.definita);
    Costruisci(t.m);
    std::string testo;
    ASSERT_TRUE(Esegui(3, &testo).empty()) << testo;
    for (int c = 0; c < 3; ++c) {
        std::string dove;
        EXPECT_LE(Errore(t.m, r, c, &dove), 1e-2) << "case " << c + 1 << " at " << dove;
    }
}

// Frames of that sweep's other draws whose factor leaves a case wrong,
// each against the quadruple-precision solve: every case within 1e-2 and
// none named, refined by K's factor in extended precision; and so too
// where that factor cannot be had (a model too large for it), by the
// Krylov steps the double's factor preconditions. Solved short, their
// cases came out wrong without a message:
// - Frame 836 of the draw 11900 (two bays of 5.38 m, three storeys of
//   3.024 m, a heated beam x4.6e13), a pivoted LU: its GMRES steps stopped
//   where the residual fell to 1e-2 of the start's, case 2 came out off by
//   1.2e-2 of its forces (the stiff beam's N 10,371 N for -1,898 N).
// - Frame 964 of the draw 11905 (one bay of 7.309 m, three storeys of
//   3.515 m, a column x4.4e13), a pivoted LU: GMRES never restarted, case 2
//   off by 3.2e-2.
// - Frame 686 of the draw 11901 (one bay of 5.396 m, three storeys of
//   3.216 m, a heated beam x3e13, a base settling), a pivoted LU: GMRES
//   restarted every 5 steps, case 1 off by 4.8 times its forces.
// - Frame 25 of the draw 11901 (two bays of 4.735 m, three storeys of
//   3.75 m, a beam x9.1e13), a Cholesky factor: with no gradient step the
//   plain refinement's answer stood, case 1 off by 0.13.
TEST_F(TemperatureRigidi, StiffFramesThatOnlyKrylovStepsResolveAreSolved) {
    // Which factor a frame meets (Cholesky, or the pivoted LU after a
    // pivot of rounding) is the processor's rounding, not a promise: the
    // frames take both on most BLAS kernels, and each case must come out
    // right or named on either.
    struct Telaio {
        unsigned seme;
        int quale;
    };
    const Telaio telai[] = {{11900, 836}, {11905, 964}, {11901, 686}, {11901, 25}};
    for (const auto& [seme, quale] : telai) {
        std::mt19937 gen(seme);
        std::uniform_real_distribution<double> u(0, 1);
        TelaioSecondo t;
        for (int i = 0; i < quale; ++i) {
            const bool caldo = u(gen) < 0.5;
            t = TelaioSecondoCasuale(gen, 1e12, 1e14, caldo);
        }
        const quad::Esito r = quad::Risolvi(t.m);
        ASSERT_TRUE(r.definita);
        for (const bool krylov : {false, true}) {
            SCOPED_TRACE(testing::Message() << "frame " << quale << " of draw " << seme << (krylov ? ", by Krylov steps" : "")
                                            << ": " << t.descrizione);
            // No room for the extended factor: the route of a model too large for it.
            struct Memoria {
                std::size_t prima = FattoreEsteso::MemoriaMassima();
                ~Memoria() { FattoreEsteso::MemoriaMassima() = prima; }
            } memoria;
            if (krylov) FattoreEsteso::MemoriaMassima() = 0;
            Costruisci(t.m);
            std::string testo;
            std::vector<int> nomi = Esegui(3, &testo);
            TuttiSeRifiutata(nomi, testo, 3);
            // By the extended factor, solved; by the Krylov steps (GMRES on
            // a pivoted LU, conjugate gradients on a Cholesky factor), each
            // case right or named.
            if (!krylov) EXPECT_TRUE(nomi.empty()) << testo;
            EXPECT_EQ(SistemaCorrente().RaffinamentoCasi().casiKrylov > 0, krylov);
            if (!nomi.empty()) continue; // no results
            for (int c = 0; c < 3; ++c) {
                std::string dove;
                EXPECT_LE(Errore(t.m, r, c, &dove), 1e-2) << "case " << c + 1 << " at " << dove;
            }
        }
    }
}

// Frames of the sweep above refused though their double model lies
// within 1e-4 of the exact one, each against the
// quadruple-precision solve: both cases within 1e-2, and second order
// tells the load past buckling.
// - Frame 6 (two bays of 6.591 m, three storeys of 3.968 m, the last beam
//   x5.5e13): its factor's error lies on two of the frame's modes, and the
//   corrections shrank by 0.66, 0.17, 0.50, then grew by 1.5 once. Read pass
//   by pass, that looked like divergence and case 1 was refused; read over
//   two passes, it converges.
// - Frame 30 (two bays of 7.277 m, two storeys of 3.728 m, a beam x8e13):
//   K's Cholesky factor met a pivot of rounding that came out negative, and
//   the run was refused without a factor. Pivoted LU factors it, and its
//   refinement converges.
// - Frames 61, 107, 150, 234 and 238 (members x8.8e12 to x7.6e13): the
//   factor's corrections shrank by 0.77 to 0.92 a pass, or grew by 1.3 to
//   4 (234's a pivoted LU), and twelve passes left cases 1 and 2 named.
//   Refined again by Krylov steps that the factor preconditions, they
//   converge in three passes.
// - Frame 268 of the draw 77 (one bay of 5.532 m, three storeys of 3.826 m,
//   a beam x4.9e13), 1.056 times its buckling load: K - G's factor failed,
//   and inverse iteration, its solves by K's factor and six corrections,
//   found no mode that shows the load past buckling: the run was refused
//   for the contrast. Its solves by Krylov steps find it.
TEST_F(TemperatureRigidi, StiffFramesWhoseFactorsErrAreSolved) {
    const std::pair<unsigned, int> telai[] = {{20261219, 6},   {20261219, 30},  {20261219, 61}, {20261219, 107},
                                              {20261219, 150}, {20261219, 234}, {20261219, 238}, {77, 268}};
    for (const auto& [seme, quale] : telai) {
        std::mt19937 gen(seme);
        std::uniform_real_distribution<double> u(0, 1);
        TelaioSecondo t;
        double oltre = 0;
        for (int i = 0; i < quale; ++i) {
            t = TelaioSecondoCasuale(gen, 1e12, 1e14, false);
            oltre = 1.01 + 1.99 * u(gen);
        }
        SCOPED_TRACE(testing::Message() << "frame " << quale << " of draw " << seme << ": " << t.descrizione);
        ScalaCaso2(t.m, oltre * quad::PrimoFattore(t.m, 1));
        const quad::Esito r = quad::Risolvi(t.m);
        ASSERT_TRUE(r.definita);
        Costruisci(t.m);
        std::string testo;
        if (!Esegui(3, &testo).empty()) {
            ADD_FAILURE() << testo;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            std::string dove;
            EXPECT_LE(Errore(t.m, r, c, &dove), 1e-2) << "case " << c + 1 << " at " << dove;
        }
        EseguiSecondo(3, 2, &testo);
        EXPECT_NE(testo.find("Load case 2 is past its first buckling load"), std::string::npos) << testo;
    }
}

} // namespace
} // namespace brumak::test
