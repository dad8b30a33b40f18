// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "terminal_text.h"

#include <sstream>

namespace kn330::cli {

namespace {

// Builds kn330ctl's standard-error lines: messageLine escapes a message whole after the prefix,
// while messageLines splits text at line breaks and prefixes each line; the write functions send
// the result and flush at once.
constexpr std::string_view kPrefix = "kn330ctl: ";

} // namespace

std::string messageLine(std::string_view message)
{
    std::string out(kPrefix);
    out += escapeForTerminal(message);
    out += '\n';
    return out;
}

void writeMessage(std::ostream& err, std::string_view message)
{
    err << messageLine(message) << std::flush;
}

std::string messageLines(std::string_view text)
{
    std::string out;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        // Only spaces are cut, so "   ok" becomes "ok"; an empty or all-space line has no start
        // and is skipped.
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        out += kPrefix;
        out += escapeForTerminal(std::string_view(line).substr(start));
        out += '\n';
    }
    return out;
}

void writeRunText(std::ostream& err, std::string_view text)
{
    err << messageLines(text) << std::flush;
}

} // namespace kn330::cli
