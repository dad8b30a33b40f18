// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What a core dump of a process would hold: its writable memory, searched
// for a byte string (a secret that must not be there).

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace kn330::testing {

// Whether `needle` occurs in any writable mapping of process `pid` (the
// test itself: getpid()). std::nullopt when its memory cannot be read at
// all: the process cannot be dumped or traced by this user.
std::optional<bool> processMemoryHolds(pid_t pid, std::string_view needle);

// AddressSanitizer keeps freed blocks aside untouched and reserves terabytes of
// address space for its shadow: searching another process of such a build for
// leftovers, or limiting its address space, tells nothing about the program.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizerBuild = true;
#else
inline constexpr bool kAddressSanitizerBuild = false;
#endif

// ThreadSanitizer cannot start another process once threads have run in this
// one (it ends the child), and a test that has used the serial component has.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadSanitizerBuild = true;
#else
inline constexpr bool kThreadSanitizerBuild = false;
#endif

} // namespace kn330::testing
