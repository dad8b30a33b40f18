// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// "ports" and "--port": where each COMn's device comes from, the devices a
// COMn uses, what a --port argument names, and why a port did not open.
// Runs on a made-up /sys and /dev, never on the machine's own devices.

#include "serial_ports.h"

#include "cli_error.h"
#include "device_tree.h"
#include "pseudo_terminal.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace kn330::cli {
namespace {

namespace fs = std::filesystem;
using kn330::testing::DeviceTree;
using kn330::testing::FakeAdapter;
using kn330::testing::PseudoTerminal;

const FakeAdapter kFtdi{"ttyUSB0", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "FTDI",
                        "FT232R USB UART", "A50285BI"};

class SerialPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        tree_.plug(kFtdi, pty_.device());
        tree_.addBuiltIn("ttyS0", true);
    }

    QTemporaryDir dir_;
    DeviceTree tree_{dir_.path().toStdString()};
    PseudoTerminal pty_;
    DeviceRoot root_ = DeviceRoot::under(dir_.path().toStdString());
};

TEST_F(SerialPorts, ListsEachComWithWhereItsDeviceComesFrom)
{
    QProcessEnvironment env;
    env.insert("KN330_COM1", "/dev/pts/77");
    const StoredBindings stored = {{1, "/ignored"}, {2, tree_.byIdPath(kFtdi)}, {4, "/gone"}};
    const auto ports = comPorts(env, stored);
    const auto devices = listSerialDevices(root_);

    const std::string text = renderPortsText(ports, devices);
    for (const std::string& line : std::vector<std::string>{
             "COM1  /dev/pts/77  (environment, missing)\n",
             "COM2  " + tree_.byIdPath(kFtdi) + "  (stored)\n", "COM3  /dev/ttyS2  (default",
             "COM4  /gone  (stored, missing)\n",
             "  " + tree_.devicePath(kFtdi) + "  FTDI FT232R USB UART (A50285BI)  <- COM2\n",
             "      " + tree_.byIdPath(kFtdi) + "\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;

    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(renderPortsJson(ports, devices)))
            .object();
    EXPECT_EQ(json["command"], QJsonValue("ports"));
    const QJsonArray jsonPorts = json["ports"].toArray();
    ASSERT_EQ(jsonPorts.size(), 4);
    const char* sources[] = {"environment", "stored", "default", "stored"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(jsonPorts[i].toObject()["source"], QJsonValue(sources[i])) << i;
    EXPECT_EQ(jsonPorts[1].toObject()["exists"], QJsonValue(true));
    const QJsonArray jsonDevices = json["devices"].toArray();
    ASSERT_EQ(jsonDevices.size(), 2);
    const QJsonObject ftdi = jsonDevices[1].toObject();
    EXPECT_EQ(ftdi["path"], QJsonValue(QString::fromStdString(tree_.devicePath(kFtdi))));
    EXPECT_EQ(ftdi["com"], QJsonValue(QJsonArray{"COM2"}));
    EXPECT_EQ(ftdi["usb"].toObject()["serial"], QJsonValue("A50285BI"));
    EXPECT_EQ(ftdi["description"], QJsonValue("FTDI FT232R USB UART (A50285BI)"));
    EXPECT_TRUE(jsonDevices[0].toObject()["usb"].isNull()); // ttyS0
}

// A USB adapter names itself: its manufacturer, product and serial number
// are whatever its firmware says, and its by-id name is made from them. None
// of it may reach the terminal as control characters (a title or clipboard
// write, a cleared line) or forge a line of the listing.
TEST_F(SerialPorts, TextTheDeviceChoseIsEscaped)
{
    const FakeAdapter evil{
        "ttyUSB1", "usb-Evil\x1b]0;pwned\x07\nCOM1  ttyUSB9  (stored)-if00-port0",
        "ACME\x1b]52;c;cHduZWQ=\x07", "UART\r\x1b[2K\xc2\x9b\x9b", std::string("S\0N", 3), "0403",
        "6001",
        // A driver is named by its folder in sysfs; a made-up tree may name it anything.
        "evil\x1b[2J\nCOM3  ttyUSB9", "evil"};
    PseudoTerminal pty;
    tree_.plug(evil, pty.device());
    QProcessEnvironment env;
    env.insert("KN330_COM1", "/dev/\x1b[31mred\nCOM2  /dev/ttyUSB9  (stored)");
    const std::string text = renderPortsText(comPorts(env, {}), listSerialDevices(root_));

    for (const char c : text)
        EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f))
            << "byte " << int(static_cast<unsigned char>(c)) << " in\n"
            << text;
    EXPECT_FALSE(text.find("\xc2\x9b") != std::string::npos) << text; // C1: CSI
    // Four ports, the heading, three devices, their drivers and two by-id names.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14) << text;
    for (const char* escaped :
         {"COM1  /dev/\\x1b[31mred\\x0aCOM2  /dev/ttyUSB9  (stored)  (environment, missing)\n",
          "ACME\\x1b]52;c;cHduZWQ=\\x07 UART\\x0d\\x1b[2K\\xc2\\x9b\\x9b (S\\x00N)",
          "usb-Evil\\x1b]0;pwned\\x07\\x0aCOM1  ttyUSB9  (stored)-if00-port0\n",
          "driver evil\\x1b[2J\\x0aCOM3  ttyUSB9: unknown"})
        EXPECT_NE(text.find(escaped), std::string::npos) << escaped << "\nin\n" << text;
}

TEST_F(SerialPorts, PortArgumentNamesAComADeviceOrAByIdName)
{
    QProcessEnvironment env;
    env.insert("KN330_COM3", "/dev/pts/77");
    const StoredBindings stored = {{2, tree_.byIdPath(kFtdi)}};
    const struct {
        std::string argument;
        int number;
        std::string name, device;
    } cases[] = {
        {"COM1", 1, "COM1", "/dev/ttyS0"},
        {"com2", 2, "COM2", tree_.byIdPath(kFtdi)},          // the window's binding
        {"Com3", 3, "COM3", "/dev/pts/77"},                  // the environment first
        {"/dev/ttyUSB7", 1, "/dev/ttyUSB7", "/dev/ttyUSB7"}, // a path, as given
        {kFtdi.byId, 1, kFtdi.byId, tree_.byIdPath(kFtdi)},
        {"ttyUSB0", 1, "ttyUSB0", tree_.devicePath(kFtdi)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const PortTarget t = portTarget(c.argument, env, stored, root_);
        EXPECT_EQ(t.number, c.number);
        EXPECT_EQ(t.name, c.name);
        EXPECT_EQ(t.device, c.device);
    }

    const struct {
        std::string argument;
        ExitCode code;
        std::string message;
    } refused[] = {
        {"COM5", ExitCode::BadInput, "expected COM1, COM2, COM3 or COM4"},
        {"COM0", ExitCode::BadInput, "expected COM1"},
        {"usb-Prolific-unplugged", ExitCode::PortUnavailable, "no such device"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.argument);
        try {
            portTarget(r.argument, env, stored, root_);
            ADD_FAILURE() << "accepted";
        } catch (const CliError& e) {
            EXPECT_EQ(e.code(), r.code);
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(SerialPorts, FailureTextSaysWhyAndWhoHoldsABusyDevice)
{
    const PortTarget com{1, "COM1", pty_.device()};
    const int held = ::open(pty_.device().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    const std::string busy = portFailureText(com, EBUSY);
    ::close(held);
    EXPECT_EQ(busy.rfind("cannot open COM1 (" + pty_.device() + "): busy, held by ", 0), 0u)
        << busy;
    EXPECT_NE(busy.find("(PID " + std::to_string(::getpid()) + ")"), std::string::npos) << busy;
    EXPECT_EQ(portFailureText(com, EWOULDBLOCK).substr(busy.find(": ")),
              ": busy, held by another program");

    const PortTarget path{1, "/dev/ttyUSB3", "/dev/ttyUSB3"};
    EXPECT_EQ(portFailureText(path, ENOENT),
              "cannot open /dev/ttyUSB3: no such device (not connected?)");
    // No such device to ask: Debian's group for serial devices.
    EXPECT_NE(portFailureText(path, EACCES).find("sudo usermod -aG dialout $USER"),
              std::string::npos);
    EXPECT_EQ(portFailureText(path, ENOTTY), "cannot open /dev/ttyUSB3: not a serial device");
}

// The group to join is the device's own, read off the device (a file stands
// for it here); a device its group may not read and write is its owner's
// only, and no group is offered.
TEST_F(SerialPorts, AccessHintNamesTheDevicesGroup)
{
    const std::string path = dir_.filePath("device").toStdString();
    std::ofstream(path).put('\n');
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const group* owner = ::getgrgid(st.st_gid);
    const std::string name = owner ? owner->gr_name : std::to_string(st.st_gid);
    const PortTarget target{1, "COM1", path};
    const struct {
        mode_t mode;
        std::string says;
    } cases[] = {
        {0660,
         "permission denied (add yourself to the group " + name + ": sudo usermod -aG " + name +
             " $USER, then log in again)"},
        {0666, "add yourself to the group " + name},
        {0620, "permission denied (only the device's owner may open it"},
        {0600, "only the device's owner may open it"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const std::string text = portFailureText(target, EACCES);
        EXPECT_NE(text.find(c.says), std::string::npos) << std::oct << c.mode << ": " << text;
    }
}

} // namespace
} // namespace kn330::cli
