// The eigen-solver check window: matrices shown and kept, the NCV button,
// the run on the window's matrices, and the result grids of the check hook.
#include "MessaggiRegistrati.h"
#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"
#include "results/FrmAutovalArp.h"
#include "results/Griglia.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

using namespace brumak;

namespace {

// Stiffness-like matrix with 4 on the diagonal and -1 beside it, indexed from 1. Entries off the
// band are left as constructed, and the tests count on them being zero. Its eigenvalues are known
// in closed form: for n = 3 they are 4 - sqrt(2), 4 and 4 + sqrt(2).
Matrice<double> Tridiagonale(int n) {
    Matrice<double> K(n, n);
    for (int i = 1; i <= n; ++i) {
        K(i, i) = 4;
        if (i > 1) K(i, i - 1) = K(i - 1, i) = -1;
    }
    return K;
}

Matrice<double> Identita(int n, double m = 1) {
    Matrice<double> M(n, n);
    for (int i = 1; i <= n; ++i) M(i, i) = m;
    return M;
}

} // namespace

// Each slot builds its own window and reaches the widgets by object name. Renaming one in the
// window makes findChild return null, and the test then crashes instead of failing a comparison.
class AutovalArpTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each slot. The program state is global, so without it the buckling
    // analysis type set by one test would carry over into the next.
    void init() { Stato().Azzera(); }

    void showsSmallMatricesKeepsLargeOnes() {
        FrmAutovalArp f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Autovalori"));
        f.CaricaMatrici(3, Tridiagonale(3), Identita(3));
        auto* k = f.findChild<QTableWidget*>("FlexGrid_0");
        // Three rows and columns plus a header of each, so cell (i, j) shows K(i, j) under the
        // same 1-based indices.
        QCOMPARE(k->rowCount(), 4);
        QCOMPARE(k->columnCount(), 4);
        QCOMPARE(LeggeTestoCella(2, 0, *k), QStringLiteral("Riga 2"));
        QCOMPARE(LeggeTestoCella(0, 3, *k), QStringLiteral("Col. 3"));
        QCOMPARE(LeggeTestoCella(1, 1, *k), FormatoPattern(4, QStringLiteral("0.000E+00")));
        QCOMPARE(LeggeTestoCella(1, 2, *k), FormatoPattern(-1, QStringLiteral("0.000E+00")));
        QVERIFY(f.findChild<QLabel*>("lblMsg1")->text().isEmpty());

        // At 51 the grid keeps the four rows of the previous load, while K() already holds the
        // whole new matrix.
        f.CaricaMatrici(51, Tridiagonale(51), Identita(51));
        QCOMPARE(f.findChild<QLabel*>("lblMsg1")->text(), QStringLiteral("Matrici non visualizzabili"));
        QCOMPARE(k->rowCount(), 4);
        QCOMPARE(f.K().UBound(1), 51);
        QCOMPARE(f.K()(51, 50), -1.0);
    }

    void ncvButton() {
        FrmAutovalArp f;
        auto* masse = f.findChild<QLineEdit*>("txtnGdL");
        auto* nev = f.findChild<QLineEdit*>("txtNEV");
        auto* ncv = f.findChild<QLineEdit*>("txtNCV");
        // With 10 masses and NEV 2 the button gives 5, one more than twice NEV; with 3 masses and
        // NEV 6 that would be 13, and the mass count 3 caps it.
        masse->setText("10");
        nev->setText("2");
        f.findChild<QPushButton*>("cmdNCV")->click();
        QCOMPARE(ncv->text(), QStringLiteral("5"));
        masse->setText("3");
        nev->setText("6");
        f.findChild<QPushButton*>("cmdNCV")->click();
        QCOMPARE(ncv->text(), QStringLiteral("3"));
    }

    void arpackOnTheWindowsMatrices() {
        test::MessaggiRegistrati msg;
        FrmAutovalArp f;
        // M = 2I halves the eigenvalues of K, so the run must give about 1.293, 2 and 2.707,
        // lowest first.
        f.CaricaMatrici(3, Tridiagonale(3), Identita(3, 2));
        // "Legge M" cleared: the M last loaded and the typed mass count.
        f.findChild<QLineEdit*>("txtnGdL")->setText("3");
        f.findChild<QLineEdit*>("txtNEV")->setText("3");
        f.findChild<QLineEdit*>("txtWhich")->setText("la");
        f.findChild<QPushButton*>("cmdArpack")->click();
        QCOMPARE(f.findChild<QLineEdit*>("txtWhich")->text(), QStringLiteral("LA"));
        QCOMPARE(f.findChild<QLineEdit*>("txtSigma")->text(), QStringLiteral("0"));
        QCOMPARE(f.Info(), 0);
        QCOMPARE(f.Trovati(), 3);
        const double r2 = std::sqrt(2.0);
        QVERIFY(std::abs(f.Autovalori()(1) - (4 - r2) / 2) < 1e-9);
        QVERIFY(std::abs(f.Autovalori()(3) - (4 + r2) / 2) < 1e-9);

        // "Legge M" ticked: M from its grid, the mass count from its diagonal.
        auto* m = f.findChild<QTableWidget*>("FlexGrid_1");
        // Zeroing M(3, 3) leaves two nonzero diagonal terms, hence the mass count of 2 expected
        // below. The typed 3 must be overwritten.
        ScriveCella(QStringLiteral("0"), 3, 3, *m);
        f.findChild<QCheckBox*>("chkLeggeM")->setChecked(true);
        f.findChild<QLineEdit*>("txtNEV")->setText("1");
        f.findChild<QPushButton*>("cmdArpack")->click();
        QCOMPARE(f.findChild<QLineEdit*>("txtnGdL")->text(), QStringLiteral("2"));
        QCOMPARE(f.M()(3, 3), 0.0);
        QCOMPARE(f.Info(), 0);

        // Buckling: mode 4 with shift 1.
        Stato().TipoAnalisi = AnalisiBuckling;
        // The window's fields stay as they were; only the global analysis type has changed, and it
        // alone moves the shift from 0 to 1.
        f.findChild<QPushButton*>("cmdArpack")->click();
        QCOMPARE(f.findChild<QLineEdit*>("txtSigma")->text(), QStringLiteral("1"));
    }

    void checkHookFillsTheResultGrids() {
        FrmAutovalArp f;
        const double r2 = std::sqrt(2.0);
        f.CaricaMatrici(3, Tridiagonale(3), Identita(3));
        // R holds an eigenvalue and its error per row, X an eigenvector per column. R(2, 2) and
        // X(2, 2) are not set and count as zero.
        Matrice<double> R(2, 2), X(3, 2);
        R(1, 1) = 4 - r2;
        R(2, 1) = 4;
        R(1, 2) = 1e-12;
        // Exact eigenvectors of K with M = I. First row for the first one: 4 * 0.5 - 0.7071 =
        // 1.2929, which equals (4 - sqrt(2)) * 0.5. The errors must therefore vanish up to
        // rounding.
        X(1, 1) = 0.5, X(2, 1) = r2 / 2, X(3, 1) = 0.5;
        X(1, 2) = r2 / 2, X(3, 2) = -r2 / 2;
        f.MostraVerificaAutovalori(R, 2, X, 3);
        auto* val = f.findChild<QTableWidget*>("GridAutoValArp_0");
        auto* err = f.findChild<QTableWidget*>("GridAutoVetArp_1");
        QCOMPARE(LeggeTestoCella(0, 1, *val), QStringLiteral("Autovalori"));
        QCOMPARE(LeggeTestoCella(0, 2, *val), QStringLiteral("Errori"));
        QCOMPARE(LeggeTestoCella(2, 1, *val), FormatoPattern(4, QStringLiteral("0.0000E+00")));
        QCOMPARE(err->rowCount(), 4);
        QCOMPARE(err->columnCount(), 3);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 2; ++j)
                QVERIFY2(std::abs(NumeroDaTesto(LeggeTestoCella(i, j, *err))) < 1e-9,
                         qPrintable(LeggeTestoCella(i, j, *err)));
    }
};

// Supplies a main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(AutovalArpTest)
#include "autovalarp_qtest.moc"
