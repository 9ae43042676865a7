// Under a real window manager (openbox on Xvfb, screens of 1280 x 800 and
// 1024 x 600): the Property window stays where it is when a card of it opens
// and closes, and a fixed window cut to the screen keeps every control of
// its pages at its natural size (scrolled, not squeezed). The binary starts
// the servers and runs itself on each.
#include "model/AzzeraModello.h"
#include "model/StatoModello.h"
#include "results/FinestreScoperte.h"
#include "results/PosizioneFinestra.h"
#include "results/CorniceFinestra.h"
#include "results/RitornoFuoco.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmCarteNonLineari.h"
#include "shell/FrmProperty.h"
#include "shell/MDIFormMain.h"
#include "spectra/FrmSpettro.h"
#include "shell/ProprietaLogica.h"
#include "shell/MessaggiQt.h"
#include "common/Messaggi.h"

#include "AttesaX11.h"
#include "AvvioFinestra.h"
#include "CartellaSolutore.h"
#include "DialoghiFinti.h"
#include "FinestraModale.h"
#include "MessaggiRegistrati.h"
#include "ProgrammaProva.h"
#include "ServerX.h"
#include "PagineFisse.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPixmap>
#include <QtTest>
#include <QRegularExpression>

#include <chrono>
#include <functional>

using namespace brumak;

namespace {

using test::Attendi;
using test::Collocata;
using test::Id;
using test::Testo;
using Risposte = test::RisposteX;

// The window once placed and settled: what a placement changed (a scroll
// bar shown, the room asked for it) may resize it again, an event at a time.
std::optional<test::FinestraX> Ferma(QWidget& w) {
    std::optional<test::FinestraX> prima;
    for (int volta = 0; volta < 10; ++volta) {
        for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const auto f = Collocata(w);
        if (!f) return f;
        if (prima && prima->cornice == f->cornice && prima->cliente == f->cliente) return f;
        prima = f;
    }
    return prima;
}

QString Dettaglio(const QWidget& w, const QRect& cornice) {
    const auto* a = w.findChild<QScrollArea*>(QStringLiteral("brumak_AreaContenuto"));
    if (!a || !a->widget()) return {};
    return QStringLiteral("(frame %1, window %2x%3, contents %4x%5 asking %6x%7, bars %8 %9)")
        .arg(Testo(cornice))
        .arg(w.width()).arg(w.height())
        .arg(a->widget()->width()).arg(a->widget()->height())
        .arg(a->widget()->sizeHint().width()).arg(a->widget()->sizeHint().height())
        .arg(a->horizontalScrollBar()->isVisible()).arg(a->verticalScrollBar()->isVisible());
}

// A picture of the screen in `BRUMAK_SCHERMATE` (a folder), when set: for a
// look by eye.
void Schermata(const QString& nome) {
    const QString cartella = qEnvironmentVariable("BRUMAK_SCHERMATE");
    if (cartella.isEmpty() || !QGuiApplication::primaryScreen()) return;
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(cartella).filePath(QString::fromLocal8Bit(qgetenv("BRUMAK_SCHERMO_X")) + QLatin1Char('_') + nome +
                                QStringLiteral(".png")));
}

// A click of the user's on the button, through the X server; returns once
// the button has been pressed.
bool Clicca(QAbstractButton& b) {
    bool premuto = false;
    const auto c = QObject::connect(&b, &QAbstractButton::pressed, [&] { premuto = true; });
    const QPoint p = b.mapToGlobal(b.rect().center());
    test::StrumentoX(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()),
                                                QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
    const bool fatto = Attendi([&] { return premuto; });
    QObject::disconnect(c);
    return fatto;
}

} // namespace

class FinestreTagliateTest : public QObject, test::ProgrammaProva {
    Q_OBJECT

    FrmProperty* ApriProprieta() {
        main_->MenuBarra(QStringLiteral("mnuProperty"))->trigger();
        return qobject_cast<FrmProperty*>(FormStrumenti());
    }

private slots:
    void initTestCase() { QVERIFY(Avvia(test::Piazzata)); }

    // The materials card opened and closed again and again (its OK and its
    // Cancel) leaves the Property window's frame where it was, to the pixel:
    // with the materials file there, and missing (a box says so, answered).
    void thePropertyWindowStaysWhereItIsAcrossItsCards_data() {
        QTest::addColumn<bool>("conFile");
        QTest::addColumn<QPoint>("spostamento");
        QTest::newRow("materials file") << true << QPoint();
        QTest::newRow("no materials file") << false << QPoint();
        QTest::newRow("dragged") << true << QPoint(-150, -40);
    }
    void thePropertyWindowStaysWhereItIsAcrossItsCards() {
        QFETCH(bool, conFile);
        MessaggiQt messaggi;
        InstallaServizioMessaggi(&messaggi);
        const auto via = qScopeGuard([] { InstallaServizioMessaggi(nullptr); });
        QFile::remove(PercorsoMaterialiScrittura());
        if (conFile) {
            QDir().mkpath(QFileInfo(PercorsoMaterialiScrittura()).path());
            TabellaMateriali t;
            t.ImpostaDefault();
            QVERIFY(t.Salva(PercorsoMaterialiScrittura()));
        }
        QPointer<FrmProperty> d = ApriProprieta();
        QVERIFY(d);
        const auto chiudi = qScopeGuard([&] {
            if (d) d->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        const auto aperta = Ferma(*d);
        QVERIFY(aperta);
        // Where the user drags it.
        QFETCH(QPoint, spostamento);
        if (!spostamento.isNull()) {
            Risposte r(d->windowHandle());
            const QPoint a = aperta->cliente.topLeft() + spostamento;
            test::StrumentoX(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(Id(*d)),
                                                        QString::number(a.x()), QString::number(a.y())});
            QVERIFY(Attendi([&] { return r.Quante() > 0; }));
        }
        const auto prima = Ferma(*d);
        QVERIFY(prima);
        Schermata(QStringLiteral("proprieta_prima"));
        // A box, when one is asked, answered once the user has it.
        test::SeguiModali modali([](QWidget& w) {
            QPointer<QWidget> modale = &w;
            Attendi([&] { return !modale || QApplication::activeWindow() == modale.data(); });
            if (auto* b = qobject_cast<QDialog*>(modale.data())) b->accept();
        });
        QStringList mosse;
        for (int volta = 1; volta <= 4; ++volta) {
            Clicca(*d->cmdMaterials);
            const auto aperta = Ferma(*d);
            QVERIFY(aperta);
            if (volta == 1) Schermata(QStringLiteral("materiali"));
            // A card the screen has no room for beside the window moves it;
            // the way back then races the window manager's answers on a
            // busy machine, and is not measured here.
            if (aperta->cornice.topLeft() != prima->cornice.topLeft())
                QSKIP("the materials card does not fit beside the window on this screen");
            Clicca(*d->cmdOKMateriali[volta % 2]);
            const auto dopo = Ferma(*d);
            QVERIFY(dopo);
            if (dopo->cornice != prima->cornice)
                mosse << QStringLiteral("after %1: %2, at first %3").arg(volta).arg(Testo(dopo->cornice), Testo(prima->cornice));
        }
        Schermata(QStringLiteral("proprieta_dopo"));
        QVERIFY2(mosse.isEmpty(), qPrintable(mosse.join(QLatin1Char('\n'))));
    }

    // The non linear card, opened and closed again and again from the
    // window's first opening on (its OK and its Cancel), idle and with
    // every core busy: it opens centred on the main window, kept inside the
    // screen, and the window comes back exactly where it stood.
    void thePropertyWindowComesBackFromTheNonLinearCard_data() {
        QTest::addColumn<bool>("occupati");
        QTest::newRow("idle") << false;
        QTest::newRow("every core busy") << true;
    }
    void thePropertyWindowComesBackFromTheNonLinearCard() {
        QFETCH(bool, occupati);
        test::MessaggiRegistrati msg;
        std::optional<test::CoreOccupati> carico;
        if (occupati) {
            carico.emplace();
            QVERIFY(carico->Avviati());
        }
        const auto principale = test::LeggiFinestraX(Id(*main_));
        QVERIFY(principale);
        const QRect area = test::AreaLavoroX();
        QPointer<FrmProperty> d = ApriProprieta();
        QVERIFY(d);
        const auto chiudi = qScopeGuard([&] {
            if (d) d->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        const auto prima = Ferma(*d);
        QVERIFY(prima);
        QStringList guasti;
        for (int volta = 1; volta <= 10; ++volta) {
            // Pressed by the program: a click of the X server's could land
            // beside it while the window is being placed on a busy machine.
            d->cmdNonLinear->click();
            const auto carta = Ferma(*d);
            QVERIFY(carta);
            // Centred on the main window's frame, then moved the least that
            // keeps it inside the work area, cut to it when larger.
            QRect voluta(QPoint(), carta->cornice.size().boundedTo(area.size()));
            voluta.moveCenter(principale->cornice.center());
            voluta.moveLeft(std::clamp(voluta.left(), area.left(), area.right() + 1 - voluta.width()));
            voluta.moveTop(std::clamp(voluta.top(), area.top(), area.bottom() + 1 - voluta.height()));
            if (carta->cornice.topLeft() != voluta.topLeft())
                guasti << QStringLiteral("card %1 at %2, centred %3").arg(volta).arg(Testo(carta->cornice), Testo(voluta));
            auto* chiusura = d->findChild<QAbstractButton*>(volta % 2 ? QStringLiteral("cmdAnnNL_0") : QStringLiteral("cmdOKNL_0"));
            QVERIFY(chiusura && chiusura->isVisible());
            chiusura->click();
            const auto dopo = Ferma(*d);
            QVERIFY(dopo);
            if (dopo->cornice != prima->cornice)
                guasti << QStringLiteral("after %1: %2, at first %3").arg(volta).arg(Testo(dopo->cornice), Testo(prima->cornice));
        }
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
    }

    // A window the user drags while a card is open stays where the user
    // put it when the card closes.
    void thePropertyWindowDraggedDuringACardStaysWhereDropped() {
        test::MessaggiRegistrati msg;
        QPointer<FrmProperty> d = ApriProprieta();
        QVERIFY(d);
        const auto chiudi = qScopeGuard([&] {
            if (d) d->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        QVERIFY(Ferma(*d));
        QVERIFY(Clicca(*d->cmdMaterials));
        const auto carta = Ferma(*d);
        QVERIFY(carta);
        Risposte r(d->windowHandle());
        const QPoint a = carta->cliente.topLeft() + QPoint(-40, 30);
        test::StrumentoX(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(Id(*d)),
                                                    QString::number(a.x()), QString::number(a.y())});
        QVERIFY(Attendi([&] { return r.Quante() > 0; }));
        const auto spostata = Ferma(*d);
        QVERIFY(spostata);
        QVERIFY(spostata->cornice.topLeft() != carta->cornice.topLeft());
        QVERIFY(Clicca(*d->cmdOKMateriali[1]));
        const auto dopo = Ferma(*d);
        QVERIFY(dopo);
        QCOMPARE(dopo->cornice.topLeft(), spostata->cornice.topLeft());
    }

    // Every page of the fixed windows, cut to the screen or not, shows each
    // control at least at its minimum size and none over another.
    void fixedWindowsKeepEveryControlWhole() {
        test::MessaggiRegistrati msg;
        QStringList guasti;
        test::VisitaPagineFisse(
            *main_, [](QWidget& w) { return Ferma(w).has_value(); },
            [&](QWidget& w, const QString& pagina) {
                QString nomeFile = pagina;
                Schermata(nomeFile.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_")));
                if (const auto f = test::LeggiFinestraX(Id(w));
                    f && test::ContenutoStretto(w, f->cornice, test::AreaLavoroX()))
                    guasti << pagina + QStringLiteral(": contents smaller than they ask for ") + Dettaglio(w, f->cornice);
                for (const QString& g : test::ControlliSchiacciati(w))
                    guasti << pagina + QStringLiteral(" (") + QString::number(w.width()) + QLatin1Char('x') +
                                  QString::number(w.height()) + QStringLiteral("): ") + g;
                if (pagina.contains(QStringLiteral("(n"))) guasti << pagina;
            });
        for (const QString& g : guasti) qWarning("%s", qPrintable(g));
        QVERIFY2(guasti.isEmpty(), qPrintable(QString::number(guasti.size()) + QStringLiteral(" faults, listed above")));
    }

    // A page that grows (Rayleigh damping's rows, a section type's boxes)
    // keeps its controls' widths, and its contents take the width they had
    // or the larger one they ask for now, no more: past the screen's height
    // they scroll and the window grows by the scroll bar.
    void aPageCutInHeightKeepsItsControlsWidths_data() {
        QTest::addColumn<QString>("pagina");
        QTest::newRow("Non Linear Dynamic, Rayleigh damping") << QStringLiteral("optDampAcc_1");
        QTest::newRow("Property, Non linear, Steel I-T beam type") << QStringLiteral("OpTipoPM_1");
    }
    void aPageCutInHeightKeepsItsControlsWidths() {
        QFETCH(QString, pagina);
        test::MessaggiRegistrati msg;
        QDir().mkpath(test::CartellaSolutore());
        const auto via = qScopeGuard([] { QDir(test::CartellaSolutore()).removeRecursively(); });
        for (const char* nome : {"D2DX.EXE", "D2DX.BAT"})
            QFile(test::CartellaSolutore() + QLatin1String(nome)).open(QIODevice::WriteOnly);
        QPointer<QWidget> w;
        if (pagina == QStringLiteral("optDampAcc_1")) {
            main_->Voce(QStringLiteral("mnuDrainItem"), 8)->trigger();
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && t->inherits("brumak::FrmDrain")) w = t;
        } else {
            FrmProperty* d = ApriProprieta();
            QVERIFY(d && Ferma(*d));
            d->cmdNonLinear->click();
            w = d;
        }
        QVERIFY(w);
        const auto chiudi = qScopeGuard([&] {
            if (w) w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        QVERIFY(Ferma(*w));
        auto* scelta = w->findChild<QAbstractButton*>(pagina);
        QVERIFY(scelta && scelta->isVisible());
        auto* area = w->findChild<QScrollArea*>(QStringLiteral("brumak_AreaContenuto"));
        QVERIFY(area && area->widget());
        const int contenuto = area->widget()->width();
        auto larghezze = [&] {
            QMap<QString, int> l;
            for (QWidget* c : w->findChildren<QWidget*>())
                if (!c->objectName().isEmpty() && c->isVisible() && test::Controllo(*c, *w)) l[c->objectName()] = c->width();
            return l;
        };
        const auto prima = larghezze();
        scelta->click();
        const auto f = Ferma(*w);
        QVERIFY(f);
        QStringList strette;
        const auto dopo = larghezze();
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            if (dopo.contains(it.key()) && dopo[it.key()] < it.value())
                strette << QStringLiteral("%1 %2 -> %3").arg(it.key()).arg(it.value()).arg(dopo[it.key()]);
        QVERIFY2(strette.isEmpty(), qPrintable(strette.join(QStringLiteral(", ")) + QLatin1Char(' ') + Dettaglio(*w, f->cornice)));
        // Nor wider than they were or ask for now, with a scroll bar or not.
        QVERIFY2(area->widget()->width() == std::max(contenuto, area->widget()->sizeHint().width()),
                 qPrintable(QStringLiteral("contents %1 wide before ").arg(contenuto) + Dettaglio(*w, f->cornice)));
    }

    void cleanupTestCase() { Chiudi(); }
};

int main(int argc, char** argv) {
    return brumak::test::EseguiSuServerX<FinestreTagliateTest>(argc, argv, {QSize(1280, 800), QSize(1024, 600)});
}

#include "finestre_tagliate_x11_qtest.moc"
