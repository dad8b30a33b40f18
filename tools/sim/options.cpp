// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "options.h"

#include "bytes_text.h"
#include "format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>

namespace kn330::sim {

namespace {

using Setter = std::function<std::string(SimOptions&, std::string_view)>; // "" = fine

// One row per long option. An empty valueName means a switch, and set both checks and stores the
// value, returning the stderr message or "" when it is fine.
struct OptionDef {
    std::string_view name;
    std::string_view valueName; // "" = a switch without a value
    std::string_view help;
    Setter set;
};

std::optional<long> readCount(std::string_view text, long min, long max)
{
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < min || v > max)
        return std::nullopt;
    return v;
}

// Builds the setter for a fault switch from a pointer to a bool member, so each switch row only
// names its member.
Setter flag(bool TransmitterOptions::*member)
{
    return [member](SimOptions& o, std::string_view) {
        o.transmitter.*member = true;
        return std::string{};
    };
}

// Built once on first use and kept static, so the pointers findOption returns stay valid. The
// order of the rows is the order of the --help listing.
const std::vector<OptionDef>& optionTable()
{
    static const std::vector<OptionDef> table{
        {"--link", "PATH",
         "also make PATH a symbolic link to the pseudo-terminal\n(removed on exit)",
         [](SimOptions& o, std::string_view v) {
             // An empty path can arrive as "--link=" or as an empty next argument.
             if (v.empty())
                 return std::string{"--link needs a path"};
             o.link = std::string{v};
             return std::string{};
         }},
        {"--series", "X",
         "answer the version query as series X (one character; default K;\n"
         "A, Q, N and H are series the tool refuses)",
         [](SimOptions& o, std::string_view v) {
             // The size check comes first, so front() always reads an existing character.
             if (v.size() != 1)
                 return std::string{"--series takes exactly one character"};
             o.transmitter.series = v.front();
             return std::string{};
         }},
        {"--code", "CODE", "the access code to accept, four characters (default XXXX)",
         [](SimOptions& o, std::string_view v) {
             if (v.size() != kAccessCodeLength)
                 return std::string{"--code takes exactly four characters"};
             o.transmitter.code = std::string{v};
             return std::string{};
         }},
        {"--format", "SUFFIX", "decode every block as this format: okt, dec, vis, nok or mul",
         [](SimOptions& o, std::string_view v) {
             std::string known;
             // On a miss, the message lists every suffix from allFormats, so it follows the
             // formats the core knows rather than the help text.
             for (const FormatDef* f : allFormats()) {
                 if (f->suffix == v) {
                     o.format = std::string{v};
                     return std::string{};
                 }
                 known += (known.empty() ? "" : ", ") + std::string{f->suffix};
             }
             return "--format takes one of " + known;
         }},
        {"--json", "", "print the events as JSON lines instead of text",
         [](SimOptions& o, std::string_view) {
             o.json = true;
             return std::string{};
         }},
        {"--fast", "", "answer at once instead of at 150 baud (about 67 ms a byte)",
         [](SimOptions& o, std::string_view) {
             o.fast = true;
             return std::string{};
         }},
        {"--line", "",
         "time both directions as a real 150-baud line: a byte from the tool\n"
         "counts as arrived a byte time after the line was free, and every\n"
         "answer byte, the first too, goes out after a full byte time",
         [](SimOptions& o, std::string_view) {
             o.line = true;
             return std::string{};
         }},
        {"--exit-after", "N", "stop once N exchanges have ended (N >= 1)",
         [](SimOptions& o, std::string_view v) {
             // When readCount fails, exitAfter is left empty, and that empty value is itself the
             // sign of the error.
             o.exitAfter = readCount(v, 1, 1'000'000'000);
             return o.exitAfter ? std::string{}
                                : std::string{"--exit-after takes a count of 1 or more"};
         }},
        {"--faults-in", "N",
         "the fault options act in the N-th exchange only (N >= 1); the\n"
         "others are answered without fault, as by a row of transmitters\n"
         "of which one is faulty",
         [](SimOptions& o, std::string_view v) {
             // Same pattern as --exit-after: an empty faultsIn means the count was refused.
             o.faultsIn = readCount(v, 1, 1'000'000'000);
             return o.faultsIn ? std::string{}
                               : std::string{"--faults-in takes a count of 1 or more"};
         }},
        {"--silent", "", "fault: never answer anything", flag(&TransmitterOptions::silent)},
        {"--wrong-code", "", "fault: refuse every access code",
         flag(&TransmitterOptions::wrongCode)},
        {"--garbage-version", "",
         "fault: answer the version query with a lone '*'\n(one non-zero byte: the tool calls it a "
         "faulty answer)",
         flag(&TransmitterOptions::garbageVersion)},
        {"--version-bytes", "HEX",
         "fault: answer the version query with exactly these line bytes,\n"
         "e.g. \"82 CC CC 0C\" or eight bytes at once (1 to 32 bytes)",
         [](SimOptions& o, std::string_view v) {
             // parseHex skips separators, so "82 CC CC 0C" works as a single argument. Text with
             // only separators parses to nothing and is refused by the empty check.
             auto bytes = parseHex(v);
             if (!bytes || bytes->empty() || bytes->size() > 32)
                 return std::string{"--version-bytes takes 1 to 32 bytes in hexadecimal"};
             o.transmitter.versionBytes = std::move(bytes);
             return std::string{};
         }},
        {"--corrupt-echo", "N", "fault: flip every bit of echo byte N (0 to 9)",
         [](SimOptions& o, std::string_view v) {
             // The accepted range is 0 to kBlockSize - 1; the message spells it as 0 to 9.
             const auto n = readCount(v, 0, kBlockSize - 1);
             if (!n)
                 return std::string{"--corrupt-echo takes a byte number from 0 to 9"};
             o.transmitter.corruptEcho = static_cast<int>(*n);
             return std::string{};
         }},
        {"--lose-echo", "N",
         "fault: the echo loses its first N bytes on the line (1 to 9),\n"
         "so the bytes after them arrive at other positions",
         [](SimOptions& o, std::string_view v) {
             // The range starts at 1, since losing no bytes would not be a fault.
             const auto n = readCount(v, 1, kBlockSize - 1);
             if (!n)
                 return std::string{"--lose-echo takes a count from 1 to 9"};
             o.transmitter.loseEcho = static_cast<int>(*n);
             return std::string{};
         }},
        {"--split-echo", "", "fault: pause 400 ms after the fifth echoed byte",
         flag(&TransmitterOptions::splitEcho)},
        {"--think", "MS",
         "take MS milliseconds before every answer, as a slow EEPROM\n"
         "would (0 to 10000; the tool's fixed waits leave room for about 900)",
         [](SimOptions& o, std::string_view v) {
             // The upper bound comes from kMaxThink, and the message states it as 10000.
             const auto ms = readCount(v, 0, kMaxThink.count());
             if (!ms)
                 return std::string{"--think takes milliseconds from 0 to 10000"};
             o.transmitter.think = std::chrono::milliseconds{*ms};
             return std::string{};
         }},
        {"--split-answer", "",
         "answer in two parts 300 ms apart (the tool sees two receptions):\n"
         "the version answer after its first byte, the echo after its eighth,\n"
         "where the tool still reads the whole answer",
         flag(&TransmitterOptions::splitAnswer)},
        {"--drop-echo", "", "fault: take blocks but echo nothing",
         flag(&TransmitterOptions::dropEcho)},
        {"--hangup-after", "N",
         "fault: close the pseudo-terminal when the N-th byte arrives,\nwithout acting on it, and "
         "exit",
         [](SimOptions& o, std::string_view v) {
             // The setter follows the same pattern: an empty hangupAfter marks the error.
             o.transmitter.hangupAfter = readCount(v, 1, 1'000'000'000);
             return o.transmitter.hangupAfter
                 ? std::string{}
                 : std::string{"--hangup-after takes a count of 1 or more"};
         }},
        {"--help", "", "show this help and exit",
         [](SimOptions& o, std::string_view) {
             o.help = true;
             return std::string{};
         }},
        {"--version", "", "show the version and exit",
         [](SimOptions& o, std::string_view) {
             o.version = true;
             return std::string{};
         }},
    };
    return table;
}

// The one-letter forms, as other tools spell them: -h for help, -V for the
// version (-v stays unused, so it is never read as "verbose").
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kShortOptions{{
    {"-h", "--help"},
    {"-V", "--version"},
}};

// Returns a pointer into kShortOptions, or nullptr for anything that is not a short form, so long
// names pass through unchanged.
const std::string_view* longFor(std::string_view shortName)
{
    for (const auto& [letter, full] : kShortOptions)
        if (letter == shortName)
            return &full;
    return nullptr;
}

// Gives an empty view when an option has no short form. usage then indents that option by six
// blanks so it lines up with the "  -h, " forms.
std::string_view shortFor(std::string_view longName)
{
    for (const auto& [letter, full] : kShortOptions)
        if (full == longName)
            return letter;
    return {};
}

// Searches linearly in table order and returns null for an unknown name.
const OptionDef* findOption(std::string_view name)
{
    for (const OptionDef& d : optionTable())
        if (d.name == name)
            return &d;
    return nullptr;
}

// Combinations that would make the answer ambiguous.
std::string conflicts(const std::vector<std::string_view>& given)
{
    // Counts every occurrence in `given`, so the same option given twice counts twice. "--fast
    // --fast" trips the --fast/--line test just as "--fast --line" does.
    auto count = [&](std::initializer_list<std::string_view> names) {
        int n = 0;
        for (std::string_view g : given)
            for (std::string_view name : names)
                n += g == name;
        return n;
    };
    if (count({"--series", "--garbage-version", "--version-bytes"}) > 1)
        return "--series, --garbage-version and --version-bytes exclude each other";
    // Any --drop-echo together with any one of the three echo faults is refused.
    if (count({"--drop-echo"}) && count({"--corrupt-echo", "--split-echo", "--lose-echo"}))
        return "--drop-echo excludes --corrupt-echo, --split-echo and --lose-echo";
    if (count({"--split-echo", "--split-answer"}) > 1)
        return "--split-echo and --split-answer exclude each other";
    if (count({"--fast", "--line"}) > 1)
        return "--fast and --line exclude each other";
    return {};
}

} // namespace

// Takes "--name=value" or "--name value". Setters run in argument order, so a repeated option's
// later value overwrites the earlier one before conflicts is checked.
ParseResult parseOptions(const std::vector<std::string_view>& args)
{
    SimOptions options;
    std::vector<std::string_view> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> value;
        // Only arguments starting with "--" are split, and only at the first '=': "--link=a=b"
        // gives the value "a=b". "-h=x" is not split and ends up unknown.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Short forms are mapped to their long names before the lookup, so every check below sees
        // the long name.
        if (const std::string_view* full = longFor(arg))
            arg = *full;
        const OptionDef* def = findOption(arg);
        if (!def)
            return {std::nullopt, "unknown option " + std::string{args[i]} + " (see --help)"};
        if (def->valueName.empty() && value)
            return {std::nullopt, std::string{arg} + " takes no value"};
        if (!def->valueName.empty() && !value) {
            if (i + 1 >= args.size())
                return {std::nullopt, std::string{arg} + " needs " + std::string{def->valueName}};
            // The next argument is taken as the value even if it starts with "--": "--link --json"
            // sets the link to "--json".
            value = args[++i];
        }
        // Switches get an empty value, which their setters ignore.
        if (std::string error = def->set(options, value.value_or(std::string_view{}));
            !error.empty())
            return {std::nullopt, std::move(error)};
        // The long name is recorded, so conflicts sees short and long spellings alike.
        given.push_back(def->name);
    }
    // Conflicts are checked only after every argument has been set, so a bad argument's own
    // message comes before any conflict.
    if (std::string error = conflicts(given); !error.empty())
        return {std::nullopt, std::move(error)};
    return {std::move(options), {}};
}

std::string usage()
{
    std::string text =
        "Usage: kn330-sim [OPTION]...\n"
        "A simulated KN330 transmitter in programming mode on a pseudo-terminal.\n"
        "Prints KN330_COM1=<device> to use as the tool's COM1, then one line per event:\n"
        "what arrived (hex, as on the line), what it answered, and for a block its\n"
        "decoding. It answers the command byte E0 with a version answer, takes the\n"
        "four-byte access code (bit-reversed characters) and answers 60 (6 reversed)\n"
        "when it matches, then echoes the next ten bytes. Stops on SIGINT or SIGTERM.\n"
        "\nOptions:\n";
    // Each option's text is wrapped anew to fit an 80-column terminal
    // beside the widest option; the line breaks written in the table only
    // separate words.
    constexpr std::size_t kColumn = 28;
    // A limit of 79 keeps each line within an 80-column terminal without touching the last column.
    constexpr std::size_t kWidth = 79;
    for (const OptionDef& d : optionTable()) {
        const std::string_view letter = shortFor(d.name);
        std::string line =
            (letter.empty() ? "      " : "  " + std::string{letter} + ", ") + std::string{d.name};
        if (!d.valueName.empty())
            line += " " + std::string{d.valueName};
        // Pads the name to the help column, or to two blanks past it when the name is longer. "
        // --version-bytes HEX" is 25 characters and is padded to 28.
        line.resize(std::max(line.size() + 2, kColumn), ' ');
        std::string_view words = d.help;
        bool first = true;
        while (!words.empty()) {
            // Splits on blanks and on the table's line feeds alike, which is why those line feeds
            // only separate words.
            const std::size_t end = words.find_first_of(" \n");
            const std::string_view word = words.substr(0, end);
            // For the last word find_first_of gives npos, so the whole remainder is consumed and
            // the loop ends.
            words.remove_prefix(end == std::string_view::npos ? words.size() : end + 1);
            // Doubled separators produce empty words, which are skipped.
            if (word.empty())
                continue;
            // The first word on a line is always placed, even when it overflows, so a word too
            // long for the column cannot loop forever. Continuation lines restart with kColumn
            // blanks.
            if (!first && line.size() + 1 + word.size() > kWidth) {
                text += line + "\n";
                line.assign(kColumn, ' ');
                first = true;
            }
            if (!first)
                line += ' ';
            line += word;
            first = false;
        }
        // Writes out the last, partly filled line of the option.
        text += line + "\n";
    }
    text += "\nOutput, one line per event: the first line is KN330_COM1=<device>, then\n"
            "command, code, block, garbage, cut-short and hangup events with the bytes\n"
            "received (rx) and answered (tx) in hexadecimal as on the line, the version\n"
            "and code as characters, and for a block the frequency (A to D) or, with\n"
            "--format, every field as NAME=VALUE; the last line is the stop. With --json\n"
            "every line is a JSON object with an \"event\" member (\"ready\" first, holding\n"
            "\"KN330_COM1\"; a block's fields as {name, label, unit, value}).\n"
            "\nAn exchange starts with the command byte and ends with the echo (or a\n"
            "dropped echo), a refused code, a code or block cut short (nothing more for\n"
            "2 s), no block 10 s after the acknowledgement, or a new command byte\n"
            "before any code arrived. Garbage between exchanges is logged and ignored.\n"
            "Exit status: 0 after a clean stop, 1 when the pseudo-terminal cannot be\n"
            "set up, 2 on a bad option.\n";
    return text;
}

} // namespace kn330::sim
