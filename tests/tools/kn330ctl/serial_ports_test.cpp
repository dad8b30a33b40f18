// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// "ports": which ttys count as serial devices, and their by-id names. Runs on
// a made-up /sys/class/tty and /dev, never on the machine's own devices.

#include "serial_ports.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace kn330::cli {
namespace {

namespace fs = std::filesystem;

TEST(SerialPorts, ListsHardwareTtysWithTheirByIdNames)
{
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();
    const fs::path sys = root / "sys", dev = root / "dev", byId = root / "dev/serial/by-id";
    fs::create_directories(byId);
    auto tty = [&](const std::string& name, bool device, const char* type) {
        fs::create_directories(sys / name);
        if (device)
            fs::create_directories(sys / name / "device");
        if (type)
            std::ofstream(sys / name / "type") << type << "\n";
        std::ofstream(dev / name).put('\0');
    };
    tty("ttyUSB0", true, nullptr);
    tty("ttyS0", true, "4");     // a UART
    tty("ttyS1", true, "0");     // a legacy slot with no UART behind it
    tty("tty1", false, nullptr); // a virtual console
    fs::create_symlink("../../ttyUSB0", byId / "usb-FTDI_FT232R-if00-port0");

    const std::vector<SerialDevice> devices = serialDevices(sys, dev, byId);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].path, (dev / "ttyS0").string());
    EXPECT_TRUE(devices[0].aliases.empty());
    EXPECT_EQ(devices[1].path, (dev / "ttyUSB0").string());
    EXPECT_EQ(devices[1].aliases,
              std::vector<std::string>{(byId / "usb-FTDI_FT232R-if00-port0").string()});

    const std::string text = renderPortsText({{1, "COM1", "/dev/ttyUSB0", true}}, devices);
    EXPECT_NE(text.find("COM1  /dev/ttyUSB0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("usb-FTDI_FT232R-if00-port0"), std::string::npos) << text;
}

TEST(SerialPorts, AMachineWithoutSerialDevicesListsNone)
{
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();
    EXPECT_TRUE(serialDevices(root / "no-sys", root / "dev", root / "no-by-id").empty());
}

} // namespace
} // namespace kn330::cli
