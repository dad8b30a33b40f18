// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_json.h"

#include "json_output.h"
#include "raw_rows.h"
#include "stored_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <string>

namespace kn330::cli {

namespace {

using journal::RawRow;

// An entry is an element of "entries": two levels deep, its members three.
constexpr int kEntryDepth = 2;
constexpr int kMember = kEntryDepth + 1;

// A member's start, "<indent>\"name\": ", with its indent: one append.
std::string memberKey(std::string_view name, int depth = kMember)
{
    std::string key;
    journal::appendIndent(key, depth);
    key += '"';
    key += name;
    key += "\": ";
    return key;
}

// A time as the entry's QDateTime would print it: the stored text as it is
// when the store wrote it (UTC, milliseconds).
void appendTime(std::string& out, std::string_view stored)
{
    if (stored.size() == 24 && stored.back() == 'Z') {
        journal::appendJsonString(out, stored);
        return;
    }
    const QString time = QString::fromUtf8(stored.data(), qsizetype(stored.size()));
    journal::appendJsonString(
        out, QDateTime::fromString(time, Qt::ISODateWithMs).toUTC().toString(Qt::ISODateWithMs).toStdString());
}

// The place in a series as the entry's number: the stored text when it is
// one as Qt writes it.
void appendSeriesPlace(std::string& out, std::string_view stored)
{
    const bool written = !stored.empty() && stored.size() <= 9 &&
        (stored == "0" || stored.front() != '0') &&
        std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (written)
        out.append(stored);
    else
        out.append(std::to_string(QString::fromUtf8(stored.data(), qsizetype(stored.size())).toInt()));
}

// Lays out rows whose texts are valid UTF-8 and whose JSON is as the store
// writes it. The stored order of the fields is the panel's, the same row
// after row: their order by name (QJsonObject's: UTF-16 units, the last of a
// repeated name), and each one's start, are worked out again only when the
// names change.
class EntryLayout {
public:
    // False, with `out` to be cut back, for a row not so written.
    bool append(std::string& out, const RawRow& row)
    {
        static const std::string kBlocks = memberKey("blocks"), kDevice = memberKey("device"),
                                 kEnded = memberKey("ended"), kFields = memberKey("fields"),
                                 kFormat = memberKey("format"), kId = memberKey("id"),
                                 kMessage = memberKey("message"), kOutcome = memberKey("outcome"),
                                 kPort = memberKey("port"), kProgram = memberKey("program"),
                                 kSeries = memberKey("series"),
                                 kSeriesPlace = memberKey("series_place"),
                                 kSettingsFile = memberKey("settings_file"),
                                 kStarted = memberKey("started"),
                                 kTransmitter = memberKey("transmitter"),
                                 kVersion = memberKey("version");
        static const std::string kOpen = [] {
            std::string open;
            journal::appendIndent(open, kEntryDepth);
            return open + "{\n";
        }();
        static const std::string kFieldsClose = [] {
            std::string close;
            journal::appendIndent(close, kMember);
            return close + "},\n";
        }();
        static const std::string kClose = [] {
            std::string close = "\n";
            journal::appendIndent(close, kEntryDepth);
            return close + "}";
        }();
        if (!row.isValidUtf8() || !journal::storedFields(row[RawRow::Fields], stored_) ||
            (!names_.same(stored_) && !orderByName()))
            return false;
        const auto text = [&](const std::string& key, RawRow::Text t) {
            out.append(key);
            journal::appendJsonString(out, row[t]);
            out.append(",\n", 2);
        };
        // The members in QJsonObject's order: by name.
        out.append(kOpen);
        out.append(kBlocks);
        if (!journal::appendIndented(out, row[RawRow::Blocks], kMember))
            return false;
        out.append(",\n", 2);
        text(kDevice, RawRow::Device);
        out.append(kEnded);
        appendTime(out, row[RawRow::Ended]);
        out.append(",\n", 2);
        out.append(kFields);
        out.append("{\n", 2);
        for (std::size_t i = 0; i < byName_.size(); ++i) {
            out.append(starts_[i]);
            // A scalar (all but a few values) is laid out as it is stored.
            const std::string_view value = stored_[byName_[i]].value;
            if (value.front() != '[' && value.front() != '{')
                out.append(value);
            else if (!journal::appendIndented(out, value, kMember + 1))
                return false;
        }
        if (!byName_.empty())
            out.push_back('\n');
        out.append(kFieldsClose);
        text(kFormat, RawRow::Format);
        out.append(kId);
        out.append(std::to_string(row.id));
        out.append(",\n", 2);
        text(kMessage, RawRow::Message);
        text(kOutcome, RawRow::Outcome);
        text(kPort, RawRow::Port);
        text(kProgram, RawRow::Program);
        text(kSeries, RawRow::Series);
        out.append(kSeriesPlace);
        appendSeriesPlace(out, row[RawRow::SeriesPlace]);
        out.append(",\n", 2);
        text(kSettingsFile, RawRow::SettingsFile);
        out.append(kStarted);
        appendTime(out, row[RawRow::Started]);
        out.append(",\n", 2);
        text(kTransmitter, RawRow::Transmitter);
        out.append(kVersion);
        journal::appendJsonString(out, row[RawRow::Version]);
        out.append(kClose);
        return true;
    }

private:
    bool orderByName()
    {
        names_.forget();
        byName_.clear();
        starts_.clear();
        std::vector<QString> decoded;
        for (std::size_t i = 0; i < stored_.size(); ++i) {
            std::optional<QString> name = journal::nameText(stored_[i].name);
            if (!name)
                return false;
            decoded.push_back(*std::move(name));
            byName_.push_back(i);
        }
        std::stable_sort(byName_.begin(), byName_.end(),
                         [&](std::size_t a, std::size_t b) { return decoded[a] < decoded[b]; });
        const auto last = std::unique(byName_.rbegin(), byName_.rend(), [&](std::size_t a, std::size_t b) {
            return decoded[a] == decoded[b];
        });
        byName_.erase(byName_.begin(), last.base());
        for (const std::size_t i : byName_) {
            std::string start = starts_.empty() ? "" : ",\n";
            journal::appendIndent(start, kMember + 1);
            journal::appendJsonString(start, decoded[i].toStdString());
            start += ": ";
            starts_.push_back(std::move(start));
        }
        names_.remember(stored_);
        return true;
    }

    std::vector<journal::StoredField> stored_;
    journal::StoredNames names_;      // of the row the order was worked out for
    std::vector<std::size_t> byName_; // indexes into `stored_`
    std::vector<std::string> starts_; // each member's start, in `byName_`'s order
};

// A row's texts as valid UTF-8: what a QString made of each holds.
struct Utf8Row {
    explicit Utf8Row(const RawRow& raw)
    {
        row.id = raw.id;
        for (std::size_t i = 0; i < RawRow::TextCount; ++i) {
            texts[i] = QString::fromUtf8(raw.text[i].data(), qsizetype(raw.text[i].size())).toStdString();
            row.text[i] = texts[i];
        }
    }
    std::array<std::string, RawRow::TextCount> texts;
    RawRow row;
};

void indent(QByteArray& out, int depth)
{
    out.append(4 * depth, ' ');
}

// The general way, for a row whose JSON texts are not as the store writes
// them: the entry rebuilt and rendered by Qt, then moved to its depth.
void appendRendered(std::string& out, const RawRow& row)
{
    const QByteArray whole =
        QJsonDocument(journal::toJson(journal::entryOf(row.stored()))).toJson(QJsonDocument::Indented);
    QByteArray moved;
    for (const QByteArray& line : whole.trimmed().split('\n')) {
        if (!moved.isEmpty())
            moved.append('\n');
        indent(moved, kEntryDepth);
        moved.append(line);
    }
    out.append(moved.constData(), std::size_t(moved.size()));
}

} // namespace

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
    EntryLayout layout;
    std::string page; // kept between pages with its capacity
    for (journal::RawRowReader reader(path, filter); !reader.atEnd();) {
        // A page's entries in one write.
        page.clear();
        reader.nextPage([&](const RawRow& row) {
            if (!first)
                page.append(",\n", 2);
            first = false;
            const std::size_t start = page.size();
            if (layout.append(page, row))
                return true;
            page.resize(start);
            // Bytes that are no UTF-8 as Qt reads them; then, if the JSON is
            // not as the store writes it, Qt's rendering.
            if (!row.isValidUtf8() && layout.append(page, Utf8Row(row).row))
                return true;
            page.resize(start);
            appendRendered(page, row);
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
