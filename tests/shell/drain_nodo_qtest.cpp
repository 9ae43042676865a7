// The external-solver options as the main window's tool window: a node
// picked on the drawing becomes the control node of the pushover and of the
// nonlinear static frame, and changes nothing in the other frames.

#include "common/Unita.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/ModoSelezione.h"
#include "model/Properties.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "nonlinear/FrmDrain.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include "MessaggiRegistrati.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>

using namespace brumak;

namespace {

// The path ends in a slash, so callers append a file name directly. It follows the QStandardPaths
// mode in force at the call, so test mode has to be on before the first use.
QString CartellaSolutore() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Drain")) +
           QLatin1Char('/');
}

void Azzera() { test::AzzeraModelloProva({.disegno = false, .unita = true}); }

// A portal: nodes 1 (0,0) and 4 (5,0) fixed, 2 (0,3), 3 (5,3); columns and
// beam of one steel property.
void Portale() {
    // Items are added here without clearing the shared lists, so Azzera has to run first; a second
    // portal on top would repeat the node numbers 1 to 4.
    auto p = std::make_shared<Property>();
    p->iProp = 1;
    p->E = 2.1e11;
    p->Area = 1e-2;
    p->Jota = 1e-4;
    p->YieldSrf = 1;
    p->My_pos = 1e5;
    p->My_neg = -1e5;
    ListaProperties().Add(p, QStringLiteral("1"));
    const double xy[4][2] = {{0, 0}, {0, 3}, {5, 3}, {5, 0}};
    for (int k = 1; k <= 4; ++k) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = k;
        n->x = xy[k - 1][0];
        n->y = xy[k - 1][1];
        if (k == 1 || k == 4) n->Dx = n->Dy = n->r = 1;
        ListaNodi().Add(n);
    }
    // Both columns run from foot to top, so the third element is 4-3 and not 3-4. The ends are
    // node numbers, counted from 1.
    const int aste[3][2] = {{1, 2}, {2, 3}, {4, 3}};
    for (int k = 1; k <= 3; ++k) {
        auto e = std::make_shared<Elemento>();
        e->iElemento = k;
        e->iStart = aste[k - 1][0];
        e->iEnd = aste[k - 1][1];
        e->iProperty = 1;
        ListaElementi().Add(e);
    }
    // Comes after the loops, when both lists hold the whole portal, so that no node or element
    // misses the update to the current number of load cases.
    ListaNodi().AggiornaLoadCases(Stato().nLoadCases);
    ListaElementi().AggiornaLoadCases(Stato().nLoadCases);
}

} // namespace

class DrainNodoTest : public QObject {
    Q_OBJECT

private slots:
    // Without test mode set first, CartellaSolutore would point into the user's real data folder,
    // which cleanupTestCase then deletes. One byte in each file is enough, as no case here presses
    // a solve button.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QDir().mkpath(CartellaSolutore());
        for (const char* nome : {"D2DX.EXE", "D2DX.BAT"}) {
            QFile f(CartellaSolutore() + QString::fromLatin1(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
    }
    void cleanupTestCase() { QDir(CartellaSolutore()).removeRecursively(); }

    void pickedNodeIsTheControlNode() {
        Azzera();
        MDIFormMain w;
        Portale();
        w.resize(1000, 750);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Brings the whole portal into view, so that InPixel gives points inside the widget for
        // the clicks below.
        w.Plotta()->ZoomF3();
        test::MessaggiRegistrati msg;

        const struct {
            int tipo;
            const char* casella; // the control-node box, or none
        } casi[] = {{AnalisiPushOver, "txtPO"},
                    {AnalisiStaticaNonLineare, "txtCtrlNodeStat"},
                    {AnalisiLineareStatica, nullptr},
                    {AnalisiDinamicaLineare, nullptr}};
        for (const auto& c : casi) {
            const QString nome = QString::number(c.tipo);
            // As the Drain Solver menu shows it: modeless, the current tool window.
            Stato().SolutoreInterno = false;
            // The analysis type and the flags are in place before the window is built, so each
            // case starts from the same state whatever the previous one left.
            Stato().TipoAnalisi = c.tipo;
            Stato().AnalisiFallita = -1;
            FrmDrain::ApriRisultati = 0;
            // The QPointer turns null when the window is deleted, which the end of the loop relies
            // on to see that closing destroys it.
            QPointer<FrmDrain> f = new FrmDrain(&w);
            MostraFinestraInPrimoPiano(f, &w);
            QVERIFY2(f->isVisible(), qPrintable(nome));
            QCOMPARE(FormStrumenti(), static_cast<QWidget*>(f.data()));
            if (c.casella) {
                QVERIFY2(SelezioneAttiva() && ToggleNodoAttivo(), qPrintable(nome));
                auto* box = f->findChild<QLineEdit*>(QString::fromLatin1(c.casella));
                QVERIFY(box);
                // Node 3 at (5, 3), then node 2 at (0, 3).
                QTest::mouseClick(w.Plotta(), Qt::LeftButton, {}, w.Plotta()->InPixel(5, 3).toPoint());
                QCOMPARE(box->text(), QStringLiteral("3"));
                // The second pick falls on a box already filled: the new number must replace the
                // old one, so "3" becomes "2".
                QTest::mouseClick(w.Plotta(), Qt::LeftButton, {}, w.Plotta()->InPixel(0, 3).toPoint());
                QCOMPARE(box->text(), QStringLiteral("2"));
            } else {
                // No node picking here; a node made current by a pick changes nothing.
                QList<QString> prima;
                // Both passes walk the same children in the same order, so a node number written
                // into any box shows up as a difference between the lists.
                for (auto* e : f->findChildren<QLineEdit*>()) prima << e->text();
                NodoCorrente() = ListaNodi().Item(3);
                w.Plotta()->Interazione().AggiornaFinestraStrumenti(true, false);
                QList<QString> dopo;
                for (auto* e : f->findChildren<QLineEdit*>()) dopo << e->text();
                QVERIFY2(prima == dopo, qPrintable(nome));
                // The current node is shared state; cleared here so that the next window does not
                // open with node 3 still current.
                NodoCorrente() = nullptr;
            }
            QVERIFY2(msg.registro.empty(), qPrintable(msg.Testi().join('|')));
            f->close();
            QTest::qWait(0);
            // Delivers a pending deferred deletion at once, so the null check below does not
            // depend on when the event loop gets to it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(f.isNull());
            QCOMPARE(Stato().AnalisiFallita, -1);
        }
        Azzera();
    }
};

QTEST_MAIN(DrainNodoTest)
#include "drain_nodo_qtest.moc"
