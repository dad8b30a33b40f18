// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What "kn330ctl ports" lists: the device behind each of COM1 to COM4, and
// the serial devices the system has. Nothing here opens a device: on some
// machines /dev/ttyS0 is the console, and opening it would disturb it.

#include <filesystem>
#include <string>
#include <vector>

namespace kn330::cli {

inline constexpr int kComPortCount = 4; // COM1 to COM4, as the window offers

struct ComPortEntry {
    int number = 0;      // 1 to 4
    std::string name;    // "COM1"
    std::string device;  // the path opened for it
    bool exists = false; // the path is there (it may still be busy or locked)
};

std::vector<ComPortEntry> comPorts();

struct SerialDevice {
    std::string path;                 // "/dev/ttyUSB0"
    std::vector<std::string> aliases; // its /dev/serial/by-id names
};

// The ttys backed by hardware, as the kernel lists them in `sysClassTty`
// (an entry with a "device" link; a legacy serial slot whose "type" is 0 has
// no UART behind it and is left out), with the names in `byIdDir` that
// point at them. Sorted by path.
std::vector<SerialDevice> serialDevices(const std::filesystem::path& sysClassTty = "/sys/class/tty",
                                        const std::filesystem::path& devDir = "/dev",
                                        const std::filesystem::path& byIdDir = "/dev/serial/by-id");

std::string renderPortsText(const std::vector<ComPortEntry>& ports,
                            const std::vector<SerialDevice>& devices);
std::string renderPortsJson(const std::vector<ComPortEntry>& ports,
                            const std::vector<SerialDevice>& devices);

} // namespace kn330::cli
