// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A file that cannot be read or written. Names the file and says why: either
// a system error (its code and text) or one of our own refusals.

#include "kn330_error.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace kn330 {

class FileError : public Kn330Error {
public:
    enum class Reason {
        System,     // the system refused: code() holds its error
        ReadOnly,   // the file is marked read-only
        NotAFile,   // a pipe, a socket, or a device where a regular file is needed
        TooShort,   // fewer bytes than one record (actualSize() of expectedSize())
        InexactName // the name cannot reach the system as the bytes it stands for
    };

    static FileError system(std::filesystem::path file, int errnoValue);
    static FileError readOnly(std::filesystem::path file);
    static FileError notAFile(std::filesystem::path file);
    // `file` may be empty: a record in memory that is too short.
    static FileError tooShort(std::filesystem::path file, std::size_t actual, std::size_t expected);
    static FileError inexactName(std::filesystem::path file);

    const std::filesystem::path& file() const noexcept { return file_; }
    Reason reason() const noexcept { return reason_; }
    // The reason in words (the system's error text for Reason::System).
    const std::string& reasonText() const noexcept { return reasonText_; }
    std::error_code code() const noexcept { return code_; }
    std::size_t actualSize() const noexcept { return actual_; }
    std::size_t expectedSize() const noexcept { return expected_; }

private:
    FileError(std::filesystem::path file, Reason reason, std::string reasonText,
              std::error_code code, std::size_t actual, std::size_t expected);

    std::filesystem::path file_;
    Reason reason_;
    std::string reasonText_;
    std::error_code code_;
    std::size_t actual_ = 0;
    std::size_t expected_ = 0;
};

} // namespace kn330
