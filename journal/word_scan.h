// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Looking for bytes eight at a time in a 64-bit word: a listing passes every
// byte of a journal's texts through such a search. Each test sets the high
// bit of the first matching byte in memory order (a little-endian word's
// lowest); bits above it may be set by a borrow, so only "any" and "the
// first" are answers.

#include <bit>
#include <cstdint>
#include <cstring>

namespace kn330::journal::words {

inline constexpr bool kUsable = std::endian::native == std::endian::little;
inline constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;

inline std::uint64_t load(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline std::uint64_t equal(std::uint64_t v, char c)
{
    const std::uint64_t x = v ^ (kOnes * static_cast<unsigned char>(c));
    return (x - kOnes) & ~x & kHighs;
}

// Bytes below `n` (at most 0x80).
inline std::uint64_t below(std::uint64_t v, unsigned char n)
{
    return (v - kOnes * n) & ~v & kHighs;
}

// The index of the first byte `found` marks.
inline int first(std::uint64_t found) { return std::countr_zero(found) / 8; }

} // namespace kn330::journal::words
