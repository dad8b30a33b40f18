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

std::optional<Pacer::Clock::time_point> Pacer::nextDue() const
{
    if (queue_.empty())
        return std::nullopt;
    return lineFree_ + queue_.front().pauseBefore;
}

Bytes Pacer::due(Clock::time_point now)
{
    Bytes out;
    while (!queue_.empty() && lineFree_ + queue_.front().pauseBefore <= now) {
        out.push_back(queue_.front().byte);
        queue_.pop_front();
        // Counted from when the byte really goes out, so a late wake-up
        // never squeezes the following bytes (or a pause) together.
        lineFree_ = now + byteTime_;
    }
    return out;
}

} // namespace kn330::sim
