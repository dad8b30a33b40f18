// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "escaped_text.h"

#include <cstdint>

namespace kn330 {

namespace {

constexpr std::string_view kHex = "0123456789abcdef";

void appendEscaped(std::string& out, unsigned char byte)
{
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// The length of the valid UTF-8 sequence at the start of `s` (no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0; `code` its value.
std::size_t utf8Sequence(std::string_view s, std::uint32_t& code)
{
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (b0 < 0x80) {
        code = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, code = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, code = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, code = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (b & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

bool isControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

} // namespace

std::string escapeForTerminal(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::uint32_t code = 0;
        const std::size_t length = utf8Sequence(text, code);
        if (length == 0 || isControl(code)) {
            // A C1 control is escaped byte by byte, as its UTF-8 form.
            const std::size_t n = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < n; ++i)
                appendEscaped(out, static_cast<unsigned char>(text[i]));
            text.remove_prefix(n);
            continue;
        }
        if (code == '\\')
            out += '\\';
        out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

} // namespace kn330
