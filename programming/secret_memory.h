// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Keeping the transmitter's access code out of reach: wiping the memory
// that held it, and keeping the process from being dumped or read by a
// debugger while it holds it.

#include <cstddef>
#include <string>

namespace kn330 {

// Zeroes `size` bytes at `data`; the compiler may not drop it as a dead store.
void wipeBytes(void* data, std::size_t size) noexcept;

// Zeroes the whole buffer of `text`, not only the characters in use (a
// string that was shortened or moved from keeps old characters in it), and
// empties it.
void wipe(std::string& text) noexcept;

// While at least one lives, the process is not dumpable: no core file is
// written, and no other process of the same user may read its memory
// (ptrace, /proc/PID/mem). The last one gone restores what was there before.
// For the thread that handles the code (not thread-safe).
class NoCoreDumps {
public:
    NoCoreDumps() noexcept;
    ~NoCoreDumps();
    NoCoreDumps(const NoCoreDumps&) = delete;
    NoCoreDumps& operator=(const NoCoreDumps&) = delete;

    // Whether the process may be dumped now (for tests and diagnostics).
    static bool processDumpable();

private:
    static inline int holders_ = 0;
    static inline int before_ = 1;
};

} // namespace kn330
