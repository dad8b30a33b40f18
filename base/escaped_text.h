// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Text from outside (a file name, a settings file's text slot, a USB
// adapter's own description, a journal row) made safe to show: ESC [ 2 J
// printed as it stands would clear the user's screen, an OSC sequence could
// set the window title or the clipboard, and a line break could forge a line
// of our own. The one escaping every front end uses for such text.

#include <string>
#include <string_view>

namespace kn330 {

// Control characters (C0, DEL, C1) and bytes that are no valid UTF-8 become
// \xHH, a backslash becomes \\; printable UTF-8 (Polish letters) stays. The
// result is valid UTF-8 without a control character, and the bytes given
// can be read back from it.
std::string escapeForTerminal(std::string_view text);

} // namespace kn330
