// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_csv.h"

#include "file_error.h"
#include "journal_store.h"
#include "record_file.h"
#include "stored_json.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>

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
// order: gathered row by row, then laid out.
class FieldColumns {
public:
    void add(const QString& format, const QString& name)
    {
        Names& names = byFormat_[format];
        if (!names.seen.contains(name)) {
            names.seen.insert(name);
            names.order << name;
        }
    }
    std::vector<FieldColumn> columns() const
    {
        std::vector<FieldColumn> columns;
        for (const QString& format : entryFormats())
            if (const auto it = byFormat_.find(format); it != byFormat_.end())
                for (const QString& name : it->second.order)
                    columns.push_back({format, name});
        return columns;
    }

private:
    struct Names {
        QSet<QString> seen;
        QStringList order;
    };
    std::map<QString, Names> byFormat_;
};

QByteArray rowText(const QStringList& cells)
{
    QStringList q;
    q.reserve(cells.size());
    for (const QString& c : cells)
        q << quoted(c);
    return q.join(QLatin1Char(kCsvSeparator)).toUtf8() + "\r\n";
}

QByteArray headingText(const std::vector<FieldColumn>& fields, bool byteOrderMark)
{
    QStringList heading;
    for (const Column& c : kColumns)
        heading << QString::fromUtf8(c.heading);
    for (const FieldColumn& f : fields)
        heading << f.name;
    return (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + rowText(heading);
}

QByteArray entryText(const Entry& e, const std::vector<FieldColumn>& fields)
{
    QStringList row;
    for (const Column& c : kColumns)
        row << c.value(e);
    for (const FieldColumn& f : fields) {
        const std::optional<QJsonValue> value =
            f.format == e.format ? e.field(f.name) : std::nullopt;
        row << (value ? valueText(*value) : QString());
    }
    return rowText(row);
}

void writeFile(const std::filesystem::path& file, const QByteArray& text)
{
    try {
        writeWholeFile(file,
                       {reinterpret_cast<const std::uint8_t*>(text.constData()),
                        static_cast<std::size_t>(text.size())});
    } catch (const FileError& e) {
        throw JournalError(e.what());
    }
}

} // namespace

QByteArray csvText(const std::vector<Entry>& entries, bool byteOrderMark)
{
    FieldColumns gathered;
    for (const Entry& e : entries)
        for (const Field& f : e.fields)
            gathered.add(e.format, f.name);
    const std::vector<FieldColumn> fields = gathered.columns();
    QByteArray out = headingText(fields, byteOrderMark);
    for (const Entry& e : entries)
        out += entryText(e, fields);
    return out;
}

bool writeCsv(const QString& path, const Filter& filter, bool byteOrderMark,
              const std::function<bool(const QByteArray&)>& write)
{
    // The columns need every row's field names first: a pass of its own, which
    // keeps only the names.
    FieldColumns gathered;
    for (RowReader reader(path, filter); !reader.atEnd();)
        for (const StoredRow& row : reader.next()) {
            if (const auto stored = storedFields(row.fieldsJson))
                for (const StoredField& f : *stored)
                    gathered.add(row.format, f.name);
            else
                for (const Field& f : entryOf(row).fields)
                    gathered.add(row.format, f.name);
        }
    const std::vector<FieldColumn> fields = gathered.columns();
    if (!write(headingText(fields, byteOrderMark)))
        return false;
    for (RowReader reader(path, filter); !reader.atEnd();)
        for (const StoredRow& row : reader.next())
            if (!write(entryText(entryOf(row), fields)))
                return false;
    return true;
}

void exportCsv(const std::filesystem::path& file, const std::vector<Entry>& entries)
{
    writeFile(file, csvText(entries, true));
}

void exportCsv(const std::filesystem::path& file, const QString& path, const Filter& filter)
{
    QByteArray text;
    writeCsv(path, filter, true, [&](const QByteArray& row) {
        text += row;
        return true;
    });
    writeFile(file, text);
}

} // namespace kn330::journal
