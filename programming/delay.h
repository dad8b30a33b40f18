// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Delay(count), the one way a run waits: count / 20 rounded to the nearest
// integer (a half to the even neighbour) is a number of milliseconds, waited
// in whole 20 ms steps. The counts in use, 25000, 30000 and 50000, give 63, 75
// and 125 steps: 1.26 s, 1.5 s and 2.5 s.

#include <chrono>
#include <functional>
#include <optional>

namespace kn330 {

inline constexpr std::chrono::milliseconds kDelayStep{20};

// Number of 20 ms steps of Delay(count); 0 for counts that round to 0 or less.
int delaySteps(int count) noexcept;

// The whole wait of Delay(count).
std::chrono::milliseconds delayDuration(int count) noexcept;

// What a quick wait learns each time it asks: whether its answer is in (it
// ends then), and otherwise the moment to ask again when no event comes
// first (a reception that the line's quiet period will close).
struct QuickWaitState {
    bool answered = false;
    std::optional<std::chrono::steady_clock::time_point> askAgainAt;
};
// Asked after every event the wait handled and at the moment it named.
using QuickWaitCheck = std::function<QuickWaitState()>;

} // namespace kn330
