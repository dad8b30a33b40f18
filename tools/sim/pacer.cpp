// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "pacer.h"

#include <algorithm>

namespace kn330::sim {

void Pacer::queue(const Transmission& t, Clock::time_point now)
{
    if (queue_.empty())
        lineFree_ = std::max(lineFree_, now);
    std::chrono::microseconds pause = t.pauseBefore;
    for (std::uint8_t b : t.bytes) {
        queue_.push_back({b, pause});
        pause = {};
    }
}

std::chrono::microseconds Pacer::untilDue(const Pending& p) const
{
    return p.pauseBefore + (timing_ == LineTiming::End ? byteTime_ : std::chrono::microseconds{0});
}

std::optional<Pacer::Clock::time_point> Pacer::nextDue() const
{
    if (queue_.empty())
        return std::nullopt;
    return lineFree_ + untilDue(queue_.front());
}

Bytes Pacer::due(Clock::time_point now)
{
    Bytes out;
    while (!queue_.empty() && lineFree_ + untilDue(queue_.front()) <= now) {
        out.push_back(queue_.front().byte);
        queue_.pop_front();
        // Counted from when the byte really goes out, so a late wake-up
        // never squeezes the following bytes (or a pause) together. A byte
        // written as it ends frees the line at once.
        lineFree_ = timing_ == LineTiming::End ? now : now + byteTime_;
    }
    return out;
}

void InboundLine::take(const Bytes& bytes, Clock::time_point now)
{
    for (const std::uint8_t b : bytes) {
        lineFree_ = std::max(lineFree_, now) + byteTime_;
        onTheWay_.push_back({b, lineFree_});
    }
}

Bytes InboundLine::arrived(Clock::time_point now)
{
    Bytes out;
    while (!onTheWay_.empty() && onTheWay_.front().arrives <= now) {
        out.push_back(onTheWay_.front().byte);
        onTheWay_.pop_front();
    }
    return out;
}

std::optional<InboundLine::Clock::time_point> InboundLine::nextArrival() const
{
    if (onTheWay_.empty())
        return std::nullopt;
    return onTheWay_.front().arrives;
}

} // namespace kn330::sim
