// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// SIGINT and SIGTERM while a run is under way. Left to their default, they
// end the process where it stands: no answer, no journal entry, and a
// transmitter that may be half programmed with nobody told how far the run
// got. While a watch exists they are only noted; the run's waits see the
// note and end the run as "interrupted" (RunInterrupted), which is then
// answered, journalled and ended with the signal's exit status.

#include "unique_fd.h"

#include <QSocketNotifier>

#include <csignal>

namespace kn330::cli {

class InterruptionWatch {
public:
    // Throws CliError when the watch cannot be set up.
    InterruptionWatch();
    ~InterruptionWatch();
    InterruptionWatch(const InterruptionWatch&) = delete;
    InterruptionWatch& operator=(const InterruptionWatch&) = delete;

    // The first signal that came, once the event loop has handled it; 0
    // while none has.
    int signal() const noexcept { return signal_; }

private:
    struct Pipe {
        UniqueFd readEnd;
        UniqueFd writeEnd;
    };
    explicit InterruptionWatch(Pipe pipe);
    static Pipe makePipe();
    static void noteSignal(int sig);
    void readSignals();

    // The write end, for the handler: only one watch at a time.
    static inline volatile std::sig_atomic_t writeFd_ = -1;
    UniqueFd readEnd_;
    UniqueFd writeEnd_;
    QSocketNotifier notifier_;
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
    int signal_ = 0;
};

// "SIGINT", "SIGTERM".
const char* signalName(int sig) noexcept;

} // namespace kn330::cli
