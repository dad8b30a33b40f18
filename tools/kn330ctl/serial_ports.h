// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// "kn330ctl ports" and "--port": the device behind each of COM1 to COM4 and
// where that binding comes from, the serial devices the system has, and
// what a --port argument names. Nothing here opens a device: on some
// machines /dev/ttyS0 is the console, and opening it would disturb it.

#include "port_bindings.h"
#include "serial_devices.h"
#include "speed_refusal.h"

#include <string>
#include <vector>

namespace kn330::cli {

inline constexpr int kComPortCount = 4; // COM1 to COM4, as the window offers

struct ComPortEntry {
    ResolvedPort port;
    bool exists = false; // the path is there (it may still be busy or locked)
};

std::vector<ComPortEntry> comPorts(const QProcessEnvironment& environment,
                                   const StoredBindings& stored);

// Each device with its kernel driver, chip and verdict at `baudrate`.
std::string renderPortsText(const std::vector<ComPortEntry>& ports,
                            const std::vector<SerialDeviceInfo>& devices);
std::string renderPortsJson(const std::vector<ComPortEntry>& ports,
                            const std::vector<SerialDeviceInfo>& devices);

// The port a --port argument names.
struct PortTarget {
    int number = 1;     // the component's port number: COMn's n, else 1
    std::string name;   // "COM1", or the argument as given
    std::string device; // the path to open
};

// "COM1" to "COM4" (any case), resolved as the window resolves them; a path
// (anything with a "/"); or a name in the by-id folder, else in the dev
// folder ("ttyUSB0"). Throws CliError: BadInput for COM5 and the like,
// PortUnavailable for a name no device answers to.
PortTarget portTarget(const std::string& argument, const QProcessEnvironment& environment,
                      const StoredBindings& stored, const DeviceRoot& root);

// Why the device of `target` did not open (the errno of the failed open), as
// one line: "COM1 (/dev/ttyUSB0): busy, held by kn330 (PID 4242)".
std::string portFailureText(const PortTarget& target, int systemError);
// The same for a line that cannot run at the speed asked for: "cannot open
// COM1 (/dev/ttyUSB0): Silicon Labs CP2102 (driver cp210x) cannot run at
// 150 baud (300 at the least); use ...".
std::string portFailureText(const PortTarget& target, const SpeedRefusal& refusal);

} // namespace kn330::cli
