// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "cli_text.h"

#include "file_error.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace kn330::cli {

// Scans the UTF-8 bytes once, left to right, and never scans an inserted argument again. Only one
// digit may follow %, so "%10" is %1 followed by "0". Example: "%1: missing %2" with {"show",
// "FILE"} gives "show: missing FILE".
std::string filled(const QString& text, std::initializer_list<std::string_view> args)
{
    const std::string pattern = text.toStdString();
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto n = static_cast<std::size_t>(next - '1');
        // A % whose digit has no argument (such as %3 with two arguments) is copied as it stands,
        // and so is a % before anything but 1 to 9. With no arguments the call only turns the text
        // into UTF-8.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && n < args.size()) {
            out += *(args.begin() + n);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string systemErrorText(int errnoValue)
{
    // Their sources are what the C library says in English (strerror under
    // the C locale), so that English output stays the system's own words.
    static constexpr std::pair<int, const char*> kTexts[] = {
        {ENOENT, QT_TRANSLATE_NOOP("kn330ctl", "No such file or directory")},
        {EACCES, QT_TRANSLATE_NOOP("kn330ctl", "Permission denied")},
        {EISDIR, QT_TRANSLATE_NOOP("kn330ctl", "Is a directory")},
        {ENOTDIR, QT_TRANSLATE_NOOP("kn330ctl", "Not a directory")},
        {EROFS, QT_TRANSLATE_NOOP("kn330ctl", "Read-only file system")},
        {ENOSPC, QT_TRANSLATE_NOOP("kn330ctl", "No space left on device")},
        {ENAMETOOLONG, QT_TRANSLATE_NOOP("kn330ctl", "File name too long")},
        {EBUSY, QT_TRANSLATE_NOOP("kn330ctl", "Device or resource busy")},
        {ENXIO, QT_TRANSLATE_NOOP("kn330ctl", "No such device or address")},
        {ENODEV, QT_TRANSLATE_NOOP("kn330ctl", "No such device")},
        {EIO, QT_TRANSLATE_NOOP("kn330ctl", "Input/output error")},
        {EPERM, QT_TRANSLATE_NOOP("kn330ctl", "Operation not permitted")},
        {ENOTTY, QT_TRANSLATE_NOOP("kn330ctl", "Inappropriate ioctl for device")},
        {EEXIST, QT_TRANSLATE_NOOP("kn330ctl", "File exists")},
    };
    // The lookup goes through CliText::tr. Its context, kn330ctl, matches the QT_TRANSLATE_NOOP
    // markers above, so an entry with no translation comes back as its English source.
    for (const auto& [value, text] : kTexts)
        if (value == errnoValue)
            return filled(CliText::tr(text));
    // An errno value not listed comes back in the C library's own words, untranslated.
    return std::strerror(errnoValue);
}

std::string fileErrorText(const FileError& error)
{
    std::string why;
    switch (error.reason()) {
    case FileError::Reason::System: why = systemErrorText(error.code().value()); break;
    case FileError::Reason::ReadOnly: why = filled(CliText::tr("the file is read-only")); break;
    case FileError::Reason::NotAFile: why = filled(CliText::tr("not a regular file")); break;
    case FileError::Reason::TooShort:
        why = filled(CliText::tr("shorter than one record (%1 of %2 bytes)"),
                     {std::to_string(error.actualSize()), std::to_string(error.expectedSize())});
        break;
    case FileError::Reason::InexactName:
        why = filled(CliText::tr("the name holds characters that cannot be passed on exactly"));
        break;
    }
    // Without a file name only the reason is returned. With one, sizes 10 and 40 give "NAME:
    // shorter than one record (10 of 40 bytes)".
    return error.file().empty() ? why : error.file().string() + ": " + why;
}

} // namespace kn330::cli
