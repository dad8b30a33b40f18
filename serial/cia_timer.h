// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// TCiaTimer: the receive timer of timeout mode, on the UI thread.
//
// "Every arrival restarts the countdown" is kept as a deadline: a restart
// only moves the deadline (last arrival + Interval), and when the QTimer
// behind it fires it looks at the latest arrival once more and re-arms
// itself for the remainder if the line has not been quiet long enough. So a
// stream of arrivals costs no timer registrations and no wake-ups of the UI
// thread, and the quiet period is measured from the arrival itself rather
// than from when the UI thread got round to noticing it.

#include <chrono>
#include <cstdint>
#include <functional>

#include <QTimer>

namespace kn330 {

class TCiaTimer {
public:
    using Clock = std::chrono::steady_clock;

    // `fired` runs on the UI thread whenever the QTimer fires; it calls
    // Expire() (inside the owner's exception guard).
    explicit TCiaTimer(std::function<void()> fired);
    ~TCiaTimer();

    std::int32_t Interval() const { return interval_; }
    // A changed interval restarts a running countdown from now.
    void setInterval(std::int32_t ms);
    bool Enabled() const { return enabled_; }
    // True starts the full interval from now; False stops the countdown.
    // Throws EOutOfResources when no timer can be armed.
    void setEnabled(bool on);
    // Restarts the countdown as from `since` (a moment in the past).
    void Restart(Clock::time_point since);
    // True once the quiet period after `lastArrival` is over (the timer is
    // then disabled); false when arrivals moved the deadline, after
    // re-arming for the remainder.
    bool Expire(Clock::time_point lastArrival);

private:
    void Arm();

    std::function<void()> fired_;
    QTimer timer_;
    std::int32_t interval_ = 0;
    bool enabled_ = false;
    Clock::time_point deadline_{};
};

} // namespace kn330
