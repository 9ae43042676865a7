// Natural frequencies and linear buckling of frames with a member made rigid
// by large numbers (its area and inertia 1e2 ... 1e10 times the others, as
// engineers type them for rigid links and stiff floors): every mode asked,
// through the program's analysis as Solve runs it, against a reference made
// here from scratch in extended precision (TelaioEsteso.h), itself checked
// on closed forms and against LAPACK.
//
// A run passes with no message, the modes asked (the frequencies capped at
// the masses), and each eigenvalue within max(1e-6, 1e-15 x the rigid
// member's factor) of the reference, or, where larger, ten deviations of
// what rounding in double does to it: of the model's own terms (with a
// member 1e9 times stiffer, a joint's diagonal keeps the soft members'
// stiffness to eps of the rigid one's, which moves the six-storey frame's
// first factor by some 5e-6 whatever solves it; the deviation is checked
// here on the reference run in double) and of the solver's own
// factorisation and products (Condizionamento.h), added as variances. The
// program's right answers stay within three; a pair it keeps that is no
// eigenpair (a relative residual of some 4e-3, a member 1e9 or 1e10 times
// stiffer) lands at twenty and more.
#include "AnalisiSuFile.h"
#include "Condizionamento.h"
#include "TelaioEsteso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* b, const int* ldb, double* w, double* work, const int* lwork, int* info, std::size_t,
                       std::size_t);

namespace brumak::test {
namespace {

using esteso::AstaTelaio;
using esteso::NodoTelaio;
using esteso::SezioneTelaio;
using esteso::Spettro;
using esteso::Telaio;
// The reference's eigenvalues, and of its first modes the terms that bound
// a solver's own rounding of them.
struct Riferimento : Spettro<long double> {
    Riferimento() = default;
    Riferimento(Spettro<long double> s) : Spettro<long double>(std::move(s)) {}
    std::vector<condizionamento::Termini> solutore;
};

constexpr double E = 210e9;
// The columns of the frames below: A 91 cm2, I 16 700 cm4.
constexpr double Acol = 91e-4, Jcol = 16700e-8;
constexpr double Epsilon = std::numeric_limits<double>::epsilon();

SezioneTelaio Colonna(double densita = 0) { return {E, Acol, Jcol, densita}; }
// The column's section made f times stiffer.
SezioneTelaio Rigida(double f) { return {E, Acol * f, Jcol * f}; }

// A frame of `piani` storeys of `campate` bays, b wide and h high, bases
// fixed: columns (section 0) of sc elements each, beams (section 1) of one
// element. giunti[p][c]: the node of floor p (0 the base) on column line c.
struct Griglia {
    Telaio t;
    std::vector<std::vector<int>> giunti;
};
Griglia TelaioGriglia(int piani, int campate, double b, double h, int sc, SezioneTelaio colonna, SezioneTelaio trave) {
    Griglia g;
    g.t.sezioni = {colonna, trave};
    g.giunti.assign(static_cast<std::size_t>(piani) + 1, std::vector<int>(static_cast<std::size_t>(campate) + 1));
    auto ultimo = [&] { return static_cast<int>(g.t.nodi.size()) - 1; };
    for (int c = 0; c <= campate; ++c) {
        g.t.nodi.push_back({c * b, 0, 1, 1, 1});
        g.giunti[0][static_cast<std::size_t>(c)] = ultimo();
        for (int p = 1; p <= piani; ++p) {
            for (int k = 1; k <= sc; ++k) {
                g.t.nodi.push_back({c * b, (p - 1) * h + h * k / sc});
                g.t.aste.push_back({ultimo() - 1, ultimo(), 0});
            }
            g.giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)] = ultimo();
        }
    }
    for (int p = 1; p <= piani; ++p)
        for (int c = 0; c < campate; ++c)
            g.t.aste.push_back({g.giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)],
                                g.giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(c) + 1], 1});
    return g;
}
NodoTelaio& Giunto(Griglia& g, int p, int c) {
    return g.t.nodi[static_cast<std::size_t>(g.giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)])];
}

// The same frame numbered another way: its eigenvalues are the same, the
// rounding of a run is not (the model's terms add up in another order, the
// band's numbering changes). Bit 1: nodes floor by floor (by y, then x)
// instead of up each column line; bit 2: horizontal elements first; bit 4:
// every element from its other end.
Telaio Rinumera(const Telaio& t, int variante) {
    Telaio r = t;
    std::vector<int> ordine(t.nodi.size());
    for (std::size_t i = 0; i < ordine.size(); ++i) ordine[i] = static_cast<int>(i);
    if (variante & 1)
        std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
            const NodoTelaio &p = t.nodi[static_cast<std::size_t>(a)], &q = t.nodi[static_cast<std::size_t>(b)];
            return p.y != q.y ? p.y < q.y : p.x < q.x;
        });
    std::vector<int> nuovo(ordine.size());
    for (std::size_t i = 0; i < ordine.size(); ++i) {
        r.nodi[i] = t.nodi[static_cast<std::size_t>(ordine[i])];
        nuovo[static_cast<std::size_t>(ordine[i])] = static_cast<int>(i);
    }
    for (AstaTelaio& a : r.aste) {
        a.i = nuovo[static_cast<std::size_t>(a.i)];
        a.j = nuovo[static_cast<std::size_t>(a.j)];
        if (variante & 4) std::swap(a.i, a.j);
    }
    if (variante & 2)
        std::stable_partition(r.aste.begin(), r.aste.end(), [&](const AstaTelaio& a) {
            return r.nodi[static_cast<std::size_t>(a.i)].y == r.nodi[static_cast<std::size_t>(a.j)].y;
        });
    return r;
}

// ---- the frames of the tables, each with its beams f times the columns

// 6 storeys x 3 bays of 6 m, storeys 3.6 m, columns of 4 elements; 200 kN
// down at every beam-column node, 10 kN sideways at the left ones.
Telaio SeiPiani(double f) {
    Griglia g = TelaioGriglia(6, 3, 6, 3.6, 4, Colonna(), Rigida(f));
    for (int p = 1; p <= 6; ++p)
        for (int c = 0; c <= 3; ++c) {
            Giunto(g, p, c).Fy = -200e3;
            if (c == 0) Giunto(g, p, c).Fx = 10e3;
        }
    return g.t;
}
// The same with beams f times an IPE 300 (A 53.8 cm2, I 8356 cm4).
Telaio SeiPianiIpe(double f) {
    Telaio t = SeiPiani(f);
    t.sezioni[1] = {E, 53.8e-4 * f, 8356e-8 * f};
    return t;
}
// A portal (columns of one element) or two storeys (columns of two), loaded
// as above.
Telaio PortaleCaricato(double f) {
    Griglia g = TelaioGriglia(1, 1, 6, 3.6, 1, Colonna(), Rigida(f));
    Giunto(g, 1, 0).Fy = Giunto(g, 1, 1).Fy = -200e3;
    Giunto(g, 1, 0).Fx = 10e3;
    return g.t;
}
Telaio DuePianiCaricati(double f) {
    Griglia g = TelaioGriglia(2, 1, 6, 3.6, 2, Colonna(), Rigida(f));
    for (int p = 1; p <= 2; ++p) {
        Giunto(g, p, 0).Fy = Giunto(g, p, 1).Fy = -200e3;
        Giunto(g, p, 0).Fx = 10e3;
    }
    return g.t;
}
// 3 storeys x 1 bay, 30 t on three nodes: X and Y on the first two floors'
// left nodes, X on the roof's (5 mass freedoms).
Telaio TrePianiCinqueMasse(double f) {
    Griglia g = TelaioGriglia(3, 1, 6, 3.6, 4, Colonna(), Rigida(f));
    for (int p : {1, 2}) Giunto(g, p, 0).mx = Giunto(g, p, 0).my = 30e3;
    Giunto(g, 3, 0).mx = 30e3;
    return g.t;
}
// 2 storeys x 1 bay, 30 t in X and Y on the left nodes, in X on the first
// floor's right one (5 mass freedoms).
Telaio DuePianiCinqueMasse(double f) {
    Griglia g = TelaioGriglia(2, 1, 6, 3.6, 4, Colonna(), Rigida(f));
    for (int p : {1, 2}) Giunto(g, p, 0).mx = Giunto(g, p, 0).my = 30e3;
    Giunto(g, 1, 1).mx = 30e3;
    return g.t;
}
// A portal, 30 t in X and Y at both tops (4 mass freedoms).
Telaio PortaleQuattroMasse(double f) {
    Griglia g = TelaioGriglia(1, 1, 6, 3.6, 4, Colonna(), Rigida(f));
    for (int c : {0, 1}) Giunto(g, 1, c).mx = Giunto(g, 1, c).my = 30e3;
    return g.t;
}
// 2 storeys x 1 bay, 30 t in X and Y at every beam-column node (8).
Telaio DuePianiOttoMasse(double f) {
    Griglia g = TelaioGriglia(2, 1, 6, 3.6, 4, Colonna(), Rigida(f));
    for (int p : {1, 2})
        for (int c : {0, 1}) Giunto(g, p, c).mx = Giunto(g, p, c).my = 30e3;
    return g.t;
}
// 4 storeys x 3 bays, columns of two steel elements (their own mass on
// every column node), 30 t in X and Y at the beam-column nodes, and the
// roof's left beam in two with 10 t at its middle: 66 mass freedoms.
Telaio QuattroPianiSessantaseiMasse(double f) {
    Griglia g = TelaioGriglia(4, 3, 6, 3.6, 2, Colonna(7850), Rigida(f));
    for (int p = 1; p <= 4; ++p)
        for (int c = 0; c <= 3; ++c) Giunto(g, p, c).mx = Giunto(g, p, c).my = 30e3;
    Telaio& t = g.t;
    const int a = g.giunti[4][0], b = g.giunti[4][1];
    t.nodi.push_back({3, t.nodi[static_cast<std::size_t>(a)].y});
    t.nodi.back().mx = t.nodi.back().my = 10e3;
    const int m = static_cast<int>(t.nodi.size()) - 1;
    for (AstaTelaio& asta : t.aste)
        if (asta.i == a && asta.j == b) asta.j = m;
    t.aste.push_back({m, b, 1});
    return t;
}
// 5 storeys x 4 bays, columns of three steel elements, 20 t in X and Y at
// the beam-column nodes: 150 mass freedoms, the library's route for up to
// 74 modes.
Telaio CinquePianiCentocinquantaMasse(double f) {
    Griglia g = TelaioGriglia(5, 4, 6, 3.5, 3, Colonna(7850), Rigida(f));
    for (int p = 1; p <= 5; ++p)
        for (int c = 0; c <= 4; ++c) Giunto(g, p, c).mx = Giunto(g, p, c).my = 20e3;
    return g.t;
}
// A portal of one-element columns, its tops held vertically and 20 t in X
// on each: two modes with a closed form whatever the beam.
Telaio PortaleTrattenuto(double f) {
    Griglia g = TelaioGriglia(1, 1, 6, 3.6, 1, Colonna(), Rigida(f));
    for (int c : {0, 1}) {
        Giunto(g, 1, c).Dy = 1;
        Giunto(g, 1, c).mx = 20e3;
    }
    return g.t;
}

// The driver's route for nModi asked of nMasse: its dense solve when the
// basis it would take reaches the mass count (or one mass), else the library.
const char* Via(int nMasse, int nModi) {
    const int nev = nModi >= nMasse ? nMasse - 1 : nModi;
    const int ncv = std::min(std::max(2 * nev + 1, 5), nMasse);
    return nMasse == 1 || ncv >= nMasse ? "dense" : "library";
}

std::string Esponente(double f) {
    std::ostringstream s;
    if (f <= 1)
        s << "no rigid member";
    else
        s << "x1e" << std::lround(std::log10(f));
    return s.str();
}

class MembriRigidi : public AnalisiSuFile {
protected:
    // The run, as Solve makes it; what went wrong in words, empty when
    // nothing did. Frequencies are compared in Hz, their deviation (of
    // omega^2) halved.
    // The analysis as Solve runs it; what it threw, or nothing.
    static std::string EseguiRegistrando() {
        try {
            EseguiAnalisi();
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "not a standard exception";
        }
        return {};
    }
    std::string Frequenze(const Telaio& t, const Riferimento& r, int nModi, double f) {
        CostruisciTelaio(t);
        msg.registro.clear();
        auto& s = Stato();
        s.TipoAnalisi = AnalisiFrequenze;
        s.PDeltaFrequenze = 0;
        s.nModi = nModi;
        const std::string eccezione = EseguiRegistrando();
        const int attesi = std::min(nModi, r.nMasse);
        return Confronta(eccezione, s.nModi, r.frequenze, r.devFrequenze, r.solutore, 0.5, attesi, f);
    }
    std::string Buckling(const Telaio& t, const Riferimento& r, int nModi, double f) {
        CostruisciTelaio(t);
        Prepara(AnalisiBuckling);
        if (HasFatalFailure()) return "the linear static run failed";
        msg.registro.clear();
        auto& s = Stato();
        s.iLoadCaseBuckling = 1;
        s.nModiBuckling = nModi;
        const std::string eccezione = EseguiRegistrando();
        return Confronta(eccezione, s.nModiBuckling, r.fattori, r.devFattori, r.solutore, 1.0, nModi, f);
    }

    // Ten deviations of the rounding of the model's terms and of the
    // solver's own, independent, added as variances.
    static double Tolleranza(double f, long double deviazione, const condizionamento::Termini& solutore, double scala) {
        const long double d = std::sqrt(deviazione * deviazione + solutore.devA * solutore.devA +
                                        solutore.devFattore * solutore.devFattore);
        return std::max({1e-6, 1e-15 * f, 10 * Epsilon * static_cast<double>(d) * scala});
    }

    std::string Confronta(const std::string& eccezione, int trovati, const std::vector<long double>& attesi,
                          const std::vector<long double>& deviazioni,
                          const std::vector<condizionamento::Termini>& solutore, double scala, int nAttesi, double f) {
        const auto& s = Stato();
        std::ostringstream o;
        QString messaggi = msg.Testi().join(QStringLiteral(" | "));
        messaggi.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
        if (!eccezione.empty()) o << "exception \"" << eccezione << "\"; ";
        if (s.AnalisiFallita != 0) o << "failed; ";
        if (!messaggi.isEmpty()) o << "message \"" << messaggi.toStdString() << "\"; ";
        if (s.AnalisiFallita == 0 && eccezione.empty()) {
            if (trovati != nAttesi) o << trovati << " modes for " << nAttesi << "; ";
            const int n = std::min(trovati, nAttesi);
            int fuori = 0;
            for (int k = 1; k <= n; ++k) {
                const double atteso = static_cast<double>(attesi[static_cast<std::size_t>(k - 1)]);
                const double tol =
                    Tolleranza(f, deviazioni[static_cast<std::size_t>(k - 1)], solutore[static_cast<std::size_t>(k - 1)], scala);
                const double v = s.Autovalori(k), e = std::abs(v - atteso) / atteso;
                if (!(e <= tol)) {
                    if (++fuori <= 4) {
                        char riga[160];
                        std::snprintf(riga, sizeof riga, "mode %d: %.10g for %.10g (off %.1e, tolerance %.1e); ", k, v,
                                      atteso, e, tol);
                        o << riga;
                    }
                }
            }
            if (fuori > 4) o << fuori - 4 << " more modes off; ";
        }
        return o.str();
    }

    // The deviation of the first nDev modes, every frequency, up to 6 factors.
    static Riferimento RiferimentoDi(const Telaio& t, bool frequenze, int nDev) {
        Riferimento r = esteso::CalcolaSpettro<long double>(t, frequenze, !frequenze, nDev, 6);
        r.solutore = condizionamento::FattoriArrotondamento(
            t, frequenze, static_cast<int>(frequenze ? r.frequenze.size() : r.fattori.size()));
        return r;
    }

    // The failures of a family, and how many runs each factor made.
    struct Registro {
        std::vector<std::string> errori;
        std::map<double, std::pair<int, int>> perFattore; // runs, failures
        void Aggiungi(double f, const std::string& nome, const std::string& esito) {
            auto& c = perFattore[f];
            ++c.first;
            if (esito.empty()) return;
            ++c.second;
            errori.push_back(nome + ": " + esito);
        }
        std::string Testo() const {
            std::ostringstream o;
            int runs = 0;
            for (const auto& [f, c] : perFattore) runs += c.first;
            o << errori.size() << " of " << runs << " runs wrong.";
            for (const auto& [f, c] : perFattore) o << " " << Esponente(f) << ": " << c.second << "/" << c.first << ";";
            o << "\n";
            for (const auto& e : errori) o << "  " << e << "\n";
            return o.str();
        }
    };
};

// ---- the reference checked

TEST_F(MembriRigidi, TheReferenceGivesClosedFormsAndLapacksEigenvalues) {
    const double L = 4, P = 1000, EJ = E * Jcol;
    // A cantilever of one element: on the top's (X, theta) the pencil of
    // K = EJ/L^3 [12 -6L; -6L 4L^2] and G = P/30L [36 -3L; -3L 4L^2] gives
    // lambda P L^2 / EJ = (2/3) (26 -+ sqrt(496)).
    Telaio mensola;
    mensola.sezioni = {Colonna()};
    mensola.nodi = {{0, 0, 1, 1, 1}, {0, L}};
    mensola.nodi[1].Fy = -P;
    mensola.aste = {{0, 1, 0}};
    Riferimento r = esteso::CalcolaSpettro<long double>(mensola, false, true);
    ASSERT_EQ(r.nPositivi, 2);
    for (int k = 0; k < 2; ++k) {
        const double atteso = 2.0 / 3 * (26 + (k == 0 ? -1 : 1) * std::sqrt(496.0)) * EJ / (P * L * L);
        EXPECT_NEAR(static_cast<double>(r.fattori[static_cast<std::size_t>(k)]), atteso, 1e-14 * atteso) << k;
    }
    // Of 16 elements: Euler's pi^2 EJ / 4 L^2, from above by the cubic's
    // error (0.75% for one element, over 16^4).
    mensola.nodi.resize(1);
    mensola.aste.clear();
    for (int k = 1; k <= 16; ++k) {
        mensola.nodi.push_back({0, L * k / 16});
        mensola.aste.push_back({k - 1, k, 0});
    }
    mensola.nodi.back().Fy = -P;
    r = esteso::CalcolaSpettro<long double>(mensola, false, true);
    const double eulero = std::numbers::pi * std::numbers::pi * EJ / (4 * L * L * P);
    const double scarto = (static_cast<double>(r.fattori[0]) - eulero) / eulero;
    EXPECT_GT(scarto, 0);
    EXPECT_LT(scarto, 2e-7);

    // Two storeys of one column, floors held from rotating and rising: the
    // shear frame of storey stiffness 12 EJ / h^3 and its 2 x 2 closed form.
    {
        const double h = 3, m1 = 20e3, m2 = 12e3, k = 12 * EJ / (h * h * h);
        Telaio t;
        t.sezioni = {Colonna()};
        t.nodi = {{0, 0, 1, 1, 1}, {0, h, 0, 1, 1, m1}, {0, 2 * h, 0, 1, 1, m2}};
        t.aste = {{0, 1, 0}, {1, 2, 0}};
        const Riferimento q = esteso::CalcolaSpettro<long double>(t, true, false);
        ASSERT_EQ(q.frequenze.size(), 2u);
        const double a = m1 * m2, b = -(m1 * k + 2 * m2 * k), c = k * k, d = std::sqrt(b * b - 4 * a * c);
        for (int i = 0; i < 2; ++i) {
            const double w2 = (-b + (i == 0 ? -d : d)) / (2 * a);
            const double atteso = std::sqrt(w2) / (2 * std::numbers::pi);
            EXPECT_NEAR(static_cast<double>(q.frequenze[static_cast<std::size_t>(i)]), atteso, 1e-13 * atteso) << i;
        }
    }

    // The portal of a beam f times stiffer, its tops held vertically, m in
    // X on each: mirrored, the sway (u, theta the same at both tops) has
    //   omega^2 = [24 EJc/h^3 - 72 (EJc/h^2)^2 / (4 EJc/h + 6 EJb/b)] / 2m,
    // and the tops moving apart (u, theta opposite) stretch the beam:
    //   omega^2 = [12 EJc/h^3 + 2 EAb/b - 36 (EJc/h^2)^2 / (4 EJc/h + 2 EJb/b)] / m.
    for (int esponente : {0, 2, 4, 6, 8, 10}) {
        const double f = std::pow(10.0, esponente), h = 3.6, b = 6, m = 20e3;
        const double EJb = E * Jcol * f, EAb = E * Acol * f, q = EJ / (h * h);
        const double w1 = (24 * EJ / (h * h * h) - 72 * q * q / (4 * EJ / h + 6 * EJb / b)) / (2 * m);
        const double w2 = (12 * EJ / (h * h * h) + 2 * EAb / b - 36 * q * q / (4 * EJ / h + 2 * EJb / b)) / m;
        const Riferimento p = esteso::CalcolaSpettro<long double>(PortaleTrattenuto(f), true, false, 2);
        ASSERT_EQ(p.frequenze.size(), 2u);
        int i = 0;
        for (double w : {w1, w2}) {
            // To the reference's own rounding: ten of its deviations in extended
            // precision, halved for Hz.
            const double atteso = std::sqrt(w) / (2 * std::numbers::pi);
            const double tol = std::max(1e-13, static_cast<double>(5 * std::numeric_limits<long double>::epsilon() *
                                                                   p.devFrequenze[static_cast<std::size_t>(i)]));
            EXPECT_NEAR(static_cast<double>(p.frequenze[static_cast<std::size_t>(i)]), atteso, tol * atteso)
                << Esponente(f) << ", mode " << i + 1;
            ++i;
        }
    }

    // Frames with no rigid member: the pencils as assembled here, solved by
    // LAPACK's dsygv in double (M x = mu K x, -G x = mu K x; K positive
    // definite), give the same eigenvalues to what dsygv's rounding allows
    // (Condizionamento.h), worked out on the reference's own modes: the
    // first order bounds of its Cholesky of K, its products with A and its
    // reduced standard problem (mu_max / mu, the term that leaves the
    // stiffest modes the fewest digits), gamma = (n + 1) u each (eps each,
    // without the n + 1, the Prescott kernel already exceeds). Factors take
    // mu's relative error, frequencies half of it; the reference's own, in
    // long double, is 2048 times smaller.
    std::mt19937 gen(4817);
    std::uniform_int_distribution<int> piani(1, 3), campate(1, 3), sc(1, 3);
    std::uniform_real_distribution<double> u(0, 1);
    for (int v = 0; v < 12; ++v) {
        SCOPED_TRACE(v);
        const int np = piani(gen), nc = campate(gen), nsc = sc(gen);
        const double b = 5 + 2 * u(gen), h = 3 + u(gen), densita = 7850 * u(gen);
        const SezioneTelaio trave{E, Acol * (0.5 + u(gen)), Jcol * (0.5 + 2 * u(gen))};
        Griglia g = TelaioGriglia(np, nc, b, h, nsc, Colonna(densita), trave);
        for (std::size_t p = 1; p < g.giunti.size(); ++p)
            for (std::size_t c = 0; c < g.giunti[p].size(); ++c) {
                auto& n = g.t.nodi[static_cast<std::size_t>(g.giunti[p][c])];
                n.mx = 30e3 * u(gen);
                n.my = 30e3 * u(gen);
                n.Fy = -300e3 * u(gen);
                if (c == 0) n.Fx = 20e3 * u(gen);
            }
        const Riferimento q = esteso::CalcolaSpettro<long double>(g.t, true, true, 0, 1000);
        const esteso::Matrici<double> md = esteso::Assembla<double>(g.t);
        const int n = md.n, itipo = 1, lw = 64 * n;
        std::vector<double> lavoro(static_cast<std::size_t>(lw)), mu(static_cast<std::size_t>(n));
        for (bool frequenze : {true, false}) {
            std::vector<double> A(static_cast<std::size_t>(n) * static_cast<std::size_t>(n)), K(A.size());
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const std::size_t ij =
                        static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
                    K[ij] = md.K(i, j);
                    A[ij] = frequenze ? (i == j ? md.M[static_cast<std::size_t>(i)] : 0.0) : -md.G(i, j);
                }
            int info = 0;
            dsygv_(&itipo, "N", "L", &n, A.data(), &n, K.data(), &n, mu.data(), lavoro.data(), &lw, &info, 1, 1);
            ASSERT_EQ(info, 0);
            double muMax = 0;
            for (double x : mu) muMax = std::max(muMax, std::abs(x));
            std::vector<double> l;
            for (auto it = mu.rbegin(); it != mu.rend(); ++it)
                if (*it > 1e-12 * muMax) l.push_back(frequenze ? std::sqrt(1 / *it) / (2 * std::numbers::pi) : 1 / *it);
            const std::vector<long double>& atteso = frequenze ? q.frequenze : q.fattori;
            ASSERT_EQ(l.size(), atteso.size()) << (frequenze ? "frequencies" : "factors");
            const auto termini = condizionamento::FattoriArrotondamento(g.t, frequenze, static_cast<int>(l.size()));
            ASSERT_EQ(termini.size(), l.size());
            for (std::size_t k = 0; k < l.size(); ++k) {
                const double limite =
                    (n + 1) * Epsilon / 2 * static_cast<double>(termini[k].Somma()) * (frequenze ? 0.5 : 1);
                const double scarto = std::abs(l[k] - static_cast<double>(atteso[k])) / l[k];
                EXPECT_LE(scarto, limite) << (frequenze ? "frequency " : "factor ") << k;
            }
        }
    }
}

// The tolerance's rounding term: the reference run in double (what a
// program in double holds and solves) strays from it in extended precision
// within ten deviations, at every stiffness contrast, and the extended run
// is then some two thousand times closer.
TEST_F(MembriRigidi, RoundingTheModelToDoubleMovesItsEigenvaluesWithinTenDeviations) {
    struct Caso {
        const char* nome;
        Telaio (*telaio)(double);
        bool frequenze;
    };
    const Caso casi[] = {{"6 storeys x 3 bays", SeiPiani, false},
                         {"2 storeys, loaded", DuePianiCaricati, false},
                         {"portal, 4 masses", PortaleQuattroMasse, true},
                         {"3 storeys, 5 masses", TrePianiCinqueMasse, true},
                         {"4 storeys x 3 bays, 66 masses", QuattroPianiSessantaseiMasse, true}};
    double massimo = 0;
    for (const Caso& c : casi)
        for (int esponente = 0; esponente <= 10; esponente += 2) {
            const double f = std::pow(10.0, esponente);
            const Telaio t = c.telaio(f);
            const Riferimento r = esteso::CalcolaSpettro<long double>(t, c.frequenze, !c.frequenze, 66, 6);
            const Spettro<double> d = esteso::CalcolaSpettro<double>(t, c.frequenze, !c.frequenze, 0, 6);
            const auto& a = c.frequenze ? r.frequenze : r.fattori;
            const auto& b = c.frequenze ? d.frequenze : d.fattori;
            const auto& dev = c.frequenze ? r.devFrequenze : r.devFattori;
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t k = 0; k < std::min(a.size(), dev.size()); ++k) {
                const double scarto = std::abs(static_cast<double>((b[k] - a[k]) / a[k]));
                // The floor: a dense solve's own error in double between the
                // low and the high modes, eps times the root of their spread.
                const double limite =
                    std::max(1e-10, 10 * Epsilon * static_cast<double>(dev[k]) * (c.frequenze ? 0.5 : 1));
                EXPECT_LE(scarto, limite) << c.nome << ", " << Esponente(f) << ", mode " << k + 1;
                massimo = std::max(massimo, scarto / limite);
            }
        }
    // Not far below either: the deviation is what rounding does.
    EXPECT_GT(massimo, 0.05);
}

// ---- the program against the reference

TEST_F(MembriRigidi, EveryBucklingFactorAskedIsFoundWhateverTheBeamsStiffness) {
    struct Caso {
        const char* nome;
        Telaio (*telaio)(double);
        std::vector<int> modi;
        std::vector<int> numerazioni; // the ways of Rinumera from x1e6 up
        int daEsponente;
    };
    const Caso casi[] = {
        // The six-storey frame's first factors at x1e8: 22.248606, 26.607893,
        // 33.150449 (its model as held in double gives 22.24864, 26.60793,
        // 33.15048 in some numberings, a few deviations away). Whether a run
        // fails at a contrast depends on its rounding: from x1e6 up each
        // frame runs in several numberings.
        {"6 storeys x 3 bays, 200 kN per node", SeiPiani, {1, 2, 3, 4, 5, 6}, {0, 2, 6}, 2},
        {"6 storeys x 3 bays, beams of an IPE 300", SeiPianiIpe, {1, 2, 3, 4, 5, 6}, {0, 2, 6}, 6},
        {"portal of one-element columns", PortaleCaricato, {1, 2, 3, 4}, {0, 2}, 2},
        {"2 storeys x 1 bay", DuePianiCaricati, {1, 2, 3, 4, 5, 6}, {0, 2}, 2},
    };
    Registro reg;
    for (const Caso& c : casi)
        for (int esponente = c.daEsponente; esponente <= 10; ++esponente) {
            const double f = std::pow(10.0, esponente);
            const Telaio t = c.telaio(f);
            const Riferimento r = RiferimentoDi(t, false, 6);
            for (int numerazione : esponente >= 6 ? c.numerazioni : std::vector<int>{0}) {
                const Telaio tn = Rinumera(t, numerazione);
                for (int nModi : c.modi) {
                    if (nModi > r.nPositivi) continue;
                    std::ostringstream nome;
                    nome << c.nome << " (numbering " << numerazione << "), " << Esponente(f) << ", " << nModi
                         << " factors [" << Via(r.nKg, nModi) << "]";
                    reg.Aggiungi(f, nome.str(), Buckling(tn, r, nModi, f));
                    if (HasFatalFailure()) return;
                }
            }
        }
    EXPECT_TRUE(reg.errori.empty()) << reg.Testo();
}

TEST_F(MembriRigidi, EveryFrequencyAskedIsFoundWhateverTheBeamsStiffness) {
    struct Caso {
        const char* nome;
        Telaio (*telaio)(double);
        std::vector<int> modi;
    };
    const Caso casi[] = {
        {"3 storeys x 1 bay, 5 masses", TrePianiCinqueMasse, {1, 2, 3, 4, 5}},
        {"2 storeys x 1 bay, 5 masses", DuePianiCinqueMasse, {1, 2, 4, 5}},
        {"portal, 30 t in X and Y at both tops", PortaleQuattroMasse, {1, 2, 3, 4}},
        {"2 storeys x 1 bay, 8 masses", DuePianiOttoMasse, {1, 3, 7, 8}},
        {"4 storeys x 3 bays, 66 masses", QuattroPianiSessantaseiMasse, {1, 5, 15, 25, 35, 45, 64, 65, 66}},
        {"5 storeys x 4 bays, 150 masses", CinquePianiCentocinquantaMasse, {1, 3, 10, 30, 74, 75}},
        {"portal held at the tops, 2 masses", PortaleTrattenuto, {1, 2}},
    };
    Registro reg;
    for (const Caso& c : casi)
        for (int esponente = 2; esponente <= 10; ++esponente) {
            const double f = std::pow(10.0, esponente);
            const Telaio t = c.telaio(f);
            const Riferimento r = RiferimentoDi(t, true, *std::max_element(c.modi.begin(), c.modi.end()));
            for (int numerazione : esponente >= 6 ? std::vector<int>{0, 1, 2, 6} : std::vector<int>{0}) {
                const Telaio tn = Rinumera(t, numerazione);
                for (int nModi : c.modi) {
                    std::ostringstream nome;
                    nome << c.nome << " (numbering " << numerazione << "), " << Esponente(f) << ", " << nModi << " of "
                         << r.nMasse << " modes [" << Via(r.nMasse, nModi) << "]";
                    reg.Aggiungi(f, nome.str(), Frequenze(tn, r, nModi, f));
                }
            }
        }
    EXPECT_TRUE(reg.errori.empty()) << reg.Testo();
}

// ---- random frames

// A frame drawn at random: 1-4 storeys of 1-3 bays, columns of 1-3
// elements, fixed or pinned bases, now and then a pin-ended brace; then all
// beams, or one member, or none made 10^k times stiffer, k in 2..10.
// Frequencies: masses on some nodes, now and then the columns' own;
// buckling: loads down at the beam-column nodes, sideways at the left.
struct TelaioCasuale {
    Telaio t;
    double f = 1;
    std::string descrizione;
};
TelaioCasuale Casuale(std::mt19937& gen, bool frequenze) {
    std::uniform_real_distribution<double> u(0, 1);
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    TelaioCasuale c;
    const int piani = intero(1, 4), campate = intero(1, 3), sc = intero(1, 3);
    const double b = 4 + 4 * u(gen), h = 2.8 + 1.4 * u(gen);
    const SezioneTelaio colonna{E, Acol * (0.5 + 1.5 * u(gen)), Jcol * (0.2 + 2 * u(gen)),
                                frequenze && u(gen) < 0.3 ? 7850.0 : 0.0};
    const SezioneTelaio trave{E, Acol * (0.4 + u(gen)), Jcol * (0.3 + 2 * u(gen))};
    Griglia g = TelaioGriglia(piani, campate, b, h, sc, colonna, trave);
    Telaio& t = g.t;
    const bool incernierato = u(gen) < 0.2;
    if (incernierato)
        for (int col = 0; col <= campate; ++col) Giunto(g, 0, col).r = 0;
    std::ostringstream d;
    d << piani << "x" << campate << " bays, columns of " << sc << (incernierato ? ", pinned" : "");
    if (u(gen) < 0.25) {
        const int p = intero(1, piani), col = intero(0, campate - 1);
        t.sezioni.push_back({E, Acol * (0.1 + 0.5 * u(gen)), Jcol / 10, 0, true});
        t.aste.push_back({g.giunti[static_cast<std::size_t>(p) - 1][static_cast<std::size_t>(col)],
                          g.giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(col) + 1],
                          static_cast<int>(t.sezioni.size()) - 1});
        d << ", braced";
    }
    const double scelta = u(gen);
    if (scelta >= 0.15) {
        c.f = std::pow(10.0, intero(2, 10));
        if (scelta < 0.6) {
            t.sezioni[1].A *= c.f;
            t.sezioni[1].J *= c.f;
            d << ", beams " << Esponente(c.f);
        } else {
            // One member: its own section, without mass.
            AstaTelaio& a = t.aste[static_cast<std::size_t>(intero(0, static_cast<int>(t.aste.size()) - 1))];
            SezioneTelaio z = t.sezioni[static_cast<std::size_t>(a.sezione)];
            z.A *= c.f;
            z.J *= c.f;
            z.densita = 0;
            t.sezioni.push_back(z);
            a.sezione = static_cast<int>(t.sezioni.size()) - 1;
            d << ", member " << &a - t.aste.data() + 1 << (z.truss ? " (the brace)" : "") << " " << Esponente(c.f);
        }
    } else {
        d << ", no rigid member";
    }
    for (std::size_t p = 1; p < g.giunti.size(); ++p)
        for (std::size_t col = 0; col < g.giunti[p].size(); ++col) {
            NodoTelaio& n = t.nodi[static_cast<std::size_t>(g.giunti[p][col])];
            if (frequenze) {
                if (u(gen) < 0.6) n.mx = 5e3 + 45e3 * u(gen);
                if (u(gen) < 0.35) n.my = 5e3 + 45e3 * u(gen);
            } else {
                if (u(gen) < 0.85) n.Fy = -(50e3 + 350e3 * u(gen));
                if (col == 0 && u(gen) < 0.7) n.Fx = 30e3 * u(gen);
            }
        }
    if (frequenze) {
        for (NodoTelaio& n : t.nodi)
            if (n.Dx == 0 && u(gen) < 0.1) n.mx = 500 + 5e3 * u(gen);
        bool massa = colonna.densita > 0;
        for (const NodoTelaio& n : t.nodi) massa = massa || n.mx > 0 || n.my > 0;
        if (!massa) Giunto(g, piani, 0).mx = 20e3;
    } else {
        Giunto(g, piani, campate).Fy = -200e3;
    }
    c.descrizione = d.str();
    c.t = std::move(t);
    return c;
}

// Two draws of the family. The second once showed a buckling run whose two
// noisy library pairs were refined onto one mode (factor 4 missing, 5 kept
// twice, the count agreeing); which run meets that depends on the library's
// start vectors, and so on every run before it.
TEST_F(MembriRigidi, RandomFramesAgainstTheReference) {
    for (unsigned seme : {20260048u, 60u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seme);
        std::mt19937 gen(seme);
        Registro reg;
        int telai = 0;
        for (int v = 0; v < 300; ++v) {
            const bool frequenze = v % 2 == 0;
            TelaioCasuale c = Casuale(gen, frequenze);
            const int numerazione = std::uniform_int_distribution<int>(0, 7)(gen);
            c.t = Rinumera(c.t, numerazione);
            c.descrizione += ", numbering " + std::to_string(numerazione);
            std::uniform_int_distribution<int> scelta(0, 4);
            if (frequenze) {
                const Riferimento r = RiferimentoDi(c.t, true, 1000);
                const int nM = r.nMasse;
                // Few, a third, all but one, all.
                std::vector<int> modi{std::uniform_int_distribution<int>(1, std::max(1, std::min(nM, 3)))(gen)};
                const int altro = scelta(gen);
                if (altro <= 1 && nM > 4)
                    modi.push_back(std::uniform_int_distribution<int>(2, nM / 3 + 1)(gen));
                else if (altro == 2 && nM > 1)
                    modi.push_back(nM - 1);
                else
                    modi.push_back(nM);
                for (int nModi : modi) {
                    std::ostringstream nome;
                    nome << "frame " << v << " (" << c.descrizione << "), " << nModi << " of " << nM << " modes ["
                         << Via(nM, nModi) << "]";
                    reg.Aggiungi(c.f, nome.str(), Frequenze(c.t, r, nModi, c.f));
                }
            } else {
                const Riferimento r = RiferimentoDi(c.t, false, 6);
                if (r.nPositivi < 1) continue;
                const int nModi = std::uniform_int_distribution<int>(1, std::min(6, r.nPositivi))(gen);
                std::ostringstream nome;
                nome << "frame " << v << " (" << c.descrizione << "), " << nModi << " factors [" << Via(r.nKg, nModi)
                     << "]";
                reg.Aggiungi(c.f, nome.str(), Buckling(c.t, r, nModi, c.f));
                if (HasFatalFailure()) return;
            }
            ++telai;
        }
        EXPECT_GT(telai, 280);
        EXPECT_TRUE(reg.errori.empty()) << reg.Testo();
    }
}

} // namespace
} // namespace brumak::test
