#pragma once
// Runs a Qt Test object on a virtual screen (1600 x 1000 pixels unless told)
// of the offscreen platform, so that placement can be measured against a known
// available area.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace brumak::test {

// The same on a virtual screen of `larghezza` x `altezza` pixels.
template <class Prova>
int EseguiSuSchermo(int argc, char** argv, int larghezza, int altezza) {
    QTemporaryDir cartella;
    const QString configurazione = cartella.filePath(QStringLiteral("schermo.json"));
    {
        QFile f(configurazione);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(QStringLiteral(R"({"screens": [{"name": "S1", "x": 0, "y": 0, "width": %1, "height": %2,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(larghezza)
                    .arg(altezza)
                    .toUtf8());
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configurazione.toLocal8Bit());
    QApplication app(argc, argv);
    Prova prova;
    return QTest::qExec(&prova, argc, argv);
}

template <class Prova>
int EseguiSuSchermo1600x1000(int argc, char** argv) {
    return EseguiSuSchermo<Prova>(argc, argv, 1600, 1000);
}

}  // namespace brumak::test
