// The guard that keeps the program's windows inside the screen, on a
// 1600 x 1000 offscreen screen: windows shown, grown and moved by the program,
// windows larger than the screen, and dialogs that centre themselves.
#include "results/PosizioneFinestra.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "SchermoVirtuale.h"

using namespace brumak;

namespace {
const QRect Schermo(0, 0, 1600, 1000);

QByteArray Testo(const QRect& r) {
    return QByteArray::number(r.x()) + ',' + QByteArray::number(r.y()) + ' ' + QByteArray::number(r.width()) + 'x' +
           QByteArray::number(r.height());
}
} // namespace

class PosizioneFinestraTest : public QObject {
    Q_OBJECT
    QWidget principale_;

private slots:
    void initTestCase() {
        InstallaFinestreNelloSchermo();
        InstallaFinestreNelloSchermo(); // once is enough: a second guard would do it twice
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), Schermo);
        // The owner in the lower right corner of the screen.
        principale_.resize(733, 533);
        principale_.show();
        principale_.move(Schermo.bottomRight() - QPoint(principale_.frameGeometry().width(),
                                                         principale_.frameGeometry().height()) + QPoint(1, 1));
        QVERIFY(QTest::qWaitForWindowExposed(&principale_));
        QVERIFY(Schermo.contains(principale_.frameGeometry()));
    }

    // A window of the main window, placed by nobody, opens centred on it as
    // far as the screen allows; the program's later moves and growth keep it
    // inside; what it is given inside stays as given.
    void toolWindowOfACornerOwner() {
        const struct {
            const char* nome;
            QSize dimensione;
        } casi[] = {{"Peek", {330, 539}}, {"graph request", {420, 515}}, {"node attributes", {294, 155}},
                    {"help", {640, 560}}};
        for (const auto& c : casi) {
            QWidget w(&principale_, Qt::Tool);
            w.resize(c.dimensione);
            w.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&w), c.nome);
            const QRect f = w.frameGeometry();
            QVERIFY2(Schermo.contains(f), c.nome + QByteArray(" ") + Testo(f));
            QCOMPARE(w.size(), c.dimensione);
            // Centred where it fits: a small window sits on the owner's centre.
            if (c.dimensione.height() < 500)
                QVERIFY2((f.center() - principale_.frameGeometry().center()).manhattanLength() <= 2,
                         c.nome + QByteArray(" ") + Testo(f));
        }
        QWidget w(&principale_, Qt::Tool);
        w.resize(300, 200);
        w.show();
        w.move(1500, 900);
        QCOMPARE(Testo(w.frameGeometry()), Testo(QRect(QPoint(1600, 1000) - QPoint(w.frameGeometry().width(),
                                                                                      w.frameGeometry().height()),
                                                       w.frameGeometry().size())));
        w.move(100, 476);
        w.resize(300, 700);
        QVERIFY2(Schermo.contains(w.frameGeometry()), Testo(w.frameGeometry()));
        QCOMPARE(w.size(), QSize(300, 700));
        w.move(20, 30);
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(20, 30));
    }

    // Larger than the screen: cut to it, as far as its minimum size allows;
    // what cannot be cut keeps its title bar on the screen. A fixed window
    // is cut to the screen and held at its new size: all of it shows.
    void largerThanTheScreen() {
        QWidget libera;
        libera.setMinimumSize(200, 100);
        libera.resize(1800, 1200);
        libera.show();
        QVERIFY(QTest::qWaitForWindowExposed(&libera));
        QVERIFY2(Schermo.contains(libera.frameGeometry()), Testo(libera.frameGeometry()));

        QWidget fissa(&principale_, Qt::Tool);
        fissa.setFixedSize(500, 1100);
        fissa.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fissa));
        QVERIFY2(Schermo.contains(fissa.frameGeometry()), Testo(fissa.frameGeometry()));
        QCOMPARE(fissa.frameGeometry().height(), Schermo.height());
        QCOMPARE(fissa.width(), 500);
        QCOMPARE(fissa.minimumSize(), fissa.size());
        QCOMPARE(fissa.maximumSize(), fissa.size());

        QWidget rigida(&principale_, Qt::Tool);
        rigida.setMinimumSize(300, 1100);
        rigida.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rigida));
        QCOMPARE(rigida.height(), 1100);
        QCOMPARE(rigida.frameGeometry().top(), 0);
    }

    // A dialog places itself (centred on its owner, or on the screen without
    // one); the guard neither moves it first nor pins it where it was made.
    void dialogsCentreThemselves() {
        for (QWidget* proprietario : {static_cast<QWidget*>(nullptr), &principale_}) {
            QDialog d(proprietario);
            d.resize(500, 170);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            const QRect f = d.frameGeometry();
            QVERIFY2(Schermo.contains(f), Testo(f));
            if (!proprietario) QVERIFY2(f.top() > 200 && f.left() > 400, Testo(f));
            else QVERIFY2(f.top() > 467 && f.left() > 867, Testo(f));
        }
    }
};

// A screen of 1600 x 1000 pixels for the offscreen platform.
int main(int argc, char** argv) {
    return brumak::test::EseguiSuSchermo1600x1000<PosizioneFinestraTest>(argc, argv);
}

#include "posizione_finestra_qtest.moc"
