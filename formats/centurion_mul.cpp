// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Centurion MULTI: panel GroupBox6, settings record Ustawienia_mul
// (64 bytes), encoder Przepis_mul.

#include "centurion.h"
#include "encoders.h"
#include "table_builders.h"

namespace kn330 {

namespace {

// Returns the one MULTI description that both build and encodeMul hand to the shared Centurion
// code. The function-local static is filled by the lambda on the first call, and later calls
// return that same object.
const centurion::Variant& variant()
{
    static const centurion::Variant v = [] {
        centurion::Variant c;
        c.suffix = "mul";
        c.menuText = "KN330 - Centurion MULTI";
        c.menuHandler = "CenturionMulti1Click";
        c.panelName = "GroupBox6";
        c.caption = "Centurion MULTI";
        c.openDialog = "OpenDialog4";
        c.saveDialog = "SaveDialog4";
        c.filterName = "multi";
        c.loadButton = "Button21";
        c.saveButton = "Button22";
        c.programButton = "Button11";
        c.cancelButton = "Button12";
        c.loadHint = "Ładowanie ustawień zapianych w pliku"; // sic, as the panel shows it
        c.system = {"Nr_sieci_mul", "Numer systemu"};
        c.subscriber = {"Nr_nad_mul", "Numer ndajnika"};
        c.codes = {"Licz_kod_mul", "Liczba paczek w telegramie (1-30)"};
        c.tests = {"Licz_test_mul", "Liczba powtórzeń telegramów testowych (1-9)"};
        c.alarms = {"Licz_alarm_mul", "Liczba powtórzeń telegramów alarmowych (1-15)"};
        c.testTime = {"Czas_test_mul", "Czas powtarzania testów (1-255 minut)"};
        c.alarmTime = {"Czas_alarm_mul", "Czas powtarzania alarmów (1-99)"};
        c.delayHours = {"Czash_zasil_mul", "Czas opóźnienia sygnalizacji awarii zasilania (0-9)"};
        c.delayQuarters = {"Czas_zasil_mul", "(0-3)"};
        // A single digit position with no literals or blank part. The NR4-K3 variant uses "0;1;_"
        // for the same field.
        c.delayQuartersMask = "0";
        c.mainsAlarm = {"Alarm_zasil_mul", "Włączenie sygnalizacji awarii zasilania"};
        c.repeaters = {"Retr_wlacz", "Włączenie trybu pracy przez retransmitery"};
        c.inputs = {"Wej1_mul", "Wej2_mul", "Wej3_mul", "Wej4_mul",
                    "Wej5_mul", "Wej6_mul", "Wej7_mul", "Wej8_mul"};
        c.inputHint = "NC - normalnie zwarte;  NO - normalnie otwarte";
        c.inputFunctions = {"Partycja 1", "Alarm 2", "Alarm 3", "Alarm 4",
                            "Partycja 2", "Alarm 6", "Alarm 7", "Alarm 8"};
        // An OR with 0x80 sets bit 7 and leaves the other bits alone: a byte 2 of 0x05 becomes
        // 0x85.
        c.byte2Marker = 0x80;
        return c;
    }();
    return v;
}

// Starts from the definition the shared builder makes for this variant, then sets this format's
// own block list.
FormatDef build()
{
    FormatDef d = centurion::build(variant());
    // The assignment replaces whatever blocks the shared builder set. This format then has exactly
    // one block, index 0, the programming status, encoded by encodeMul.
    d.blocks = {{table::kProgrammingStatus, encodeMul}};
    return d;
}

} // namespace

// Built on the first call and kept in a function-local static, so callers get a reference that
// stays valid for the rest of the program.
const FormatDef& centurionMul()
{
    static const FormatDef def = build();
    return def;
}

// The same function is stored in the format's block list, so both paths encode with the MULTI
// variant.
Block encodeMul(const PanelState& panel) { return centurion::encode(panel, variant()); }

} // namespace kn330
