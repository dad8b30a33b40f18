// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The two Centurion variants share one panel layout, one settings record and
// one block layout; they differ in control names, some texts, the mask of the
// quarter-hour field and bit 7 of byte 2. Each variant module describes its
// differences in a CenturionVariant; everything else lives here once.

#include "format.h"

#include <array>
#include <string_view>

namespace kn330::centurion {

// One control of the panel: its name and hint (the rest is shared).
struct Named {
    std::string_view name;
    std::string_view hint;
};

struct Variant {
    std::string_view suffix, menuText, menuHandler, panelName, caption;
    std::string_view openDialog, saveDialog, filterName;
    std::string_view loadButton, saveButton, programButton, cancelButton, loadHint;

    Named system, subscriber, codes, tests, alarms, testTime, alarmTime, delayHours, delayQuarters;
    std::string_view delayQuartersMask;
    Named mainsAlarm, repeaters; // check boxes
    std::array<std::string_view, 8> inputs;
    std::string_view inputHint;
    std::array<std::string_view, 8> inputFunctions;
    int byte2Marker = 0; // OR-ed into byte 2: 0x80 for MULTI
};

FormatDef build(const Variant& v);
Block encode(const PanelState& panel, const Variant& v);

} // namespace kn330::centurion
