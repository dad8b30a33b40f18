// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "driver_speeds.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "speed_refusal.h"

namespace kn330 {

namespace {

// The slowest speed each driver sets, from the Linux drivers' sources
// (drivers/usb/serial/ and drivers/tty/serial/8250/):
// - cp210x clamps the speed asked for to the part's range, whose floor is
//   300 baud, and writes the clamped speed back into the settings.
// - ftdi_sio: 3 MHz over a divisor of 14 integer and 3 fractional bits, at
//   most 16383.875, gives 183 baud; slower requests are clamped there by
//   newer kernels and overflow the divisor on older ones.
// - ch341: 48 MHz / (4096 × 256) rounded up: 46 baud.
// - pl2303: the direct speed table starts at 75 baud.
// - 8250/16550 UARTs: 1.8432 MHz / 16 over a 16-bit divisor: 2 baud. Built-in
//   ports show the platform driver "serial8250", or "serial" when found
//   through PNP or PCI.
constexpr std::array<DriverSpeed, 6> kDrivers{{
    {"cp210x", "Silicon Labs", "CP210x", 300},
    {"ftdi_sio", "FTDI", "FT232", 183},
    {"ch341", "WCH", "CH340/CH341", 46},
    {"ch341-uart", "WCH", "CH340/CH341", 46},
    {"pl2303", "Prolific", "PL2303", 75},
    {"serial8250", "", "8250/16550", 2},
}};
constexpr DriverSpeed kPnpOrPciUart{"serial", "", "8250/16550", 2};

// A part number: letters, then digits, then letters or digits ("CP2102",
// "FT232R", "CH340", "PL2303").
bool isPartNumber(std::string_view word)
{
    const auto digit =
        std::find_if(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
    if (digit == word.begin() || digit == word.end() || word.size() > 12)
        return false;
    return std::all_of(word.begin(), digit, [](unsigned char c) { return std::isupper(c); }) &&
        std::all_of(digit, word.end(), [](unsigned char c) { return std::isalnum(c); });
}

} // namespace

std::string_view verdictWord(DriverVerdict verdict)
{
    switch (verdict) {
    case DriverVerdict::Ok: return "ok";
    case DriverVerdict::TooSlow: return "too-slow";
    case DriverVerdict::Unknown: break;
    }
    return "unknown";
}

std::optional<DriverSpeed> driverSpeed(std::string_view driver)
{
    if (driver == kPnpOrPciUart.driver)
        return kPnpOrPciUart;
    const auto it = std::find_if(kDrivers.begin(), kDrivers.end(),
                                 [&](const DriverSpeed& d) { return d.driver == driver; });
    if (it == kDrivers.end())
        return std::nullopt;
    return *it;
}

DriverVerdict verdictFor(std::string_view driver, std::int32_t baudrate)
{
    const auto speed = driverSpeed(driver);
    if (!speed)
        return DriverVerdict::Unknown;
    // A floor just above the speed is still within the line's tolerance.
    return speed->slowest <= baudrate || speedWithinTolerance(baudrate, speed->slowest)
        ? DriverVerdict::Ok
        : DriverVerdict::TooSlow;
}

std::string chipName(std::string_view driver, std::string_view product)
{
    const auto speed = driverSpeed(driver);
    if (!speed || speed->maker.empty())
        return {};
    const std::string_view first = product.substr(0, product.find(' '));
    const std::string_view part = isPartNumber(first) ? first : speed->family;
    return std::string(speed->maker) + " " + std::string(part);
}

} // namespace kn330
