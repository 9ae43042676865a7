#include "results/CorniceFinestra.h"

#include "common/FigliPerTipo.h"
#include "results/PosizioneFinestra.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QWidget>

#include <algorithm>

namespace brumak {

namespace {

void Libera(QWidget& finestra) {
    finestra.setMinimumSize(0, 0);
    finestra.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// What the window's contents ask for.
QSize MisuraNaturale(const QWidget& finestra) { return finestra.sizeHint().expandedTo(finestra.minimumSizeHint()); }

bool Fissata(const QWidget& finestra) { return finestra.minimumSize() == finestra.maximumSize(); }

// Holds the window at its size each time it is shown, before the window
// system maps it: whatever sized it before (its layout, the program, the
// placement that keeps it inside the screen) has had its say. A control
// shown later that needs more room than the window has grows it, and the
// window is held at its new size: a fixed window never squeezes its controls.
// On a busy machine the window manager's answer to a size the program asked
// before can come after a later one: the window system then reports a size
// the program no longer holds, and the program's own is asked again.
class MisuraAllaMostra : public QObject {
public:
    explicit MisuraAllaMostra(QWidget& finestra) : QObject(&finestra) {
        setObjectName(Nome());
        finestra.installEventFilter(this);
    }
    // Found by name: without a meta-object of its own, a search by type
    // would take any child (the window's layout) for it.
    static QString Nome() { return QStringLiteral("brumak_MisuraAllaMostra"); }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        auto* w = static_cast<QWidget*>(oggetto);
        if (evento->type() == QEvent::Resize) {
            if (!evento->spontaneous()) {
                // A size of the program's own: asked anew if need be.
                if (!riafferma_) volte_ = 0;
            } else if (Sbagliata(*w) && volte_ < 2) {
                // Twice at most: a window manager that keeps refusing the
                // size is not asked for ever. Asked once this event is done
                // with, which lays the window out at the size reported.
                ++volte_;
                QMetaObject::invokeMethod(
                    this,
                    [this, w] {
                        if (!Sbagliata(*w)) return;
                        riafferma_ = true;
                        w->resize(w->minimumSize());
                        riafferma_ = false;
                    },
                    Qt::QueuedConnection);
            }
        } else if (evento->type() == QEvent::Show && !evento->spontaneous()) {
            // A window nothing sized has been sized by Qt, which caps a
            // window at two thirds of the screen: it gets its natural size,
            // and the screen's bound is the guard's.
            // Never below what its contents need.
            QSize misura = w->testAttribute(Qt::WA_Resized) ? w->size() : MisuraNaturale(*w);
            if (w->layout()) misura = misura.expandedTo(w->layout()->totalMinimumSize());
            if (w->minimumSize() != misura || w->maximumSize() != misura) FissaMisura(*w, misura);
        } else if (evento->type() == QEvent::LayoutRequest && w->isVisible() && w->layout()) {
            // Never beyond the screen's available area: a window shrunk to
            // fit it stays so. A fixed window's size is the one it is held at,
            // whatever the window system last reported.
            const QSize ora = Fissata(*w) ? w->minimumSize() : w->size();
            QSize serve = ora.expandedTo(w->layout()->totalMinimumSize());
            if (const QSize massima = MisuraMassima(*w); massima.isValid())
                serve = serve.boundedTo(massima).expandedTo(ora);
            if (serve != w->size()) FissaMisura(*w, serve);
        }
        return false;
    }

private:
    static bool Sbagliata(const QWidget& w) { return w.isVisible() && Fissata(w) && w.size() != w.minimumSize(); }

    int volte_ = 0;
    bool riafferma_ = false;
};

// The scroll area of ContenutoScorrevole: it asks for the room of its
// contents, so it scrolls only when the window is cut below it. A change of
// what the contents ask for (a control shown or hidden) reaches the window.
class AreaContenuto : public QScrollArea {
    Q_OBJECT

public:
    explicit AreaContenuto(QWidget* genitore) : QScrollArea(genitore) {
        setObjectName(Nome());
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // Unseen, it takes no focus: the window's first control has it on
        // opening and Tab stops only on controls. Tab still scrolls to the
        // control it reaches (QScrollArea::focusNextPrevChild).
        setFocusPolicy(Qt::NoFocus);
        viewport()->setFocusPolicy(Qt::NoFocus);
    }
    static QString Nome() { return QStringLiteral("brumak_AreaContenuto"); }
    void Contenuto(QWidget* w) {
        setWidget(w);
        w->installEventFilter(this);
    }
    // Cut on one side, the contents keep their natural size on the other
    // beside the scroll bar: the window is asked for that room.
    QSize sizeHint() const override { return ConBarre(widget() ? widget()->sizeHint() : QScrollArea::sizeHint()); }
    QSize minimumSizeHint() const override {
        return ConBarre(widget() ? widget()->minimumSizeHint() : QScrollArea::minimumSizeHint());
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (oggetto == widget() && evento->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(oggetto, evento);
    }
    void resizeEvent(QResizeEvent* evento) override {
        QScrollArea::resizeEvent(evento);
        // Cut or no longer cut: the room asked of the window changes.
        // Cut in height, the window keeps its width: the contents had all of
        // it, which may be more than they ask for (a window sized by its
        // design), and keep it beside the scroll bar.
        const bool bassa = Tagliata(Qt::Vertical);
        if (!bassa) larghezzaIntera_ = 0;
        else if (larghezzaIntera_ == 0) larghezzaIntera_ = width();
        const bool tagliata = bassa || Tagliata(Qt::Horizontal);
        if (tagliata != tagliata_) {
            tagliata_ = tagliata;
            updateGeometry();
        }
    }

private:
    // Less room on that side than the contents need, and more than the
    // window can have within the screen: a window free to grow that much is
    // only laid out at its old size while it is asked for the new one, and
    // would keep the scroll bar's room without a scroll bar.
    bool Tagliata(Qt::Orientation verso) const {
        if (!widget()) return false;
        const QSize minimo = widget()->minimumSizeHint();
        const int manca = verso == Qt::Vertical ? minimo.height() - height() : minimo.width() - width();
        if (manca <= 0) return false;
        const QWidget* f = window();
        const QSize massima = MisuraMassima(*f);
        if (!massima.isValid()) return true;
        return verso == Qt::Vertical ? f->height() + manca > massima.height() : f->width() + manca > massima.width();
    }

    QSize ConBarre(QSize m) const {
        if (!widget()) return m;
        const QSize naturale = widget()->sizeHint();
        if (Tagliata(Qt::Vertical))
            m.setWidth(std::max(m.width(), std::max(naturale.width(), larghezzaIntera_) +
                                               verticalScrollBar()->sizeHint().width()));
        if (Tagliata(Qt::Horizontal))
            m.setHeight(std::max(m.height(), naturale.height() + horizontalScrollBar()->sizeHint().height()));
        return m;
    }

    bool tagliata_ = false;
    int larghezzaIntera_ = 0;  // the contents' width when the height was cut
};

AreaContenuto* Area(const QWidget& finestra) {
    return Figlio<AreaContenuto>(finestra, AreaContenuto::Nome(), Qt::FindDirectChildrenOnly);
}

} // namespace

void CorniceSenzaPulsanti(QWidget& finestra) {
    const Qt::WindowFlags tolti = Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowFullscreenButtonHint;
    // Without CustomizeWindowHint a plain window is given every button.
    const Qt::WindowFlags voluti = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                   Qt::MSWindowsFixedSizeDialogHint;
    const Qt::WindowFlags flag = (finestra.windowFlags() & ~tolti) | voluti;
    if (flag != finestra.windowFlags()) finestra.setWindowFlags(flag);
}

void CorniceFissa(QWidget& finestra) {
    CorniceSenzaPulsanti(finestra);
    if (!finestra.findChild<QObject*>(MisuraAllaMostra::Nome(), Qt::FindDirectChildrenOnly))
        new MisuraAllaMostra(finestra);
    // A window sized already is held at once; others when they are shown.
    if (finestra.isVisible() || finestra.testAttribute(Qt::WA_Resized)) finestra.setFixedSize(finestra.size());
}

void FissaMisura(QWidget& finestra, const QSize& misura) {
    if (finestra.minimumSize() == misura && finestra.maximumSize() == misura && finestra.size() == misura) return;
    Libera(finestra);
    finestra.setFixedSize(misura);
}

void AdattaMisuraFissa(QWidget& finestra, const QSize& almeno) {
    Libera(finestra);
    AttivaLayout(finestra);
    // Not adjustSize, which caps a window at two thirds of the screen: a
    // window larger than the screen is cut to it, and scrolls, by the guard.
    finestra.setFixedSize(MisuraNaturale(finestra).expandedTo(almeno));
}

void ContenutoScorrevole(QWidget& finestra) {
    QLayout* l = finestra.layout();
    if (!l || Area(finestra)) return;
    QWidget* menu = l->menuBar();
    if (menu) l->setMenuBar(nullptr);
    // The contents are in the window before the layout's widgets move into
    // them: a widget moved within its window keeps its place in the window's
    // focus chain, so the focus on opening and the Tab order stay those of
    // the controls' creation. Moved through a window of their own, they
    // would come last, in the layout's order.
    auto* area = new AreaContenuto(&finestra);
    auto* contenuto = new QWidget;
    contenuto->setObjectName(QStringLiteral("brumak_Contenuto"));
    area->Contenuto(contenuto);
    // Takes the layout, and its widgets, off the window.
    contenuto->setLayout(l);
    auto* nuovo = new QVBoxLayout(&finestra);
    nuovo->setContentsMargins(0, 0, 0, 0);
    nuovo->setSpacing(0);
    // The window's size is the program's (the fixed window's rules), never
    // the layout's: it would raise the window's minimum to the contents'
    // whole height, past the screen.
    nuovo->setSizeConstraint(QLayout::SetNoConstraint);
    if (menu) nuovo->setMenuBar(menu);
    nuovo->addWidget(area);
}

void AttivaLayout(QWidget& finestra) {
    if (AreaContenuto* a = Area(finestra)) {
        if (QLayout* l = a->widget()->layout()) {
            l->invalidate();
            l->activate();
        }
        a->updateGeometry();
    }
    if (QLayout* l = finestra.layout()) {
        l->invalidate();
        l->activate();
    }
}

} // namespace brumak

// AreaContenuto's meta-object.
#include "CorniceFinestra.moc"
