// The spectrum window and the site search through their controls: the OPCM
// table, the spectrum file, Close handing the table over, a municipality
// search filling the NTC panel, and the settings saved with the model.
#include "common/Cartelle.h"
#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "model/FileModello.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"
#include "results/StatoGrafico.h"
#include "spectra/FrmSpettro.h"
#include "spectra/FrmSpettroNTC.h"
#include "spectra/NTC.h"
#include "results/VistaGrafico.h"

#include "DialoghiFinti.h"
#include "EtichetteAssi.h"
#include "Fixtures.h"
#include "ColonneIntere.h"
#include "MessaggiRegistrati.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace brumak;
using test::DialoghiFinti;

// Drives the spectrum window and the site search as a user would, by typing, picking and clicking,
// and reads the outcome from the widgets and the global records. The inputs go into Stato() and
// SpettroNTC() before a FrmSpettro is built, because the window fills its boxes and table from
// them on construction. Results come back the same way: Close writes the table to Stato(), and the
// site search writes to SpettroNTC(). The search is reached through the static hook
// AperturaRicercaSito, which lets a test work the second window from inside the click that opens
// it.
class SpettroQTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot before each test function. The records and the hook outlive a test,
    // so a test that stops at a failed check would otherwise pass its settings, or a hook holding
    // dead references, to the next.
    void init() {
        Stato().Azzera();
        SpettroNTC().Azzera();
        CalcoliNTC() = ValoriNTC();
        StatoGraph().Verif = false;
        CartellaProgramma() = QStringLiteral(BRUMAK_BIN);
        FrmSpettro::AperturaRicercaSito = nullptr;
    }

    void opcmTableExportAndClose() {
        test::MessaggiRegistrati msg;
        Stato().NormativaSpettro = 1;
        Stato().ZonaSismica = 1;
        Stato().CategoriaSuolo = 1;
        Stato().FattoreStruttura = 1;
        Stato().SpettroVerticale = true; // left by an NTC 2008 spectrum
        FrmSpettro f;
        QCOMPARE(f.txtNpunti->text(), QStringLiteral("20"));
        // 20 steps of 0.2 s give 21 points from 0 to 4 s. TB = 0.15, TB/2 = 0.075 and (TB + TC)/2
        // = 0.275 fall between them and make 24; TC = 0.4 and TD = 2 are already on the step.
        QCOMPARE(f.Grid1->rowCount(), 24);
        QCOMPARE(f.Grid1->item(1, 0)->text().trimmed(), QStringLiteral("0.0750"));
        QCOMPARE(f.txtT[0]->text().trimmed(), QStringLiteral("1")); // no frequency held: 1 s
        // Past TC the plateau falls as TC/T: 0.35 * 2.5 * 0.4 / 1 = 0.350.
        QCOMPARE(f.txtSd->text().trimmed(), QStringLiteral("0.350"));

        QTemporaryDir dir;
        DialoghiFinti dialoghi;
        const QString salvato = dir.filePath(QStringLiteral("spettro.Srf"));
        // The answer must be queued before the click: an empty queue counts as a cancelled dialog.
        dialoghi.risposte.push_back(salvato);
        f.cmdFile->click();
        QFile file(salvato);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> righe = file.readAll().split('\n');
        // Title, column header, 24 points and the empty piece that split leaves after the last
        // line end. The file is read without text mode, so each line keeps its \r.
        QCOMPARE(righe.size(), 27);
        // The title says Horizontal although SpettroVerticale is still true: an OPCM spectrum must
        // not take up that flag.
        QCOMPARE(righe[0], QByteArray("Horizontal-Spectrum-OPCM-Zona=1-Suolo=1-q=1-SLU\r"));
        QCOMPARE(righe[1], QByteArray("Periodo       Sd\r"));
        QCOMPARE(righe[3], QByteArray("0.075         0.6125\r"));
        QCOMPARE(f.txtTitolo->text(), QStringLiteral("Horizontal-Spectrum-OPCM-Zona=1-Suolo=1-q=1-SLU"));

        f.cmdClose->click();
        QVERIFY(f.Consegnato());
        QCOMPARE(Stato().nSpettro, 24);
        QCOMPARE(Stato().TitoliSpettro(2), QStringLiteral("Period Sd"));
        // The handed-over table counts from 1, with the period in column 1 and Sd in column 2, so
        // its row 2 is row 1 of the grid. Halfway to TB, Sd = 0.35 * (1 + 0.5 * 1.5) = 0.6125.
        QCOMPARE(Stato().TabellaSpettro(2, 1), 0.075f);
        QCOMPARE(Stato().TabellaSpettro(2, 2), 0.6125f);
        QCOMPARE(Stato().TabellaSpettro(24, 1), 4.0f);
        QVERIFY(msg.registro.empty());
    }

    // The spectrum chart has numbers beside both axes, under either decimal separator.
    void spectrumChartShowsNumbersOnBothAxes() {
        for (const QString separatore : {QStringLiteral("."), QStringLiteral(",")}) {
            // The second mark is the opposite of the first, so the two never coincide.
            SeparatoriProvvisori sep(separatore.at(0), separatore == QStringLiteral(",") ? u'.' : u',');
            Stato().NormativaSpettro = 1;
            Stato().ZonaSismica = 1;
            Stato().CategoriaSuolo = 1;
            Stato().FattoreStruttura = 1;
            FrmSpettro f;
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            const test::EtichetteAssi e = test::LeggiEtichetteAssi(f.Graph1->Vista());
            QVERIFY2(e.x.size() >= 2, qPrintable(separatore + QStringLiteral(" X: ") + e.x.join(' ')));
            QVERIFY2(e.y.size() >= 2, qPrintable(separatore + QStringLiteral(" Y: ") + e.y.join(' ')));
            // The periods end at 4 s and need no thousands mark, so a point here would be a
            // decimal separator that ignored the setting.
            if (separatore == QStringLiteral(",")) QVERIFY(!e.x.join(' ').contains(u'.'));
        }
    }

    // Opened, then calculated twice, the chart of either standard draws one
    // set of labels per axis: those of an earlier drawing are not left there.
    void spectrumChartDrawsOneSetOfLabelsAfterTwoUpdates() {
        for (const int normativa : {0, 1}) {
            const QString nome = normativa == 0 ? QStringLiteral("NTC 2008") : QStringLiteral("OPCM 3274");
            test::MessaggiRegistrati msg;
            DatiSpettroNTC& d = SpettroNTC();
            d.PeriodoVR = 50;
            d.StatoLimite = 3;
            d.CategoriaSuoloNTC = 2;
            d.CategoriaTopografica = 1;
            // Equal values at all nine return periods make the interpolated ones 0.12, 2.6 and 0.3
            // whatever return period VR and the limit state lead to.
            for (int k = 1; k <= 9; ++k) {
                d.agSito(k) = 0.12f;
                d.FoSito(k) = 2.6f;
                d.TcStarSito(k) = 0.3f;
            }
            Stato().NormativaSpettro = normativa;
            Stato().ZonaSismica = 1;
            Stato().CategoriaSuolo = 1;
            Stato().FattoreStruttura = 1;
            FrmSpettro f;
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            f.cmdCalcola->click();
            f.cmdCalcola->click();
            // One horizontal and one vertical axis. A redraw that added its pair without removing
            // the old one would raise this count.
            QCOMPARE(f.Graph1->Chart()->axes().size(), 2);
            const QString inPiu = test::EtichetteInPiu(f.Graph1->Vista());
            QVERIFY2(inPiu.isEmpty(), qPrintable(nome + QStringLiteral(": ") + inPiu));
            const test::EtichetteAssi e = test::LeggiEtichetteAssi(f.Graph1->Vista());
            QVERIFY2(e.x.size() >= 2 && e.y.size() >= 2, qPrintable(nome));
        }
    }

    // Enter in a box or list of the window recomputes where the box does so
    // (the NTC boxes) and moves the focus to the next control; it never
    // presses a button, so the site search does not open.
    void enterRecomputesAndMovesToTheNextControl() {
        test::MessaggiRegistrati msg;
        DatiSpettroNTC& d = SpettroNTC();
        d.PeriodoVR = 50;
        d.StatoLimite = 3;
        d.CategoriaSuoloNTC = 2;
        d.CategoriaTopografica = 1;
        for (int k = 1; k <= 9; ++k) {
            d.agSito(k) = 0.12f;
            d.FoSito(k) = 2.6f;
            d.TcStarSito(k) = 0.3f;
        }
        Stato().NormativaSpettro = 0;
        Stato().FattoreStruttura = 1;
        int ricerche = 0;
        // Counts a search opened by mistake and closes it at once. The lambda refers to the local
        // counter, so the hook is cleared before the test ends.
        FrmSpettro::AperturaRicercaSito = [&ricerche](FrmSpettroNTC& r) {
            ++ricerche;
            r.reject();
        };
        FrmSpettro f;
        f.show();
        // Active, not merely exposed: QApplication::focusWidget() is null while no window of the
        // program has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        struct Caso {
            const char* nome;
            QWidget* controllo;
            const char* testo;  // typed before Enter, when a box
        };
        // The lists carry no text, and the null pointer is never read because typing is limited to
        // QLineEdit controls. All cases share one window, so earlier entries stay in force.
        const Caso casi[] = {
            {"V_R", f.txtNTC[0], "75"},
            {"h/H", f.txtNTC[3], "2"},
            {"q", f.TxtQ, "1.5"},
            {"points", f.txtNpunti, "30"},
            {"period", f.txtT[0], "0.5"},
            {"limit state", f.cmbStatoLimite, nullptr},
            {"standard", f.cmbNormativa, nullptr},
        };
        for (const Caso& c : casi) {
            QVERIFY2(c.controllo->isVisible(), c.nome);
            c.controllo->setFocus();
            QApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), c.controllo);
            if (auto* t = qobject_cast<QLineEdit*>(c.controllo)) {
                // Typing replaces the selection; without it "75" would be added to the 50 already
                // there.
                t->selectAll();
                QTest::keyClicks(t, QString::fromLatin1(c.testo));
            }
            QTest::keyClick(c.controllo, Qt::Key_Return);
            QApplication::processEvents();
            // Return in a Qt dialog can press a default button, which would show here as a counted
            // search or, on the next line, as a closed window.
            QVERIFY2(ricerche == 0, c.nome);
            QVERIFY2(f.isVisible(), c.nome);
            QVERIFY2(QApplication::focusWidget() != c.controllo, c.nome);
            QVERIFY2(f.isAncestorOf(QApplication::focusWidget()), c.nome);
        }
        // The NTC boxes recomputed: the spectrum read the new period of
        // reference, and a ratio h/H above 1 became 1.
        QCOMPARE(d.PeriodoVR, 75.0f);
        QCOMPARE(f.txtNTC[3]->text().trimmed(), QStringLiteral("1"));
        // Return on the list of standards leaves its choice as it was.
        QCOMPARE(Stato().NormativaSpettro, 0);
        FrmSpettro::AperturaRicercaSito = nullptr;
    }

    void periodBoxes() {
        Stato().NormativaSpettro = 1;
        Stato().FattoreStruttura = 1;
        FrmSpettro f;
        f.txtT[0]->setText(QStringLiteral("0"));
        // setText does not emit textEdited, which Qt keeps for the user's typing, so the signal is
        // sent by hand.
        emit f.txtT[0]->textEdited(f.txtT[0]->text());
        // Zero is raised to 0.0001 s, which keeps the frequency in the other box finite: 1 /
        // 0.0001 = 10000.
        QCOMPARE(f.Calcolo().T, 0.0001f);
        QCOMPARE(f.txtT[1]->text().remove(u',').trimmed(), QStringLiteral("10000"));
        f.txtT[1]->setText(QStringLiteral("2"));
        emit f.txtT[1]->textEdited(f.txtT[1]->text());
        QCOMPARE(f.Calcolo().T, 0.5f);
        QCOMPARE(f.txtT[0]->text().trimmed(), QStringLiteral("0.5"));
        // A negative period is not taken: the last good value, 0.5 s, stays.
        f.txtT[0]->setText(QStringLiteral("-1"));
        emit f.txtT[0]->textEdited(f.txtT[0]->text());
        QCOMPARE(f.Calcolo().T, 0.5f);
    }

    void badPointsAndZeroQAreTold() {
        test::MessaggiRegistrati msg;
        Stato().NormativaSpettro = 1;
        Stato().FattoreStruttura = 1;
        FrmSpettro f;
        const int righe = f.Grid1->rowCount();
        f.txtNpunti->setText(QStringLiteral("0"));
        f.cmdCalcola->click();
        QCOMPARE(msg.registro.size(), size_t(1));
        // With no valid number of points the old table is kept, rows and all.
        QCOMPARE(f.Grid1->rowCount(), righe);
        // A good number of points is put back so that the second calculation gets as far as q.
        f.txtNpunti->setText(QStringLiteral("20"));
        f.TxtQ->setText(QStringLiteral("0"));
        f.cmdCalcola->click();
        QVERIFY(msg.Contiene(QStringLiteral("q deve essere >= 1")));
        // Unlike the bad number of points, a zero q does rewrite the table, with every ordinate 0.
        for (int i = 0; i < f.Grid1->rowCount(); ++i) QCOMPARE(f.Grid1->item(i, 1)->text().trimmed(), QStringLiteral("0"));
    }

    void municipalitySearchFillsTheNtcPanelAndTravelsWithTheModel() {
        test::MessaggiRegistrati msg;
        DatiSpettroNTC& d = SpettroNTC();
        d.PeriodoVR = 50;
        d.StatoLimite = 3;
        d.CategoriaSuoloNTC = 2;
        d.CategoriaTopografica = 1;
        Stato().NormativaSpettro = 0;
        Stato().FattoreStruttura = 1;
        FrmSpettro f;
        // Runs inside the click on cmdNtcRicerca below, so the search is over when that click
        // returns.
        FrmSpettro::AperturaRicercaSito = [](FrmSpettroNTC& r) {
            r.show();
            r.optTipoRicerca[1]->click();
            // Region, province, municipality: the wider choice goes first, as a list that is not
            // editable ignores a text it does not hold yet.
            r.cmbComune[0]->setCurrentText(QStringLiteral("Lazio"));
            r.cmbComune[1]->setCurrentText(QStringLiteral("Roma"));
            r.cmbComune[2]->setCurrentText(QStringLiteral("Roma"));
            QCOMPARE(r.txtCoord[0]->text(), TestoSingolo(12.48366723f));
            // The grid of the nine return periods whole: TR, ag, Fo and Tc*.
            QApplication::processEvents();
            // Gathered before OK and checked after it, because a failed check returns from the
            // lambda and would leave the search unconfirmed.
            const QStringList tagliati = test::TestiTagliati(*r.GridNTC);
            r.findChild<QPushButton*>(QStringLiteral("cmdOK0"))->click();
            QVERIFY2(tagliati.isEmpty(), qPrintable(tagliati.join(" | ")));
        };
        f.cmdNtcRicerca->click();
        QCOMPARE(d.TipoRicercaSito, 1);
        QCOMPARE(d.NomeComune, QStringLiteral("Roma (RM)"));
        // VR = 50 at SLV gives TR = -50 / ln(0.9), about 475 years, the seventh grid period, so ag
        // and Fo are read there. For soil B, 1.40 - 0.40 * 2.626 * 0.120 = 1.274 is capped at
        // 1.200.
        QCOMPARE(f.txtNTC[5]->text(), QStringLiteral("0.120"));
        QCOMPARE(f.txtNTC[6]->text(), QStringLiteral("2.626"));
        QCOMPARE(f.txtNTC[1]->text(), QStringLiteral("1.200"));
        QCOMPARE(f.txtTitolo->text(), QStringLiteral("Horizontal-Spectrum-NTC - Comune Roma (RM) - SLV VR=50 Suolo=B Topo=T1 h/H=0"));
        {
            // Export File proposes the whole title, its "/" no folder.
            QTemporaryDir dir;
            // The dialog starts from the working folder, a global, so it is pointed at the
            // temporary one and put back afterwards.
            const QString lavoro = CartellaLavoro();
            CartellaLavoro() = dir.path();
            DialoghiFinti dialoghi;
            const QString salvato = dir.filePath(QStringLiteral("roma.Srf"));
            dialoghi.risposte.push_back(salvato);
            f.cmdFile->click();
            QCOMPARE(dialoghi.richieste.size(), size_t(1));
            QCOMPARE(dialoghi.ultima().nome,
                     QStringLiteral("Horizontal-Spectrum-NTC - Comune Roma (RM) - SLV VR=50 Suolo=B Topo=T1 h_H=0.Srf"));
            QCOMPARE(dialoghi.ultima().cartella, dir.path());
            CartellaLavoro() = lavoro;
            QVERIFY(QFile::exists(salvato));
        }
        // Plateau of Roma, soil B: 0.37890 g.
        f.txtT[0]->setText(QStringLiteral("0.3"));
        emit f.txtT[0]->textEdited(f.txtT[0]->text());
        QCOMPARE(f.txtSd->text().trimmed(), QStringLiteral("0.379"));
        f.cmdClose->click();

        // Saved with a model and read back.
        QVERIFY(ApriModello(test::Fixture(QStringLiteral("modelfile/modello_v3.2.bmk"))));
        // The opened fixture brings its own site into the record, so Roma is written again before
        // saving.
        d.TipoRicercaSito = 1;
        d.NomeComune = QStringLiteral("Roma (RM)");
        d.agSito(7) = 0.12022f;
        QTemporaryDir dir;
        const QString percorso = dir.filePath(QStringLiteral("m.bmk"));
        QVERIFY(SalvaModello(percorso));
        // Clearing the record first proves that the values compared below come from the file.
        d.Azzera();
        QVERIFY(ApriModello(percorso));
        QCOMPARE(SpettroNTC().NomeComune, QStringLiteral("Roma (RM)"));
        QCOMPARE(SpettroNTC().agSito(7), 0.12022f);
    }

    void lettersAsCoordinatesSearchNothing() {
        test::MessaggiRegistrati msg;
        FrmSpettroNTC r;
        r.show();
        r.optTipoRicerca[0]->click();
        // A marker value, set after the click so that nothing the click does can replace it. A
        // search that went ahead would overwrite it.
        SpettroNTC().agSito(7) = 0.3f;
        r.txtCoord[0]->setText(QStringLiteral("abc"));
        r.txtCoord[1]->setText(QStringLiteral("42"));
        r.CercaSitoDaCoordinate();
        QCOMPARE(SpettroNTC().agSito(7), 0.3f);
        // The letters are passed over silently, even though the other coordinate is a valid
        // number.
        QVERIFY(msg.registro.empty());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(SpettroQTest)
#include "spettro_qtest.moc"
