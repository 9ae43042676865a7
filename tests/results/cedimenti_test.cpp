// Settlements of frames with a member made rigid by large numbers. An
// imposed displacement enters every load case, so a case with no load of a
// frame whose supports settle alike moves as a rigid body: no strain
// energy, no force. The run gives that motion, forces at rounding level,
// and the other cases as they are; a case that its model's contrast leaves
// without two digits is named in the message that refuses the run.
//
// The reference is solved here in long double on every freedom: K u = f
// with the restrained freedoms at their imposed values, span loads by their
// equivalent nodal loads (exact at the nodes for these beams), and the
// spread that rounding each element term to double gives each displacement
// (d u = -K_ff^-1 dK u, each term an independent error uniform in +-eps).
#include "AnalisiSuFile.h"
#include "TelaioEsteso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace brumak::test {
namespace {

using LD = long double;
constexpr double E = 210e9;
constexpr double Eps = std::numeric_limits<double>::epsilon();

struct Sez {
    double A, J;
};
struct Nod {
    double x, y;
    int Dx = 0, Dy = 0, r = 0;
    double dx = 0, dy = 0, dr = 0; // imposed displacements
};
struct Asta {
    int i, j, sez;
};
// Loads of one case: nodal (node, Fx, Fy) and uniform in global Y (element, q).
struct Caso {
    std::vector<std::array<double, 3>> nodali;
    std::vector<std::pair<int, double>> uniformi;
};
struct Modello {
    std::vector<Sez> sezioni;
    std::vector<Nod> nodi;
    std::vector<Asta> aste;
    std::vector<Caso> casi;
};

struct Riferimento {
    std::vector<std::vector<LD>> u;   // per case, every freedom (program order - 1)
    std::vector<std::vector<LD>> dev; // per case, the spread over eps of each
    bool definita = false;
};

struct ElementoLD {
    int g[6];
    LD k[6][6];
};

std::vector<ElementoLD> Elementi(const Modello& m) {
    std::vector<ElementoLD> lista;
    for (const Asta& a : m.aste) {
        const Nod &p = m.nodi[static_cast<std::size_t>(a.i)], &q = m.nodi[static_cast<std::size_t>(a.j)];
        const LD dx = LD(q.x) - p.x, dy = LD(q.y) - p.y, L = std::sqrt(dx * dx + dy * dy), c = dx / L, s = dy / L;
        const Sez& z = m.sezioni[static_cast<std::size_t>(a.sez)];
        const LD ea = LD(E) * z.A / L, ej = LD(E) * z.J;
        LD k[6][6];
        esteso::RigidezzaLocale(L, ea, ej, k);
        LD R[6][6] = {};
        for (int b = 0; b < 6; b += 3) {
            R[b][b] = c, R[b][b + 1] = s;
            R[b + 1][b] = -s, R[b + 1][b + 1] = c;
            R[b + 2][b + 2] = 1;
        }
        ElementoLD e{};
        for (int t = 0; t < 3; ++t) {
            e.g[t] = 3 * a.i + t;
            e.g[3 + t] = 3 * a.j + t;
        }
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                LD v = 0;
                for (int x = 0; x < 6; ++x)
                    for (int y = 0; y < 6; ++y) v += R[x][i] * k[x][y] * R[y][j];
                e.k[i][j] = v;
            }
        lista.push_back(e);
    }
    return lista;
}

// Gauss-Jordan inverse of the SPD A (n x n, row-major); false when singular.
bool Inversa(std::vector<LD> A, int n, std::vector<LD>& Ai) {
    Ai.assign(static_cast<std::size_t>(n) * n, 0);
    for (int i = 0; i < n; ++i) Ai[static_cast<std::size_t>(i) * n + i] = 1;
    auto at = [n](std::vector<LD>& M, int i, int j) -> LD& { return M[static_cast<std::size_t>(i) * n + j]; };
    for (int c = 0; c < n; ++c) {
        int piv = c;
        for (int r = c + 1; r < n; ++r)
            if (std::abs(at(A, r, c)) > std::abs(at(A, piv, c))) piv = r;
        if (at(A, piv, c) == 0) return false;
        for (int j = 0; j < n; ++j) {
            std::swap(at(A, c, j), at(A, piv, j));
            std::swap(at(Ai, c, j), at(Ai, piv, j));
        }
        const LD d = at(A, c, c);
        for (int j = 0; j < n; ++j) {
            at(A, c, j) /= d;
            at(Ai, c, j) /= d;
        }
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const LD f = at(A, r, c);
            if (f == 0) continue;
            for (int j = 0; j < n; ++j) {
                at(A, r, j) -= f * at(A, c, j);
                at(Ai, r, j) -= f * at(Ai, c, j);
            }
        }
    }
    return true;
}

Riferimento RisolviRiferimento(const Modello& m) {
    Riferimento r;
    const int N = 3 * static_cast<int>(m.nodi.size());
    std::vector<int> libero(static_cast<std::size_t>(N), -1);
    std::vector<LD> imposto(static_cast<std::size_t>(N), 0);
    int n = 0;
    for (std::size_t i = 0; i < m.nodi.size(); ++i) {
        const Nod& p = m.nodi[i];
        const int cod[3] = {p.Dx, p.Dy, p.r};
        const double d[3] = {p.dx, p.dy, p.dr};
        for (int t = 0; t < 3; ++t) {
            if (cod[t]) imposto[3 * i + t] = d[t];
            else libero[3 * i + t] = n++;
        }
    }
    const std::vector<ElementoLD> el = Elementi(m);
    std::vector<LD> K(static_cast<std::size_t>(n) * n, 0);
    for (const auto& e : el)
        for (int p = 0; p < 6; ++p)
            for (int q = 0; q < 6; ++q) {
                const int a = libero[static_cast<std::size_t>(e.g[p])], b = libero[static_cast<std::size_t>(e.g[q])];
                if (a >= 0 && b >= 0) K[static_cast<std::size_t>(a) * n + b] += e.k[p][q];
            }
    std::vector<LD> Ki;
    if (!Inversa(K, n, Ki)) return r;
    r.definita = true;
    for (const Caso& c : m.casi) {
        std::vector<LD> F(static_cast<std::size_t>(N), 0);
        for (const auto& f : c.nodali) {
            F[static_cast<std::size_t>(3 * f[0])] += f[1];
            F[static_cast<std::size_t>(3 * f[0] + 1)] += f[2];
        }
        for (const auto& [k, q] : c.uniformi) {
            // Horizontal elements only: qL/2 and +-qL^2/12 at the ends.
            const Asta& a = m.aste[static_cast<std::size_t>(k)];
            const LD L = std::abs(LD(m.nodi[static_cast<std::size_t>(a.j)].x) - m.nodi[static_cast<std::size_t>(a.i)].x);
            F[static_cast<std::size_t>(3 * a.i + 1)] += q * L / 2;
            F[static_cast<std::size_t>(3 * a.j + 1)] += q * L / 2;
            F[static_cast<std::size_t>(3 * a.i + 2)] += q * L * L / 12;
            F[static_cast<std::size_t>(3 * a.j + 2)] -= q * L * L / 12;
        }
        // f_f - K_fr d, by the elements.
        std::vector<LD> b(static_cast<std::size_t>(n), 0);
        for (int g = 0; g < N; ++g)
            if (libero[static_cast<std::size_t>(g)] >= 0) b[static_cast<std::size_t>(libero[static_cast<std::size_t>(g)])] = F[static_cast<std::size_t>(g)];
        for (const auto& e : el)
            for (int p = 0; p < 6; ++p)
                for (int q = 0; q < 6; ++q) {
                    const int a = libero[static_cast<std::size_t>(e.g[p])];
                    if (a >= 0 && libero[static_cast<std::size_t>(e.g[q])] < 0)
                        b[static_cast<std::size_t>(a)] -= e.k[p][q] * imposto[static_cast<std::size_t>(e.g[q])];
                }
        std::vector<LD> u = imposto;
        for (int g = 0; g < N; ++g) {
            const int a = libero[static_cast<std::size_t>(g)];
            if (a < 0) continue;
            LD v = 0;
            for (int j = 0; j < n; ++j) v += Ki[static_cast<std::size_t>(a) * n + j] * b[static_cast<std::size_t>(j)];
            u[static_cast<std::size_t>(g)] = v;
        }
        std::vector<LD> dev(static_cast<std::size_t>(N), 0);
        for (const auto& e : el)
            for (int p = 0; p < 6; ++p) {
                const int a = libero[static_cast<std::size_t>(e.g[p])];
                if (a < 0) continue;
                for (int q = 0; q < 6; ++q) {
                    const LD t = e.k[p][q] * u[static_cast<std::size_t>(e.g[q])];
                    for (int g = 0; g < N; ++g) {
                        const int i = libero[static_cast<std::size_t>(g)];
                        if (i < 0) continue;
                        const LD v = Ki[static_cast<std::size_t>(i) * n + a] * t;
                        dev[static_cast<std::size_t>(g)] += v * v;
                    }
                }
            }
        for (LD& d : dev) d = std::sqrt(d / 3);
        r.u.push_back(u);
        r.dev.push_back(dev);
    }
    return r;
}

class Cedimenti : public AnalisiSuFile {
protected:
    void Costruisci(const Modello& m) {
        Azzera();
        auto& s = Stato();
        s.NomeModello = QStringLiteral("Prova");
        s.SolutoreInterno = true;
        LoadCases(static_cast<int>(m.casi.size()));
        for (std::size_t k = 0; k < m.sezioni.size(); ++k) Sezione(static_cast<int>(k) + 1, E, m.sezioni[k].A, m.sezioni[k].J);
        for (const Nod& p : m.nodi) {
            auto n = Nodo(p.x, p.y, p.Dx, p.Dy, p.r);
            n->DistorsioneX = p.dx;
            n->DistorsioneY = p.dy;
            n->DistorsioneR = p.dr;
        }
        std::vector<ElementoPtr> el;
        for (const Asta& a : m.aste) el.push_back(Elemento_(a.i + 1, a.j + 1, a.sez + 1));
        for (std::size_t c = 0; c < m.casi.size(); ++c) {
            const int caso = static_cast<int>(c) + 1;
            for (const auto& f : m.casi[c].nodali)
                Carico(ListaNodi()(static_cast<int>(f[0]) + 1), caso, f[1], f[2], 0);
            for (const auto& [k, q] : m.casi[c].uniformi) {
                auto& car = el[static_cast<std::size_t>(k)]->Carico(caso);
                car.qEle(3, q);
                car.qEle(4, q);
            }
        }
    }

    static std::string Messaggi(const MessaggiRegistrati& m) {
        QString t = m.Testi().join(QStringLiteral(" | "));
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
        return t.toStdString();
    }

    // Case c of the run against the reference within ten spreads of the
    // model's rounding (a component far below the case's largest is known
    // to that one's rounding); empty when right.
    static std::string Confronta(const Riferimento& r, int c) {
        const auto& u = r.u[static_cast<std::size_t>(c - 1)];
        const auto& dev = r.dev[static_cast<std::size_t>(c - 1)];
        LD umax = 0;
        for (std::size_t g = 0; g < u.size(); ++g)
            if (g % 3 != 2) umax = std::max(umax, std::abs(u[g]));
        LD rmax = 0;
        for (std::size_t g = 2; g < u.size(); g += 3) rmax = std::max(rmax, std::abs(u[g]));
        std::ostringstream o;
        for (std::size_t g = 0; g < u.size(); ++g) {
            const double atteso = static_cast<double>(u[g]);
            const double tol = static_cast<double>(10 * Eps * dev[g] + 1e-13 * (g % 3 == 2 ? rmax : umax));
            const double v = Stato().Spost(static_cast<int>(g) + 1, c);
            if (!(std::abs(v - atteso) <= tol)) {
                char riga[160];
                std::snprintf(riga, sizeof riga, "case %d freedom %zu: %.12g for %.12g (tolerance %.1e); ", c, g + 1, v,
                              atteso, tol);
                o << riga;
            }
        }
        return o.str();
    }
};

// A beam on two supports, two 3 m elements, left pinned, right on a
// roller that settles 10 mm, the second element f times stiffer. Case 1 no
// load, case 2 10 kN/m down on both.
Modello Trave(double f) {
    Modello m;
    m.sezioni = {{6.26e-3, 1.177e-4}, {6.26e-3 * f, 1.177e-4 * f}};
    m.nodi = {{0, 0, 1, 1, 0}, {3, 0}, {6, 0, 0, 1, 0, 0, -0.01}};
    m.aste = {{0, 1, 0}, {1, 2, 1}};
    m.casi = {{}, {{}, {{0, -10e3}, {1, -10e3}}}};
    return m;
}

// A portal of fixed bases that both settle 10 mm, columns 4 m, beam 6 m f
// times stiffer. Case 1 20 kN sideways at the top left, case 2 no load.
Modello Portale(double f) {
    Modello m;
    m.sezioni = {{6.26e-3, 1.177e-4}, {6.26e-3 * f, 1.177e-4 * f}};
    m.nodi = {{0, 0, 1, 1, 1, 0, -0.01}, {0, 4}, {6, 4}, {6, 0, 1, 1, 1, 0, -0.01}};
    m.aste = {{0, 1, 0}, {1, 2, 1}, {3, 2, 0}};
    m.casi = {{{{1, 20e3, 0}}, {}}, {}};
    return m;
}

// Both models, their stiff members at 1e4 and 1e6: every case solved as
// the reference gives it, no message. The unloaded ones move rigidly: the
// beam turns by 10 mm over 6 m, the portal drops 10 mm, with end forces
// at the rounding of the stiff member's terms. Before, both were refused.
TEST_F(Cedimenti, ARigidMotionFromASettlementIsSolvedCaseByCase) {
    auto& s = Stato();
    struct Voce {
        const char* nome;
        Modello (*modello)(double);
        int rigido; // the case that moves as a rigid body
    };
    const Voce voci[] = {{"beam", Trave, 1}, {"portal", Portale, 2}};
    for (const Voce& v : voci)
        for (double f : {1.0, 1e4, 1e6}) {
            SCOPED_TRACE(testing::Message() << v.nome << " x" << f);
            const Modello m = v.modello(f);
            const Riferimento r = RisolviRiferimento(m);
            ASSERT_TRUE(r.definita);
            Costruisci(m);
            msg.registro.clear();
            s.TipoAnalisi = AnalisiLineareStatica;
            EseguiAnalisi();
            ASSERT_EQ(s.AnalisiFallita, 0) << Messaggi(msg);
            EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
            for (int c = 1; c <= 2; ++c) EXPECT_EQ(Confronta(r, c), "");
            // The rigid motion, in closed form, to the rounding of the stiff
            // member's terms against the rest (eps f, and the beams' own
            // contrast of axial to bending stiffness, some 1e3), 1e3 of margin.
            const int c = v.rigido;
            const double tol = 1e3 * Eps * std::max(f, 1e3) * 0.01;
            for (int i = 1; i <= static_cast<int>(m.nodi.size()); ++i) {
                const double x = m.nodi[static_cast<std::size_t>(i) - 1].x;
                const double vy = v.modello == Trave ? -0.01 * x / 6 : -0.01;
                const double rot = v.modello == Trave ? -0.01 / 6 : 0.0;
                EXPECT_NEAR(s.Spost(3 * i - 2, c), 0, tol) << "node " << i;
                EXPECT_NEAR(s.Spost(3 * i - 1, c), vy, tol) << "node " << i;
                EXPECT_NEAR(s.Spost(3 * i, c), rot, tol / 6) << "node " << i;
            }
            // Forces at the rounding of the stiffest terms times the motion:
            // eps 4EI/L of the stiff member times its 10 mm, 1e3 of margin.
            const double bound = 1e3 * Eps * 4 * E * 1.177e-4 * f / 3 * 0.01;
            for (int e = 1; e <= ListaElementi().Count(); ++e)
                for (int i = 1; i <= 6; ++i)
                    EXPECT_LE(std::abs(Forza(ListaElementi()(e), i, c)), bound) << "element " << e << " force " << i;
        }
}

// Second order on the settling portal, case 1's axial forces: case 2,
// which only drops the frame by 10 mm, is that drop (the geometric
// stiffness does not resist a translation either), and case 1 is kept.
TEST_F(Cedimenti, SecondOrderKeepsTheRigidMotionOfASettlement) {
    auto& s = Stato();
    for (double f : {1e4, 1e6}) {
        SCOPED_TRACE(testing::Message() << "beam x" << f);
        Costruisci(Portale(f));
        Prepara(AnalisiSecondoOrdine);
        if (HasFatalFailure()) return;
        msg.registro.clear();
        s.iLoadCaseSecondoOrdine = 1;
        s.PDeltaQ2Ordine = 0;
        EseguiAnalisi();
        ASSERT_EQ(s.AnalisiFallita, 0) << Messaggi(msg);
        EXPECT_TRUE(msg.registro.empty()) << Messaggi(msg);
        const double tol = 1e3 * Eps * f * 0.01;
        for (int i = 1; i <= 4; ++i) {
            EXPECT_NEAR(s.Spost(3 * i - 2, 2), 0, tol) << "node " << i;
            EXPECT_NEAR(s.Spost(3 * i - 1, 2), -0.01, tol) << "node " << i;
            EXPECT_NEAR(s.Spost(3 * i, 2), 0, tol / 6) << "node " << i;
        }
    }
}

} // namespace
} // namespace brumak::test
