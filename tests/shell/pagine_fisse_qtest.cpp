// On a screen of 1024 x 600 of the offscreen platform, every page of the
// fixed windows, cut to the screen or not, shows each control at least at its
// minimum size and none over another: a window cut to the screen scrolls its
// contents.
#include "model/AzzeraModello.h"
#include "results/FinestreScoperte.h"
#include "results/PosizioneFinestra.h"
#include "results/RitornoFuoco.h"
#include "shell/MDIFormMain.h"
#include "spectra/FrmSpettro.h"

#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "MessaggiRegistrati.h"
#include "PagineFisse.h"
#include "ProgrammaProva.h"
#include "SchermoVirtuale.h"

#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace brumak;

class PagineFisseTest : public QObject, test::ProgrammaProva {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 600));
        QVERIFY(Avvia());
    }

    void fixedWindowsKeepEveryControlWhole() {
        test::MessaggiRegistrati msg;
        QStringList guasti, tagliate;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        test::VisitaPagineFisse(
            *main_, [](QWidget&) { return true; },
            [&](QWidget& w, const QString& pagina) {
                if (pagina.contains(QStringLiteral("(n"))) guasti << pagina;
                if (!area.contains(w.frameGeometry())) guasti << pagina + QStringLiteral(": off the screen, ") + QString::number(w.frameGeometry().x()) + QLatin1Char(',') + QString::number(w.frameGeometry().y()) + QLatin1Char(' ') + QString::number(w.frameGeometry().width()) + QLatin1Char('x') + QString::number(w.frameGeometry().height());
                if (w.height() < w.sizeHint().height()) tagliate << pagina;
                if (test::ContenutoStretto(w, w.frameGeometry(), area))
                    guasti << pagina + QStringLiteral(": contents smaller than they ask for");
                for (const QString& g : test::ControlliSchiacciati(w))
                    guasti << pagina + QStringLiteral(" (") + QString::number(w.width()) + QLatin1Char('x') +
                                  QString::number(w.height()) + QStringLiteral("): ") + g;
            });
        for (const QString& g : guasti) qWarning("%s", qPrintable(g));
        QVERIFY2(guasti.isEmpty(), qPrintable(QString::number(guasti.size()) + QStringLiteral(" faults, listed above")));
        // The screen is small enough to cut some of them.
        QVERIFY2(!tagliate.isEmpty(), "no window was cut to the screen");
    }

    void cleanupTestCase() { Chiudi(); }
};

int main(int argc, char** argv) { return brumak::test::EseguiSuSchermo<PagineFisseTest>(argc, argv, 1024, 600); }

#include "pagine_fisse_qtest.moc"
