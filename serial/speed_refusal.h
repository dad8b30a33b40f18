// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Why a port that the system opened was still refused: the line cannot run
// at the speed asked for. A run at another speed gets no answer from the
// transmitter, and the installer would blame the transmitter or the code;
// so the port is not opened at all and the reason says which speed it had.

#include <cstdint>
#include <cstdlib>
#include <string>

namespace kn330 {

struct SpeedRefusal {
    enum class Kind {
        DriverTooSlow, // the adapter's driver is known not to go that slow
        ReadBack,      // the driver holds another speed after setting it
    };
    Kind kind = Kind::ReadBack;
    std::int32_t asked = 0;  // the speed asked for: 150
    std::int32_t actual = 0; // the speed read back, or the driver's slowest
    std::string driver;      // "cp210x"; "" when unknown
    std::string chip;        // "Silicon Labs CP2102"; "" when unknown
};

// Whether a line at `actual` carries bytes framed for `asked`. A receiver
// samples each bit in its middle, so over the ten bits of an 8N1 frame the
// two ends may drift apart by about half a bit: some 5 % between them. 2 %
// leaves the rest to the transmitter's own clock.
inline bool speedWithinTolerance(std::int32_t asked, std::int32_t actual)
{
    constexpr std::int64_t kPercent = 2;
    return std::llabs(std::int64_t(actual) - asked) * 100 <= kPercent * std::int64_t(asked);
}

} // namespace kn330
