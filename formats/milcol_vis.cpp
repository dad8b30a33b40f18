// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// MILCOL D: panel GroupBox3, settings record Ustawienia_vis (140 bytes),
// three encoders Przepis_vis, Przepis_vis2, Przepis_vis3.

#include "conversions.h"
#include "decode.h"
#include "wire.h"
#include "field_reading.h"
#include "milcol_codes.h"
#include "table_builders.h"
#include "translatable.h"

namespace kn330 {

namespace {

using namespace table;

// Names of the eight per-input NC/NO radio groups. Input k is stored at choiceSlot 32 + 4k.
constexpr std::array<std::string_view, 8> kInputGroups = {
    "Wej1_vis", "Wej2_vis", "Wej3_vis", "Wej4_vis", "Wej5_vis", "Wej6_vis", "Wej7_vis", "Wej8_vis",
};
// Names of the eight per-input restore radio groups. Input k is stored at choiceSlot 64 + 4k.
constexpr std::array<std::string_view, 8> kRestoreGroups = {
    "Wej1AB_vis", "Wej2AB_vis", "Wej3AB_vis", "Wej4AB_vis",
    "Wej5AB_vis", "Wej6AB_vis", "Wej7AB_vis", "Wej8AB_vis",
};
// Alarm code field per input. Input k is stored at record offset 96 + 2k, so the codes span
// 96-110.
constexpr std::array<std::string_view, 8> kAlarmCodes = {
    "Kod1", "Kod2", "Kod3", "Kod4", "Kod5", "Kod6", "Kod7", "Kod8",
};
// Restore code field per input. Input k is stored at record offset 118 + 2k, so the codes span
// 118-132.
constexpr std::array<std::string_view, 8> kRestoreCodes = {
    "Kodp1", "Kodp2", "Kodp3", "Kodp4", "Kodp5", "Kodp6", "Kodp7", "Kodp8",
};
// Initial text for both code columns: input k starts with its own number as its code.
constexpr std::array<std::string_view, 8> kDigits = {"1", "2", "3", "4", "5", "6", "7", "8"};

constexpr std::string_view kCodeMask = ">A;1;_";
constexpr std::string_view kCodeHint = KN330_TR_NOOP("kn330", "Kod zdarzenia (0-9 oraz A-F)");
constexpr std::string_view kRange03 = KN330_TR_NOOP("kn330", "Wpisz wartość z zakresu 0-3");

// Checked on Exit. A first character below '0' is replaced by "0" and one above 'F' by "F".
Check codeCheck()
{
    return firstCharIn(CheckWhen::Exit, '0', 'F', KN330_TR_NOOP("kn330", "Wartość 0-9 lub od A do F"), "0", "F");
}

// A one-character event-code edit with the shared mask, hint and check, stored in a single text
// byte at `offset`.
FieldDef code(std::string_view name, std::string_view initial, std::string_view label,
              Placement place, int offset)
{
    return edit(name, kCodeMask, initial, kCodeHint, label, "", place, codeCheck(),
                textSlot(offset, 1));
}

using CodeBytes = std::array<FieldRef, kBlockSize>;

// The fields the blocks carry, found in the table once.
struct Fields {
    // Per-input radio groups, looked up with the array overload of FormatDef::field.
    std::array<FieldRef, 8> inputGroups, restoreGroups;
    FieldRef system, number, codes, batteryActive, mainsActive, tests, testReset, testCode, alarms;
    FieldRef testHours, testQuarters, alarmTime, delayHours, delayQuarters;
    // The ten code fields of blocks 2 and 3, in wire byte order as milcol_codes.h lists them.
    CodeBytes alarmCodeBytes, restoreCodeBytes;

    // Every lookup throws if its name is absent or of another kind. The event-code fields are
    // pushed last in build(), so this constructor may only run after them.
    explicit Fields(const FormatDef& d)
        : inputGroups(d.field(kInputGroups, FieldKind::RadioGroup)),
          restoreGroups(d.field(kRestoreGroups, FieldKind::RadioGroup)),
          system(d.field("Nr_sys_vis", FieldKind::MaskEdit)),
          number(d.field("Nr_nad_vis", FieldKind::MaskEdit)),
          codes(d.field("Licz_kod_vis", FieldKind::MaskEdit)),
          batteryActive(d.field("Bat_akt", FieldKind::CheckBox)),
          mainsActive(d.field("Zasil_akt", FieldKind::CheckBox)),
          tests(d.field("Licz_test_vis", FieldKind::MaskEdit)),
          testReset(d.field("Zero_alarm", FieldKind::CheckBox)),
          testCode(d.field("Kodt", FieldKind::MaskEdit)),
          alarms(d.field("Licz_alarm_vis", FieldKind::MaskEdit)),
          testHours(d.field("Czash_test_vis", FieldKind::MaskEdit)),
          testQuarters(d.field("Czas_test_vis", FieldKind::MaskEdit)),
          alarmTime(d.field("Czas_alarm_vis", FieldKind::MaskEdit)),
          delayHours(d.field("Czash_zasil_vis", FieldKind::MaskEdit)),
          delayQuarters(d.field("Czas_zasil_vis", FieldKind::MaskEdit)),
          alarmCodeBytes(d.field(milcol::kAlarmCodeBytes, FieldKind::MaskEdit)),
          restoreCodeBytes(d.field(milcol::kRestoreCodeBytes, FieldKind::MaskEdit))
    {
    }
};

// Przepis_vis: the general parameters.
Block encodeGeneral(const PanelState& p, const Fields& f)
{
    using namespace reading;
    const int v = textInt(p, f.number);
    // The number is split into decimal digits, each expected to be 0-7. For example, "123" gives
    // 1, 2 and 3.
    const int h = v / 100, t = (v / 10) % 10, u = v % 10;
    // Transmitter word: the three octal digits, each reversed into 3 bits.
    const int word = InvertByte(h) / 32 + InvertByte(t) / 4 + (InvertByte(u) * 2) % 65536;

    // Logical bytes before toWire. L[8] stays zero because the system byte is written after
    // conversion.
    std::array<int, kBlockSize> L{};
    L[0] = inputBits(p, f.inputGroups);
    L[1] = inputBits(p, f.restoreGroups);
    // Code count in bits 0-3, word bit 8 as 0x40, battery as 0x10, mains as 0x20. For number 001,
    // the units digit alone makes word = 256, so 0x40 is set and L[9] = 0. With count 15 and both
    // boxes checked, the byte is 0x7F.
    L[2] = textInt(p, f.codes) | (word >= 256 ? 0x40 : 0) | flag(p, f.batteryActive, 0x10) |
        flag(p, f.mainsActive, 0x20);
    // Bits 0x80 and 0x10 are always set. The count is sent one higher. For example, 3 repeats
    // gives 0x94, or 0xD4 with test reset. The decoder keeps only the low nibble, so the shown
    // value must stay at or below 14 to survive a round trip.
    L[3] = (textInt(p, f.tests) + 1) | 0x80 | 0x10 | flag(p, f.testReset, 0x40);
    // The test code goes into the high nibble with its bits reversed, and the alarm repeat count
    // (one digit) into the low nibble. For example, code 'F' with 4 repeats gives 0xF0 + 4 = 0xF4.
    L[4] = InvertByte(firstCharHex(p, f.testCode)) + textInt(p, f.alarms);
    // Hours times four plus quarters 0-3. For example, 12 h and 0 quarters gives 48.
    L[5] = textInt(p, f.testHours) * 4 + textInt(p, f.testQuarters);
    L[6] = textInt(p, f.alarmTime);
    // Same layout for the mains-failure delay. The hours mask is one digit.
    L[7] = textInt(p, f.delayHours) * 4 + textInt(p, f.delayQuarters);
    const int system = textInt(p, f.system);
    // The low eight bits of the nine-bit word. Bit 8 travels in L[2] as 0x40.
    L[9] = word % 256;
    // The system byte is set only after toWire, so the conversion never touches it. Writing it
    // into L[8] instead would send it converted.
    Block wire = toWire(L);
    // The system number goes out as it is, not bit-reversed.
    wire[8] = static_cast<std::uint8_t>(system & 0xFF);
    return wire;
}

// The inverse of encodeGeneral. It reads the logical bytes from the wire, except byte 8, which is
// taken raw.
void decodeGeneral(const Block& wire, const Fields& f, DecodedFields& out)
{
    using namespace decoding;
    const Logical L = logical(wire);
    // Both NC/NO and restore choices come from bytes 0 and 1, which encodeGeneral filled with
    // inputBits.
    out.inputGroups(L[0], L[1]);
    out.number(f.codes, L[2] & 0x0F);
    out.box(f.batteryActive, L[2] & 0x10);
    out.box(f.mainsActive, L[2] & 0x20);
    // Undoes the +1 applied on encoding. The 0x80, 0x40 and 0x10 bits are masked away first.
    out.number(f.tests, (L[3] & 0x0F) - 1);
    out.box(f.testReset, L[3] & 0x40);
    // The high nibble holds the reversed test code. rev turns it back into 0-15 before hexDigit.
    out.text(f.testCode, std::string(1, hexDigit(rev(L[4] >> 4, 4))));
    out.number(f.alarms, L[4] & 0x0F);
    out.number(f.testHours, L[5] / 4);
    out.number(f.testQuarters, L[5] % 4);
    out.number(f.alarmTime, L[6]);
    out.number(f.delayHours, L[7] / 4);
    out.number(f.delayQuarters, L[7] % 4);
    out.number(f.system, wire[8]); // sent unreversed
    // Rebuilds the nine-bit transmitter word from L[9] and the 0x40 bit of L[2]. For example, 0
    // with the bit set gives 256.
    const int v = L[9] | ((L[2] & 0x40) ? 0x100 : 0);
    // Digits are read from bits 0-2, 3-5 and 6-8 in hundreds, tens, units order, mirroring the
    // encoder's /32, /4 and *2 placement.
    out.text(f.number,
             std::string{static_cast<char>('0' + rev(v, 3)),
                         static_cast<char>('0' + rev(v >> 3, 3)),
                         static_cast<char>('0' + rev(v >> 6, 3))});
}

// Blocks 2 and 3: which code travels in which byte, and the marker bits
// byte 3 carries besides its code.
struct CodeBlock {
    // The ten code fields in wire byte order.
    CodeBytes bytes;
    // 0x20 for the alarm block and 0x30 for the restore block, ORed into byte 3.
    int byte3Marker;
};

// Przepis_vis2 and Przepis_vis3: codes travel with their four bits reversed
// in the low nibble.
Block encodeCodes(const PanelState& p, const CodeBlock& block)
{
    // The codes occupy only the low nibble, which leaves room for the marker bits ORed into byte
    // 3.
    std::array<int, kBlockSize> L{};
    for (std::size_t i = 0; i < block.bytes.size(); ++i)
        L[i] = InvertByte(reading::firstCharHex(p, block.bytes[i])) / 16;
    // Byte 3 holds Kod6 in the alarm block and Kodp6 in the restore block. The marker only adds
    // high-nibble bits to that code.
    L[3] |= block.byte3Marker;
    return toWire(L);
}

// Reads each byte's low nibble back into a hex digit. The marker bits in byte 3 lie above the
// nibble that rev reads.
void decodeCodes(const Block& wire, const CodeBlock& block, DecodedFields& out)
{
    using namespace decoding;
    const Logical L = logical(wire);
    for (std::size_t i = 0; i < block.bytes.size(); ++i)
        out.text(block.bytes[i], std::string(1, hexDigit(rev(L[i], 4))));
}

// Builds the MILCOL D table once; milcolVis() caches it. Field order here is the index that
// FieldRef and PanelState depend on.
FormatDef build()
{
    FormatDef d;
    d.suffix = "vis";
    d.menuText = KN330_TR_NOOP("kn330", "KN330 - MILCOL D");
    d.menuHandler = "MILCOLD1Click";
    d.panelName = "GroupBox3";
    d.caption = KN330_TR_NOOP("kn330", "MILCOL D");
    d.openDialog = "OpenDialog5";
    d.saveDialog = "SaveDialog5";
    d.filterName = "milcol";
    setButtons(d, "Button23", "Button24", "Button5", "Button6");
    // The last event-code slot, the mains restore code, sits at offset 136.
    d.recordSize = 140;
    // Set only by this format, which has event-code fields.
    d.hasEventCodes = true;

    // C checks run on each change, X checks on leaving the field. The range checks on two-digit
    // numbers use X.
    const auto C = CheckWhen::Change;
    const auto X = CheckWhen::Exit;
    // Hint misspellings ("alrmowych", "zailania") are what installers see.
    d.fields = {
        edit("Nr_sys_vis", "000;1;_", "001", KN330_TR_NOOP("kn330", "Numer systemu (000-255)"),
             KN330_TR_NOOP("kn330", "Numer systemu (000-255):"), "", params(0),
             intAtMost(X, 255, KN330_TR_NOOP("kn330", "Wartość maksymalna numeru systemu - 255!"), "255"), textSlot(0, 3)),
        edit("Nr_nad_vis", "000;1;_", "001", KN330_TR_NOOP("kn330", "Numer nadajnika (wartość oktalna 000 do 777)"),
             KN330_TR_NOOP("kn330", "Numer nadajnika (000-777):"), "", params(1),
             eachCharAtMost(C, '7', KN330_TR_NOOP("kn330", "Wartość oktalna 000-777"), ""), textSlot(4, 3)),
        edit("Licz_kod_vis", "00;1;_", "15", KN330_TR_NOOP("kn330", "Liczba paczek w telegramie (1-15)"),
             KN330_TR_NOOP("kn330", "Liczba kodów w telegramie:"), "", params(2),
             intAtMost(X, 15, KN330_TR_NOOP("kn330", "Wartość maksymalna - 15 !"), "15"), textSlot(8, 2)),
        edit("Licz_test_vis", "0;1;_", "3", KN330_TR_NOOP("kn330", "Liczba powtórzeń telegramów testowych"),
             KN330_TR_NOOP("kn330", "Liczba powtórzeń testu:"), "", params(3), noCheck(), textSlot(11, 1)),
        edit("Licz_alarm_vis", "0;1;_", "4", KN330_TR_NOOP("kn330", "Liczba powtórzeń telegramów alarmowych"),
             KN330_TR_NOOP("kn330", "Liczba powtórzeń alarmu:"), "", params(4), noCheck(), textSlot(13, 1)),
        edit("Czash_test_vis", "00;1;_", "12", KN330_TR_NOOP("kn330", "Czas powtarzania telegramów testowych"),
             KN330_TR_NOOP("kn330", "Czas powtarzania testów:"), KN330_TR_NOOP("kn330", "[h]"), params(5),
             intAtMost(X, 63, KN330_TR_NOOP("kn330", "Wartość maksymalna - 63!"), "63"), textSlot(15, 2)),
        edit("Czas_test_vis", "0", "0", "", "", KN330_TR_NOOP("kn330", "[kwd]"), params(5, Column::Second),
             firstCharAtMost(X, '3', kRange03, "0"), textSlot(18, 1)),
        edit("Czas_alarm_vis", "00;1;_", "10", KN330_TR_NOOP("kn330", "Czas powtarzania telegramów alrmowych"),
             KN330_TR_NOOP("kn330", "Czas powtarzania alarmów:"), KN330_TR_NOOP("kn330", "[s]"), params(6), noCheck(), noSlot()),
        edit("Czash_zasil_vis", "0;1;_", "2", KN330_TR_NOOP("kn330", "Opóźnienie sygnalizacji awarii zailania"),
             KN330_TR_NOOP("kn330", "Opóźnienie zaniku zasilania:"), KN330_TR_NOOP("kn330", "[h]"), params(7), noCheck(), textSlot(23, 1)),
        edit("Czas_zasil_vis", "0;1;_", "0", "", "", KN330_TR_NOOP("kn330", "[kwd]"), params(7, Column::Second),
             firstCharAtMost(X, '3', kRange03, "0"), textSlot(25, 1)),
        checkBox("Zero_alarm", KN330_TR_NOOP("kn330", "Włączenie funkcji zerowania licznika czasu testów przez alarmy"),
                 KN330_TR_NOOP("kn330", "Zerowanie czasu testu przez alarm:  "), params(8), flagSlot(29)),
    };
    // Input 8's group starts at index 1 and the others at 0. Record offsets run 32 to 60.
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(radio(
            kInputGroups[i], k == 7 ? 1 : 0, "NO - normalnie otwarte; NC - normalnie zamknięte",
            kInputRowLabels[i], inputs(k, Column::NcNo), choiceSlot(32 + 4 * k)));
    }
    // Every restore group starts at index 1. Record offsets run 64 to 92.
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(radio(kRestoreGroups[i], 1,
                                 "P - z sygnalizacją powrotów; B - bez sygnalizacji powrotów", "",
                                 inputs(k, Column::BP), choiceSlot(64 + 4 * k)));
    }
    // Event codes: the record keeps the alarm codes, then the battery, mains
    // and test codes, then the restore codes.
    for (int k = 0; k < 8; ++k) {
        // Alarm codes for inputs 1-8 start as "1" to "8".
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(
            code(kAlarmCodes[i], kDigits[i], "", inputs(k, Column::Alarm), 96 + 2 * k));
    }
    // Restore codes for inputs 1-8 also start as "1" to "8".
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(
            code(kRestoreCodes[i], kDigits[i], "", inputs(k, Column::Restore), 118 + 2 * k));
    }
    // The test code sits at 116, after the battery code (112) and the mains code (114). It travels
    // in byte 4 of the general block, not in a code block.
    d.fields.push_back(code("Kodt", "F", KN330_TR_NOOP("kn330", "Kod testu okresowego:"), events(0, Column::Alarm), 116));
    d.fields.push_back(code("Kod_zanik_zas", "A",
                            KN330_TR_NOOP("kn330", "Kod zaniku zasilania sieciowego:"), events(1, Column::Alarm), 114));
    d.fields.push_back(code("Kod_pow_zas", "B", "", events(1, Column::Restore), 136));
    // Mains and battery activity use flag bytes 27 and 28; test reset uses 29.
    d.fields.push_back(checkBox("Zasil_akt", KN330_TR_NOOP("kn330", "Włączenie sygnalizacji awarii zasilania sieciowego"),
                                "", events(1, Column::Active), flagSlot(27)));
    d.fields.push_back(code("Kod_niska_bat", "C",
                            KN330_TR_NOOP("kn330", "Kod niskiego napięcia akumulatora:"), events(2, Column::Alarm), 112));
    d.fields.push_back(code("Kod_pow_niska_bat", "D", "", events(2, Column::Restore), 134));
    d.fields.push_back(checkBox("Bat_akt", KN330_TR_NOOP("kn330", "Włączenie sygnalizacji niskiego napięcia akumulatora"),
                                "", events(2, Column::Active), flagSlot(28)));

    // Built after the last push_back, because the lookups throw for any field not yet in the
    // table. The single Fields instance then supplies all three codecs.
    const Fields f(d);
    // Three blocks: the general parameters, then the alarm codes marked 0x20, then the restore
    // codes marked 0x30.
    d.blocks = {
        codec(kProgrammingStatus, f, encodeGeneral, decodeGeneral),
        codec(KN330_TR_NOOP("kn330", "Programowanie parametrów......"),
              CodeBlock{f.alarmCodeBytes, milcol::kAlarmBlockMarker}, encodeCodes, decodeCodes),
        codec(KN330_TR_NOOP("kn330", "Programowanie parametrów........."),
              CodeBlock{f.restoreCodeBytes, milcol::kRestoreBlockMarker}, encodeCodes, decodeCodes),
    };
    return d;
}

} // namespace

const FormatDef& milcolVis()
{
    // A function-local static, built on the first call and shared afterwards.
    static const FormatDef def = build();
    return def;
}

} // namespace kn330
