// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// LARS1 decimal: panel GroupBox2, settings record Ustawienia_dec (92 bytes),
// encoder Przepis_dec.

#include "conversions.h"
#include "wire.h"
#include "field_reading.h"
#include "lars_layout.h"
#include "table_builders.h"
#include "translatable.h"

namespace kn330 {

namespace {

using namespace table;

// The groups are in input order, because position k becomes bit k of byte 0 (and likewise of byte
// 1 for the restore groups).
constexpr std::array<std::string_view, 8> kInputGroups = {
    "Wej1_dec", "Wej2_dec", "Wej3_dec", "Wej4_dec", "Wej5_dec", "Wej6_dec", "Wej7_dec", "Wej8_dec",
};
constexpr std::array<std::string_view, 8> kRestoreGroups = {
    "Wej1AB_dec", "Wej2AB_dec", "Wej3AB_dec", "Wej4AB_dec",
    "Wej5AB_dec", "Wej6AB_dec", "Wej7AB_dec", "Wej8AB_dec",
};

// One message is shared by both quarter-hour fields, whose checks allow 0 to 3.
constexpr std::string_view kRange03 = KN330_TR_NOOP("kn330", "Wpisz wartość z zakresu 0-3");

// The values are set by position, so their order must follow the members of lars::Names, or fields
// would be read into the wrong bytes.
constexpr lars::Names kLarsNames = {"Licz_kod_dec",        "Alarm_zas_akt_dec", "Licz_test_dec",
                                    "Zerow_czas_test_dec", "Licz_alarm_dec",    "Czash_test_dec",
                                    "Czas_test_dec",       "Czas_alarm_dec",    "Czash_zas_dec",
                                    "Czas_zas_dec",        kInputGroups,        kRestoreGroups};

// The fields the block carries, found in the table once.
struct Fields {
    lars::Fields lars;
    // These fields lie outside the shared bytes 0 to 7: only the address word and bit 0x40 of byte
    // 2 carry them.
    FieldRef system, number;

    // Each lookup checks name and kind against the table, so this must run after d.fields is
    // complete; a mismatch throws std::logic_error.
    explicit Fields(const FormatDef& d)
        : lars(d, kLarsNames), system(d.field("MaskEdit1", FieldKind::MaskEdit)),
          number(d.field("Nr_nad_dec", FieldKind::MaskEdit))
    {
    }
};

// Przepis_dec.
Block encodeDecimal(const PanelState& p, const Fields& f)
{
    using namespace reading;
    // Both address fields are read first, as decimal text; any failure here or below throws before
    // a byte is produced.
    const int s = textInt(p, f.system);
    const int n = textInt(p, f.number);

    std::array<int, kBlockSize> L{};
    L[0] = inputBits(p, f.lars.inputGroups);
    L[1] = inputBits(p, f.lars.restoreGroups);
    // The packet count comes from the first character only, and 1 to 9 fits the low nibble. Bits
    // 0x80 and 0x10 are always set, and 0x40 marks systems 4 to 7.
    L[2] = firstCharInt(p, f.lars.codes) | 0x80 | 0x10 | (s > 3 ? 0x40 : 0) |
        flag(p, f.lars.mainsAlarm, 0x20);
    // The repeat count goes out one higher: 9 tests send 10 in the low nibble.
    L[3] = (textInt(p, f.lars.tests) + 1) | 0x10 | flag(p, f.lars.testReset, 0x40);
    L[4] = textInt(p, f.lars.alarms);
    // Hours are counted in quarters: 12 h and 0 quarters give 48. With the checks capping hours at
    // 63 and quarters at 3, the largest value is 63 * 4 + 3 = 255.
    L[5] = textInt(p, f.lars.testHours) * 4 + textInt(p, f.lars.testQuarters);
    L[6] = textInt(p, f.lars.alarmTime);
    L[7] = textInt(p, f.lars.delayHours) * 4 + textInt(p, f.lars.delayQuarters);

    // The octal format's address word, with N mod 16 in the group slot, the
    // octal digits of N div 16 in the digit slots and s mod 4 in the system
    // slot (bit 2 of s travels as 0x40 in L2).
    const int system = s > 3 ? (s & ~4) : s;
    // Bit 15 is always set. For systems 1 to 7, each term puts a group of bits, in the reversed
    // order InvertByte gives them, into its own range.
    int w = 0x8000;
    // For s = 1 and n = 1, InvertByte(1) is 0x80, so the system adds 0x20 and the group adds 0x08,
    // giving w = 0x8028.
    w += InvertByte(system) / 4;
    w += InvertByte(n & 0x0F) / 16;
    // Bits 4-6, 7-9 and 10-12 of n land in bits 12-14, 9-11 and 6-8. The masks drop the bits of n
    // above bit 12, matching the field's limit of 8191.
    w += InvertByte((n & 0x70) / 8) * 256;
    w += InvertByte((n & 0x380) / 64) * 32;
    w += InvertByte((n & 0x1C00) / 512) * 4;
    return lars::withAddressWord(L, w);
}

void decodeDecimal(const Block& wire, const Fields& f, DecodedFields& out)
{
    using decoding::rev;
    const int w = lars::decodeBytes0to7(wire, f.lars, out);
    // The address word holds only s mod 4, so bit 2 of the system comes from byte 2 once the line
    // reversal is undone.
    const bool systemBit2 = InvertByte(wire[2]) & 0x40; // travels in byte 2
    out.number(f.system, rev(w >> 4, 2) + (systemBit2 ? 4 : 0));
    // Each term undoes an encoder step: word bits 0-3 give bits 0-3 of n, bits 12-14 give 4-6,
    // bits 9-11 give 7-9, and bits 6-8 give 10-12.
    out.number(f.number,
               rev(w, 4) | rev(w >> 12, 3) << 4 | rev(w >> 9, 3) << 7 | rev(w >> 6, 3) << 10);
}

FormatDef build()
{
    FormatDef d;
    d.suffix = "dec";
    d.menuText = KN330_TR_NOOP("kn330", "KN330 - LARS1 Dziesiętny");
    d.menuHandler = "LARSDecymalny1Click";
    d.panelName = "GroupBox2";
    d.caption = KN330_TR_NOOP("kn330", "LARS1 Dziesiętny");
    d.openDialog = "OpenDialog2";
    d.saveDialog = "SaveDialog2";
    d.filterName = KN330_TR_NOOP("kn330", "decymalny");
    setButtons(d, "Button17", "Button18", "Button2", "Button4");
    // The last slot is restore group 8's choice at 60 + 4 * 7 = 88, four bytes long, so the record
    // ends at 92.
    d.recordSize = 92;

    const auto C = CheckWhen::Change;
    const auto X = CheckWhen::Exit;
    d.fields = {
        edit("MaskEdit1", "0;1;_", "1", KN330_TR_NOOP("kn330", "Numer systemu (1-7)"), KN330_TR_NOOP("kn330", "Numer systemu:"), "", params(0),
             firstCharIn(C, '1', '7', KN330_TR_NOOP("kn330", "Wpisz wartość z zakresu 1-7"), "1", "1"), textSlot(0, 1)),
        edit("Nr_nad_dec", "0000;1;_", "0001", KN330_TR_NOOP("kn330", "Numer nadajnika"),
             KN330_TR_NOOP("kn330", "Numer nadajnika (0000-8191):"), "", params(1),
             intIn(X, 0, 8191, KN330_TR_NOOP("kn330", "Wpisz wartość z zakresu od 0 do 8191 !"), "0001", "0001"),
             textSlot(2, 4)),
        edit("Licz_kod_dec", "0;1;_", "8", KN330_TR_NOOP("kn330", "Liczba paczek w telegramie (1-9)"),
             KN330_TR_NOOP("kn330", "Liczba kodów w telegramie:"), "", params(2),
             firstCharIn(C, '1', '9', KN330_TR_NOOP("kn330", "Dopuszczalne wartości z zakresu 1-9"), "8", "8"),
             textSlot(7, 1)),
        edit("Licz_test_dec", "0;1;_", "2", KN330_TR_NOOP("kn330", "Liczba powtórzeń telegramów testowych (1-9)"),
             KN330_TR_NOOP("kn330", "Liczba powtórzeń testu:"), "", params(3), noCheck(), textSlot(9, 1)),
        edit("Licz_alarm_dec", "0;1;_", "4", KN330_TR_NOOP("kn330", "Liczba powtórzeń alarmów (1-9)"),
             KN330_TR_NOOP("kn330", "Liczba powtórzeń alarmu:"), "", params(4), noCheck(), textSlot(11, 1)),
        edit("Czash_test_dec", "00;1;_", "12", KN330_TR_NOOP("kn330", "Czas testu nadajnika"), KN330_TR_NOOP("kn330", "Czas powtarzania testów:"),
             KN330_TR_NOOP("kn330", "[h]"), params(5), intAtMost(X, 63, KN330_TR_NOOP("kn330", "Wartość maksymalna - 63!"), "63"), textSlot(13, 2)),
        edit("Czas_test_dec", "0;1;_", "0", KN330_TR_NOOP("kn330", "Czas testu nadajnika"), "", KN330_TR_NOOP("kn330", "[kwd]"),
             params(5, Column::Second), firstCharAtMost(C, '3', kRange03, "0"), textSlot(16, 1)),
        edit("Czas_alarm_dec", "00;1;_", "10", KN330_TR_NOOP("kn330", "Czas powtarzania telegramów alarmowych"),
             KN330_TR_NOOP("kn330", "Czas powtarzania alarmów:"), KN330_TR_NOOP("kn330", "[s]"), params(6), noCheck(), noSlot()),
        edit("Czash_zas_dec", "0", "2", KN330_TR_NOOP("kn330", "Opóźnienie sygnalizacji awarii zasilania sieciowego"),
             KN330_TR_NOOP("kn330", "Opóźnienie zaniku zasilania:"), KN330_TR_NOOP("kn330", "[h]"), params(7), noCheck(), textSlot(21, 2)),
        edit("Czas_zas_dec", "0;1;_", "0", KN330_TR_NOOP("kn330", "Opóźnienie sygnalizacji awarii zasilania sieciowego"),
             "", KN330_TR_NOOP("kn330", "[kwd]"), params(7, Column::Second), firstCharAtMost(C, '3', kRange03, "0"),
             textSlot(24, 1)),
        checkBox("Alarm_zas_akt_dec", KN330_TR_NOOP("kn330", "Włączenie sygnalizacji awarii zasilania sieciowego"),
                 KN330_TR_NOOP("kn330", "Alarm zaniku zasilania aktywny:     "), params(8), flagSlot(26)),
        checkBox("Zerow_czas_test_dec", KN330_TR_NOOP("kn330", "Włączenie funkcji kasowania czasu testów przez alarmy"),
                 KN330_TR_NOOP("kn330", "Zerowanie czasu testu przez alarm:  "), params(9), flagSlot(27)),
    };
    // Input 8 starts on item 1 and inputs 1 to 7 on item 0. Their slots sit four bytes apart, from
    // 28 to 56.
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Only the first group carries the hint.
        d.fields.push_back(radio(kInputGroups[i], k == 7 ? 1 : 0,
                                 k == 0 ? "NC - normalnie zwarte;  NO - normalnie otwarte" : "",
                                 kInputRowLabels[i], inputs(k, Column::NcNo),
                                 choiceSlot(28 + 4 * k)));
    }
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Every restore group starts on item 1 and repeats the hint but has no label of its own.
        // Their slots run from 60 to 88.
        d.fields.push_back(radio(kRestoreGroups[i], 1,
                                 "P - z sygnalizacją powrotów; B - bez sygnalizacji powrotów", "",
                                 inputs(k, Column::BP), choiceSlot(60 + 4 * k)));
    }
    // This comes after both loops because Fields(d) looks the names up in d.fields. There is a
    // single codec, so one block is sent.
    d.blocks = {codec(kProgrammingStatus, Fields(d), encodeDecimal, decodeDecimal)};
    return d;
}

} // namespace

const FormatDef& larsDec()
{
    // The table is built on the first call only, and later calls return the same table.
    static const FormatDef def = build();
    return def;
}

} // namespace kn330
