// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What kn330ctl says on standard error, errors, notes and the run's texts
// alike: lines that start with "kn330ctl: ", by which a script or a log tells
// them from those of other programs, with everything from outside escaped
// (escapeForTerminal).

#include "escaped_text.h"

#include <ostream>
#include <string>
#include <string_view>

namespace kn330::cli {

// A message of kn330ctl's own (an error, a note) as one line: "kn330ctl: "
// and the message escaped whole. A line break in a file name it quotes
// becomes \x0a, so no name can forge a line of its own.
std::string messageLine(std::string_view message);

// Writes messageLine(message) to `err` at once: the one way every part of
// kn330ctl puts an error or a note on standard error.
void writeMessage(std::ostream& err, std::string_view message);

// The run's texts (the window's status bar and message boxes, which have
// lines of their own): every line as "kn330ctl: " and the line, escaped.
// The blanks the window puts before a line to centre it in its message box
// are dropped; blank lines are left out.
std::string messageLines(std::string_view text);

// Writes messageLines(text) to `err` at once.
void writeRunText(std::ostream& err, std::string_view text);

} // namespace kn330::cli
