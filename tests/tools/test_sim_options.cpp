// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The simulator's command line.

#include "options.h"

#include <gtest/gtest.h>

#include <functional>

namespace kn330::sim {
namespace {

// When parsing is refused, this fails the test with the parser's message. It then falls back to
// default options so the caller's own checks still run.
SimOptions parsed(std::vector<std::string_view> args)
{
    const ParseResult r = parseOptions(args);
    EXPECT_TRUE(r.options) << r.error;
    return r.options.value_or(SimOptions{});
}

TEST(SimOptions, DefaultsAnswerAsASupportedTransmitterWithCodeXXXX)
{
    // With no arguments: series K and code XXXX, every switch off, no link, no exit or hang-up
    // count, no corrupted byte and no format.
    const SimOptions o = parsed({});
    EXPECT_EQ(o.transmitter.series, 'K');
    EXPECT_EQ(o.transmitter.code, "XXXX");
    EXPECT_FALSE(o.fast || o.json || o.help || o.transmitter.silent);
    EXPECT_FALSE(o.link || o.exitAfter || o.transmitter.hangupAfter || o.transmitter.corruptEcho);
    EXPECT_TRUE(o.format.empty());
}

TEST(SimOptions, AcceptsEveryOption)
{
    struct Case {
        std::vector<std::string_view> args;
        std::function<bool(const SimOptions&)> holds;
    };
    // Each option is given once with a predicate on the result. --link, --version-bytes and
    // --think also appear in the joined NAME=VALUE form.
    const std::vector<Case> cases{
        {{"--link", "/x/com1"}, [](auto& o) { return o.link == "/x/com1"; }},
        {{"--link=/x/com1"}, [](auto& o) { return o.link == "/x/com1"; }},
        {{"--series", "A"}, [](auto& o) { return o.transmitter.series == 'A'; }},
        {{"--code", "1234"}, [](auto& o) { return o.transmitter.code == "1234"; }},
        {{"--format", "vis"}, [](auto& o) { return o.format == "vis"; }},
        {{"--json"}, [](auto& o) { return o.json; }},
        {{"--fast"}, [](auto& o) { return o.fast; }},
        {{"--line"}, [](auto& o) { return o.line && !o.fast; }},
        {{"--exit-after", "3"}, [](auto& o) { return o.exitAfter == 3; }},
        {{"--silent"}, [](auto& o) { return o.transmitter.silent; }},
        {{"--wrong-code"}, [](auto& o) { return o.transmitter.wrongCode; }},
        {{"--garbage-version"}, [](auto& o) { return o.transmitter.garbageVersion; }},
        {{"--version-bytes", "82 cc CC 0c 01 02 03 04"},
         [](auto& o) {
             // Hex pairs in either case, separated by spaces, in any count; here eight bytes.
             return o.transmitter.versionBytes == Bytes{0x82, 0xCC, 0xCC, 0x0C, 1, 2, 3, 4};
         }},
        {{"--version-bytes=54000000"},
         [](auto& o) {
             // Pairs may also run together with no separator.
             return o.transmitter.versionBytes == Bytes{0x54, 0, 0, 0};
         }},
        {{"--corrupt-echo", "9"}, [](auto& o) { return o.transmitter.corruptEcho == 9; }},
        {{"--split-echo"}, [](auto& o) { return o.transmitter.splitEcho; }},
        {{"--lose-echo", "4"}, [](auto& o) { return o.transmitter.loseEcho == 4; }},
        {{"--drop-echo"}, [](auto& o) { return o.transmitter.dropEcho; }},
        {{"--hangup-after", "12"}, [](auto& o) { return o.transmitter.hangupAfter == 12; }},
        {{"--think", "900"},
         [](auto& o) { return o.transmitter.think == std::chrono::milliseconds{900}; }},
        {{"--think=0"}, [](auto& o) { return o.transmitter.think.count() == 0; }},
        {{"--split-answer"}, [](auto& o) { return o.transmitter.splitAnswer; }},
        {{"--help"}, [](auto& o) { return o.help; }},
        {{"-h"}, [](auto& o) { return o.help; }},
    };
    // A failing case is reported by its first argument.
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(parsed(c.args))) << c.args.front();
}

TEST(SimOptions, RefusesBadInput)
{
    // Refused inputs fall into several groups: unknown options and bare words; missing or
    // malformed values; values out of range (exit-after 0, corrupt-echo 10 or -1 while 9 passes,
    // lose-echo 0 or 10, think above 10000 or with a unit); a value given to a plain switch; and
    // pairs that cannot hold together (drop-echo with another echo fault, garbage-version with
    // series or version-bytes, split-answer with split-echo, fast with line).
    const std::vector<std::vector<std::string_view>> cases{
        {"--bogus"},
        {"fast"},
        {"--link"},
        {"--series", "AB"},
        {"--series", ""},
        {"--code", "XXX"},
        {"--code", "XXXXX"},
        {"--format", "lars"},
        {"--exit-after", "0"},
        {"--exit-after", "2x"},
        {"--hangup-after", "-1"},
        {"--corrupt-echo", "10"},
        {"--corrupt-echo", "-1"},
        {"--lose-echo", "0"},
        {"--lose-echo", "10"},
        {"--drop-echo", "--lose-echo", "2"},
        {"--version-bytes", "8"},
        {"--version-bytes", "8 2"},
        {"--version-bytes", "zz"},
        {"--version-bytes", ""},
        {"--fast=1"},
        {"--series", "A", "--garbage-version"},
        {"--version-bytes", "01 02", "--garbage-version"},
        {"--drop-echo", "--split-echo"},
        {"--drop-echo", "--corrupt-echo", "1"},
        {"--think"},
        {"--think", "-1"},
        {"--think", "10001"},
        {"--think", "1s"},
        {"--split-answer=1"},
        {"--split-answer", "--split-echo"},
        {"--fast", "--line"},
        {"--line=1"},
    };
    for (const auto& args : cases) {
        const ParseResult r = parseOptions(args);
        // The failure message shows at most the first two arguments.
        EXPECT_FALSE(r.options) << args.front() << " " << (args.size() > 1 ? args[1] : "");
        // Every refusal must come with a message.
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(SimOptions, HelpDocumentsEveryOption)
{
    const std::string help = usage();
    for (std::string_view name :
         {"--link", "--series", "--code", "--format", "--json", "--fast", "--line", "--exit-after",
          "--silent", "--wrong-code", "--garbage-version", "--version-bytes", "--corrupt-echo",
          "--split-echo", "--lose-echo", "--drop-echo", "--hangup-after", "--think",
          "--split-answer", "--help"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    // Besides every option, the usage text names the variable that the ready line prints.
    EXPECT_NE(help.find("KN330_COM1="), std::string::npos);
}

} // namespace
} // namespace kn330::sim
