#include "results/RitornoFuoco.h"

#include "results/EventoX11.h"

#include <QApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <utility>

#include <xcb/xcb.h>

namespace brumak {

namespace {

class GuardiaFuoco : public QObject {
public:
    explicit GuardiaFuoco(QObject* genitore) : QObject(genitore) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &GuardiaFuoco::FuocoCambiato);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if ((tipo != QEvent::Show && tipo != QEvent::Hide) || evento->spontaneous() || !oggetto->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(oggetto);
        if (!w->isWindow()) return false;
        aperte_.removeIf([](const auto& a) { return !a.first; });
        if (tipo == QEvent::Show) {
            if (!w->isModal()) {
                // A window back from stepping aside asks for the focus: the
                // window manager may have fallen back elsewhere already, or
                // to no window at all. A fallback still to come is
                // corrected once more.
                if (w == attesa_) {
                    if (ricaduta_) attesa_ = nullptr;
                    w->activateWindow();
                }
                return false;
            }
            attesa_ = nullptr;
            QWidget* attiva = QApplication::activeWindow();
            // A window that stepped aside for the box has left no window
            // active: the box was asked over it all the same.
            if (!attiva && apparta_ && !apparta_->isVisible()) attiva = apparta_;
            apparta_ = nullptr;
            if (attiva && attiva != w) aperte_.append(std::make_pair(QPointer<QWidget>(w), QPointer<QWidget>(attiva)));
            return false;
        }
        if (!w->isModal() && (w == QApplication::activeWindow() || (!QApplication::activeWindow() && w == ultima_))) {
            apparta_ = w;
            return false;
        }
        for (qsizetype i = 0; i < aperte_.size(); ++i) {
            if (aperte_[i].first != w) continue;
            const QPointer<QWidget> proprietario = aperte_[i].second;
            aperte_.removeAt(i);
            // Another window the user or the program activated meanwhile
            // keeps the focus.
            QWidget* attiva = QApplication::activeWindow();
            if (!proprietario || (attiva && attiva != w)) break;
            // Asked once the window manager has put the focus where it
            // falls back to: asked before, it may answer the request first
            // and fall back after it.
            attesa_ = proprietario;
            ricaduta_ = false;
            FuocoRimasto(*proprietario);
            break;
        }
        return false;
    }

private:
    // A box shown and closed before the window manager got to it never had
    // the keyboard: it stayed on the window the box was asked over, and no
    // window will be told it gains the focus, though Qt dropped the box it
    // counted active. Where the server says so, the window is told.
    static void FuocoRimasto(QWidget& proprietario) {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        QWindow* finestra = proprietario.windowHandle();
        if (!x11 || !x11->connection() || !finestra || !proprietario.isVisible()) return;
        xcb_connection_t* c = x11->connection();
        const auto id = static_cast<xcb_window_t>(finestra->winId());
        xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const bool rimasto = r && r->focus == id;
        std::free(r);
        if (!rimasto) return;
        xcb_focus_in_event_t e{};
        e.response_type = XCB_FOCUS_IN;
        e.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        e.event = id;
        e.mode = XCB_NOTIFY_MODE_NORMAL;
        InviaEventoX11(c, id, XCB_EVENT_MASK_FOCUS_CHANGE, EventoX11(e));
        xcb_flush(c);
    }

    void FuocoCambiato(QWindow* finestra) {
        if (finestra)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == finestra) ultima_ = w;
        if (!finestra || !attesa_) return;
        // The first window the focus goes to once the modal one has closed.
        // A window that stepped aside may come back only after it: it is
        // activated then.
        if (!attesa_->isVisible()) {
            ricaduta_ = true;
            return;
        }
        const QPointer<QWidget> proprietario = attesa_;
        attesa_ = nullptr;
        if (proprietario->windowHandle() != finestra) proprietario->activateWindow();
    }

    // Each modal window shown, with the window active when it opened.
    QList<std::pair<QPointer<QWidget>, QPointer<QWidget>>> aperte_;
    // The window that gets the focus back once the window manager has
    // placed it after a modal window closed, and whether it has already.
    QPointer<QWidget> attesa_;
    bool ricaduta_ = false;
    // The window the focus went to last, and the one that hid while it had
    // the focus (it steps aside while a box is asked, and comes back).
    QPointer<QWidget> ultima_, apparta_;
};

} // namespace

void InstallaRitornoFuoco() {
    static QPointer<GuardiaFuoco> guardia;
    if (!qApp || guardia) return;
    guardia = new GuardiaFuoco(qApp);
    qApp->installEventFilter(guardia);
}

} // namespace brumak
