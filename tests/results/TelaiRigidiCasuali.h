#pragma once
// The random stiff frames of the refinement's tests, drawn from a seed
// (the same frame at the same draw in every test that takes it), and the
// scales each case is read against: their values typed in decimals as a
// user types them, solved exactly by RiferimentoQuad.h. Shared by the tests
// of heated and settling stiff frames.

#include "RiferimentoQuad.h"
#include "TelaioQuadProva.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace brumak::test {

// A value typed as n / 10^k: the double the program reads, and the exact one.
struct Digitato {
    double d;
    quad::Q q;
};
inline Digitato Decimale(long long n, int k) {
    long long p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    char testo[64];
    std::snprintf(testo, sizeof testo, "%s%lld.%0*lld", n < 0 ? "-" : "", std::llabs(n) / p, k, std::llabs(n) % p);
    return {std::strtod(testo, nullptr), quad::Q(n) / quad::Q(p)};
}

// The scales a case is read against, each kind against its own: its
// largest displacement and rotation, and its largest force and moment (end
// forces and its own loads). A case with loads of its own on those alone,
// however larger another case's: a small lateral case beside gravity is
// read on its own forces. A case without loads at least the model's
// largest load of each kind. A load-free model's cases at least a millionth
// of what their displacement makes in the softest member (quad::ScaleCaso);
// a loaded one's not: in a frame stiff all over that dwarfs every load, and
// a case's forces off by three times themselves would pass.
inline quad::Scale ScaleRigorose(const quad::Modello& m, const quad::Esito& r, int c) {
    const double D = m.Dimensione();
    quad::Scale carico;
    for (const auto& caso : m.casi)
        for (const auto& f : caso.nodali) {
            carico.forze = std::max({carico.forze, std::abs(f[1]), std::abs(f[2])});
            carico.momenti = std::max(carico.momenti, std::abs(f[3]));
        }
    if (carico.forze == 0 && carico.momenti == 0) return quad::ScaleCaso(m, r, c);
    quad::Scale s = quad::MassimiCaso(m, r, c);
    const quad::Caso& caso = m.casi[static_cast<std::size_t>(c)];
    if (caso.nodali.empty() && caso.uniformi.empty()) {
        s.forze = std::max(s.forze, carico.forze);
        s.momenti = std::max(s.momenti, carico.momenti);
    }
    return quad::Incrociate(s, D);
}

// One random frame, said in d: a frame of one to three bays and storeys
// (fixed or pinned bases) or a pin-jointed Pratt truss on a pin and a
// roller; stiff all over, in its beams or in one member by 1 to 1e14; far
// from the origin or near it, coordinates in millimetres typed in decimals;
// its bases settling in values typed in decimals (micrometres), as a rigid
// translation, a rigid turn about a point typed in decimals, or apart;
// cases of the settlement alone, of a load, of a temperature typed in
// decimals on some members (faces alike or apart) or of a temperature
// field whose free motion the bases follow. `rigidi`: the cases that move
// the frame rigidly in double (a translation every base shares, nothing
// else).
struct Telaio {
    quad::Modello m;
    std::vector<int> rigidi;
    std::string descrizione;
    double fattore = 1; // how much stiffer the stiff members are
    bool tutti = false; // every member so
    bool girato = false, campo = false; // bases turned rigidly; case 3 a field's free motion
    int cima = 0;                       // the node case 2 loads
};

inline Telaio TelaioCasuale(std::mt19937& gen) {
    auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen); };
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    Telaio t;
    quad::Modello& m = t.m;
    std::ostringstream d;
    const bool truss = u(0, 1) < 0.25;
    const bool lontano = u(0, 1) < 0.4;
    const long long ox = lontano ? 1000000000LL * intero(-1, 1) + 1000LL * intero(-300000, 300000) : 0;
    const long long oy = lontano ? 1000LL * intero(-300000, 300000) : 0;
    // Nodes from millimetres: the double read from the decimal, and its exact value.
    auto nodo = [&](long long xmm, long long ymm, int Dx, int Dy, int r) {
        const Digitato x = Decimale(ox + xmm, 3), y = Decimale(oy + ymm, 3);
        quad::Nodo n{x.d, y.d, Dx, Dy, r};
        n.esatti = true;
        n.qx = x.q;
        n.qy = y.q;
        m.nodi.push_back(n);
        return static_cast<int>(m.nodi.size()) - 1;
    };
    std::vector<int> basi;
    if (truss) {
        const int pannelli = intero(2, 5);
        const long long p = 1000LL * intero(15, 30) + intero(0, 9) * 100 + intero(0, 9), h = 1000LL * intero(10, 25) + intero(0, 999);
        m.sezioni = {quad::L80x8, quad::Sezione{quad::ESteel, 20e-4, 100e-8, true}};
        for (int i = 0; i <= pannelli; ++i) nodo(i * p, 0, i == 0 || i == pannelli, i == 0 || i == pannelli, 0);
        for (int i = 1; i < pannelli; ++i) nodo(i * p, h, 0, 0, 0);
        m.nodi[static_cast<std::size_t>(pannelli)].Dx = 0; // the roller
        basi = {0, pannelli};
        const int top0 = pannelli + 1;
        for (int i = 0; i < pannelli; ++i) m.aste.push_back({i, i + 1, 0});
        for (int i = 0; i + 1 < pannelli - 1; ++i) m.aste.push_back({top0 + i, top0 + i + 1, 1});
        m.aste.push_back({0, top0, 1});
        m.aste.push_back({pannelli, top0 + pannelli - 2, 1});
        for (int i = 1; i < pannelli; ++i) m.aste.push_back({i, top0 + i - 1, 0});
        for (int i = 1; i < pannelli - 1; ++i) m.aste.push_back(i < pannelli / 2 ? quad::Asta{i + 1, top0 + i - 1, 0} : quad::Asta{i, top0 + i, 0});
        d << "truss of " << pannelli << " panels";
    } else {
        const int campate = intero(1, 3), piani = intero(1, 3);
        const bool incastri = u(0, 1) < 0.6;
        m.sezioni = {quad::HEA260, quad::IPE300};
        std::vector<long long> xs{0}, ys{0};
        for (int i = 0; i < campate; ++i) xs.push_back(xs.back() + 1000LL * intero(4, 8) + intero(0, 999));
        for (int j = 0; j < piani; ++j) ys.push_back(ys.back() + 1000LL * intero(3, 4) + intero(0, 999));
        for (int j = 0; j <= piani; ++j)
            for (int i = 0; i <= campate; ++i)
                nodo(xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(j)], j == 0, j == 0, j == 0 && incastri);
        for (int i = 0; i <= campate; ++i) basi.push_back(i);
        quad::AsteTelaio(m, campate, piani);
        d << campate << " bays x " << piani << " storeys, " << (incastri ? "fixed" : "pinned");
    }
    d << (lontano ? ", far" : "");
    // Stiffness.
    const double f = std::pow(10.0, intero(0, 14));
    const double scelta = u(0, 1);
    t.fattore = f;
    t.tutti = scelta < 0.4;
    auto per = [](quad::Sezione z, double k) {
        z.A *= k;
        z.J *= k;
        return z;
    };
    if (scelta < 0.4) {
        for (auto& z : m.sezioni) z = per(z, f);
        d << ", all x" << f;
    } else if (scelta < 0.7) {
        m.sezioni[1] = per(m.sezioni[1], f);
        d << ", section 2 x" << f;
    } else {
        const int k = intero(0, static_cast<int>(m.aste.size()) - 1);
        m.sezioni.push_back(per(m.sezioni[static_cast<std::size_t>(m.aste[static_cast<std::size_t>(k)].sez)], f));
        m.aste[static_cast<std::size_t>(k)].sez = static_cast<int>(m.sezioni.size()) - 1;
        d << ", member " << k + 1 << " x" << f;
    }
    // Settlements, in micrometres (a turn in nanometres).
    const double tipo = u(0, 1);
    bool traslazione = false;
    auto imponi = [&](int n, long long dx, long long dy, int k) {
        quad::Nodo& p = m.nodi[static_cast<std::size_t>(n)];
        const Digitato a = Decimale(p.Dx ? dx : 0, k), b = Decimale(p.Dy ? dy : 0, k);
        p.dx = a.d, p.qdx = a.q, p.dy = b.d, p.qdy = b.q;
    };
    if (tipo < 0.3) {
        const long long v = -intero(1, 50000);
        for (int n : basi) imponi(n, 0, v, 6);
        traslazione = true;
        d << ", bases settle " << v << " um";
    } else if (tipo < 0.6) {
        // A rigid turn theta (1e-6 units) about (px, py) mm: u = -theta (y - py), v = theta (x - px), in nm.
        const long long theta = (intero(0, 1) ? 1 : -1) * intero(1, 2000), px = lontano ? 0 : intero(-50000, 50000), py = lontano ? 0 : intero(-50000, 50000);
        for (int n : basi) {
            const long long xmm = ox + (truss ? 0 : 0), dummy = 0;
            static_cast<void>(xmm);
            static_cast<void>(dummy);
            const quad::Nodo& p = m.nodi[static_cast<std::size_t>(n)];
            const long long x = static_cast<long long>(std::llround(static_cast<double>(p.qx * 1000))),
                            y = static_cast<long long>(std::llround(static_cast<double>(p.qy * 1000)));
            // theta [1e-6] * mm = 1e-9 m.
            const long long ux = -theta * (y - py), uy = theta * (x - px);
            const bool cerniera = !m.nodi[static_cast<std::size_t>(n)].r;
            imponi(n, ux, uy, 9);
            if (!cerniera) {
                const Digitato r = Decimale(theta, 6);
                m.nodi[static_cast<std::size_t>(n)].dr = r.d;
                m.nodi[static_cast<std::size_t>(n)].qdr = r.q;
            }
        }
        d << ", bases turned " << theta << "e-6 rad";
        t.girato = true;
    } else {
        for (int n : basi) imponi(n, intero(-20000, 20000), intero(-50000, 0), 6);
        d << ", bases settle apart";
    }
    // Cases: the settlement alone, a lateral or vertical load, a temperature.
    m.casi.resize(3);
    const int cima = static_cast<int>(m.nodi.size()) - 1;
    t.cima = cima;
    m.casi[1].nodali.push_back({static_cast<double>(cima), truss ? 0.0 : 10e3, truss ? -20e3 : -5e3, 0});
    const bool diversa = u(0, 1) < 0.5;
    for (std::size_t k = 0; k < m.aste.size(); ++k)
        if (u(0, 1) < 0.5) {
            // Typed with one decimal.
            const double T = intero(-300, 500) / 10.0;
            m.casi[2].temperature.push_back({static_cast<int>(k), T, diversa && !truss ? T - intero(50, 400) / 10.0 : T, 1});
        }
    d << (diversa ? ", faces apart" : ", faces alike");
    // Now and then case 3 is instead the free motion of a temperature that
    // grows linearly with height, T = c (y - y0): every member strains and
    // curves as the field makes it (a beam's faces c h apart), and the bases
    // settle with that motion (u 0, v -alfa c x^2 / 2, a turn -alfa c x), in
    // values typed in decimals. As typed it makes no force; the strain and
    // curvature of each member, held in single precision, do in a stiff
    // frame.
    if (u(0, 1) < 0.35) {
        const long long c10 = (intero(0, 1) ? 1 : -1) * intero(1, 50); // c in tenths of a degree per metre
        auto mm = [&](quad::Q v, long long o) { return static_cast<long long>(std::llround(static_cast<double>(v * 1000))) - o; };
        for (int n : basi) {
            quad::Nodo& p = m.nodi[static_cast<std::size_t>(n)];
            const long long x = mm(p.qx, ox);
            // alfa c x^2 / 2 = 6 c10 x^2 / 1e13 and alfa c x = 12 c10 x / 1e10, x in mm.
            imponi(n, 0, -6 * c10 * x * x, 13);
            if (p.r) {
                const Digitato r = Decimale(-12 * c10 * x, 10);
                p.dr = r.d;
                p.qdr = r.q;
            }
        }
        m.casi[2].temperature.clear();
        for (std::size_t k = 0; k < m.aste.size(); ++k) {
            const quad::Asta& a = m.aste[k];
            const quad::Nodo &p = m.nodi[static_cast<std::size_t>(a.i)], &q = m.nodi[static_cast<std::size_t>(a.j)];
            const long long y = mm(p.qy, oy) + mm(q.qy, oy); // twice the middle
            // Across a member rising from left to right by (dx, dy) the field grows by c h dx / L.
            const bool trave = !truss && p.qy == q.qy && q.qx > p.qx;
            // T = c10 (y / 2) / 1e4 = 5 c10 y / 1e5, the faces +-150 mm about it.
            const long long medio = 5 * c10 * y, mezzo = trave ? 10 * c10 * 150 : 0;
            const Digitato T1 = Decimale(medio + mezzo, 5), T2 = Decimale(medio - mezzo, 5);
            m.casi[2].temperature.push_back({static_cast<int>(k), T1.d, T2.d, 5});
        }
        traslazione = false;
        t.campo = true;
        d << ", case 3 a field of " << c10 << "e-1 deg/m";
    }
    if (u(0, 1) < 0.3) m.casi[0].temperature = m.casi[2].temperature;
    if (traslazione && m.casi[0].temperature.empty()) t.rigidi.push_back(1);
    t.descrizione = d.str();
    return t;
}

// A random frame for second order on case 2: one to three storeys (3 to 4
// m, in millimetres) of one or two bays (4 to 8 m), bases fixed or fixed
// and pinned in turn, one member `f` times stiffer. Case 1 pushes each
// storey sideways; case 2 presses every column top and pushes a little;
// case 3 is left empty for the heat. `caldo`: the stiff member and a
// column heated in cases 2 and 3 (faces apart now and then, typed to a
// tenth of a degree), and now and then a base settling.
struct TelaioSecondo {
    quad::Modello m;
    std::string descrizione;
};
inline TelaioSecondo TelaioSecondoCasuale(std::mt19937& gen, double fMin, double fMax, bool caldo) {
    std::uniform_real_distribution<double> u(0, 1);
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    TelaioSecondo t;
    quad::Modello& m = t.m;
    const int campate = intero(1, 2), piani = intero(1, 3), tipo = intero(0, 1) * 2;
    const double b = intero(4000, 8000) / 1000.0, h = intero(3000, 4000) / 1000.0;
    m.sezioni = {u(gen) < 0.5 ? quad::HEA260 : quad::HEB200, u(gen) < 0.5 ? quad::IPE300 : quad::IPE400};
    quad::NodiTelaio(m, campate, piani, b, h, tipo);
    std::vector<int> colonne, travi;
    quad::AsteTelaio(m, campate, piani, &colonne, &travi);
    const double f = fMin * std::pow(fMax / fMin, u(gen));
    const int rigida = intero(0, static_cast<int>(m.aste.size()) - 1);
    m.sezioni.push_back(quad::Per(m.sezioni[static_cast<std::size_t>(m.aste[static_cast<std::size_t>(rigida)].sez)], f));
    m.aste[static_cast<std::size_t>(rigida)].sez = 2;
    m.casi.resize(3);
    const int w = campate + 1;
    for (int p = 1; p <= piani; ++p) {
        m.casi[0].nodali.push_back({static_cast<double>(p * w), intero(10, 30) * 1e3, 0, 0});
        for (int c = 0; c <= campate; ++c)
            m.casi[1].nodali.push_back({static_cast<double>(p * w + c), c == 0 ? 5e3 : 0.0, -intero(100, 500) * 1e3, 0});
    }
    std::ostringstream d;
    d << campate << " bays " << b << " m, " << piani << " storeys " << h << " m, bases " << (tipo ? "mixed" : "fixed")
      << ", member " << rigida + 1 << " x" << f;
    if (caldo) {
        auto gradi = [&] { return intero(-400, 500) / 10.0; };
        const int colonna = colonne[static_cast<std::size_t>(intero(0, static_cast<int>(colonne.size()) - 1))];
        for (const int a : {rigida, colonna}) {
            if (a == colonna && a == rigida) continue;
            const double T1 = gradi(), T2 = u(gen) < 0.5 ? T1 : gradi();
            for (int c : {1, 2}) m.casi[static_cast<std::size_t>(c)].temperature.push_back({a, T1, T2, 1});
            d << ", member " << a + 1 << " at " << T1 << "/" << T2;
        }
        if (u(gen) < 0.5) {
            quad::Nodo& n = m.nodi[static_cast<std::size_t>(intero(0, campate))];
            n.dy = -intero(1, 10) / 1000.0;
            d << ", a base settling " << n.dy;
        }
    }
    t.descrizione = d.str();
    return t;
}

// Case 2's loads times s (its nodal loads only: the heat stays).
inline void ScalaCaso2(quad::Modello& m, double s) {
    for (auto& f : m.casi[1].nodali)
        for (int i = 1; i <= 3; ++i) f[static_cast<std::size_t>(i)] *= s;
}

// A frame of these solved and judged: each case against the scales of its
// kinds (ScaleRigorose), and second order after the linear static it
// starts from.
class TelaioRigidoProva : public TelaioQuadProva {
protected:
    // Case c's (0-based) largest error, each quantity against the case's
    // scale of its kind (ScaleRigorose).
    double Errore(const quad::Modello& m, const quad::Esito& r, int c, std::string* dove = nullptr) const {
        return TelaioQuadProva::Errore(m, r, c, ScaleRigorose(m, r, c), dove);
    }

    // The model as the double holds it, solved exactly.
    // `secondo` as quad::Risolvi takes it.
    static quad::Esito RisolviDoppio(const quad::Modello& m, int secondo = -1) {
        quad::Modello doppio = m;
        for (auto& p : doppio.nodi) p.esatti = false;
        return quad::Risolvi(doppio, true, secondo);
    }

    // Second order on load case `caso` (1-based) after the linear static it
    // starts from (`poi` run between the two); the cases the message names
    // as Esegui reads them, {0} refused naming none, {-1} the linear static
    // itself refused.
    std::vector<int> EseguiSecondo(int casi, int caso, std::string* testo = nullptr,
                                   const std::function<void()>& poi = {}) {
        if (!Esegui(casi, testo).empty()) return {-1};
        if (poi) poi();
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        if (Stato().AnalisiFallita) return {-1};
        Stato().TipoAnalisi = AnalisiSecondoOrdine;
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), true, FileLsa());
        if (Stato().AnalisiFallita) return {-1};
        Stato().iLoadCaseSecondoOrdine = caso;
        msg.registro.clear();
        EseguiAnalisi();
        return Nominati(casi, testo);
    }
};

} // namespace brumak::test
