// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The input checks of the panels: for a typed (or loaded) text, the message
// and the text the field gets back, and on which event the check runs.

#include "format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kn330 {
namespace {

// Aliases that keep each row of kCases on one line. A row's event is only compared with the event
// the field declares; it does not decide when runCheck is called, because the test calls it
// directly for every row.
constexpr auto C = CheckWhen::Change;
constexpr auto X = CheckWhen::Exit;

// One row: the format is looked up by its suffix and the field by its name inside that format. The
// three texts give what was typed, the check's message and what the field reads back at the end.
struct CheckCase {
    std::string_view format;
    std::string_view field;
    CheckWhen when;
    const char* typed;   // put into the field through its mask
    const char* message; // nullptr: the text passes
    const char* result;  // the field's text afterwards
};

// Messages shared by several fields. They are compared with the outcome's message character for
// character, so small details such as the blank before "!" in some limit messages must be kept
// exactly.
constexpr const char* k09 = "Dopuszczalne wartości z zakresu 1-9";
constexpr const char* k03 = "Wpisz wartość z zakresu 0-3";
constexpr const char* kOctal = "Wartość oktalna 000-777";
constexpr const char* kCode = "Wartość 0-9 lub od A do F";

// For passing rows the result is what typing left in the field, so it also shows the mask at work,
// as in Licz_kod_okt, where a typed "0" reads back as "". For refused rows it is the outcome's
// replacement text read back, which can be the limit (63, 255), a fixed value (0, 1, 4, 8, "0001")
// or nothing at all.
const CheckCase kCases[] = {
    // LARS octal
    {"okt", "Nr_grup_okt", C, "Q", "Wartość od A do P", "P"},
    {"okt", "Nr_grup_okt", C, "z", "Wartość od A do P", "P"},
    {"okt", "Nr_grup_okt", C, "P", nullptr, "P"},
    {"okt", "Nr_grup_okt", C, "A", nullptr, "A"},
    {"okt", "Nr_grup_okt", C, "", nullptr, ""},
    {"okt", "Nr_nad_okt", C, "8", kOctal, ""},
    {"okt", "Nr_nad_okt", C, "128", kOctal, ""},
    {"okt", "Nr_nad_okt", C, "779", kOctal, ""},
    {"okt", "Nr_nad_okt", C, "777", nullptr, "777"},
    {"okt", "Licz_kod_okt", C, "0", nullptr, ""}, // 0 counts as unfilled
    {"okt", "Licz_kod_okt", C, "9", nullptr, "9"},
    {"okt", "Licz_test_okt", C, "0", nullptr, ""},
    {"okt", "Licz_alarm_okt", C, "0", k09, "4"}, // not the initial 5
    {"okt", "Licz_alarm_okt", C, "1", nullptr, "1"},
    {"okt", "Czas_test_okt", C, "4", k03, "0"},
    {"okt", "Czas_test_okt", C, "3", nullptr, "3"},
    {"okt", "Czas_zas_okt", C, "9", k03, "0"},
    {"okt", "Nr_sys_okt", C, "4", k03, ""}, // cleared, no default back
    {"okt", "Nr_sys_okt", C, "7", k03, ""},
    {"okt", "Nr_sys_okt", C, "0", nullptr, "0"},
    {"okt", "Czas_testh_okt", X, "64", "Wartość maksymalna - 63!", "63"},
    {"okt", "Czas_testh_okt", X, "99", "Wartość maksymalna - 63!", "63"},
    {"okt", "Czas_testh_okt", X, "63", nullptr, "63"},
    {"okt", "Czas_testh_okt", X, "", nullptr, ""}, // unreadable: ends silently

    // LARS1 decimal
    {"dec", "MaskEdit1", C, "0", "Wpisz wartość z zakresu 1-7", "1"},
    {"dec", "MaskEdit1", C, "8", "Wpisz wartość z zakresu 1-7", "1"},
    {"dec", "MaskEdit1", C, "9", "Wpisz wartość z zakresu 1-7", "1"},
    {"dec", "MaskEdit1", C, "7", nullptr, "7"},
    {"dec", "Nr_nad_dec", X, "8192", "Wpisz wartość z zakresu od 0 do 8191 !", "0001"},
    {"dec", "Nr_nad_dec", X, "9999", "Wpisz wartość z zakresu od 0 do 8191 !", "0001"},
    {"dec", "Nr_nad_dec", X, "0000", nullptr, "0000"},
    {"dec", "Nr_nad_dec", X, "8191", nullptr, "8191"},
    {"dec", "Nr_nad_dec", X, "9 99", nullptr, "9 99"}, // unreadable: field left as it is
    {"dec", "Licz_kod_dec", C, "0", k09, "8"},
    {"dec", "Licz_kod_dec", C, "1", nullptr, "1"},
    {"dec", "Czas_test_dec", C, "4", k03, "0"},
    {"dec", "Czas_zas_dec", C, "7", k03, "0"},
    {"dec", "Czash_test_dec", X, "64", "Wartość maksymalna - 63!", "63"},

    // MILCOL D
    {"vis", "Kod3", X, "G", kCode, "F"},
    {"vis", "Kod3", X, "g", kCode, "F"},
    {"vis", "Kod_pow_zas", X, "Z", kCode, "F"},
    {"vis", "Kodt", X, "F", nullptr, "F"},
    {"vis", "Kodp1", X, "0", nullptr, "0"},
    {"vis", "Kod_niska_bat", X, "", nullptr, ""},
    {"vis", "Nr_sys_vis", X, "256", "Wartość maksymalna numeru systemu - 255!", "255"},
    {"vis", "Nr_sys_vis", X, "999", "Wartość maksymalna numeru systemu - 255!", "255"},
    {"vis", "Nr_sys_vis", X, "255", nullptr, "255"},
    {"vis", "Nr_nad_vis", C, "8", kOctal, ""},
    {"vis", "Nr_nad_vis", C, "718", kOctal, ""},
    {"vis", "Licz_kod_vis", X, "16", "Wartość maksymalna - 15 !", "15"},
    {"vis", "Licz_kod_vis", X, "00", nullptr, "00"},
    {"vis", "Czas_test_vis", X, "4", k03, "0"},
    {"vis", "Czas_zasil_vis", X, "5", k03, "0"},
    {"vis", "Czash_test_vis", X, "64", "Wartość maksymalna - 63!", "63"},

    // Centurion
    {"nok", "Nr_sieci_nok", X, "512", "Wartość maksymalna numeru sieci - 511!", "511"},
    {"nok", "Nr_sieci_nok", X, "000", nullptr, "000"},
    {"nok", "Nr_nad_nok", X, "999", "Wartość maksymalna numeru nadajnika - 255!", "255"},
    {"nok", "Licz_kod_nok", X, "31", "Maksymalna ilość paczek - 30!", "30"},
    {"nok", "Licz_alarm_nok", X, "16", "Wartość maksymalna - 15 !", "15"},
    {"nok", "Czas_test_nok", X, "256", "Wartość maksymalna - 255!", "255"},
    {"nok", "Czas_zas_nok", X, "4", k03, "0"},
    {"nok", "Czas_zas_nok", X, "", nullptr, ""},
    {"mul", "Nr_sieci_mul", X, "512", "Wartość maksymalna numeru sieci - 511!", "511"},
    {"mul", "Nr_nad_mul", X, "256", "Wartość maksymalna numeru nadajnika - 255!", "255"},
    {"mul", "Licz_kod_mul", X, "99", "Maksymalna ilość paczek - 30!", "30"},
    {"mul", "Licz_alarm_mul", X, "16", "Wartość maksymalna - 15 !", "15"},
    {"mul", "Czas_test_mul", X, "999", "Wartość maksymalna - 255!", "255"},
    {"mul", "Czas_zasil_mul", X, "9", k03, "0"},
    {"mul", "Czas_zasil_mul", X, "3", nullptr, "3"},
};

// Each row goes through the same steps: find the field, confirm its declared event, type the text
// on a fresh panel and run the field's check on the text as read back. Then it either expects no
// outcome, or applies the outcome's replacement text and compares.
TEST(FieldChecks, MessageAndResultingText)
{
    for (const CheckCase& c : kCases) {
        // The trace names both field and typed text because one field appears in several rows, and
        // without it a failure would not say which row it came from.
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.typed + "'");
        const FormatDef& format = formatBySuffix(c.format);
        const FieldDef* field = format.find(c.field);
        // ASSERT_NE leaves the whole test on a missing field, so the rows after it do not run; a
        // misspelled name in the table hides any later failures.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->check.when, c.when);

        // A new panel per row starts from the format's initial values, so no row sees text left by
        // an earlier one; rows such as Licz_alarm_okt rely on knowing that initial value.
        PanelState panel(format);
        panel.setText(c.field, c.typed);
        // The check receives panel.text, not c.typed, so it judges what the mask let through; each
        // row tests the mask and the check together.
        const auto outcome = runCheck(field->check, panel.text(c.field));
        if (!c.message) {
            // The streamed message is evaluated only when the expectation fails, that is when the
            // optional does hold an outcome, and it then shows which message came unexpectedly.
            EXPECT_FALSE(outcome.has_value()) << outcome->message;
            EXPECT_EQ(panel.text(c.field), c.result);
            continue;
        }
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->message, c.message);
        // The replacement goes back through setText, the same path as typing, so the expected
        // result is the field's text after the mask has taken it.
        panel.setText(c.field, outcome->newText);
        EXPECT_EQ(panel.text(c.field), c.result);
    }
}

// Fields with no check must declare CheckWhen::Never; a field that gains a check, or disappears
// from its format, fails here.
TEST(FieldChecks, FieldsWithoutCheckTakeAnything)
{
    const std::pair<std::string_view, std::string_view> unchecked[] = {
        {"okt", "Czas_alarm_okt"},  {"okt", "Czash_zas_okt"},  {"dec", "Licz_test_dec"},
        {"dec", "Licz_alarm_dec"},  {"dec", "Czas_alarm_dec"}, {"dec", "Czash_zas_dec"},
        {"vis", "Licz_test_vis"},   {"vis", "Licz_alarm_vis"}, {"vis", "Czas_alarm_vis"},
        {"vis", "Czash_zasil_vis"}, {"nok", "Licz_test_nok"},  {"nok", "Czas_alarm_nok"},
        {"nok", "Czash_zas_nok"},   {"mul", "Licz_test_mul"},  {"mul", "Czas_alarm_mul"},
        {"mul", "Czash_zasil_mul"},
    };
    // Each pair names the format by suffix and then the field inside it, since the same stem
    // appears with a different suffix in each format.
    for (const auto& [suffix, name] : unchecked) {
        SCOPED_TRACE(name);
        const FieldDef* f = formatBySuffix(suffix).find(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->check.when, CheckWhen::Never);
    }
    // Nr_nad_dec has a change handler that does nothing; its range is
    // checked only when the field is left.
    EXPECT_EQ(larsDec().find("Nr_nad_dec")->check.when, CheckWhen::Exit);
}

} // namespace
} // namespace kn330
