// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "bytes_text.h"

#include "conversions.h"

namespace kn330::sim {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Accepts both letter cases. The -1 marks a character that is not a hex digit, so parseHex can
// reject it.
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends the two uppercase digits of v's low byte, high nibble first: 0x0A gives "0A" and 0xCC
// gives "CC".
void appendHexByte(std::string& out, unsigned v)
{
    out += kDigits[(v >> 4) & 0xF];
    out += kDigits[v & 0xF];
}

} // namespace

// `high` holds the first digit of a pair, or -1 between pairs. "82:CC" gives {0x82, 0xCC}, while
// "8 2" fails because the blank falls inside a pair. Empty text gives an empty Bytes, not nullopt.
std::optional<Bytes> parseHex(std::string_view text)
{
    Bytes out;
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == ',' || c == '\t') {
            if (high >= 0)
                return std::nullopt; // a separator inside a pair
            continue;
        }
        const int d = digitValue(c);
        if (d < 0)
            return std::nullopt;
        if (high < 0) {
            high = d;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + d));
            high = -1;
        }
    }
    // A digit left over at the end means an odd digit count.
    if (high >= 0)
        return std::nullopt;
    return out;
}

std::string logicalText(const Bytes& lineBytes)
{
    std::string out;
    for (std::uint8_t b : lineBytes) {
        const std::uint8_t v = InvertByte(b);
        // The backslash itself is escaped, so in the output "\x" always starts an escape.
        if (v >= 0x20 && v < 0x7F && v != '\\') {
            out += static_cast<char>(v);
        } else {
            out += "\\x";
            appendHexByte(out, v);
        }
    }
    return out;
}

std::string jsonQuote(std::string_view utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            out += "\\u00";
            appendHexByte(out, u);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace kn330::sim
