// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "format_choice.h"

#include "cli_error.h"

#include <algorithm>
#include <cctype>

namespace kn330::cli {

namespace {

const FormatDef* bySuffix(std::string suffix)
{
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const FormatDef* f : allFormats())
        if (f->suffix == suffix)
            return f;
    return nullptr;
}

std::string kindList()
{
    std::string list;
    for (const FormatDef* f : allFormats())
        list += (list.empty() ? "" : ", ") + std::string(f->suffix);
    return list;
}

} // namespace

const FormatDef& chooseFormat(const std::filesystem::path& file,
                              const std::optional<std::string>& format)
{
    if (format) {
        if (const FormatDef* f = bySuffix(*format))
            return *f;
        throw badInput("--format " + *format + ": unknown kind (" + kindList() + ")");
    }
    std::string ext = file.extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    if (const FormatDef* f = bySuffix(ext))
        return *f;
    throw badInput(file.string() + ": cannot tell the kind from the extension; give --format (" +
                   kindList() + ")");
}

} // namespace kn330::cli
