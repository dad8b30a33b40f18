// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// --set NAME=VALUE: a field given a value as the installer would type it.
//
// A masked edit takes the value character by character as its mask lets
// typed characters in (letters forced to upper case where the mask says so);
// a character the mask refuses, or a value that leaves a position unfilled,
// is an error. Then the field's check runs as it does when the installer
// types and leaves the field. Where the panel would show its message and put
// another value in, this tool stops instead: it never programs or saves a
// value other than the one asked for.

#include "format.h"

#include <optional>
#include <string>
#include <string_view>

namespace kn330::cli {

struct FieldOverride {
    std::string name;
    std::string value;
};

// Splits "NAME=VALUE" at the first '='. Throws CliError (BadInput).
FieldOverride parseOverride(std::string_view argument);

// Sets the field and runs its check. Throws CliError (BadInput) naming the
// field, the value and what refused it (the panel's own message for a check).
void applyOverride(PanelState& panel, const FieldOverride& override);

// The message of the panel's check on `field` for its text `text`, when the
// check would refuse the text and put another one in.
std::optional<std::string_view> checkRefusal(const FieldDef& field, std::string_view text);

} // namespace kn330::cli
