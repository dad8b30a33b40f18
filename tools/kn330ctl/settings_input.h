// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A settings file read into a panel, as the window's "Załaduj" puts it
// there, plus what the panel would not take as it stands.

#include "field_overrides.h"
#include "format.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kn330::cli {

struct LoadedSettings {
    PanelState panel;
    // Control name -> why the panel would not take the file's value: a
    // character its mask refuses, or a value one of its checks replaces.
    std::map<std::string, std::string> problems;
};

// Reads `file` as a settings file of `format`. The file must be exactly one
// record long: a shorter one cannot be loaded, and a longer one is most
// likely a file of another kind. Throws CliError (BadInput) naming the file.
LoadedSettings readSettings(const std::filesystem::path& file, const FormatDef& format);

// Throws CliError (BadInput) naming the file, the field, its value and the
// problem for the first problem of a field that no override replaced.
void requireAcceptable(const LoadedSettings& loaded, const std::filesystem::path& file,
                       const std::vector<FieldOverride>& overrides);

} // namespace kn330::cli
