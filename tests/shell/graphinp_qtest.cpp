// The graph request window through the main window: "Graphs" enabled by the
// analysis type, the window as the tool window, "OK" handing the request to
// the chart (faked here), picks while the chart is shown, Back, Cancel and
// leaving results mode.
#include "graphics/DestinazioneRegistrata.h"
#include "graphics/Disegno.h"
#include "model/ModoSelezione.h"
#include "results/FrmGraph.h"
#include "results/GraficoProva.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmGraphInp.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace brumak;

class GraphInpTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FrmGraphInp::ApriGrafico() = [](QWidget* g) { FrmGraph::Mostra(g); }; }

    void graphsButtonByAnalysisType() {
        test::AmbienteGrafico amb;
        MDIFormMain w;
        QAction* graphs = w.Pulsante("ToolbarUp", "Graphs");
        Stato().TipoAnalisi = AnalisiLineareStatica;
        Stato().nSoluzioni = 2;
        w.AbilitaRisultati(true);
        QVERIFY(!graphs->isEnabled());
        w.AbilitaRisultati(false);
        for (int tipo : {5, 6, 7, 8}) {
            Stato().TipoAnalisi = tipo;
            Stato().nSoluzioni = 1;
            Stato().TabellaPassi.ReDim(1, 1, 1, 2);
            w.AbilitaRisultati(true);
            QVERIFY2(graphs->isEnabled(), qPrintable(QString::number(tipo)));
            w.AbilitaRisultati(false);
            QVERIFY(!graphs->isEnabled());
        }
    }

    void requestChartBackPickAndCancel() {
        test::AmbienteGrafico amb;
        QVERIFY(amb.Leggi(QStringLiteral("dinamica.nda")));
        MDIFormMain w;
        w.AbilitaRisultati(true);
        int aperture = 0;
        FrmGraphInp::ApriGrafico() = [&](QWidget* g) {
            ++aperture;
            QCOMPARE(g, static_cast<QWidget*>(&w));
        };
        // "Graphs" pressed again replaces the window, which still picks nodes
        w.Pulsante("ToolbarUp", "Graphs")->trigger();
        QPointer<QWidget> primo = FormStrumenti();
        w.Pulsante("ToolbarUp", "Graphs")->trigger();
        auto* f = qobject_cast<FrmGraphInp*>(FormStrumenti());
        QVERIFY(f);
        QVERIFY(f != primo.data());
        QCOMPARE(f->windowTitle(), QStringLiteral("Brumak2D - Graph"));
        QVERIFY(SelezioneAttiva());
        QCOMPARE(f->Schede()->currentIndex(), 0);
        QVERIFY(ToggleNodoAttivo());
        QVERIFY(!ToggleBeamAttivo());
        // the element tab picks beams
        f->Schede()->setCurrentIndex(1);
        QVERIFY(ToggleBeamAttivo());
        QVERIFY(!ToggleNodoAttivo());
        f->Schede()->setCurrentIndex(0);
        QVERIFY(!f->findChild<QRadioButton*>("optRes_3")->isEnabled()); // accelerations not asked

        // Enter in the node box: a text that is no node number gives node 1, then "OK"
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto* txtNode = f->findChild<QLineEdit*>("txtNode");
        txtNode->setFocus();
        txtNode->setText("abc");
        QTest::keyClick(txtNode, Qt::Key_Return);
        QCOMPARE(txtNode->text(), QStringLiteral("1"));
        QVERIFY(ListaNodi().Item(1)->Selezionato);
        QVERIFY(f->findChild<QPushButton*>("cmdOKGraph_0")->hasFocus());

        // a refused request: the window stays, no chart
        f->findChild<QLineEdit*>("txtNode")->setText("77");
        {
            test::MessaggiRegistrati msg;
            f->findChild<QPushButton*>("cmdOKGraph_0")->click();
            QVERIFY(msg.Contiene("Invalid node number"));
        }
        QCOMPARE(aperture, 0);
        QVERIFY(f->isVisible());

        f->findChild<QLineEdit*>("txtNode")->setText("2");
        f->findChild<QRadioButton*>("optDispl_2")->click();
        f->findChild<QPushButton*>("cmdOKGraph_0")->click();
        QCOMPARE(aperture, 1);
        QCOMPARE(Stato().NodoGrafico, 2);
        QCOMPARE(Stato().GrandezzaNodoGrafico, QStringLiteral("R"));
        QVERIFY(!f->isVisible());
        // hidden behind the chart it stays the tool window and takes the picks
        DestinazioneRegistrata reg; // the blink of the pick
        ImpostaUscita(1, QStringLiteral("VIDEO"), &reg);
        RiattivaFinestraStrumenti();
        QCOMPARE(FormStrumenti(), static_cast<QWidget*>(f));
        NodoCorrente() = ListaNodi().Item(4);
        w.Plotta()->Interazione().AggiornaFinestraStrumenti(true, false);
        QCOMPARE(f->findChild<QLineEdit*>("txtNode")->text(), QStringLiteral("4"));
        QVERIFY(!NodoCorrente());
        // the chart's Back
        FrmGraph::AllaChiusura()();
        QVERIFY(f->isVisible());

        // "Drift" hides the end options of both frames
        f->Schede()->setCurrentIndex(1);
        f->findChild<QRadioButton*>("optQuant_6")->click();
        QVERIFY(!f->findChild<QRadioButton*>("optNode_0")->isVisibleTo(f->findChild<QWidget*>("fraEnvelope_0")));
        f->findChild<QRadioButton*>("optQuant_1")->click();
        QVERIFY(f->findChild<QRadioButton*>("optNode_0")->isVisibleTo(f->findChild<QWidget*>("fraEnvelope_0")));
        // "Property" brings the envelope frame in, a Cancel stores nothing of it
        f->findChild<QCheckBox*>("chkGraphEnvelope_0")->click();
        QVERIFY(f->findChild<QWidget*>("fraEnvelope_1")->isVisible());
        QVERIFY(!f->findChild<QWidget*>("fraEnvelope_0")->isVisible());

        QPointer<FrmGraphInp> p(f);
        f->findChild<QPushButton*>("cmdCancGraph_1")->click();
        QCOMPARE(Stato().InviluppoGrafico, 0);
        QVERIFY(FormStrumenti() == nullptr);
        QVERIFY(!SelezioneAttiva());
        QVERIFY(!ToggleNodoAttivo());
        QVERIFY(!ToggleBeamAttivo());
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.isNull());
        // Back after the window is gone does nothing
        FrmGraph::AllaChiusura()();
        AzzeraStatoDisegno();
    }

    void leavingResultsModeUnloadsIt() {
        test::AmbienteGrafico amb;
        QVERIFY(amb.Leggi(QStringLiteral("bilineare.poa")));
        MDIFormMain w;
        w.AbilitaRisultati(true);
        w.Pulsante("ToolbarUp", "Graphs")->trigger();
        auto* f = qobject_cast<FrmGraphInp*>(FormStrumenti());
        QVERIFY(f);
        QVERIFY(!f->findChild<QWidget*>("FrameX")->isVisibleTo(f));
        QCOMPARE(f->findChild<QRadioButton*>("optXAxisEle_1")->text(), QStringLiteral("Base Shear"));
        w.AbilitaRisultati(false);
        QVERIFY(FormStrumenti() == nullptr);
    }
};

QTEST_MAIN(GraphInpTest)
#include "graphinp_qtest.moc"
