// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "field_report.h"

#include "json_output.h"

#include "cli_text.h"
#include "field_words.h"
#include "qt_text.h"
#include "terminal_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>

namespace kn330::cli {

namespace {

// Some captions carry trailing blanks that only pushed the box right.
std::string_view trimmed(std::string_view s)
{
    // Only spaces are trimmed; other blanks stay.
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A control without a label of its own (the quarter-hour field, the restore
// group, the MILCOL D codes) stands on the row of one that has it.
std::string rowLabel(const FormatDef& format, const FieldDef& field)
{
    // A field's own label comes first. Otherwise the first field in format order with the same
    // section and row and a non-empty label lends its label; with none, the label is empty.
    if (!field.label.empty())
        return std::string(trimmed(field.label));
    for (const FieldDef& other : format.fields)
        if (other.place.section == field.place.section && other.place.row == field.place.row &&
            !other.label.empty())
            return std::string(trimmed(other.label));
    return {};
}

std::string displayLabel(const FormatDef& format, const FieldDef& field)
{
    std::string label = rowLabel(format, field);
    const std::string_view heading = columnHeading(field);
    // The column heading is added to a borrowed or empty label, and always in the Inputs section.
    // For label "X" and heading "Y" this gives "X Y"; with an empty label it gives just "Y".
    if (!heading.empty() && (field.label.empty() || field.place.section == Section::Inputs))
        label += (label.empty() ? "" : " ") + std::string(heading);
    return label;
}

std::string displayValue(const PanelState& panel, const FieldDef& field)
{
    switch (field.kind) {
    case FieldKind::MaskEdit: {
        const std::string text = panel.text(field.name);
        // An empty text is shown as a marker in the text view only; renderJson gives the raw empty
        // string.
        return text.empty() ? filled(CliText::tr("(empty)")) : text;
    }
    case FieldKind::CheckBox: return std::string(flagWord(panel.checked(field.name)));
    case FieldKind::RadioGroup: {
        const int item = panel.index(field.name);
        // Only items 0 and 1 can be named, so any other index, -1 included, shows as "(none)".
        if (item < 0 || item > 1)
            return filled(CliText::tr("(none)"));
        if (const auto names = choiceNames(field))
            return std::string((*names)[static_cast<std::size_t>(item)]);
        return std::to_string(item);
    }
    }
    // Reached only by a kind outside the three handled above.
    return {};
}

} // namespace

std::vector<FieldEntry> describePanel(const PanelState& panel,
                                      const std::map<std::string, std::string>& problems)
{
    const FormatDef& format = panel.format();
    std::vector<FieldEntry> entries;
    // There is one entry per field, in format order. e.field points into format.fields, so the
    // entries are valid only while that format lives.
    entries.reserve(format.fields.size());
    for (const FieldDef& field : format.fields) {
        FieldEntry e;
        e.field = &field;
        e.label = displayLabel(format, field);
        e.value = displayValue(panel, field);
        // A field without a slot is not held in settings files; renderText notes that its value is
        // the panel's initial one.
        e.stored = field.slot.kind != SlotKind::None;
        // Problems are keyed by field name; show has already joined several corrections of one
        // field with "; ".
        if (const auto it = problems.find(std::string(field.name)); it != problems.end())
            e.problem = it->second;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string renderText(const PanelState& panel, const std::string& source,
                       const std::vector<FieldEntry>& entries)
{
    const FormatDef& format = panel.format();
    // What came from the file (its name, its texts, what is wrong with them)
    // may hold any byte: escaped, so that nothing reaches the terminal as a
    // control sequence.
    const auto shown = [](std::string_view s) { return qs(escapeForTerminal(s)); };
    // Widths in characters, not bytes: the labels are Polish.
    qsizetype nameWidth = 0, labelWidth = 0, valueWidth = 0;
    // Widths are counted on the QString forms, so a Polish letter counts once however many bytes
    // it takes in UTF-8, and the value is counted after escaping, as it is printed.
    for (const FieldEntry& e : entries) {
        nameWidth = std::max(nameWidth, qs(e.field->name).size());
        labelWidth = std::max(labelWidth, qs(e.label).size());
        valueWidth = std::max(valueWidth, (shown(e.value) + " " + qs(e.field->unit)).size());
    }
    QString out = qs(format.caption) + " (" + qs(format.suffix) + "): " + shown(source) + "\n";
    for (const FieldEntry& e : entries) {
        QString line = "  " + qs(e.field->name).leftJustified(nameWidth) + "  " +
            qs(e.label).leftJustified(labelWidth) + "  ";
        QString value = shown(e.value);
        if (!e.field->unit.empty())
            value += " " + qs(e.field->unit);
        QStringList notes;
        if (!e.stored)
            notes << CliText::tr("not stored in settings files; the panel's initial value");
        if (!e.problem.empty())
            notes << shown(e.problem);
        // Only lines with notes pad their value, so the notes line up in one column while other
        // lines end right after the value.
        if (notes.isEmpty())
            line += value;
        else
            line += value.leftJustified(valueWidth) + "  (" + notes.join("; ") + ")";
        out += line + "\n";
    }
    return out.toStdString();
}

// Latin-1 maps each byte to the character of the same number, so text from a file with any bytes
// goes into the JSON one character per byte and a reader can get the exact bytes back.
QString textJson(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

static QString byJson(CorrectedBy by)
{
    switch (by) {
    case CorrectedBy::Mask: return "mask";
    case CorrectedBy::LoadCheck: return "load-check";
    case CorrectedBy::ExitCheck: return "exit-check";
    }
    return {};
}

QJsonArray correctionsJson(const std::vector<Correction>& corrections)
{
    QJsonArray list;
    for (const Correction& c : corrections) {
        QJsonObject o{{"field", qs(c.field->name)},
                      {"by", byJson(c.by)},
                      {"fileValue", textJson(c.fileText)},
                      {"sentValue", textJson(c.sentText)}};
        // Only a correction made by the exit check carries a third text, the one the check
        // produced.
        if (c.by == CorrectedBy::ExitCheck)
            o["checkValue"] = textJson(c.checkText);
        if (!c.message.empty())
            o["message"] = qs(c.message);
        list.append(o);
    }
    return list;
}

std::string renderJson(const PanelState& panel, const std::string& source,
                       const std::vector<FieldEntry>& entries,
                       const std::vector<Correction>& corrections)
{
    const FormatDef& format = panel.format();
    QJsonArray fields;
    for (const FieldEntry& e : entries) {
        const FieldDef& f = *e.field;
        QJsonObject o{{"name", qs(f.name)},
                      {"label", qs(e.label)},
                      {"unit", qs(f.unit)},
                      {"stored", e.stored}};
        switch (f.kind) {
        case FieldKind::MaskEdit:
            o["kind"] = "text";
            o["value"] = textJson(panel.text(f.name));
            break;
        case FieldKind::CheckBox:
            o["kind"] = "flag";
            o["value"] = panel.checked(f.name);
            break;
        case FieldKind::RadioGroup: {
            const int item = panel.index(f.name);
            o["kind"] = "choice";
            o["value"] = item;
            // "meaning" is added only for item 0 or 1 of a group with names; "value" always holds
            // the raw index, -1 included.
            if (const auto names = choiceNames(f); names && (item == 0 || item == 1))
                o["meaning"] = qs((*names)[static_cast<std::size_t>(item)]);
            break;
        }
        }
        if (!e.problem.empty())
            o["problem"] = qs(e.problem);
        fields.append(o);
    }
    // These are the same "file", "format" and "corrections" keys that encode and program answer
    // with, so a script can read them the same way.
    const QJsonObject root{{"file", qs(source)},
                           {"format", qs(format.suffix)},
                           {"caption", qs(format.caption)},
                           {"fields", fields},
                           {"corrections", correctionsJson(corrections)}};
    return renderJsonAnswer("show", root);
}

} // namespace kn330::cli
