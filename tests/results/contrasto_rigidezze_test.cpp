// Members made rigid by large numbers against mechanisms. A member 1e9
// times stiffer than the rest leaves genuine pivots as small, against their
// columns, as a mechanism's rounding noise: the program tells a mechanism by
// the model's kinematics (its stiffness with every element at one scale),
// solves a sound model, and refuses one whose contrast leaves too few
// digits with a message that says so, never calling it singular.
//
// Results are checked against a reference made here from scratch in long
// double (TelaioEsteso.h): linear static displacements, second-order ones
// ((K + G) u = f, G of the linear axial forces, tension stiffening),
// frequencies and buckling factors. A tolerance is ten deviations of what
// rounding each element term of the model to double does to the value
// (the frames' own uncertainty, whatever solves them), with a small floor.
#include "AnalisiSuFile.h"
#include "TelaioEsteso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace brumak::test {
namespace {

using esteso::AstaTelaio;
using esteso::NodoTelaio;
using esteso::SezioneTelaio;
using esteso::Telaio;
using LD = long double;

constexpr double E = 210e9;
constexpr double Eps = std::numeric_limits<double>::epsilon();

// A pinned-base portal: columns 4.5 m (A 7.81e-3 m2,
// I 5.696e-5 m4), beam 3 m (A 9.88e-3, I 3.374e-4) f times stiffer, 10 t in
// X and 200 kN down at both tops; for the static runs also Fx sideways at
// the left one.
Telaio Portale(double f, double Fx = 0) {
    Telaio t;
    t.sezioni = {{E, 7.81e-3, 5.696e-5}, {E, 9.88e-3 * f, 3.374e-4 * f}};
    t.nodi = {{0, 0, 1, 1, 0}, {0, 4.5}, {3, 4.5}, {3, 0, 1, 1, 0}};
    for (int k : {1, 2}) {
        t.nodi[static_cast<std::size_t>(k)].mx = 10e3;
        t.nodi[static_cast<std::size_t>(k)].Fy = -200e3;
    }
    t.nodi[1].Fx = Fx;
    t.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}};
    return t;
}

// The displacements of K u = f (secondo: (K + G) u = f) in long double on
// the free freedoms, and the deviation of each, over eps, when every
// element term of K (and G) takes an independent relative error uniform in
// +-eps: d u = -A^-1 dA u.
struct Statica {
    bool definita = false;
    std::vector<LD> u, dev;
    std::vector<int> gdl; // per program freedom - 1: the free freedom, -1 restrained
};
Statica StaticaDi(const Telaio& t, bool secondo) {
    const esteso::Matrici<LD> m = esteso::Assembla<LD>(t);
    Statica r;
    r.gdl = m.gdl;
    if (!m.definita) return r;
    const int n = m.n;
    esteso::Quadrata<LD> A = m.K;
    if (secondo)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) A(i, j) += m.G(i, j);
    esteso::Quadrata<LD> L = A;
    if (!esteso::Cholesky(L)) return r;
    r.definita = true;
    r.u = m.F;
    esteso::Avanti(L, r.u.data());
    esteso::Indietro(L, r.u.data());
    // A^-1 by columns.
    esteso::Quadrata<LD> Ai(n);
    std::vector<LD> x(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        std::fill(x.begin(), x.end(), LD(0));
        x[static_cast<std::size_t>(j)] = 1;
        esteso::Avanti(L, x.data());
        esteso::Indietro(L, x.data());
        for (int i = 0; i < n; ++i) Ai(i, j) = x[static_cast<std::size_t>(i)];
    }
    r.dev.assign(static_cast<std::size_t>(n), LD(0));
    auto aggiungi = [&](const std::vector<typename esteso::Matrici<LD>::Elemento>& lista) {
        for (const auto& e : lista)
            for (int p = 0; p < 6; ++p) {
                if (e.g[p] < 0) continue;
                for (int q = 0; q < 6; ++q) {
                    if (e.g[q] < 0) continue;
                    const LD a = e.k[p][q] * r.u[static_cast<std::size_t>(e.g[q])];
                    for (int i = 0; i < n; ++i) {
                        const LD v = Ai(i, e.g[p]) * a;
                        r.dev[static_cast<std::size_t>(i)] += v * v;
                    }
                }
            }
    };
    aggiungi(m.Ke);
    if (secondo) aggiungi(m.Ge);
    for (LD& d : r.dev) d = std::sqrt(d / 3);
    return r;
}

// The factor of every member's area in the mechanism families.
double assiale = 1;

class ContrastoRigidezze : public AnalisiSuFile {
protected:
    // The stiff member's section (property 2) made f times (A, J): between
    // a linear static run and second order, whose axial forces stay that
    // run's.
    static void Irrigidisci(double A, double J, double f) {
        ListaProperties()(2)->Area = A * f;
        ListaProperties()(2)->Jota = J * f;
    }

    static std::string Messaggi(const MessaggiRegistrati& m) {
        QString t = m.Testi().join(QStringLiteral(" | "));
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
        return t.toStdString();
    }

    // What the run gave against the reference, empty when right.
    std::string ConfrontaStatica(const Statica& r) {
        const auto& s = Stato();
        std::ostringstream o;
        LD umax = 0;
        for (LD v : r.u) umax = std::max(umax, std::abs(v));
        int fuori = 0;
        for (std::size_t g = 0; g < r.gdl.size(); ++g) {
            const int k = r.gdl[g];
            if (k < 0) continue;
            const double atteso = static_cast<double>(r.u[static_cast<std::size_t>(k)]);
            // A component far below the largest is known to the largest's rounding.
            const double tol = static_cast<double>(10 * Eps * r.dev[static_cast<std::size_t>(k)] + 1e-13 * umax);
            const double v = s.Spost(static_cast<int>(g) + 1, 1);
            if (!(std::abs(v - atteso) <= tol) && ++fuori <= 3) {
                char riga[160];
                std::snprintf(riga, sizeof riga, "freedom %zu: %.10g for %.10g (tolerance %.1e); ", g + 1, v, atteso, tol);
                o << riga;
            }
        }
        return o.str();
    }

    // The first nModi eigenvalues (frequencies in Hz or factors) against the
    // reference, deviations of omega^2 halved for Hz.
    static std::string ConfrontaAutovalori(const std::vector<LD>& attesi, const std::vector<LD>& dev, double scala,
                                           int nModi) {
        const auto& s = Stato();
        std::ostringstream o;
        if (s.Autovalori.UBound() < nModi) return "fewer modes than asked";
        for (int k = 1; k <= nModi; ++k) {
            const double atteso = static_cast<double>(attesi[static_cast<std::size_t>(k - 1)]);
            const double tol = std::max(1e-8, 10 * Eps * static_cast<double>(dev[static_cast<std::size_t>(k - 1)]) * scala);
            const double v = s.Autovalori(k);
            if (!(std::abs(v - atteso) <= tol * atteso)) {
                char riga[160];
                std::snprintf(riga, sizeof riga, "mode %d: %.10g for %.10g (tolerance %.1e); ", k, v, atteso, tol);
                o << riga;
            }
        }
        return o.str();
    }
};

// The portal x5e9: the two frequencies 0.99392869 and
// 4,185,502.7 Hz and the factors 7.2937647 and 88.604444 (10 t, 200 kN),
// which rounding the model to double moves by up to 5e-3 and 1e-2, and the
// displacements of both static analyses. The same portal at 1e6 and 2e9,
// and at 1e10. Each analysis gives results and no message.
TEST_F(ContrastoRigidezze, TheStiffPortalIsSolvedWithinWhatRoundingItsModelAllows) {
    auto& s = Stato();
    for (double f : {1e6, 2e9, 5e9, 1e10}) {
        SCOPED_TRACE(testing::Message() << "beam x" << f);
        const Telaio t = Portale(f);
        const auto r = esteso::CalcolaSpettro<LD>(t, true, true, 2, 2);
        ASSERT_EQ(r.frequenze.size(), 2u);
        ASSERT_GE(r.fattori.size(), 2u);
        if (f == 5e9) {
            // The reference gives these figures, to its own rounding.
            EXPECT_NEAR(static_cast<double>(r.frequenze[0]), 0.99392869, 2e-6);
            EXPECT_NEAR(static_cast<double>(r.frequenze[1]), 4185502.7, 0.1);
            EXPECT_NEAR(static_cast<double>(r.fattori[0]), 7.2937647, 2e-5);
            EXPECT_NEAR(static_cast<double>(r.fattori[1]), 88.604444, 1e-5);
            // What rounding can do: 10 deviations reach 5e-3 and 1e-2.
            EXPECT_GT(10 * Eps * static_cast<double>(r.devFrequenze[0]) / 2, 2e-3);
            EXPECT_GT(10 * Eps * static_cast<double>(r.devFattori[0]), 5e-3);
        }

        // Pushed sideways: the sway, the motion the stiff beam leaves soft.
        const Telaio spinto = Portale(f, 10e3);
        CostruisciTelaio(spinto);
        msg.registro.clear();
        s.TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        ASSERT_EQ(s.AnalisiFallita, 0) << Messaggi(msg);
        EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
        EXPECT_EQ(ConfrontaStatica(StaticaDi(spinto, false)), "");

        CostruisciTelaio(t);
        msg.registro.clear();
        s.TipoAnalisi = AnalisiFrequenze;
        s.PDeltaFrequenze = 0;
        s.nModi = 2;
        EseguiAnalisi();
        ASSERT_EQ(s.AnalisiFallita, 0) << Messaggi(msg);
        EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
        EXPECT_EQ(ConfrontaAutovalori(r.frequenze, r.devFrequenze, 0.5, 2), "");

        for (int tipo : {AnalisiBuckling, AnalisiSecondoOrdine}) {
            SCOPED_TRACE(tipo);
            CostruisciTelaio(tipo == AnalisiBuckling ? t : spinto);
            Prepara(tipo);
            if (HasFatalFailure()) return;
            msg.registro.clear();
            s.iLoadCaseBuckling = s.iLoadCaseSecondoOrdine = 1;
            s.nModiBuckling = 2;
            EseguiAnalisi();
            ASSERT_EQ(s.AnalisiFallita, 0) << Messaggi(msg);
            EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
            if (tipo == AnalisiBuckling)
                EXPECT_EQ(ConfrontaAutovalori(r.fattori, r.devFattori, 1.0, 2), "");
            else
                EXPECT_EQ(ConfrontaStatica(StaticaDi(spinto, true)), "");
        }
    }
}

// Past what double resolves (the beam 1e13 times the columns: a pivot
// against its column under 1e-13, a few digits of rounding from the
// stiff member's terms) the modes refuse the portal with the contrast
// message; the linear static solve, refined, resolves it, and so does
// second order, whose K - G the double's factor does not resolve: its
// factor in extended precision proves it positive definite and its
// refinement converges. No analysis calls it singular.
TEST_F(ContrastoRigidezze, APortalPastWhatTheSolverResolvesIsRefusedForItsContrastInItsModes) {
    auto& s = Stato();
    const QStringList contrasto{QString::fromLatin1(MsgContrastoRigidezze)};
    const Telaio t = Portale(1e13);
    for (int tipo : {AnalisiLineareStatica, AnalisiFrequenze, AnalisiBuckling, AnalisiSecondoOrdine}) {
        SCOPED_TRACE(tipo);
        if (tipo == AnalisiBuckling || tipo == AnalisiSecondoOrdine) {
            // Their linear static run, made while the beam was 1e6 times stiffer.
            CostruisciTelaio(Portale(1e6));
            Prepara(tipo);
            if (HasFatalFailure()) return;
            Irrigidisci(9.88e-3, 3.374e-4, 1e13);
        } else {
            CostruisciTelaio(t);
        }
        msg.registro.clear();
        s.TipoAnalisi = tipo;
        s.PDeltaFrequenze = 0;
        s.nModi = 2;
        s.iLoadCaseBuckling = s.iLoadCaseSecondoOrdine = 1;
        s.nModiBuckling = 2;
        EseguiAnalisi();
        if (tipo == AnalisiLineareStatica || tipo == AnalisiSecondoOrdine) {
            // Its factor's pivots fall below the resolved tolerance, yet the
            // refinement converges on it: solved as the reference gives it.
            ASSERT_EQ(s.AnalisiFallita, 0) << Messaggi(msg);
            EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
            EXPECT_EQ(ConfrontaStatica(StaticaDi(t, tipo == AnalisiSecondoOrdine)), "");
            continue;
        }
        EXPECT_NE(s.AnalisiFallita, 0);
        EXPECT_EQ(msg.Testi(), contrasto) << Messaggi(msg);
        EXPECT_FALSE(msg.Contiene(QString::fromLatin1(MsgMatriceSingolare)));
    }
}

// A column of twenty 3 m elements, fixed at its base, pushed at its top,
// its eleventh element 1e12 times stiffer than the rest. Its linear static
// takes each element's forces from its deformation, which the stiff
// element's rigid motion does not make: it is solved, with no message (its
// values against the quadruple-precision reference: ForzeRigidi,
// ACantileverAroundARigidMemberIsSolved). So does second order, its
// geometric part's from the motion: the stiff element's terms, 1e15 times
// the sway stiffness of the column below it, cancel in its energy, and a
// model whose terms are each rounded to double knows the sway to some per
// cent at best, as the reference in long double shows; taken from the
// whole motion, the forces were that model's, and the case was named. Both
// runs are solved, within 1e-2 of that reference (or, in second order,
// refused for the contrast where its factor fails on a pivot of rounding).
TEST_F(ContrastoRigidezze, AFlexibleFrameAroundARigidMemberIsSolvedInSecondOrderToo) {
    auto& s = Stato();
    constexpr double f = 1e12;
    Telaio t;
    t.sezioni = {{E, 7.81e-3, 5.696e-5}, {E, 7.81e-3 * f, 5.696e-5 * f}};
    t.nodi.push_back({0, 0, 1, 1, 1});
    for (int k = 1; k <= 20; ++k) {
        t.nodi.push_back({0, 3.0 * k});
        t.aste.push_back({k - 1, k, k == 11 ? 1 : 0});
    }
    t.nodi[20].Fx = 1e3;
    t.nodi[20].Fy = -1e3;
    const Statica r = StaticaDi(t, false);
    ASSERT_TRUE(r.definita);
    const int cima = r.gdl[3 * 20];
    // One deviation of the top's sway: several per cent.
    EXPECT_GT(Eps * r.dev[static_cast<std::size_t>(cima)] / r.u[static_cast<std::size_t>(cima)], 2e-2);
    for (int tipo : {AnalisiLineareStatica, AnalisiSecondoOrdine}) {
        SCOPED_TRACE(tipo);
        CostruisciTelaio(t);
        if (tipo == AnalisiSecondoOrdine) {
            // Its linear static run, made while the element was 1e3 times stiffer.
            Irrigidisci(7.81e-3, 5.696e-5, 1e3);
            Prepara(tipo);
            if (HasFatalFailure()) return;
            Irrigidisci(7.81e-3, 5.696e-5, f);
            s.iLoadCaseSecondoOrdine = 1;
        }
        msg.registro.clear();
        s.TipoAnalisi = tipo;
        EseguiAnalisi();
        if (tipo == AnalisiLineareStatica) {
            EXPECT_EQ(s.AnalisiFallita, 0);
            EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
            continue;
        }
        // Second order's factor of K - G may meet a pivot of rounding that
        // is not positive: refused for the contrast, its load far below its
        // first buckling load not called past it.
        if (msg.Testi() == QStringList{QString::fromLatin1(MsgContrastoRigidezze)}) continue;
        EXPECT_EQ(s.AnalisiFallita, 0);
        EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
        const Statica r2 = StaticaDi(t, true);
        ASSERT_TRUE(r2.definita);
        LD umax = 0;
        for (LD v : r2.u) umax = std::max(umax, std::abs(v));
        for (std::size_t g = 0; g < r2.gdl.size(); ++g)
            if (r2.gdl[g] >= 0)
                EXPECT_NEAR(s.Spost(static_cast<int>(g) + 1, 1), static_cast<double>(r2.u[static_cast<std::size_t>(r2.gdl[g])]),
                            1e-2 * static_cast<double>(umax))
                    << "freedom " << g + 1;
    }
}

// Far past what double resolves (the beam 1e16 to 1e22 times the columns),
// second order at its case's load, far below its first buckling load: K - G
// in extended precision keeps the columns' terms beside the beam's to
// 1e-3 at best, and its pivots' signs are rounding. Refused for its
// contrast, or solved as the reference gives it; never called past its
// buckling load.
TEST_F(ContrastoRigidezze, APortalBeyondExtendedPrecisionIsNeverCalledPastBuckling) {
    auto& s = Stato();
    for (const double f : {1e16, 1e18, 1e20, 1e22}) {
        SCOPED_TRACE(f);
        CostruisciTelaio(Portale(1e6));
        Prepara(AnalisiSecondoOrdine);
        if (HasFatalFailure()) return;
        Irrigidisci(9.88e-3, 3.374e-4, f);
        s.iLoadCaseSecondoOrdine = 1;
        msg.registro.clear();
        EseguiAnalisi();
        EXPECT_FALSE(msg.Contiene(QStringLiteral("past its first buckling load"))) << Messaggi(msg);
        if (s.AnalisiFallita == 0) EXPECT_EQ(ConfrontaStatica(StaticaDi(Portale(f), true)), "");
    }
}

// Contrast inside each element: every member f times stiffer axially,
// its bending as it is. Between the members the scales stay alike, but
// each element's axial stiffness stands 1e13 and more above its bending
// one. A fixed-base portal, columns 4.5 m (A 7.81e-3 f, I 5.696e-5), beam
// 5 m (A 9.88e-3 f, I 3.374e-4), 10 kN sideways at the top left: up to 1e10
// solved as the reference gives it, and within 1e-2 of the sway of
// inextensible members (slope-deflection: 3.4629022e-3 m); past that
// solved the same way or refused for its contrast, never singular.
TEST_F(ContrastoRigidezze, MembersAxiallyStiffByOneFactorAreSolvedNotSingular) {
    auto& s = Stato();
    // The inextensible sway: joint rotation theta = b / a Delta, and the
    // columns' shears H = 4EIc/h^2 (6 Delta / h - 3 theta).
    constexpr double Ic = 5.696e-5, Ib = 3.374e-4, h = 4.5, L = 5, H = 10e3;
    const double a = 4 * E * Ic / h + 6 * E * Ib / L, b = 6 * E * Ic / (h * h);
    const double sway = H / (4 * E * Ic / (h * h) * (6 / h - 3 * b / a));
    EXPECT_NEAR(sway, 3.4629e-3, 1e-7);
    const QStringList contrasto{QString::fromLatin1(MsgContrastoRigidezze)};
    for (double f : {1e6, 1e7, 1e8, 1e9, 1e10, 1e11}) {
        SCOPED_TRACE(testing::Message() << "A x" << f);
        Telaio t;
        t.sezioni = {{E, 7.81e-3 * f, Ic}, {E, 9.88e-3 * f, Ib}};
        t.nodi = {{0, 0, 1, 1, 1}, {0, h}, {L, h}, {L, 0, 1, 1, 1}};
        t.nodi[1].Fx = H;
        t.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}};
        CostruisciTelaio(t);
        msg.registro.clear();
        s.TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        EXPECT_FALSE(msg.Contiene(QString::fromLatin1(MsgMatriceSingolare))) << Messaggi(msg);
        if (s.AnalisiFallita != 0 && f > 1e10) {
            EXPECT_EQ(msg.Testi(), contrasto) << Messaggi(msg);
            continue;
        }
        ASSERT_EQ(s.AnalisiFallita, 0) << Messaggi(msg);
        EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
        EXPECT_EQ(ConfrontaStatica(StaticaDi(t, false)), "");
        EXPECT_NEAR(s.Spost(4, 1), sway, 1e-2 * sway);
        EXPECT_NEAR(s.Spost(7, 1), sway, 1e-2 * sway);
    }
}

// A frame of six storeys of 3.2 m and two bays of 5 m, fixed bases, every
// member's A times 1e10, 10 t in X at each beam-column node: its first
// three frequencies as the reference gives them (before, "singular").
TEST_F(ContrastoRigidezze, TheFrequenciesOfAnAxiallyStiffFrameAreFound) {
    auto& s = Stato();
    constexpr double f = 1e10;
    Telaio t;
    t.sezioni = {{E, 7.81e-3 * f, 5.696e-5}, {E, 9.88e-3 * f, 3.374e-4}};
    std::vector<std::vector<int>> nodo(7, std::vector<int>(3));
    for (int p = 0; p <= 6; ++p)
        for (int c = 0; c <= 2; ++c) {
            NodoTelaio n{5.0 * c, 3.2 * p};
            if (p == 0) n.Dx = n.Dy = n.r = 1;
            else n.mx = 10e3;
            nodo[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)] = static_cast<int>(t.nodi.size());
            t.nodi.push_back(n);
        }
    for (int p = 1; p <= 6; ++p)
        for (int c = 0; c <= 2; ++c) {
            t.aste.push_back({nodo[static_cast<std::size_t>(p) - 1][static_cast<std::size_t>(c)],
                              nodo[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)], 0});
            if (c < 2)
                t.aste.push_back({nodo[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)],
                                  nodo[static_cast<std::size_t>(p)][static_cast<std::size_t>(c) + 1], 1});
        }
    const auto r = esteso::CalcolaSpettro<LD>(t, true, false, 3, 0);
    ASSERT_GE(r.frequenze.size(), 3u);
    CostruisciTelaio(t);
    msg.registro.clear();
    s.TipoAnalisi = AnalisiFrequenze;
    s.PDeltaFrequenze = 0;
    s.nModi = 3;
    EseguiAnalisi();
    ASSERT_EQ(s.AnalisiFallita, 0) << Messaggi(msg);
    EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
    EXPECT_EQ(ConfrontaAutovalori(r.frequenze, r.devFrequenze, 0.5, 3), "");
}

// Mechanisms of every family in frames that also hold a member 1e9 times
// stiffer than the rest, or whose members are all 1e10 times stiffer
// axially than their sections give: the stiff terms' rounding must not
// pass for the stiffness a mechanism lacks. Linear static, frequencies and
// buckling all say the matrix is singular.
TEST_F(ContrastoRigidezze, MechanismsBesideAStiffMemberAreStillSingular) {
    auto& s = Stato();
    struct Caso {
        const char* nome;
        // The model, sound; then what makes it a mechanism.
        void (*costruisci)();
        void (*meccanismo)();
    };
    // A portal of pinned-base columns, the beam x1e9 (or every A x1e10); a node beside it.
    static auto portale = [](int tipoTrave) {
        Sezione(1, E, 7.81e-3 * assiale, 5.696e-5);
        Sezione(2, E, 9.88e-3 * (assiale > 1 ? assiale : 1e9), 3.374e-4 * (assiale > 1 ? 1 : 1e9), tipoTrave);
        Nodo(0, 0, 1, 1, 0);
        Nodo(0, 4.5)->MassX = 10e3;
        Nodo(3, 4.5)->MassX = 10e3;
        Nodo(3, 0, 1, 1, 0);
        Elemento_(1, 2);
        Elemento_(2, 3, 2);
        Elemento_(4, 3);
        for (int k : {2, 3}) Carico(ListaNodi()(k), 1, k == 2 ? 10e3 : 0, -200e3, 0);
    };
    const Caso casi[] = {
        {"a node that no element reaches",
         [] {
             portale(0);
             Nodo(6, 4.5, 1, 1, 1);
         },
         [] { ListaNodi()(5)->Dx = ListaNodi()(5)->Dy = ListaNodi()(5)->r = 0; }},
        {"pinned columns hinged under the stiff beam: the sway",
         [] { portale(0); },
         [] {
             Vettore<double> cerniera(1, 6);
             for (int i = 1; i <= 6; ++i) cerniera(i) = -1;
             cerniera(6) = 0;
             ListaElementi()(1)->EndRel(cerniera);
             ListaElementi()(3)->EndRel(cerniera);
         }},
        {"rotations whose every beam end is released",
         [] { portale(0); },
         [] {
             // Both ends of the columns hinged, the stiff beam's too.
             Vettore<double> cerniere(1, 6);
             for (int i = 1; i <= 6; ++i) cerniere(i) = -1;
             cerniere(3) = cerniere(6) = 0;
             for (int e = 1; e <= 3; ++e) ListaElementi()(e)->EndRel(cerniere);
         }},
        {"a square of trusses without its diagonal, one bar x1e9",
         [] {
             Sezione(1, E, 7.81e-3 * assiale, 0, 1);
             Sezione(2, E, 7.81e-3 * 1e9, 0, 1);
             Nodo(0, 0, 1, 1, 0);
             Nodo(3, 0, 0, 1, 0);
             Nodo(3, 2)->MassX = 10e3;
             Nodo(0, 2)->MassX = 10e3;
             Elemento_(1, 2, 2);
             Elemento_(2, 3);
             Elemento_(3, 4);
             Elemento_(4, 1);
             Elemento_(1, 3); // the diagonal, taken away below
             Carico(ListaNodi()(3), 1, 10e3, -200e3, 0);
             Carico(ListaNodi()(4), 1, 0, -200e3, 0);
         },
         [] { ListaElementi().Remove(5); }},
    };
    for (double a : {1.0, 1e10})
    for (const Caso& c : casi)
        for (int tipo : {AnalisiLineareStatica, AnalisiFrequenze, AnalisiBuckling}) {
            assiale = a;
            SCOPED_TRACE(testing::Message() << c.nome << ", A x" << a << ", analysis " << tipo);
            Azzera();
            s.AccLoadCases.ReDim(1, 1, 1, 2);
            s.SolutoreInterno = true;
            s.NomeModello = QStringLiteral("Prova");
            c.costruisci();
            if (tipo == AnalisiBuckling) {
                Prepara(tipo);
                if (HasFatalFailure()) return;
            }
            c.meccanismo();
            msg.registro.clear();
            s.TipoAnalisi = tipo;
            s.PDeltaFrequenze = 0;
            s.nModi = 1;
            s.iLoadCaseBuckling = 1;
            s.nModiBuckling = 1;
            EseguiAnalisi();
            EXPECT_NE(s.AnalisiFallita, 0);
            EXPECT_EQ(Messaggi(msg), std::string(MsgMatriceSingolare));
        }
}

// The portal's columns hinged at both ends under its stiff beam: a mechanism
// that only the axial forces of second order (and of P-delta frequencies)
// can hold. Load case 1 is the chosen one, case 2 pushes the tops sideways
// by H. With no axial force the stiff beam's rounding would hold the sway,
// displacements of hundreds of metres: singular. Held by tension T in each
// column it is a pair of pendulums: the tops sway by H h / 2T, and with m at
// each top omega^2 = T / (h m).
TEST_F(ContrastoRigidezze, AMechanismOnlyAxialForcesHoldIsSingularWithoutThem) {
    auto& s = Stato();
    constexpr double h = 4.5, H = 10e3, T = 100e3, m = 10e3;
    struct Caso {
        double f;     // the beam's stiffness over the columns'
        double N;     // case 1's load up at each top: the columns' tension
        int tipo;
    };
    const Caso casi[] = {{1e6, 0, AnalisiSecondoOrdine}, {1e8, 0, AnalisiSecondoOrdine},
                         {1e6, 0, AnalisiFrequenze},     {1e8, 0, AnalisiFrequenze},
                         {1e6, T, AnalisiSecondoOrdine}, {1e6, T, AnalisiFrequenze}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << "beam x" << c.f << ", tension " << c.N << ", analysis " << c.tipo);
        Azzera();
        LoadCases(2);
        s.SolutoreInterno = true;
        s.NomeModello = QStringLiteral("Prova");
        Sezione(1, E, 7.81e-3, 5.696e-5);
        Sezione(2, E, 9.88e-3 * c.f, 3.374e-4 * c.f);
        Nodo(0, 0, 1, 1, 0);
        Nodo(0, h)->MassX = m;
        Nodo(3, h)->MassX = m;
        Nodo(3, 0, 1, 1, 0);
        Elemento_(1, 2);
        Elemento_(2, 3, 2);
        Elemento_(4, 3);
        for (int k : {2, 3}) Carico(ListaNodi()(k), 1, 0, c.N, 0);
        Carico(ListaNodi()(2), 2, H, 0, 0);
        Prepara(c.tipo);
        if (HasFatalFailure()) return;
        Vettore<double> cerniere(1, 6);
        for (int i = 1; i <= 6; ++i) cerniere(i) = -1;
        cerniere(6) = 0;
        ListaElementi()(1)->EndRel(cerniere);
        ListaElementi()(3)->EndRel(cerniere);
        msg.registro.clear();
        s.iLoadCaseSecondoOrdine = 1;
        s.PDeltaFrequenze = 1;
        s.iLoadCasePDeltaFrequenze = 1;
        s.nModi = 1;
        EseguiAnalisi();
        if (c.N == 0) {
            EXPECT_NE(s.AnalisiFallita, 0);
            EXPECT_EQ(Messaggi(msg), std::string(MsgMatriceSingolare));
            continue;
        }
        ASSERT_EQ(s.AnalisiFallita, 0) << Messaggi(msg);
        EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
        // The beam's axial stiffness over the sway's, 1.6e10, times eps: ten
        // times that allowed.
        if (c.tipo == AnalisiSecondoOrdine)
            EXPECT_NEAR(s.Spost(4, 2), H * h / (2 * T), 4e-5 * H * h / (2 * T));
        else
            EXPECT_NEAR(s.Autovalori(1), std::sqrt(T / (h * m)) / (2 * std::numbers::pi),
                        2e-5 * std::sqrt(T / (h * m)) / (2 * std::numbers::pi));
    }
}

// A frame drawn at random: 1-4 storeys of 1-3 bays, columns of 1-3
// elements, fixed or pinned bases, now and then a pin-ended brace; all the
// beams or one member made 10^k times stiffer, k uniform in 4..12 (past
// 1e10 the solve may have too few digits). Loads down at the beam-column nodes
// and sideways at the left ones; masses on some of them.
Telaio Casuale(std::mt19937& gen, double& f, std::string& descrizione) {
    std::uniform_real_distribution<double> u(0, 1);
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    const int piani = intero(1, 4), campate = intero(1, 3), sc = intero(1, 3);
    const double b = 3 + 5 * u(gen), h = 2.8 + 1.7 * u(gen);
    Telaio t;
    t.sezioni = {{E, 91e-4 * (0.5 + 1.5 * u(gen)), 16700e-8 * (0.2 + 2 * u(gen))},
                 {E, 91e-4 * (0.4 + u(gen)), 16700e-8 * (0.3 + 2 * u(gen))}};
    std::vector<std::vector<int>> giunti(static_cast<std::size_t>(piani) + 1,
                                         std::vector<int>(static_cast<std::size_t>(campate) + 1));
    const bool incernierato = u(gen) < 0.3;
    for (int c = 0; c <= campate; ++c) {
        t.nodi.push_back({c * b, 0, 1, 1, incernierato ? 0 : 1});
        giunti[0][static_cast<std::size_t>(c)] = static_cast<int>(t.nodi.size()) - 1;
        for (int p = 1; p <= piani; ++p) {
            for (int k = 1; k <= sc; ++k) {
                t.nodi.push_back({c * b, (p - 1) * h + h * k / sc});
                const int ultimo = static_cast<int>(t.nodi.size()) - 1;
                t.aste.push_back({ultimo - 1, ultimo, 0});
            }
            giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)] = static_cast<int>(t.nodi.size()) - 1;
        }
    }
    for (int p = 1; p <= piani; ++p)
        for (int c = 0; c < campate; ++c)
            t.aste.push_back({giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)],
                              giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(c) + 1], 1});
    std::ostringstream d;
    d << piani << "x" << campate << ", columns of " << sc << (incernierato ? ", pinned" : "");
    if (u(gen) < 0.3) {
        const int p = intero(1, piani), c = intero(0, campate - 1);
        t.sezioni.push_back({E, 91e-4 * (0.1 + 0.5 * u(gen)), 0, 0, true});
        t.aste.push_back({giunti[static_cast<std::size_t>(p) - 1][static_cast<std::size_t>(c)],
                          giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(c) + 1],
                          static_cast<int>(t.sezioni.size()) - 1});
        d << ", braced";
    }
    f = std::pow(10.0, 4 + 8 * u(gen));
    if (u(gen) < 0.5) {
        t.sezioni[1].A *= f;
        t.sezioni[1].J *= f;
        d << ", beams x" << f;
    } else {
        const int k = intero(0, static_cast<int>(t.aste.size()) - 1);
        SezioneTelaio z = t.sezioni[static_cast<std::size_t>(t.aste[static_cast<std::size_t>(k)].sezione)];
        z.A *= f;
        z.J *= f;
        t.sezioni.push_back(z);
        t.aste[static_cast<std::size_t>(k)].sezione = static_cast<int>(t.sezioni.size()) - 1;
        d << ", member " << k + 1 << " x" << f;
    }
    for (std::size_t p = 1; p < giunti.size(); ++p)
        for (std::size_t c = 0; c < giunti[p].size(); ++c) {
            NodoTelaio& n = t.nodi[static_cast<std::size_t>(giunti[p][c])];
            n.Fy = -(50e3 + 350e3 * u(gen));
            if (c == 0) n.Fx = 5e3 + 30e3 * u(gen);
            if (u(gen) < 0.6) n.mx = 5e3 + 45e3 * u(gen);
        }
    NodoTelaio& cima = t.nodi[static_cast<std::size_t>(giunti[static_cast<std::size_t>(piani)][0])];
    if (cima.mx == 0) cima.mx = 20e3;
    descrizione = d.str();
    return t;
}

// Three hundred random frames: every linear static and frequency run is
// either solved right or refused with the contrast message (or, linear
// static, naming its load case), never called singular nor failed with
// the eigen driver's code; up to 1e10 at least nine in ten are solved.
TEST_F(ContrastoRigidezze, RandomFramesWithStiffMembersAreSolvedOrRefusedForTheirContrast) {
    std::mt19937 gen(20261216);
    auto& s = Stato();
    const QStringList contrasto{QString::fromLatin1(MsgContrastoRigidezze)};
    int risolti[2] = {}, rifiutati[2] = {}; // up to 1e10, beyond
    std::vector<std::string> errori;
    for (int v = 0; v < 300; ++v) {
        double f = 1;
        std::string descrizione;
        const Telaio t = Casuale(gen, f, descrizione);
        const int fascia = f <= 1e10 ? 0 : 1;
        const Statica r = StaticaDi(t, false);
        ASSERT_TRUE(r.definita) << descrizione;
        const auto spettro = esteso::CalcolaSpettro<LD>(t, true, false, 2, 0);
        const int nModi = std::min(2, spettro.nMasse);
        for (int tipo : {AnalisiLineareStatica, AnalisiFrequenze}) {
            CostruisciTelaio(t);
            msg.registro.clear();
            s.TipoAnalisi = tipo;
            s.PDeltaFrequenze = 0;
            s.nModi = nModi;
            EseguiAnalisi();
            const std::string nome = "frame " + std::to_string(v) + " (" + descrizione + "), analysis " + std::to_string(tipo);
            if (s.AnalisiFallita != 0) {
                if (msg.Testi() != contrasto && msg.Testi() != QStringList{TestoCasiIncerti({1})})
                    errori.push_back(nome + ": " + Messaggi(msg));
                ++rifiutati[fascia];
                continue;
            }
            ++risolti[fascia];
            if (!msg.registro.empty()) errori.push_back(nome + ": " + Messaggi(msg));
            const std::string esito = tipo == AnalisiLineareStatica
                                          ? ConfrontaStatica(r)
                                          : ConfrontaAutovalori(spettro.frequenze, spettro.devFrequenze, 0.5, nModi);
            if (!esito.empty()) errori.push_back(nome + ": " + esito);
        }
    }
    std::ostringstream o;
    for (const auto& e : errori) o << e << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " runs wrong:\n" << o.str();
    std::ostringstream conti;
    conti << "up to 1e10: " << risolti[0] << " solved, " << rifiutati[0] << " refused; beyond: " << risolti[1]
          << " solved, " << rifiutati[1] << " refused";
    EXPECT_GE(risolti[0], 9 * (risolti[0] + rifiutati[0]) / 10) << conti.str();
    std::printf("%s\n", conti.str().c_str());
}

// The smallest pivot of K's Cholesky in long double against its diagonal
// term, K the frame's stiffness on its free freedoms (0 when one is not
// positive): a mechanism leaves rounding of long double's, 1e-19 of its
// column; these small frames' sound pivots stand above 1e-8.
LD PivotRelativoMinimo(const Telaio& t) {
    const esteso::Matrici<LD> m = esteso::Assembla<LD>(t);
    esteso::Quadrata<LD> L = m.K;
    LD minimo = 1;
    for (int j = 0; j < L.n; ++j) {
        LD d = L(j, j);
        const LD diagonale = d;
        for (int k = 0; k < j; ++k) d -= L(j, k) * L(j, k);
        if (!(d > 0)) return 0;
        minimo = std::min(minimo, d / diagonale);
        const LD l = std::sqrt(d);
        L(j, j) = l;
        for (int i = j + 1; i < L.n; ++i) {
            LD v = L(i, j);
            for (int k = 0; k < j; ++k) v -= L(i, k) * L(j, k);
            L(i, j) = v / l;
        }
    }
    return minimo;
}

// Frames of plain members (no release, no truss), whose kinematics their
// connections decide: each group of members joined at their nodes is one
// rigid body, held or not by its restraints. Random storeys and bays on
// bases fixed, pinned, on rollers or free, some with a second group apart
// (a beam on its own restraints, or none); one member 1e6 to 1e12 times
// stiffer so that the kinematics are judged. What is a mechanism is told
// apart by the ordinary frame's pivots in long double: a mechanism is
// singular, a sound frame never (solved, or refused for its contrast).
TEST_F(ContrastoRigidezze, PlainFramesAreMechanismsExactlyWhenTheirGroupsAreNotHeld) {
    std::mt19937 gen(20261217);
    std::uniform_real_distribution<double> u(0, 1);
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    auto& s = Stato();
    // Base restraints (Dx, Dy, r): fixed, pinned, roller in Y, roller in Y
    // whose rotation is held, roller in X, free.
    const int appoggi[][3] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {0, 0, 0}};
    int meccanismi = 0, sani = 0;
    std::vector<std::string> errori;
    for (int v = 0; v < 300; ++v) {
        const int piani = intero(1, 3), campate = intero(1, 3);
        const double b = 3 + 5 * u(gen), h = 2.8 + 1.7 * u(gen);
        Telaio t;
        t.sezioni = {{E, 91e-4, 16700e-8}, {E, 84.46e-4, 23130e-8}};
        std::ostringstream d;
        d << piani << "x" << campate << ", bases";
        for (int c = 0; c <= campate; ++c) {
            const int* a = appoggi[intero(0, 5)];
            t.nodi.push_back({c * b, 0, a[0], a[1], a[2]});
            d << " " << a[0] << a[1] << a[2];
            for (int p = 1; p <= piani; ++p) {
                t.nodi.push_back({c * b, p * h});
                const int ultimo = static_cast<int>(t.nodi.size()) - 1;
                t.aste.push_back({ultimo - 1, ultimo, 0});
            }
        }
        for (int p = 1; p <= piani; ++p)
            for (int c = 0; c < campate; ++c)
                t.aste.push_back({c * (piani + 1) + p, (c + 1) * (piani + 1) + p, 1});
        if (u(gen) < 0.4) {
            // A beam beside the frame: its left end on one of the
            // restraints, its right end free or on a roller in Y.
            const int* a = appoggi[intero(0, 5)];
            const double x0 = (campate + 1) * b + 2;
            t.nodi.push_back({x0, 0, a[0], a[1], a[2]});
            const bool rullo = u(gen) < 0.5;
            t.nodi.push_back({x0 + b, 0, 0, rullo ? 1 : 0, 0});
            const int ultimo = static_cast<int>(t.nodi.size()) - 1;
            t.aste.push_back({ultimo - 1, ultimo, 1});
            d << ", a beam apart on " << a[0] << a[1] << a[2] << (rullo ? " and a roller" : "");
        }
        int nx = 0, ny = 0, nr = 0;
        for (const NodoTelaio& n : t.nodi) nx += n.Dx, ny += n.Dy, nr += n.r;
        // Too few restraints are refused before the kinematics are judged.
        if (nx == 0 || ny == 0 || nx + ny + nr < 3) continue;
        const LD pivot = PivotRelativoMinimo(t);
        if (pivot > 1e-16L && pivot < 1e-8L) continue; // neither: not this test's business
        const bool meccanismo = !(pivot >= 1e-8L);
        ++(meccanismo ? meccanismi : sani);
        t.nodi[1].Fx = 10e3;
        const double f = std::pow(10.0, 6 + 6 * u(gen));
        SezioneTelaio z = t.sezioni[1];
        z.A *= f;
        z.J *= f;
        t.sezioni.push_back(z);
        const int k = intero(0, static_cast<int>(t.aste.size()) - 1);
        t.aste[static_cast<std::size_t>(k)].sezione = 2;
        d << ", member " << k + 1 << " x" << f;
        CostruisciTelaio(t);
        msg.registro.clear();
        s.TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        const bool singolare = s.AnalisiFallita != 0 && msg.Testi() == QStringList{QString::fromLatin1(MsgMatriceSingolare)};
        if (singolare != meccanismo)
            errori.push_back("frame " + std::to_string(v) + " (" + d.str() + (meccanismo ? "), a mechanism: " : "), sound: ") +
                             (s.AnalisiFallita ? Messaggi(msg) : std::string("solved")));
    }
    // Two members from one top down to rollers delta apart, one also held
    // in X, one member x1e9: sound in exact arithmetic, but the turn about
    // the first roller is held only across delta. Far apart the connections
    // prove it; as close as the double model cannot tell them apart it is
    // left to the factorisation, which finds the mechanism.
    for (double delta : {1.0, 1e-9}) {
        Telaio t;
        t.sezioni = {{E, 91e-4, 16700e-8}, {E, 91e-4 * 1e9, 16700e-8 * 1e9}};
        t.nodi = {{0, 0, 1, 1, 0}, {delta, 0, 0, 1, 0}, {3, 4}};
        t.nodi[2].Fx = 10e3;
        t.aste = {{0, 2, 0}, {1, 2, 1}};
        CostruisciTelaio(t);
        msg.registro.clear();
        s.TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        const bool singolare = s.AnalisiFallita != 0 && msg.Testi() == QStringList{QString::fromLatin1(MsgMatriceSingolare)};
        std::printf("rollers %g apart: %s\n", delta, Messaggi(msg).c_str());
        if (singolare != (delta < 1e-3)) errori.push_back("rollers " + std::to_string(delta) + " apart: " + Messaggi(msg));
    }
    std::ostringstream o;
    for (const auto& e : errori) o << e << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " frames judged wrong:\n" << o.str();
    // Both kinds, many of each.
    EXPECT_GE(meccanismi, 30);
    EXPECT_GE(sani, 30);
    std::printf("plain frames: %d mechanisms, %d sound\n", meccanismi, sani);
}

} // namespace
} // namespace brumak::test
