// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_entry.h"

#include "escaped_text.h"
#include "frequency.h"
#include "hex_text.h"
#include "kn330_version.h"
#include "messages.h"
#include "qt_text.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>

namespace kn330::journal {

namespace {

// Every format's transmitter number is the field of this name plus its suffix.
constexpr std::string_view kTransmitterFieldPrefix = "Nr_nad_";

// A block as sent, with the bytes that carried the access code not kept.
std::vector<std::optional<std::uint8_t>> sentAsKept(const BlockExchange& exchange)
{
    // Keeps one element per sent byte, with nothing in place of each byte that `hidden(i)` marks,
    // so the kept vector is as long as `sent` and its positions still line up with the echo.
    std::vector<std::optional<std::uint8_t>> kept;
    for (std::size_t i = 0; i < exchange.sent.size(); ++i)
        kept.push_back(exchange.hidden(i) ? std::nullopt : std::optional(exchange.sent[i]));
    return kept;
}

// Turns a journalled value back into a panel value only when its JSON type fits the field's kind:
// a string for a masked edit, a bool for a check box, a number for a radio group. Any other
// pairing, such as a string kept for a check box, gives nothing and the caller leaves that field
// out.
std::optional<FieldValue> panelValue(const FieldDef& field, const QJsonValue& value)
{
    switch (field.kind) {
    case FieldKind::MaskEdit:
        if (value.isString())
            return FieldValue(value.toString().toLatin1().toStdString());
        break;
    case FieldKind::CheckBox:
        if (value.isBool())
            return FieldValue(value.toBool());
        break;
    case FieldKind::RadioGroup:
        if (value.isDouble())
            return FieldValue(value.toInt());
        break;
    }
    return std::nullopt;
}

} // namespace

// Settings formats come in `allFormats()` order, and the frequency format always comes last.
std::vector<QString> entryFormats()
{
    std::vector<QString> formats;
    for (const FormatDef* f : allFormats())
        formats.push_back(qs(f->suffix));
    formats.push_back(qs(kFrequencyFormat));
    return formats;
}

QString Entry::transmitter() const
{
    // The field name is the prefix followed by the entry's format, "Nr_nad_" plus the suffix. With
    // no such field the result is a null QString, and a value that is not a string also gives an
    // empty text.
    const std::optional<QJsonValue> number = field(qs(kTransmitterFieldPrefix) + format);
    return number ? number->toString() : QString();
}

std::optional<QJsonValue> Entry::field(const QString& name) const
{
    // When names repeat, the first field with the name wins.
    const auto it =
        std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == name; });
    if (it == fields.end())
        return std::nullopt;
    return it->value;
}

Entry beginEntry(std::string_view program, const QString& port, const QString& device)
{
    Entry entry;
    // The start time is kept in UTC, and `endEntry` converts the end time to UTC too, so both come
    // from the same clock base.
    entry.started = QDateTime::currentDateTimeUtc();
    entry.program = qs(program);
    entry.version = qs(kVersion);
    entry.port = port;
    entry.device = device;
    return entry;
}

void endEntry(Entry& entry, const RunResult& result, const QDateTime& ended)
{
    entry.ended = ended.toUTC();
    entry.outcome = qs(outcomeName(result.outcome));
    entry.message = qs(texts::asLines(texts::outcomeMessage(result)));
    // Clearing first means that calling `endEntry` a second time replaces the blocks instead of
    // adding to them.
    entry.blocks.clear();
    for (const BlockExchange& exchange : result.exchanges)
        entry.blocks.push_back({qs(hexText(sentAsKept(exchange))), qs(hexText(exchange.echo))});
}

std::vector<Field> fieldsOf(const PanelState& panel)
{
    std::vector<Field> fields;
    const FormatDef& format = panel.format();
    // Gives one Field per FieldDef, in the format's own order, whatever the panel holds.
    for (std::size_t i = 0; i < format.fields.size(); ++i) {
        const FieldDef& def = format.fields[i];
        QJsonValue value;
        switch (def.kind) {
        case FieldKind::MaskEdit: value = QString::fromLatin1(panel.text(def.name)); break;
        case FieldKind::CheckBox: value = panel.checked(def.name); break;
        case FieldKind::RadioGroup: value = panel.index(def.name); break;
        }
        fields.push_back({qs(def.name), value});
    }
    return fields;
}

std::vector<Field> frequencyFields(int frequency)
{
    std::vector<Field> fields;
    // Only the button at index `frequency` is true. For example, 2 gives false, false, true,
    // false. A value outside 0 to kFrequencyCount-1 leaves every button false.
    for (int i = 0; i < kFrequencyCount; ++i)
        fields.push_back({qs(kFrequencyButtonNames[static_cast<std::size_t>(i)]), i == frequency});
    return fields;
}

std::optional<PanelValues> panelValuesOf(const Entry& entry)
{
    const auto formats = allFormats();
    const auto format = std::find_if(formats.begin(), formats.end(), [&](const FormatDef* f) {
        return qs(f->suffix) == entry.format;
    });
    // A frequency entry matches no settings format's suffix, so it ends here.
    if (format == formats.end())
        return std::nullopt;
    PanelValues panel{*format, {}};
    for (std::size_t i = 0; i < (*format)->fields.size(); ++i) {
        const FieldDef& def = (*format)->fields[i];
        const std::optional<QJsonValue> value = entry.field(qs(def.name));
        if (!value)
            continue;
        if (std::optional<FieldValue> v = panelValue(def, *value))
            panel.values.push_back({static_cast<int>(i), std::move(*v)});
    }
    // A settings file's order: by slot, fields without one last.
    const auto offset = [&](const LoadedValue& v) {
        const Slot& slot = (*format)->fields[static_cast<std::size_t>(v.field)].slot;
        // Fields without a slot are keyed at `recordSize`, which sorts them after slotted fields
        // whose offsets lie below it.
        return slot.kind == SlotKind::None ? (*format)->recordSize : slot.offset;
    };
    // The sort is stable, so equal keys keep panel order. Fields A (offset 8), B (no slot) and C
    // (offset 2) come out as C, A, B.
    std::stable_sort(
        panel.values.begin(), panel.values.end(),
        [&](const LoadedValue& a, const LoadedValue& b) { return offset(a) < offset(b); });
    return panel;
}

QJsonObject toJson(const Entry& entry)
{
    QJsonObject fields;
    for (const Field& f : entry.fields)
        fields.insert(f.name, f.value);
    QJsonArray blocks;
    for (const Exchange& b : entry.blocks)
        blocks.append(QJsonObject{{"sent", b.sent}, {"echo", b.echo}});
    // `transmitter` is worked out from the fields rather than kept in the entry. The `fields`
    // object is keyed by name, so a repeated name keeps only one value.
    return QJsonObject{
        {"id", entry.id},
        {"started", entry.started.toString(Qt::ISODateWithMs)},
        {"ended", entry.ended.toString(Qt::ISODateWithMs)},
        {"program", entry.program},
        {"version", entry.version},
        {"port", entry.port},
        {"device", entry.device},
        {"format", entry.format},
        {"transmitter", entry.transmitter()},
        {"fields", fields},
        {"blocks", blocks},
        {"settings_file", entry.settingsFile},
        {"outcome", entry.outcome},
        {"message", entry.message},
        {"series", entry.series},
        {"series_place", entry.seriesPlace},
    };
}

QString newSeriesId(const QDateTime& started)
{
    // A value from 0 to 65535, written as four zero-padded lowercase hex digits: 42 becomes
    // "002a". The time is converted to UTC first, so the id does not depend on the machine's zone.
    const quint32 random = QRandomGenerator::system()->bounded(0x10000U);
    return started.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-') +
        QStringLiteral("%1").arg(random, 4, 16, QLatin1Char('0'));
}

QString fileNameText(const std::filesystem::path& file)
{
    return QString::fromStdString(escapeForTerminal(file.native()));
}

QString localTimeText(const QDateTime& utc)
{
    // Converts to this machine's local zone and drops milliseconds.
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace kn330::journal
