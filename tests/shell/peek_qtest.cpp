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
#include "results/FrmInviluppo.h"
#include "results/FrmPeek.h"
#include "results/Griglia.h"
#include "results/Peek.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "FinestraModale.h"
#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace brumak;
using test::DialoghiFinti;
using test::SullaModale;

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

    // The portal example (dead load, snow, wind from left) opened from a copy.
    void ApriPortale(MDIFormMain& w, const QTemporaryDir& dir, DialoghiFinti& dialoghi) {
        test::AvviaFinestra(w);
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
    }

    void peekFollowsPicksAndResultSets() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::MessaggiRegistrati msg;
        ApriPortale(w, dir, dialoghi);
        if (QTest::currentTestFailed()) return;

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

    // Making and deleting the envelope refill the list: the query window
    // shows the set the list then names, the envelope and afterwards the
    // case that replaces it.
    void peekFollowsTheListWhenTheEnvelopeComesAndGoes() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::MessaggiRegistrati msg;
        ApriPortale(w, dir, dialoghi);
        if (QTest::currentTestFailed()) return;
        w.Voce("mnuSolveItem", 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        msg.registro.clear();
        w.Pulsante("ToolbarUp", "Peek")->trigger();
        QPointer<FrmPeek> f = qobject_cast<FrmPeek*>(FormStrumenti());
        QVERIFY(f);
        f->TabStripPeek->setCurrentIndex(1);
        f->txtBeam->setText(QStringLiteral("2"));
        f->TxtBeamInvio();
        w.ComboResults()->setCurrentIndex(1);
        Elemento& trave = *ListaElementi()(2);
        const QString neve = TestoAzioneEstremo(trave, 3);
        QCOMPARE(f->GrigliaBeam->item(3, 1)->text(), neve);

        // Envelope of 1 to 1.35 times the dead load and 0 to 1.5 times snow and wind.
        const char* fattori[3][2] = {{"1", "1.35"}, {"0", "1.5"}, {"0", "1.5"}};
        bool visto = false;
        SullaModale<FrmInviluppo>(
            [&fattori](FrmInviluppo& d) {
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 2; ++c) ScriveCella(QString::fromLatin1(fattori[r][c]), r + 1, c + 1, *d.Griglia());
                d.BottoneCrea()->click();
            },
            &visto);
        w.Voce("mnuResultsItem", 2)->trigger();
        QVERIFY(visto);
        QCOMPARE(w.ComboResults()->currentText(), QStringLiteral("4: [Envelope]"));
        QCOMPARE(Stato().iResultsCase, 4);
        QVERIFY(f);
        const QString inviluppo = TestoAzioneEstremo(trave, 3);
        QVERIFY(inviluppo.contains(QStringLiteral("; ")));
        QCOMPARE(f->GrigliaBeam->item(3, 1)->text(), inviluppo);

        SullaModale<FrmInviluppo>([](FrmInviluppo& d) { d.BottoneElimina()->click(); }, &visto);
        w.Voce("mnuResultsItem", 2)->trigger();
        QVERIFY(visto);
        QCOMPARE(w.ComboResults()->currentText(), QStringLiteral("3: Wind from left"));
        QCOMPARE(Stato().iResultsCase, 3);
        QVERIFY(f);
        QCOMPARE(f->GrigliaBeam->item(3, 1)->text(), TestoAzioneEstremo(trave, 3));
        QVERIFY(!f->GrigliaBeam->item(3, 1)->text().contains(QStringLiteral("; ")));
        // Only the question before the deletion.
        QCOMPARE(msg.Testi(), QStringList{QStringLiteral("Are you shure?")});
    }
};

QTEST_MAIN(PeekTest)
#include "peek_qtest.moc"
