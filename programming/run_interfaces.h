// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What the programming run needs from the outside world. The window
// implements both with the serial component and its own widgets; a
// command-line driver or a test can implement them with anything else, and
// the run behaves the same.

#include "delay.h"
#include "run_outcome.h"

#include <chrono>
#include <string>
#include <string_view>

namespace kn330 {

// The three operations of the serial component that the run uses.
class RunPort {
public:
    virtual ~RunPort() = default;
    // Opens the port unless it is open; false when it cannot be opened.
    virtual bool TryOpen() = 0;
    // Whether the port is open. Between TryOpen() and the end of a run only
    // the device going away closes it: the run takes that as the connection
    // lost.
    virtual bool Active() const = 0;
    // Sends the bytes of `text`, in order.
    virtual void SendStr(const std::string& text) = 0;
    // Hands over everything received and not yet handed over.
    virtual std::string ReadStr() = 0;
    // Wipes every copy the port keeps of what went over the line, and drops
    // what was received and not yet handed over: the run calls it at its
    // end once the access code has been on the line.
    virtual void ForgetTraffic() noexcept {}
    // How received bytes are handed over: false (the default) as receptions,
    // each once the line has been quiet for kReceptionQuiet after it; true
    // as they arrive, for a run that frames the receptions itself. A port
    // that can only hand over receptions may ignore it: the run is then as
    // right, only slower.
    virtual void HandOverAsArrived(bool /*asArrived*/) {}
};

// The installer's side: the window, or whatever stands in for it.
class RunHost {
public:
    virtual ~RunHost() = default;
    // Asks for the transmitter's access code and returns it (four
    // characters), or kCodeCancelled when the installer backs out in any way.
    virtual std::string AskAccessCode() = 0;
    // A modal message with one OK button (UTF-8).
    virtual void ShowMessage(std::string_view text) = 0;
    // How the run ended, at the moment the installer is to learn it. By
    // default the outcome's message (texts::outcomeMessage) in the host's
    // language, none for a cancelled code.
    virtual void ShowOutcome(const RunResult& result);
    // Panel 0 of the status bar (UTF-8): a source text (texts::k..., a
    // format's status text), which the host shows in its language.
    virtual void SetStatus(std::string_view text) = 0;
    // A source text of the run in the language the installer reads; the
    // run's own texts are Polish, and stay so by default.
    virtual std::string Translate(std::string_view source) const { return std::string(source); }
    // Waits as Delay(count) does (see delay.h) while handling pending events,
    // so received bytes reach Programmer::DataAvailable during the wait.
    // Either wait may throw RunInterrupted to stop the run where it stands.
    virtual void Delay(int count) = 0;
    // The quick run's wait: as Delay(count) at the most, but ends once
    // `check()` says the answer is in. It is to be asked after every event
    // handled (a reception changes it) and again at the moment it names. By
    // default the whole Delay(count), which is never wrong, only slow.
    virtual void DelayUntil(int count, const QuickWaitCheck& check);
    // The clock the run frames receptions by (quick runs only).
    virtual std::chrono::steady_clock::time_point Now() const
    {
        return std::chrono::steady_clock::now();
    }
    // The window is disabled for the whole run.
    virtual void SetWindowEnabled(bool enabled) = 0;
    // A run of several blocks is about to send block `block` (from 1) of
    // `count`, with its re-handshake when it is not the first.
    virtual void BlockStarting(int /*block*/, int /*count*/) {}
    // Asked once a block of a run of several is confirmed and another is to
    // follow: true ends the run there, as RunOutcome::Cancelled at the next
    // block. By default the run goes on to its last block.
    virtual bool StopBeforeNextBlock() { return false; }
};

// Thrown by a host's wait when the program has been told to stop (a
// command-line driver on SIGINT): the run ends at once as
// RunOutcome::Interrupted, at the step it was in, with the code wiped.
struct RunInterrupted {};

// How long the line stays quiet after a reception before the reception
// counts as complete: the serial component's receive time-out.
inline constexpr std::chrono::milliseconds kReceptionQuiet{200};

// The access code that means "the installer cancelled the dialog".
inline constexpr std::string_view kCodeCancelled = "****";

} // namespace kn330
