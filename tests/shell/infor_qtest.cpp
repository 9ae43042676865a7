// The multipurpose dialog's choice roles and the solver's wait box: the load
// case to copy from, the pushover lateral pattern with its load case, and the
// wait box over a running process (closed by its end or by Cancel only).
#include "common/Unita.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "nonlinear/AttesaSolutore.h"
#include "shell/FrmInfor.h"
#include "shell/InforLogica.h"
#include "shell/MDIFormMain.h"

#include "MessaggiRegistrati.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

using namespace brumak;

namespace {
// A process that runs for that many seconds.
bool Avvia(QProcess& p, const char* secondi) {
    p.start(QStringLiteral("/bin/sleep"), {QString::fromLatin1(secondi)});
    return p.waitForStarted(5000);
}
} // namespace

class InforTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        test::AzzeraModelloProva({.disegno = false});
    }

    void loadCaseToCopyFrom() {
        test::MessaggiRegistrati msg;
        int iLoadCopy = 3;
        FrmInfor c(FrmInfor::CopiaLoadCase);
        c.iLoadCopy = &iLoadCopy;
        QCOMPARE(c.Label5->text(), QStringLiteral("Number of load case to copy from"));
        c.show();
        // Not a whole number in 16 bits: refused, the dialog stays, the value stays.
        for (const char* t : {"abc", "", "2.5", "40000"}) {
            c.txtiLoadCopy->setText(QString::fromLatin1(t));
            c.cbOK(4);
            QVERIFY2(c.isVisible(), t);
        }
        QCOMPARE(msg.Conta(MessaggioNumeroLoadCase()), 4);
        QCOMPARE(iLoadCopy, 3);
        // Any whole number is handed back unchanged, even one no case has.
        c.txtiLoadCopy->setText(QStringLiteral(" 12 "));
        c.cbOK(4);
        QCOMPARE(iLoadCopy, 12);
        QVERIFY(!c.isVisible());

        // The close box counts as Cancel.
        FrmInfor d(FrmInfor::CopiaLoadCase);
        d.iLoadCopy = &iLoadCopy;
        d.show();
        d.close();
        QCOMPARE(iLoadCopy, 0);
    }

    void pushoverPatternAndItsLoadCase() {
        test::MessaggiRegistrati msg;
        auto& s = Stato();
        QCOMPARE(s.nLoadCases, 1);
        {
            FrmInfor d(FrmInfor::PushOver);
            QCOMPARE(d.windowTitle(), QStringLiteral("Pushover lateral forces"));
            QCOMPARE(s.DistribuzionePushOver, 1);
            QVERIFY(d.optPush[0]->isChecked());
            QCOMPARE(d.optPush[1]->text(), QStringLiteral("PushOver-Modal"));
            d.show();
            d.optPush[1]->setChecked(true);
            QCOMPARE(s.DistribuzionePushOver, 2);
            d.cbOK(3);
            QVERIFY(!d.isVisible());
        }
        // Appended: the second case, named after the pattern, empty on every node.
        QCOMPARE(s.nLoadCases, 2);
        QCOMPARE(s.NomiLoadCases(2), QStringLiteral("PushOver-Modal"));
        QCOMPARE(s.LoadCasesPushOver(2), 2);
        QVERIFY(msg.Testi().isEmpty());

        // The same pattern again: the question; No keeps the dialog open, Yes reuses case 2.
        s.LoadCasesPushOver(2) = 0;
        FrmInfor d(FrmInfor::PushOver);
        QVERIFY(d.optPush[1]->isChecked());
        d.show();
        msg.Rispondi(vbNo);
        d.cbOK(3);
        QVERIFY(d.isVisible());
        QCOMPARE(msg.Testi(), QStringList{"Load case 'PushOver-Modal' already exists!\r\nReplace it?"});
        QCOMPARE(s.LoadCasesPushOver(2), 0);
        QCOMPARE(s.nLoadCases, 2);
        msg.Rispondi(vbYes);
        d.cbOK(3);
        QVERIFY(!d.isVisible());
        QCOMPARE(s.LoadCasesPushOver(2), 2);
        QCOMPARE(s.nLoadCases, 2);

        FrmInfor e(FrmInfor::PushOver);
        e.show();
        e.cmdCancel(3);
        QCOMPARE(s.DistribuzionePushOver, 0);
        QCOMPARE(PushOverLoadDid(1), QStringLiteral("PushOver-Uniform"));
        QCOMPARE(PushOverLoadDid(3), QString());
        QVERIFY(msg.Contiene(QStringLiteral("Errore in Function PushOverLoadDid")));
    }

    void waitBoxClosesWhenTheProcessEnds() {
        QCOMPARE(FrmInfor::TempoTrascorso(0), QStringLiteral("Elapsed time: 0:00"));
        QCOMPARE(FrmInfor::TempoTrascorso(65), QStringLiteral("Elapsed time: 1:05"));
        MDIFormMain w;  // installs the box as the run sequence's wait
        QProcess p;
        QVERIFY(Avvia(p, "0.5"));
        bool visto = false;
        QTimer::singleShot(100, [&visto] {
            auto* b = qobject_cast<FrmInfor*>(QApplication::activeModalWidget());
            if (!b || b->tipo() != FrmInfor::AttesaSolutore) return;
            visto = b->windowTitle() == QStringLiteral("Drain solver") && b->barAttesa->maximum() == 0 &&
                    b->lblDrain[0]->isVisible() && !b->lblDrain[1]->isVisible() &&
                    b->lblTempo->text().startsWith(QStringLiteral("Elapsed time: 0:0"));
            // Neither the close box nor Esc ends the wait.
            b->close();
            QTest::keyClick(b, Qt::Key_Escape);
            visto = visto && b->isVisible();
        });
        QVERIFY(AttendiSolutore(p));
        QVERIFY(visto);
        QCOMPARE(p.state(), QProcess::NotRunning);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);

        // A process already ended: no box.
        QVERIFY(AttendiSolutore(p));
    }

    void cancelKillsTheProcess() {
        QProcess p;
        QVERIFY(Avvia(p, "30"));
        QTimer::singleShot(100, [] {
            if (auto* b = qobject_cast<FrmInfor*>(QApplication::activeModalWidget())) b->cmdCancelPulsanti[2]->click();
        });
        QElapsedTimer t;
        t.start();
        QVERIFY(!FrmInfor::AttendiProcesso(p));
        QVERIFY(t.elapsed() < 10000);
        QCOMPARE(p.state(), QProcess::NotRunning);
    }
};

QTEST_MAIN(InforTest)
#include "infor_qtest.moc"
