// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "io_loops.h"

#include <array>
#include <cerrno>
#include <unistd.h>

namespace kn330 {

int writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        // After a partial write the loop goes on with the rest: of 10 bytes, 4 written leaves
        // subspan(4), the last 6.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return 0;
}

ReadResult readUpTo(int fd, std::span<std::uint8_t> out)
{
    ReadResult r;
    while (r.count < out.size()) {
        // Each read fills only the part of `out` not yet filled.
        const ssize_t n = ::read(fd, out.data() + r.count, out.size() - r.count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // On an error `count` keeps the bytes read before it, so the caller sees both.
            r.error = errno;
            break;
        }
        // End of file: a count below out.size() tells the caller the file was short.
        if (n == 0)
            break;
        r.count += static_cast<std::size_t>(n);
    }
    return r;
}

int copyTail(int from, off_t offset, int to)
{
    std::array<std::uint8_t, 64 * 1024> buf{};
    for (;;) {
        // pread leaves the position of `from` untouched; `to` is written at its own position, in
        // chunks of up to 64 KiB.
        const ssize_t n = ::pread(from, buf.data(), buf.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (int err = writeAll(to, std::span(buf.data(), static_cast<std::size_t>(n))))
            return err;
        offset += n;
    }
}

} // namespace kn330
