#pragma once
// Waiting for the window system under a real window manager (ServerX.h):
// the tests wait for its answers, never for a clock.
#include "results/PosizioneFinestra.h"

#include "ServerX.h"

#include <QCoreApplication>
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

namespace brumak::test {

// The native window: the one mapped now (Qt makes a new one when a window
// shown again changes its layer; the widget's own id is the first).
inline unsigned long Id(const QWidget& w) { return w.windowHandle() ? w.windowHandle()->winId() : w.winId(); }

// A rectangle as a failure message shows it: "(x, y) wxh".
inline QString Testo(const QRect& r) {
    return QStringLiteral("(%1, %2) %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Runs the event loop, one batch of events at a time, until `fatto` holds.
// The bound only makes a lost answer fail rather than hang; no pass depends
// on it.
inline bool Attendi(const std::function<bool()>& fatto) {
    QDeadlineTimer limite(std::chrono::minutes(2));
    QTimer sveglia;  // wakes the loop at the bound
    sveglia.setSingleShot(true);
    sveglia.start(std::chrono::minutes(2));
    while (!fatto()) {
        if (limite.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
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

// The window as the window manager shows it once its placement is over and
// every move or resize the program asked since has been answered.
inline std::optional<FinestraX> Collocata(QWidget& w) {
    if (!Attendi([&] { return !w.isVisible() || CollocazioneFinita(w); }) || !w.isVisible()) return std::nullopt;
    for (;;) {
        const auto f = LeggiFinestraX(Id(w));
        if (!f || !f->incorniciata || !f->visibile) return std::nullopt;
        if (!w.windowHandle() || f->cliente == w.windowHandle()->geometry()) return f;
        RisposteX r(w.windowHandle());
        if (!Attendi([&] { return r.Quante() > 0; })) return std::nullopt;
    }
}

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
