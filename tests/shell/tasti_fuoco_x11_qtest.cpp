// Keys and the focus under a real window manager (openbox on Xvfb, screens of
// 1280 x 800 and 1024 x 600), as a user meets them: Enter held down on a busy
// machine presses a button once; the boxes the property window asks give
// the focus back to it, however they are answered; Alt and a letter press
// the active tool window's own button before the main window's menu.
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "results/FinestreScoperte.h"
#include "results/MnemoniciPropri.h"
#include "results/PosizioneFinestra.h"
#include "results/RitornoFuoco.h"
#include "shell/FormStrumenti.h"
#include "common/Cartelle.h"
#include "model/Properties.h"
#include "shell/FrmCatalogoProfili.h"
#include "shell/FrmCreate.h"
#include "shell/FrmPlotta.h"
#include "shell/FrmProperty.h"
#include "shell/MessaggiQt.h"
#include "shell/MDIFormMain.h"

#include "AttesaX11.h"
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "FinestraModale.h"
#include "MessaggiRegistrati.h"
#include "ProgrammaProva.h"
#include "ServerX.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QPointer>
#include <QProcess>
#include <QRegion>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

using namespace brumak;

namespace {

using test::Attendi;
using test::Testo;

using test::Attiva;
using test::TastoSeguito;
using test::Xdotool;

} // namespace

class TastiFuocoX11Test : public QObject, test::ProgrammaProva {
    Q_OBJECT

    // The window a toolbar button opens.
    QWidget* Premi(const char* chiave, const char* classe) {
        main_->Pulsante(QStringLiteral("ToolbarUp"), QString::fromLatin1(chiave))->trigger();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->inherits(classe)) return t;
        return nullptr;
    }
    // The toolbar button on the screen.
    QRect PulsanteSulloSchermo(const char* chiave) const {
        auto* barra = main_->findChild<QToolBar*>(QStringLiteral("ToolbarUp"));
        QWidget* b = barra ? barra->widgetForAction(main_->Pulsante(QStringLiteral("ToolbarUp"), QString::fromLatin1(chiave)))
                           : nullptr;
        return b && b->isVisible() ? QRect(b->mapToGlobal(QPoint()), b->size()) : QRect();
    }
    // The portal opened again (a test before may have changed it) and
    // solved.
    bool Risolto() {
        if (!ApriPortale(QStringLiteral("PortalRisultati.bmk"))) return false;
        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        return Stato().AnalisiFallita == 0;
    }
    static void ChiudiRisultati() {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && (t->inherits("brumak::FrmPeek") || t->inherits("brumak::FrmDiagrammi"))) t->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase() {
        QVERIFY(Avvia(test::Piazzata));
        // Each key typed is one press, however late its release: a repeat
        // of Alt+C would open the main window's menu once the property
        // window has closed.
        QVERIFY(test::RipetizioneTasti(false));
    }

    // Enter held down on Create > Node's Apply while every core is busy adds
    // one node: the keyboard's repeats reach the program as fresh presses
    // when it is too slow to read each release with the press that follows.
    void enterHeldOnABusyMachinePressesOnce() {
        main_->Voce(QStringLiteral("mnuCreateItem"), 0)->trigger();
        QPointer<FrmCreate> nodo = qobject_cast<FrmCreate*>(FormStrumenti());
        QVERIFY(nodo);
        const auto chiudi = qScopeGuard([&] {
            if (nodo) nodo->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        QVERIFY(Attendi([&] { return CollocazioneFinita(*nodo); }));
        QVERIFY(Attiva(*nodo));
        nodo->cmdApply->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), nodo->cmdApply);
        const int prima = ListaNodi().Count();
        QSignalSpy premuto(nodo->cmdApply, &QPushButton::clicked);
        TastoSeguito invio(Qt::Key_Return);
        // The hold is the test: the keyboard repeats.
        QVERIFY(test::RipetizioneTasti(true));
        const auto ripetizione = qScopeGuard([] { test::RipetizioneTasti(false); });
        {
            test::CoreOccupati occupati;
            QVERIFY(occupati.Avviati());
            QVERIFY(Xdotool({QStringLiteral("keydown"), QStringLiteral("Return")}));
            // The user's hold, 1.5 s, and on until a repeat has come
            // unmarked (as a busy machine hands some on): the fault's ground.
            QElapsedTimer tenuto;
            tenuto.start();
            QTimer battito;
            battito.start(100);
            Attendi([&] { return tenuto.elapsed() >= 1500 && (invio.NonSegnate() > 0 || tenuto.elapsed() >= 20000); });
            QVERIFY(Xdotool({QStringLiteral("keyup"), QStringLiteral("Return")}));
            // Every event of the hold has been read once the key typed
            // after it has come.
            TastoSeguito segno(Qt::Key_Pause);
            QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Pause")}));
            QVERIFY(Attendi([&] { return segno.Rilasci() > 0; }));
        }
        if (invio.NonSegnate() == 0) qWarning("no repeat of Enter came unmarked: the hold tested nothing more");
        QCOMPARE(premuto.count(), 1);
        QCOMPARE(ListaNodi().Count(), prima + 1);
    }

    // Each box the property window asks, answered each way the user can,
    // gives the focus back to the property window: it steps aside while the
    // box is asked.
    void theFocusGoesBackToThePropertyWindowAfterItsBoxes_data() {
        QTest::addColumn<int>("chiede");    // 0 Copy, 1 the profile catalogue, 2 the catalogue missing
        QTest::addColumn<QString>("risposta");  // a button (its name; OK of a button box), or a key typed
        QTest::newRow("Copy property, OK") << 0 << QStringLiteral("cbOK1");
        QTest::newRow("Copy property, Cancel") << 0 << QStringLiteral("cmdCancel1");
        QTest::newRow("Copy property, Escape") << 0 << QStringLiteral("Escape");
        QTest::newRow("profile catalogue, OK") << 1 << QStringLiteral("OK");
        QTest::newRow("profile catalogue, Escape") << 1 << QStringLiteral("Escape");
        QTest::newRow("Kestro_v6 not installed, Enter") << 2 << QStringLiteral("Return");
    }
    void theFocusGoesBackToThePropertyWindowAfterItsBoxes() {
        QFETCH(int, chiede);
        QFETCH(QString, risposta);
        MessaggiQt messaggi;
        InstallaServizioMessaggi(&messaggi);
        // No catalogue in the program's folder: the notice.
        QTemporaryDir vuota;
        const auto via = qScopeGuard([] {
            InstallaServizioMessaggi(nullptr);
            CartellaProgramma() = QStringLiteral(BRUMAK_DATA);
            if (QWidget* w = FormStrumenti()) w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        CartellaProgramma() = chiede == 2 ? vuota.path() : QStringLiteral(BRUMAK_DATA);
        QVERIFY(ListaProperties().Count() > 1);
        main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
        QPointer<FrmProperty> proprieta = qobject_cast<FrmProperty*>(FormStrumenti());
        QVERIFY(proprieta);
        QVERIFY(Attendi([&] { return CollocazioneFinita(*proprieta); }));
        QVERIFY(Attendi([&] { return QApplication::activeWindow() == proprieta.data(); }));

        QString risposto = QStringLiteral("no box");
        bool vista = false;
        test::SeguiModali modali([&](QWidget& w) {
            if (std::exchange(vista, true)) return;
            QPointer<QWidget> modale = &w;
            // Answered once the user has it.
            if (!Attendi([&] { return !modale || QApplication::activeWindow() == modale.data(); })) {
                risposto = QStringLiteral("the box never had the focus");
            } else if (modale) {
                risposto.clear();
                QAbstractButton* pulsante = nullptr;
                if (auto* tasti = modale->findChild<QDialogButtonBox*>(); tasti && risposta == QLatin1String("OK"))
                    pulsante = tasti->button(QDialogButtonBox::Ok);
                else pulsante = modale->findChild<QPushButton*>(risposta);
                if (pulsante) pulsante->click();
                else if (!Xdotool({QStringLiteral("key"), risposta})) risposto = QStringLiteral("no ") + risposta;
            }
            // A box the answer left open is closed, so that the test goes on.
            if (!Attendi([&] { return !modale || !modale->isVisible(); })) {
                risposto += QStringLiteral(" the box stayed open");
                modale->close();
            }
        });
        if (chiede == 0) proprieta->cmdCopy->click();
        else proprieta->cmdGeo[0]->click();
        QVERIFY2(risposto.isEmpty(), qPrintable(risposto));
        QVERIFY(proprieta);
        // The bound only makes a focus that never comes back fail rather
        // than hang.
        if (!Attendi([&] { return !proprieta || QApplication::activeWindow() == proprieta.data(); })) {
            QWidget* attiva = QApplication::activeWindow();
            QFAIL(qPrintable(QStringLiteral("the focus is on ") +
                             (attiva ? QString::fromLatin1(attiva->metaObject()->className()) : QStringLiteral("none"))));
        }
        QVERIFY(proprieta && proprieta->isVisible());
    }

    // Alt+C in the property window presses its own Close, each time, not the
    // main window's Create menu; with the main window active it opens that
    // menu.
    void altAndALetterPressTheToolWindowsOwnButton() {
        const auto via = qScopeGuard([] {
            if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
            if (QWidget* w = FormStrumenti()) w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        for (int volta = 1; volta <= 2; ++volta) {
            main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
            QPointer<FrmProperty> proprieta = qobject_cast<FrmProperty*>(FormStrumenti());
            QVERIFY(proprieta);
            QVERIFY(Attendi([&] { return CollocazioneFinita(*proprieta); }));
            QVERIFY(Attendi([&] { return QApplication::activeWindow() == proprieta.data(); }));
            QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("alt+c")}));
            QVERIFY(Attendi([&] { return !proprieta || !proprieta->isVisible() || QApplication::activePopupWidget(); }));
            QWidget* menu = QApplication::activePopupWidget();
            QVERIFY2(!menu, qPrintable(QStringLiteral("time %1: a menu opened: ").arg(volta) +
                                       (menu ? menu->objectName() : QString())));
            QVERIFY2(!proprieta || !proprieta->isVisible(), qPrintable(QStringLiteral("time %1: still open").arg(volta)));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The main window's own.
        main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
        QPointer<FrmProperty> proprieta = qobject_cast<FrmProperty*>(FormStrumenti());
        QVERIFY(proprieta);
        QVERIFY(Attendi([&] { return CollocazioneFinita(*proprieta); }));
        // Once the window has the focus it asked for, the user goes back to
        // the main window.
        QVERIFY(Attendi([&] { return QApplication::activeWindow() == proprieta.data(); }));
        QVERIFY(Attiva(*main_));
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("alt+c")}));
        QVERIFY(Attendi([&] { return QApplication::activePopupWidget() || !proprieta || !proprieta->isVisible(); }));
        QVERIFY(proprieta && proprieta->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), main_->findChild<QMenu*>(QStringLiteral("mnuCreate")));
    }

    // Peek opens clear of the toolbar buttons that open it and Result
    // Setting, whether it opens alone or beside Result Setting.
    void peekOpensClearOfTheButtonsThatOpenIt_data() {
        QTest::addColumn<bool>("impostazioni");  // Result Setting open first
        QTest::newRow("alone") << false;
        QTest::newRow("after Result Setting") << true;
    }
    void peekOpensClearOfTheButtonsThatOpenIt() {
        QFETCH(bool, impostazioni);
        const auto via = qScopeGuard([] { ChiudiRisultati(); });
        QVERIFY(Risolto());
        QVERIFY(test::Collocata(*main_));
        if (impostazioni) {
            QWidget* diagrammi = Premi("MNV", "brumak::FrmDiagrammi");
            QVERIFY(diagrammi && test::Collocata(*diagrammi));
        }
        QWidget* peek = Premi("Peek", "brumak::FrmPeek");
        QVERIFY(peek);
        const auto f = test::Collocata(*peek);
        QVERIFY(f);
        for (const char* chiave : {"MNV", "Peek"}) {
            const QRect pulsante = PulsanteSulloSchermo(chiave);
            QVERIFY(pulsante.isValid());
            QVERIFY2(!f->cornice.intersects(pulsante),
                     qPrintable(QStringLiteral("Peek at %1 over the button %2 at %3")
                                    .arg(Testo(f->cornice), QLatin1String(chiave), Testo(pulsante))));
        }
    }

    // A window the user has dragged Peek over, entirely hidden, comes into
    // view when the user activates it: Peek, kept on top, steps aside.
    void aWindowActivatedUnderPeekComesIntoView() {
        const auto via = qScopeGuard([] { ChiudiRisultati(); });
        QVERIFY(Risolto());
        QPointer<QWidget> diagrammi = Premi("MNV", "brumak::FrmDiagrammi");
        QVERIFY(diagrammi);
        const auto fd = test::Collocata(*diagrammi);
        QVERIFY(fd);
        QPointer<QWidget> peek = Premi("Peek", "brumak::FrmPeek");
        QVERIFY(peek);
        const auto fp = test::Collocata(*peek);
        QVERIFY(fp);
        QVERIFY2(fp->cornice.width() > fd->cornice.width() && fp->cornice.height() > fd->cornice.height(),
                 "Peek is meant to be larger than Result Setting");
        // Dragged so that its frame covers Result Setting's, 10 px to spare on
        // the left and above where the screen has room.
        const QRect area = test::AreaLavoroX();
        const QPoint cornice(fd->cornice.left() - 10,
                             std::max(area.top(), std::min(fd->cornice.top() - 10, area.bottom() + 1 - fp->cornice.height())));
        // A second drag where the program's placement, still pending on a
        // busy machine, took Peek aside once more after the first.
        std::optional<test::FinestraX> sopra, sotto;
        for (int prova = 0; prova < 2; ++prova) {
            QVERIFY(test::SpostaX(*peek, cornice + (fp->cliente.topLeft() - fp->cornice.topLeft())));
            sopra = test::Collocata(*peek);
            sotto = test::Collocata(*diagrammi);
            QVERIFY(sopra && sotto);
            if (sopra->cornice.contains(sotto->cornice)) break;
        }
        QVERIFY2(sopra->cornice.contains(sotto->cornice),
                 qPrintable(QStringLiteral("Peek dragged to %1, Result Setting at %2")
                                .arg(Testo(sopra->cornice), Testo(sotto->cornice))));
        // The user activates Result Setting.
        test::StrumentoX(QStringLiteral("xdotool"),
                         {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(test::Id(*diagrammi))});
        QVERIFY(Attendi([&] { return !diagrammi || QApplication::activeWindow() == diagrammi.data(); }));
        QVERIFY(diagrammi && peek);
        const auto dopo = test::Collocata(*peek);
        const auto vista = test::Collocata(*diagrammi);
        QVERIFY(dopo && vista);
        QVERIFY2(!(QRegion(vista->cornice) - QRegion(dopo->cornice)).isEmpty(),
                 qPrintable(QStringLiteral("Result Setting at %1 under Peek at %2")
                                .arg(Testo(vista->cornice), Testo(dopo->cornice))));
        QVERIFY(peek->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(test::AreaLavoroX().contains(dopo->cornice));
    }

    void cleanupTestCase() { Chiudi(); }
};

int main(int argc, char** argv) {
    return brumak::test::EseguiSuServerX<TastiFuocoX11Test>(argc, argv, {QSize(1280, 800), QSize(1024, 600)});
}

#include "tasti_fuoco_x11_qtest.moc"
