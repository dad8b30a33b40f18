// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "serial_ports.h"

#include "json_output.h"
#include "port_names.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <fstream>
#include <map>

namespace kn330::cli {

namespace fs = std::filesystem;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A serial-core port slot reports the UART type it found; 0 means none.
bool hasUart(const fs::path& ttyEntry)
{
    std::ifstream type(ttyEntry / "type");
    int value = -1;
    return !(type >> value) || value != 0;
}

// by-id name -> the device it points at, both made absolute.
std::multimap<fs::path, std::string> byIdAliases(const fs::path& byIdDir)
{
    std::multimap<fs::path, std::string> aliases;
    std::error_code ec;
    for (const auto& link : fs::directory_iterator(byIdDir, ec)) {
        const fs::path target = fs::weakly_canonical(link.path(), ec);
        if (!ec)
            aliases.emplace(target, link.path().string());
    }
    return aliases;
}

} // namespace

std::vector<ComPortEntry> comPorts()
{
    std::vector<ComPortEntry> ports;
    for (int n = 1; n <= kComPortCount; ++n) {
        ComPortEntry e{n, comPortName(n), comDevicePath(n), false};
        std::error_code ec;
        e.exists = fs::exists(e.device, ec);
        ports.push_back(std::move(e));
    }
    return ports;
}

std::vector<SerialDevice> serialDevices(const fs::path& sysClassTty, const fs::path& devDir,
                                        const fs::path& byIdDir)
{
    const auto aliases = byIdAliases(byIdDir);
    std::vector<SerialDevice> devices;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(sysClassTty, ec)) {
        std::error_code linkEc;
        if (!fs::exists(entry.path() / "device", linkEc) || !hasUart(entry.path()))
            continue;
        SerialDevice d;
        const fs::path dev = devDir / entry.path().filename();
        d.path = dev.string();
        const auto [first, last] = aliases.equal_range(fs::weakly_canonical(dev, linkEc));
        for (auto it = first; it != last; ++it)
            d.aliases.push_back(it->second);
        std::sort(d.aliases.begin(), d.aliases.end());
        devices.push_back(std::move(d));
    }
    std::sort(devices.begin(), devices.end(),
              [](const SerialDevice& a, const SerialDevice& b) { return a.path < b.path; });
    return devices;
}

std::string renderPortsText(const std::vector<ComPortEntry>& ports,
                            const std::vector<SerialDevice>& devices)
{
    std::string out;
    for (const ComPortEntry& p : ports)
        out += p.name + "  " + p.device + (p.exists ? "" : "  (missing)") + "\n";
    out += "\nSerial devices:\n";
    if (devices.empty())
        out += "  none found\n";
    for (const SerialDevice& d : devices) {
        out += "  " + d.path;
        for (const std::string& a : d.aliases)
            out += "  " + a;
        out += "\n";
    }
    return out;
}

std::string renderPortsJson(const std::vector<ComPortEntry>& ports,
                            const std::vector<SerialDevice>& devices)
{
    QJsonArray portArray;
    for (const ComPortEntry& p : ports)
        portArray.append(
            QJsonObject{{"name", q(p.name)}, {"device", q(p.device)}, {"exists", p.exists}});
    QJsonArray deviceArray;
    for (const SerialDevice& d : devices) {
        QJsonArray aliases;
        for (const std::string& a : d.aliases)
            aliases.append(q(a));
        deviceArray.append(QJsonObject{{"path", q(d.path)}, {"by_id", aliases}});
    }
    return renderJsonAnswer("ports", {{"ports", portArray}, {"devices", deviceArray}});
}

} // namespace kn330::cli
