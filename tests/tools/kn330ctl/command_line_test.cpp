// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The command line: what each command takes, and what it refuses before any
// file or port is touched.

#include "cli_error.h"
#include "command_line.h"
#include "journal_command.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTimeZone>

namespace kn330::cli {
namespace {

Invocation parse(const QStringList& args)
{
    // The argument vector starts with the program name, as parseCommandLine expects, and each
    // QString goes in as its UTF-8 bytes, so these cases take the same byte path a real command
    // line does.
    std::vector<std::string> bytes{"kn330ctl"};
    for (const QString& a : args)
        bytes.push_back(a.toStdString());
    return parseCommandLine(bytes);
}

// --since takes a date (from its midnight) or a date with a time, local
// unless an offset is given; the time is never dropped.
TEST(JournalOptions, SinceTakesADateOrADateWithItsTime)
{
    // In the cases, a date alone means local midnight of that day, and "+02:00" moves the instant
    // back two hours: 14:05+02:00 is 12:05 UTC.
    const QDate day(2026, 3, 1);
    const struct {
        const char* given;
        QDateTime from;
    } cases[] = {
        {"2026-03-01", day.startOfDay()},
        {"2026-03-01T14:05", QDateTime(day, QTime(14, 5))},
        {"2026-03-01T14:05:09", QDateTime(day, QTime(14, 5, 9))},
        {"2026-03-01T14:05Z", QDateTime(day, QTime(14, 5), QTimeZone::utc())},
        {"2026-03-01T14:05+02:00", QDateTime(day, QTime(12, 5), QTimeZone::utc())},
    };
    for (const auto& c : cases) {
        const journal::Filter filter = journalFilter(parse({"journal", "--since", c.given}));
        ASSERT_TRUE(filter.since) << c.given;
        // Both sides are compared in UTC, so a local time and one with an offset are matched as
        // instants, not as wall-clock text.
        EXPECT_EQ(*filter.since, c.from.toUTC()) << c.given;
    }
    // Each one must throw CliError: a word instead of a date, hour 25, a day February does not
    // have, and a time with no date.
    for (const char* bad : {"yesterday", "2026-03-01T25:00", "2026-02-30", "14:05"})
        EXPECT_THROW(journalFilter(parse({"journal", "--since", bad})), CliError) << bad;
}

// File names from another system (Latin-1 é is the byte E9) are no UTF-8:
// they come out of the parser as the bytes that went in, in operands and in
// option values alike.
TEST(CommandLine, ArgumentsThatAreNoUtf8PassAsTheirBytes)
{
    // E9 is Latin-1 é, and FF followed by a bare 80 cannot be read as UTF-8 either.
    const std::string name = "caf\xe9.okt", code = "kod\xff\x80";
    // The vector is built here, not through parse(), so the bytes never pass through QString; the
    // "--code-file=value" form is covered as well.
    const Invocation p =
        parseCommandLine({"kn330ctl", "program", name, "--port", "COM1", "--code-file=" + code});
    EXPECT_EQ(p.operands, std::vector<std::string>{name});
    EXPECT_EQ(p.codeFile, code);
    // An unknown option whose name is no UTF-8 must be refused, and the message must quote its raw
    // byte.
    try {
        parseCommandLine({"kn330ctl", "show", "--caf\xe9"});
        ADD_FAILURE() << "took an unknown option";
    } catch (const CliError& e) {
        EXPECT_NE(std::string(e.what()).find("caf\xe9"), std::string::npos) << e.what();
    }
}

TEST(CommandLine, CollectsOperandAndOptionsOfEachCommand)
{
    // A repeated --set keeps every value in the order given, whether it is written as a separate
    // word or with "=".
    const Invocation p = parse({"program", "a.okt", "--port", "COM2", "--set", "Nr_nad_okt=017",
                                "--set=Kod1=A", "--code-stdin", "--format", "dec"});
    EXPECT_EQ(p.command, "program");
    EXPECT_EQ(p.operands, std::vector<std::string>{"a.okt"});
    EXPECT_EQ(p.port, "COM2");
    EXPECT_EQ(p.format, "dec");
    EXPECT_EQ(p.sets, (std::vector<std::string>{"Nr_nad_okt=017", "Kod1=A"}));
    EXPECT_TRUE(p.codeStdin);
    // An option that was not given stays unset.
    EXPECT_FALSE(p.codeFile);
    EXPECT_FALSE(p.quick);
    EXPECT_TRUE(parse({"program", "a.okt", "--port", "COM1", "--quick"}).quick);
    EXPECT_TRUE(parse({"frequency", "A", "--port", "COM1", "--quick"}).quick);

    // Options and the operand may come in any order; "B" after --port is still the operand.
    const Invocation f = parse({"frequency", "--port", "COM1", "B", "--code-file", "code.txt"});
    EXPECT_EQ(f.operands, std::vector<std::string>{"B"});
    EXPECT_EQ(f.codeFile, "code.txt");

    // A lone "-" is taken as an operand, not as an option.
    const Invocation s = parse({"save", "-", "--from", "old.okt", "--format", "okt"});
    EXPECT_EQ(s.operands, std::vector<std::string>{"-"});
    EXPECT_EQ(s.from, "old.okt");
    // --as-loaded is accepted by program, here with "-" as the settings operand.
    EXPECT_TRUE(parse({"program", "-", "--port", "COM1", "--as-loaded"}).asLoaded);
    EXPECT_FALSE(p.asLoaded);

    EXPECT_TRUE(parse({"ports", "--json"}).json);
    for (const char* command : {"show", "encode"})
        EXPECT_TRUE(parse({command, "a.okt", "--json"}).json) << command;
    EXPECT_TRUE(parse({"program", "a.okt", "--port", "COM1", "--json"}).json);
    EXPECT_TRUE(parse({"frequency", "A", "--port", "COM1", "--json"}).json);
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"show", "--help"}).help);
}

// error is a piece of the expected message, matched as a substring, not the whole text.
struct Refusal {
    QStringList args;
    const char* error;
};

TEST(CommandLine, RefusesWhatACommandDoesNotTake)
{
    // Each row is an argument list and the piece of message its refusal must contain; "not both"
    // refuses two code sources at once, and "cannot carry both" refuses a settings operand of "-"
    // together with --code-stdin.
    const Refusal cases[] = {
        {{}, "no command given"},
        {{"flash", "a.okt"}, "unknown command 'flash'"},
        {{"show"}, "show: missing FILE"},
        {{"show", "a.okt", "b.okt"}, "unexpected argument 'b.okt'"},
        {{"ports", "x"}, "unexpected argument 'x'"},
        {{"show", "a.okt", "--set", "Kod1=A"}, "show does not take --set"},
        {{"encode", "a.okt", "--port", "COM1"}, "encode does not take --port"},
        {{"save", "a.okt", "--code-stdin"}, "save does not take --code-stdin"},
        {{"encode", "a.okt", "--quick"}, "encode does not take --quick"},
        {{"program", "a.okt"}, "program needs --port"},
        {{"frequency", "A"}, "frequency needs --port"},
        {{"program", "a.okt", "--port", "COM1", "--port", "COM2"}, "--port given more than once"},
        {{"program", "a.okt", "--port", "COM1", "--code-stdin", "--code-file", "c"}, "not both"},
        {{"program", "-", "--port", "COM1", "--code-stdin"}, "cannot carry both"},
        {{"save", "a.okt", "--json"}, "save does not take --json"},
        {{"save", "a.okt", "--from", "b.okt", "--from", "c.okt"}, "--from given more than once"},
        {{"encode", "a.okt", "--as-loaded"}, "encode does not take --as-loaded"},
        {{"show", "a.okt", "--verbose"}, "verbose"},
        // The access code has no option of its own: an argument would show
        // in the process list.
        {{"program", "a.okt", "--port", "COM1", "--code", "XXXX"}, "code"},
    };
    // Any accepted case is a failure, and every refusal must be a CliError with
    // ExitCode::BadInput; an exception of another type is not caught here and fails the test on
    // its own.
    for (const Refusal& c : cases) {
        try {
            parse(c.args);
            ADD_FAILURE() << "accepted: " << c.args.join(' ').toStdString();
        } catch (const CliError& e) {
            EXPECT_EQ(e.code(), ExitCode::BadInput);
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << c.args.join(' ').toStdString() << " -> " << e.what();
        }
    }
}

} // namespace
} // namespace kn330::cli
