// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "decode.h"

#include "conversions.h"
#include "edit_mask.h"

#include <stdexcept>
#include <string>

namespace kn330 {

namespace decoding {

// Bit reversal is its own inverse, so the same InvertByte that builds line bytes turns them back
// into logical ones.
Logical logical(const Block& wire)
{
    Logical L{};
    for (std::size_t i = 0; i < wire.size(); ++i)
        L[i] = InvertByte(wire[i]);
    return L;
}

// Masks the low `width` bits, reverses the whole byte, then shifts down by 8 - width. For example,
// rev(1, 3) gives 0x80 >> 5 = 4, which is 0b100.
int rev(int value, int width) { return InvertByte(value & ((1 << width) - 1)) >> (8 - width); }

// Only the low nibble indexes the digit string.
char hexDigit(int v) { return "0123456789ABCDEF"[v & 0x0F]; }

} // namespace decoding

void DecodedFields::number(FieldRef field, int value)
{
    // at() throws std::out_of_range for a field index the format does not have.
    const FieldDef& f = format_.fields.at(static_cast<std::size_t>(field.index));
    std::string text = std::to_string(value);
    // The width is the mask's count of positions, literals included. Mask "000" with value 7 gives
    // "007"; negative values are never padded.
    const auto width = static_cast<std::size_t>(EditMask(f.mask).length());
    if (value >= 0 && text.size() < width)
        text.insert(0, width - text.size(), '0');
    values_[field.index] = std::move(text);
}

void DecodedFields::text(FieldRef field, std::string value)
{
    values_[field.index] = std::move(value);
}

void DecodedFields::box(FieldRef field, bool on) { text(field, on ? "checked" : "unchecked"); }

void DecodedFields::inputGroups(int conventionBits, int restoreBits)
{
    for (std::size_t i = 0; i < format_.fields.size(); ++i) {
        const FieldDef& f = format_.fields[i];
        if (f.kind != FieldKind::RadioGroup || f.place.section != Section::Inputs)
            continue;
        // Groups in column BP read restoreBits and the others read conventionBits. The row picks
        // the bit: row 2 reads bit 2.
        const bool restore = f.place.column == Column::BP;
        const int bit = ((restore ? restoreBits : conventionBits) >> f.place.row) & 1;
        values_[static_cast<int>(i)] = restore ? (bit ? "P" : "B") : (bit ? "NO" : "NC");
    }
}

std::vector<DecodedField> DecodedFields::inPanelOrder() const
{
    std::vector<DecodedField> out;
    // std::map iterates by ascending field index, and a field written twice keeps only its last
    // value.
    for (const auto& [index, value] : values_) {
        const FieldDef& f = format_.fields.at(static_cast<std::size_t>(index));
        out.push_back({f.name, f.label, f.unit, value});
    }
    return out;
}

std::vector<DecodedField> decodeBlock(const FormatDef& format, int blockIndex, const Block& wire)
{
    // The block index is checked before indexing, so a bad index throws instead of reading past
    // the list.
    if (blockIndex < 0 || blockIndex >= static_cast<int>(format.blocks.size()))
        throw std::out_of_range("format " + std::string(format.suffix) + " has no block " +
                                std::to_string(blockIndex));
    DecodedFields out(format);
    format.blocks[static_cast<std::size_t>(blockIndex)].decode(wire, out);
    return out.inPanelOrder();
}

std::optional<char> decodeFrequency(const Block& wire, const std::array<std::uint8_t, 4>& codeWire)
{
    // A frequency block has zero bytes 0..4, bytes 6..9 equal to the access code, and byte 5 as
    // the line form of f·16. Byte 5 = InvertByte(0x20) = 0x04 gives 'C'.
    for (int i = 0; i < 5; ++i)
        if (wire[static_cast<std::size_t>(i)] != 0)
            return std::nullopt;
    for (std::size_t i = 0; i < codeWire.size(); ++i)
        if (wire[6 + i] != codeWire[i])
            return std::nullopt;
    for (int f = 0; f < 4; ++f)
        if (wire[5] == InvertByte(f * 16))
            return static_cast<char>('A' + f);
    return std::nullopt;
}

} // namespace kn330
