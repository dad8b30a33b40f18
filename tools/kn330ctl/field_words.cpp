// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "field_words.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kn330::cli {

namespace {

// One panel column's heading and, when that column's radio groups name their two items, those
// names; a column missing from the table has neither.
struct ColumnWords {
    Section section;
    Column column;
    std::string_view heading;
    std::optional<std::array<std::string_view, 2>> items;
};

// The panels' column headings, and what the two items of a group in that
// column stand for (item 0 is the left one).
const std::array<ColumnWords, 6> kColumns = {{
    {Section::Inputs, Column::NcNo, "NC / NO", std::array<std::string_view, 2>{"NC", "NO"}},
    {Section::Inputs, Column::BP, "B    P", std::array<std::string_view, 2>{"B", "P"}},
    {Section::Inputs, Column::Alarm, "Alarm", std::nullopt},
    {Section::Inputs, Column::Restore, "Powrót", std::nullopt},
    {Section::Events, Column::Restore, "Powrót", std::nullopt},
    {Section::Events, Column::Active, "Aktywny", std::nullopt},
}};

// Matches section and column together because "Powrót" heads a Restore column under both Inputs
// and Events; returns null for any column not in the table.
const ColumnWords* columnOf(const FieldDef& field)
{
    const auto it = std::find_if(kColumns.begin(), kColumns.end(), [&](const ColumnWords& c) {
        return c.section == field.place.section && c.column == field.place.column;
    });
    return it == kColumns.end() ? nullptr : &*it;
}

struct FlagWord {
    std::string_view word;
    bool on;
};

constexpr std::array<FlagWord, 6> kFlagWords = {{
    {"1", true},
    {"true", true},
    {"tak", true},
    {"0", false},
    {"false", false},
    {"nie", false},
}};

// Each byte is cast to unsigned char before std::tolower, as that function requires for bytes
// above 127.
std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::optional<std::array<std::string_view, 2>> choiceNames(const FieldDef& field)
{
    if (field.kind != FieldKind::RadioGroup)
        return std::nullopt;
    const ColumnWords* c = columnOf(field);
    // A radio group in the Alarm, Restore or Active columns, or in an untabled column, gets
    // nullopt.
    return c ? c->items : std::nullopt;
}

std::string_view columnHeading(const FieldDef& field)
{
    const ColumnWords* c = columnOf(field);
    return c ? c->heading : std::string_view{};
}

std::string_view flagWord(bool on) { return on ? "tak" : "nie"; }

// Case-insensitive, so "TAK", "True" and "1" all give true; any other word gives nullopt.
std::optional<bool> parseFlag(std::string_view word)
{
    const std::string w = lower(word);
    for (const FlagWord& f : kFlagWords)
        if (f.word == w)
            return f.on;
    return std::nullopt;
}

std::optional<int> parseChoice(const FieldDef& field, std::string_view word)
{
    // Digits are tried first and for any field, so "1" picks item 1 in every group; for an NC/NO
    // group "no" also gives 1, because both sides are lowered before comparing.
    if (word == "0" || word == "1")
        return word[0] - '0';
    if (const auto names = choiceNames(field)) {
        const std::string w = lower(word);
        for (int i = 0; i < 2; ++i)
            if (lower((*names)[static_cast<std::size_t>(i)]) == w)
                return i;
    }
    return std::nullopt;
}

} // namespace kn330::cli
