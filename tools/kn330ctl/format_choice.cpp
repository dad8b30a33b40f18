// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "format_choice.h"

#include "cli_error.h"
#include "cli_text.h"

#include <algorithm>
#include <cctype>

namespace kn330::cli {

namespace {

// Takes the suffix by value so it can be lowered in place, which lets "--format" and extensions
// match in any case; the first format in allFormats() order whose suffix matches wins.
const FormatDef* bySuffix(std::string suffix)
{
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const FormatDef* f : allFormats())
        if (f->suffix == suffix)
            return f;
    return nullptr;
}

// Comma-separated suffixes in allFormats() order, quoted in each error so the user sees which
// kinds are accepted.
std::string kindList()
{
    std::string list;
    for (const FormatDef* f : allFormats())
        list += (list.empty() ? "" : ", ") + std::string(f->suffix);
    return list;
}

// extension() keeps the leading dot, which is dropped before lookup; a name with no extension
// reaches bySuffix empty.
const FormatDef* byExtension(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    return bySuffix(ext);
}

CliError noKind(const std::filesystem::path& file)
{
    // "-" gets its own message because it stands for standard input or output, which cannot carry
    // an extension.
    if (file == "-")
        return badInput(filled(CliText::tr("-: standard input and output have no extension to "
                                           "tell the kind; give --format (%1)"),
                               {kindList()}));
    return badInput(
        filled(CliText::tr("%1: cannot tell the kind from the extension; give --format (%2)"),
               {file.string(), kindList()}));
}

} // namespace

const FormatDef& chooseFormat(const std::filesystem::path& file,
                              const std::optional<std::string>& format)
{
    if (format) {
        if (const FormatDef* f = bySuffix(*format))
            return *f;
        throw badInput(
            filled(CliText::tr("--format %1: unknown kind (%2)"), {*format, kindList()}));
    }
    if (const FormatDef* f = byExtension(file))
        return *f;
    throw noKind(file);
}

// An explicit --format overrides both names; otherwise, if one extension is unrecognised, the
// other decides the kind.
const FormatDef& chooseFormat(const std::filesystem::path& file, const std::filesystem::path& from,
                              const std::optional<std::string>& format)
{
    if (format)
        return chooseFormat(file, format);
    const FormatDef* target = byExtension(file);
    const FormatDef* source = byExtension(from);
    // Only two recognised but different kinds are an error.
    if (target && source && target != source)
        throw badInput(filled(CliText::tr("%1 is a *.%2 file and %3 a *.%4 file; give --format to "
                                          "read and write both as one kind"),
                              {file.string(), target->suffix, from.string(), source->suffix}));
    if (target)
        return *target;
    if (source)
        return *source;
    // Reached only when neither extension names a kind; the message quotes the target file only.
    throw noKind(file);
}

} // namespace kn330::cli
