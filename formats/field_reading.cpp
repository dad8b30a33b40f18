// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "field_reading.h"

#include "conversions.h"
#include "errors.h"

#include <string>

namespace kn330::reading {

int shownInt(const PanelState& panel, FieldRef field)
{
    // Reads the shown text, so an unfilled position takes part as the blank character it shows.
    return StrToInt(panel.shown(field), field.name);
}

int textInt(const PanelState& panel, FieldRef field)
{
    return StrToInt(panel.text(field), field.name);
}

namespace {

std::string firstChar(const PanelState& panel, FieldRef field)
{
    const std::string text = panel.text(field);
    // An empty text has no first character, so it is refused rather than read as zero.
    if (text.empty())
        throw ConversionError(std::string(field.name), text);
    return text.substr(0, 1);
}

} // namespace

int firstCharInt(const PanelState& panel, FieldRef field)
{
    return StrToInt(firstChar(panel, field), field.name);
}

int firstCharHex(const PanelState& panel, FieldRef field)
{
    return StrToVal(firstChar(panel, field));
}

int firstCharCode(const PanelState& panel, FieldRef field)
{
    // Going through unsigned char keeps codes above 127 positive.
    return static_cast<unsigned char>(firstChar(panel, field)[0]);
}

int choice(const PanelState& panel, FieldRef field)
{
    const int index = panel.index(field);
    // Only 0 and 1 fit a group's single bit, so -1 and any other index are refused.
    if (index != 0 && index != 1)
        throw ConversionError(std::string(field.name), std::to_string(index));
    return index;
}

int inputBits(const PanelState& panel, const std::array<FieldRef, 8>& groups)
{
    int bits = 0;
    // Group k sets bit k: selections 1, 0, 1 and then 0s give 5. The first unreadable group
    // throws.
    for (std::size_t k = 0; k < groups.size(); ++k)
        bits |= choice(panel, groups[k]) << k;
    return bits;
}

} // namespace kn330::reading
