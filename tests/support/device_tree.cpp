// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "device_tree.h"

#include <fstream>

namespace kn330::testing {

namespace fs = std::filesystem;

namespace {

// One value per file with a trailing newline, the way sysfs attribute files read.
void writeAttribute(const fs::path& file, const std::string& value)
{
    std::ofstream(file) << value << "\n";
}

// A driver as sysfs shows it: a folder under the bus, linked from the device.
void bindDriver(const fs::path& root, const fs::path& device, const std::string& bus,
                const std::string& driver)
{
    // An empty driver name adds no links, so the device looks unbound.
    if (driver.empty())
        return;
    // The driver folder sits under sys/bus/<bus>/drivers and the device's "driver" entry links to
    // it; create_directory_symlink throws if that entry already exists.
    const fs::path dir = root / "sys/bus" / bus / "drivers" / driver;
    fs::create_directories(dir);
    fs::create_directory_symlink(dir, device / "driver");
}

} // namespace

// Fields in FakeAdapter order: tty, byId, manufacturer, product, serial, vendorId, productId,
// driver, portDriver.
FakeAdapter cp2102(const std::string& tty)
{
    return {tty,
            "usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0",
            "Silicon Labs",
            "CP2102 USB to UART Bridge Controller",
            "0001",
            "10c4",
            "ea60",
            "cp210x",
            "cp210x"};
}

FakeAdapter ft232r(const std::string& tty)
{
    return {tty,        "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
            "FTDI",     "FT232R USB UART",
            "A50285BI", "0403",
            "6001",     "ftdi_sio",
            "ftdi_sio"};
}

// Manufacturer and serial are empty, so plug writes attribute files that hold only a newline.
FakeAdapter ch340(const std::string& tty)
{
    return {tty,         "usb-1a86_USB_Serial-if00-port0",
            "",          "USB Serial",
            "",          "1a86",
            "7523",      "ch341",
            "ch341-uart"};
}

FakeAdapter pl2303(const std::string& tty)
{
    return {tty,
            "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0",
            "Prolific Technology Inc.",
            "USB-Serial Controller",
            "",
            "067b",
            "2303",
            "pl2303",
            "pl2303"};
}

// No port driver, so plug puts this tty straight under its USB interface.
FakeAdapter cdcAcm(const std::string& tty)
{
    return {tty,       "usb-Example_USB_Serial_0042-if00",
            "Example", "USB Serial",
            "0042",    "2e8a",
            "000a",    "cdc_acm",
            ""};
}

// sys/class/tty and dev are made at once, so plug and addBuiltIn can link into them from the
// start.
DeviceTree::DeviceTree(fs::path root) : root_(std::move(root))
{
    fs::create_directories(root_ / "sys/class/tty");
    fs::create_directories(dev());
}

// The USB device folder is named from the tty, so "ttyUSB0" gives sys/devices/usb1/1-ttyUSB0, and
// adapters on different ttys never share one.
fs::path DeviceTree::usbDevice(const FakeAdapter& adapter) const
{
    return root_ / "sys/devices/usb1" / ("1-" + adapter.tty);
}

void DeviceTree::plug(const FakeAdapter& adapter, const std::string& device)
{
    // The USB device, its interface, and the tty under the interface, linked
    // from the class folder as the kernel does.
    const fs::path usb = usbDevice(adapter);
    const fs::path interface = usb / "1-1:1.0";
    // ch340 (driver "ch341", portDriver "ch341-uart") gets interface/ttyUSB0 with ch341-uart bound
    // there; cdcAcm (driver "cdc_acm", no port driver) uses the interface itself as the tty's
    // device; an adapter with no drivers gets the port folder and no links.
    const bool underPort = adapter.driver.empty() || !adapter.portDriver.empty();
    const fs::path port = underPort ? interface / adapter.tty : interface;
    fs::create_directories(port);
    bindDriver(root_, interface, "usb", adapter.driver);
    if (underPort)
        bindDriver(root_, port, "usb-serial", adapter.portDriver);
    writeAttribute(usb / "idVendor", adapter.vendorId);
    writeAttribute(usb / "idProduct", adapter.productId);
    writeAttribute(usb / "manufacturer", adapter.manufacturer);
    writeAttribute(usb / "product", adapter.product);
    writeAttribute(usb / "serial", adapter.serial);
    const fs::path entry = root_ / "sys/class/tty" / adapter.tty;
    fs::create_directories(entry);
    fs::create_directory_symlink(port, entry / "device");

    // The /dev node is a symlink to the given pseudo-terminal, so opening the node opens that
    // terminal.
    fs::create_symlink(device, dev() / adapter.tty);
    if (!adapter.byId.empty()) {
        fs::create_directories(byIdDir());
        // The by-id link is relative ("../../ttyUSB0") and resolves from dev/serial/by-id back to
        // dev.
        fs::create_symlink("../../" + adapter.tty, byIdDir() / adapter.byId);
    }
}

void DeviceTree::unplug(const FakeAdapter& adapter)
{
    fs::remove(dev() / adapter.tty);
    if (!adapter.byId.empty()) {
        fs::remove(byIdDir() / adapter.byId);
        // When the last by-id name goes, both by-id and dev/serial are removed, so the tree looks
        // as it did before any adapter was plugged.
        if (fs::is_empty(byIdDir())) {
            fs::remove(byIdDir());
            fs::remove(root_ / "dev/serial");
        }
    }
    // The class entry and the USB device folder go with everything under them.
    fs::remove_all(root_ / "sys/class/tty" / adapter.tty);
    fs::remove_all(usbDevice(adapter));
}

void DeviceTree::addBuiltIn(const std::string& tty, bool uart, const std::string& driver)
{
    const fs::path entry = root_ / "sys/class/tty" / tty;
    // A built-in port's device folder is named "<tty>-uart" under sys/devices/platform.
    const fs::path device = root_ / "sys/devices/platform" / (tty + "-uart");
    fs::create_directories(device);
    fs::create_directories(entry);
    fs::create_directory_symlink(device, entry / "device");
    bindDriver(root_, device, "platform", driver);
    // The type attribute reads 4 for a UART and 0 for an empty slot.
    writeAttribute(entry / "type", uart ? "4" : "0");
    std::ofstream(dev() / tty).put('\0'); // never opened: a plain file will do
}

void DeviceTree::addBuiltInOn(const std::string& tty, const std::string& driver,
                              const std::string& device)
{
    addBuiltIn(tty, true, driver);
    // The plain file addBuiltIn wrote must go first, because create_symlink fails on an existing
    // path.
    fs::remove(dev() / tty);
    fs::create_symlink(device, dev() / tty);
}

} // namespace kn330::testing
