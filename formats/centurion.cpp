// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "centurion.h"

#include "encoders.h"
#include "field_reading.h"
#include "table_builders.h"

namespace kn330::centurion {

using namespace table;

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
    d.recordSize = 64;
    d.hasRestoreGroups = false;
    d.inputFunctions = v.inputFunctions;

    const auto X = CheckWhen::Exit;
    d.fields = {
        edit(v.system.name, "000;1;_", "001", v.system.hint, "Numer systemu (000-511):", "",
             params(0), intAtMost(X, 511, "Wartość maksymalna numeru sieci - 511!", "511"),
             textSlot(0, 3)),
        edit(v.subscriber.name, "000;1;_", "001", v.subscriber.hint, "Numer abonenta (000-255):",
             "", params(1), intAtMost(X, 255, "Wartość maksymalna numeru nadajnika - 255!", "255"),
             textSlot(4, 3)),
        edit(v.codes.name, "00;1;_", "18", v.codes.hint, "Liczba kodów w telegramie:", "",
             params(2), intAtMost(X, 30, "Maksymalna ilość paczek - 30!", "30"), textSlot(8, 2)),
        edit(v.tests.name, "0;1;_", "4", v.tests.hint, "Liczba powtórzeń testu:", "", params(3),
             noCheck(), textSlot(11, 2)),
        edit(v.alarms.name, "00;1;_", "10", v.alarms.hint, "Liczba powtórzeń alarmu:", "",
             params(4), intAtMost(X, 15, "Wartość maksymalna - 15 !", "15"), textSlot(14, 2)),
        edit(v.testTime.name, "000;1;_", "030", v.testTime.hint,
             "Czas powtarzania testów:", "[min.]", params(5),
             intAtMost(X, 255, "Wartość maksymalna - 255!", "255"), textSlot(17, 3)),
        edit(v.alarmTime.name, "00;1;_", "10", v.alarmTime.hint, "Czas powtarzania alarmów:", "[s]",
             params(6), noCheck(), noSlot()),
        edit(v.delayHours.name, "0;1;_", "2", v.delayHours.hint,
             "Opóźnienie zaniku zasilania:", "[h]", params(7), noCheck(), textSlot(24, 2)),
        edit(v.delayQuarters.name, v.delayQuartersMask, "0", v.delayQuarters.hint, "", "[kwd]",
             params(7, Column::Second), firstCharAtMost(X, '3', "Wpisz wartość z zakresu 0-3", "0"),
             textSlot(27, 1)),
        checkBox(v.mainsAlarm.name, v.mainsAlarm.hint, "Alarm zaniku zasilania aktywny:", params(8),
                 flagSlot(29)),
        checkBox(v.repeaters.name, v.repeaters.hint,
                 "Włączona praca przez retransmitery:", params(9), flagSlot(30)),
    };
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d.fields.push_back(radio(v.inputs[i], 1, v.inputHint, kInputRowLabels[i],
                                 inputs(k, Column::NcNo), choiceSlot(32 + 4 * k)));
    }
    return d;
}

Block encode(const PanelState& p, const Variant& v)
{
    using namespace reading;
    const int s = textInt(p, v.system.name);
    const int n = textInt(p, v.subscriber.name);

    std::array<int, kBlockSize> L{};
    L[0] = inputBits(p, v.inputs);
    L[2] = (textInt(p, v.codes.name) / 2) | v.byte2Marker | 0x10 | flag(p, v.repeaters.name, 0x40) |
        flag(p, v.mainsAlarm.name, 0x20);
    L[3] = (textInt(p, v.tests.name) + 1) | 0x10;
    L[4] = (n & 0x0F) * 16 + textInt(p, v.alarms.name);
    L[5] = textInt(p, v.testTime.name);
    L[6] = textInt(p, v.alarmTime.name) | 0x80;
    L[7] = textInt(p, v.delayHours.name) * 4 + textInt(p, v.delayQuarters.name);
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

} // namespace kn330::centurion
