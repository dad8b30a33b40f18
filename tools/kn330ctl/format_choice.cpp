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

const FormatDef* byExtension(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    return bySuffix(ext);
}

CliError noKind(const std::filesystem::path& file)
{
    if (file == "-")
        return badInput("-: standard input and output have no extension to tell the kind; give "
                        "--format (" +
                        kindList() + ")");
    return badInput(file.string() + ": cannot tell the kind from the extension; give --format (" +
                    kindList() + ")");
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
    if (const FormatDef* f = byExtension(file))
        return *f;
    throw noKind(file);
}

const FormatDef& chooseFormat(const std::filesystem::path& file, const std::filesystem::path& from,
                              const std::optional<std::string>& format)
{
    if (format)
        return chooseFormat(file, format);
    const FormatDef* target = byExtension(file);
    const FormatDef* source = byExtension(from);
    if (target && source && target != source)
        throw badInput(file.string() + " is a *." + std::string(target->suffix) + " file and " +
                       from.string() + " a *." + std::string(source->suffix) +
                       " file; give --format to read and write both as one kind");
    if (target)
        return *target;
    if (source)
        return *source;
    throw noKind(file);
}

} // namespace kn330::cli
