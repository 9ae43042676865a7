// The help pages describe the program as it is: no command it does not have.
#include "shell/FinestraAiuto.h"

#include <QtTest>

using namespace brumak;

class AiutoTest : public QObject {
    Q_OBJECT
private slots:
    void pagesNameOnlyWhatTheProgramDoes() {
        FinestraAiuto aiuto;
        const QStringList pagine = {"index.html", "modello.html", "analisi.html", "file.html", "disegno.html"};
        // Analyses, windows and mouse commands still to come; the change that
        // brings one takes it off this list and describes it in the pages.
        const QStringList assenti = {};
        for (const QString& p : pagine) {
            aiuto.setSource(QUrl(QStringLiteral("qrc:/aiuto/") + p));
            const QString testo = aiuto.toPlainText();
            QVERIFY2(testo.size() > 200, qPrintable(p));
            for (const QString& a : assenti)
                QVERIFY2(!testo.contains(a, Qt::CaseInsensitive), qPrintable(p + ": " + a));
        }
        aiuto.setSource(QUrl(QStringLiteral("qrc:/aiuto/modello.html")));
        QVERIFY(aiuto.toPlainText().contains(QStringLiteral("Attributes menu")));
        aiuto.setSource(QUrl(QStringLiteral("qrc:/aiuto/analisi.html")));
        QVERIFY(aiuto.toPlainText().contains(QStringLiteral("Linear Static")));
        QVERIFY(aiuto.toPlainText().contains(QStringLiteral("Linear Buckling")));
        QVERIFY(aiuto.toPlainText().contains(QStringLiteral("Natural Frequency")));
        QVERIFY(aiuto.toPlainText().contains(QStringLiteral("Ricerca Sito")));
        QVERIFY(aiuto.toPlainText().contains(QStringLiteral("Drain Solver")));
    }

    void resultsAreDrawnOnlyOnceTheirDisplayIsSet() {
        // A run changes the drawing only after both result-display settings
        // have had their first OK; the pages must not promise more.
        FinestraAiuto aiuto;
        for (const char* p : {"index.html", "analisi.html"}) {
            aiuto.setSource(QUrl(QStringLiteral("qrc:/aiuto/") + QLatin1String(p)));
            const QString testo = aiuto.toPlainText().simplified();
            QVERIFY2(!testo.contains(QStringLiteral("the drawing shows the deformed shape")), p);
            QVERIFY2(!testo.contains(QStringLiteral("the deformed shape is drawn")), p);
            QVERIFY2(testo.contains(QStringLiteral("Displacement Scale")), p);
            QVERIFY2(testo.contains(QStringLiteral("Result Setting")), p);
            QVERIFY2(testo.contains(QStringLiteral("does not change")), p);
        }
        aiuto.setSource(QUrl(QStringLiteral("qrc:/aiuto/analisi.html")));
        const QString testo = aiuto.toPlainText().simplified();
        QVERIFY(testo.contains(QStringLiteral("empty until their window's first OK")));
        QVERIFY(testo.contains(QStringLiteral("\"Bending Moment\" ticked")));
        QVERIFY(testo.contains(QStringLiteral("a value other than 0")));
    }
};

QTEST_MAIN(AiutoTest)
#include "aiuto_qtest.moc"
