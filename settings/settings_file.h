// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Reading and writing the one-record settings files (*.okt, *.dec, *.nok,
// *.mul, *.vis) on disk. The bytes of a record come from the record codecs;
// the base file layer puts them into a file and gets them out again, and
// makes sure that a failure never leaves a half-written or damaged file
// behind (record_file.h).

#include "file_error.h"
#include "record_file.h"

namespace kn330 {

// Puts `record` at the start of `file` (writeRecord). Throws FileError.
inline SaveRoute writeRecordFile(const std::filesystem::path& file,
                                 std::span<const std::uint8_t> record)
{
    return writeRecord(file, record);
}

// Reads the first `recordSize` bytes of `file`; the bytes after them are
// ignored. Loading writes nothing, so the file is opened for reading only: a
// file marked read-only, on a read-only share or a write-protected stick,
// loads like any other. Throws FileError.
inline std::vector<std::uint8_t> readRecordFile(const std::filesystem::path& file,
                                                std::size_t recordSize)
{
    return readRecord(file, recordSize, RecordAccess::Read);
}

} // namespace kn330
