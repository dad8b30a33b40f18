// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Counts every operator new of the process, so the benchmark can tell how
// many heap allocations the receive path makes per byte.

#include <cstdint>

namespace bench {
std::uint64_t allocationCount();
}
