// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "csv_lines.h"

#include "journal_entry.h"
#include "word_scan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <ctime>

namespace kn330::journal {

namespace {

bool hasEscape(const std::vector<StoredField>& fields)
{
    return std::any_of(fields.begin(), fields.end(), [](const StoredField& f) {
        return f.name.find('\\') != std::string_view::npos;
    });
}

// The bytes that make a cell quoted.
constexpr std::array<bool, 256> kQuoted = [] {
    std::array<bool, 256> quoted{};
    for (const char c : {kCsvSeparator, '"', '\n', '\r'})
        quoted[std::size_t(c)] = true;
    return quoted;
}();

bool needsQuotes(std::string_view cell)
{
    const char* p = cell.data();
    const char* const end = p + cell.size();
    if constexpr (words::kUsable)
        for (; end - p >= 8; p += 8) {
            const std::uint64_t v = words::load(p);
            if (words::equal(v, kCsvSeparator) | words::equal(v, '"') | words::equal(v, '\n') |
                words::equal(v, '\r'))
                return true;
        }
    return std::any_of(p, end, [](char c) { return kQuoted[static_cast<unsigned char>(c)]; });
}

void appendCell(ByteBuffer& out, std::string_view cell)
{
    if (!needsQuotes(cell)) {
        out.put(cell);
        return;
    }
    out.put('"');
    for (const char c : cell) {
        if (c == '"')
            out.put('"');
        out.put(c);
    }
    out.put('"');
}

} // namespace

// The calendar's fields of a second counted from 1970-01-01 00:00 (a
// proleptic Gregorian date, no leap seconds).
void LocalClock::civilTime(std::time_t t, std::tm& fields)
{
    const std::time_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    const std::time_t seconds = t - days * 86400;
    fields.tm_hour = int(seconds / 3600);
    fields.tm_min = int(seconds / 60 % 60);
    fields.tm_sec = int(seconds % 60);
    // The date of the time before, the same for most rows.
    if (days == lastDays_) {
        fields.tm_year = lastDate_.tm_year;
        fields.tm_mon = lastDate_.tm_mon;
        fields.tm_mday = lastDate_.tm_mday;
        return;
    }
    const std::time_t z = days + 719468;
    const std::time_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::time_t doe = z - era * 146097;
    const std::time_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::time_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::time_t mp = (5 * doy + 2) / 153;
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    fields.tm_year = int(yoe + era * 400 + (month <= 2)) - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = int(doy - (153 * mp + 2) / 5 + 1);
    lastDays_ = days;
    lastDate_ = fields;
}

namespace {

bool sameFields(const std::tm& a, const std::tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
        a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

} // namespace

// The C library's local time of a UTC second, its offset from UTC asked for
// once an hour: a zone changes its offset at most once within an hour, so
// an offset that holds at an hour's first and last second holds all through
// it. An hour where it does not, or where the offset alone does not give the
// library's time (a zone that counts leap seconds), asks for every second.
bool LocalClock::at(std::time_t utc, std::tm& local)
{
    const std::time_t hour = utc - ((utc % 3600) + 3600) % 3600;
    if (hour != hour_) {
        hour_ = hour;
        steady_ = true;
        for (const std::time_t t : {hour, hour + 3599}) {
            std::tm library{}, computed{};
            if (!::localtime_r(&t, &library)) {
                steady_ = false;
                break;
            }
            if (t == hour)
                offset_ = library.tm_gmtoff;
            civilTime(t + offset_, computed);
            steady_ = steady_ && library.tm_gmtoff == offset_ && sameFields(library, computed);
        }
    }
    if (!steady_)
        return ::localtime_r(&utc, &local) != nullptr;
    civilTime(utc + offset_, local);
    return true;
}

namespace {

// localTimeText of a time as the store writes it ("2026-03-01T14:05:09.123Z"),
// through the C library's local time as QDateTime's own local time is; false
// for any other text or a time outside 1970 to 2037.
bool appendLocalTime(ByteBuffer& out, std::string_view stored, LocalClock& clock)
{
    if (stored.size() != 24 || stored[4] != '-' || stored[7] != '-' || stored[10] != 'T' ||
        stored[13] != ':' || stored[16] != ':' || stored[19] != '.' || stored[23] != 'Z')
        return false;
    const auto number = [&](std::size_t at, std::size_t digits, int& value) {
        value = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            const unsigned digit = unsigned(stored[i]) - '0';
            if (digit > 9)
                return false;
            value = value * 10 + int(digit);
        }
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || !number(11, 2, hour) ||
        !number(14, 2, minute) || !number(17, 2, second) || !number(20, 3, ms) || year < 1970 ||
        year > 2037 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 59)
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
    if (!clock.at(utc, local))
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
    out.put(std::string_view(text, 19));
    return true;
}

// valueText of a stored scalar: false for what only Qt's reader reads
// (an escape, a fraction, a long number).
bool appendValue(ByteBuffer& out, std::string_view json)
{
    if (json == "true")
        out.put('1');
    else if (json == "false")
        out.put('0');
    else if (json == "null")
        ;
    else if (json.front() == '"') {
        // Within a stored string a quote or a line break is escaped: an
        // escape sends the row the general way, and only the separator
        // makes the cell quoted.
        const std::string_view text = json.substr(1, json.size() - 2);
        bool separator = false;
        for (const char c : text) {
            if (c == '\\')
                return false;
            separator |= c == kCsvSeparator;
        }
        if (separator)
            appendCell(out, text);
        else
            out.put(text);
    } else if (json.front() == '[' || json.front() == '{') {
        // QJsonValue's text of an array or an object: none.
    } else if (json.size() <= 9 && (json.size() == 1 || json.front() != '0') &&
               std::all_of(json.begin(), json.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        out.put(json); // an int as toInt() gives it back
    } else {
        long long n = 0;
        const char* end = json.data() + json.size();
        if (json.size() > 10 || std::from_chars(json.data(), end, n).ptr != end)
            return false;
        // toInt(): a number beyond an int is 0.
        // Room beyond any number: the compiler checks the copy of it against it.
        char digits[64];
        const auto written =
            std::to_chars(digits, digits + sizeof digits, n < INT_MIN || n > INT_MAX ? 0 : n);
        out.put(std::string_view(digits, std::size_t(written.ptr - digits)));
    }
    return true;
}

// The hex texts of the stored blocks ([{"echo":"..","sent":".."}, ...]),
// each list joined by line breaks; false for a text not so written.
bool blockTexts(std::string_view json, ByteBuffer& sent, ByteBuffer& echo)
{
    sent.clear();
    echo.clear();
    if (json == "[]")
        return true;
    static constexpr std::string_view kEcho = "{\"echo\":\"", kSent = "\",\"sent\":\"",
                                      kEnd = "\"}";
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
            sent.put('\n');
            echo.put('\n');
        }
        sent.put(sentText);
        echo.put(echoText);
        if (rest.empty())
            return true;
        if (rest.front() != ',')
            return false;
        rest.remove_prefix(1);
    }
}

} // namespace

CsvLines::CsvLines()
{
    for (const QString& format : entryFormats())
        formats_.push_back(format.toStdString());
    names_.resize(formats_.size());
}

std::size_t CsvLines::formatIndex(std::string_view format) const
{
    const auto it = std::find(formats_.begin(), formats_.end(), format);
    return it == formats_.end() ? kNone : std::size_t(it - formats_.begin());
}

void CsvLines::addName(const QString& format, const QString& name)
{
    if (const std::size_t f = formatIndex(format.toStdString()); f != kNone)
        if (Names& names = names_[f]; names.seen.insert(name.toStdString()).second)
            names.order.push_back(name.toStdString());
}

// Works out, for the names of stored_, where each of their format's columns
// known so far takes its value from (the first of a repeated name), and the
// transmitter number; the new names become columns. False for a name with
// an escape.
bool CsvLines::place(std::string_view format)
{
    known_.forget();
    if (hasEscape(stored_))
        return false;
    format_ = formatIndex(format);
    where_.clear();
    if (format_ != kNone) {
        Names& names = names_[format_];
        for (const StoredField& f : stored_)
            if (names.seen.emplace(f.name).second)
                names.order.emplace_back(f.name);
        where_.assign(names.order.size(), kNone);
        for (std::size_t c = 0; c < names.order.size(); ++c)
            for (std::size_t i = 0; i < stored_.size(); ++i)
                if (stored_[i].name == names.order[c]) {
                    where_[c] = i;
                    break;
                }
    }
    transmitter_ = kNone;
    const std::string number = "Nr_nad_" + std::string(format);
    for (std::size_t i = 0; i < stored_.size() && transmitter_ == kNone; ++i)
        if (stored_[i].name == number)
            transmitter_ = i;
    lastFormat_.assign(format);
    known_.remember(stored_);
    return true;
}

bool CsvLines::append(ByteBuffer& out, const RawRow& row, PartialLine& line)
{
    if (!row.isValidUtf8())
        return false;
    const std::string_view format = row[RawRow::Format];
    if (format != lastFormat_ || !known_.read(row[RawRow::Fields], stored_)) {
        if (!storedFields(row[RawRow::Fields], stored_) ||
            ((format != lastFormat_ || !known_.same(stored_)) && !place(format)))
            return false;
    }
    if (!blockTexts(row[RawRow::Blocks], sent_, echo_))
        return false;
    const auto cell = [&](std::string_view text) {
        appendCell(out, text);
        out.put(kCsvSeparator);
    };
    const std::size_t start = out.size();
    char id[64];
    out.put(std::string_view(id, std::size_t(std::to_chars(id, id + sizeof id, row.id).ptr - id)));
    out.put(kCsvSeparator);
    if (!appendLocalTime(out, row[RawRow::Started], startedClock_))
        return false;
    out.put(kCsvSeparator);
    if (!appendLocalTime(out, row[RawRow::Ended], endedClock_))
        return false;
    out.put(kCsvSeparator);
    for (const RawRow::Text t :
         {RawRow::Program, RawRow::Version, RawRow::Port, RawRow::Device, RawRow::Format})
        cell(row[t]);
    // The number as a text (toString): none when it is not one.
    if (transmitter_ != kNone) {
        const std::string_view number = stored_[transmitter_].value;
        if (number.front() == '"') {
            if (number.find('\\') != std::string_view::npos)
                return false;
            appendCell(out, number.substr(1, number.size() - 2));
        }
    }
    out.put(kCsvSeparator);
    for (const RawRow::Text t : {RawRow::SettingsFile, RawRow::Outcome, RawRow::Message})
        cell(row[t]);
    cell(sent_.view());
    cell(echo_.view());
    cell(row[RawRow::Series]);
    if (row[RawRow::SeriesPlace] != "0")
        appendCell(out, row[RawRow::SeriesPlace]);
    line.format = std::uint32_t(format_);
    line.cells = std::uint32_t(where_.size());
    line.facts = std::uint32_t(out.size() - start);
    for (const std::size_t i : where_) {
        out.put(kCsvSeparator);
        if (i != kNone && !appendValue(out, stored_[i].value))
            return false;
    }
    return true;
}

std::vector<FieldColumn> CsvLines::columns() const
{
    std::vector<FieldColumn> columns;
    for (std::size_t f = 0; f < formats_.size(); ++f)
        for (const std::string& name : names_[f].order)
            columns.push_back({QString::fromStdString(formats_[f]), QString::fromStdString(name)});
    return columns;
}

void CsvLines::complete(ByteBuffer& out, std::string_view text, const PartialLine& line)
{
    if (offsets_.empty()) {
        for (const Names& names : names_) {
            offsets_.push_back(columnCount_);
            columnCount_ += names.order.size();
        }
    }
    const std::size_t before = line.format < offsets_.size() ? offsets_[line.format] : 0;
    out.put(text.substr(0, line.facts));
    out.fill(before, kCsvSeparator);
    out.put(text.substr(line.facts));
    out.fill(columnCount_ - before - line.cells, kCsvSeparator);
    out.put("\r\n");
}

} // namespace kn330::journal
