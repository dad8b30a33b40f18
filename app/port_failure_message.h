// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The text AppException shows for a serial port error: the component's own
// message, word for word, and under it, when the system refused access to
// the device, how to get that access. On Linux a USB serial adapter belongs
// to the group "dialout", which a fresh user is not in; without a hint the
// installer only reads that the port cannot be opened.

#include <QString>

#include <string>

namespace kn330 {

class ECiaComPort;

// `devicePath`: the device behind the port (comDevicePath of its number).
QString portFailureMessage(const ECiaComPort& error, const std::string& devicePath);

} // namespace kn330
