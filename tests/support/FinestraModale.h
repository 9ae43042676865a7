#pragma once
// Driving a window that is shown modally: the action is queued before the
// command that opens it and runs inside the window's own event loop.
#include <QApplication>
#include <QTimer>

#include <functional>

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

} // namespace brumak::test
