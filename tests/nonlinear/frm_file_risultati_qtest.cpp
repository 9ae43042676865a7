// The result-files window: deleting a selection, opening a result file into
// results mode, an echo copy into the listing viewer, a failed read, and
// Open with nothing selected.
#include "solver/ModelloAnalisi.h"
#include "FileProvaQt.h"

#include "common/Cartelle.h"
#include "common/Shell.h"
#include "model/FinestreModello.h"
#include "nonlinear/FrmDrain.h"
#include "nonlinear/FrmFileRisultati.h"
#include "results/FileRisultati.h"
#include "results/FrmEcho.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace brumak;
using brumak::test::Scrivi;

namespace {

// Drives the result-files window through its buttons, ticks and list as a user would, then checks
// the files on disk, the model state and the calls the window made to its surroundings. Two small
// recording classes take the place of the main windows and the toolbar; init installs them before
// each test and cleanup removes them. The model state and FrmDrain::ApriRisultati are shared by
// the whole program, so both are reset between tests.
struct Modello : test::ModelloAnalisi {
    // Google Test leaves TestBody pure virtual; the empty body lets this fixture be used as a
    // plain member under Qt Test.
    void TestBody() override {}
    using ModelloAnalisi::Azzera;
    using ModelloAnalisi::Carico;
    using ModelloAnalisi::Elemento_;
    using ModelloAnalisi::Nodo;
    using ModelloAnalisi::Risolvi;
    using ModelloAnalisi::Sezione;
};

// Keeps the calls in order, so a test can tell results switched on, switched off, and not touched
// at all.
struct FinestreRegistrate : InterfacciaFinestreModello {
    QList<bool> abilita;
    void AbilitaRisultati(bool a) override { abilita.append(a); }
};

// Button values are keyed "toolbar/button"; one that was not set reads as 0, that is, released.
struct ShellPulsanti : InterfacciaShell {
    QHash<QString, int> valori;
    int ValorePulsante(const QString& t, const QString& k) const override { return valori.value(t + "/" + k, 0); }
    void ImpostaPulsante(const QString& t, const QString& k, int v) override { valori[t + "/" + k] = v; }
};

// Lookup is by object name and gives null when there is none, so the tests depend on the names set
// in the window.
QPushButton* Tasto(QWidget& w, const char* nome) { return w.findChild<QPushButton*>(QString::fromLatin1(nome)); }

// The window opens the viewer without handing it back, so it is searched for among the visible
// top-level widgets; null means that none opened.
FrmEcho* EchoAperto() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<FrmEcho*>(w); e && e->isVisible()) return e;
    return nullptr;
}

} // namespace

class FrmFileRisultatiTest : public QObject {
    Q_OBJECT

    Modello m;
    FinestreRegistrate finestre;
    ShellPulsanti shell;
    // Qt Test runs all slots on one object, so these are created in init and deleted in cleanup to
    // give each test a fresh set.
    test::MessaggiRegistrati* msg = nullptr;
    QTemporaryDir* dir = nullptr;
    // Path of the model without extension; tests append endings such as ".lsa" or "-ech.lsa".
    QString modello;

private slots:
    void init() {
        m.Azzera();
        finestre.abilita.clear();
        shell.valori.clear();
        InstallaFinestreModello(&finestre);
        InstallaShell(&shell);
        msg = new test::MessaggiRegistrati;
        dir = new QTemporaryDir;
        modello = dir->filePath(QStringLiteral("Mensola"));
    }
    void cleanup() {
        // topLevelWidgets returns a copy of the list, so deleting a viewer does not disturb the
        // loop. A viewer left open would be found by EchoAperto in a later test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmEcho*>(w)) delete w;
        delete dir;
        delete msg;
        m.Azzera();
        InstallaShell(nullptr);
        InstallaFinestreModello(nullptr);
        FrmDrain::ApriRisultati = 0;
    }

    void deletingLinesOneAndThreeLeavesTheSecond() {
        for (const char* n : {".lsa", "-ech.lsa", "-eng.lsa"}) Scrivi(modello + n, QByteArray("file ") + n);
        FrmFileRisultati f(1, modello);
        QVERIFY(!Tasto(f, "cmdOpen")->isEnabled());
        QVERIFY(Tasto(f, "cmdDelete")->isEnabled());
        QListWidget* l = f.ListaCorrente();
        QCOMPARE(l->objectName(), QStringLiteral("lstFilesTmp_1"));
        for (int k = 0; k < 3; ++k) QVERIFY(f.findChild<QCheckBox*>(QStringLiteral("chkTipoSolve_%1").arg(k))->isChecked());
        QCOMPARE(l->count(), 3);
        l->item(0)->setSelected(true);
        // Rows 0 and 2 together: once row 0 is gone, the old row 2 is row 1. Deleting by stale row
        // numbers would hit the wrong file or miss one.
        l->item(2)->setSelected(true);
        Tasto(f, "cmdDelete")->click();
        QVERIFY(!QFile::exists(modello + ".lsa"));
        QVERIFY(QFile::exists(modello + "-ech.lsa"));
        QVERIFY(!QFile::exists(modello + "-eng.lsa"));
        QCOMPARE(l->count(), 1);
        QCOMPARE(l->item(0)->text(), modello + "-ech.lsa   [LINEAR STATIC]");
        // The list shows path and analysis kind, Percorsi the bare paths; both must shrink
        // together, or a line would open another line's file.
        QCOMPARE(f.Gestione().Percorsi(), QStringList{modello + "-ech.lsa"});
        QVERIFY(msg->registro.empty());
        // Double-clicking the remaining line opens its own file, in the listing viewer.
        emit l->itemDoubleClicked(l->item(0));
        FrmEcho* e = EchoAperto();
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), QStringLiteral("Echo File Drain"));
        QVERIFY(e->Testo().contains(QStringLiteral("file -ech.lsa")));
    }

    void openingAResultFileEntersResultsMode() {
        const double E = 210e9, A = 53.8e-4, J = 8356e-8, P = 5e3, L = 2;
        m.Sezione(1, E, A, J);
        m.Nodo(0, 0, 1, 1, 1);
        auto punta = m.Nodo(L, 0);
        m.Elemento_(1, 2);
        m.Carico(punta, 1, 0, -P, 0);
        m.Risolvi();
        QCOMPARE(Stato().AnalisiFallita, 0);
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false, modello + ".lsa");
        // Clears the solved displacements, so the deflection checked at the end can only come from
        // the file.
        for (int i = 1; i <= Stato().nGdl; ++i) Stato().Spost(i, 1) = 0;
        Stato().TipoAnalisi = 0;

        FrmFileRisultati f(-1, modello);
        // Shown first, because isVisible would be false for a window never shown and the closing
        // check would prove nothing.
        f.show();
        QListWidget* l = f.ListaCorrente();
        QCOMPARE(l->objectName(), QStringLiteral("lstFilesTmp_0"));
        QCOMPARE(l->count(), 1);
        l->setCurrentRow(0);
        Tasto(f, "cmdOpen")->click();
        QCOMPARE(Stato().TipoAnalisi, AnalisiLineareStatica);
        QCOMPARE(finestre.abilita, QList<bool>{true});
        QVERIFY(!f.isVisible());
        // Tip deflection P L^3 / 3EI, to the file's precision.
        double massimo = 0;
        // The largest value is the deflection, not the tip rotation: P L^2 / 2EI is 1.5 / L times
        // the deflection, 0.75 of it for L = 2. A length under 1.5 would reverse this.
        for (int i = 1; i <= Stato().nGdl; ++i) massimo = std::max(massimo, std::abs(Stato().Spost(i, 1)));
        const double atteso = P * L * L * L / (3 * E * J);
        QVERIFY2(std::abs(massimo - atteso) <= 1e-5 * atteso, qPrintable(QString::number(massimo)));
    }

    void aFileThatCannotBeReadLeavesResultsMode() {
        Scrivi(modello + ".nfa", "not a result file\r\n");
        FrmFileRisultati f(-1, modello);
        f.show();
        f.ListaCorrente()->setCurrentRow(0);
        Tasto(f, "cmdOpen")->click();
        // A failed read sets AnalisiFallita, switches results off with one call, and still closes
        // the window.
        QVERIFY(Stato().AnalisiFallita != 0);
        QCOMPARE(finestre.abilita, QList<bool>{false});
        QVERIFY(!f.isVisible());
    }

    void openWithoutASelectionSaysSoAndStays() {
        Scrivi(modello + ".lsa", "x");
        FrmFileRisultati f(-1, modello);
        f.show();
        Tasto(f, "cmdOpen")->click();
        QCOMPARE(msg->Testi(), QStringList{QStringLiteral("File not selected")});
        QVERIFY(f.isVisible());
        // Neither on nor off was requested: without a selection the results mode is left alone.
        QVERIFY(finestre.abilita.isEmpty());
    }

    void ticksAddCopiesAndCancelReleasesResults() {
        Scrivi(modello + ".lsa", "x");
        Scrivi(modello + "-ech.poa", "x");
        // Sets up a pending request for results with the toolbar button pressed, so the zeros
        // checked after Cancel are real changes and not defaults.
        FrmDrain::ApriRisultati = -1;
        shell.valori[QStringLiteral("ToolbarUp/Results")] = 1;
        FrmFileRisultati f(-1, modello);
        f.show();
        QCOMPARE(f.ListaCorrente()->count(), 1);
        // The echo file was on disk from the start but unlisted; the tick alone refreshes the
        // list, with no further click.
        f.findChild<QCheckBox*>(QStringLiteral("chkTipoSolve_1"))->setChecked(true);
        QCOMPARE(f.ListaCorrente()->count(), 2);
        QCOMPARE(f.ListaCorrente()->item(1)->text(), modello + "-ech.poa   [PUSHOVER]");
        Tasto(f, "cmdCloseResults")->click();
        QCOMPARE(FrmDrain::ApriRisultati, 0);
        QCOMPARE(shell.valori.value(QStringLiteral("ToolbarUp/Results")), 0);
        QVERIFY(!f.isVisible());
    }
};

// Supplies a main that creates the application object before the tests run; widgets cannot be
// built without one.
QTEST_MAIN(FrmFileRisultatiTest)
#include "frm_file_risultati_qtest.moc"
