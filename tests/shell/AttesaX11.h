#pragma once
// Waiting for the window system under a real window manager (ServerX.h):
// the tests wait for its answers, never for a clock.
#include "results/EventoX11.h"
#include "results/PosizioneFinestra.h"

#include "AttesaEventi.h"
#include "ServerX.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <xcb/xcb.h>


namespace brumak::test {

// The native window: the one mapped now (Qt makes a new one when a window
// shown again changes its layer; the widget's own id is the first).
inline unsigned long Id(const QWidget& w) { return w.windowHandle() ? w.windowHandle()->winId() : w.winId(); }

// A rectangle as a failure message shows it: "(x, y) wxh".
inline QString Testo(const QRect& r) {
    return QStringLiteral("(%1, %2) %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Counts the moves, resizes and exposures the window system reports for a
// window.
class RisposteX : public QObject {
public:
    explicit RisposteX(QWindow* w) : w_(w) {
        if (w_) w_->installEventFilter(this);
    }
    int Quante() const { return n_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Expose) ++n_;
        return false;
    }

private:
    QPointer<QWindow> w_;
    int n_ = 0;
};

// The window manager's answer to every request the program sent so far:
// it handles them in the order they reach it, so once it answers a request
// for a frame's extents sent after them (the extents set on a window of our
// own, never shown), it has answered them all, and the answers are in the
// program's queue before that one.
class RispostaGestore : public QAbstractNativeEventFilter {
public:
    RispostaGestore() {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        c_ = x11 ? x11->connection() : nullptr;
        if (!c_) return;
        const xcb_setup_t* setup = xcb_get_setup(c_);
        radice_ = xcb_setup_roots_iterator(setup).data->root;
        richiesta_ = Atomo("_NET_REQUEST_FRAME_EXTENTS");
        estensioni_ = Atomo("_NET_FRAME_EXTENTS");
        segnale_ = xcb_generate_id(c_);
        const uint32_t maschera = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, segnale_, radice_, -100, -100, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &maschera);
        qGuiApp->installNativeEventFilter(this);
    }
    // Waits for the answer; false when there is no window manager to ask.
    bool Attendi() {
        if (!c_ || !richiesta_ || !estensioni_) return false;
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = segnale_;
        m.type = richiesta_;
        InviaEventoX11(c_, radice_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, m);
        xcb_flush(c_);
        arrivata_ = false;
        if (!test::Attendi([this] { return arrivata_; })) return false;
        // The answers came before it: their events are handled too.
        QCoreApplication::processEvents();
        return true;
    }
    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override {
        if (tipo != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(messaggio);
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* p = static_cast<const xcb_property_notify_event_t*>(messaggio);
            if (p->window == segnale_ && p->atom == estensioni_) arrivata_ = true;
        }
        return false;
    }

private:
    xcb_atom_t Atomo(const char* nome) {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, false, uint16_t(qstrlen(nome)), nome), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
        free(r);
        return a;
    }
    xcb_connection_t* c_ = nullptr;
    xcb_window_t radice_ = 0, segnale_ = 0;
    xcb_atom_t richiesta_ = XCB_ATOM_NONE, estensioni_ = XCB_ATOM_NONE;
    bool arrivata_ = false;
};

// Until the window manager has answered every request the program sent so
// far (their events handled too); false without one.
inline bool Risposto() {
    // Kept for the program's life: the connection goes with the application.
    static RispostaGestore* gestore = new RispostaGestore;
    return gestore->Attendi();
}

// Until the window manager has answered every request the program sent for
// the window, and the program, handling the answers, asked nothing more.
inline bool Assestata(QWidget& w) {
    for (;;) {
        if (!Attendi([&] { return !w.isVisible() || CollocazioneFinita(w); }) || !w.isVisible()) return false;
        RisposteX risposte(w.windowHandle());
        if (!Risposto()) return false;
        if (risposte.Quante() == 0 && CollocazioneFinita(w)) return true;
    }
}

// The window as the window manager shows it once its placement is over and
// every move or resize the program asked since has been answered.
inline std::optional<FinestraX> Collocata(QWidget& w) {
    if (!Assestata(w)) return std::nullopt;
    for (;;) {
        const auto f = LeggiFinestraX(Id(w));
        if (!f || !f->incorniciata || !f->visibile) return std::nullopt;
        if (!w.windowHandle() || f->cliente == w.windowHandle()->geometry()) return f;
        RisposteX r(w.windowHandle());
        if (!Attendi([&] { return r.Quante() > 0; })) return std::nullopt;
    }
}

// Whether the window has been placed and every request since answered
// (Collocata), for Avvia of ProgrammaProva.h.
inline bool Piazzata(QWidget& w) { return Collocata(w).has_value(); }

// xdotool run with these arguments; false when it fails.
inline bool Xdotool(const QStringList& argomenti) {
    return StrumentoX(QStringLiteral("xdotool"), argomenti).has_value();
}

// `w` activated as a user does it (through the window manager), once the
// program has it.
inline bool Attiva(QWidget& w) {
    if (QApplication::activeWindow() == &w) return true;
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(Id(w))});
    return Attendi([&w] { return QApplication::activeWindow() == &w; });
}

// The X server's repeat of a key held down, on or off for every key, once
// the server has it. xdotool types a key as two requests, press and release:
// on a busy machine the release can reach the server after its repeat delay
// (660 ms), and the program is then handed repeats of a key typed once, so
// that one Tab moves the focus twice. The tests that type keys turn it off;
// one that holds a key down on purpose turns it on for the hold.
inline bool RipetizioneTasti(bool accesa) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const uint32_t modo = accesa ? XCB_AUTO_REPEAT_MODE_ON : XCB_AUTO_REPEAT_MODE_OFF;
    xcb_change_keyboard_control(c, XCB_KB_AUTO_REPEAT_MODE, &modo);
    // Its answer comes after the change: a key typed later finds it made.
    xcb_get_keyboard_control_reply_t* r = xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr);
    const bool fatto = r && r->global_auto_repeat == modo;
    free(r);
    return fatto;
}

// The key events of one key as the window system hands them to the
// program's windows: the presses and releases (repeats among them), and the
// repeats it hands on unmarked (a release and a press of the same time,
// neither marked as a repeat).
class TastoSeguito : public QObject {
public:
    explicit TastoSeguito(int tasto) : tasto_(tasto) { qApp->installEventFilter(this); }
    int Pressioni() const { return pressioni_; }
    int Rilasci() const { return rilasci_; }
    int NonSegnate() const { return nonSegnate_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) || !oggetto->isWindowType()) return false;
        const auto* e = static_cast<QKeyEvent*>(evento);
        if (e->key() != tasto_) return false;
        if (tipo == QEvent::KeyRelease) {
            ++rilasci_;
            rilascio_ = e->isAutoRepeat() ? 0 : e->timestamp();
        } else {
            ++pressioni_;
            if (!e->isAutoRepeat() && rilascio_ != 0 && e->timestamp() == rilascio_) ++nonSegnate_;
            rilascio_ = 0;
        }
        return false;
    }

private:
    int tasto_;
    int pressioni_ = 0, rilasci_ = 0, nonSegnate_ = 0;
    quint64 rilascio_ = 0;
};

// The client of `w` moved where a user drags it, through the window manager
// (xdotool waits until the window has moved); its answer is what counts, so
// the move is corrected once.
inline bool SpostaX(QWidget& w, const QPoint& cliente) {
    for (int prova = 0; prova < 2; ++prova) {
        const auto f = LeggiFinestraX(Id(w));
        if (!f) return false;
        if (f->cliente.topLeft() == cliente) return true;
        const QPoint voluto = cliente + (prova == 0 ? QPoint() : cliente - f->cliente.topLeft());
        if (!StrumentoX(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"),
                                                    QString::number(Id(w)), QString::number(voluto.x()),
                                                    QString::number(voluto.y())}))
            return false;
    }
    const auto f = LeggiFinestraX(Id(w));
    return f && f->cliente.topLeft() == cliente;
}

// Every core kept busy, as by other programs, while the object lives: two
// endless loops a core.
class CoreOccupati {
public:
    CoreOccupati() {
        for (int i = 0; i < 2 * QThread::idealThreadCount(); ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            if (p->waitForStarted()) cicli_.push_back(std::move(p));
        }
    }
    ~CoreOccupati() {
        for (auto& p : cicli_) {
            p->kill();
            p->waitForFinished();
        }
    }
    bool Avviati() const { return int(cicli_.size()) == 2 * QThread::idealThreadCount(); }

private:
    std::vector<std::unique_ptr<QProcess>> cicli_;
};

} // namespace brumak::test
