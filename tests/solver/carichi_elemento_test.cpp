// Span loads, face temperatures, load-case accelerations, end releases and
// end springs of the elements, through the dispatcher's linear static run.
// Every expected value is a closed form of beam theory or statics worked
// out here from the loads the test applies.

#include "ModelloAnalisi.h"

#include "common/Gdl.h"
#include "model/FileModello.h"
#include "model/Svincoli.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>

namespace brumak::test {
namespace {

constexpr double E = 210e9, A = 53.8e-4, J = 8356e-8;
constexpr double EJ = E * J, EA = E * A;
constexpr double H = 0.3; // section height of ModelloAnalisi::Sezione

double Radianti(double gradi) { return gradi * std::numbers::pi / 180; }

class CarichiElemento : public ModelloAnalisi {
protected:
    // Global span load of case k: X and Y at the start and at the end.
    static void Campata(const ElementoPtr& e, int k, double X1, double X2, double Y1, double Y2) {
        auto& c = e->Carico(k);
        c.qEle(1, X1);
        c.qEle(2, X2);
        c.qEle(3, Y1);
        c.qEle(4, Y2);
    }
    static void Temperature(const ElementoPtr& e, int k, double T1, double T2) {
        auto& c = e->Carico(k);
        c.Temperatura(1, T1);
        c.Temperatura(2, T2);
    }
    static void Codici(const ElementoPtr& e, std::initializer_list<double> v) {
        Vettore<double> r(1, 6);
        int i = 1;
        for (double x : v) r(i++) = x;
        e->EndRel(r);
    }
    // Local (along, across) components of a node's translation in case k.
    static std::array<double, 2> Locale(int nodo, int k, double c, double s) {
        const double X = Spost(GdlX(nodo), k), Y = Spost(GdlY(nodo), k);
        return {c * X + s * Y, -s * X + c * Y};
    }
    void RisolviSenzaErrori() {
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        ASSERT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();
    }
};

// ---- beams between fixed ends

// Two equal elements between fixed ends, a uniform load w across the beam
// (along local y) given in global components.
TEST_F(CarichiElemento, FixedFixedBeamUnderUniformLoad) {
    const double L = 6, w = -15e3;
    for (double gradi : {0.0, 30.0, 180.0, 250.0}) {
        SCOPED_TRACE(testing::Message() << gradi << " degrees");
        Azzera();
        Sezione(1, E, A, J);
        const double c = std::cos(Radianti(gradi)), s = std::sin(Radianti(gradi));
        Nodo(0, 0, 1, 1, 1);
        Nodo(L / 2 * c, L / 2 * s);
        Nodo(L * c, L * s, 1, 1, 1);
        auto e1 = Elemento_(1, 2), e2 = Elemento_(2, 3);
        for (const auto& e : {e1, e2}) Campata(e, 1, -s * w, -s * w, c * w, c * w);
        RisolviSenzaErrori();

        const auto d = Locale(2, 1, c, s);
        EXPECT_LT(ErroreRelativo(d[1], w * std::pow(L, 4) / (384 * EJ)), 1e-10);
        EXPECT_NEAR(d[0], 0, 1e-12 * std::abs(d[1]));
        EXPECT_NEAR(Spost(GdlRotazione(2), 1), 0, 1e-12);
        const double M0 = w * L * L / 12, Mm = w * L * L / 24, V0 = w * L / 2, tol = 1e-9 * std::abs(M0);
        EXPECT_NEAR(Forza(e1, 3, 1), -M0, tol);
        EXPECT_NEAR(Forza(e1, 2, 1), -V0, tol);
        EXPECT_NEAR(Forza(e2, 6, 1), M0, tol);
        EXPECT_NEAR(Forza(e2, 5, 1), -V0, tol);
        // Midspan: the sagging moment of the load, no shear.
        EXPECT_NEAR(Forza(e1, 6, 1), -Mm, tol);
        EXPECT_NEAR(Forza(e2, 3, 1), Mm, tol);
        EXPECT_NEAR(Forza(e1, 5, 1), 0, tol);
        for (int i : {1, 4}) EXPECT_NEAR(Forza(e1, i, 1), 0, tol);
    }
}

// A load falling linearly from w at the start to 0 at the end, split over
// n elements each carrying its own trapezoid.
TEST_F(CarichiElemento, FixedFixedBeamUnderTriangularLoad) {
    const double L = 5, w = 20e3;
    for (int n : {1, 3}) {
        for (double gradi : {0.0, 140.0}) {
            SCOPED_TRACE(testing::Message() << n << " elements at " << gradi << " degrees");
            Azzera();
            Sezione(1, E, A, J);
            const double c = std::cos(Radianti(gradi)), s = std::sin(Radianti(gradi));
            for (int k = 0; k <= n; ++k) {
                const double x = L * k / n;
                const int v = (k == 0 || k == n) ? 1 : 0;
                Nodo(x * c, x * s, v, v, v);
            }
            for (int k = 1; k <= n; ++k) {
                auto e = Elemento_(k, k + 1);
                const double wa = w * (1 - double(k - 1) / n), wb = w * (1 - double(k) / n);
                Campata(e, 1, -s * wa, -s * wb, c * wa, c * wb);
            }
            RisolviSenzaErrori();
            const auto primo = ListaElementi().Item(1), ultimo = ListaElementi().Item(n);
            const double tol = 1e-9 * w * L * L;
            EXPECT_NEAR(Forza(primo, 3, 1), -w * L * L / 20, tol);
            EXPECT_NEAR(Forza(ultimo, 6, 1), w * L * L / 30, tol);
            EXPECT_NEAR(Forza(primo, 2, 1), -7 * w * L / 20, tol);
            EXPECT_NEAR(Forza(ultimo, 5, 1), -3 * w * L / 20, tol);
        }
    }
}

// ---- cantilever under a span load: one element is exact

TEST_F(CarichiElemento, OneElementCantileverUnderUniformLoad) {
    struct Caso {
        double gradi, X, Y; // global load per metre
    };
    const Caso casi[] = {{0, 0, -12e3}, {120, 0, -12e3}, {35, 8e3, 3e3}};
    const double L = 3.5;
    for (const auto& k : casi) {
        SCOPED_TRACE(testing::Message() << k.gradi << " degrees");
        Azzera();
        Sezione(1, E, A, J);
        const double c = std::cos(Radianti(k.gradi)), s = std::sin(Radianti(k.gradi));
        Nodo(0, 0, 1, 1, 1);
        Nodo(L * c, L * s);
        auto e = Elemento_(1, 2);
        Campata(e, 1, k.X, k.X, k.Y, k.Y);
        RisolviSenzaErrori();
        const double p = c * k.X + s * k.Y, q = -s * k.X + c * k.Y;
        const auto d = Locale(2, 1, c, s);
        EXPECT_LT(ErroreRelativo(d[1], q * std::pow(L, 4) / (8 * EJ)), 1e-10);
        EXPECT_LT(ErroreRelativo(Spost(GdlRotazione(2), 1), q * L * L * L / (6 * EJ)), 1e-10);
        EXPECT_NEAR(d[0], p * L * L / (2 * EA), 1e-10 * std::abs(p * L * L / EA) + 1e-12 * std::abs(d[1]));
        const double tol = 1e-9 * (std::abs(p) + std::abs(q)) * L * L;
        EXPECT_NEAR(Forza(e, 1, 1), -p * L, tol);
        EXPECT_NEAR(Forza(e, 2, 1), -q * L, tol);
        EXPECT_NEAR(Forza(e, 3, 1), -q * L * L / 2, tol);
        for (int i : {4, 5, 6}) EXPECT_NEAR(Forza(e, i, 1), 0, tol) << "free end force " << i;
    }
}

// ---- end releases and springs

// Fixed at x = 0, pinned at x = L through a released end rotation of the
// second element (its node's rotation is restrained): a propped cantilever.
// The released end keeps a spring L/(4e5 EJ), softer than the member by a
// factor of about 1e6, so the closed forms hold to about one part in 1e6;
// the test allows 1e-5.
TEST_F(CarichiElemento, ProppedCantileverFromARotationRelease) {
    const double L = 6, w = -9e3, tolRel = 1e-5;
    for (bool rovesciato : {false, true}) {
        SCOPED_TRACE(rovesciato ? "released start of an element running backwards" : "released end");
        Azzera();
        Sezione(1, E, A, J);
        Nodo(0, 0, 1, 1, 1);
        Nodo(L / 2, 0);
        Nodo(L, 0, 1, 1, 1);
        auto e1 = Elemento_(1, 2);
        auto e2 = rovesciato ? Elemento_(3, 2) : Elemento_(2, 3);
        if (rovesciato) Codici(e2, {-1, -1, 0, -1, -1, -1});
        else Codici(e2, {-1, -1, -1, -1, -1, 0});
        for (const auto& e : {e1, e2}) Campata(e, 1, 0, 0, w, w);
        RisolviSenzaErrori();
        EXPECT_TRUE(e2->SvincoliPresenti);

        EXPECT_LT(ErroreRelativo(Forza(e1, 3, 1), -w * L * L / 8), tolRel);
        EXPECT_LT(ErroreRelativo(Forza(e1, 2, 1), -5 * w * L / 8), tolRel);
        EXPECT_LT(ErroreRelativo(Spost(GdlY(2), 1), w * std::pow(L, 4) / (192 * EJ)), tolRel);
        // At the prop: no moment, the rest of the load.
        const int mProp = rovesciato ? 3 : 6, vProp = rovesciato ? 2 : 5;
        EXPECT_NEAR(Forza(e2, mProp, 1), 0, tolRel * std::abs(w) * L * L);
        EXPECT_LT(ErroreRelativo(Reazione(ListaNodi().Item(3), 1, 1), -3 * w * L / 8), tolRel);
        EXPECT_NEAR(Reazione(ListaNodi().Item(3), 2, 1), 0, tolRel * std::abs(w) * L * L);
        // The element's own end force at the prop, in its local axes.
        EXPECT_LT(ErroreRelativo(Forza(e2, vProp, 1), (rovesciato ? 3 : -3) * w * L / 8), tolRel);
    }
}

// An axial spring in series with the member at either end or both: the
// tip moves P (1/k + L/EA) along the member; bending stays exact.
TEST_F(CarichiElemento, AxialSpringsInSeriesWithTheMember) {
    struct Caso {
        double k1, k2; // -1: rigid
        double gradi;
    };
    const Caso casi[] = {{2e7, -1, 0}, {-1, 5e7, 35}, {2e7, 5e7, 200}};
    const double L = 4, P = 30e3, Q = 4e3;
    for (const auto& k : casi) {
        SCOPED_TRACE(testing::Message() << "k1 " << k.k1 << ", k2 " << k.k2);
        Azzera();
        Sezione(1, E, A, J);
        const double c = std::cos(Radianti(k.gradi)), s = std::sin(Radianti(k.gradi));
        Nodo(0, 0, 1, 1, 1);
        auto punta = Nodo(L * c, L * s);
        auto e = Elemento_(1, 2);
        Codici(e, {k.k1, -1, -1, k.k2, -1, -1});
        Carico(punta, 1, c * P - s * Q, s * P + c * Q, 0);
        RisolviSenzaErrori();
        double flex = L / EA;
        if (k.k1 != -1) flex += 1 / k.k1;
        if (k.k2 != -1) flex += 1 / k.k2;
        const auto d = Locale(2, 1, c, s);
        EXPECT_LT(ErroreRelativo(d[0], P * flex), 1e-10);
        EXPECT_LT(ErroreRelativo(d[1], Q * L * L * L / (3 * EJ)), 1e-9);
        EXPECT_LT(ErroreRelativo(Forza(e, 1, 1), -P), 1e-9);
        EXPECT_LT(ErroreRelativo(Forza(e, 4, 1), P), 1e-9);
        EXPECT_LT(ErroreRelativo(Forza(e, 3, 1), -Q * L), 1e-9);
    }
}

// The release check warns with the element's number and lets the solve go on.
TEST_F(CarichiElemento, ReleaseCheckWarnsAndTheSolveGoesOn) {
    struct Caso {
        std::initializer_list<double> codici;
        const char* testo; // nullptr: no message
        int stile;
    };
    const Caso casi[] = {
        {{0, -1, -1, 0, -1, -1}, MsgAssialeNulla, vbOKOnly},
        {{-1, 0, -1, -1, 0, -1}, MsgTrasversaleNulla, vbOKOnly},
        {{-1, 0, 0, -1, -1, 0}, MsgTroppiSvincoli, vbCritical},
        {{-1, -1, 0, -1, -1, 0}, nullptr, 0},
        {{-2, 3e6, -1, 0, -1, -1}, nullptr, 0}, // a negative code is a soft spring, not a release
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.testo ? k.testo : "no message");
        Azzera();
        msg.registro.clear();
        Sezione(1, E, A, J);
        Nodo(0, 0, 1, 1, 1);
        Nodo(4, 0, 1, 1, 1);
        Nodo(8, 0, 1, 1, 1);
        Elemento_(1, 2);
        auto e = Elemento_(2, 3);
        Codici(e, k.codici);
        Campata(e, 1, 0, 0, -5e3, -5e3);
        Risolvi();
        EXPECT_EQ(Stato().AnalisiFallita, 0);
        EXPECT_TRUE(e->SvincoliPresenti);
        if (!k.testo) {
            EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
            continue;
        }
        ASSERT_EQ(msg.registro.size(), 1u) << msg.Testi().join(" | ").toStdString();
        EXPECT_EQ(msg.registro[0].testo, QString::fromLatin1(k.testo) + "2");
        EXPECT_EQ(msg.registro[0].stile & vbCritical, k.stile & vbCritical);
    }
}

// ---- temperatures

// A member of two elements between fixed ends: the mean change gives
// N = EA alfa Tm (compression for heating), the difference between the
// faces end moments EJ alfa (T1 - T2)/h, and nothing moves.
TEST_F(CarichiElemento, TemperaturesOfAMemberBetweenFixedEnds) {
    struct Caso {
        double T1, T2, gradi;
        int tipo;
    };
    const Caso casi[] = {{30, 30, 0, 0}, {15, -15, 0, 0}, {40, 10, 65, 0}, {25, 25, 0, 1}, {25, -5, 0, 1}};
    const double L = 5, alfa = 1.2e-5;
    for (const auto& k : casi) {
        SCOPED_TRACE(testing::Message() << k.T1 << ", " << k.T2 << (k.tipo ? " truss" : " beam"));
        Azzera();
        auto p = Sezione(1, E, A, J, k.tipo);
        p->Alfa = alfa;
        const double c = std::cos(Radianti(k.gradi)), s = std::sin(Radianti(k.gradi));
        Nodo(0, 0, 1, 1, 1);
        // Two bars in a line leave their joint free across them: held there.
        Nodo(L / 2 * c, L / 2 * s, 0, k.tipo == 1 ? 1 : 0, 0);
        Nodo(L * c, L * s, 1, 1, 1);
        auto e1 = Elemento_(1, 2), e2 = Elemento_(2, 3);
        for (const auto& e : {e1, e2}) Temperature(e, 1, k.T1, k.T2);
        RisolviSenzaErrori();
        // The element keeps the face temperatures in single precision.
        const double Tm = (double(float(k.T1)) + double(float(k.T2))) / 2;
        const double N = EA * alfa * Tm;
        const double M = k.tipo == 1 ? 0 : EJ * alfa * (k.T1 - k.T2) / H;
        const double tol = 1e-6 * (std::abs(N) + std::abs(M) + 1);
        for (const auto& e : {e1, e2}) {
            EXPECT_NEAR(Forza(e, 1, 1), N, tol);
            EXPECT_NEAR(Forza(e, 4, 1), -N, tol);
            EXPECT_NEAR(Forza(e, 3, 1), -M, tol);
            EXPECT_NEAR(Forza(e, 6, 1), M, tol);
            EXPECT_NEAR(Forza(e, 2, 1), 0, tol);
            EXPECT_NEAR(Forza(e, 5, 1), 0, tol);
        }
        for (int g : {GdlX(2), GdlY(2), GdlRotazione(2)}) EXPECT_NEAR(Spost(g, 1), 0, 1e-12);
    }
}

// An element's end forces take its temperature off its motion, released,
// sprung and sliding ones too (a stiff heated member that lengthens freely
// carries nothing): held still, the span loads' forces plus K of minus that
// deformation are the element's whole fixed-end forces, the axial ones
// included, whose rigid ends are springs of 1e5 EA / L in series.
TEST_F(CarichiElemento, HeatedReleasedAndSprungEndsGiveTheirFixedEndForcesFromTheDeformation) {
    struct Caso {
        const char* nome;
        std::initializer_list<double> codici;
        int tipo;
    };
    const Caso casi[] = {{"hinge at the end", {-1, -1, -1, -1, -1, 0}, 0},
                         {"hinge at the start", {-1, -1, 0, -1, -1, -1}, 0},
                         {"both ends hinged", {-1, -1, 0, -1, -1, 0}, 0},
                         {"sliding end", {-1, -1, -1, -1, 0, -1}, 0},
                         {"sliding start", {-1, 0, -1, -1, -1, -1}, 0},
                         {"sliding start, rotational spring", {-1, 0, 3e7, -1, -1, -1}, 0},
                         {"sliding end, rotational springs at both ends", {-1, -1, 5e7, -1, 0, 2e7}, 0},
                         {"sliding end, axial spring", {-1, -1, -1, 4e8, 0, -1}, 0},
                         {"axial release", {-1, -1, -1, 0, -1, -1}, 0},
                         {"rotational springs", {-1, -1, 3e7, -1, -1, 1e8}, 0},
                         {"axial spring, transverse spring, hinge", {1e9, 1e8, -1, -1, -1, 0}, 0},
                         {"truss, axial spring", {-1, -1, -1, 1e8, -1, -1}, 1}};
    const double L = 4.5;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        Azzera();
        Sezione(1, E, A, J, k.tipo)->Alfa = 1.2e-5;
        Nodo(0, 0, 1, 1, 1);
        Nodo(L * 0.6, L * 0.8, 1, 1, 1);
        auto e = Elemento_(1, 2);
        Codici(e, k.codici);
        Campata(e, 1, 2e3, -1e3, -8e3, -5e3);
        Temperature(e, 1, 45, 5);
        Risolvi();
        CarichiPropri intere, separate;
        e->CarichiPropriCaso(1, false, intere);
        e->CarichiPropriCaso(1, true, separate);
        double K[6][6];
        e->RigidezzaEndForces(K);
        double massimo = 0;
        for (double v : intere.R) massimo = std::max(massimo, std::abs(v));
        EXPECT_NE(separate.termica[3], 0);
        for (int r = 0; r < 6; ++r) {
            double f = separate.R[r];
            for (int q = 0; q < 6; ++q) f -= K[r][q] * separate.termica[q];
            EXPECT_NEAR(f, intere.R[r], 1e-12 * massimo) << "force " << r + 1;
        }
    }
}

// A heated member from a fixed node to a node that holds what its ends
// release, so that it stands determinate: free to lengthen and bow, it
// carries what statics gives of the loads at its far node (10 kN along it,
// -8 kN across, 6 kN m), heated (+45 / +5 degrees, a mean rise and a face
// difference) or not, however stiff (springs as much stiffer). A member
// that slides across one end carries no shear and a constant moment; one
// hinged at its end (its node's turn held) none there; any other a
// cantilever's forces. Heated, its end forces were R + K d in one double,
// which kept eps of EA alfa dT where the member slides: 16 N off at x1e12,
// 1.8 kN at x1e14, with no message.
TEST_F(CarichiElemento, AHeatedDeterminateMemberCarriesWhatStaticsGivesWhateverItsReleases) {
    enum Appoggio { Libero, Scorre, Cerniera };
    struct Caso {
        const char* nome;
        std::initializer_list<double> codici; // springs times the stiffness
        Appoggio appoggio;
    };
    const Caso casi[] = {
        {"sliding end", {-1, -1, -1, -1, 0, -1}, Scorre},
        {"sliding start", {-1, 0, -1, -1, -1, -1}, Scorre},
        {"sliding end, rotational spring there", {-1, -1, -1, -1, 0, 2e7}, Scorre},
        {"sliding start, rotational spring there", {-1, 0, 3e7, -1, -1, -1}, Scorre},
        {"sliding end, rotational springs at both ends", {-1, -1, 5e7, -1, 0, 2e7}, Scorre},
        {"sliding start, axial spring at the end", {-1, 0, -1, 4e8, -1, -1}, Scorre},
        {"hinge at the end", {-1, -1, -1, -1, -1, 0}, Cerniera},
        {"rotational spring at the end", {-1, -1, -1, -1, -1, 2e7}, Libero},
        {"transverse spring at the end", {-1, -1, -1, -1, 3e6, -1}, Libero},
        {"axial spring at the start", {4e8, -1, -1, -1, -1, -1}, Libero},
        {"no release", {-1, -1, -1, -1, -1, -1}, Libero}};
    const double L = 4.5, H = 10e3, P = -8e3, M = 6e3;
    for (const Caso& k : casi)
        for (double f : {1.0, 1e12, 1e14}) {
            SCOPED_TRACE(testing::Message() << k.nome << ", x" << f);
            Azzera();
            LoadCases(2);
            Sezione(1, E, A * f, J * f)->Alfa = 1.2e-5;
            auto n1 = Nodo(0, 0, 1, 1, 1);
            auto n2 = Nodo(L, 0, 0, k.appoggio == Scorre, k.appoggio == Cerniera);
            auto e = Elemento_(1, 2);
            Vettore<double> r(1, 6);
            int i = 1;
            for (double c : k.codici) r(i++) = c > 0 ? c * f : c;
            e->EndRel(r);
            for (int c = 1; c <= 2; ++c) Carico(n2, c, H, P, M);
            Temperature(e, 1, 45, 5);
            RisolviSenzaErrori();
            if (HasFatalFailure()) return;
            // Local axes are global ones here.
            double atteso[6] = {-H, -P, -M - P * L, H, P, M};
            if (k.appoggio == Scorre) atteso[1] = atteso[4] = 0, atteso[2] = -M;
            if (k.appoggio == Cerniera) atteso[2] = -P * L, atteso[5] = 0;
            // To 1e-9 of the largest, far above what rounding leaves of a
            // determinate member's statics (some 1e-14) and far below the
            // fault (4e-4 of it at x1e12).
            const double tolleranza = 1e-9 * std::abs(P * L);
            for (int c = 1; c <= 2; ++c) {
                for (int q = 0; q < 6; ++q)
                    EXPECT_NEAR(Forza(e, q + 1, c), atteso[q], tolleranza) << "case " << c << ", force " << q + 1;
                for (int t = 0; t < 3; ++t)
                    EXPECT_NEAR(Reazione(n1, t, c), atteso[t], tolleranza) << "case " << c << ", reaction " << t;
            }
        }
}

// Two cantilevers of length a from fixed ends, joined by a hinge (the end
// rotation of the first released); the first under a face difference,
// curving with v'' = -kappa. Its tip would drop kappa a^2 / 2 on its own;
// the two tips meet halfway, the hinge passing the shear 3 EJ kappa / (4a).
// The released end is a spring some 1e6 times softer than the member
// (ProppedCantileverFromARotationRelease): 1e-5 of the closed forms.
TEST_F(CarichiElemento, AHingeBetweenTwoCantileversPassesTheHeatedOnesShear) {
    const double a = 3, alfa = 1.2e-5;
    for (double f : {1.0, 1e10}) {
        SCOPED_TRACE(testing::Message() << "x" << f);
        Azzera();
        Sezione(1, E, A * f, J * f)->Alfa = alfa;
        Nodo(0, 0, 1, 1, 1);
        Nodo(a, 0);
        Nodo(2 * a, 0, 1, 1, 1);
        auto e1 = Elemento_(1, 2), e2 = Elemento_(2, 3);
        Codici(e1, {-1, -1, -1, -1, -1, 0});
        Temperature(e1, 1, 20, -20);
        RisolviSenzaErrori();
        const double kappa = alfa * 40 / H, ej = EJ * f, V = 3 * ej * kappa / (4 * a);
        EXPECT_LT(ErroreRelativo(Forza(e1, 2, 1), -V), 1e-5);
        EXPECT_LT(ErroreRelativo(Forza(e1, 3, 1), -V * a), 1e-5);
        EXPECT_NEAR(Forza(e1, 6, 1), 0, 1e-5 * V * a);
        EXPECT_LT(ErroreRelativo(Forza(e2, 6, 1), -V * a), 1e-5);
        EXPECT_LT(ErroreRelativo(Spost(GdlY(2), 1), -kappa * a * a / 4), 1e-5);
    }
}

// The same changes on a cantilever: it grows by alfa Tm L and curves with
// v'' = -alfa (T1 - T2)/h, face 1 being on the positive local y side; no
// end force arises.
TEST_F(CarichiElemento, TemperaturesOfAFreeCantilever) {
    struct Caso {
        double T1, T2, gradi;
    };
    const Caso casi[] = {{20, 20, 0}, {10, -10, 0}, {35, 5, 110}};
    const double L = 4, alfa = 1.0e-5;
    for (const auto& k : casi) {
        SCOPED_TRACE(testing::Message() << k.T1 << ", " << k.T2 << " at " << k.gradi);
        Azzera();
        Sezione(1, E, A, J)->Alfa = alfa;
        const double c = std::cos(Radianti(k.gradi)), s = std::sin(Radianti(k.gradi));
        Nodo(0, 0, 1, 1, 1);
        Nodo(L / 2 * c, L / 2 * s);
        Nodo(L * c, L * s);
        auto e1 = Elemento_(1, 2), e2 = Elemento_(2, 3);
        for (const auto& e : {e1, e2}) Temperature(e, 1, k.T1, k.T2);
        RisolviSenzaErrori();
        const double eps = alfa * (k.T1 + k.T2) / 2, kappa = alfa * (k.T1 - k.T2) / H;
        const auto d = Locale(3, 1, c, s);
        const double tol = 1e-6;
        EXPECT_NEAR(d[0], eps * L, tol * std::abs(eps * L));
        EXPECT_NEAR(d[1], -kappa * L * L / 2, tol * std::abs(kappa * L * L) + 1e-15);
        EXPECT_NEAR(Spost(GdlRotazione(3), 1), -kappa * L, tol * std::abs(kappa * L) + 1e-15);
        for (const auto& e : {e1, e2})
            for (int i = 1; i <= 6; ++i) EXPECT_NEAR(Forza(e, i, 1), 0, 1e-3) << "end force " << i;
    }
}

// A difference between the faces on a section that has no height cannot be
// turned into a curvature: the element's set-up reports it and the run fails.
TEST_F(CarichiElemento, FaceTemperatureDifferenceNeedsASectionHeight) {
    auto p = Property_(1);
    p->E = E;
    p->Area = A;
    p->Jota = J;
    p->Alfa = 1e-5;
    Nodo(0, 0, 1, 1, 1);
    Nodo(3, 0);
    auto e = Elemento_(1, 2);
    Campata(e, 1, 0, 0, -1e3, -1e3);
    Temperature(e, 1, 20, 20); // the same on both faces: no height needed
    RisolviSenzaErrori();
    EXPECT_LT(ErroreRelativo(Spost(GdlX(2), 1), 1e-5 * 20 * 3), 1e-6);

    Temperature(e, 1, 20, 0);
    Risolvi();
    EXPECT_NE(Stato().AnalisiFallita, 0);
    EXPECT_EQ(msg.Conta("Error in element 1 (property 1)\r\n"), 1) << msg.Testi().join(" | ").toStdString();
    EXPECT_EQ(msg.Conta(MsgErroreDatiModello), 1);
}

// ---- load-case accelerations

// A one-element cantilever with a tip mass under the acceleration of the
// load case: the element's mass per metre is Density x Area.
TEST_F(CarichiElemento, SelfWeightOfACantileverFromTheLoadCaseAcceleration) {
    struct Caso {
        double gradi, ax, ay;
    };
    const Caso casi[] = {{0, 0, -9.81}, {90, 3.0, 0}, {30, 1.5, -9.81}};
    const double L = 3, rho = 7850, m = 600;
    for (const auto& k : casi) {
        for (bool interno : {true, false}) {
            SCOPED_TRACE(testing::Message() << k.gradi << " degrees" << (interno ? "" : ", external solver"));
            Azzera();
            Stato().SolutoreInterno = interno;
            Sezione(1, E, A, J)->Density = rho;
            Stato().AccLoadCases(1, 1) = k.ax;
            Stato().AccLoadCases(1, 2) = k.ay;
            const double c = std::cos(Radianti(k.gradi)), s = std::sin(Radianti(k.gradi));
            Nodo(0, 0, 1, 1, 1);
            auto punta = Nodo(L * c, L * s);
            punta->MassX = m;
            punta->MassY = m;
            auto e = Elemento_(1, 2);
            RisolviSenzaErrori();
            const auto d = Locale(2, 1, c, s);
            if (!interno) {
                EXPECT_EQ(d[0], 0);
                EXPECT_EQ(d[1], 0);
                for (int i = 1; i <= 6; ++i) EXPECT_EQ(Forza(e, i, 1), 0);
                continue;
            }
            const double mu = rho * A;
            const double p = mu * (c * k.ax + s * k.ay), q = mu * (-s * k.ax + c * k.ay);
            const double Pl = m * (c * k.ax + s * k.ay), Pt = m * (-s * k.ax + c * k.ay);
            const double v = q * std::pow(L, 4) / (8 * EJ) + Pt * L * L * L / (3 * EJ);
            const double u = p * L * L / (2 * EA) + Pl * L / EA;
            EXPECT_LT(ErroreRelativo(d[1], v), 1e-10);
            EXPECT_NEAR(d[0], u, 1e-10 * std::abs(u) + 1e-12 * std::abs(v));
            const double tol = 1e-9 * (std::abs(q) * L + std::abs(Pt) + std::abs(p) * L + std::abs(Pl)) * L;
            EXPECT_NEAR(Forza(e, 1, 1), -(p * L + Pl), tol);
            EXPECT_NEAR(Forza(e, 2, 1), -(q * L + Pt), tol);
            EXPECT_NEAR(Forza(e, 3, 1), -(q * L * L / 2 + Pt * L), tol);
        }
    }
}

// ---- equilibrium of every element with its span load

// A gable frame with springs, releases, a braced truss with an axial spring,
// trapezoidal loads in both directions, face temperatures, accelerations
// and a nodal mass, over two load cases. Every element balances its end
// forces with its own span load, and the supports balance all the loads.
TEST_F(CarichiElemento, EveryElementBalancesItsSpanLoad) {
    LoadCases(2);
    auto trave = Sezione(1, E, A, J);
    trave->Alfa = 1.2e-5;
    trave->Density = 7850;
    auto asta = Sezione(2, E, 12e-4, 0, 1);
    asta->Density = 7850;
    Stato().AccLoadCases(2, 1) = 0.8;
    Stato().AccLoadCases(2, 2) = -9.81;
    Nodo(0, 0, 1, 1, 1);
    Nodo(0, 4);
    auto colmo = Nodo(3, 5.5);
    Nodo(6, 4);
    Nodo(6, 0, 1, 1, 0);
    colmo->MassY = 800;
    auto pil1 = Elemento_(1, 2);
    auto fa1 = Elemento_(2, 3);
    auto fa2 = Elemento_(3, 4);
    auto pil2 = Elemento_(5, 4);
    auto diag = Elemento_(1, 3, 2);
    Codici(fa1, {-1, -1, 5e6, -1, -1, -1});
    Codici(fa2, {-1, -1, -1, -1, 2e9, 0});
    Codici(pil2, {5e8, -1, -1, -1, -1, -1});
    Codici(diag, {-1, -1, -1, 1e9, -1, -1});
    Campata(pil1, 1, 4e3, 6e3, 0, 0);
    Campata(fa1, 1, 0, 0, -10e3, -6e3);
    Campata(fa2, 1, 1e3, 1e3, -8e3, -8e3);
    Campata(diag, 1, 500, 200, -300, -900);
    Temperature(fa1, 1, 25, -5);
    Temperature(pil2, 2, -10, 20);
    Campata(pil2, 2, -3e3, 0, 0, 0);
    RisolviSenzaErrori();

    for (int k = 1; k <= 2; ++k) {
        const double ax = Stato().AccLoadCases(k, 1), ay = Stato().AccLoadCases(k, 2);
        double FX = 0, FY = 0, MZ = 0; // applied loads and their moment about the origin
        for (const auto& e : ListaElementi()) {
            SCOPED_TRACE(testing::Message() << "case " << k << ", element " << e->iElemento);
            const auto& a = ListaNodi().Item(e->iStart);
            const auto& b = ListaNodi().Item(e->iEnd);
            const double dx = b->x - a->x, dy = b->y - a->y, L = std::hypot(dx, dy), c = dx / L, s = dy / L;
            const auto prop = e->PropertyEl();
            const double mu = prop->Density * prop->Area;
            auto& car = e->Carico(k);
            const double X1 = car.qEle(1) + mu * ax, X2 = car.qEle(2) + mu * ax;
            const double Y1 = car.qEle(3) + mu * ay, Y2 = car.qEle(4) + mu * ay;
            const double p1 = c * X1 + s * Y1, p2 = c * X2 + s * Y2;
            const double q1 = -s * X1 + c * Y1, q2 = -s * X2 + c * Y2;
            double f[7];
            for (int i = 1; i <= 6; ++i) f[i] = Forza(e, i, k);
            const double scala = (std::abs(p1) + std::abs(p2) + std::abs(q1) + std::abs(q2)) * L * L + 1e3;
            EXPECT_NEAR(f[1] + f[4] + L * (p1 + p2) / 2, 0, 1e-9 * scala);
            EXPECT_NEAR(f[2] + f[5] + L * (q1 + q2) / 2, 0, 1e-9 * scala);
            EXPECT_NEAR(f[3] + f[6] + f[5] * L + L * L * (q1 / 6 + q2 / 3), 0, 1e-9 * scala);
            if (prop->tipo == 1) {
                // A truss with a release still hands its transverse load to
                // its nodes as a simple beam does.
                EXPECT_EQ(f[3], 0);
                EXPECT_EQ(f[6], 0);
                EXPECT_NEAR(f[2], -L * (q1 / 3 + q2 / 6), 1e-9 * scala);
                EXPECT_NEAR(f[5], -L * (q1 / 6 + q2 / 3), 1e-9 * scala);
            }
            // Resultant and moment of the linear load, by Simpson's rule
            // (exact for the quadratic moment integrand).
            FX += L * (X1 + X2) / 2;
            FY += L * (Y1 + Y2) / 2;
            auto momento = [&](double t) {
                const double X = X1 + (X2 - X1) * t, Y = Y1 + (Y2 - Y1) * t;
                return (a->x + dx * t) * Y - (a->y + dy * t) * X;
            };
            MZ += L / 6 * (momento(0) + 4 * momento(0.5) + momento(1));
        }
        FX += colmo->MassX * ax;
        FY += colmo->MassY * ay;
        MZ += colmo->x * colmo->MassY * ay - colmo->y * colmo->MassX * ax;
        double RX = 0, RY = 0, RM = 0;
        for (int n : {1, 5}) {
            const auto& nodo = ListaNodi().Item(n);
            const double rx = Reazione(nodo, 0, k), ry = Reazione(nodo, 1, k), rm = Reazione(nodo, 2, k);
            RX += rx;
            RY += ry;
            RM += nodo->x * ry - nodo->y * rx + rm;
        }
        SCOPED_TRACE(testing::Message() << "case " << k);
        const double scala = std::abs(FX) + std::abs(FY) + 1e3;
        EXPECT_NEAR(RX + FX, 0, 1e-9 * scala);
        EXPECT_NEAR(RY + FY, 0, 1e-9 * scala);
        EXPECT_NEAR(RM + MZ, 0, 1e-9 * scala * 10);
    }
}

// ---- second-order increment of the fixed-end reactions

// A compressive force N raises the fixed-end moments of a uniform load by
// the first term of the beam-column series: qL^2/12 (1 + N L^2/(60 EJ)).
TEST_F(CarichiElemento, SecondOrderIncrementOfTheFixedEndMoments) {
    const double L = 5, q = -10e3, N = 400e3;
    Sezione(1, E, A, J);
    Sezione(2, E, A, J, 1);
    Nodo(0, 0, 1, 1, 1);
    Nodo(L, 0, 1, 1, 1);
    auto trave = Elemento_(1, 2, 1);
    auto asta = Elemento_(1, 2, 2);
    Matrice<double> forze(1, 6, 1, 1);
    forze(1, 1) = N;
    for (const auto& e : {trave, asta}) {
        Campata(e, 1, 0, 0, q, q);
        e->ImpostaForzeEstremo(forze);
    }
    auto& s = Stato();
    s.TipoAnalisi = AnalisiSecondoOrdine;
    s.iLoadCaseSecondoOrdine = 1;
    // As the dispatcher does before: the lengths come from the set-up.
    ListaNodi().InizializzaNodi();
    ListaElementi().InizializzaElementi();
    const double M0 = q * L * L / 12, dM = M0 * N * L * L / (60 * EJ);
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(testing::Message() << "call " << volta << ": increments never pile up");
        trave->ReazioniIncastroPerfetto2Ordine();
        asta->ReazioniIncastroPerfetto2Ordine();
        const auto R = trave->Carico(1).ReazioniIncastroPerfetto();
        EXPECT_LT(ErroreRelativo(R(3), -(M0 + dM)), 1e-12);
        EXPECT_LT(ErroreRelativo(R(6), M0 + dM), 1e-12);
        EXPECT_LT(ErroreRelativo(R(2), -q * L / 2), 1e-12); // antisymmetric increments: no shear change
        const auto Ra = asta->Carico(1).ReazioniIncastroPerfetto();
        EXPECT_EQ(Ra(3), 0);
        EXPECT_EQ(Ra(6), 0);
    }
    EXPECT_TRUE(msg.Testi().isEmpty());
}

// ---- element reversal

// After the ends of an element are exchanged, the adapted load gives what a
// fresh set-up of the reversed element computes.
TEST_F(CarichiElemento, ReversedLoadMatchesAFreshSetUpOfTheReversedElement) {
    Sezione(1, E, A, J)->Alfa = 1.2e-5;
    Nodo(1, 2);
    Nodo(4.5, 0.5);
    auto e = Elemento_(1, 2);
    Campata(e, 1, 3e3, -1e3, -8e3, -2e3);
    Temperature(e, 1, 35, -5);
    e->InizializzaEl();
    auto& car = e->Carico(1);
    car.ReverseqEle();
    const Vettore<double> locali = car.qEleLocale, reazioni = car.ReazioniIncastroPerfetto();
    const double eps = car.DeformazioneTermica, delta = car.DeltaDeformazioneTermica, kappa = car.CurvaturaTermica;
    EXPECT_EQ(car.Temperatura(1), -5);
    EXPECT_EQ(car.qEle(1), -1e3);
    EXPECT_EQ(car.qEle(4), -8e3);

    std::swap(e->iStart, e->iEnd);
    e->InizializzaEl();
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(locali(i), car.qEleLocale(i), 1e-9 * 8e3) << "local load " << i;
    for (int i = 1; i <= 6; ++i)
        EXPECT_NEAR(reazioni(i), car.ReazioniIncastro(i), 1e-9 * std::abs(car.ReazioniIncastro(i)) + 1e-6)
            << "reaction " << i;
    EXPECT_EQ(eps, car.DeformazioneTermica);
    EXPECT_EQ(delta, car.DeltaDeformazioneTermica);
    EXPECT_EQ(kappa, car.CurvaturaTermica);
    EXPECT_NE(kappa, 0);
}

// ---- model file

// Releases, springs, temperatures, trapezoidal loads and accelerations go
// through the model file unchanged and give the same solution.
TEST_F(CarichiElemento, ModelFileRoundTripKeepsLoadsReleasesAndSolution) {
    LoadCases(2);
    auto p = Property_(1);
    p->E = E;
    p->Area = 0.08;
    p->Alfa = 1e-5;
    p->Density = 2500;
    p->RettangoloEquivalenteInserisce(0.2, 0.4);
    ASSERT_LT(ErroreRelativo(p->Jota, 0.2 * 0.4 * 0.4 * 0.4 / 12), 1e-6);
    ASSERT_NEAR(p->AltezzaTotale(), 0.4, 1e-6);
    Stato().AccLoadCases(2, 2) = -9.81;
    Nodo(0, 0, 1, 1, 1);
    Nodo(0, 3.5);
    Nodo(5, 3.5);
    Nodo(5, 0, 1, 1, 0);
    auto e1 = Elemento_(1, 2), e2 = Elemento_(2, 3), e3 = Elemento_(4, 3);
    Codici(e2, {-1, -1, 4e7, -1, -1, 0});
    Codici(e3, {3e9, -1, -1, -1, -1, -1});
    Campata(e1, 1, 2e3, 5e3, 0, 0);
    Campata(e2, 1, 0, 0, -12e3, -4e3);
    Temperature(e2, 2, 30, 10);
    Temperature(e3, 1, -15, 5);
    RisolviSenzaErrori();
    const Matrice<double> prima = Stato().Spost;
    Matrice<double> forzePrima(1, 3 * 6, 1, 2);
    for (int k = 1; k <= 2; ++k)
        for (int e = 1; e <= 3; ++e)
            for (int i = 1; i <= 6; ++i) forzePrima(6 * (e - 1) + i, k) = Forza(ListaElementi().Item(e), i, k);

    QTemporaryDir cartella;
    const QString percorso = QDir(cartella.path()).filePath("carichi.bmk");
    ASSERT_TRUE(SalvaModello(percorso));
    Azzera();
    ASSERT_TRUE(ApriModello(percorso)) << msg.Testi().join(" | ").toStdString();
    ASSERT_EQ(ListaElementi().Count(), 3);
    const auto& r2 = ListaElementi().Item(2);
    const auto& r3 = ListaElementi().Item(3);
    const Vettore<double> c2 = r2->EndRel(), c3 = r3->EndRel();
    const double attesi2[] = {-1, -1, 4e7, -1, -1, 0}, attesi3[] = {3e9, -1, -1, -1, -1, -1};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(c2(i), attesi2[i - 1]) << "code " << i;
        EXPECT_EQ(c3(i), attesi3[i - 1]) << "code " << i;
    }
    EXPECT_EQ(r2->Carico(1).qEle(3), -12e3);
    EXPECT_EQ(r2->Carico(1).qEle(4), -4e3);
    EXPECT_EQ(ListaElementi().Item(1)->Carico(1).qEle(2), 5e3);
    EXPECT_EQ(r2->Carico(2).Temperatura(1), 30);
    EXPECT_EQ(r2->Carico(2).Temperatura(2), 10);
    EXPECT_EQ(r3->Carico(1).Temperatura(1), -15);
    EXPECT_EQ(Stato().AccLoadCases(2, 2), -9.81);

    Stato().SolutoreInterno = true; // set by the Solve menu, not stored in the model
    RisolviSenzaErrori();
    double dMax = 0;
    for (int k = 1; k <= 2; ++k)
        for (int g = 1; g <= 12; ++g) dMax = std::max(dMax, std::abs(prima(g, k)));
    for (int k = 1; k <= 2; ++k) {
        for (int g = 1; g <= 12; ++g) EXPECT_NEAR(Spost(g, k), prima(g, k), 1e-9 * dMax) << "dof " << g;
        for (int e = 1; e <= 3; ++e)
            for (int i = 1; i <= 6; ++i) {
                const double v = forzePrima(6 * (e - 1) + i, k);
                EXPECT_NEAR(Forza(ListaElementi().Item(e), i, k), v, 1e-9 * std::abs(v) + 1e-6)
                    << "case " << k << ", element " << e << ", force " << i;
            }
    }
}


// ---- elements without span loads

// A cantilever of two elements, 1-2 fixed at node 1 and 2-3: case 1 a tip
// force P along +y, case 2 a uniform w along +y on the outer element only.
// The elements that carry nothing keep no block of loads through the solve,
// the diagrams, the deformed shape and the model file, and give the same
// answers as with a block of zeros.
TEST_F(CarichiElemento, UnloadedElementsKeepNoLoadsThroughTheSolveAndTheModelFile) {
    const double L = 2, P = 5e3, w = 3e3;
    LoadCases(2);
    // A section the model file keeps whole: a 0.2 x 0.4 rectangle.
    auto p = Property_(1);
    p->E = E;
    p->Area = 0.08;
    p->RettangoloEquivalenteInserisce(0.2, 0.4);
    const double EJr = E * p->Jota;
    Nodo(0, 0, 1, 1, 1);
    Nodo(L, 0);
    auto punta = Nodo(2 * L, 0);
    auto e1 = Elemento_(1, 2), e2 = Elemento_(2, 3);
    Carico(punta, 1, 0, P, 0);
    Campata(e2, 2, 0, 0, w, w);
    RisolviSenzaErrori();
    EXPECT_FALSE(e1->CarichiPresenti());
    EXPECT_TRUE(e2->CarichiPresenti());

    // Bending moments against the statics of the cantilever (x from each element's start).
    struct Caso {
        int k;
        ElementoPtr e;
        std::function<double(double)> M;
    };
    const Caso casi[] = {
        {1, e1, [&](double x) { return -P * (2 * L - x); }},
        {1, e2, [&](double x) { return -P * (L - x); }},
        {2, e1, [&](double x) { return -w * L * (1.5 * L - x); }},
        {2, e2, [&](double x) { return -w * (L - x) * (L - x) / 2; }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << "case " << c.k << ", element " << c.e->iElemento);
        Stato().iResultsCase = Stato().iLoadCase = c.k;
        c.e->DiagrammaEl(5, "M");
        for (int i = 1; i <= 5; ++i) {
            const double x = L * (i - 1) / 4;
            EXPECT_NEAR(c.e->AzIntXCaso(x, "M"), c.M(x), 1e-6 * P * L) << x;
            EXPECT_NEAR(c.e->Disegno().yDiag(i), c.M(x), 1e-6 * P * L) << x;
        }
    }
    // Deflection of the tip-loaded cantilever at x = L/2: P x² (6L - x) / (6 EJ).
    Stato().iResultsCase = Stato().iLoadCase = 1;
    e1->DeformElemento(5, 1, true);
    const double x = L / 2;
    EXPECT_LT(ErroreRelativo(e1->Disegno().yDef(3), P * x * x * (6 * L - x) / (6 * EJr)), 1e-9);
    EXPECT_FALSE(e1->CarichiPresenti());

    // The model file and the file read back.
    QTemporaryDir cartella;
    const QString percorso = QDir(cartella.path()).filePath("scarico.bmk");
    ASSERT_TRUE(SalvaModello(percorso));
    EXPECT_FALSE(e1->CarichiPresenti());
    Azzera();
    ASSERT_TRUE(ApriModello(percorso)) << msg.Testi().join(" | ").toStdString();
    EXPECT_FALSE(ListaElementi().Item(1)->CarichiPresenti());
    EXPECT_TRUE(ListaElementi().Item(2)->CarichiPresenti());

    // The same solve with a block of zeros in every element gives the same numbers.
    Stato().SolutoreInterno = true;
    RisolviSenzaErrori();
    Matrice<double> senza(1, 12, 1, 2);
    for (int k = 1; k <= 2; ++k)
        for (int e = 1; e <= 2; ++e)
            for (int i = 1; i <= 6; ++i) senza(6 * (e - 1) + i, k) = Forza(ListaElementi().Item(e), i, k);
    for (const auto& e : ListaElementi()) e->Carico(1);
    RisolviSenzaErrori();
    for (int k = 1; k <= 2; ++k)
        for (int e = 1; e <= 2; ++e)
            for (int i = 1; i <= 6; ++i) EXPECT_EQ(Forza(ListaElementi().Item(e), i, k), senza(6 * (e - 1) + i, k));
}

} // namespace
} // namespace brumak::test
