// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "field_reading.h"

#include "conversions.h"
#include "errors.h"

#include <string>

namespace kn330::reading {

int shownInt(const PanelState& panel, std::string_view name)
{
    return StrToInt(panel.shown(name), name);
}

int textInt(const PanelState& panel, std::string_view name)
{
    return StrToInt(panel.text(name), name);
}

namespace {

std::string firstChar(const PanelState& panel, std::string_view name)
{
    const std::string text = panel.text(name);
    if (text.empty())
        throw ConversionError(std::string(name), text);
    return text.substr(0, 1);
}

} // namespace

int firstCharInt(const PanelState& panel, std::string_view name)
{
    return StrToInt(firstChar(panel, name), name);
}

int firstCharHex(const PanelState& panel, std::string_view name)
{
    return StrToVal(firstChar(panel, name));
}

int firstCharCode(const PanelState& panel, std::string_view name)
{
    return static_cast<unsigned char>(firstChar(panel, name)[0]);
}

int choice(const PanelState& panel, std::string_view name)
{
    const int index = panel.index(name);
    if (index != 0 && index != 1)
        throw ConversionError(std::string(name), std::to_string(index));
    return index;
}

int inputBits(const PanelState& panel, const std::array<std::string_view, 8>& groups)
{
    int bits = 0;
    for (std::size_t k = 0; k < groups.size(); ++k)
        bits |= choice(panel, groups[k]) << k;
    return bits;
}

} // namespace kn330::reading
