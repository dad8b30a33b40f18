// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The masked edit model: what a field shows, what its text is, and whether it
// is complete, for the masks the panels use.

#include "edit_mask.h"

#include <gtest/gtest.h>

namespace kn330 {
namespace {

struct FitCase {
    const char* mask;
    const char* input; // text set by the program
    const char* shown; // what the field shows
    const char* text;  // what the program reads back
    bool complete;
};

TEST(EditMask, FitShowsAndReadsBack)
{
    const FitCase cases[] = {
        {"000;1;_", "001", "001", "001", true},
        {"000;1;_", "1 3", "1_3", "1 3", false}, // a gap in the middle reads as a blank
        {"000;1;_", "12", "12_", "12", false},   // unfilled positions at the end are dropped
        {"000;1;_", " 12", "_12", " 12", false}, // ... but not those in front
        {"000;1;_", "", "___", "", false},
        {"000;1;_", "1234", "123", "123", true}, // characters beyond the mask are dropped
        {"000;1;_", "1a3", "1_3", "1 3", false}, // a letter in a digit position stays unfilled
        {"0000;1;_", "12", "12__", "12", false},
        {"0;1;0", "8", "8", "8", true},
        {"0;1;0", "0", "0", "", false}, // a typed 0 cannot be told from unfilled
        {"0;1;0", "", "0", "", false},
        {">L;1; ", "a", "A", "A", true}, // upper case forced
        {">L;1; ", "7", " ", "", false}, // a digit is no letter
        {">L;1; ", "", " ", "", false},
        {">A;1;_", "g", "G", "G", true},
        {">A;1;_", "5", "5", "5", true},
        {">A;1;_", "", "_", "", false},
        {"0", "2", "2", "2", true}, // bare mask: toolkit defaults
        {"0", "", "_", "", false},
        {"CCCC;1;_", "X1*", "X1*_", "X1*", false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- '" + c.input + "'");
        const EditMask mask(c.mask);
        const std::string shown = mask.fit(c.input);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(mask.textOf(shown), c.text);
        EXPECT_EQ(mask.isComplete(shown), c.complete);
    }
}

TEST(EditMask, ParsesBlankAndLength)
{
    EXPECT_EQ(EditMask("000;1;_").length(), 3);
    EXPECT_EQ(EditMask("000;1;_").blank(), '_');
    EXPECT_EQ(EditMask(">L;1; ").length(), 1);
    EXPECT_EQ(EditMask(">L;1; ").blank(), ' ');
    EXPECT_EQ(EditMask("0;1;0").blank(), '0');
    EXPECT_EQ(EditMask("0").blank(), '_');
}

TEST(EditMask, AcceptsOnlyWhatThePositionAllows)
{
    const EditMask digits("00;1;_");
    EXPECT_EQ(digits.accept(0, '5'), '5');
    EXPECT_EQ(digits.accept(0, 'a'), '\0');
    EXPECT_EQ(digits.accept(2, '5'), '\0'); // beyond the mask
    const EditMask code(">A;1;_");
    EXPECT_EQ(code.accept(0, 'f'), 'F');
    EXPECT_EQ(code.accept(0, '-'), '\0');
}

} // namespace
} // namespace kn330
