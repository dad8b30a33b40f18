// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// MILCOL D: panel GroupBox3, settings record Ustawienia_vis (140 bytes),
// three encoders Przepis_vis, Przepis_vis2, Przepis_vis3.

#include "conversions.h"
#include "encoders.h"
#include "field_reading.h"
#include "milcol_codes.h"
#include "table_builders.h"

namespace kn330 {

namespace {

using namespace table;

constexpr std::array<std::string_view, 8> kInputGroups = {
    "Wej1_vis", "Wej2_vis", "Wej3_vis", "Wej4_vis", "Wej5_vis", "Wej6_vis", "Wej7_vis", "Wej8_vis",
};
constexpr std::array<std::string_view, 8> kRestoreGroups = {
    "Wej1AB_vis", "Wej2AB_vis", "Wej3AB_vis", "Wej4AB_vis",
    "Wej5AB_vis", "Wej6AB_vis", "Wej7AB_vis", "Wej8AB_vis",
};
constexpr std::array<std::string_view, 8> kAlarmCodes = {
    "Kod1", "Kod2", "Kod3", "Kod4", "Kod5", "Kod6", "Kod7", "Kod8",
};
constexpr std::array<std::string_view, 8> kRestoreCodes = {
    "Kodp1", "Kodp2", "Kodp3", "Kodp4", "Kodp5", "Kodp6", "Kodp7", "Kodp8",
};
constexpr std::array<std::string_view, 8> kDigits = {"1", "2", "3", "4", "5", "6", "7", "8"};

constexpr std::string_view kCodeMask = ">A;1;_";
constexpr std::string_view kCodeHint = "Kod zdarzenia (0-9 oraz A-F)";
constexpr std::string_view kRange03 = "Wpisz wartość z zakresu 0-3";

Check codeCheck()
{
    return firstCharIn(CheckWhen::Exit, '0', 'F', "Wartość 0-9 lub od A do F", "0", "F");
}

FieldDef code(std::string_view name, std::string_view initial, std::string_view label,
              Placement place, int offset)
{
    return edit(name, kCodeMask, initial, kCodeHint, label, "", place, codeCheck(),
                textSlot(offset, 1));
}

FormatDef build()
{
    FormatDef d;
    d.suffix = "vis";
    d.menuText = "KN330 - MILCOL D";
    d.menuHandler = "MILCOLD1Click";
    d.panelName = "GroupBox3";
    d.caption = "MILCOL D";
    d.openDialog = "OpenDialog5";
    d.saveDialog = "SaveDialog5";
    d.filterName = "milcol";
    setButtons(d, "Button23", "Button24", "Button5", "Button6");
    d.recordSize = 140;
    d.hasEventCodes = true;

    const auto C = CheckWhen::Change;
    const auto X = CheckWhen::Exit;
    // Hint misspellings ("alrmowych", "zailania") are what installers see.
    d.fields = {
        edit("Nr_sys_vis", "000;1;_", "001", "Numer systemu (000-255)",
             "Numer systemu (000-255):", "", params(0),
             intAtMost(X, 255, "Wartość maksymalna numeru systemu - 255!", "255"), textSlot(0, 3)),
        edit("Nr_nad_vis", "000;1;_", "001", "Numer nadajnika (wartość oktalna 000 do 777)",
             "Numer nadajnika (000-777):", "", params(1),
             eachCharAtMost(C, '7', "Wartość oktalna 000-777", ""), textSlot(4, 3)),
        edit("Licz_kod_vis", "00;1;_", "15", "Liczba paczek w telegramie (1-15)",
             "Liczba kodów w telegramie:", "", params(2),
             intAtMost(X, 15, "Wartość maksymalna - 15 !", "15"), textSlot(8, 2)),
        edit("Licz_test_vis", "0;1;_", "3", "Liczba powtórzeń telegramów testowych",
             "Liczba powtórzeń testu:", "", params(3), noCheck(), textSlot(11, 1)),
        edit("Licz_alarm_vis", "0;1;_", "4", "Liczba powtórzeń telegramów alarmowych",
             "Liczba powtórzeń alarmu:", "", params(4), noCheck(), textSlot(13, 1)),
        edit("Czash_test_vis", "00;1;_", "12", "Czas powtarzania telegramów testowych",
             "Czas powtarzania testów:", "[h]", params(5),
             intAtMost(X, 63, "Wartość maksymalna - 63!", "63"), textSlot(15, 2)),
        edit("Czas_test_vis", "0", "0", "", "", "[kwd]", params(5, Column::Second),
             firstCharAtMost(X, '3', kRange03, "0"), textSlot(18, 1)),
        edit("Czas_alarm_vis", "00;1;_", "10", "Czas powtarzania telegramów alrmowych",
             "Czas powtarzania alarmów:", "[s]", params(6), noCheck(), noSlot()),
        edit("Czash_zasil_vis", "0;1;_", "2", "Opóźnienie sygnalizacji awarii zailania",
             "Opóźnienie zaniku zasilania:", "[h]", params(7), noCheck(), textSlot(23, 1)),
        edit("Czas_zasil_vis", "0;1;_", "0", "", "", "[kwd]", params(7, Column::Second),
             firstCharAtMost(X, '3', kRange03, "0"), textSlot(25, 1)),
        checkBox("Zero_alarm", "Włączenie funkcji zerowania licznika czasu testów przez alarmy",
                 "Zerowanie czasu testu przez alarm:  ", params(8), flagSlot(29)),
    };
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(radio(
            kInputGroups[i], k == 7 ? 1 : 0, "NO - normalnie otwarte; NC - normalnie zamknięte",
            kInputRowLabels[i], inputs(k, Column::NcNo), choiceSlot(32 + 4 * k)));
    }
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(radio(kRestoreGroups[i], 1,
                                 "P - z sygnalizacją powrotów; B - bez sygnalizacji powrotów", "",
                                 inputs(k, Column::BP), choiceSlot(64 + 4 * k)));
    }
    // Event codes: the record keeps the alarm codes, then the battery, mains
    // and test codes, then the restore codes.
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(
            code(kAlarmCodes[i], kDigits[i], "", inputs(k, Column::Alarm), 96 + 2 * k));
    }
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(
            code(kRestoreCodes[i], kDigits[i], "", inputs(k, Column::Restore), 118 + 2 * k));
    }
    d.fields.push_back(code("Kodt", "F", "Kod testu okresowego:", events(0, Column::Alarm), 116));
    d.fields.push_back(code("Kod_zanik_zas", "A",
                            "Kod zaniku zasilania sieciowego:", events(1, Column::Alarm), 114));
    d.fields.push_back(code("Kod_pow_zas", "B", "", events(1, Column::Restore), 136));
    d.fields.push_back(checkBox("Zasil_akt", "Włączenie sygnalizacji awarii zasilania sieciowego",
                                "", events(1, Column::Active), flagSlot(27)));
    d.fields.push_back(code("Kod_niska_bat", "C",
                            "Kod niskiego napięcia akumulatora:", events(2, Column::Alarm), 112));
    d.fields.push_back(code("Kod_pow_niska_bat", "D", "", events(2, Column::Restore), 134));
    d.fields.push_back(checkBox("Bat_akt", "Włączenie sygnalizacji niskiego napięcia akumulatora",
                                "", events(2, Column::Active), flagSlot(28)));

    d.blocks = {
        {kProgrammingStatus, encodeVis1},
        {"Programowanie parametrów......", encodeVis2},
        {"Programowanie parametrów.........", encodeVis3},
    };
    return d;
}

// Codes travel with their four bits reversed in the low nibble; byte 3 also
// carries the block's marker bits.
Block encodeCodes(const PanelState& p, const std::array<std::string_view, kBlockSize>& codes,
                  int byte3Marker)
{
    std::array<int, kBlockSize> L{};
    for (std::size_t i = 0; i < codes.size(); ++i)
        L[i] = InvertByte(reading::firstCharHex(p, codes[i])) / 16;
    L[3] |= byte3Marker;
    return toWire(L);
}

} // namespace

const FormatDef& milcolVis()
{
    static const FormatDef def = build();
    return def;
}

Block encodeVis1(const PanelState& p)
{
    using namespace reading;
    const int v = textInt(p, "Nr_nad_vis");
    const int h = v / 100, t = (v / 10) % 10, u = v % 10;
    // Transmitter word: the three octal digits, each reversed into 3 bits.
    const int word = InvertByte(h) / 32 + InvertByte(t) / 4 + (InvertByte(u) * 2) % 65536;

    std::array<int, kBlockSize> L{};
    L[0] = inputBits(p, kInputGroups);
    L[1] = inputBits(p, kRestoreGroups);
    L[2] = textInt(p, "Licz_kod_vis") | (word >= 256 ? 0x40 : 0) | flag(p, "Bat_akt", 0x10) |
        flag(p, "Zasil_akt", 0x20);
    L[3] = (textInt(p, "Licz_test_vis") + 1) | 0x80 | 0x10 | flag(p, "Zero_alarm", 0x40);
    L[4] = InvertByte(firstCharHex(p, "Kodt")) + textInt(p, "Licz_alarm_vis");
    L[5] = textInt(p, "Czash_test_vis") * 4 + textInt(p, "Czas_test_vis");
    L[6] = textInt(p, "Czas_alarm_vis");
    L[7] = textInt(p, "Czash_zasil_vis") * 4 + textInt(p, "Czas_zasil_vis");
    const int system = textInt(p, "Nr_sys_vis");
    L[9] = word % 256;
    Block wire = toWire(L);
    // The system number goes out as it is, not bit-reversed.
    wire[8] = static_cast<std::uint8_t>(system & 0xFF);
    return wire;
}

Block encodeVis2(const PanelState& p)
{
    return encodeCodes(p, milcol::kAlarmCodeBytes, milcol::kAlarmBlockMarker);
}

Block encodeVis3(const PanelState& p)
{
    return encodeCodes(p, milcol::kRestoreCodeBytes, milcol::kRestoreBlockMarker);
}

} // namespace kn330
