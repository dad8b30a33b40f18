// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "stored_json.h"

#include "word_scan.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace kn330::journal {

namespace {

// The bytes a string's scan stops at: its closing quote, an escape, a
// control character. A table, as the scan passes every byte a listing
// writes.
constexpr std::array<bool, 256> kStringStops = [] {
    // Marks bytes 0x00 to 0x1F, the quote and the backslash.
    std::array<bool, 256> stops{};
    for (int c = 0; c < 0x20; ++c)
        stops[std::size_t(c)] = true;
    stops['"'] = stops['\\'] = true;
    return stops;
}();

// The bytes of a number as Qt's writer writes one.
constexpr std::array<bool, 256> kNumberBytes = [] {
    // skipValue takes any run of these bytes as a number; their order is not checked.
    std::array<bool, 256> bytes{};
    for (const char c : std::string_view("0123456789-+.eE"))
        bytes[std::size_t(static_cast<unsigned char>(c))] = true;
    return bytes;
}();

bool stopsString(char c) { return kStringStops[static_cast<unsigned char>(c)]; }

// The first byte from `p` on that ends a string's plain run: its quote, an
// escape or a control character; `end` if none does. Eight bytes a step: a
// listing passes every byte of its strings through here.
const char* plainEnd(const char* p, const char* const end)
{
    // Whole words first; `found` marks the bytes that matched, and the first of them is returned.
    // The byte loop below finishes the last bytes, fewer than eight, or all of them when
    // words::kUsable is false.
    if constexpr (words::kUsable)
        for (; end - p >= 8; p += 8) {
            const std::uint64_t v = words::load(p);
            if (const std::uint64_t found =
                    words::equal(v, '"') | words::equal(v, '\\') | words::below(v, 0x20))
                return p + words::first(found);
        }
    while (p < end && !stopsString(*p))
        ++p;
    return p;
}

// Whether `n` bytes are the same, compared eight at a time without a call.
bool sameBytes(const char* a, const char* b, std::size_t n)
{
    // For n of 8 or more, the loop compares whole words from the start while more than eight bytes
    // remain, and then compares the last eight bytes, which may overlap the previous word. For
    // example, with n = 13 it compares bytes 0–7 and then 5–12; with n = 8 only the final
    // comparison runs.
    if (n < 8)
        return std::equal(a, a + n, b);
    std::uint64_t x, y;
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return false;
    }
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
}

// Moves `i` past the string starting at it; false if it does not end.
bool skipString(std::string_view s, std::size_t& i)
{
    // `i` is at the opening quote, which is skipped here.
    const char* p = s.data() + i + 1;
    const char* const end = s.data() + s.size();
    for (;;) {
        p = plainEnd(p, end);
        if (p >= end)
            return false;
        if (*p == '"') {
            i = std::size_t(p + 1 - s.data());
            return true;
        }
        if (*p != '\\' || ++p == end)
            return false; // a control character, or an escape cut short
        ++p;
    }
}

// Moves `i` past the compact value starting at it; false for anything else.
bool skipValue(std::string_view s, std::size_t& i, int depth = 0)
{
    // The depth cap bounds the recursion; a value nested more than 64 levels deep is rejected.
    if (i >= s.size() || depth > 64)
        return false;
    const char c = s[i];
    switch (c) {
    case '"': return skipString(s, i);
    case 't':
    case 'f':
    case 'n':
        // Only the prefix is matched; the caller checks what follows the word.
        for (const std::string_view word : {"true", "false", "null"})
            if (s.substr(i).starts_with(word)) {
                i += word.size();
                return true;
            }
        return false;
    case '[':
    case '{': break;
    default: {
        const std::size_t start = i;
        while (i < s.size() && kNumberBytes[static_cast<unsigned char>(s[i])])
            ++i;
        return i > start;
    }
    }
    // Only compact JSON is accepted: a space anywhere fails, because the next value or key then
    // starts with a byte that no case takes. For example, "[1, 2]" is rejected.
    const char close = c == '[' ? ']' : '}';
    ++i;
    if (i < s.size() && s[i] == close) {
        ++i;
        return true;
    }
    for (;;) {
        if (close == '}') {
            if (i >= s.size() || s[i] != '"' || !skipString(s, i) || i >= s.size() || s[i] != ':')
                return false;
            ++i;
        }
        if (!skipValue(s, i, depth + 1) || i >= s.size())
            return false;
        if (s[i] == close) {
            ++i;
            return true;
        }
        if (s[i] != ',')
            return false;
        ++i;
    }
}

} // namespace

void appendIndent(ByteBuffer& out, int depth)
{
    out.fill(std::size_t(4 * std::max(depth, 0)), ' ');
}

// Parses [[name, value], ...]. Each name is the raw bytes between its quotes, with escapes left as
// they are, and both name and value are views into `json`. On a false result `fields` may be
// partly filled.
bool storedFields(std::string_view json, std::vector<StoredField>& fields)
{
    fields.clear();
    std::size_t i = 0;
    if (json.size() < 2 || json[0] != '[')
        return false;
    ++i;
    // The size check above guarantees that `json[1]` exists.
    if (json[i] == ']')
        return i + 1 == json.size();
    for (;;) {
        if (i >= json.size() || json[i] != '[')
            return false;
        const std::size_t nameStart = ++i;
        if (i >= json.size() || json[i] != '"' || !skipString(json, i))
            return false;
        // `nameStart` is the quote's index and `i` is just past the closing quote. For example, in
        // `[["ab",1]]`, nameStart is 2 and i is 6, so the name is substr(3, 2), which is "ab".
        const std::string_view name = json.substr(nameStart + 1, i - nameStart - 2);
        if (i >= json.size() || json[i] != ',')
            return false;
        const std::size_t valueStart = ++i;
        if (!skipValue(json, i) || i >= json.size() || json[i] != ']')
            return false;
        fields.push_back({name, json.substr(valueStart, i - valueStart)});
        ++i;
        if (i < json.size() && json[i] == ',') {
            ++i;
            continue;
        }
        // After the last pair's `]`, the outer `]` must be the final byte.
        return i + 1 == json.size() && json[i] == ']';
    }
}

// `names_` holds each remembered name followed by '\0'. A raw NUL stops skipString, so no accepted
// name contains one, and the separator cannot be confused with a name's own bytes. This is true
// only for the same names, in the same order and number.
bool StoredNames::same(const std::vector<StoredField>& fields) const
{
    if (!known_)
        return false;
    std::string_view rest = names_;
    for (const StoredField& f : fields) {
        if (rest.size() <= f.name.size() || rest[f.name.size()] != '\0' ||
            !rest.starts_with(f.name))
            return false;
        rest.remove_prefix(f.name.size() + 1);
    }
    return rest.empty();
}

// `starts_` holds the exact bytes that precede each value in compact form: `[["name",` for the
// first field and `,["name",` for each later one.
void StoredNames::remember(const std::vector<StoredField>& fields)
{
    names_.clear();
    starts_.clear();
    nameSizes_.clear();
    for (const StoredField& f : fields) {
        names_.append(f.name);
        names_.push_back('\0');
        starts_.append(starts_.empty() ? "[[\"" : ",[\"");
        starts_.append(f.name);
        starts_.append("\",");
        nameSizes_.push_back(f.name.size());
    }
    known_ = true;
}

// Matches each remembered prefix byte for byte instead of parsing names. It returns false when the
// row's names, their order or their count differ. Without a prior remember it always returns
// false.
bool StoredNames::read(std::string_view json, std::vector<StoredField>& fields) const
{
    if (!known_)
        return false;
    fields.clear();
    if (nameSizes_.empty())
        return json == "[]";
    std::size_t i = 0;
    const char* start = starts_.data();
    for (const std::size_t size : nameSizes_) {
        // `[["` or `,["`, the name, `",`.
        const std::size_t n = size + 5;
        if (json.size() - i < n || !sameBytes(json.data() + i, start, n))
            return false;
        const std::size_t valueStart = i + n;
        i = valueStart;
        if (!skipValue(json, i) || i >= json.size() || json[i] != ']')
            return false;
        // The name begins after the prefix's first three bytes, which is `valueStart - size - 2`.
        fields.push_back(
            {json.substr(valueStart - size - 2, size), json.substr(valueStart, i - valueStart)});
        ++i;
        start += n;
    }
    return i + 1 == json.size() && json[i] == ']';
}

// A name with no backslash is its own text. An escaped name is quoted and decoded by scalarValue,
// and gives nothing if that does not yield a string.
std::optional<QString> nameText(std::string_view name)
{
    if (name.find('\\') == std::string_view::npos)
        return QString::fromUtf8(name.data(), qsizetype(name.size()));
    const QJsonValue value = scalarValue("\"" + std::string(name) + "\"");
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// The whole text is first checked to be one compact value, so the loop can read the byte after an
// opening bracket without a bounds check. For example, `[1,[]]` at depth 0 becomes "[\n    1,\n
// [\n    ]\n]": an empty container takes two lines.
bool appendIndented(ByteBuffer& out, std::string_view json, int depth)
{
    std::size_t end = 0;
    if (!skipValue(json, end) || end != json.size())
        return false;
    // Valid compact JSON from here on: only the layout is added.
    for (std::size_t i = 0; i < json.size();) {
        const char c = json[i];
        // Strings are copied whole, so brackets, commas and colons inside them are left alone.
        if (c == '"') {
            const std::size_t start = i;
            skipString(json, i);
            out.put(json.substr(start, i - start));
            continue;
        }
        ++i;
        if (c == '[' || c == '{') {
            out.put(c);
            out.put('\n');
            if (json[i] == ']' || json[i] == '}') {
                appendIndent(out, depth);
                out.put(json[i++]);
                continue;
            }
            appendIndent(out, ++depth);
        } else if (c == ']' || c == '}') {
            out.put('\n');
            appendIndent(out, --depth);
            out.put(c);
        } else if (c == ',') {
            out.put(",\n");
            appendIndent(out, depth);
        } else if (c == ':') {
            out.put(": ");
        } else {
            out.put(c);
        }
    }
    return true;
}

void appendJsonString(ByteBuffer& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.put('"');
    const char* plain = text.data();
    const char* const end = text.data() + text.size();
    // Each plain run is copied whole. The stop byte that ends it is escaped, and the next run
    // starts just after that byte. Bytes of 0x80 and above are never stops, so UTF-8 passes
    // through unchanged.
    for (const char* p = plain;; ++p) {
        p = plainEnd(p, end);
        out.put(std::string_view(plain, std::size_t(p - plain)));
        if (p == end)
            break;
        plain = p + 1;
        const auto c = static_cast<unsigned char>(*p);
        out.put('\\');
        switch (c) {
        case '"': out.put('"'); break;
        case '\\': out.put('\\'); break;
        case '\b': out.put('b'); break;
        case '\f': out.put('f'); break;
        case '\n': out.put('n'); break;
        case '\r': out.put('r'); break;
        case '\t': out.put('t'); break;
        default:
            out.put("u00");
            out.put(kHex[c >> 4]);
            out.put(kHex[c & 0xf]);
        }
    }
    out.put('"');
}

// Literals, unescaped strings and short integers are decoded directly; any other scalar goes
// through Qt's reader. An array or object gives Undefined.
QJsonValue scalarValue(std::string_view json)
{
    if (json == "true")
        return true;
    if (json == "false")
        return false;
    if (json == "null")
        return QJsonValue::Null;
    if (json.empty() || json.front() == '[' || json.front() == '{')
        return QJsonValue::Undefined;
    // The result is the text between the first and the last byte, so this case expects `json` to
    // end with its closing quote.
    if (json.front() == '"' && json.find('\\') == std::string_view::npos)
        return QString::fromUtf8(json.data() + 1, qsizetype(json.size()) - 2);
    // At most 15 bytes of digits and '-', so the value fits in a qint64. A text that from_chars
    // does not take whole, such as "1-2" or "-", falls through to Qt's reader.
    const bool integer = json.size() <= 15 && std::all_of(json.begin(), json.end(), [](char c) {
                             return (c >= '0' && c <= '9') || c == '-';
                         });
    if (qint64 n = 0; integer) {
        const char* end = json.data() + json.size();
        if (const auto [ptr, ec] = std::from_chars(json.data(), end, n);
            ec == std::errc() && ptr == end)
            return n;
    }
    // Escapes and other numbers as Qt's reader takes them, wrapped in an array.
    const QJsonDocument doc =
        QJsonDocument::fromJson("[" + QByteArray(json.data(), qsizetype(json.size())) + "]");
    // Anything Qt's reader rejects, or that does not yield exactly one element, gives Undefined.
    return doc.isArray() && doc.array().size() == 1 ? doc.array().at(0) : QJsonValue::Undefined;
}

} // namespace kn330::journal
