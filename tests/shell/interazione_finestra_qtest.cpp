// The drawing window driven by real mouse and key events on the shipped
// three-storey example (two bays of 5 m, storeys of 3.2 m): rectangle
// selection both ways, Delete and Undo back to the same file, zoom window,
// zoom out, pan, Ctrl designation, the Shift hover texts and the toolbar
// buttons that reach these commands.

#include "AvvioFinestra.h"
#include "DialoghiFinti.h"
#include "common/DialoghiFile.h"
#include "common/Shell.h"
#include "common/Unita.h"
#include "graphics/Disegno.h"
#include "model/AzzeraModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/StatoModello.h"
#include "model/UndoModello.h"
#include "shell/FormStrumenti.h"
#include "shell/FrmPlotta.h"
#include "shell/MDIFormMain.h"

#include "Fixtures.h"
#include "MessaggiRegistrati.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>

using namespace brumak;

namespace {

using test::DialoghiFinti;
using test::Contenuto;

// The element joining nodes i and j.
ElementoPtr Asta(int i, int j) {
    // Either direction matches, so the call order of i and j is free. A pair that no element joins
    // gives null, and the tests below dereference the result at once, so they may only ask for
    // members present in the model.
    for (const auto& e : ListaElementi())
        if ((e->iStart == i && e->iEnd == j) || (e->iStart == j && e->iEnd == i)) return e;
    return nullptr;
}

// Numbers come out in the order of the element list, not in order of picking. The expected lists
// are therefore sorted before they are compared with it.
QList<int> Selezionati() {
    QList<int> v;
    for (const auto& e : ListaElementi())
        if (e->Selezionato) v << e->iElemento;
    return v;
}

} // namespace

class InterazioneFinestraTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    DialoghiFinti dialoghi_;
    // Owns the main window for the whole run. It is declared after the fake dialogs, so it would
    // also be destroyed before them.
    std::unique_ptr<MDIFormMain> w_;
    QString percorso_;
    // Borrowed from the window and never deleted here. It is null until initTestCase has run and
    // must not be used once cleanupTestCase has reset w_.
    FrmPlotta* p_ = nullptr;

    // Model metres to the nearest whole pixel under the current view. After a zoom, pan or resize
    // the same point maps elsewhere, so pixels must be computed again. Because of the rounding,
    // mapping the pixel back does not return exactly x and y.
    QPoint Px(double x, double y) const { return p_->InPixel(x, y).toPoint(); }
    // The stop halfway gives the window a real drag to follow instead of one jump to the end. The
    // modifiers go with the press and the release only, not with the two moves.
    void Trascina(QPoint a, QPoint b, Qt::KeyboardModifiers m = {}) {
        QTest::mousePress(p_, Qt::LeftButton, m, a);
        QTest::mouseMove(p_, (a + b) / 2);
        QTest::mouseMove(p_, b);
        QTest::mouseRelease(p_, Qt::LeftButton, m, b);
    }
    // QTest::mouseMove takes no modifiers, so the event is built by hand, with no button down to
    // make it a hover. sendEvent delivers it before returning, and callers can check the label on
    // the next line.
    void MuoviConShift(QPoint a) {
        QMouseEvent e(QEvent::MouseMove, QPointF(a), p_->mapToGlobal(QPointF(a)), Qt::NoButton, Qt::NoButton,
                      Qt::ShiftModifier);
        QApplication::sendEvent(p_, &e);
    }
    // A copy of the visible model range in the order xMin, xMax, yMin, yMax. Later zooms do not
    // alter a list already taken, which lets a test keep one as its "before".
    QList<float> Finestra() const {
        const auto& d = p_->Disegno();
        return {d.xMin, d.xMax, d.yMin, d.yMax};
    }

private slots:
    void initTestCase() {
        // Has to come before the window is built, so that standard locations asked for from then
        // on are the test ones and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        test::AzzeraModelloFinestra();
        percorso_ = QDir(dir_.path()).filePath("telaio.bmk");
        // The tests save over the file they open, so they work on a copy in the temporary
        // directory and leave the shipped example untouched.
        QVERIFY(QFile::copy(QStringLiteral(BRUMAK_DATA "/../examples/MultiStorey.bmk"), percorso_));
        // QFile::copy carries the permissions over. If the example is read-only, the copy would be
        // too, and the later FileSave could not write to it.
        QFile::setPermissions(percorso_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        w_ = std::make_unique<MDIFormMain>();
        test::AvviaFinestra(*w_);
        test::MessaggiRegistrati msg;
        // The answer must be queued before FileOpen runs, since the call asks for the path and no
        // user is there to give it.
        dialoghi_.risposte.push_back(percorso_);
        w_->FileOpen();
        QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        // Three storeys of three columns and two beams each: 3 * (3 + 2) = 15. The other tests
        // rely on this count.
        QCOMPARE(ListaElementi().Count(), 15);
        // A fixed size keeps the pixel distances used below comparable from run to run. Tests that
        // change the size put this one back.
        w_->resize(1000, 750);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        p_ = w_->Plotta();
        // The common starting view. Tests that move the view call this again at their end, so that
        // the next one starts from the same picture.
        p_->ZoomF3();
    }
    void cleanupTestCase() { w_.reset(); }

    void theToolbarButtonsReachTheCommands() {
        for (const char* k : {"ZoomIn", "ZoomOut", "Pan", "Select", "ClearSelect", "ToggleNode", "ToggleBeam"})
            QVERIFY2(w_->Pulsante("ToolbarUp", k)->isEnabled(), k);
        QVERIFY(w_->Pulsante("ToolbarSx", "ElHide")->isEnabled());
        w_->Pulsante("ToolbarUp", "ZoomIn")->trigger();
        QVERIFY(p_->Interazione().ZoomFinestraAttivo);
        QCOMPARE(p_->cursor().shape(), Qt::CrossCursor);
        // No drag follows to end the mode, so it is switched off by hand. Left on, it would turn
        // the next test's drag into a zoom.
        p_->Interazione().ZoomFinestraAttivo = false;
        w_->Pulsante("ToolbarUp", "Pan")->trigger();
        QVERIFY(p_->Interazione().PanAttivo);
        QCOMPARE(p_->cursor().shape(), Qt::ClosedHandCursor);
        p_->Interazione().PanAttivo = false;
        p_->setCursor(Qt::ArrowCursor);
        const QList<float> prima = Finestra();
        w_->Pulsante("ToolbarUp", "ZoomOut")->trigger();
        // Zooming out must push the left edge further left. The exact margin is checked with round
        // numbers in the zoom test.
        QVERIFY(Finestra().at(0) < prima.at(0));
        p_->ZoomF3();
    }

    void rectanglesSelectByDirectionDeleteAndUndoRestoreTheFile() {
        // A first save: the bytes the model must come back to.
        {
            test::MessaggiRegistrati msg;
            w_->FileSave();
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        }
        // Read after a save rather than from the shipped file, so both sides of the final
        // comparison come from the same writer and differences of layout cannot matter.
        const QByteArray originale = Contenuto(percorso_);
        QVERIFY(!originale.isEmpty());
        w_->Pulsante("ToolbarUp", "Select")->setChecked(true);
        w_->Pulsante("ToolbarUp", "ToggleNode")->setChecked(false);
        QCOMPARE(Shell().ValorePulsante("ToolbarUp", "ToggleNode"), 0);

        // Around the lower left bay: its two columns and its beam lie wholly inside.
        const QPoint a = Px(-0.5, -0.5), b = Px(5.5, 3.5);
        // Counts full redraws of the drawing. The twenty moves below must leave it unchanged: the
        // rectangle follows the mouse without the frame being drawn again at each step.
        const long ridisegni = p_->Disegno().nPlottaggi;
        QTest::mousePress(p_, Qt::LeftButton, {}, a);
        // Evenly spaced points, multiplied before dividing so that k = 20 lands exactly on b.
        for (int k = 1; k <= 20; ++k) QTest::mouseMove(p_, a + (b - a) * k / 20);
        QCOMPARE(p_->Disegno().nPlottaggi, ridisegni);
        QCOMPARE(p_->Interazione().ElasticoCorrente, InterazioneDisegno::Elastico::Rettangolo);
        QTest::mouseRelease(p_, Qt::LeftButton, {}, b);
        // Nodes are numbered level by level from the left: 1 to 3 at the ground, 4 to 6 at 3.2 m,
        // 7 to 9 at 6.4 m. The rectangle ends at x = 5.5 and y = 3.5, so it holds nodes 1, 2, 4
        // and 5 and the three members between them.
        const QList<int> dentro = {Asta(1, 4)->iElemento, Asta(2, 5)->iElemento, Asta(4, 5)->iElemento};
        QList<int> attesi = dentro;
        std::sort(attesi.begin(), attesi.end());
        QCOMPARE(Selezionati(), attesi);

        // The same rectangle from right to left: the crossing members flip as well.
        w_->Pulsante("ToolbarUp", "ClearSelect")->trigger();
        // Starting from an empty selection makes the members flipped by the next rectangle exactly
        // the selected ones.
        QCOMPARE(Selezionati(), QList<int>());
        Trascina(b, a);
        // These three have one end inside and one outside: beam 5-6 runs on to x = 10, columns 4-7
        // and 5-8 go up to 6.4 m. With the three inside, six members are selected.
        attesi = dentro + QList<int>{Asta(5, 6)->iElemento, Asta(4, 7)->iElemento, Asta(5, 8)->iElemento};
        std::sort(attesi.begin(), attesi.end());
        QCOMPARE(Selezionati(), attesi);

        // Delete removes them; the nodes of the ground floor stay where used.
        p_->setFocus();
        QTest::keyClick(p_, Qt::Key_Delete);
        QCOMPARE(ListaElementi().Count(), 15 - 6);
        // No node goes with the members. Nodes 1, 2, 4 and 5 remain in the list although the six
        // deleted members were all they had.
        QCOMPARE(ListaNodi().Count(), 12);
        QVERIFY(w_->Pulsante("ToolbarUp", "Undo")->isEnabled());
        {
            test::MessaggiRegistrati msg;
            w_->Pulsante("ToolbarUp", "Undo")->trigger();
            QVERIFY2(msg.Testi().isEmpty(), qPrintable(msg.Testi().join(" | ")));
        }
        QCOMPARE(ListaElementi().Count(), 15);
        {
            test::MessaggiRegistrati msg;
            w_->FileSave();
        }
        // Comparing bytes shows more than the count of 15 does: a member restored with another
        // number, order or property would also change the file.
        QCOMPARE(Contenuto(percorso_), originale);
        w_->Pulsante("ToolbarUp", "ToggleNode")->setChecked(true);
    }

    void zoomWindowZoomOutAndPanFollowTheMouse() {
        p_->ZoomF3();
        const QPoint a = Px(1, 1), b = Px(6, 5);
        // The corners are taken back from the pixels, not from the metres asked for, and before
        // the drag changes the view. The new range must equal them, with a giving the minima and b
        // the maxima.
        const QPointF ma = p_->InModello(a), mb = p_->InModello(b);
        p_->setFocus();
        QTest::keyClick(p_, Qt::Key_F6);
        Trascina(a, b);
        QCOMPARE(Finestra(), (QList<float>{float(ma.x()), float(mb.x()), float(ma.y()), float(mb.y())}));
        QVERIFY(!p_->Interazione().ZoomFinestraAttivo);

        auto& d = p_->Disegno();
        // A view with round numbers, set directly: 10 wide and 4 high.
        d.xMin = 0;
        d.xMax = 10;
        d.yMin = 0;
        d.yMax = 4;
        QTest::keyClick(p_, Qt::Key_F7);
        // Both axes grow by 1 on each side although their spans differ, so the margin is not a
        // share of each axis taken separately.
        QCOMPARE(Finestra(), (QList<float>{-1, 11, -1, 5}));

        const QList<float> prima = Finestra();
        const QPoint c = Px(2, 2), e = Px(4, 1);
        // Read before the pan, because the mapping from pixel to model moves with the view.
        const QPointF mc = p_->InModello(c), me = p_->InModello(e);
        QTest::keyClick(p_, Qt::Key_F10);
        Trascina(c, e);
        const float dx = float(me.x()) - float(mc.x()), dy = float(me.y()) - float(mc.y());
        // The view moves against the drag, so the grabbed point stays under the mouse. Here dx is
        // about 2 and dy about -1: the range goes from -1..11 by -1..5 to about -3..9 by 0..6.
        // Each coordinate is narrowed to float before the subtraction, as rounding the difference
        // instead could change the last digit.
        QCOMPARE(Finestra(), (QList<float>{prima[0] - dx, prima[1] - dx, prima[2] - dy, prima[3] - dy}));
        QVERIFY(!p_->Interazione().PanAttivo);
        p_->ZoomF3();
    }

    void aResizeDuringAZoomDragLosesNothing() {
        p_->setFocus();
        QTest::keyClick(p_, Qt::Key_F6);
        const QPoint a = Px(1, 1);
        QTest::mousePress(p_, Qt::LeftButton, {}, a);
        QTest::mouseMove(p_, a + QPoint(40, 30));
        w_->resize(900, 650);
        // Lets the pending resize and paint events run while the button is still down, which is
        // the case under test.
        QCoreApplication::processEvents();
        QTest::mouseRelease(p_, Qt::LeftButton, {}, a + QPoint(60, 40));
        // The release must still end the zoom mode even though the window changed size after the
        // press.
        QVERIFY(!p_->Interazione().ZoomFinestraAttivo);
        QCOMPARE(ListaElementi().Count(), 15);
        w_->resize(1000, 750);
        QCoreApplication::processEvents();
        p_->ZoomF3();
    }

    void ctrlClickDesignatesWithoutSelecting() {
        w_->Pulsante("ToolbarUp", "ClearSelect")->trigger();
        w_->Pulsante("ToolbarUp", "Select")->setChecked(true);
        const auto trave = Asta(7, 8);
        // Selected beforehand so that a Ctrl click which toggled the member would show up as a
        // lost selection.
        trave->Selezionato = true;
        // Beam 7-8 spans x = 0 to 5 at 6.4 m. The click falls at its middle, 5 cm above it, so the
        // pick has to work within a tolerance.
        QTest::mouseClick(p_, Qt::LeftButton, Qt::ControlModifier, Px(2.5, 6.45));
        QCOMPARE(ElementoCorrente(), trave);
        QCOMPARE(Selezionati(), QList<int>{trave->iElemento});
        QTest::mouseClick(p_, Qt::LeftButton, Qt::ControlModifier, Px(10.05, 0.05));
        QCOMPARE(NodoCorrente(), ListaNodi()(3));
        QVERIFY(!ListaNodi()(3)->Selezionato);
        QCOMPARE(Selezionati(), QList<int>{trave->iElemento});
        // Clears the recorded Ctrl state, which would otherwise still count as held in the tests
        // that follow.
        QTest::keyRelease(p_, Qt::Key_Control);
        QCOMPARE(Stato().CtrlPremuto, 0);
        w_->Pulsante("ToolbarUp", "ClearSelect")->trigger();
    }

    void shiftOverANodeAndAMemberShowsTheirTexts() {
        // The member text lists loads, and the expected string holds those of case 1.
        Stato().iLoadCase = 1;
        MuoviConShift(Px(10.02, 3.22));
        QVERIFY(p_->lblShiftClick()->isVisible());
        QCOMPARE(p_->TestoEtichetta(), QStringLiteral(" Node:6 ( 10;  3.2) m \r\n  T-Mass: X: 7.645   Y: 7.645 t "));
        // The stored text keeps its carriage returns, while the label shows plain line feeds.
        QCOMPARE(p_->lblShiftClick()->text(), QStringLiteral(" Node:6 ( 10;  3.2) m \n  T-Mass: X: 7.645   Y: 7.645 t "));
        QVERIFY(!ListaNodi()(6)->Selezionato);

        MuoviConShift(Px(7.5, 9.7));
        QCOMPARE(p_->TestoEtichetta(), QStringLiteral(" Beam: 15 Nodes: 11,12 \r\n  Property: 2 (Beam 30x60) \r\n"
                                                     "  Length:  5 m \r\n  DL: DirY qStart:-25 qEnd:-25 kN/m "));
        QVERIFY(p_->lblShiftClick()->isVisible());
        QVERIFY(!ListaElementi()(15)->Selezionato);
        // The label lies towards the middle of the window: left of and below the mouse here.
        const QPoint m = Px(7.5, 9.7);
        QVERIFY(p_->lblShiftClick()->geometry().right() < m.x());

        // Taken after both hovers, so the difference measures the release alone: it hides the
        // label and redraws once.
        const long prima = p_->Disegno().nPlottaggi;
        QTest::keyRelease(p_, Qt::Key_Shift);
        QVERIFY(!p_->lblShiftClick()->isVisible());
        QCOMPARE(p_->Disegno().nPlottaggi, prima + 1);
        QCOMPARE(Stato().ShiftPremuto, 0);
    }

    void releasingShiftInAToolWindowEndsTheHover() {
        // After each pick the tool window takes the keyboard back: the
        // release of Shift reaches it, not the drawing.
        QPointer<QWidget> attrezzo = new QWidget;
        attrezzo->resize(200, 100);
        MostraFinestraInPrimoPiano(attrezzo);
        const QColor verde(0, 255, 0);
        const QPoint trave = Px(7.5, 9.6);  // the middle of beam 15, on the top storey
        // Counts pure green pixels in a box of 41 by 7 around the middle of the beam. It reads the
        // drawing surface itself, so the label over the window cannot affect the count. Points
        // outside the image are skipped.
        const auto Verdi = [&] {
            const QImage img = p_->Superficie().Pixmap().toImage();
            int n = 0;
            for (int y = trave.y() - 3; y <= trave.y() + 3; ++y)
                for (int x = trave.x() - 20; x <= trave.x() + 20; ++x)
                    if (img.rect().contains(x, y) && img.pixelColor(x, y).rgb() == verde.rgb()) ++n;
            return n;
        };
        QCOMPARE(Verdi(), 0);
        MuoviConShift(Px(7.5, 9.7));
        QVERIFY(p_->lblShiftClick()->isVisible());
        // The hover paints the member green. A threshold is used instead of an exact count because
        // line width and pixel position may vary.
        QVERIFY(Verdi() > 10);

        QTest::keyRelease(attrezzo.data(), Qt::Key_Shift);
        QVERIFY(!p_->lblShiftClick()->isVisible());
        QCOMPARE(Stato().ShiftPremuto, 0);
        QCOMPARE(Verdi(), 0);
        // The release is taken once: a second one redraws nothing.
        const long prima = p_->Disegno().nPlottaggi;
        QTest::keyRelease(attrezzo.data(), Qt::Key_Shift);
        QCOMPARE(p_->Disegno().nPlottaggi, prima);
        attrezzo->close();
        // A deferred delete is not run by ordinary event processing at this level, so it is sent
        // explicitly. The cleared QPointer then proves that closing destroyed the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!attrezzo);
    }

    // The selection rectangle shows on every background: a vertical side of
    // it dragged in the empty margin left of the frame.
    void theRubberBandShowsOnEveryBackground() {
        w_->Pulsante("ToolbarUp", "Select")->setChecked(true);
        const int sfondoPrima = Stato().ColoreSfondo;
        const QPoint a = Px(-0.6, 2.0), b = Px(-0.2, 5.0);
        for (int sfondo : {7, 8, 0, -1}) {
            Stato().ColoreSfondo = sfondo;
            // The new colour takes effect only through this pair: set up the form again, then
            // redraw. The same is done at the end to bring the old colour back.
            p_->InizializzaForm();
            p_->PlottaBrumak();
            QTest::mousePress(p_, Qt::LeftButton, {}, a);
            QTest::mouseMove(p_, (a + b) / 2);
            QTest::mouseMove(p_, b);
            QCOMPARE(p_->Interazione().ElasticoCorrente, InterazioneDisegno::Elastico::Rettangolo);
            // Grabs the widget as shown, rectangle included, while the button is still down.
            const QImage img = p_->grab().toImage();
            // Background -1 is expected to look like colour 0. The value holds red in its lowest
            // byte, then green, then blue.
            const std::int32_t rgb = ColoreRGB(sfondo < 0 ? 0 : sfondo);
            const QColor fondo(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
            // The side lies on the pixel column of the press or next to it.
            int lato = 0, visibili = 0;
            // Two pixels are left out at each end to keep clear of the corners. Each row counts as
            // visible if any of three neighbouring pixels differs from the background, and every
            // row must pass.
            for (int y = std::min(a.y(), b.y()) + 2; y <= std::max(a.y(), b.y()) - 2; ++y, ++lato) {
                bool visibile = false;
                for (int x = a.x() - 1; x <= a.x() + 1; ++x) visibile = visibile || img.pixelColor(x, y).rgb() != fondo.rgb();
                if (visibile) ++visibili;
            }
            // The minimum of 20 rows keeps a very short side from passing with hardly anything
            // checked.
            QVERIFY2(lato > 20 && visibili == lato,
                     qPrintable(QStringLiteral("background %1: %2 of %3").arg(sfondo).arg(visibili).arg(lato)));
            QTest::mouseRelease(p_, Qt::LeftButton, {}, b);
        }
        Stato().ColoreSfondo = sfondoPrima;
        p_->InizializzaForm();
        w_->Pulsante("ToolbarUp", "ClearSelect")->trigger();
        w_->Pulsante("ToolbarUp", "Select")->setChecked(false);
        p_->PlottaBrumak();
    }

    // The window system hands a key to the window object first, which passes
    // it to the widget that has the keyboard; the application's key filter
    // sees both. One press and release of Shift is one redraw, whichever
    // window has the keyboard, with or without a hover between them.
    void oneShiftReleaseFromTheWindowSystemRedrawsOnce() {
        QPointer<QWidget> attrezzo = new QWidget;
        attrezzo->resize(200, 100);
        MostraFinestraInPrimoPiano(attrezzo);
        // The native window handle used below exists only once the window has been created and
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(attrezzo.data()));
        struct Caso {
            const char* nome;
            bool strumento;  // the tool window has the keyboard, not the drawing
            bool passaggio;  // a hover with Shift held before the release
        };
        // The fourth combination, a tool window without a hover, is left to the end of the test
        // because it expects no redraw at all.
        const Caso casi[] = {{"drawing, hover", false, true},
                             {"drawing, no hover", false, false},
                             {"tool window, hover", true, true}};
        for (const Caso& c : casi) {
            QWindow* finestra = c.strumento ? attrezzo->windowHandle() : w_->windowHandle();
            QVERIFY(finestra);
            if (c.strumento) attrezzo->setFocus();
            else p_->setFocus();
            // Sent to the QWindow, not to the widget, so that the key takes the full path through
            // the window and the focused widget.
            QTest::keyPress(finestra, Qt::Key_Shift, Qt::ShiftModifier);
            if (c.passaggio) {
                MuoviConShift(Px(7.5, 9.7));
                QVERIFY2(p_->lblShiftClick()->isVisible(), c.nome);
            }
            // Read after the hover, which may redraw by itself. Only the release is measured: a
            // difference of 0 would mean it was missed, 2 that it was handled at both stops.
            const long prima = p_->Disegno().nPlottaggi;
            QTest::keyRelease(finestra, Qt::Key_Shift);
            QVERIFY2(!p_->lblShiftClick()->isVisible(), c.nome);
            QCOMPARE(Stato().ShiftPremuto, 0);
            QVERIFY2(p_->Disegno().nPlottaggi == prima + 1,
                     qPrintable(QStringLiteral("%1: %2 redraws").arg(c.nome).arg(p_->Disegno().nPlottaggi - prima)));
        }
        // A Shift typed in the tool window alone (a capital letter) is no
        // hover of the drawing: nothing to redraw.
        attrezzo->setFocus();
        const long prima = p_->Disegno().nPlottaggi;
        QTest::keyPress(attrezzo->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyRelease(attrezzo->windowHandle(), Qt::Key_Shift);
        QCOMPARE(p_->Disegno().nPlottaggi, prima);
        attrezzo->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!attrezzo);
    }
};

QTEST_MAIN(InterazioneFinestraTest)
#include "interazione_finestra_qtest.moc"
