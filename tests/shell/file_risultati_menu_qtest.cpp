// Results > Open Result File and Results > Delete Results Files open the
// result-files window on the current model's files, in their mode.
#include "nonlinear/FrmDrain.h"
#include "nonlinear/FrmFileRisultati.h"
#include "results/GraficoProva.h"
#include "shell/MDIFormMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QtTest>

using namespace brumak;

namespace {

// The visibility check matters because a closed window may still be in the list while its deletion
// is pending. The test also uses the null result to confirm that the window has gone.
FrmFileRisultati* FinestraAperta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FrmFileRisultati*>(w); f && f->isVisible()) return f;
    return nullptr;
}

} // namespace

// Triggers each menu entry on a real main window and compares the mode, the rows and the list
// count with the expected ones.
class FileRisultatiMenuTest : public QObject {
    Q_OBJECT
private slots:
    void menuItemsOpenTheWindowInTheirMode() {
        test::AmbienteGrafico amb;
        const QString modello = QDir(amb.cartella.path()).filePath(QStringLiteral("Telaio"));
        // Empty files are enough, since the expected rows differ only by file ending. The first
        // menu entry must list just the .lsa file, the second both.
        for (const char* n : {".lsa", "-ech.poa"}) {
            QFile f(modello + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        MDIFormMain w;
        const struct {
            int voce, modo;
            QStringList righe;
        } casi[] = {
            {0, -1, {modello + ".lsa   [LINEAR STATIC]"}},
            {1, 1, {modello + ".lsa   [LINEAR STATIC]", modello + "-ech.poa   [PUSHOVER]"}},
        };
        for (const auto& c : casi) {
            QAction* voce = w.Voce("mnuResultsItem", c.voce);
            QVERIFY(voce->isEnabled());
            voce->trigger();
            FrmFileRisultati* f = FinestraAperta();
            QVERIFY(f);
            QCOMPARE(FrmDrain::ApriRisultati, c.modo);
            QCOMPARE(f->Gestione().Righe(), c.righe);
            QCOMPARE(f->ListaCorrente()->count(), c.righe.size());
            f->close();
            // Carries out pending deletions now, so that the next entry starts without the old
            // window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!FinestraAperta());
        }
        // The mode is a static member that outlives the window, so it is put back to 0.
        FrmDrain::ApriRisultati = 0;
    }
};

QTEST_MAIN(FileRisultatiMenuTest)
#include "file_risultati_menu_qtest.moc"
