// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// How the installer knows a field: by the label beside it on the panel, not
// by its control name. The window and kn330ctl name a field that cannot be
// read with this, so both say the same.

#include "format.h"

#include <string>
#include <string_view>

namespace kn330 {

// The field's label in double quotes, without its closing colon
// ("\"Nr nadajnika\""); the name itself for a field without a label or a
// name the format does not hold.
std::string fieldForMessage(const FormatDef& format, std::string_view name);

} // namespace kn330
