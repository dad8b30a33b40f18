// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "conversions.h"
#include "wire.h"

namespace kn330 {

Block toWire(const std::array<int, kBlockSize>& logical)
{
    Block wire{};
    for (std::size_t i = 0; i < wire.size(); ++i)
        wire[i] = InvertByte(logical[i]);
    return wire;
}

} // namespace kn330
