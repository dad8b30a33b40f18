// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Whether the adapter behind a device can run the line at a speed, from its
// driver alone and without opening it: the component asks before every
// open, and kn330ctl before it asks for the access code.

#include <cstdint>
#include <optional>
#include <string>

#include "serial_devices.h"
#include "speed_refusal.h"

namespace kn330 {

// The refusal for `device` when the kernel lists it under a driver known
// not to go as slow as `baudrate`; none otherwise (unknown drivers and
// devices the kernel does not list are left to the read-back).
std::optional<SpeedRefusal> adapterRefusal(const DeviceRoot& root, const std::string& device,
                                           std::int32_t baudrate);

} // namespace kn330
