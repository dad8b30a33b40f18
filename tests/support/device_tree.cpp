// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "device_tree.h"

#include <fstream>

namespace kn330::testing {

namespace fs = std::filesystem;

namespace {

void writeAttribute(const fs::path& file, const std::string& value)
{
    std::ofstream(file) << value << "\n";
}

} // namespace

DeviceTree::DeviceTree(fs::path root) : root_(std::move(root))
{
    fs::create_directories(root_ / "sys/class/tty");
    fs::create_directories(dev());
}

fs::path DeviceTree::usbDevice(const FakeAdapter& adapter) const
{
    return root_ / "sys/devices/usb1" / ("1-" + adapter.tty);
}

void DeviceTree::plug(const FakeAdapter& adapter, const std::string& device)
{
    // The USB device, its interface, and the tty under the interface, linked
    // from the class folder as the kernel does.
    const fs::path usb = usbDevice(adapter);
    const fs::path port = usb / "1-1:1.0" / adapter.tty;
    fs::create_directories(port);
    writeAttribute(usb / "idVendor", "0403");
    writeAttribute(usb / "idProduct", "6001");
    writeAttribute(usb / "manufacturer", adapter.manufacturer);
    writeAttribute(usb / "product", adapter.product);
    writeAttribute(usb / "serial", adapter.serial);
    const fs::path entry = root_ / "sys/class/tty" / adapter.tty;
    fs::create_directories(entry);
    fs::create_directory_symlink(port, entry / "device");

    fs::create_symlink(device, dev() / adapter.tty);
    if (!adapter.byId.empty()) {
        fs::create_directories(byIdDir());
        fs::create_symlink("../../" + adapter.tty, byIdDir() / adapter.byId);
    }
}

void DeviceTree::unplug(const FakeAdapter& adapter)
{
    fs::remove(dev() / adapter.tty);
    if (!adapter.byId.empty()) {
        fs::remove(byIdDir() / adapter.byId);
        if (fs::is_empty(byIdDir())) {
            fs::remove(byIdDir());
            fs::remove(root_ / "dev/serial");
        }
    }
    fs::remove_all(root_ / "sys/class/tty" / adapter.tty);
    fs::remove_all(usbDevice(adapter));
}

void DeviceTree::addBuiltIn(const std::string& tty, bool uart)
{
    const fs::path entry = root_ / "sys/class/tty" / tty;
    fs::create_directories(entry / "device");
    writeAttribute(entry / "type", uart ? "4" : "0");
    std::ofstream(dev() / tty).put('\0'); // never opened: a plain file will do
}

} // namespace kn330::testing
