// ? > About: the about box shows the program's name and version, opens
// without waiting, and a second click brings the same box forward.
#include "common/FigliPerTipo.h"
#include "common/Unita.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "shell/FrmInfor.h"
#include "shell/MDIFormMain.h"

#include "MessaggiRegistrati.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace brumak;

// Drives the about box from its menu entry in a live main window through opening, a second click,
// closing with OK and opening again. One QAction serves every click, and after each step Aperte
// counts the visible boxes, so a duplicate or a leftover box shows up as a wrong count.
class AboutTest : public QObject {
    Q_OBJECT

    static QList<FrmInfor*> Aperte(MDIFormMain& w) {
        QList<FrmInfor*> r;
        // Hidden boxes are skipped, so one that is closed but not yet deleted does not count as
        // open.
        for (FrmInfor* d : Figli<FrmInfor>(w))
            if (d->isVisible()) r << d;
        return r;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void openedTwiceIsOneWindow() {
        Stato().Azzera();
        MDIFormMain w;
        test::MessaggiRegistrati msg;
        w.Carica({});
        // Messages from loading the window are dropped here, so the empty check at the end covers
        // only the clicks.
        msg.registro.clear();
        // Available without a model.
        QAction* voce = w.Voce("mnuAiutoItem", 2);
        QVERIFY(voce);
        QCOMPARE(voce->text(), QStringLiteral("&About"));
        QVERIFY(voce->isEnabled());

        voce->trigger();
        QCOMPARE(Aperte(w).size(), 1);
        // QPointer turns null when the box is destroyed, which is how the test sees later that OK
        // deleted it and did not just hide it.
        QPointer<FrmInfor> d = Aperte(w).front();
        QCOMPARE(d->tipo(), int(FrmInfor::Informazioni));
        QVERIFY(!d->isModal());
        QCOMPARE(d->windowTitle(), QStringLiteral("About Program Brumak2D"));
        auto* nome = d->findChild<QLabel*>("lblProgramma");
        auto* versione = d->findChild<QLabel*>("lblVersione");
        QVERIFY(nome && versione);
        QCOMPARE(nome->text(), QStringLiteral("Brumak 2D"));
        QVERIFY2(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+")).match(versione->text()).hasMatch(),
                 qPrintable(versione->text()));

        voce->trigger();
        QCOMPARE(Aperte(w).size(), 1);
        QCOMPARE(Aperte(w).front(), d.data());

        // OK closes it; the next click opens a new one.
        d->cbOKPulsanti[0]->click();
        // Deferred deletions wait for an event loop, and none runs here, so they are delivered by
        // hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!d);
        QVERIFY(Aperte(w).isEmpty());
        voce->trigger();
        voce->trigger();
        QCOMPARE(Aperte(w).size(), 1);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }
};

QTEST_MAIN(AboutTest)
#include "about_qtest.moc"
