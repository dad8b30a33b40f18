// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A listing's lines kept until what goes before them is known (the CSV
// table's heading names every row's columns): in an unlinked temporary file
// in Qt's temporary folder, so that a journal of any length takes the memory
// of a buffer and is read from the database once. Where no temporary file
// can be made or written (no room, a limit on a file's size) they are kept
// in memory instead.

#include "journal_errors.h"
#include "unique_fd.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kn330::journal {

// What a line's text needs besides itself: a few numbers the writer gives.
struct SpoolTag {
    std::uint32_t kind = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
};

class LineSpool {
public:
    LineSpool();
    LineSpool(const LineSpool&) = delete;
    LineSpool& operator=(const LineSpool&) = delete;

    // Throws JournalError when what the temporary file holds cannot be
    // read back to be kept in memory.
    void add(const SpoolTag& tag, std::string_view text);
    // Hands the lines to `visit` in the order they were added; false from
    // `visit` stops and returns false. Throws JournalError when the
    // temporary file cannot be read.
    bool replay(const std::function<bool(const SpoolTag&, std::string_view)>& visit);

private:
    void writeHeld();
    [[noreturn]] void fail(ListingStep step, int error) const;

    UniqueFd file_;
    QString folder_;
    std::string held_; // not yet written; all of it without a file
    std::size_t written_ = 0;
};

} // namespace kn330::journal
