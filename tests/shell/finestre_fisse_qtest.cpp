// The main window's smaller windows as a user meets them: those of fixed size
// stay at their size (no resizing, no maximising) however often they size
// themselves, Enter on the create window's Apply creates the node, and the
// status bar's panels keep apart at any width of the main window.
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "nonlinear/FinestraSpettro.h"
#include "results/PosizioneFinestra.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmCreate.h"
#include "shell/FrmGraphInp.h"
#include "shell/FrmProperty.h"
#include "shell/MDIFormMain.h"
#include "shell/MessaggiQt.h"
#include "shell/ProprietaLogica.h"
#include "spectra/FrmSpettro.h"
#include "spectra/FrmSpettroNTC.h"

#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "MessaggiRegistrati.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace brumak;

namespace {

// The list of top-level widgets also holds menus, tooltips and other popups; the type check leaves
// only real windows, dialogs and tool windows.
bool Finestra(const QWidget& w) {
    const Qt::WindowType t = w.windowType();
    return w.isVisible() && (t == Qt::Window || t == Qt::Dialog || t == Qt::Tool);
}

// The bare class name is what the list Fisse holds. Qt reports the nearest class declared with
// Q_OBJECT, so a window class without it would appear under its base's name and not be matched.
QString Nome(const QWidget& w) { return QString::fromLatin1(w.metaObject()->className()).remove("brumak::"); }

// Empty when the window cannot be resized or maximised by the user: its
// minimum and maximum sizes are its size and it asks for no maximise button.
QString NonFissa(const QWidget& w) {
    const QSize s = w.size();
    if (w.minimumSize() == s && w.maximumSize() == s && !(w.windowFlags() & Qt::WindowMaximizeButtonHint)) return {};
    return QStringLiteral("%1 \"%2\" %3x%4, minimum %5x%6, maximum %7x%8")
        .arg(Nome(w), w.windowTitle())
        .arg(s.width())
        .arg(s.height())
        .arg(w.minimumWidth())
        .arg(w.minimumHeight())
        .arg(w.maximumWidth())
        .arg(w.maximumHeight());
}

// The windows whose frame is fixed.
const QStringList Fisse = {"FrmInformation", "FrmGlobal",  "FrmCreate",   "FrmAttributes", "FrmProperty",
                           "FrmInfor",       "FrmLegend",  "FrmDeformata", "FrmDiagrammi", "FrmGraphInp",
                           "FrmGraph",       "FrmInviluppo", "FrmDrain",  "FrmSpettro",    "FrmSpettroNTC",
                           "FrmFileRisultati"};

} // namespace

// Drives one main window, opened once on a copy of the portal example, through its menus and
// dialogs. The test methods share that window, so each one closes what it opened and restores the
// sizes it changed. Faults of size are collected and reported together at the end of the first
// test.
class FinestreFisseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MDIFormMain> main_;
    // Must outlive the main window: created before it and released after it.
    std::unique_ptr<test::DialoghiFinti> dialoghi_;
    QTemporaryDir cartella_;
    // One line for each fault found, with the command that led to it.
    QStringList guasti_;
    // Class names of the fixed windows met so far, used to prove that the expected ones did open.
    QStringList viste_;
    // Looks for a modal window while a command is still running.
    QTimer modali_;

    // Checks the fixed windows shown at this moment, and is called again whenever one may have
    // changed size.
    void Misura(const QString& comando) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!Finestra(*w) || !Fisse.contains(Nome(*w))) continue;
            if (!viste_.contains(Nome(*w))) viste_ << Nome(*w);
            const QString guasto = NonFissa(*w);
            if (!guasto.isEmpty()) guasti_ << comando + QStringLiteral(": ") + guasto;
        }
    }

    // A command, its modal window measured while it runs, the windows left
    // shown measured and closed after it.
    void Comando(const QString& nome, const std::function<void()>& comando) {
        // Drops the connection of the previous command; otherwise its handler would run too and
        // report under the old name.
        QObject::disconnect(&modali_, nullptr, nullptr, nullptr);
        connect(&modali_, &QTimer::timeout, this, [this, nome] {
            // A modal window keeps the command from returning, so it can only be measured from a
            // timer served by its own event loop.
            QWidget* modale = QApplication::activeModalWidget();
            if (!modale) return;
            Misura(nome + QStringLiteral(" (modal)"));
            // Rejecting ends the modal loop and lets the command return.
            if (auto* d = qobject_cast<QDialog*>(modale)) d->reject();
            else modale->close();
        });
        // Repeats every 20 ms until stopped, so a second modal window opened by the same command
        // is handled as well.
        modali_.start(20);
        comando();
        // Lets pending layout and show events run before the sizes are read.
        QApplication::processEvents();
        Misura(nome);
        modali_.stop();
        if (QWidget* w = FormStrumenti()) w->close();
        // Everything except the main window is closed, so a window left open is not measured again
        // under the next command.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main_.get() && Finestra(*w)) w->close();
        // Deferred deletions do not run through processEvents alone here, so they are sent
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    void Voce(const char* menu, int indice) {
        // The action is checked for null and for being enabled first, because triggering a
        // disabled action does nothing and would look like a window that never opened.
        QAction* a = main_->Voce(QString::fromLatin1(menu), indice);
        QVERIFY2(a && a->isEnabled(), menu);
        Comando(QStringLiteral("%1 %2").arg(QString::fromLatin1(menu)).arg(indice), [a] { a->trigger(); });
    }

    // Null when the current tool window is not the property dialog, which the callers check.
    FrmProperty* ApriProprieta() {
        main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmProperty*>(FormStrumenti());
    }

private slots:
    void initTestCase() {
        // Sends the standard settings and data locations to test folders, away from the user's own
        // files. It comes first so that the windows created later already see it.
        QStandardPaths::setTestModeEnabled(true);
        InstallaFinestreNelloSchermo();
        InstallaSpettroVerifica();
        test::AzzeraModelloFinestra();
        dialoghi_ = std::make_unique<test::DialoghiFinti>();
        main_ = std::make_unique<MDIFormMain>();
        main_->show();
        test::AvviaFinestra(*main_);
        test::MessaggiRegistrati msg;
        // Works on a copy in the temporary folder, so the shipped example is not touched.
        QVERIFY(test::ApriCopia(*main_, *dialoghi_, QStringLiteral(BRUMAK_DATA "/../examples/Portal.bmk"),
                                cartella_.filePath(QStringLiteral("Portal.bmk"))));
    }

    // Every window of fixed size, as it opens and after it has sized itself.
    void fixedWindowsCannotBeResizedOrMaximised() {
        test::MessaggiRegistrati msg;
        guasti_.clear();
        // The numbers are positions within each menu. This first group runs before the solve, on
        // the model as opened.
        Voce("mnuSummaryItem", 0);
        for (int i : {0, 1, 2}) Voce("mnuGlobalItem", i);
        for (int i : {0, 1}) Voce("mnuCreateItem", i);
        for (int i : {0, 2, 4}) Voce("mnuNodeItem", i);
        for (int i : {0, 2, 4, 6}) Voce("mnuBeamItem", i);
        for (int i : {1, 5, 6, 7}) Voce("mnuSolveItem", i);
        for (int i : {0, 1, 2, 7, 8}) Voce("mnuDrainItem", i);

        // The property dialog sizes itself to each card and back.
        Comando(QStringLiteral("Property"), [this] {
            FrmProperty* d = ApriProprieta();
            QVERIFY(d);
            // The size as first opened is the reference to which every card must return.
            const QSize base = d->size();
            Misura(QStringLiteral("Property"));
            struct Carta {
                const char* nome;
                std::function<void()> apri, chiudi;
            };
            // Each card has one action to open it and one to leave it. The lambdas hold the raw
            // dialog pointer, which stays valid because Comando closes the dialog only after this
            // function has returned.
            const Carta carte[] = {
                {"New", [d] { d->cmdNewProp->click(); }, [d] { d->cmdOkNew[1]->click(); }},
                {"Materials", [d] { d->cmdMaterials->click(); }, [d] { d->cmdOKMateriali[1]->click(); }},
                {"Section", [d] { d->cmdGeo[0]->click(); }, [d] { d->cmdAnnullaEdit->click(); }},
            };
            for (const Carta& c : carte) {
                c.apri();
                QApplication::processEvents();
                // Measured while the card is open, when the dialog may have another size but must
                // still be fixed at it.
                Misura(QStringLiteral("Property, card ") + QLatin1String(c.nome));
                c.chiudi();
                QApplication::processEvents();
                Misura(QStringLiteral("Property, after card ") + QLatin1String(c.nome));
                QCOMPARE(d->size(), base);
            }
            // The buckling frame shown and hidden within the base size.
            for (bool acceso : {!d->chkInstab->isChecked(), d->chkInstab->isChecked()}) {
                // Both values are read before the first pass, so a box that starts off goes on and
                // then off again, ending as it was found.
                d->chkInstab->setChecked(acceso);
                QApplication::processEvents();
                Misura(QStringLiteral("Property, buckling frame"));
                QCOMPARE(d->size(), base);
            }
        });

        // Result windows after a solve, the second-order options among them.
        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        // The result windows opened below need a successful solve.
        QCOMPARE(Stato().AnalisiFallita, 0);
        for (const char* chiave : {"Deformata", "MNV"}) {
            QAction* a = main_->Pulsante(QStringLiteral("ToolbarUp"), QString::fromLatin1(chiave));
            Comando(QString::fromLatin1(chiave), [a] { a->trigger(); });
        }
        Comando(QStringLiteral("graph request"),
                [this] { MostraFinestraInPrimoPiano(new FrmGraphInp(main_.get()), main_.get()); });
        Comando(QStringLiteral("envelope"), [this] { main_->Voce(QStringLiteral("mnuResultsItem"), 2)->trigger(); });
        for (int i : {0, 1}) Voce("mnuResultsItem", i);
        Voce("mnuSolveItem", 3);
        Comando(QStringLiteral("spectrum"), [this] { MostraFinestraSpettro(main_.get()); });
        Comando(QStringLiteral("site search"), [this] {
            // This window lives on the stack and is gone when the lambda returns, so it is
            // measured here and not by Comando.
            FrmSpettroNTC ricerca(main_.get());
            ricerca.show();
            QApplication::processEvents();
            Misura(QStringLiteral("site search"));
        });

        // Without this check a window that failed to open would leave no fault and the test would
        // pass having measured nothing. FrmInfor, FrmLegend and FrmGraph are measured if they
        // appear but are not required.
        for (const char* attesa : {"FrmInformation", "FrmGlobal", "FrmCreate", "FrmAttributes", "FrmProperty",
                                   "FrmDrain", "FrmDeformata", "FrmDiagrammi", "FrmGraphInp", "FrmInviluppo",
                                   "FrmSpettro", "FrmSpettroNTC", "FrmFileRisultati"})
            QVERIFY2(viste_.contains(QLatin1String(attesa)),
                     qPrintable(QStringLiteral("not seen: ") + QLatin1String(attesa) + QStringLiteral(" in ") +
                                viste_.join(QLatin1Char(' '))));
        QVERIFY2(guasti_.isEmpty(), qPrintable(guasti_.join(QLatin1Char('\n'))));
    }

    // X, Enter, Y, Enter brings the focus to Apply; Enter there creates the
    // node as Space does.
    void enterOnApplyCreatesTheNode() {
        test::MessaggiRegistrati msg;
        main_->Voce(QStringLiteral("mnuCreateItem"), 0)->trigger();
        auto* crea = qobject_cast<FrmCreate*>(FormStrumenti());
        QVERIFY(crea);
        crea->activateWindow();
        // The focus checks below hold only while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(crea));
        // Return is the main key and Enter the one on the keypad; Qt treats them as different
        // keys.
        for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            const int prima = ListaNodi().Count();
            crea->txtCoord[0]->setFocus();
            crea->txtCoord[0]->selectAll();
            // Tied to the node count so that each pass types a new X: with the portal's four
            // nodes, 14, then 15, then 16.
            QTest::keyClicks(crea->txtCoord[0], QStringLiteral("%1").arg(10 + prima));
            QTest::keyClick(crea->txtCoord[0], Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), crea->txtCoord[1]);
            crea->txtCoord[1]->selectAll();
            QTest::keyClicks(crea->txtCoord[1], QStringLiteral("7"));
            QTest::keyClick(crea->txtCoord[1], Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), crea->cmdApply);
            // Still the old count: Enter in the two fields only moves the focus.
            QCOMPARE(ListaNodi().Count(), prima);
            QTest::keyClick(crea->cmdApply, tasto);
            QVERIFY2(ListaNodi().Count() == prima + 1, qPrintable(QKeySequence(tasto).toString()));
            // Items are numbered from 1, so the new node is at the old count plus one.
            QCOMPARE(ListaNodi()(prima + 1)->x, double(10 + prima));
            QCOMPARE(ListaNodi()(prima + 1)->y, 7.0);
            // Focus is back on X, ready for the next node.
            QCOMPARE(QApplication::focusWidget(), crea->txtCoord[0]);
        }
        crea->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Narrower than it opens, down to 640 pixels, the window takes the width asked and the panels
    // share it: none overlaps another or leaves the bar.
    void statusBarPanelsKeepApartWhenNarrow() {
        QStatusBar* barra = main_->statusBar();
        const QSize prima = main_->size();
        // Gives the last two panels typical text, so that they really compete for width.
        main_->Pannello(9)->setText(QStringLiteral(" X= 12.345    Y= 1.421 "));
        main_->Pannello(10)->setText(QStringLiteral("Input"));
        for (int larghezza : {760, 640}) {
            main_->resize(larghezza, prima.height());
            QApplication::processEvents();
            // Shows that no minimum size stopped the window from shrinking, without which the
            // panel checks would prove little.
            QCOMPARE(main_->width(), larghezza);
            // An empty rectangle intersects nothing, so the first panel passes.
            QRect precedente;
            for (int i = 1; i <= 10; ++i) {
                QLabel* p = main_->Pannello(i);
                const QString dove = QStringLiteral("%1 px, panel %2").arg(larghezza).arg(i);
                const QRect r = p->geometry();
                QVERIFY2(r.width() > 0 && barra->rect().contains(r), qPrintable(dove));
                QVERIFY2(!r.intersects(precedente), qPrintable(dove));
                precedente = r;
            }
        }
        // The window is shared with the other tests, so its size is restored.
        main_->resize(prima);
    }

    // With no materials file, its message box opens over the property dialog,
    // not at the corner of the screen.
    void theMissingMaterialsBoxOpensOverThePropertyDialog() {
        MessaggiQt veri;
        // Replaces the current message service with the one that shows real boxes, and keeps the
        // old one to put back.
        ServizioMessaggi* prima = InstallaServizioMessaggi(&veri);
        FrmProperty* d = ApriProprieta();
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QRect box, sopra;
        QString testo;
        // The click below does not return while the box is open, so this shot is queued first and
        // runs inside the box's event loop. If no message box is active it returns, and the empty
        // text then fails the check on "not found".
        QTimer::singleShot(0, this, [&] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!m) return;
            // Position and text are copied before the box is accepted, since it no longer exists
            // after the click returns.
            box = m->frameGeometry();
            sopra = d->frameGeometry();
            testo = m->text();
            m->accept();
        });
        d->cmdMaterials->click();
        InstallaServizioMessaggi(prima);
        QVERIFY2(testo.contains(QStringLiteral("not found")), qPrintable(testo));
        // Only the centre has to lie over the dialog, so a box wider than the dialog still passes.
        QVERIFY2(sopra.contains(box.center()),
                 qPrintable(QStringLiteral("box (%1, %2) %3x%4, property dialog (%5, %6) %7x%8")
                                .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                .arg(sopra.x()).arg(sopra.y()).arg(sopra.width()).arg(sopra.height())));
        // Leaves the materials card before closing the dialog itself.
        d->cmdOKMateriali[1]->click();
        d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase() {
        main_.reset();
        dialoghi_.reset();
    }
};

// The application is declared first so that it outlives the test object, which holds a window and
// a timer.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FinestreFisseTest prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "finestre_fisse_qtest.moc"
