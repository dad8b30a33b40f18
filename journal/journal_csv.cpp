// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_csv.h"

#include "file_error.h"
#include "journal_store.h"
#include "record_file.h"

#include <QStringList>

#include <algorithm>

namespace kn330::journal {

namespace {

// The run's facts, before the field columns.
struct Column {
    const char* heading;
    QString (*value)(const Entry&);
};

QString blocksText(const Entry& e, QString Exchange::*part)
{
    QStringList lines;
    for (const Exchange& b : e.blocks)
        lines << b.*part;
    return lines.join(QLatin1Char('\n'));
}

const Column kColumns[] = {
    {"Nr", [](const Entry& e) { return QString::number(e.id); }},
    {"Początek", [](const Entry& e) { return localTimeText(e.started); }},
    {"Koniec", [](const Entry& e) { return localTimeText(e.ended); }},
    {"Program", [](const Entry& e) { return e.program; }},
    {"Wersja", [](const Entry& e) { return e.version; }},
    {"Port", [](const Entry& e) { return e.port; }},
    {"Urządzenie", [](const Entry& e) { return e.device; }},
    {"Format", [](const Entry& e) { return e.format; }},
    {"Numer nadajnika", [](const Entry& e) { return e.transmitter(); }},
    {"Plik ustawień", [](const Entry& e) { return e.settingsFile; }},
    {"Wynik", [](const Entry& e) { return e.outcome; }},
    {"Komunikat", [](const Entry& e) { return e.message; }},
    {"Wysłane bloki", [](const Entry& e) { return blocksText(e, &Exchange::sent); }},
    {"Odebrane echo", [](const Entry& e) { return blocksText(e, &Exchange::echo); }},
};

QString valueText(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isDouble())
        return QString::number(value.toInt());
    return value.toString();
}

QString quoted(const QString& cell)
{
    if (!cell.contains(QLatin1Char(kCsvSeparator)) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    QString q = cell;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

struct FieldColumn {
    QString format;
    QString name;
};

// Each format's controls in the order they first appear, formats in menu
// order.
std::vector<FieldColumn> fieldColumns(const std::vector<Entry>& entries)
{
    std::vector<FieldColumn> columns;
    for (const QString& format : entryFormats()) {
        QStringList names;
        for (const Entry& e : entries)
            if (e.format == format)
                for (const Field& f : e.fields)
                    if (!names.contains(f.name))
                        names << f.name;
        for (const QString& name : names)
            columns.push_back({format, name});
    }
    return columns;
}

void appendRow(QByteArray& out, const QStringList& cells)
{
    QStringList q;
    for (const QString& c : cells)
        q << quoted(c);
    out += q.join(QLatin1Char(kCsvSeparator)).toUtf8();
    out += "\r\n";
}

} // namespace

QByteArray csvText(const std::vector<Entry>& entries, bool byteOrderMark)
{
    QByteArray out;
    if (byteOrderMark)
        out += "\xEF\xBB\xBF";
    const std::vector<FieldColumn> fields = fieldColumns(entries);
    QStringList heading;
    for (const Column& c : kColumns)
        heading << QString::fromUtf8(c.heading);
    for (const FieldColumn& f : fields)
        heading << f.name;
    appendRow(out, heading);
    for (const Entry& e : entries) {
        QStringList row;
        for (const Column& c : kColumns)
            row << c.value(e);
        for (const FieldColumn& f : fields) {
            const std::optional<QJsonValue> value =
                f.format == e.format ? e.field(f.name) : std::nullopt;
            row << (value ? valueText(*value) : QString());
        }
        appendRow(out, row);
    }
    return out;
}

void exportCsv(const std::filesystem::path& file, const std::vector<Entry>& entries)
{
    const QByteArray text = csvText(entries, true);
    try {
        writeWholeFile(file,
                       {reinterpret_cast<const std::uint8_t*>(text.constData()),
                        static_cast<std::size_t>(text.size())});
    } catch (const FileError& e) {
        throw JournalError(e.what());
    }
}

} // namespace kn330::journal
