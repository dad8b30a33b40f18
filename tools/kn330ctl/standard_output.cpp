// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "standard_output.h"

#include "io_loops.h"
#include "terminal_text.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <string>
#include <unistd.h>

namespace kn330::cli {

void prepareStandardStreams()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: the closed one, as the lower ones are open.
        const int held = ::open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

int writeStandardOutput(std::string_view output)
{
    int err = writeAll(STDOUT_FILENO,
                       std::span(reinterpret_cast<const std::uint8_t*>(output.data()), output.size()));
    // A file on a network share may report a failed write only at its close.
    if (::close(STDOUT_FILENO) != 0 && err == 0 && errno != EINTR)
        err = errno;
    return err;
}

ExitCode afterOutput(ExitCode code, int writeError, bool runEnded, std::ostream& err)
{
    if (writeError == 0 || writeError == EPIPE)
        return code;
    writeMessage(err, std::string("standard output: ") + std::strerror(writeError));
    return runEnded ? code : ExitCode::Internal;
}

} // namespace kn330::cli
