// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Text from a file or an argument, made safe to print on a terminal: a
// settings file can hold any byte in a text slot, and ESC [ 2 J printed as
// it stands would clear the user's screen.

#include <ostream>
#include <string>
#include <string_view>

namespace kn330::cli {

// Control characters (C0, DEL, C1) and bytes that are no valid UTF-8 become
// \xHH, a backslash becomes \\; printable UTF-8 (Polish letters) stays.
std::string escapeForTerminal(std::string_view text);

// What kn330ctl says on standard error, errors, notes and the run's texts
// alike: every line of `message` as "kn330ctl: " and the line, escaped. A
// script or a log tells kn330ctl's lines from those of other programs by the
// prefix. The blanks the window puts before a line to centre it in its
// message box are dropped; blank lines are left out.
std::string messageLines(std::string_view message);

// Writes messageLines(message) to `err` at once: the one way every part of
// kn330ctl puts a message on standard error.
void writeMessage(std::ostream& err, std::string_view message);

} // namespace kn330::cli
