// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Which language the window and kn330ctl speak for a given locale.

#include "ui_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kn330 {
namespace {

// One row of the table. A variable missing from env reads as unset; window and commandLine are
// what windowLanguage and commandLineLanguage must return for that environment.
struct Case {
    const char* name;
    std::map<std::string, std::string> env; // unset when absent
    UiLanguage window;
    UiLanguage commandLine;
};

// One-letter names keep each row of kCases on one line.
constexpr auto P = UiLanguage::Polish;
constexpr auto E = UiLanguage::English;

// The rows show that the two sides fall back differently. With nothing usable set, as with "C" or
// "de_DE.UTF-8", the window speaks Polish and the command line English. "eng" is not read as
// English.
const Case kCases[] = {
    {"nothing set", {}, P, E},
    {"C", {{"LANG", "C"}}, P, E},
    {"POSIX in LC_ALL", {{"LC_ALL", "POSIX"}}, P, E},
    {"C.UTF-8", {{"LANG", "C.UTF-8"}}, P, E},
    {"Polish", {{"LANG", "pl_PL.UTF-8"}}, P, P},
    {"English, American", {{"LANG", "en_US.UTF-8"}}, E, E},
    {"English, British", {{"LANG", "en_GB"}}, E, E},
    {"a language without texts", {{"LANG", "de_DE.UTF-8"}}, P, E},
    {"LC_ALL over LANG", {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "pl_PL.UTF-8"}}, E, E},
    {"LC_ALL=C over a Polish LANG", {{"LC_ALL", "C"}, {"LANG", "pl_PL.UTF-8"}}, P, E},
    {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "pl_PL.UTF-8"}, {"LANG", "en_US.UTF-8"}}, P, P},
    {"LC_ALL over LC_MESSAGES", {{"LC_ALL", "pl_PL"}, {"LC_MESSAGES", "en_US"}}, P, P},
    {"an empty LC_ALL is not set", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, E, E},
    {"LANGUAGE over everything", {{"LANGUAGE", "en"}, {"LC_ALL", "pl_PL.UTF-8"}}, E, E},
    {"LANGUAGE's first entry", {{"LANGUAGE", "en:pl"}}, E, E},
    {"LANGUAGE's first entry, Polish", {{"LANGUAGE", "pl:en"}, {"LANG", "en_US"}}, P, P},
    {"LANGUAGE skips what we lack", {{"LANGUAGE", "de:fr:pl_PL"}, {"LANG", "en_US"}}, P, P},
    {"LANGUAGE with nothing we speak", {{"LANGUAGE", "de"}, {"LANG", "en_US.UTF-8"}}, E, E},
    {"an empty LANGUAGE is not set", {{"LANGUAGE", ""}, {"LANG", "pl_PL.UTF-8"}}, P, P},
    {"a modifier", {{"LANG", "pl_PL@euro"}}, P, P},
    {"not a prefix of another language", {{"LANG", "eng"}}, P, E},
};

class UiLanguageTest : public testing::TestWithParam<Case> {};

TEST_P(UiLanguageTest, followsTheLocale)
{
    const Case& c = GetParam();
    // Gives nullptr for a name absent from the case's map, as an unset variable; otherwise it
    // gives the stored value, which the case keeps alive for the whole test.
    const EnvLookup env = [&](const char* name) -> const char* {
        const auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    // Both functions get the same lookup, so each row checks the two sides against one
    // environment.
    EXPECT_EQ(windowLanguage(env), c.window);
    EXPECT_EQ(commandLineLanguage(env), c.commandLine);
}

// Each character other than a letter or digit becomes '_' in the test's name, so "LC_ALL over
// LANG" becomes "LC_ALL_over_LANG". The rows' names stay distinct after this.
INSTANTIATE_TEST_SUITE_P(Locales, UiLanguageTest, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

} // namespace
} // namespace kn330
