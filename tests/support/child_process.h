// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A program started as a child, with its stdout on a pipe for the caller to
// read (the simulator's event log, a benchmark child's "shown").

#include <string>
#include <sys/types.h>
#include <vector>

namespace kn330::testing {

struct Child {
    pid_t pid = -1;
    int stdoutFd = -1; // the read end of the pipe; the caller closes it
};

// Starts `program` with `args` (argv[1] on) and this process's environment.
// Throws std::runtime_error when it cannot be started.
Child spawnWithStdoutPipe(const std::string& program, std::vector<std::string> args);

} // namespace kn330::testing
