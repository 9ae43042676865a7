// The keyboard in the property window (Geometry page and section editor),
// the spectrum window and the Spectral Response options: the focus on
// opening, Tab and Shift+Tab through every control in order, out of a grid
// both ways, no stop on a picture or a chart, and Space ticking a mode.
#include "common/Cartelle.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/Properties.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"
#include "nonlinear/FrmDrain.h"
#include "results/FrmGraph.h"
#include "results/FrmInviluppo.h"
#include "results/FrmPeek.h"
#include "results/Griglia.h"
#include "results/StatoGrafico.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmCatalogoProfili.h"
#include "shell/FrmInformation.h"
#include "shell/FrmProperty.h"
#include "shell/MDIFormMain.h"
#include "spectra/FrmSpettro.h"
#include "spectra/FrmSpettroNTC.h"
#include "spectra/NTC.h"

#include "model/AzzeraModello.h"
#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "AttesaEventi.h"
#include "FermateTab.h"
#include "MessaggiRegistrati.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <functional>

using namespace brumak;

namespace {

using test::Nome;
using test::Lista;
using test::AllIndietro;
using test::Attendi;

// A control the user types in, chooses from, presses or moves through.
bool PrendeInput(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// The stops of Tab (or Shift+Tab) from the focused control, until the focus
// comes back where it started; a control that keeps the focus ends the walk
// marked "(kept)". `senzaInput` gathers the stops that take no input, save
// those in `ammessi`.
QStringList Percorri(bool avanti, QStringList& senzaInput, const QStringList& ammessi = {}) {
    QWidget* primo = QApplication::focusWidget();
    QStringList fermate;
    for (int i = 0; i < 60 && QApplication::focusWidget(); ++i) {
        QWidget* da = QApplication::focusWidget();
        if (avanti) QTest::keyClick(da, Qt::Key_Tab);
        else QTest::keyClick(da, Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* a = QApplication::focusWidget();
        if (a == da) {
            fermate << Nome(a) + QStringLiteral(" (kept)");
            break;
        }
        fermate << Nome(a);
        if (a && !PrendeInput(a) && !ammessi.contains(Nome(a))) senzaInput << Nome(a);
        if (a == primo) break;
    }
    return fermate;
}

// Tab both ways from `inizio`, which the stops of Tab end on: Shift+Tab
// visits them backwards, none takes no input. The stops of Tab in `fermate`.
void Giro(QWidget* inizio, QStringList& fermate, const QStringList& ammessi = {}) {
    inizio->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), inizio);
    QStringList senzaInput;
    fermate = Percorri(true, senzaInput, ammessi);
    QCOMPARE(fermate.last(), Nome(inizio));
    QCOMPARE(QApplication::focusWidget(), inizio);
    QCOMPARE(Percorri(false, senzaInput, ammessi), AllIndietro(fermate));
    QVERIFY2(senzaInput.isEmpty(), qPrintable(senzaInput.join(QStringLiteral(", "))));
}

// ... and the stops are `attese`, in that order.
void GiroCompleto(QWidget* inizio, const QStringList& attese, const QStringList& ammessi = {}) {
    QStringList fermate;
    Giro(inizio, fermate, ammessi);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(fermate, attese);
}

// A property with a drawn rectangle b x h (m).
void AggiungiRettangolo(int n, double b, double h) {
    auto p = std::make_shared<Property>();
    p->iProp = n;
    p->NomeProp = QStringLiteral("P%1").arg(n);
    p->E = 210000;
    p->NomeMat = QStringLiteral("Steel");
    p->Area = b * h;
    p->RettangoloEquivalenteInserisce(b, h);
    p->SezioneEd.DatiLeggeScrive(QStringLiteral("S"));
    ListaProperties().Add(p, QString::number(n));
}

} // namespace

class OrdineTabTest : public QObject {
    Q_OBJECT

    // The spectral options on three modes of 50, 30 and 10 % of the mass,
    // the first two included, a spectrum of five points in use.
    static void ImpostaSpettrale() {
        auto& s = Stato();
        s.SolutoreInterno = true;
        s.TipoAnalisi = AnalisiSpettrale;
        s.nModi = 3;
        s.ModiInclusi.ReDim(1, 3);
        s.ModiInclusi(1) = s.ModiInclusi(2) = true;
        s.ModiInclusi(3) = false;
        s.Autovalori.ReDim(1, 3);
        s.PartecipazioneFrequenze.ReDim(1, 3);
        const double f[] = {1.5, 4.2, 9.8}, p[] = {0.5, 0.3, 0.1};
        for (int i = 1; i <= 3; ++i) {
            s.Autovalori(i) = f[i - 1];
            s.PartecipazioneFrequenze(i) = p[i - 1];
        }
        s.DirezionePartecipazione.ReDim(1, 3);
        s.DirezionePartecipazione(1) = 1;
        s.DirezionePartecipazione(2) = 1;
        s.nSpettro = 5;
        ImpostaTitoloSpettro(QStringLiteral("Flat"));
        FrmDrain::ApriRisultati = 0;
    }

    // Shown and active, as the application has it (its native window is
    // active a little before).
    static void Mostra(QWidget& w) {
        w.show();
        w.activateWindow();
        QVERIFY(Attendi([&] { return QApplication::activeWindow() == &w; }));
    }

    // The Property window of a rectangular section's property, opened from
    // `main`'s menu.
    static FrmProperty* ApriProprieta(MDIFormMain& main) {
        AggiungiRettangolo(1, 0.3, 0.5);
        Stato().iPropertyCorrente = 1;
        main.AbilitaMenu(true);
        main.MenuBarra(QStringLiteral("mnuProperty"))->trigger();
        return qobject_cast<FrmProperty*>(FormStrumenti());
    }

private slots:
    void init() {
        test::AzzeraModelloFinestra();
        SpettroNTC().Azzera();
        CalcoliNTC() = ValoriNTC();
        StatoGraph().Verif = false;
        ImpostaSeparatori(u'.', u',');
        CartellaProgramma() = QStringLiteral(BRUMAK_DATA);
        InstallaSpettroVerifica();
    }

    // Geometry page: the section picture is no stop; Tab goes from the
    // description to the three buttons and on round the window.
    void propertyGeometryPage() {
        test::MessaggiRegistrati msg;
        MDIFormMain main;
        FrmProperty* d = ApriProprieta(main);
        QVERIFY(d);
        Mostra(*d);
        QCOMPARE(Nome(QApplication::focusWidget()), QStringLiteral("ComboProp"));
        d->SSTab1->setCurrentIndex(2);
        QVERIFY(d->PictureEdit->isVisible());
        GiroCompleto(d->SSTab1->tabBar(),
                     Lista("txtDidSezione | cmdGeo0 | cmdGeo1 | cmdGeo2 | ComboProp | optTipo0 | cmdNewProp | "
                           "cmdDelete | cmdCopy | cmdClose | qt_tabwidget_tabbar"));
        // A click on it takes no focus either: the description keeps it.
        d->txtDidSezione->setFocus();
        QTest::mouseClick(d->PictureEdit, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), d->txtDidSezione);
        d->close();
    }

    // The section editor: Tab leaves the grid both ways, from the cell being
    // edited too (which is written); the picture that computes on a click
    // is a stop, and Space or Enter on it computes.
    void propertySectionEditor() {
        test::MessaggiRegistrati msg;
        MDIFormMain main;
        FrmProperty* d = ApriProprieta(main);
        QVERIFY(d);
        Mostra(*d);
        d->SSTab1->setCurrentIndex(2);
        d->cmdGeo[1]->click();
        QCOMPARE(d->pagine->currentWidget(), d->FrameEdit);
        // Stacked rectangles: the row count box and the grid.
        d->OpTipoSezione[2]->click();
        QVERIFY(d->FlexGrid0->isVisible());
        // Typed on the grid as the user does: the first key opens the editor.
        const auto Digita = [d](const QString& testo) {
            for (QChar c : testo)
                QTest::keyClick(d->txtEdit0->InModifica() ? static_cast<QWidget*>(d->txtEdit0->Casella()) : d->FlexGrid0,
                                c.toLatin1());
        };
        GiroCompleto(d->OpTipoSezione[2],
                     Lista("txtRigheGriglia0 | FlexGrid0 | Figura | cmdOKEdit | cmdAnnullaEdit | OpTipoSezione2"),
                     {QStringLiteral("Figura")});

        // From the cell being edited: the edit written, the picture next.
        d->FlexGrid0->setFocus();
        d->FlexGrid0->setCurrentCell(1, 1);
        Digita(QStringLiteral("20"));
        QCOMPARE(QApplication::focusWidget(), d->txtEdit0->Casella());
        QTest::keyClick(d->txtEdit0->Casella(), Qt::Key_Tab);
        QCOMPARE(d->FlexGrid0->item(1, 1)->text(), QStringLiteral("20"));
        QCOMPARE(QApplication::focusWidget(), d->FiguraEdit);
        // ... and back.
        d->FlexGrid0->setCurrentCell(1, 2);
        Digita(QStringLiteral("40"));
        QTest::keyClick(d->txtEdit0->Casella(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(d->FlexGrid0->item(1, 2)->text(), QStringLiteral("40"));
        QCOMPARE(QApplication::focusWidget(), d->txtRigheGriglia0);

        // Three layers of 20 x 40 cm: 2400 cm2, I = 20 x 120^3 / 12.
        for (int r = 1; r <= 3; ++r) {
            d->FlexGrid0->item(r, 1)->setText(QStringLiteral("20"));
            d->FlexGrid0->item(r, 2)->setText(QStringLiteral("40"));
        }
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return}) {
            d->Risultati[1]->clear();
            d->FiguraEdit->setFocus();
            QTest::keyClick(d->FiguraEdit, k);
            QCOMPARE(NumeroDaTesto(d->Risultati[1]->text()), 2400.0);
            QCOMPARE(NumeroDaTesto(d->Risultati[2]->text()), 20.0 * 120 * 120 * 120 / 12);
            QCOMPARE(d->pagine->currentWidget(), d->FrameEdit);
        }
        d->cmdAnnullaEdit->click();
        d->close();
    }

    // The chart is no stop; with the table shown, Tab leaves it both ways.
    void spectrumWindow() {
        test::MessaggiRegistrati msg;
        FrmSpettro f;
        Mostra(f);
        QCOMPARE(Nome(QApplication::focusWidget()), QStringLiteral("cmbNormativa"));
        const QStringList grafico =
            Lista("cmdNtcRicerca | txtNTC0 | cmbStatoLimite | txtNTC5 | txtNTC6 | txtNTC7 | cmbSuolo | txtNTC1 | "
                  "txtNTC2 | cmbTopo | txtNTC3 | txtNTC4 | optHoriz2 | TxtQ | txtNpunti | cmdCalcola | txtT0 | "
                  "txtT1 | txtT2 | txtSd | txtTitolo | cmdTitolo | QPushButton Close | QPushButton Data | "
                  "QPushButton Export File | QPushButton Formula | cmbNormativa");
        GiroCompleto(f.cmbNormativa, grafico);
        f.cmdValori->click();
        QVERIFY(f.Grid1->isVisible());
        QStringList tabella = grafico;
        tabella.insert(tabella.indexOf(QStringLiteral("QPushButton Close")), QStringLiteral("Grid1"));
        tabella.replace(tabella.indexOf(QStringLiteral("QPushButton Data")), QStringLiteral("QPushButton Graph"));
        GiroCompleto(f.cmbNormativa, tabella);
        f.reject();
    }

    // Tab goes through the modes grid to SRSS, the direction, the spectral
    // load cases and Solve, and back.
    void spectralResponseTabOrder() {
        test::MessaggiRegistrati msg;
        ImpostaSpettrale();
        FrmDrain f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Spectral Response"));
        Mostra(f);
        QCOMPARE(Nome(QApplication::focusWidget()), QStringLiteral("txtSpect"));
        auto* griglia = f.findChild<QTableWidget*>(QStringLiteral("flexSpect"));
        QVERIFY(griglia);
        GiroCompleto(griglia, Lista("chkSRSS | txtX_0 | txtY_0 | chkSpectLoad | cmdSolve_4 | cmdCancSolve_4 | "
                                    "txtSpect | cmdCreateSpc | cmdOpenAcc_0 | cmdGraph_4 | flexSpect"));
        // Ctrl+Tab and Ctrl+Shift+Tab leave it as well.
        griglia->setFocus();
        QTest::keyClick(griglia, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(Nome(QApplication::focusWidget()), QStringLiteral("chkSRSS"));
        griglia->setFocus();
        QTest::keyClick(griglia, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Nome(QApplication::focusWidget()), QStringLiteral("cmdGraph_4"));
        f.reject();
    }

    // Space on a mode ticks or unticks its "Include", as a click does, once
    // however long it is held; the arrows move to the next mode.
    void spaceTicksAMode() {
        test::MessaggiRegistrati msg;
        ImpostaSpettrale();
        FrmDrain f;
        Mostra(f);
        auto* griglia = f.findChild<QTableWidget*>(QStringLiteral("flexSpect"));
        auto* totale = f.findChild<QLabel*>(QStringLiteral("lblSpect_3"));
        QVERIFY(griglia && totale);
        auto include = [&] {
            QStringList t;
            for (int r = 0; r < griglia->rowCount(); ++r) t << griglia->item(r, 3)->text();
            return t.join(QLatin1Char(' '));
        };
        QCOMPARE(include(), QStringLiteral("Yes Yes No"));
        QCOMPARE(totale->text(), QStringLiteral("80.000%"));
        // Tab into the grid: its current cell is an "Include" cell.
        f.findChild<QWidget*>(QStringLiteral("cmdGraph_4"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), griglia);
        QCOMPARE(griglia->currentColumn(), 3);
        griglia->setCurrentCell(0, 0);
        QCOMPARE(griglia->currentColumn(), 3);

        QTest::keyClick(griglia, Qt::Key_Down);
        QTest::keyClick(griglia, Qt::Key_Down);
        QCOMPARE(griglia->currentRow(), 2);
        QTest::keyClick(griglia, Qt::Key_Space);
        QCOMPARE(include(), QStringLiteral("Yes Yes Yes"));
        QCOMPARE(totale->text(), QStringLiteral("90.000%"));
        QVERIFY(Stato().ModiInclusi(3));
        QCOMPARE(griglia->currentRow(), 2);
        QCOMPARE(griglia->currentColumn(), 3);
        // Held down: the repeats tick nothing more.
        QTest::keyPress(griglia, Qt::Key_Space);
        QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(griglia, &ripetuto);
        QTest::keyRelease(griglia, Qt::Key_Space);
        QCOMPARE(include(), QStringLiteral("Yes Yes No"));
        QTest::keyClick(griglia, Qt::Key_Up);
        QTest::keyClick(griglia, Qt::Key_Up);
        QTest::keyClick(griglia, Qt::Key_Space);
        QCOMPARE(include(), QStringLiteral("No Yes No"));
        QCOMPARE(totale->text(), QStringLiteral("30.000%"));
        QVERIFY(!Stato().ModiInclusi(1));
        // The click ticks as before.
        QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {},
                          griglia->visualItemRect(griglia->item(0, 1)).center());
        QCOMPARE(include(), QStringLiteral("Yes Yes No"));
        QVERIFY(msg.Testi().isEmpty());
        f.reject();
    }

    // The program's other windows with a picture, a chart, a grid or a
    // box of many lines, on the solved portal: Tab goes round each, out of
    // its grid or box both ways, and stops on no picture or chart.
    void otherWindowsLetTabGoRound_data() {
        QTest::addColumn<QString>("finestra");
        for (const char* f : {"Information", "Envelope", "Chart", "Site search", "Property materials", "Peek node",
                              "Peek element forces", "Peek element diagrams", "Peek element stresses"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void otherWindowsLetTabGoRound() {
        QFETCH(QString, finestra);
        test::MessaggiRegistrati msg;
        QTemporaryDir cartella;
        test::DialoghiFinti dialoghi;
        MDIFormMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        test::AvviaFinestra(main);
        QVERIFY(test::ApriCopia(main, dialoghi, QStringLiteral(BRUMAK_DATA "/../examples/Portal.bmk"),
                                cartella.filePath(QStringLiteral("Portal.bmk"))));
        main.Voce(QStringLiteral("mnuSolveItem"), 0)->trigger();
        QCOMPARE(Stato().AnalisiFallita, 0);
        QWidget* w = nullptr;
        QString dentro; // a control Tab must go through
        if (finestra == QLatin1String("Information")) {
            w = new FrmInformation(&main);
            dentro = QStringLiteral("Command1_0");
        } else if (finestra == QLatin1String("Envelope")) {
            w = new FrmInviluppo(&main);
            dentro = QStringLiteral("cmdOK");
        } else if (finestra == QLatin1String("Chart")) {
            w = new FrmGraph(&main);
        } else if (finestra == QLatin1String("Site search")) {
            w = new FrmSpettroNTC(&main);
            dentro = QStringLiteral("cmdOK0");
        } else if (finestra == QLatin1String("Property materials")) {
            main.MenuBarra(QStringLiteral("mnuProperty"))->trigger();
            auto* d = qobject_cast<FrmProperty*>(FormStrumenti());
            QVERIFY(d);
            d->cmdMaterials->click();
            QCOMPARE(d->pagine->currentWidget(), d->FrameMaterials);
            w = d;
            dentro = QStringLiteral("cmdAggiungi");
        } else {
            main.Pulsante(QStringLiteral("ToolbarUp"), QStringLiteral("Peek"))->trigger();
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && t->inherits("brumak::FrmPeek")) w = t;
            auto* peek = qobject_cast<FrmPeek*>(w);
            QVERIFY(peek);
            if (finestra != QLatin1String("Peek node")) {
                peek->TabStripPeek->setCurrentWidget(peek->FrameBeam);
                const int quantita = finestra.endsWith(QLatin1String("forces"))     ? 0
                                     : finestra.endsWith(QLatin1String("diagrams")) ? 1
                                                                                    : 2;
                peek->OptionQuant[quantita]->click();
                if (quantita == 2) QVERIFY(peek->Picture2->isVisible());
            }
            dentro = QStringLiteral("qt_tabwidget_tabbar");
        }
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        Mostra(*w);
        QWidget* inizio = QApplication::focusWidget();
        QVERIFY2(inizio && w->isAncestorOf(inizio), qPrintable(Nome(inizio)));
        QStringList fermate;
        Giro(inizio, fermate);
        if (!dentro.isEmpty()) QVERIFY2(fermate.contains(dentro), qPrintable(fermate.join(QStringLiteral(" | "))));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanup() {
        if (QWidget* w = FormStrumenti()) w->close();
        QApplication::processEvents();
        ListaProperties().Clear();
        FrmCatalogoProfili::AllaApertura() = nullptr;
        UnitaDefault();
    }
};

QTEST_MAIN(OrdineTabTest)
#include "ordine_tab_qtest.moc"
