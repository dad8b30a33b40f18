// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "cia_timer.h"

#include <algorithm>

#include "cia_types.h"

namespace kn330 {

TCiaTimer::TCiaTimer(std::function<void()> fired) : fired_(std::move(fired))
{
    timer_.setSingleShot(true);
    // A coarse timer may fire 5 % late; the reply of the transmitter is
    // waited for in fixed windows, so keep the quiet period tight.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fired_(); });
}

TCiaTimer::~TCiaTimer()
{
    enabled_ = false;
    timer_.stop();
}

void TCiaTimer::setInterval(std::int32_t ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    if (enabled_)
        Restart(Clock::now());
}

void TCiaTimer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    if (on) {
        Restart(Clock::now());
    } else {
        enabled_ = false;
        timer_.stop();
    }
}

void TCiaTimer::Restart(Clock::time_point since)
{
    if (interval_ <= 0) {
        enabled_ = false;
        timer_.stop();
        return;
    }
    enabled_ = true;
    deadline_ = since + std::chrono::milliseconds(interval_);
    if (!timer_.isActive())
        Arm();
}

void TCiaTimer::Arm()
{
    using std::chrono::ceil;
    using std::chrono::milliseconds;
    const auto remaining = ceil<milliseconds>(deadline_ - Clock::now()).count();
    timer_.start(int(std::clamp<std::int64_t>(remaining, 0, INT32_MAX)));
    if (!timer_.isActive()) {
        enabled_ = false;
        throw EOutOfResources("TCiaTimer: No timers available");
    }
}

bool TCiaTimer::Expire(Clock::time_point lastArrival)
{
    if (!enabled_)
        return false;
    deadline_ = std::max(deadline_, lastArrival + std::chrono::milliseconds(interval_));
    if (Clock::now() < deadline_) {
        Arm(); // arrivals moved the deadline while we were waiting
        return false;
    }
    enabled_ = false;
    return true;
}

} // namespace kn330
