// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The transmitter's side of the line, as the in-test transmitters speak it:
// every byte but the command byte travels bit-reversed.

#include "conversions.h"

namespace kn330::testing {

inline constexpr char kCommand = static_cast<char>(0xE0); // sent as it is
inline constexpr int kCodeLength = 4;
inline constexpr int kBlockLength = 10;

// A character as it is on the line.
inline char onLine(char c) { return static_cast<char>(InvertByte(static_cast<unsigned char>(c))); }

inline const char kAcknowledge = onLine(6);
inline const char kRefuse = onLine(21);

} // namespace kn330::testing
