// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The words a terminal user reads and types for check boxes and radio
// groups, where the window shows boxes and dots instead.

#include "format.h"

#include <array>
#include <optional>
#include <string_view>

namespace kn330::cli {

// The meanings of a radio group's two items ("NC"/"NO", "B"/"P"), or
// nothing for a group whose items carry no name.
std::optional<std::array<std::string_view, 2>> choiceNames(const FieldDef& field);

// The heading over the field's column on the panel ("NC / NO", "Powrót"),
// "" where the column has none.
std::string_view columnHeading(const FieldDef& field);

// How a check box state is written: "tak" / "nie".
std::string_view flagWord(bool on);

// Reads what the user typed for a check box or a radio group; nothing when
// the word means nothing for that field.
std::optional<bool> parseFlag(std::string_view word);
std::optional<int> parseChoice(const FieldDef& field, std::string_view word);

} // namespace kn330::cli
