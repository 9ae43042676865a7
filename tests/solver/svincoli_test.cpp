// End releases and end springs: the release check and its messages, the
// bounded springs, the axial springs in series, and the stiffness and
// fixed-end reactions of released and sprung members compared with the same
// member built as a small structure of its own (springs between each node
// and the member end, the member end condensed out).
#include "MessaggiRegistrati.h"

#include "common/Errori.h"
#include "model/CarichiCampata.h"
#include "model/RigidezzaElemento.h"
#include "model/Svincoli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace brumak;

namespace {

Vettore<double> Codici(double a, double b, double c, double d, double e, double f) {
    return Vettore<double>{a, b, c, d, e, f};
}

DatiRigidezza Trave(double L, double EA, double EJ, int tipo = TipoBeam) {
    DatiRigidezza d;
    d.Luce = L;
    d.EA = EA;
    d.EJ = EJ;
    d.tipo = tipo;
    d.SvincoliPresenti = true;
    return d;
}

// The Euler-Bernoulli beam in local axes.
Matrice<double> TraveNormale(double L, double EA, double EJ) {
    Matrice<double> K(6, 6);
    const double ka = EA / L, k1 = 12 * EJ / (L * L * L), k2 = 6 * EJ / (L * L), k3 = 4 * EJ / L;
    const double v[6][6] = {{ka, 0, 0, -ka, 0, 0},  {0, k1, k2, 0, -k1, k2},  {0, k2, k3, 0, -k2, k3 / 2},
                            {-ka, 0, 0, ka, 0, 0},  {0, -k1, -k2, 0, k1, -k2}, {0, k2, k3 / 2, 0, -k2, k3}};
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) K(i, j) = v[i - 1][j - 1];
    return K;
}

// Solves A x = b in place (Gauss with partial pivoting); A is n x n, 0-based.
void Risolvi(std::vector<std::vector<double>> A, std::vector<double>& b) {
    const int n = static_cast<int>(b.size());
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::abs(A[i][k]) > std::abs(A[p][k])) p = i;
        std::swap(A[k], A[p]);
        std::swap(b[k], b[p]);
        for (int i = k + 1; i < n; ++i) {
            const double f = A[i][k] / A[k][k];
            for (int j = k; j < n; ++j) A[i][j] -= f * A[k][j];
            b[i] -= f * b[k];
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        for (int j = k + 1; j < n; ++j) b[k] -= A[k][j] * b[j];
        b[k] /= A[k][k];
    }
}

// The member between two held nodes, built as a structure: node freedoms
// 0..5 (start u, v, theta, end u, v, theta), member-end freedoms after them.
// A rigid code ties the member end to the node; any other code puts a spring
// between them (a release the soft spring 1/(1e5 a) that the program uses).
struct Sottostruttura {
    double L, EA, EJ;
    Vettore<double> codici;
    std::vector<int> posto; // member freedom 1..6 -> structure freedom
    int n = 6;
    std::vector<std::vector<double>> K;

    Sottostruttura(double L_, double EA_, double EJ_, Vettore<double> c) : L(L_), EA(EA_), EJ(EJ_), codici(std::move(c)) {
        posto.assign(7, 0);
        std::vector<std::pair<int, double>> molle; // member freedom, spring
        for (int j = 1; j <= 6; ++j) {
            if (codici(j) == -1) {
                posto[j] = j - 1;
            } else {
                posto[j] = n++;
                molle.push_back({j, Molla(j)});
            }
        }
        K.assign(n, std::vector<double>(n, 0));
        const Matrice<double> Km = TraveNormale(L, EA, EJ);
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) K[posto[a]][posto[b]] += Km(a, b);
        for (auto [j, k] : molle) {
            K[j - 1][j - 1] += k;
            K[posto[j]][posto[j]] += k;
            K[j - 1][posto[j]] -= k;
            K[posto[j]][j - 1] -= k;
        }
    }

    double Molla(int j) const {
        const int tipo = (j - 1) % 3;
        const double a = tipo == 0 ? EA / L : tipo == 1 ? 12 * EJ / (L * L * L) : 4 * EJ / L;
        return codici(j) == 0 ? 1 / (1e5 * a) : codici(j);
    }

    // Node forces of unit node displacements with the member ends free.
    Matrice<double> Rigidezza() const {
        Matrice<double> Kc(6, 6);
        for (int b = 0; b < 6; ++b) {
            // Displacement b = 1: the free member ends settle under -K_ib.
            std::vector<double> x(n - 6);
            for (int i = 6; i < n; ++i) x[i - 6] = -K[i][b];
            if (n > 6) Risolvi(Interna(), x);
            for (int a = 0; a < 6; ++a) {
                double f = K[a][b];
                for (int i = 6; i < n; ++i) f += K[a][i] * x[i - 6];
                Kc(a + 1, b + 1) = f;
            }
        }
        return Kc;
    }

    // Forces of the held nodes on the structure under the member's own
    // fixed-end reactions R0 (loads -R0 on the member ends).
    Vettore<double> Reazioni(const Vettore<double>& R0) const {
        Vettore<double> R(1, 6);
        std::vector<double> f(n - 6, 0);
        for (int j = 1; j <= 6; ++j) {
            if (posto[j] < 6) R(posto[j] + 1) += R0(j);
            else f[posto[j] - 6] -= R0(j);
        }
        if (n > 6) Risolvi(Interna(), f);
        for (int a = 0; a < 6; ++a)
            for (int i = 6; i < n; ++i) R(a + 1) += K[a][i] * f[i - 6];
        return R;
    }

    std::vector<std::vector<double>> Interna() const {
        std::vector<std::vector<double>> Ki(n - 6, std::vector<double>(n - 6));
        for (int i = 6; i < n; ++i)
            for (int j = 6; j < n; ++j) Ki[i - 6][j - 6] = K[i][j];
        return Ki;
    }
};

// Textbook fixed-fixed reactions of the member: trapezoidal transverse and
// axial loads, mean strain eps, curvature kappa (v'' = -kappa when free).
Vettore<double> ReazioniMembratura(const CaricoLocale& c, double L, double EA, double EJ) {
    const double q1 = c.q1, q2 = c.q2;
    return Vettore<double>{-L * (c.p1 / 3 + c.p2 / 6) + EA * c.eps,
                           -L * (7 * q1 / 20 + 3 * q2 / 20),
                           -L * L * (q1 / 20 + q2 / 30) - EJ * c.kappa,
                           -L * (c.p1 / 6 + c.p2 / 3) - EA * c.eps,
                           -L * (3 * q1 / 20 + 7 * q2 / 20),
                           L * L * (q1 / 30 + q2 / 20) + EJ * c.kappa};
}

} // namespace

TEST(Svincoli, ReleaseCheckWarnsAboutUnstableCombinations) {
    struct Caso {
        Vettore<double> codici;
        bool presenti;
        QString messaggio; // empty: none
        int stile;
    };
    const QString n = QStringLiteral("7");
    const Caso casi[] = {
        {Codici(-1, -1, -1, -1, -1, -1), false, {}, 0},
        {Codici(-1, -1, 0, -1, -1, 0), true, {}, 0},
        {Codici(0, -1, -1, 0, -1, -1), true, QString::fromLatin1(MsgAssialeNulla) + n, vbOKOnly},
        {Codici(-1, 0, -1, -1, 0, -1), true, QString::fromLatin1(MsgTrasversaleNulla) + n, vbOKOnly},
        {Codici(0, -1, 0, -1, -1, 0), true, QString::fromLatin1(MsgTroppiSvincoli) + n, vbCritical},
        {Codici(0, 0, 0, 0, 0, 0), true, QString::fromLatin1(MsgTroppiSvincoli) + n, vbCritical},
        // Springs and negative codes other than -1 are not releases.
        {Codici(5e6, -1, 1e4, -1, -2, -1), true, {}, 0},
        {Codici(0, 1e6, -1, 0.0001, -1, -1), true, {}, 0},
        // One axial and one transverse release: no message.
        {Codici(0, -1, -1, -1, 0, -1), true, {}, 0},
    };
    for (const Caso& k : casi) {
        test::MessaggiRegistrati msg;
        EXPECT_EQ(SvincoliControlla(k.codici, 7), k.presenti);
        if (k.messaggio.isEmpty()) {
            EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join('|').toStdString();
        } else {
            ASSERT_EQ(msg.registro.size(), 1u) << k.messaggio.toStdString();
            EXPECT_EQ(msg.registro[0].testo, k.messaggio);
            EXPECT_EQ(msg.registro[0].stile & 0x70, k.stile & 0x70);
        }
    }
    EXPECT_EQ(QString::fromLatin1(MsgTroppiSvincoli), QStringLiteral("Error. Too many releases in element "));
    EXPECT_EQ(QString::fromLatin1(MsgAssialeNulla),
              QStringLiteral("Error! Null axial translational stiffness in element "));
    EXPECT_EQ(QString::fromLatin1(MsgTrasversaleNulla),
              QStringLiteral("Error! Null transversal translational stiffness in element "));
}

TEST(Svincoli, SpringsAreBoundedAgainstTheReferenceStiffness) {
    // L = 2, EA = 1000, EJ = 100: a = 500 (X), 150 (Y), 200 (R).
    const DatiRigidezza d = Trave(2, 1000, 100);
    struct Caso {
        char Ist;
        double a;
    };
    for (const Caso& k : {Caso{'X', 500}, Caso{'Y', 150}, Caso{'R', 200}}) {
        const int base = k.Ist == 'X' ? 1 : k.Ist == 'Y' ? 2 : 3;
        const double b = 1e5 * k.a, c = 1 / b;
        struct Coppia {
            double codice, atteso;
        };
        const Coppia coppie[] = {{-1, b}, {0, c}, {-2, c}, {c / 2, c}, {3 * k.a, 3 * k.a}, {1e12, 1e12}};
        for (const Coppia& x : coppie) {
            Vettore<double> codici = Codici(-1, -1, -1, -1, -1, -1);
            codici(base) = x.codice;
            codici(base + 3) = 7.5;
            double k1 = 0, k2 = 0;
            MolleRigidezzeControllo(k1, k2, k.Ist, d, codici);
            EXPECT_DOUBLE_EQ(k1, x.atteso) << k.Ist << " code " << x.codice;
            EXPECT_DOUBLE_EQ(k2, std::max(7.5, c)) << k.Ist;
        }
    }
    double k1, k2;
    EXPECT_THROW(MolleRigidezzeControllo(k1, k2, 'Z', d, Codici(-1, -1, -1, -1, -1, -1)), std::invalid_argument);
    EXPECT_THROW(MolleRigidezzeControllo(k1, k2, 'R', Trave(2, 1000, 0), Codici(-1, -1, 0, -1, -1, -1)),
                 ErroreNumerato);
}

// The end forces of a refined case come from the element's deformation
// alone, its rigid motion dropped: a released or sprung element's matrix
// must make no force of a translation or a turn either, beyond the rounding
// of its terms.
TEST(Svincoli, NoReleaseMakesAForceOfARigidMotion) {
    const double L = 3.7, EA = 6e8, EJ = 2e7;
    const Vettore<double> codici[] = {Codici(-1, -1, 0, -1, -1, 0), Codici(-1, -1, 0, -1, -1, -1),
                                      Codici(-1, -1, -1, -1, -1, 0), Codici(-1, -1, 3e6, -1, -1, 8e7),
                                      Codici(2e8, -1, -1, -1, -1, 5e6), Codici(-1, 4e8, -1, -1, -1, -1)};
    const double moti[][6] = {{1, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 1, 0}, {0, 0, 1, 0, L, 1}, {0.3, -0.2, 1e-2, 0.3, -0.2 + 1e-2 * L, 1e-2}};
    for (const auto& c : codici)
        for (const auto& r : moti) {
            Matrice<double> St;
            MK_Svincoli(St, Trave(L, EA, EJ), c);
            for (int i = 1; i <= 6; ++i) {
                double f = 0, a = 0;
                for (int j = 1; j <= 6; ++j) {
                    f += St(i, j) * r[j - 1];
                    a += std::abs(St(i, j) * r[j - 1]);
                }
                EXPECT_LE(std::abs(f), 1e-12 * a) << "row " << i;
            }
        }
}

TEST(Svincoli, AxialSpringsActInSeriesWithTheBar) {
    const double L = 3, EA = 6e5, EJ = 2e4, a = EA / L;
    struct Caso {
        const char* nome;
        Vettore<double> codici;
        double atteso;
    };
    const double k = 0.5 * a, k2 = 3 * a;
    const Caso casi[] = {
        {"spring at the start", Codici(k, -1, -1, -1, -1, -1), 1 / (1 / k + L / EA)},
        {"spring at the end", Codici(-1, -1, -1, k, -1, -1), 1 / (1 / k + L / EA)},
        {"springs at both ends", Codici(k, -1, -1, k2, -1, -1), 1 / (1 / k + 1 / k2 + L / EA)},
        {"rotations released only", Codici(-1, -1, 0, -1, -1, 0), EA / L},
        {"released start", Codici(0, -1, -1, -1, -1, -1), 1 / (1e5 * a + L / EA)},
    };
    for (const Caso& c : casi) {
        for (int tipo : {TipoBeam, TipoTruss}) {
            Matrice<double> St;
            MK_Svincoli(St, Trave(L, EA, EJ, tipo), c.codici);
            EXPECT_NEAR(St(1, 1), c.atteso, 1e-12 * a) << c.nome;
            EXPECT_EQ(St(1, 4), -St(1, 1)) << c.nome;
            EXPECT_EQ(St(4, 1), -St(1, 1)) << c.nome;
            EXPECT_EQ(St(4, 4), St(1, 1)) << c.nome;
            if (tipo == TipoTruss) {
                // A truss keeps only the axial terms.
                for (int i = 1; i <= 6; ++i)
                    for (int j = 1; j <= 6; ++j)
                        if (!((i == 1 || i == 4) && (j == 1 || j == 4))) EXPECT_EQ(St(i, j), 0) << c.nome;
            }
        }
    }
}

TEST(Svincoli, BothRotationsReleasedLeaveAlmostNoBendingStiffness) {
    // EJ = L = 1: the hinges are springs of 1/(1e5 * 4) = 2.5e-6.
    const double EA = 1000;
    Matrice<double> St;
    MK_Svincoli(St, Trave(1, EA, 1), Codici(-1, -1, 0, -1, -1, 0));
    // Each end turns against its own hinge spring c = 2.5e-6; the member
    // between the two hinges passes almost nothing to the other end.
    EXPECT_NEAR(St(3, 3), 2.5e-6, 1e-9);
    EXPECT_NEAR(St(6, 6), 2.5e-6, 1e-9);
    EXPECT_NEAR(St(3, 6), 0, 1e-10);
    // Shear from the two end moments over L = 1: about 2c.
    EXPECT_NEAR(St(2, 2), 5e-6, 1e-9);
    EXPECT_NEAR(St(2, 3), 2.5e-6, 1e-9);
    EXPECT_EQ(St(2, 5), -St(2, 2));
    EXPECT_EQ(St(1, 1), EA);
}

TEST(Svincoli, TransverseReleaseLeavesOnlyTheRotationalTerms) {
    const double L = 4, EA = 2e6, EJ = 3e4, aR = 4 * EJ / L;
    struct Caso {
        const char* nome;
        Vettore<double> codici;
        double Fi;
    };
    const double kr = 0.5 * aR;
    const Caso casi[] = {
        {"start", Codici(-1, 0, -1, -1, -1, -1), L / EJ},
        {"end", Codici(-1, -1, -1, -1, 0, -1), L / EJ},
        // With a rotation not rigid both rotational flexibilities add, the
        // rigid one as the spring 1e5 * a.
        {"end, rotational spring at the start", Codici(-1, -1, kr, -1, 0, -1), L / EJ + 1 / kr + 1 / (1e5 * aR)},
    };
    for (const Caso& c : casi) {
        Matrice<double> St;
        MK_Svincoli(St, Trave(L, EA, EJ), c.codici);
        EXPECT_NEAR(St(3, 3), 1 / c.Fi, 1e-12 / c.Fi) << c.nome;
        EXPECT_NEAR(St(6, 6), 1 / c.Fi, 1e-12 / c.Fi) << c.nome;
        EXPECT_NEAR(St(3, 6), -1 / c.Fi, 1e-12 / c.Fi) << c.nome;
        EXPECT_NEAR(St(6, 3), -1 / c.Fi, 1e-12 / c.Fi) << c.nome;
        for (int i = 1; i <= 6; ++i) {
            for (int t : {2, 5}) {
                EXPECT_EQ(St(t, i), 0) << c.nome;
                EXPECT_EQ(St(i, t), 0) << c.nome;
            }
        }
    }
}

TEST(Svincoli, StiffSpringsTendToTheOrdinaryBeam) {
    const double L = 2, EA = 1000, EJ = 100;
    Matrice<double> St;
    MK_Svincoli(St, Trave(L, EA, EJ), Codici(1e14, 1e14, 1e14, 1e14, 1e14, 1e14));
    const Matrice<double> K = TraveNormale(L, EA, EJ);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_NEAR(St(i, j), K(i, j), 1e-8) << i << "," << j;
}

TEST(Svincoli, ReleasedMembersMatchTheMemberWithSpringsBuiltAsAStructure) {
    // Member L = 4, EA = 2e6, EJ = 3e4; springs as fractions of the
    // reference stiffnesses. Load: trapezoidal across and along, a mean
    // thermal strain and a thermal curvature.
    //
    // Tolerance: the structure ties a rigid end to its node, while the
    // element's formulas take some rigid ends as springs 1e5 * a (the axial
    // reactions always, the rotations beside a transverse release): a
    // relative 1e-5 or so. Allowed: 1e-4 of each entry's scale.
    const double L = 4, EA = 2e6, EJ = 3e4;
    const double aX = EA / L, aY = 12 * EJ / (L * L * L), aR = 4 * EJ / L;
    CaricoLocale c;
    c.q1 = 3e3;
    c.q2 = -1e3;
    c.p1 = 2e3;
    c.p2 = 5e3;
    c.eps = 2e-4;
    c.kappa = 1e-3;
    struct Caso {
        const char* nome;
        Vettore<double> codici;
    };
    const Caso casi[] = {
        {"hinge at the start", Codici(-1, -1, 0, -1, -1, -1)},
        {"hinge at the end", Codici(-1, -1, -1, -1, -1, 0)},
        {"hinges at both ends", Codici(-1, -1, 0, -1, -1, 0)},
        {"rotational springs", Codici(-1, -1, 0.5 * aR, -1, -1, 2 * aR)},
        {"transverse spring at the start", Codici(-1, 0.3 * aY, -1, -1, -1, -1)},
        {"springs of every kind", Codici(0.7 * aX, 0.4 * aY, 0.5 * aR, 1.5 * aX, 2 * aY, 0.8 * aR)},
        {"transverse spring and hinge", Codici(-1, -1, 0, -1, 0.6 * aY, -1)},
        {"slider at the start", Codici(-1, 0, -1, -1, -1, -1)},
        {"slider at the end", Codici(-1, -1, -1, -1, 0, -1)},
        {"slider at the end, rotational spring at the start", Codici(-1, -1, 0.5 * aR, -1, 0, -1)},
        {"slider at the start, rotational spring at the start", Codici(-1, 0, 0.5 * aR, -1, -1, -1)},
        {"slider at the start, hinge at the end", Codici(-1, 0, -1, -1, -1, 0)},
        {"axial release at the start", Codici(0, -1, -1, -1, -1, -1)},
        {"axial spring at the end", Codici(-1, -1, -1, 0.25 * aX, -1, -1)},
    };
    const double scala[7] = {0, aX, aY, aR, aX, aY, aR};
    const double forza = 1e-4 * (3e3 * L + 5e3 * L + EA * c.eps + EJ * c.kappa / L);
    const double momento = 1e-4 * (3e3 * L * L + EJ * c.kappa);
    for (const Caso& k : casi) {
        const Sottostruttura s(L, EA, EJ, k.codici);
        Matrice<double> St;
        MK_Svincoli(St, Trave(L, EA, EJ), k.codici);
        const Matrice<double> Ks = s.Rigidezza();
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                EXPECT_NEAR(St(i, j), Ks(i, j), 1e-4 * std::sqrt(scala[i] * scala[j]))
                    << k.nome << ": K(" << i << "," << j << ")";

        VettoreFisso<double, 6> R;
        ReazioniIncastroSvincolato(R, c, Trave(L, EA, EJ), k.codici);
        const Vettore<double> Rs = s.Reazioni(ReazioniMembratura(c, L, EA, EJ));
        for (int i = 1; i <= 6; ++i)
            EXPECT_NEAR(R(i), Rs(i), (i % 3 == 0) ? momento : forza) << k.nome << ": R(" << i << ")";
    }
}

TEST(Svincoli, CompatibilityMomentsCancelTheImposedRotations) {
    const double Fi11 = 3e-4, Fi22 = 5e-4, Fi21 = -1e-4, Det = Fi11 * Fi22 - Fi21 * Fi21;
    double M1 = 0, M2 = 0;
    MolleRigidezze(Det, Fi11, Fi22, Fi21, 2e-3, -7e-3, M1, M2);
    EXPECT_NEAR(Fi11 * M1 + Fi21 * M2 + 2e-3, 0, 1e-15);
    EXPECT_NEAR(Fi21 * M1 + Fi22 * M2 - 7e-3, 0, 1e-15);
    EXPECT_THROW(MolleRigidezze(0, Fi11, Fi22, Fi21, 1, 1, M1, M2), ErroreNumerato);
}

TEST(Svincoli, NegativeCodeOtherThanRigidIsASoftSpringNotARelease) {
    // -2 is bounded up to 1/(1e5 a) like any value below it, and it does not
    // take the transverse-release branch, which tests for exactly 0.
    const double L = 4, EA = 2e6, EJ = 3e4, aY = 12 * EJ / (L * L * L);
    const DatiRigidezza d = Trave(L, EA, EJ);
    Matrice<double> Sneg, Smolla, Srel;
    MK_Svincoli(Sneg, d, Codici(-1, -2, -1, -1, -1, -1));
    MK_Svincoli(Smolla, d, Codici(-1, 1 / (1e5 * aY), -1, -1, -1, -1));
    MK_Svincoli(Srel, d, Codici(-1, 0, -1, -1, -1, -1));
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(Sneg(i, j), Smolla(i, j)) << i << "," << j;
    EXPECT_NE(Sneg(2, 2), 0);
    EXPECT_EQ(Srel(2, 2), 0);
}
