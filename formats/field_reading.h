// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// How the encoders read the controls of a panel. The formats read their
// fields in different ways on purpose (the transmitters were programmed like
// this for years, and the blocks must stay byte-identical), so each reading
// has its own name. Every failure raises ConversionError naming the control.
// The fields are those a format's codec found in its table when it was built.

#include "format.h"

#include <array>
#include <string_view>

namespace kn330::reading {

// LARS octal: all positions as shown, an unfilled position counting as the
// character it shows ("12_" fails, the shown 0 of a "0;1;0" field reads 0).
int shownInt(const PanelState& panel, FieldRef field);

// The field's text as a decimal integer: unfilled positions before and after
// the digits are ignored, one between digits makes the reading fail. This is
// also the toolkit's conversion of the text as a whole used by the Centurion
// formats, since the text never carries the unfilled positions at its end.
int textInt(const PanelState& panel, FieldRef field);

// The first character of the text read as a decimal digit; an empty text
// fails.
int firstCharInt(const PanelState& panel, FieldRef field);

// The first character of the text read through StrToVal (hex digit, anything
// else 0); an empty text fails.
int firstCharHex(const PanelState& panel, FieldRef field);

// The character code of the first character of the text; an empty text fails.
int firstCharCode(const PanelState& panel, FieldRef field);

// The selected item of a two-item radio group. No selection (-1) has no bit
// to send, so it is refused like an unreadable field.
int choice(const PanelState& panel, FieldRef field);

// Bit k-1 = the selected item of the group of input k.
int inputBits(const PanelState& panel, const std::array<FieldRef, 8>& groups);

// The check box state as the flag value to OR in.
inline int flag(const PanelState& panel, FieldRef field, int bit)
{
    return panel.checked(field) ? bit : 0;
}

} // namespace kn330::reading
