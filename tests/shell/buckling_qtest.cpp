// Solve > Linear Buckling and Second Order Static through the main window and
// the options window, on the portal example: results mode, the result file
// read back, and the first load factor against a dense solution made here.
#include "common/Cartelle.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "nonlinear/FrmDrain.h"
#include "results/FileRisultati.h"
#include "shell/MDIFormMain.h"
#include "solver/Analisi.h"
#include "solver/SistemaGlobale.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "Fixtures.h"
#include "MessaggiRegistrati.h"
#include "OpzioniSolve.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace brumak;
using test::DialoghiFinti;
using test::SolveConOpzioni;

// LAPACK's Fortran routine: arguments go by pointer and matrices are stored by columns. The two
// trailing sizes are the hidden lengths of the character arguments jobvl and jobvr.
extern "C" void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda, double* wr,
                       double* wi, double* vl, const int* ldvl, double* vr, const int* ldvr, double* work,
                       const int* lwork, int* info, std::size_t, std::size_t);
// Solves A X = B in place: the matrix a is replaced by its factors and b by the solution.
extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
                       const int* ldb, int* info);

namespace {

// The smallest positive lambda of K x = lambda G x on the free freedoms, by a
// dense eigen solution of K^-1 G (mu = 1 / lambda).
double PrimoFattoreDenso(int caso) {
    // Needs a linear static solve first, because G comes from the axial forces of the load case.
    // The analysis type and the buckling case are changed in the shared state and left changed, so
    // callers set the type back after their last call.
    auto& s = Stato();
    const int n = 3 * ListaNodi().Count();
    std::vector<double> K(static_cast<std::size_t>(n * n)), G(static_cast<std::size_t>(n * n));
    s.TipoAnalisi = AnalisiBuckling;
    s.iLoadCaseBuckling = caso;
    for (const auto& e : ListaElementi()) {
        Matrice<double> Ke, Ge;
        e->MK_ElemGlobale(Ke, AnalisiLineareStatica);
        e->MK_ElemGlobale(Ge, AnalisiBuckling);
        Vettore<int> c;
        e->VettorePosizionamento(c);
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) {
                // Stored by columns, as LAPACK expects, with 1-based freedoms. In a model of 12
                // freedoms, row 4 of column 2 lands at (2 - 1) x 12 + 4 - 1 = 15. Elements that
                // meet at a node add to the same place.
                K[static_cast<std::size_t>((c(b) - 1) * n + c(a) - 1)] += Ke(a, b);
                G[static_cast<std::size_t>((c(b) - 1) * n + c(a) - 1)] += Ge(a, b);
            }
    }
    std::vector<int> liberi;
    for (const auto& nd : ListaNodi()) {
        // The last of the node's three freedoms: node 2 has 4, 5 and 6 for X, Y and rotation.
        const int b = 3 * nd->iNodo;
        // A held freedom is left out altogether, so that K keeps only the free ones and can be
        // inverted.
        if (nd->Dx != 1) liberi.push_back(b - 2);
        if (nd->Dy != 1) liberi.push_back(b - 1);
        if (nd->r != 1) liberi.push_back(b);
    }
    const int m = static_cast<int>(liberi.size());
    std::vector<double> Kr(static_cast<std::size_t>(m * m)), Gr(static_cast<std::size_t>(m * m));
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) {
            // Picks the rows and columns of the free freedoms. The indices in liberi count from 1,
            // hence the subtractions.
            Kr[static_cast<std::size_t>(j * m + i)] = K[static_cast<std::size_t>((liberi[j] - 1) * n + liberi[i] - 1)];
            Gr[static_cast<std::size_t>(j * m + i)] = G[static_cast<std::size_t>((liberi[j] - 1) * n + liberi[i] - 1)];
        }
    std::vector<int> piv(static_cast<std::size_t>(m));
    int info = 0;
    // Gr goes in as G and comes out as K^-1 G. Kr holds only factors from here on.
    dgesv_(&m, &m, Kr.data(), &m, piv.data(), Gr.data(), &m, &info);
    std::vector<double> wr(static_cast<std::size_t>(m)), wi(static_cast<std::size_t>(m)), lavoro(static_cast<std::size_t>(8 * m));
    const int lw = 8 * m, uno = 1;
    double v = 0;
    // "N" asks for no eigenvectors, so v is never used and merely stands where the two vector
    // arrays would go.
    dgeev_("N", "N", &m, Gr.data(), &m, wr.data(), wi.data(), &v, &uno, &v, &uno, lavoro.data(), &lw, &info, 1, 1);
    double mu = 0;
    // Keeps real eigenvalues only, judged by an imaginary part that is tiny beside the real one.
    // The largest mu belongs to the smallest lambda: of 0.25 and 0.1 it keeps 0.25, which gives a
    // factor of 4 and not 10. Negative values, for loads acting the other way, never pass the
    // starting 0.
    for (int i = 0; i < m; ++i)
        if (std::abs(wi[static_cast<std::size_t>(i)]) < 1e-12 * std::abs(wr[static_cast<std::size_t>(i)]))
            mu = std::max(mu, wr[static_cast<std::size_t>(i)]);
    return 1 / mu;
}

} // namespace

// Each test builds its own window and temporary folder, since the analyses write their result
// files beside the drawing. The options window is modal, so a test hands SolveConOpzioni the steps
// to carry out inside it and learns from the returned flag whether the window appeared.
class BucklingTest : public QObject {
    Q_OBJECT

    static QString ApriPortale(MDIFormMain& w, DialoghiFinti& dialoghi, const QString& cartella) {
        // Opens a copy in the given folder, so the example's own folder gets no result files.
        // Returns an empty string when the copy cannot be opened, which callers must check.
        const QString percorso = QDir(cartella).filePath("Portal.bmk");
        return test::ApriCopia(w, dialoghi, QStringLiteral(BRUMAK_DATA "/../examples/Portal.bmk"), percorso) ? percorso
                                                                                                            : QString();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // The model is shared by the whole program and outlives each window, so it is cleared
        // before the next one is made.
        test::AzzeraModelloFinestra();
    }

    void bucklingThroughTheOptionsWindow() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        QVERIFY(!ApriPortale(w, dialoghi, dir.path()).isEmpty());
        QVERIFY(w.Voce("mnuSolveItem", 1)->isEnabled());
        QVERIFY(w.Voce("mnuSolveItem", 3)->isEnabled());

        // Before any linear static run: the reader says so, nothing else happens.
        bool visto = SolveConOpzioni(w.Voce("mnuSolveItem", 1), [](FrmDrain& f) { f.reject(); });
        // False means that the options window never opened. The reject handed over is there only
        // to close it if it did, since an open modal window would block the test.
        QVERIFY(!visto);
        QVERIFY(msg.Contiene(QStringLiteral("Do Linear Static Analysis first.")));
        QVERIFY(!Stato().ModoRisultati);
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("Portal" + EstensioneTipoAnalisi(1))));
        QApplication::processEvents();
        // The message just checked has to go, because the later checks want an empty record.
        msg.registro.clear();

        // Gives the axial forces that both the dense solution and the buckling analysis start
        // from.
        w.Voce("mnuSolveItem", 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        // The pencil of the dead load's axial forces, solved full here.
        const double atteso = PrimoFattoreDenso(1);
        // Undoes the change of analysis type made by the dense solution, so the menu command
        // starts from the state the static solve left.
        Stato().TipoAnalisi = AnalisiLineareStatica;

        // Cancel: nothing runs, nothing is written.
        visto = SolveConOpzioni(w.Voce("mnuSolveItem", 1),
                                [](FrmDrain& f) { f.findChild<QPushButton*>("cmdCancSolve_3")->click(); });
        // The window did open this time, so the missing results and file come from Cancel and not
        // from a refusal beforehand.
        QVERIFY(visto);
        QVERIFY(!Stato().ModoRisultati);
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("Portal" + EstensioneTipoAnalisi(1))));

        // Solve: dead load, two modes.
        QString caption;
        visto = SolveConOpzioni(w.Voce("mnuSolveItem", 1), [&caption](FrmDrain& f) {
            caption = f.windowTitle();
            auto* combo = f.findChild<QComboBox*>("comboLoads_3");
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->currentIndex(), 0);
            f.findChild<QLineEdit*>("txtModes_3")->setText("2");
            f.findChild<QPushButton*>("cmdSolve_3")->click();
        });
        QVERIFY(visto);
        QCOMPARE(caption, QStringLiteral("Linear Buckling"));
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(Stato().AnalisiFallita, 0);
        QVERIFY(Stato().ModoRisultati);
        QCOMPARE(Stato().TipoAnalisi, int(AnalisiBuckling));
        QCOMPARE(Stato().nModiBuckling, 2);
        // In buckling results the combo lists the modes and not the three load cases, so it has
        // the two entries asked for.
        QCOMPARE(w.ComboResults()->count(), 2);
        const double l1 = Stato().Autovalori(1);

        // The result file of type 1 read back.
        Stato().Autovalori.ReDim(1, 1);
        // The eigenvalues in memory were cut down to a single one just above, so the numbers
        // checked next can only have come from the file.
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false,
                                        QDir(dir.path()).filePath("Portal" + EstensioneTipoAnalisi(1)));
        QCOMPARE(Stato().AnalisiFallita, 0);
        QCOMPARE(Stato().nSoluzioni, 2);
        // The file must return the factor almost unchanged, hence 1e-9. The comparison with the
        // dense solution allows 1e-6, because there two different methods meet.
        QVERIFY(std::abs(Stato().Autovalori(1) - l1) <= 1e-9 * l1);

        // Against the dense solution of the same pencil.
        QVERIFY2(std::abs(l1 - atteso) <= 1e-6 * atteso, qPrintable(QString("%1 vs %2").arg(l1).arg(atteso)));
    }

    void secondOrderThroughTheOptionsWindow() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        QVERIFY(!ApriPortale(w, dialoghi, dir.path()).isEmpty());
        w.Voce("mnuSolveItem", 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        // Freedom 3 x 2 - 2 = 4 is X of node 2, here in case 3, the wind. It is kept now because
        // the second order results take its place.
        const double uLineare = Stato().Spost(3 * 2 - 2, 3);

        const bool visto = SolveConOpzioni(w.Voce("mnuSolveItem", 3), [](FrmDrain& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Second Order Static"));
            auto* combo = f.findChild<QComboBox*>("comboLoads_1");
            combo->setCurrentIndex(0);
            // Setting the index from code does not send activated, so the test sends it to have
            // the choice taken.
            emit combo->activated(0);
            f.findChild<QPushButton*>("cmdSolve_1")->click();
        });
        QVERIFY(visto);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(Stato().iLoadCaseSecondoOrdine, 1);
        QVERIFY(Stato().ModoRisultati);
        QCOMPARE(Stato().TipoAnalisi, int(AnalisiSecondoOrdine));
        QVERIFY(QFileInfo::exists(QDir(dir.path()).filePath("Portal" + EstensioneTipoAnalisi(2))));
        // The wind case with the columns compressed by the dead load: a little more sway.
        const double u = Stato().Spost(3 * 2 - 2, 3);
        // Compression softens the columns, so the sway must grow. The upper limit of 10 % catches
        // a result that is larger for the wrong reason.
        QVERIFY(std::abs(u) > std::abs(uLineare));
        QVERIFY(std::abs(u) < 1.1 * std::abs(uLineare));
    }

    // The portal's sections made so slender that the dead load is past its
    // first buckling load (checked by the dense solution): Second Order
    // Static on that case is refused with the case named, writes no file and
    // gives no results mode.
    void secondOrderPastTheBucklingLoadIsRefused() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        QVERIFY(!ApriPortale(w, dialoghi, dir.path()).isEmpty());
        w.Voce("mnuSolveItem", 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        const double l1 = PrimoFattoreDenso(1);
        // Must hold before the next line divides by it.
        QVERIFY(l1 > 0);
        // The buckling load of a frame follows its bending stiffness closely, so dividing J by 4 x
        // l1 brings the factor to about l1 / (4 x l1) = 0.25. With l1 = 10, J is divided by 40.
        // The axial forces are still those of the static solve.
        for (const auto& p : ListaProperties()) p->Jota /= 4 * l1;
        // Done after the change of J and before the second dense solution, so that the elements
        // start again from the new sections.
        ListaElementi().InizializzaElementi();
        const double ridotto = PrimoFattoreDenso(1);
        // Checks the premise of the test: well below 1 the load is clearly past buckling. The
        // limit of 0.5 leaves room, as the areas were not reduced along with J.
        QVERIFY2(ridotto > 0 && ridotto < 0.5, qPrintable(QString::number(ridotto)));
        Stato().TipoAnalisi = AnalisiLineareStatica;

        const bool visto = SolveConOpzioni(w.Voce("mnuSolveItem", 3), [](FrmDrain& f) {
            auto* combo = f.findChild<QComboBox*>("comboLoads_1");
            combo->setCurrentIndex(0);
            emit combo->activated(0);
            f.findChild<QPushButton*>("cmdSolve_1")->click();
        });
        QVERIFY(visto);
        QCOMPARE(Stato().iLoadCaseSecondoOrdine, 1);
        QCOMPARE(msg.Testi(), QStringList{TestoOltreCaricoCritico(1)});
        // The message alone is not enough: the failure flag, the missing results mode and the
        // missing file together show that no half-made result is left behind.
        QVERIFY(Stato().AnalisiFallita != 0);
        QVERIFY(!Stato().ModoRisultati);
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("Portal" + EstensioneTipoAnalisi(2))));
    }

    // tests/fixtures/shell/colonna.bmk, a cantilever column compressed to
    // 0.3 of its buckling load (its own mass at the top), solved, then its
    // base rotation freed and its top held vertically: a mechanism. Second Order Static, Linear Buckling
    // and Natural Frequency with its P-delta on that case each say that the
    // stiffness is singular, write no file and give no results mode.
    void aMechanismIsCalledSingularByEveryAnalysis() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        QVERIFY(test::ApriCopia(w, dialoghi, test::Fixture("shell/colonna.bmk"),
                                QDir(dir.path()).filePath("colonna.bmk")));
        w.Voce("mnuSolveItem", 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        // Changed after the solve, so the axial force stays while the supports no longer hold.
        // With the base free to turn and the top held only vertically, the column can swing
        // sideways without resistance.
        ListaNodi()(1)->r = 0;
        ListaNodi()(2)->Dy = 1;
        Stato().TipoAnalisi = AnalisiLineareStatica;

        // One row per analysis: its place in the Solve menu, the type that gives the extension of
        // its result file, the window title expected, and the steps to take in the window.
        struct Voce {
            int indice, tipo;
            const char* titolo;
            std::function<void(FrmDrain&)> azione;
        };
        const Voce voci[] = {
            {3, AnalisiSecondoOrdine, "Second Order Static",
             [](FrmDrain& f) {
                 auto* combo = f.findChild<QComboBox*>("comboLoads_1");
                 combo->setCurrentIndex(0);
                 emit combo->activated(0);
                 f.findChild<QPushButton*>("cmdSolve_1")->click();
             }},
            {1, AnalisiBuckling, "Linear Buckling",
             [](FrmDrain& f) {
                 f.findChild<QLineEdit*>("txtModes_3")->setText("1");
                 f.findChild<QPushButton*>("cmdSolve_3")->click();
             }},
            {5, AnalisiFrequenze, "Natural Frequency",
             [](FrmDrain& f) {
                 auto* p = f.findChild<QCheckBox*>("chkPDelta_3");
                 // Clicks only when the box is clear, so it ends ticked whatever state the window
                 // opened in.
                 if (!p->isChecked()) p->click();
                 auto* combo = f.findChild<QComboBox*>("comboLoads_3");
                 // The load case can be chosen only with P-delta on, so this also shows that the
                 // tick was taken.
                 QVERIFY(combo->isVisible());
                 combo->setCurrentIndex(0);
                 emit combo->activated(0);
                 f.findChild<QLineEdit*>("txtModes_3")->setText("1");
                 f.findChild<QPushButton*>("cmdSolve_3")->click();
             }},
        };
        for (const Voce& v : voci) {
            // Each analysis is judged by its own message, so the one before must not remain in the
            // record.
            msg.registro.clear();
            QString titolo;
            const bool visto = SolveConOpzioni(w.Voce("mnuSolveItem", v.indice), [&](FrmDrain& f) {
                // Read inside the callback, while the window is open.
                titolo = f.windowTitle();
                v.azione(f);
            });
            QVERIFY(visto);
            QCOMPARE(titolo, QString::fromLatin1(v.titolo));
            // Exactly one message is allowed, the same for all three. The text shown on failure
            // names the analysis, since the loop hides which row was running.
            QVERIFY2(msg.Testi() == QStringList{QString::fromLatin1(MsgMatriceSingolare)},
                     qPrintable(QString::fromLatin1(v.titolo) + ": " + msg.Testi().join(" | ")));
            QVERIFY(Stato().AnalisiFallita != 0);
            QVERIFY(!Stato().ModoRisultati);
            QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("colonna" + EstensioneTipoAnalisi(v.tipo))));
        }
        // The choices made in the window are kept although the analysis failed, which also proves
        // that the frequency run really had P-delta on for case 1.
        QCOMPARE(Stato().PDeltaFrequenze, 1);
        QCOMPARE(Stato().iLoadCasePDeltaFrequenze, 1);
    }
};

QTEST_MAIN(BucklingTest)
#include "buckling_qtest.moc"
