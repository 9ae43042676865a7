// A fixed window against sizes the window system reports late: an answer of
// the window manager to a size the program asked before a later one must not
// become the window's size. On the offscreen platform a resize of the native
// window alone stands for such an answer (it reaches the widget as the window
// system's own).
#include "results/CorniceFinestra.h"
#include "results/PosizioneFinestra.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <optional>

using namespace brumak;

namespace {

// Counts the sizes the program asks of the window (not the window system's).
class Richieste : public QObject {
public:
    explicit Richieste(QWidget& w) { w.installEventFilter(this); }
    int quante = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize && !e->spontaneous()) ++quante;
        return false;
    }
};

// Asks for the window's layout as soon as the window system reports a size,
// before anything the report makes the program do.
class LayoutAlRapporto : public QObject {
public:
    explicit LayoutAlRapporto(QWidget& w) { w.installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize && e->spontaneous())
            QCoreApplication::postEvent(o, new QEvent(QEvent::LayoutRequest));
        return false;
    }
};

// The window system reports `misura` for the window, and every event that
// follows from it is handled.
void Riporta(QWidget& w, const QSize& misura) {
    w.windowHandle()->resize(misura);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

} // namespace

class CorniceFinestraTest : public QObject {
    Q_OBJECT

private slots:
    // A late report is followed by the program's own size again, and the
    // window laid out at it: whether the window has a layout or not, and
    // whether its layout asks for room before the size is asked again.
    void aFixedWindowTakesBackItsSizeAfterALateReport_data() {
        QTest::addColumn<bool>("conLayout");
        QTest::addColumn<bool>("richiesta");
        QTest::newRow("with a layout") << true << false;
        QTest::newRow("with a layout asking in between") << true << true;
        QTest::newRow("without") << false << false;
    }
    void aFixedWindowTakesBackItsSizeAfterALateReport() {
        QFETCH(bool, conLayout);
        QFETCH(bool, richiesta);
        QWidget w;
        QLabel* etichetta = nullptr;
        if (conLayout) {
            auto* l = new QVBoxLayout(&w);
            etichetta = new QLabel(QStringLiteral("Materials"));
            // More than the late report's room, less than the window's.
            etichetta->setMinimumSize(420, 380);
            l->addWidget(etichetta);
        } else {
            w.resize(300, 200);
        }
        CorniceFissa(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FissaMisura(w, QSize(446, 405));
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), QSize(446, 405));
        // The answer to a passing size, come after the last.
        std::optional<LayoutAlRapporto> layout;
        if (richiesta) layout.emplace(w);
        Riporta(w, QSize(432, 372));
        QCOMPARE(w.size(), QSize(446, 405));
        QCOMPARE(w.windowHandle()->size(), QSize(446, 405));
        QCOMPARE(w.minimumSize(), QSize(446, 405));
        QCOMPARE(w.maximumSize(), QSize(446, 405));
        if (etichetta) QCOMPARE(etichetta->geometry().bottom(), 405 - 1 - w.layout()->contentsMargins().bottom());
    }

    // A window manager that keeps refusing the size is asked twice, not for
    // ever; a new size of the program's is asked again the same way.
    void aRefusingWindowManagerIsAskedTwice() {
        QWidget w;
        w.resize(300, 200);
        CorniceFissa(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FissaMisura(w, QSize(300, 200));
        QCoreApplication::processEvents();
        Richieste r(w);
        for (int volta = 0; volta < 5; ++volta) Riporta(w, QSize(280, 190));
        // The reports themselves resize the widget too: only the program's count.
        QCOMPARE(r.quante, 2);
        QCOMPARE(w.size(), QSize(280, 190));
        FissaMisura(w, QSize(320, 210));
        QCoreApplication::processEvents();
        const int dopoFissa = r.quante;
        Riporta(w, QSize(300, 200));
        QCOMPARE(r.quante, dopoFissa + 1);
        QCOMPARE(w.size(), QSize(320, 210));
    }

    // Contents put in a scroll area keep the focus of a window without one:
    // its first control on opening, and Tab through the controls in the
    // order they were made (not the layout's, never the unseen area), with a
    // menu bar above them or not, and controls added after.
    void scrolledContentsKeepTheFocusOrder_data() {
        QTest::addColumn<bool>("menu");
        QTest::newRow("plain") << false;
        QTest::newRow("with a menu bar") << true;
    }
    void scrolledContentsKeepTheFocusOrder() {
        QFETCH(bool, menu);
        QWidget w;
        auto* g = new QGridLayout(&w);
        if (menu) g->setMenuBar(new QMenuBar);
        auto nomina = [](QWidget* c, const char* nome) {
            c->setObjectName(QString::fromLatin1(nome));
            return c;
        };
        // Made in one order, laid out in another.
        QWidget* primo = nomina(new QLineEdit(&w), "primo");
        QWidget* secondo = nomina(new QPushButton(QStringLiteral("Open"), &w), "secondo");
        QWidget* terzo = nomina(new QComboBox(&w), "terzo");
        QWidget* nascosto = nomina(new QPushButton(QStringLiteral("..."), &w), "nascosto");
        nascosto->hide();
        auto* pagina = new QWidget(&w);
        auto* lp = new QVBoxLayout(pagina);
        g->addWidget(terzo, 0, 0);
        g->addWidget(new QLabel(QStringLiteral("File")), 0, 1);
        g->addWidget(nascosto, 1, 0);
        g->addWidget(secondo, 1, 1);
        g->addWidget(pagina, 2, 0);
        g->addWidget(primo, 2, 1);
        ContenutoScorrevole(w);
        // A page filled once the contents scroll, as a dialog fills its pages.
        lp->addWidget(nomina(new QLineEdit(pagina), "dopo"));
        auto* area = w.findChild<QScrollArea*>();
        QVERIFY(area);
        QVERIFY(area->widget()->isAncestorOf(primo));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("primo"));
        QStringList giro;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            giro << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QCOMPARE(giro, (QStringList{QStringLiteral("secondo"), QStringLiteral("terzo"), QStringLiteral("dopo"),
                                    QStringLiteral("primo"), QStringLiteral("secondo")}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), primo);
    }

    // A fixed window cut in height, as the guard cuts one to the screen,
    // grows by its scroll bar: its contents keep the width they had, be it
    // the width they ask for or a wider one the window was given.
    void aWindowCutInHeightKeepsItsContentsWidth_data() {
        QTest::addColumn<int>("larghezza");
        QTest::newRow("its natural width") << 0;
        QTest::newRow("wider, by its design") << 360;
    }
    void aWindowCutInHeightKeepsItsContentsWidth() {
        QFETCH(int, larghezza);
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        // Taller than the screen.
        const int righe = w.screen()->availableGeometry().height() / QLineEdit().sizeHint().height() + 2;
        for (int i = 0; i < righe; ++i) l->addWidget(new QLineEdit);
        ContenutoScorrevole(w);
        CorniceFissa(w);
        auto* area = w.findChild<QScrollArea*>();
        QVERIFY(area);
        // The scroll area lies on the window's edges.
        const QSize naturale = area->widget()->sizeHint();
        FissaMisura(w, QSize(std::max(larghezza, naturale.width()), naturale.height()));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int intera = area->widget()->width();
        QVERIFY(intera >= std::max(larghezza, naturale.width()));
        const int prima = w.width();
        TieniNelloSchermo(w);
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        QVERIFY(w.height() <= w.screen()->availableGeometry().height());
        QVERIFY(area->verticalScrollBar()->isVisible());
        QCOMPARE(area->widget()->width(), intera);
        QCOMPARE(w.width(), prima + area->verticalScrollBar()->width());
    }

    // A window the user may resize keeps the size the window system gives.
    void aResizableWindowKeepsTheReportedSize() {
        QWidget w;
        w.resize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Riporta(w, QSize(350, 260));
        QCOMPARE(w.size(), QSize(350, 260));
    }
};

QTEST_MAIN(CorniceFinestraTest)
#include "cornice_finestra_qtest.moc"
