// Grid helpers, the shared in-cell editor and the dialogs' keys.
#include "common/NumeriRegionali.h"
#include "results/Griglia.h"
#include "results/TastiDialogo.h"

#include "MessaggiRegistrati.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace brumak;

namespace {
// A window with a box, a 3 x 3 grid (captions included: 2 x 2 data cells)
// and a button after it.
struct Finestra {
    // The layout built on w makes it the parent of the box, the grid and the button, so they are
    // deleted with it and the raw pointers below own nothing.
    QWidget w;
    QLineEdit* prima;
    QTableWidget* g;
    QPushButton* dopo;
    EditorGriglia* editor;
    // perRiga chooses where Enter goes next: false moves down the column, true along the row. dopo
    // is handed to the editor as the control that takes the focus after the last cell. The window
    // is shown here but may not be active yet, so a test waits for that before it sets the focus.
    explicit Finestra(bool perRiga = false) {
        auto* l = new QVBoxLayout(&w);
        prima = new QLineEdit;
        g = new QTableWidget(3, 3);
        dopo = new QPushButton(QStringLiteral("OK"));
        l->addWidget(prima);
        l->addWidget(g);
        l->addWidget(dopo);
        editor = new EditorGriglia(g, true, dopo, perRiga);
        w.show();
        w.activateWindow();
    }
    // A cell that was never written reads as an empty string.
    QString cella(int r, int c) const { return LeggeTestoCella(r, c, *g); }
    // The target is chosen again for every character, because the first key typed on the grid
    // opens the box. With "52" the "5" goes to the grid and the "2" to the box; sending both to
    // the grid would bypass the open editor. toLatin1 limits the text to Latin-1 characters.
    void digita(const QString& testo) {
        for (QChar ch : testo) {
            QWidget* bersaglio = editor->InModifica() ? static_cast<QWidget*>(editor->Casella()) : g;
            QTest::keyClick(bersaglio, ch.toLatin1());
        }
    }
    // Sends the key to the box, not to the grid, so a cell must already be in edit, through
    // digita, an earlier Enter or IniziaModificaCella.
    void tasto(Qt::Key k) { QTest::keyClick(editor->Casella(), k); }
};
} // namespace

// Qt Test runs the private slots as tests, with init before each of them. Every test builds its
// own widgets, so the number separators are the state they share.
class GrigliaTest : public QObject {
    Q_OBJECT
private slots:
    // The separators are global: without the reset, a test that sets the decimal comma could
    // change the texts expected by the next one, such as "1.5" in cellHelpers.
    void init() { Separatori().Reset(); }

    // Enter in (1, 1) has to do three things: write "52", move to (2, 1) and open the box there
    // with that cell's text.
    void enterStartsTheNextCellWithoutThePreviousKey() {
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        ScriveCella(QStringLiteral("7"), 2, 1, *f.g);
        f.g->setCurrentCell(1, 1);
        f.g->setFocus();
        f.digita(QStringLiteral("52"));
        QCOMPARE(f.editor->Casella()->text(), QStringLiteral("52"));
        f.tasto(Qt::Key_Return);
        QCOMPARE(f.cella(1, 1), QStringLiteral("52"));
        // The box over the next cell holds that cell's own text, selected, not "5".
        QVERIFY(f.editor->InModifica());
        QCOMPARE(f.g->currentRow(), 2);
        QCOMPARE(f.editor->Casella()->text(), QStringLiteral("7"));
        QCOMPARE(f.editor->Casella()->selectedText(), QStringLiteral("7"));
        // Leaving it untouched writes nothing into it.
        f.dopo->setFocus();
        QVERIFY(!f.editor->InModifica());
        QCOMPARE(f.cella(2, 1), QStringLiteral("7"));
    }

    void enterOnAnEmptyNextCellLeavesItEmpty() {
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        f.g->setCurrentCell(1, 1);
        f.g->setFocus();
        f.digita(QStringLiteral("5"));
        f.tasto(Qt::Key_Return);
        QCOMPARE(f.editor->Casella()->text(), QString());
        // Closes the edit that Enter opened on (2, 1). The "5" was written before the move, so
        // dropping this second edit does not touch it.
        f.tasto(Qt::Key_Escape);
        QCOMPARE(f.cella(1, 1), QStringLiteral("5"));
        QCOMPARE(f.cella(2, 1), QString());
    }

    void typingOnTheNextCellReplacesItsText() {
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        ScriveCella(QStringLiteral("7"), 2, 1, *f.g);
        f.g->setCurrentCell(1, 1);
        f.g->setFocus();
        f.digita(QStringLiteral("1"));
        f.tasto(Qt::Key_Return);
        // The box is already open over (2, 1) with its "7" selected, so digita sends the "3"
        // straight to it and the result is "3", not "73".
        f.digita(QStringLiteral("3"));
        f.tasto(Qt::Key_Return);
        QCOMPARE(f.cella(1, 1), QStringLiteral("1"));
        QCOMPARE(f.cella(2, 1), QStringLiteral("3"));
        // Down the column, then the top of the next one.
        QCOMPARE(f.g->currentRow(), 1);
        QCOMPARE(f.g->currentColumn(), 2);
    }

    void enterOnTheLastCellGoesToTheNextControl() {
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        // Row 2, column 2 is the last data cell in either direction, so Enter has no cell left to
        // go to.
        f.g->setCurrentCell(2, 2);
        f.g->setFocus();
        f.digita(QStringLiteral("9"));
        f.tasto(Qt::Key_Return);
        QCOMPARE(f.cella(2, 2), QStringLiteral("9"));
        QVERIFY(!f.editor->InModifica());
        QVERIFY(f.dopo->hasFocus());
    }

    // Tab and Shift+Tab leave the grid for the controls around it, from the
    // grid and from the cell being edited (its edit written), with Ctrl too.
    void tabLeavesTheGrid_data() {
        // The column names must match the names read by QFETCH in the test below.
        QTest::addColumn<bool>("modifica");
        QTest::addColumn<bool>("avanti");
        QTest::addColumn<bool>("ctrl");
        // Two values for each of three flags give eight rows. Each is named after its case, such
        // as "editing, Ctrl+Shift+Tab", so a failure tells which one broke.
        for (bool modifica : {false, true})
            for (bool avanti : {true, false})
                for (bool ctrl : {false, true})
                    QTest::addRow("%s, %s%s", modifica ? "editing" : "on the grid", ctrl ? "Ctrl+" : "",
                                  avanti ? "Tab" : "Shift+Tab")
                        << modifica << avanti << ctrl;
    }
    void tabLeavesTheGrid() {
        QFETCH(bool, modifica);
        QFETCH(bool, avanti);
        QFETCH(bool, ctrl);
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        f.g->setCurrentCell(1, 2);
        f.g->setFocus();
        // Typing opens the box, so the key under test then starts from the box instead of the
        // grid.
        if (modifica) f.digita(QStringLiteral("8"));
        QWidget* da = modifica ? static_cast<QWidget*>(f.editor->Casella()) : f.g;
        // keyClick delivers to the widget it is given, focused or not, so the starting point is
        // checked first.
        QCOMPARE(QApplication::focusWidget(), da);
        Qt::KeyboardModifiers m = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab, so the
        // backward case has to be sent in that form.
        if (avanti) QTest::keyClick(da, Qt::Key_Tab, m);
        else QTest::keyClick(da, Qt::Key_Backtab, m | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), avanti ? static_cast<QWidget*>(f.dopo) : f.prima);
        QVERIFY(!f.editor->InModifica());
        // Leaving from an edit writes the "8"; leaving from the grid itself writes nothing. In
        // both cases the current cell stays where it was.
        QCOMPARE(f.cella(1, 2), modifica ? QStringLiteral("8") : QString());
        QCOMPARE(f.g->currentRow(), 1);
        QCOMPARE(f.g->currentColumn(), 2);
    }

    // On a tab page Ctrl+Tab turns the page, as it does from any control
    // there; Tab still leaves the grid.
    void ctrlTabOnATabPageTurnsThePage() {
        QTabWidget schede;
        auto* pagina = new QWidget;
        auto* l = new QVBoxLayout(pagina);
        auto* g = new QTableWidget(3, 3);
        auto* dopo = new QLineEdit;
        l->addWidget(g);
        l->addWidget(dopo);
        // There is no EditorGriglia here: what PreparaGriglia sets up must be enough for Tab to
        // leave the grid.
        PreparaGriglia(*g);
        schede.addTab(pagina, QStringLiteral("One"));
        schede.addTab(new QLineEdit, QStringLiteral("Two"));
        schede.show();
        QVERIFY(QTest::qWaitForWindowActive(&schede));
        g->setFocus();
        g->setCurrentCell(1, 1);
        QTest::keyClick(g, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dopo);
        // The Tab above moved the focus to dopo; Ctrl+Tab has to be tried from the grid.
        g->setFocus();
        // QTabWidget turns the page on a Ctrl+Tab that its child leaves unhandled, so the grid
        // must let this key through while it acts on the plain Tab.
        QTest::keyClick(g, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(schede.currentIndex(), 1);
    }

    // Space on a cell runs the grid's action on the current cell once,
    // however long it is held; Space with a modifier, or with no current
    // cell, runs nothing.
    void spaceRunsTheCellsAction() {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* g = new QTableWidget(3, 4);
        l->addWidget(g);
        TabEsceDallaGriglia(*g);
        QStringList fatte;
        // Each run adds "row,column" to the list, which therefore shows both how often the action
        // ran and on which cell.
        SpazioSullaCella(*g, [&](int r, int c) { fatte << QStringLiteral("%1,%2").arg(r).arg(c); });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        g->setFocus();
        // Clearing comes after setFocus, because an item view that receives the focus without a
        // current cell can make one current by itself.
        g->setCurrentIndex(QModelIndex());
        QTest::keyClick(g, Qt::Key_Space);
        QVERIFY(fatte.isEmpty());
        g->setCurrentCell(2, 3);
        QTest::keyClick(g, Qt::Key_Space, Qt::ShiftModifier);
        QTest::keyClick(g, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(fatte.isEmpty());
        QTest::keyPress(g, Qt::Key_Space);
        // The last argument marks the event as an auto-repeat, which is what a held key sends
        // between press and release. It must add no second "2,3" to the list.
        QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(g, &ripetuto);
        QTest::keyRelease(g, Qt::Key_Space);
        QCOMPARE(fatte, QStringList{QStringLiteral("2,3")});
        QCOMPARE(g->currentRow(), 2);
    }

    void byRowGoesAlongTheRow() {
        // With perRiga set, Enter goes from (1, 1) to (1, 2), then wraps to (2, 1): column 0 holds
        // the captions and is skipped.
        Finestra f(true);
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        f.g->setCurrentCell(1, 1);
        f.g->setFocus();
        f.digita(QStringLiteral("4"));
        f.tasto(Qt::Key_Return);
        QCOMPARE(f.g->currentRow(), 1);
        QCOMPARE(f.g->currentColumn(), 2);
        f.tasto(Qt::Key_Return);
        QCOMPARE(f.g->currentRow(), 2);
        QCOMPARE(f.g->currentColumn(), 1);
    }

    void escapeDropsAndDownWrites() {
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        ScriveCella(QStringLiteral("1"), 1, 1, *f.g);
        f.g->setCurrentCell(1, 1);
        f.g->setFocus();
        f.digita(QStringLiteral("8"));
        f.tasto(Qt::Key_Escape);
        QCOMPARE(f.cella(1, 1), QStringLiteral("1"));
        QVERIFY(!f.editor->InModifica());
        QVERIFY(f.g->hasFocus());

        // Escape gave the focus back to the grid, so this key opens a new edit on the same cell.
        f.digita(QStringLiteral("6"));
        // Unlike Enter, Down writes the text and moves to the row below without opening the box
        // there.
        f.tasto(Qt::Key_Down);
        QCOMPARE(f.cella(1, 1), QStringLiteral("6"));
        QCOMPARE(f.g->currentRow(), 2);
        QVERIFY(!f.editor->InModifica());
    }

    void aClickTakesTheCellsOwnTextEvenWhenItIsNotANumber() {
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        ScriveCella(QStringLiteral("12"), 1, 1, *f.g);
        ScriveCella(QStringLiteral("S235"), 2, 1, *f.g);
        f.g->setCurrentCell(1, 1);
        // Started with 0 instead of a typed character, the edit shows the cell's own text. "S235"
        // below must come through the same way, not be turned into a number.
        f.editor->IniziaModificaCella(0);
        QCOMPARE(f.editor->Casella()->text(), QStringLiteral("12"));
        f.tasto(Qt::Key_Escape);
        f.g->setCurrentCell(2, 1);
        f.editor->IniziaModificaCella(0);
        QCOMPARE(f.editor->Casella()->text(), QStringLiteral("S235"));
        f.tasto(Qt::Key_Escape);
        QCOMPARE(f.cella(2, 1), QStringLiteral("S235"));
    }

    void writtenNumbersTakeTheStandardForm() {
        // The first argument is the decimal separator and the second the thousands one. The typed
        // "12345,5" is regrouped when Enter writes it, giving "12.345,5".
        SeparatoriProvvisori sep(u',', u'.');
        Finestra f;
        QVERIFY(QTest::qWaitForWindowActive(&f.w));
        f.g->setCurrentCell(1, 1);
        f.g->setFocus();
        f.digita(QStringLiteral("12345,5"));
        f.tasto(Qt::Key_Return);
        QCOMPARE(f.cella(1, 1), QStringLiteral("12.345,5"));
    }

    void cellHelpers() {
        QTableWidget g(10, 5);
        PreparaGriglia(g);
        // Cells are numbered along the rows from 0, with the captions counted: 2 * 5 columns + 3 =
        // 13.
        QCOMPARE(IndiceCella(2, 3, g), 13);

        Matrice<double> m(2, 2);
        m(1, 1) = 1.5; m(1, 2) = 2; m(2, 1) = -3; m(2, 2) = 4;
        QTableWidget h(3, 3);
        // The matrix counts from 1, so element (i, j) lands in cell (i, j) and the caption row and
        // column stay free.
        RiempieGriglia(h, m);
        QCOMPARE(LeggeTestoCella(1, 1, h), QStringLiteral("1.5"));
        Matrice<double> letta;
        // letta starts without a size and takes it from the data cells of the grid, 2 x 2 here.
        LeggeGriglia(h, letta, 1, 1, true);
        QCOMPARE(letta(2, 1), -3.0);
        QCOMPARE(letta.UBound(1), 2);

        ScriveCella(QStringLiteral("a"), 0, 1, h);
        ScriveCella(QStringLiteral("b"), 0, 2, h);
        // The whole columns change places, caption row included: "a", 1.5, -3 and "b", 2, 4 swap.
        ScambiaColonne(h, 1, 2);
        QCOMPARE(LeggeTestoCella(0, 1, h), QStringLiteral("b"));
        QCOMPARE(LeggeTestoCella(1, 2, h), QStringLiteral("1.5"));
        QCOMPARE(LeggeTestoCella(2, 1, h), QStringLiteral("4"));

        // Only the caption row: the matrix is left alone.
        QTableWidget vuota(1, 3);
        Matrice<double> intatta(1, 1);
        intatta(1, 1) = 42;
        LeggeGriglia(vuota, intatta, 1, 1, true);
        QCOMPARE(intatta(1, 1), 42.0);
        // h has rows 0 to 2, so row 3 is the first one outside and must raise the exception.
        QVERIFY_THROWS_EXCEPTION(IndiceFuoriLimiti, ScriveCella(1.0, 3, 0, h));
    }

    void sizedColumnsFillTheWidth() {
        QTableWidget g;
        PreparaGriglia(g);
        // A frame would take some of the 300 pixels away from the columns and upset the widths
        // checked below.
        g.setFrameShape(QFrame::NoFrame);
        g.resize(300, 200);
        // Data columns come first here, then data rows, the reverse of the QTableWidget
        // constructor. One caption row and one caption column are added, hence 5 and 3.
        DimensionaGriglia(g, 2, 4);
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(g.columnCount(), 3);
        // 300 / (2 * 2 + 1) = 60: the caption column 60, data columns 120.
        QCOMPARE(g.columnWidth(0), 60);
        QCOMPARE(g.columnWidth(1), 120);
        QCOMPARE(g.columnWidth(2), 120);
    }

    void keypadDecimalTypesTheRegionalSeparator() {
        SeparatoriProvvisori sep(u',', u'.');
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* casella = new QLineEdit;
        l->addWidget(casella);
        new TastiDialogo(&w, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        casella->setFocus();
        QTest::keyClick(casella, '1');
        // The keypad point must arrive as the decimal comma; taken literally it would be the
        // thousands separator in this setting.
        QTest::keyClick(casella, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(casella, '5');
        QCOMPARE(casella->text(), QStringLiteral("1,5"));
        // The keypad flag lives in the global separators and must not remain set once the key has
        // been dealt with.
        QVERIFY(!Separatori().TastoDecimaleKeypad);
    }

    void enterMovesOnOnlyWhereAsked() {
        // Each value gets a fresh window, so the focus and selection of the first round cannot
        // help the second.
        for (bool avanza : {true, false}) {
            QWidget w;
            auto* l = new QVBoxLayout(&w);
            auto* a = new QLineEdit(QStringLiteral("1"));
            auto* b = new QLineEdit(QStringLiteral("22"));
            l->addWidget(a);
            l->addWidget(b);
            new TastiDialogo(&w, avanza);
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            a->setFocus();
            QTest::keyClick(a, Qt::Key_Return);
            QCOMPARE(b->hasFocus(), avanza);
            if (avanza) {
                // Arriving by Enter selects the whole text, so typing would replace it.
                QCOMPARE(b->selectedText(), QStringLiteral("22"));
                // The last control keeps the focus.
                QTest::keyClick(b, Qt::Key_Return);
                QVERIFY(b->hasFocus());
            }
        }
    }

    void formattedTextBox() {
        SeparatoriProvvisori sep(u',', u'.');
        // Each pair is the text before and after. Text that is no number becomes "0", "2" gains no
        // decimals, and 1234567 is grouped in thousands.
        struct Caso { const char* dentro; const char* fuori; } casi[] = {
            {"abc", "0"}, {"2", "2"}, {"0,5", "0,5"}, {"1234567", "1.234.567"}};
        for (const Caso& c : casi) {
            QLineEdit e(QString::fromLatin1(c.dentro));
            FormattaTextBox(&e);
            QCOMPARE(e.text(), QString::fromLatin1(c.fuori));
        }
    }
};

// Q_OBJECT is used in a .cpp here, so the moc file has to be included after the class.
QTEST_MAIN(GrigliaTest)
#include "griglia_qtest.moc"
