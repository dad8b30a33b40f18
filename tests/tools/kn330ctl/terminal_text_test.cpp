// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "terminal_text.h"

#include <gtest/gtest.h>

namespace kn330::cli {
namespace {

TEST(MessageLines, EveryLineCarriesThePrefixWithoutTheWindowsCentringBlanks)
{
    const struct {
        const char* message;
        const char* lines;
    } cases[] = {
        {"Weryfikacja kodu...", "kn330ctl: Weryfikacja kodu...\n"},
        {"              Błąd odpowiedzi z KN330 !!!\n    Ustaw nadajnik w tryb programowania !",
         "kn330ctl: Błąd odpowiedzi z KN330 !!!\nkn330ctl: Ustaw nadajnik w tryb programowania "
         "!\n"},
        // No empty prefixed lines for a trailing break or a blank line.
        {"a\n\n   \nb\n", "kn330ctl: a\nkn330ctl: b\n"},
        {"", ""},
        // Bytes from a file stay harmless on the terminal.
        {"x.okt: \x1b[2J", "kn330ctl: x.okt: \\x1b[2J\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageLines(c.message), c.lines) << c.message;
}

// An error or a note is one line whatever it quotes: a file name with a
// line break cannot add a "kn330ctl:" line of its own.
TEST(MessageLine, IsOneLineWhateverItQuotes)
{
    const struct {
        const char* message;
        const char* line;
    } cases[] = {
        {"x.okt: No such file or directory", "kn330ctl: x.okt: No such file or directory\n"},
        {"a\nkn330ctl: forged.okt: done", "kn330ctl: a\\x0akn330ctl: forged.okt: done\n"},
        {"\x1b]0;title\x07\r", "kn330ctl: \\x1b]0;title\\x07\\x0d\n"},
        {"C:\\dir", "kn330ctl: C:\\\\dir\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageLine(c.message), c.line) << c.message;
}

} // namespace
} // namespace kn330::cli
