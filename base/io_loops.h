// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Whole reads and writes on a descriptor: the loops around read() and
// write() that retry after a signal and go on after a partial transfer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <sys/types.h>

namespace kn330 {

// Writes all of `bytes` at the descriptor's position; returns 0 or the
// errno. A write that makes no progress without an error is a full device.
int writeAll(int fd, std::span<const std::uint8_t> bytes);

struct ReadResult {
    std::size_t count = 0; // bytes read before the end of the file or the error
    int error = 0;         // 0 or the errno
};

// Reads until `out` is full or the file ends.
ReadResult readUpTo(int fd, std::span<std::uint8_t> out);

// Appends everything of `from` after `offset` to `to`; returns 0 or the errno.
int copyTail(int from, off_t offset, int to);

} // namespace kn330
