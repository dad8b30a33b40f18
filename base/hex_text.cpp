// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "hex_text.h"

namespace kn330 {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

template <typename Range, typename Append>
std::string joined(const Range& bytes, Append append)
{
    std::string out;
    // Three characters per byte: two digits and a blank; the last byte has no blank, so one stays
    // unused.
    out.reserve(bytes.size() * 3);
    for (const auto& b : bytes) {
        // A blank goes only between two bytes, so empty input gives an empty string.
        if (!out.empty())
            out += ' ';
        append(out, b);
    }
    return out;
}

void appendByte(std::string& out, std::uint8_t b)
{
    // High nibble first: 0xE0 gives 'E' then '0'.
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
}

} // namespace

std::string hexText(std::span<const std::uint8_t> bytes)
{
    return joined(bytes, appendByte);
}

std::string hexText(std::string_view bytes)
{
    // char may be signed; the cast turns the char -32 into 224, giving "E0" and not a negative
    // index into kDigits.
    return joined(bytes, [](std::string& out, char c) {
        appendByte(out, static_cast<std::uint8_t>(c));
    });
}

std::string hexText(std::span<const std::optional<std::uint8_t>> bytes)
{
    return joined(bytes, [](std::string& out, const std::optional<std::uint8_t>& b) {
        // A byte not kept prints as "--", as wide as two digits, so the columns still line up.
        if (b)
            appendByte(out, *b);
        else
            out += "--";
    });
}

} // namespace kn330
