// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "settings_input.h"

#include "cli_error.h"
#include "edit_mask.h"
#include "record_codec.h"
#include "settings_file.h"

#include <algorithm>
#include <cerrno>

namespace kn330::cli {

namespace fs = std::filesystem;

namespace {

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The window fits a loaded text to the field's mask without a word; here a
// character the mask drops is reported instead.
std::map<std::string, std::string> maskProblems(const FormatDef& format,
                                                const std::vector<LoadedValue>& values)
{
    std::map<std::string, std::string> problems;
    for (const LoadedValue& v : values) {
        const FieldDef& field = format.fields[static_cast<std::size_t>(v.field)];
        const auto* text = std::get_if<std::string>(&v.value);
        if (!text || field.kind != FieldKind::MaskEdit)
            continue;
        const EditMask mask(field.mask);
        if (mask.textOf(mask.fit(*text)) != *text)
            problems[std::string(field.name)] =
                inQuotes(*text) + " does not fit the field's mask " + inQuotes(field.mask);
    }
    return problems;
}

} // namespace

LoadedSettings readSettings(const fs::path& file, const FormatDef& format)
{
    const auto recordSize = static_cast<std::uintmax_t>(format.recordSize);
    // The kind first: a pipe or a device has no size to compare.
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec)
        throw badInput(file.string() + ": " + ec.message());
    if (fs::is_directory(status))
        throw badInput(FileError::system(file, EISDIR).what());
    if (!fs::is_regular_file(status))
        throw badInput(FileError::notAFile(file).what());
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec)
        throw badInput(file.string() + ": " + ec.message());
    if (size != recordSize)
        throw badInput(file.string() + ": " + std::to_string(size) + " bytes, but a " +
                       std::string(format.caption) + " settings file (*." +
                       std::string(format.suffix) + ") has " + std::to_string(recordSize));

    std::vector<std::uint8_t> bytes;
    try {
        bytes = readRecordFile(file, static_cast<std::size_t>(recordSize));
    } catch (const FileError& e) {
        throw badInput(e.what());
    }
    const std::vector<LoadedValue> values = loadRecord(format, bytes);

    LoadedSettings loaded{PanelState(format), maskProblems(format, values)};
    applyLoaded(loaded.panel, values);
    for (const FieldDef& field : format.fields) {
        if (field.kind != FieldKind::MaskEdit || loaded.problems.count(std::string(field.name)))
            continue;
        const std::string text = loaded.panel.text(field.name);
        if (const auto message = checkRefusal(field, text))
            loaded.problems[std::string(field.name)] =
                inQuotes(text) + " is refused by the field's check: " + inQuotes(*message);
    }
    return loaded;
}

void requireAcceptable(const LoadedSettings& loaded, const fs::path& file,
                       const std::vector<FieldOverride>& overrides)
{
    for (const FieldDef& field : loaded.panel.format().fields) {
        const std::string name(field.name);
        const auto problem = loaded.problems.find(name);
        if (problem == loaded.problems.end())
            continue;
        const bool replaced = std::any_of(overrides.begin(), overrides.end(),
                                          [&](const FieldOverride& o) { return o.name == name; });
        if (!replaced)
            throw badInput(file.string() + ": field " + name + ": " + problem->second);
    }
}

} // namespace kn330::cli
