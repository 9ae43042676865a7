// Solve > Natural Frequency and Solve > Spectral Response through the main
// window and the options window, on the portal example with floor masses:
// the listings, results mode with the modes, the result file read back.
#include "common/Unita.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "nonlinear/FrmDrain.h"
#include "results/FileRisultati.h"
#include "shell/MDIFormMain.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "Fixtures.h"
#include "ColonneIntere.h"
#include "MessaggiRegistrati.h"
#include "OpzioniSolve.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace brumak;
using test::DialoghiFinti;
using test::SolveConOpzioni;

namespace {

// Solve > Spectral Response on the two modes of the frequency run before it,
// with a flat spectrum file of 0.2 g in X: the run succeeds, lists and
// writes its results.
void SpettraleSuDueModi(MDIFormMain& w, DialoghiFinti& dialoghi, const QTemporaryDir& dir,
                        test::MessaggiRegistrati& msg) {
    const QString srf = QDir(dir.path()).filePath("s.Srf");
    {
        // The file object lives in its own block, so its destructor flushes and closes the file
        // before the program reads it.
        QFile f(srf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A title line, a heading line, then pairs of period and ordinate: 0.2 at 0 and 0.2 at 4,
        // hence a flat spectrum. The title comes back in the listing after "SPECTRAL TABLE:".
        f.write("Flat 0.2 g\r\nPeriodo       Sd\r\n0             0.2\r\n4             0.2\r\n");
    }
    // The path is queued before the command runs, so that it is waiting when the click on
    // cmdOpenAcc_0 asks for a file.
    dialoghi.risposte.push_back(srf);
    test::Listato listato;
    const bool visto = SolveConOpzioni(
        w.Voce("mnuSolveItem", 6),
        [](FrmDrain& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Spectral Response"));
            f.findChild<QPushButton*>("cmdOpenAcc_0")->click();
            auto* g = f.findChild<QTableWidget*>("flexSpect");
            // One row for each mode of the frequency run, which both tests ask for with "2" modes.
            QCOMPARE(g->rowCount(), 2);
            // Headers, frequencies and factors whole, every column in view
            // (told once the window has gone on).
            const QStringList tagliati = test::TestiTagliati(*g);
            // Read now but judged after the click on cmdSolve_4: a failed check returns from the
            // lambda at once and would leave Solve unpressed.
            const int inizioTitolo = f.findChild<QLineEdit*>("txtSpect")->cursorPosition();
            // The signal a mouse click would send is emitted on the rows that do not read "Yes"
            // yet, so a mode already chosen is left as it is.
            for (int r = 0; r < 2; ++r)
                if (g->item(r, 3)->text() != QStringLiteral("Yes")) emit g->cellClicked(r, 3);
            f.findChild<QLineEdit*>("txtX_0")->setText("1");
            f.findChild<QLineEdit*>("txtY_0")->setText("0");
            f.findChild<QPushButton*>("cmdSolve_4")->click();
            QVERIFY2(tagliati.isEmpty(), qPrintable(tagliati.join(" | ")));
            QCOMPARE(inizioTitolo, 0);
        },
        &listato);
    // Tells a window that never opened from one whose checks failed: without it the checks inside
    // the lambda could be skipped unnoticed.
    QVERIFY(visto);
    QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    QCOMPARE(Stato().AnalisiFallita, 0);
    QCOMPARE(listato.titolo, QStringLiteral("Spectral Response List"));
    QVERIFY(listato.testo.contains(QStringLiteral("SPECTRAL TABLE:   Flat 0.2 g")));
    QCOMPARE(Stato().TipoAnalisi, int(AnalisiSpettrale));
    QVERIFY(Stato().ModoRisultati);
    // The result file takes the model's name and an extension that depends on the analysis type: 4
    // here, 3 for the frequency run that came before. The two files can thus lie side by side in
    // the folder.
    QVERIFY(QFileInfo::exists(QDir(dir.path()).filePath("Portal" + EstensioneTipoAnalisi(4))));
}

} // namespace

class FrequenzeTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode sends QStandardPaths to separate locations, so the run does not touch the user's
    // own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // The model is global state, so without this a test would start from the nodes, masses and
        // results left by the one before.
        test::AzzeraModelloFinestra();
    }

    void naturalFrequencyAndSpectralResponse() {
        // Declared first and so destroyed last: the main window goes before the folder that holds
        // its open model is removed.
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        // The example is opened as a copy, because the result files are written beside the model
        // and must land in the temporary folder.
        QVERIFY(test::ApriCopia(w, dialoghi, QStringLiteral(BRUMAK_DATA "/../examples/Portal.bmk"),
                                QDir(dir.path()).filePath("Portal.bmk")));
        QVERIFY(w.Voce("mnuSolveItem", 5)->isEnabled());
        QVERIFY(w.Voce("mnuSolveItem", 6)->isEnabled());

        // Without masses: the message, nothing written.
        bool visto = false;
        test::Listato listato;
        auto risolviModi = [&](const QString& modi) {
            // Emptied before each run, so that a run that lists nothing leaves an empty text and
            // not the listing of the run before.
            listato = {};
            visto = SolveConOpzioni(
                w.Voce("mnuSolveItem", 5),
                [modi](FrmDrain& f) {
                    f.findChild<QLineEdit*>("txtModes_3")->setText(modi);
                    auto* p = f.findChild<QCheckBox*>("chkModePartecipation_1");
                    // click() goes through the button's clicked signal as a user's click does,
                    // which setChecked() would not. It also toggles, hence the test first:
                    // clicking a ticked box would untick it.
                    if (!p->isChecked()) p->click();
                    f.findChild<QLineEdit*>("txtX_1")->setText("1");
                    f.findChild<QLineEdit*>("txtY_1")->setText("0");
                    f.findChild<QPushButton*>("cmdSolve_3")->click();
                },
                &listato);
        };
        // The densities are kept in list order and put back below in the same order, so no
        // property may be added or removed in between.
        std::vector<double> densita;
        for (const auto& p : ListaProperties()) {
            densita.push_back(p->Density);
            p->Density = 0;
        }
        // Mass comes both from the density of the properties and from the nodes, so both must be
        // zero to get the message.
        for (const auto& n : ListaNodi()) n->MassX = n->MassY = 0;
        risolviModi("2");
        QVERIFY(visto);
        QVERIFY(msg.Contiene(QStringLiteral("No masses in model!")));
        QVERIFY(!Stato().ModoRisultati);
        QVERIFY(listato.testo.isEmpty());
        const QString nfa = QDir(dir.path()).filePath("Portal" + EstensioneTipoAnalisi(3));
        QVERIFY(!QFileInfo::exists(nfa));
        // The expected message is dropped, so that the check for no messages after the next run
        // sees that run alone.
        msg.registro.clear();

        std::size_t k = 0;
        for (const auto& p : ListaProperties()) p->Density = densita[k++];
        for (const auto& n : ListaNodi())
            if (n->Dx == 0) n->MassX = n->MassY = 8000;
        risolviModi("2");
        QVERIFY(visto);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(Stato().AnalisiFallita, 0);
        QCOMPARE(listato.titolo, QStringLiteral("Natural Frequency List"));
        QVERIFY(listato.testo.startsWith(QStringLiteral("FREQUENCY RESULTS")));
        QVERIFY(listato.testo.contains(QStringLiteral("MODE PARTICIPATION")));
        QVERIFY(Stato().ModoRisultati);
        QCOMPARE(Stato().TipoAnalisi, int(AnalisiFrequenze));
        QCOMPARE(Stato().nModi, 2);
        // One entry in the results combo for each of the two modes.
        QCOMPARE(w.ComboResults()->count(), 2);
        QVERIFY(Stato().Autovalori(1) > 0 && Stato().Autovalori(1) < Stato().Autovalori(2));
        const double f1 = Stato().Autovalori(1), f2 = Stato().Autovalori(2);

        // The result file of type 3 read back.
        Stato().Autovalori.ReDim(1, 1);
        // The array was cut to one element just above, so the two values compared below can come
        // from nowhere but the file.
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("L"), false, nfa);
        QCOMPARE(Stato().AnalisiFallita, 0);
        QCOMPARE(Stato().nSoluzioni, 2);
        // The tolerance is relative: for a value of 50 the difference may reach 5e-8.
        QVERIFY(std::abs(Stato().Autovalori(1) - f1) <= 1e-9 * f1);
        QVERIFY(std::abs(Stato().Autovalori(2) - f2) <= 1e-9 * f2);

        // Spectral response on those modes, with a spectrum file.
        SpettraleSuDueModi(w, dialoghi, dir, msg);
        // A failed check inside the helper returns from the helper and not from this test, so the
        // failure has to be asked for here.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(Stato().nSoluzioni, 2);
    }

    // Mode participation never ticked (a new model's state), the options
    // window left as it comes: the frequencies are listed without
    // participation, their file is written, and Spectral Response runs on it.
    void naturalFrequencyWithoutParticipationFeedsTheSpectralResponse() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        QVERIFY(test::ApriCopia(w, dialoghi, QStringLiteral(BRUMAK_DATA "/../examples/Portal.bmk"),
                                QDir(dir.path()).filePath("Portal.bmk")));
        // The zero directions are what bring the participation box up unticked in the options
        // window, as the lambda checks before it goes on.
        Stato().DirezionePartecipazione = Vettore<double>{0, 0, 0};
        for (const auto& n : ListaNodi())
            if (n->Dx == 0) n->MassX = n->MassY = 8000;

        test::Listato listato;
        bool visto = SolveConOpzioni(
            w.Voce("mnuSolveItem", 5),
            [](FrmDrain& f) {
                QVERIFY(!f.findChild<QCheckBox*>("chkModePartecipation_1")->isChecked());
                f.findChild<QLineEdit*>("txtModes_3")->setText("2");
                f.findChild<QPushButton*>("cmdSolve_3")->click();
            },
            &listato);
        QVERIFY(visto);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(Stato().AnalisiFallita, 0);
        QVERIFY(listato.testo.startsWith(QStringLiteral("FREQUENCY RESULTS")));
        // The counterpart of the first test, where the box is ticked and the same heading must be
        // there.
        QVERIFY(!listato.testo.contains(QStringLiteral("MODE PARTICIPATION")));
        QVERIFY(Stato().ModoRisultati);
        const QString nfa = QDir(dir.path()).filePath("Portal" + EstensioneTipoAnalisi(3));
        QVERIFY(QFileInfo::exists(nfa));

        // The helper asks for two modes, an X factor and a listing as in the first test, so a
        // frequency file without participation must serve it just as well. Nothing follows it, so
        // its failure needs no check here.
        SpettraleSuDueModi(w, dialoghi, dir, msg);
    }
};

QTEST_MAIN(FrequenzeTest)
#include "frequenze_qtest.moc"
