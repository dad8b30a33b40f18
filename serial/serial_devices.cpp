// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "serial_devices.h"

#include "escaped_text.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>

namespace kn330 {

namespace fs = std::filesystem;

namespace {

// A serial-core port slot reports the UART type it found; 0 means none.
bool hasUart(const fs::path& ttyEntry)
{
    std::ifstream type(ttyEntry / "type");
    int value = -1;
    return !(type >> value) || value != 0;
}

std::string attribute(const fs::path& dir, const char* name)
{
    std::ifstream in(dir / name);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// The USB device a tty hangs on: the first folder above the tty's device
// (its port, then its interface) that has a vendor id.
std::optional<UsbIdentity> usbIdentity(const fs::path& ttyEntry)
{
    std::error_code ec;
    fs::path dir = fs::canonical(ttyEntry / "device", ec);
    if (ec)
        return std::nullopt;
    constexpr int kLevels = 4;
    for (int i = 0; i < kLevels && dir.has_relative_path(); ++i, dir = dir.parent_path()) {
        if (!fs::exists(dir / "idVendor", ec))
            continue;
        return UsbIdentity{attribute(dir, "manufacturer"), attribute(dir, "product"),
                           attribute(dir, "serial"), attribute(dir, "idVendor"),
                           attribute(dir, "idProduct")};
    }
    return std::nullopt;
}

std::string driverOf(const fs::path& dir)
{
    std::error_code ec;
    const fs::path target = fs::read_symlink(dir / "driver", ec);
    return ec ? std::string() : target.filename().string();
}

// The tty's device is a USB serial port (under its interface), the
// interface itself (cdc_acm), or a UART's platform, PNP or PCI device. The
// interface's driver is the module that sets the speed: "ch341", where the
// port's is "ch341-uart"; so the driver furthest up below the USB device
// counts, and the port's own where there is no USB device.
std::string kernelDriver(const fs::path& ttyEntry)
{
    std::error_code ec;
    fs::path dir = fs::canonical(ttyEntry / "device", ec);
    if (ec)
        return {};
    std::string driver = driverOf(dir);
    constexpr int kLevels = 3; // port, interface, USB device
    for (int i = 1; i < kLevels && dir.has_relative_path(); ++i) {
        dir = dir.parent_path();
        if (fs::exists(dir / "idVendor", ec))
            break;
        if (std::string above = driverOf(dir); !above.empty())
            driver = std::move(above);
    }
    return driver;
}

fs::path resolved(const fs::path& p)
{
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p : r;
}

// Device -> its by-id names, keyed by where they finally lead.
std::multimap<fs::path, std::string> byIdNames(const fs::path& byIdDir)
{
    std::multimap<fs::path, std::string> names;
    std::error_code ec;
    for (const auto& link : fs::directory_iterator(byIdDir, ec))
        names.emplace(resolved(link.path()), link.path().string());
    return names;
}

} // namespace

DeviceRoot DeviceRoot::under(const fs::path& root)
{
    return {root / "sys/class/tty", root / "dev", root / "dev/serial/by-id"};
}

DeviceRoot DeviceRoot::fromEnvironment(const QProcessEnvironment& environment)
{
    const QString root = environment.value(QStringLiteral("KN330_DEVICE_ROOT"));
    return root.isEmpty() ? DeviceRoot{} : under(root.toStdString());
}

std::string SerialDeviceInfo::description() const
{
    if (usb) {
        std::string text = usb->manufacturer;
        if (!usb->product.empty())
            text += (text.empty() ? "" : " ") + usb->product;
        if (text.empty())
            text = "USB " + usb->vendorId + ":" + usb->productId;
        if (!usb->serial.empty())
            text += " (" + usb->serial + ")";
        return text;
    }
    if (!byId.empty())
        return fs::path(byId.front()).filename().string();
    return {};
}

bool SerialDeviceInfo::isNamedBy(const std::string& device) const
{
    if (device == path || std::find(byId.begin(), byId.end(), device) != byId.end())
        return true;
    return resolved(device) == resolved(path);
}

std::vector<SerialDeviceInfo> listSerialDevices(const DeviceRoot& root)
{
    const auto names = byIdNames(root.byId);
    std::vector<SerialDeviceInfo> devices;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root.sysClassTty, ec)) {
        std::error_code linkEc;
        if (!fs::exists(entry.path() / "device", linkEc) || !hasUart(entry.path()))
            continue;
        SerialDeviceInfo d;
        d.path = (root.dev / entry.path().filename()).string();
        // On unplugging, the kernel removes the /dev node before the sysfs
        // entry: a listing woken by the node's removal would keep the
        // adapter until the next change.
        if (!fs::exists(d.path, linkEc))
            continue;
        const auto [first, last] = names.equal_range(resolved(d.path));
        for (auto it = first; it != last; ++it)
            d.byId.push_back(it->second);
        std::sort(d.byId.begin(), d.byId.end());
        d.usb = usbIdentity(entry.path());
        d.driver = kernelDriver(entry.path());
        devices.push_back(std::move(d));
    }
    std::sort(devices.begin(), devices.end(),
              [](const SerialDeviceInfo& a, const SerialDeviceInfo& b) { return a.path < b.path; });
    return devices;
}

std::optional<std::string> byIdLabel(const fs::path& device)
{
    if (device.parent_path().filename() != "by-id" || !device.has_filename())
        return std::nullopt;
    // udev names a serial adapter <bus>-<ID_SERIAL>-if<interface>[-port<n>],
    // ID_SERIAL being maker, product and serial number joined by "_" with
    // their own spaces made "_" too.
    static const std::regex kUdevName("^[a-z]+-(.+)-if[0-9A-Fa-f]+(-port[0-9]+)?$");
    const std::string name = device.filename().string();
    std::smatch m;
    std::string label = std::regex_match(name, m, kUdevName) ? m[1].str() : name;
    std::replace(label.begin(), label.end(), '_', ' ');
    return escapeForTerminal(label);
}

std::optional<SerialDeviceInfo> findSerialDevice(const DeviceRoot& root, const std::string& device)
{
    std::vector<SerialDeviceInfo> devices = listSerialDevices(root);
    // A name of the list first, then where the name leads.
    const auto named = [&](const SerialDeviceInfo& d) {
        return d.path == device || std::find(d.byId.begin(), d.byId.end(), device) != d.byId.end();
    };
    auto it = std::find_if(devices.begin(), devices.end(), named);
    if (it == devices.end())
        it = std::find_if(devices.begin(), devices.end(),
                          [&](const SerialDeviceInfo& d) { return d.isNamedBy(device); });
    if (it == devices.end())
        return std::nullopt;
    return std::move(*it);
}

} // namespace kn330
