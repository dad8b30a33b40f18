// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "panel_accessibility.h"

#include "qt_text.h"
#include "texts.h"
#include "ui_translations.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <tuple>

namespace kn330::a11y {

namespace {

// The headings over the columns of the input and event rows. (The parameter
// rows have no headings: their units tell the fields of a row apart.)
struct ColumnHeading {
    Section section;
    Column column;
    std::string_view text;
};
constexpr ColumnHeading kColumnHeadings[] = {
    {Section::Inputs, Column::NcNo, texts::kNcNoHeading},
    {Section::Inputs, Column::BP, texts::kBPHeading},
    {Section::Inputs, Column::Alarm, texts::kAlarmHeading},
    {Section::Inputs, Column::Restore, texts::kRestoreHeading},
    {Section::Events, Column::Alarm, texts::kAlarmHeading},
    {Section::Events, Column::Restore, texts::kRestoreHeading},
    {Section::Events, Column::Active, texts::kActiveHeading},
};

QString columnHeading(const Placement& place)
{
    for (const ColumnHeading& h : kColumnHeadings)
        if (h.section == place.section && h.column == place.column)
            return kn330::translated(h.text);
    return {};
}

bool sameRow(const Placement& a, const Placement& b)
{
    return a.section == b.section && a.row == b.row;
}

// The label shown at the start of a field's row (the quarter-hour field and
// the second code of a row have none of their own).
QString rowLabel(const FormatDef& format, const Placement& place)
{
    for (const FieldDef& f : format.fields)
        if (sameRow(f.place, place) && !f.label.empty())
            return kn330::translated(f.label).trimmed();
    return {};
}

bool sharesItsRow(const FormatDef& format, const Placement& place)
{
    return std::count_if(format.fields.begin(), format.fields.end(),
                         [&](const FieldDef& f) { return sameRow(f.place, place); }) > 1;
}

QString joined(const QString& label, const QString& qualifier)
{
    return qualifier.isEmpty() ? label : label + u' ' + qualifier;
}

const FieldDef& fieldAt(const FormatDef& format, std::size_t field)
{
    return format.fields.at(field);
}

} // namespace

QString fieldName(const FormatDef& format, std::size_t field)
{
    const FieldDef& f = fieldAt(format, field);
    const QString qualifier = f.place.section == Section::Params
        ? kn330::translated(f.unit)
        : (sharesItsRow(format, f.place) ? columnHeading(f.place) : QString());
    if (qualifier.isEmpty() && !f.label.empty())
        return {}; // the buddy label or the caption says it all
    return joined(rowLabel(format, f.place), qualifier);
}

std::array<QString, 2> itemNames(const FormatDef& format, std::size_t field)
{
    const FieldDef& f = fieldAt(format, field);
    if (f.kind != FieldKind::RadioGroup)
        throw std::invalid_argument("field " + std::string(f.name) + " is no radio group");
    // "NC / NO" and "B    P" stand over the two items: one word per item.
    static const QRegularExpression separators(QStringLiteral("[\\s/]+"));
    const QStringList meanings = columnHeading(f.place).split(separators, Qt::SkipEmptyParts);
    const QString label = rowLabel(format, f.place);
    return {joined(label, meanings.value(0)), joined(label, meanings.value(1))};
}

std::vector<std::size_t> readingOrder(const FormatDef& format)
{
    // The event rows sit under the parameters in the left column; the inputs
    // fill the right column.
    const auto columnOf = [](Section s) {
        switch (s) {
        case Section::Params: return 0;
        case Section::Events: return 1;
        case Section::Inputs: return 2;
        }
        return 3;
    };
    std::vector<std::size_t> order(format.fields.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Placement& pa = format.fields[a].place;
        const Placement& pb = format.fields[b].place;
        return std::tuple(columnOf(pa.section), pa.row, static_cast<int>(pa.column)) <
            std::tuple(columnOf(pb.section), pb.row, static_cast<int>(pb.column));
    });
    return order;
}

} // namespace kn330::a11y
