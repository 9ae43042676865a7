// Summary > Information through the main window: the model's title and
// comments edited, a double quote refused, Cancel, and the texts saved with
// the model and read back when it is opened again.
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "common/Cartelle.h"
#include "common/DialoghiFile.h"
#include "common/FigliPerTipo.h"
#include "common/Unita.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "shell/FrmInformation.h"
#include "shell/MDIFormMain.h"

#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>

using namespace brumak;

namespace {

using test::DialoghiFinti;

} // namespace

// Runs one long scenario on a temporary copy of a fixture model, in which each stage starts from
// what the stage before it left in the shared Stato() and in the file on disk. Apri triggers the
// menu action and returns the one FrmInformation it finds under the main window, so a stage has to
// close its window before the next can open another. The path is queued in dialoghi before each
// FileOpen, and messages are caught by a recorder that has to be empty at the end.
class SommarioTest : public QObject {
    Q_OBJECT

    static FrmInformation* Apri(MDIFormMain& w) {
        QAction* voce = w.Voce("mnuSummaryItem", 0);
        if (!voce || !voce->isEnabled()) return nullptr;
        voce->trigger();
        // Exactly one window is accepted. None, or a second one beside a window left open earlier,
        // gives null and fails the caller's QVERIFY.
        const auto finestre = Figli<FrmInformation>(w);
        return finestre.size() == 1 ? finestre.front() : nullptr;
    }

private slots:
    // Qt's test mode redirects the standard paths, so the run does not touch the user's own
    // settings and data folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        test::AzzeraModelloFinestra();
    }

    void editSaveAndReopen() {
        QTemporaryDir dir;
        const QString percorso = QDir(dir.path()).filePath("mensola.bmk");
        // The copy matters because FileSave below writes back to the path the model was opened
        // from.
        QVERIFY(QFile::copy(test::Fixture("shell/mensola.bmk"), percorso));
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        dialoghi.risposte.push_back(percorso);
        w.FileOpen();

        // QPointer turns null when the window is destroyed, which is what the !f checks below rely
        // on.
        QPointer<FrmInformation> f = Apri(w);
        QVERIFY(f);
        QVERIFY(f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("Information"));
        QCOMPARE(f->lblFileName->text(), QStringLiteral("mensola"));
        QCOMPARE(f->txtTitolo->text(), QStringLiteral("Cantilever"));
        QCOMPARE(f->txtCommenti->toPlainText(), QStringLiteral("2 m, fixed at node 1"));

        // A double quote is refused: the message, the window stays, the summary as before.
        {
            // This recorder lives only in the inner block, so the expected refusal stays out of
            // the outer one, whose list must be empty at the end.
            test::MessaggiRegistrati msg;
            f->txtTitolo->setText(QStringLiteral("Cantilever 2\" long"));
            f->Command1(0);
            QCOMPARE(msg.Testi(), QStringList{QStringLiteral("Errore: carattere \" non ammesso")});
            QVERIFY(f && f->isVisible());
            QCOMPARE(Stato().Sommario, (Collezione<QString>{"Cantilever", "2 m, fixed at node 1"}));
        }
        test::MessaggiRegistrati msg;
        f->txtTitolo->setText(QStringLiteral("Cantilever beam"));
        f->txtCommenti->setPlainText(QStringLiteral("Checked by hand.\nLoads: tip and uniform."));
        f->Command1(0);
        // No event loop runs here, so the deferred deletion is delivered by hand. Without it f
        // would still point to the closed window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f);
        QCOMPARE(Stato().Sommario.Count(), 2);
        QCOMPARE(Stato().Sommario(1), QStringLiteral("Cantilever beam"));

        // Cancel leaves it.
        f = Apri(w);
        QVERIFY(f);
        QCOMPARE(f->txtTitolo->text(), QStringLiteral("Cantilever beam"));
        f->txtTitolo->setText(QStringLiteral("Something else"));
        f->Command1(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f);
        QCOMPARE(Stato().Sommario(1), QStringLiteral("Cantilever beam"));

        // Saved with the model, and back when it is opened again.
        w.FileSave();
        const QByteArray scritto = [&] {
            QFile file(percorso);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(scritto.contains("\"Cantilever beam\",\"Checked by hand."));
        // Emptied in memory, so the texts compared below can only have come from the file.
        Stato().Sommario = Collezione<QString>{};
        dialoghi.risposte.push_back(percorso);
        w.FileOpen();
        QCOMPARE(Stato().NomeModello, QStringLiteral("mensola"));
        QCOMPARE(Stato().Sommario(1), QStringLiteral("Cantilever beam"));
        // The comments were typed with a bare \n and come back with \r\n; the box then shows \n
        // again.
        QCOMPARE(Stato().Sommario(2), QStringLiteral("Checked by hand.\r\nLoads: tip and uniform."));
        f = Apri(w);
        QVERIFY(f);
        QCOMPARE(f->txtTitolo->text(), QStringLiteral("Cantilever beam"));
        QCOMPARE(f->txtCommenti->toPlainText(), QStringLiteral("Checked by hand.\nLoads: tip and uniform."));
        f->Command1(1);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }
};

QTEST_MAIN(SommarioTest)
#include "sommario_qtest.moc"
