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

// What a quick wait asks after every event it handled: the moment since
// which what it waits for is there (its answer is complete, or nothing more
// can come), or nothing while it is not.
using SettledSince = std::function<std::optional<std::chrono::steady_clock::time_point>()>;

} // namespace kn330
