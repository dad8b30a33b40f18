// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_json.h"

#include "json_output.h"
#include "stored_json.h"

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
    for (journal::RowReader reader(path, filter); !reader.atEnd();) {
        // A page's entries in one write.
        const std::vector<journal::StoredRow> rows = reader.next();
        QString page;
        qsizetype size = 0;
        for (const journal::StoredRow& row : rows)
            size += 2 * (row.fieldsJson.size() + row.blocksJson.size()) + 1024;
        page.reserve(size);
        for (const journal::StoredRow& row : rows) {
            if (!first)
                page.append(u",\n");
            first = false;
            appendEntryJson(page, row);
        }
        if (!write(page.toUtf8()))
            return false;
    }
    // An empty array closes on the line after its opening, a full one after
    // its last element.
    return write(QByteArray(first ? "" : "\n") + QByteArray::fromStdString(frame.substr(split)));
}

} // namespace kn330::cli
