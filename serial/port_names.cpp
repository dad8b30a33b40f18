// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_names.h"

#include <cstdlib>

namespace kn330 {

std::string comPortName(int port) { return "COM" + std::to_string(port); }

std::string comEnvironmentVariable(int port) { return "KN330_" + comPortName(port); }

std::string defaultComDevice(int port)
{
    // Port 0 gives /dev/kn330-no-such-port/COM0, not /dev/ttyS-1.
    if (port < 1)
        return "/dev/kn330-no-such-port/" + comPortName(port);
    // COM1 gives /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(port - 1);
}

std::string comDevicePath(int port)
{
    // A variable set to an empty string counts as unset, as in resolvePort.
    if (const char* path = std::getenv(comEnvironmentVariable(port).c_str()); path && *path)
        return path;
    return defaultComDevice(port);
}

} // namespace kn330
