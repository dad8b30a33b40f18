// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Small constructors that keep the five format tables readable: one line per
// control instead of a dozen member assignments. Used only by the format
// modules.

#include "format.h"
#include "translatable.h"

#include <array>
#include <string_view>

namespace kn330::table {

inline constexpr std::array<std::string_view, 8> kInputRowLabels = {
    KN330_TR_NOOP("kn330", "Wejście 1:"), KN330_TR_NOOP("kn330", "Wejście 2:"),
    KN330_TR_NOOP("kn330", "Wejście 3:"), KN330_TR_NOOP("kn330", "Wejście 4:"),
    KN330_TR_NOOP("kn330", "Wejście 5:"), KN330_TR_NOOP("kn330", "Wejście 6:"),
    KN330_TR_NOOP("kn330", "Wejście 7:"), KN330_TR_NOOP("kn330", "Wejście 8:"),
};

inline Slot textSlot(int offset, int capacity) { return {SlotKind::Text, offset, capacity}; }
inline Slot flagSlot(int offset) { return {SlotKind::Flag, offset, 0}; }
inline Slot choiceSlot(int offset) { return {SlotKind::Choice, offset, 0}; }
inline Slot noSlot() { return {}; }

inline Placement params(int row, Column column = Column::Main)
{
    return {Section::Params, row, column};
}
inline Placement inputs(int row, Column column) { return {Section::Inputs, row, column}; }
inline Placement events(int row, Column column) { return {Section::Events, row, column}; }

inline Check noCheck() { return {}; }

// First character within lo..hi; `below` / `above` replace the text.
inline Check firstCharIn(CheckWhen when, char lo, char hi, std::string_view message,
                         std::string_view below, std::string_view above)
{
    Check c;
    c.when = when;
    c.rule = CheckRule::FirstCharRange;
    c.lo = lo;
    c.hi = hi;
    c.message = message;
    c.belowText = below;
    c.aboveText = above;
    return c;
}

// First character at most `hi` (no lower test).
inline Check firstCharAtMost(CheckWhen when, char hi, std::string_view message,
                             std::string_view above)
{
    return firstCharIn(when, '\0', hi, message, {}, above);
}

// Every character present at most `hi`; a failing one replaces the text by
// `above` ("" clears the field).
inline Check eachCharAtMost(CheckWhen when, char hi, std::string_view message,
                            std::string_view above)
{
    Check c;
    c.when = when;
    c.rule = CheckRule::EachCharAbove;
    c.hi = hi;
    c.message = message;
    c.aboveText = above;
    return c;
}

// The integer value at most `max`.
inline Check intAtMost(CheckWhen when, int max, std::string_view message, std::string_view above)
{
    Check c;
    c.when = when;
    c.rule = CheckRule::IntRange;
    c.max = max;
    c.message = message;
    c.aboveText = above;
    return c;
}

// The integer value within min..max.
inline Check intIn(CheckWhen when, int min, int max, std::string_view message,
                   std::string_view below, std::string_view above)
{
    Check c = intAtMost(when, max, message, above);
    c.min = min;
    c.hasMin = true;
    c.belowText = below;
    return c;
}

inline FieldDef edit(std::string_view name, std::string_view mask, std::string_view initial,
                     std::string_view hint, std::string_view label, std::string_view unit,
                     Placement place, Check check, Slot slot)
{
    FieldDef f;
    f.name = name;
    f.kind = FieldKind::MaskEdit;
    f.mask = mask;
    f.initialText = initial;
    f.hint = hint;
    f.label = label;
    f.unit = unit;
    f.place = place;
    f.check = check;
    f.slot = slot;
    return f;
}

inline FieldDef checkBox(std::string_view name, std::string_view hint, std::string_view caption,
                         Placement place, Slot slot)
{
    FieldDef f;
    f.name = name;
    f.kind = FieldKind::CheckBox;
    f.initialIndex = 1; // every check box of the panels starts checked
    f.hint = hint;
    f.label = caption;
    f.place = place;
    f.slot = slot;
    return f;
}

inline FieldDef radio(std::string_view name, int initialIndex, std::string_view hint,
                      std::string_view label, Placement place, Slot slot)
{
    FieldDef f;
    f.name = name;
    f.kind = FieldKind::RadioGroup;
    f.initialIndex = initialIndex;
    f.hint = hint;
    f.label = label;
    f.place = place;
    f.slot = slot;
    return f;
}

// The buttons every format panel has; only their names and the MULTI load
// hint differ between the panels.
inline constexpr std::string_view kLoadHint =
    KN330_TR_NOOP("kn330", "Ładowanie ustawień zapisanych w pliku");
inline constexpr std::string_view kSaveHint = KN330_TR_NOOP("kn330", "Zapis ustawień do pliku");
inline constexpr std::string_view kProgramHint = KN330_TR_NOOP("kn330", "Programowanie nadajnika");

inline void setButtons(FormatDef& def, std::string_view load, std::string_view save,
                       std::string_view program, std::string_view cancel,
                       std::string_view loadHint = kLoadHint)
{
    def.loadButton = {load, KN330_TR_NOOP("kn330", "Załaduj"), loadHint, false};
    def.saveButton = {save, KN330_TR_NOOP("kn330", "Zapisz"), kSaveHint, false};
    def.programButton = {program, KN330_TR_NOOP("kn330", "Programuj"), kProgramHint, true};
    def.cancelButton = {cancel, KN330_TR_NOOP("kn330", "Anuluj"), "", true};
}

inline constexpr std::string_view kProgrammingStatus =
    KN330_TR_NOOP("kn330", "Programowanie parametrów...");

// A block both ways: `encode(panel, fields)` and `decode(wire, fields, out)`
// with the fields the format's codec found in its table when it was built.
template <typename Fields, typename Encode, typename Decode>
BlockCodec codec(std::string_view statusText, Fields fields, Encode encode, Decode decode)
{
    return {statusText, [fields, encode](const PanelState& p) { return encode(p, fields); },
            [fields, decode](const Block& wire, DecodedFields& out) { decode(wire, fields, out); }};
}

} // namespace kn330::table
