// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "stored_json_bytes.h"

#include <algorithm>

namespace kn330::journal {

namespace {

bool isNumberByte(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Moves `i` past the string starting at it; false if it does not end.
bool skipString(std::string_view s, std::size_t& i)
{
    // A backslash makes the loop step over the byte after it, so `\"` never ends the string. A raw
    // byte below 0x20 fails, because JSON allows none unescaped.
    for (++i; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\\')
            ++i;
        else if (c == '"') {
            ++i;
            return true;
        } else if (c < 0x20)
            return false;
    }
    return false;
}

// Moves `i` past the compact value starting at it; false for anything else.
bool skipValue(std::string_view s, std::size_t& i, int depth = 0)
{
    // Nesting deeper than 64 levels is refused, which also bounds the recursion; such a text is
    // then left to the general reader.
    if (i >= s.size() || depth > 64)
        return false;
    const char c = s[i];
    if (c == '"')
        return skipString(s, i);
    if (c == '[' || c == '{') {
        const char close = c == '[' ? ']' : '}';
        ++i;
        // An empty `[]` or `{}`.
        if (i < s.size() && s[i] == close) {
            ++i;
            return true;
        }
        for (;;) {
            // In an object each member needs a quoted key followed directly by ':' with no space,
            // since only compact text is taken.
            if (close == '}') {
                if (i >= s.size() || s[i] != '"' || !skipString(s, i) || i >= s.size() ||
                    s[i] != ':')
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
    // Literals are matched by prefix only; whatever follows is judged by the caller, which expects
    // ',', ']' or '}' there.
    for (const std::string_view word : {"true", "false", "null"})
        if (s.substr(i).starts_with(word)) {
            i += word.size();
            return true;
        }
    const std::size_t start = i;
    // Only which bytes appear is judged, not their order: any run of number bytes counts as one
    // number.
    while (i < s.size() && isNumberByte(s[i]))
        ++i;
    // Fails when not even one number byte was found, as on a space.
    return i > start;
}

} // namespace

void appendIndent(std::string& out, int depth)
{
    // A negative depth writes nothing; depth 2 writes eight spaces.
    out.append(std::size_t(4 * std::max(depth, 0)), ' ');
}

bool storedFieldBytes(std::string_view json, std::vector<StoredFieldBytes>& fields)
{
    fields.clear();
    std::size_t i = 0;
    // Needs at least `[]`. "[]" gives no fields and true, while "[]x" is false because the closing
    // bracket must be the last byte.
    if (json.size() < 2 || json[0] != '[')
        return false;
    ++i;
    if (json[i] == ']')
        return i + 1 == json.size();
    for (;;) {
        if (i >= json.size() || json[i] != '[')
            return false;
        const std::size_t nameStart = ++i;
        if (i >= json.size() || json[i] != '"' || !skipString(json, i))
            return false;
        // nameStart is the opening quote and i is now past the closing one, so for `["ab",` the
        // view spans i - nameStart - 2 = 2 bytes, "ab".
        const std::string_view name = json.substr(nameStart + 1, i - nameStart - 2);
        // A name with escapes is left to the QString reader, which can decode it; here a name is
        // only its raw bytes.
        if (name.find('\\') != std::string_view::npos)
            return false;
        if (i >= json.size() || json[i] != ',')
            return false;
        const std::size_t valueStart = ++i;
        // The value must be closed by the pair's ']' right after it, so a pair with a third
        // element fails.
        if (!skipValue(json, i) || i >= json.size() || json[i] != ']')
            return false;
        fields.push_back({name, json.substr(valueStart, i - valueStart)});
        ++i;
        if (i < json.size() && json[i] == ',') {
            ++i;
            continue;
        }
        // After the last pair only the outer ']' may follow, and it must be the text's final byte.
        if (i + 1 == json.size() && json[i] == ']')
            return true;
        return false;
    }
}

bool appendIndentedBytes(std::string& out, std::string_view json, int depth)
{
    std::size_t end = 0;
    // The whole text is checked first, so the loop below can index past a bracket and skip strings
    // without bounds checks.
    if (!skipValue(json, end) || end != json.size())
        return false;
    // Valid compact JSON from here on: only the layout is added.
    for (std::size_t i = 0; i < json.size();) {
        const char c = json[i];
        // Strings are copied verbatim, so brackets, commas and colons inside them are never laid
        // out.
        if (c == '"') {
            const std::size_t start = i;
            skipString(json, i);
            out.append(json.data() + start, i - start);
            continue;
        }
        ++i;
        if (c == '[' || c == '{') {
            out.push_back(c);
            out.push_back('\n');
            // An empty container still spans two lines: at depth 0, `[]` becomes "[", a newline,
            // then "]".
            if (json[i] == ']' || json[i] == '}') {
                appendIndent(out, depth);
                out.push_back(json[i++]);
                continue;
            }
            // `{"a":[1,2]}` at depth 0 becomes six lines: `{`, `    "a": [`, `        1,`, `
            // 2`, `    ]`, `}`.
            appendIndent(out, ++depth);
        } else if (c == ']' || c == '}') {
            out.push_back('\n');
            appendIndent(out, --depth);
            out.push_back(c);
        } else if (c == ',') {
            out.append(",\n", 2);
            appendIndent(out, depth);
        } else if (c == ':') {
            out.append(": ", 2);
        } else {
            out.push_back(c);
        }
    }
    return true;
}

void appendJsonStringBytes(std::string& out, std::string_view text)
{
    // Only quote, backslash and bytes below 0x20 are escaped. Bytes from 0x80 up, the parts of
    // UTF-8 sequences, pass through untouched.
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Unescaped runs are appended in one piece; plain marks where the current run began.
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        out.push_back('\\');
        switch (c) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '\b': out.push_back('b'); break;
        case '\f': out.push_back('f'); break;
        case '\n': out.push_back('n'); break;
        case '\r': out.push_back('r'); break;
        case '\t': out.push_back('t'); break;
        default:
            out.append("u00", 3);
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xf]);
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out.push_back('"');
}

} // namespace kn330::journal
