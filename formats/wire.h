// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A block's logical bytes as they go on the line. The format tables' encoders
// (FormatDef::blocks) compute the logical bytes and end with this, except
// where a format sends a byte unreversed.

#include "format.h"

#include <array>

namespace kn330 {

// Stores InvertByte of each logical byte.
Block toWire(const std::array<int, kBlockSize>& logical);

} // namespace kn330
