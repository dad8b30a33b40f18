// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A settings file read into a panel as the window's "Załaduj" leaves it, and
// every loaded value the panel changes, or would change once the installer
// leaves the field.

#include "field_overrides.h"
#include "format.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kn330::cli {

// "-" stands for standard input (standard output for save).
bool isStandardStream(const std::filesystem::path& file);

// What messages call the file: its name, or "standard input" for "-".
std::string inputName(const std::filesystem::path& file);

// What the panel does with a loaded text that it would not take as typed.
enum class CorrectedBy {
    Mask,      // the field fits the text to its mask, silently
    LoadCheck, // the check on a change of the field runs on load: its message, then its value
    ExitCheck, // the check on leaving the field does not run on load: the text stands as loaded
};

struct Correction {
    const FieldDef* field = nullptr;
    CorrectedBy by = CorrectedBy::Mask;
    std::string fileText;     // as the file holds it
    std::string sentText;     // the field's text after the load: what "Programuj" sends
    std::string checkText;    // ExitCheck: what the check puts back on leaving the field
    std::string_view message; // the check's message ("" for Mask)
};

struct LoadedSettings {
    PanelState panel;                    // as "Załaduj" leaves the panel
    std::vector<Correction> corrections; // in the order the load sets the fields
    std::size_t bytesAfterRecord = 0;    // the window ignores them
};

// Reads `file` ("-": standard input) as a settings file of `format` the way
// the window's "Załaduj" reads it: a file marked read-only is read; of a
// file longer than one record the first record is used; a shorter one is
// refused. Throws CliError (BadInput) naming the file.
LoadedSettings readSettings(const std::filesystem::path& file, const FormatDef& format);

// The correction in words: `"80" stands as loaded; ...`.
std::string describe(const Correction& correction);

// The corrections of the fields no override sets.
std::vector<Correction> remainingCorrections(const LoadedSettings& loaded,
                                             const std::vector<FieldOverride>& overrides);

} // namespace kn330::cli
