// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A made-up machine for the device lists and hot-plug: sysfs, /dev and
// /dev/serial/by-id under one folder (point KN330_DEVICE_ROOT or a
// DeviceRoot at it), where "plugging" an adapter makes the entries the
// kernel and udev would make, its /dev node a link to a pseudo-terminal.

#include <filesystem>
#include <string>

namespace kn330::testing {

struct FakeAdapter {
    std::string tty;    // "ttyUSB0"
    std::string byId{}; // "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", or "" for none
    std::string manufacturer{}, product{}, serial{};
    std::string vendorId = "0403", productId = "6001";
    // The USB interface's driver ("cp210x"); "" leaves the driver links out.
    std::string driver{};
    // The USB serial port's driver ("ch341-uart"), between the interface and
    // the tty; "" for a tty right under its interface, as cdc_acm makes it.
    std::string portDriver{};
};

// Adapters as the kernel shows them (driver links, USB IDs, product
// strings), on `tty`.
FakeAdapter cp2102(const std::string& tty);
FakeAdapter ft232r(const std::string& tty);
FakeAdapter ch340(const std::string& tty);
FakeAdapter pl2303(const std::string& tty);
FakeAdapter cdcAcm(const std::string& tty);

class DeviceTree {
public:
    explicit DeviceTree(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dev() const { return root_ / "dev"; }
    std::filesystem::path byIdDir() const { return root_ / "dev/serial/by-id"; }

    // The adapter appears with `device` (a pseudo-terminal) behind its node.
    void plug(const FakeAdapter& adapter, const std::string& device);
    // It goes: node, by-id name and sysfs entry (by-id goes with its last name).
    void unplug(const FakeAdapter& adapter);
    // A built-in serial port: /dev/ttySn with a UART (type 4) or an empty slot
    // (type 0), its device bound to `driver` ("serial8250"; "" for none).
    void addBuiltIn(const std::string& tty, bool uart, const std::string& driver = {});
    // A built-in port whose /dev node is `device` (a pseudo-terminal), so
    // that it can be opened.
    void addBuiltInOn(const std::string& tty, const std::string& driver, const std::string& device);

    std::string devicePath(const FakeAdapter& adapter) const
    {
        return (dev() / adapter.tty).string();
    }
    std::string byIdPath(const FakeAdapter& adapter) const
    {
        return (byIdDir() / adapter.byId).string();
    }

private:
    std::filesystem::path usbDevice(const FakeAdapter& adapter) const;

    std::filesystem::path root_;
};

} // namespace kn330::testing
