// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The journal's rows as SQLite stores them, read through SQLite's own C
// interface: every text as its UTF-8 bytes, valid only while the row is being
// visited. This is the listing's way (`kn330ctl journal --json` and --csv):
// a long journal goes to the output without a QString or a QVariant per
// cell, which is where Qt's SQL module spends most of a listing's time. The
// same pages, order and filters as RowReader (journal_store.h).

#include "journal_store.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kn330::journal {

// A row's columns in the order of StoredRow.
struct RawRow {
    enum Text {
        Started,
        Ended,
        Program,
        Version,
        Port,
        Device,
        Format,
        Transmitter,
        Fields,
        Blocks,
        SettingsFile,
        Outcome,
        Message,
        Series,
        SeriesPlace,
        TextCount
    };
    qint64 id = 0;
    std::array<std::string_view, TextCount> text;

    std::string_view operator[](Text t) const { return text[t]; }
    // The row with its texts decoded, for the general (slow) ways.
    StoredRow stored() const;
    // Every text is valid UTF-8 (what a QString would hold unchanged).
    bool isValidUtf8() const;
};

class RawRowReader {
public:
    // Throws JournalError, in the words of RowReader. A journal that does
    // not exist yet is empty.
    explicit RawRowReader(const QString& path, Filter filter = {});
    ~RawRowReader();
    RawRowReader(const RawRowReader&) = delete;
    RawRowReader& operator=(const RawRowReader&) = delete;

    // Hands the accepted rows among the next `count` to `visit`; false from
    // `visit` stops the page and returns false. Throws JournalError.
    bool nextPage(const std::function<bool(const RawRow&)>& visit, int count = 512);
    bool atEnd() const noexcept { return atEnd_; }

private:
    struct Open;
    std::unique_ptr<Open> open_;
    Filter filter_;
    bool atEnd_ = false;
    bool haveAfter_ = false;
    std::string afterStarted_; // the last row read
    qint64 afterId_ = 0;
};

} // namespace kn330::journal
