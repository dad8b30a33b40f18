// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Bit reversal and the number-base conversions the encoders are built on.

#include "conversions.h"
#include "errors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace kn330 {
namespace {

// Reference for InvertByte: bit b moves to bit 7 - b, so 6 (bits 1 and 2) becomes bits 6 and 5,
// that is 96; bits above 7 are never read.
int reverseByLoop(int x)
{
    int r = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (x & (1 << bit))
            r |= 1 << (7 - bit);
    return r;
}

TEST(InvertByte, ReversesTheBitsOfEveryByteAndIsItsOwnInverse)
{
    // All 256 byte values are covered, and reversing twice must give the input back, so a byte
    // reversed on the way out can be reversed again on the way in.
    for (int v = 0; v < 256; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(InvertByte(v), reverseByLoop(v));
        EXPECT_EQ(InvertByte(InvertByte(v)), v);
    }
}

// Worked pair: 0x53 is 0101 0011, which read backwards is 1100 1010, or 0xCA. 0x1FF keeps only its
// low byte 0xFF.
TEST(InvertByte, KnownValues)
{
    const struct {
        int in;
        int out;
    } cases[] = {
        {0, 0},       {1, 128},  {6, 96},      {0x38, 0x1C}, {0x53, 0xCA}, {224, 7},
        {255, 255},   {0x80, 1}, {0xF0, 0x0F}, {262, 96}, // only the low byte (6) counts
        {-1, 255}, // callers pass ints; negative values keep their low byte
        {0x1FF, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(InvertByte(c.in), c.out);
    }
}

// An empty text converts to an empty text rather than "0". Leading zeros of the input are dropped
// ("00000110" gives "6"), and hexadecimal input is accepted in either case.
TEST(BaseConversion, Examples)
{
    EXPECT_EQ(XXX_na_YYY("255", 10, 2), "11111111");
    EXPECT_EQ(XXX_na_YYY("00000110", 2, 10), "6");
    EXPECT_EQ(XXX_na_YYY("0", 10, 2), "0");
    EXPECT_EQ(DEC_na_XXX("255", 16), "FF");
    EXPECT_EQ(XXX_na_DEC("ff", 16), "255");
    EXPECT_EQ(XXX_na_DEC("FF", 16), "255");
    // Digits are not checked against the base: 1*2 + 9.
    EXPECT_EQ(XXX_na_DEC("19", 2), "11");
    EXPECT_EQ(XXX_na_DEC("", 10), "");
    EXPECT_EQ(DEC_na_XXX("", 2), "");
    EXPECT_EQ(DEC_na_XXX("0", 16), "0");
}

// The two digit helpers are checked as inverses over 0 to 15. Above that range CYFRA_na_HEX gives
// decimal text ("16"), and HEX_na_CYFRA also takes lower-case letters.
TEST(BaseConversion, DigitHelpers)
{
    const char* hex[] = {"0", "1", "9", "A", "B", "C", "D", "E", "F"};
    const int values[] = {0, 1, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(CYFRA_na_HEX(values[i]), hex[i]);
        EXPECT_EQ(HEX_na_CYFRA(hex[i][0]), values[i]);
    }
    EXPECT_EQ(CYFRA_na_HEX(16), "16");
    EXPECT_EQ(HEX_na_CYFRA('c'), 12);
}

// The error's text is the offending part: a single character for XXX_na_DEC, the whole input for
// DEC_na_XXX. Each call is a captureless lambda stored as a function pointer.
TEST(BaseConversion, UnreadableTextRaisesTheTypedErrorNamingTheText)
{
    const struct {
        const char* what;
        std::string (*call)();
        const char* text;
    } cases[] = {
        {"letter in base-10 text", [] { return XXX_na_DEC("1G", 16); }, "G"},
        {"blank digit", [] { return XXX_na_DEC(" 1", 10); }, " "},
        {"hex for DEC_na_XXX", [] { return DEC_na_XXX("1A", 2); }, "1A"},
        {"trailing blank", [] { return DEC_na_XXX("12 ", 2); }, "12 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Reached only if the call returned; ADD_FAILURE records the row and the loop goes on
            // to the next one.
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
    EXPECT_THROW(HEX_na_CYFRA('g'), ConversionError);
}

// Bases 2 and 16 work above. These bases must raise std::invalid_argument rather than
// ConversionError, and 17 has no digit after F.
TEST(BaseConversion, RefusesBasesWithoutDigits)
{
    // Base 1 would never finish and base 0 would divide by zero.
    for (int base : {-2, 0, 1, 17})
        EXPECT_THROW(DEC_na_XXX("5", base), std::invalid_argument) << base;
}

// Text that does not start with a hexadecimal digit after blanks, including the empty text, gives
// 0 instead of raising. A result of 0 therefore does not tell "0" from unreadable input.
TEST(StrToVal, ReadsOneHexDigitAndNeverFails)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"c", 12}, {"C", 12}, {"a", 10}, {"F", 15}, {"7", 7},  {"0", 0},
        {"G", 0},  {" ", 0},  {"", 0},   {"z", 0},  {" 5", 5}, {"12x", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToVal(c.text), c.value);
    }
}

TEST(StrToInt, ReadsTheWholeTextOrRaisesNamingTheSubject)
{
    EXPECT_EQ(StrToInt("123"), 123);
    EXPECT_EQ(StrToInt("  42"), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("007"), 7);
    // Every text here must raise, including blank, partial and eleven-digit input. The error must
    // carry both the subject passed as second argument and the whole text.
    for (const char* bad : {"", " ", "1 3", "12 ", "x", "1x", "99999999999"}) {
        SCOPED_TRACE(bad);
        try {
            StrToInt(bad, "Nr_nad_okt");
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.subject(), "Nr_nad_okt");
            EXPECT_EQ(e.text(), bad);
        }
    }
}

} // namespace
} // namespace kn330
