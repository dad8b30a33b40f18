// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "serial_ports.h"

#include "cli_error.h"
#include "cli_text.h"
#include "com_port_link.h"
#include "escaped_text.h"
#include "json_output.h"
#include "port_names.h"
#include "port_problem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace kn330::cli {

namespace fs = std::filesystem;

namespace {

// Converts a std::string through QString::fromStdString. The string_view overload below passes
// data and size explicitly, because a view need not end in a null byte.
QString q(const std::string& s) { return QString::fromStdString(s); }
QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Uses the error_code overload, so a path that cannot be examined counts as absent instead of
// throwing. comPorts and portTarget both read false as "not there".
bool exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

// The COMn names that resolve to `device`.
std::vector<std::string> comsOf(const SerialDeviceInfo& device,
                                const std::vector<ComPortEntry>& ports)
{
    // Checks every COM entry, so one device can collect several COM names when more than one
    // binding resolves to it, or none at all.
    std::vector<std::string> names;
    for (const ComPortEntry& p : ports)
        if (device.isNamedBy(p.port.device))
            names.push_back(p.port.name);
    return names;
}

// Goes through unsigned char because std::toupper on a negative char is undefined. For example,
// "com2" becomes "COM2", which is how portTarget accepts COM names in any case.
std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The closing hint that both speed-refusal texts of portFailureText append.
std::string advice()
{
    return filled(
        CliText::tr("use an adapter with a Prolific PL2303 or WCH CH340 chip, or a built-in "
                    "serial port"));
}

// The words of the listing that JSON gives as keys (binding sources,
// verdicts), in kn330ctl's language for the text.
std::string sourceWord(BindingSource source)
{
    // There is no default case. An enum value outside the listed ones leaves the switch and is
    // shown as "default", the same as BindingSource::Default.
    switch (source) {
    case BindingSource::Environment: return filled(CliText::tr("environment"));
    case BindingSource::Stored: return filled(CliText::tr("stored"));
    case BindingSource::Default: break;
    }
    return filled(CliText::tr("default"));
}

std::string verdictText(DriverVerdict verdict)
{
    // As in sourceWord, any value the switch does not return for ends up as "unknown".
    switch (verdict) {
    case DriverVerdict::Ok: return filled(CliText::tr("ok"));
    case DriverVerdict::TooSlow: return filled(CliText::tr("too-slow"));
    case DriverVerdict::Unknown: break;
    }
    return filled(CliText::tr("unknown"));
}

// "driver cp210x, Silicon Labs CP2102: too-slow (300 baud at the least)".
// The driver name and the chip come from sysfs and the USB device: escaped.
std::string driverLine(const SerialDeviceInfo& d)
{
    // When sysfs gave no driver name, the line reads "driver unknown" in place of an escaped empty
    // name.
    std::string line =
        filled(CliText::tr("driver %1"),
               {d.driver.empty() ? filled(CliText::tr("unknown")) : escapeForTerminal(d.driver)});
    if (const std::string chip = d.chip(); !chip.empty())
        line += ", " + escapeForTerminal(chip);
    // The verdict is always judged at kTransmitterBaudrate, whatever speed the port may be set to
    // elsewhere.
    const DriverVerdict verdict = d.verdict(kTransmitterBaudrate);
    line += ": " + verdictText(verdict);
    switch (verdict) {
    case DriverVerdict::Ok: break;
    case DriverVerdict::TooSlow:
        // Reached only for a TooSlow verdict. It prints the driver's slowest rate, taken from
        // driverSpeed for the same driver name that produced the verdict.
        line += filled(CliText::tr(" (%1 baud at the least)"),
                       {std::to_string(driverSpeed(d.driver)->slowest)});
        break;
    case DriverVerdict::Unknown:
        line += filled(CliText::tr(" (the speed is checked when the port opens)"));
        break;
    }
    return line;
}

} // namespace

// Always returns kComPortCount entries in order, COM1 first. Each entry is resolved from the
// environment or the stored bindings, and only the existence of its path is checked; nothing is
// opened.
std::vector<ComPortEntry> comPorts(const QProcessEnvironment& environment,
                                   const StoredBindings& stored)
{
    std::vector<ComPortEntry> ports;
    for (int n = 1; n <= kComPortCount; ++n) {
        // exists starts as false and is set from the path on the next line.
        ComPortEntry e{resolvePort(n, environment, stored), false};
        e.exists = exists(e.port.device);
        ports.push_back(std::move(e));
    }
    return ports;
}

std::string renderPortsText(const std::vector<ComPortEntry>& ports,
                            const std::vector<SerialDeviceInfo>& devices)
{
    // Paths, by-id names and the adapter's manufacturer, product and serial
    // number are whatever the machine and the device say: escaped, so that
    // none can move the cursor or forge a line of this listing.
    const auto shown = [](std::string_view s) { return escapeForTerminal(s); };
    // One line per COM port, for example "COM1  /dev/ttyUSB0  (stored, missing)". The device part
    // is escaped, and ", missing" appears only when the path is absent.
    std::string out;
    for (const ComPortEntry& p : ports)
        out += p.port.name + "  " + shown(p.port.device) + "  (" + sourceWord(p.port.source) +
            (p.exists ? "" : filled(CliText::tr(", missing"))) + ")\n";
    // Begins with a newline, so a blank line separates the COM bindings from the device list.
    out += filled(CliText::tr("\nSerial devices:\n"));
    if (devices.empty())
        out += filled(CliText::tr("  none found\n"));
    for (const SerialDeviceInfo& d : devices) {
        // The device path, then its description if it has one, then "<- COMn" for each COM name
        // bound to it.
        out += "  " + shown(d.path);
        if (const std::string description = d.description(); !description.empty())
            out += "  " + shown(description);
        for (const std::string& com : comsOf(d, ports))
            out += "  <- " + com;
        out += "\n";
        // The driver line and each by-id alias sit under their device, indented six spaces.
        out += "      " + driverLine(d) + "\n";
        for (const std::string& a : d.byId)
            out += "      " + shown(a) + "\n";
    }
    return out;
}

// Carries the same data as renderPortsText, but the strings go in raw because JSON encodes them.
// Sources and verdicts use fixed key words (bindingSourceName, verdictWord) instead of the
// translated words of the text listing.
std::string renderPortsJson(const std::vector<ComPortEntry>& ports,
                            const std::vector<SerialDeviceInfo>& devices)
{
    QJsonArray portArray;
    for (const ComPortEntry& p : ports)
        portArray.append(QJsonObject{{"name", q(p.port.name)},
                                     {"device", q(p.port.device)},
                                     {"source", q(bindingSourceName(p.port.source))},
                                     {"exists", p.exists}});
    QJsonArray deviceArray;
    for (const SerialDeviceInfo& d : devices) {
        QJsonArray aliases;
        for (const std::string& a : d.byId)
            aliases.append(q(a));
        QJsonArray coms;
        for (const std::string& c : comsOf(d, ports))
            coms.append(q(c));
        // null when the device carries no USB information; otherwise an object with all five USB
        // fields.
        QJsonValue usb = QJsonValue::Null;
        if (d.usb)
            usb = QJsonObject{{"manufacturer", q(d.usb->manufacturer)},
                              {"product", q(d.usb->product)},
                              {"serial", q(d.usb->serial)},
                              {"vendor_id", q(d.usb->vendorId)},
                              {"product_id", q(d.usb->productId)}};
        deviceArray.append(QJsonObject{{"path", q(d.path)},
                                       {"by_id", aliases},
                                       {"description", q(d.description())},
                                       {"usb", usb},
                                       {"driver", q(d.driver)},
                                       {"chip", q(d.chip())},
                                       {"verdict", q(verdictWord(d.verdict(kTransmitterBaudrate)))},
                                       {"com", coms}});
    }
    // Wrapped by renderJsonAnswer under the command name "ports", with the two arrays as its body.
    return renderJsonAnswer("ports", {{"ports", portArray}, {"devices", deviceArray}});
}

PortTarget portTarget(const std::string& argument, const QProcessEnvironment& environment,
                      const StoredBindings& stored, const DeviceRoot& root)
{
    // The uppercased copy is used only to match COM names. A path or by-id name is used exactly as
    // the argument gave it.
    const std::string name = upper(argument);
    // For example, "com3" returns {3, "COM3", device}, where the device is resolved the same way
    // comPorts resolves it.
    for (int n = 1; n <= kComPortCount; ++n)
        if (name == comPortName(n))
            return {n, comPortName(n), resolvePort(n, environment, stored).device};
    // "COM" followed by digits only, but not COM1 to COM4 (for example "COM5" or "com12"), is
    // refused as bad input instead of being looked up as a file. Plain "COM" has nothing after the
    // prefix, so it falls through to the file lookup.
    if (name.rfind("COM", 0) == 0 && name.size() > 3 &&
        std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw badInput(filled(CliText::tr("--port %1: expected COM1, COM2, COM3 or COM4, a device "
                                          "path or a by-id name"),
                              {argument}));
    // Anything containing a slash is taken as a path unchanged, with port number 1. Its existence
    // is not checked here.
    if (argument.find('/') != std::string::npos)
        return {1, argument, argument};
    // The by-id folder is searched before the dev folder, so a name present in both resolves to
    // its by-id entry.
    for (const fs::path& dir : {root.byId, root.dev})
        if (const std::string path = (dir / argument).string(); exists(path))
            return {1, argument, path};
    // PortUnavailable rather than BadInput: the argument was well formed, but no device answers to
    // it.
    throw CliError(ExitCode::PortUnavailable,
                   filled(CliText::tr("--port %1: no such device in %2 or %3 (not connected?)"),
                          {argument, root.byId.string(), root.dev.string()}));
}

namespace {

// Builds "cannot open COM1 (/dev/ttyUSB0): ". When the target was given as a path, the name and
// the device are the same, so it is shown only once.
std::string cannotOpen(const PortTarget& target)
{
    std::string name = target.name;
    if (target.device != target.name)
        name += " (" + target.device + ")";
    return filled(CliText::tr("cannot open %1: "), {name});
}

} // namespace

std::string portFailureText(const PortTarget& target, const SpeedRefusal& refusal)
{
    const std::string asked = std::to_string(refusal.asked);
    const std::string actual = std::to_string(refusal.actual);
    // For DriverTooSlow, refusal.actual is printed as the driver's lowest rate. For the other kind
    // it is the rate the driver actually set instead of the one asked for.
    if (refusal.kind == SpeedRefusal::Kind::DriverTooSlow)
        return cannotOpen(target) +
            filled(CliText::tr("%1 (driver %2) cannot run at %3 baud (%4 at the least); %5"),
                   {refusal.chip, refusal.driver, asked, actual, advice()});
    return cannotOpen(target) +
        filled(CliText::tr("the driver set %1 baud instead of %2; %3"), {actual, asked, advice()});
}

std::string portFailureText(const PortTarget& target, int systemError)
{
    std::string text = cannotOpen(target);
    // portProblemOf sorts the errno into kinds. Busy and NoAccess then look further for a named
    // holder or an access group.
    switch (portProblemOf(systemError)) {
    case PortProblem::Missing: return text + filled(CliText::tr("no such device (not connected?)"));
    case PortProblem::Busy:
        // When the process holding the device can be found, it is named with its PID; otherwise
        // the wording stays generic.
        if (const auto holder = findDeviceHolder(target.device))
            return text +
                filled(CliText::tr("busy, held by %1 (PID %2)"),
                       {holder->program, std::to_string(holder->pid)});
        return text + filled(CliText::tr("busy, held by another program"));
    case PortProblem::NoAccess:
        // The usermod hint is given only when accessGroup finds a group for the device. Otherwise
        // the text says that only the owner may open it.
        if (const auto group = accessGroup(target.device))
            return text +
                filled(CliText::tr("permission denied (add yourself to the group %1: sudo usermod "
                                   "-aG %1 $USER, then log in again)"),
                       {*group});
        return text +
            filled(CliText::tr("permission denied (only the device's owner may open it: its "
                               "permissions are the system administrator's to change)"));
    case PortProblem::NotSerial: return text + filled(CliText::tr("not a serial device"));
    case PortProblem::WrongSpeed: // has a refusal, not an errno
    case PortProblem::Other: break;
    }
    // Covers WrongSpeed, Other and any unlisted value. It uses the system's text for the errno, or
    // "failed" when systemError is 0.
    return text + (systemError ? systemErrorText(systemError) : filled(CliText::tr("failed")));
}

} // namespace kn330::cli
