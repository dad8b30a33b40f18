// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The device behind each COMn and the devices of the machine: the list
// (made-up sysfs and /dev, pseudo-terminals as adapters), the bindings and
// their precedence, hot-plug, a busy device and its holder, and the line
// settings given back on close. No real serial device is opened.

#include "adapter_check.h"
#include "comport_fixture.h"
#include "device_tree.h"
#include "device_watcher.h"
#include "driver_speeds.h"
#include "port_bindings.h"
#include "port_names.h"
#include "port_problem.h"
#include "pseudo_terminal.h"
#include "serial_device.h"
#include "serial_devices.h"
#include "uCiaComport.h"

#include <iterator>

#include <QSettings>
#include <QTemporaryDir>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

using namespace kn330;
using kn330::testing::DeviceTree;
using kn330::testing::FakeAdapter;
using kn330::testing::PseudoTerminal;

namespace {

// Covers how the serial layer finds and describes devices, maps a COM number to a device, and when
// it refuses to open. DeviceTree writes a sysfs and /dev layout under a temporary directory, with
// pseudo-terminals behind the nodes. listSerialDevices, findSerialDevice, DeviceWatcher and the
// port all read that tree through DeviceRoot::under, so each test builds its tree before querying.
// Port resolution, by-id labels and stored bindings are checked on plain strings, an in-memory
// environment and an INI file. Adapter cases are picked by integer index, so two data-driven tests
// share one table.
const FakeAdapter kFtdi{"ttyUSB0", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "FTDI",
                        "FT232R USB UART", "A50285BI"};
// The second adapter has only a tty name: no by-id name, maker, product or serial.
const FakeAdapter kAcm{"ttyACM0", "", "", "", ""};

// Gives the temporary directory as the filesystem root DeviceTree builds under.
std::filesystem::path rootOf(const QTemporaryDir& dir) { return dir.path().toStdString(); }

} // namespace

// Each slot builds its own tree or pseudo-terminal, so no state passes between slots.
class SerialPortsTest : public QObject {
    Q_OBJECT

private slots:
    void listsHardwareTtysAsInstallersKnowThem();
    void unpluggedAdapterReadsByItsByIdName_data();
    void unpluggedAdapterReadsByItsByIdName();
    void resolvesEnvironmentThenStoredThenDefault_data();
    void resolvesEnvironmentThenStoredThenDefault();
    void bindingsLiveInThePortsGroup();
    void watcherSeesAdaptersComeAndGo();
    void secondOpenIsBusyAndNamesTheHolder();
    void closeGivesTheLineSettingsBack();
    void driverDecidesWhetherTheLineCanRun_data();
    void driverDecidesWhetherTheLineCanRun();
    void tooSlowAdapterIsRefusedBeforeItOpens_data();
    void tooSlowAdapterIsRefusedBeforeItOpens();
};

void SerialPortsTest::listsHardwareTtysAsInstallersKnowThem()
{
    QTemporaryDir dir;
    DeviceTree tree(rootOf(dir));
    PseudoTerminal a, b;
    tree.plug(kFtdi, a.device());
    tree.plug(kAcm, b.device());
    tree.addBuiltIn("ttyS0", true);  // a UART
    tree.addBuiltIn("ttyS1", false); // an empty legacy slot: left out
    std::filesystem::create_directories(tree.root() / "sys/class/tty/tty1"); // a console: left out
    // Being unplugged: the kernel has taken the node away, not yet the
    // sysfs entry. Left out.
    PseudoTerminal c;
    tree.plug(kn330::testing::ch340("ttyUSB1"), c.device());
    std::filesystem::remove(tree.dev() / "ttyUSB1");

    // Six entries were created and three are listed: ttyS1, tty1 and ttyUSB1 are left out.
    const std::vector<SerialDeviceInfo> devices = listSerialDevices(DeviceRoot::under(tree.root()));
    QCOMPARE(devices.size(), std::size_t(3));
    QCOMPARE(devices[0].path, (tree.dev() / "ttyACM0").string());
    QCOMPARE(devices[1].path, (tree.dev() / "ttyS0").string());
    QCOMPARE(devices[2].path, tree.devicePath(kFtdi));

    // The adapter's entry carries its by-id link, which becomes its stable name; its description
    // joins maker, product and serial, with the serial in parentheses.
    const SerialDeviceInfo& ftdi = devices[2];
    QCOMPARE(ftdi.byId, std::vector<std::string>{tree.byIdPath(kFtdi)});
    QCOMPARE(ftdi.stableName(), tree.byIdPath(kFtdi)); // survives another USB socket
    QCOMPARE(ftdi.description(), std::string("FTDI FT232R USB UART (A50285BI)"));
    QVERIFY(ftdi.isNamedBy(tree.byIdPath(kFtdi)));
    // isNamedBy accepts both the by-id path and the node the link leads to, but not another
    // device's node.
    QVERIFY(ftdi.isNamedBy(a.device())); // the same device under its own name
    QVERIFY(!ftdi.isNamedBy(b.device()));

    // Without a by-id name the node is the stable name; a USB device that
    // names nobody is told by its ids.
    QCOMPARE(devices[0].stableName(), devices[0].path);
    // kAcm gives no maker or product strings, so its description falls back to USB ids. The
    // built-in ttyS0 has no USB data and an empty description.
    QCOMPARE(devices[0].description(), std::string("USB 0403:6001"));
    QVERIFY(devices[1].description().empty());
    QVERIFY(!devices[1].usb);

    // A root with no tree under it lists nothing rather than failing.
    QVERIFY(listSerialDevices(DeviceRoot::under(tree.root() / "nothing")).empty());
}

void SerialPortsTest::unpluggedAdapterReadsByItsByIdName_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("label"); // "-" for none
    // Each row holds a device path and the label byIdLabel must make of it, or "-" for none.
    // Trace: the first path loses "usb-" and its interface and port suffix, and its underscores
    // become spaces. A name outside that pattern is kept whole. A node or a by-path link gives no
    // label. Bytes the label cannot show as they are come back escaped, as the expected \\x
    // sequences show.
    const struct {
        const char* row;
        const char* device;
        const char* label;
    } rows[] = {
        {"usb-serial port", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
         "FTDI FT232R USB UART A50285BI"},
        {"cdc_acm, no port", "/tmp/x/dev/serial/by-id/usb-Example_USB_Serial_0042-if00",
         "Example USB Serial 0042"},
        {"not as udev names", "/dev/serial/by-id/my adapter", "my adapter"},
        // The name is whatever the USB device said of itself.
        {"escape sequence", "/dev/serial/by-id/usb-Z\xc5\x82\x1b]0;x\x07_1-if00",
         "Z\xc5\x82\\x1b]0;x\\x07 1"},
        {"a node", "/dev/ttyUSB0", "-"},
        {"by-path", "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0", "-"},
    };
    // Rows are decoded as UTF-8 so non-ASCII bytes reach QString intact.
    for (const auto& r : rows)
        QTest::newRow(r.row) << QString::fromUtf8(r.device) << QString::fromUtf8(r.label);
}

void SerialPortsTest::unpluggedAdapterReadsByItsByIdName()
{
    QFETCH(QString, device);
    QFETCH(QString, label);
    // Several of these paths do not exist, so the label comes from the path text alone.
    const auto got = byIdLabel(device.toStdString());
    if (label == "-")
        QVERIFY(!got);
    else
        QCOMPARE(QString::fromStdString(got.value_or("(none)")), label);
}

void SerialPortsTest::resolvesEnvironmentThenStoredThenDefault_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("environment"); // KN330_COMn, "" = unset
    QTest::addColumn<QString>("stored");      // "" = no binding
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("source");
    // Sources are kept as ints so the QTest columns need no enum registration.
    const int env = int(BindingSource::Environment), stored = int(BindingSource::Stored),
              def = int(BindingSource::Default);
    // Trace: the environment wins over a stored binding. With neither, COMn defaults to
    // /dev/ttyS(n-1), so COM3 gives /dev/ttyS2 and COM4 gives /dev/ttyS3.
    QTest::newRow("environment wins") << 1 << "/dev/pts/9"
                                      << "/dev/serial/by-id/usb-x"
                                      << "/dev/pts/9" << env;
    QTest::newRow("stored") << 2 << ""
                            << "/dev/serial/by-id/usb-x"
                            << "/dev/serial/by-id/usb-x" << stored;
    QTest::newRow("default") << 3 << ""
                             << ""
                             << "/dev/ttyS2" << def;
    QTest::newRow("COM4 default") << 4 << ""
                                  << ""
                                  << "/dev/ttyS3" << def;
}

void SerialPortsTest::resolvesEnvironmentThenStoredThenDefault()
{
    QFETCH(int, port);
    QFETCH(QString, environment);
    QFETCH(QString, stored);
    QFETCH(QString, device);
    QFETCH(int, source);
    QProcessEnvironment env; // not the process's: the harness sets KN330_COMn there
    if (!environment.isEmpty())
        env.insert(QString::fromStdString(comEnvironmentVariable(port)), environment);
    StoredBindings bindings;
    if (!stored.isEmpty())
        bindings[port] = stored.toStdString();
    bindings[port == 1 ? 2 : 1] = "/dev/another-port"; // other ports' bindings do not count
    // The result also carries the COM name, checked against comPortName.
    const ResolvedPort r = resolvePort(port, env, bindings);
    QCOMPARE(r.number, port);
    QCOMPARE(r.name, comPortName(port));
    QCOMPARE(QString::fromStdString(r.device), device);
    QCOMPARE(int(r.source), source);
}

void SerialPortsTest::bindingsLiveInThePortsGroup()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("kn330.ini");
    {
        QSettings prefs(file, QSettings::IniFormat);
        prefs.setValue("files/last", "keep"); // another subsystem's key
        // A COM9 key written directly is not among the bindings read back.
        prefs.setValue("ports/COM9", "/dev/ignored");
        writeBinding(prefs, 1, "/dev/serial/by-id/usb-FTDI");
        writeBinding(prefs, 2, "/dev/ttyUSB1");
        writeBinding(prefs, 2, "/dev/ttyS1"); // COM2's default: no binding
    }
    QSettings prefs(file, QSettings::IniFormat);
    // Only COM1 remains: COM2's last write was its default device, which drops its key, and COM9
    // is not read.
    QCOMPARE(readBindings(prefs), (StoredBindings{{1, "/dev/serial/by-id/usb-FTDI"}}));
    QCOMPARE(prefs.value("ports/COM1").toString(), QString("/dev/serial/by-id/usb-FTDI"));
    QVERIFY(!prefs.contains("ports/COM2"));
    QCOMPARE(prefs.value("files/last").toString(), QString("keep"));
    // Writing an empty device removes the binding as well.
    writeBinding(prefs, 1, "");
    QVERIFY(readBindings(prefs).empty());
}

void SerialPortsTest::watcherSeesAdaptersComeAndGo()
{
    QTemporaryDir dir;
    DeviceTree tree(rootOf(dir));
    PseudoTerminal pty;
    int changes = 0;
    // changes counts watcher callbacks and is reset before each step, so each wait sees only that
    // step's change.
    DeviceWatcher watcher(DeviceRoot::under(tree.root()), [&] { ++changes; });
    const DeviceRoot root = DeviceRoot::under(tree.root());
    auto listed = [&] { return listSerialDevices(root).size(); };

    tree.plug(kFtdi, pty.device()); // by-id appears with the node
    // qWaitFor runs the event loop for up to kWaitMs, so the watcher's callbacks can fire; the
    // listing is checked only after a change was seen.
    QVERIFY(QTest::qWaitFor([&] { return changes > 0; }, kWaitMs));
    QCOMPARE(listed(), std::size_t(1));

    changes = 0;
    tree.unplug(kFtdi); // by-id goes with its last name
    QVERIFY(QTest::qWaitFor([&] { return changes > 0; }, kWaitMs));
    QCOMPARE(listed(), std::size_t(0));

    // Watched again from the moment it comes back: a by-id name added late
    // (as udev adds it after the node) is seen as well.
    changes = 0;
    tree.plug(kAcm, pty.device());
    // The by-id directory is made after the node, and the watcher must pick up the new directory;
    // the link added below tests that.
    std::filesystem::create_directories(tree.byIdDir());
    QVERIFY(QTest::qWaitFor([&] { return changes > 0; }, kWaitMs));
    changes = 0;
    // The link is relative to the by-id directory and leads two levels up to the ttyACM0 node.
    std::filesystem::create_symlink("../../ttyACM0", tree.byIdDir() / "usb-late");
    QVERIFY(QTest::qWaitFor([&] { return changes > 0; }, kWaitMs));
    QCOMPARE(listSerialDevices(root).at(0).byId.size(), std::size_t(1));
}

void SerialPortsTest::secondOpenIsBusyAndNamesTheHolder()
{
    PseudoTerminal pty;
    TCiaComPort first;
    // setDevice names the device directly instead of going through a COM binding.
    first.setDevice(pty.device());
    first.setActive(true);

    TCiaComPort second;
    // Port 3 only names the port: the message says COM3 though both ports use the same
    // pseudo-terminal.
    second.setPort(3);
    second.setDevice(pty.device());
    try {
        second.setActive(true);
        QFAIL("the second open succeeded");
    } catch (const ECiaComPort& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8("Nie można otworzyć portu 'COM3'"));
        // portProblemOf maps the system error kept in the exception to Busy.
        QCOMPARE(portProblemOf(e.systemError()), PortProblem::Busy);
    }
    // findDeviceHolder reports the process holding the device, here this test process; its program
    // name is compared with /proc/self/comm.
    const auto holder = findDeviceHolder(pty.device());
    QVERIFY(holder);
    QCOMPARE(holder->pid, ::getpid());
    std::ifstream comm("/proc/self/comm");
    std::string self;
    std::getline(comm, self);
    QCOMPARE(holder->program, self);

    first.setActive(false);
    // After the first port closes no holder is found, and the second port can open.
    QVERIFY(!findDeviceHolder(pty.device()));
    second.setActive(true); // free again
    QVERIFY(second.Active());
}

void SerialPortsTest::closeGivesTheLineSettingsBack()
{
    PseudoTerminal pty;
    // The line as some other program left it: 9600 baud, cooked, echoing.
    const int fd = ::open(pty.device().c_str(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    termios before{};
    QCOMPARE(::tcgetattr(fd, &before), 0);
    ::cfsetispeed(&before, B9600);
    ::cfsetospeed(&before, B9600);
    before.c_lflag |= ICANON | ECHO;
    before.c_iflag |= ICRNL;
    QCOMPARE(::tcsetattr(fd, TCSANOW, &before), 0);
    // Read back after setting, so the comparison uses what the driver kept, not what was asked.
    QCOMPARE(::tcgetattr(fd, &before), 0);

    TCiaComPort port;
    configureLikeCiaComPort1(port, 1);
    port.setDevice(pty.device());
    // Opening switches the line to raw at 150 baud; closing must restore the saved speeds and all
    // four flag words.
    port.setActive(true);
    const auto applied = port.AppliedLineSettings();
    QVERIFY(applied);
    QCOMPARE(::cfgetospeed(&*applied), speed_t(B150)); // raw, 150 baud while open
    QVERIFY(!(applied->c_lflag & ICANON));
    port.setActive(false);

    termios after{};
    QCOMPARE(::tcgetattr(fd, &after), 0);
    ::close(fd);
    QCOMPARE(::cfgetispeed(&after), ::cfgetispeed(&before));
    QCOMPARE(::cfgetospeed(&after), ::cfgetospeed(&before));
    QCOMPARE(after.c_iflag, before.c_iflag);
    QCOMPARE(after.c_oflag, before.c_oflag);
    QCOMPARE(after.c_cflag, before.c_cflag);
    QCOMPARE(after.c_lflag, before.c_lflag);
}

namespace {

// The adapters an installer may bring, as sysfs shows them. `builtIn`: a
// UART on the mainboard, "serial8250" (platform) or "serial" (PNP, PCI).
struct AdapterCase {
    FakeAdapter adapter;
    std::string builtInDriver; // for a built-in port: its driver; adapter.tty names it
    // The driver name and chip label findSerialDevice must report; the chip label may be empty.
    std::string driver, chip;
    // The verdict expected at 150 baud.
    DriverVerdict verdict;
};

// Row names must stay in the same order as adapterCase's array, because the row's index selects
// the case.
void addAdapterCases()
{
    QTest::addColumn<int>("index");
    const char* names[] = {"CP2102",       "FT232R",           "CH340",
                           "PL2303",       "cdc_acm",          "built-in platform UART",
                           "built-in PNP", "unknown USB chip", "no driver link"};
    for (int i = 0; i < int(std::size(names)); ++i)
        QTest::newRow(names[i]) << i;
}

AdapterCase adapterCase(int index)
{
    using namespace kn330::testing;
    // An unknown chip: the ACM description with its driver names replaced, so the chip is not
    // recognised and the verdict is Unknown.
    FakeAdapter unknownChip = cdcAcm("ttyUSB9");
    unknownChip.driver = unknownChip.portDriver = "mos7840";
    unknownChip.product = "MCS7840 serial";
    const AdapterCase cases[] = {
        {cp2102("ttyUSB0"), "", "cp210x", "Silicon Labs CP2102", DriverVerdict::TooSlow},
        {ft232r("ttyUSB1"), "", "ftdi_sio", "FTDI FT232R", DriverVerdict::TooSlow},
        {ch340("ttyUSB2"), "", "ch341", "WCH CH340/CH341", DriverVerdict::Ok},
        {pl2303("ttyUSB3"), "", "pl2303", "Prolific PL2303", DriverVerdict::Ok},
        {cdcAcm("ttyACM0"), "", "cdc_acm", "", DriverVerdict::Unknown},
        {FakeAdapter{"ttyS4"}, "serial8250", "serial8250", "", DriverVerdict::Ok},
        {FakeAdapter{"ttyS5"}, "serial", "serial", "", DriverVerdict::Ok},
        {unknownChip, "", "mos7840", "", DriverVerdict::Unknown},
        {FakeAdapter{"ttyUSB7"}, "", "", "", DriverVerdict::Unknown},
    };
    // index comes from addAdapterCases and stays within the nine cases.
    return cases[index];
}

void plugCase(DeviceTree& tree, const AdapterCase& c, const std::string& device)
{
    // Built-in ports are added by driver name on their tty; USB adapters are plugged with their
    // full description.
    if (c.builtInDriver.empty())
        tree.plug(c.adapter, device);
    else
        tree.addBuiltInOn(c.adapter.tty, c.builtInDriver, device);
}

} // namespace

void SerialPortsTest::driverDecidesWhetherTheLineCanRun_data() { addAdapterCases(); }

void SerialPortsTest::driverDecidesWhetherTheLineCanRun()
{
    QFETCH(int, index);
    const AdapterCase c = adapterCase(index);
    QTemporaryDir dir;
    DeviceTree tree(rootOf(dir));
    PseudoTerminal pty;
    plugCase(tree, c, pty.device());
    // findSerialDevice looks up the pseudo-terminal's path in the tree under the temporary root.
    const auto found = findSerialDevice(DeviceRoot::under(tree.root()), pty.device());
    QVERIFY(found.has_value());
    QCOMPARE(found->driver, c.driver);
    QCOMPARE(found->chip(), c.chip);
    // At 150 baud only the two TooSlow cases are refused; at 9600 every known driver is Ok and
    // unknown ones stay Unknown.
    QCOMPARE(found->verdict(150), c.verdict);
    // The same chips at a speed they can all run.
    QCOMPARE(found->verdict(9600),
             c.verdict == DriverVerdict::Unknown ? DriverVerdict::Unknown : DriverVerdict::Ok);
}

void SerialPortsTest::tooSlowAdapterIsRefusedBeforeItOpens_data() { addAdapterCases(); }

void SerialPortsTest::tooSlowAdapterIsRefusedBeforeItOpens()
{
    QFETCH(int, index);
    const AdapterCase c = adapterCase(index);
    QTemporaryDir dir;
    DeviceTree tree(rootOf(dir));
    PseudoTerminal pty(PseudoTerminal::Mode::HeldRaw);
    plugCase(tree, c, pty.device());
    // Only TooSlow drivers are refused; Unknown and Ok ones open.
    const bool refused = c.verdict == DriverVerdict::TooSlow;

    TCiaComPort port;
    configureLikeCiaComPort1(port, 1);
    // The device path points into the tree's /dev, and setDeviceRoot makes the port look up its
    // driver in the same tree.
    port.setDevice((tree.dev() / c.adapter.tty).string());
    port.setDeviceRoot(DeviceRoot::under(tree.root()));
    // Even a driver that reports the speed asked for, as an older kernel's
    // may, does not open a port whose chip cannot run it.
    bool lineRead = false;
    // The reader records whether the device was opened far enough to be read back; it reports the
    // asked speed and lines, so no check after opening refuses.
    port.setLineReader([&](int) {
        lineRead = true;
        return serial_device::LineReadBack{150, true, false};
    });
    try {
        port.setActive(true);
        QVERIFY2(!refused, "a too slow adapter opened");
        QVERIFY(port.Active());
        QVERIFY(lineRead);
    } catch (const ECiaComPort& e) {
        QVERIFY2(refused, e.what());
        QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8("Nie można otworzyć portu 'COM1'"));
        const auto& why = e.speedRefusal();
        QVERIFY(why.has_value());
        QCOMPARE(why->kind, SpeedRefusal::Kind::DriverTooSlow);
        QCOMPARE(why->driver, c.driver);
        QCOMPARE(why->chip, c.chip);
        QCOMPARE(why->asked, 150);
        // The refusal reports 300 as the actual speed for cp210x and 183 for the other TooSlow
        // driver, the same values the read-back table refuses.
        QCOMPARE(why->actual, c.driver == "cp210x" ? 300 : 183);
        QCOMPARE(portProblemOf(e), PortProblem::WrongSpeed);
        QVERIFY(!port.Active());
        QVERIFY(!lineRead); // refused before the device was opened
        // Nothing was written to the device either.
        QCOMPARE(pty.read(1, std::chrono::milliseconds(200)), std::string());
    }
}

QTEST_GUILESS_MAIN(SerialPortsTest)
#include "tst_serial_ports.moc"
