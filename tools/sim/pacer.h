// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Holds the simulator's outgoing bytes back to the pace of the real line:
// 150 baud with a start and a stop bit is 10 bits, about 66.7 ms, per byte.
// The tool relies on this timing (its receiver waits for a 200 ms gap before
// it looks at what arrived), so pauses asked for by a transmission come on
// top of it. Pure: the caller passes the current time.

#include "transmitter.h"

#include <chrono>
#include <deque>
#include <optional>

namespace kn330::sim {

inline constexpr std::chrono::microseconds kByteTimeAt150Baud{10'000'000 / 150};

class Pacer {
public:
    using Clock = std::chrono::steady_clock;

    // byteTime 0 sends everything at once (pauses still apply).
    explicit Pacer(std::chrono::microseconds byteTime) : byteTime_(byteTime) {}

    void queue(const Transmission& t, Clock::time_point now);
    // The bytes whose time has come; the caller writes them to the line.
    Bytes due(Clock::time_point now);
    // When the next byte is due; nothing when the queue is empty.
    std::optional<Clock::time_point> nextDue() const;
    bool empty() const noexcept { return queue_.empty(); }
    void clear() noexcept { queue_.clear(); }

private:
    struct Pending {
        std::uint8_t byte;
        std::chrono::microseconds pauseBefore;
    };

    std::chrono::microseconds byteTime_;
    std::deque<Pending> queue_;
    Clock::time_point lineFree_{}; // earliest start of the next byte
};

} // namespace kn330::sim
