// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The serial devices this machine has, as the window's port panel and
// "kn330ctl ports" list them. Nothing here opens a device: on some machines
// /dev/ttyS0 is the console, and opening it would disturb it. What is known
// comes from sysfs and the /dev/serial/by-id names udev makes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QProcessEnvironment>

#include "driver_speeds.h"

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
    // The kernel driver as sysfs names it: a USB adapter's interface driver
    // ("cp210x", "ftdi_sio", "ch341", "cdc_acm"), else the driver of the
    // tty's device ("serial8250"); "" when sysfs names none.
    std::string driver{};

    // Whether the driver can run the line at `baudrate` (driver_speeds.h).
    DriverVerdict verdict(std::int32_t baudrate) const { return verdictFor(driver, baudrate); }
    // "Silicon Labs CP2102" for a driver the table knows; else "".
    std::string chip() const { return chipName(driver, usb ? usb->product : std::string()); }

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
// it and is left out) and whose /dev node is there, with their by-id names
// and USB attributes. Sorted by path.
std::vector<SerialDeviceInfo> listSerialDevices(const DeviceRoot& root);

// How an installer recognises an adapter known only by the by-id name a
// binding keeps, while it is unplugged: udev's name without its bus and
// interface, "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0" reading
// "FTDI FT232R USB UART A50285BI". None for a path outside a by-id folder.
// The name is outside text: what comes back is escaped (escaped_text.h).
std::optional<std::string> byIdLabel(const std::filesystem::path& device);

// The device of the list that `device` names (a path, a by-id name, or a
// link to either); none for a device the kernel does not list (a
// pseudo-terminal, a path that is not there).
std::optional<SerialDeviceInfo> findSerialDevice(const DeviceRoot& root, const std::string& device);

} // namespace kn330
