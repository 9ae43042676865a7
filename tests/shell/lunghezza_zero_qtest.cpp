// A model with an element of zero length (node 3 kept on top of node 2, as
// the Move tool leaves it) opened in the main window from the command line:
// it is drawn whole, its one message comes once and from no other message,
// and it is saved again unchanged. The message boxes here run the event loop
// and resize the window while they are up, as a real modal box lets the
// window be laid out and resized under it.

#include "common/Shell.h"
#include "model/AzzeraModello.h"
#include "model/FileModello.h"
#include "model/StatoModello.h"
#include "model/Modello.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include "DialoghiFinti.h"
#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace brumak;

namespace {

const QString ErroreElemento2 = QStringLiteral("Error plotting element n. 2");

class MessaggiModali : public test::MessaggiRegistrati {
public:
    int MsgBox(const QString& testo, int stile, const QString& titolo) override {
        ++aperti;
        profonditaMassima = std::max(profonditaMassima, aperti);
        if (finestra) {
            for (int k = 1; k <= 3; ++k) {
                finestra->resize(finestra->width() + 17 * k, finestra->height() + 11 * k);
                QCoreApplication::processEvents();
            }
            QTest::qWait(30);
        }
        const int r = test::MessaggiRegistrati::MsgBox(testo, stile, titolo);
        --aperti;
        return r;
    }
    QWidget* finestra = nullptr;
    int aperti = 0, profonditaMassima = 0;
};

int PixelDiColore(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).rgb() == c.rgb()) ++n;
    return n;
}

} // namespace

class LunghezzaZeroTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { test::AzzeraModelloFinestra(); }

    void opensDrawsAndSavesWithOneMessage() {
        QTemporaryDir dir;
        const QString percorso = QDir(dir.path()).filePath(QStringLiteral("zero.bmk"));
        QVERIFY(QFile::copy(test::Fixture(QStringLiteral("shell/lunghezza_zero.bmk")), percorso));
        QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner);
        MessaggiModali msg;
        MDIFormMain w;
        w.resize(700, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        msg.finestra = &w;
        w.Carica({percorso});
        // Whatever the window queued (its resizes and their redraws) runs here.
        QTest::qWait(200);
        msg.finestra = nullptr;

        QCOMPARE(ListaNodi().Count(), 3);
        QCOMPARE(ListaElementi().Count(), 2);
        QCOMPARE(msg.Conta(ErroreElemento2), 1);
        QVERIFY2(!msg.Contiene(QStringLiteral("PlottaBrumak")), qPrintable(msg.Testi().join(" | ")));
        QVERIFY2(!msg.Contiene(QStringLiteral("Division by zero")), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(msg.profonditaMassima, 1);

        // Element 1 in its property's red, node squares in the node colour.
        const QImage img = w.Plotta()->grab().toImage();
        QVERIFY2(PixelDiColore(img, Qt::red) > 100, "the member of property 1 is drawn");

        // A full redraw of the same model tells nothing new.
        w.Voce(QStringLiteral("mnuVisualizzaItem"), 0)->trigger();
        QTest::qWait(50);
        QCOMPARE(msg.Conta(ErroreElemento2), 1);

        // Saved as it was read: the nodes, the elements and their loads
        // (the records up to the properties) are the fixture's, byte for byte.
        w.FileSave();
        const QList<QByteArray> salvato = test::Contenuto(percorso).split('\n');
        const QList<QByteArray> letto =
            test::Contenuto(test::Fixture(QStringLiteral("shell/lunghezza_zero.bmk"))).split('\n');
        QCOMPARE(salvato.size(), letto.size());
        QCOMPARE(salvato.mid(0, 27), letto.mid(0, 27));
    }

    // A resize never shows a message from inside itself, even when the
    // redraw it makes resizes the window again (the status bar's refresh may
    // lay the main window out): the notice comes once, after the resize.
    void aResizeInsideAResizeKeepsTheMessagesForLater() {
        struct ShellTravi : InterfacciaShell {
            int ValorePulsante(const QString&, const QString& chiave) const override {
                return chiave == QLatin1String("Beam") ? 1 : 0;
            }
        } shell;
        InstallaShell(&shell);
        test::MessaggiRegistrati msg;
        {
            FrmPlotta f;
            f.resize(500, 400);
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QVERIFY(ApriModello(test::Fixture(QStringLiteral("shell/lunghezza_zero.bmk"))));
            f.PltInizializza();
            Stato().DisegnoPronto = -1;
            int interni = 0;
            f.AggiornaStatusBar = [&] {
                if (++interni == 1) f.resize(f.width() + 13, f.height() + 7);
            };
            f.resize(600, 450);
            QVERIFY(interni >= 2);
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
            QTRY_COMPARE(msg.Conta(ErroreElemento2), 1);
            QTest::qWait(50);
            QCOMPARE(msg.Testi(), QStringList{ErroreElemento2});
        }
        InstallaShell(nullptr);
    }
};

QTEST_MAIN(LunghezzaZeroTest)
#include "lunghezza_zero_qtest.moc"
