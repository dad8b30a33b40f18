// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// --set semantics: the value is typed into the field, and the panel's checks
// decide; a value the panel would replace is an error, never a silent change.

#include "cli_error.h"
#include "field_overrides.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kn330::cli {
namespace {

struct OverrideCase {
    const char* format;
    const char* argument;
    // Accepted: the field's text afterwards. Refused: nullptr.
    const char* text;
    // Refused: a piece of the one-line message.
    const char* error;
};

class OverrideTable : public testing::TestWithParam<OverrideCase> {};

TEST_P(OverrideTable, TypesTheValueAndRunsTheChecks)
{
    const OverrideCase& c = GetParam();
    PanelState panel(formatBySuffix(c.format));
    const FieldOverride o = parseOverride(c.argument);
    if (c.text) {
        applyOverride(panel, o);
        EXPECT_EQ(panel.text(o.name), c.text);
        return;
    }
    try {
        applyOverride(panel, o);
        FAIL() << "accepted " << c.argument;
    } catch (const CliError& e) {
        EXPECT_EQ(e.code(), ExitCode::BadInput);
        const std::string message = e.what();
        EXPECT_NE(message.find(std::string("--set ") + c.argument), std::string::npos) << message;
        EXPECT_NE(message.find(c.error), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, OverrideTable,
    testing::Values(
        // Typed as the mask lets it in.
        OverrideCase{"okt", "Nr_nad_okt=017", "017", nullptr},
        OverrideCase{"okt", "Nr_grup_okt=b", "B", nullptr}, // ">L": upper case
        OverrideCase{"vis", "Kod3=e", "E", nullptr},
        OverrideCase{"okt", "Nr_nad_okt=0a1", nullptr, "does not take \"a\" at position 2"},
        OverrideCase{"okt", "Nr_nad_okt=01", nullptr, "does not fill the field's mask \"000;1;_\""},
        OverrideCase{"okt", "Nr_nad_okt=", nullptr, "does not fill"},
        OverrideCase{"okt", "Nr_nad_okt=0011", nullptr, "longer than the field's mask"},
        // In a "0;1;0" field a typed 0 is an unfilled position.
        OverrideCase{"okt", "Licz_test_okt=0", nullptr, "does not fill the field's mask \"0;1;0\""},
        // Change checks, with the panel's own message.
        OverrideCase{"okt", "Nr_nad_okt=018", nullptr, "\"Wartość oktalna 000-777\""},
        OverrideCase{"okt", "Nr_grup_okt=Q", nullptr, "\"Wartość od A do P\""},
        OverrideCase{"okt", "Nr_sys_okt=4", nullptr, "\"Wpisz wartość z zakresu 0-3\""},
        OverrideCase{"okt", "Licz_alarm_okt=0", nullptr, "\"Dopuszczalne wartości z zakresu 1-9\""},
        OverrideCase{"dec", "MaskEdit1=0", nullptr, "\"Wpisz wartość z zakresu 1-7\""},
        OverrideCase{"dec", "MaskEdit1=7", "7", nullptr},
        // Exit checks, as when the installer leaves the field.
        OverrideCase{"okt", "Czas_testh_okt=63", "63", nullptr},
        OverrideCase{"okt", "Czas_testh_okt=64", nullptr, "\"Wartość maksymalna - 63!\""},
        OverrideCase{"dec", "Nr_nad_dec=8191", "8191", nullptr},
        OverrideCase{"dec", "Nr_nad_dec=8192", nullptr,
                     "\"Wpisz wartość z zakresu od 0 do 8191 !\""},
        OverrideCase{"vis", "Kod3=G", nullptr, "\"Wartość 0-9 lub od A do F\""},
        OverrideCase{"nok", "Nr_sieci_nok=511", "511", nullptr},
        OverrideCase{"nok", "Nr_sieci_nok=512", nullptr,
                     "\"Wartość maksymalna numeru sieci - 511!\""},
        OverrideCase{"mul", "Czas_zasil_mul=4", nullptr, "\"Wpisz wartość z zakresu 0-3\""},
        // No check: anything the mask takes.
        OverrideCase{"okt", "Czas_alarm_okt=99", "99", nullptr},
        // Names and values that mean nothing.
        OverrideCase{"okt", "Nr_nad_dec=0001", nullptr,
                     "no field Nr_nad_dec in LARS Oktalny (okt)"},
        OverrideCase{"okt", "Alarm_zas_akt=maybe", nullptr, "1, 0, true or false"},
        OverrideCase{"okt", "Wej1_okt=P", nullptr, "0 or 1, NC or NO"},
        OverrideCase{"okt", "Wej1AB_okt=2", nullptr, "0 or 1, B or P"}));

TEST(Override, CheckBoxesAndGroupsTakeNumbersAndWords)
{
    PanelState panel(larsOkt());
    for (const auto& [argument, on] : {std::pair{"Alarm_zas_akt=0", false},
                                       {"Alarm_zas_akt=TRUE", true},
                                       {"Alarm_zas_akt=false", false},
                                       {"Alarm_zas_akt=1", true}}) {
        applyOverride(panel, parseOverride(argument));
        EXPECT_EQ(panel.checked("Alarm_zas_akt"), on) << argument;
    }
    for (const auto& [argument, item] : {std::pair{"Wej3_okt=NO", 1},
                                         {"Wej3_okt=nc", 0},
                                         {"Wej3_okt=1", 1},
                                         {"Wej3AB_okt=B", 0},
                                         {"Wej3AB_okt=p", 1}}) {
        const FieldOverride o = parseOverride(argument);
        applyOverride(panel, o);
        EXPECT_EQ(panel.index(o.name), item) << argument;
    }
}

TEST(Override, SplitsAtTheFirstEqualsSign)
{
    const FieldOverride o = parseOverride("Kod1=A=B");
    EXPECT_EQ(o.name, "Kod1");
    EXPECT_EQ(o.value, "A=B");
    EXPECT_THROW(parseOverride("Kod1"), CliError);
    EXPECT_THROW(parseOverride("=1"), CliError);
}

} // namespace
} // namespace kn330::cli
