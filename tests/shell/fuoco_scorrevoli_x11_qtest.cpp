// Under a real window manager (openbox on Xvfb, screens of 1280 x 800 and
// 1024 x 600): every window whose contents scroll opens with the focus on
// the control it had before they scrolled, and Tab, typed through the X
// server, visits the controls the user sees in the order they always had,
// never a stop on the unseen scroll area. The binary starts the servers and
// runs itself on each.
#include "model/AzzeraModello.h"
#include "model/StatoModello.h"
#include "nonlinear/FinestraSpettro.h"
#include "results/FinestreScoperte.h"
#include "results/MnemoniciPropri.h"
#include "results/PosizioneFinestra.h"
#include "results/RitornoFuoco.h"
#include "shell/FormStrumenti.h"
#include "shell/MDIFormMain.h"
#include "spectra/FrmSpettro.h"

#include "AttesaX11.h"
#include "AvvioFinestra.h"
#include "CartellaSolutore.h"
#include "DialoghiFinti.h"
#include "FinestraModale.h"
#include "FermateTab.h"
#include "MessaggiRegistrati.h"
#include "ProgrammaProva.h"
#include "ServerX.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <map>

using namespace brumak;

namespace {

using test::Nome;

using test::Attendi;

// The window of class `classe` a command opens, modal (while it runs) or
// not, handed to `dentro`; then closed. Other boxes the command asks are
// answered with their default. False when no such window opened.
bool Apri(const char* classe, const std::function<void()>& comando, const std::function<void(QWidget&)>& dentro) {
    bool visto = false;
    {
        // A modal window keeps the command from returning until it closes, so the work on it must
        // happen in this callback, while the command is still running. The block ends the watch
        // before the search for a modeless window begins.
        test::SeguiModali modali([&](QWidget& m) {
            // Once the wanted window has been handled, visto makes the callback pass over later
            // ones, so dentro runs once even if the command opens a second window of that class.
            if (visto || !m.inherits(classe)) return;
            visto = true;
            dentro(m);
            // A dialog is ended with reject(), so the command goes on as after Cancel; a modal
            // window that is not a QDialog has no such result and is closed.
            if (auto* d = qobject_cast<QDialog*>(&m))
                d->reject();
            else
                m.close();
        });
        comando();
    }
    if (visto) return true;
    // The command has returned with no modal window of that class, so a modeless one is looked for
    // among the visible top-level windows. Hidden ones left from earlier rows do not count.
    QWidget* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->inherits(classe)) w = t;
    if (!w) return false;
    dentro(*w);
    w->close();
    // A window that deletes itself on closing does so through a deferred event. Sending it now has
    // the window gone before the next row opens its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// The focus on opening and the stops of Tab typed through the X server,
// until the focus comes back where it started or stays where it is (or
// after 40 presses); else what went wrong.
struct Giro {
    // Name of the control that has the focus when the window opens, before any Tab.
    QString apertura;
    // Names of the controls reached, in order. A tour that comes back round ends with the opening
    // control itself.
    QStringList fermate;
    // Empty when the tour went well. Otherwise the stops gathered so far are incomplete and must
    // not be compared.
    QString guasto;
};

Giro Percorri(QWidget& w) {
    Giro g;
    // The window manager gives a new window the focus; a user would click
    // it otherwise.
    if (!test::Collocata(w) || !test::Attiva(w)) {
        g.guasto = QStringLiteral("the window was never placed and active");
        return g;
    }
    // Focus changes still in the queue are handled first, or the control read below might not be
    // the one the window settles on.
    QCoreApplication::processEvents();
    const QWidget* primo = QApplication::focusWidget();
    g.apertura = Nome(primo);
    // Counts the presses and releases of Tab from here on, so it must exist before the first key
    // is typed and after the window is active.
    test::TastoSeguito tab(Qt::Key_Tab);
    // The longest list expected, that of Spectrum, has 27 stops, so 40 leaves room and still ends
    // a tour that never comes back. Such a tour sets no guasto; it fails when its stops are
    // compared.
    for (int i = 1; i <= 40; ++i) {
        // Each Tab is read once the program has handled its release: its
        // press, which moves the focus, came before.
        if (!test::Xdotool({QStringLiteral("key"), QStringLiteral("Tab")}) || !Attendi([&] { return tab.Rilasci() >= i; })) {
            g.guasto = QStringLiteral("Tab %1 not typed").arg(i);
            return g;
        }
        // A Tab handed on twice would read two stops as one.
        if (tab.Pressioni() != i || tab.Rilasci() != i) {
            g.guasto = QStringLiteral("%1 Tabs typed came as %2 presses and %3 releases")
                           .arg(i)
                           .arg(tab.Pressioni())
                           .arg(tab.Rilasci());
            return g;
        }
        const QWidget* f = QApplication::focusWidget();
        // A control that takes Tab itself (a table, a text box) keeps it.
        if (!g.fermate.isEmpty() && g.fermate.last() == Nome(f)) break;
        // The stop is stored before the comparison with primo, so the opening control closes the
        // list: comboLoads_0 gives cmdSolve_0, cmdCancSolve_0, comboLoads_0. Where the first Tab
        // leaves the focus in place, as in txtEcho, the list is that one name.
        g.fermate << Nome(f);
        if (f == primo) break;
    }
    return g;
}

} // namespace

class FuocoScorrevoliTest : public QObject, test::ProgrammaProva {
    Q_OBJECT

    // Runs a solve of the internal solver through its options, pressing
    // their Solve; the list it shows after is closed, unless a test wants it.
    void Risolvi(int voce, bool lista = false) {
        // The watch is set before the command is triggered, since the options window is modal and
        // trigger() does not return while it is open.
        test::SeguiModali modali([&](QWidget& m) {
            if (m.inherits("brumak::FrmDrain")) {
                // The same window class serves several analyses and has a Solve button for each,
                // numbered cmdSolve_0, cmdSolve_1 and so on. The visible one belongs to the
                // analysis asked for.
                for (auto* b : m.findChildren<QPushButton*>())
                    if (b->isVisible() && b->objectName().startsWith(QStringLiteral("cmdSolve_"))) b->click();
            } else if (!lista) {
                // With lista set, the windows that follow are left open here, for the watch that
                // Apri keeps around the command: that is how the Echo row gets its window.
                if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
            }
        });
        main_->Voce(QStringLiteral("mnuSolveItem"), voce)->trigger();
    }
    // How to open a window and how to know it: classe is the full name, namespace included, that
    // inherits() compares with.
    struct Finestra {
        const char* classe;
        std::function<void()> comando;
    };
    // Keyed by the name of the data row, so a row added to the table below needs an entry here
    // under the very same name.
    std::map<QString, Finestra> comandi_;

private slots:
    void initTestCase() {
        QVERIFY(Avvia(test::Piazzata));
        // Each Tab typed is one press, however late its release.
        QVERIFY(test::RipetizioneTasti(false));
        test::MessaggiRegistrati msg;
        // The external solver's pages need its folder.
        QDir().mkpath(test::CartellaSolutore());
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement. What is left are two empty files, present by name.
        for (const char* nome : {"D2DX.EXE", "D2DX.BAT"})
            QFile(test::CartellaSolutore() + QLatin1String(nome)).open(QIODevice::WriteOnly);
        // Spectral Response reads the modes of a Natural Frequency run.
        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        // Runs Natural Frequency with its options as they come and closes the list it shows after.
        Risolvi(5);
        QCOMPARE(Stato().AnalisiFallita, 0);
        // Run once more after the modes, so that the last analysis before the rows is this one and
        // not the frequency run.
        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        // Builds a command to be run later, when this function has long returned. So menu and i
        // are captured by value; the pointer stays good because it points to a string literal.
        auto voce = [this](const char* menu, int i) {
            return [this, menu, i] { main_->Voce(QString::fromLatin1(menu), i)->trigger(); };
        };
        // Nine of the windows below share this class, so inherits() cannot tell them apart: which
        // one opens depends on the menu item alone.
        const char* drain = "brumak::FrmDrain";
        comandi_ = {
            {QStringLiteral("Linear Buckling"), {drain, voce("mnuSolveItem", 1)}},
            {QStringLiteral("Second Order Static"), {drain, voce("mnuSolveItem", 3)}},
            {QStringLiteral("Natural Frequency"), {drain, voce("mnuSolveItem", 5)}},
            {QStringLiteral("Spectral Response"), {drain, voce("mnuSolveItem", 6)}},
            {QStringLiteral("Drain Linear Static"), {drain, voce("mnuDrainItem", 0)}},
            {QStringLiteral("Drain Non Linear Static"), {drain, voce("mnuDrainItem", 1)}},
            {QStringLiteral("PushOver"), {drain, voce("mnuDrainItem", 2)}},
            {QStringLiteral("Linear Dynamic"), {drain, voce("mnuDrainItem", 7)}},
            {QStringLiteral("Non Linear Dynamic"), {drain, voce("mnuDrainItem", 8)}},
            {QStringLiteral("Property"),
             {"brumak::FrmProperty", [this] { main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger(); }}},
            {QStringLiteral("Information"), {"brumak::FrmInformation", voce("mnuSummaryItem", 0)}},
            {QStringLiteral("Open Result File"), {"brumak::FrmFileRisultati", voce("mnuResultsItem", 0)}},
            {QStringLiteral("Delete Results Files"), {"brumak::FrmFileRisultati", voce("mnuResultsItem", 1)}},
            // Offered once the results of a combination are in memory; the
            // window is the same.
            {QStringLiteral("Envelope"),
             {"brumak::FrmInviluppo",
              [this] {
                  // The item is enabled by hand because trigger() does nothing on a disabled
                  // action.
                  QAction* a = main_->Voce(QStringLiteral("mnuResultsItem"), 2);
                  a->setEnabled(true);
                  a->trigger();
              }}},
            {QStringLiteral("Echo of the natural frequencies"), {"brumak::FrmEcho", [this] { Risolvi(5, true); }}},
            {QStringLiteral("Spectrum"), {"brumak::FrmSpettro", [this] { MostraFinestraSpettro(main_.get()); }}},
        };
    }

    void eachScrollingWindowOpensOnItsControlAndTabsThroughItsControls_data() {
        // Each row gives the control with the focus on opening and the stops of Tab after it. The
        // stops are written as one text and split at " | ", so a name must not contain that
        // separator.
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<QStringList>("fermate");
        // As each window had them before its contents scrolled.
        QTest::newRow("Delete Results Files") << QStringLiteral("chkTipoSolve_0")
                                              << QStringLiteral("chkTipoSolve_1 | chkTipoSolve_2 | lstFilesTmp_1 | "
                                                                "cmdDelete | cmdCloseResults | chkTipoSolve_0")
                                                     .split(QStringLiteral(" | "));
        QTest::newRow("Drain Linear Static")
            << QStringLiteral("comboLoads_0")
            << QStringLiteral("cmdSolve_0 | cmdCancSolve_0 | comboLoads_0").split(QStringLiteral(" | "));
        // The stop qt_tabwidget_tabbar is the tab bar inside a QTabWidget, under the object name
        // Qt itself gives it.
        QTest::newRow("Drain Non Linear Static")
            << QStringLiteral("comboLoads_22")
            << QStringLiteral("comboLoads_2 | qt_tabwidget_tabbar | txtDispStep_0 | "
                              "txtDispStep_1 | txtCtrlNodeStat | optDir_0 | txtOutStep | "
                              "chkPDelta_2 | chkMaterial_2 | chkEvnt_2 | cmdSolve_2 | "
                              "cmdCancSolve_2 | comboLoads_22")
                   .split(QStringLiteral(" | "));
        // The text box takes Tab for itself, so the focus does not move and the list holds the
        // opening control alone.
        QTest::newRow("Echo of the natural frequencies")
            << QStringLiteral("txtEcho") << QStringLiteral("txtEcho").split(QStringLiteral(" | "));
        QTest::newRow("Envelope") << QStringLiteral("FlexGrid_0")
                                  << QStringLiteral("cmdDelete | cmdOK | cmdCancel | FlexGrid_0")
                                         .split(QStringLiteral(" | "));
        QTest::newRow("Information") << QStringLiteral("txtSummary1")
                                     << QStringLiteral("txtSummary2 | Command1_0 | Command1_1 | txtSummary1")
                                            .split(QStringLiteral(" | "));
        QTest::newRow("Linear Buckling") << QStringLiteral("txtModes_3")
                                         << QStringLiteral("UpDown1_3_Su | UpDown1_3_Giu | comboLoads_3 | "
                                                           "cmdSolve_3 | cmdCancSolve_3 | txtModes_3")
                                                .split(QStringLiteral(" | "));
        QTest::newRow("Linear Dynamic") << QStringLiteral("ComboDynamic")
                                        << QStringLiteral(
                                               "cmdOpenAcc_1 | cmdGraph_5 | txtFile | comboLoads_6 | txtAccX | "
                                               "txtAccY | optDampAcc_0 | txtTimeX | txtTot | optStep_0 | "
                                               "txtDynOut_1 | chkRisDin_2 | chkRisDin_3 | cmdSolve_5 | "
                                               "cmdCancSolve_5 | ComboDynamic")
                                               .split(QStringLiteral(" | "));
        // The page is the one of Linear Buckling, with the same modes box and buttons; in place of
        // comboLoads_3 the user sees chkPDelta_3 and chkModePartecipation_1. A change to the
        // shared controls must be made in both rows.
        QTest::newRow("Natural Frequency") << QStringLiteral("txtModes_3")
                                           << QStringLiteral("UpDown1_3_Su | UpDown1_3_Giu | chkPDelta_3 | "
                                                             "chkModePartecipation_1 | cmdSolve_3 | "
                                                             "cmdCancSolve_3 | txtModes_3")
                                                  .split(QStringLiteral(" | "));
        // The stops of Linear Dynamic with three more, chkPDelta_5, chkMaterial_5 and chkEvnt_5,
        // between optDampAcc_0 and txtTimeX.
        QTest::newRow("Non Linear Dynamic") << QStringLiteral("ComboDynamic")
                                            << QStringLiteral("cmdOpenAcc_1 | cmdGraph_5 | txtFile | comboLoads_6 "
                                                              "| txtAccX | txtAccY | optDampAcc_0 | chkPDelta_5 | "
                                                              "chkMaterial_5 | chkEvnt_5 | txtTimeX | txtTot | "
                                                              "optStep_0 | txtDynOut_1 | chkRisDin_2 | chkRisDin_3 "
                                                              "| cmdSolve_5 | cmdCancSolve_5 | ComboDynamic")
                                                   .split(QStringLiteral(" | "));
        // The same window class as Delete Results Files. The two rows differ in the list shown,
        // lstFilesTmp_0 against lstFilesTmp_1, and in the button, cmdOpen against cmdDelete.
        QTest::newRow("Open Result File") << QStringLiteral("chkTipoSolve_0")
                                          << QStringLiteral("chkTipoSolve_1 | chkTipoSolve_2 | lstFilesTmp_0 | "
                                                            "cmdOpen | cmdCloseResults | chkTipoSolve_0")
                                                 .split(QStringLiteral(" | "));
        QTest::newRow("Property") << QStringLiteral("ComboProp")
                                  << QStringLiteral("optTipo0 | cmdNewProp | cmdDelete | cmdCopy | cmdClose | "
                                                    "qt_tabwidget_tabbar | txtMateriale | txtStru0 | txtStru1 | "
                                                    "txtStru2 | txtStru3 | cmdMaterials | cmdNonLinear | ComboProp")
                                         .split(QStringLiteral(" | "));
        QTest::newRow("PushOver") << QStringLiteral("comboLoads_7")
                                  << QStringLiteral("txtPO | comboLoads_8 | cmdAdd | txtStepPO | txtTotPO | "
                                                    "chkPDelta_7 | cmdSolve_7 | cmdCancSolve_7 | comboLoads_7")
                                         .split(QStringLiteral(" | "));
        QTest::newRow("Second Order Static")
            << QStringLiteral("comboLoads_1")
            << QStringLiteral("cmdSolve_1 | cmdCancSolve_1 | comboLoads_1").split(QStringLiteral(" | "));
        QTest::newRow("Spectral Response")
            << QStringLiteral("txtSpect")
            << QStringLiteral("cmdCreateSpc | cmdOpenAcc_0 | flexSpect | chkSRSS | txtX_0 | txtY_0 | chkSpectLoad | "
                              "cmdSolve_4 | cmdCancSolve_4 | txtSpect")
                   .split(QStringLiteral(" | "));
        // Four buttons are listed by class and text, such as "QPushButton Close", and not by an
        // object name, so a change to their caption changes this row.
        QTest::newRow("Spectrum") << QStringLiteral("cmbNormativa")
                                  << QStringLiteral("cmdNtcRicerca | txtNTC0 | cmbStatoLimite | txtNTC5 | txtNTC6 | "
                                                    "txtNTC7 | cmbSuolo | txtNTC1 | txtNTC2 | cmbTopo | txtNTC3 | "
                                                    "txtNTC4 | optHoriz2 | TxtQ | txtNpunti | cmdCalcola | txtT0 | "
                                                    "txtT1 | txtT2 | txtSd | txtTitolo | cmdTitolo | "
                                                    "QPushButton Close | QPushButton Data | QPushButton Export File "
                                                    "| QPushButton Formula | cmbNormativa")
                                         .split(QStringLiteral(" | "));
    }
    void eachScrollingWindowOpensOnItsControlAndTabsThroughItsControls() {
        QFETCH(QString, apertura);
        QFETCH(QStringList, fermate);
        const QString nome = QString::fromLatin1(QTest::currentDataTag());
        test::MessaggiRegistrati msg;
        // Filled inside the window's callback and checked after Apri has returned. A failed check
        // in the callback would leave the callback alone, and the test would go on.
        Giro giro;
        // at() throws on a name without a command, where operator[] would add an empty entry and
        // call an empty function.
        const Finestra& f = comandi_.at(nome);
        QVERIFY2(Apri(f.classe, f.comando, [&](QWidget& w) { giro = Percorri(w); }), "no window opened");
        // Checked before the stops, so that a key the server did not deliver is reported as such
        // and not as a wrong order of controls.
        QVERIFY2(giro.guasto.isEmpty(), qPrintable(giro.guasto));
        QCOMPARE(giro.apertura, apertura);
        QCOMPARE(giro.fermate, fermate);
    }

    void cleanupTestCase() {
        // Takes away the folder with the two empty files made in initTestCase, so that later tests
        // do not find a solver there.
        QDir(test::CartellaSolutore()).removeRecursively();
        Chiudi();
    }
};

int main(int argc, char** argv) {
    return brumak::test::EseguiSuServerX<FuocoScorrevoliTest>(argc, argv, {QSize(1280, 800), QSize(1024, 600)});
}

#include "fuoco_scorrevoli_x11_qtest.moc"
