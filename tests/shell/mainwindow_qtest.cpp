#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include <QtTest>

using namespace brumak;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsAndCloses() {
        MDIFormMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: "));
        QVERIFY(w.centralWidget() == w.Plotta());
        QVERIFY(w.close());
    }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_qtest.moc"
