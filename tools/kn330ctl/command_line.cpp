// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "command_line.h"

#include "cli_error.h"
#include "qt_text.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>
#include <string_view>

namespace kn330::cli {

namespace {

// What each command accepts. Options not listed for a command are refused
// rather than ignored: a --set given to "show" is a mistake worth hearing of.
struct CommandSpec {
    std::string_view name;
    std::string_view operand;                 // "" = none
    std::array<std::string_view, 12> options; // room for more; the rest stay empty
    std::string_view required;                // an option the command cannot run without
};

constexpr std::array kCommands = {
    CommandSpec{"show", "FILE", {"format", "json"}, ""},
    CommandSpec{"encode", "FILE", {"format", "set", "json"}, ""},
    CommandSpec{"save", "FILE", {"format", "set", "from"}, ""},
    CommandSpec{"program",
                "FILE",
                {"format", "set", "port", "code-file", "code-stdin", "json", "as-loaded", "quick"},
                "port"},
    CommandSpec{
        "frequency", "A|B|C|D", {"port", "code-file", "code-stdin", "json", "quick"}, "port"},
    CommandSpec{"series",
                "FILE",
                {"format", "set", "port", "code-file", "code-stdin", "json", "quick", "first",
                 "count", "no-wait", "on-failure"},
                "port"},
    CommandSpec{"ports", "", {"json"}, ""},
    CommandSpec{"journal",
                "",
                {"json", "csv", "export", "since", "format", "transmitter", "series"},
                ""},
};

constexpr std::array<std::string_view, 18> kAllOptions = {
    "format", "set",         "port",  "code-file", "code-stdin", "json",
    "from",   "as-loaded",   "csv",   "export",    "since",      "transmitter",
    "quick",  "first",       "count", "no-wait",   "on-failure", "series",
};

const CommandSpec* findCommand(std::string_view name)
{
    const auto it = std::find_if(kCommands.begin(), kCommands.end(),
                                 [&](const CommandSpec& c) { return c.name == name; });
    return it == kCommands.end() ? nullptr : &*it;
}

// The parser reads text; Latin-1 carries every byte to one character and
// back unchanged, so the arguments' bytes pass through it whatever they are.
QString fromBytes(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string toBytes(const QString& text) { return text.toLatin1().toStdString(); }

std::vector<std::string> toBytes(const QStringList& list)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& s : list)
        out.push_back(toBytes(s));
    return out;
}

} // namespace

Invocation parseCommandLine(const std::vector<std::string>& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, "Show the usage.");
    const QCommandLineOption version({"V", "version"}, "Show the version.");
    const QCommandLineOption format("format", "Settings file kind.", "KIND");
    const QCommandLineOption set("set", "Field override.", "NAME=VALUE");
    const QCommandLineOption port("port", "Serial port.", "PORT");
    const QCommandLineOption codeFile("code-file", "Access code file.", "PATH");
    const QCommandLineOption codeStdin("code-stdin", "Access code on standard input.");
    const QCommandLineOption json("json", "Machine-readable output.");
    const QCommandLineOption from("from", "Settings file to start from.", "OLD");
    const QCommandLineOption asLoaded("as-loaded", "Send the file as the window loads it.");
    const QCommandLineOption csv("csv", "Journal as CSV.");
    const QCommandLineOption exportFile("export", "Journal to a CSV file.", "FILE");
    const QCommandLineOption since("since", "Journal entries from.", "DATE");
    const QCommandLineOption transmitter("transmitter", "Journal entries of.", "N");
    const QCommandLineOption quick("quick", "End a wait once the answer is complete and good.");
    const QCommandLineOption first("first", "First transmitter number of a series.", "N");
    const QCommandLineOption count("count", "Transmitters in a series.", "K");
    const QCommandLineOption noWait("no-wait", "No wait for Enter between units.");
    const QCommandLineOption onFailure("on-failure", "What a failed unit does.", "POLICY");
    const QCommandLineOption series("series", "Journal entries of a series.", "ID");
    parser.addOptions({help, version, format, set, port, codeFile, codeStdin, json, from, asLoaded,
                       csv, exportFile, since, transmitter, quick, first, count, noWait, onFailure,
                       series});

    QStringList texts;
    for (const std::string& a : arguments)
        texts << fromBytes(a);
    if (!parser.parse(texts))
        throw badInput(toBytes(parser.errorText()));

    Invocation inv;
    inv.help = parser.isSet(help);
    inv.version = parser.isSet(version) && !inv.help;
    if (inv.version)
        return inv;
    std::vector<std::string> positional = toBytes(parser.positionalArguments());
    if (positional.empty()) {
        if (inv.help)
            return inv;
        throw badInput("no command given (try --help)");
    }
    inv.command = positional.front();
    inv.operands.assign(positional.begin() + 1, positional.end());

    const CommandSpec* spec = findCommand(inv.command);
    if (!spec)
        throw badInput("unknown command '" + inv.command + "' (try --help)");
    if (inv.help)
        return inv;

    const std::size_t wanted = spec->operand.empty() ? 0 : 1;
    if (inv.operands.size() < wanted)
        throw badInput(inv.command + ": missing " + std::string(spec->operand));
    if (inv.operands.size() > wanted)
        throw badInput(inv.command + ": unexpected argument '" + inv.operands[wanted] + "'");

    for (std::string_view name : kAllOptions) {
        const bool allowed =
            std::find(spec->options.begin(), spec->options.end(), name) != spec->options.end();
        if (parser.isSet(qs(name)) && !allowed)
            throw badInput(inv.command + " does not take --" + std::string(name));
    }
    if (!spec->required.empty() && !parser.isSet(qs(spec->required)))
        throw badInput(inv.command + " needs --" + std::string(spec->required));

    for (const QCommandLineOption* single :
         {&format, &port, &codeFile, &from, &exportFile, &since, &transmitter, &first, &count,
          &onFailure, &series})
        if (parser.values(*single).size() > 1)
            throw badInput("--" + single->names().front().toStdString() + " given more than once");

    if (parser.isSet(format))
        inv.format = toBytes(parser.value(format));
    if (parser.isSet(port))
        inv.port = toBytes(parser.value(port));
    if (parser.isSet(codeFile))
        inv.codeFile = toBytes(parser.value(codeFile));
    inv.sets = toBytes(parser.values(set));
    if (parser.isSet(from))
        inv.from = toBytes(parser.value(from));
    inv.codeStdin = parser.isSet(codeStdin);
    inv.json = parser.isSet(json);
    inv.asLoaded = parser.isSet(asLoaded);
    inv.quick = parser.isSet(quick);
    inv.csv = parser.isSet(csv);
    if (parser.isSet(exportFile))
        inv.exportFile = toBytes(parser.value(exportFile));
    if (parser.isSet(since))
        inv.since = toBytes(parser.value(since));
    if (parser.isSet(transmitter))
        inv.transmitter = toBytes(parser.value(transmitter));
    if (parser.isSet(first))
        inv.first = toBytes(parser.value(first));
    if (parser.isSet(count))
        inv.count = toBytes(parser.value(count));
    inv.noWait = parser.isSet(noWait);
    if (parser.isSet(onFailure))
        inv.onFailure = toBytes(parser.value(onFailure));
    if (parser.isSet(series))
        inv.series = toBytes(parser.value(series));
    if (inv.command == "series" && (!inv.first || !inv.count))
        throw badInput("series needs --first and --count");
    if (int(inv.json) + int(inv.csv) + int(inv.exportFile.has_value()) > 1)
        throw badInput("give one of --json, --csv and --export");
    if (inv.codeFile && inv.codeStdin)
        throw badInput("give the access code either by --code-file or by --code-stdin, not both");
    if (inv.codeStdin && inv.operands.front() == "-")
        throw badInput("standard input cannot carry both the settings file and the access code; "
                       "use --code-file or the terminal");
    return inv;
}

std::string usageText()
{
    return R"(Usage: kn330ctl COMMAND [OPTIONS]

Programs the KN330 radio alarm transmitter with the same core as the kn330
window.

Commands:
  show FILE [--format KIND] [--json]
      Print a settings file field by field, with the panel's labels and
      units, as "Załaduj" puts it into the panel, with a note at each value
      the panel changes or would change.
  encode FILE [--format KIND] [--set NAME=VALUE ...] [--json]
      Print in hex the block(s) that "Programuj" would send for the file as
      the window loads it (MILCOL D: three lines). The checks the panel runs
      when the installer leaves a field do not run on load, as in the window:
      for each loaded value such a check would have corrected when typed, a
      note on standard error names the field and the value the check would
      put back.
  save FILE [--from OLD] [--format KIND] [--set NAME=VALUE ...]
      Write a settings file: the values of OLD as the window loads them
      (without --from, the panel's initial values), plus the overrides.
      Writing over an existing file keeps its bytes after the record, so FILE
      may be OLD itself to change one field in place.
  program FILE --port PORT [--format KIND] [--set NAME=VALUE ...]
                [--as-loaded] [--code-file PATH | --code-stdin] [--json]
                [--quick]
      Program a transmitter with the settings of FILE (progress on standard
      error). A file holding a value the panel changes on load, or one a
      check would have corrected when typed, is refused; with --as-loaded it
      is sent as the window sends it after "Załaduj", exactly what "encode"
      prints.
  frequency A|B|C|D --port PORT [--code-file PATH | --code-stdin] [--json]
                [--quick]
      Set the transmitter's radio frequency.
  series FILE --port PORT --first N --count K [--code-file PATH | --code-stdin]
               [--no-wait] [--on-failure stop|retry|skip] [--quick] [--json]
               [--format KIND] [--set NAME=VALUE ...]
      Program K transmitters one after the other with the settings of FILE,
      numbered from N on (the transmitter number field only, in the field's
      own digits: octal for okt and vis). The access code is read once.
      Between units it waits for Enter on the terminal, with a prompt naming
      the next number. Numbers already programmed for the same site (journal)
      are named before the series starts. Exit status: 0 when every unit
      ended programmed, else that of the first unit that did not.
  ports [--json]
      List COM1 to COM4 with their devices and where each binding comes from
      (environment, stored, default), and the serial devices present.
  journal [--json | --csv | --export FILE] [--since DATE] [--format KIND]
          [--transmitter N] [--series ID]
      List the programming journal, newest first: every program and
      frequency run of the window and of kn330ctl. --export writes it as a
      CSV file for a spreadsheet (UTF-8, semicolons); --csv prints the same
      table.

Settings files are read as the window's "Załaduj" reads them: a file marked
read-only is fine; of a file longer than one record the first record is used
(said on standard error); a shorter one is refused. FILE "-" is standard input
(save: standard output; give --format).

Options:
  --format KIND       okt, dec, vis, nok or mul; default: the file's extension
                      (save --from: FILE's extension, else OLD's;
                      journal: also frequency)
  --set NAME=VALUE    set the field NAME (its control name, as "show" lists
                      it) as the installer would type it; the panel's checks
                      apply, and a refused value is an error. Check boxes:
                      1/0/true/false; input groups: 0/1 or NC/NO, B/P.
  --from OLD          save: start from the settings file OLD ("-": standard
                      input)
  --as-loaded         program: send the file as the window loads it
  --port PORT         COM1 to COM4, a device path, or a name in
                      /dev/serial/by-id. COMn is the device in $KN330_COMn
                      when set, else the device bound to COMn in the
                      window's "Opcje", else /dev/ttyS<n-1>
  --code-file PATH    read the access code from the first line of PATH
  --code-stdin        read the access code from the first line of standard
                      input (without either, it is asked for on the
                      terminal, not echoed)
  --since DATE        journal: runs started on or after DATE (YYYY-MM-DD, or
                      YYYY-MM-DDTHH:MM[:SS]; local time)
  --transmitter N     journal: runs of transmitter number N
  --series ID         journal: runs of the series ID (its CSV: the site's
                      handover list)
  --first N           series: the first transmitter number
  --count K           series: how many transmitters
  --no-wait           series: go on to the next unit without waiting for
                      Enter (scripts); without it a terminal is needed
  --on-failure WHAT   series: after a unit that failed, stop (default), retry
                      it (at most 3 runs in all), or skip it; a wrong access
                      code always ends the series
  --csv               journal: the CSV table on standard output
  --export FILE       journal: write the CSV table to FILE, for a spreadsheet
  --quick             quick programming: a wait ends as soon as the
                      transmitter's answer is complete and good; any other
                      answer is waited for the fixed 1.5 s, 1.5 s or 2.5 s,
                      so a quick run decides as the fixed waits do
  --json              one JSON object on standard output, {"schema": 1,
                      "command": ...}; its keys are described in json.md in
                      /usr/share/doc/kn330
  -h, --help          this text
  -V, --version       the version

Every line on standard error starts with "kn330ctl: ": errors, notes, and the
run's progress and messages (the window's Polish texts).

Exit status:
  0   done (programmed and verified)
  1   internal error, or output that could not be written (after a run, the
      run's own status stands instead)
  2   bad input: command line, field or value, settings file, port name,
      access code
  3   port cannot be opened: not connected, busy (the holder named), not a
      serial device, refused, or an adapter that cannot run at 150 baud
  4   no communication, or the connection to the transmitter lost
  5   faulty answer
  6   unsupported transmitter series
  7   wrong access code
  8   echo mismatch
  130 run stopped by SIGINT (Ctrl-C); 143 by SIGTERM: answered and journalled
)";
}

} // namespace kn330::cli
