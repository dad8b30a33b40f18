// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Files that hold one fixed-size record at their start (the settings files,
// config.dat): reading the record, and putting a record at a file's start so
// that a failure never leaves a damaged or half-written file behind.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace kn330 {

// How a record file is opened for reading.
enum class RecordAccess {
    Read,
    // As if opened for reading and writing: a file marked read-only is
    // refused, also for a user whom the system would let write it anyway.
    ReadWrite,
};

// Reads the first `recordSize` bytes of the regular file `file`; the bytes
// after them are ignored. Throws FileError: System (cannot be opened, a
// folder: EISDIR), NotAFile (a pipe, a device), ReadOnly (with ReadWrite),
// TooShort.
std::vector<std::uint8_t> readRecord(const std::filesystem::path& file, std::size_t recordSize,
                                     RecordAccess access);

// How writeRecord put the record there.
enum class SaveRoute {
    Created,  // a new file, through a temporary file renamed into place
    Replaced, // through a temporary file that replaced the old one whole
    InPlace,  // the old file written at its start (see below)
    Device,   // a device, or (writeWholeFile) a pipe: written to as a stream
};

// Puts `record` at the start of `file`. A new file gets exactly the record;
// an existing file keeps every byte after the record, its permission bits
// and its owner.
//
// A new file, and an existing regular file, are written to a temporary file
// in the same folder that replaces the target only once complete and synced:
// a failure (full disk, no access) leaves the old file as it was, and a
// killed save leaves no file under the target's name. Where a replacement
// would change what it should not, the old file is written in place instead:
// when the folder does not let us create the temporary file, when the file
// has more than one hard link (the other names would keep the old content),
// and when its owner or group cannot be given to the new file.
//
// A file marked read-only is refused, also for root. Through a symbolic link
// the file it points at is written. Throws FileError.
SaveRoute writeRecord(const std::filesystem::path& file, std::span<const std::uint8_t> record);

// Puts `content` in `file` as its whole content (an export), by the rules of
// writeRecord: a new file and an existing regular file through a temporary
// file that replaces it once complete; in place, and then cut to `content`'s
// length, where a replacement would change what it should not (a hard-linked
// file, a folder we may not write, an owner we cannot give). A device and a
// pipe are written to as a stream: nothing replaces them, and a pipe without
// a reader is refused at once (ENXIO) instead of waiting for one. Throws
// FileError.
SaveRoute writeWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> content);

} // namespace kn330
