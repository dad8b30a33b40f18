// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "run_interruption.h"

#include "cli_error.h"
#include "cli_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace kn330::cli {

InterruptionWatch::Pipe InterruptionWatch::makePipe()
{
    int ends[2] = {-1, -1};
    // Non-blocking both ways: the handler never waits on a full pipe, and
    // the reader takes what is there.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw CliError(
            ExitCode::Internal,
            filled(CliText::tr("cannot watch for signals: %1"), {systemErrorText(errno)}));
    return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}

InterruptionWatch::InterruptionWatch() : InterruptionWatch(makePipe()) {}

InterruptionWatch::InterruptionWatch(Pipe pipe)
    : readEnd_(std::move(pipe.readEnd)),
      writeEnd_(std::move(pipe.writeEnd)),
      notifier_(readEnd_.get(), QSocketNotifier::Read)
{
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { readSignals(); });
    writeFd_ = writeEnd_.get();
    struct sigaction sa {};
    sa.sa_handler = &InterruptionWatch::noteSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART: a system call the signal lands in goes on; the run stops
    // at its next wait, not in the middle of a write.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, &oldInt_);
    sigaction(SIGTERM, &sa, &oldTerm_);
}

InterruptionWatch::~InterruptionWatch()
{
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
    writeFd_ = -1;
}

void InterruptionWatch::noteSignal(int sig)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(sig);
    if (writeFd_ >= 0)
        (void)!::write(writeFd_, &byte, 1); // a full pipe holds a signal already
    errno = saved;
}

void InterruptionWatch::readSignals()
{
    unsigned char bytes[16];
    ssize_t n = 0;
    while ((n = ::read(readEnd_.get(), bytes, sizeof bytes)) > 0)
        if (signal_ == 0)
            signal_ = bytes[0];
}

const char* signalName(int sig) noexcept
{
    switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    }
    return "a signal";
}

} // namespace kn330::cli
