// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "conversions.h"

#include "errors.h"

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace kn330 {

namespace {

// Builds the reversal table at compile time by moving each set bit i to bit 7 - i. For example,
// 0x01 maps to 0x80 and 0x06 maps to 0x60.
constexpr std::array<std::uint8_t, 256> makeReversalTable()
{
    std::array<std::uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
        int r = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (v & (1 << bit))
                r |= 1 << (7 - bit);
        t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(r);
    }
    return t;
}

constexpr auto kReversed = makeReversalTable();

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::uint8_t InvertByte(int x) noexcept
{
    // Only the low eight bits pick the entry, so 0x101 reads entry 1 and gives 0x80, and -1 reads
    // entry 0xFF.
    return kReversed[static_cast<std::size_t>(static_cast<unsigned>(x) & 0xFFu)];
}

int HEX_na_CYFRA(char c)
{
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= '0' && c <= '9')
        return c - '0';
    // The error carries an empty subject and the offending character as its text.
    throw ConversionError({}, std::string(1, c));
}

std::string CYFRA_na_HEX(int digit)
{
    // Values outside 10..15 fall through to decimal text, so 16 gives "16" and -1 gives "-1".
    if (digit >= 10 && digit <= 15)
        return std::string(1, static_cast<char>('A' + digit - 10));
    return std::to_string(digit);
}

std::string XXX_na_DEC(std::string_view text, int base)
{
    if (text.empty())
        return {};
    // Summed in 32-bit signed arithmetic, wrapping like the original.
    std::uint32_t sum = 0;
    std::uint32_t power = 1;
    // Walks from the last character, multiplying `power` by the base at each step. For "1F" in
    // base 16: F·1 = 15, then 1·16 = 16, giving "31". Unsigned arithmetic makes the wraparound
    // defined.
    for (std::size_t i = text.size(); i-- > 0;) {
        const auto digit = static_cast<std::uint32_t>(HEX_na_CYFRA(text[i]));
        sum += digit * power;
        power *= static_cast<std::uint32_t>(base);
    }
    // Sums above 2^31-1 come out negative after the cast: "FFFFFFFF" in base 16 gives "-1".
    return std::to_string(static_cast<std::int32_t>(sum));
}

std::string DEC_na_XXX(std::string_view text, int base)
{
    if (text.empty())
        return {};
    // Every caller passes 2, 10 or 16; a base below 2 would never finish
    // (base 1) or divide by zero, and digits above F have no character.
    if (base < 2 || base > 16)
        throw std::invalid_argument("no digits for base " + std::to_string(base));
    // Throws ConversionError when the text is not a decimal integer.
    long long v = StrToInt(text);
    std::string out;
    // A do-while loop, so an input of zero still emits "0". Digits are prepended: 31 in base 16
    // gives F, then 1, producing "1F".
    do {
        const long long d = v % base;
        out.insert(0, CYFRA_na_HEX(static_cast<int>(d)));
        v /= base;
    } while (v != 0);
    return out;
}

std::string XXX_na_YYY(std::string_view text, int from, int to)
{
    // For example, "11" from base 2 becomes "3", and "3" in base 16 is "3".
    return DEC_na_XXX(XXX_na_DEC(text, from), to);
}

int StrToVal(std::string_view text) noexcept
{
    // A single hex letter is tested first because the digit loop below would read it as 0. "b"
    // gives 11, but "B " is two characters, falls through and gives 0.
    if (text.size() == 1) {
        const char c = text[0];
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
    }
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    long long v = 0;
    // Reading stops at the first non-digit, so "12x" gives 12.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Clamps to INT_MAX instead of overflowing.
        if (v > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return static_cast<int>(v);
}

int StrToInt(std::string_view text, std::string_view subject)
{
    // Declared to return int so that `return fail();` compiles; it always throws.
    auto fail = [&]() -> int { throw ConversionError(std::string(subject), std::string(text)); };
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    // At most one sign is accepted, after the leading blanks.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // An empty text, blanks only, or a lone sign all fail.
    if (i == text.size())
        return fail();
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return fail();
        v = v * 10 + (text[i] - '0');
        // Allows up to INT_MAX + 1 so that "-2147483648" still fits before negation.
        if (v > std::numeric_limits<int>::max() + 1LL)
            return fail();
    }
    v = negative ? -v : v;
    // After the sign is applied, "2147483648" without a minus is rejected here.
    if (v > std::numeric_limits<int>::max())
        return fail();
    return static_cast<int>(v);
}

} // namespace kn330
