// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Centurion NR4-K3: panel GroupBox5, settings record Ustawienia_nok
// (64 bytes), encoder Przepis_nok.

#include "centurion.h"
#include "encoders.h"
#include "table_builders.h"

namespace kn330 {

namespace {

// Returns the one NR4-K3 description, built by the lambda on the first call. The block encoder and
// the format builder share it.
const centurion::Variant& variant()
{
    static const centurion::Variant v = [] {
        centurion::Variant c;
        c.suffix = "nok";
        c.menuText = "KN330 - Centurion NR4-K3";
        c.menuHandler = "CenturionNR4K31Click";
        c.panelName = "GroupBox5";
        c.caption = "Centurion NR4-k3";
        c.openDialog = "OpenDialog3";
        c.saveDialog = "SaveDialog3";
        c.filterName = "nokton";
        c.loadButton = "Button19";
        c.saveButton = "Button20";
        c.programButton = "Button9";
        c.cancelButton = "Button10";
        // Uses the shared hint text from the table builders rather than a literal of its own.
        c.loadHint = table::kLoadHint;
        c.system = {"Nr_sieci_nok", "Numer systemu"};
        c.subscriber = {"Nr_nad_nok", "Numer nadajnika"};
        c.codes = {"Licz_kod_nok", "Liczba paczek w telegramie (1-30)"};
        c.tests = {"Licz_test_nok", "Liczba powtórzeń telegramów testowych (1-99)"};
        c.alarms = {"Licz_alarm_nok", "Liczba powtórzeń telegramów alarmowych (1-99)"};
        c.testTime = {"Czas_test_nok", "Czas powtarzania telegramów testowych (1-255 minut)"};
        c.alarmTime = {"Czas_alarm_nok", "Czas powtarzania telegramów alarmowych"};
        c.delayHours = {"Czash_zas_nok", "Opóźnienie sygnalizacji awarii zasilania (0-9)"};
        c.delayQuarters = {"Czas_zas_nok", "(0-3)"};
        // Parsed by EditMask as one digit position. The literals part "1" is not "0", so literals
        // are kept, and '_' marks an unfilled position.
        c.delayQuartersMask = "0;1;_";
        c.mainsAlarm = {"Alarm_zasil_akt", "Włączenie sygnalizacji awarii zasilania sieciwego"};
        c.repeaters = {"Wlacz_retr", "Włączenie trybu pracy przez retransmitery"};
        c.inputs = {"Wej1_nok", "Wej2_nok", "Wej3_nok", "Wej4_nok",
                    "Wej5_nok", "Wej6_nok", "Wej7_nok", "Wej8_nok"};
        c.inputHint = "NC - normalnie zwarte;  NO - normalnie otwarte";
        // The Variant's std::array holds exactly eight texts. "Alarm" may appear more than once
        // because entries are kept by position.
        c.inputFunctions = {"Tryb", "Alarm", "Napad", "Pożar", "Alarm", "Alarm", "Alarm", "Alarm"};
        // A zero marker leaves byte 2 unchanged by the OR, unlike the MULTI variant's 0x80.
        c.byte2Marker = 0;
        return c;
    }();
    return v;
}

// Takes the shared Centurion definition and gives it a single programming-status block encoded by
// encodeNok.
FormatDef build()
{
    FormatDef d = centurion::build(variant());
    d.blocks = {{table::kProgrammingStatus, encodeNok}};
    return d;
}

} // namespace

// Cached in a function-local static after the first build. Each caller gets the same FormatDef.
const FormatDef& centurionNok()
{
    static const FormatDef def = build();
    return def;
}

// Forwards to the shared encoder with the NR4-K3 variant; this is the function the format's block
// list points to.
Block encodeNok(const PanelState& panel) { return centurion::encode(panel, variant()); }

} // namespace kn330
