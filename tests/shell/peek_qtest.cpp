// "Peek" from the main window on the portal example after Linear Static: the
// button opens the query window, picks on the drawing and changes of result
// set refresh it, tab changes set the picking mode, closing leaves both
// pickings on, and leaving results mode closes it.

#include "common/Shell.h"
#include "common/Unita.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "results/FrmPeek.h"
#include "results/Peek.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace brumak;
using test::DialoghiFinti;

class PeekTest : public QObject {
    Q_OBJECT

    FrmPlotta* p_ = nullptr;

    // A click on the drawing at model point (x, y).
    void Clic(double x, double y) {
        const QPoint px = p_->InPixel(x, y).toPoint();
        QTest::mouseClick(p_, Qt::LeftButton, {}, px);
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        test::AzzeraModelloFinestra();
    }

    void peekFollowsPicksAndResultSets() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        const QString percorso = QDir(dir.path()).filePath("Portal.bmk");
        QVERIFY(QFile::copy(QStringLiteral(BRUMAK_DATA "/../examples/Portal.bmk"), percorso));
        QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        dialoghi.risposte.push_back(percorso);
        w.FileOpen();
        w.resize(1000, 750);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        p_ = w.Plotta();
        p_->ZoomF3();

        QAction* peekButton = w.Pulsante("ToolbarUp", "Peek");
        QVERIFY(!peekButton->isEnabled());
        w.Voce("mnuSolveItem", 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        QVERIFY(Stato().ModoRisultati);
        QVERIFY(peekButton->isEnabled());
        msg.registro.clear();

        peekButton->trigger();
        QPointer<FrmPeek> f = qobject_cast<FrmPeek*>(FormStrumenti());
        QVERIFY(f);
        QCOMPARE(f->objectName(), QStringLiteral("frmPeek"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Peek: Linear Static"));
        QCOMPARE(f->txtNode->text(), QStringLiteral("1"));
        QVERIFY(ToggleNodoAttivo());
        QVERIFY(!ToggleBeamAttivo());

        // A pick of node 3 (6, 4) on the drawing shows it.
        Clic(6, 4);
        QCOMPARE(f->txtNode->text(), QStringLiteral("3"));
        QCOMPARE(f->GrigliaNode->item(3, 1)->text(), FormatoLunghezza(6));

        // The Beams tab: picking beams; a pick of the beam's midpoint shows element 2.
        f->TabStripPeek->setCurrentIndex(1);
        QVERIFY(ToggleBeamAttivo());
        QVERIFY(!ToggleNodoAttivo());
        Clic(3, 4);
        QCOMPARE(f->txtBeam->text(), QStringLiteral("2"));
        QCOMPARE(f->lblNodes->text(), QStringLiteral("[2,3]"));
        Elemento& trave = *ListaElementi()(2);
        QCOMPARE(f->GrigliaBeam->item(3, 1)->text(), TestoAzioneEstremo(trave, 3));

        // Another result set: the grid follows (snow instead of dead load).
        const QString primo = f->GrigliaBeam->item(3, 1)->text();
        w.ComboResults()->setCurrentIndex(1);
        QCOMPARE(Stato().iResultsCase, 2);
        QCOMPARE(f->GrigliaBeam->item(3, 1)->text(), TestoAzioneEstremo(trave, 3));
        QVERIFY(f->GrigliaBeam->item(3, 1)->text() != primo);
        // The wind case.
        w.ComboResults()->setCurrentIndex(2);
        QCOMPARE(Stato().iResultsCase, 3);
        QCOMPARE(f->GrigliaBeam->item(3, 1)->text(), TestoAzioneEstremo(trave, 3));

        // Back on the Node tab the node shown before.
        f->TabStripPeek->setCurrentIndex(0);
        QCOMPARE(f->txtNode->text(), QStringLiteral("3"));
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));

        // Closing leaves both pickings on.
        f->close();
        QApplication::processEvents();
        QVERIFY(!f);
        QVERIFY(ToggleNodoAttivo());
        QVERIFY(ToggleBeamAttivo());

        // Leaving results mode closes an open query window.
        peekButton->trigger();
        f = qobject_cast<FrmPeek*>(FormStrumenti());
        QVERIFY(f);
        w.Pulsante("ToolbarUp", "Results")->trigger();
        QApplication::processEvents();
        QVERIFY(!Stato().ModoRisultati);
        QVERIFY(!f);
        QVERIFY(!peekButton->isEnabled());
    }
};

QTEST_MAIN(PeekTest)
#include "peek_qtest.moc"
