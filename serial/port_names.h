// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Which device stands behind "COMn". The component, the window (which shows
// each COM's device) and the command-line tool all ask here, so the mapping
// exists exactly once.

#include <string>

namespace kn330 {

// "COM" followed by the port number, nothing in front: 1 gives "COM1",
// 0 gives "COM0". Messages show this name, never the device path.
std::string comPortName(int port);

// "KN330_COMn": the variable that points COMn at a device, ahead of any
// binding chosen in the window.
std::string comEnvironmentVariable(int port);

// The device of COMn when nothing else names one: /dev/ttyS<n-1>. A number
// below 1 has no ttyS counterpart and maps to a path that cannot exist, so
// it fails to open like any missing port.
std::string defaultComDevice(int port);

// The device opened for COMn when the component is given no device of its
// own: the path in KN330_COMn when it is set, else defaultComDevice. The
// window and kn330ctl put the stored binding in between (port_bindings.h).
std::string comDevicePath(int port);

} // namespace kn330
