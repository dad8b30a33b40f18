// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The command line of kn330-sim.

#include "transmitter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kn330::sim {

struct SimOptions {
    TransmitterOptions transmitter;
    std::optional<std::string> link; // symlink to the pseudo-terminal, removed on exit
    std::string format;              // "" or a format suffix: decode blocks as this format
    bool json = false;
    bool fast = false;
    // Times both directions as a real 150-baud line does (see Pacer and
    // InboundLine); without it the tool's bytes count as arrived when the
    // pseudo-terminal hands them over, and an answer's first byte goes at once.
    bool line = false;
    std::optional<long> exitAfter; // stop once this many exchanges have ended
    // The faults act in this exchange (from 1) only; the others are answered
    // without fault, as by a row of transmitters of which one is faulty.
    std::optional<long> faultsIn;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    std::optional<SimOptions> options; // empty on error
    std::string error;                 // one line, for stderr
};

ParseResult parseOptions(const std::vector<std::string_view>& args);

// The --help text: every option with what it does.
std::string usage();

} // namespace kn330::sim
