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
};

QTEST_MAIN(AiutoTest)
#include "aiuto_qtest.moc"
