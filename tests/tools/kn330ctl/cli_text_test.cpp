// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330ctl's texts in English, as written: the arguments go in as the bytes
// they are, and the system's error texts it carries for translation are the
// C library's own words, so English output is what it always was.

#include "cli_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kn330::cli {
namespace {

TEST(CliText, FillsInArgumentsAsTheBytesTheyAre)
{
    const struct {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        std::string expected;
    } cases[] = {
        {"%1: %2", {"a.okt", "gone"}, "a.okt: gone"},
        {"%2 before %1", {"one", "two"}, "two before one"},
        {"%1 twice: %1", {"x"}, "x twice: x"},
        // Not UTF-8: passed on unchanged, not replaced by U+FFFD.
        {"%1: no", {"caf\xe9.okt"}, "caf\xe9.okt: no"},
        // A "%2" inside an argument is text, not a place to fill.
        {"%1 and %2", {"100%2", "y"}, "100%2 and y"},
        // A number with no argument, and a lone "%", stay as written.
        {"%1 %3 50%", {"a"}, "a %3 50%"},
        {"ąę %1", {"ó"}, "ąę ó"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filled(QString::fromUtf8(c.pattern), c.args), c.expected) << c.pattern;
}

TEST(CliText, SystemErrorsAreTheCLibrarysWordsInEnglish)
{
    for (int e = 1; e < 134; ++e) {
        // Copied first: for a number it has no text for, strerror() words
        // "Unknown error N" in a buffer its next call frees.
        const std::string library = std::strerror(e);
        EXPECT_EQ(systemErrorText(e), library) << "errno " << e;
    }
}

} // namespace
} // namespace kn330::cli
