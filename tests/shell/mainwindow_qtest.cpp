// The main window: start-up, menus, toolbars, selector, language file, file commands.
#include "SchermoVirtuale.h"
#include "common/Cartelle.h"
#include "common/FigliPerTipo.h"
#include "common/Gdl.h"
#include "common/MessaggiLingua.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/UndoModello.h"
#include "model/StatoModello.h"
#include "graphics/DestinazioneDisegno.h"
#include "shell/FinestraAiuto.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"
#include "nonlinear/FrmDrain.h"
#include "nonlinear/FrmFileRisultati.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "FileProvaQt.h"
#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QComboBox>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <unistd.h>

using namespace brumak;
using test::Contenuto;
using test::DialoghiFinti;
using test::Scrivi;

namespace {

// Writes a one-byte file. WriteOnly truncates, so an existing file is reduced to "x". A failed
// QVERIFY returns from this helper alone: the test is marked as failed but its body goes on. It
// suits files whose name or presence matters, and also a .bmk that exists but cannot be read as a
// model.
void Tocca(const QString& percorso) {
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Returns the captions in list order, so one QCOMPARE against a QStringList checks the number of
// entries, their order and their text together.
QStringList VociCombo(const QComboBox* c) {
    QStringList v;
    for (int i = 0; i < c->count(); ++i) v << c->itemText(i);
    return v;
}

// The cantilever of the fixture: 2 m, fixed at node 1, a 30 x 50 cm concrete
// section (E 31 GPa); case 1 a 10 kN tip load, case 2 a 5 kN/m uniform load.
const double EJ = 31e9 * 0.3 * 0.125 / 12, Luce = 2, P = 10e3, q = 5e3;
// Captions are the entry number, a colon and the case name stored in the fixture. The same list is
// expected in input mode and with linear static results, so the tests compare against it on both
// sides of a solve.
const QStringList CasiMensola = {"1: Tip load", "2: Uniform load"};

// The menus that need an open model. "mnuFile" and "mnuAiuto" are left out because they must stay
// enabled in an empty window, as startsWithoutAModel checks. A menu added to the bar that depends
// on a model belongs here too.
const QStringList MenuModello = {"mnuVisualizza", "mnuSummary", "mnuGlobal", "mnuCreate",  "mnuAttributes",
                                 "mnuTools",      "mnuProperty", "mnuSolve", "mnuDrain",   "mnuResults",
                                 "mnuPlot"};
// Load cases of the shared state.
void CasiProva(const QStringList& nomi) {
    // Fills the shared state directly, without a model file, so a test can choose the case names
    // its selector captions will show. It must run before the window fills its list.
    StatoModello& s = Stato();
    s.nLoadCases = static_cast<int>(nomi.size());
    // Case numbers start at 1 while the list starts at 0: {"Dead", "Live", "Wind"} goes into slots
    // 1 to 3 through nomi.at(i - 1), and slot 0 is left unset.
    s.NomiLoadCases.ReDim(0, s.nLoadCases);
    for (int i = 1; i <= s.nLoadCases; ++i) s.NomiLoadCases(i) = nomi.at(i - 1);
}

// Spectral results of modes at 2, 3, 5, ... Hz, those of `inclusi` combined.
void SpettraliProva(int nModi, const QVector<bool>& inclusi, int srss) {
    // Builds the state a spectral analysis would leave, without running one. `inclusi` needs at
    // least nModi entries, and nModi may not exceed 5, the length of the frequency table below.
    StatoModello& s = Stato();
    const double f[] = {2, 3, 5, 7, 11};
    s.TipoAnalisi = AnalisiSpettrale;
    s.nModi = nModi;
    // One set more than the modes: the SRSS combination takes number nModi + 1, so with three
    // modes it is set 4. The count stays the same when `srss` is 0; that flag decides whether the
    // combined set can be chosen.
    s.nSoluzioni = nModi + 1;
    s.Autovalori.ReDim(1, nModi);
    s.ModiInclusi.ReDim(1, nModi);
    for (int m = 1; m <= nModi; ++m) {
        s.Autovalori(m) = f[m - 1];
        s.ModiInclusi(m) = inclusi.at(m - 1);
    }
    s.CombinaSRSS = srss;
}

// Keys of the left toolbar that are checked as a group: disabled without a model, enabled and
// pressed once the menus are enabled.
const QStringList TastiSx = {"Nodi", "Beam", "NdAttrib", "ElAttrib", "NdNumb", "ElNumb", "ElHide"};

} // namespace

// Each test builds its own main window, but the model lists, Stato(), Lingua() and
// CartellaLavoro() are shared by the whole process, so init() resets them. DialoghiFinti answers
// file dialogs from its `risposte` queue, and an empty queue counts as Cancel. MessaggiRegistrati
// records message boxes while it is in scope; where it is declared therefore decides which
// messages a test counts, and many tests create it after start-up for that reason.
class MainWindowTest : public QObject {
    Q_OBJECT
    QString cartellaIniziale_;

private slots:
    // Test mode makes Qt's standard paths point to test locations instead of the user's own. The
    // working directory is noted here so that cleanup() can go back to it after each test.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        cartellaIniziale_ = QDir::currentPath();
    }
    // Runs before every test. The language code is cleared separately because it is a global of
    // its own, and languageFileRoundTrip sets it to other values.
    void init() {
        test::AzzeraModelloFinestra();
        Lingua().clear();
    }
    // Runs after failed tests too, so a change of working directory inside one test cannot affect
    // the relative paths of the next.
    void cleanup() { QDir::setCurrent(cartellaIniziale_); }

    // A copy of the cantilever fixture in `cartella`, opened through File > Open.
    static QString ApriMensola(MDIFormMain& w, DialoghiFinti& dialoghi, const QString& cartella) {
        // The tests save over this file and solve beside it, so they work on a copy and the
        // fixture stays as it is. Having arguments, this helper is not run by Qt Test as a test,
        // although it stands among the slots.
        const QString percorso = QDir(cartella).filePath("mensola.bmk");
        // An empty string tells the caller that the copy or the opening failed. Tests that ignore
        // the result rely on their later checks of the title, counts or captions.
        return test::ApriCopia(w, dialoghi, test::Fixture("shell/mensola.bmk"), percorso) ? percorso : QString();
    }

    // Follows one session from input to results and back: open, look at the result files, solve,
    // choose a case, release "Results". The stages build on each other, so a failure early on
    // makes the later checks meaningless.
    void openSolveAndShowTheLoadCaseResults() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w); // the regional check may warn at start
        test::MessaggiRegistrati msg;
        const QString percorso = ApriMensola(w, dialoghi, dir.path());
        QVERIFY(!percorso.isEmpty());
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: mensola"));
        QCOMPARE(Stato().NomeModello, QStringLiteral("mensola"));
        QCOMPARE(CartellaLavoro(), dir.path());
        QVERIFY(w.Plotta()->isVisibleTo(&w));
        for (const QString& m : MenuModello) QVERIFY2(w.MenuBarra(m)->isEnabled(), qPrintable(m));
        QCOMPARE(VociCombo(w.ComboResults()), CasiMensola);
        QCOMPARE(w.Pannello(1)->text(), QStringLiteral(" [2] NODES "));
        QCOMPARE(w.Pannello(2)->text(), QStringLiteral(" [1] BEAMS "));

        // "Results" opens the result-files window; closed without opening a
        // file, the button goes back up.
        w.Pulsante("ToolbarUp", "Results")->trigger();
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Results"), 1);
        // The flag is an int where -1 means true. It is raised while the result-files window is
        // open and must be 0 again once that window is closed without a choice, or the next use
        // would start from a stale request.
        QCOMPARE(FrmDrain::ApriRisultati, -1);
        auto* fileRisultati = Figlio<FrmFileRisultati>(w);
        QVERIFY(fileRisultati && fileRisultati->isVisible());
        fileRisultati->findChild<QPushButton*>(QStringLiteral("cmdCloseResults"))->click();
        // A widget deleted through deleteLater stays a child of the window until its
        // DeferredDelete event is handled. No event loop runs at this point, so the event is
        // delivered by hand before looking for the window again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Figlio<FrmFileRisultati>(w));
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Results"), 0);
        QCOMPARE(FrmDrain::ApriRisultati, 0);
        QVERIFY(!Stato().ModoRisultati);

        // Item 0 is the linear static solve. With no further action it must write mensola.lsa
        // beside the model, switch to results mode and press the "Results" button.
        w.Voce("mnuSolveItem", 0)->trigger();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(Stato().AnalisiFallita, 0);
        QVERIFY(QFileInfo::exists(QDir(dir.path()).filePath("mensola.lsa")));
        QVERIFY(Stato().ModoRisultati);
        QCOMPARE(Stato().TipoAnalisi, int(AnalisiLineareStatica));
        QVERIFY(Stato().SolutoreInterno);
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Results"), 1);
        QCOMPARE(w.Pannello(10)->text(), QStringLiteral("[LINEAR STATIC]"));
        QCOMPARE(VociCombo(w.ComboResults()), CasiMensola);
        QCOMPARE(Stato().iResultsCase, 1);
        // Tip deflection: P L^3 / 3EJ and q L^4 / 8EJ, downwards; tip rotation P L^2 / 2EJ, q L^3 / 6EJ.
        const int tip = 2;
        // With N and m, EJ = 31e9 * 0.3 * 0.125 / 12 = 9.6875e7, where 0.125 is 0.5 cubed. The tip
        // load gives 80000 / 2.90625e8, about 0.275 mm. The computed value is negative
        // (downwards), so adding the formula must cancel it to within one part in a million. The
        // formulas hold bending only; a shear term in the solver would break this tolerance.
        QVERIFY(qAbs(Stato().Spost(GdlY(tip), 1) + P * Luce * Luce * Luce / (3 * EJ)) < 1e-6 * P * 8 / (3 * EJ));
        // The uniform load gives 80000 / 7.75e8, about 0.103 mm, held in the second column: the
        // columns of Spost follow the load cases.
        QVERIFY(qAbs(Stato().Spost(GdlY(tip), 2) + q * 16 / (8 * EJ)) < 1e-6 * q * 16 / (8 * EJ));
        // Rotations are negative for the same downward loads: about 2.06e-4 rad for the tip load
        // and 6.9e-5 rad for the uniform one.
        QVERIFY(qAbs(Stato().Spost(GdlRotazione(tip), 1) + P * 4 / (2 * EJ)) < 1e-6 * P * 4 / (2 * EJ));
        QVERIFY(qAbs(Stato().Spost(GdlRotazione(tip), 2) + q * 8 / (6 * EJ)) < 1e-6 * q * 8 / (6 * EJ));
        // The selector chooses the result set.
        w.ComboResults()->setCurrentIndex(1);
        // The list index starts at 0 and the sets at 1, so index 1 is set 2. In a linear static
        // analysis set and load case coincide, so both numbers must move together.
        QCOMPARE(Stato().iResultsCase, 2);
        QCOMPARE(Stato().iLoadCase, 2);

        // Releasing "Results" goes back to input.
        w.Pulsante("ToolbarUp", "Results")->trigger();
        QVERIFY(!Stato().ModoRisultati);
        // Case 2 was being shown, but going back to input selects case 1 again rather than keeping
        // the last one viewed.
        QCOMPARE(Stato().iLoadCase, 1);
        QCOMPARE(VociCombo(w.ComboResults()), CasiMensola);
        w.StatusBarCarica();
        QCOMPARE(w.Pannello(10)->text(), QStringLiteral("Input"));
    }

    // Two ways for a solve to fail, with the same outcome required: a message, the failure flag
    // set, results mode off, the button up and the selector back to the load cases.
    void failedSolveLeavesResultsModeOff() {
        QTemporaryDir dir;
        const QString lsa = QDir(dir.path()).filePath("mensola.lsa");
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        // The support released: the model cannot stand and nothing is
        // written. A folder in the place of the result file: the solve
        // succeeds but its results cannot be kept (also for the superuser).
        enum Guasto { SenzaVincolo, FileBloccato };
        // Every round opens a fresh copy, since the first one alters the model in memory. It then
        // solves once with success, so the failing solve starts from a window already in results
        // mode and has something to undo.
        for (Guasto guasto : {SenzaVincolo, FileBloccato}) {
            {
                // This recorder ends with the block, so messages from opening and from the good
                // solve do not reach the one that checks the failure.
                test::MessaggiRegistrati apri;
                ApriMensola(w, dialoghi, dir.path());
                w.Voce("mnuSolveItem", 0)->trigger();
                QVERIFY(Stato().ModoRisultati);
                // The good result file has to go: otherwise the check further down would find it
                // and not prove that the failed solve wrote nothing, and in the second round the
                // folder could not take its name.
                QVERIFY(QFile::remove(lsa));
            }
            test::MessaggiRegistrati msg;
            if (guasto == SenzaVincolo) {
                ListaNodi().Item(1)->r = 0;
                ListaNodi().Item(1)->Dx = 0;
            } else {
                QVERIFY(QDir(dir.path()).mkdir("mensola.lsa"));
            }
            w.Voce("mnuSolveItem", 0)->trigger();
            QVERIFY(!msg.Testi().isEmpty());
            QVERIFY(Stato().AnalisiFallita);
            QVERIFY(!Stato().ModoRisultati);
            QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Results"), 0);
            // Asks isFile rather than exists, because in the second round a folder with this very
            // name is there on purpose.
            QCOMPARE(QFileInfo(lsa).isFile(), false);
            QCOMPARE(VociCombo(w.ComboResults()), CasiMensola);
            w.StatusBarCarica();
            QCOMPARE(w.Pannello(10)->text(), QStringLiteral("Input"));
        }
        // rmdir refuses a folder that is not empty, so its success also shows that nothing was
        // left inside.
        QVERIFY(QDir(dir.path()).rmdir("mensola.lsa"));
    }

    // Files a new user may pick by mistake: each time a message, the model
    // open before stays with its name, and a later Save writes that model to
    // its own file, never over the one that failed.
    void failedOpensKeepTheModelAndItsName() {
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QByteArray modello = Contenuto(test::Fixture("shell/mensola.bmk"));
        // If the fixture could not be read, "half.bmk" would be as empty as "empty.bmk" and its
        // case would test nothing new.
        QVERIFY(modello.size() > 100);
        // `esiste` false means the file is never written, and the test later checks that Save has
        // not created it. A quarter of the fixture gives a file that begins like a true model and
        // then breaks off.
        struct Caso { const char* nome; QByteArray dati; bool esiste; } casi[] = {
            {"missing.bmk", {}, false},
            {"notes.bmk", "Shopping list\r\nmilk, eggs, 2 kg of flour\r\n", true},
            {"half.bmk", modello.left(modello.size() / 4), true},
            {"empty.bmk", {}, true},
        };
        for (const Caso& c : casi)
            if (c.esiste) Scrivi(d.filePath(c.nome), c.dati);

        DialoghiFinti dialoghi;
        MDIFormMain w;
        {
            test::MessaggiRegistrati avvio;
            // Start-up and the first good opening have their own recorder, so the loop below sees
            // messages from the failed openings and the saves alone.
            w.Carica({});
            ApriMensola(w, dialoghi, dir.path());
        }
        for (const Caso& c : casi) {
            test::MessaggiRegistrati msg;
            // One queued answer serves one dialog. It is pushed right before FileOpen so that each
            // round uses its own path.
            dialoghi.risposte.push_back(d.filePath(c.nome));
            w.FileOpen();
            QVERIFY2(!msg.Testi().isEmpty(), c.nome);
            QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: mensola"));
            QCOMPARE(Stato().NomeModello, QStringLiteral("mensola"));
            QCOMPARE(CartellaLavoro(), dir.path());
            // The reader fills shared lists, so these counts show that the old model is whole
            // again and that nothing from a half-read file stayed behind.
            QCOMPARE(ListaNodi().Count(), 2);
            QCOMPARE(ListaElementi().Count(), 1);
            QCOMPARE(VociCombo(w.ComboResults()), CasiMensola);
            QVERIFY(w.Plotta()->isVisibleTo(&w));
            QVERIFY(w.MenuBarra("mnuSolve")->isEnabled());

            // The save must go to mensola.bmk. If the failed name had been kept, "missing.bmk"
            // would now exist or one of the other files would hold the cantilever; the two checks
            // after the save catch both.
            w.FileSave();
            QVERIFY2(msg.Conta(QStringLiteral("Scrittura incompleta del file")) == 0, c.nome);
            QCOMPARE(QFileInfo::exists(d.filePath(c.nome)), c.esiste);
            if (c.esiste) QCOMPARE(Contenuto(d.filePath(c.nome)), c.dati);
        }
        // The model is still the cantilever, and it still solves.
        test::MessaggiRegistrati msg;
        // The result file takes its name from the model, so finding mensola.lsa and no half.lsa
        // confirms once more which name is in force.
        w.Voce("mnuSolveItem", 0)->trigger();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QVERIFY(Stato().ModoRisultati);
        QVERIFY(QFileInfo::exists(d.filePath("mensola.lsa")));
        QVERIFY(!QFileInfo::exists(d.filePath("half.lsa")));
    }

    // Opening a model without nodes leaves a clear drawing window, not the
    // picture of the model before it.
    void openingAModelWithoutNodesClearsTheDrawing() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        // The drawing surface has a real size only after the window has been shown and laid out;
        // the width check below guards against counting pixels on a surface too small to hold a
        // picture.
        w.resize(900, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        test::MessaggiRegistrati msg;
        // Counts the pixels that differ from the surface's own background colour. Zero means a
        // blank drawing whatever that colour is, so the test does not depend on the palette.
        const auto disegnati = [&] {
            auto& v = w.Plotta()->Superficie();
            const QImage img = v.Pixmap().toImage();
            const QRgb sfondo = ColoreQt(v.BackColor).rgb();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) != sfondo) ++n;
            return n;
        };
        QVERIFY(!ApriMensola(w, dialoghi, dir.path()).isEmpty());
        QVERIFY(w.Plotta()->Superficie().LarghezzaPixel() > 100);
        QVERIFY(disegnati() > 0);
        // The same model emptied of nodes and elements, saved under another name.
        const QString vuoto = QDir(dir.path()).filePath("vuoto.bmk");
        // Only the model collections are emptied; the window still has its model open, so Save As
        // writes a file without nodes under the new name.
        AzzeraCollezioniModello();
        dialoghi.risposte.push_back(vuoto);
        w.FileSaveAs();
        QVERIFY(QFileInfo::exists(vuoto));

        // The cantilever is opened again so that there is a picture to clear. Without it, a blank
        // surface after the last opening would prove nothing.
        QVERIFY(!ApriMensola(w, dialoghi, dir.path()).isEmpty());
        QVERIFY(disegnati() > 0);
        dialoghi.risposte.push_back(vuoto);
        w.FileOpen();
        QCOMPARE(Stato().NomeModello, QStringLiteral("vuoto"));
        QCOMPARE(ListaNodi().Count(), 0);
        QCOMPARE(disegnati(), 0);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }

    // The counterpart of the test with a model already open: here there is nothing to fall back
    // on, so a failed opening must leave the bare title, no name, the drawing hidden and the model
    // menus disabled.
    void failedOpenWithoutAModelLeavesNone() {
        QTemporaryDir dir;
        const QString percorso = QDir(dir.path()).filePath("notes.bmk");
        Scrivi(percorso, "Shopping list\r\n");
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        dialoghi.risposte.push_back(percorso);
        w.FileOpen();
        QVERIFY(!msg.Testi().isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: "));
        QVERIFY(Stato().NomeModello.isEmpty());
        QVERIFY(!w.Plotta()->isVisibleTo(&w));
        for (const QString& m : MenuModello) QVERIFY2(!w.MenuBarra(m)->isEnabled(), qPrintable(m));
        QVERIFY(!w.ComboResults()->isEnabled());
    }

    // A file that cannot be read is reported once, by the reader: the file and
    // the line where reading stopped; the caption meanwhile names the file.
    void failedOpenSaysWhyOnce() {
        // Notes the window title at the moment each message appears, which cannot be read
        // afterwards because the title is put back once the opening has failed. `finestra` is
        // dereferenced without a check and must be set before the first message.
        struct MessaggiConTitolo : test::MessaggiRegistrati {
            QWidget* finestra = nullptr;
            QStringList titoli;
            int MsgBox(const QString& testo, int stile, const QString& titolo) override {
                titoli << finestra->windowTitle();
                return test::MessaggiRegistrati::MsgBox(testo, stile, titolo);
            }
        };
        QTemporaryDir dir;
        const QByteArray modello = Contenuto(test::Fixture("shell/mensola.bmk"));
        // Cut after a whole line: reading stops at the end of its last line.
        const QByteArray meta = modello.left(modello.indexOf("\r\n", modello.size() / 4) + 2);
        // `riga` is the line the message must name. The text file has two lines, hence 2. The cut
        // model ends with a line break, so counting its '\n' gives the number of its last whole
        // line.
        struct Caso { const char* nome; QByteArray dati; int riga; } casi[] = {
            {"picture.bmk", "Shopping list\r\nmilk, eggs\r\n", 2},
            {"half.bmk", meta, int(meta.count('\n'))},
        };
        DialoghiFinti dialoghi;
        MDIFormMain w;
        {
            test::MessaggiRegistrati avvio;
            w.Carica({});
            ApriMensola(w, dialoghi, dir.path());
        }
        for (const Caso& c : casi) {
            const QString percorso = QDir(dir.path()).filePath(c.nome);
            Scrivi(percorso, c.dati);
            MessaggiConTitolo msg;
            msg.finestra = &w;
            dialoghi.risposte.push_back(percorso);
            w.FileOpen();
            // Exactly one message: the reader explains the failure, and the window must not add a
            // second one of its own.
            QCOMPARE(msg.registro.size(), size_t(1));
            const QString atteso = QStringLiteral("Lettura incompleta del file ") + QDir::toNativeSeparators(percorso) +
                                   QStringLiteral("\r\nriga ");
            QCOMPARE(msg.registro[0].testo, atteso + QString::number(c.riga));
            // During the reading the caption is the program name joined to the base name with
            // nothing between them, for example "Brumak2Dhalf". The normal title has to be back
            // when FileOpen returns.
            QCOMPARE(msg.titoli, QStringList{QStringLiteral("Brumak2D") + QFileInfo(percorso).completeBaseName()});
            QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: mensola"));
        }
    }

    // Save As must adopt the new name and folder only after the writing succeeded. Were they
    // changed first, the next plain Save would go to a place that cannot be written.
    void saveAsThatFailsKeepsTheModel() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        QString percorso;
        {
            test::MessaggiRegistrati avvio;
            w.Carica({});
            percorso = ApriMensola(w, dialoghi, dir.path());
        }
        QStringList destinazioni = {QDir(dir.path()).filePath("no/such/folder/copy.bmk")};
        // A folder without write permission; the superuser writes anyway.
        const QString solaLettura = QDir(dir.path()).filePath("locked");
        // Permission bits do not stop the superuser, so for that user the locked folder would
        // accept the file and the case is left out; the missing folder still tests the failure.
        if (geteuid() != 0) {
            QVERIFY(QDir(dir.path()).mkdir("locked"));
            // Execute permission is kept on purpose: without it the folder could not be searched,
            // and the later check that the copy does not exist would pass whether or not it had
            // been written.
            QVERIFY(QFile::setPermissions(solaLettura, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            destinazioni << QDir(solaLettura).filePath("copy.bmk");
        }
        for (const QString& destinazione : destinazioni) {
            test::MessaggiRegistrati msg;
            dialoghi.risposte.push_back(destinazione);
            w.FileSaveAs();
            QVERIFY2(!msg.Testi().isEmpty(), qPrintable(destinazione));
            QVERIFY(!QFileInfo::exists(destinazione));
            QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: mensola"));
            QCOMPARE(Stato().NomeModello, QStringLiteral("mensola"));
            QCOMPARE(CartellaLavoro(), dir.path());
            QCOMPARE(ListaNodi().Count(), 2);
        }
        if (geteuid() != 0) QFile::setPermissions(solaLettura, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A plain Save still writes the model to its own file.
        test::MessaggiRegistrati msg;
        // Removing the model file first means its presence afterwards can come only from this
        // Save, not from the opening.
        QFile::remove(percorso);
        w.FileSave();
        QVERIFY(QFileInfo::exists(percorso));
        QVERIFY(msg.Testi().isEmpty());
    }

    void saveAsWritesTheModelUnderTheNewName() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        ApriMensola(w, dialoghi, dir.path());
        QVERIFY(QDir(dir.path()).mkdir("other"));
        const QString copia = QDir(dir.path()).filePath("other/beam.bmk");
        // A result file already bearing the new name would be taken for the results of the model
        // saved there, so Save As has to delete it. Its content does not matter here.
        Tocca(QDir(dir.path()).filePath("other/beam.lsa"));  // stale results of another model
        dialoghi.risposte.push_back(copia);
        w.FileSaveAs();
        QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: beam"));
        QCOMPARE(CartellaLavoro(), QDir(dir.path()).filePath("other"));
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath("other/beam.lsa")));
        // What was written opens again as the same model.
        AzzeraCollezioniModello();
        // The collections were emptied just before, so the two nodes counted below come from the
        // saved file and not from memory.
        dialoghi.risposte.push_back(copia);
        w.FileOpen();
        QCOMPARE(ListaNodi().Count(), 2);
        QCOMPARE(VociCombo(w.ComboResults()), CasiMensola);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
    }

    void saveDeformWritesTheDeformedModelWithItsResults() {
        QTemporaryDir dir;
        const QDir d(dir.path());
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        ApriMensola(w, dialoghi, dir.path());
        w.Voce("mnuSolveItem", 0)->trigger();
        // Save Deform works on a displayed deformed shape, so a silent failure of the solve must
        // stop the test here rather than show up later as a missing file.
        QVERIFY(Stato().ModoRisultati);
        dialoghi.risposte.push_back(d.filePath("mensola-Def.bmk"));
        w.Voce("mnuFileItem", 4)->trigger();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(Stato().NomeModello, QStringLiteral("mensola-Def"));
        QVERIFY(!Stato().ModoRisultati);
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Results"), 0);
        QVERIFY(QFileInfo::exists(d.filePath("mensola-Def.bmk")));
        // The results are copied byte for byte under the new base name, so the deformed model has
        // a result file of its own, while the window itself goes back to input.
        QCOMPARE(Contenuto(d.filePath("mensola-Def.lsa")), Contenuto(d.filePath("mensola.lsa")));
        // The tip went down under the tip load; the original file is untouched.
        QVERIFY(ListaNodi().Item(2)->y < 0);
        QCOMPARE(Contenuto(d.filePath("mensola.bmk")), Contenuto(test::Fixture("shell/mensola.bmk")));
    }

    void purgeMeshCanBeUndone() {
        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        {
            test::MessaggiRegistrati avvio;
            w.Carica({});
            ApriMensola(w, dialoghi, dir.path());
        }
        QVERIFY(!w.Pulsante("ToolbarUp", "Undo")->isEnabled());
        // Node 3 belongs to no element, which is what the purge looks for. It is put straight into
        // the list, without a command of the window, so no undo step exists before the purge: the
        // node count goes 3, 2 and back to 3.
        auto libero = std::make_shared<Nodo>();
        libero->iNodo = 3;
        libero->x = 5;
        libero->y = 5;
        ListaNodi().Add(libero);
        {
            test::MessaggiRegistrati msg;
            w.Voce("mnuToolsItem", 5)->trigger();
            QCOMPARE(msg.registro.size(), size_t(1));
            QVERIFY(msg.registro[0].testo.startsWith(QStringLiteral("1 nodes deleted.")));
            QCOMPARE(msg.registro[0].stile, int(vbInformation));
        }
        QCOMPARE(ListaNodi().Count(), 2);
        QVERIFY(w.Pulsante("ToolbarUp", "Undo")->isEnabled());
        // The undo step is a file on disk. Button and file go together: both appear with the
        // purge, and both are gone after one Undo, because there is a single step to take back.
        QVERIFY(QFileInfo::exists(NomeFileUndo()));
        {
            test::MessaggiRegistrati msg;
            w.Pulsante("ToolbarUp", "Undo")->trigger();
            QVERIFY(msg.Testi().isEmpty());
        }
        QCOMPARE(ListaNodi().Count(), 3);
        // Undo puts back a whole model, so the selector has to be filled again with the same load
        // cases.
        QCOMPARE(VociCombo(w.ComboResults()), CasiMensola);
        QVERIFY(!w.Pulsante("ToolbarUp", "Undo")->isEnabled());
        QVERIFY(!QFileInfo::exists(NomeFileUndo()));
        test::MessaggiRegistrati msg;
        // The menu item still answers when the toolbar button is disabled, so it needs its own
        // reply for the case where nothing is left to undo.
        w.Voce("mnuToolsItem", 7)->trigger();
        QCOMPARE(msg.Testi(), QStringList{QStringLiteral("No Undo File")});
    }

    void commandLineOpensTheModel() {
        QTemporaryDir dir;
        // The space in the name is the point of the test. Splitting the path at spaces hands
        // Carica the name in pieces, ending with "my" and "frame.bmk", and it has to join them
        // again to find the file.
        const QString percorso = QDir(dir.path()).filePath("my frame.bmk");
        QVERIFY(QFile::copy(test::Fixture("shell/mensola.bmk"), percorso));
        test::MessaggiRegistrati msg;
        MDIFormMain w;
        w.Carica(percorso.split(' '));
        // Nothing but, depending on the machine, the regional check at start.
        QVERIFY(!msg.Contiene(QStringLiteral("non trovato")));
        // Messages are excluded one by one, because the recorder was there before the window was
        // built and may hold the regional warning; asking for an empty list would depend on the
        // machine.
        QVERIFY(!msg.Contiene(QStringLiteral("Lettura incompleta")));
        QVERIFY(!msg.Contiene(QStringLiteral("not loaded")));
        QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: my frame"));
        QVERIFY(w.Plotta()->isVisibleTo(&w));
        QCOMPARE(VociCombo(w.ComboResults()), CasiMensola);
        QVERIFY(w.MenuBarra("mnuSolve")->isEnabled());
        QCOMPARE(w.Pannello(1)->text(), QStringLiteral(" [2] NODES "));
    }

    // Describes the window before any model is open; the other tests of failed openings expect to
    // come back to parts of this state.
    void startsWithoutAModel() {
        test::MessaggiRegistrati msg;
        MDIFormMain w;
        w.show();
        w.Carica({});
        QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: "));
        QCOMPARE(w.FormCaption, QStringLiteral("Brumak2D"));
        // The drawing is the central widget from the start and is merely hidden. The window itself
        // is shown here, so isVisible gives a true answer about the drawing alone.
        QVERIFY(w.centralWidget() == w.Plotta());
        QVERIFY(!w.Plotta()->isVisible());
        QVERIFY(w.MenuBarra("mnuFile")->isEnabled());
        QVERIFY(w.MenuBarra("mnuAiuto")->isEnabled());
        for (const QString& m : MenuModello) QVERIFY2(!w.MenuBarra(m)->isEnabled(), qPrintable(m));
        // The units of a program without a model.
        QVERIFY(!NoUnits());
        const QStringList attese = {"m", "MPa", "t", "kN", "cm"};
        // The units are numbered from 1 and fill the status bar from panel 4 on: unit 1, "m", is
        // in panel 4 and unit 5, "cm", in panel 8, each with a space on both sides.
        for (int i = 1; i <= 5; ++i) QCOMPARE(UnitaCorrenti()(i), attese.at(i - 1));
        for (int i = 1; i <= 5; ++i) QCOMPARE(w.Pannello(3 + i)->text(), QLatin1Char(' ') + attese.at(i - 1) + QLatin1Char(' '));
        QCOMPARE(w.Pannello(1)->text(), QStringLiteral(" [0] NODES "));
        QCOMPARE(w.Pannello(10)->text(), QStringLiteral("Input"));
        // Only New and Open of the upper toolbar; the left toolbar is off.
        QVERIFY(w.Pulsante("ToolbarUp", "New")->isEnabled());
        QVERIFY(w.Pulsante("ToolbarUp", "Open")->isEnabled());
        for (const char* k : {"Save", "Print", "Select", "ToggleNode", "ToggleBeam", "Undo"})
            QVERIFY2(!w.Pulsante("ToolbarUp", k)->isEnabled(), k);
        for (const QString& k : TastiSx) QVERIFY(!w.Pulsante("ToolbarSx", k)->isEnabled());
        QCOMPARE(w.toolBarArea(w.ToolbarSx()), Qt::LeftToolBarArea);
        QVERIFY(!w.ComboResults()->isEnabled());
        QVERIFY(!w.UpDownRes()->isVisible());
        // Nodes and beams can be picked.
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleNode"), 1);
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleBeam"), 1);
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Select"), 0);
    }

    // At the size the window opens with, every status-bar panel shows its
    // texts whole: counts of a large model, the widest coordinates and every
    // analysis state, metric and no units.
    void theStatusBarShowsItsTextsWhole() {
        test::MessaggiRegistrati msg;
        MDIFormMain w;
        w.show();
        w.Carica({});
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Ten rounds: "Input" and the text of each analysis code from 0 to 8. A new analysis code
        // with a longer text has to be added to this range to be covered.
        QStringList stati = {QStringLiteral("Input")};
        for (int t = 0; t <= 8; ++t) stati << TestoStatoAnalisi(t);
        const QString coordinate = QStringLiteral(" X=") + QStringLiteral("-8.888E+08") + QStringLiteral("   ") +
                                   QStringLiteral(" Y=") + QStringLiteral("-8.888E+08") + QStringLiteral(" ");
        for (const QString& stato : stati) {
            w.Pannello(1)->setText(QStringLiteral(" [10922] NODES "));
            w.Pannello(2)->setText(QStringLiteral(" [30000] BEAMS "));
            w.Pannello(3)->setText(QStringLiteral(" [30000] TRUSSES "));
            const QStringList unita = {"mm", "MPa", "kg", "MN", "cm"};
            for (int i = 1; i <= 5; ++i) w.Pannello(3 + i)->setText(QLatin1Char(' ') + unita.at(i - 1) + QLatin1Char(' '));
            w.Pannello(9)->setText(coordinate);
            w.Pannello(10)->setText(stato);
            // The labels have just received new texts; the layout must be worked out before their
            // widths are read, otherwise the sizes of the previous round would be measured.
            QApplication::processEvents();
            for (int i = 1; i <= 10; ++i) {
                QLabel* p = w.Pannello(i);
                // The text's width in the label's own font is compared with the room inside its
                // frame and margins. One pixel less would cut the text, and the message then gives
                // panel, text, both widths and the window width.
                const int serve = p->fontMetrics().horizontalAdvance(p->text());
                QVERIFY2(p->contentsRect().width() >= serve,
                         qPrintable(QStringLiteral("panel %1 \"%2\": %3 px of %4, window %5 px")
                                        .arg(i)
                                        .arg(p->text())
                                        .arg(p->contentsRect().width())
                                        .arg(serve)
                                        .arg(w.width())));
            }
        }
    }

    // Menu items are found by menu key and index, and the window's code and the other tests use
    // the same numbers. This table ties some of those numbers to their captions, so an inserted
    // item that shifts the rest is noticed.
    void menuCaptionsAndShortcuts() {
        MDIFormMain w;
        struct Caso { const char* menu; int indice; const char* caption; QKeySequence tasto; } casi[] = {
            {"mnuFileItem", 0, "&New", QKeySequence(Qt::CTRL | Qt::Key_N)},
            {"mnuFileItem", 1, "&Open", QKeySequence(Qt::CTRL | Qt::Key_F12)},
            {"mnuFileItem", 2, "&Save", QKeySequence(Qt::SHIFT | Qt::Key_F12)},
            {"mnuFileItem", 7, "&Print", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12)},
            {"mnuFileItem", 10, "&Exit", QKeySequence()},
            {"mnuVisualizzaItem", 3, "&Solid Elements", QKeySequence()},
            {"mnuToolsItem", 7, "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
            {"mnuSolveItem", 7, "&Combine Spectral+Static", QKeySequence()},
            {"mnuDrainItem", 8, "Non Linear Dynamic", QKeySequence()},
            {"mnuPlotItem", 2, "&Draw in Autocad", QKeySequence()},
            {"mnuAiutoItem", 0, "&Help", QKeySequence(Qt::Key_F1)},
        };
        for (const Caso& c : casi) {
            QAction* a = w.Voce(c.menu, c.indice);
            QVERIFY2(a, c.caption);
            QCOMPARE(a->text(), QString::fromLatin1(c.caption));
            QCOMPARE(a->shortcut(), c.tasto);
        }
        // Separators take up an index like any other item: "&Print" is 7 because of the line at 6.
        QVERIFY(w.Voce("mnuFileItem", 6)->isSeparator());
        // Hidden items stay hidden; the windows still to come leave their items visible and disabled.
        QVERIFY(!w.Voce("mnuGlobalItem", 3)->isVisible());
        QVERIFY(!w.Voce("mnuDrainItem", 4)->isVisible());
        // Linear static, buckling, second order, natural frequency, spectral
        // response and their combination are solved here; the external
        // solver's analyses run through its options window.
        for (int i : {0, 1, 3, 5, 6, 7}) QVERIFY(w.Voce("mnuSolveItem", i)->isEnabled());
        for (int i : {0, 1, 2, 7, 8}) QVERIFY(w.Voce("mnuDrainItem", i)->isEnabled());
        // Load cases, units, groups and the create window are in the program.
        for (int i : {0, 1, 2}) QVERIFY(w.Voce("mnuGlobalItem", i)->isEnabled());
        for (int i : {0, 1}) QVERIFY(w.Voce("mnuCreateItem", i)->isEnabled());
        // The whole bar is compared at once, so a menu that is missing, added or moved fails the
        // test as well as a wrong caption.
        QStringList barra;
        for (QAction* a : w.menuBar()->actions()) barra << a->text();
        QCOMPARE(barra, (QStringList{"&File", "&View", "S&ummary", "&Global", "&Create", "&Attributes", "&Tools",
                                     "&Property", "&Solve", "&Drain Solver", "&Results", "&Plot", "&?"}));
    }

    void toolbarKeysAnswerThroughShell() {
        {
            MDIFormMain w;
            // Buttons can be reached by position as well as by key, and separators are counted, as
            // number 6 shows. Adding a button in the middle changes the numbers after it.
            QCOMPARE(w.Pulsante("ToolbarUp", 12)->objectName(), QStringLiteral("Select"));
            QVERIFY(w.Pulsante("ToolbarUp", 6)->isSeparator());
            QCOMPARE(w.Pulsante("ToolbarUp", 26)->objectName(), QStringLiteral("PlList"));
            QCOMPARE(w.Pulsante("ToolbarUp", 7)->toolTip(), QStringLiteral("Zoom In Window F6"));
            // Enables the model commands without opening a model, which is enough to try the keys.
            // The left toolbar's buttons must come up pressed as well as enabled.
            w.AbilitaMenu(true);
            for (const QString& k : TastiSx) {
                QVERIFY(w.Pulsante("ToolbarSx", k)->isEnabled());
                QCOMPARE(Shell().ValorePulsante("ToolbarSx", k), 1);
            }
            w.Pulsante("ToolbarSx", "NdNumb")->trigger();  // the user releases it
            QCOMPARE(Shell().ValorePulsante("ToolbarSx", "NdNumb"), 0);
            // Goes the other way: the value set through Shell() must reach the button itself, so
            // the rest of the program and the window never disagree on its state.
            Shell().ImpostaPulsante("ToolbarSx", "NdNumb", 1);
            QVERIFY(w.Pulsante("ToolbarSx", "NdNumb")->isChecked());
            Shell().ImpostaPulsante("ToolbarUp", "Select", 1);
            QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Select"), 1);
            // Push buttons and unknown keys read as released.
            QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Save"), 0);
            QCOMPARE(Shell().ValorePulsante("ToolbarSx", "Nothing"), 0);
            // Enabling the menus must not enable Undo, which depends on there being a step to take
            // back.
            QVERIFY(!w.Pulsante("ToolbarUp", "Undo")->isEnabled());
            w.AbilitaMenu(false);
            QCOMPARE(w.Pulsante("ToolbarSx", "Nodi")->isEnabled(), false);
        }
        // The window gone, the neutral shell answers again.
        QCOMPARE(Shell().ValorePulsante("ToolbarSx", "Nodi"), 0);
    }

    // Spectral results: the selector lists the included modes and the SRSS
    // set; its first entry shows the first included mode (not set 1).
    void spectralResultsInTheSelector() {
        StatoModello& s = Stato();
        // Mode 1 is left out, so the entries and the sets do not line up: entry 0 is set 2, entry
        // 1 is set 3 and entry 2 is the SRSS set, 4. The number at the head of a caption counts
        // entries, not modes.
        SpettraliProva(3, {false, true, true}, 1);
        MDIFormMain w;
        w.AbilitaRisultati(true);
        QCOMPARE(VociCombo(w.ComboResults()),
                 (QStringList{"1: Spectral-Mode 2 [3.0000E+00 Hz]", "2: Spectral-Mode 3 [5.0000E+00 Hz]",
                              "3: Spectral-SRSS "}));
        QCOMPARE(w.ComboResults()->currentIndex(), 0);
        QCOMPARE(s.iResultsCase, 2);
        QCOMPARE(s.iLoadCase, 2);
        QVERIFY(!w.TxtLoadCaseVisibile());
        QCOMPARE(w.Pannello(10)->text(), QStringLiteral("[SPECTRAL RESPONSE]"));
        w.ComboResults()->setCurrentIndex(2);
        QCOMPARE(s.iResultsCase, 4);  // the SRSS set, nModi + 1

        // Past the end of the modes held: the list still shows the SRSS entry
        // but the SRSS set is no longer combined; choosing it changes nothing.
        w.ComboResults()->setCurrentIndex(0);
        // The flag is changed behind the window's back, without filling the list again, to bring
        // the list and the state out of step.
        s.CombinaSRSS = 0;
        w.ComboResults()->setCurrentIndex(2);
        QCOMPARE(s.iResultsCase, 2);
        QCOMPARE(s.iLoadCase, 2);

        // The up-down control steps the selector without going past either end.
        w.ComboResults()->setCurrentIndex(0);
        // The steps are reversed with respect to the index: +1 moves towards the top of the list
        // and -1 towards the bottom, so the up arrow goes up the list as it is seen. At entry 0 a
        // step of +1 has nowhere to go.
        w.UpDownRes()->stepBy(1);
        QCOMPARE(w.ComboResults()->currentIndex(), 0);
        w.UpDownRes()->stepBy(-1);
        QCOMPARE(w.ComboResults()->currentIndex(), 1);
        QCOMPARE(s.iResultsCase, 3);

        // Leaving results mode also clears the analysis type, so a test that enters it again has
        // to set the type first.
        w.AbilitaRisultati(false);
        QCOMPARE(s.TipoAnalisi, 0);
        QVERIFY(!w.TxtLoadCaseVisibile());
        w.StatusBarCarica();
        QCOMPARE(w.Pannello(10)->text(), QStringLiteral("Input"));
    }

    // The combination of spectral and static results selects its envelope,
    // the last entry; a load case named like it stays a load case.
    void combinationSelectorAndItsEnvelope() {
        StatoModello& s = Stato();
        // The first case is named like the envelope on purpose: a selector that recognised the
        // envelope by its caption would give set 7 for this entry instead of set 1.
        CasiProva({"Snow [Envelope]", "Live"});
        SpettraliProva(3, {true, false, true}, 0);
        s.TipoAnalisi = AnalisiCombinazioneSpettraleStatica;
        s.nRisultatiStatici = 2;
        // Two static sets, three modes and one more make 6. The envelope is not among them: it is
        // the set after the last, 7.
        s.nSoluzioni = 6;
        MDIFormMain w;
        // Maps a position in the list to a result set, from the state alone, before the list is
        // filled. Positions 1 and 2 are the static cases; position 3 is mode 1, set 2 + 1 = 3;
        // position 4 is mode 3, set 2 + 3 = 5, as mode 2 is not included. Position 5 is past the
        // included modes and gives 0.
        QCOMPARE(w.iResultsCase9(2), 2);
        QCOMPARE(w.iResultsCase9(3), 3);
        QCOMPARE(w.iResultsCase9(4), 5);
        QCOMPARE(w.iResultsCase9(5), 0);
        w.AbilitaRisultati(true);
        QCOMPARE(VociCombo(w.ComboResults()),
                 (QStringList{"1: Snow [Envelope]", "2: Live", "3: Spectral-Mode 1 [2.0000E+00 Hz]",
                              "4: Spectral-Mode 3 [5.0000E+00 Hz]", "6: [Envelope]"}));
        // The last entry is chosen on entering results mode, unlike the spectral case, which
        // starts from the first.
        QCOMPARE(w.ComboResults()->currentIndex(), 4);
        QCOMPARE(s.iResultsCase, 7);
        QVERIFY(!w.TxtLoadCaseVisibile());
        QCOMPARE(w.Pannello(10)->text(), QString());
        w.ComboResults()->setCurrentIndex(0);
        QCOMPARE(s.iResultsCase, 1);
        QCOMPARE(s.iLoadCase, 1);
        w.ComboResults()->setCurrentIndex(3);
        QCOMPARE(s.iResultsCase, 5);  // 2 + mode 3
        QCOMPARE(s.iLoadCase, 5);
    }

    // The load case an analysis used is shown beside the selector.
    void loadCaseBesideTheSelector() {
        StatoModello& s = Stato();
        CasiProva({"Dead", "Live", "Wind"});
        MDIFormMain w;

        // Second order results belong to one load case. The list still shows all three, but it
        // stands on the case analysed, number 2 at index 1, and is disabled so that no other can
        // be chosen.
        s.TipoAnalisi = AnalisiSecondoOrdine;
        s.iLoadCaseSecondoOrdine = 2;
        s.nSoluzioni = 3;
        w.AbilitaRisultati(true);
        QCOMPARE(VociCombo(w.ComboResults()), (QStringList{"1: Dead", "2: Live", "3: Wind"}));
        QCOMPARE(w.ComboResults()->currentIndex(), 1);
        QVERIFY(!w.ComboResults()->isEnabled());
        QCOMPARE(s.iResultsCase, 2);
        QCOMPARE(s.iLoadCase, 2);
        QVERIFY(w.TxtLoadCaseVisibile());
        QCOMPARE(w.TxtLoadCase()->text(), QStringLiteral("Live"));
        QCOMPARE(w.TxtLoadCase()->toolTip(), QStringLiteral("Load case used in analysis"));
        QCOMPARE(w.Pannello(10)->text(), QStringLiteral("[SECOND ORDER]"));
        w.AbilitaRisultati(false);
        QVERIFY(!w.TxtLoadCaseVisibile());
        QCOMPARE(VociCombo(w.ComboResults()), (QStringList{"1: Dead", "2: Live", "3: Wind"}));

        // Here the entries are modes, captioned with their eigenvalues. Moving to mode 2 changes
        // the result set, while the load case stays 3, the one the analysis was made for.
        s.TipoAnalisi = AnalisiBuckling;
        s.iLoadCaseBuckling = 3;
        s.nSoluzioni = 2;
        s.Autovalori = Vettore<double>{3.2, 7.5};
        w.AbilitaRisultati(true);
        QCOMPARE(VociCombo(w.ComboResults()), (QStringList{"Mode:1 [3.2000E+00]", "Mode:2 [7.5000E+00]"}));
        QCOMPARE(w.TxtLoadCase()->text(), QStringLiteral("Wind"));
        QVERIFY(w.TxtLoadCaseVisibile());
        QCOMPARE(s.iLoadCase, 3);
        w.ComboResults()->setCurrentIndex(1);
        QCOMPARE(s.iResultsCase, 2);
        QCOMPARE(s.iLoadCase, 3);
        w.AbilitaRisultati(false);

        s.TipoAnalisi = AnalisiPushOver;
        // A pushover may combine several load cases; numbers 1 and 3 must appear beside the
        // selector as their names joined, "Dead + Wind".
        s.LoadCasesPushOver = Vettore<int>{1, 3};
        s.nSoluzioni = 2;
        // One row per step: column 1 holds the step number, column 2 the load factor, which the
        // caption shows with three decimals, 0.25 as "0.250".
        s.TabellaPassi.ReDim(1, 2, 1, 2);
        s.TabellaPassi(1, 1) = 1;
        s.TabellaPassi(1, 2) = 0.25;
        s.TabellaPassi(2, 1) = 2;
        s.TabellaPassi(2, 2) = 0.5;
        w.AbilitaRisultati(true);
        QCOMPARE(VociCombo(w.ComboResults()),
                 (QStringList{"Step: 1   Load Factor: 0.250", "Step: 2   Load Factor: 0.500"}));
        QCOMPARE(w.TxtLoadCase()->text(), QStringLiteral("Dead + Wind"));
        QVERIFY(w.TxtLoadCaseVisibile());
        QCOMPARE(w.Pannello(10)->text(), QStringLiteral("[PUSHOVER]"));
    }

    // Results by steps: the up-down control sits on the toolbar right of the
    // list, small and covering nothing; the chosen step reads in full; its
    // arrows step through the list.
    void stepArrowsSitBesideTheSelector() {
        StatoModello& s = Stato();
        CasiProva({"Dead", "Live", "Wind"});
        MDIFormMain w;
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        s.TipoAnalisi = AnalisiPushOver;
        s.LoadCasesPushOver = Vettore<int>{1, 3};
        s.nSoluzioni = 12;
        s.TabellaPassi.ReDim(1, 12, 1, 2);
        // Twelve steps make the last caption one of the longest, with a two-digit number and the
        // factor 0.125 * 12 = 1.500, to try the width of the list.
        for (int i = 1; i <= 12; ++i) {
            s.TabellaPassi(i, 1) = i;
            s.TabellaPassi(i, 2) = 0.125 * i;
        }
        w.AbilitaRisultati(true);
        QApplication::processEvents();
        QComboBox* c = w.ComboResults();
        QSpinBox* f = w.UpDownRes();
        QVERIFY(f->isVisible());
        // Both geometries below are relative to the parent, so comparing them makes sense only if
        // the two controls share it.
        QCOMPARE(f->parentWidget(), c->parentWidget());
        const QRect rc = c->geometry(), rf = f->geometry();
        // QRect::right() is the last column inside the rectangle, so two controls that touch
        // differ by 1. The gap allowed stays below 20 pixels.
        QVERIFY(rf.left() > rc.right() && rf.left() - rc.right() < 20);
        QVERIFY(rf.width() <= 40 && rf.height() <= rc.height() + 4);
        // Nothing of the toolbar over the list.
        for (QWidget* x : c->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (x != c && x->isVisible()) QVERIFY2(!x->geometry().intersects(rc), qPrintable(x->objectName()));
        const QPoint centro = c->mapToGlobal(c->rect().center());
        // Asks the application which widget is on top at the centre of the list. This also catches
        // a cover that is not a direct child of the toolbar, which the loop above would miss.
        QWidget* sotto = QApplication::widgetAt(centro);
        QVERIFY(sotto == c || c->isAncestorOf(sotto));
        // The last step and its load factor read in full.
        c->setCurrentIndex(11);
        QCOMPARE(c->currentText(), QStringLiteral("Step: 12   Load Factor: 1.500"));
        // Beyond the text itself, more than 16 pixels must be left for the frame and the drop-down
        // arrow.
        QVERIFY(c->width() > c->fontMetrics().horizontalAdvance(c->currentText()) + 16);

        // A click on the down arrow goes to the next step, on the up arrow to the previous one.
        c->setCurrentIndex(0);
        // Where the arrows lie depends on the style in use, so the style is asked for them with an
        // option built for this control, and the clicks land on the real arrows instead of on
        // fixed positions.
        QStyleOptionSpinBox o;
        o.initFrom(f);
        o.rect = f->rect();
        o.frame = true;
        o.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
        const QRect giu = f->style()->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxDown, f);
        const QRect su = f->style()->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxUp, f);
        QTest::mouseClick(f, Qt::LeftButton, {}, giu.center());
        QCOMPARE(c->currentIndex(), 1);
        QCOMPARE(s.iResultsCase, 2);
        QTest::mouseClick(f, Qt::LeftButton, {}, su.center());
        QCOMPARE(c->currentIndex(), 0);
        // A second click on the up arrow at the first step must leave it there: the list does not
        // wrap round to step 12.
        QTest::mouseClick(f, Qt::LeftButton, {}, su.center());
        QCOMPARE(c->currentIndex(), 0);

        w.AbilitaRisultati(false);
        QApplication::processEvents();
        QVERIFY(!f->isVisible());
    }

    // The entries are added by hand, without entering results mode, to try the selector's reaction
    // by itself: index 1 sets result set 2, and load case 1 stays because buckling entries are
    // modes.
    void bucklingEntriesChangeOnlyTheResultSet() {
        Stato().TipoAnalisi = AnalisiBuckling;
        Stato().iLoadCase = 1;
        MDIFormMain w;
        for (const char* t : {"Mode 1", "Mode 2"}) w.ComboResults()->addItem(t);
        w.ComboResults()->setCurrentIndex(1);
        QCOMPARE(Stato().iResultsCase, 2);
        QCOMPARE(Stato().iLoadCase, 1);
    }

    void statusBarWithoutUnits() {
        test::MessaggiRegistrati msg;
        MDIFormMain w;
        // A model may have no units. The setting is shared and is read when the status bar is
        // filled, so StatusBarCarica has to come after it; the five unit panels, 4 to 8, then show
        // a dash.
        NoUnits() = true;
        w.StatusBarCarica();
        for (int i = 4; i <= 8; ++i) QCOMPARE(w.Pannello(i)->text(), QStringLiteral(" - "));
        QCOMPARE(w.Pannello(2)->text(), QStringLiteral(" [0] BEAMS "));
        QCOMPARE(w.Pannello(3)->text(), QStringLiteral(" [0] TRUSSES "));
    }

    void languageFileRoundTrip() {
        MDIFormMain w;
        // A file left by an earlier run would hide a failure to write, so the test starts without
        // one.
        QFile::remove(PercorsoDatiUtente("Lingua.ini"));
        {
            test::MessaggiRegistrati msg;
            w.Voce("mnuLingua", 1)->trigger();  // English
            QCOMPARE(Lingua(), QStringLiteral("ENG"));
            QFile f(PercorsoDatiUtente("Lingua.ini"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The exact bytes are part of the format: the code in double quotes, ended by CR LF.
            QCOMPARE(f.readAll(), QByteArray("\"ENG\"\r\n"));
            // With the variable cleared, the value read back can come only from the file. The
            // argument "L" reads the file and "S" writes it.
            Lingua().clear();
            w.LeggeScriveLingua("L");
            QCOMPARE(Lingua(), QStringLiteral("ENG"));
            QVERIFY(msg.Testi().isEmpty());
        }
        const QString scegli = QStringLiteral("Choose the language from 'Global' menu");
        {   // another code
            test::MessaggiRegistrati msg;
            // An unknown code is written without complaint; it is the reading that turns it down
            // and asks for a language, once.
            Lingua() = QStringLiteral("FRA");
            w.LeggeScriveLingua("S");
            w.LeggeScriveLingua("L");
            QCOMPARE(msg.Conta(scegli), 1);
        }
        {   // no file
            test::MessaggiRegistrati msg;
            QFile::remove(PercorsoDatiUtente("Lingua.ini"));
            // A missing file is handled like an unknown code: the same single request, as an
            // information message.
            w.LeggeScriveLingua("L");
            QCOMPARE(msg.registro.size(), size_t(1));
            QCOMPARE(msg.registro[0].testo, scegli);
            QCOMPARE(msg.registro[0].stile, int(vbInformation));
        }
    }

    // No answer is queued, so every file dialog is cancelled. Nothing may change after that:
    // title, name, folder, menus or files.
    void cancelledDialogsAreHarmless() {
        DialoghiFinti dialoghi;
        QTemporaryDir dir;
        MDIFormMain w;
        test::AvviaFinestra(w); // the regional check may warn at start
        test::MessaggiRegistrati msg;
        CartellaLavoro() = dir.path();
        Stato().NomeModello = QStringLiteral("Beam2");
        w.setWindowTitle(QStringLiteral("Brumak 2D - File: Beam2"));
        const QString titolo = w.windowTitle();
        // A Save As that goes through deletes a result file with the target's name, so this one
        // must survive to show that cancelling stops before that step.
        Tocca(QDir(dir.path()).filePath("Beam2.lsa"));

        w.FileOpen();
        w.FileSaveAs();
        w.HelpExampleFiles();
        w.Voce("mnuPlotItem", 1)->trigger();  // Export DXF
        w.FilePrint();                         // no printer dialog: cancelled
        // Open, Save As, the example files and the DXF export ask for a file, which makes 4;
        // printing does not go through these dialogs.
        QCOMPARE(int(dialoghi.richieste.size()), 4);
        QCOMPARE(msg.Testi(), QStringList());
        QCOMPARE(w.windowTitle(), titolo);
        QCOMPARE(Stato().NomeModello, QStringLiteral("Beam2"));
        QCOMPARE(CartellaLavoro(), dir.path());
        QVERIFY(QFile::exists(QDir(dir.path()).filePath("Beam2.lsa")));
        for (const QString& m : MenuModello) QVERIFY(!w.MenuBarra(m)->isEnabled());
    }

    void exampleFilesOpenInTheTutorialFolder() {
        test::MessaggiRegistrati msg;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        w.Carica({});
        w.HelpExampleFiles();
        QCOMPARE(dialoghi.ultima().cartella, QDir(CartellaProgramma()).filePath("Tutorial"));
    }

    void anExampleOpensFromTheExampleFilesDialog() {
        // The path is cleaned of its ".." because it is later compared as text with the working
        // folder, which would differ even for the same place.
        const QString esempi = QDir::cleanPath(test::DatoProgramma("../examples"));
        DialoghiFinti dialoghi;
        MDIFormMain w;
        test::AvviaFinestra(w);
        test::MessaggiRegistrati msg;
        dialoghi.risposte.push_back(QDir(esempi).filePath("Portal.bmk"));
        w.HelpExampleFiles();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(dialoghi.ultima().cartella, QDir(CartellaProgramma()).filePath("Tutorial"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: Portal"));
        // The dialog starts in the Tutorial folder, but the working folder follows the file
        // chosen, here in another place.
        QCOMPARE(CartellaLavoro(), esempi);
        QCOMPARE(VociCombo(w.ComboResults()),
                 (QStringList{"1: Dead load", "2: Snow", "3: Wind from left"}));
        QCOMPARE(w.Pannello(1)->text(), QStringLiteral(" [4] NODES "));
        QCOMPARE(w.Pannello(2)->text(), QStringLiteral(" [3] BEAMS "));
        QVERIFY(w.MenuBarra("mnuSolve")->isEnabled());
    }

    void newModelAsksBeforeDeletingFrame1Files() {
        QTemporaryDir dir;
        const QDir d(dir.path());
        // Three names belong to the model Frame1. "Frame10.bmk" merely starts the same way, and a
        // pattern such as Frame1* would delete it by mistake.
        for (const char* n : {"Frame1.bmk", "Frame1.lsa", "Frame1-ech.nla", "Frame10.bmk", "Other.bmk"})
            Tocca(d.filePath(n));
        MDIFormMain w;
        {
            test::MessaggiRegistrati msg;
            w.Carica({});
            CartellaLavoro() = dir.path();
            msg.Rispondi(vbNo);
            w.FileNew();
            QCOMPARE(msg.Conta("Delete files Frame1.*; Frame1-ech.*; Frame1-eng.*  ?"), 1);
            // Enter alone keeps the files: No is the default answer.
            QCOMPARE(msg.registro.back().stile, vbYesNo + vbDefaultButton2);
            QCOMPARE(d.entryList(QDir::Files).size(), 5);
        }
        // Answering No keeps the files but does not stop the new model, which opens as Frame1 with
        // one load case.
        QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: Frame1"));
        QCOMPARE(Stato().NomeModello, QStringLiteral("Frame1"));
        QVERIFY(w.Plotta()->isVisibleTo(&w));
        for (const QString& m : {"mnuVisualizza", "mnuPlot", "mnuSolve"}) QVERIFY(w.MenuBarra(m)->isEnabled());
        QCOMPARE(Stato().nLoadCases, 1);
        QCOMPARE(Shell().ValorePulsante("ToolbarSx", "Nodi"), 1);
        {
            test::MessaggiRegistrati msg;
            msg.Rispondi(vbYes);
            // The model is now Frame1, so after a Yes its three files go, and two of the five are
            // left.
            w.FileDelete();
            QCOMPARE(d.entryList(QDir::Files), (QStringList{"Frame10.bmk", "Other.bmk"}));
        }
    }

    void deleteNeverTreatsTheNameAsAWildcard() {
        QTemporaryDir dir;
        const QDir d(dir.path());
        for (const char* n : {"Beam.bmk", "Other.bmk"}) Tocca(d.filePath(n));
        MDIFormMain w;
        test::MessaggiRegistrati msg;
        CartellaLavoro() = dir.path();
        // Put into a file pattern, "*" would match every model in the folder, and an empty name
        // would leave a pattern with no base name. Neither may delete anything.
        for (const char* nome : {"*", ""}) {
            Stato().NomeModello = QString::fromLatin1(nome);
            w.FileDelete();
        }
        QCOMPARE(d.entryList(QDir::Files).size(), 2);
    }

    void saveDeformNeedsADeformedShape() {
        test::MessaggiRegistrati msg;
        DialoghiFinti dialoghi;
        MDIFormMain w;
        // Three attempts in a row: without results, on the envelope, and with a valid set but a
        // cancelled dialog. The first two must be refused before any file is asked for.
        w.FileSaveDeform();
        QCOMPARE(msg.registro.at(0).testo, QStringLiteral("Deve essere visibile la deformata"));
        QCOMPARE(msg.registro.at(0).stile, int(vbCritical));
        Stato().ModoRisultati = -1;
        Stato().nSoluzioni = 2;
        // With 2 solutions, set 3 is the one past the last, the envelope. It holds extremes of
        // several sets and not one displaced position, so there is no shape to save.
        Stato().iResultsCase = 3;
        w.FileSaveDeform();
        QCOMPARE(msg.registro.at(1).testo, QStringLiteral("Non possibile per inviluppo"));
        // Cancelling the save dialog keeps the name and results mode.
        Stato().iResultsCase = 1;
        Stato().NomeModello = QStringLiteral("Beam2");
        w.FileSaveDeform();
        // One request in all: the two refused attempts never reached the dialog.
        QCOMPARE(int(dialoghi.richieste.size()), 1);
        QCOMPARE(Stato().NomeModello, QStringLiteral("Beam2"));
        // The flag must be down again after the cancel, or the next ordinary save could be taken
        // for one of the deformed model.
        QCOMPARE(Stato().SalvaDeformata, 0);
    }

    void commandLineModelThatCannotBeReadLeavesNoModel() {
        QTemporaryDir dir;
        const QString percorso = QDir(dir.path()).filePath("my frame.bmk");
        // The file exists but holds a single "x", which separates a file that is found and cannot
        // be read from one that is not found at all.
        Tocca(percorso);
        test::MessaggiRegistrati msg;
        MDIFormMain w;
        w.Carica(percorso.split(' '));
        // The two words were joined again and the file found (the reader said why it failed).
        QCOMPARE(msg.Conta(QStringLiteral("File ") + percorso + QStringLiteral(" non trovato ")), 0);
        // The working folder moves to the folder of the file asked for even though no model was
        // opened from it.
        QCOMPARE(CartellaLavoro(), dir.path());
        QVERIFY(!w.MenuBarra("mnuPlot")->isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Brumak 2D - File: "));

        // A second recorder and window for the missing file, so its messages are counted apart
        // from those of the unreadable one.
        test::MessaggiRegistrati msg2;
        MDIFormMain w2;
        const QString mancante = QDir(dir.path()).filePath("none.bmk");
        w2.Carica({mancante});
        QCOMPARE(msg2.Conta(QStringLiteral("File ") + mancante + QStringLiteral(" non trovato ")), 1);
        QVERIFY(Stato().NomeModello.isEmpty());
    }

    void outputFileIsNotImplemented() {
        test::MessaggiRegistrati msg;
        MDIFormMain w;
        // The item can be chosen but has no function behind it: the user gets one plain message,
        // without an icon.
        w.Voce("mnuFileItem", 8)->trigger();
        QCOMPARE(msg.registro.size(), size_t(1));
        QCOMPARE(msg.registro[0].testo, QStringLiteral("Function not yet implemented"));
        QCOMPARE(msg.registro[0].stile, int(vbOKOnly));
    }

    void helpOpensTheProgramsPages() {
        MDIFormMain w;
        w.show();
        w.Voce("mnuAiutoItem", 0)->trigger();
        FinestraAiuto* aiuto = nullptr;
        // The help is a window of its own, so it is looked for among the top-level windows of the
        // application; a hidden one does not count as opened.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<FinestraAiuto*>(t); a && a->isVisible()) aiuto = a;
        QVERIFY(aiuto);
        QVERIFY(aiuto->toPlainText().contains(QStringLiteral("Getting started")));
        // The pages are resources built into the program, so the test, like the user, needs no
        // help file on disk.
        aiuto->setSource(QUrl(QStringLiteral("qrc:/aiuto/file.html")));
        QVERIFY(aiuto->toPlainText().contains(QStringLiteral("Save Deform")));
        aiuto->close();
    }

    void closingEndsWithoutAQuestion() {
        test::MessaggiRegistrati msg;
        MDIFormMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The help window is opened first to check that closing the main window takes it along;
        // left open, it would keep the program running.
        FinestraAiuto* aiuto = MostraAiuto(&w);
        QPointer<FinestraAiuto> guardia(aiuto);
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        // Either end is accepted: the help window deleted, which makes the QPointer null, or still
        // in memory but hidden. A plain pointer could not be tested after a deletion.
        QVERIFY(!guardia || !guardia->isVisible());
        QVERIFY(msg.Testi().isEmpty());
    }
};

// On a screen wide enough for the window as it opens: on a narrower one it
// is cut to the screen.
int main(int argc, char** argv) { return brumak::test::EseguiSuSchermo1600x1000<MainWindowTest>(argc, argv); }
#include "mainwindow_qtest.moc"
