// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The kernel drivers whose slowest line speed is known, and what that means
// for a line at a given speed. Decided by driver, not by USB ID: one ID
// (10c4:ea60) covers several CP210x parts, and the driver is what sets the
// speed. A driver not listed is "unknown": only the speed read back after
// the open can tell.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kn330 {

enum class DriverVerdict {
    Ok,      // the driver sets the speed asked for
    TooSlow, // the chip cannot go that slow: refused before anything is sent
    Unknown, // not in the table: the read-back decides
};

// "ok", "too-slow", "unknown": the words of kn330ctl ports.
std::string_view verdictWord(DriverVerdict verdict);

struct DriverSpeed {
    std::string_view driver; // as sysfs names it: "cp210x"
    std::string_view maker;  // "Silicon Labs"; "" for built-in ports
    std::string_view family; // the chip when the product string names none: "CP210x"
    std::int32_t slowest;    // baud
};

// The table's row for `driver`; none for a driver not in it.
std::optional<DriverSpeed> driverSpeed(std::string_view driver);

DriverVerdict verdictFor(std::string_view driver, std::int32_t baudrate);

// The chip for messages: the maker and the part the product string starts
// with ("CP2102 USB to UART Bridge Controller" gives "Silicon Labs CP2102"),
// else the maker and the driver's family; "" for a driver not in the table
// or without a maker.
std::string chipName(std::string_view driver, std::string_view product);

} // namespace kn330
