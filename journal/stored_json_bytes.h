// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// stored_json.h's readers over the UTF-8 bytes SQLite hands out (raw_rows.h):
// the same judgements and the same layout, without decoding a text. A text
// they do not take (not compact, an escaped name) is left to the QString
// ways, which take anything.

#include <string>

#include <optional>
#include <string_view>
#include <vector>

namespace kn330::journal {

// One [name, value] pair: the name's bytes between its quotes (it holds no
// escape), the value as its JSON text.
struct StoredFieldBytes {
    std::string_view name;
    std::string_view value;
};

// The pairs of a fields text in stored order, into `fields` (cleared first,
// so one vector serves every row); false when the text is no compact array
// of such pairs or a name holds an escape.
bool storedFieldBytes(std::string_view json, std::vector<StoredFieldBytes>& fields);

// appendIndented (stored_json.h) over bytes.
bool appendIndentedBytes(std::string& out, std::string_view json, int depth);

// appendJsonString (stored_json.h) over the bytes of valid UTF-8.
void appendJsonStringBytes(std::string& out, std::string_view text);

// Appends four spaces a level.
void appendIndent(std::string& out, int depth);

} // namespace kn330::journal
