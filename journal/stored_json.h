// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The JSON texts a journal row keeps (its fields and blocks), read as the
// UTF-8 bytes SQLite hands out (raw_rows.h) without building a document of
// them. The store writes them compact, as Qt's writer does; listing a large
// journal passes their strings and numbers through as they are and only lays
// them out, which is what keeps `kn330ctl journal` fast. A text of another
// shape (a file edited by hand) is reported as such, and the caller takes
// the slow, general way through Qt's reader.

#include "byte_buffer.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kn330::journal {

// One [name, value] pair of a fields text: the name's text between its
// quotes (escapes as stored), the value as its JSON text.
struct StoredField {
    std::string_view name;
    std::string_view value;
};

// The pairs of a fields text ([["name", value], ...]) in stored order, into
// `fields` (cleared first, so that one vector serves every row); false when
// the text is no compact array of such pairs.
bool storedFields(std::string_view json, std::vector<StoredField>& fields);

// The names of the last row's fields, kept to tell whether the next row's
// are the same: row after row they mostly are, and what is worked out from
// them (an order, the columns' places) is then worked out once.
class StoredNames {
public:
    bool same(const std::vector<StoredField>& fields) const;
    // storedFields of a text whose names are those remembered, in their
    // order: each pair's start is compared as a whole instead of read. False
    // for any other text, which storedFields then reads.
    bool read(std::string_view json, std::vector<StoredField>& fields) const;
    void remember(const std::vector<StoredField>& fields);
    void forget() { known_ = false; }

private:
    bool known_ = false;
    std::string names_; // each followed by a zero byte, which no stored name holds
    // Each pair's start as stored: `[["name",` for the first, `,["name",`
    // for the others.
    std::string starts_;
    std::vector<std::size_t> nameSizes_;
};

// A stored name as its text: its bytes, or Qt's reading of its escapes;
// nothing for escapes Qt does not read.
std::optional<QString> nameText(std::string_view name);

// Appends compact JSON `json` laid out as QJsonDocument::Indented lays out a
// value `depth` levels deep (four spaces a level). False, with `out` to be
// cut back, when the text is no compact JSON.
bool appendIndented(ByteBuffer& out, std::string_view json, int depth);

// Appends the bytes of valid UTF-8 `text` as a JSON string, escaped as Qt's
// writer escapes it.
void appendJsonString(ByteBuffer& out, std::string_view text);

// Appends four spaces a level.
void appendIndent(ByteBuffer& out, int depth);

// The value of a compact JSON text of a string, number, true, false or
// null; an undefined value for anything else.
QJsonValue scalarValue(std::string_view json);

} // namespace kn330::journal
