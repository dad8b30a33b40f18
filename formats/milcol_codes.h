// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Which MILCOL D event code travels in which byte of blocks 2 and 3; shared
// by the encoder and the decoder so the two cannot drift apart.

#include "transfer_buffer.h"

#include <array>
#include <string_view>

namespace kn330::milcol {

inline constexpr std::array<std::string_view, kBlockSize> kAlarmCodeBytes = {
    "Kod_zanik_zas", "Kod8", "Kod7", "Kod6", "Kod5",
    "Kod4",          "Kod3", "Kod2", "Kod1", "Kod_niska_bat",
};
inline constexpr std::array<std::string_view, kBlockSize> kRestoreCodeBytes = {
    "Kod_pow_zas", "Kodp8", "Kodp7", "Kodp6", "Kodp5",
    "Kodp4",       "Kodp3", "Kodp2", "Kodp1", "Kod_pow_niska_bat",
};
// Byte 3 of each code block carries these bits besides its code.
inline constexpr int kAlarmBlockMarker = 0x20;
inline constexpr int kRestoreBlockMarker = 0x30;

} // namespace kn330::milcol
