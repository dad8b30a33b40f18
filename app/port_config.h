// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// config.dat: the serial port the installer chose, one byte per port COM1 to
// COM4 (1 = that port's radio button was selected). Pure functions, no Qt, so
// every rule can be tested without a window.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace kn330 {

inline constexpr int kPortCount = 4;
using PortRecord = std::array<std::uint8_t, kPortCount>;
using PortSelection = std::array<bool, kPortCount>; // radio buttons COM1..COM4

// The file next to the executable, whole path.
std::filesystem::path portConfigPath(const std::filesystem::path& executableDir);

// The radio buttons after applying the record byte by byte, COM1 first: a
// non-zero byte selects its button and so deselects the others, a zero byte
// deselects its button. {0,0,1,0} selects COM3; {1,1,0,0} ends with COM2.
PortSelection applyPortRecord(const PortRecord& record, PortSelection start);

// The number of the first selected port, or `fallback` when none is.
int selectedPort(const PortSelection& selection, int fallback);

// Selection to bytes, 1 for selected and 0 for not.
PortRecord portRecordOf(const PortSelection& selection);

// Reads the first four bytes. No file: nothing. A file that is not a
// regular file, is marked read-only, or is shorter than four bytes raises
// FileError.
std::optional<PortRecord> readPortRecord(const std::filesystem::path& file);

// Writes the four bytes at the start of the file as every record file is
// saved (writeRecord): a new file gets exactly the record, a longer file
// keeps its length and every byte after the record, and a failure leaves the
// old file as it was. Raises FileError when it cannot.
void writePortRecord(const std::filesystem::path& file, const PortRecord& record);

} // namespace kn330
