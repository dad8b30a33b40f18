// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The text AppException shows for a serial port error: the component's own
// message, word for word, and under it why the port did not open when the
// system said so: the device is not connected, another program holds it
// (named, with its PID, when /proc tells), it is no serial port, or the
// system refused access. On Linux a USB serial adapter belongs to a group
// ("dialout" on Debian), which a fresh user is not in; the hint names the
// device's own group, without which the installer would only read that the
// port cannot be opened.

#include <QString>

#include <string>

namespace kn330 {

class ECiaComPort;
struct SpeedRefusal;

// Why a line cannot run at the speed asked for, and what to use instead.
QString speedRefusalText(const SpeedRefusal& refusal);

// Why the port did not open, in one or more lines; empty when the system
// gave no reason the installer can act on. `portName`: "COM1"; `devicePath`:
// the device behind it (the component's DevicePath).
QString portFailureReason(const ECiaComPort& error, const std::string& portName,
                          const std::string& devicePath);

// The component's message with the reason under it.
QString portFailureMessage(const ECiaComPort& error, const std::string& portName,
                           const std::string& devicePath);

} // namespace kn330
