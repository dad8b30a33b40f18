// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "child_process.h"

#include <spawn.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace kn330::testing {

// Opens a pipe, makes its write end the child's stdout through posix_spawn file actions, and
// returns the child's pid together with the read end.
Child spawnWithStdoutPipe(const std::string& program, std::vector<std::string> args)
{
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child closes its copy of the read end, so it holds only the write side.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The program path becomes argv[0], ahead of `args`.
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // argv points into `args`, which lives until posix_spawn has returned.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Child child;
    const int rc =
        ::posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        throw std::runtime_error("cannot start " + program);
    }
    child.stdoutFd = out[0];
    return child;
}

} // namespace kn330::testing
