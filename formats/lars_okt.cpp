// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// LARS octal: panel GroupBox1, settings record Ustawienia_okt (96 bytes),
// encoder Przepis_okt.

#include "conversions.h"
#include "wire.h"
#include "field_reading.h"
#include "lars_layout.h"
#include "table_builders.h"
#include "translatable.h"

namespace kn330 {

namespace {

using namespace table;

// Names of the eight per-input NC/NO radio groups, in input order. build() creates them, and input
// k gets choiceSlot 32 + 4k. kLarsNames passes the same array on, so lars::Fields can find them
// for encoding.
constexpr std::array<std::string_view, 8> kInputGroups = {
    "Wej1_okt", "Wej2_okt", "Wej3_okt", "Wej4_okt", "Wej5_okt", "Wej6_okt", "Wej7_okt", "Wej8_okt",
};
// Names of the eight per-input restore radio groups, in input order. Input k is stored at
// choiceSlot 64 + 4k, so input 8 lands at offset 92.
constexpr std::array<std::string_view, 8> kRestoreGroups = {
    "Wej1AB_okt", "Wej2AB_okt", "Wej3AB_okt", "Wej4AB_okt",
    "Wej5AB_okt", "Wej6AB_okt", "Wej7AB_okt", "Wej8AB_okt",
};

// Shared by the three 1-9 checks (code count, test repeats, alarm repeats), so a change here
// alters all three messages.
constexpr std::string_view kRange09 = KN330_TR_NOOP("kn330", "Dopuszczalne wartości z zakresu 1-9");
// Shared by the system number and both quarter-hour fields, whose checks all allow the first
// character only up to '3'.
constexpr std::string_view kRange03 = KN330_TR_NOOP("kn330", "Wpisz wartość z zakresu 0-3");

// This is aggregate initialization, so each name binds to a lars::Names member by position.
// Reordering the list gives a name another role in the shared encoder and decoder.
constexpr lars::Names kLarsNames = {"Licz_kod_okt",        "Alarm_zas_akt",  "Licz_test_okt",
                                    "Zerow_czas_test_okt", "Licz_alarm_okt", "Czas_testh_okt",
                                    "Czas_test_okt",       "Czas_alarm_okt", "Czash_zas_okt",
                                    "Czas_zas_okt",        kInputGroups,     kRestoreGroups};

// The fields the block carries, found in the table once.
struct Fields {
    // Fields common to the LARS formats, looked up through kLarsNames.
    lars::Fields lars;
    // The three address fields only this format has; encodeOctal packs them into the address word.
    FieldRef group, system, number;

    // FormatDef::field throws std::logic_error when a name is missing or has another kind. A
    // Fields can therefore only be built once build() has filled d.fields, which is why it is made
    // after the push_back loops.
    explicit Fields(const FormatDef& d)
        : lars(d, kLarsNames), group(d.field("Nr_grup_okt", FieldKind::MaskEdit)),
          system(d.field("Nr_sys_okt", FieldKind::MaskEdit)),
          number(d.field("Nr_nad_okt", FieldKind::MaskEdit))
    {
    }
};

// Przepis_okt.
Block encodeOctal(const PanelState& p, const Fields& f)
{
    using namespace reading;
    // Logical bytes before they go onto the wire. Bytes 8 and 9 are left at zero here; the address
    // word reaches the block through lars::withAddressWord.
    std::array<int, kBlockSize> L{};
    L[0] = inputBits(p, f.lars.inputGroups);
    L[1] = inputBits(p, f.lars.restoreGroups);
    // The low bits hold the code count, bit 0x10 is always set, and 0x20 marks an active mains
    // alarm. For example, count "8" with the mains box checked gives 8 | 0x10 | 0x20 = 0x38.
    L[2] = firstCharInt(p, f.lars.codes) | 0x10 | flag(p, f.lars.mainsAlarm, 0x20);
    // The repeat count is sent one higher than shown. For example, 2 repeats gives 3 | 0x10 =
    // 0x13, and with test reset checked it becomes 0x53.
    L[3] = (shownInt(p, f.lars.tests) + 1) | 0x10 | flag(p, f.lars.testReset, 0x40);
    L[4] = shownInt(p, f.lars.alarms);
    // Hours in steps of four plus quarters 0-3. For example, 12 h and 1 quarter gives 49. The
    // checks cap hours at 63 and quarters at 3, so the result stays within 0-255.
    L[5] = shownInt(p, f.lars.testHours) * 4 + shownInt(p, f.lars.testQuarters);
    L[6] = shownInt(p, f.lars.alarmTime);
    // Same layout as byte 5. The hours mask is one digit, so the largest value is 9 * 4 + 3 = 39.
    L[7] = shownInt(p, f.lars.delayHours) * 4 + shownInt(p, f.lars.delayQuarters);

    // Address word: group, system and the three octal digits, each with its
    // bits reversed into its own slot. Out-of-range values are not refused:
    // they are added as they are and the word wraps at 16 bits.
    const int g = firstCharCode(p, f.group) - 'A';
    const int n = shownInt(p, f.system);
    const int v = shownInt(p, f.number);
    // The octal number is read as a decimal integer and split into its digits. For example, "123"
    // gives h = 1, t = 2 and u = 3.
    const int h = v / 100, t = (v / 10) % 10, u = v % 10;
    // Bit 15 is always set. The decoder never reads it back.
    int w = 0x8000;
    w += InvertByte(g) / 16;
    // The system number (0-3) lands in bits 4-5, which the decoder reads as rev(w >> 4, 2).
    w += InvertByte(n) / 4;
    // The hundreds digit lands in bits 6-8, read back by rev(w >> 6, 3).
    w += InvertByte(h) * 2;
    // The tens digit lands in bits 9-11, read back by rev(w >> 9, 3).
    w += (InvertByte(t) * 16) % 65536;
    // The units digit lands in bits 12-14, read back by rev(w >> 12, 3). For group A, system 0 and
    // number 001, the word is 0x8000 + 0x4000 = 0xC000.
    w += (InvertByte(u) * 128) % 65536;
    return lars::withAddressWord(L, w);
}

// The inverse of encodeOctal. decodeBytes0to7 fills the fields shared with the other LARS format
// and returns the address word, which is then split back into group, system and the three digits.
void decodeOctal(const Block& wire, const Fields& f, DecodedFields& out)
{
    using decoding::rev;
    const int w = lars::decodeBytes0to7(wire, f.lars, out);
    // Four reversed bits give 0-15, which maps back to the letters 'A' to 'P'.
    out.text(f.group, std::string(1, static_cast<char>('A' + rev(w, 4))));
    out.number(f.system, rev(w >> 4, 2));
    // Digits are rebuilt in hundreds, tens, units order, from the same bit slots the encoder used.
    out.text(f.number,
             std::string{static_cast<char>('0' + rev(w >> 6, 3)),
                         static_cast<char>('0' + rev(w >> 9, 3)),
                         static_cast<char>('0' + rev(w >> 12, 3))});
}

// Assembles the table once; larsOkt() caches the result. The field order fixed here is the index
// that every FieldRef and every PanelState value relies on.
FormatDef build()
{
    FormatDef d;
    d.suffix = "okt";
    d.menuText = KN330_TR_NOOP("kn330", "KN330 - LARS Oktalny");
    d.menuHandler = "LarsOkltalny1Click";
    d.panelName = "GroupBox1";
    d.caption = KN330_TR_NOOP("kn330", "LARS Oktalny");
    d.openDialog = "OpenDialog1";
    d.saveDialog = "SaveDialog1";
    d.filterName = KN330_TR_NOOP("kn330", "oktalny");
    setButtons(d, "Button15", "Button16", "Button1", "Button3");
    // The last choice slot starts at 92 (64 + 4 * 7), at the end of the 96-byte record.
    d.recordSize = 96;

    // Every check here except the hours field runs on each change. The hours field is checked on
    // Exit.
    const auto C = CheckWhen::Change;
    d.fields = {
        edit("Nr_sys_okt", "0;1;_", "1", KN330_TR_NOOP("kn330", "Numer systemu - wartość 0-3"), KN330_TR_NOOP("kn330", "Numer systemu:"), "",
             params(0), firstCharAtMost(C, '3', kRange03, ""), textSlot(0, 1)),
        edit("Nr_grup_okt", ">L;1; ", "A", KN330_TR_NOOP("kn330", "Numer grupy - wartość A-P"), KN330_TR_NOOP("kn330", "Grupa:"), "", params(1),
             firstCharIn(C, 'A', 'P', KN330_TR_NOOP("kn330", "Wartość od A do P"), "A", "P"), textSlot(2, 1)),
        edit("Nr_nad_okt", "000;1;_", "001", KN330_TR_NOOP("kn330", "Wartość oktalna od 000 do 777"),
             KN330_TR_NOOP("kn330", "Numer nadajnika (000-777):"), "", params(2),
             eachCharAtMost(C, '7', KN330_TR_NOOP("kn330", "Wartość oktalna 000-777"), ""), textSlot(4, 3)),
        edit("Licz_kod_okt", "0;1;0", "8", KN330_TR_NOOP("kn330", "Liczba paczek w telegramie (1-9)"),
             KN330_TR_NOOP("kn330", "Liczba kodów w telegramie:"), "", params(3),
             firstCharIn(C, '1', '9', kRange09, "8", "8"), textSlot(8, 1)),
        edit("Licz_test_okt", "0;1;0", "2", KN330_TR_NOOP("kn330", "Liczba powtórzeń telegramów testowych (1-9)"),
             KN330_TR_NOOP("kn330", "Liczba powtórzeń testu:"), "", params(4), firstCharIn(C, '1', '9', kRange09, "2", "2"),
             textSlot(10, 1)),
        // Resets to 4, not to its initial 5: that is what the transmitters
        // in the field were programmed with.
        edit("Licz_alarm_okt", "0;1;_", "5", KN330_TR_NOOP("kn330", "Liczba powtórzeń telegramów alarmowych (1-9)"),
             KN330_TR_NOOP("kn330", "Liczba powtórzeń alarmu:"), "", params(5),
             firstCharIn(C, '1', '9', kRange09, "4", "4"), textSlot(12, 1)),
        edit("Czas_testh_okt", "00;1;_", "12", KN330_TR_NOOP("kn330", "Czas testów nadajnika"),
             KN330_TR_NOOP("kn330", "Czas powtarzania testów:"), KN330_TR_NOOP("kn330", "[h]"), params(6),
             intAtMost(CheckWhen::Exit, 63, KN330_TR_NOOP("kn330", "Wartość maksymalna - 63!"), "63"), textSlot(14, 2)),
        edit("Czas_test_okt", "0;1;_", "0", KN330_TR_NOOP("kn330", "Czas testów nadajnika"), "", KN330_TR_NOOP("kn330", "[kwd]"),
             params(6, Column::Second), firstCharAtMost(C, '3', kRange03, "0"), textSlot(17, 1)),
        edit("Czas_alarm_okt", "00;1;_", "10", KN330_TR_NOOP("kn330", "Czas pomiędzy kolejnymi telegramami"),
             KN330_TR_NOOP("kn330", "Czas powtarzania alarmów:"), KN330_TR_NOOP("kn330", "[s]"), params(7), noCheck(), noSlot()),
        edit("Czash_zas_okt", "0;1;_", "2", KN330_TR_NOOP("kn330", "Czas opóźnienia sygnalizacji awarii zasilania"),
             KN330_TR_NOOP("kn330", "Opóźnienie zaniku zasilania:"), KN330_TR_NOOP("kn330", "[h]"), params(8), noCheck(), textSlot(22, 2)),
        edit("Czas_zas_okt", "0;1;_", "0", KN330_TR_NOOP("kn330", "Czas opóźnienia sygnalizacji awarii zasilania"), "",
             KN330_TR_NOOP("kn330", "[kwd]"), params(8, Column::Second), firstCharAtMost(C, '3', kRange03, "0"),
             textSlot(25, 1)),
        checkBox("Alarm_zas_akt", KN330_TR_NOOP("kn330", "Włączenie sygnalizacji awarii zasilania"),
                 KN330_TR_NOOP("kn330", "Alarm zaniku zasilania aktywny:"), params(9), flagSlot(27)),
        checkBox("Zerow_czas_test_okt", KN330_TR_NOOP("kn330", "Włączenie kasowania licznika czasu testu przez alarmy"),
                 KN330_TR_NOOP("kn330", "Zerowanie czasu testu przez alarm:"), params(10), flagSlot(28)),
    };
    // Input 8's NC/NO group starts at index 1 and the others at 0. Record offsets run 32, 36, …
    // 60.
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(
            radio(kInputGroups[i], k == 7 ? 1 : 0, "NC - normalnie zwarte;  NO - normalnie otwarte",
                  kInputRowLabels[i], inputs(k, Column::NcNo), choiceSlot(32 + 4 * k)));
    }
    // Every restore group starts at index 1. Record offsets run 64, 68, … 92.
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(radio(kRestoreGroups[i], 1,
                                 "P - z sygnalizacją powrotu;  B - bez sygnalizacji powrotu", "",
                                 inputs(k, Column::BP), choiceSlot(64 + 4 * k)));
    }
    // Must follow the push_back loops: Fields(d) looks up the input and restore groups and would
    // throw if they were not yet in d.fields. This format sends a single block.
    d.blocks = {codec(kProgrammingStatus, Fields(d), encodeOctal, decodeOctal)};
    return d;
}

} // namespace

const FormatDef& larsOkt()
{
    // A function-local static is built on the first call and shared afterwards, so the registry
    // and every caller see the same table.
    static const FormatDef def = build();
    return def;
}

} // namespace kn330
