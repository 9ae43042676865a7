#include "results/CorniceFinestra.h"

#include "results/PosizioneFinestra.h"

#include <QEvent>
#include <QLayout>
#include <QSize>
#include <QWidget>

namespace brumak {

namespace {

void Libera(QWidget& finestra) {
    finestra.setMinimumSize(0, 0);
    finestra.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Holds the window at its size each time it is shown, before the window
// system maps it: whatever sized it before (its layout, the program, the
// placement that keeps it inside the screen) has had its say. A control
// shown later that needs more room than the window has grows it, and the
// window is held at its new size: a fixed window never squeezes its controls.
class MisuraAllaMostra : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        auto* w = static_cast<QWidget*>(oggetto);
        if (evento->type() == QEvent::Show && !evento->spontaneous()) {
            if (w->minimumSize() != w->size() || w->maximumSize() != w->size()) w->setFixedSize(w->size());
        } else if (evento->type() == QEvent::LayoutRequest && w->isVisible() && w->layout()) {
            // Never beyond the screen's available area: a window shrunk to
            // fit it stays so.
            QSize serve = w->size().expandedTo(w->layout()->totalMinimumSize());
            if (const QSize massima = MisuraMassima(*w); massima.isValid())
                serve = serve.boundedTo(massima).expandedTo(w->size());
            if (serve != w->size()) FissaMisura(*w, serve);
        }
        return false;
    }
};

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
    if (!finestra.findChild<MisuraAllaMostra*>(QString(), Qt::FindDirectChildrenOnly))
        finestra.installEventFilter(new MisuraAllaMostra(&finestra));
    // A window sized already is held at once; others when they are shown.
    if (finestra.isVisible() || finestra.testAttribute(Qt::WA_Resized)) finestra.setFixedSize(finestra.size());
}

void FissaMisura(QWidget& finestra, const QSize& misura) {
    if (finestra.minimumSize() == misura && finestra.maximumSize() == misura && finestra.size() == misura) return;
    Libera(finestra);
    finestra.setFixedSize(misura);
}

void AdattaMisuraFissa(QWidget& finestra) {
    Libera(finestra);
    if (QLayout* l = finestra.layout()) {
        l->invalidate();
        l->activate();
    }
    finestra.adjustSize();
    finestra.setFixedSize(finestra.size());
}

} // namespace brumak
