// Every window the program opens lies inside the screen's available area: on
// a 1600 x 1000 screen, with the main window in its lower right corner, each
// command of the menus and toolbars is given and every window it shows is
// measured, modal ones while they run.
#include "model/StatoModello.h"
#include "nonlinear/FinestraSpettro.h"
#include "results/FrmGraph.h"
#include "results/PosizioneFinestra.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmGraphInp.h"
#include "shell/FrmProperty.h"
#include "shell/MDIFormMain.h"
#include "spectra/FrmSpettro.h"
#include "spectra/FrmSpettroNTC.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "MessaggiRegistrati.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "SchermoVirtuale.h"

#include <functional>

using namespace brumak;

namespace {

// Text for the failure list: a frame of 300 x 200 at 1500,900 ends in "1500,900 300x200". It gives
// the frame and not the client area, the same rectangle that Misura judges.
QString Descrizione(const QWidget& w) {
    const QRect c = w.frameGeometry();
    return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
        .arg(QString::fromLatin1(w.metaObject()->className()), w.windowTitle())
        .arg(c.x())
        .arg(c.y())
        .arg(c.width())
        .arg(c.height());
}

// Qt's top level widgets also include menus and tooltips, and hidden windows too. This filter
// decides both what Misura measures and what Comando closes, so a window of another type would be
// neither measured nor closed.
bool Finestra(const QWidget& w) {
    const Qt::WindowType t = w.windowType();
    return w.isVisible() && (t == Qt::Window || t == Qt::Dialog || t == Qt::Tool);
}

} // namespace

// Voce and Pulsante look up an action and hand it to Comando, which runs it and calls Misura.
// Misura only collects into fuori_ and viste_; the test judges both lists at its end.
class FinestreSchermoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MDIFormMain> main_;
    std::unique_ptr<test::DialoghiFinti> dialoghi_;
    QTemporaryDir cartella_;
    QStringList fuori_;   // windows seen partly off the screen
    QStringList viste_;   // every window seen, by class
    QTimer modali_;

    // Records every shown window whose frame leaves the available area.
    void Misura(const QString& comando) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!Finestra(*w)) continue;
            const QString nome = QString::fromLatin1(w->metaObject()->className());
            // Each class is kept once here, while fuori_ may repeat a window: a main window off
            // the screen would be listed again at every command.
            if (!viste_.contains(nome)) viste_ << nome;
            const QRect area = w->screen()->availableGeometry();
            // The area's last pixels are 1599 and 999, so a 300 x 200 frame at 1300,800 still fits
            // and one at 1301,800 does not.
            if (!area.contains(w->frameGeometry())) fuori_ << comando + QStringLiteral(": ") + Descrizione(*w);
        }
    }

    // Gives a command; a modal window it opens is measured and closed as it
    // runs, the windows left shown are measured and closed after it.
    void Comando(const QString& nome, const std::function<void()>& comando) {
        // The timer is shared by all commands. Without this, the handlers of earlier commands
        // would run again at each tick and record windows under their old names.
        QObject::disconnect(&modali_, nullptr, nullptr, nullptr);
        connect(&modali_, &QTimer::timeout, this, [this, nome] {
            // No modal window yet: the timer repeats, so the next tick looks again. Modal windows
            // opened one after another are handled the same way, one a tick.
            QWidget* modale = QApplication::activeModalWidget();
            if (!modale) return;
            Misura(nome + QStringLiteral(" (modal)"));
            if (auto* d = qobject_cast<QDialog*>(modale)) d->reject();
            else modale->close();
        });
        // Started before the command, because a modal window runs its own event loop inside
        // comando(), which returns only once the handler has closed it.
        modali_.start(20);
        comando();
        QApplication::processEvents();
        Misura(nome);
        modali_.stop();
        if (QWidget* w = FormStrumenti()) w->close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main_.get() && Finestra(*w)) w->close();
        // Windows that delete themselves on closing only post a deferred delete, which
        // processEvents() alone may leave pending; sent here, so that they don't last into the
        // next command.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // A missing or disabled action fails the test, but the check returns from this helper only,
    // not from the caller.
    void Voce(const char* menu, int indice) {
        QAction* a = main_->Voce(QString::fromLatin1(menu), indice);
        QVERIFY2(a && a->isEnabled(), menu);
        Comando(QStringLiteral("%1 %2").arg(QString::fromLatin1(menu)).arg(indice), [a] { a->trigger(); });
    }

    void Pulsante(const char* chiave) {
        QAction* a = main_->Pulsante(QStringLiteral("ToolbarUp"), QString::fromLatin1(chiave));
        QVERIFY2(a && a->isEnabled(), chiave);
        Comando(QString::fromLatin1(chiave), [a] { a->trigger(); });
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        InstallaFinestreNelloSchermo();
        InstallaSpettroVerifica();
        // The test places the main window with these numbers written out, so another screen size
        // stops the run here.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1600, 1000));
    }

    void everyWindowOpensInsideTheScreen() {
        test::AzzeraModelloFinestra();
        dialoghi_ = std::make_unique<test::DialoghiFinti>();
        main_ = std::make_unique<MDIFormMain>();
        main_->show();
        test::AvviaFinestra(*main_);
        test::MessaggiRegistrati msg;
        const QString modello = cartella_.filePath(QStringLiteral("MultiStorey.bmk"));
        QVERIFY(test::ApriCopia(*main_, *dialoghi_, QStringLiteral(BRUMAK_DATA "/../examples/MultiStorey.bmk"),
                                modello));
        // The main window where a user may leave it: its frame in the lower
        // right corner of the screen.
        main_->move(QPoint(1600, 1000) - QPoint(main_->frameGeometry().width(), main_->frameGeometry().height()));
        QApplication::processEvents();
        Misura(QStringLiteral("main window"));

        Voce("mnuSummaryItem", 0);
        for (int i : {0, 1, 2}) Voce("mnuGlobalItem", i);
        for (int i : {0, 1}) Voce("mnuCreateItem", i);
        for (int i : {0, 2, 4}) Voce("mnuNodeItem", i);
        for (int i : {0, 2, 4, 6}) Voce("mnuBeamItem", i);
        for (int i : {0, 1, 2, 3}) Voce("mnuToolsItem", i);
        // An action of the menu bar itself, with no item index, so it goes to Comando without
        // Voce.
        Comando(QStringLiteral("Property"), [this] { main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger(); });
        Voce("mnuResultsItem", 0);
        for (int i : {0, 2}) Voce("mnuAiutoItem", i);
        for (int i : {1, 5, 6, 7}) Voce("mnuSolveItem", i);
        for (int i : {0, 1, 2, 7, 8}) Voce("mnuDrainItem", i);

        // Results on the screen, and the windows that show them.
        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        // The windows below show this analysis's results, so a failed one ends the test here.
        QCOMPARE(Stato().AnalisiFallita, 0);
        for (const char* chiave : {"Deformata", "MNV", "Peek"}) Pulsante(chiave);
        Comando(QStringLiteral("graph request"),
                [this] { MostraFinestraInPrimoPiano(new FrmGraphInp(main_.get()), main_.get()); });
        Comando(QStringLiteral("spectrum table"), [this] { FrmGraph::GraficoSpettroDyn(4, main_.get()); });
        Comando(QStringLiteral("spectrum"), [this] { MostraFinestraSpettro(main_.get()); });
        // The window lives on the stack and is gone before Comando measures, so it is measured in
        // here.
        Comando(QStringLiteral("site search"), [this] {
            FrmSpettroNTC ricerca(main_.get());
            ricerca.show();
            QApplication::processEvents();
            Misura(QStringLiteral("site search"));
        });

        // An empty fuori_ would also result if nothing had opened, so each class must have been
        // seen. className() includes the namespace, hence the prefix.
        for (const char* attesa : {"MDIFormMain", "FrmInformation", "FrmGlobal", "FrmCreate", "FrmAttributes",
                                   "FrmTools", "FrmProperty", "FrmFileRisultati", "FinestraAiuto", "FrmInfor",
                                   "FrmDrain", "FrmDeformata", "FrmDiagrammi", "FrmPeek", "FrmGraphInp", "FrmGraph",
                                   "FrmSpettro", "FrmSpettroNTC"})
            QVERIFY2(viste_.contains(QString::fromLatin1("brumak::") + QLatin1String(attesa)),
                     qPrintable(QStringLiteral("not seen: ") + QLatin1String(attesa) + QStringLiteral(" in ") +
                                viste_.join(QLatin1Char(' '))));
        // Checked last, so that one run reports every window found outside, one a line.
        QVERIFY2(fuori_.isEmpty(), qPrintable(fuori_.join(QLatin1Char('\n'))));
        main_.reset();
        dialoghi_.reset();
    }
};

// A screen of 1600 x 1000 pixels for the offscreen platform.
int main(int argc, char** argv) {
    return brumak::test::EseguiSuSchermo1600x1000<FinestreSchermoTest>(argc, argv);
}

#include "finestre_schermo_qtest.moc"
