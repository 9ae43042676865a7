// The factor dialog (envelope and combination) and the load combinations
// table as the user works them: typing, Enter through the grid, the buttons,
// letters and empty cells, Cancel.
#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"
#include "results/FrmIncrements.h"
#include "results/FrmInviluppo.h"
#include "results/Griglia.h"

#include "MessaggiRegistrati.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace brumak;

namespace {

// Names the load cases from slot 1 on and puts "None" in slot 0, so a case's number is its index.
// The number of result sets is left alone: a test that makes an envelope sets nSoluzioni itself.
void Casi(const QStringList& nomi) {
    auto& s = Stato();
    s.nLoadCases = nomi.size();
    s.NomiLoadCases.ReDim(0, nomi.size());
    s.NomiLoadCases(0) = QStringLiteral("None");
    for (int i = 1; i <= nomi.size(); ++i) s.NomiLoadCases(i) = nomi.at(i - 1);
}

// Types a text into the cell (r, c) and presses Enter.
void Digita(QTableWidget* g, EditorGriglia* e, int r, int c, const QString& testo) {
    // Choosing the cell first and then giving the grid the focus puts the typing where a user's
    // would go.
    g->setCurrentCell(r, c);
    g->setFocus();
    for (QChar ch : testo) {
        // The target is chosen again for each character: the first may go to the grid, which opens
        // the editor on it, and the rest must then go to the editor's box.
        QWidget* bersaglio = e->InModifica() ? static_cast<QWidget*>(e->Casella()) : g;
        QTest::keyClick(bersaglio, ch.toLatin1());
    }
    // Return goes to the box, so the text must have at least one character to open the editor. A
    // cell is emptied with ScriveCella instead.
    QTest::keyClick(e->Casella(), Qt::Key_Return);
}

QString Cella(QTableWidget* g, int r, int c) { return LeggeTestoCella(r, c, *g); }

} // namespace

// Drives the two dialogs with real key presses and clicks, then compares the grid's texts, the
// focus and the tables kept in Stato(). Each test fills Stato() before it builds the dialog,
// because the grid is filled from it on construction. What is typed stays in the grid until the
// button that stores it is clicked.
class FattoriTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test. Stato() and the separators are shared by the whole
    // program, so without it one test's tables would show up in the next.
    void init() {
        Stato().Azzera();
        Separatori().Reset();
    }

    void envelopeGridAndEnterThroughIt() {
        Casi({"Dead", "Live", "Wind"});
        // The stored table has one row for each result set, so this count gives the three rows
        // expected below.
        Stato().nSoluzioni = 3;
        test::MessaggiRegistrati msg;
        FrmInviluppo f;
        f.show();
        // The focus checks below hold only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Load Envelope"));
        QTableWidget* g = f.Griglia();
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(g->columnCount(), 3);
        QCOMPARE(Cella(g, 0, 0), QStringLiteral("Load Cases"));
        QCOMPARE(Cella(g, 0, 1), QStringLiteral("Min"));
        QCOMPARE(Cella(g, 0, 2), QStringLiteral("Max"));
        QCOMPARE(Cella(g, 2, 0), QStringLiteral("2: Live"));
        QCOMPARE(Cella(g, 3, 2), QStringLiteral("0"));
        QCOMPARE(f.BottoneCrea()->text(), QStringLiteral("&Make Envelope"));

        // Enter from the last Min row goes to the first Max row ...
        Digita(g, f.Editor(), 3, 1, QStringLiteral("1"));
        // Enter goes down a column before it changes column: row 3 is the last load case under the
        // header row, so the next cell is (1, 2).
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->currentColumn(), 2);
        QVERIFY(f.Editor()->InModifica());
        // ... and from the last Max row to "Make Envelope".
        Digita(g, f.Editor(), 3, 2, QStringLiteral("1.5"));
        QVERIFY(f.BottoneCrea()->hasFocus());
        // letters are a number of their own: 0
        Digita(g, f.Editor(), 2, 1, QStringLiteral("abc"));
        QCOMPARE(Cella(g, 2, 1), QStringLiteral("0"));
        Digita(g, f.Editor(), 1, 2, QStringLiteral("2"));
        // Written straight into the grid, past the editor, so the cell is still empty when the
        // factors are read.
        ScriveCella(QString(), 2, 2, *g); // an emptied cell

        f.BottoneCrea()->click();
        QCOMPARE(f.EsitoDialogo(), FrmInviluppo::Esito::Creato);
        QVERIFY(!f.isVisible());
        const auto& s = Stato();
        QCOMPARE(s.nInviluppo, 3);
        // Row 1: Min never typed, Max 2. Row 2: "abc" became 0 and the emptied cell reads as 0.
        // Row 3: the 1 and 1.5 typed first.
        const double attesi[3][2] = {{0, 2}, {0, 0}, {1, 1.5}};
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c) QCOMPARE(s.FattoriInviluppo(r, c), attesi[r - 1][c - 1]);
        // The envelope is selected as the entry after the three load cases, 3 + 1.
        QCOMPARE(s.iLoadCase, 4);
        QVERIFY(msg.Testi().isEmpty());
    }

    void cancelAfterEditsChangesNothing() {
        Casi({"Dead", "Live"});
        auto& s = Stato();
        s.nSoluzioni = 2;
        s.nInviluppo = 2;
        s.FattoriInviluppo = Matrice<double>{{1, 1.35}, {0, 1.5}};
        FrmInviluppo f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(Cella(f.Griglia(), 1, 2), QStringLiteral("1.35"));
        Digita(f.Griglia(), f.Editor(), 1, 1, QStringLiteral("7"));
        f.BottoneAnnulla()->click();
        QCOMPARE(f.EsitoDialogo(), FrmInviluppo::Esito::Annullato);
        // The 7 was entered in the grid only, so both the count and the factors are still the
        // stored ones.
        QCOMPARE(s.nInviluppo, 2);
        QVERIFY((s.FattoriInviluppo == Matrice<double>{{1, 1.35}, {0, 1.5}}));
    }

    void deleteAsksFirst() {
        Casi({"Dead", "Live"});
        auto& s = Stato();
        s.nSoluzioni = 2;
        s.nInviluppo = 2;
        s.FattoriInviluppo = Matrice<double>{{1, 1}, {1, 1}};
        test::MessaggiRegistrati msg;
        FrmInviluppo f;
        f.show();
        // The answer is set before the click, since the question is asked while the click is being
        // handled. Cancel must leave both the dialog and the table as they were.
        msg.Rispondi(vbCancel);
        f.BottoneElimina()->click();
        QCOMPARE(msg.Conta(QStringLiteral("Are you shure?")), 1);
        QCOMPARE(msg.registro.back().stile, int(vbOKCancel));
        QVERIFY(f.isVisible());
        QCOMPARE(s.nInviluppo, 2);
        msg.Rispondi(vbOK);
        f.BottoneElimina()->click();
        QCOMPARE(f.EsitoDialogo(), FrmInviluppo::Esito::Eliminato);
        QVERIFY(!f.isVisible());
        QCOMPARE(s.nInviluppo, 0);
    }

    void combinationTitleAndHeader() {
        Casi({"Dead"});
        auto& s = Stato();
        // One static set and one included mode, with SRSS off, make the two result sets. Grid row
        // 2 is therefore the mode, labelled with its 2 Hz.
        s.TipoAnalisi = AnalisiCombinazioneSpettraleStatica;
        s.nRisultatiStatici = 1;
        s.nModi = 1;
        s.Autovalori = Vettore<double>{2};
        s.ModiInclusi = Vettore<Booleano>{true};
        s.CombinaSRSS = 0;
        s.nSoluzioni = 2;
        FrmInviluppo f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Combine Spectral+Static"));
        QCOMPARE(Cella(f.Griglia(), 0, 0), QStringLiteral("Load Cases & Spectral"));
        QCOMPARE(Cella(f.Griglia(), 2, 0), QStringLiteral("2: Spectral-Mode 1 [2.0000E+00 Hz]"));
    }

    // ---- load combinations

    void combinationsTableAddAndOK() {
        Casi({"Dead", "Live"});
        auto& s = Stato();
        s.nCombinazioni = 2;
        // One row for each load case and one column for each combination: Dead has 1.3 and 1, Live
        // has 1.5 and 0.
        s.FattoriCombinazioni = Matrice<double>{{1.3, 1}, {1.5, 0}};
        test::MessaggiRegistrati msg;
        FrmIncrements f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Load Combinations"));
        QTableWidget* g = f.Griglia();
        // Header, a blank row 1, then the load cases from row 2: load case i is in grid row i + 1.
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(g->columnCount(), 3);
        QCOMPARE(Cella(g, 0, 0), QStringLiteral("Load cases"));
        QCOMPARE(Cella(g, 0, 1), QStringLiteral("1"));
        QCOMPARE(Cella(g, 0, 2), QStringLiteral("2"));
        QCOMPARE(Cella(g, 3, 0), QStringLiteral("Live"));
        QCOMPARE(Cella(g, 2, 1), QStringLiteral("1.3"));
        QCOMPARE(Cella(g, 1, 1), QString());
        // the editor opens on the first factor
        QVERIFY(f.Editor()->InModifica());
        QCOMPARE(g->currentRow(), 2);
        QCOMPARE(g->currentColumn(), 1);
        // Closes the editor that opened with the dialog, so the clicks below start with no edit
        // pending.
        QTest::keyClick(f.Editor()->Casella(), Qt::Key_Escape);

        f.Bottone("cmdInsert")->click();
        f.Bottone("cmdDelete")->click();
        QCOMPARE(msg.Conta(QStringLiteral("da implementare")), 2);
        QCOMPARE(g->columnCount(), 3);

        f.Bottone("cmdAdd")->click();
        QCOMPARE(g->columnCount(), 4);
        QCOMPARE(Cella(g, 0, 3), QStringLiteral("3"));
        // An added combination starts with empty cells, not zeros. Dead's is left so and is stored
        // as 0.
        QCOMPARE(Cella(g, 2, 3), QString());
        Digita(g, f.Editor(), 1, 1, QStringLiteral("9"));  // row 1 is not read
        Digita(g, f.Editor(), 3, 2, QStringLiteral("x")); // letters: 0
        // Enter from the last cell goes to "Add"
        Digita(g, f.Editor(), 3, 3, QStringLiteral("2"));
        QVERIFY(f.Bottone("cmdAdd")->hasFocus());
        f.Bottone("cmdOK")->click();
        QCOMPARE(s.nCombinazioni, 3);
        // The 9 typed in row 1 appears nowhere, "x" replaced Live's 0 with 0, and the third column
        // holds Dead's empty cell as 0 and Live's 2.
        QVERIFY((s.FattoriCombinazioni == Matrice<double>{{1.3, 1, 0}, {1.5, 0, 2}}));
    }

    void combinationsAfterALoadCaseWasAdded() {
        Casi({"Dead", "Live", "Snow"});
        auto& s = Stato();
        s.nCombinazioni = 1;
        s.FattoriCombinazioni = Matrice<double>{{1.3}, {1.5}}; // stored with two load cases
        FrmIncrements f;
        f.show();
        QCOMPARE(Cella(f.Griglia(), 4, 0), QStringLiteral("Snow"));
        // A load case without a stored row shows an empty cell. OK then stores 0 for it, and the
        // table grows from two rows to three.
        QCOMPARE(Cella(f.Griglia(), 4, 1), QString());
        f.Bottone("cmdOK")->click();
        QVERIFY((s.FattoriCombinazioni == Matrice<double>{{1.3}, {1.5}, {0}}));
    }

    void combinationsCancelAndNone() {
        Casi({"Dead"});
        auto& s = Stato();
        {
            // This dialog is destroyed before the second one is built. The column it added is lost
            // on Cancel, so the second also starts without combinations.
            FrmIncrements f;
            f.show();
            QVERIFY(!f.Editor()->InModifica()); // no combination: nothing to edit
            f.Bottone("cmdAdd")->click();
            f.Bottone("cmdCancel")->click();
            QCOMPARE(s.nCombinazioni, 0);
        }
        FrmIncrements f;
        f.Bottone("cmdOK")->click();
        QCOMPARE(s.nCombinazioni, 0);
        // With no combination to store, OK leaves the table unallocated rather than making one
        // without columns.
        QVERIFY(!s.FattoriCombinazioni.Allocato());
    }
};

// Supplies main() with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(FattoriTest)
#include "fattori_qtest.moc"
