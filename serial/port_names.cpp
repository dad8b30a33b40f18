// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_names.h"

#include <cstdlib>

namespace kn330 {

std::string comPortName(int port) { return "COM" + std::to_string(port); }

std::string comDevicePath(int port)
{
    const std::string variable = "KN330_" + comPortName(port);
    if (const char* path = std::getenv(variable.c_str()); path && *path)
        return path;
    if (port < 1)
        return "/dev/kn330-no-such-port/" + comPortName(port);
    return "/dev/ttyS" + std::to_string(port - 1);
}

} // namespace kn330
