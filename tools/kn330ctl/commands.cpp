// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "commands.h"

#include "access_code.h"
#include "adapter_check.h"
#include "cli_error.h"
#include "cli_text.h"
#include "com_port_link.h"
#include "errors.h"
#include "field_overrides.h"
#include "field_report.h"
#include "file_error.h"
#include "format_choice.h"
#include "hex_text.h"
#include "journal_command.h"
#include "json_output.h"
#include "port_names.h"
#include "preferences.h"
#include "program_dir.h"
#include "qt_text.h"
#include "record_codec.h"
#include "record_file.h"
#include "serial_ports.h"
#include "series_command.h"
#include "settings_input.h"
#include "terminal_text.h"
#include "transmitter_run.h"

#include <QJsonArray>
#include <QJsonObject>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <map>

namespace kn330::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFrequencyLetters = "ABCD";

std::vector<FieldOverride> overridesOf(const Invocation& inv)
{
    std::vector<FieldOverride> list;
    for (const std::string& s : inv.sets)
        list.push_back(parseOverride(s));
    return list;
}

// A settings file as "Załaduj" leaves the panel. Of a file longer than one
// record the window loads the first record without a word; here it is said.
LoadedSettings loadSettings(const fs::path& file, const FormatDef& format, std::ostream& err)
{
    LoadedSettings loaded = readSettings(file, format);
    if (loaded.bytesAfterRecord > 0) {
        const auto record = static_cast<std::size_t>(format.recordSize);
        const std::size_t size = record + loaded.bytesAfterRecord;
        writeMessage(err,
                     filled(CliText::tr("%1: %n bytes, longer than one %2 settings record "
                                        "(%3); the first record is used, as the window "
                                        "loads it",
                                        nullptr,
                                        static_cast<int>(std::min<std::size_t>(
                                            size, std::numeric_limits<int>::max()))),
                            {inputName(file), format.caption, std::to_string(record)}));
    }
    return loaded;
}

void noteCorrections(const fs::path& file, const std::vector<Correction>& corrections,
                     std::ostream& err)
{
    for (const Correction& c : corrections)
        writeMessage(
            err,
            filled(CliText::tr("%1: field %2: %3"), {inputName(file), c.field->name, describe(c)}));
}

// The panel after "Załaduj" of FILE and the --set overrides, with the
// loaded values that the panel changed or would change and no override
// replaced. Shared by encode and program, so both send the same bytes.
struct SettingsToSend {
    PanelState panel;
    std::vector<Correction> corrections;
};

SettingsToSend settingsToSend(const Invocation& inv, std::ostream& err)
{
    const fs::path file = inv.operands.at(0);
    LoadedSettings loaded = loadSettings(file, chooseFormat(file, inv.format), err);
    const std::vector<FieldOverride> overrides = overridesOf(inv);
    for (const FieldOverride& o : overrides)
        applyOverride(loaded.panel, o);
    std::vector<Correction> corrections = remainingCorrections(loaded, overrides);
    return {std::move(loaded.panel), std::move(corrections)};
}

// Every block of the format, computed before anything is printed or sent,
// so a field the encoders cannot read stops the command with nothing done.
std::vector<Block> encodeAll(const PanelState& panel, const std::string& source)
{
    std::vector<Block> blocks;
    try {
        for (const BlockCodec& encoder : panel.format().blocks)
            blocks.push_back(encoder.encode(panel));
    } catch (const ConversionError& e) {
        throw badInput(filled(CliText::tr("%1: field %2: \"%3\" cannot be read as a value"),
                              {source, e.subject(), e.text()}));
    }
    return blocks;
}

// The port --port names, with the precedence the window uses for COMn (the
// environment, then the binding stored by the window's port panel). A
// device that is not there, or an adapter that cannot run at the
// transmitter's speed (the component would refuse it anyway), is found
// before the code is asked for: the run then ends at once, answered and
// journalled like any run on a port that cannot be opened.
PortChoice portOf(const Invocation& inv)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto preferences = openPreferences(programDir());
    PortChoice choice;
    try {
        choice.target = portTarget(inv.port.value(), environment, readBindings(*preferences),
                                   DeviceRoot::fromEnvironment(environment));
    } catch (const CliError& e) {
        if (e.code() != ExitCode::PortUnavailable)
            throw;
        // A by-id or device name that nothing answers to: unplugged.
        choice.target = {1, inv.port.value(), inv.port.value()};
        choice.refusal = e.what();
        return choice;
    }
    std::error_code ec;
    if (!fs::exists(choice.target.device, ec))
        choice.refusal = portFailureText(choice.target, ENOENT);
    else if (const auto refusal = adapterRefusal(DeviceRoot::fromEnvironment(environment),
                                                 choice.target.device, kTransmitterBaudrate))
        choice.refusal = portFailureText(choice.target, *refusal);
    return choice;
}

// The code for a run, asked for only when the run will be tried.
SecretCode codeFor(const PortChoice& port, const Invocation& inv, std::ostream& err)
{
    return port.refusal ? SecretCode(std::string()) : readAccessCode(inv.codeFile, inv.codeStdin, err);
}

int frequencyIndex(const std::string& letter)
{
    if (letter.size() == 1) {
        const auto at = kFrequencyLetters.find(
            static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))));
        if (at != std::string_view::npos)
            return static_cast<int>(at);
    }
    throw badInput(filled(CliText::tr("frequency %1: expected A, B, C or D"), {letter}));
}

QJsonArray blocksJson(const std::vector<Block>& blocks)
{
    QJsonArray list;
    for (const Block& block : blocks)
        list.append(QString::fromStdString(hexText(block)));
    return list;
}

// The keys of program and frequency that tell how the run ended.
void addRunReport(QJsonObject& answer, const RunReport& report, const Invocation& inv)
{
    answer["port"] = QString::fromStdString(inv.port.value());
    answer["outcome"] = qs(outcomeWord(report.result.outcome));
    answer["exitCode"] = toInt(report.exitCode());
    answer["message"] = QString::fromStdString(report.message);
    answer["quick"] = report.result.quick;
}

ExitCode show(const Invocation& inv, std::ostream& out, std::ostream& err)
{
    const fs::path file = inv.operands.at(0);
    const LoadedSettings loaded = loadSettings(file, chooseFormat(file, inv.format), err);
    std::map<std::string, std::string> problems;
    for (const Correction& c : loaded.corrections) {
        std::string& problem = problems[std::string(c.field->name)];
        problem += (problem.empty() ? "" : "; ") + describe(c);
    }
    const auto entries = describePanel(loaded.panel, problems);
    out << (inv.json ? renderJson(loaded.panel, file.string(), entries, loaded.corrections)
                     : renderText(loaded.panel, file.string(), entries));
    return ExitCode::Ok;
}

ExitCode encode(const Invocation& inv, std::ostream& out, std::ostream& err)
{
    const fs::path file = inv.operands.at(0);
    const SettingsToSend settings = settingsToSend(inv, err);
    noteCorrections(file, settings.corrections, err);
    const std::vector<Block> blocks = encodeAll(settings.panel, inputName(file));
    if (inv.json) {
        const QJsonObject body{{"file", QString::fromStdString(file.string())},
                               {"format", qs(settings.panel.format().suffix)},
                               {"blocks", blocksJson(blocks)},
                               {"corrections", correctionsJson(settings.corrections)}};
        out << renderJsonAnswer("encode", body);
        return ExitCode::Ok;
    }
    std::string lines;
    for (const Block& block : blocks)
        lines += hexText(block) + "\n";
    out << lines;
    return ExitCode::Ok;
}

// Binary bytes on a terminal are garbage at best and control sequences at
// worst: standard output must go to a file or a pipe.
void writeToStandardOutput(std::ostream& out, const std::vector<std::uint8_t>& record)
{
    if (::isatty(STDOUT_FILENO))
        throw badInput(filled(
            CliText::tr("save -: standard output is a terminal; send it to a file or a pipe")));
    // Written and checked with the rest of the answer (standard_output.h).
    out.write(reinterpret_cast<const char*>(record.data()),
              static_cast<std::streamsize>(record.size()));
}

ExitCode save(const Invocation& inv, std::ostream& out, std::ostream& err)
{
    const fs::path file = inv.operands.at(0);
    const FormatDef& format =
        inv.from ? chooseFormat(file, *inv.from, inv.format) : chooseFormat(file, inv.format);
    // Without --from, the panel as it stands before anything is loaded.
    LoadedSettings start =
        inv.from ? loadSettings(*inv.from, format, err) : LoadedSettings{PanelState(format), {}, 0};
    const std::vector<FieldOverride> overrides = overridesOf(inv);
    for (const FieldOverride& o : overrides) {
        const FieldDef* field = format.find(o.name);
        if (field && field->slot.kind == SlotKind::None)
            throw badInput(
                filled(CliText::tr("--set %1=%2: settings files do not store this field"),
                       {o.name, o.value}));
        applyOverride(start.panel, o);
    }
    if (inv.from)
        noteCorrections(*inv.from, remainingCorrections(start, overrides), err);
    const std::vector<std::uint8_t> record = saveRecord(start.panel);
    if (isStandardStream(file)) {
        writeToStandardOutput(out, record);
        return ExitCode::Ok;
    }
    try {
        // Over an existing file, its bytes after the record stay: FILE may
        // be OLD itself.
        writeRecord(file, record);
    } catch (const FileError& e) {
        throw badInput(fileErrorText(e));
    }
    return ExitCode::Ok;
}

// The window sends what it loaded; from a script, a value the panel would
// not have taken as typed is sent only when asked for.
void refuseCorrections(const fs::path& file, const SettingsToSend& settings, bool asLoadedOption)
{
    if (settings.corrections.empty())
        return;
    const Correction& c = settings.corrections.front();
    const std::string name(c.field->name);
    throw badInput(filled(asLoadedOption
                              ? CliText::tr("%1: field %2: %3; give --set %2=VALUE, or --as-loaded "
                                            "to send the file as the window loads it")
                              : CliText::tr("%1: field %2: %3; give --set %2=VALUE"),
                          {inputName(file), name, describe(c)}));
}

ExitCode program(const Invocation& inv, std::ostream& out, std::ostream& err)
{
    const fs::path file = inv.operands.at(0);
    const SettingsToSend settings = settingsToSend(inv, err);
    if (!inv.asLoaded)
        refuseCorrections(file, settings, true);
    noteCorrections(file, settings.corrections, err);
    // The window finds an unreadable field only after the handshake; here
    // nothing reaches the transmitter unless every block can be computed.
    const std::vector<Block> blocks = encodeAll(settings.panel, inputName(file));
    const PortChoice port = portOf(inv);
    SecretCode code = codeFor(port, inv, err);
    const RunReport report = programTransmitter(settings.panel, port, code, err, file.string(),
                                                RunPacing{.quick = inv.quick});
    if (inv.json) {
        QJsonObject body{{"file", QString::fromStdString(file.string())},
                         {"format", qs(settings.panel.format().suffix)},
                         {"blocks", blocksJson(blocks)},
                         {"corrections", correctionsJson(settings.corrections)},
                         {"confirmedBlocks", report.result.confirmedBlocks()}};
        addRunReport(body, report, inv);
        out << renderJsonAnswer("program", body);
    }
    return report.exitCode();
}

// Everything that can refuse the series is looked at before anything is
// sent or the code is asked for: the settings, the numbers, the terminal.
ExitCode series(const Invocation& inv, std::ostream& out, std::ostream& err)
{
    const fs::path file = inv.operands.at(0);
    SettingsToSend settings = settingsToSend(inv, err);
    refuseCorrections(file, settings, false);
    const FormatDef& format = settings.panel.format();
    SeriesRequest request{.panel = settings.panel,
                          .settingsFile = file.string(),
                          .first = seriesFirst(format, inv.first.value()),
                          .count = seriesCount(inv.count.value()),
                          .onFailure = failurePolicy(inv.onFailure),
                          .json = inv.json,
                          .pacing = RunPacing{.quick = inv.quick}};
    checkSeries(format, request.first, request.count);
    {
        // Both ends: the number is the only field that changes.
        Series bounds(settings.panel, request.first, request.count);
        encodeAll(bounds.unitPanel(), inputName(file));
        PanelState last = settings.panel;
        last.setText(bounds.numbering().field,
                     bounds.numberText(request.first + request.count - 1));
        encodeAll(last, inputName(file));
    }
    const UniqueFd terminal = inv.noWait ? UniqueFd() : waitingTerminal();
    if (noteLikelyDuplicates(settings.panel, request.first, request.count, err) > 0 &&
        terminal.valid())
        confirmOnTerminal(terminal, err);
    const PortChoice port = portOf(inv);
    SecretCode code = codeFor(port, inv, err);
    return runSeries(request, port, std::move(code), terminal, inv.port.value(), out, err);
}

ExitCode frequency(const Invocation& inv, std::ostream& out, std::ostream& err)
{
    const int index = frequencyIndex(inv.operands.at(0));
    const PortChoice port = portOf(inv);
    SecretCode code = codeFor(port, inv, err);
    const RunReport report = setFrequency(index, port, code, err, RunPacing{.quick = inv.quick});
    if (inv.json) {
        QJsonObject body{
            {"frequency", QString(kFrequencyLetters[static_cast<std::size_t>(index)])}};
        addRunReport(body, report, inv);
        out << renderJsonAnswer("frequency", body);
    }
    return report.exitCode();
}

ExitCode ports(const Invocation& inv, std::ostream& out, std::ostream&)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto coms = comPorts(environment, readBindings(*openPreferences(programDir())));
    const auto devices = listSerialDevices(DeviceRoot::fromEnvironment(environment));
    out << (inv.json ? renderPortsJson(coms, devices) : renderPortsText(coms, devices));
    return ExitCode::Ok;
}

ExitCode journal(const Invocation& inv, std::ostream& out, std::ostream&)
{
    return listJournal(inv, out);
}

using Command = ExitCode (*)(const Invocation&, std::ostream&, std::ostream&);

struct CommandEntry {
    std::string_view name;
    Command run;
};

constexpr std::array<CommandEntry, 8> kCommands = {{
    {"show", show},
    {"encode", encode},
    {"save", save},
    {"program", program},
    {"frequency", frequency},
    {"series", series},
    {"ports", ports},
    {"journal", journal},
}};

} // namespace

ExitCode runCommand(const Invocation& inv, std::ostream& out, std::ostream& progress)
{
    for (const CommandEntry& c : kCommands)
        if (c.name == inv.command)
            return c.run(inv, out, progress);
    throw badInput(filled(CliText::tr("unknown command '%1'"), {inv.command}));
}

} // namespace kn330::cli
