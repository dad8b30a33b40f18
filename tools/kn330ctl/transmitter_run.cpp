// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "transmitter_run.h"

#include "cli_error.h"
#include "event_run_host.h"
#include "journal_store.h"
#include "messages.h"
#include "program_dir.h"
#include "qt_text.h"
#include "run_interruption.h"
#include "series_journal.h"
#include "terminal_text.h"
#include "transmitter_session.h"
#include "uCiaComport.h"
#include "ui_translations.h"

#include <QCoreApplication>
#include <QStringList>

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
    case RunOutcome::Interrupted: return ExitCode::Interrupted;
    }
    return ExitCode::Internal;
}

ExitCode RunReport::exitCode() const
{
    if (result.outcome == RunOutcome::Interrupted && signal == SIGTERM)
        return ExitCode::Terminated;
    return exitCodeOf(result.outcome);
}

std::string_view outcomeWord(RunOutcome outcome) { return outcomeName(outcome); }

namespace {

// One of kn330ctl's own texts (`source`, English) in the language it speaks,
// %1, %2 ... filled in with `args`.
std::string said(const char* source, const QStringList& args)
{
    QString text = QCoreApplication::translate("kn330ctl", source);
    for (const QString& a : args)
        text = text.arg(a);
    return text.toStdString();
}

// The terminal in the window's place: the status bar and the message boxes
// become lines on `progress`, the access code was asked for beforehand.
class TerminalHost : public EventWaitRunHost {
public:
    using CodeSource = std::function<std::string()>;

    TerminalHost(CodeSource code, std::ostream& progress, const InterruptionWatch& stop)
        : code_(std::move(code)), progress_(progress), stop_(stop)
    {
    }

    // The run asks once, at its handshake.
    std::string AskAccessCode() override { return code_(); }

    void ShowMessage(std::string_view text) override
    {
        lastMessage_ = texts::asLines(text);
        writeRunText(progress_, lastMessage_);
    }

    const std::string& lastMessage() const noexcept { return lastMessage_; }

    void SetStatus(std::string_view text) override
    {
        if (!text.empty() && text != lastStatus_)
            writeRunText(progress_, Translate(text));
        lastStatus_ = text;
    }

    std::string Translate(std::string_view source) const override
    {
        return translatedUtf8(source);
    }

    // As every Qt host waits, and a signal, noted as an event too, ends the
    // wait and the run.
    void Delay(int count) override
    {
        waitHandlingEventsUntil(count, [this] {
            return QuickWaitState{.answered = stop_.signal() != 0, .askAgainAt = std::nullopt};
        });
        stopWhenTold();
    }
    void DelayUntil(int count, const QuickWaitCheck& check) override
    {
        waitHandlingEventsUntil(count, [&] {
            return stop_.signal() != 0
                ? QuickWaitState{.answered = true, .askAgainAt = std::nullopt}
                : check();
        });
        stopWhenTold();
    }

    void SetWindowEnabled(bool) override {}

private:
    void stopWhenTold() const
    {
        if (stop_.signal() != 0)
            throw RunInterrupted{};
    }

    CodeSource code_;
    std::ostream& progress_;
    const InterruptionWatch& stop_;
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
        writeMessage(progress, said(QT_TRANSLATE_NOOP("kn330ctl",
                                                       "the programming journal was not written: %1"),
                                    {QString::fromUtf8(e.what())}));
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
        writeMessage(progress, said(QT_TRANSLATE_NOOP("kn330ctl",
                                                      "warning: %1: DTR reads off after the open; a "
                                                      "cable powered from DTR will not work"),
                                    {QString::fromStdString(where)}));
    if (lines.rts && *lines.rts)
        writeMessage(progress,
                     said(QT_TRANSLATE_NOOP("kn330ctl",
                                            "warning: %1: RTS reads on after the open, asked off"),
                          {QString::fromStdString(where)}));
}

// How far an interrupted run got, for the installer (`shown`) or, as
// written, for the journal.
std::string interruptionText(const RunReport& report, bool shown)
{
    const RunResult& r = report.result;
    const char* text = r.step != RunStep::Block
        ? QT_TRANSLATE_NOOP("kn330ctl", "stopped by %1 before any block was sent")
        : r.blockCount == 1 ? QT_TRANSLATE_NOOP("kn330ctl", "stopped by %1; %2 of %3 block confirmed")
                            : QT_TRANSLATE_NOOP("kn330ctl", "stopped by %1; %2 of %3 blocks confirmed");
    const QStringList args = {QString::fromUtf8(signalName(report.signal)),
                              QString::number(r.confirmedBlocks()), QString::number(r.blockCount)};
    QString out = shown ? QCoreApplication::translate("kn330ctl", text) : QString::fromUtf8(text);
    for (const QString& a : args)
        out = out.arg(a);
    return out.toStdString();
}

// A port found unusable before the run: said with its reason, then ended
// as the window ends a run on a port it cannot open.
RunReport refusedRun(const std::string& refusal, std::ostream& progress)
{
    RunReport report;
    writeMessage(progress, refusal);
    report.result = RunResult{RunOutcome::PortNotOpen};
    report.message = texts::asLines(texts::outcomeMessage(report.result, translatedUtf8));
    writeRunText(progress, report.message);
    return report;
}

// The run over the serial component, stopped by SIGINT or SIGTERM as `stop`
// notes them.
template <class Run>
RunReport runOnComponent(const PortTarget& port, TerminalHost::CodeSource code,
                         const InterruptionWatch& stop, std::ostream& progress,
                         const RunPacing& pacing, Run&& run)
{
    RunReport report;
    try {
        TCiaComPort com;
        com.setPort(port.number);
        com.setDevice(port.device);
        TerminalHost host(std::move(code), progress, stop);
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
        if (report.result.outcome == RunOutcome::Interrupted) {
            // No message box ends such a run: this line is its message.
            report.signal = stop.signal();
            report.message = interruptionText(report, true);
            report.journalMessage = interruptionText(report, false);
            writeMessage(progress, report.message);
        }
    } catch (const ECiaComPort& e) {
        // The component failed in a way the run does not know of.
        throw CliError(ExitCode::PortUnavailable, e.what());
    }
    return report;
}

// `entry` holds what is sent; the run completes it and it is journaled.
// Without `stop`, the run watches for the signals itself.
template <class Run>
RunReport runOnPort(const PortChoice& choice, TerminalHost::CodeSource code,
                    const InterruptionWatch* stop, std::ostream& progress,
                    const RunPacing& pacing, journal::Entry entry, Run&& run)
{
    RunReport report;
    if (choice.refusal) {
        report = refusedRun(*choice.refusal, progress);
    } else if (stop) {
        report = runOnComponent(choice.target, std::move(code), *stop, progress, pacing,
                                std::forward<Run>(run));
    } else {
        const InterruptionWatch watch;
        report = runOnComponent(choice.target, std::move(code), watch, progress, pacing,
                                std::forward<Run>(run));
    }
    journal::endEntry(entry, report.result);
    if (report.result.outcome == RunOutcome::Interrupted)
        entry.message = QString::fromStdString(report.journalMessage);
    writeJournal(entry, progress);
    return report;
}

journal::Entry entryFor(const PortChoice& choice)
{
    return journal::beginEntry("kn330ctl", QString::fromStdString(choice.target.name),
                               QString::fromStdString(choice.target.device));
}

journal::Entry programEntry(const PanelState& panel, const PortChoice& port,
                            const std::string& settingsFile)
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
    return entry;
}

// The run takes the code once, at its handshake; from then on it holds the
// code in the form it sends, and the plain text is gone.
TerminalHost::CodeSource releasing(SecretCode& code)
{
    return [&code] { return code.release(); };
}

} // namespace

RunReport programTransmitter(const PanelState& panel, const PortChoice& port, SecretCode& code,
                             std::ostream& progress, const std::string& settingsFile,
                             const RunPacing& pacing)
{
    return runOnPort(port, releasing(code), nullptr, progress, pacing,
                     programEntry(panel, port, settingsFile),
                     [&](TransmitterSession& session) { return session.Program(panel); });
}

RunReport programSeriesUnit(const PanelState& panel, const PortChoice& port, SeriesCode& code,
                            const InterruptionWatch& stop, std::ostream& progress,
                            const SeriesPlace& place, const std::string& settingsFile,
                            const RunPacing& pacing)
{
    journal::Entry entry = programEntry(panel, port, settingsFile);
    journal::markSeriesRun(entry, place.id, place.place);
    return runOnPort(port, [&code] { return code.copy(); }, &stop, progress, pacing,
                     std::move(entry),
                     [&](TransmitterSession& session) { return session.Program(panel); });
}

RunReport setFrequency(int frequency, const PortChoice& port, SecretCode& code,
                       std::ostream& progress, const RunPacing& pacing)
{
    journal::Entry entry = entryFor(port);
    entry.format = qs(journal::kFrequencyFormat);
    entry.fields = journal::frequencyFields(frequency);
    return runOnPort(port, releasing(code), nullptr, progress, pacing, std::move(entry),
                     [&](TransmitterSession& session) { return session.SetFrequency(frequency); });
}

} // namespace kn330::cli
