// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The masked edit fields of the panels, as a value type without widgets.
//
// A mask is written in the toolkit's notation: "000;1;_" is three required
// digits, literals kept in the text, '_' shown for an unfilled position.
// Supported mask characters: '0' digit, 'L' letter, 'A' letter or digit,
// 'C' any character (all required), '>' upper case from here on, '<' lower
// case from here on, '<>' case left alone; any other character is a literal.
//
// A field's state is its "shown" text: one character per position, the blank
// character where a position is unfilled. From it follow the field's text
// (what the program reads: unfilled positions as blanks, unfilled positions at
// the end dropped) and whether the field is complete. In a field whose blank
// character is itself a character the mask accepts ("0;1;0"), a typed 0
// cannot be told from an unfilled position and counts as unfilled.

#include <string>
#include <string_view>
#include <vector>

namespace kn330 {

class EditMask {
public:
    enum class Kind { Digit, Letter, AlphaNum, AnyChar, Literal };
    enum class Case { Keep, Upper, Lower };
    struct Position {
        Kind kind;
        Case letterCase;
        char literal; // for Literal positions
    };

    explicit EditMask(std::string_view spec);

    const std::string& spec() const noexcept { return spec_; }
    int length() const noexcept { return static_cast<int>(positions_.size()); }
    char blank() const noexcept { return blank_; }
    bool keepsLiterals() const noexcept { return keepLiterals_; }
    const Position& position(int i) const { return positions_.at(static_cast<std::size_t>(i)); }

    // The character typed at position `pos` as the field would store it
    // (case forced), or '\0' when the position refuses it.
    char accept(int pos, char c) const noexcept;

    // The shown text of an empty field: literals and blanks.
    std::string emptyShown() const;

    // Fits a text set by the program to the mask: character i goes to
    // position i when the position accepts it, otherwise the position stays
    // unfilled; characters beyond the mask are dropped.
    std::string fit(std::string_view text) const;

    // True when position `pos` of `shown` is unfilled.
    bool isUnfilled(std::string_view shown, int pos) const;

    // The field's text: unfilled positions read as blanks (spaces), and the
    // unfilled positions at the end are not part of it.
    std::string textOf(std::string_view shown) const;

    // All required positions are filled.
    bool isComplete(std::string_view shown) const;

private:
    std::string spec_;
    std::vector<Position> positions_;
    char blank_ = '_';
    bool keepLiterals_ = true;
};

} // namespace kn330
