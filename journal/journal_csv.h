// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The journal as a table for a spreadsheet: one row per entry, the run's
// facts first, then one column per control of each format present (the
// okt fields, then the dec fields ...; a row fills only its own format's).
// Fields are separated by semicolons, the separator Polish spreadsheets
// expect, and quoted where they hold one, a quote or a line break (RFC 4180);
// lines end in CR LF. UTF-8 throughout.

#include "journal_entry.h"
#include "journal_store.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

namespace kn330::journal {

inline constexpr char kCsvSeparator = ';';

// The table's text. `byteOrderMark`: starts with the UTF-8 byte-order mark,
// by which spreadsheets tell UTF-8 from their local code page and keep the
// Polish letters.
QByteArray csvText(const std::vector<Entry>& entries, bool byteOrderMark);

// Writes the table, with the byte-order mark, to `file` as the settings files
// are saved (writeWholeFile): a regular file is replaced only once the new
// one is complete, a hard-linked one is written in place, a device or a pipe
// is written to as a stream. The name is taken as the bytes given. Throws
// JournalError naming the file and the reason.
void exportCsv(const std::filesystem::path& file, const std::vector<Entry>& entries);

// The table of the entries `filter` accepts in the journal at `path`, handed
// to `write` a line at a time (the heading first). The journal is read once;
// each line is laid out as it is read and kept in a temporary file until the
// heading's columns are known (line_spool.h): a journal of any length takes
// the memory of a few rows. `write` returns false to stop (its output
// failed); so does this then. Throws JournalError.
bool writeCsv(const QString& path, const Filter& filter, bool byteOrderMark,
              const std::function<bool(const QByteArray&)>& write);

// exportCsv of the entries `filter` accepts in the journal at `path`.
void exportCsv(const std::filesystem::path& file, const QString& path, const Filter& filter);

} // namespace kn330::journal
