// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The core keeps its texts (messages, captions, field names) as UTF-8
// std::string_view; this is the one way they become Qt strings.

#include <QString>

#include <string_view>

namespace kn330 {

inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kn330
