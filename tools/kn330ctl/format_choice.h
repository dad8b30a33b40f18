// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Which of the five formats a settings file holds. Nothing inside a file
// tells the kinds apart, so it is the extension, or --format when the user
// says otherwise.

#include "format.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kn330::cli {

// --format when given, else the file's extension (any case). Throws CliError
// (BadInput) for an unknown kind or an extension that names none ("-" has
// none).
const FormatDef& chooseFormat(const std::filesystem::path& file,
                              const std::optional<std::string>& format);

// save FILE --from OLD: --format when given, else the kind both extensions
// name, or the one that names a kind. Throws CliError (BadInput) when the
// two name different kinds, or neither names one.
const FormatDef& chooseFormat(const std::filesystem::path& file, const std::filesystem::path& from,
                              const std::optional<std::string>& format);

} // namespace kn330::cli
