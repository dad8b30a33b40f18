// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Bit reversal and the number-base conversions the block encoders are built on.

#include <cstdint>
#include <string>
#include <string_view>

namespace kn330 {

// Reverses the bit order of the low eight bits of x (bit i becomes bit 7 - i).
// Every byte on the serial line is the InvertByte of its logical value.
std::uint8_t InvertByte(int x) noexcept;

// Digits of `text` in `base` to decimal text. The digits are not checked
// against the base ("19" in base 2 gives "11"); a character that is no digit
// raises ConversionError. Empty text gives empty text.
std::string XXX_na_DEC(std::string_view text, int base);

// Decimal text to text in `base` (2 to 16; any other base raises
// std::invalid_argument). Raises ConversionError when `text` is not a
// decimal integer. Empty text gives empty text; zero gives "0".
std::string DEC_na_XXX(std::string_view text, int base);

// DEC_na_XXX(XXX_na_DEC(text, from), to).
std::string XXX_na_YYY(std::string_view text, int from, int to);

// 10..15 -> "A".."F"; any other value -> its decimal text.
std::string CYFRA_na_HEX(int digit);

// 'A'..'F' / 'a'..'f' -> 10..15; '0'..'9' -> 0..9; anything else raises
// ConversionError.
int HEX_na_CYFRA(char c);

// One hexadecimal digit typed by the user: "a".."f" / "A".."F" -> 10..15,
// otherwise the leading decimal digits after blanks (0 when there are none).
// Never fails.
int StrToVal(std::string_view text) noexcept;

// The toolkit's string-to-integer conversion: optional leading blanks, an
// optional sign, then decimal digits up to the end of the text. Anything else
// (an empty text, a blank between digits, trailing characters) raises
// ConversionError naming `subject`.
int StrToInt(std::string_view text, std::string_view subject = {});

} // namespace kn330
