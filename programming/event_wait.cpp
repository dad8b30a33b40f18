// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "event_wait.h"

#include "delay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace kn330 {

namespace {
// What QEventLoop::exec() returns when it refuses to start.
constexpr int kLoopRefused = -1;
} // namespace

void waitHandlingEvents(int count)
{
    const auto total = delayDuration(count);
    if (total.count() <= 0)
        return;
    // The deadline is fixed at the start, so time spent in the events handled
    // meanwhile is part of the wait, not added to it.
    const QDeadlineTimer deadline(total, Qt::PreciseTimer);
    // A loop can end early (QCoreApplication::exit() stops every running
    // loop, a timer may fire a little before its time): go on until the
    // deadline has really passed.
    while (!deadline.hasExpired()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        const qint64 remaining = std::max<qint64>(1, deadline.remainingTime());
        timer.start(static_cast<int>(remaining));
        if (loop.exec() == kLoopRefused) {
            // The application is quitting and no new loop runs: wait out the
            // rest in steps, still handling what is pending.
            QThread::msleep(
                static_cast<unsigned long>(std::min<qint64>(kDelayStep.count(), remaining)));
            QCoreApplication::processEvents();
        }
    }
}

void waitHandlingEventsUntil(int count, const QuickWaitCheck& check)
{
    using Clock = std::chrono::steady_clock;
    const auto total = delayDuration(count);
    if (total.count() <= 0)
        return;
    const Clock::time_point latest = Clock::now() + total;
    // Wakes the dispatcher at the moment the check named or at the end;
    // every other wake-up is an event that has been handled.
    QTimer alarm;
    alarm.setSingleShot(true);
    alarm.setTimerType(Qt::PreciseTimer);
    QObject::connect(&alarm, &QTimer::timeout, [] {});
    for (;;) {
        const QuickWaitState state = check();
        if (state.answered)
            return;
        const auto now = Clock::now();
        if (now >= latest)
            return;
        Clock::time_point wake = latest;
        if (state.askAgainAt)
            wake = std::min(wake, std::max(*state.askAgainAt, now));
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - now);
        alarm.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, left.count())));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace kn330
