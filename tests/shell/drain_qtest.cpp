// The Drain Solver menu through the main window: the model checks first, the
// options window as the tool window of each analysis, and a linear static
// run against a launcher script in the solver folder of a temporary data
// folder, cancelled in the real wait box and then accepted.
#include "common/DialoghiFile.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "nonlinear/FrmDrain.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmInfor.h"
#include "shell/MDIFormMain.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "Fixtures.h"
#include "CartellaSolutore.h"
#include "DialoghiFinti.h"
#include "MessaggiRegistrati.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <deque>

using namespace brumak;

namespace {

using test::DialoghiFinti;

using test::CartellaSolutore;
using test::Scrivi;

// The three-element frame of the user-output fixture in place of the loaded
// model: beams 1-2, 2-3 (property 1), truss 1-3 (property 2), node 1 fixed,
// three load cases.
void TelaioDelFixture() {
    // The lists are global and still hold the portal opened from the file; without clearing them
    // the nodes and elements below would be added to it. The properties need their own call.
    AzzeraCollezioniModello();
    ListaProperties().Clear();
    auto& s = Stato();
    for (int k = 1; k <= 2; ++k) {
        auto p = std::make_shared<Property>();
        p->iProp = k;
        p->E = 2.1e11;
        p->Area = k == 1 ? 1e-2 : 2e-3;
        p->Jota = 1e-4;
        p->tipo = k == 2 ? 1 : 0;
        p->Altezze.Add(0.15f); // a section 0.3 m high
        p->Altezze.Add(-0.15f);
        ListaProperties().Add(p, QString::number(k));
    }
    const double xy[3][2] = {{0, 0}, {0, 3}, {4, 3}};
    for (int k = 1; k <= 3; ++k) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = k;
        n->x = xy[k - 1][0];
        n->y = xy[k - 1][1];
        if (k == 1) n->Dx = n->Dy = n->r = 1;
        ListaNodi().Add(n);
    }
    // Each row is start node, end node, property. The truss is element 2, the diagonal 1-3, so the
    // beams are elements 1 and 3.
    const int estremi[3][3] = {{1, 2, 1}, {1, 3, 2}, {2, 3, 1}};
    for (int k = 1; k <= 3; ++k) {
        auto e = std::make_shared<Elemento>();
        e->iElemento = k;
        e->iStart = estremi[k - 1][0];
        e->iEnd = estremi[k - 1][1];
        e->iProperty = estremi[k - 1][2];
        ListaElementi().Add(e);
    }
    s.nLoadCases = 3;
    // The names are indexed by load case number, from 1 to 3, so the array is sized before the
    // loop writes to it; entry 0 gets no name here.
    s.NomiLoadCases.ReDim(0, 3);
    for (int k = 1; k <= 3; ++k) s.NomiLoadCases(k) = QStringLiteral("Case %1").arg(k);
    s.AccLoadCases.ReDim(1, 3, 1, 2);
    // The nodes and elements are brought to three load cases before the next statement writes a
    // load into case 2.
    ListaNodi().AggiornaLoadCases(3);
    ListaElementi().AggiornaLoadCases(3);
    // The only load set here is in case 2, the one the static run selects in the combo box.
    ListaNodi().Item(2)->Carico(2).Fx = 1000;
}

} // namespace

class DrainTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Declared before the window, so the dialogs are destroyed after it; cleanup keeps the same
    // order.
    std::unique_ptr<DialoghiFinti> dialoghi;
    std::unique_ptr<MDIFormMain> w;

    void ApriPortale() {
        dialoghi = std::make_unique<DialoghiFinti>();
        w = std::make_unique<MDIFormMain>();
        test::AvviaFinestra(*w);
        // Works on a copy in the temporary folder, so the example stays untouched and the files of
        // a run, such as Portal.lsa, are looked for beside the copy.
        QVERIFY(test::ApriCopia(*w, *dialoghi, QStringLiteral(BRUMAK_DATA "/../examples/Portal.bmk"),
                                QDir(dir.path()).filePath("Portal.bmk")));
    }
    // Null both when there is no tool window and when the current one is of another class, so it
    // also serves to check that no options window is open.
    static FrmDrain* Opzioni() { return qobject_cast<FrmDrain*>(FormStrumenti()); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test, so a launcher rewritten by one test is back to the plain script that
    // exits with 0 for the next.
    void init() {
        test::AzzeraModelloFinestra();
        QDir().mkpath(CartellaSolutore());
        Scrivi(CartellaSolutore() + "D2DX.EXE", "");
        Scrivi(CartellaSolutore() + "D2DX.BAT", "#!/bin/sh\nexit 0\n", true);
    }
    void cleanup() {
        // The tool window is dismissed while the main window still exists; then the main window
        // goes, and last the dialogs it was given.
        MostraFinestraInPrimoPiano(nullptr);
        w.reset();
        dialoghi.reset();
        QDir(CartellaSolutore()).removeRecursively();
    }

    void itemsOpenTheOptionsWindowOfTheirAnalysis() {
        ApriPortale();
        test::MessaggiRegistrati msg;
        // Menu index and expected analysis type are unrelated numbers: item 1 gives type 8, item 7
        // gives type 5. The windows are not closed between cases, so each item must also take over
        // from the window of the previous one.
        const struct {
            int voce, tipo;
        } casi[] = {{0, 0}, {1, 8}, {2, 7}, {7, 5}, {8, 6}};
        for (const auto& c : casi) {
            QVERIFY(w->Voce("mnuDrainItem", c.voce)->isEnabled());
            w->Voce("mnuDrainItem", c.voce)->trigger();
            FrmDrain* f = Opzioni();
            QVERIFY2(f, qPrintable(QString::number(c.voce)));
            QCOMPARE(f->Ruolo(), RuoloFrmDrain::Drain);
            QVERIFY(f->isVisible());
            QVERIFY(f->windowFlags() & Qt::Tool);
            QCOMPARE(Stato().TipoAnalisi, c.tipo);
            QCOMPARE(Stato().SolutoreInterno, 0);
            QCOMPARE(Stato().AnalisiFallita, -1);
            QCOMPARE(FrmDrain::ApriRisultati, 0);
        }
        // The register must be empty at this point, because the check further down compares its
        // whole content with a single message.
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));

        // Every node fixed: refused before any window opens.
        MostraFinestraInPrimoPiano(nullptr);
        for (const auto& n : ListaNodi()) n->Dx = n->Dy = n->r = 1;
        w->Voce("mnuDrainItem", 0)->trigger();
        QCOMPARE(msg.Testi(), QStringList{QStringLiteral(
                                  "At least one degree of freedom must be free in Drain Solver.\r\nSolution aborted.")});
        QVERIFY(!Opzioni());
    }

    void linearStaticRunCancelledThenAccepted() {
        ApriPortale();
        TelaioDelFixture();
        test::MessaggiRegistrati msg;
        const QString lsa = QDir(dir.path()).filePath("Portal.lsa");
        Scrivi(lsa, "older result");
        w->Voce("mnuDrainItem", 0)->trigger();
        // Both runs use this same window. It must survive the cancelled run and be deleted after
        // the accepted one, and the QPointer shows either outcome.
        QPointer<FrmDrain> f = Opzioni();
        QVERIFY2(f, qPrintable(msg.Testi().join('|')));
        auto* combo = f->findChild<QComboBox*>("comboLoads_0");
        QVERIFY(combo);
        combo->setCurrentIndex(1);
        // Changing the index in code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand. Index 1 is the second entry, load case 2.
        emit combo->activated(1);

        // A slow solver; Cancel in the wait box.
        Scrivi(CartellaSolutore() + "D2DX.BAT", "#!/bin/sh\nsleep 30\n", true);
        bool box = false;
        // Armed before the click, which blocks while the modal wait box is open; the timer fires
        // inside the box's own event loop. At 300 ms the script, which sleeps 30 s, is still
        // running. If another window or none is modal, the flag stays false and the check after
        // the click fails.
        QTimer::singleShot(300, [&box] {
            auto* b = qobject_cast<FrmInfor*>(QApplication::activeModalWidget());
            if (!b || b->tipo() != FrmInfor::AttesaSolutore) return;
            box = true;
            b->cmdCancelPulsanti[2]->click();
        });
        f->findChild<QPushButton*>("cmdSolve_0")->click();
        QVERIFY(box);
        QVERIFY2(f, qPrintable(msg.Testi().join('|')));
        QVERIFY(f->isVisible());
        QCOMPARE(Opzioni(), f.data());
        // A cancelled run leaves no trace: no results mode, the flag still at -1, no echo file and
        // no message, so the same window can solve again.
        QVERIFY(!Stato().ModoRisultati);
        QCOMPARE(Stato().AnalisiFallita, -1);
        QVERIFY(!QFile::exists(QDir(dir.path()).filePath("Portal-ech.lsa")));
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));

        // A solver that accepts the input and leaves the results: the box
        // closes by itself.
        const QByteArray usr = QFile::encodeName(test::Fixture(QStringLiteral("drain/statica.usr")));
        // The script stands in for a solver: after 0.3 s it writes an echo file reporting no
        // errors, a short .slo file and a copy of the fixture as Portal.usr. The single quotes
        // keep a path with spaces in one piece, and the doubled backslashes leave \r\n for printf
        // to expand.
        Scrivi(CartellaSolutore() + "D2DX.BAT",
               "#!/bin/sh\nsleep 0.3\nprintf ' No data errors found\\r\\n' > PORTAL.ECH\necho e > Portal.slo\ncp '" + usr +
                   "' Portal.usr\n",
               true);
        f->findChild<QPushButton*>("cmdSolve_0")->click();
        QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));
        // The window may be deleted only after the click has returned, so the check is repeated
        // while events are processed until the pointer is null.
        QTRY_VERIFY(!f);
        QVERIFY(!Opzioni());
        QVERIFY(Stato().ModoRisultati);
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Results"), 1);
        // Combo index 1 chosen before the first run has become load case 2, so the choice also
        // outlived the cancellation.
        QCOMPARE(Stato().iLoadCase, 2);
        // The script computes nothing, so this displacement can only come from the copied fixture,
        // which shows that the results were really read.
        QCOMPARE(Stato().Spost(4, 2), 0.015);
        QVERIFY(QFile::exists(QDir(dir.path()).filePath("Portal-ech.lsa")));
        QFile risultato(lsa);
        QVERIFY(risultato.open(QIODevice::ReadOnly));
        // The text written before the first run must be gone, which shows that the accepted run
        // replaced the old file.
        QVERIFY(risultato.readAll() != "older result");
    }
};

QTEST_MAIN(DrainTest)
#include "drain_qtest.moc"
