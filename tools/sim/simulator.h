// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The running simulator: the pseudo-terminal, the pacing of what it sends,
// the log on stdout, signals, and the poll() loop that ties them to the
// transmitter's state machine.

#include "options.h"

namespace kn330::sim {

// Runs until SIGINT/SIGTERM/SIGHUP, --exit-after or --hangup-after.
// Returns the process exit status.
int runSimulator(const SimOptions& options);

} // namespace kn330::sim
