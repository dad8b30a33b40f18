#include "event_wait.h"

#include "delay.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace kn330 {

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
        timer.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        loop.exec();
    }
}

} // namespace kn330
