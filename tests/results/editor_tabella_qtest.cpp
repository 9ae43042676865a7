// The chart window as the editor of a solver input table, through the real
// modal window: the empty record, the count box growing and shrinking the
// grid, the read-back by the Graph button and by the close box, the count
// refused, and the spectrum title handed back as a copy.
#include "EtichetteAssi.h"
#include "MessaggiRegistrati.h"
#include "model/Modello.h"
#include "model/StatoModello.h"
#include "results/EditorTabella.h"
#include "results/FrmGraph.h"
#include "results/Griglia.h"
#include "results/StatoGrafico.h"
#include "results/VistaGrafico.h"

#include <QChart>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace brumak;
using namespace brumak::test;

namespace {

// Runs the editor with `passi` done on the open window, then returns what
// the editor handed back.
std::optional<QString> Modifica(int indice, QWidget* genitore, const std::function<void(FrmGraph&)>& passi) {
    // The steps are queued before the editor opens because the modal call does not return until
    // the window closes; they run from its event loop. They must therefore end by closing the
    // window.
    QTimer::singleShot(0, [passi] {
        FrmGraph* f = FrmGraph::Istanza();
        QVERIFY(f);
        QVERIFY(f->isModal());
        passi(*f);
    });
    return FrmGraph::GraficoSpettroDyn(indice, genitore);
}

void Forzante(int n) {
    auto& s = Stato();
    s.nPuntiForzante = n;
    // At least one row is kept even for n = 0, so the table never has an upper bound below its
    // lower one.
    s.Forzante.ReDim(1, std::max(n, 1), 1, 2);
    for (int i = 1; i <= n; ++i) {
        // The two columns differ in each row, so a swapped or shifted value shows up: row 3 is
        // (1.5, 3).
        s.Forzante(i, 1) = 0.5f * i;
        s.Forzante(i, 2) = static_cast<float>(i);
    }
    s.TitoliForzante = Vettore<QString>{QStringLiteral("Pulse"), QStringLiteral("t F")};
}

void Invio(QLineEdit* box, const QString& testo) {
    // setText() by itself emits neither returnPressed nor editingFinished, so the Return key is
    // what commits the value as a user would.
    box->setText(testo);
    QTest::keyClick(box, Qt::Key_Return);
}

int Punti(FrmGraph& f) {
    const auto serie = f.Vista()->Chart()->series();
    // An empty chart counts as 0 points; otherwise the first series must be a line series.
    if (serie.isEmpty()) return 0;
    return static_cast<int>(qobject_cast<QLineSeries*>(serie.first())->count());
}

} // namespace

// Qt Test runs init() before and cleanup() after each test slot. The model state is global, so
// both reset it and no slot depends on what an earlier one left.
class EditorTabellaTest : public QObject {
    Q_OBJECT
    MessaggiRegistrati* msg = nullptr;
    // It stands for the options window from which the editor is opened, and lets the tests check
    // that it is hidden and shown again.
    QDialog* opzioni = nullptr;

private slots:
    void init() {
        AzzeraCollezioniModello();
        Stato().Azzera();
        msg = new MessaggiRegistrati;
        opzioni = new QDialog;
        opzioni->show();
        auto& s = Stato();
        // The analysis type must match the table being edited: linear dynamic goes with index 5,
        // the load history, and spectral with index 4.
        s.TipoAnalisi = AnalisiDinamicaLineare;
        s.TipoInputDinamico = 1;
    }
    void cleanup() {
        delete opzioni;
        delete msg;
        Stato().Azzera();
    }

    void emptyRecordOpensAsThreeZeroRows() {
        Stato().nPuntiForzante = 0;
        const auto titolo = Modifica(5, opzioni, [this](FrmGraph& f) {
            // The record itself is enlarged as soon as the window opens, not when it closes.
            QCOMPARE(Stato().nPuntiForzante, 3);
            QCOMPARE(f.BoxConteggio()->text(), QStringLiteral("3"));
            QTableWidget* g = f.Griglia(0);
            // The grid has one heading row above the data, so its row count is the number of
            // points plus one throughout these tests.
            QCOMPARE(g->rowCount(), 4);
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 2; ++j) QCOMPARE(LeggeTestoCella(i, j, *g).trimmed(), QStringLiteral("0"));
            QCOMPARE(LeggeTestoCella(0, 1, *g), QStringLiteral("t (sec)"));
            QCOMPARE(LeggeTestoCella(0, 2, *g), QStringLiteral("Load Factor"));
            QCOMPARE(Punti(f), 3);
            // The options window is hidden while the record is edited.
            QVERIFY(!opzioni->isVisible());
            f.close();
        });
        QVERIFY(titolo.has_value());
        QCOMPARE(Stato().nPuntiForzante, 3);
        QCOMPARE(Stato().Forzante.UBound(1), 3);
        // The table mode lasts as long as the editor and must be off again for ordinary charts.
        QVERIFY(!StatoGraph().ModoTabella);
        QVERIFY(msg->registro.empty());
    }

    void countTenThenThree() {
        Forzante(5);
        Modifica(5, opzioni, [](FrmGraph& f) {
            f.CmdValoriClick();
            QVERIFY(f.FrameTabella()->isVisible());
            QVERIFY(f.Editor()->InModifica());
            QTableWidget* g = f.Griglia(0);
            QCOMPARE(g->currentRow(), 1);
            Invio(f.BoxConteggio(), QStringLiteral("10"));
            QCOMPARE(g->rowCount(), 11);
            for (int i = 6; i <= 10; ++i) QCOMPARE(LeggeTestoCella(i, 0, *g), QString::number(i));
            // After growing from 5 to 10 rows the cursor goes to the first new row, ready for
            // typing.
            QCOMPARE(g->currentRow(), 6);
            QCOMPARE(g->currentColumn(), 1);
            QVERIFY(f.Editor()->InModifica());
            Invio(f.BoxConteggio(), QStringLiteral("3"));
            QCOMPARE(g->rowCount(), 4);
            // The cursor was on row 6, which no longer exists with 3 rows, so it falls back to the
            // last one.
            QCOMPARE(g->currentRow(), 3);
            QCOMPARE(g->currentColumn(), 1);
            QVERIFY(f.Editor()->InModifica());
            // A value typed in the editor; the close box stores the grid.
            QLineEdit* casella = f.Editor()->Casella();
            // The cell already holds 1.5, the time of row 3; selecting it makes the typed text
            // replace it instead of joining it.
            casella->selectAll();
            QTest::keyClicks(casella, QStringLiteral("7.5"));
            QTest::keyClick(casella, Qt::Key_Return);
            f.close();
        });
        const auto& s = Stato();
        QCOMPARE(s.nPuntiForzante, 3);
        QCOMPARE(s.Forzante.UBound(1), 3);
        QCOMPARE(s.Forzante(3, 1), 7.5f);
        // Row 2 keeps its values through both resizes, so growing and shrinking touch the end of
        // the table alone.
        QCOMPARE(s.Forzante(2, 1), 1.0f);
        QCOMPARE(s.Forzante(2, 2), 2.0f);
        QVERIFY(msg->registro.empty());
    }

    void grownRowsReadAsZeroAndTitleKept() {
        Forzante(2);
        const auto titolo = Modifica(5, opzioni, [](FrmGraph& f) {
            f.CmdValoriClick();
            Invio(f.BoxConteggio(), QStringLiteral("4"));
            f.BoxTitolo()->setText(QStringLiteral("Blast"));
            f.CmdGraficoClick();
            // Graph stores the grid in the record at once, while the window is still open.
            QCOMPARE(Stato().nPuntiForzante, 4);
            QCOMPARE(Punti(f), 4);
            f.close();
        });
        const auto& s = Stato();
        QCOMPARE(titolo.value_or(QString()), QStringLiteral("Blast"));
        // The load history title is written back into the record as well as returned, unlike the
        // spectrum title tested further down.
        QCOMPARE(s.TitoliForzante(1), QStringLiteral("Blast"));
        QCOMPARE(s.Forzante(2, 2), 2.0f);
        // Row 4 was added and never filled in; its blank cells are stored as zeros.
        QCOMPARE(s.Forzante(4, 1), 0.0f);
        QCOMPARE(s.Forzante(4, 2), 0.0f);
    }

    void countTypedWithoutEnterReachesTheGridFirst() {
        Forzante(5);
        Modifica(5, opzioni, [](FrmGraph& f) {
            f.CmdValoriClick();
            // No Return key here: the count box says 4 while the grid still has 5 data rows, and
            // Graph must settle the difference before reading.
            f.BoxConteggio()->setText(QStringLiteral("4"));
            f.CmdGraficoClick();
            QCOMPARE(f.Griglia(0)->rowCount(), 5);
            f.close();
        });
        const auto& s = Stato();
        QCOMPARE(s.nPuntiForzante, 4);
        QCOMPARE(s.Forzante(4, 2), 4.0f);
        // No "Errore in LeggeGriglia": the grid was cut to the count before the reading.
        QVERIFY(msg->registro.empty());
    }

    void countThatIsNotAWholeNumberIsRefused() {
        Forzante(5);
        Modifica(5, opzioni, [this](FrmGraph& f) {
            f.CmdValoriClick();
            for (const char* t : {"abc", "0", "2.5", "-3"}) {
                // The log is emptied on each turn, so exactly one message is expected for each
                // refused text.
                msg->registro.clear();
                Invio(f.BoxConteggio(), QString::fromLatin1(t));
                // Five data rows and the heading: a refused count leaves the grid as it was.
                QCOMPARE(f.Griglia(0)->rowCount(), 6);
                QCOMPARE(msg->Testi(), QStringList{"The number of rows must be a whole number of at least 1."});
            }
            msg->registro.clear();
            f.close(); // the read-back is refused too: the table stays
            QCOMPARE(msg->Testi(), QStringList{"The number of rows must be a whole number of at least 1."});
        });
        const auto& s = Stato();
        // With the read-back refused, closing changes nothing in the record: the count, the last
        // row and the title are those set at the start.
        QCOMPARE(s.nPuntiForzante, 5);
        QCOMPARE(s.Forzante(5, 2), 5.0f);
        QCOMPARE(s.TitoliForzante(1), QStringLiteral("Pulse"));
    }

    // The chart of the table, redrawn twice by Graph inside the modal
    // window, draws one set of labels per axis.
    void tableChartDrawsOneSetOfLabelsAfterTwoUpdates() {
        auto& s = Stato();
        s.TipoAnalisi = AnalisiSpettrale;
        s.nSpettro = 3;
        s.TabellaSpettro.ReDim(1, 3, 1, 2);
        for (int i = 2; i <= 3; ++i) {
            s.TabellaSpettro(i, 1) = float(i - 1);
            s.TabellaSpettro(i, 2) = 0.25f * float(i);
        }
        Forzante(5);
        for (const int indice : {4, 5}) {
            s.TipoAnalisi = indice == 4 ? AnalisiSpettrale : AnalisiDinamicaLineare;
            int punti = 0;
            QString inPiu;
            // Read inside the modal window, where it is painted; checked
            // once it is closed.
            Modifica(indice, opzioni, [&](FrmGraph& f) {
                // Two different counts force two real redraws; labels left over from the first
                // would show up after the second.
                for (const char* righe : {"6", "7"}) {
                    f.CmdValoriClick();
                    Invio(f.BoxConteggio(), QString::fromLatin1(righe));
                    f.CmdGraficoClick();
                }
                punti = Punti(f);
                inPiu = EtichetteInPiu(f.Vista()->Vista());
                f.close();
            });
            // Seven is the last count entered, so the chart measured is the one from the second
            // redraw.
            QCOMPARE(punti, 7);
            QVERIFY2(inPiu.isEmpty(), qPrintable(QString::number(indice) + QStringLiteral(": ") + inPiu));
        }
    }

    void spectrumTitleGoesBackAsACopy() {
        auto& s = Stato();
        s.TipoAnalisi = AnalisiSpettrale;
        s.NormativaSpettro = 0;
        // The title in use for this setting is the third of the list, so the first two are left
        // empty.
        s.TitoliSpettro = Vettore<QString>{QString(), QString(), QStringLiteral("NTC SLV")};
        s.nSpettro = 2;
        s.TabellaSpettro.ReDim(1, 2, 1, 2);
        s.TabellaSpettro(2, 1) = 1;
        s.TabellaSpettro(2, 2) = 0.25f;
        const auto titolo = Modifica(4, opzioni, [](FrmGraph& f) {
            QCOMPARE(f.BoxTitolo()->text(), QStringLiteral("NTC SLV"));
            QCOMPARE(f.Vista()->Chart()->title(), QStringLiteral("NTC SLV"));
            f.BoxTitolo()->setText(QStringLiteral("Edited"));
            f.close();
        });
        QCOMPARE(titolo.value_or(QString()), QStringLiteral("Edited"));
        // The edited title goes to the caller alone; the stored one keeps its old text, while the
        // table values are still read back.
        QCOMPARE(s.TitoliSpettro(3), QStringLiteral("NTC SLV"));
        QCOMPARE(s.TabellaSpettro(2, 2), 0.25f);
        // The options window, hidden during editing, is visible again once the editor has closed.
        QVERIFY(opzioni->isVisible());
    }

    // The title box over the table's grid shows a title whole, and a title
    // longer than a line from its beginning.
    void titleBoxShowsTheTitle() {
        auto& s = Stato();
        s.TipoAnalisi = AnalisiSpettrale;
        s.nSpettro = 2;
        s.TabellaSpettro.ReDim(1, 2, 1, 2);
        s.TabellaSpettro(2, 1) = 1;
        s.TabellaSpettro(2, 2) = 0.25f;
        const QString lunghissimo = QStringLiteral("Horizontal-Spectrum-NTC - Comune Roma (RM) - SLV VR=50 Suolo=B "
                                                   "Topo=T1 h/H=0 with a note long enough to need scrolling");
        for (const QString& titolo : {QStringLiteral("Test spectrum"),
                                      QStringLiteral("Horizontal-Spectrum-NTC - Comune Roma (RM) - SLV VR=50"),
                                      lunghissimo}) {
            s.TitoliSpettro = Vettore<QString>{QString(), QString(), titolo};
            Modifica(4, opzioni, [titolo, lunghissimo](FrmGraph& f) {
                // Closed whatever the checks find.
                struct Chiusura {
                    // A failed QVERIFY returns from the lambda at once. Closing in the destructor
                    // covers that way out too; otherwise the modal window would stay open and the
                    // test would hang.
                    FrmGraph& f;
                    ~Chiusura() { f.close(); }
                } chiusura{f};
                f.CmdValoriClick();
                // Pending layout and show events are handled first, so that the visibility and
                // width read below are the final ones.
                QApplication::processEvents();
                QLineEdit* box = f.BoxTitolo();
                QVERIFY(box->isVisible());
                QCOMPARE(box->text(), titolo);
                // A cursor at position 0 keeps the start of a long title in view; setting a text
                // would otherwise leave it at the end.
                QCOMPARE(box->cursorPosition(), 0);
                // Frame and inner margins of a line box: 2 px each side at least.
                const int margini = 2 * (box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) + 2);
                // The longest title is not expected to fit, so for it the cursor position is what
                // counts.
                if (titolo != lunghissimo)
                    QVERIFY2(box->fontMetrics().horizontalAdvance(titolo) + margini <= box->width(),
                             qPrintable(titolo + QStringLiteral(" in ") + QString::number(box->width())));
            });
        }
    }
};

// The macro supplies main() with a QApplication and runs the slots. The .moc file is included
// after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(EditorTabellaTest)
#include "editor_tabella_qtest.moc"
