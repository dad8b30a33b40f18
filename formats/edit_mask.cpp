// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "edit_mask.h"

#include <cctype>
#include <stdexcept>

namespace kn330 {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// isDigit accepts only ASCII '0'..'9', while isLetter goes through std::isalpha and so depends on
// the current C locale.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

} // namespace

// With "0;1;_", the body is "0", the literals part is "1" so literals are kept, and the blank
// becomes '_'. Parts that are left out keep the members' default values.
EditMask::EditMask(std::string_view spec) : spec_(spec)
{
    // Split "mask;literals;blank". The blank may itself be ';' only as the
    // very last character, so split at most twice from the left.
    std::string_view body = spec;
    const auto first = spec.find(';');
    if (first != std::string_view::npos) {
        body = spec.substr(0, first);
        std::string_view rest = spec.substr(first + 1);
        const auto second = rest.find(';');
        const std::string_view literals = rest.substr(0, second);
        // Any literals part other than exactly "0" keeps literals, including an empty one.
        keepLiterals_ = literals != "0";
        if (second != std::string_view::npos) {
            const std::string_view blank = rest.substr(second + 1);
            // The blank must be exactly one character. "0;1;" throws, while "0;1;;" is accepted
            // with ';' as the blank because the split stops at the second ';'.
            if (blank.size() != 1)
                throw std::invalid_argument("edit mask needs one blank character: " +
                                            std::string(spec));
            blank_ = blank[0];
        }
    }
    // A case directive applies to all later positions until the next directive.
    Case letterCase = Case::Keep;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        switch (c) {
        case '>': letterCase = Case::Upper; continue;
        // "<>" switches case conversion off again; a lone "<" means lower case.
        case '<':
            if (i + 1 < body.size() && body[i + 1] == '>') {
                letterCase = Case::Keep;
                ++i;
            } else {
                letterCase = Case::Lower;
            }
            continue;
        case '0': positions_.push_back({Kind::Digit, letterCase, 0}); break;
        case 'L': positions_.push_back({Kind::Letter, letterCase, 0}); break;
        case 'A': positions_.push_back({Kind::AlphaNum, letterCase, 0}); break;
        case 'C': positions_.push_back({Kind::AnyChar, letterCase, 0}); break;
        // A backslash makes the next character a literal. A backslash at the very end becomes a
        // literal backslash itself.
        case '\\':
            if (i + 1 < body.size())
                ++i;
            positions_.push_back({Kind::Literal, letterCase, body[i]});
            break;
        // Any other character, such as ':' or '-', is a fixed literal position.
        default: positions_.push_back({Kind::Literal, letterCase, c}); break;
        }
    }
    // A body with no positions, such as "" or ">", is rejected, so length() is always at least 1.
    if (positions_.empty())
        throw std::invalid_argument("empty edit mask: " + std::string(spec));
}

// Returns the character as it would be stored at `pos`, case-converted, or '\0' when it is
// refused. Literal positions refuse every input, and with ">L" an 'a' becomes 'A'.
char EditMask::accept(int pos, char c) const noexcept
{
    if (pos < 0 || pos >= length())
        return '\0';
    const Position& p = positions_[static_cast<std::size_t>(pos)];
    bool ok = false;
    switch (p.kind) {
    case Kind::Digit: ok = isDigit(c); break;
    case Kind::Letter: ok = isLetter(c); break;
    case Kind::AlphaNum: ok = isLetter(c) || isDigit(c); break;
    // Any byte from 0x20 up is accepted, so bytes above 0x7F pass as well.
    case Kind::AnyChar: ok = static_cast<unsigned char>(c) >= 0x20; break;
    case Kind::Literal: ok = false; break;
    }
    if (!ok)
        return '\0';
    if (p.letterCase == Case::Upper)
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (p.letterCase == Case::Lower)
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c;
}

// Gives one character per position: the literal itself, or the blank for input positions.
std::string EditMask::emptyShown() const
{
    std::string s;
    s.reserve(positions_.size());
    for (const Position& p : positions_)
        s.push_back(p.kind == Kind::Literal ? p.literal : blank_);
    return s;
}

// Copies text[i] to position i. Refused characters leave the blank, and text past the mask is
// ignored. With mask "00:00;1;_", fit("1a:30") gives "1_:30".
std::string EditMask::fit(std::string_view text) const
{
    std::string s = emptyShown();
    for (int i = 0; i < length() && i < static_cast<int>(text.size()); ++i) {
        if (positions_[static_cast<std::size_t>(i)].kind == Kind::Literal)
            continue;
        if (const char c = accept(i, text[static_cast<std::size_t>(i)]))
            s[static_cast<std::size_t>(i)] = c;
    }
    return s;
}

// A position past the mask counts as unfilled, a literal never does, and a shown string shorter
// than `pos` leaves the position unfilled.
bool EditMask::isUnfilled(std::string_view shown, int pos) const
{
    if (pos < 0 || pos >= length())
        return true;
    if (positions_[static_cast<std::size_t>(pos)].kind == Kind::Literal)
        return false;
    if (pos >= static_cast<int>(shown.size()))
        return true;
    return shown[static_cast<std::size_t>(pos)] == blank_;
}

// Unfilled positions become spaces, and literals are kept only when keepLiterals_ is set.
// Everything after the last filled position is dropped. With mask "00:00;1;_", "1_:__" gives "1"
// and "12:3_" gives "12:3"; an all-blank text gives "".
std::string EditMask::textOf(std::string_view shown) const
{
    std::string text;
    int lastFilled = -1;
    for (int i = 0; i < length(); ++i) {
        const Position& p = positions_[static_cast<std::size_t>(i)];
        if (p.kind == Kind::Literal) {
            if (keepLiterals_)
                text.push_back(p.literal);
            continue;
        }
        if (isUnfilled(shown, i)) {
            text.push_back(' ');
        } else {
            text.push_back(shown[static_cast<std::size_t>(i)]);
            lastFilled = static_cast<int>(text.size()) - 1;
        }
    }
    // Unfilled positions at the end do not belong to the text (literals
    // after the last filled position go with them).
    text.resize(static_cast<std::size_t>(lastFilled + 1));
    return text;
}

// A typed character equal to the blank still counts as unfilled, and a shown string shorter than
// the mask is never complete.
bool EditMask::isComplete(std::string_view shown) const
{
    for (int i = 0; i < length(); ++i)
        if (isUnfilled(shown, i))
            return false;
    return true;
}

} // namespace kn330
