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

#include <optional>
#include <vector>

namespace kn330::journal {

inline constexpr int kSchemaVersion = 1;
// How long a writer waits for another one to finish before giving up.
inline constexpr int kBusyTimeoutMs = 5000;

// The journal cannot be opened, read or written; what() says why (SQLite's
// own words, which name the cause: read-only, full, not a database ...).
class JournalError : public Kn330Error {
public:
    using Kn330Error::Kn330Error;
};

// Which entries to list; an empty member lets every entry through.
struct Filter {
    std::optional<QDateTime> since; // started at or after
    QString format;                 // a suffix or kFrequencyFormat
    QString transmitter;            // the transmitter number (leading zeros aside)
    QString text;                   // part of the transmitter number or the settings file, any case

    bool accepts(const Entry& entry) const;
};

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
