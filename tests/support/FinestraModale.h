#pragma once
// Driving a window that is shown modally: the action is queued before the
// command that opens it and runs inside the window's own event loop.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace brumak::test {

// Once a modal window of type F shows, it gets `azione`; *visto tells that it did.
template <class F>
void SullaModale(std::function<void(F&)> azione, bool* visto) {
    *visto = false;
    QTimer::singleShot(0, [azione, visto] {
        auto* f = qobject_cast<F*>(QApplication::activeModalWidget());
        if (!f) return;
        *visto = true;
        azione(*f);
    });
}

// While the object lives, each modal window that shows gets `azione`, run
// inside the window's own event loop once its showing is over (a call
// queued when it shows: no clock).
class SeguiModali : public QObject {
public:
    explicit SeguiModali(std::function<void(QWidget&)> azione) : azione_(std::move(azione)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::Show || !oggetto->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(oggetto);
        if (!w->isWindow() || !w->isModal()) return false;
        QMetaObject::invokeMethod(
            this,
            [this, modale = QPointer<QWidget>(w)] {
                if (modale && modale->isVisible()) azione_(*modale);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(QWidget&)> azione_;
};

} // namespace brumak::test
