// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Turns the simulator's events into output lines: readable text, or JSON
// lines (one object per line) for tests and scripts.

#include "transmitter.h"

#include <optional>
#include <string>
#include <string_view>

namespace kn330::sim {

class EventLog {
public:
    // `format`: "" or the suffix every parameter block is decoded as.
    EventLog(bool json, std::string format) : json_(json), format_(std::move(format)) {}

    // Each returns one line without its line feed.
    std::string event(const Event& e) const;
    std::string ready(std::string_view device, const std::optional<std::string>& link) const;
    std::string stopped(std::string_view reason, int exchanges) const;

private:
    bool json_;
    std::string format_;
};

std::string_view eventName(EventKind kind);

} // namespace kn330::sim
