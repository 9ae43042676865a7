#pragma once
// A frame of RiferimentoQuad.h as the program's model: built, solved as
// linear static, the cases its message names read back, and each case's
// results judged against the quadruple-precision reference. Shared by the
// tests of frames with members made rigid by large numbers.

#include "AnalisiSuFile.h"
#include "RiferimentoQuad.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace brumak::test {

namespace quad {

// Sections (m2, m4), steel.
inline constexpr double ESteel = 210e9;
inline constexpr Sezione HEA260{ESteel, 86.8e-4, 10450e-8}, IPE300{ESteel, 53.8e-4, 8356e-8},
    HEB200{ESteel, 78.1e-4, 5696e-8}, IPE450{ESteel, 98.8e-4, 33740e-8}, IPE400{ESteel, 84.5e-4, 23130e-8},
    IPE240{ESteel, 39.1e-4, 3892e-8}, L80x8{ESteel, 12.3e-4, 72.25e-8, true};

// A section f times stiffer (area and inertia).
inline Sezione Per(Sezione z, double f) {
    z.A *= f;
    z.J *= f;
    return z;
}

// The nodes of a frame of `campate` bays b wide and `piani` storeys h high,
// storey by storey from the bases, which are fixed, pinned, or fixed and
// pinned in turn (tipo 0, 1, 2); `base` sets each base's settlement, in
// order.
inline void NodiTelaio(Modello& m, int campate, int piani, double b, double h, int tipo,
                       const std::function<void(Nodo&)>& base = {}) {
    for (int p = 0; p <= piani; ++p)
        for (int c = 0; c <= campate; ++c) {
            Nodo n{c * b, p * h};
            if (p == 0) {
                n.Dx = n.Dy = 1;
                n.r = tipo == 0 || (tipo == 2 && c % 2 == 0);
                if (base) base(n);
            }
            m.nodi.push_back(n);
        }
}

// The members of such a frame: its columns (section 0) storey by storey,
// then its beams (section 1); their positions into colonne and travi.
inline void AsteTelaio(Modello& m, int campate, int piani, std::vector<int>* colonne = nullptr,
                       std::vector<int>* travi = nullptr) {
    const int w = campate + 1;
    for (int p = 0; p < piani; ++p)
        for (int c = 0; c <= campate; ++c) {
            if (colonne) colonne->push_back(static_cast<int>(m.aste.size()));
            m.aste.push_back({p * w + c, (p + 1) * w + c, 0});
        }
    for (int p = 1; p <= piani; ++p)
        for (int c = 0; c < campate; ++c) {
            if (travi) travi->push_back(static_cast<int>(m.aste.size()));
            m.aste.push_back({p * w + c, p * w + c + 1, 1});
        }
}

// A brace of such a frame (a bar of its own section, L80x8): from the
// first base to the top of the second column.
inline void Controvento(Modello& m, int campate, int piani) {
    m.sezioni.push_back(L80x8);
    m.aste.push_back({0, piani * (campate + 1) + 1, static_cast<int>(m.sezioni.size()) - 1});
}

} // namespace quad

// A sweep's seed (SWEEP_SEED) or frame count (SWEEP_FRAMES) from the
// environment, to run it wider by hand; `valore` where it is not set.
inline unsigned long DaAmbiente(const char* nome, unsigned long valore) {
    const char* v = std::getenv(nome);
    return v && *v ? std::strtoul(v, nullptr, 10) : valore;
}

class TelaioQuadProva : public AnalisiSuFile {
protected:
    // The model: property k + 1 of section k (its expansion coefficient the
    // model's), nodes and elements numbered as their positions (a member
    // pinned at both ends with both end rotations released, one with
    // release codes with those), and each
    // case's nodal loads, uniform span loads and face temperatures.
    void Costruisci(const quad::Modello& m) {
        Azzera();
        auto& s = Stato();
        s.NomeModello = QStringLiteral("Prova");
        s.SolutoreInterno = true;
        LoadCases(static_cast<int>(m.casi.size()));
        for (std::size_t k = 0; k < m.sezioni.size(); ++k) {
            const auto& z = m.sezioni[k];
            Sezione(static_cast<int>(k) + 1, z.E, z.A, z.J, z.truss ? 1 : 0)->Alfa = static_cast<double>(m.alfa);
        }
        for (const auto& p : m.nodi) {
            auto n = Nodo(p.x, p.y, p.Dx, p.Dy, p.r);
            n->DistorsioneX = p.dx;
            n->DistorsioneY = p.dy;
            n->DistorsioneR = p.dr;
        }
        elementi.clear();
        for (const auto& a : m.aste) {
            auto e = Elemento_(a.i + 1, a.j + 1, a.sez + 1);
            if (a.perni || a.Svincolata()) {
                Vettore<double> r(1, 6);
                for (int i = 1; i <= 6; ++i) r(i) = a.perni ? ((i == 3 || i == 6) ? 0.0 : -1.0) : a.codici[static_cast<std::size_t>(i - 1)];
                e->EndRel(r);
                e->SvincoliControlla();
            }
            elementi.push_back(e);
        }
        for (std::size_t c = 0; c < m.casi.size(); ++c) {
            const int caso = static_cast<int>(c) + 1;
            for (const auto& f : m.casi[c].nodali)
                Carico(ListaNodi()(static_cast<int>(f[0]) + 1), caso, f[1], f[2], f[3]);
            for (const auto& [k, q] : m.casi[c].uniformi) {
                auto& car = elementi[static_cast<std::size_t>(k)]->Carico(caso);
                car.qEle(3, q);
                car.qEle(4, q);
            }
            for (const auto& t : m.casi[c].temperature) {
                auto& car = elementi[static_cast<std::size_t>(t.asta)]->Carico(caso);
                car.Temperatura(1, t.T1);
                car.Temperatura(2, t.T2);
            }
        }
    }

    // Linear static of the model as it stands; the cases of the `casi` the
    // message names (empty: solved; {0}: refused naming none), the messages
    // into testo.
    std::vector<int> Esegui(int casi, std::string* testo = nullptr) {
        msg.registro.clear();
        Stato().SolutoreInterno = true;
        Stato().TipoAnalisi = AnalisiLineareStatica;
        EseguiAnalisi();
        return Nominati(casi, testo);
    }

    // After a run: the cases of the `casi` its message names (empty: solved;
    // {0}: refused naming none), the messages into testo.
    std::vector<int> Nominati(int casi, std::string* testo = nullptr) {
        QString t = msg.Testi().join(QStringLiteral(" | "));
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
        if (testo) *testo = t.toStdString();
        std::vector<int> nominati;
        if (Stato().AnalisiFallita == 0) return nominati;
        for (int c = 1; c <= casi; ++c)
            for (const QString& intero : msg.Testi())
                for (const QString& riga : intero.split(QStringLiteral("\r\n")))
                    if (riga.startsWith(QStringLiteral("Load case")) &&
                        riga.section(QStringLiteral(" cannot"), 0, 0).contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c))))
                        nominati.push_back(c);
        if (nominati.empty()) nominati.push_back(0);
        return nominati;
    }

    // Case c's (0-based) largest error, each quantity against s, the case's
    // scale of its kind (translations, rotations, forces, moments):
    // displacements, end forces, reactions. Second order
    // reads its result columns as they are stored, and gives no reactions
    // of its own.
    double Errore(const quad::Modello& m, const quad::Esito& r, int c, const quad::Scale& s,
                  std::string* dove = nullptr) const {
        double peggiore = 0;
        // A miss over its scale: none where there is none (an empty case's
        // zero scale), a value that is not a number never within it.
        auto nota = [&](double mancato, double scala, const std::string& cosa) {
            const double e = mancato == 0 ? 0.0 : mancato / scala;
            if (!(e <= peggiore)) {
                peggiore = e;
                if (dove) *dove = cosa;
            }
        };
        const auto& u = r.u[static_cast<std::size_t>(c)];
        for (std::size_t g = 0; g < u.size(); ++g)
            if (s.Spostamento(g) > 0 && !r.perno[g])
                nota(std::abs(Spost(static_cast<int>(g) + 1, c + 1) - static_cast<double>(u[g])), s.Spostamento(g),
                     "freedom " + std::to_string(g + 1));
        const bool secondo = Stato().TipoAnalisi == AnalisiSecondoOrdine;
        for (std::size_t e = 0; e < elementi.size(); ++e)
            for (int i = 0; i < 6; ++i) {
                const double atteso = static_cast<double>(r.forze[static_cast<std::size_t>(c)][e][static_cast<std::size_t>(i)]);
                const double v = secondo ? elementi[e]->ForzaEstremoColonna(i + 1, c + 1) : Forza(elementi[e], i + 1, c + 1);
                nota(std::abs(v - atteso), s.Forza(static_cast<std::size_t>(i)),
                     "element " + std::to_string(e + 1) + " force " + std::to_string(i + 1) + ": " + std::to_string(v) +
                         " for " + std::to_string(atteso));
            }
        for (std::size_t k = 0; k < m.nodi.size() && !secondo; ++k) {
            const auto& p = m.nodi[k];
            const int cod[3] = {p.Dx, p.Dy, p.r};
            for (int t = 0; t < 3; ++t) {
                if (!cod[t]) continue;
                const double atteso = static_cast<double>(r.reazioni[static_cast<std::size_t>(c)][3 * k + static_cast<std::size_t>(t)]);
                const double v = Reazione(ListaNodi()(static_cast<int>(k) + 1), t, c + 1);
                nota(std::abs(v - atteso), s.Forza(static_cast<std::size_t>(t)),
                     "node " + std::to_string(k + 1) + " reaction " + std::to_string(t) + ": " + std::to_string(v) +
                         " for " + std::to_string(atteso));
            }
        }
        return peggiore;
    }

    // Every case of a solved run within 1e-2 of the reference, each against
    // the scale `scala` gives it; empty when so.
    std::string Confronta(const quad::Modello& m, const quad::Esito& r,
                          const std::function<quad::Scale(const quad::Modello&, const quad::Esito&, int)>& scala =
                              quad::ScaleCaso) const {
        std::ostringstream o;
        for (int c = 0; c < static_cast<int>(m.casi.size()); ++c) {
            std::string dove;
            const double e = Errore(m, r, c, scala(m, r, c), &dove);
            if (!(e <= 1e-2)) o << "case " << c + 1 << " off by " << e << " at " << dove << "; ";
        }
        return o.str();
    }

    std::vector<ElementoPtr> elementi;
};

} // namespace brumak::test
