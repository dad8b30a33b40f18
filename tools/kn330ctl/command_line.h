// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The command line of kn330ctl: one command, its operands and options.
//
//   kn330ctl show FILE [--format KIND] [--json]
//   kn330ctl encode FILE [--format KIND] [--set NAME=VALUE ...] [--json]
//   kn330ctl save FILE [--from OLD] [--format KIND] [--set NAME=VALUE ...]
//   kn330ctl program FILE --port PORT [--format KIND] [--set NAME=VALUE ...]
//                         [--as-loaded] [--code-file PATH | --code-stdin] [--json]
//                         [--quick]
//   kn330ctl frequency A|B|C|D --port PORT [--code-file PATH | --code-stdin] [--json]
//                         [--quick]
//   kn330ctl series FILE --port PORT --first N --count K [--code-file PATH | --code-stdin]
//                        [--no-wait] [--on-failure stop|retry|skip] [--quick] [--json]
//                        [--format KIND] [--set NAME=VALUE ...]
//   kn330ctl ports [--json]
//   kn330ctl journal [--json | --csv | --export FILE.csv] [--since DATE]
//                    [--format KIND] [--transmitter N] [--series ID]
//
// FILE "-" is standard input (save: standard output).
//
// There is deliberately no option that takes the access code itself: an
// argument shows in the process list of every user of the machine.

#include <optional>
#include <string>
#include <vector>

namespace kn330::cli {

struct Invocation {
    std::string command;               // empty with --help alone
    std::vector<std::string> operands; // FILE, or the frequency letter
    std::optional<std::string> format; // --format
    std::vector<std::string> sets;     // --set, in the order given
    std::optional<std::string> from;   // save --from: the file whose values to start from
    bool asLoaded = false;             // program --as-loaded
    std::optional<std::string> port;   // --port
    std::optional<std::string> codeFile;
    bool codeStdin = false;
    std::optional<std::string> since;       // --since
    std::optional<std::string> transmitter; // --transmitter
    std::optional<std::string> exportFile;  // --export
    bool csv = false;
    bool json = false;
    std::optional<std::string> first;     // series --first
    std::optional<std::string> count;     // series --count
    bool noWait = false;                  // series --no-wait
    std::optional<std::string> onFailure; // series --on-failure
    std::optional<std::string> series;    // journal --series
    bool quick = false; // --quick: each wait ends once its answer is complete
    bool help = false;
    bool version = false; // --version: the version, nothing else
};

// Parses the arguments (the program name first, as main() gets them). They
// are bytes, not text: a file name that is no valid UTF-8 (a Latin-1 name
// from another system) comes out exactly as given. Throws CliError
// (BadInput) for an unknown command or option, a missing or surplus
// operand, or an option the command does not take.
Invocation parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText();

} // namespace kn330::cli
