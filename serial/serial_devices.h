// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The serial devices this machine has, as the window's port panel and
// "kn330ctl ports" list them. Nothing here opens a device: on some machines
// /dev/ttyS0 is the console, and opening it would disturb it. What is known
// comes from sysfs and the /dev/serial/by-id names udev makes.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QProcessEnvironment>

namespace kn330 {

// Where the kernel's and udev's views of the devices are found. Tests put a
// made-up tree here (sysfs, /dev and by-id under one folder) with
// pseudo-terminals standing in for the adapters.
struct DeviceRoot {
    std::filesystem::path sysClassTty = "/sys/class/tty";
    std::filesystem::path dev = "/dev";
    std::filesystem::path byId = "/dev/serial/by-id";

    // The same layout under `root`: root/sys/class/tty, root/dev,
    // root/dev/serial/by-id.
    static DeviceRoot under(const std::filesystem::path& root);
    // Under $KN330_DEVICE_ROOT when it is set, else the machine's own.
    static DeviceRoot fromEnvironment(const QProcessEnvironment& environment);
};

// What the USB device behind an adapter says of itself (sysfs attributes of
// the USB device; any may be empty).
struct UsbIdentity {
    std::string manufacturer, product, serial, vendorId, productId;
};

struct SerialDeviceInfo {
    std::string path;               // "/dev/ttyUSB0"
    std::vector<std::string> byId;  // its /dev/serial/by-id names, whole paths, sorted
    std::optional<UsbIdentity> usb; // for USB adapters

    // The name a binding keeps: the first by-id name, which stays the same
    // whichever USB socket the adapter is plugged into; else the path.
    const std::string& stableName() const { return byId.empty() ? path : byId.front(); }
    // How an installer recognises it: "FTDI FT232R USB UART (A50285BI)" from
    // the USB attributes, else the by-id file name, else "".
    std::string description() const;
    // Whether `device` (a path, a by-id name, or a link to either) is this one.
    bool isNamedBy(const std::string& device) const;
};

// The ttys backed by hardware, as the kernel lists them (an entry with a
// "device" link; a legacy serial slot whose "type" is 0 has no UART behind
// it and is left out), with their by-id names and USB attributes. Sorted by
// path.
std::vector<SerialDeviceInfo> listSerialDevices(const DeviceRoot& root);

} // namespace kn330
