// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "commands.h"

#include "access_code.h"
#include "cli_error.h"
#include "errors.h"
#include "field_overrides.h"
#include "field_report.h"
#include "format_choice.h"
#include "port_names.h"
#include "record_codec.h"
#include "serial_ports.h"
#include "settings_file.h"
#include "settings_input.h"
#include "transmitter_run.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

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

// The settings of FILE with the --set overrides, every value one the panel
// would take. Shared by encode and program, so both send the same bytes.
PanelState settingsToSend(const Invocation& inv)
{
    const fs::path file = inv.operands.at(0);
    LoadedSettings loaded = readSettings(file, chooseFormat(file, inv.format));
    const std::vector<FieldOverride> overrides = overridesOf(inv);
    for (const FieldOverride& o : overrides)
        applyOverride(loaded.panel, o);
    requireAcceptable(loaded, file, overrides);
    return std::move(loaded.panel);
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
        throw badInput(source + ": field " + e.subject() + ": \"" + e.text() +
                       "\" cannot be read as a value");
    }
    return blocks;
}

std::string hexLine(const Block& block)
{
    const QByteArray bytes(reinterpret_cast<const char*>(block.data()),
                           static_cast<qsizetype>(block.size()));
    return bytes.toHex(' ').toUpper().toStdString();
}

// "COM1" to "COM4" (any case) -> 1 to 4. A COM whose device is missing is
// bad input, told apart from a port that exists but cannot be opened.
int comPort(const Invocation& inv)
{
    const std::string& name = inv.port.value();
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (int n = 1; n <= kComPortCount; ++n) {
        if (upper != comPortName(n))
            continue;
        const std::string device = comDevicePath(n);
        std::error_code ec;
        if (!fs::exists(device, ec))
            throw badInput("--port " + name + ": " + comPortName(n) + " is " + device +
                           ", which does not exist");
        return n;
    }
    throw badInput("--port " + name + ": expected COM1, COM2, COM3 or COM4");
}

int frequencyIndex(const std::string& letter)
{
    if (letter.size() == 1) {
        const auto at = kFrequencyLetters.find(
            static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))));
        if (at != std::string_view::npos)
            return static_cast<int>(at);
    }
    throw badInput("frequency " + letter + ": expected A, B, C or D");
}

ExitCode show(const Invocation& inv, std::ostream& out, std::ostream&)
{
    const fs::path file = inv.operands.at(0);
    const LoadedSettings loaded = readSettings(file, chooseFormat(file, inv.format));
    const auto entries = describePanel(loaded.panel, loaded.problems);
    out << (inv.json ? renderJson(loaded.panel, file.string(), entries)
                     : renderText(loaded.panel, file.string(), entries));
    return ExitCode::Ok;
}

ExitCode encode(const Invocation& inv, std::ostream& out, std::ostream&)
{
    const PanelState panel = settingsToSend(inv);
    std::string lines;
    for (const Block& block : encodeAll(panel, inv.operands.at(0)))
        lines += hexLine(block) + "\n";
    out << lines;
    return ExitCode::Ok;
}

ExitCode save(const Invocation& inv, std::ostream&, std::ostream&)
{
    const fs::path file = inv.operands.at(0);
    PanelState panel(chooseFormat(file, inv.format));
    for (const FieldOverride& o : overridesOf(inv)) {
        const FieldDef* field = panel.format().find(o.name);
        if (field && field->slot.kind == SlotKind::None)
            throw badInput("--set " + o.name + "=" + o.value +
                           ": settings files do not store this field");
        applyOverride(panel, o);
    }
    try {
        writeRecordFile(file, saveRecord(panel));
    } catch (const FileError& e) {
        throw badInput(e.what());
    }
    return ExitCode::Ok;
}

ExitCode program(const Invocation& inv, std::ostream&, std::ostream& progress)
{
    const PanelState panel = settingsToSend(inv);
    // The window finds an unreadable field only after the handshake; here
    // nothing reaches the transmitter unless every block can be computed.
    encodeAll(panel, inv.operands.at(0));
    const int port = comPort(inv);
    SecretCode code = readAccessCode(inv.codeFile, inv.codeStdin);
    return programTransmitter(panel, port, code, progress);
}

ExitCode frequency(const Invocation& inv, std::ostream&, std::ostream& progress)
{
    const int index = frequencyIndex(inv.operands.at(0));
    const int port = comPort(inv);
    SecretCode code = readAccessCode(inv.codeFile, inv.codeStdin);
    return setFrequency(index, port, code, progress);
}

ExitCode ports(const Invocation& inv, std::ostream& out, std::ostream&)
{
    const auto coms = comPorts();
    const auto devices = serialDevices();
    out << (inv.json ? renderPortsJson(coms, devices) : renderPortsText(coms, devices));
    return ExitCode::Ok;
}

using Command = ExitCode (*)(const Invocation&, std::ostream&, std::ostream&);

struct CommandEntry {
    std::string_view name;
    Command run;
};

constexpr std::array<CommandEntry, 6> kCommands = {{
    {"show", show},
    {"encode", encode},
    {"save", save},
    {"program", program},
    {"frequency", frequency},
    {"ports", ports},
}};

} // namespace

ExitCode runCommand(const Invocation& inv, std::ostream& out, std::ostream& progress)
{
    for (const CommandEntry& c : kCommands)
        if (c.name == inv.command)
            return c.run(inv, out, progress);
    throw badInput("unknown command '" + inv.command + "'");
}

} // namespace kn330::cli
