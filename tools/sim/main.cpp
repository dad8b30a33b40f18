// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330-sim: a simulated KN330 transmitter on a pseudo-terminal.

#include "options.h"
#include "simulator.h"

#include "kn330_version.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = kn330::sim::parseOptions(args);
    // A bad option prints its one-line message and exits with status 2 before anything else runs.
    if (!parsed.options) {
        std::fprintf(stderr, "kn330-sim: %s\n", parsed.error.c_str());
        return 2;
    }
    // Help is checked before version, so when both are given only the help is printed. Otherwise
    // the simulator's return value becomes the exit status.
    if (parsed.options->help) {
        std::fputs(kn330::sim::usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options->version) {
        std::fputs(kn330::versionText("kn330-sim").c_str(), stdout);
        return 0;
    }
    return kn330::sim::runSimulator(*parsed.options);
}
