// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "conversions.h"
#include "errors.h"
#include "format.h"

namespace kn330 {

// Returns the message and the below or above text when `text` breaks the check's rule. It returns
// nothing when the text passes, when the rule is None, or when the value cannot be read.
std::optional<CheckOutcome> runCheck(const Check& check, std::string_view text)
{
    // Character tests compare unsigned character codes.
    auto code = [](char c) { return static_cast<unsigned char>(c); };
    switch (check.rule) {
    case CheckRule::None: return std::nullopt;
    case CheckRule::FirstCharRange:
        if (text.empty())
            return std::nullopt;
        // A lo of '\0' means there is no lower bound. With lo '1' and hi '9', the text "0x" gives
        // belowText and "a" gives aboveText; only the first character is looked at.
        if (check.lo != '\0' && code(text[0]) < code(check.lo))
            return CheckOutcome{check.message, std::string(check.belowText)};
        if (code(text[0]) > code(check.hi))
            return CheckOutcome{check.message, std::string(check.aboveText)};
        return std::nullopt;
    // Every character is compared with hi only; lo plays no part here.
    case CheckRule::EachCharAbove:
        for (char c : text)
            if (code(c) > code(check.hi))
                return CheckOutcome{check.message, std::string(check.aboveText)};
        return std::nullopt;
    case CheckRule::IntRange: {
        int v = 0;
        try {
            // Blanks before and after the digits are ignored.
            std::string_view t = text;
            // StrToInt skips leading blanks itself but rejects trailing ones, so trailing spaces
            // are cut here: "12 " is read as 12. A trailing tab is not cut.
            while (!t.empty() && t.back() == ' ')
                t.remove_suffix(1);
            v = StrToInt(t);
        } catch (const ConversionError&) {
            return std::nullopt; // the check ends silently; the field stays
        }
        // Without hasMin only the maximum applies. With min 1 and max 9, "0" gives belowText and
        // "10" gives aboveText.
        if (check.hasMin && v < check.min)
            return CheckOutcome{check.message, std::string(check.belowText)};
        if (v > check.max)
            return CheckOutcome{check.message, std::string(check.aboveText)};
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace kn330
