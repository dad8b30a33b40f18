// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_json.h"

#include "json_output.h"
#include "raw_rows.h"
#include "stored_json.h"
#include "stored_json_bytes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace kn330::cli {

namespace {

using journal::appendIndented;
using journal::appendJsonString;

// An entry is an element of "entries": two levels deep, its members three.
constexpr int kEntryDepth = 2;

void indent(QString& out, int depth)
{
    static constexpr QStringView kSpaces = u"                                ";
    for (int n = 4 * depth; n > 0; n -= static_cast<int>(kSpaces.size()))
        out.append(kSpaces.left(std::min<qsizetype>(n, kSpaces.size())));
}

// A time as the entry's QDateTime would print it: the stored text as it is
// when the store wrote it (UTC, milliseconds).
QString timeJson(const QString& stored)
{
    static constexpr qsizetype kStoredLength = 24; // 2026-03-01T14:05:09.123Z
    if (stored.size() == kStoredLength && stored.endsWith(u'Z'))
        return stored;
    return QDateTime::fromString(stored, Qt::ISODateWithMs).toUTC().toString(Qt::ISODateWithMs);
}

// The fields as an object, as QJsonObject keeps one: by name, the last of
// a repeated name. False for a text not as the store writes it.
bool appendFields(QString& out, const QString& json, int depth)
{
    std::optional<std::vector<journal::StoredField>> fields = journal::storedFields(json);
    if (!fields)
        return false;
    std::stable_sort(fields->begin(), fields->end(),
                     [](const auto& a, const auto& b) { return a.name < b.name; });
    const auto last = std::unique(fields->rbegin(), fields->rend(),
                                  [](const auto& a, const auto& b) { return a.name == b.name; });
    fields->erase(fields->begin(), last.base());
    out.append(u"{\n");
    for (std::size_t i = 0; i < fields->size(); ++i) {
        if (i > 0)
            out.append(u",\n");
        indent(out, depth + 1);
        appendJsonString(out, (*fields)[i].name);
        out.append(u": ");
        if (!appendIndented(out, (*fields)[i].value, depth + 1))
            return false;
    }
    if (!fields->empty())
        out.append(u'\n');
    indent(out, depth);
    out.append(u'}');
    return true;
}

// The general way, for a row whose JSON texts are not as the store writes
// them: the entry rebuilt and rendered by Qt, then moved to its depth.
QString renderedEntry(const journal::StoredRow& row)
{
    const QByteArray whole =
        QJsonDocument(journal::toJson(journal::entryOf(row))).toJson(QJsonDocument::Indented);
    QString out;
    for (const QByteArray& line : whole.trimmed().split('\n')) {
        if (!out.isEmpty())
            out.append(u'\n');
        indent(out, kEntryDepth);
        out.append(QString::fromUtf8(line));
    }
    return out;
}

// The bytes of appendEntryJson for a row whose texts are valid UTF-8 and
// whose JSON is as the store writes it; false, with `out` to be cut back,
// for any other row.
bool appendEntryBytes(std::string& out, const journal::RawRow& row)
{
    using journal::RawRow;
    using journal::appendIndent;
    constexpr int member = kEntryDepth + 1;
    if (!row.isValidUtf8())
        return false;
    appendIndent(out, kEntryDepth);
    out.append("{\n", 2);
    const auto key = [&](std::string_view name) {
        appendIndent(out, member);
        out.push_back('"');
        out.append(name.data(), name.size());
        out.append("\": ", 3);
    };
    const auto text = [&](std::string_view name, std::string_view value) {
        key(name);
        journal::appendJsonStringBytes(out, value);
        out.append(",\n", 2);
    };
    // The stored time as it is when the store wrote it (UTC, milliseconds).
    const auto isStoredTime = [](std::string_view t) {
        return t.size() == 24 && t.back() == 'Z';
    };
    if (!isStoredTime(row[RawRow::Started]) || !isStoredTime(row[RawRow::Ended]))
        return false;
    key("blocks");
    if (!journal::appendIndentedBytes(out, row[RawRow::Blocks], member))
        return false;
    out.append(",\n", 2);
    text("device", row[RawRow::Device]);
    text("ended", row[RawRow::Ended]);
    key("fields");
    // The stored order is the panel's, the same row after row: the order by
    // name (as QJsonObject orders its keys, the last of a repeated name) is
    // worked out again only when the names change.
    static std::vector<journal::StoredFieldBytes> stored;
    static std::vector<std::string> names;     // of the row the order was worked out for
    static std::vector<std::size_t> byName; // indexes into `stored`
    if (!journal::storedFieldBytes(row[RawRow::Fields], stored))
        return false;
    const bool sameNames = names.size() == stored.size() &&
        std::equal(names.begin(), names.end(), stored.begin(),
                   [](const std::string& n, const auto& f) { return n == f.name; });
    if (!sameNames) {
        // UTF-16 units' order, the same as the bytes' for names below U+0080,
        // the only ones taken here.
        for (const journal::StoredFieldBytes& f : stored)
            for (const char c : f.name)
                if (static_cast<unsigned char>(c) >= 0x80)
                    return false;
        names.clear();
        byName.clear();
        for (std::size_t i = 0; i < stored.size(); ++i) {
            names.emplace_back(stored[i].name);
            byName.push_back(i);
        }
        std::stable_sort(byName.begin(), byName.end(),
                         [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
        const auto last = std::unique(byName.rbegin(), byName.rend(), [&](std::size_t a, std::size_t b) {
            return names[a] == names[b];
        });
        byName.erase(byName.begin(), last.base());
    }
    out.append("{\n", 2);
    for (std::size_t i = 0; i < byName.size(); ++i) {
        if (i > 0)
            out.append(",\n", 2);
        appendIndent(out, member + 1);
        // A name holds no escape, quote or control character (storedFieldBytes).
        const journal::StoredFieldBytes& f = stored[byName[i]];
        out.push_back('"');
        out.append(f.name);
        out.append("\": ", 3);
        // A scalar (all but a few values) is laid out as it is stored.
        if (f.value.front() != '[' && f.value.front() != '{')
            out.append(f.value);
        else if (!journal::appendIndentedBytes(out, f.value, member + 1))
            return false;
    }
    if (!byName.empty())
        out.push_back('\n');
    appendIndent(out, member);
    out.append("},\n", 3);
    text("format", row[RawRow::Format]);
    key("id");
    out.append(std::to_string(row.id));
    out.append(",\n", 2);
    text("message", row[RawRow::Message]);
    text("outcome", row[RawRow::Outcome]);
    text("port", row[RawRow::Port]);
    text("program", row[RawRow::Program]);
    text("series", row[RawRow::Series]);
    key("series_place");
    out.append(row[RawRow::SeriesPlace]);
    out.append(",\n", 2);
    text("settings_file", row[RawRow::SettingsFile]);
    text("started", row[RawRow::Started]);
    text("transmitter", row[RawRow::Transmitter]);
    key("version");
    journal::appendJsonStringBytes(out, row[RawRow::Version]);
    out.push_back('\n');
    appendIndent(out, kEntryDepth);
    out.push_back('}');
    return true;
}

} // namespace

QString entryJson(const journal::StoredRow& row)
{
    QString out;
    appendEntryJson(out, row);
    return out;
}

void appendEntryJson(QString& whole, const journal::StoredRow& row)
{
    constexpr int member = kEntryDepth + 1;
    const qsizetype start = whole.size();
    QString& out = whole;
    const auto general = [&] {
        whole.truncate(start);
        whole.append(renderedEntry(row));
    };
    indent(out, kEntryDepth);
    out.append(u"{\n");
    // The members in QJsonObject's order: by name.
    const auto key = [&](const char16_t* name) {
        indent(out, member);
        out.append(u'"');
        out.append(QStringView(name));
        out.append(u"\": ");
    };
    const auto text = [&](const char16_t* name, QStringView value) {
        key(name);
        appendJsonString(out, value);
        out.append(u",\n");
    };
    key(u"blocks");
    if (!appendIndented(out, row.blocksJson, member))
        return general();
    out.append(u",\n");
    text(u"device", row.device);
    text(u"ended", timeJson(row.ended));
    key(u"fields");
    if (!appendFields(out, row.fieldsJson, member))
        return general();
    out.append(u",\n");
    text(u"format", row.format);
    key(u"id");
    out.append(QString::number(row.id));
    out.append(u",\n");
    text(u"message", row.message);
    text(u"outcome", row.outcome);
    text(u"port", row.port);
    text(u"program", row.program);
    text(u"series", row.series);
    key(u"series_place");
    out.append(QString::number(row.seriesPlace.toInt()));
    out.append(u",\n");
    text(u"settings_file", row.settingsFile);
    text(u"started", timeJson(row.started));
    text(u"transmitter", row.transmitter);
    key(u"version");
    appendJsonString(out, row.version);
    out.append(u'\n');
    indent(out, kEntryDepth);
    out.append(u'}');
}

bool writeJournalJson(const QString& path, const journal::Filter& filter,
                      const std::function<bool(const QByteArray&)>& write)
{
    // The answer around the entries, as the whole document would have it.
    const std::string frame =
        renderJsonAnswer("journal", QJsonObject{{"journal", path}, {"entries", QJsonArray()}});
    static constexpr std::string_view kOpening = "\"entries\": [\n";
    const std::size_t split = frame.find(kOpening) + kOpening.size();
    if (!write(QByteArray::fromStdString(frame.substr(0, split))))
        return false;
    bool first = true;
    std::string page; // kept between pages with its capacity
    for (journal::RawRowReader reader(path, filter); !reader.atEnd();) {
        // A page's entries in one write.
        page.clear();
        reader.nextPage([&](const journal::RawRow& row) {
            if (!first)
                page.append(",\n", 2);
            first = false;
            const std::size_t start = page.size();
            if (!appendEntryBytes(page, row)) {
                page.resize(start);
                page.append(entryJson(row.stored()).toStdString());
            }
            return true;
        });
        if (!write(QByteArray::fromRawData(page.data(), qsizetype(page.size()))))
            return false;
    }
    // An empty array closes on the line after its opening, a full one after
    // its last element.
    return write(QByteArray(first ? "" : "\n") + QByteArray::fromStdString(frame.substr(split)));
}

} // namespace kn330::cli
