// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "command_line.h"

#include "cli_error.h"
#include "cli_text.h"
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
    // Matched against the first positional argument by findCommand.
    std::string_view name;
    // Named in the "missing" error. Whether it is empty alone decides the count: no operand when
    // empty, exactly one otherwise.
    std::string_view operand;                 // "" = none
    // Searched with std::find for each name in kAllOptions. The unused slots are empty views, and
    // no option name equals an empty view. The longest list, that of series, fills 11 of the 12
    // slots.
    std::array<std::string_view, 12> options; // room for more; the rest stay empty
    // At most one option per command. The series command also needs --first and --count, and
    // parseCommandLine checks those by hand after the values are read.
    std::string_view required;                // an option the command cannot run without
};

// Eight commands. A command name not in this table is refused as unknown before its operands or
// options are looked at.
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

// Every option given to the parser except -h/--help and -V/--version, which any command takes. An
// option left out of this list would be accepted with every command, because the refusal loop
// walks only these names.
constexpr std::array<std::string_view, 18> kAllOptions = {
    "format", "set",         "port",  "code-file", "code-stdin", "json",
    "from",   "as-loaded",   "csv",   "export",    "since",      "transmitter",
    "quick",  "first",       "count", "no-wait",   "on-failure", "series",
};

// A linear search. The pointer returned points into the static table, so it stays valid; null
// means there is no such command.
const CommandSpec* findCommand(std::string_view name)
{
    const auto it = std::find_if(kCommands.begin(), kCommands.end(),
                                 [&](const CommandSpec& c) { return c.name == name; });
    return it == kCommands.end() ? nullptr : &*it;
}

// The parser reads text. A byte of an argument past ASCII goes in as a lone
// low surrogate (U+DC80 to U+DCFF), which no text holds, and comes out as
// that byte again: the arguments' bytes pass through whatever they are,
// while the parser's own messages (translated: Polish letters) come out as
// UTF-8.
QString fromBytes(const std::string& bytes)
{
    QString text;
    // Each byte becomes exactly one QChar, so this reserve is already the final size.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Example: the Latin-1 byte 0xE9 becomes U+DCE9. Every byte from 0x80 up is mapped this
        // way, so a name in valid UTF-8 also crosses as surrogates, one per byte, rather than as
        // its letters.
        text += byte < 0x80 ? QChar(byte) : QChar(static_cast<char16_t>(0xDC00 + byte));
    }
    return text;
}

std::string toBytes(const QString& text)
{
    std::string bytes;
    // Marks where the current run of ordinary characters starts.
    qsizetype from = 0;
    // The loop runs one place past the end so that the last run of ordinary text is flushed too.
    // Ordinary runs are written as UTF-8 and each carried surrogate as its byte, because a lone
    // surrogate cannot be encoded in UTF-8 by itself.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool carried =
            i < text.size() && text[i].unicode() >= 0xDC80 && text[i].unicode() <= 0xDCFF;
        if (!carried && i < text.size())
            continue;
        bytes += text.mid(from, i - from).toStdString();
        // Example: "ab", U+DCE9, "c". At index 2 the loop flushes "ab" and adds 0xE9. Index 3 is
        // skipped. At the end it flushes "c", giving "ab\xE9c".
        if (carried)
            bytes += static_cast<char>(text[i].unicode() - 0xDC00);
        // The next run starts after the carried character. After the final pass this value is past
        // the end and no longer used.
        from = i + 1;
    }
    return bytes;
}

// Keeps the list's order, one string per entry.
std::vector<std::string> toBytes(const QStringList& list)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& s : list)
        out.push_back(toBytes(s));
    return out;
}

// The parser's own errors (parser.errorText()), which Qt translates under
// its class's name: listed here so that kn330ctl's translations carry them,
// with or without Qt's own translations on the machine.
[[maybe_unused]] constexpr const char* kParserErrors[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

// The help in sections, each translated as a whole: a command, an option,
// a paragraph. Each keeps to 80 columns in every language.
// clang-format off: one line of the help a line of the source
constexpr const char* kUsage[] = {
    QT_TRANSLATE_NOOP("kn330ctl",
                      "Usage: kn330ctl COMMAND [OPTIONS]\n"
                      "\n"
                      "Programs the KN330 radio alarm transmitter with the same core as the kn330\n"
                      "window.\n"
                      "\n"
                      "Commands:\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  show FILE [--format KIND] [--json]\n"
        "      Print a settings file field by field, with the panel's labels and\n"
        "      units, as \"Załaduj\" puts it into the panel, with a note at each value\n"
        "      the panel changes or would change.\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  encode FILE [--format KIND] [--set NAME=VALUE ...] [--json]\n"
        "      Print in hex the block(s) that \"Programuj\" would send for the file as\n"
        "      the window loads it (MILCOL D: three lines). The checks the panel runs\n"
        "      when the installer leaves a field do not run on load, as in the window:\n"
        "      for each loaded value such a check would have corrected when typed, a\n"
        "      note on standard error names the field and the value the check would\n"
        "      put back.\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  save FILE [--from OLD] [--format KIND] [--set NAME=VALUE ...]\n"
        "      Write a settings file: the values of OLD as the window loads them\n"
        "      (without --from, the panel's initial values), plus the overrides.\n"
        "      Writing over an existing file keeps its bytes after the record, so FILE\n"
        "      may be OLD itself to change one field in place.\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  program FILE --port PORT [--format KIND] [--set NAME=VALUE ...]\n"
        "                [--as-loaded] [--code-file PATH | --code-stdin] [--json]\n"
        "                [--quick]\n"
        "      Program a transmitter with the settings of FILE (progress on standard\n"
        "      error). A file holding a value the panel changes on load, or one a\n"
        "      check would have corrected when typed, is refused; with --as-loaded it\n"
        "      is sent as the window sends it after \"Załaduj\", exactly what \"encode\"\n"
        "      prints.\n"),
    QT_TRANSLATE_NOOP("kn330ctl",
                      "  frequency A|B|C|D --port PORT [--code-file PATH | --code-stdin] [--json]\n"
                      "                [--quick]\n"
                      "      Set the transmitter's radio frequency.\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  series FILE --port PORT --first N --count K [--code-file PATH | --code-stdin]\n"
        "               [--no-wait] [--on-failure stop|retry|skip] [--quick] [--json]\n"
        "               [--format KIND] [--set NAME=VALUE ...]\n"
        "      Program K transmitters one after the other with the settings of FILE,\n"
        "      numbered from N on (the transmitter number field only, in the field's\n"
        "      own digits: octal for okt and vis). The access code is read once.\n"
        "      Between units it waits for Enter on the terminal, with a prompt naming\n"
        "      the next number. Numbers already programmed for the same site (journal)\n"
        "      are named before the series starts. Exit status: 0 when every unit\n"
        "      ended programmed, else that of the first unit that did not.\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  ports [--json]\n"
        "      List COM1 to COM4 with their devices and where each binding comes from\n"
        "      (environment, stored, default), and the serial devices present.\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  journal [--json | --csv | --export FILE] [--since DATE] [--format KIND]\n"
        "          [--transmitter N] [--series ID]\n"
        "      List the programming journal, newest first: every program and\n"
        "      frequency run of the window and of kn330ctl. --export writes it as a\n"
        "      CSV file for a spreadsheet (UTF-8, semicolons); --csv prints the same\n"
        "      table.\n"
        "\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "Settings files are read as the window's \"Załaduj\" reads them: a file marked\n"
        "read-only is fine; of a file longer than one record the first record is used\n"
        "(said on standard error); a shorter one is refused. FILE \"-\" is standard input\n"
        "(save: standard output; give --format).\n"
        "\n"
        "Options:\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  --format KIND       okt, dec, vis, nok or mul; default: the file's extension\n"
        "                      (save --from: FILE's extension, else OLD's;\n"
        "                      journal: also frequency)\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  --set NAME=VALUE    set the field NAME (its control name, as \"show\" lists\n"
        "                      it) as the installer would type it; the panel's checks\n"
        "                      apply, and a refused value is an error. Check boxes:\n"
        "                      1/0/true/false; input groups: 0/1 or NC/NO, B/P.\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  --from OLD          save: start from the settings file OLD (\"-\": standard\n"
        "                      input)\n"),
    QT_TRANSLATE_NOOP("kn330ctl",
                      "  --as-loaded         program: send the file as the window loads it\n"),
    QT_TRANSLATE_NOOP("kn330ctl",
                      "  --port PORT         COM1 to COM4, a device path, or a name in\n"
                      "                      /dev/serial/by-id. COMn is the device in $KN330_COMn\n"
                      "                      when set, else the device bound to COMn in the\n"
                      "                      window's \"Opcje\", else /dev/ttyS<n-1>\n"),
    QT_TRANSLATE_NOOP("kn330ctl",
                      "  --code-file PATH    read the access code from the first line of PATH\n"),
    QT_TRANSLATE_NOOP("kn330ctl",
                      "  --code-stdin        read the access code from the first line of standard\n"
                      "                      input (without either, it is asked for on the\n"
                      "                      terminal, not echoed)\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  --since DATE        journal: runs started on or after DATE (YYYY-MM-DD, or\n"
        "                      YYYY-MM-DDTHH:MM[:SS]; local time)\n"),
    QT_TRANSLATE_NOOP("kn330ctl", "  --transmitter N     journal: runs of transmitter number N\n"),
    QT_TRANSLATE_NOOP("kn330ctl",
                      "  --series ID         journal: runs of the series ID (its CSV: the site's\n"
                      "                      handover list)\n"),
    QT_TRANSLATE_NOOP("kn330ctl", "  --first N           series: the first transmitter number\n"),
    QT_TRANSLATE_NOOP("kn330ctl", "  --count K           series: how many transmitters\n"),
    QT_TRANSLATE_NOOP("kn330ctl",
                      "  --no-wait           series: go on to the next unit without waiting for\n"
                      "                      Enter (scripts); without it a terminal is needed\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  --on-failure WHAT   series: after a unit that failed, stop (default), retry\n"
        "                      it (at most 3 runs in all), or skip it; a wrong access\n"
        "                      code always ends the series\n"),
    QT_TRANSLATE_NOOP("kn330ctl",
                      "  --csv               journal: the CSV table on standard output\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  --export FILE       journal: write the CSV table to FILE, for a spreadsheet\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  --quick             quick programming: a wait ends as soon as the\n"
        "                      transmitter's answer is complete and good; any other\n"
        "                      answer is waited for the fixed 1.5 s, 1.5 s or 2.5 s,\n"
        "                      so a quick run decides as the fixed waits do\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "  --json              one JSON object on standard output, {\"schema\": 1,\n"
        "                      \"command\": ...}; its keys are described in json.md in\n"
        "                      /usr/share/doc/kn330\n"),
    QT_TRANSLATE_NOOP("kn330ctl", "  -h, --help          this text\n"),
    QT_TRANSLATE_NOOP("kn330ctl",
                      "  -V, --version       the version\n"
                      "\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "Every line on standard error starts with \"kn330ctl: \": errors, notes, and the\n"
        "run's progress and messages (the window's Polish texts).\n"
        "\n"),
    QT_TRANSLATE_NOOP(
        "kn330ctl",
        "Exit status:\n"
        "  0   done (programmed and verified)\n"
        "  1   internal error, or output that could not be written (after a run, the\n"
        "      run's own status stands instead)\n"
        "  2   bad input: command line, field or value, settings file, port name,\n"
        "      access code\n"
        "  3   port cannot be opened: not connected, busy (the holder named), not a\n"
        "      serial device, refused, or an adapter that cannot run at 150 baud\n"
        "  4   no communication, or the connection to the transmitter lost\n"
        "  5   faulty answer\n"
        "  6   unsupported transmitter series\n"
        "  7   wrong access code\n"
        "  8   echo mismatch\n"
        "  130 run stopped by SIGINT (Ctrl-C); 143 by SIGTERM: answered and journalled\n"),
};
// clang-format on

} // namespace

// The checks run in a fixed order and the first that fails throws: parse errors; help and version;
// the command; the operand count; refused options; the required option; repeated single-value
// options; then combinations of options. Nothing is opened or read here, so a FILE or a port is
// only a string.
Invocation parseCommandLine(const std::vector<std::string>& arguments)
{
    // The parser is local to this call and its own help text is never produced. The option
    // descriptions below therefore never reach the user; the help shown comes from kUsage through
    // usageText.
    QCommandLineParser parser;
    // A single dash takes a whole word as one long option. "-port" equals "--port", and "-h" and
    // "-V" still match their one-letter names, but "-hV" is read as a single unknown option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options given a value name (KIND, PATH, N ...) take a value. The others are flags, and for
    // them only isSet is read.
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
    // Every option must be added here. Apart from help and version, each must also be named in
    // kAllOptions, or the per-command check can never refuse it.
    parser.addOptions({help, version, format, set, port, codeFile, codeStdin, json, from, asLoaded,
                       csv, exportFile, since, transmitter, quick, first, count, noWait, onFailure,
                       series});

    // The program name comes first and parse() skips it. Each argument crosses as text through
    // fromBytes.
    QStringList texts;
    for (const std::string& a : arguments)
        texts << fromBytes(a);
    // parse() fails on an unknown option or on a value option given without its value. Its message
    // may quote the argument, so it goes back through toBytes, and the quoted bytes come out as
    // they were given.
    if (!parser.parse(texts))
        throw badInput(toBytes(parser.errorText()));

    Invocation inv;
    inv.help = parser.isSet(help);
    // --help wins over --version. --version without --help returns at once, whatever command or
    // options come with it.
    inv.version = parser.isSet(version) && !inv.help;
    if (inv.version)
        return inv;
    // The positional arguments are everything that is not an option, in order, returned as the
    // bytes given.
    std::vector<std::string> positional = toBytes(parser.positionalArguments());
    // With no command, --help returns with an empty command; without --help it is an error.
    if (positional.empty()) {
        if (inv.help)
            return inv;
        throw badInput(filled(CliText::tr("no command given (try --help)")));
    }
    // The first positional argument names the command. All the rest are its operands, counted
    // against the spec below.
    inv.command = positional.front();
    inv.operands.assign(positional.begin() + 1, positional.end());

    // An unknown command is refused even with --help. A known command with --help returns here, so
    // "program --help" needs neither FILE nor --port.
    const CommandSpec* spec = findCommand(inv.command);
    if (!spec)
        throw badInput(filled(CliText::tr("unknown command '%1' (try --help)"), {inv.command}));
    if (inv.help)
        return inv;

    // Example: "ports x" wants 0 operands and has 1, giving "ports: unexpected argument 'x'".
    // "show" alone wants 1 and has 0, giving "show: missing FILE". Only the first surplus operand
    // is named.
    const std::size_t wanted = spec->operand.empty() ? 0 : 1;
    if (inv.operands.size() < wanted)
        throw badInput(filled(CliText::tr("%1: missing %2"), {inv.command, spec->operand}));
    if (inv.operands.size() > wanted)
        throw badInput(filled(CliText::tr("%1: unexpected argument '%2'"),
                              {inv.command, inv.operands[wanted]}));

    // The loop walks kAllOptions, not the command line. When several options are refused, the one
    // reported is the first in this table's order. Example: "show --set a=1" gives "show does not
    // take --set".
    for (std::string_view name : kAllOptions) {
        const bool allowed =
            std::find(spec->options.begin(), spec->options.end(), name) != spec->options.end();
        if (parser.isSet(qs(name)) && !allowed)
            throw badInput(filled(CliText::tr("%1 does not take --%2"), {inv.command, name}));
    }
    // This runs only once no refused option was found. Example: "frequency A" without --port gives
    // "frequency needs --port".
    if (!spec->required.empty() && !parser.isSet(qs(spec->required)))
        throw badInput(filled(CliText::tr("%1 needs --%2"), {inv.command, spec->required}));

    // value() answers the last of repeated values, so without this check a second --port would
    // silently replace the first. --set is left out because it repeats by design, and flags have
    // no values to count.
    for (const QCommandLineOption* single :
         {&format, &port, &codeFile, &from, &exportFile, &since, &transmitter, &first, &count,
          &onFailure, &series})
        if (parser.values(*single).size() > 1)
            throw badInput(filled(CliText::tr("--%1 given more than once"),
                                  {single->names().front().toStdString()}));

    // By this point each value option occurs at most once. An option not given stays empty in the
    // Invocation, and each value goes back to the bytes given.
    if (parser.isSet(format))
        inv.format = toBytes(parser.value(format));
    if (parser.isSet(port))
        inv.port = toBytes(parser.value(port));
    if (parser.isSet(codeFile))
        inv.codeFile = toBytes(parser.value(codeFile));
    // All --set values in the order given, possibly none.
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
    // CommandSpec holds only one required option, so this pair is checked here.
    if (inv.command == "series" && (!inv.first || !inv.count))
        throw badInput(filled(CliText::tr("series needs --first and --count")));
    // Only journal takes --csv and --export, so by now only journal can have more than one of the
    // three set.
    if (int(inv.json) + int(inv.csv) + int(inv.exportFile.has_value()) > 1)
        throw badInput(filled(CliText::tr("give one of --json, --csv and --export")));
    // Both sources of the access code at once are refused; neither is preferred over the other.
    if (inv.codeFile && inv.codeStdin)
        throw badInput(filled(CliText::tr(
            "give the access code either by --code-file or by --code-stdin, not both")));
    // Only program, frequency and series accept --code-stdin, and each has exactly one operand by
    // now, so front() exists. A settings file "-" and the access code would otherwise both need
    // standard input.
    if (inv.codeStdin && inv.operands.front() == "-")
        throw badInput(
            filled(CliText::tr("standard input cannot carry both the settings file and the "
                               "access code; use --code-file or the terminal")));
    // The values are not checked here: the frequency letter is not compared with A to D, and the
    // numbers, the date and the failure policy are passed on as given.
    return inv;
}

std::string usageText()
{
    // Each section is translated separately through CliText::tr, so a section with no translation
    // stays in English while the others are translated. The result is UTF-8.
    std::string text;
    for (const char* section : kUsage)
        text += CliText::tr(section).toStdString();
    return text;
}

} // namespace kn330::cli
