// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The CSV table's lines (journal_csv.h) laid out from the bytes SQLite hands
// out (raw_rows.h), the journal read once: each format's field columns are
// gathered as the rows come, a row's line is laid out with the cells of its
// own format's columns known so far, and the other formats' empty cells are
// added once the whole table's columns are known. The same bytes as laying
// out each row's entry once all columns are known, for a row of valid UTF-8
// whose JSON is as the store writes it; any other row takes that way.

#include "byte_buffer.h"
#include "journal_csv.h"
#include "raw_rows.h"
#include "stored_json.h"

#include <QString>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kn330::journal {

struct FieldColumn {
    QString format;
    QString name;
};

// What a line laid out by CsvLines needs to be completed.
struct PartialLine {
    std::uint32_t format = 0; // an index into entryFormats(), or none
    std::uint32_t cells = 0;  // its format's cells, after its facts
    std::uint32_t facts = 0;  // the bytes of its facts
};

// The local time of a UTC second as localtime_r gives it (csv_lines.cpp).
class LocalClock {
public:
    bool at(std::time_t utc, std::tm& local);

private:
    void civilTime(std::time_t t, std::tm& fields);

    std::time_t lastDays_ = -1;
    std::tm lastDate_{};
    std::time_t hour_ = -1;
    bool steady_ = false;
    long offset_ = 0;
};

class CsvLines {
public:
    CsvLines();

    // Appends the row's facts and its own format's cells, each cell after a
    // separator; false, with `out` to be cut back, for a row that takes the
    // general way.
    bool append(ByteBuffer& out, const RawRow& row, PartialLine& line);
    // A field of a row that took the general way.
    void addName(const QString& format, const QString& name);

    // The table's field columns: each format's in the order they first
    // appeared, formats in menu order.
    std::vector<FieldColumn> columns() const;
    // Appends the whole line of `text` laid out by append(): the cells of
    // the formats before and after its own, and its end. Only once every row
    // has been laid out.
    void complete(ByteBuffer& out, std::string_view text, const PartialLine& line);

private:
    static constexpr std::size_t kNone = std::size_t(-1);
    struct Names {
        std::unordered_set<std::string> seen;
        std::vector<std::string> order;
    };
    std::size_t formatIndex(std::string_view format) const;
    bool place(std::string_view format);

    std::vector<std::string> formats_; // entryFormats()
    std::vector<Names> names_;         // by format
    std::vector<std::size_t> offsets_; // each format's first column, once complete
    std::size_t columnCount_ = 0;

    // The last row's format and names, and what was worked out from them.
    std::vector<StoredField> stored_;
    std::string lastFormat_;
    StoredNames known_;
    std::size_t format_ = kNone;
    std::vector<std::size_t> where_; // each column's value among the fields
    std::size_t transmitter_ = kNone;
    ByteBuffer sent_, echo_;
    LocalClock startedClock_, endedClock_; // each its own hour
};

} // namespace kn330::journal
