// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "transmitter_run.h"

#include "cli_error.h"
#include "event_run_host.h"
#include "journal_store.h"
#include "messages.h"
#include "program_dir.h"
#include "qt_text.h"
#include "terminal_text.h"
#include "transmitter_session.h"
#include "uCiaComport.h"

#include <filesystem>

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

std::string_view outcomeWord(RunOutcome outcome) { return outcomeName(outcome); }

namespace {

// The terminal in the window's place: the status bar and the message boxes
// become lines on `progress`, the access code was asked for beforehand.
class TerminalHost : public EventWaitRunHost {
public:
    TerminalHost(SecretCode& code, std::ostream& progress) : code_(code), progress_(progress) {}

    // The run asks once, at its handshake; from then on it holds the code
    // in the form it sends, and the plain text is gone.
    std::string AskAccessCode() override { return code_.release(); }

    void ShowMessage(std::string_view text) override
    {
        lastMessage_ = texts::asLines(text);
        writeRunText(progress_, lastMessage_);
    }

    const std::string& lastMessage() const noexcept { return lastMessage_; }

    void SetStatus(std::string_view text) override
    {
        if (!text.empty() && text != lastStatus_)
            writeRunText(progress_, text);
        lastStatus_ = text;
    }

    void SetWindowEnabled(bool) override {}

private:
    SecretCode& code_;
    std::ostream& progress_;
    std::string lastStatus_;
    std::string lastMessage_;
};

// Appends the run to the window's journal. The run is over and its result
// stands whatever happens here.
void writeJournal(const journal::Entry& entry, std::ostream& progress)
{
    try {
        journal::appendEntry(journal::locateJournal(programFolders()), entry);
    } catch (const journal::JournalError& e) {
        writeMessage(progress, std::string("the programming journal was not written: ") + e.what());
    }
}

// A cable powered from DTR does not answer when DTR reads off; the run goes
// on (the port is fine), but the installer is told why it may fail.
void warnOfModemLines(const TCiaComPort& com, const PortTarget& port, std::ostream& progress)
{
    const auto& lines = com.ModemLineWarning();
    const std::string where =
        port.name + (port.device != port.name ? " (" + port.device + ")" : "");
    if (lines.dtr && !*lines.dtr)
        writeMessage(progress,
                     "warning: " + where +
                         ": DTR reads off after the open; a cable powered from DTR "
                         "will not work");
    if (lines.rts && *lines.rts)
        writeMessage(progress, "warning: " + where + ": RTS reads on after the open, asked off");
}

// `entry` holds what is sent; the run completes it and it is journaled.
template <class Run>
RunReport runOnPort(const PortTarget& port, SecretCode& code, std::ostream& progress,
                    const RunPacing& pacing, journal::Entry entry, Run&& run)
{
    RunReport report;
    try {
        TCiaComPort com;
        com.setPort(port.number);
        com.setDevice(port.device);
        TerminalHost host(code, progress);
        TransmitterSession session(com, host);
        session.programmer().setPacing(pacing);
        // Opened here first, so that a refusal says why; the run then ends as
        // the window's does ("Wybierz właściwy port COM !!!", port-not-open).
        try {
            com.setActive(true);
        } catch (const ECiaComPort& e) {
            writeMessage(progress,
                         e.speedRefusal() ? portFailureText(port, *e.speedRefusal())
                                          : portFailureText(port, e.systemError()));
        }
        warnOfModemLines(com, port, progress);
        report.result = run(session);
        report.message = host.lastMessage();
    } catch (const ECiaComPort& e) {
        // The component failed in a way the run does not know of.
        throw CliError(ExitCode::PortUnavailable, e.what());
    }
    journal::endEntry(entry, report.result);
    writeJournal(entry, progress);
    return report;
}

journal::Entry entryFor(const PortTarget& port)
{
    return journal::beginEntry("kn330ctl", QString::fromStdString(port.name),
                               QString::fromStdString(port.device));
}

} // namespace

RunReport programTransmitter(const PanelState& panel, const PortTarget& port, SecretCode& code,
                             std::ostream& progress, const std::string& settingsFile,
                             const RunPacing& pacing)
{
    journal::Entry entry = entryFor(port);
    entry.format = qs(panel.format().suffix);
    entry.fields = journal::fieldsOf(panel);
    if (!settingsFile.empty() && settingsFile != "-") {
        // From its bytes, not through text: a name that is no UTF-8 stays
        // itself, and one longer than PATH_MAX stays whole.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(settingsFile, ec);
        entry.settingsFile = journal::fileNameText(ec ? std::filesystem::path(settingsFile)
                                                      : absolute.lexically_normal());
    }
    return runOnPort(port, code, progress, pacing, std::move(entry),
                     [&](TransmitterSession& session) { return session.Program(panel); });
}

RunReport setFrequency(int frequency, const PortTarget& port, SecretCode& code,
                       std::ostream& progress, const RunPacing& pacing)
{
    journal::Entry entry = entryFor(port);
    entry.format = qs(journal::kFrequencyFormat);
    entry.fields = journal::frequencyFields(frequency);
    return runOnPort(port, code, progress, pacing, std::move(entry),
                     [&](TransmitterSession& session) { return session.SetFrequency(frequency); });
}

} // namespace kn330::cli
