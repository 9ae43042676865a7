// Under a real window manager (openbox on Xvfb, screens of 1280 x 800 and
// 1024 x 600), Tab, Shift+Tab and Space typed through the X server in the
// property window (Geometry page, section editor), the spectrum window and
// the Spectral Response options: each opens on its first control, Tab and
// Shift+Tab visit every control in order and leave a grid both ways, no
// picture or chart is a stop, and Space on a mode ticks or unticks it.
#include "model/StatoModello.h"
#include "nonlinear/FinestraSpettro.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmProperty.h"
#include "shell/MDIFormMain.h"
#include "spectra/FrmSpettro.h"

#include "AttesaX11.h"
#include "FinestraModale.h"
#include "FermateTab.h"
#include "MessaggiRegistrati.h"
#include "ProgrammaProva.h"
#include "ServerX.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <optional>

using namespace brumak;

namespace {

using test::Nome;
using test::Lista;
using test::AllIndietro;

using test::Attendi;
using test::Xdotool;

// The presses and releases of some keys as the window system hands them to
// the program's windows: a key typed has been handled once its release has
// come.
class Tasti : public QObject {
public:
    explicit Tasti(QList<int> tasti) : tasti_(std::move(tasti)) { qApp->installEventFilter(this); }
    int Pressioni() const { return pressioni_; }
    int Rilasci() const { return rilasci_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if ((tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease) && oggetto->isWindowType() &&
            tasti_.contains(static_cast<QKeyEvent*>(evento)->key()))
            ++(tipo == QEvent::KeyPress ? pressioni_ : rilasci_);
        return false;
    }

private:
    QList<int> tasti_;
    int pressioni_ = 0, rilasci_ = 0;
};

// `tasto` (xdotool's name) typed through the X server, until its release
// has come; false also when it came as more than one press (a repeat).
bool Digita(const QString& tasto, QList<int> codici) {
    Tasti t(std::move(codici));
    if (!Xdotool({QStringLiteral("key"), tasto}) || !Attendi([&] { return t.Rilasci() > 0; })) return false;
    if (t.Pressioni() == 1 && t.Rilasci() == 1) return true;
    qWarning("%s typed once came as %d presses and %d releases", qPrintable(tasto), t.Pressioni(), t.Rilasci());
    return false;
}
bool Tab(bool avanti = true) {
    return Digita(avanti ? QStringLiteral("Tab") : QStringLiteral("shift+Tab"), {Qt::Key_Tab, Qt::Key_Backtab});
}

// The stops of Tab (or Shift+Tab) typed from the focused control, until the
// focus comes back where it started; a control that keeps the focus ends
// the walk marked "(kept)".
std::optional<QStringList> Percorri(bool avanti) {
    const QWidget* primo = QApplication::focusWidget();
    QStringList fermate;
    for (int i = 0; i < 60; ++i) {
        const QWidget* da = QApplication::focusWidget();
        if (!Tab(avanti)) return std::nullopt;
        const QWidget* a = QApplication::focusWidget();
        if (a == da) {
            fermate << Nome(a) + QStringLiteral(" (kept)");
            break;
        }
        fermate << Nome(a);
        if (a == primo) break;
    }
    return fermate;
}

// Tab typed round from `inizio`, then Shift+Tab: the stops are `attese`
// (ending on `inizio`), and the same backwards. Empty when so, else what
// went otherwise.
QString Giro(QWidget* inizio, const QStringList& attese) {
    inizio->setFocus(Qt::TabFocusReason);
    if (!Attendi([&] { return QApplication::focusWidget() == inizio; })) return QStringLiteral("no focus to start");
    const auto avanti = Percorri(true);
    if (!avanti) return QStringLiteral("Tab not typed");
    if (*avanti != attese) return QStringLiteral("Tab: ") + avanti->join(QStringLiteral(" | "));
    const auto indietro = Percorri(false);
    if (!indietro) return QStringLiteral("Shift+Tab not typed");
    if (*indietro != AllIndietro(attese)) return QStringLiteral("Shift+Tab: ") + indietro->join(QStringLiteral(" | "));
    return {};
}

// The window placed and active, as the user has it once it opened.
bool Pronta(QWidget& w) {
    if (!test::Collocata(w) || !test::Attiva(w)) return false;
    QCoreApplication::processEvents();
    return true;
}

} // namespace

class TabSpazioX11Test : public QObject, test::ProgrammaProva {
    Q_OBJECT

    // A command that opens a modal window of class `classe`, `dentro` run
    // in it; the window is then closed. False when none opened.
    static bool Modale(const char* classe, const std::function<void()>& comando,
                       const std::function<void(QWidget&)>& dentro) {
        bool visto = false;
        test::SeguiModali modali([&](QWidget& m) {
            if (visto || !m.inherits(classe)) {
                if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
                return;
            }
            visto = true;
            dentro(m);
            if (auto* d = qobject_cast<QDialog*>(&m)) d->reject();
        });
        comando();
        return visto;
    }

private slots:
    void initTestCase() {
        QVERIFY(Avvia(test::Piazzata));
        // Each key typed is one press, however late its release.
        QVERIFY(test::RipetizioneTasti(false));
        test::MessaggiRegistrati msg;
        // Spectral Response reads the modes of a Natural Frequency run.
        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        QVERIFY(Modale(
            "brumak::FrmDrain", [this] { main_->Voce(QStringLiteral("mnuSolveItem"), 5)->trigger(); },
            [](QWidget& m) {
                for (auto* b : m.findChildren<QPushButton*>())
                    if (b->isVisible() && b->objectName() == QLatin1String("cmdSolve_3")) b->click();
            }));
        QCOMPARE(Stato().AnalisiFallita, 0);
        QVERIFY(Stato().nModi >= 2);
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != main_.get() && t->isVisible()) t->close();
    }

    // Geometry page: the section picture is no stop; the section editor:
    // Tab goes through its grid, and the picture that computes on a click
    // is a stop.
    void propertyWindow() {
        const auto via = qScopeGuard([] {
            if (QWidget* w = FormStrumenti()) w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
        QPointer<FrmProperty> d = qobject_cast<FrmProperty*>(FormStrumenti());
        QVERIFY(d);
        QVERIFY(Pronta(*d));
        QCOMPARE(Nome(QApplication::focusWidget()), QStringLiteral("ComboProp"));
        d->SSTab1->setCurrentIndex(2);
        QString esito = Giro(d->SSTab1->tabBar(), Lista("txtDidSezione | cmdGeo0 | cmdGeo1 | cmdGeo2 | ComboProp | "
                                                        "optTipo0 | cmdNewProp | cmdDelete | cmdCopy | cmdClose | "
                                                        "qt_tabwidget_tabbar"));
        QVERIFY2(esito.isEmpty(), qPrintable(esito));

        d->cmdGeo[1]->click();
        QCOMPARE(d->pagine->currentWidget(), d->FrameEdit);
        d->OpTipoSezione[2]->click();
        esito = Giro(d->OpTipoSezione[2],
                     Lista("txtRigheGriglia0 | FlexGrid0 | Figura | cmdOKEdit | cmdAnnullaEdit | OpTipoSezione2"));
        QVERIFY2(esito.isEmpty(), qPrintable(esito));
        d->cmdAnnullaEdit->click();
    }

    // The chart is no stop; the table, when shown, is one Tab leaves.
    void spectrumWindow() {
        test::MessaggiRegistrati msg;
        QString esito = QStringLiteral("not placed");
        QString apertura;
        QVERIFY(Modale("brumak::FrmSpettro", [this] { MostraFinestraSpettro(main_.get()); }, [&](QWidget& w) {
            auto& f = static_cast<FrmSpettro&>(w);
            if (!Pronta(f)) return;
            apertura = Nome(QApplication::focusWidget());
            const char* grafico = "cmdNtcRicerca | txtNTC0 | cmbStatoLimite | txtNTC5 | txtNTC6 | txtNTC7 | "
                                  "cmbSuolo | txtNTC1 | txtNTC2 | cmbTopo | txtNTC3 | txtNTC4 | optHoriz2 | TxtQ | "
                                  "txtNpunti | cmdCalcola | txtT0 | txtT1 | txtT2 | txtSd | txtTitolo | cmdTitolo | "
                                  "QPushButton Close | QPushButton Data | QPushButton Export File | "
                                  "QPushButton Formula | cmbNormativa";
            esito = Giro(f.cmbNormativa, Lista(grafico));
            if (!esito.isEmpty()) return;
            f.cmdValori->click();
            QString tabella = QString::fromLatin1(grafico);
            tabella.replace(QStringLiteral("QPushButton Close | QPushButton Data"),
                            QStringLiteral("Grid1 | QPushButton Close | QPushButton Graph"));
            esito = Giro(f.cmbNormativa, tabella.split(QStringLiteral(" | ")));
        }));
        QCOMPARE(apertura, QStringLiteral("cmbNormativa"));
        QVERIFY2(esito.isEmpty(), qPrintable(esito));
    }

    // Tab goes through the modes grid to SRSS, the direction, the spectral
    // load cases and Solve, and back; Space on a mode ticks or unticks it.
    void spectralResponse() {
        test::MessaggiRegistrati msg;
        QString esito = QStringLiteral("not placed"), apertura, spunte;
        QVERIFY(Modale("brumak::FrmDrain", [this] { main_->Voce(QStringLiteral("mnuSolveItem"), 6)->trigger(); },
                       [&](QWidget& f) {
                           if (!Pronta(f)) return;
                           apertura = Nome(QApplication::focusWidget());
                           auto* g = f.findChild<QTableWidget*>(QStringLiteral("flexSpect"));
                           if (!g) return;
                           esito = Giro(g, Lista("chkSRSS | txtX_0 | txtY_0 | chkSpectLoad | cmdSolve_4 | "
                                                 "cmdCancSolve_4 | txtSpect | cmdCreateSpc | cmdOpenAcc_0 | "
                                                 "flexSpect"));
                           // The first two modes as they were, then Space on
                           // each, Down between.
                           const auto include = [g] {
                               return g->item(0, 3)->text() + QLatin1Char(' ') + g->item(1, 3)->text();
                           };
                           g->setCurrentCell(0, 3);
                           spunte = include();
                           if (!Digita(QStringLiteral("space"), {Qt::Key_Space})) return;
                           spunte += QStringLiteral(" / ") + include();
                           if (!Digita(QStringLiteral("Down"), {Qt::Key_Down}) ||
                               !Digita(QStringLiteral("space"), {Qt::Key_Space}))
                               return;
                           spunte += QStringLiteral(" / ") + include();
                       }));
        QCOMPARE(apertura, QStringLiteral("txtSpect"));
        QVERIFY2(esito.isEmpty(), qPrintable(esito));
        const QStringList s = spunte.split(QStringLiteral(" / "));
        QCOMPARE(s.size(), 3);
        const auto opposto = [](const QString& t) { return t == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes"); };
        const QStringList prima = s[0].split(QLatin1Char(' '));
        QCOMPARE(s[1], opposto(prima[0]) + QLatin1Char(' ') + prima[1]);
        QCOMPARE(s[2], opposto(prima[0]) + QLatin1Char(' ') + opposto(prima[1]));
    }

    void cleanupTestCase() { Chiudi(); }
};

int main(int argc, char** argv) {
    return brumak::test::EseguiSuServerX<TabSpazioX11Test>(argc, argv, {QSize(1280, 800), QSize(1024, 600)});
}

#include "tab_spazio_x11_qtest.moc"
