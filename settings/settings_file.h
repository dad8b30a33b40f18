// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Reading and writing the one-record settings files (*.okt, *.dec, *.nok,
// *.mul, *.vis) on disk. The bytes of a record come from the record codecs;
// this layer only puts them into a file and gets them out again, and makes
// sure that a failure never leaves a half-written or damaged file behind.

#include "errors.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace kn330 {

// A settings file that cannot be read or written. Names the file and says
// why: either a system error (its code and text) or one of our own refusals.
class SettingsFileError : public Kn330Error {
public:
    enum class Reason {
        System,   // the system refused: code() holds its error
        ReadOnly, // the file is marked read-only
        NotAFile, // a directory, a pipe, a socket
        TooShort, // fewer bytes than one record (actualSize() of expectedSize())
    };

    static SettingsFileError system(std::filesystem::path file, int errnoValue);
    static SettingsFileError readOnly(std::filesystem::path file);
    static SettingsFileError notAFile(std::filesystem::path file);
    static SettingsFileError tooShort(std::filesystem::path file, std::size_t actual,
                                      std::size_t expected);

    const std::filesystem::path& file() const noexcept { return file_; }
    Reason reason() const noexcept { return reason_; }
    // The reason in words (the system's error text for Reason::System).
    const std::string& reasonText() const noexcept { return reasonText_; }
    std::error_code code() const noexcept { return code_; }
    std::size_t actualSize() const noexcept { return actual_; }
    std::size_t expectedSize() const noexcept { return expected_; }

private:
    SettingsFileError(std::filesystem::path file, Reason reason, std::string reasonText,
                      std::error_code code, std::size_t actual, std::size_t expected);

    std::filesystem::path file_;
    Reason reason_;
    std::string reasonText_;
    std::error_code code_;
    std::size_t actual_ = 0;
    std::size_t expected_ = 0;
};

// Puts `record` at the start of `file`.
//
// A new file gets exactly the record. An existing file keeps every byte after
// the record (and so its length when it was longer); its first record-size
// bytes are replaced. A regular file is rewritten through a temporary file in
// the same folder that takes the old file's permission bits and replaces it
// only once it is complete and synced, so a failure (full disk, missing
// folder, no access) leaves the old file exactly as it was, and a new file is
// removed again when it could not be written whole. A file marked read-only
// is refused, also for a user whom the system would let write it anyway.
// A device (such as /dev/full) cannot be replaced and is written in place.
// Throws SettingsFileError.
void writeRecordFile(const std::filesystem::path& file, std::span<const std::uint8_t> record);

// Reads the first `recordSize` bytes of `file`; the bytes after them are
// ignored. Refuses (SettingsFileError) a file that cannot be opened, one
// shorter than the record, and one marked read-only: a settings file is
// opened for reading and writing alike, so a file that cannot be saved over
// cannot be loaded either.
std::vector<std::uint8_t> readRecordFile(const std::filesystem::path& file, std::size_t recordSize);

} // namespace kn330
