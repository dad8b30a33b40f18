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

// How a byte's time on the line is counted.
enum class LineTiming {
    // A byte goes out when the line is free and holds it for a byte time:
    // the first byte of an answer at once.
    Start,
    // A byte is written when it has crossed the line, a full byte time after
    // the line was free, the first byte of an answer too: what a receiver on
    // a real line sees.
    End,
};

class Pacer {
public:
    using Clock = std::chrono::steady_clock;

    // byteTime 0 sends everything at once (pauses still apply).
    explicit Pacer(std::chrono::microseconds byteTime, LineTiming timing = LineTiming::Start)
        : byteTime_(byteTime), timing_(timing)
    {
    }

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

    // When the byte at the front is due, from when the line is free.
    std::chrono::microseconds untilDue(const Pending& p) const;

    std::chrono::microseconds byteTime_;
    LineTiming timing_;
    std::deque<Pending> queue_;
    Clock::time_point lineFree_{}; // earliest start of the next byte
};

// The tool's bytes as a real line delivers them to the transmitter: the
// pseudo-terminal hands over a whole write at once, but on the line each
// byte has arrived only a byte time after the line was free. Pure: the
// caller passes the current time.
class InboundLine {
public:
    using Clock = std::chrono::steady_clock;

    explicit InboundLine(std::chrono::microseconds byteTime) : byteTime_(byteTime) {}

    // Bytes the pseudo-terminal handed over at `now`.
    void take(const Bytes& bytes, Clock::time_point now);
    // The bytes that have arrived by `now`, in order.
    Bytes arrived(Clock::time_point now);
    // When the next byte arrives; nothing when none is on the way.
    std::optional<Clock::time_point> nextArrival() const;
    bool empty() const noexcept { return onTheWay_.empty(); }
    void clear() noexcept { onTheWay_.clear(); }

private:
    struct OnTheWay {
        std::uint8_t byte;
        Clock::time_point arrives;
    };
    std::chrono::microseconds byteTime_;
    std::deque<OnTheWay> onTheWay_;
    Clock::time_point lineFree_{};
};

} // namespace kn330::sim
