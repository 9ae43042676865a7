// The Tools window through the main window's Tools menu on the shipped
// three-storey example (nodes 1-3 at the ground, x = 0, 5, 10 m; each storey
// 3.2 m above: nodes 4-6, 7-9, 10-12; columns and beams between them).
// Objects are picked with the mouse on the drawing window; after every Apply
// Ctrl+Z in the tool window gives back a model that saves byte for byte as
// the file it was opened from.

#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "common/DialoghiFile.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmPlotta.h"
#include "shell/FrmTools.h"
#include "shell/MDIFormMain.h"

#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <deque>

using namespace brumak;

namespace {

using test::DialoghiFinti;
using test::Contenuto;

// Positions in list order, so index k holds node k + 1. Comparing two such lists checks count,
// numbering and coordinates at once. QPointF's == allows for rounding, so a computed value such as
// 5.0 / 3 can be compared directly.
QList<QPointF> Punti() {
    QList<QPointF> v;
    for (const auto& n : ListaNodi()) v << QPointF(n->x, n->y);
    return v;
}

// The twelve nodes of the example, in number order.
QList<QPointF> PuntiOriginali() {
    // The outer loop runs over the storeys and the inner one over the columns, which gives the
    // example's numbering: node 5 is index 4, at (5, 3.2).
    QList<QPointF> v;
    for (double y : {0.0, 3.2, 6.4, 9.6})
        for (double x : {0.0, 5.0, 10.0}) v << QPointF(x, y);
    return v;
}

// Finds the element between two nodes whichever end it starts from, so the same call works before
// and after a reversal. The numbers are those the nodes have now: after a merge has renumbered
// them, the caller must pass the new ones. Gives null when no element joins the two.
ElementoPtr Asta(int i, int j) {
    for (const auto& e : ListaElementi())
        if ((e->iStart == i && e->iEnd == j) || (e->iStart == j && e->iEnd == i)) return e;
    return nullptr;
}

} // namespace

// One main window and one model serve all the tests. What separates them is init(), which loads
// the example again and clears the selection before each one, so a test may leave the model
// changed when it ends.
class StrumentiTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Supplies the answers to the file dialogs from a queue. init() pushes the path before it
    // calls FileOpen.
    DialoghiFinti dialoghi_;
    std::unique_ptr<MDIFormMain> w_;
    QString originale_, percorso_;
    // The file as the program itself wrote it in init(), not the shipped example. A later save is
    // compared with this, so differences of format between the shipped file and the program's own
    // output do not count.
    QByteArray byteOriginali_;
    // Belongs to the main window: it is taken from w_ once the window is shown and is not to be
    // used after w_ is reset.
    FrmPlotta* p_ = nullptr;

    // Model metres to pixels of the drawing at its present zoom. The result holds only until the
    // view changes, so points are worked out just before they are used.
    QPoint Px(double x, double y) const { return p_->InPixel(x, y).toPoint(); }
    void Clic(double x, double y) { QTest::mouseClick(p_, Qt::LeftButton, {}, Px(x, y)); }
    // A rubber band from a to b, in pixels. The move is sent in two steps, through the midpoint,
    // so the drawing sees the pointer travel before the release.
    void Trascina(QPoint a, QPoint b) {
        QTest::mousePress(p_, Qt::LeftButton, {}, a);
        QTest::mouseMove(p_, (a + b) / 2);
        QTest::mouseMove(p_, b);
        QTest::mouseRelease(p_, Qt::LeftButton, {}, b);
    }
    // The Tools menu item `indice`: its window is the tool window.
    FrmTools* Apri(int indice) {
        // The menu action opens the window and FormStrumenti() then gives it back. The cast yields
        // null if no tool window came up or it is of another class, so callers check the result
        // before using it.
        w_->Voce("mnuToolsItem", indice)->trigger();
        auto* f = qobject_cast<FrmTools*>(FormStrumenti());
        if (f) {
            f->show();
            // Lets the show and layout events run, so that visibility, focus and mouse clicks are
            // tested on a window that is really up.
            QCoreApplication::processEvents();
        }
        return f;
    }
    // Ctrl+Z in the tool window, then Save: the file is as it was opened.
    void AnnullaERisalva(FrmTools* f, QWidget* dove) {
        {
            test::MessaggiRegistrati msg;
            // The key goes to the box passed in `dove`, or to the window itself when that is null.
            // The tests pass different targets, so undo is tried both from inside a text box,
            // which has a Ctrl+Z of its own, and from the window.
            QTest::keyClick(dove ? dove : f, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        }
        // One Ctrl+Z must use up the whole Apply. If Undo were still enabled, a further step would
        // be left behind.
        QVERIFY(!w_->Pulsante("ToolbarUp", "Undo")->isEnabled());
        {
            test::MessaggiRegistrati msg;
            w_->FileSave();
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        }
        QCOMPARE(Contenuto(percorso_), byteOriginali_);
    }

private slots:
    void initTestCase() {
        // Must come before the main window is built, so that whatever it looks up through
        // QStandardPaths falls in the test locations and not in the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        test::AzzeraModelloFinestra();
        percorso_ = QDir(dir_.path()).filePath("telaio.bmk");
        originale_ = QStringLiteral(BRUMAK_DATA "/../examples/MultiStorey.bmk");
        w_ = std::make_unique<MDIFormMain>();
        test::AvviaFinestra(*w_);
        // A fixed size, so that metres map to pixels alike from run to run as far as the platform
        // allows.
        w_->resize(1000, 750);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        p_ = w_->Plotta();
    }
    void cleanupTestCase() {
        // The tool window is closed while the main window it works on still exists.
        if (QWidget* f = FormStrumenti()) f->close();
        w_.reset();
    }

    // Every test starts from the example as shipped, saved once by the program.
    void init() {
        // A test may end, or fail, with its tool window open. Closing it here also gives back the
        // pick buttons before the next test starts.
        if (QWidget* f = FormStrumenti()) f->close();
        // QFile::copy does not overwrite, so the copy left by the test before has to go first.
        QFile::remove(percorso_);
        QVERIFY(QFile::copy(originale_, percorso_));
        // The copy takes over the permissions of its source. From a read-only source tree, the
        // save below would fail without this.
        QFile::setPermissions(percorso_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        test::MessaggiRegistrati msg;
        dialoghi_.risposte.push_back(percorso_);
        w_->FileOpen();
        w_->FileSave();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        QCOMPARE(ListaNodi().Count(), 12);
        QCOMPARE(ListaElementi().Count(), 15);
        byteOriginali_ = Contenuto(percorso_);
        // The whole model in view, so the points clicked by the tests lie inside the drawing
        // whatever zoom the last test left.
        p_->ZoomF3();
        // Three things hold the selection: the Selezionato flags on the objects, and the current
        // node and current element. All are cleared, since a leftover would count as a pick for
        // the next Apply.
        w_->Pulsante("ToolbarUp", "ClearSelect")->trigger();
        NodoCorrente().reset();
        ElementoCorrente().reset();
    }

    void eachMenuItemOpensItsFrameWithItsPickModeAndGivesThePickModeBack() {
        struct Caso {
            int tipo;
            const char* titolo;
            bool nodi;
        };
        const Caso casi[] = {{0, "Move", true}, {1, "Subdivide", false}, {2, "Copy", true}, {3, "Reverse beams", false}};
        // A starting state that none of the four tools sets for itself: Select off, nodes on,
        // beams off. Move, for example, turns Select and beams on, so a missing restore at the end
        // would show.
        w_->Pulsante("ToolbarUp", "Select")->setChecked(false);
        w_->Pulsante("ToolbarUp", "ToggleNode")->setChecked(true);
        w_->Pulsante("ToolbarUp", "ToggleBeam")->setChecked(false);
        for (const Caso& c : casi) {
            QVERIFY(w_->Voce("mnuToolsItem", c.tipo)->isEnabled());
            // Opened with the previous tool's window still up. The state to give back is therefore
            // the one from before the first opening, not the one found at each change of tool.
            FrmTools* f = Apri(c.tipo);
            QVERIFY(f);
            QCOMPARE(f->tipo, c.tipo);
            QCOMPARE(f->windowTitle(), QString::fromLatin1(c.titolo));
            for (int i = 0; i < 4; ++i) QCOMPARE(f->fraTools[static_cast<std::size_t>(i)]->isVisible(), i == c.tipo);
            // Opening a tool takes no snapshot; that waits for Apply.
            QVERIFY(!w_->Pulsante("ToolbarUp", "Undo")->isEnabled());
            QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Select"), 1);
            QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleNode"), c.nodi ? 1 : 0);
            QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleBeam"), 1);
        }
        // The last window closed: the buttons as they were before the first one.
        FormStrumenti()->close();
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "Select"), 0);
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleNode"), 1);
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleBeam"), 0);
        QVERIFY(!FormStrumenti());
    }

    void applyWithNothingPickedSaysSoAndChangesNothing() {
        const char* parole[] = {"No Nodes or Elements Selected", "No Elements Selected", "No Nodes or Elements Selected",
                                "No Elements Selected"};
        for (int tipo = 0; tipo < 4; ++tipo) {
            FrmTools* f = Apri(tipo);
            QVERIFY(f);
            // Valid amounts are typed in first, so that the message can come only from the empty
            // selection and not from the amounts. Reverse has nothing to fill in.
            if (tipo == 0) f->txtMove[0]->setText("1");
            if (tipo == 1) f->txtDivisions->setText("2");
            if (tipo == 2) f->txtCopy[0]->setText("1");
            test::MessaggiRegistrati msg;
            QTest::mouseClick(f->cmdApply[static_cast<std::size_t>(tipo)], Qt::LeftButton);
            QCOMPARE(msg.Testi(), QStringList{QString::fromLatin1(parole[tipo])});
            QCOMPARE(msg.registro[0].stile, vbInformation);
            QCOMPARE(Punti(), PuntiOriginali());
            QCOMPARE(ListaElementi().Count(), 15);
            // The snapshot was written all the same.
            QVERIFY(w_->Pulsante("ToolbarUp", "Undo")->isEnabled());
            // The message does not close the window or replace it: the user can pick something and
            // press Apply again.
            QCOMPARE(FormStrumenti(), static_cast<QWidget*>(f));
        }
    }

    void moveHalfAMetreMovesEachNodeOnce() {
        FrmTools* f = Apri(0);
        QVERIFY(f);
        // The unit shown is the metre, so the 0.5 typed below is compared with the model's
        // coordinates without conversion.
        QCOMPARE(f->lblUnit[0]->text(), QStringLiteral("m"));
        // The beam 4-5, its end node 5 and node 9 on its own.
        Clic(2.5, 3.2);
        QCOMPARE(ElementoCorrente(), Asta(4, 5));
        // Clicks add to the selection. Node 5 is now in it twice, as an end of beam 4-5 and as a
        // node picked by itself; it must end at x = 5.5, where a double move would give 6.
        Clic(5, 3.2);
        Clic(10, 6.4);
        QCOMPARE(NodoCorrente(), ListaNodi()(9));
        // Enter goes from X to Y, and from Y to Apply.
        f->txtMove[0]->setFocus();
        QTest::keyClicks(f->txtMove[0], "0.5");
        QTest::keyClick(f->txtMove[0], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->txtMove[1]));
        QTest::keyClick(f->txtMove[1], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->cmdApply[0]));
        {
            test::MessaggiRegistrati msg;
            QTest::keyClick(f->cmdApply[0], Qt::Key_Return);
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        }
        QList<QPointF> attesi = PuntiOriginali();
        attesi[3] = {0.5, 3.2};
        attesi[4] = {5.5, 3.2};
        attesi[8] = {10.5, 6.4};
        QCOMPARE(Punti(), attesi);
        // A successful Apply drops the picks, so a second press does not move the same objects
        // again.
        QVERIFY(!NodoCorrente());
        QVERIFY(!ElementoCorrente());
        QVERIFY(w_->Pulsante("ToolbarUp", "Undo")->isEnabled());
        AnnullaERisalva(f, f->txtMove[0]);
    }

    void aMoveOntoNodesMergesOneInTheMiddleOfTheSelectionAndMovesTheRestOnce() {
        FrmTools* f = Apri(0);
        QVERIFY(f);
        // The ground nodes, up one storey and along one bay: node 1 lands on
        // node 5 ("No": merged, later nodes renumbered), then node 2 (now 1)
        // on node 6 (now 5) ("Yes": kept there), node 3 beyond the frame.
        for (double x : {0.0, 5.0, 10.0}) Clic(x, 0);
        f->txtMove[0]->setText("5");
        f->txtMove[1]->setText("3.2");
        test::MessaggiRegistrati msg;
        // Answers are given in the order queued: No to the first overlap, Yes to the second.
        // Swapping them would merge a different node.
        msg.Rispondi(vbNo);
        msg.Rispondi(vbYes);
        QTest::mouseClick(f->cmdApply[0], Qt::LeftButton);
        // The same text is expected twice although different nodes are meant. Merging node 1 takes
        // it off the list, so old nodes 2 and 6 are called 1 and 5 by the time the second question
        // is asked.
        const QString domanda = QStringLiteral("Node 1 will everlap node 5.\r\nKeep node 1?");
        QCOMPARE(msg.Testi(), (QStringList{domanda, domanda}));
        // Eleven nodes remain. Old nodes 4 to 12 stay where they were, preceded by old node 2 at
        // (10, 3.2) and old node 3 at (15, 3.2). Old node 4 is thus number 3 and old node 5 is
        // number 4, the numbers used below.
        QList<QPointF> attesi = PuntiOriginali().mid(3);
        attesi.prepend({15, 3.2});
        attesi.prepend({10, 3.2});
        QCOMPARE(Punti(), attesi);
        // The column from node 1 now starts at the node it was merged into.
        QVERIFY(Asta(4, 3));
        QCOMPARE(ListaNodi()(4)->Dx, 1);
        AnnullaERisalva(f, nullptr);
    }

    void copyOfABayWithItsNodesSelectedCopiesEachNodeOnce() {
        FrmTools* f = Apri(2);
        QVERIFY(f);
        // Around the lower left bay: its columns, its beam and its four nodes.
        Trascina(Px(-0.5, -0.5), Px(5.5, 3.5));
        f->txtCopy[0]->setText("20");
        test::MessaggiRegistrati msg;
        QTest::mouseClick(f->cmdApply[2], Qt::LeftButton);
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        // Four nodes and three elements (two columns and a beam) are copied: 12 + 4 = 16 and 15 +
        // 3 = 18. Each column shares a node with the beam, so copying the ends element by element
        // would give more.
        QCOMPARE(ListaNodi().Count(), 16);
        QCOMPARE(ListaElementi().Count(), 18);
        QCOMPARE(Punti().mid(0, 12), PuntiOriginali());
        QList<QPointF> nuovi = Punti().mid(12);
        // The new nodes are sorted by x, then y, because the order in which the copy numbers them
        // is not part of what is tested.
        std::sort(nuovi.begin(), nuovi.end(), [](QPointF a, QPointF b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
        QCOMPARE(nuovi, (QList<QPointF>{{20, 0}, {20, 3.2}, {25, 0}, {25, 3.2}}));
        // Each copy joins the copies of its source's nodes, with its property.
        for (int i = 16; i <= 18; ++i) {
            const auto& e = ListaElementi()(i);
            // Taking off the 20 m leads back to the source: an end at (25, 3.2) becomes (5, 3.2),
            // index 4, node 5. A position that matches no original node gives indexOf -1, hence
            // number 0, and the lookup of the source then fails the check.
            const QPointF a = Punti()[e->iStart - 1] - QPointF(20, 0), b = Punti()[e->iEnd - 1] - QPointF(20, 0);
            const int ia = static_cast<int>(PuntiOriginali().indexOf(a)) + 1, ib = static_cast<int>(PuntiOriginali().indexOf(b)) + 1;
            const ElementoPtr sorgente = Asta(ia, ib);
            QVERIFY(sorgente);
            QCOMPARE(e->iProperty, sorgente->iProperty);
        }
        AnnullaERisalva(f, f->txtCopy[1]);
    }

    void copyByNothingSaysInvalidIncrementsAndKeepsTheSelection() {
        FrmTools* f = Apri(2);
        QVERIFY(f);
        Clic(2.5, 3.2);
        const ElementoPtr trave = Asta(4, 5);
        QVERIFY(trave->Selezionato);
        test::MessaggiRegistrati msg;
        // Both increments are still as the window opened with them. The refusal must leave the
        // pick intact, so that the user can correct the amounts without selecting again.
        QTest::mouseClick(f->cmdApply[2], Qt::LeftButton);
        QCOMPARE(msg.Testi(), QStringList{"Invalid increments"});
        QVERIFY(trave->Selezionato);
        QCOMPARE(ElementoCorrente(), trave);
        QCOMPARE(ListaElementi().Count(), 15);
        // A second try with an increment.
        f->txtCopy[1]->setText("-3.2");
        QTest::mouseClick(f->cmdApply[2], Qt::LeftButton);
        QCOMPARE(ListaElementi().Count(), 16);
        // Beam 4-5 copied 3.2 m down falls on nodes 1 and 2. The copy joins those existing nodes
        // instead of adding new ones on top of them.
        QCOMPARE(ListaElementi()(16)->iStart, 1);
        QCOMPARE(ListaElementi()(16)->iEnd, 2);
    }

    void subdivideReadsWholeNumbersAndIgnoresFewerThanTwo() {
        FrmTools* f = Apri(1);
        QVERIFY(f);
        QCOMPARE(f->txtDivisions->text(), QStringLiteral("1"));
        // The down arrow stops at 1.
        f->UpDownGiu->click();
        QCOMPARE(f->txtDivisions->text(), QStringLiteral("1"));
        Clic(2.5, 3.2);
        const ElementoPtr trave = Asta(4, 5);
        // One division, text that is no number, and 1.4, which counts as 1, are all passed over
        // without a message, and the beam stays picked.
        for (const char* testo : {"1", "abc", "1.4"}) {
            f->txtDivisions->setText(testo);
            test::MessaggiRegistrati msg;
            QTest::mouseClick(f->cmdApply[1], Qt::LeftButton);
            QVERIFY(msg.Testi().isEmpty());
            QCOMPARE(ListaElementi().Count(), 15);
            QVERIFY(trave->Selezionato);
            QCOMPARE(ElementoCorrente(), trave);
        }
        f->txtDivisions->setText("1");
        f->UpDownSu->click();
        f->UpDownSu->click();
        QCOMPARE(f->txtDivisions->text(), QStringLiteral("3"));
        QTest::mouseClick(f->cmdApply[1], Qt::LeftButton);
        // Three parts replace one beam: 15 - 1 + 3 = 17 elements, with two new nodes at one third
        // and two thirds of the 5 m span.
        QCOMPARE(ListaElementi().Count(), 17);
        QCOMPARE(Punti().mid(12), (QList<QPointF>{{5.0 / 3, 3.2}, {10.0 / 3, 3.2}}));
        QVERIFY(!ElementoCorrente());
        AnnullaERisalva(f, f->txtDivisions);
    }

    void aNodeKeptOnAnotherLeavesAColumnOfZeroLengthThatSubdivideLeavesAlone() {
        FrmTools* f = Apri(0);
        QVERIFY(f);
        // Node 4 down one storey onto node 1, kept there: column 1-4 has no length.
        Clic(0, 3.2);
        QCOMPARE(NodoCorrente(), ListaNodi()(4));
        f->txtMove[1]->setText("-3.2");
        ElementoPtr colonna = Asta(1, 4);
        QVERIFY(colonna);
        {
            test::MessaggiRegistrati msg;
            msg.Rispondi(vbYes);
            QTest::mouseClick(f->cmdApply[0], Qt::LeftButton);
            // The redraw runs here, while the messages are still being recorded. It is what
            // reports the column that can no longer be drawn, as the second message after the
            // overlap question.
            QCoreApplication::processEvents();
            const QString errore = QStringLiteral("Error plotting element n. ") + QString::number(colonna->iElemento);
            QCOMPARE(msg.Testi(), (QStringList{QStringLiteral("Node 4 will everlap node 1.\r\nKeep node 4?"), errore}));
        }
        QCOMPARE(ListaNodi()(4)->y, 0.0);
        AnnullaERisalva(f, nullptr);

        // The same column through Subdivide: named, left as it is; the
        // beam 4-5 selected with it is split.
        ListaNodi()(4)->y = 0;
        colonna = Asta(1, 4); // the undo read the model anew
        {
            test::MessaggiRegistrati msg;
            // Draws at once so that the plotting error is collected here. The recorder around
            // Subdivide below can then expect its own message alone.
            p_->PlottaBrumak();
            QCOMPARE(msg.Testi().size(), 1);
        }
        f = Apri(1);
        QVERIFY(f);
        const ElementoPtr trave = Asta(4, 5);
        // Selected through the flags, not the mouse, since a column without length offers nothing
        // to click along.
        colonna->Selezionato = true;
        trave->Selezionato = true;
        ElementoCorrente() = colonna;
        f->txtDivisions->setText("2");
        {
            test::MessaggiRegistrati msg;
            QTest::mouseClick(f->cmdApply[1], Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(msg.Testi(), QStringList{QStringLiteral("Element ") + QString::number(colonna->iElemento) +
                                              QStringLiteral(" has zero length!\r\nSubdivision ignored.")});
        }
        QCOMPARE(ListaNodi().Count(), 13);
        QCOMPARE(ListaElementi().Count(), 16);
        QCOMPARE(colonna->iStart, 1);
        QCOMPARE(colonna->iEnd, 4);
        // Node 4 now lies at (0, 0), so beam 4-5 slopes up to (5, 3.2) and its middle is (2.5,
        // 1.6). Only this beam is split, which adds one node and one element.
        QCOMPARE(Punti().last(), QPointF(2.5, 1.6));
    }

    void resultsModeStaysAfterReverseAndIsLeftAfterAMove() {
        {
            test::MessaggiRegistrati msg;
            // Solves the model, which puts the window in results mode; the two tools below are
            // then applied to a solved model.
            w_->Voce("mnuSolveItem", 0)->trigger();
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        }
        QVERIFY(Stato().ModoRisultati != 0);
        FrmTools* f = Apri(3);
        QVERIFY(f);
        Clic(2.5, 3.2);
        QTest::mouseClick(f->cmdApply[3], Qt::LeftButton);
        QCOMPARE(Asta(4, 5)->iStart, 5);
        // The end forces went with the ends.
        QVERIFY(Stato().ModoRisultati != 0);
        QVERIFY(w_->Pulsante("ToolbarUp", "Results")->isChecked());

        f = Apri(0);
        QVERIFY(f);
        Clic(10, 9.6);
        f->txtMove[0]->setText("0.5");
        QTest::mouseClick(f->cmdApply[0], Qt::LeftButton);
        QCOMPARE(Punti()[11], QPointF(10.5, 9.6));
        // The forces found for the old geometry are no longer shown.
        QCOMPARE(Stato().ModoRisultati, 0);
        QVERIFY(!w_->Pulsante("ToolbarUp", "Results")->isChecked());
    }

    void f3InABoxShowsTheWholeModel() {
        FrmTools* f = Apri(2);
        QVERIFY(f);
        p_->ZoomF3();
        const float xMin = p_->Disegno().xMin;
        w_->Pulsante("ToolbarUp", "ZoomOut")->trigger();
        // Makes sure that zooming out really changed the view; otherwise the comparison after F3
        // would pass without F3 doing anything.
        QVERIFY(p_->Disegno().xMin < xMin);
        QTest::keyClick(f->txtCopy[0], Qt::Key_F3);
        QCOMPARE(p_->Disegno().xMin, xMin);
    }

    void reverseWithOnlyANodePickedReversesTheSelectedBeams() {
        FrmTools* f = Apri(3);
        QVERIFY(f);
        // Beams only: two beams of the first storey, then node 1 as the
        // only picked object.
        Clic(2.5, 3.2);
        Clic(7.5, 3.2);
        const ElementoPtr a = Asta(4, 5), b = Asta(5, 6);
        QVERIFY(a->Selezionato && b->Selezionato);
        // The beams keep their Selezionato flags while the current pick is changed by hand to a
        // node alone. Apply has to go by the flags: judging by the current element, it would find
        // nothing to reverse.
        ElementoCorrente().reset();
        NodoCorrente() = ListaNodi()(1);
        QTest::mouseClick(f->cmdApply[3], Qt::LeftButton);
        QCOMPARE(a->iStart, 5);
        QCOMPARE(a->iEnd, 4);
        QCOMPARE(b->iStart, 6);
        QCOMPARE(b->iEnd, 5);
        QVERIFY(!a->Selezionato && !b->Selezionato);
        AnnullaERisalva(f, nullptr);
    }
};

// Creates the QApplication and runs the private slots. The .moc include after it is needed because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(StrumentiTest)
#include "strumenti_qtest.moc"
