// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Reading a received block back into the panel's fields: for the transmitter
// simulator and for tests, which check that every field an encoder sends can
// be found again in its bits. Each format's decoders live beside its
// encoders (FormatDef::blocks); this is what they write into.

#include "format.h"

#include <array>
#include <cstdint>
#include <map>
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

// Collects what a block's decoder reads, by field, and renders it the way the
// panel shows it.
class DecodedFields {
public:
    explicit DecodedFields(const FormatDef& format) : format_(format) {}

    // A masked edit's number, zero-padded to the field's length.
    void number(FieldRef field, int value);
    void text(FieldRef field, std::string value);
    void box(FieldRef field, bool on);
    // The input groups of block 0: bit k-1 of `conventionBits` (NC/NO) and
    // of `restoreBits` (B/P) for input k.
    void inputGroups(int conventionBits, int restoreBits);

    std::vector<DecodedField> inPanelOrder() const;

private:
    const FormatDef& format_;
    std::map<int, std::string> values_; // by field index
};

namespace decoding {

using Logical = std::array<int, kBlockSize>;

// The logical bytes of a block in line form.
Logical logical(const Block& wire);
// Reverses the low `width` bits of `value`.
int rev(int value, int width);
char hexDigit(int v);

} // namespace decoding

} // namespace kn330
