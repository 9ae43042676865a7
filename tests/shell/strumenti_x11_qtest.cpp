// The tool windows under a real window manager (openbox on Xvfb, screens of
// 1280 x 800, 1024 x 600 and 1920 x 1080), as a user meets them: each opens
// clear of the main window's menu bar, its toolbars and the load-case
// selector, with the main window where it opens and maximised; a window the
// user clicks comes above the tool window kept on top that covers part of
// it, whether clicked in its body or on its title bar.
#include "model/AzzeraModello.h"
#include "model/StatoModello.h"
#include "results/FinestreScoperte.h"
#include "results/PosizioneFinestra.h"
#include "results/RitornoFuoco.h"
#include "shell/ComandiRisultati.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmGraphInp.h"
#include "shell/MDIFormMain.h"

#include "AttesaX11.h"
#include "AvvioFinestra.h"
#include "CartellaSolutore.h"
#include "DialoghiFinti.h"
#include "FinestraModale.h"
#include "MessaggiRegistrati.h"
#include "ProgrammaProva.h"
#include "ServerX.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <optional>

using namespace brumak;

namespace {

using test::Attendi;
using test::Collocata;
using test::Id;
using test::Testo;

using test::Xdotool;

// Whether the window manager stacks `sopra` above `sotto`.
bool SopraX(unsigned long sopra, unsigned long sotto) {
    const QList<unsigned long> pila = test::PilaX();
    return pila.indexOf(sopra) > pila.indexOf(sotto) && pila.indexOf(sotto) >= 0;
}

} // namespace

class StrumentiX11Test : public QObject, test::ProgrammaProva {
    Q_OBJECT
    int copie_ = 0;

    bool ApriPortale() { return ProgrammaProva::ApriPortale(QStringLiteral("Portal%1.bmk").arg(++copie_)); }

    // The main window's menu bar, toolbars and load-case selector on the
    // screen, by name.
    QList<QPair<QString, QRect>> Barre() const {
        QList<QPair<QString, QRect>> barre;
        auto aggiungi = [&](const QString& nome, const QWidget* w) {
            if (w && w->isVisible()) barre.append({nome, QRect(w->mapToGlobal(QPoint()), w->size())});
        };
        aggiungi(QStringLiteral("menu bar"), main_->menuBar());
        for (const QToolBar* b : main_->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
            aggiungi(b->objectName(), b);
            for (const QComboBox* c : b->findChildren<QComboBox*>()) aggiungi(QStringLiteral("load-case selector"), c);
        }
        return barre;
    }

    // Whether a frame of that size fits in the work area clear of the bars:
    // below them, or beside them.
    bool PuoStareFuori(const QSize& cornice) const {
        const QRect area = test::AreaLavoroX();
        QRect sopra, sinistra;  // the bars above the drawing, and the one on its left
        for (const auto& b : Barre()) (b.second.width() >= b.second.height() ? sopra : sinistra) |= b.second;
        const int destra = std::max(sopra.right(), sinistra.right());
        return (cornice.height() <= area.bottom() - sopra.bottom() &&
                cornice.width() <= area.right() - (sinistra.isNull() ? area.left() - 1 : sinistra.right())) ||
               cornice.width() <= area.right() - destra;
    }

    static void ChiudiTutte(QWidget* principale) {
        if (QWidget* w = FormStrumenti()) w->close();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != principale && t->isVisible() && t->isWindow()) t->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window a command opens (the tool window, else the other window
    // shown), measured against the main window's bars; a modal one that
    // shows meanwhile is closed.
    void Misura(const QString& nome, const std::function<void()>& comando, QStringList& guasti) {
        {
            test::SeguiModali modali([](QWidget& m) {
                if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
                else m.close();
            });
            comando();
        }
        QWidget* w = FormStrumenti();
        if (!w || !w->isVisible()) {
            w = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != main_.get() && t->isVisible() && t->isWindow() && !t->isModal() &&
                    t->windowType() != Qt::Popup && t->windowType() != Qt::ToolTip)
                    w = t;
        }
        const QString schermo = QString::fromLocal8Bit(qgetenv("BRUMAK_SCHERMO_X"));
        if (!w) {
            guasti << schermo + QStringLiteral(": ") + nome + QStringLiteral(": no window opened");
            return;
        }
        const auto f = Collocata(*w);
        if (!f) {
            guasti << schermo + QStringLiteral(": ") + nome + QStringLiteral(": never framed");
        } else if (!PuoStareFuori(f->cornice.size())) {
            qWarning("%s", qPrintable(schermo + QStringLiteral(": ") + nome + QStringLiteral(" (") +
                                      Testo(f->cornice) + QStringLiteral(") fits nowhere clear of the bars")));
        } else {
            for (const auto& [barra, r] : Barre())
                if (f->cornice.intersects(r))
                    guasti << schermo + QStringLiteral(": ") + nome + QStringLiteral(" at ") + Testo(f->cornice) +
                                  QStringLiteral(" over the ") + barra + QStringLiteral(" at ") + Testo(r);
        }
        ChiudiTutte(main_.get());
    }

    void Voce(const char* menu, int indice, QStringList& guasti) {
        QAction* a = main_->Voce(QString::fromLatin1(menu), indice);
        QVERIFY2(a && a->isEnabled(), menu);
        Misura(QStringLiteral("%1 %2").arg(QString::fromLatin1(menu)).arg(indice), [a] { a->trigger(); }, guasti);
    }

    // Every tool window and window that is not modal, on the portal and
    // after its linear static solve.
    void ApriTutte(QStringList& guasti) {
        QVERIFY(ApriPortale());
        Voce("mnuSummaryItem", 0, guasti);
        for (int i : {0, 1, 2}) Voce("mnuGlobalItem", i, guasti);
        for (int i : {0, 1}) Voce("mnuCreateItem", i, guasti);
        for (int i : {0, 2, 4}) Voce("mnuNodeItem", i, guasti);
        for (int i : {0, 2, 4, 6}) Voce("mnuBeamItem", i, guasti);
        for (int i : {0, 1, 2, 3}) Voce("mnuToolsItem", i, guasti);
        Misura(QStringLiteral("Property"), [this] { main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger(); },
               guasti);
        for (int i : {0, 1, 2, 7, 8}) Voce("mnuDrainItem", i, guasti);

        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        for (const char* chiave : {"Peek", "MNV"}) {
            QAction* a = main_->Pulsante(QStringLiteral("ToolbarUp"), QString::fromLatin1(chiave));
            Misura(QString::fromLatin1(chiave), [a] { a->trigger(); }, guasti);
        }
        Misura(QStringLiteral("graph request"),
               [this] { MostraFinestraInPrimoPiano(new FrmGraphInp(main_.get()), main_.get()); }, guasti);
        Misura(QStringLiteral("legend"), [this] { MostraLegenda(main_.get()); }, guasti);
    }

private slots:
    void initTestCase() {
        QVERIFY(Avvia(test::Piazzata));
        // The external solver's files, for its options windows to open.
        QDir().mkpath(test::CartellaSolutore());
        for (const char* nome : {"D2DX.EXE", "D2DX.BAT"})
            QVERIFY(QFile(test::CartellaSolutore() + QLatin1String(nome)).open(QIODevice::WriteOnly));
    }

    // Each tool window opens clear of the menu bar, the toolbars and the
    // load-case selector: with the main window where it opens, and
    // maximised.
    void everyToolWindowOpensClearOfTheBars() {
        QStringList guasti;
        ApriTutte(guasti);
        main_->showMaximized();
        QVERIFY(Attendi([this] {
            const auto f = test::LeggiFinestraX(Id(*main_));
            return f && f->cornice == test::AreaLavoroX() && main_->windowHandle()->geometry() == f->cliente;
        }));
        ApriTutte(guasti);
        main_->showNormal();
        QVERIFY(Collocata(*main_));
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
    }

    // After a linear static, Result Setting and then Peek; Peek dragged over
    // part of Result Setting. A click on Result Setting's body, or on its
    // title bar, brings it above Peek; a click on Peek brings Peek back above.
    void theWindowTheUserClicksComesAboveTheToolWindow_data() {
        QTest::addColumn<bool>("titolo");
        QTest::newRow("body") << false;
        QTest::newRow("title bar") << true;
    }
    void theWindowTheUserClicksComesAboveTheToolWindow() {
        QFETCH(bool, titolo);
        const auto via = qScopeGuard([this] { ChiudiTutte(main_.get()); });
        QVERIFY(ApriPortale());
        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        main_->Pulsante(QStringLiteral("ToolbarUp"), QStringLiteral("MNV"))->trigger();
        QPointer<QWidget> impostazioni;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->inherits("brumak::FrmDiagrammi")) impostazioni = t;
        QVERIFY(impostazioni);
        const auto fi = Collocata(*impostazioni);
        QVERIFY(fi);
        main_->Pulsante(QStringLiteral("ToolbarUp"), QStringLiteral("Peek"))->trigger();
        QPointer<QWidget> peek = FormStrumenti();
        QVERIFY(peek && peek->inherits("brumak::FrmPeek"));
        const auto fp = Collocata(*peek);
        QVERIFY(fp);
        QVERIFY(peek->windowFlags() & Qt::WindowStaysOnTopHint);
        // The user takes Peek (the window manager may have kept the focus on
        // Result Setting when the program asked for it) and drags its frame
        // from the middle of Result Setting's, down and right:
        // Result Setting's title bar and its upper left quarter stay in view.
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(Id(*peek))});
        QVERIFY(Attendi([&] { return !peek || QApplication::activeWindow() == peek.data(); }));
        QVERIFY(peek);
        const QPoint angolo = fi->cornice.center();
        // A second drag where the program's placement, still pending on a
        // busy machine, took Peek aside once more after the first.
        std::optional<test::FinestraX> sopra;
        for (int prova = 0; prova < 2; ++prova) {
            QVERIFY(test::SpostaX(*peek, angolo + (fp->cliente.topLeft() - fp->cornice.topLeft())));
            sopra = Collocata(*peek);
            QVERIFY(sopra);
            if (sopra->cornice.topLeft() == angolo) break;
        }
        QVERIFY2(sopra->cornice.topLeft() == angolo, qPrintable(Testo(sopra->cornice)));
        QVERIFY(SopraX(Id(*peek), Id(*impostazioni)));
        // The user clicks the part of Result Setting in view (on the title
        // bar, its title: the window menu's icon is at its left end).
        const QPoint punto = titolo ? QPoint(fi->cliente.left() + fi->cliente.width() / 4, (fi->cornice.top() + fi->cliente.top()) / 2)
                                    : QPoint(fi->cliente.left() + 4, fi->cliente.top() + 4);
        auto clic = [](const QPoint& p) {
            return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
                            QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
        };
        QVERIFY(clic(punto));
        QVERIFY(Attendi([&] { return !impostazioni || QApplication::activeWindow() == impostazioni.data(); }));
        QVERIFY(impostazioni && peek);
        // The program raised it on its activation: the window manager's
        // stacking is read once it has answered.
        const bool sopraPeek = test::Risposto() && SopraX(Id(*impostazioni), Id(*peek));
        QVERIFY2(sopraPeek, qPrintable(QStringLiteral("Result Setting at %1, active, stays under Peek at %2; its state: ")
                                           .arg(Testo(fi->cornice), Testo(test::LeggiFinestraX(Id(*peek)).value_or(test::FinestraX{}).cornice)) +
                                       test::AtomiX(Id(*impostazioni), QStringLiteral("_NET_WM_STATE")).join(QLatin1Char(' ')) +
                                       QStringLiteral("; flag %1").arg(bool(impostazioni->windowHandle()->flags() & Qt::WindowStaysOnTopHint))));
        // Peek clicked in turn comes back above.
        const auto fpDopo = test::LeggiFinestraX(Id(*peek));
        QVERIFY(fpDopo);
        // On the part of Peek that Result Setting leaves in view, on the screen.
        QRegion vistaPeek = QRegion(fpDopo->cliente) & QRegion(test::AreaLavoroX());
        if (const auto f = test::LeggiFinestraX(Id(*impostazioni))) vistaPeek -= f->cornice;
        QVERIFY(!vistaPeek.isEmpty());
        const QPoint suPeek = vistaPeek.boundingRect().topRight() + QPoint(-4, 4);
        QVERIFY(clic(suPeek));
        const bool attiva = Attendi([&] { return !peek || QApplication::activeWindow() == peek.data(); });
        QVERIFY2(attiva, qPrintable(QStringLiteral("clicked at %1, %2 on Peek %5 at %3; active: %4; %6")
                                        .arg(suPeek.x()).arg(suPeek.y()).arg(Testo(fpDopo->cornice))
                                        .arg(QApplication::activeWindow() ? QString::fromLatin1(QApplication::activeWindow()->metaObject()->className()) : QStringLiteral("none"))
                                        .arg(Id(*peek), 0, 16)
                                        .arg(test::StrumentoX(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}).value_or(QString()))));
        QVERIFY(peek && impostazioni);
        QVERIFY(test::Risposto() && SopraX(Id(*peek), Id(*impostazioni)));
        // And the main window clicked leaves Peek above everything, and
        // Result Setting back beneath Peek.
        const QRect disegno(main_->centralWidget()->mapToGlobal(QPoint()), main_->centralWidget()->size());
        QRegion libera(disegno);
        for (const QWidget* w : {static_cast<QWidget*>(peek), static_cast<QWidget*>(impostazioni)})
            if (const auto f = test::LeggiFinestraX(Id(*w))) libera -= f->cornice;
        QVERIFY(!libera.isEmpty());
        QVERIFY(clic(libera.begin()->center()));
        QVERIFY(Attendi([&] { return QApplication::activeWindow() == main_.get(); }));
        QVERIFY(test::Risposto() && SopraX(Id(*peek), Id(*impostazioni)) && SopraX(Id(*peek), Id(*main_)));
        QVERIFY(!test::AtomiX(Id(*impostazioni), QStringLiteral("_NET_WM_STATE")).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
    }

    void cleanupTestCase() {
        Chiudi();
        QDir(test::CartellaSolutore()).removeRecursively();
    }
};

int main(int argc, char** argv) {
    return brumak::test::EseguiSuServerX<StrumentiX11Test>(argc, argv,
                                                           {QSize(1280, 800), QSize(1024, 600), QSize(1920, 1080)});
}

#include "strumenti_x11_qtest.moc"
