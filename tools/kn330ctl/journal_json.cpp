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

using journal::ByteBuffer;
using journal::RawRow;

// An entry is an element of "entries": two levels deep, its members three.
constexpr int kEntryDepth = 2;
constexpr int kMember = kEntryDepth + 1;

// A member's start, "<indent>\"name\": ", with its indent: one append.
std::string memberKey(std::string_view name, int depth = kMember)
{
    return std::string(std::size_t(4 * depth), ' ') + '"' + std::string(name) + "\": ";
}

// A time as the entry's QDateTime would print it: the stored text as it is
// when the store wrote it (UTC, milliseconds).
void appendTime(ByteBuffer& out, std::string_view stored)
{
    if (stored.size() == 24 && stored.back() == 'Z') {
        journal::appendJsonString(out, stored);
        return;
    }
    const QString time = QString::fromUtf8(stored.data(), qsizetype(stored.size()));
    journal::appendJsonString(out,
                              QDateTime::fromString(time, Qt::ISODateWithMs)
                                  .toUTC()
                                  .toString(Qt::ISODateWithMs)
                                  .toStdString());
}

// The place in a series as the entry's number: the stored text when it is
// one as Qt writes it.
void appendSeriesPlace(ByteBuffer& out, std::string_view stored)
{
    const bool written = !stored.empty() && stored.size() <= 9 &&
        (stored == "0" || stored.front() != '0') &&
        std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (written)
        out.put(stored);
    else
        out.put(std::to_string(QString::fromUtf8(stored.data(), qsizetype(stored.size())).toInt()));
}

// Lays out rows whose texts are valid UTF-8 and whose JSON is as the store
// writes it. The stored order of the fields is the panel's, the same row
// after row: their order by name (QJsonObject's: UTF-16 units, the last of a
// repeated name), and each one's start, are worked out again only when the
// names change.
class EntryLayout {
public:
    // False, with `out` to be cut back, for a row not so written.
    bool append(ByteBuffer& out, const RawRow& row)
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
        static const std::string kOpen = std::string(4 * kEntryDepth, ' ') + "{\n";
        static const std::string kFieldsClose = std::string(4 * kMember, ' ') + "},\n";
        static const std::string kClose = "\n" + std::string(4 * kEntryDepth, ' ') + "}";
        if (!row.isValidUtf8())
            return false;
        if (!names_.read(row[RawRow::Fields], stored_) &&
            (!journal::storedFields(row[RawRow::Fields], stored_) ||
             (!names_.same(stored_) && !orderByName())))
            return false;
        const auto text = [&](const std::string& key, RawRow::Text t) {
            out.put(key);
            journal::appendJsonString(out, row[t]);
            out.put(",\n");
        };
        // The members in QJsonObject's order: by name.
        out.put(kOpen);
        out.put(kBlocks);
        if (!journal::appendIndented(out, row[RawRow::Blocks], kMember))
            return false;
        out.put(",\n");
        text(kDevice, RawRow::Device);
        out.put(kEnded);
        appendTime(out, row[RawRow::Ended]);
        out.put(",\n");
        out.put(kFields);
        out.put("{\n");
        for (std::size_t i = 0; i < byName_.size(); ++i) {
            out.put(starts_[i]);
            // A scalar (all but a few values) is laid out as it is stored.
            const std::string_view value = stored_[byName_[i]].value;
            if (value.front() != '[' && value.front() != '{')
                out.put(value);
            else if (!journal::appendIndented(out, value, kMember + 1))
                return false;
        }
        if (!byName_.empty())
            out.put('\n');
        out.put(kFieldsClose);
        text(kFormat, RawRow::Format);
        out.put(kId);
        out.put(std::to_string(row.id));
        out.put(",\n");
        text(kMessage, RawRow::Message);
        text(kOutcome, RawRow::Outcome);
        text(kPort, RawRow::Port);
        text(kProgram, RawRow::Program);
        text(kSeries, RawRow::Series);
        out.put(kSeriesPlace);
        appendSeriesPlace(out, row[RawRow::SeriesPlace]);
        out.put(",\n");
        text(kSettingsFile, RawRow::SettingsFile);
        out.put(kStarted);
        appendTime(out, row[RawRow::Started]);
        out.put(",\n");
        text(kTransmitter, RawRow::Transmitter);
        out.put(kVersion);
        journal::appendJsonString(out, row[RawRow::Version]);
        out.put(kClose);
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
        const auto last =
            std::unique(byName_.rbegin(), byName_.rend(),
                        [&](std::size_t a, std::size_t b) { return decoded[a] == decoded[b]; });
        byName_.erase(byName_.begin(), last.base());
        for (const std::size_t i : byName_) {
            ByteBuffer start;
            if (!starts_.empty())
                start.put(",\n");
            journal::appendIndent(start, kMember + 1);
            journal::appendJsonString(start, decoded[i].toStdString());
            start.put(": ");
            starts_.emplace_back(start.view());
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
            texts[i] =
                QString::fromUtf8(raw.text[i].data(), qsizetype(raw.text[i].size())).toStdString();
            row.text[i] = texts[i];
        }
    }
    std::array<std::string, RawRow::TextCount> texts;
    RawRow row;
};

// The general way, for a row whose JSON texts are not as the store writes
// them: the entry rebuilt and rendered by Qt, then moved to its depth.
void appendRendered(ByteBuffer& out, const RawRow& row)
{
    const QByteArray whole = QJsonDocument(journal::toJson(journal::entryOf(row.stored())))
                                 .toJson(QJsonDocument::Indented);
    QByteArray moved;
    for (const QByteArray& line : whole.trimmed().split('\n')) {
        if (!moved.isEmpty())
            moved.append('\n');
        moved.append(4 * kEntryDepth, ' ');
        moved.append(line);
    }
    out.put(std::string_view(moved.constData(), std::size_t(moved.size())));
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
    ByteBuffer page; // kept between pages with its capacity
    for (journal::RawRowReader reader(path, filter); !reader.atEnd();) {
        // A page's entries in one write.
        page.clear();
        reader.nextPage([&](const RawRow& row) {
            if (!first)
                page.put(",\n");
            first = false;
            const std::size_t start = page.size();
            if (layout.append(page, row))
                return true;
            page.truncate(start);
            // Bytes that are no UTF-8 as Qt reads them; then, if the JSON is
            // not as the store writes it, Qt's rendering.
            if (!row.isValidUtf8() && layout.append(page, Utf8Row(row).row))
                return true;
            page.truncate(start);
            appendRendered(page, row);
            return true;
        });
        if (!write(QByteArray::fromRawData(page.view().data(), qsizetype(page.size()))))
            return false;
    }
    // An empty array closes on the line after its opening, a full one after
    // its last element.
    return write(QByteArray(first ? "" : "\n") + QByteArray::fromStdString(frame.substr(split)));
}

} // namespace kn330::cli
