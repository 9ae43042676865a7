#pragma once
// Waiting for an event, never for a clock.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace brumak::test {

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

} // namespace brumak::test
