// Mode participation, spectral displacements and end forces, their signed
// SRSS and the spectral load cases of random small frames, through the program's runs as
// Solve makes them (frequencies, their file, the file read back, the
// spectral run), against modes computed here from the frame's own K and M in
// extended precision (TelaioEsteso.h): the low modes from the flexibility on
// the freedoms with a mass, the rest of each shape by K.
#include "AnalisiSuFile.h"
#include "TelaioEsteso.h"

#include "solver/Accuratezza.h"
#include "solver/Frequenze.h"
#include "solver/SistemaGlobale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

constexpr double E = 210e9, Acol = 91e-4, Jcol = 16700e-8, g = 9.81;

// The lowest modes of the frame, mass-normalised, on the program's
// freedoms (3 per node, zero where restrained).
template <class T = LD>
struct Modi {
    std::vector<T> omega2;
    std::vector<std::vector<T>> phi;
    std::vector<T> massa; // the lumped mass of every freedom
    int nMasse = 0;
    // Every element's stiffness in global axes on its six freedoms, and
    // its direction: end forces in local axes f = R k u.
    struct Asta {
        int d[6];
        T k[6][6];
        T c, s;
    };
    std::vector<Asta> aste;
    // The end forces N1, V1, M1, N2, V2, M2 of element e for the
    // displacements u (one per freedom).
    std::array<T, 6> Forze(int e, const std::vector<T>& u) const {
        const Asta& a = aste[static_cast<std::size_t>(e)];
        T fg[6];
        for (int p = 0; p < 6; ++p) {
            fg[p] = 0;
            for (int q = 0; q < 6; ++q) fg[p] += a.k[p][q] * u[static_cast<std::size_t>(a.d[q])];
        }
        std::array<T, 6> f{};
        for (int b = 0; b < 6; b += 3) {
            f[static_cast<std::size_t>(b)] = a.c * fg[b] + a.s * fg[b + 1];
            f[static_cast<std::size_t>(b) + 1] = -a.s * fg[b] + a.c * fg[b + 1];
            f[static_cast<std::size_t>(b) + 2] = fg[b + 2];
        }
        return f;
    }
};

template <class LD = long double>
Modi<LD> ModiDi(const Telaio& t, int quanti) {
    const esteso::Matrici<LD> m = esteso::Assembla<LD>(t);
    Modi<LD> r;
    const int n = m.n, nTot = 3 * static_cast<int>(t.nodi.size());
    auto z = [](int i) { return static_cast<std::size_t>(i); };
    std::vector<int> S;
    for (int i = 0; i < n; ++i)
        if (m.M[z(i)] > 0) S.push_back(i);
    const int s = static_cast<int>(S.size());
    r.nMasse = s;
    r.massa.assign(z(nTot), 0);
    for (int k = 0; k < nTot; ++k)
        if (m.gdl[z(k)] >= 0) r.massa[z(k)] = m.M[z(m.gdl[z(k)])];
    for (std::size_t e = 0; e < t.aste.size(); ++e) {
        const AstaTelaio& a = t.aste[e];
        typename Modi<LD>::Asta b{};
        for (int k = 0; k < 3; ++k) {
            b.d[k] = 3 * a.i + k;
            b.d[3 + k] = 3 * a.j + k;
        }
        for (int p = 0; p < 6; ++p)
            for (int q = 0; q < 6; ++q) b.k[p][q] = m.Ke[e].k[p][q];
        const NodoTelaio &i = t.nodi[z(a.i)], &j = t.nodi[z(a.j)];
        const LD dx = LD(j.x) - LD(i.x), dy = LD(j.y) - LD(i.y), l = std::sqrt(dx * dx + dy * dy);
        b.c = dx / l;
        b.s = dy / l;
        r.aste.push_back(b);
    }
    esteso::Quadrata<LD> L = m.K;
    if (!esteso::Cholesky(L)) return r;
    std::vector<LD> x(z(n));
    esteso::Quadrata<LD> C(s);
    for (int j = 0; j < s; ++j) {
        std::fill(x.begin(), x.end(), LD(0));
        x[z(S[z(j)])] = 1;
        esteso::Avanti(L, x.data());
        esteso::Indietro(L, x.data());
        for (int i = 0; i < s; ++i) C(i, j) = x[z(S[z(i)])];
    }
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < i; ++j) C(i, j) = C(j, i) = (C(i, j) + C(j, i)) / 2;
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j) C(i, j) *= std::sqrt(m.M[z(S[z(i)])]) * std::sqrt(m.M[z(S[z(j)])]);
    const esteso::Tridiagonale<LD> tr(C);
    for (int k = 0; k < std::min(quanti, s); ++k) {
        const LD mu = tr.Autovalore(s - 1 - k);
        const std::vector<LD> w = tr.Vettore(mu);
        // x = F M x_S / mu: the whole shape of the mode from its part on S.
        std::fill(x.begin(), x.end(), LD(0));
        for (int i = 0; i < s; ++i) x[z(S[z(i)])] = std::sqrt(m.M[z(S[z(i)])]) * w[z(i)];
        esteso::Avanti(L, x.data());
        esteso::Indietro(L, x.data());
        LD xMx = 0;
        for (int i = 0; i < s; ++i) xMx += m.M[z(S[z(i)])] * x[z(S[z(i)])] * x[z(S[z(i)])];
        std::vector<LD> phi(z(nTot), 0);
        for (int g2 = 0; g2 < nTot; ++g2)
            if (m.gdl[z(g2)] >= 0) phi[z(g2)] = x[z(m.gdl[z(g2)])] / std::sqrt(xMx);
        r.omega2.push_back(1 / mu);
        r.phi.push_back(std::move(phi));
    }
    return r;
}

// The spectrum of the runs: Sd (g) at the periods, straight lines between
// them and beyond the ends.
const float TabT[] = {0.0f, 0.05f, 0.15f, 0.5f, 1.2f, 2.5f, 4.0f};
const float TabSd[] = {0.3f, 0.45f, 0.75f, 0.75f, 0.31f, 0.12f, 0.07f};
constexpr int nTab = 7;
LD SdDi(LD T) {
    int i = 1;
    while (i < nTab - 1 && T > TabT[i]) ++i;
    const LD t0 = TabT[i - 1], t1 = TabT[i], s0 = TabSd[i - 1], s1 = TabSd[i];
    return s0 + (s1 - s0) * (T - t0) / (t1 - t0);
}

struct Caso {
    Telaio t;
    double f = 1; // the rigid member's factor
    std::string descrizione;
};

// 1-3 storeys of 1-3 bays, columns of 1-2 elements, fixed or pinned bases;
// masses on random nodes in X and Y (their own masses on the columns now and
// then), and now and then the beams or one member made 1e4..1e8 times stiffer.
// The beams, or one member drawn from gen given a section of its own, made
// f times stiffer; the stiffer member carries no mass of its own.
void Irrigidisci(Telaio& t, bool travi, double f, std::mt19937& gen, std::ostringstream& d) {
    if (travi) {
        t.sezioni[1].A *= f;
        t.sezioni[1].J *= f;
        d << ", beams x" << f;
        return;
    }
    const int k = std::uniform_int_distribution<int>(0, static_cast<int>(t.aste.size()) - 1)(gen);
    SezioneTelaio z = t.sezioni[static_cast<std::size_t>(t.aste[static_cast<std::size_t>(k)].sezione)];
    z.A *= f;
    z.J *= f;
    z.densita = 0;
    t.sezioni.push_back(z);
    t.aste[static_cast<std::size_t>(k)].sezione = static_cast<int>(t.sezioni.size()) - 1;
    d << ", member " << k + 1 << " x" << f;
}

Caso Casuale(std::mt19937& gen) {
    std::uniform_real_distribution<double> u(0, 1);
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    Caso c;
    Telaio& t = c.t;
    const int piani = intero(1, 3), campate = intero(1, 3), sc = intero(1, 2);
    const double b = 4 + 4 * u(gen), h = 2.8 + 1.4 * u(gen);
    const double densita = u(gen) < 0.3 ? 7850.0 : 0.0;
    t.sezioni = {{E, Acol * (0.5 + 1.5 * u(gen)), Jcol * (0.2 + 2 * u(gen)), densita},
                 {E, Acol * (0.4 + u(gen)), Jcol * (0.3 + 2 * u(gen))}};
    const bool cerniere = u(gen) < 0.2;
    std::vector<std::vector<int>> giunti(static_cast<std::size_t>(piani) + 1,
                                         std::vector<int>(static_cast<std::size_t>(campate) + 1));
    auto ultimo = [&] { return static_cast<int>(t.nodi.size()) - 1; };
    for (int col = 0; col <= campate; ++col) {
        t.nodi.push_back({col * b, 0, 1, 1, cerniere ? 0 : 1});
        giunti[0][static_cast<std::size_t>(col)] = ultimo();
        for (int p = 1; p <= piani; ++p) {
            for (int k = 1; k <= sc; ++k) {
                t.nodi.push_back({col * b, (p - 1) * h + h * k / sc});
                t.aste.push_back({ultimo() - 1, ultimo(), 0});
            }
            giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(col)] = ultimo();
        }
    }
    for (int p = 1; p <= piani; ++p)
        for (int col = 0; col < campate; ++col)
            t.aste.push_back({giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(col)],
                              giunti[static_cast<std::size_t>(p)][static_cast<std::size_t>(col) + 1], 1});
    std::ostringstream d;
    d << piani << "x" << campate << " bays, columns of " << sc << (cerniere ? ", pinned" : "")
      << (densita > 0 ? ", column masses" : "");
    const double scelta = u(gen);
    if (scelta < 0.45) {
        const double f = c.f = std::pow(10.0, intero(4, 8));
        Irrigidisci(t, scelta < 0.2, f, gen, d);
    }
    for (std::size_t p = 1; p < giunti.size(); ++p)
        for (int nodo : giunti[p]) {
            NodoTelaio& n = t.nodi[static_cast<std::size_t>(nodo)];
            if (u(gen) < 0.7) n.mx = 5e3 + 45e3 * u(gen);
            if (u(gen) < 0.4) n.my = 5e3 + 45e3 * u(gen);
        }
    bool massa = densita > 0;
    for (const NodoTelaio& n : t.nodi) massa = massa || n.mx > 0 || n.my > 0;
    if (!massa) t.nodi[static_cast<std::size_t>(giunti[static_cast<std::size_t>(piani)][0])].mx = 20e3;
    c.descrizione = d.str();
    return c;
}

class SpettroTelaiCasuali : public AnalisiSuFile {
protected:
    // What differs, in words; empty when everything agrees. The modes'
    // error is measured against what the mode would carry without the
    // cancellation in its factor L (Sd g |d| sum |m r phi| / omega^2 times
    // its largest term), and allowed ten times what the model's own rounding
    // to double moves it by (the same modes worked out in double, or omega^2's
    // deviation over the gap to the next mode), at least 1e-6: the library
    // converges to 1e-8 of the shift-inverted eigenvalue, not to the last
    // bit, and a rigid member's terms widen what a converged pair carries.
    std::string Confronta(const Caso& c, std::mt19937& gen, int& modiConfrontati) {
        std::uniform_real_distribution<double> u(0, 1);
        auto z = [](int i) { return static_cast<std::size_t>(i); };
        auto& s = Stato();
        CostruisciTelaio(c.t);
        const Modi<> r = ModiDi(c.t, 8);
        const Modi<double> rd = ModiDi<double>(c.t, 8);
        const esteso::Spettro<LD> sp = esteso::CalcolaSpettro<LD>(c.t, true, false, 6);
        auto phi = [&](int k, int i) { return r.phi[z(k)][z(i)]; };
        auto massa = [&](int i) { return r.massa[z(i)]; };
        const int nModi = std::uniform_int_distribution<int>(1, std::min(6, r.nMasse))(gen);
        const double a1 = 2 * std::numbers::pi * u(gen), a2 = 2 * std::numbers::pi * u(gen);
        const double lung = 0.5 + 2.5 * u(gen);
        const double d1[2] = {std::cos(a1), std::sin(a1)}, d2[2] = {lung * std::cos(a2), lung * std::sin(a2)};
        std::ostringstream o;
        auto riga = [&](const char* formato, auto... v) {
            char b[240];
            std::snprintf(b, sizeof b, formato, v...);
            o << b;
        };

        msg.registro.clear();
        s.TipoAnalisi = AnalisiFrequenze;
        s.PDeltaFrequenze = 0;
        s.nModi = nModi;
        s.DirezionePartecipazione = Vettore<double>{1, d1[0], d1[1]};
        EseguiAnalisi();
        if (s.AnalisiFallita != 0 || !msg.registro.empty())
            return "frequency run failed: " + msg.Testi().join(" | ").toStdString();
        if (s.nModi != nModi) return "modes found " + std::to_string(s.nModi);
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        const int n = s.nGdl;
        const Matrice<double> modiFrequenze = s.Spost;

        // A mode is compared alone when it is apart from its neighbours.
        std::vector<bool> solo(z(nModi));
        std::vector<double> deviazione(z(nModi));
        for (int k = 0; k < nModi; ++k) {
            const LD w = r.omega2[z(k)];
            bool lontano = true;
            for (int j : {k - 1, k + 1})
                if (j >= 0 && j < static_cast<int>(r.omega2.size()) && std::abs(r.omega2[z(j)] - w) < 1e-3L * w)
                    lontano = false;
            solo[z(k)] = lontano;
            LD dot = 0, massimo = 0, dev = 0;
            for (int i = 0; i < n; ++i) {
                dot += rd.phi[z(k)][z(i)] * phi(k, i);
                massimo = std::max(massimo, std::abs(phi(k, i)));
            }
            for (int i = 0; i < n; ++i)
                dev = std::max(dev, std::abs((dot < 0 ? -1 : 1) * rd.phi[z(k)][z(i)] - phi(k, i)));
            // What rounding the model's terms to double moves the mode by:
            // omega^2's deviation over the gap to the nearest mode.
            LD gap = std::numeric_limits<LD>::max();
            for (int j : {k - 1, k + 1})
                if (j >= 0 && j < static_cast<int>(sp.frequenze.size()))
                    gap = std::min(gap, std::abs(LD(1) - std::pow(sp.frequenze[z(j)] / sp.frequenze[z(k)], 2)));
            const LD arrotondamento = std::numeric_limits<double>::epsilon() * sp.devFrequenze[z(k)] / gap;
            deviazione[z(k)] = static_cast<double>(std::max(dev / massimo, arrotondamento));
        }
        // L of mode k in the unit direction of d, and the same without the cancellation.
        auto fattore = [&](const double d[2], int k, bool assoluto) {
            LD L = 0;
            const LD mod = std::hypot(d[0], d[1]);
            for (int i = 0; i < n; i += 3) {
                const LD x = massa(i) * d[0] / mod * phi(k, i), y = massa(i + 1) * d[1] / mod * phi(k, i + 1);
                L += assoluto ? std::abs(x) + std::abs(y) : x + y;
            }
            return L;
        };
        auto massaTotale = [&](const double d[2]) {
            LD mt = 0;
            for (int i = 0; i < n; i += 3) mt += massa(i) * d[0] * d[0] + massa(i + 1) * d[1] * d[1];
            return mt / (d[0] * d[0] + d[1] * d[1]);
        };
        const LD mt1 = massaTotale(d1);
        for (int k = 0; k < nModi; ++k) {
            if (!solo[z(k)]) continue;
            const LD L = fattore(d1, k, false);
            const double P = mt1 > 0 ? static_cast<double>(L * L / mt1) : 0.0;
            const double v = s.PartecipazioneFrequenze(k + 1);
            if (!(std::abs(v - P) <= std::max({1e-6, 10 * deviazione[z(k)], 1e-13 * c.f})))
                riga("participation of mode %d: %.10g for %.10g; ", k + 1, v, P);
        }

        // Spectral run on the modes read back from the file.
        s.Autovalori = Vettore<double>();
        s.Spost = Matrice<double>();
        s.nModi = 0;
        s.TipoAnalisi = AnalisiSpettrale;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, Percorso());
        if (s.AnalisiFallita != 0) return o.str() + "frequency file not read back";
        s.nSpettro = nTab;
        s.TabellaSpettro.ReDim(0, nTab, 0, 2);
        for (int i = 1; i <= nTab; ++i) {
            s.TabellaSpettro(i, 1) = TabT[i - 1];
            s.TabellaSpettro(i, 2) = TabSd[i - 1];
        }
        s.DirezioneSpettro = Vettore<double>{1, d2[0], d2[1]};
        s.ModiInclusi.ReDim(1, nModi);
        for (int k = 1; k <= nModi; ++k) s.ModiInclusi(k) = u(gen) < 0.8 || k == 1;
        s.CombinaSRSS = 1;
        s.CreaLoadCasesSpettrali = 1;
        const int casiPrima = s.nLoadCases;
        EseguiAnalisi();
        if (s.AnalisiFallita != 0 || !msg.registro.empty())
            return o.str() + "spectral run failed: " + msg.Testi().join(" | ").toStdString();

        // Each scaled mode: q phi, q = Sd g |L| |d| / omega^2, to the sign of the shape.
        const LD mod2 = std::hypot(d2[0], d2[1]);
        const LD mt2 = massaTotale(d2);
        std::vector<std::vector<LD>> u2(z(nModi));
        std::vector<LD> scala(z(nModi)), scalaForze(z(nModi));
        // A rigid member's end forces are its huge stiffness times the tiny
        // stretches of the mode, which carry the residual the mode was
        // accepted with rather than the model's rounding.
        const double tolForze = 1e-12 * c.f;
        // The residual a pair is accepted with grows with the spread of K's terms.
        const double tolRigido = 1e-13 * c.f;
        std::vector<std::vector<std::array<LD, 6>>> forze(z(nModi));
        bool tuttiSoli = true;
        std::vector<LD> partecipazioni(z(nModi));
        double tolSrss = 1e-6;
        for (int k = 0; k < nModi; ++k) {
            // The frequencies are the program's: their own accuracy is the
            // rigid-member tests' concern, here only that they are the modes'.
            const LD w = 2 * std::numbers::pi_v<LD> * s.Autovalori(k + 1);
            const LD w2 = w * w;
            const LD tolW = std::max(1e-5L, 10 * std::numeric_limits<double>::epsilon() * sp.devFrequenze[z(k)]);
            if (!(std::abs(w2 - r.omega2[z(k)]) <= tolW * r.omega2[z(k)]))
                riga("mode %d: omega^2 %.10g for %.10g; ", k + 1, static_cast<double>(w2),
                     static_cast<double>(r.omega2[z(k)]));
            const LD Sd = SdDi(2 * std::numbers::pi_v<LD> / w);
            const LD L = fattore(d2, k, false);
            const LD q = Sd * g * std::abs(L) * mod2 / w2;
            const LD P = mt2 > 0 ? L * L / mt2 : 0;
            partecipazioni[z(k)] = P;
            if (!solo[z(k)]) {
                tuttiSoli = false;
                continue;
            }
            ++modiConfrontati;
            const double tol = std::max({1e-6, 10 * deviazione[z(k)], tolRigido});
            tolSrss = std::max(tolSrss, tol);
            const double pv = s.PartecipazioneSpettrale(k + 1);
            if (!(std::abs(pv - static_cast<double>(P)) <= tol))
                riga("spectral participation of mode %d: %.10g for %.10g; ", k + 1, pv, static_cast<double>(P));
            LD dot = 0, massimo = 0;
            for (int i = 0; i < n; ++i) {
                dot += s.Spost(i + 1, k + 1) * phi(k, i);
                massimo = std::max(massimo, std::abs(phi(k, i)));
            }
            scala[z(k)] = Sd * g * fattore(d2, k, true) * mod2 / w2 * massimo;
            // q is positive: the scaled mode keeps the shape's sign as the
            // frequency run gave it (a mode whose L rounds to 0 is all zeros).
            LD dotModo = 0;
            for (int i = 0; i < n; ++i) dotModo += modiFrequenze(i + 1, k + 1) * phi(k, i);
            const LD segno = (dot != 0 ? dot : dotModo) < 0 ? -1 : 1;
            if ((dotModo < 0) != (segno < 0)) riga("mode %d changed its sign; ", k + 1);
            auto& uk = u2[z(k)];
            uk.resize(z(n));
            double peggiore = 0;
            int dove = 1;
            for (int i = 0; i < n; ++i) {
                uk[z(i)] = segno * q * phi(k, i);
                const double e = static_cast<double>(std::abs(s.Spost(i + 1, k + 1) - uk[z(i)]) / scala[z(k)]);
                if (e > peggiore) {
                    peggiore = e;
                    dove = i + 1;
                }
            }
            if (!(peggiore <= tol))
                riga("mode %d freedom %d: %.10g for %.10g (off %.1e, tolerance %.1e); ", k + 1, dove,
                     s.Spost(dove, k + 1), static_cast<double>(uk[z(dove - 1)]), peggiore, tol);
            // Its end forces: K u of every element in local axes.
            {
                LD fMax = 0;
                std::vector<std::array<LD, 6>> fr;
                for (int e = 0; e < static_cast<int>(r.aste.size()); ++e) {
                    fr.push_back(r.Forze(e, uk));
                    for (LD v : fr.back()) fMax = std::max(fMax, std::abs(v));
                }
                // As the displacements: against what the mode would carry without the cancellation in L.
                const LD fScala = q > 0 ? fMax / q * scala[z(k)] / massimo : fMax;
                double peggioreE = 0;
                int eDove = 1, rDove = 1;
                for (int e = 1; e <= static_cast<int>(r.aste.size()); ++e)
                    for (int c2 = 1; c2 <= 6; ++c2) {
                        const double v = Forza(ListaElementi().Item(e), c2, k + 1);
                        const double x = static_cast<double>(std::abs(v - fr[z(e - 1)][z(c2 - 1)]) / fScala);
                        if (x > peggioreE) {
                            peggioreE = x;
                            eDove = e;
                            rDove = c2;
                        }
                    }
                if (!(peggioreE <= std::max(tol, tolForze)))
                    riga("mode %d element %d force %d: %.10g for %.10g (off %.1e, tolerance %.1e); ", k + 1, eDove,
                         rDove, Forza(ListaElementi().Item(eDove), rDove, k + 1),
                         static_cast<double>(fr[z(eDove - 1)][z(rDove - 1)]), peggioreE, std::max(tol, tolForze));
                forze[z(k)] = std::move(fr);
                scalaForze[z(k)] = fScala;
            }
            // Its load case: M omega^2 u on every free translation.
            if (!s.ModiInclusi(k + 1)) continue;
            int caso = 0;
            for (int j = casiPrima + 1; j <= s.nLoadCases; ++j)
                if (s.NomiLoadCases(j) == QStringLiteral("Spectral loads ") + QString::number(k + 1)) caso = j;
            if (caso == 0) {
                riga("mode %d has no load case; ", k + 1);
                continue;
            }
            LD mMax = 0, sx = 0, sy = 0;
            for (int i = 0; i < n; i += 3) {
                mMax = std::max({mMax, massa(i), massa(i + 1)});
                sx += massa(i) * w2 * uk[z(i)];
                sy += massa(i + 1) * w2 * uk[z(i + 1)];
            }
            const LD fScala = mMax * w2 * scala[z(k)];
            // Forces below 1e-7 of the larger resultant are written as 0.
            const LD soglia = std::max(std::abs(sx), std::abs(sy)) / 1e7L;
            auto scarto = [&](double F, LD atteso) {
                if (F == 0 && std::abs(atteso) <= soglia * (1 + 1e-6L)) return 0.0;
                return static_cast<double>(std::abs(F - atteso) / fScala);
            };
            double peggioreF = 0;
            for (int nodo = 1; nodo <= ListaNodi().Count(); ++nodo) {
                const auto& car = ListaNodi().Item(nodo)->Carico(caso);
                const int i = 3 * (nodo - 1);
                peggioreF = std::max({peggioreF, scarto(car.Fx, massa(i) * w2 * uk[z(i)]),
                                      scarto(car.Fy, massa(i + 1) * w2 * uk[z(i + 1)])});
            }
            if (!(peggioreF <= tol)) riga("load case of mode %d off by %.1e (tolerance %.1e); ", k + 1, peggioreF, tol);
        }
        if (tuttiSoli) {
            // The dominant mode: the largest participation (a near tie either way).
            const LD pMax = *std::max_element(partecipazioni.begin(), partecipazioni.end());
            if (!(partecipazioni[z(s.ModoDominante - 1)] >= pMax * (1 - 1e-5L)))
                riga("dominant mode %d, whose participation is %.6g of %.6g; ", s.ModoDominante,
                     static_cast<double>(partecipazioni[z(s.ModoDominante - 1)]), static_cast<double>(pMax));
            // The SRSS of the included modes, with the sign of the dominant one.
            LD massimo = 0;
            for (int k = 0; k < nModi; ++k)
                if (s.ModiInclusi(k + 1)) massimo = std::max(massimo, scala[z(k)]);
            double peggiore = 0;
            for (int i = 0; i < n; ++i) {
                LD q2 = 0;
                for (int k = 0; k < nModi; ++k)
                    if (s.ModiInclusi(k + 1)) q2 += u2[z(k)][z(i)] * u2[z(k)][z(i)];
                const LD dom = u2[z(s.ModoDominante - 1)][z(i)];
                // A freedom the dominant mode leaves at rest up to rounding has no sign to keep.
                if (std::abs(dom) < 1e-5L * massimo) continue;
                const LD atteso = dom < 0 ? -std::sqrt(q2) : std::sqrt(q2);
                peggiore =
                    std::max(peggiore, static_cast<double>(std::abs(s.Spost(i + 1, nModi + 1) - atteso) / massimo));
            }
            if (!(peggiore <= tolSrss)) riga("SRSS off by %.1e (tolerance %.1e); ", peggiore, tolSrss);
            // The end forces' SRSS: of the modes' end forces, each with the
            // sign it has in the dominant mode.
            LD fMax = 0;
            for (int k = 0; k < nModi; ++k)
                if (s.ModiInclusi(k + 1)) fMax = std::max(fMax, scalaForze[z(k)]);
            double peggioreE = 0;
            for (int e = 0; e < static_cast<int>(r.aste.size()); ++e)
                for (int c2 = 0; c2 < 6; ++c2) {
                    LD q2 = 0;
                    for (int k = 0; k < nModi; ++k)
                        if (s.ModiInclusi(k + 1)) q2 += forze[z(k)][z(e)][z(c2)] * forze[z(k)][z(e)][z(c2)];
                    const LD dom = forze[z(s.ModoDominante - 1)][z(e)][z(c2)];
                    if (std::abs(dom) < 1e-5L * fMax) continue;
                    const LD atteso = dom < 0 ? -std::sqrt(q2) : std::sqrt(q2);
                    const double v = Forza(ListaElementi().Item(e + 1), c2 + 1, nModi + 1);
                    peggioreE = std::max(peggioreE, static_cast<double>(std::abs(v - atteso) / fMax));
                }
            if (!(peggioreE <= std::max(tolSrss, tolForze)))
                riga("SRSS of the end forces off by %.1e (tolerance %.1e); ", peggioreE, std::max(tolSrss, tolForze));
        }
        return o.str();
    }
    QString Percorso() const { return QDir(cartella.path()).filePath(QStringLiteral("Prova.nfa")); }
};

TEST_F(SpettroTelaiCasuali, ParticipationAndSpectralResponseAgreeWithTheFramesOwnModes) {
    std::mt19937 gen(20261215u);
    std::vector<std::string> errori;
    int modi = 0;
    for (int v = 0; v < 300; ++v) {
        const Caso c = Casuale(gen);
        const std::string esito = Confronta(c, gen, modi);
        if (!esito.empty()) errori.push_back("frame " + std::to_string(v) + " (" + c.descrizione + "): " + esito);
    }
    EXPECT_GT(modi, 500);
    std::ostringstream o;
    for (const auto& e : errori) o << "  " << e << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " frames wrong\n" << o.str();
}

// The same frames with their beams or one member made 1e9 to 3e12 times
// stiffer, as engineers model a rigid floor or link: the frequency run and
// the spectral response on its modes agree with the frame's own modes as
// above, or the frequency run is refused with the contrast message, only
// where rounding the model to double leaves one of the first six modes
// near the program's limit (their frequencies' accuracy is the
// rigid-member tests' concern).
TEST_F(SpettroTelaiCasuali, FramesWithRigidMembersAgreeWithTheirOwnModesOrAreRefusedForTheirContrast) {
    std::uniform_real_distribution<double> u(0, 1);
    const QStringList contrasto{QString::fromLatin1(MsgContrastoRigidezze)};
    std::vector<std::string> errori;
    int modi = 0, risolti = 0, rifiutati = 0;
    // A fixed portal 6 x 4 m of HE 300 B columns, its IPE 360 beam 1e12
    // times stiffer, 20 t at each top in X and Y: rounding leaves its modes
    // three digits, and they were refused for the sway's pivot.
    {
        Caso c;
        c.f = 1e12;
        c.t.sezioni = {{E, 149e-4, 25170e-8}, {E, 72.7e-4 * c.f, 16270e-8 * c.f}};
        c.t.nodi = {{0, 0, 1, 1, 1}, {0, 4, 0, 0, 0, 20e3, 20e3}, {6, 4, 0, 0, 0, 20e3, 20e3}, {6, 0, 1, 1, 1}};
        c.t.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}};
        std::mt19937 gen(20261217u);
        const int prima = modi;
        const std::string esito = Confronta(c, gen, modi);
        EXPECT_EQ(esito, "");
        EXPECT_GT(modi, prima);
    }
    for (int v = 0; v < 300; ++v) {
        // Each frame from its own draws, whatever the runs before gave.
        std::mt19937 gen(20261217u + static_cast<unsigned>(v));
        Caso c = Casuale(gen);
        if (c.f != 1) continue;
        Telaio& t = c.t;
        const double f = c.f = std::pow(10.0, 9 + 3.5 * u(gen));
        std::ostringstream d;
        Irrigidisci(t, u(gen) < 0.6, f, gen, d);
        c.descrizione += d.str();
        // What rounding the model to double leaves of the first six modes,
        // one of which at least is asked: within the program's limit with a
        // margin, the run must give them.
        const auto sp = esteso::CalcolaSpettro<LD>(c.t, true, false, 6);
        double arrotondamento = 0;
        for (std::size_t k = 0; k < sp.devFrequenze.size(); ++k)
            arrotondamento = std::max(arrotondamento, std::sqrt(3.0) * std::numeric_limits<double>::epsilon() *
                                                          static_cast<double>(sp.devFrequenze[k]));
        const std::string esito = Confronta(c, gen, modi);
        if (esito.rfind("frequency run failed: ", 0) == 0 && msg.Testi() == contrasto &&
            !(arrotondamento < 0.8 * LimiteIncertezza)) {
            ++rifiutati;
            continue;
        }
        ++risolti;
        if (!esito.empty()) errori.push_back("frame " + std::to_string(v) + " (" + c.descrizione + "): " + esito);
    }
    std::ostringstream o;
    for (const auto& e : errori) o << "  " << e << "\n";
    EXPECT_TRUE(errori.empty()) << errori.size() << " frames wrong\n" << o.str();
    EXPECT_GT(risolti, 2 * rifiutati);
    std::printf("%d frames solved (%d modes compared), %d refused for their contrast\n", risolti, modi, rifiutati);
}

} // namespace
} // namespace brumak::test
