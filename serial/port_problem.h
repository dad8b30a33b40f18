// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Why a port did not open, in the few kinds a user can act on, and who holds
// a busy device. The window and kn330ctl word these their own way; the
// kinds and the search for the holder exist once, here.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "cia_types.h"

namespace kn330 {

enum class PortProblem {
    Missing,    // no such device: not plugged in (ENOENT, ENODEV, ENXIO)
    Busy,       // another program has it open (EBUSY from TIOCEXCL, or its lock)
    NoAccess,   // the system refuses it to this user (EACCES, EPERM)
    NotSerial,  // there, but no terminal device (ENOTTY, EISDIR)
    WrongSpeed, // opened, but its line cannot run at the speed asked for
    Other,
};

// The kind of the errno an open failed with.
PortProblem portProblemOf(int systemError);
// The kind of a failed open: its speed refusal, else its errno.
PortProblem portProblemOf(const ECiaComPort& error);

struct DeviceHolder {
    pid_t pid = 0;
    std::string program; // its command name (/proc/PID/comm)
};

// A process that has `device` open, as far as /proc lets us see: processes
// of other users are not readable, and then nothing is found. `proc` is the
// /proc folder (tests may give another).
std::optional<DeviceHolder> findDeviceHolder(const std::string& device,
                                             const std::filesystem::path& proc = "/proc");

// The group a user joins to open `device` the system refused: the device's
// own group when its members may read and write it (a USB serial adapter's
// is "dialout" on Debian, but udev rules differ); "dialout" when the device
// cannot be examined (it is gone, or no such path); nothing when its group
// may not use it either, and joining a group would not help.
std::optional<std::string> accessGroup(const std::string& device);

} // namespace kn330
