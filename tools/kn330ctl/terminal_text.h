// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Text from a file or an argument, made safe to print on a terminal: a
// settings file can hold any byte in a text slot, and ESC [ 2 J printed as
// it stands would clear the user's screen.

#include <string>
#include <string_view>

namespace kn330::cli {

// Control characters (C0, DEL, C1) and bytes that are no valid UTF-8 become
// \xHH, a backslash becomes \\; printable UTF-8 (Polish letters) stays.
std::string escapeForTerminal(std::string_view text);

} // namespace kn330::cli
