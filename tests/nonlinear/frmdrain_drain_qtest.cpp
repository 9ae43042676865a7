// The options window in its external-solver role, through the real window:
// the solver's files checked first, each refusal of the Solve checks, the
// accepted cases, node picking, the Graph buttons opening the table editor,
// and what a new user tries.
#include "MessaggiRegistrati.h"

#include "common/FigliPerTipo.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/AzzeraModello.h"
#include "model/FileModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "nonlinear/FrmDrain.h"
#include "nonlinear/PagineDrain.h"
#include "results/FrmGraph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QLayout>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>
#include <variant>

using namespace brumak;
using namespace brumak::test;

namespace {

// The path is worked out afresh on each call, so it follows the HOME and test mode set in
// initTestCase. It ends in a slash because callers append bare file names to it, and the
// missing-file message is compared with the same text.
QString CartellaSolutore() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Drain")) +
           QLatin1Char('/');
}

// Creates or removes the two solver files. A created file holds a single byte, enough to exist but
// not to run, which is why an accepted Solve ends at the launcher. QVERIFY here returns from this
// helper and not from its caller; the failure is still recorded.
void FileSolutore(bool presenti) {
    QDir().mkpath(CartellaSolutore());
    for (const char* nome : {"d2dx.exe", "D2DX.BAT"}) {
        QFile f(CartellaSolutore() + QString::fromLatin1(nome));
        if (presenti) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        } else {
            f.remove();
        }
    }
}

// nNodi nodes on two columns 5 m apart, 3 m storeys; the first two fixed;
// columns and beams of property 1 (steel, 7850 kg/m3); three load cases.
void Modello(int nNodi, double densita = 7850) {
    // Whatever model an earlier test left is cleared first, so a test may call this again halfway
    // through to change the number of nodes.
    test::AzzeraModelloProva({.disegno = false});
    auto& s = Stato();
    UnitaDefault();
    auto p = std::make_shared<Property>();
    p->iProp = 1;
    p->E = 2.1e11;
    p->Area = 1e-2;
    p->Jota = 1e-4;
    p->Density = densita;
    p->YieldSrf = 1;
    p->My_pos = 1e5;
    p->My_neg = -1e5;
    ListaProperties().Add(p, QStringLiteral("1"));
    for (int k = 1; k <= nNodi; ++k) {
        auto n = std::make_shared<Nodo>();
        n->iNodo = k;
        // Both divisions are on integers before the product with a double: node 4 gives 3 % 2 *
        // 5.0 = 5 and 3 / 2 * 3.0 = 3, node 5 gives 0 and 6. Odd nodes are on the left column,
        // even ones on the right.
        n->x = (k - 1) % 2 * 5.0;
        n->y = (k - 1) / 2 * 3.0;
        // Nodes 1 and 2 get all three restraints. The push-over test relies on node 2 being fixed
        // in X, and the accepted cases use control nodes from 3 up.
        if (k <= 2) n->Dx = n->Dy = n->r = 1;
        ListaNodi().Add(n);
    }
    int e = 0;
    // Numbers elements from 1 in the order of the calls, through the captured counter, so columns
    // come before beams.
    auto asta = [&](int i, int j) {
        auto el = std::make_shared<Elemento>();
        el->iElemento = ++e;
        el->iStart = i;
        el->iEnd = j;
        el->iProperty = 1;
        ListaElementi().Add(el);
    };
    // With six nodes this gives columns 1-3, 2-4, 3-5 and 4-6 as elements 1 to 4; the next loop
    // gives beams 3-4 and 5-6 as elements 5 and 6. With two nodes neither loop runs and the model
    // has no elements.
    for (int k = 3; k <= nNodi; ++k) asta(k - 2, k);
    for (int k = 3; k + 1 <= nNodi; k += 2) asta(k, k + 1);
    s.nLoadCases = 3;
    s.NomiLoadCases.ReDim(0, 3);
    s.NomiLoadCases(1) = QStringLiteral("Dead");
    s.NomiLoadCases(2) = QStringLiteral("Live");
    s.NomiLoadCases(3) = QStringLiteral("Wind");
    s.AccLoadCases.ReDim(1, 3, 1, 2);
    // Done once all nodes and elements are in their lists; Impronta::Ora later reads the loads of
    // each node for cases 1 to 3.
    ListaNodi().AggiornaLoadCases(3);
    ListaElementi().AggiornaLoadCases(3);
}

// Looks a control up by its object name. A wrong name or type gives a warning and a null pointer;
// Solve tests for null, while the other callers use the result straight away, so a renamed control
// must be renamed here too.
template <class W> W* Controllo(FrmDrain& f, const char* nome) {
    W* w = Figlio<W>(f, QString::fromLatin1(nome));
    if (!w) qWarning("control %s missing", nome);
    return w;
}

// Chooses position p, counted from 0, as a user would. Qt does not emit activated when the index
// is set from code, so it is emitted by hand. In the push-over lists position 2 stands for load
// case 3.
void Scegli(FrmDrain& f, const char* combo, int p) {
    auto* c = Controllo<QComboBox>(f, combo);
    c->setCurrentIndex(p);
    emit c->activated(p);
}

// Replaces the whole text. Qt emits textChanged for this but not textEdited, and no key press or
// loss of focus takes place.
void Scrivi(FrmDrain& f, const char* box, const QString& testo) { Controllo<QLineEdit>(f, box)->setText(testo); }

// Everything a refused Solve must leave as it was.
struct Impronta {
    int nodi, elementi, casi;
    QList<double> forze;
    // Flattens the loads node by node, then case by case, Fx before Fy: ten nodes with three cases
    // give 60 numbers. The order matters, since two snapshots are compared position by position.
    static Impronta Ora() {
        Impronta i{ListaNodi().Count(), ListaElementi().Count(), Stato().nLoadCases, {}};
        for (const auto& n : ListaNodi())
            for (int k = 1; k <= Stato().nLoadCases; ++k) i.forze << n->Carico(k).Fx << n->Carico(k).Fy;
        return i;
    }
    // Member by member and exact, with no tolerance: a load that merely went through a text and
    // came back slightly different counts as a change.
    bool operator==(const Impronta&) const = default;
};

// A setting behind a number box of the options window, and the analysis
// whose frame shows it.
struct CampoOpzioni {
    // The source text of the expression, such as DirezioneSpettro(2). It is the key in the map of
    // Impostazioni and the label in failure messages, so it has to be unique in the table.
    const char* nome;
    int tipo;
    // Copied to SolutoreInterno before the window opens; it also decides how the test judges
    // whether Solve was accepted.
    bool interno;
    // Returns a reference, so one accessor serves both to read the setting and to write it. The
    // alternative held tells the setting's type, which std::visit uses to pick the test values.
    std::variant<float& (*)(StatoModello&), double& (*)(StatoModello&), QString& (*)(StatoModello&)> accesso;
};

// The unary plus turns the captureless lambda into a plain function pointer, the form the variant
// holds. The expression is used twice, as text for the name and as code for the access, so the two
// cannot drift apart.
#define CAMPO(tipo, interno, T, espressione) \
    CampoOpzioni { #espressione, tipo, interno, +[](StatoModello& s) -> T& { return s.espressione; } }

// A new number box is covered by adding its row here, with an analysis whose frame stores it. For
// the two direction vectors just elements 2 and 3 are listed, the ones the X and Y boxes write;
// element 1 has no row.
const CampoOpzioni CampiOpzioni[] = {
    CAMPO(AnalisiPushOver, false, float, PassoSpostPushOver),
    CAMPO(AnalisiPushOver, false, float, SpostTotalePushOver),
    CAMPO(AnalisiStaticaNonLineare, false, float, PassoSpostNLStat),
    CAMPO(AnalisiStaticaNonLineare, false, float, SpostTotaleNLStat),
    CAMPO(AnalisiStaticaNonLineare, false, float, PassoCaricoNLStat),
    CAMPO(AnalisiStaticaNonLineare, false, float, CaricoTotaleNLStat),
    CAMPO(AnalisiDinamicaNonLineare, false, float, TempoTotaleDin),
    CAMPO(AnalisiDinamicaNonLineare, false, float, PassoIntegrazioneDin),
    CAMPO(AnalisiDinamicaNonLineare, false, float, FreqRayleigh1),
    CAMPO(AnalisiDinamicaNonLineare, false, float, SmorzRayleigh1),
    CAMPO(AnalisiDinamicaNonLineare, false, float, FreqRayleigh2),
    CAMPO(AnalisiDinamicaNonLineare, false, float, SmorzRayleigh2),
    CAMPO(AnalisiDinamicaNonLineare, false, float, IntervalloPassiOut),
    CAMPO(AnalisiDinamicaNonLineare, false, float, IntervalloTempoOut),
    CAMPO(AnalisiDinamicaNonLineare, false, QString, DirezioneDinX),
    CAMPO(AnalisiDinamicaNonLineare, false, QString, DirezioneDinY),
    CAMPO(AnalisiFrequenze, true, double, DirezionePartecipazione(2)),
    CAMPO(AnalisiFrequenze, true, double, DirezionePartecipazione(3)),
    CAMPO(AnalisiSpettrale, true, double, DirezioneSpettro(2)),
    CAMPO(AnalisiSpettrale, true, double, DirezioneSpettro(3)),
};
#undef CAMPO

// Every setting of the table as its bytes, by name.
QMap<QString, QByteArray> Impostazioni() {
    QMap<QString, QByteArray> m;
    for (const auto& c : CampiOpzioni)
        std::visit(
            [&](auto accesso) {
                // Taken by reference and stored as raw bytes, so numbers are compared by their
                // bits: a single of 0.05 that comes back one unit off in its last place shows up
                // as a difference, however small.
                const auto& v = accesso(Stato());
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>) m[c.nome] = v.toUtf8();
                else m[c.nome] = QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
            },
            c.accesso);
    return m;
}

} // namespace

// Runs the options window offscreen from the user's side: a helper fills a frame, Solve presses
// its button, and the checks look at the recorded messages, the focus and the global model state.
// That state is shared by all the tests, so init rebuilds the model, the solver files and the
// message recorder before each one. Windows opened by a test are destroyed within it, before
// cleanup drops the recorder.
class FrmDrainDrainTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MessaggiRegistrati> msg;
    // Stands in for the home folder of the whole run; being a member, it is deleted with the test
    // object after the last test.
    QTemporaryDir casa;

    // Opens the window for the external solver. The analysis type is set before construction,
    // because the window picks its frame from it, and show() returns at once, so the test can go
    // on working on the open window.
    std::unique_ptr<FrmDrain> Apri(int tipo) {
        auto& s = Stato();
        s.SolutoreInterno = false;
        s.TipoAnalisi = tipo;
        // A static of the class, so a value left by one window would still be there for the next.
        FrmDrain::ApriRisultati = 0;
        auto f = std::make_unique<FrmDrain>();
        f->show();
        return f;
    }
    // Solve of frame k; true when the checks let the run go on.
    static bool Solve(FrmDrain& f, int k) {
        // The spy must be connected before the click, since the signal comes while click() is
        // still running. No signal means a refusal; the test then reads the reason from the
        // recorder.
        QSignalSpy accettato(f.Drain(), &PagineDrain::ParametriAccettati);
        // A window that opened no frame has no Solve: a refusal, not a crash.
        auto* solve = Controllo<QPushButton>(f, QStringLiteral("cmdSolve_%1").arg(k).toLatin1().constData());
        if (!solve) return false;
        solve->click();
        return accettato.count() == 1;
    }
    // An accepted Solve goes on to the run, which here stops at the launcher
    // (a plain file): its start failure is the only message.
    void SoloLanciatoreNonEseguibile() {
        // Callers clear the recorder beforehand if an earlier Solve left a message. The text is
        // compared by its beginning, so whatever follows the quoted call is not checked.
        QCOMPARE(msg->registro.size(), 1u);
        QVERIFY(msg->registro[0].testo.startsWith(QStringLiteral("Error calling Shell(\"D2DX.BAT\", vbNormalFocus)")));
    }
    // Fills the push-over frame with data that Solve accepts: gravity case 1 and seismic case 3,
    // which differ, the free node 4, and a total of 0.3 above the step of 0.01. The refusal cases
    // each start from here and spoil something.
    std::unique_ptr<FrmDrain> PushOver() {
        auto f = Apri(AnalisiPushOver);
        Scegli(*f, "comboLoads_7", 0);
        Scegli(*f, "comboLoads_8", 2);
        Scrivi(*f, "txtPO", QStringLiteral("4"));
        Scrivi(*f, "txtStepPO", QStringLiteral("0.01"));
        Scrivi(*f, "txtTotPO", QStringLiteral("0.3"));
        return f;
    }
    // Accepted data for displacement control, on tab 0, with load case 2 and the free node 3. Step
    // and total are both negative on purpose: a push in the negative direction is valid input.
    std::unique_ptr<FrmDrain> NonLinStatica() {
        auto f = Apri(AnalisiStaticaNonLineare);
        Scegli(*f, "comboLoads_2", 1);
        Controllo<QTabWidget>(*f, "SSTab1")->setCurrentIndex(0);
        Scrivi(*f, "txtDispStep_0", QStringLiteral("-0.01"));
        Scrivi(*f, "txtDispStep_1", QStringLiteral("-0.1"));
        Scrivi(*f, "txtCtrlNodeStat", QStringLiteral("3"));
        Scrivi(*f, "txtOutStep", QStringLiteral("2"));
        return f;
    }
    std::unique_ptr<FrmDrain> Dinamica() {
        // The record has to be in the model before the window opens, because the frame shows its
        // title on opening.
        auto& s = Stato();
        s.nPuntiAccelerogramma = 2;
        s.Accelerogramma.ReDim(1, 2, 1, 2);
        s.Accelerogramma(2, 1) = 0.01f;
        s.TitoliAccelerogramma = Vettore<QString>{QStringLiteral("El Centro"), QString()};
        auto f = Apri(AnalisiDinamicaLineare);
        Scrivi(*f, "txtTot", QStringLiteral("10"));
        Scrivi(*f, "txtTimeX", QStringLiteral("0.01"));
        // click() is used instead of setChecked() so that the clicked signal is emitted too.
        // Option 0 makes the output interval a number of steps, typed in txtDynOut_0.
        Controllo<QRadioButton>(*f, "optStep_0")->click();
        Scrivi(*f, "txtDynOut_0", QStringLiteral("1"));
        return f;
    }

private slots:
    // Test mode keeps the data folder under HOME, named after the program: a
    // home of this process's own lets two copies of the test run at once.
    void initTestCase() {
        QVERIFY(casa.isValid());
        qputenv("HOME", QFile::encodeName(casa.path()));
        QStandardPaths::setTestModeEnabled(true);
        // Guards the real data folder: cleanup deletes this path with all its contents. If the
        // check fails here, Qt Test runs none of the test functions.
        QVERIFY2(CartellaSolutore().startsWith(casa.path() + QLatin1Char('/')), qPrintable(CartellaSolutore()));
    }
    void init() {
        // Installed first, so that messages raised while the model is built or a window opens are
        // recorded as well.
        msg = std::make_unique<MessaggiRegistrati>();
        FileSolutore(true);
        Modello(6);
    }
    void cleanup() {
        // The folder is removed whole after each test, and init writes the files again, so a test
        // that deletes them does not affect the next.
        msg.reset();
        QDir(CartellaSolutore()).removeRecursively();
    }

    void missingSolverFilesReportOnlyTheFirst() {
        FileSolutore(false);
        auto f = Apri(AnalisiPushOver);
        // Both files are missing, yet the list must hold one message, the one for the first file
        // checked.
        QCOMPARE(msg->Testi(), QStringList{QStringLiteral("File ") + CartellaSolutore() + QStringLiteral("D2DX.EXE not found.")});
        QCOMPARE(msg->registro[0].stile, int(vbCritical));
        // Polled with the event loop running, since the window may close itself after show() has
        // returned.
        QTRY_VERIFY(!f->isVisible());
        QCOMPARE(f->result(), int(QDialog::Rejected));
        // The same value a cancelled window leaves, so a caller sees no difference between the
        // two.
        QCOMPARE(Stato().AnalisiFallita, -1);
    }

    // The types are written as plain numbers, which also pins the values of the constants. Frame
    // and type differ: type 8 opens frame 2, and types 5 and 6 share frame 5.
    void framesOpenByAnalysisType() {
        struct Caso {
            int tipo, frame;
            const char* caption;
        } casi[] = {{0, 0, "Linear Static"}, {5, 5, "Linear Dynamic"}, {6, 5, "Non Linear Dynamic"},
                    {7, 7, "PushOver Analysis"}, {8, 2, "Non Linear Static"}};
        for (const auto& c : casi) {
            auto f = Apri(c.tipo);
            QCOMPARE(f->FrameCorrente(), c.frame);
            QCOMPARE(f->windowTitle(), QString::fromLatin1(c.caption));
            QCOMPARE(f->ContestoAiuto(), 120);
            QVERIFY(Controllo<QWidget>(*f, QStringLiteral("FrameDrain_%1").arg(c.frame).toLatin1().constData())->isVisible());
            const bool nonLineare = c.tipo == AnalisiDinamicaNonLineare;
            // The second order box is what tells the two dynamic analyses apart inside their
            // common frame, so it must be hidden for the linear one.
            if (c.frame == 5) QCOMPARE(Controllo<QWidget>(*f, "chkPDelta_5")->isVisible(), nonLineare);
        }
        QVERIFY(msg->registro.empty());
    }

    // Each analysis gets a window sized for its own frame: the designed size,
    // or more where the frame's controls need it, never the room of the
    // largest frame; and it is shown in the middle of the screen, even over
    // a main window in a corner.
    void windowSizedForItsFrameAndCentred() {
        QWidget principale;
        // Small and in the corner, so that centring on this window instead of on the screen would
        // be noticed.
        principale.setGeometry(0, 0, 160, 120);
        principale.show();
        QVERIFY(principale.screen());
        const QPoint centro = principale.screen()->availableGeometry().center();
        struct Caso {
            bool interno;
            int tipo;
            int larghezza, altezza; // the frame as designed, twips
        } casi[] = {{true, AnalisiBuckling, 3735, 3690},      {true, AnalisiSecondoOrdine, 3735, 1260},
                    {true, AnalisiFrequenze, 3735, 3690},     {true, AnalisiSpettrale, 4665, 4760},
                    {false, AnalisiLineareStatica, 3735, 1290}, {false, AnalisiDinamicaLineare, 4550, 7275},
                    {false, AnalisiDinamicaNonLineare, 4550, 7275}, {false, AnalisiPushOver, 4575, 3825},
                    {false, AnalisiStaticaNonLineare, 6255, 4185}};
        QMap<int, QSize> dimensioni;
        for (const auto& c : casi) {
            const QByteArray nome = QByteArray::number(c.tipo);
            auto& s = Stato();
            s.SolutoreInterno = c.interno;
            s.TipoAnalisi = c.tipo;
            s.nModi = 2;
            FrmDrain::ApriRisultati = 0;
            FrmDrain f(&principale);
            f.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&f), nome);
            auto* pagina = f.findChild<QStackedWidget*>()->currentWidget();
            QVERIFY2(pagina && pagina->isVisible(), nome);
            // Window = frame + 140 twips by frame + 330 twips (9 x 22 px here).
            const QSize progetto((c.larghezza + 140) / 15, (c.altezza + 330) / 15);
            // The margins of the layout the pages sit in (the window's contents).
            const QMargins m = f.findChild<QStackedWidget*>()->parentWidget()->layout()->contentsMargins();
            // The room the page asks for plus the margins round it, which is what the window needs
            // to show the frame uncut.
            const QSize bisogno = pagina->sizeHint().grownBy(m);
            // expandedTo takes the larger value for width and height separately. The second order
            // frame is designed as (3735 + 140) / 15 = 258 by (1260 + 330) / 15 = 106 pixels; if
            // its controls needed 240 by 130, the window would have to be 258 by 130.
            QCOMPARE(f.size(), progetto.expandedTo(bisogno));
            // Nothing of the frame is cut.
            QVERIFY2(pagina->width() >= pagina->minimumSizeHint().width(), nome);
            QVERIFY2(pagina->height() >= pagina->minimumSizeHint().height(), nome);
            // Two pixels of slack, as halving odd sizes rounds. The frame geometry is used so that
            // the title bar counts in the centring.
            QVERIFY2((f.frameGeometry().center() - centro).manhattanLength() <= 2, nome);
            dimensioni[c.tipo] = f.size();
        }
        // One frame, one size; smaller frames, smaller windows.
        QCOMPARE(dimensioni[AnalisiBuckling], dimensioni[AnalisiFrequenze]);
        QVERIFY(dimensioni[AnalisiSecondoOrdine].height() < dimensioni[AnalisiBuckling].height());
        QVERIFY(dimensioni[AnalisiBuckling].height() < dimensioni[AnalisiSpettrale].height());
        QVERIFY(dimensioni[AnalisiLineareStatica].height() < dimensioni[AnalisiDinamicaLineare].height());
        QVERIFY(msg->registro.empty());
    }

    void pushOverRefusalsAndAcceptance() {
        struct Caso {
            const char* nome;
            std::function<void(FrmDrain&)> cambia;
            QString messaggio;
        } casi[] = {
            {"total equal to step", [](FrmDrain& f) { Scrivi(f, "txtTotPO", QStringLiteral("0.01")); },
             QStringLiteral("Displacement total increment must be > step increment!")},
            {"same case twice", [](FrmDrain& f) { Scegli(f, "comboLoads_8", 0); },
             QStringLiteral("Seismic loads must be different from Gravitational loads!")},
            // The node is checked before the cases.
            {"fixed node and same case",
             [](FrmDrain& f) {
                 // Two faults at once: both lists at load case 1 and a control node that Modello
                 // fixes. The single message expected shows which check comes first and that the
                 // checks stop there.
                 Scegli(f, "comboLoads_8", 0);
                 Scrivi(f, "txtPO", QStringLiteral("2"));
             },
             QStringLiteral("Control node 2 is fixed in X direction!")},
        };
        for (const auto& c : casi) {
            // A new window for each case, so that one case's fault cannot carry over to the next.
            auto f = PushOver();
            msg->registro.clear();
            c.cambia(*f);
            QVERIFY2(!Solve(*f, 7), c.nome);
            QCOMPARE(msg->Testi(), QStringList{c.messaggio});
            QVERIFY(f->isVisible());
        }
        auto f = PushOver();
        msg->registro.clear();
        QVERIFY2(Solve(*f, 7), qPrintable(msg->Testi().join('|')));
        SoloLanciatoreNonEseguibile();
        // The text 0.3 must reach the model as the single nearest to it, hence the exact
        // comparison with 0.3f.
        QCOMPARE(Stato().SpostTotalePushOver, 0.3f);
    }

    void nonlinearStaticRefusalsAndAcceptance() {
        {
            auto f = NonLinStatica();
            // Tab 1 selects load control. The displacement boxes on tab 0 still hold valid values,
            // so the refusal has to come from the zero load step.
            Controllo<QTabWidget>(*f, "SSTab1")->setCurrentIndex(1);
            Scrivi(*f, "txtLoadStep_0", QStringLiteral("0"));
            Scrivi(*f, "txtLoadStep_1", QStringLiteral("5"));
            QVERIFY(!Solve(*f, 2));
            QCOMPARE(msg->Testi(), QStringList{QStringLiteral("Load increment for step must be positive\r\n")});
            // The cursor is put in the box at fault, so the user can correct it at once.
            QCOMPARE(f->focusWidget(), Controllo<QWidget>(*f, "txtLoadStep_0"));
        }
        msg->registro.clear();
        auto f = NonLinStatica();
        QVERIFY(Solve(*f, 2));
        SoloLanciatoreNonEseguibile();
        // The minus signs are kept: neither value is stored as its size alone.
        QCOMPARE(Stato().PassoSpostNLStat, -0.01f);
        QCOMPARE(Stato().SpostTotaleNLStat, -0.1f);
        QCOMPARE(Stato().IntervalloOutNLStat, 2);
    }

    void dynamicStepIntervalHalfIsRefused() {
        auto f = Dinamica();
        QCOMPARE(Controllo<QLineEdit>(*f, "txtFile")->text(), QStringLiteral("El Centro"));
        Scrivi(*f, "txtDynOut_0", QStringLiteral("0.5"));
        QVERIFY(!Solve(*f, 5));
        QCOMPARE(msg->Testi(), QStringList{QStringLiteral("Step interval must be >=1")});
        msg->registro.clear();
        // The same window is used again after the refusal, which shows that a corrected value is
        // enough and that nothing of the failed attempt stays behind.
        Scrivi(*f, "txtDynOut_0", QStringLiteral("3"));
        QVERIFY(Solve(*f, 5));
        QCOMPARE(Stato().IntervalloPassiOut, 3.0f);
    }

    void newUserTries() {
        // Control node 999 of a 10-node model; letters in the output
        // interval; a dynamic model without mass; a negative hardening
        // ratio: a clear message each, the window open, the model as it was.
        Modello(10);
        // A load other than zero, so that the snapshot would notice loads being cleared.
        ListaNodi().Item(5)->Carico(1).Fx = 12;
        const Impronta prima = Impronta::Ora();
        {
            auto f = PushOver();
            Scrivi(*f, "txtPO", QStringLiteral("999"));
            QVERIFY(!Solve(*f, 7));
            QCOMPARE(msg->Testi(), QStringList{QStringLiteral("Control node 999 does not exist: the model has 10 nodes.")});
            QCOMPARE(f->focusWidget(), Controllo<QWidget>(*f, "txtPO"));
        }
        msg->registro.clear();
        {
            auto f = NonLinStatica();
            Scrivi(*f, "txtOutStep", QStringLiteral("five"));
            QVERIFY(!Solve(*f, 2));
            QCOMPARE(msg->Testi(), QStringList{QStringLiteral("Output step interval must be a whole number: \"five\" is not.")});
        }
        msg->registro.clear();
        {
            // Property 1 is the one all the elements use, so a zero density leaves the whole model
            // without mass. It is put back at the end of the block, as the later blocks use the
            // same property.
            ListaProperties().Item(1)->Density = 0;
            auto f = Dinamica();
            QVERIFY(!Solve(*f, 5));
            QCOMPARE(msg->Testi(), QStringList{QStringLiteral("No masses in model!")});
            QVERIFY(f->isVisible());
            ListaProperties().Item(1)->Density = 7850;
        }
        // A negative hardening ratio (Et typed negative on the property's
        // nonlinear card): refused at Solve, naming the property, wherever
        // the run would write the ratio; not where it would not.
        ListaProperties().Item(1)->Et = -2.1e9;
        const QString incrudimento = QStringLiteral("Nell'elemento beam il rapporto di incrudimento deve essere >=0. "
                                                    "Verificare i dati inseriti\r\nCheck Non Linear Data in property 1");
        for (bool materiale : {true, false}) {
            msg->registro.clear();
            auto f = NonLinStatica();
            auto* chk = Controllo<QCheckBox>(*f, "chkMaterial_2");
            // The box opens with whatever the model holds, so it is clicked just when its state is
            // not the wanted one. With the material ticked the ratio is refused; unticked, the
            // same property passes and the run is reached.
            if (chk->isChecked() != materiale) chk->click();
            QCOMPARE(Solve(*f, 2), !materiale);
            if (materiale) QCOMPARE(msg->Testi(), QStringList{incrudimento});
            else SoloLanciatoreNonEseguibile();
            QVERIFY(f->isVisible());
        }
        {
            msg->registro.clear();
            // The push-over case is refused with no box touched, since its accepted data alone
            // bring the ratio into the run.
            auto f = PushOver();
            QVERIFY(!Solve(*f, 7));
            QCOMPARE(msg->Testi(), QStringList{incrudimento});
            QCOMPARE(msg->registro[0].stile, int(vbExclamation));
            QVERIFY(f->isVisible());
        }
        ListaProperties().Item(1)->Et = 0;
        // The snapshot was taken before the first attempt, so it covers the accepted Solve in the
        // loop as well as the refusals.
        QVERIFY(Impronta::Ora() == prima);
    }

    void pickedNodeReachesTheControlNodeBox() {
        auto f = PushOver();
        // Picking in the drawing is imitated by setting the current node by hand and then telling
        // the window to read it. It is set back to null at the end because it is global and points
        // into this test's model.
        NodoCorrente() = ListaNodi().Item(5);
        f->RicercaNodo();
        QCOMPARE(Controllo<QLineEdit>(*f, "txtPO")->text(), QStringLiteral("5"));
        // Enter with a node that does not exist marks node 1.
        auto* po = Controllo<QLineEdit>(*f, "txtPO");
        po->setText(QStringLiteral("77"));
        QTest::keyClick(po, Qt::Key_Return);
        QCOMPARE(po->text(), QStringLiteral("1"));
        QVERIFY(ListaNodi().Item(1)->Selezionato);
        // Enter also moves the focus on to Solve, so a second key press can start the analysis.
        QCOMPARE(f->focusWidget(), Controllo<QWidget>(*f, "cmdSolve_7"));
        NodoCorrente() = nullptr;
    }

    // Settings every Solve below accepts, whichever one field a case then
    // changes: steps small and totals large, time output, a record, a mode
    // and a spectrum for the internal analyses.
    static void ImpostazioniAccettate() {
        auto& s = Stato();
        s.LoadCasesPushOver(1) = 1;
        s.LoadCasesPushOver(2) = 3;
        s.NodoControlloPushOver = 4;
        // The limits are wide enough for each test value to take the place of either one: the
        // smallest, 0.05, is still a total above a step of 0.001, and the largest, 12.345679, is
        // still a step below a total of 100.
        s.PassoSpostPushOver = s.PassoSpostNLStat = s.PassoCaricoNLStat = 0.001f;
        s.SpostTotalePushOver = s.SpostTotaleNLStat = s.CaricoTotaleNLStat = 100;
        s.LoadCasesNLStat(2) = 2;
        s.NodoControlloNLStat = 3;
        s.IntervalloOutNLStat = 1;
        s.TipoControlloNLStat = 0;
        s.nPuntiAccelerogramma = 2;
        s.Accelerogramma.ReDim(1, 2, 1, 2);
        s.Accelerogramma(2, 1) = 0.01f;
        s.TitoliAccelerogramma = Vettore<QString>{QStringLiteral("El Centro"), QString()};
        s.TipoInputDinamico = 0;
        s.TempoTotaleDin = 1;
        s.PassoIntegrazioneDin = 0.01f;
        s.RayleighAttivo = true;
        s.FreqRayleigh1 = 1;
        s.FreqRayleigh2 = 10;
        s.SmorzRayleigh1 = s.SmorzRayleigh2 = 0.05f;
        // Output by time interval; the interval in steps is set as well, so that both fields hold
        // acceptable values whichever is in use.
        s.OutputPerPassi = false;
        s.IntervalloPassiOut = 1;
        s.IntervalloTempoOut = 0.01f;
        s.DirezioneDinX = QStringLiteral("1");
        s.DirezioneDinY = QStringLiteral("0");
        s.nModi = 1;
        s.ModiInclusi.ReDim(1, 1);
        s.ModiInclusi(1) = true;
        s.PDeltaFrequenze = 0;
        // These vectors count from 1, so the second and third numbers are the X and Y factors
        // shown in the boxes.
        s.DirezionePartecipazione = Vettore<double>{1, 1, 0};
        s.DirezioneSpettro = Vettore<double>{1, 1, 0};
        s.nSpettro = 2;
        s.TabellaSpettro.ReDim(1, 2, 1, 2);
        s.TabellaSpettro(2, 1) = 1;
        s.TabellaSpettro(2, 2) = 0.3f;
    }

    // Opening a window and pressing Solve without touching a box stores
    // every setting as it was, bit for bit: singles that need eight digits,
    // 0.05 and 2 (which a cut text gives back as .04999999 and 1.999999),
    // lengths shown with four digits, doubles that fifteen digits do not
    // hold, and direction texts that are no number's shortest text.
    void untouchedSolveKeepsEverySetting() {
        const float singoli[] = {12.345679f, 0.05f, 2.0f, 0.1234568f, 1.0f / 3.0f};
        // The sum 0.1 + 0.2 is the double 0.30000000000000004: written with fifteen digits it
        // becomes 0.3, which reads back as a different double.
        const double doppi[] = {0.1 + 0.2, 12.345679, 0.05, 2.0};
        // The direction is kept as text, so the long number and the empty text must come back
        // character for character and not as a number rewritten.
        const QString testi[] = {QStringLiteral("12.3456789012345678"), QStringLiteral("0.05"), QStringLiteral("2"),
                                 QString()};
        for (const auto& campo : CampiOpzioni) {
            // One setter for each test value. They are stored and not run here, because the
            // accepted settings have to be written first. The value is captured by copy, as the
            // loop variable is gone by the time the setter runs.
            std::vector<std::function<void()>> valori;
            std::visit(
                [&](auto accesso) {
                    using T = std::decay_t<decltype(accesso(Stato()))>;
                    if constexpr (std::is_same_v<T, float>)
                        for (float v : singoli) valori.push_back([=] { accesso(Stato()) = v; });
                    else if constexpr (std::is_same_v<T, double>)
                        for (double v : doppi) valori.push_back([=] { accesso(Stato()) = v; });
                    else
                        for (const QString& v : testi) valori.push_back([=] { accesso(Stato()) = v; });
                },
                campo.accesso);
            for (std::size_t k = 0; k < valori.size(); ++k) {
                const QByteArray nome = QByteArray(campo.nome) + " #" + QByteArray::number(int(k));
                ImpostazioniAccettate();
                // Overwrites one field of the accepted settings. The snapshot comes after it, so
                // the value under test is part of what must survive.
                valori[k]();
                const auto prima = Impostazioni();
                auto& s = Stato();
                s.SolutoreInterno = campo.interno;
                s.TipoAnalisi = campo.tipo;
                FrmDrain::ApriRisultati = 0;
                FrmDrain f;
                f.show();
                const int frame = f.FrameCorrente();
                // Frame 0 belongs to the linear static analysis, which has no row in the table, so
                // a number above 0 proves that a frame was opened.
                QVERIFY2(frame > 0, nome + ": no frame opened: " + msg->Testi().join('|').toUtf8());
                if (campo.interno) {
                    Controllo<QPushButton>(f, QStringLiteral("cmdSolve_%1").arg(frame).toLatin1().constData())->click();
                    // With the internal solver the outcome is read from the analysis flag, where 0
                    // means that it ran, and not from the signal that Solve watches.
                    QVERIFY2(s.AnalisiFallita == 0, nome + ": " + msg->Testi().join('|').toUtf8());
                } else {
                    QVERIFY2(Solve(f, frame), nome + ": " + msg->Testi().join('|').toUtf8());
                }
                const auto dopo = Impostazioni();
                // All the settings are compared and not just the one under test, so a Solve that
                // disturbs another field is caught too.
                for (auto it = prima.cbegin(); it != prima.cend(); ++it)
                    QVERIFY2(dopo[it.key()] == it.value(), nome + ": " + it.key().toUtf8() + " changed");
                msg->registro.clear();
            }
        }
    }

    // What was typed stays in its box when a list, option button or check box
    // of the same frame is used, and Solve stores it, as the saved model shows.
    void typedValuesSurviveTheOtherControls() {
        struct Caso {
            const char* nome;
            int tipo;
            bool interno;
            std::vector<std::pair<const char*, QString>> scritti;
            std::function<void(FrmDrain&)> usa;
            // The stored settings after Solve and after the model is saved and opened.
            std::function<bool()> memorizzati;
        } casi[] = {
            {"pushover: seismic and gravity lists", AnalisiPushOver, false,
             {{"txtPO", "10"}, {"txtStepPO", "0.02"}, {"txtTotPO", "0.4"}},
             [](FrmDrain& f) {
                 // The stored pair starts at cases 1 and 3 and goes through 1 and 2, then 3 and 2,
                 // to 3 and 1: the two lists are never on the same case along the way.
                 Scegli(f, "comboLoads_8", 1);
                 Scegli(f, "comboLoads_7", 2);
                 Scegli(f, "comboLoads_8", 0);
             },
             [] {
                 const auto& s = Stato();
                 return s.NodoControlloPushOver == 10 && s.PassoSpostPushOver == 0.02f &&
                        s.SpostTotalePushOver == 0.4f && s.LoadCasesPushOver(1) == 3 && s.LoadCasesPushOver(2) == 1;
             }},
            {"nonlinear static: both lists", AnalisiStaticaNonLineare, false,
             {{"txtCtrlNodeStat", "9"}, {"txtDispStep_0", "0.02"}, {"txtDispStep_1", "0.5"}, {"txtLoadStep_0", "0.3"},
              {"txtLoadStep_1", "7"}, {"txtOutStep", "4"}},
             [](FrmDrain& f) {
                 // The positions do not count alike: the expected result is case 2 for position 2
                 // of this list, but case 1 for position 0 of comboLoads_2.
                 Scegli(f, "comboLoads_22", 2);
                 Scegli(f, "comboLoads_2", 0);
             },
             [] {
                 const auto& s = Stato();
                 return s.NodoControlloNLStat == 9 && s.PassoSpostNLStat == 0.02f && s.SpostTotaleNLStat == 0.5f &&
                        s.PassoCaricoNLStat == 0.3f && s.CaricoTotaleNLStat == 7.0f && s.IntervalloOutNLStat == 4 &&
                        s.LoadCasesNLStat(1) == 2 && s.LoadCasesNLStat(2) == 1;
             }},
            {"nonlinear dynamic: fixed case, record kind, damping, output", AnalisiDinamicaNonLineare, false,
             {{"txtAccX", "2.5"}, {"txtAccY", "0.5"}, {"txtTimeX", "0.02"}, {"txtTot", "6"}, {"txtRayleigh_4", "1.5"},
              {"txtRayleigh_5", "0.04"}, {"txtRayleigh_6", "12"}, {"txtRayleigh_7", "0.03"}, {"txtDynOut_1", "0.1"}},
             [](FrmDrain& f) {
                 // Each control is moved away and back, so the frame redraws its dependent boxes.
                 // The last clicks leave the time interval selected, so the 0.1 typed in
                 // txtDynOut_1 is the value to be stored.
                 Scegli(f, "comboLoads_6", 1);
                 Scegli(f, "ComboDynamic", 1);
                 Scegli(f, "comboLoads_5", 1);
                 Scegli(f, "ComboDynamic", 0);
                 Controllo<QRadioButton>(f, "optDampAcc_0")->click();
                 Controllo<QRadioButton>(f, "optDampAcc_1")->click();
                 Controllo<QRadioButton>(f, "optStep_0")->click();
                 Controllo<QRadioButton>(f, "optStep_1")->click();
             },
             [] {
                 const auto& s = Stato();
                 return s.DirezioneDinX == QStringLiteral("2.5") && s.DirezioneDinY == QStringLiteral("0.5") &&
                        s.PassoIntegrazioneDin == 0.02f && s.TempoTotaleDin == 6.0f && s.FreqRayleigh1 == 1.5f &&
                        s.SmorzRayleigh1 == 0.04f && s.FreqRayleigh2 == 12.0f && s.SmorzRayleigh2 == 0.03f &&
                        s.IntervalloTempoOut == 0.1f && s.LoadCasesDinamica(1) == 1;
             }},
            {"natural frequency: second order ticked and unticked", AnalisiFrequenze, true,
             {{"txtModes_3", "7"}, {"txtX_1", "0.5"}, {"txtY_1", "0.25"}},
             [](FrmDrain& f) {
                 Controllo<QCheckBox>(f, "chkPDelta_3")->click();
                 Controllo<QCheckBox>(f, "chkPDelta_3")->click();
             },
             [] {
                 const auto& s = Stato();
                 // The first component stays at the 1 given by the accepted settings, since
                 // neither typed box belongs to it.
                 return s.nModi == 7 && s.DirezionePartecipazione == Vettore<double>{1, 0.5, 0.25};
             }},
            {"spectral response: the modes grid", AnalisiSpettrale, true, {{"txtX_0", "0.75"}, {"txtY_0", "-2"}},
             [](FrmDrain& f) {
                 Controllo<QCheckBox>(f, "chkSRSS")->click();
                 // The signal is emitted twice for the same cell, as two clicks on it would do,
                 // while the typed factors wait in their boxes.
                 auto* griglia = Controllo<QTableWidget>(f, "flexSpect");
                 emit griglia->cellClicked(0, 3);
                 emit griglia->cellClicked(0, 3);
             },
             [] {
                 const auto& s = Stato();
                 return s.DirezioneSpettro == Vettore<double>{1, 0.75, -2} && s.CombinaSRSS == 1;
             }},
        };
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString percorso = cartella.filePath(QStringLiteral("Typed.bmk"));
        for (const auto& c : casi) {
            // Ten nodes, because the cases type 9 and 10 as control nodes.
            Modello(10);
            ImpostazioniAccettate();
            auto& s = Stato();
            // Not among the accepted settings, so it is cleared here: the spectral case clicks the
            // box once and expects 1.
            s.CombinaSRSS = 0;
            s.SolutoreInterno = c.interno;
            s.TipoAnalisi = c.tipo;
            FrmDrain::ApriRisultati = 0;
            FrmDrain f;
            f.show();
            for (const auto& [box, testo] : c.scritti) Scrivi(f, box, testo);
            c.usa(f);
            // Checked before Solve, so a box rewritten by another control is reported as such and
            // not as a wrong stored value.
            for (const auto& [box, testo] : c.scritti)
                QVERIFY2(Controllo<QLineEdit>(f, box)->text() == testo, QByteArray(c.nome) + ": " + box);
            if (c.interno) {
                Controllo<QPushButton>(f, QStringLiteral("cmdSolve_%1").arg(f.FrameCorrente()).toLatin1().constData())
                    ->click();
                QVERIFY2(s.AnalisiFallita == 0, c.nome);
            } else {
                QVERIFY2(Solve(f, f.FrameCorrente()), c.nome);
            }
            QVERIFY2(c.memorizzati(), c.nome);
            QVERIFY(SalvaModello(percorso));
            // The model in memory is replaced by a two-node one between saving and opening, so the
            // second check looks at what the file gives back.
            Modello(2);
            QVERIFY(ApriModello(percorso));
            QVERIFY2(c.memorizzati(), c.nome);
            msg->registro.clear();
        }
    }

    void cancelLeavesTheAnalysisCancelled() {
        auto f = PushOver();
        Controllo<QPushButton>(*f, "cmdCancSolve_7")->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(Stato().AnalisiFallita, -1);
    }

    void graphButtonEditsTheRecord() {
        auto f = Dinamica();
        // Queued before the click because the click does not return while the table editor is
        // open. The timer fires in the editor's event loop, where the title is changed and the
        // editor closed.
        QTimer::singleShot(0, [] {
            FrmGraph* g = FrmGraph::Istanza();
            QVERIFY(g);
            g->BoxTitolo()->setText(QStringLiteral("Edited record"));
            g->close();
        });
        Controllo<QPushButton>(*f, "cmdGraph_5")->click();
        QVERIFY(f->isVisible());
        // Closing the editor carries the new title both to the box and to the model, while the two
        // points of the record stay.
        QCOMPARE(Controllo<QLineEdit>(*f, "txtFile")->text(), QStringLiteral("Edited record"));
        QCOMPARE(Stato().TitoliAccelerogramma(1), QStringLiteral("Edited record"));
        QCOMPARE(Stato().nPuntiAccelerogramma, 2);
    }

    void spectralGraphButton() {
        auto& s = Stato();
        s.SolutoreInterno = true;
        s.TipoAnalisi = AnalisiSpettrale;
        s.nModi = 1;
        FrmDrain::ApriRisultati = 0;
        {
            // No spectrum: the button is disabled; pressed anyway it says so.
            FrmDrain f;
            f.show();
            auto* graph = Controllo<QPushButton>(f, "cmdGraph_4");
            QVERIFY(!graph->isEnabled());
            // Qt ignores click() on a disabled button, so it is enabled by hand to reach the
            // message behind it.
            graph->setEnabled(true);
            graph->click();
            QCOMPARE(msg->Testi(), QStringList{QStringLiteral("Nessun file selezionato.")});
            QCOMPARE(msg->registro[0].stile, int(vbExclamation));
        }
        // The spectrum is added after the first window is gone, and a second window is opened to
        // find it.
        s.nSpettro = 2;
        s.TabellaSpettro.ReDim(1, 2, 1, 2);
        s.TabellaSpettro(2, 1) = 1;
        s.TabellaSpettro(2, 2) = 0.3f;
        s.NormativaSpettro = 1;
        s.TitoliSpettro = Vettore<QString>{QStringLiteral("OPCM zone 2"), QString(), QString()};
        FrmDrain f;
        f.show();
        QTimer::singleShot(0, [] {
            FrmGraph* g = FrmGraph::Istanza();
            QVERIFY(g);
            QCOMPARE(g->BoxTitolo()->text(), QStringLiteral("OPCM zone 2"));
            g->BoxTitolo()->setText(QStringLiteral("My spectrum"));
            g->close();
        });
        Controllo<QPushButton>(f, "cmdGraph_4")->click();
        QCOMPARE(Controllo<QLineEdit>(f, "txtSpect")->text(), QStringLiteral("My spectrum"));
        // Unlike the acceleration record, an edited spectrum title shows in the box while the
        // model's list of titles keeps its own text.
        QCOMPARE(s.TitoliSpettro(1), QStringLiteral("OPCM zone 2"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FrmDrainDrainTest)
#include "frmdrain_drain_qtest.moc"
