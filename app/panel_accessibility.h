// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What a screen reader calls each control of a format panel, and the order
// in which Tab visits them, worked out from the format's table and the
// panel's headings (texts.h), so that nothing is named twice in the code.
//
// A row label names the one field beside it through its buddy, and a check
// box is named by its caption. Where one label serves several controls of a
// row, each control is named by the label and what tells it apart on
// screen: its unit ("Czas powtarzania testów: [kwd]"), its column heading
// ("Wejście 3: Powrót") or, for a radio item, its meaning taken from the
// column heading ("Wejście 3: NO").

#include "format.h"

#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace kn330::a11y {

// The accessible name that field `field` (an index into format.fields) needs
// set explicitly; empty when its own label (as buddy) or caption names it.
QString fieldName(const FormatDef& format, std::size_t field);

// The names of the two items of the radio group `field`, left item first.
std::array<QString, 2> itemNames(const FormatDef& format, std::size_t field);

// Indices into format.fields in reading order: the left column (the
// parameters, then the MILCOL D event rows) from top to bottom, each row
// from left to right, then the inputs on the right the same way.
std::vector<std::size_t> readingOrder(const FormatDef& format);

} // namespace kn330::a11y
