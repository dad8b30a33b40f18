// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Helpers for the format tests: a panel with some fields changed, and blocks
// written the way the descriptions of the blocks write them ("01 FF 1C ...").

#include "format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kn330::testing {

// One control set as the program would set it: a masked edit gets a text
// (fitted to its mask, so "12" in a three-digit field shows "12_"), a check
// box "0" or "1", a radio group the index of its item ("-1" for none).
struct Set {
    std::string_view field;
    std::string_view value;
};

inline PanelState panelWith(const FormatDef& format, const std::vector<Set>& sets)
{
    PanelState panel(format);
    for (const Set& s : sets) {
        const FieldDef* f = format.find(s.field);
        if (!f) {
            ADD_FAILURE() << "no field " << s.field << " in " << format.suffix;
            continue;
        }
        switch (f->kind) {
        case FieldKind::MaskEdit: panel.setText(s.field, s.value); break;
        case FieldKind::CheckBox: panel.setChecked(s.field, s.value == "1"); break;
        case FieldKind::RadioGroup: panel.setIndex(s.field, std::stoi(std::string(s.value))); break;
        }
    }
    return panel;
}

inline Block hexBlock(std::string_view hex)
{
    std::istringstream in{std::string(hex)};
    Block block{};
    for (auto& b : block) {
        unsigned v = 0;
        in >> std::hex >> v;
        b = static_cast<std::uint8_t>(v);
    }
    return block;
}

inline std::string toHex(const Block& block)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : block) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace kn330::testing
