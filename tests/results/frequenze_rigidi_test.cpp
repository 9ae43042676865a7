// Natural frequencies, linear buckling and the spectral response of small
// frames whose beams are made rigid by large numbers (A and I times 1e6 to
// 1e14, as engineers model a rigid floor), run as Solve runs them, against
// the frames' own eigenvalues worked out here in extended precision
// (TelaioEsteso.h), that reference itself against the closed form of a
// portal on a rigid beam.
//
// The modes asked of such a frame are well defined, however stiff the beam:
// its sway, the columns' axial modes, and the beam's own axial mode far
// above. What the model held in double keeps of them is its rounding: a
// joint's diagonal holds the columns' stiffness beside the beam's to eps of
// the beam's, so that a portal's sway, 2e7 N/m beside 2.5e20 at 1e12, is
// known to some 1e-3. A run gives every mode asked, each within ten
// deviations of what that rounding moves it by (the reference's, at least
// 1e-8: the library converges to its tolerance, not to the last bit), or,
// where the rounding leaves a mode fewer digits than the program's limit
// allows, refuses with the message that says so: never the eigen driver's
// bare code.
#include "AnalisiSuFile.h"
#include "Fixtures.h"
#include "TelaioDelModello.h"
#include "TelaioEsteso.h"

#include "common/MessaggiLingua.h"
#include "model/FileModello.h"
#include "model/Modello.h"
#include "model/Property.h"
#include "solver/Accuratezza.h"
#include "solver/SistemaGlobale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace brumak::test {
namespace {

using esteso::Telaio;
using LD = long double;

constexpr double E = 210e9, Eps = std::numeric_limits<double>::epsilon(), Pi = std::numbers::pi;
// HE 300 B columns, IPE 360 beams.
constexpr double Acol = 149e-4, Jcol = 25170e-8, Atrave = 72.7e-4, Jtrave = 16270e-8;
constexpr double Massa = 20e3; // kg at each floor node

// A fixed portal 6 m wide and 4 m high, its beam f times stiffer; the
// masses at both tops, in X only or in X and Y. Slender: HE 160 A columns
// 3.5 m high under an IPE 450 beam 8 m long, whose contrast is a hundred
// times the other's.
Telaio Portale(double f, bool massaY, bool snello = false) {
    Telaio t;
    if (snello) {
        t.sezioni = {{E, 38.8e-4, 1673e-8}, {E, 98.8e-4 * f, 33740e-8 * f}};
        t.nodi = {{0, 0, 1, 1, 1}, {0, 3.5}, {8, 3.5}, {8, 0, 1, 1, 1}};
    } else {
        t.sezioni = {{E, Acol, Jcol}, {E, Atrave * f, Jtrave * f}};
        t.nodi = {{0, 0, 1, 1, 1}, {0, 4}, {6, 4}, {6, 0, 1, 1, 1}};
    }
    for (int k : {1, 2}) {
        t.nodi[static_cast<std::size_t>(k)].mx = Massa;
        t.nodi[static_cast<std::size_t>(k)].my = massaY ? Massa : 0;
    }
    t.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}};
    return t;
}

// Two storeys of 3.5 m on one 6 m bay, bases fixed, columns of sc elements,
// both beams f times stiffer; the masses at the four beam-column nodes.
Telaio DuePiani(double f, bool massaY, int sc) {
    Telaio t;
    t.sezioni = {{E, Acol, Jcol}, {E, Atrave * f, Jtrave * f}};
    int giunti[3][2] = {};
    for (int c = 0; c < 2; ++c) {
        t.nodi.push_back({6.0 * c, 0, 1, 1, 1});
        giunti[0][c] = static_cast<int>(t.nodi.size()) - 1;
        for (int p = 1; p <= 2; ++p) {
            for (int k = 1; k <= sc; ++k) {
                t.nodi.push_back({6.0 * c, 3.5 * (p - 1) + 3.5 * k / sc});
                const int n = static_cast<int>(t.nodi.size()) - 1;
                t.aste.push_back({n - 1, n, 0});
            }
            giunti[p][c] = static_cast<int>(t.nodi.size()) - 1;
            t.nodi.back().mx = Massa;
            t.nodi.back().my = massaY ? Massa : 0;
        }
    }
    for (int p = 1; p <= 2; ++p) t.aste.push_back({giunti[p][0], giunti[p][1], 1});
    return t;
}

// The portal on a rigid beam, masses m at both tops in X and Y: the beam
// moves as a body (sway u, rotation theta, rise v), the columns fixed below
// it. v is the columns' axial mode, omega^2 = EA / (h m); u and theta are
// coupled by the columns' ends, K = [24 EI/h^3, 12 EI/h^2; 12 EI/h^2,
// 8 EI/h + EA L^2 / (2 h)] against M = diag(2 m, m L^2 / 2). Ascending, Hz.
std::vector<double> PortaleSuTraveRigida(double m) {
    const double h = 4, L = 6, EI = E * Jcol, EA = E * Acol;
    const double k11 = 24 * EI / (h * h * h), k12 = 12 * EI / (h * h), k22 = 8 * EI / h + EA * L * L / (2 * h);
    const double m1 = 2 * m, m2 = m * L * L / 2;
    // det(K - w M) = 0: m1 m2 w^2 - (k11 m2 + k22 m1) w + k11 k22 - k12^2 = 0.
    const double a = m1 * m2, b = k11 * m2 + k22 * m1, c = k11 * k22 - k12 * k12;
    const double r = std::sqrt(b * b - 4 * a * c);
    const double w1 = 2 * c / (b + r), w2 = (b + r) / (2 * a), wv = EA / (h * m);
    std::vector<double> f{std::sqrt(w1), std::sqrt(wv), std::sqrt(w2)};
    for (double& x : f) x /= 2 * Pi;
    std::sort(f.begin(), f.end());
    return f;
}

std::string Testo(const MessaggiRegistrati& m) {
    QString t = m.Testi().join(QStringLiteral(" | "));
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    return t.toStdString();
}

// The first modes asked against the reference: values (Hz or load
// factors) and the deviation, over eps, of omega^2 or the factor under the
// rounding of the model's terms; 'scala' 0.5 for Hz. Empty when right.
std::string Confronta(const Vettore<double>& valori, int n, const std::vector<LD>& attesi, const std::vector<LD>& dev,
                      double scala) {
    std::ostringstream o;
    for (int k = 1; k <= n; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const double atteso = static_cast<double>(attesi[i]);
        const double tol = std::max(1e-8, 10 * Eps * static_cast<double>(dev[i]) * scala);
        const double v = valori(k);
        if (!(std::abs(v - atteso) <= tol * atteso)) {
            char riga[200];
            std::snprintf(riga, sizeof riga, "mode %d: %.10g for %.10g (off %.1e, tolerance %.1e); ", k, v, atteso,
                          std::abs(v - atteso) / atteso, tol);
            o << riga;
        }
    }
    return o.str();
}

class FrequenzeRigidi : public AnalisiSuFile {
protected:
    void Frequenze(int nModi) {
        auto& s = Stato();
        msg.registro.clear();
        s.TipoAnalisi = AnalisiFrequenze;
        s.PDeltaFrequenze = 0;
        s.nModi = nModi;
        EseguiAnalisi();
    }
    const QStringList contrasto{QString::fromLatin1(MsgContrastoRigidezze)};
};

// The reference, on which every test here stands: the portal on a beam
// 1e6 to 1e14 times stiffer has the rigid beam's frequencies, to the
// beam's own flexibility (some 1e-6 of them at 1e6) and the reference's
// rounding in long double (eps 1e-19 times the beam's axial stiffness
// over the sway's, 1.3e13 at 1e12).
TEST_F(FrequenzeRigidi, TheReferenceGivesTheRigidBeamsFrequencies) {
    const std::vector<double> cf = PortaleSuTraveRigida(Massa);
    // The same figures, 50 digits: 3.53284472742, 31.4758828121, 31.5949439101 Hz.
    EXPECT_NEAR(cf[0], 3.53284472742, 1e-10);
    EXPECT_NEAR(cf[1], 31.4758828121, 1e-9);
    EXPECT_NEAR(cf[2], 31.5949439101, 1e-9);
    for (double f : {1e6, 1e10, 1e12, 1e14}) {
        SCOPED_TRACE(f);
        const auto r = esteso::CalcolaSpettro<LD>(Portale(f, true), true, false);
        ASSERT_EQ(r.frequenze.size(), 4u);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(static_cast<double>(r.frequenze[k]), cf[k], cf[k] * (10 / f + 1e-17 * f + 1e-12));
        // The fourth: the beam's own axial mode, some 2.5e7 Hz at 1e12.
        EXPECT_GT(static_cast<double>(r.frequenze[3]), 25 * std::sqrt(f));
    }
}

// The portal as a user gave it: HE 300 B columns, an IPE 360 beam with A
// and I times 1e12, 20 t at each top. Its frequencies were refused ("the
// members' stiffnesses differ by more than the solver resolves"): the
// sway's pivot, 1e-14 of its column, was held for no stiffness although the
// model is sound. One mode, three, and all four.
TEST_F(FrequenzeRigidi, TheRigidBeamPortalFileGivesItsFrequencies) {
    auto& s = Stato();
    ASSERT_TRUE(ApriModello(Fixture(QStringLiteral("rigidi/portal_rigid_beam_x1e12_masses.bmk"))));
    // The frame as read, for the reference: the beam's section 1e12 times the IPE 360's.
    Telaio t = Portale(1e12, true);
    for (int k = 1; k <= 2; ++k) {
        const auto& p = *ListaProperties()(k);
        t.sezioni[static_cast<std::size_t>(k - 1)] = {p.E, p.Area, p.Jota, p.Density};
    }
    ASSERT_NEAR(t.sezioni[1].A, Atrave * 1e12, 1e-15 * Atrave * 1e12);
    ASSERT_NEAR(t.sezioni[1].J, Jtrave * 1e12, 1e-15 * Jtrave * 1e12);
    ASSERT_NEAR(t.sezioni[0].J, Jcol, 1e-15 * Jcol);
    ASSERT_EQ(t.sezioni[0].densita, 0.0);
    ASSERT_EQ(ListaNodi()(2)->MassY, Massa);
    ASSERT_EQ(ListaNodi()(3)->MassX, Massa);
    const auto r = esteso::CalcolaSpettro<LD>(t, true, false, 4);
    const std::vector<double> cf = PortaleSuTraveRigida(Massa);
    for (int nModi : {1, 3, 4}) {
        SCOPED_TRACE(nModi);
        ASSERT_TRUE(ApriModello(Fixture(QStringLiteral("rigidi/portal_rigid_beam_x1e12_masses.bmk"))));
        s.SolutoreInterno = true;
        Frequenze(nModi);
        ASSERT_EQ(s.AnalisiFallita, 0) << Testo(msg);
        EXPECT_TRUE(msg.registro.empty()) << Testo(msg);
        ASSERT_EQ(s.nModi, nModi);
        EXPECT_EQ(Confronta(s.Autovalori, nModi, r.frequenze, r.devFrequenze, 0.5), "");
        // The sway against the closed form, within what rounding the model
        // leaves of it: its deviation here is some 1.6e-3 of the frequency.
        const double tol = 10 * Eps * static_cast<double>(r.devFrequenze[0]) / 2;
        EXPECT_LT(tol, 2e-2);
        EXPECT_NEAR(s.Autovalori(1), cf[0], tol * cf[0]);
        for (int k = 2; k <= std::min(nModi, 3); ++k) EXPECT_NEAR(s.Autovalori(k), cf[static_cast<std::size_t>(k - 1)], 1e-6 * cf[static_cast<std::size_t>(k - 1)]);
    }
}

// A user's frame, two storeys of one 6.25 m bay, its beams' A and I x1e11
// and their density kept, so that the beams carry 1e11 times their mass:
// its frequencies were refused for the contrast. Every mode it has.
TEST_F(FrequenzeRigidi, TheStiffBeamsFileGivesAllItsFrequencies) {
    auto& s = Stato();
    ASSERT_TRUE(ApriModello(Fixture(QStringLiteral("rigidi/second_order_stiff_beams.bmk"))));
    Telaio t;
    ASSERT_TRUE(TelaioDelModello(t));
    const auto r = esteso::CalcolaSpettro<LD>(t, true, false, 8);
    ASSERT_EQ(r.nMasse, 8);
    s.SolutoreInterno = true;
    Frequenze(8);
    ASSERT_EQ(s.AnalisiFallita, 0) << Testo(msg);
    EXPECT_TRUE(msg.registro.empty()) << Testo(msg);
    ASSERT_EQ(s.nModi, 8);
    EXPECT_EQ(Confronta(s.Autovalori, 8, r.frequenze, r.devFrequenze, 0.5), "");
}

// The frames of the tables, and the factor up to which rounding leaves
// their frequencies within the program's limit (the reference says so).
struct Telai {
    const char* nome;
    Telaio (*telaio)(double);
    double risolti;
};
const Telai TelaiProva[] = {
    {"portal, masses in X", [](double f) { return Portale(f, false); }, 1e12},
    {"portal, masses in X and Y", [](double f) { return Portale(f, true); }, 1e12},
    {"slender portal", [](double f) { return Portale(f, true, true); }, 1e11},
    {"two storeys", [](double f) { return DuePiani(f, true, 1); }, 1e12},
    {"two storeys, columns of two elements", [](double f) { return DuePiani(f, true, 2); }, 1e12},
    {"two storeys, masses in X", [](double f) { return DuePiani(f, false, 3); }, 1e12},
};

// Every frame of the table, its beams 1 to 1e14 times stiffer, one mode,
// three, as many as it has masses, and one more (as many, and the message
// that says so). Where what rounding the model to double leaves of the
// modes asked (on the reference: the root-sum-square of every element
// term's rounding of eps against the mode's energy, as the program judges
// the modes it finds) stays within the program's limit, with a margin, the
// run gives its modes with no other message: up to 1e12 and beyond for
// these frames, 1e11 for the slender portal. Beyond it, the run is right
// or refused with the contrast message.
TEST_F(FrequenzeRigidi, EveryFrequencyAskedOfAFrameWithRigidBeamsIsGivenOrRefusedForItsContrast) {
    auto& s = Stato();
    std::vector<std::string> errori;
    int risolti = 0, rifiutati = 0;
    for (const Telai& telaio : TelaiProva)
        for (double f : {1.0, 1e6, 1e8, 1e10, 1e11, 1e12, 1e13, 1e14}) {
            const Telaio t = telaio.telaio(f);
            const auto r = esteso::CalcolaSpettro<LD>(t, true, false, 8);
            std::vector<int> righe{1};
            for (int m : {std::min(3, r.nMasse), r.nMasse, r.nMasse + 1})
                if (m != righe.back()) righe.push_back(m);
            for (int nModi : righe) {
                std::ostringstream nome;
                nome << telaio.nome << ", beams x" << f << ", " << nModi << " modes: ";
                // More than the masses: as many as there are, and the message that says so.
                const bool troppi = nModi > r.nMasse;
                const QStringList avviso = troppi ? QStringList{MsgNumeroModi(r.nMasse)} : QStringList{};
                if (troppi) nModi = r.nMasse;
                // What rounding the model's terms leaves of the modes asked,
                // relative to their energy.
                double arrotondamento = 0;
                for (int k = 0; k < nModi; ++k)
                    arrotondamento = std::max(arrotondamento, std::sqrt(3.0) * Eps * static_cast<double>(r.devFrequenze[static_cast<std::size_t>(k)]));
                const bool risolvibile = arrotondamento < 0.8 * LimiteIncertezza;
                if (f <= telaio.risolti && !risolvibile)
                    errori.push_back(nome.str() + "the table's frame keeps too few digits in double");
                CostruisciTelaio(t);
                Frequenze(troppi ? nModi + 1 : nModi);
                if (s.AnalisiFallita != 0) {
                    ++rifiutati;
                    if (risolvibile || msg.Testi() != avviso + contrasto)
                        errori.push_back(nome.str() + "refused (rounding " + std::to_string(arrotondamento) +
                                         "): " + Testo(msg));
                    continue;
                }
                ++risolti;
                if (msg.Testi() != avviso) errori.push_back(nome.str() + Testo(msg));
                if (s.nModi != nModi) {
                    errori.push_back(nome.str() + std::to_string(s.nModi) + " modes given");
                    continue;
                }
                const std::string esito = Confronta(s.Autovalori, nModi, r.frequenze, r.devFrequenze, 0.5);
                if (!esito.empty()) errori.push_back(nome.str() + esito);
            }
        }
    std::ostringstream o;
    for (const auto& e : errori) o << "  " << e << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " runs wrong:\n" << o.str();
    std::printf("%d runs solved, %d refused\n", risolti, rifiutati);
}

// Linear buckling of the same frames, 500 kN down at every beam-column node
// and 10 kN sideways at the first: the same rule on the load factors.
TEST_F(FrequenzeRigidi, EveryBucklingFactorAskedOfAFrameWithRigidBeamsIsGivenOrRefusedForItsContrast) {
    auto& s = Stato();
    std::vector<std::string> errori;
    int risolti = 0, rifiutati = 0, senzaStatica = 0;
    for (const Telai& telaio : TelaiProva)
        for (double f : {1.0, 1e6, 1e10, 1e11, 1e12, 1e13, 1e14}) {
            Telaio t = telaio.telaio(f);
            bool primo = true;
            for (auto& n : t.nodi)
                if (n.mx > 0) {
                    n.Fy = -500e3;
                    if (primo) n.Fx = 10e3;
                    primo = false;
                }
            const auto r = esteso::CalcolaSpettro<LD>(t, false, true, 3, 3);
            ASSERT_GE(r.fattori.size(), 2u);
            for (int nModi : {1, static_cast<int>(r.fattori.size())}) {
                std::ostringstream nome;
                nome << telaio.nome << ", beams x" << f << ", " << nModi << " modes: ";
                double arrotondamento = 0;
                for (int k = 0; k < nModi; ++k)
                    arrotondamento = std::max(arrotondamento, std::sqrt(3.0) * Eps * static_cast<double>(r.devFattori[static_cast<std::size_t>(k)]));
                const bool risolvibile = arrotondamento < 0.8 * LimiteIncertezza;
                CostruisciTelaio(t);
                // Its linear static run and the file, as Solve makes them.
                msg.registro.clear();
                s.TipoAnalisi = AnalisiLineareStatica;
                EseguiAnalisi();
                if (s.AnalisiFallita != 0) {
                    // The load case itself cannot be solved: no buckling run.
                    if (risolvibile) errori.push_back(nome.str() + "linear static refused: " + Testo(msg));
                    ++senzaStatica;
                    continue;
                }
                FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
                s.TipoAnalisi = AnalisiBuckling;
                FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, FileLsa());
                ASSERT_EQ(s.AnalisiFallita, 0) << Testo(msg);
                msg.registro.clear();
                s.iLoadCaseBuckling = 1;
                s.nModiBuckling = nModi;
                EseguiAnalisi();
                if (s.AnalisiFallita != 0) {
                    ++rifiutati;
                    if (risolvibile || msg.Testi() != contrasto)
                        errori.push_back(nome.str() + "refused (rounding " + std::to_string(arrotondamento) +
                                         "): " + Testo(msg));
                    continue;
                }
                ++risolti;
                if (!msg.registro.empty()) errori.push_back(nome.str() + Testo(msg));
                if (s.nModiBuckling != nModi) {
                    errori.push_back(nome.str() + std::to_string(s.nModiBuckling) + " modes given");
                    continue;
                }
                const std::string esito = Confronta(s.Autovalori, nModi, r.fattori, r.devFattori, 1.0);
                if (!esito.empty()) errori.push_back(nome.str() + esito);
            }
        }
    std::ostringstream o;
    for (const auto& e : errori) o << "  " << e << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " runs wrong:\n" << o.str();
    std::printf("%d runs solved, %d refused, %d without a linear static solution\n", risolti, rifiutati, senzaStatica);
}

} // namespace
} // namespace brumak::test
