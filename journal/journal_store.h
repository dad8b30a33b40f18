// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The programming journal on disk: an SQLite database (Qt's SQL module and
// its SQLite driver) in the state folder (journal_location.h), shared by the
// window and kn330ctl, readable and writable by its owner only. Each entry is
// written in one transaction after its run has ended, so a crash loses at
// most the run in progress and never an earlier entry; two programs writing
// at once wait for each other (SQLite's locking, with a busy timeout). The
// schema's version is the database's user_version: a newer program migrates
// an older file when it first writes to it.

#include "journal_entry.h"
#include "journal_location.h"
#include "kn330_error.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kn330::journal {

inline constexpr int kSchemaVersion = 2;
// How long a writer waits for another one to finish before giving up.
inline constexpr int kBusyTimeoutMs = 5000;

// The journal cannot be opened, read or written; what() says why (SQLite's
// own words, which name the cause: read-only, full, not a database ...).
class JournalError : public Kn330Error {
public:
    using Kn330Error::Kn330Error;
};

// Which entries to list; an empty member lets every entry through. The
// database itself picks by time, format and number; the text, compared in
// any case the way Qt compares Polish letters, is looked for in each row.
struct Filter {
    std::optional<QDateTime> since; // started at or after
    QString format;                 // a suffix or kFrequencyFormat
    QString transmitter;            // the transmitter number (leading zeros aside)
    QString text;                   // part of the transmitter number or the settings file, any case
    QString series;                 // the runs of one series (Entry::series)

    bool accepts(const Entry& entry) const;
    bool acceptsText(const QString& transmitter, const QString& settingsFile) const;
};

// A row of the journal as it is stored: its fields and blocks as their JSON
// text ([[name, value], ...] and [{"echo": hex, "sent": hex}, ...]), times
// as ISO 8601 UTC text.
struct StoredRow {
    qint64 id = 0;
    QString started;
    QString ended;
    QString program;
    QString version;
    QString port;
    QString device;
    QString format;
    QString transmitter;
    QString fieldsJson;
    QString blocksJson;
    QString settingsFile;
    QString outcome;
    QString message;
    QString series;
    QString seriesPlace; // the place as SQLite gives it as text
};

// What a reader of the journal at `path` checks before SQLite opens it:
// SQLite would open a pipe and wait for a writer for ever, or take a device
// for a database; only a regular file (or none yet) is a journal. Throws
// JournalError.
void refuseWhatIsNoFile(const QString& path);

// The database's part of `filter` (all but its text) as SQL conditions,
// " AND ..." each, and the texts they are bound to in order.
struct FilterConditions {
    QString sql;
    QStringList values;
};
FilterConditions sqlConditions(const Filter& filter);

// The table the readers select from for a file of schema `version`: the
// runs as the newest schema has them, a file of an older one with the later
// columns at their defaults.
QString runsSource(int version);

// The entry a stored row holds.
Entry entryOf(const StoredRow& row);

// Reads the entries a filter accepts, newest first, a page at a time. No
// lock is held between pages, so a reader that is slow to take them (a
// pager, a dialog left open) never keeps a run from journalling itself. An
// entry written meanwhile is not among them if it is newer than those
// already read.
class RowReader {
public:
    // Throws JournalError. A journal that does not exist yet is empty.
    explicit RowReader(const QString& path, Filter filter = {});
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // The next accepted rows among at most `count` rows read; empty only at
    // the end. Throws JournalError.
    std::vector<StoredRow> next(int count = 512);
    bool atEnd() const noexcept { return atEnd_; }

private:
    struct Open;
    std::unique_ptr<Open> open_;
    Filter filter_;
    bool atEnd_ = false;
    std::optional<std::pair<QString, qint64>> after_; // the last row read: started, id
};

// The entry numbered `id`, or nothing. Throws JournalError.
std::optional<Entry> readEntry(const QString& path, qint64 id);

// The ids of the series in the journal at `path`, the latest begun first.
// Throws JournalError.
QStringList seriesIds(const QString& path);

// Appends `entry` to the journal at `path`, creating the file (mode 0600,
// whatever the umask: it names sites and transmitters) or bringing its
// schema up to date first; returns the entry's id. Throws JournalError and
// then has written nothing.
qint64 appendEntry(const QString& path, const Entry& entry);

// The entries of the journal at `path` that `filter` accepts, newest first.
// A journal that does not exist yet is empty. The file is only read. Throws
// JournalError.
std::vector<Entry> readEntries(const QString& path, const Filter& filter = {});

} // namespace kn330::journal
