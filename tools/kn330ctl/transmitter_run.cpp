// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "transmitter_run.h"

#include "cli_error.h"
#include "event_wait.h"
#include "messages.h"
#include "terminal_text.h"
#include "transmitter_session.h"
#include "uCiaComport.h"

namespace kn330::cli {

ExitCode exitCodeOf(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::Programmed: return ExitCode::Ok;
    case RunOutcome::PortNotOpen: return ExitCode::PortUnavailable;
    case RunOutcome::NoCommunication: return ExitCode::NoCommunication;
    case RunOutcome::FaultyAnswer: return ExitCode::BadReply;
    case RunOutcome::UnsupportedSeries: return ExitCode::UnsupportedSeries;
    // The code is checked before the run; "****" never reaches it.
    case RunOutcome::Cancelled: return ExitCode::BadInput;
    case RunOutcome::WrongCode: return ExitCode::WrongCode;
    case RunOutcome::EchoMismatch: return ExitCode::EchoMismatch;
    case RunOutcome::UnreadableField: return ExitCode::BadInput;
    case RunOutcome::ConnectionLost: return ExitCode::ConnectionLost;
    }
    return ExitCode::Internal;
}

std::string_view outcomeWord(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::Programmed: return "programmed";
    case RunOutcome::PortNotOpen: return "port-not-open";
    case RunOutcome::NoCommunication: return "no-communication";
    case RunOutcome::FaultyAnswer: return "faulty-answer";
    case RunOutcome::UnsupportedSeries: return "unsupported-series";
    case RunOutcome::Cancelled: return "cancelled";
    case RunOutcome::WrongCode: return "wrong-code";
    case RunOutcome::EchoMismatch: return "echo-mismatch";
    case RunOutcome::UnreadableField: return "unreadable-field";
    case RunOutcome::ConnectionLost: return "connection-lost";
    }
    return "unknown";
}

std::string asLines(std::string_view message)
{
    std::string out;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] != '\r')
            out += message[i];
        else if (i + 1 >= message.size() || (message[i + 1] != '\r' && message[i + 1] != '\n'))
            out += '\n';
    }
    return out;
}

namespace {

// The terminal in the window's place: the status bar and the message boxes
// become lines on `progress`, the access code was asked for beforehand.
class TerminalHost : public RunHost {
public:
    TerminalHost(SecretCode& code, std::ostream& progress) : code_(code), progress_(progress) {}

    // The run asks once, at its handshake; from then on it holds the code
    // in the form it sends, and the plain text is gone.
    std::string AskAccessCode() override { return code_.release(); }

    void ShowMessage(std::string_view text) override
    {
        lastMessage_ = asLines(text);
        writeMessage(progress_, lastMessage_);
    }

    const std::string& lastMessage() const noexcept { return lastMessage_; }

    void SetStatus(std::string_view text) override
    {
        if (!text.empty() && text != lastStatus_)
            writeMessage(progress_, text);
        lastStatus_ = text;
    }

    // The received bytes arrive as the serial component's events, handled
    // during the wait.
    void Delay(int count) override { waitHandlingEvents(count); }

    void SetWindowEnabled(bool) override {}

private:
    SecretCode& code_;
    std::ostream& progress_;
    std::string lastStatus_;
    std::string lastMessage_;
};

template <class Run>
RunReport runOnPort(const PortTarget& port, SecretCode& code, std::ostream& progress, Run&& run)
{
    try {
        TCiaComPort com;
        com.setPort(port.number);
        com.setDevice(port.device);
        TerminalHost host(code, progress);
        TransmitterSession session(com, host);
        // Opened here first, so that a refusal says why; the run then ends as
        // the window's does ("Wybierz właściwy port COM !!!", port-not-open).
        try {
            com.setActive(true);
        } catch (const ECiaComPort& e) {
            writeMessage(progress, portFailureText(port, e.systemError()));
        }
        RunResult result = run(session);
        return {std::move(result), host.lastMessage()};
    } catch (const ECiaComPort& e) {
        // The component failed in a way the run does not know of.
        throw CliError(ExitCode::PortUnavailable, e.what());
    }
}

} // namespace

RunReport programTransmitter(const PanelState& panel, const PortTarget& port, SecretCode& code,
                             std::ostream& progress)
{
    return runOnPort(port, code, progress,
                     [&](TransmitterSession& session) { return session.Program(panel); });
}

RunReport setFrequency(int frequency, const PortTarget& port, SecretCode& code,
                       std::ostream& progress)
{
    return runOnPort(port, code, progress,
                     [&](TransmitterSession& session) { return session.SetFrequency(frequency); });
}

} // namespace kn330::cli
