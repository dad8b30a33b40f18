// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Helpers shared by the simulator's unit tests.

#include "conversions.h"
#include "transmitter.h"

#include <string_view>

namespace kn330::sim::test {

// Characters as they cross the line (each bit-reversed).
inline Bytes onLine(std::string_view logical)
{
    Bytes out;
    for (char c : logical)
        out.push_back(InvertByte(static_cast<unsigned char>(c)));
    return out;
}

// Everything a reaction puts on the line, pauses ignored.
inline Bytes sent(const Reaction& r)
{
    Bytes out;
    for (const Transmission& t : r.send)
        out.insert(out.end(), t.bytes.begin(), t.bytes.end());
    return out;
}

// LARS octal with every field at its default, in line form.
inline const Bytes kDefaultOktBlock{0x01, 0xFF, 0x1C, 0xCA, 0xA0, 0x0C, 0x50, 0x10, 0x03, 0x04};

} // namespace kn330::sim::test
