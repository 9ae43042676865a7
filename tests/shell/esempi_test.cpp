// The shipped example models: they are what the builder writes, they read
// back, they solve, and their results match statics worked out by hand.

#include "EsempiModelli.h"
#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include "model/ControlliModello.h"
#include "model/FileModello.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "solver/Analisi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace brumak::test {
namespace {

QString CartellaEsempi() { return QDir::cleanPath(DatoProgramma(QStringLiteral("../examples"))); }

QByteArray Contenuto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Esempi : public ::testing::Test {
protected:
    void SetUp() override { AzzeraModelloEsempi(); }
    void TearDown() override { AzzeraModelloEsempi(); }

    // Opens a shipped example and runs the linear static analysis as the
    // Solve menu does.
    void ApriERisolvi(const QString& file) {
        ASSERT_TRUE(ApriModello(QDir(CartellaEsempi()).filePath(file))) << msg.Testi().join(" | ").toStdString();
        ASSERT_FALSE(DatiModelloErrati()) << msg.Testi().join(" | ").toStdString();
        Stato().TipoAnalisi = AnalisiLineareStatica;
        Stato().SolutoreInterno = true;
        EseguiAnalisi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        ASSERT_EQ(Stato().nSoluzioni, Stato().nLoadCases);
        EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();
    }
    // Support reaction (0 X, 1 Y, 2 moment) of node n in load case k.
    static double Reazione(int n, int Ist, int k) {
        GuardiaCasi g;
        Stato().iResultsCase = k;
        Stato().iLoadCase = k;
        return ListaNodi().Item(n)->Reazione(Ist).Valore;
    }
    // Axial force at the start of element e in load case k: compression positive.
    static double Assiale(int e, int k) {
        GuardiaCasi g;
        Stato().iResultsCase = k;
        return ListaElementi().Item(e)->Iperstat(1).Valore;
    }

    MessaggiRegistrati msg;
};

TEST_F(Esempi, ShippedFilesAreWhatTheBuilderWrites) {
    const QByteArray destinazione = qgetenv("BRUMAK_SCRIVI_ESEMPI");
    QTemporaryDir tmp;
    const QDir uscita(destinazione.isEmpty() ? tmp.path() : QString::fromLocal8Bit(destinazione));
    for (const auto& esempio : EsempiModelli()) {
        SCOPED_TRACE(esempio.file.toStdString());
        esempio.costruisci();
        const QString scritto = uscita.filePath(esempio.file);
        ASSERT_TRUE(SalvaModello(scritto));
        const QByteArray dati = Contenuto(scritto);
        // Model files keep the Windows line ends byte for byte.
        EXPECT_TRUE(dati.contains("\r\n"));
        EXPECT_FALSE(QByteArray(dati).replace("\r\n", "").contains(QByteArrayView("\n")));
        if (destinazione.isEmpty())
            EXPECT_EQ(Contenuto(QDir(CartellaEsempi()).filePath(esempio.file)), Contenuto(scritto))
                << "examples/ is stale: run test_shell with BRUMAK_SCRIVI_ESEMPI=<examples folder>";
    }
    EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join(" | ").toStdString();
}

// Every load case of every example is in equilibrium: the reactions balance
// the nodal loads and the resultants of the uniform span loads, in forces
// and in moment about the origin.
TEST_F(Esempi, EveryExampleSolvesAndItsReactionsBalanceTheLoads) {
    for (const auto& esempio : EsempiModelli()) {
        SCOPED_TRACE(esempio.file.toStdString());
        AzzeraModelloEsempi();
        ApriERisolvi(esempio.file);
        if (HasFatalFailure()) return;
        EXPECT_GE(Stato().nLoadCases, 2);
        for (int k = 1; k <= Stato().nLoadCases; ++k) {
            SCOPED_TRACE(k);
            double fx = 0, fy = 0, m = 0, scala = 0;
            for (const auto& n : ListaNodi()) {
                const auto& c = n->Carico(k);
                const double rx = Reazione(n->iNodo, 0, k), ry = Reazione(n->iNodo, 1, k),
                             rm = Reazione(n->iNodo, 2, k);
                fx += c.Fx + rx;
                fy += c.Fy + ry;
                m += c.M + rm + n->x * (c.Fy + ry) - n->y * (c.Fx + rx);
                scala += std::abs(c.Fx) + std::abs(c.Fy);
            }
            for (const auto& e : ListaElementi()) {
                const auto& a = ListaNodi().Item(e->iStart);
                const auto& b = ListaNodi().Item(e->iEnd);
                const double L = std::hypot(b->x - a->x, b->y - a->y);
                const auto& c = e->Carico(k);
                // Uniform loads only in the examples: the resultant acts at mid-length.
                EXPECT_EQ(c.qEle(1), c.qEle(2));
                EXPECT_EQ(c.qEle(3), c.qEle(4));
                const double qx = c.qEle(1) * L, qy = c.qEle(3) * L;
                const double xm = (a->x + b->x) / 2, ym = (a->y + b->y) / 2;
                fx += qx;
                fy += qy;
                m += xm * qy - ym * qx;
                scala += std::abs(qx) + std::abs(qy);
            }
            ASSERT_GT(scala, 0);
            EXPECT_LT(std::abs(fx), 1e-9 * scala);
            EXPECT_LT(std::abs(fy), 1e-9 * scala);
            EXPECT_LT(std::abs(m), 20 * 1e-9 * scala); // lever arms below 20 m
        }
    }
}

// Three equal spans: by the three-moment equation, a uniform load q on all
// spans gives reactions 0.4, 1.1, 1.1, 0.4 qL; on span 1 alone
// 13/30, 13/20, -1/10, 1/60 qL; on spans 1 and 3 the sum of that and its mirror.
TEST_F(Esempi, ContinuousBeamReactionsFollowTheThreeMomentEquation) {
    ApriERisolvi(QStringLiteral("ContinuousBeam.bmk"));
    if (HasFatalFailure()) return;
    const double L = 5;
    const std::array<double, 4> uniforme{0.4, 1.1, 1.1, 0.4}, campata1{13.0 / 30, 13.0 / 20, -0.1, 1.0 / 60};
    struct Caso {
        int k;
        double q;
        std::array<double, 4> coeff;
    } casi[] = {
        {1, 25e3, uniforme},
        {2, 15e3, campata1},
        {3, 15e3, {campata1[0] + campata1[3], campata1[1] + campata1[2], campata1[1] + campata1[2],
                   campata1[0] + campata1[3]}},
    };
    for (const auto& c : casi)
        for (int n = 1; n <= 4; ++n)
            EXPECT_NEAR(Reazione(n, 1, c.k), c.coeff[n - 1] * c.q * L, 1e-6 * c.q * L)
                << "case " << c.k << " node " << n;
}

// The truss is statically determinate: method of joints and of sections
// with P = 30 kN at the three upper joints, span 12 m, depth 2.5 m.
TEST_F(Esempi, TrussMemberForcesFollowTheMethodOfJoints) {
    ApriERisolvi(QStringLiteral("Truss.bmk"));
    if (HasFatalFailure()) return;
    const double P = 30e3, h = 2.5, diagonale = std::hypot(3.0, 2.5);
    const double R = 1.5 * P;
    struct Asta {
        int e;
        double N; // compression positive
    } aste[] = {
        {1, -R * 3 / h},                     // bottom chord, end panel: section about the first upper joint
        {2, -R * 3 / h},                     // bottom chord beside an unloaded joint
        {5, (R * 6 - P * 3) / h},            // top chord: section about mid-span
        {7, R * diagonale / h},              // end diagonal carries the reaction
        {9, 0},                              // vertical at an unloaded lower joint
        {10, P},                             // mid-span vertical carries its joint load
        {12, -(R - P) * diagonale / h},      // inner diagonal, tension
    };
    for (const auto& a : aste)
        EXPECT_NEAR(Assiale(a.e, 1), a.N, 1e-6 * P) << "element " << a.e;
    // The uplift case is the same truss with -0.4 times the load.
    for (const auto& a : aste) EXPECT_NEAR(Assiale(a.e, 2), -0.4 * a.N, 1e-6 * P) << "element " << a.e;
}

// The symmetric portal under a symmetric load: equal vertical reactions,
// opposite horizontal reactions and base moments.
TEST_F(Esempi, PortalUnderGravityIsSymmetric) {
    ApriERisolvi(QStringLiteral("Portal.bmk"));
    if (HasFatalFailure()) return;
    for (int k : {1, 2}) {
        const double q = k == 1 ? 12e3 : 9e3;
        EXPECT_NEAR(Reazione(1, 1, k), q * 3, 1e-6 * q);
        EXPECT_NEAR(Reazione(4, 1, k), q * 3, 1e-6 * q);
        EXPECT_NEAR(Reazione(1, 0, k), -Reazione(4, 0, k), 1e-6 * q);
        EXPECT_GT(std::abs(Reazione(1, 0, k)), 0);
        EXPECT_NEAR(Reazione(1, 2, k), -Reazione(4, 2, k), 1e-6 * q);
    }
    // Wind: the bases take the whole horizontal load.
    EXPECT_NEAR(Reazione(1, 0, 3) + Reazione(4, 0, 3), -(3e3 * 4 + 1.5e3 * 4 + 5e3), 1e-3);
}

} // namespace
} // namespace brumak::test
