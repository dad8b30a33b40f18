// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "standard_output.h"

#include "cli_text.h"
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
    int err =
        writeAll(STDOUT_FILENO,
                 std::span(reinterpret_cast<const std::uint8_t*>(output.data()), output.size()));
    // A file on a network share may report a failed write only at its close.
    if (::close(STDOUT_FILENO) != 0 && err == 0 && errno != EINTR)
        err = errno;
    return err;
}

bool StandardOutputBuffer::writeHeld()
{
    if (error_ == 0 && !held_.empty())
        error_ =
            writeAll(STDOUT_FILENO,
                     std::span(reinterpret_cast<const std::uint8_t*>(held_.data()), held_.size()));
    held_.clear();
    return error_ == 0;
}

std::streamsize StandardOutputBuffer::xsputn(const char* s, std::streamsize n)
{
    if (error_ != 0)
        return 0;
    const auto size = static_cast<std::size_t>(n);
    if (size > kHeld) {
        // A long piece (a listing's page) goes out as it is, after what is
        // held, instead of being copied first.
        if (!writeHeld())
            return 0;
        error_ = writeAll(STDOUT_FILENO, std::span(reinterpret_cast<const std::uint8_t*>(s), size));
        return error_ == 0 ? n : 0;
    }
    held_.append(s, size);
    if (held_.size() > kHeld && !writeHeld())
        return 0;
    return n;
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

int StandardOutputBuffer::finish()
{
    if (error_ == 0 && !held_.empty()) {
        const std::string rest = std::move(held_);
        held_.clear();
        return writeStandardOutput(rest);
    }
    const int error = error_;
    // A file on a network share may report a failed write only at its close.
    if (::close(STDOUT_FILENO) != 0 && error == 0 && errno != EINTR)
        return errno;
    return error;
}

ExitCode afterOutput(ExitCode code, int writeError, bool runEnded, std::ostream& err)
{
    if (writeError == 0 || writeError == EPIPE)
        return code;
    writeMessage(err, filled(CliText::tr("standard output: %1"), {systemErrorText(writeError)}));
    return runEnded ? code : ExitCode::Internal;
}

} // namespace kn330::cli
