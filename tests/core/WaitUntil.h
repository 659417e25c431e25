#pragma once
// Waiting in tests for something that another thread does: until a condition holds or a
// deadline passes, never for a fixed time.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <thread>

// Waits until `condition` holds, at most `limit`; true when it held. Meanwhile the calling
// thread's posted events are delivered (a window's progress and log events among them), and
// the condition is looked at again every millisecond.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
