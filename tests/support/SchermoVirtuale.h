#pragma once
// Runs a Qt Test object on a virtual screen of 1600 x 1000 pixels of the
// offscreen platform, so that placement can be measured against a known
// available area.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace brumak::test {

template <class Prova>
int EseguiSuSchermo1600x1000(int argc, char** argv) {
    QTemporaryDir cartella;
    const QString configurazione = cartella.filePath(QStringLiteral("schermo.json"));
    {
        QFile f(configurazione);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(R"({"screens": [{"name": "S1", "x": 0, "y": 0, "width": 1600, "height": 1000,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configurazione.toLocal8Bit());
    QApplication app(argc, argv);
    Prova prova;
    return QTest::qExec(&prova, argc, argv);
}

}  // namespace brumak::test
