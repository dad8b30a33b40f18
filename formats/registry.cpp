// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "format.h"

#include <array>
#include <stdexcept>
#include <string>

namespace kn330 {

std::span<const FormatDef* const> allFormats()
{
    // Menu order of "Wybór systemu".
    static const std::array<const FormatDef*, 5> formats = {
        &larsOkt(), &larsDec(), &milcolVis(), &centurionNok(), &centurionMul(),
    };
    return formats;
}

const FormatDef& formatBySuffix(std::string_view suffix)
{
    for (const FormatDef* f : allFormats())
        if (f->suffix == suffix)
            return *f;
    throw std::out_of_range("no telegram format with suffix '" + std::string(suffix) + "'");
}

} // namespace kn330
