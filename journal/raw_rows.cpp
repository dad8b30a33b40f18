// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "raw_rows.h"

#include "journal_errors.h"
#include "word_scan.h"

#include <QFile>
#include <QFileInfo>
#include <QUtf8StringView>

#include <sqlite3.h>

namespace kn330::journal {

namespace {

// As RowReader reads them (journal_store.cpp).
constexpr std::string_view kRowColumns =
    "SELECT id, started, ended, program, version, port, device, format, transmitter, fields, "
    "blocks, settings_file, outcome, message, series, series_place FROM ";

// Gives a view straight into SQLite's buffer for the current row, so the view lasts only until the
// statement steps again or is finalized. SQL NULL gives a null pointer and so an empty view, the
// same as an empty text.
std::string_view textOf(sqlite3_stmt* statement, int column)
{
    // Through the column's value: one lookup of the column instead of two,
    // each with its lock and its check for a failed allocation. Reading the
    // value so is not thread-safe, and needs not be: the connection is this
    // reader's alone.
    sqlite3_value* value = sqlite3_column_value(statement, column);
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // The byte count is taken after the text, so it counts the UTF-8 form that
    // `sqlite3_value_text` has just produced.
    return bytes ? std::string_view(bytes, std::size_t(sqlite3_value_bytes(value)))
                 : std::string_view();
}

} // namespace

StoredRow RawRow::stored() const
{
    StoredRow r;
    r.id = id;
    // These pointers follow the order of RawRow::Text, so `text[i]` lands in the matching member;
    // a column added to one list must be added to the other at the same place.
    QString* const texts[] = {&r.started,    &r.ended,      &r.program,      &r.version,
                              &r.port,       &r.device,     &r.format,       &r.transmitter,
                              &r.fieldsJson, &r.blocksJson, &r.settingsFile, &r.outcome,
                              &r.message,    &r.series,     &r.seriesPlace};
    for (int i = 0; i < TextCount; ++i)
        *texts[i] = QString::fromUtf8(text[std::size_t(i)].data(), qsizetype(text[std::size_t(i)].size()));
    return r;
}

namespace {

// ASCII alone, eight bytes a step: most of a row is.
bool isAscii(std::string_view t)
{
    // Whole eight-byte words first, then the at most seven bytes left one at a time. For example,
    // a 20-byte text takes two word steps (bytes 0 to 15) and four byte steps.
    std::size_t i = 0;
    for (; i + 8 <= t.size(); i += 8)
        if ((words::load(t.data() + i) & words::kHighs) != 0)
            return false;
    for (; i < t.size(); ++i)
        if (static_cast<unsigned char>(t[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

// Text that is pure ASCII is already valid UTF-8, so only a text with a byte of 0x80 or above pays
// for Qt's full check. An empty text passes.
bool RawRow::isValidUtf8() const
{
    for (const std::string_view t : text)
        if (!isAscii(t) && !QUtf8StringView(t.data(), qsizetype(t.size())).isValidUtf8())
            return false;
    return true;
}

// Built once by the constructor and kept for the reader's life. Each page rebuilds its SQL from
// `source` and `conditions` and binds `values` again. `sqlite3_close` on a null connection does
// nothing, so an Open whose connection failed to open is still destroyed without harm.
struct RawRowReader::Open {
    QString path;
    sqlite3* db = nullptr;
    std::string source; // the table, from the file's schema
    std::string conditions;
    std::vector<std::string> values;

    ~Open() { sqlite3_close(db); }

    [[noreturn]] void fail() const
    {
        // `sqlite3_errmsg` reports the latest error on this connection, so this must run right
        // after the call that failed, before another call on `db`.
        throw JournalError(path.toStdString() + ": " + sqlite3_errmsg(db));
    }
    sqlite3_stmt* prepare(std::string_view sql) const
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
            fail();
        return statement;
    }
};

RawRowReader::RawRowReader(const QString& path, Filter filter) : filter_(std::move(filter))
{
    // A missing file is treated as an empty journal and nothing is created; the read-only open
    // below could not create it anyway.
    if (!QFileInfo::exists(path)) {
        atEnd_ = true;
        return;
    }
    refuseWhatIsNoFile(path);
    open_.reset(new Open{path, nullptr, {}, {}, {}});
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &open_->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        open_->fail();
    // While a writer holds its lock, reads wait up to kBusyTimeoutMs and only fail after that.
    sqlite3_busy_timeout(open_->db, kBusyTimeoutMs);
    sqlite3_stmt* pragma = open_->prepare("PRAGMA user_version");
    const int step = sqlite3_step(pragma);
    const int version = step == SQLITE_ROW ? sqlite3_column_int(pragma, 0) : 0;
    sqlite3_finalize(pragma);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        open_->fail();
    // A file whose schema version is above kSchemaVersion has columns this reader does not know,
    // so it is refused.
    if (version > kSchemaVersion)
        throw JournalError(newerSchemaText(path, version, kSchemaVersion));
    if (version == 0) {
        atEnd_ = true; // created, but no entry was ever written
        return;
    }
    // " WHERE 1" lets every condition from sqlConditions, each of which starts with " AND", and
    // the paging clause be appended without checking whether another came first.
    open_->source = runsSource(version).toStdString() + " WHERE 1";
    const FilterConditions c = sqlConditions(filter_);
    open_->conditions = c.sql.toStdString();
    // The filter values are bound in order as ?1, ?2, …. The paging parameters use 1000 to 1002,
    // so they stay apart from these numbers.
    for (const QString& v : c.values)
        open_->values.push_back(v.toStdString());
}

RawRowReader::~RawRowReader() = default;

bool RawRowReader::nextPage(const std::function<bool(const RawRow&)>& visit, int count)
{
    if (atEnd_)
        return true;
    // The statement is prepared again for each page, and the finalizer ends it on every way out:
    // at the end, on a false from `visit`, or on a throw. So no read stays open between pages.
    std::string sql(kRowColumns);
    sql += open_->source;
    sql += open_->conditions;
    // Keyset paging in (started DESC, id DESC) order. For example, if the last row read had
    // started "T" and id 40, the next page holds rows started before "T", plus those started at
    // "T" with an id below 40.
    if (haveAfter_)
        // Where the last page ended; `started <= ?` lets the index find it.
        sql += " AND started <= ?1000 AND (started < ?1000 OR id < ?1001)";
    sql += " ORDER BY started DESC, id DESC LIMIT ?1002";
    sqlite3_stmt* statement = open_->prepare(sql);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(statement,
                                                                           sqlite3_finalize);
    int index = 0;
    for (const std::string& v : open_->values)
        sqlite3_bind_text(statement, ++index, v.data(), int(v.size()), SQLITE_TRANSIENT);
    if (haveAfter_) {
        sqlite3_bind_text(statement, 1000, afterStarted_.data(), int(afterStarted_.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement, 1001, afterId_);
    }
    // `count` becomes the LIMIT, so it caps the rows read, not the rows accepted.
    sqlite3_bind_int(statement, 1002, count);
    int read = 0;
    // One RawRow is reused for every row. Its views are replaced at each step, so `visit` must
    // copy anything it keeps.
    RawRow row;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        ++read;
        row.id = sqlite3_column_int64(statement, 0);
        for (int i = 0; i < RawRow::TextCount; ++i)
            row.text[std::size_t(i)] = textOf(statement, i + 1);
        // The position is recorded before the text filter runs, so rejected rows still move the
        // page on. A page may therefore hand over fewer than `count` rows, or none, without being
        // the last. The text is copied because the view dies at the next step.
        afterStarted_.assign(row[RawRow::Started]);
        afterId_ = row.id;
        haveAfter_ = true;
        if (!filter_.text.isEmpty() &&
            !filter_.acceptsText(QString::fromUtf8(row[RawRow::Transmitter].data(),
                                                   qsizetype(row[RawRow::Transmitter].size())),
                                 QString::fromUtf8(row[RawRow::SettingsFile].data(),
                                                   qsizetype(row[RawRow::SettingsFile].size()))))
            continue;
        // A stop leaves `atEnd_` unchanged, and the position stays at this row, so a later call
        // continues after it.
        if (!visit(row))
            return false;
    }
    if (step != SQLITE_DONE)
        open_->fail();
    // Only a page that read fewer than `count` rows is the last. For example, with count 512 and
    // 1024 rows, the pages read 512, 512 and then 0 rows, and only the empty third page sets
    // `atEnd_`.
    atEnd_ = read < count;
    return true;
}

} // namespace kn330::journal
