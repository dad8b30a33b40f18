// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The bytes and lengths of the exchange with the transmitter, as both ends
// of the line know them: the tool's run, the simulator and the in-test
// transmitters all take them from here.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kn330 {

// Opens every exchange; the one byte that crosses the line unreversed.
inline constexpr std::uint8_t kCommandByte = 224;
// The transmitter's answer to an access code it accepts (logical form).
inline constexpr std::uint8_t kCodeAccepted = 6;
// What a transmitter answers to an access code it refuses (logical form).
// The tool looks only for kCodeAccepted: any other answer is a wrong code.
inline constexpr std::uint8_t kCodeRefused = 0x15;
// Series, the first character of the version answer, of transmitters this
// tool does not program.
inline constexpr std::string_view kRefusedSeries = "AQNH";

constexpr bool IsRefusedSeries(char first)
{
    return kRefusedSeries.find(first) != std::string_view::npos;
}
// Characters of the access code, sent after the version answer.
inline constexpr std::size_t kAccessCodeLength = 4;
// Bytes of one block, echoed back byte for byte.
inline constexpr int kBlockSize = 10;

} // namespace kn330
