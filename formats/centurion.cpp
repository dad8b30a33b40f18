// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Centurion NR4-K3 (panel GroupBox5, settings record Ustawienia_nok, encoder
// Przepis_nok) and Centurion MULTI (GroupBox6, Ustawienia_mul, Przepis_mul).
// The two share one panel layout, one 64-byte settings record and one block
// layout. What tells them apart is data, side by side below: control names,
// some texts, the mask of the quarter-hour field, and the one difference in
// the block, bit 7 of byte 2.

#include "conversions.h"
#include "decode.h"
#include "wire.h"
#include "field_reading.h"
#include "table_builders.h"
#include "translatable.h"

#include <array>

namespace kn330 {

namespace {

using namespace table;

// One control of the panel: its name and hint (the rest is shared).
struct Named {
    std::string_view name;
    std::string_view hint;
};

// The data that differs between the two Centurion models; index Nok holds NR4-K3 and index Mul
// holds MULTI.
struct Variant {
    std::string_view suffix, menuText, menuHandler, panelName, caption;
    std::string_view openDialog, saveDialog, filterName;
    std::string_view loadButton, saveButton, programButton, cancelButton, loadHint;

    Named system, subscriber, codes, tests, alarms, testTime, alarmTime, delayHours, delayQuarters;
    std::string_view delayQuartersMask;
    Named mainsAlarm, repeaters; // check boxes
    std::array<std::string_view, 8> inputs;
    std::array<std::string_view, 8> inputFunctions;
    // 0 for NR4-K3 and 0x80 for MULTI, the only difference between the two blocks.
    int byte2Marker = 0; // OR-ed into byte 2
};

// Indexes into the two-element variant array.
enum Which : std::size_t { Nok, Mul };

// Each member of both variants: NR4-K3 first, MULTI second.
template <typename T> void both(std::array<Variant, 2>& v, T Variant::*member, T nok, T mul)
{
    v[Nok].*member = nok;
    v[Mul].*member = mul;
}

const Variant& variant(Which which)
{
    // Built once, on the first call, by an immediately invoked lambda; a function-local static is
    // initialised exactly once, even with several threads.
    static const std::array<Variant, 2> variants = [] {
        using S = std::string_view;
        std::array<Variant, 2> v;
        both<S>(v, &Variant::suffix, "nok", "mul");
        both<S>(v, &Variant::menuText, KN330_TR_NOOP("kn330", "KN330 - Centurion NR4-K3"), KN330_TR_NOOP("kn330", "KN330 - Centurion MULTI"));
        both<S>(v, &Variant::menuHandler, "CenturionNR4K31Click", "CenturionMulti1Click");
        both<S>(v, &Variant::panelName, "GroupBox5", "GroupBox6");
        both<S>(v, &Variant::caption, KN330_TR_NOOP("kn330", "Centurion NR4-k3"), KN330_TR_NOOP("kn330", "Centurion MULTI"));
        both<S>(v, &Variant::openDialog, "OpenDialog3", "OpenDialog4");
        both<S>(v, &Variant::saveDialog, "SaveDialog3", "SaveDialog4");
        both<S>(v, &Variant::filterName, "nokton", "multi");
        both<S>(v, &Variant::loadButton, "Button19", "Button21");
        both<S>(v, &Variant::saveButton, "Button20", "Button22");
        both<S>(v, &Variant::programButton, "Button9", "Button11");
        both<S>(v, &Variant::cancelButton, "Button10", "Button12");
        // sic, as the MULTI panel shows it
        both<S>(v, &Variant::loadHint, kLoadHint, KN330_TR_NOOP("kn330", "Ładowanie ustawień zapianych w pliku"));
        both<Named>(v, &Variant::system, {"Nr_sieci_nok", KN330_TR_NOOP("kn330", "Numer systemu")},
                    {"Nr_sieci_mul", KN330_TR_NOOP("kn330", "Numer systemu")});
        both<Named>(v, &Variant::subscriber, {"Nr_nad_nok", KN330_TR_NOOP("kn330", "Numer nadajnika")},
                    {"Nr_nad_mul", KN330_TR_NOOP("kn330", "Numer ndajnika")});
        both<Named>(v, &Variant::codes, {"Licz_kod_nok", KN330_TR_NOOP("kn330", "Liczba paczek w telegramie (1-30)")},
                    {"Licz_kod_mul", KN330_TR_NOOP("kn330", "Liczba paczek w telegramie (1-30)")});
        both<Named>(v, &Variant::tests,
                    {"Licz_test_nok", KN330_TR_NOOP("kn330", "Liczba powtórzeń telegramów testowych (1-99)")},
                    {"Licz_test_mul", KN330_TR_NOOP("kn330", "Liczba powtórzeń telegramów testowych (1-9)")});
        both<Named>(v, &Variant::alarms,
                    {"Licz_alarm_nok", KN330_TR_NOOP("kn330", "Liczba powtórzeń telegramów alarmowych (1-99)")},
                    {"Licz_alarm_mul", KN330_TR_NOOP("kn330", "Liczba powtórzeń telegramów alarmowych (1-15)")});
        both<Named>(v, &Variant::testTime,
                    {"Czas_test_nok", KN330_TR_NOOP("kn330", "Czas powtarzania telegramów testowych (1-255 minut)")},
                    {"Czas_test_mul", KN330_TR_NOOP("kn330", "Czas powtarzania testów (1-255 minut)")});
        both<Named>(v, &Variant::alarmTime,
                    {"Czas_alarm_nok", KN330_TR_NOOP("kn330", "Czas powtarzania telegramów alarmowych")},
                    {"Czas_alarm_mul", KN330_TR_NOOP("kn330", "Czas powtarzania alarmów (1-99)")});
        both<Named>(v, &Variant::delayHours,
                    {"Czash_zas_nok", KN330_TR_NOOP("kn330", "Opóźnienie sygnalizacji awarii zasilania (0-9)")},
                    {"Czash_zasil_mul", KN330_TR_NOOP("kn330", "Czas opóźnienia sygnalizacji awarii zasilania (0-9)")});
        both<Named>(v, &Variant::delayQuarters, {"Czas_zas_nok", "(0-3)"},
                    {"Czas_zasil_mul", "(0-3)"});
        // The only mask that differs between the variants.
        both<S>(v, &Variant::delayQuartersMask, "0;1;_", "0");
        both<Named>(v, &Variant::mainsAlarm,
                    {"Alarm_zasil_akt", KN330_TR_NOOP("kn330", "Włączenie sygnalizacji awarii zasilania sieciwego")},
                    {"Alarm_zasil_mul", KN330_TR_NOOP("kn330", "Włączenie sygnalizacji awarii zasilania")});
        both<Named>(v, &Variant::repeaters,
                    {"Wlacz_retr", KN330_TR_NOOP("kn330", "Włączenie trybu pracy przez retransmitery")},
                    {"Retr_wlacz", KN330_TR_NOOP("kn330", "Włączenie trybu pracy przez retransmitery")});
        using Eight = std::array<std::string_view, 8>;
        both<Eight>(v, &Variant::inputs,
                    {"Wej1_nok", "Wej2_nok", "Wej3_nok", "Wej4_nok", "Wej5_nok", "Wej6_nok",
                     "Wej7_nok", "Wej8_nok"},
                    {"Wej1_mul", "Wej2_mul", "Wej3_mul", "Wej4_mul", "Wej5_mul", "Wej6_mul",
                     "Wej7_mul", "Wej8_mul"});
        both<Eight>(v, &Variant::inputFunctions,
                    {KN330_TR_NOOP("kn330", "Tryb"), KN330_TR_NOOP("kn330", "Alarm"), KN330_TR_NOOP("kn330", "Napad"), KN330_TR_NOOP("kn330", "Pożar"), KN330_TR_NOOP("kn330", "Alarm"), KN330_TR_NOOP("kn330", "Alarm"), KN330_TR_NOOP("kn330", "Alarm"), KN330_TR_NOOP("kn330", "Alarm")},
                    {KN330_TR_NOOP("kn330", "Partycja 1"), KN330_TR_NOOP("kn330", "Alarm 2"), KN330_TR_NOOP("kn330", "Alarm 3"), KN330_TR_NOOP("kn330", "Alarm 4"), KN330_TR_NOOP("kn330", "Partycja 2"), KN330_TR_NOOP("kn330", "Alarm 6"),
                     KN330_TR_NOOP("kn330", "Alarm 7"), KN330_TR_NOOP("kn330", "Alarm 8")});
        both<int>(v, &Variant::byte2Marker, 0, 0x80);
        return v;
    }();
    return variants[which];
}

// One hint shared by all eight input radio groups of both variants.
constexpr std::string_view kInputHint = "NC - normalnie zwarte;  NO - normalnie otwarte";

// The fields the block carries, found in the table once.
struct Fields {
    // One radio group per input, looked up from the eight names in Variant::inputs.
    std::array<FieldRef, 8> inputGroups;
    FieldRef system, subscriber, codes, tests, alarms, testTime, alarmTime, delayHours;
    FieldRef delayQuarters, mainsAlarm, repeaters;
    int byte2Marker;

    // Looks every control up in d.fields by name and kind, so d.fields has to be complete before a
    // Fields is built.
    Fields(const FormatDef& d, const Variant& v)
        : inputGroups(d.field(v.inputs, FieldKind::RadioGroup)),
          system(d.field(v.system.name, FieldKind::MaskEdit)),
          subscriber(d.field(v.subscriber.name, FieldKind::MaskEdit)),
          codes(d.field(v.codes.name, FieldKind::MaskEdit)),
          tests(d.field(v.tests.name, FieldKind::MaskEdit)),
          alarms(d.field(v.alarms.name, FieldKind::MaskEdit)),
          testTime(d.field(v.testTime.name, FieldKind::MaskEdit)),
          alarmTime(d.field(v.alarmTime.name, FieldKind::MaskEdit)),
          delayHours(d.field(v.delayHours.name, FieldKind::MaskEdit)),
          delayQuarters(d.field(v.delayQuarters.name, FieldKind::MaskEdit)),
          mainsAlarm(d.field(v.mainsAlarm.name, FieldKind::CheckBox)),
          repeaters(d.field(v.repeaters.name, FieldKind::CheckBox)), byte2Marker(v.byte2Marker)
    {
    }
};

// Przepis_nok and Przepis_mul.
Block encode(const PanelState& p, const Fields& f)
{
    using namespace reading;
    const int s = textInt(p, f.system);
    const int n = textInt(p, f.subscriber);

    // Logical bytes before wire conversion; bytes not set here, such as L[1], stay 0.
    std::array<int, kBlockSize> L{};
    L[0] = inputBits(p, f.inputGroups);
    // The count is halved, so an odd count loses its lowest bit: 18 is sent as 9 and decodes back
    // to 18, while 17 comes back as 16. Bit 0x10 is always set, repeaters set 0x40, mains alarm
    // sets 0x20, and MULTI adds 0x80.
    L[2] = (textInt(p, f.codes) / 2) | f.byte2Marker | 0x10 | flag(p, f.repeaters, 0x40) |
        flag(p, f.mainsAlarm, 0x20);
    // Sent as count + 1 with 0x10 set, so 4 becomes 0x15; decode takes the low nibble and
    // subtracts 1.
    L[3] = (textInt(p, f.tests) + 1) | 0x10;
    // Low nibble of the subscriber number above the alarm count: subscriber 37 (0x25) with 10
    // alarms gives 5 * 16 + 10 = 0x5A.
    L[4] = (n & 0x0F) * 16 + textInt(p, f.alarms);
    L[5] = textInt(p, f.testTime);
    L[6] = textInt(p, f.alarmTime) | 0x80;
    // Hours times four plus quarters: 2 h and 1 quarter give 9.
    L[7] = textInt(p, f.delayHours) * 4 + textInt(p, f.delayQuarters);
    // Address: the system number over the subscriber's high bits. Only the
    // subscriber part is cut to eight bits; the system number may fill the
    // whole high byte.
    const int address = (s * 16 + ((n / 16) & 0xFF)) % 65536;
    L[8] = (address >> 8) & 0xFF;
    L[9] = address & 0xFF;
    Block wire = toWire(L);
    wire[1] = 255; // sent as it is (its reversal is 255 all the same)
    return wire;
}

void decode(const Block& wire, const Fields& f, DecodedFields& out)
{
    // Decode ignores the constant bits and byte2Marker, so both variants read a block the same
    // way.
    const decoding::Logical L = decoding::logical(wire);
    out.inputGroups(L[0], 0);
    out.number(f.codes, (L[2] & 0x0F) * 2); // the count's lowest bit is not sent
    out.box(f.mainsAlarm, L[2] & 0x20);
    out.box(f.repeaters, L[2] & 0x40);
    out.number(f.tests, (L[3] & 0x0F) - 1);
    out.number(f.alarms, L[4] & 0x0F);
    out.number(f.testTime, L[5]);
    out.number(f.alarmTime, L[6] & 0x7F);
    out.number(f.delayHours, L[7] / 4);
    out.number(f.delayQuarters, L[7] % 4);
    const int address = L[8] << 8 | L[9];
    out.number(f.system, address >> 4);
    // Rebuilds the subscriber from two places: address 18 gives system 1, and its low nibble 2
    // together with L[4] >> 4 = 5 gives (2 << 4) | 5 = 37.
    out.number(f.subscriber, (address & 0x0F) << 4 | L[4] >> 4);
}

FormatDef build(const Variant& v)
{
    FormatDef d;
    d.suffix = v.suffix;
    d.menuText = v.menuText;
    d.menuHandler = v.menuHandler;
    d.panelName = v.panelName;
    d.caption = v.caption;
    d.openDialog = v.openDialog;
    d.saveDialog = v.saveDialog;
    d.filterName = v.filterName;
    setButtons(d, v.loadButton, v.saveButton, v.programButton, v.cancelButton, v.loadHint);
    // The text slots at offsets 0 to 30 and the radio slots at 32, 36 up to 60 all sit inside this
    // 64-byte record.
    d.recordSize = 64;
    d.hasRestoreGroups = false;
    d.inputFunctions = v.inputFunctions;

    // Each intAtMost and firstCharAtMost check below runs on CheckWhen::Exit.
    const auto X = CheckWhen::Exit;
    d.fields = {
        edit(v.system.name, "000;1;_", "001", v.system.hint, KN330_TR_NOOP("kn330", "Numer systemu (000-511):"), "",
             params(0), intAtMost(X, 511, KN330_TR_NOOP("kn330", "Wartość maksymalna numeru sieci - 511!"), "511"),
             textSlot(0, 3)),
        edit(v.subscriber.name, "000;1;_", "001", v.subscriber.hint, KN330_TR_NOOP("kn330", "Numer abonenta (000-255):"),
             "", params(1), intAtMost(X, 255, KN330_TR_NOOP("kn330", "Wartość maksymalna numeru nadajnika - 255!"), "255"),
             textSlot(4, 3)),
        edit(v.codes.name, "00;1;_", "18", v.codes.hint, KN330_TR_NOOP("kn330", "Liczba kodów w telegramie:"), "",
             params(2), intAtMost(X, 30, KN330_TR_NOOP("kn330", "Maksymalna ilość paczek - 30!"), "30"), textSlot(8, 2)),
        edit(v.tests.name, "0;1;_", "4", v.tests.hint, KN330_TR_NOOP("kn330", "Liczba powtórzeń testu:"), "", params(3),
             noCheck(), textSlot(11, 2)),
        edit(v.alarms.name, "00;1;_", "10", v.alarms.hint, KN330_TR_NOOP("kn330", "Liczba powtórzeń alarmu:"), "",
             params(4), intAtMost(X, 15, KN330_TR_NOOP("kn330", "Wartość maksymalna - 15 !"), "15"), textSlot(14, 2)),
        edit(v.testTime.name, "000;1;_", "030", v.testTime.hint,
             KN330_TR_NOOP("kn330", "Czas powtarzania testów:"), KN330_TR_NOOP("kn330", "[min.]"), params(5),
             intAtMost(X, 255, KN330_TR_NOOP("kn330", "Wartość maksymalna - 255!"), "255"), textSlot(17, 3)),
        edit(v.alarmTime.name, "00;1;_", "10", v.alarmTime.hint, KN330_TR_NOOP("kn330", "Czas powtarzania alarmów:"), KN330_TR_NOOP("kn330", "[s]"),
             params(6), noCheck(), noSlot()),
        edit(v.delayHours.name, "0;1;_", "2", v.delayHours.hint,
             KN330_TR_NOOP("kn330", "Opóźnienie zaniku zasilania:"), KN330_TR_NOOP("kn330", "[h]"), params(7), noCheck(), textSlot(24, 2)),
        edit(v.delayQuarters.name, v.delayQuartersMask, "0", v.delayQuarters.hint, "", KN330_TR_NOOP("kn330", "[kwd]"),
             params(7, Column::Second), firstCharAtMost(X, '3', KN330_TR_NOOP("kn330", "Wpisz wartość z zakresu 0-3"), "0"),
             textSlot(27, 1)),
        checkBox(v.mainsAlarm.name, v.mainsAlarm.hint, KN330_TR_NOOP("kn330", "Alarm zaniku zasilania aktywny:"), params(8),
                 flagSlot(29)),
        checkBox(v.repeaters.name, v.repeaters.hint,
                 KN330_TR_NOOP("kn330", "Włączona praca przez retransmitery:"), params(9), flagSlot(30)),
    };
    // Eight radio groups, one per input, each given its row label and a slot four bytes after the
    // previous one, starting at 32.
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(radio(v.inputs[i], 1, kInputHint, kInputRowLabels[i],
                                 inputs(k, Column::NcNo), choiceSlot(32 + 4 * k)));
    }
    // Fields is built here, after d.fields is complete, because its constructor looks the controls
    // up in d.
    d.blocks = {codec(kProgrammingStatus, Fields(d, v), encode, decode)};
    return d;
}

} // namespace

const FormatDef& centurionNok()
{
    // Built on first use and kept for the life of the program, so callers can keep the reference.
    static const FormatDef def = build(variant(Nok));
    return def;
}

const FormatDef& centurionMul()
{
    static const FormatDef def = build(variant(Mul));
    return def;
}

} // namespace kn330
