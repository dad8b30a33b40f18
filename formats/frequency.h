// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The frequency block: the command that switches the transmitter to one of
// its four radio channels, A to D.

#include "transfer_buffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kn330 {

inline constexpr int kFrequencyCount = 4; // A, B, C, D

// The byte of the frequency block that carries the frequency.
inline constexpr std::size_t kFrequencyByte = 5;

// The frequency panel's radio buttons, A to D, by their control names.
inline constexpr std::array<std::string_view, kFrequencyCount> kFrequencyButtonNames = {
    "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};

// The ten bytes as they go on the line: bytes 0 to 4 zero, byte 5 the
// reversed frequency value (0, 16, 32, 48 for A to D), bytes 6 to 9 the
// access code exactly as the handshake left it. The handshake has already
// bit-reversed the code in place, so it is copied, not reversed again.
// `frequency` is 0 for A ... 3 for D; anything else throws
// std::invalid_argument.
Block frequencyBlock(int frequency, const std::array<std::uint8_t, 4>& codeWire);

// The same from the access code held as text (one byte per character). A
// code shorter than four characters leaves the missing bytes zero.
Block frequencyBlock(int frequency, std::string_view accessCode);

} // namespace kn330
