// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "adapter_check.h"

namespace kn330 {

// Returns none when the kernel does not list the device, or when its driver's verdict for this
// speed is anything but TooSlow.
std::optional<SpeedRefusal> adapterRefusal(const DeviceRoot& root, const std::string& device,
                                           std::int32_t baudrate)
{
    const auto adapter = findSerialDevice(root, device);
    if (!adapter || adapter->verdict(baudrate) != DriverVerdict::TooSlow)
        return std::nullopt;
    // The refusal carries the speed asked for, the driver's slowest supported speed, the driver's
    // name and the adapter's chip.
    return SpeedRefusal{SpeedRefusal::Kind::DriverTooSlow, baudrate,
                        driverSpeed(adapter->driver)->slowest, adapter->driver, adapter->chip()};
}

} // namespace kn330
