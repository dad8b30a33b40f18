// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_csv.h"

#include "file_error.h"
#include "journal_store.h"
#include "raw_rows.h"
#include "record_file.h"
#include "stored_json.h"

#include <QSet>
#include <QStringList>
#include <QUtf8StringView>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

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
    {"Seria", [](const Entry& e) { return e.series; }},
    {"Nr w serii",
     [](const Entry& e) { return e.seriesPlace > 0 ? QString::number(e.seriesPlace) : QString(); }},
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

bool isValidUtf8(std::string_view text)
{
    return QUtf8StringView(text.data(), qsizetype(text.size())).isValidUtf8();
}

bool hasEscape(const std::vector<StoredField>& fields)
{
    return std::any_of(fields.begin(), fields.end(), [](const StoredField& f) {
        return f.name.find('\\') != std::string_view::npos;
    });
}

// The listing's way over the bytes SQLite hands out (raw_rows.h): the same
// table as entryText of the row's entry for a row of valid UTF-8 whose JSON
// is as the store writes it; any other row takes entryText.
class ByteColumns {
public:
    // Each format's field names in the order they first appear.
    bool add(const RawRow& row)
    {
        const std::string_view format = row[RawRow::Format];
        if (!isValidUtf8(format) || !isValidUtf8(row[RawRow::Fields]) ||
            !storedFields(row[RawRow::Fields], stored_))
            return false;
        if (format == lastFormat_ && names_.same(stored_))
            return true;
        if (hasEscape(stored_))
            return false;
        Names& names = byFormat_[std::string(format)];
        for (const StoredField& f : stored_)
            if (names.seen.emplace(f.name).second)
                names.order.emplace_back(f.name);
        lastFormat_.assign(format);
        names_.remember(stored_);
        return true;
    }
    void add(const QString& format, const QString& name)
    {
        Names& names = byFormat_[format.toStdString()];
        if (names.seen.insert(name.toStdString()).second)
            names.order.push_back(name.toStdString());
    }
    std::vector<FieldColumn> columns() const
    {
        std::vector<FieldColumn> columns;
        for (const QString& format : entryFormats())
            if (const auto it = byFormat_.find(format.toStdString()); it != byFormat_.end())
                for (const std::string& name : it->second.order)
                    columns.push_back({format, QString::fromStdString(name)});
        return columns;
    }

private:
    struct Names {
        std::unordered_set<std::string> seen;
        std::vector<std::string> order;
    };
    std::map<std::string, Names> byFormat_;
    std::vector<StoredField> stored_;
    // The last row's format and names, all of them among byFormat_'s.
    std::string lastFormat_;
    StoredNames names_;
};

void appendCell(std::string& out, std::string_view cell)
{
    if (std::none_of(cell.begin(), cell.end(), [](char c) {
            return c == kCsvSeparator || c == '"' || c == '\n' || c == '\r';
        })) {
        out.append(cell);
        return;
    }
    out.push_back('"');
    for (const char c : cell) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// localTimeText of a time as the store writes it ("2026-03-01T14:05:09.123Z"),
// through the C library's local time as QDateTime's own local time is; false
// for any other text or a time outside 1970 to 2037.
bool appendLocalTime(std::string& out, std::string_view stored)
{
    if (stored.size() != 24 || stored[4] != '-' || stored[7] != '-' || stored[10] != 'T' ||
        stored[13] != ':' || stored[16] != ':' || stored[19] != '.' || stored[23] != 'Z')
        return false;
    const auto number = [&](std::size_t at, std::size_t digits, int& value) {
        const char* end = stored.data() + at + digits;
        return std::from_chars(stored.data() + at, end, value).ptr == end;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) ||
        !number(11, 2, hour) || !number(14, 2, minute) || !number(17, 2, second) ||
        !number(20, 3, ms) || year < 1970 || year > 2037 || month < 1 || month > 12 || day < 1 ||
        day > 31 || hour > 23 || minute > 59 || second > 59)
        return false;
    // Days since 1970-01-01 of a proleptic Gregorian date.
    const int y = year - (month <= 2);
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::time_t utc =
        (std::time_t(era) * 146097 + doe - 719468) * 86400 + hour * 3600 + minute * 60 + second;
    std::tm local{};
    if (!::localtime_r(&utc, &local))
        return false;
    if (local.tm_year + 1900 > 9999)
        return false;
    // yyyy-MM-dd HH:mm:ss
    char text[] = "0000-00-00 00:00:00";
    const auto put = [&](int at, int digits, int value) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = char('0' + value % 10);
    };
    put(0, 4, local.tm_year + 1900);
    put(5, 2, local.tm_mon + 1);
    put(8, 2, local.tm_mday);
    put(11, 2, local.tm_hour);
    put(14, 2, local.tm_min);
    put(17, 2, local.tm_sec);
    out.append(text, 19);
    return true;
}

// valueText of a stored scalar: false for what only Qt's reader reads
// (an escape, a fraction, a long number).
bool appendValue(std::string& out, std::string_view json)
{
    if (json == "true")
        out.push_back('1');
    else if (json == "false")
        out.push_back('0');
    else if (json == "null")
        ;
    else if (json.front() == '"') {
        if (json.find('\\') != std::string_view::npos)
            return false;
        appendCell(out, json.substr(1, json.size() - 2));
    } else if (json.front() == '[' || json.front() == '{') {
        // QJsonValue's text of an array or an object: none.
    } else {
        long long n = 0;
        const char* end = json.data() + json.size();
        if (json.size() > 10 || std::from_chars(json.data(), end, n).ptr != end)
            return false;
        // toInt(): a number beyond an int is 0.
        out.append(std::to_string(n < INT_MIN || n > INT_MAX ? 0 : n));
    }
    return true;
}

// The hex texts of the stored blocks ([{"echo":"..","sent":".."}, ...]),
// each list joined by line breaks; false for a text not so written.
bool blockTexts(std::string_view json, std::string& sent, std::string& echo)
{
    sent.clear();
    echo.clear();
    if (json == "[]")
        return true;
    static constexpr std::string_view kEcho = "{\"echo\":\"", kSent = "\",\"sent\":\"", kEnd = "\"}";
    if (json.size() < 2 || json.front() != '[' || json.back() != ']')
        return false;
    std::string_view rest = json.substr(1, json.size() - 2);
    for (bool first = true;; first = false) {
        if (!rest.starts_with(kEcho))
            return false;
        rest.remove_prefix(kEcho.size());
        const std::size_t e = rest.find('"');
        if (e == std::string_view::npos)
            return false;
        const std::string_view echoText = rest.substr(0, e);
        rest.remove_prefix(e);
        if (!rest.starts_with(kSent))
            return false;
        rest.remove_prefix(kSent.size());
        const std::size_t s = rest.find('"');
        if (s == std::string_view::npos)
            return false;
        const std::string_view sentText = rest.substr(0, s);
        rest.remove_prefix(s);
        if (!rest.starts_with(kEnd))
            return false;
        rest.remove_prefix(kEnd.size());
        if (echoText.find('\\') != std::string_view::npos ||
            sentText.find('\\') != std::string_view::npos)
            return false;
        if (!first) {
            sent.push_back('\n');
            echo.push_back('\n');
        }
        sent.append(sentText);
        echo.append(echoText);
        if (rest.empty())
            return true;
        if (rest.front() != ',')
            return false;
        rest.remove_prefix(1);
    }
}

// A row's line of the table; false (and `out` to be cut back) when the row
// must take the general way.
class ByteRows {
public:
    explicit ByteRows(const std::vector<FieldColumn>& fields) : fields_(fields)
    {
        for (const FieldColumn& f : fields) {
            formats_.push_back(f.format.toStdString());
            names_.push_back(f.name.toStdString());
        }
    }

    bool append(std::string& out, const RawRow& row)
    {
        if (!row.isValidUtf8() || !storedFields(row[RawRow::Fields], stored_))
            return false;
        const std::vector<StoredField>& stored = stored_;
        const std::string_view format = row[RawRow::Format];
        if (format != lastFormat_ || !known_.same(stored)) {
            if (hasEscape(stored))
                return false;
            // Where each column's value is among the row's fields (the first
            // of a repeated name), worked out again when the names change.
            where_.assign(fields_.size(), kNone);
            for (std::size_t c = 0; c < fields_.size(); ++c)
                if (formats_[c] == format)
                    for (std::size_t i = 0; i < stored.size(); ++i)
                        if (stored[i].name == names_[c]) {
                            where_[c] = i;
                            break;
                        }
            transmitter_ = kNone;
            const std::string number = "Nr_nad_" + std::string(format);
            for (std::size_t i = 0; i < stored.size() && transmitter_ == kNone; ++i)
                if (stored[i].name == number)
                    transmitter_ = i;
            lastFormat_.assign(format);
            known_.remember(stored);
        }
        if (!blockTexts(row[RawRow::Blocks], sent_, echo_))
            return false;
        const auto cell = [&](std::string_view text) {
            appendCell(out, text);
            out.push_back(kCsvSeparator);
        };
        out.append(std::to_string(row.id));
        out.push_back(kCsvSeparator);
        if (!appendLocalTime(out, row[RawRow::Started]))
            return false;
        out.push_back(kCsvSeparator);
        if (!appendLocalTime(out, row[RawRow::Ended]))
            return false;
        out.push_back(kCsvSeparator);
        for (const RawRow::Text t :
             {RawRow::Program, RawRow::Version, RawRow::Port, RawRow::Device, RawRow::Format})
            cell(row[t]);
        // The number as a text (toString): none when it is not one.
        if (transmitter_ != kNone) {
            const std::string_view number = stored[transmitter_].value;
            if (number.front() == '"') {
                if (number.find('\\') != std::string_view::npos)
                    return false;
                appendCell(out, number.substr(1, number.size() - 2));
            }
        }
        out.push_back(kCsvSeparator);
        for (const RawRow::Text t : {RawRow::SettingsFile, RawRow::Outcome, RawRow::Message})
            cell(row[t]);
        cell(sent_);
        cell(echo_);
        cell(row[RawRow::Series]);
        if (row[RawRow::SeriesPlace] != "0")
            appendCell(out, row[RawRow::SeriesPlace]);
        for (std::size_t c = 0; c < fields_.size(); ++c) {
            out.push_back(kCsvSeparator);
            if (where_[c] != kNone && !appendValue(out, stored[where_[c]].value))
                return false;
        }
        out.append("\r\n", 2);
        return true;
    }

private:
    static constexpr std::size_t kNone = std::size_t(-1);
    const std::vector<FieldColumn>& fields_;
    std::vector<std::string> formats_, names_;
    std::vector<StoredField> stored_;
    // The format and names where_ and transmitter_ were worked out for.
    std::string lastFormat_;
    StoredNames known_;
    std::vector<std::size_t> where_;
    std::size_t transmitter_ = kNone;
    std::string sent_, echo_;
};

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
    ByteColumns gathered;
    for (RawRowReader reader(path, filter, RawRowReader::Texts::FormatAndFields);
         !reader.atEnd();)
        reader.nextPage([&](const RawRow& row) {
            if (!gathered.add(row)) {
                const StoredRow stored = row.stored();
                for (const Field& f : entryOf(stored).fields)
                    gathered.add(stored.format, f.name);
            }
            return true;
        });
    const std::vector<FieldColumn> fields = gathered.columns();
    if (!write(headingText(fields, byteOrderMark)))
        return false;
    ByteRows rows(fields);
    std::string line;
    for (RawRowReader reader(path, filter); !reader.atEnd();)
        if (!reader.nextPage([&](const RawRow& row) {
                line.clear();
                if (!rows.append(line, row)) {
                    const QByteArray text = entryText(entryOf(row.stored()), fields);
                    line.assign(text.constData(), std::size_t(text.size()));
                }
                return write(QByteArray::fromRawData(line.data(), qsizetype(line.size())));
            }))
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
