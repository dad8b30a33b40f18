// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "series_command.h"

#include "cli_error.h"
#include "cli_text.h"
#include "errors.h"
#include "hex_text.h"
#include "journal_location.h"
#include "journal_store.h"
#include "json_output.h"
#include "program_dir.h"
#include "qt_text.h"
#include "run_interruption.h"
#include "series_journal.h"
#include "terminal_text.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>

namespace kn330::cli {

namespace {

// One table serves both directions: failurePolicy parses a word into a policy, and policyWord
// turns a policy back into its word.
constexpr std::array<std::pair<std::string_view, FailurePolicy>, 3> kPolicies{{
    {"stop", FailurePolicy::Stop},
    {"retry", FailurePolicy::Retry},
    {"skip", FailurePolicy::Skip},
}};

// How a Enter wait ended.
enum class Waited { Enter, Signal, NoTerminal };

// Waits for a line on `terminal` while the event loop goes on, so a signal
// (noted by `stop` as an event) ends the wait as it ends a run.
Waited waitForEnter(int terminal, const InterruptionWatch& stop)
{
    // Runs a nested event loop so the InterruptionWatch's notifier can still deliver signals while
    // waiting. Each activation reads up to 256 bytes, and any chunk containing a newline ends the
    // wait. Text typed before the newline is discarded.
    QEventLoop loop;
    Waited waited = Waited::Enter;
    QSocketNotifier input(terminal, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        std::array<char, 256> buffer{};
        const ssize_t n = ::read(terminal, buffer.data(), buffer.size());
        // An interrupted or not-yet-ready read is transient, so the wait simply goes on.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        // A read of 0 (end of input, for example a closed terminal) or an error other than those
        // two ends the wait as NoTerminal.
        if (n <= 0) {
            waited = Waited::NoTerminal; // hung up, or end of input
            loop.quit();
            return;
        }
        if (std::string_view(buffer.data(), static_cast<std::size_t>(n)).find('\n') !=
            std::string_view::npos)
            loop.quit();
    });
    // stop.signal() only changes once the event loop has handled the signal. Polling every 50 ms
    // therefore ends the wait within about that time after the signal is noted.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stop.signal() != 0) {
            waited = Waited::Signal;
            loop.quit();
        }
    });
    poll.start(50);
    loop.exec();
    return waited;
}

// A unit with no runs (the series ended before reaching it) gets a null outcome and an empty block
// list, with no exitCode. Otherwise its last run decides the outcome, the confirmed blocks and the
// hex of each block sent.
QJsonObject unitJson(const Series& series, const SeriesUnit& unit, ExitCode exit)
{
    QJsonObject o{{"number", QString::fromStdString(series.numberText(unit.number))},
                  {"place", unit.place},
                  {"runs", static_cast<int>(unit.runs.size())},
                  {"skipped", unit.skipped}};
    if (unit.runs.empty()) {
        o["outcome"] = QJsonValue::Null;
        o["blocks"] = QJsonArray();
        return o;
    }
    const RunResult& last = unit.runs.back();
    o["outcome"] = qs(outcomeName(last.outcome));
    o["exitCode"] = toInt(exit);
    o["confirmedBlocks"] = last.confirmedBlocks();
    QJsonArray blocks;
    for (const BlockExchange& exchange : last.exchanges)
        blocks.append(QString::fromStdString(hexText(exchange.sent)));
    o["blocks"] = blocks;
    return o;
}

// The reverse lookup in kPolicies. A value the table does not list is reported as "stop".
std::string policyWord(FailurePolicy policy)
{
    for (const auto& [word, p] : kPolicies)
        if (p == policy)
            return std::string(word);
    return "stop";
}

} // namespace

int seriesFirst(const FormatDef& format, const std::string& text)
{
    const SeriesNumbering& numbering = seriesNumbering(format);
    if (const auto number = numbering.parse(text))
        return *number;
    // numbering.width fills %n, so the message is pluralised by digit count. Base 8 fields also
    // say that only the digits 0 to 7 are allowed.
    throw badInput(filled(numbering.base == 8
                              ? CliText::tr("--first %1: expected a transmitter number of %n "
                                            "digits at most, octal (0 to 7)",
                                            nullptr, numbering.width)
                              : CliText::tr("--first %1: expected a transmitter number of %n "
                                            "digits at most",
                                            nullptr, numbering.width),
                          {text}));
}

int seriesCount(const std::string& text)
{
    int count = 0;
    // from_chars accepts no leading space or '+'. Trailing text leaves end short of the string's
    // end, so "3x" fails. "0" and negative numbers fail the count < 1 test, and an out-of-range
    // number fails through ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (ec != std::errc() || end != text.data() + text.size() || count < 1)
        throw badInput(
            filled(CliText::tr("--count %1: expected a whole number from 1 on"), {text}));
    return count;
}

FailurePolicy failurePolicy(const std::optional<std::string>& word)
{
    // An absent --on-failure means Stop. A given word must match a table entry exactly, which
    // includes case.
    if (!word)
        return FailurePolicy::Stop;
    for (const auto& [name, policy] : kPolicies)
        if (name == *word)
            return policy;
    throw badInput(filled(CliText::tr("--on-failure %1: expected stop, retry or skip"), {*word}));
}

void checkSeries(const FormatDef& format, int first, int count)
{
    // seriesProblem does the checking; this function only turns its verdict into a BadInput
    // message. Every message quotes the field's range as the numbering's own texts for 0 and for
    // numbering.last.
    const auto problem = seriesProblem(format, first, count);
    if (!problem)
        return;
    const SeriesNumbering& numbering = seriesNumbering(format);
    const std::string lowest = numbering.text(0);
    const std::string highest = numbering.text(numbering.last);
    const std::string_view field = numbering.field;
    switch (problem->kind) {
    case SeriesProblem::Kind::CountBelowOne:
        throw badInput(filled(CliText::tr("--count: expected a whole number from 1 on")));
    case SeriesProblem::Kind::FirstOutOfRange:
        throw badInput(filled(CliText::tr("--first %1: outside %2's range %3 to %4"),
                              {numbering.text(first), field, lowest, highest}));
    case SeriesProblem::Kind::LastOutOfRange:
        throw badInput(
            filled(CliText::tr("--first %1 --count %2: the last number would be beyond "
                               "%3's range %4 to %5"),
                   {numbering.text(first), std::to_string(count), field, lowest, highest}));
    case SeriesProblem::Kind::RefusedByCheck:
        throw badInput(filled(CliText::tr("%1 %2: refused by the field's check: \"%3\""),
                              {field, numbering.text(problem->number), problem->message}));
    }
}

UniqueFd waitingTerminal()
{
    // /dev/tty is the process's controlling terminal, so this works even when standard input and
    // output are redirected. O_NOCTTY keeps it from becoming the controlling terminal, and
    // O_CLOEXEC keeps it out of child processes.
    UniqueFd tty(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (!tty.valid())
        throw badInput(filled(CliText::tr("series: no terminal to wait on between units "
                                          "(/dev/tty: %1); give --no-wait to go on at once"),
                              {systemErrorText(errno)}));
    return tty;
}

int noteLikelyDuplicates(const PanelState& panel, int first, int count, std::ostream& err)
{
    const SeriesNumbering& numbering = seriesNumbering(panel.format());
    std::vector<journal::Entry> earlier;
    try {
        // A journal that cannot be read is reported and counted as zero duplicates, so the series
        // can still go ahead.
        earlier = journal::likelyDuplicates(journal::locateJournal(programFolders()), panel, first,
                                            count);
    } catch (const journal::JournalError& e) {
        writeMessage(err,
                     filled(CliText::tr("the programming journal could not be read for "
                                        "numbers programmed before: %1"),
                            {e.what()}));
        return 0;
    }
    std::string site;
    // Builds the site text as "name=value" pairs joined by ", ", using the numbering's site fields
    // as they stand in the panel.
    for (const std::string_view name : numbering.siteFields)
        site += (site.empty() ? "" : ", ") + std::string(name) + "=" + panel.text(name);
    for (const journal::Entry& e : earlier)
        writeMessage(err,
                     filled(CliText::tr("warning: transmitter %1 was programmed before for "
                                        "this site (%2) on %3, journal entry %4: a likely "
                                        "duplicate"),
                            {e.transmitter().toStdString(), site,
                             journal::localTimeText(e.ended).toStdString(), std::to_string(e.id)}));
    // The count is what the caller uses to decide whether confirmOnTerminal must ask.
    return static_cast<int>(earlier.size());
}

void confirmOnTerminal(const UniqueFd& terminal, std::ostream& err)
{
    ::tcflush(terminal.get(), TCIFLUSH);
    writeMessage(err,
                 filled(CliText::tr("press Enter to program the series all the same; type n "
                                    "and Enter, or Ctrl-C, to stop")));
    std::string line;
    char c = 0;
    // Reads one byte at a time until a newline, end of input or a read error.
    while (::read(terminal.get(), &c, 1) == 1 && c != '\n')
        line.push_back(c);
    // Only a bare Enter goes on. Any typed text, or input that ends without a newline (c is still
    // 0 after an immediate failure), throws before anything is sent.
    if (c != '\n' || !line.empty())
        throw badInput(filled(CliText::tr("series: not started")));
}

ExitCode runSeries(const SeriesRequest& request, const PortChoice& port, SecretCode code,
                   const UniqueFd& terminal, const std::string& portName, std::ostream& out,
                   std::ostream& err)
{
    // The series takes the panel, the first number and the count, and steps through its units as
    // they are recorded and decided below.
    Series series(request.panel, request.first, request.count);
    {
        // The code is released into a local string that the series' code holder takes. The inner
        // block keeps that string from living past the hand-over.
        std::string text = code.release();
        series.code().hold(text);
    }
    // One watch covers the whole series, so SIGINT or SIGTERM during a wait or a run is noted
    // instead of ending the process.
    const InterruptionWatch stop;
    // A new series id is shared by every unit's journal entry. Each run gets its own place in the
    // series, taken from unit.place.
    const SeriesPlace mark{journal::newSeriesId(), 0};
    writeMessage(err,
                 filled(CliText::tr("series %1: %n transmitters from %2", nullptr, request.count),
                        {mark.id.toStdString(), series.numberText(request.first)}));
    std::optional<ExitCode> firstFailure;
    int stopSignal = 0;
    // The first unit starts without a prompt, and so does every unit when there is no terminal
    // (the --no-wait case).
    bool first = true;
    while (!series.ended()) {
        const SeriesUnit& unit = *series.current();
        const std::string number = series.numberText(unit.number);
        if (!first && terminal.valid()) {
            // What was typed before the prompt (during the run) is not
            // taken for the answer; what is typed after it is.
            ::tcflush(terminal.get(), TCIFLUSH);
            writeMessage(
                err,
                filled(CliText::tr("connect transmitter %1 (%2 of %3) and press "
                                   "Enter; Ctrl-C ends the series"),
                       {number, std::to_string(unit.place), std::to_string(request.count)}));
            const Waited waited = waitForEnter(terminal.get(), stop);
            // A signal or a lost terminal stops the series before this unit. stopSignal stays 0
            // when the terminal is gone.
            if (waited != Waited::Enter) {
                stopSignal = stop.signal();
                writeMessage(err,
                             waited == Waited::Signal
                                 ? filled(CliText::tr("series stopped by %1 before transmitter %2"),
                                          {signalName(stopSignal), number})
                                 : filled(CliText::tr("series stopped: the terminal is gone")));
                series.stop();
                break;
            }
        }
        first = false;
        writeMessage(err,
                     filled(CliText::tr("transmitter %1 (%2 of %3)"),
                            {number, std::to_string(unit.place), std::to_string(request.count)}));
        // Each run gets the same watch, so a signal during a run ends that run as Interrupted, and
        // its report carries the signal.
        const RunReport report = programSeriesUnit(series.unitPanel(), port, series.code(), stop,
                                                   err, SeriesPlace{mark.id, unit.place},
                                                   request.settingsFile, request.pacing);
        series.record(report.result);
        if (report.result.outcome == RunOutcome::Interrupted)
            stopSignal = report.signal;
        // After a failed run the policy is applied. If the series goes on, the current unit shows
        // which choice was made: the same number means a retry, a new number means a skip.
        if (series.awaitingDecision()) {
            series.decide(request.onFailure);
            if (!series.ended())
                writeMessage(err,
                             filled(series.current()->number == unit.number
                                        ? CliText::tr("transmitter %1 is tried again")
                                        : CliText::tr("transmitter %1 is skipped"),
                                    {number}));
        }
    }

    // An interrupted run maps to Terminated when the stop came from SIGTERM. Every other outcome
    // goes through exitCodeOf.
    const auto exitOf = [&](const RunResult& r) {
        if (r.outcome == RunOutcome::Interrupted && stopSignal == SIGTERM)
            return ExitCode::Terminated;
        return exitCodeOf(r.outcome);
    };
    ExitCode exit = ExitCode::Ok;
    // All units programmed gives Ok. Otherwise the first failed run decides the exit code. When no
    // run failed (the series stopped while waiting), SIGTERM gives Terminated, and SIGINT or a
    // lost terminal gives Interrupted.
    if (!series.allProgrammed()) {
        if (const auto failure = series.firstFailure())
            exit = exitOf(*failure);
        else
            exit = stopSignal == SIGTERM ? ExitCode::Terminated : ExitCode::Interrupted;
    }
    int programmed = 0;
    // Counts units rather than runs, so a unit that succeeded after retries counts once.
    for (const SeriesUnit& u : series.units())
        programmed += u.programmed() ? 1 : 0;
    writeMessage(
        err,
        filled(CliText::tr("series %1: %2 of %3 programmed"),
               {mark.id.toStdString(), std::to_string(programmed), std::to_string(request.count)}));
    if (request.json) {
        QJsonArray units;
        for (const SeriesUnit& u : series.units())
            units.append(
                unitJson(series, u, u.runs.empty() ? ExitCode::Ok : exitOf(u.runs.back())));
        const QJsonObject body{
            {"file", QString::fromStdString(request.settingsFile)},
            {"format", qs(request.panel.format().suffix)},
            {"port", QString::fromStdString(portName)},
            {"series", mark.id},
            {"first", QString::fromStdString(series.numberText(request.first))},
            {"count", request.count},
            {"onFailure", QString::fromStdString(policyWord(request.onFailure))},
            {"quick", request.pacing.quick},
            {"programmed", programmed},
            {"exitCode", toInt(exit)},
            {"units", units},
        };
        // The summary line always goes to err. The JSON answer goes to out only with --json.
        out << renderJsonAnswer("series", body);
    }
    return exit;
}

} // namespace kn330::cli
