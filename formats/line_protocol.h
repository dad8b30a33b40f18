// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The bytes and lengths of the exchange with the transmitter, as both ends
// of the line know them: the tool's run, the simulator and the in-test
// transmitters all take them from here.

#include <cstddef>
#include <cstdint>

namespace kn330 {

// Opens every exchange; the one byte that crosses the line unreversed.
inline constexpr std::uint8_t kCommandByte = 224;
// The transmitter's answer to an access code it accepts (logical form).
inline constexpr std::uint8_t kCodeAccepted = 6;
// Characters of the access code, sent after the version answer.
inline constexpr std::size_t kAccessCodeLength = 4;
// Bytes of one block, echoed back byte for byte.
inline constexpr int kBlockSize = 10;

} // namespace kn330
