// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A line whose far end sends without ever pausing, as fast as the tool's
// side takes bytes: a wrong device chosen as the port, or a transmitter
// stuck sending. A pseudo-terminal of its own with a thread that writes
// until stop(); the tool opens device() as its COM port.

#include "pseudo_terminal.h"

#include <atomic>
#include <string>
#include <thread>

namespace kn330::testing {

class FloodingLine {
public:
    // Starts sending at once. Throws std::runtime_error when the system has
    // no pseudo-terminal to give.
    FloodingLine();
    ~FloodingLine();
    FloodingLine(const FloodingLine&) = delete;
    FloodingLine& operator=(const FloodingLine&) = delete;

    const std::string& device() const { return line_.device(); }
    // Stops sending; the line stays up.
    void stop();

private:
    PseudoTerminal line_{PseudoTerminal::Mode::HeldRaw};
    std::atomic<bool> sending_{true};
    std::thread writer_;
};

} // namespace kn330::testing
