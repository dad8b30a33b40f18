// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "file_error.h"

#include <utility>

namespace kn330 {

namespace {

// An empty path gives the reason alone. Otherwise the message is "path: reason".
std::string messageOf(const std::filesystem::path& file, const std::string& reasonText)
{
    return file.empty() ? reasonText : file.string() + ": " + reasonText;
}

} // namespace

// The base class is built first, so messageOf reads `file` before it is moved into file_.
FileError::FileError(std::filesystem::path file, Reason reason, std::string reasonText,
                     std::error_code code, std::size_t actual, std::size_t expected)
    : Kn330Error(messageOf(file, reasonText)), file_(std::move(file)), reason_(reason),
      reasonText_(std::move(reasonText)), code_(code), actual_(actual), expected_(expected)
{
}

FileError FileError::system(std::filesystem::path file, int errnoValue)
{
    // The errno value is wrapped as a generic error code, whose message() supplies the reason
    // text.
    const std::error_code code(errnoValue, std::generic_category());
    return {std::move(file), Reason::System, code.message(), code, 0, 0};
}

FileError FileError::readOnly(std::filesystem::path file)
{
    // Reasons other than System and TooShort carry an empty error code and zero sizes.
    return {std::move(file), Reason::ReadOnly, "the file is read-only", {}, 0, 0};
}

FileError FileError::notAFile(std::filesystem::path file)
{
    return {std::move(file), Reason::NotAFile, "not a regular file", {}, 0, 0};
}

FileError FileError::tooShort(std::filesystem::path file, std::size_t actual, std::size_t expected)
{
    // Example: actual 3, expected 16 gives "shorter than one record (3 of 16 bytes)". Both numbers
    // are also kept for actualSize and expectedSize.
    return {std::move(file),
            Reason::TooShort,
            "shorter than one record (" + std::to_string(actual) + " of " +
                std::to_string(expected) + " bytes)",
            {},
            actual,
            expected};
}

FileError FileError::inexactName(std::filesystem::path file)
{
    return {std::move(file),
            Reason::InexactName,
            "the name holds characters that cannot be passed on exactly",
            {},
            0,
            0};
}

} // namespace kn330
