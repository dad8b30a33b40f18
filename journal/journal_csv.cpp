// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_csv.h"

#include "csv_lines.h"
#include "file_error.h"
#include "journal_store.h"
#include "line_spool.h"
#include "raw_rows.h"
#include "record_file.h"

#include <QSet>
#include <QStringList>

#include <cstring>
#include <map>
#include <string>
#include <string_view>

namespace kn330::journal {

namespace {

// The run's facts, before the field columns.
struct Column {
    // UTF-8 text, turned into a QString by headingText.
    const char* heading;
    QString (*value)(const Entry&);
};

// Joins the chosen member of each block, `sent` or `echo`, with line breaks. For blocks whose sent
// parts are "0A" and "0B" this gives "0A\n0B", which quoted() then wraps in quotes for its line
// break. No blocks give an empty cell.
QString blocksText(const Entry& e, QString Exchange::*part)
{
    QStringList lines;
    for (const Exchange& b : e.blocks)
        lines << b.*part;
    return lines.join(QLatin1Char('\n'));
}

// The order here sets both the heading and each row's first cells. CsvLines::append lays out the
// same facts in the same order, so a change here must be matched there or the two ways give
// different lines.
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
    {"Seria", [](const Entry& e) { return e.series; }},
    {"Nr w serii",
     [](const Entry& e) { return e.seriesPlace > 0 ? QString::number(e.seriesPlace) : QString(); }},
};

// Booleans become 1 or 0, and numbers come back as toInt() gives them. Strings come back as they
// are; arrays, objects and null give an empty cell, as toString() does for anything but a string.
QString valueText(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isDouble())
        return QString::number(value.toInt());
    return value.toString();
}

// A cell holding the separator, a quote, CR or LF is wrapped in quotes with each inner quote
// doubled. For example a"b becomes "a""b", and plain text comes back as given.
QString quoted(const QString& cell)
{
    if (!cell.contains(QLatin1Char(kCsvSeparator)) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    QString q = cell;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Each format's controls in the order they first appear, formats in menu
// order: gathered row by row, then laid out.
class FieldColumns {
public:
    // A name seen before in the same format is ignored, so `order` keeps each name's first
    // appearance only.
    void add(const QString& format, const QString& name)
    {
        Names& names = byFormat_[format];
        if (!names.seen.contains(name)) {
            names.seen.insert(name);
            names.order << name;
        }
    }
    // Walks entryFormats() rather than the map, so columns follow menu order. A format not in that
    // list never gets columns.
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

// Quotes every cell, joins them with the separator, encodes as UTF-8 and ends the line with CR LF.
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

// A field column of another format, or a name this entry lacks, gives an empty cell. Every line
// therefore has as many cells as the heading.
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

// Rethrows a FileError as a JournalError carrying the same message.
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

// A row's id and texts as bytes, and the row they hold (its texts within
// them): for a row kept whole until it is laid out.
void appendRow(std::string& out, const RawRow& row)
{
    // Layout: the id's bytes, then one 32-bit size per text, then the texts back to back. Texts
    // "ab" and "" give id, 2, 0, "ab". Only rowOf reads it back, in the same process's byte order.
    out.append(reinterpret_cast<const char*>(&row.id), sizeof row.id);
    for (const std::string_view t : row.text) {
        const auto size = std::uint32_t(t.size());
        out.append(reinterpret_cast<const char*>(&size), sizeof size);
    }
    for (const std::string_view t : row.text)
        out.append(t);
}

// The returned row's texts are views into `kept`, so it is valid only while those bytes live.
RawRow rowOf(std::string_view kept)
{
    RawRow row;
    std::memcpy(&row.id, kept.data(), sizeof row.id);
    // The first text starts after the id and the table of sizes.
    std::size_t at = sizeof row.id + row.text.size() * sizeof(std::uint32_t);
    for (std::size_t i = 0; i < row.text.size(); ++i) {
        std::uint32_t size = 0;
        std::memcpy(&size, kept.data() + sizeof row.id + i * sizeof size, sizeof size);
        row.text[i] = kept.substr(at, size);
        at += size;
    }
    return row;
}

} // namespace

// Takes two passes: the first gathers every format's columns so the heading is complete, the
// second lays out each entry against them.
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
    // The heading names the columns of every row's fields: each row's line
    // is laid out as it is read and kept until all rows are (line_spool.h).
    enum Kind : std::uint32_t { LaidOut, Stored };
    CsvLines lines;
    LineSpool spool;
    ByteBuffer text;
    std::string kept;
    for (RawRowReader reader(path, filter); !reader.atEnd();)
        reader.nextPage([&](const RawRow& row) {
            // Cleared for each row, so bytes left by an append that failed are dropped before the
            // row is kept another way.
            text.clear();
            if (PartialLine line; lines.append(text, row, line)) {
                // The tag keeps what complete() needs: the format, its cell count and the length
                // of the facts.
                spool.add({LaidOut, line.format, line.cells, line.facts}, text.view());
                return true;
            }
            // The general way: the row's names now, its line once the
            // columns are known.
            const StoredRow stored = row.stored();
            // The row's names go into the same column lists the fast rows fill, so the heading
            // covers them too.
            for (const Field& f : entryOf(stored).fields)
                lines.addName(stored.format, f.name);
            kept.clear();
            appendRow(kept, row);
            spool.add({Stored, 0, 0, 0}, kept);
            return true;
        });
    // Read only after every row, since any row may add a column.
    const std::vector<FieldColumn> fields = lines.columns();
    if (!write(headingText(fields, byteOrderMark)))
        return false;
    ByteBuffer line;
    // Lines come back in the order they were added, so the rows keep the reader's order.
    return spool.replay([&](const SpoolTag& tag, std::string_view kept) {
        if (tag.kind == Stored)
            return write(entryText(entryOf(rowOf(kept).stored()), fields));
        line.clear();
        // Adds the other formats' empty cells around this row's own and ends the line.
        lines.complete(line, kept, {tag.a, tag.b, tag.c});
        // fromRawData wraps `line` without copying it; `line` stays unchanged until write returns.
        return write(QByteArray::fromRawData(line.view().data(), qsizetype(line.size())));
    });
}

void exportCsv(const std::filesystem::path& file, const std::vector<Entry>& entries)
{
    writeFile(file, csvText(entries, true));
}

void exportCsv(const std::filesystem::path& file, const QString& path, const Filter& filter)
{
    QByteArray text;
    // Collects the whole table in memory; this writer never returns false, so writeCsv's result is
    // not needed.
    writeCsv(path, filter, true, [&](const QByteArray& row) {
        text += row;
        return true;
    });
    writeFile(file, text);
}

} // namespace kn330::journal
