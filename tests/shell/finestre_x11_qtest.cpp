// Under a real window manager (openbox on Xvfb, screens of 1600 x 1000,
// 1280 x 800 and 1024 x 600), as a user sees the program: every tool window
// and the query window open with their whole frame, title bar included,
// inside the work area and no button of theirs cut off, the pages of the
// fixed windows too, with the main window where it opens, pushed above the top of the
// screen and near the lower right corner; the windows that have no minimise
// or maximise button ask the window manager for none, and the fixed ones
// cannot be maximised; a modal question or dialog stands above the tool
// window open. The binary starts the servers and runs itself on each.
#include "model/AzzeraModello.h"
#include "model/StatoModello.h"
#include "nonlinear/FinestraSpettro.h"
#include "results/PosizioneFinestra.h"
#include "shell/ComandiRisultati.h"
#include "shell/DialoghiQt.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmCreate.h"
#include "shell/FinestraAiuto.h"
#include "shell/FrmGlobal.h"
#include "shell/FrmGraphInp.h"
#include "shell/FrmProperty.h"
#include "shell/ProprietaLogica.h"
#include "results/FinestreScoperte.h"
#include "results/RitornoFuoco.h"
#include "shell/MDIFormMain.h"
#include "shell/MessaggiQt.h"
#include "spectra/FrmSpettro.h"
#include "spectra/FrmSpettroNTC.h"

#include "AvvioFinestra.h"
#include "CartellaSolutore.h"
#include "DialoghiFinti.h"
#include "FinestraModale.h"
#include "MessaggiRegistrati.h"
#include "ProgrammaProva.h"
#include "AttesaX11.h"
#include "ServerX.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <chrono>
#include <functional>
#include <utility>

using namespace brumak;

namespace {

using test::Attendi;
using test::Collocata;
using test::Id;
using test::Testo;

// The Motif hints of a window: flags, functions, decorations.
QList<unsigned long> HintMotif(unsigned long id) {
    QList<unsigned long> n;
    const auto t = test::StrumentoX(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id),
                                                              QStringLiteral("_MOTIF_WM_HINTS")});
    if (!t || !t->contains(QLatin1Char('='))) return n;
    for (const QString& v : t->mid(t->indexOf(QLatin1Char('=')) + 1).split(QLatin1Char(',')))
        n << v.trimmed().toULong(nullptr, 0);
    return n;
}

// No minimise or maximise button asked for: the window manager is told the
// functions and decorations it may give, and neither is among them.
bool SenzaMinMax(unsigned long id) {
    const auto h = HintMotif(id);
    if (h.size() < 3) return false;
    const unsigned long funzioni = 1, decorazioni = 2;          // flags
    const unsigned long tutte = 1, min = 8, max = 16;           // functions
    const unsigned long tutteD = 1, minD = 32, maxD = 64;       // decorations
    return (h[0] & funzioni) && !(h[1] & (tutte | min | max)) && (h[0] & decorazioni) &&
           !(h[2] & (tutteD | minD | maxD));
}

} // namespace

class FinestreX11Test : public QObject, test::ProgrammaProva {
    Q_OBJECT
    QRect area_;
    QStringList guasti_;

    void Guasto(const QString& testo) {
        guasti_ << QString::fromLocal8Bit(qgetenv("BRUMAK_SCHERMO_X")) + QStringLiteral(": ") + testo;
        qWarning("%s", qPrintable(guasti_.back()));
    }

    // The visible window of that class.
    static QWidget* Aperta(const char* classe) {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->inherits(classe)) return t;
        return nullptr;
    }

    // A window closed (and deleted) when the object goes.
    struct Chiusa : QPointer<QWidget> {
        using QPointer<QWidget>::QPointer;
        Chiusa(const Chiusa&) = delete;
        ~Chiusa() {
            if (*this) (*this)->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    // Create > Node's window.
    QWidget* ApriNodo() {
        main_->Voce(QStringLiteral("mnuCreateItem"), 0)->trigger();
        return FormStrumenti();
    }

    // The client of `w` moved where a user drags it, through the window
    // manager; its answer is what counts, so the move is corrected once.
    bool Sposta(QWidget& w, const QPoint& cliente) {
        for (int prova = 0; prova < 2; ++prova) {
            const auto f = test::LeggiFinestraX(Id(w));
            if (!f) return false;
            if (f->cliente.topLeft() == cliente) return true;
            const QPoint voluto = cliente + (prova == 0 ? QPoint() : cliente - f->cliente.topLeft());
            // xdotool has left once the server has its request, which the
            // window manager handles before any the program sends after;
            // any report of the window before then may be an older one.
            if (!test::StrumentoX(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(Id(w)),
                                                             QString::number(voluto.x()), QString::number(voluto.y())}) ||
                !Collocata(w))
                return false;
        }
        const auto f = test::LeggiFinestraX(Id(w));
        return f && f->cliente.topLeft() == cliente;
    }
    bool SpostaPrincipale(const QPoint& cliente) { return Sposta(*main_, cliente); }


    // Measures a window just opened: its frame inside the work area, and,
    // the first time it is seen, its buttons.
    void Misura(QWidget& w, const QString& comando, QStringList& controllate, bool senzaPulsanti, bool fissa) {
        const auto f = Collocata(w);
        if (!f) {
            Guasto(comando + QStringLiteral(": ") + QLatin1String(w.metaObject()->className()) +
                   QStringLiteral(" never framed"));
            return;
        }
        if (!area_.contains(f->cornice))
            Guasto(comando + QStringLiteral(": frame ") + Testo(f->cornice) + QStringLiteral(" outside the work area ") +
                   Testo(area_));
        // All of it shows: no button is cut off by the window's edge (one
        // in contents that scroll is reached by scrolling).
        const QScrollArea* scorre = w.findChild<QScrollArea*>(QStringLiteral("brumak_AreaContenuto"));
        for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->isVisible() && !(scorre && scorre->isAncestorOf(b)) &&
                b->visibleRegion().boundingRect() != b->rect())
                Guasto(comando + QStringLiteral(": button \"") + b->text() + QStringLiteral("\" cut off"));
        if (controllate.contains(comando)) return;
        controllate << comando;
        if (senzaPulsanti && !SenzaMinMax(Id(w))) Guasto(comando + QStringLiteral(": minimise or maximise button"));
        if (fissa && test::AtomiX(Id(w), QStringLiteral("_NET_WM_ALLOWED_ACTIONS"))
                         .contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT")))
            Guasto(comando + QStringLiteral(": can be maximised"));
    }

    // The window a command opens, measured: the tool window, or a modal one
    // while it runs (then closed).
    void Comando(const QString& nome, const std::function<void()>& comando, QStringList& controllate,
                 bool senzaPulsanti = true, bool fissa = true) {
        bool misurata = false;
        {
            test::SeguiModali modali([&](QWidget& modale) {
                if (std::exchange(misurata, true)) return;
                Misura(modale, nome, controllate, senzaPulsanti, fissa);
                if (auto* d = qobject_cast<QDialog*>(&modale)) d->reject();
                else modale.close();
            });
            comando();
        }
        if (!misurata) {
            QWidget* w = FormStrumenti();
            if (!w || !w->isVisible()) {
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t != main_.get() && t->isVisible() && t->windowType() != Qt::Popup &&
                        t->windowType() != Qt::ToolTip)
                        w = t;
            }
            if (!w) Guasto(nome + QStringLiteral(": no window opened"));
            else Misura(*w, nome, controllate, senzaPulsanti, fissa);
        }
        if (QWidget* w = FormStrumenti()) w->close();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != main_.get() && t->isVisible()) t->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next window opens once the window manager has taken these
        // away and put the focus back.
        if (!test::Risposto()) Guasto(nome + QStringLiteral(": the window manager never answered the closing"));
    }

    void Voce(const char* menu, int indice, QStringList& controllate, bool fissa = true) {
        QAction* a = main_->Voce(QString::fromLatin1(menu), indice);
        QVERIFY2(a && a->isEnabled(), menu);
        Comando(QStringLiteral("%1 %2").arg(QString::fromLatin1(menu)).arg(indice), [a] { a->trigger(); }, controllate,
                true, fissa);
    }

    // Every tool window, and the result windows after a solve.
    void ApriTutte(QStringList& controllate) {
        Voce("mnuSummaryItem", 0, controllate);
        for (int i : {0, 1, 2}) Voce("mnuGlobalItem", i, controllate);
        for (int i : {0, 1}) Voce("mnuCreateItem", i, controllate);
        for (int i : {0, 2, 4}) Voce("mnuNodeItem", i, controllate);
        for (int i : {0, 2, 4, 6}) Voce("mnuBeamItem", i, controllate);
        // The Tools window's frame is not given: only its place is looked at.
        for (int i : {0, 1, 2, 3}) {
            QAction* a = main_->Voce(QStringLiteral("mnuToolsItem"), i);
            Comando(QStringLiteral("mnuToolsItem %1").arg(i), [a] { a->trigger(); }, controllate, false, false);
        }
        // The property dialog changes its size, and stays fixed at each.
        Comando(QStringLiteral("Property"), [this] { main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger(); },
                controllate);

        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        auto pulsante = [this](const char* chiave) {
            QAction* a = main_->Pulsante(QStringLiteral("ToolbarUp"), QString::fromLatin1(chiave));
            return [a] { a->trigger(); };
        };
        Comando(QStringLiteral("Peek"), pulsante("Peek"), controllate, false, false);
        Comando(QStringLiteral("Displacement Scale"), pulsante("Deformata"), controllate);
        Comando(QStringLiteral("MNV"), pulsante("MNV"), controllate);
        Comando(QStringLiteral("graph request"),
                [this] { MostraFinestraInPrimoPiano(new FrmGraphInp(main_.get()), main_.get()); }, controllate);
        Comando(QStringLiteral("legend"), [this] { MostraLegenda(main_.get()); }, controllate);
        Comando(QStringLiteral("envelope"), [this] { main_->Voce(QStringLiteral("mnuResultsItem"), 2)->trigger(); },
                controllate);
        // Result Files, to open a file and to delete files.
        for (int i : {0, 1}) Voce("mnuResultsItem", i, controllate);
        Comando(QStringLiteral("spectrum"), [this] { MostraFinestraSpettro(main_.get()); }, controllate);
        Comando(QStringLiteral("site search"), [this] {
            auto* ricerca = new FrmSpettroNTC(main_.get());
            ricerca->setAttribute(Qt::WA_DeleteOnClose);
            ricerca->show();
        }, controllate);
    }

private slots:
    void initTestCase() {
        area_ = test::AreaLavoroX();
        QVERIFY(area_.isValid());
        // As it stands while a notice of its start is shown.
        std::optional<test::FinestraX> avvio;
        QVERIFY(Avvia([&](MDIFormMain& w) { return (avvio = Collocata(w)).has_value(); }));
        QVERIFY2(area_.contains(avvio->cornice), qPrintable(QStringLiteral("main window at start ") +
                                                            Testo(avvio->cornice)));
    }

    void everyToolWindowOpensOnTheScreen() {
        test::MessaggiRegistrati msg;
        QStringList controllate;
        // Where the main window opens.
        const auto principale = Collocata(*main_);
        QVERIFY(principale);
        if (!area_.contains(principale->cornice)) Guasto(QStringLiteral("main window ") + Testo(principale->cornice));
        ApriTutte(controllate);

        // Dragged partly above the top of the screen.
        QVERIFY(SpostaPrincipale(QPoint(100, -250)));
        ApriTutte(controllate);

        // Near the lower right corner: its frame 2 px from the corner.
        const auto f = Collocata(*main_);
        QVERIFY(f);
        const QPoint angolo = area_.bottomRight() - QPoint(2, 2) - (f->cornice.bottomRight() - f->cornice.topLeft());
        QVERIFY(SpostaPrincipale(angolo + (f->cliente.topLeft() - f->cornice.topLeft())));
        ApriTutte(controllate);

        QVERIFY2(guasti_.isEmpty(), qPrintable(QString::number(guasti_.size()) + QStringLiteral(" faults, listed above")));
    }

    // The fixed windows that change their size with their page, each page as
    // it is shown: its frame on the screen and all of it shown, on a screen
    // too small for its natural size too.
    void fixedWindowsShowAllOfThemselvesOnEachPage() {
        test::MessaggiRegistrati msg;
        QStringList controllate;
        guasti_.clear();
        // The external solver's pages need its folder.
        QDir().mkpath(test::CartellaSolutore());
        const auto via = qScopeGuard([] { QDir(test::CartellaSolutore()).removeRecursively(); });
        for (const char* nome : {"D2DX.EXE", "D2DX.BAT"})
            QVERIFY(QFile(test::CartellaSolutore() + QLatin1String(nome)).open(QIODevice::WriteOnly));
        for (int i : {0, 1, 2, 7, 8}) Voce("mnuDrainItem", i, controllate);
        struct Carta {
            const char* nome;
            std::function<void(FrmProperty&)> apri, chiudi;
        };
        const Carta carte[] = {
            {"New", [](FrmProperty& d) { d.cmdNewProp->click(); }, [](FrmProperty& d) { d.cmdOkNew[1]->click(); }},
            {"Section editor", [](FrmProperty& d) { d.cmdGeo[1]->click(); },
             [](FrmProperty& d) { d.cmdAnnullaEdit->click(); }},
            {"Non linear", [](FrmProperty& d) { d.cmdNonLinear->click(); }, [](FrmProperty&) {}},
        };
        for (const Carta& c : carte) {
            const QString nome = QStringLiteral("Property, card ") + QLatin1String(c.nome);
            Comando(nome, [&] {
                main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
                auto* d = qobject_cast<FrmProperty*>(FormStrumenti());
                QVERIFY(d);
                QVERIFY(Collocata(*d));
                c.apri(*d);
                Misura(*d, nome, controllate, true, true);
                c.chiudi(*d);
                Misura(*d, nome + QStringLiteral(", closed"), controllate, true, true);
            }, controllate);
        }
        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        Comando(QStringLiteral("envelope"), [this] { main_->Voce(QStringLiteral("mnuResultsItem"), 2)->trigger(); },
                controllate);
        QVERIFY2(guasti_.isEmpty(), qPrintable(QString::number(guasti_.size()) + QStringLiteral(" faults, listed above")));
    }

    // A question or a file dialog asked while a tool window is open stands
    // above it.
    void aModalWindowStandsAboveTheToolWindow() {
        MessaggiQt messaggi;
        InstallaServizioMessaggi(&messaggi);
        DialoghiFileQt file;
        InstallaDialoghiFile(&file);
        QStringList sopra;
        for (const char* comando : {"mnuFileItem 0", "mnuFileItem 1"}) {
            main_->Voce(QStringLiteral("mnuCreateItem"), 0)->trigger();
            QPointer<QWidget> nodo = FormStrumenti();
            QVERIFY(nodo);
            QVERIFY(Collocata(*nodo));
            QString esito = QStringLiteral("not seen");
            bool vista = false;
            const auto allaModale = [&](QWidget& w) {
                if (std::exchange(vista, true)) return;
                QWidget* modale = &w;
                if (Collocata(*modale)) {
                    const auto pila = test::PilaX();
                    const auto a = pila.indexOf(Id(*modale)), b = pila.indexOf(Id(*nodo));
                    esito = a < 0 || b < 0 ? QStringLiteral("not stacked") : a > b ? QString() : QStringLiteral("beneath");
                } else {
                    esito = QStringLiteral("never framed");
                }
                if (auto* d = qobject_cast<QDialog*>(modale)) d->reject();
                else modale->close();
            };
            // The user goes back to the main window for its menu: the box
            // or dialog belongs to it.
            QVERIFY(Attendi([&] { return QApplication::activeWindow() == nodo.data(); }));
            QVERIFY(test::Attiva(*main_));
            const QStringList parti = QString::fromLatin1(comando).split(QLatin1Char(' '));
            {
                test::SeguiModali modali(allaModale);
                main_->Voce(parti[0], parti[1].toInt())->trigger();
            }
            if (!esito.isEmpty()) sopra << QString::fromLatin1(comando) + QStringLiteral(": ") + esito;
            if (nodo) nodo->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        InstallaDialoghiFile(dialoghi_.get());
        InstallaServizioMessaggi(nullptr);
        QVERIFY2(sopra.isEmpty(), qPrintable(sopra.join(QLatin1Char('\n'))));
    }

    // A window the program moves partly off the screen comes back inside:
    // the guard's correction, made while the move is handled, is the last
    // place asked of the window manager.
    void aWindowTheProgramMovesOffTheScreenComesBackInside_data() {
        QTest::addColumn<QPoint>("meta");  // where its frame's top left corner is sent, as parts of the area
        QTest::newRow("right") << QPoint(90, 10);
        QTest::newRow("bottom") << QPoint(10, 90);
        QTest::newRow("left and top") << QPoint(-10, -10);
    }
    void aWindowTheProgramMovesOffTheScreenComesBackInside() {
        QFETCH(QPoint, meta);
        const Chiusa nodo(ApriNodo());
        QVERIFY(nodo);
        QVERIFY(Collocata(*nodo));
        const QPoint punto = area_.topLeft() + QPoint(area_.width() * meta.x() / 100, area_.height() * meta.y() / 100);
        PortaCornice(*nodo, punto);
        const auto f = Collocata(*nodo);
        QVERIFY(f);
        QVERIFY2(area_.contains(f->cornice), qPrintable(QStringLiteral("sent to (%1, %2), now at ").arg(punto.x()).arg(punto.y()) +
                                                        Testo(f->cornice)));
    }

    // A window the user drags as soon as it has opened stays where the user
    // drops it, even partly off the screen: the program corrects only where
    // it and the window manager first put a window.
    void aWindowTheUserDragsStaysWhereItIsDropped() {
        const QStringList schermo = QString::fromLocal8Bit(qgetenv("BRUMAK_SCHERMO_X")).split(QLatin1Char('x'));
        QCOMPARE(schermo.size(), 2);
        // The title bar's middle taken to 300 px from the right edge and 50
        // from the bottom: (1300, 950) on 1600 x 1000.
        const QPoint meta(schermo[0].toInt() - 300, schermo[1].toInt() - 50);
        const Chiusa nodo(ApriNodo());
        QVERIFY(nodo);
        const auto prima = Collocata(*nodo);
        QVERIFY(prima);
        const int titolo = prima->cliente.top() - prima->cornice.top();
        QVERIFY(titolo > 2);
        const QPoint presa(prima->cornice.center().x(), prima->cornice.top() + titolo / 2);
        const QPoint spostamento = meta - presa;
        const QRect attesa = prima->cornice.translated(spostamento);
        QVERIFY2(!area_.contains(attesa), "the drop is meant to leave the frame partly off the screen");

        QVERIFY(Sposta(*nodo, prima->cliente.topLeft() + spostamento));
        QVERIFY(nodo);
        // Nothing is left to place: the program asks for no move.
        QVERIFY(CollocazioneFinita(*nodo));
        const auto dopo = Collocata(*nodo);
        QVERIFY(dopo);
        QVERIFY2(dopo->cornice == attesa,
                 qPrintable(QStringLiteral("dropped at ") + Testo(attesa) + QStringLiteral(", now at ") +
                            Testo(dopo->cornice)));
    }

    // A modal question asked with no tool window open stays among the
    // program's windows: another program's window activated while it waits
    // comes above it, and the box asks for no layer of its own.
    void aModalBoxIsNotAboveOtherPrograms() {
        if (QWidget* w = FormStrumenti()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessaggiQt messaggi;
        InstallaServizioMessaggi(&messaggi);
        QProcess altro;
        altro.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("brumak-altro"),
                                                 QStringLiteral("-geometry"), QStringLiteral("+0+0"),
                                                 QStringLiteral("another program")});
        QVERIFY(altro.waitForStarted());
        const auto trovata = test::StrumentoX(QStringLiteral("xdotool"),
                                              {QStringLiteral("search"), QStringLiteral("--sync"),
                                               QStringLiteral("--name"), QStringLiteral("^brumak-altro$")});
        QVERIFY(trovata);
        const unsigned long idAltro = trovata->split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).toULong();
        QVERIFY(idAltro);

        QString esito = QStringLiteral("not seen");
        bool vista = false;
        const auto allaModale = [&](QWidget& w) {
            if (std::exchange(vista, true)) return;
            QWidget* modale = &w;
            esito.clear();
            if (!Collocata(*modale)) esito = QStringLiteral("never framed");
            else if (test::AtomiX(Id(*modale), QStringLiteral("_NET_WM_STATE"))
                         .contains(QStringLiteral("_NET_WM_STATE_ABOVE")))
                esito = QStringLiteral("kept above every window");
            // The user turns to the other program once the box has been
            // activated: an activation the box asked for, answered late,
            // would otherwise take the focus back.
            if (!Attendi([modale] { return QApplication::activeWindow() == modale; }))
                esito += QStringLiteral(" never active");
            test::StrumentoX(QStringLiteral("xdotool"),
                             {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(idAltro)});
            if (!Attendi([] { return QApplication::activeWindow() == nullptr; }))
                esito += QStringLiteral(" still active");
            const auto pila = test::PilaX();
            const auto a = pila.indexOf(Id(*modale)), b = pila.indexOf(idAltro);
            if (a < 0 || b < 0) esito += QStringLiteral(" not stacked");
            else if (a > b) esito += QStringLiteral(" above the other program");
            if (auto* d = qobject_cast<QDialog*>(modale)) d->reject();
            else modale->close();
        };
        QVERIFY(test::Attiva(*main_));
        {
            test::SeguiModali modali(allaModale);
            main_->Voce(QStringLiteral("mnuFileItem"), 0)->trigger();
        }
        altro.kill();
        altro.waitForFinished();
        InstallaServizioMessaggi(nullptr);
        QVERIFY2(esito.isEmpty(), qPrintable(esito));
    }

    // A window of the program beneath its tool window, kept on top, cannot
    // be raised above it: whichever of the two opens second, the one beneath
    // is never entirely hidden (Result Setting and Peek both open on the
    // main window's centre).
    void noWindowOpensEntirelyBeneathTheToolWindow() {
        test::MessaggiRegistrati msg;
        // The portal again: a test before may have left another model.
        QVERIFY(ApriPortale(QStringLiteral("PortalRisultati.bmk")));
        main_->Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        auto pulsante = [this](const char* chiave, const char* classe) {
            return [this, chiave, classe]() -> QWidget* {
                main_->Pulsante(QStringLiteral("ToolbarUp"), QString::fromLatin1(chiave))->trigger();
                return Aperta(classe);
            };
        };
        struct Finestra {
            const char* nome;
            std::function<QWidget*()> apri;
        };
        const Finestra impostazioni{"Result Setting", pulsante("MNV", "brumak::FrmDiagrammi")};
        const Finestra peek{"Peek", pulsante("Peek", "brumak::FrmPeek")};
        const Finestra grafici{"Graph request", [this]() -> QWidget* {
                                   MostraFinestraInPrimoPiano(new FrmGraphInp(main_.get()), main_.get());
                                   return FormStrumenti();
                               }};
        const Finestra aiuto{"Help", [this]() -> QWidget* { return MostraAiuto(main_.get()); }};
        // The window beneath, the tool window, which opens first.
        const struct {
            Finestra sotto, sopra;
            bool sottoPrima;
        } casi[] = {
            {impostazioni, peek, true}, {impostazioni, peek, false}, {impostazioni, grafici, true},
            {aiuto, peek, true},        {aiuto, peek, false},
        };
        QStringList sepolte;
        for (const auto& c : casi) {
            const QString nome = QStringLiteral("%1 %2 %3")
                                     .arg(QString::fromLatin1(c.sottoPrima ? c.sotto.nome : c.sopra.nome),
                                          QStringLiteral("then"),
                                          QString::fromLatin1(c.sottoPrima ? c.sopra.nome : c.sotto.nome));
            QPointer<QWidget> prima = (c.sottoPrima ? c.sotto : c.sopra).apri();
            QVERIFY2(prima && Collocata(*prima), qPrintable(nome));
            QPointer<QWidget> seconda = (c.sottoPrima ? c.sopra : c.sotto).apri();
            QVERIFY2(seconda && Collocata(*seconda), qPrintable(nome));
            QVERIFY2(prima && prima->isVisible(), qPrintable(nome + QStringLiteral(": the first window closed")));
            QWidget* sotto = c.sottoPrima ? prima : seconda;
            QWidget* sopra = c.sottoPrima ? seconda : prima;
            QVERIFY(sopra->windowFlags() & Qt::WindowStaysOnTopHint);
            const auto fs = Collocata(*sotto), fo = Collocata(*sopra);
            QVERIFY(fs && fo);
            if ((QRegion(fs->cornice) - QRegion(fo->cornice)).isEmpty())
                sepolte << nome + QStringLiteral(": ") + Testo(fs->cornice) + QStringLiteral(" under ") +
                               Testo(fo->cornice);
            for (QWidget* w : {sotto, sopra}) w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY2(sepolte.isEmpty(), qPrintable(sepolte.join(QLatin1Char('\n'))));
    }

    // A question asked over a tool window gives the focus back to that
    // window once answered, whether the window stays shown under the box or
    // steps aside while it is asked.
    void theFocusGoesBackToTheWindowAQuestionWasAskedOver() {
        MessaggiQt messaggi;
        InstallaServizioMessaggi(&messaggi);
        const auto via = qScopeGuard([] { InstallaServizioMessaggi(nullptr); });
        QFile::remove(PercorsoMaterialiScrittura());
        struct Caso {
            const char* nome;
            std::function<QWidget*()> apri;
            std::function<void(QWidget&)> chiedi;  // presses what asks the question
        };
        auto proprieta = [this]() -> QWidget* {
            main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
            return FormStrumenti();
        };
        auto casiCarico = [this]() -> QWidget* {
            main_->Voce(QStringLiteral("mnuGlobalItem"), 0)->trigger();
            return FormStrumenti();
        };
        const Caso casi[] = {
            {"materials file missing", proprieta,
             [](QWidget& w) { static_cast<FrmProperty&>(w).cmdMaterials->click(); }},
            {"delete a property", proprieta, [](QWidget& w) { static_cast<FrmProperty&>(w).cmdDelete->click(); }},
            {"delete a load case", casiCarico,
             [](QWidget& w) {
                 auto& g = static_cast<FrmGlobal&>(w);
                 g.cmdNewLoad->click();
                 g.cmdDeleteLoad->click();
             }},
        };
        QStringList altrove;
        for (const Caso& c : casi) {
            const QString nome = QString::fromLatin1(c.nome);
            QPointer<QWidget> finestra = c.apri();
            QVERIFY2(finestra && Collocata(*finestra), c.nome);
            QVERIFY2(Attendi([&] { return QApplication::activeWindow() == finestra.data(); }), c.nome);
            bool chiesta = false;
            bool vista = false;
            const auto allaModale = [&](QWidget& w) {
                if (std::exchange(vista, true)) return;
                QWidget* modale = &w;
                chiesta = true;
                // Answered once the user has it.
                Attendi([modale] { return QApplication::activeWindow() == modale; });
                if (auto* d = qobject_cast<QDialog*>(modale)) d->reject();
                else modale->close();
            };
            {
                test::SeguiModali modali(allaModale);
                c.chiedi(*finestra);
            }
            QVERIFY2(chiesta, c.nome);
            QVERIFY2(finestra, c.nome);
            // The focus comes back (a window the window manager falls back
            // to first may have it meanwhile); the bound only makes a focus
            // that never comes back fail rather than hang.
            if (!Attendi([&] { return !finestra || QApplication::activeWindow() == finestra.data(); }) || !finestra) {
                QWidget* attiva = QApplication::activeWindow();
                altrove << nome + QStringLiteral(": ") +
                               (attiva ? QString::fromLatin1(attiva->metaObject()->className()) : QStringLiteral("none"));
                break;
            }
            if (finestra) finestra->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY2(altrove.isEmpty(), qPrintable(altrove.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase() { Chiudi(); }
};

int main(int argc, char** argv) {
    return brumak::test::EseguiSuServerX<FinestreX11Test>(argc, argv, {QSize(1600, 1000), QSize(1280, 800), QSize(1024, 600)});
}

#include "finestre_x11_qtest.moc"
