// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Reading a received block back into the panel's fields: for the transmitter
// simulator and for tests, which check that every field an encoder sends can
// be found again in its bits.

#include "format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kn330 {

struct DecodedField {
    std::string_view name;  // the panel control: "Nr_nad_okt"
    std::string_view label; // its label or caption, "" when it has none
    std::string_view unit;  // "[h]", "" when none
    // Masked edits: digits zero-padded to the field's length ("001"), a
    // letter or a hex digit; check boxes "checked" / "unchecked"; input
    // groups "NC" / "NO", restore groups "B" / "P".
    std::string value;
};

// Every field that block `blockIndex` (0, or 0..2 for MILCOL D) of `format`
// carries, in panel order, as the bits of the block (in line form) say.
// Fields that a block carries ambiguously get what the bits say (a Centurion
// telegram count is always even, a count read from a 4-bit slot never tops
// 15). Throws std::out_of_range for a block the format does not have.
std::vector<DecodedField> decodeBlock(const FormatDef& format, int blockIndex, const Block& wire);

// The frequency block for the access code `codeWire` (as sent during the
// handshake): 'A' to 'D', or nothing when `wire` is not a frequency block.
std::optional<char> decodeFrequency(const Block& wire, const std::array<std::uint8_t, 4>& codeWire);

} // namespace kn330
