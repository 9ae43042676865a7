// The single top-most tool window.
#include "shell/FormStrumenti.h"

#include <QPointer>
#include <QtTest>

using namespace brumak;

namespace {
// A tool window that counts how often it is shown.
class Strumento : public QWidget {
public:
    int mostrata = 0;

protected:
    void showEvent(QShowEvent* e) override {
        ++mostrata;
        QWidget::showEvent(e);
    }
};

// Qt puts off the deletion of a window closed with WA_DeleteOnClose as a DeferredDelete event.
// Sending those events here carries it out at once, without a return to the event loop.
void EliminazioniDifferite() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
} // namespace

class FormStrumentiTest : public QObject {
    Q_OBJECT
private slots:
    // The registered window is shared state, so a test that ends with one open would hand it to
    // the next. Close comes first, while FormStrumenti() still gives the pointer; the deletions
    // come last, because close() is what posts them.
    void cleanup() {
        if (QWidget* w = FormStrumenti()) w->close();
        AzzeraFormStrumenti();
        EliminazioniDifferite();
    }

    void showsModelessAndOnTop() {
        QWidget principale;
        principale.show();
        auto* s = new Strumento;
        s->setParent(&principale, Qt::Window);
        MostraFinestraInPrimoPiano(s, &principale);
        QCOMPARE(FormStrumenti(), static_cast<QWidget*>(s));
        QVERIFY(s->isVisible());
        QVERIFY(!s->isModal());
        QVERIFY(s->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(s->windowType(), Qt::Tool);
        QVERIFY(s->testAttribute(Qt::WA_DeleteOnClose));
    }

    void secondWindowUnloadsTheFirst() {
        // QPointer turns null when its object is destroyed, which is how the test sees the
        // deletion without touching freed memory.
        QPointer<Strumento> primo = new Strumento;
        MostraFinestraInPrimoPiano(primo);
        auto* secondo = new Strumento;
        MostraFinestraInPrimoPiano(secondo);
        EliminazioniDifferite();
        QVERIFY(primo.isNull());
        QCOMPARE(FormStrumenti(), static_cast<QWidget*>(secondo));
        QVERIFY(secondo->isVisible());
    }

    void sameWindowTwiceIsShownAnew() {
        QPointer<Strumento> s = new Strumento;
        MostraFinestraInPrimoPiano(s);
        MostraFinestraInPrimoPiano(s);
        EliminazioniDifferite();
        // The second call must not close the window it is given: with WA_DeleteOnClose the flush
        // above would have destroyed it and left this pointer null.
        QVERIFY(!s.isNull());
        QCOMPARE(s->mostrata, 2);
        QVERIFY(s->isVisible());
        QCOMPARE(FormStrumenti(), static_cast<QWidget*>(s.data()));
    }

    void closedByTheUserIsForgotten() {
        QPointer<Strumento> s = new Strumento;
        MostraFinestraInPrimoPiano(s);
        s->close();
        EliminazioniDifferite();
        QVERIFY(s.isNull());
        QVERIFY(FormStrumenti() == nullptr);
        RiattivaFinestraStrumenti();  // nothing to do, no crash
        QVERIFY(FormStrumenti() == nullptr);
    }

    void reactivateForgetsAHiddenWindow() {
        auto* s = new Strumento;
        MostraFinestraInPrimoPiano(s);
        RiattivaFinestraStrumenti();
        QCOMPARE(FormStrumenti(), static_cast<QWidget*>(s));
        QVERIFY(s->isVisible());

        // hide() is not close(), so WA_DeleteOnClose does not act and the object lives on. The
        // test therefore deletes it itself at the end.
        s->hide();
        RiattivaFinestraStrumenti();
        QVERIFY(FormStrumenti() == nullptr);
        QVERIFY(!s->isVisible());
        delete s;
    }
};

QTEST_MAIN(FormStrumentiTest)
#include "formstrumenti_qtest.moc"
