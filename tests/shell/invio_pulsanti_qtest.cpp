// Enter in the program's windows: on a focused command button it presses
// that button (as Space does), in a text box it presses no button (only a
// window's default button, where it has one), and in the spectrum window it
// moves to the next control instead.
#include "model/AzzeraModello.h"
#include "model/StatoModello.h"
#include "results/FrmGraph.h"
#include "results/FrmInviluppo.h"
#include "results/PosizioneFinestra.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmInfor.h"
#include "shell/FrmInformation.h"
#include "shell/FrmGraphInp.h"
#include "shell/FrmScalaDiagrammi.h"
#include "shell/MDIFormMain.h"
#include "shell/MessaggiQt.h"
#include "model/Modello.h"
#include "spectra/FrmSpettro.h"
#include "spectra/FrmSpettroNTC.h"

#include "AvvioFinestra.h"
#include "CartellaSolutore.h"
#include "DialoghiFinti.h"
#include "MessaggiRegistrati.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace brumak;

namespace {

// The visible top-level window of that class, or null.
QWidget* Aperta(const char* classe) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(classe)) return w;
    return nullptr;
}

// A button by its object name ("name*": the first shown whose name begins
// so), or else by its text.
QPushButton* Pulsante(QWidget& finestra, const QString& chiave) {
    if (chiave.endsWith(QLatin1Char('*'))) {
        for (QPushButton* b : finestra.findChildren<QPushButton*>())
            if (b->isVisible() && b->objectName().startsWith(chiave.chopped(1))) return b;
        return nullptr;
    }
    if (auto* b = finestra.findChild<QPushButton*>(chiave)) return b;
    for (QPushButton* b : finestra.findChildren<QPushButton*>())
        if (b->text() == chiave) return b;
    return nullptr;
}

// A text box by its object name; "*" the first one shown that takes typing.
QLineEdit* Casella(QWidget& finestra, const QString& chiave) {
    if (chiave != QLatin1String("*")) return finestra.findChild<QLineEdit*>(chiave);
    for (QLineEdit* t : finestra.findChildren<QLineEdit*>())
        if (t->isVisible() && t->isEnabled() && !t->isReadOnly() && t->window() == &finestra) return t;
    return nullptr;
}

struct Caso {
    const char* nome;
    std::function<QWidget*(MDIFormMain&)> apri; // shows the window, gives it
    const char* pulsante;                        // a command button of it
    const char* casella;                         // a text box of it ("*": the first one shown)
    const char* predefinito = nullptr;           // the button Enter in the box presses, if any
    bool premuto = true;                         // Enter presses the focused button
};

QWidget* Mostra(QWidget* w) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

QWidget* DalMenu(MDIFormMain& m, const char* menu, int i, const char* classe) {
    QAction* a = m.Voce(QString::fromLatin1(menu), i);
    if (!a || !a->isEnabled()) return nullptr;
    a->trigger();
    QApplication::processEvents();
    return Aperta(classe);
}

const std::vector<Caso>& Casi() {
    static const std::vector<Caso> casi = {
        {"create node", [](MDIFormMain& m) { return DalMenu(m, "mnuCreateItem", 0, "brumak::FrmCreate"); },
         "cmdApply", "txtCoord0"},
        {"node restraints", [](MDIFormMain& m) { return DalMenu(m, "mnuNodeItem", 0, "brumak::FrmAttributes"); },
         "cmdApply0", nullptr},
        {"node forces", [](MDIFormMain& m) { return DalMenu(m, "mnuNodeItem", 2, "brumak::FrmAttributes"); },
         "cmdApply1", "*"},
        {"load cases", [](MDIFormMain& m) { return DalMenu(m, "mnuGlobalItem", 0, "brumak::FrmGlobal"); },
         "cmdCancel1", "*"},
        {"units", [](MDIFormMain& m) { return DalMenu(m, "mnuGlobalItem", 1, "brumak::FrmGlobal"); }, "cmdSI",
         nullptr},
        {"property", [](MDIFormMain& m) {
             m.MostraProprieta();
             QApplication::processEvents();
             return Aperta("brumak::FrmProperty");
         },
         "cmdNewProp", "*"},
        {"property to copy", [](MDIFormMain& m) { return Mostra(new FrmInfor(FrmInfor::CopiaProprieta, &m)); },
         "cmdCancel1", "txtiPropCopy"},
        {"information", [](MDIFormMain& m) { return Mostra(new FrmInformation(&m)); }, "Command1_1",
         "txtSummary1"},
        {"graph request", [](MDIFormMain& m) { return Mostra(new FrmGraphInp(&m)); }, "cmdCancGraph_0", "txtNode"},
        // OK is this window's default button: Enter in the value box presses it.
        {"displacement scale", [](MDIFormMain& m) { return Mostra(new FrmDeformata(&m)); }, "cmdPercent_2",
         "txtValue", "cmdOK"},
        {"envelope", [](MDIFormMain& m) { return Mostra(new FrmInviluppo(&m)); }, "cmdCancel", nullptr},
        {"chart", [](MDIFormMain& m) { return Mostra(new FrmGraph(&m)); }, "<- &Back", nullptr},
        {"nonlinear options", [](MDIFormMain& m) { return DalMenu(m, "mnuDrainItem", 1, "brumak::FrmDrain"); },
         "cmdCancSolve_*", "*"},
        {"site search", [](MDIFormMain& m) { return Mostra(new FrmSpettroNTC(&m)); }, "cmdOK1", "txtCoord0"},
        {"spectrum", [](MDIFormMain& m) { return Mostra(new FrmSpettro(&m)); },
         "cmdCalcola", nullptr, nullptr, false},
    };
    return casi;
}

// Spies on every push button of a window, by name or text.
struct Spie {
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spie;
    explicit Spie(QWidget& f) {
        for (QPushButton* b : f.findChildren<QPushButton*>())
            spie.emplace_back(b->objectName().isEmpty() ? b->text() : b->objectName(),
                              std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
    }
    // "name×count" of every button pressed.
    QStringList Premuti() const {
        QStringList r;
        for (const auto& [nome, spia] : spie)
            if (spia->count() > 0) r << QStringLiteral("%1x%2").arg(nome).arg(spia->count());
        return r;
    }
};

// The window system's clock, in milliseconds.
quint64 Tempo() {
    static quint64 t = 1000;
    return t += 1000;
}

// A key event as the window system hands it on: to the window of `w`, which
// passes it to its focused control.
void InviaAllaFinestra(QWidget* w, QEvent::Type tipo, bool ripetuto, quint64 tempo) {
    QKeyEvent e(tipo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), ripetuto);
    e.setTimestamp(tempo);
    QApplication::sendEvent(w->window()->windowHandle(), &e);
}

// Enter on the focused control; each event goes where the focus is then.
void InviaInvio(QEvent::Type tipo, bool ripetuto, quint64 tempo) {
    if (QWidget* w = QApplication::focusWidget()) InviaAllaFinestra(w, tipo, ripetuto, tempo);
    QApplication::processEvents();
}

// Enter held down on the focused control: pressed, repeated by the keyboard,
// released. Each repeat is a release and a press a fraction of a millisecond
// apart, marked as a repeat (`segnate`) or not, as X11 hands them on to a
// program too busy to read the two together; unmarked, every other one has
// the clock tick between its release and its press.
void TieniInvio(bool segnate, int ripetizioni = 3) {
    quint64 tempo = Tempo();
    InviaInvio(QEvent::KeyPress, false, tempo);
    for (int i = 0; i < ripetizioni; ++i) {
        tempo += 40;
        InviaInvio(QEvent::KeyRelease, segnate, tempo);
        InviaInvio(QEvent::KeyPress, segnate, tempo + (segnate ? 0 : quint64(i % 2)));
    }
    tempo += 40;
    InviaInvio(QEvent::KeyRelease, false, tempo);
}

} // namespace

class InvioPulsantiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MDIFormMain> main_;
    std::unique_ptr<test::DialoghiFinti> dialoghi_;
    QTemporaryDir cartella_;
    int copie_ = 0;

    void ChiudiTutte() {
        if (QWidget* w = FormStrumenti()) w->close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main_.get() && w->isVisible() && w->isWindow()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    QWidget* Apri(const Caso& c) {
        QWidget* f = c.apri(*main_);
        if (!f) return nullptr;
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) return nullptr;
        return f;
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // The external solver's files, for its options window to open.
        QDir().mkpath(test::CartellaSolutore());
        for (const char* nome : {"D2DX.EXE", "D2DX.BAT"}) {
            QFile f(test::CartellaSolutore() + QString::fromLatin1(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        InstallaFinestreNelloSchermo();
        test::AzzeraModelloFinestra();
        dialoghi_ = std::make_unique<test::DialoghiFinti>();
        main_ = std::make_unique<MDIFormMain>();
        main_->show();
        test::AvviaFinestra(*main_);
    }

    // Each case on the model as it comes, solved (a button pressed before
    // may have changed it): a fresh copy under a new name, so that a question
    // to save the one before writes elsewhere.
    void init() {
        test::MessaggiRegistrati msg;
        ChiudiTutte();
        QVERIFY(test::ApriCopia(*main_, *dialoghi_, QStringLiteral(BRUMAK_DATA "/../examples/Portal.bmk"),
                                cartella_.filePath(QStringLiteral("Portal%1.bmk").arg(++copie_))));
        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
    }

    void enterOnAFocusedButton_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("tastierino");
        for (int i = 0; i < static_cast<int>(Casi().size()); ++i) {
            QTest::newRow(Casi()[static_cast<std::size_t>(i)].nome) << i << false;
            QTest::newRow(qPrintable(QString::fromLatin1(Casi()[static_cast<std::size_t>(i)].nome) +
                                     QStringLiteral(", keypad")))
                << i << true;
        }
    }

    // Enter on the button presses it once and no other; in the spectrum
    // window it moves the focus on and presses nothing.
    void enterOnAFocusedButton() {
        QFETCH(int, caso);
        QFETCH(bool, tastierino);
        const Caso& c = Casi()[static_cast<std::size_t>(caso)];
        test::MessaggiRegistrati msg;
        ChiudiTutte();
        QPointer<QWidget> f = Apri(c);
        QVERIFY2(f, qPrintable(QStringLiteral("the window did not open; messages: ") + msg.Testi().join(QLatin1Char('|'))));
        QPushButton* b = Pulsante(*f, QString::fromLatin1(c.pulsante));
        QVERIFY2(b && b->isVisible() && b->isEnabled(), c.pulsante);
        const Spie spie(*f);
        b->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), b);
        if (tastierino) QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
        else QTest::keyClick(b, Qt::Key_Return);
        const QStringList premuti = spie.Premuti();
        if (c.premuto) {
            QCOMPARE(premuti, QStringList{(b->objectName().isEmpty() ? b->text() : b->objectName()) + QStringLiteral("x1")});
        } else {
            QCOMPARE(premuti, QStringList{});
            QVERIFY(f);
            QVERIFY(QApplication::focusWidget() != b);
        }
        ChiudiTutte();
    }

    void enterInATextBox_data() {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < static_cast<int>(Casi().size()); ++i)
            if (Casi()[static_cast<std::size_t>(i)].casella)
                QTest::newRow(Casi()[static_cast<std::size_t>(i)].nome) << i;
    }

    // Enter in a text box presses none of the window's buttons, but for the
    // default button of a window that has one.
    void enterInATextBox() {
        QFETCH(int, caso);
        const Caso& c = Casi()[static_cast<std::size_t>(caso)];
        test::MessaggiRegistrati msg;
        ChiudiTutte();
        QPointer<QWidget> f = Apri(c);
        QVERIFY2(f, qPrintable(QStringLiteral("the window did not open; messages: ") + msg.Testi().join(QLatin1Char('|'))));
        QLineEdit* t = Casella(*f, QString::fromLatin1(c.casella));
        QVERIFY2(t && t->isVisible() && t->isEnabled(), c.casella);
        const Spie spie(*f);
        t->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), t);
        QTest::keyClick(t, Qt::Key_Return);
        const QStringList attesi =
            c.predefinito ? QStringList{QString::fromLatin1(c.predefinito) + QStringLiteral("x1")} : QStringList{};
        QCOMPARE(spie.Premuti(), attesi);
        ChiudiTutte();
    }

    void enterHeldDown_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("suPulsante");
        QTest::addColumn<bool>("segnate");
        for (const bool segnate : {true, false}) {
            const QString ripetizioni = segnate ? QString() : QStringLiteral(", repeats unmarked");
            for (int i = 0; i < static_cast<int>(Casi().size()); ++i) {
                const Caso& c = Casi()[static_cast<std::size_t>(i)];
                QTest::newRow(qPrintable(QString::fromLatin1(c.nome) + ripetizioni)) << i << true << segnate;
                if (c.casella)
                    QTest::newRow(qPrintable(QString::fromLatin1(c.nome) + QStringLiteral(", text box") + ripetizioni))
                        << i << false << segnate;
            }
        }
    }

    // Enter held down acts as one press: on a button it presses it once (the
    // create window's Apply makes one node, not one per repeat); in a text
    // box it presses what one press would, though its repeats may have moved
    // the focus on to a button. So too when the repeats come unmarked.
    void enterHeldDown() {
        QFETCH(int, caso);
        QFETCH(bool, suPulsante);
        QFETCH(bool, segnate);
        const Caso& c = Casi()[static_cast<std::size_t>(caso)];
        test::MessaggiRegistrati msg;
        ChiudiTutte();
        QPointer<QWidget> f = Apri(c);
        QVERIFY2(f, qPrintable(QStringLiteral("the window did not open; messages: ") + msg.Testi().join(QLatin1Char('|'))));
        const int nodi = ListaNodi().Count();
        QWidget* controllo = suPulsante ? static_cast<QWidget*>(Pulsante(*f, QString::fromLatin1(c.pulsante)))
                                        : static_cast<QWidget*>(Casella(*f, QString::fromLatin1(c.casella)));
        QVERIFY(controllo && controllo->isVisible() && controllo->isEnabled());
        const Spie spie(*f);
        controllo->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), controllo);
        // The button may close its window.
        const QString nome = suPulsante && controllo->objectName().isEmpty()
                                 ? static_cast<QPushButton*>(controllo)->text()
                                 : controllo->objectName();
        TieniInvio(segnate);
        QStringList attesi;
        if (suPulsante && c.premuto) attesi << nome + QStringLiteral("x1");
        if (!suPulsante && c.predefinito) attesi << QString::fromLatin1(c.predefinito) + QStringLiteral("x1");
        QCOMPARE(spie.Premuti(), attesi);
        if (QString::fromLatin1(c.nome) == QLatin1String("create node"))
            QCOMPARE(ListaNodi().Count(), nodi + (suPulsante ? 1 : 0));
        ChiudiTutte();
    }

    // Enter pressed again as fast as a finger can (let up and pressed 50 ms
    // later) is a fresh press: the create window's Apply makes a node each
    // time.
    void enterPressedTwiceQuicklyPressesTwice() {
        test::MessaggiRegistrati msg;
        ChiudiTutte();
        QPointer<QWidget> f = Apri(Casi().front());
        QVERIFY(f);
        QPushButton* apply = Pulsante(*f, QStringLiteral("cmdApply"));
        QVERIFY(apply);
        apply->setFocus(Qt::TabFocusReason);
        const int nodi = ListaNodi().Count();
        QSignalSpy premuto(apply, &QPushButton::clicked);
        const quint64 tempo = Tempo();
        InviaInvio(QEvent::KeyPress, false, tempo);
        InviaInvio(QEvent::KeyRelease, false, tempo + 40);
        // Apply gave the focus to the X box; the user goes back to Apply.
        apply->setFocus(Qt::TabFocusReason);
        InviaInvio(QEvent::KeyPress, false, tempo + 90);
        InviaInvio(QEvent::KeyRelease, false, tempo + 130);
        QCOMPARE(premuto.count(), 2);
        QCOMPARE(ListaNodi().Count(), nodi + 2);
        ChiudiTutte();
    }

    // A question asked while Enter is held is answered only by a fresh
    // press: the repeats of the key that asked it do not answer it, marked
    // or not.
    void aQuestionIsNotAnsweredByEnterHeldDown_data() {
        QTest::addColumn<bool>("domanda");
        QTest::addColumn<bool>("segnate");
        QTest::newRow("question") << true << true;
        QTest::newRow("input box") << false << true;
        QTest::newRow("question, repeats unmarked") << true << false;
        QTest::newRow("input box, repeats unmarked") << false << false;
    }
    void aQuestionIsNotAnsweredByEnterHeldDown() {
        QFETCH(bool, domanda);
        QFETCH(bool, segnate);
        MessaggiQt messaggi;
        InstallaServizioMessaggi(&messaggi);
        const auto via = qScopeGuard([] { InstallaServizioMessaggi(nullptr); });
        QString aperta, dopoRipetizioni;
        QTimer attesa;
        QObject::connect(&attesa, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QWidget* fuoco = box ? box->focusWidget() : nullptr;
            if (!fuoco) return;
            attesa.stop();
            aperta = QString::fromLatin1(box->metaObject()->className());
            // The key that opened the box is still held.
            quint64 tempo = Tempo();
            for (int i = 0; i < 3; ++i) {
                tempo += 40;
                InviaAllaFinestra(fuoco, QEvent::KeyRelease, segnate, tempo);
                InviaAllaFinestra(fuoco, QEvent::KeyPress, segnate, tempo);
            }
            QApplication::processEvents();
            dopoRipetizioni = box->isVisible() ? QStringLiteral("open") : QStringLiteral("answered");
            if (!box->isVisible()) return;
            // The key let go and pressed again.
            InviaAllaFinestra(fuoco, QEvent::KeyRelease, false, tempo += 40);
            InviaAllaFinestra(fuoco, QEvent::KeyPress, false, tempo += 150);
            InviaAllaFinestra(fuoco, QEvent::KeyRelease, false, tempo += 100);
        });
        attesa.start(20);
        if (domanda) {
            QCOMPARE(MsgBox(QStringLiteral("Delete?"), vbOKCancel + vbQuestion), vbOK);
        } else {
            const auto testo = InputBox(QStringLiteral("Name"), QString(), QStringLiteral("P1"));
            QCOMPARE(testo, std::optional<QString>(QStringLiteral("P1")));
        }
        QVERIFY(!aperta.isEmpty());
        QCOMPARE(dopoRipetizioni, QStringLiteral("open"));
    }

    void cleanupTestCase() {
        ChiudiTutte();
        QDir(test::CartellaSolutore()).removeRecursively();
        main_.reset();
        dialoghi_.reset();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InvioPulsantiTest prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "invio_pulsanti_qtest.moc"
