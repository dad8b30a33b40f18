// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Settings, open and close of TCiaComPort, on pseudo-terminals.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QtTest>

#include "comport_fixture.h"
#include "line_settings.h"
#include "pseudo_terminal.h"
#include "uCiaComport.h"

using kn330::testing::PseudoTerminal;

using namespace kn330;

// Exercises TCiaComPort's setters, its open and close, and the checks it makes while opening,
// mostly against a pseudo-terminal bound to a COM number. On a closed port the setters only change
// stored values. On an open port the settings read back from the device must follow each setter.
// Opening is traced through its failures: no device, a device already held, a read-back speed too
// far from the one asked, and modem lines that differ, which only warn. Each *_data slot fills the
// table for the slot of the same name, so the two must stay paired.
class TestComPortOpen : public QObject {
    Q_OBJECT

private slots:
    void versionIsFixed();
    void negativeRxTimeoutIsRefused();
    void rxTimeoutZeroFreesTheTimer();
    void receiveModesExcludeEachOther_data();
    void receiveModesExcludeEachOther();
    void flowLimitsFollowRxBuffer();
    void openFailsWithPortName_data();
    void openFailsWithPortName();
    void secondOpenIsRefused_data();
    void secondOpenIsRefused();
    void activeTwiceOpensOnce();
    void ciaComPort1LineSettings();
    void settingsApplyToOpenPort();
    void portOptionsExtendEventMask_data();
    void portOptionsExtendEventMask();
    void closeReleasesDevice();
    void readBackSpeedDecides_data();
    void readBackSpeedDecides();
    void honestReadBackOnPseudoTerminal();
    void modemLinesReadBackWarn_data();
    void modemLinesReadBackWarn();
    void sendOnClosedPortRaises();
};

void TestComPortOpen::versionIsFixed()
{
    // setVersion leaves the reported version unchanged: it stays "1.15" whatever is passed.
    TCiaComPort port;
    port.setVersion("2.0");
    QCOMPARE(port.Version(), std::string("1.15"));
}

void TestComPortOpen::negativeRxTimeoutIsRefused()
{
    // A valid timeout is set first so the test can show that the refused value leaves both the
    // timeout and its timer as they were.
    TCiaComPort port;
    port.setRxTimeout(200);
    try {
        port.setRxTimeout(-1);
        QFAIL("no exception");
    } catch (const ECiaComPort& e) {
        QCOMPARE(std::string(e.what()), std::string("Value can not be negatieve"));
    }
    QCOMPARE(port.RxTimeout(), 200);
    QVERIFY(port.HasRxTimer());
}

void TestComPortOpen::rxTimeoutZeroFreesTheTimer()
{
    // A new port has no receive timer; a positive timeout creates one and zero removes it again.
    TCiaComPort port;
    QVERIFY(!port.HasRxTimer());
    port.setRxTimeout(200);
    QVERIFY(port.HasRxTimer());
    port.setRxTimeout(0);
    QVERIFY(!port.HasRxTimer());
}

void TestComPortOpen::receiveModesExcludeEachOther_data()
{
    // Each row names the receive mode switched on last and the state all three settings must end
    // in: only that mode stays on, and the timeout reads 0 unless the timeout mode was last.
    QTest::addColumn<QString>("switchOn");
    QTest::addColumn<int>("rxTimeout");
    QTest::addColumn<bool>("lineMode");
    QTest::addColumn<bool>("threshold");
    QTest::newRow("line mode") << "line" << 0 << true << false;
    QTest::newRow("threshold") << "threshold" << 0 << false << true;
    QTest::newRow("timeout") << "timeout" << 300 << false << false;
}

void TestComPortOpen::receiveModesExcludeEachOther()
{
    QFETCH(QString, switchOn);
    QFETCH(int, rxTimeout);
    QFETCH(bool, lineMode);
    QFETCH(bool, threshold);

    // Start with every other mode switched on in turn, then the one under test.
    for (const QString before : {"line", "threshold", "timeout"}) {
        // The port is created inside the loop so each earlier mode starts from a fresh port.
        // Trace: with switchOn "line" and before "timeout", a 200 ms timeout is set, then line
        // mode, and RxTimeout must then read 0.
        TCiaComPort port;
        // The timeout mode sets 300 when it is the mode under test and 200 when it is only the
        // mode set before, so an expected 300 shows the last call won.
        auto turnOn = [&](const QString& mode) {
            if (mode == "line")
                port.setLineMode(true);
            else if (mode == "threshold")
                port.setRxThresholdUse(true);
            else
                port.setRxTimeout(mode == switchOn ? 300 : 200);
        };
        turnOn(before);
        turnOn(switchOn);
        QCOMPARE(port.RxTimeout(), rxTimeout);
        QCOMPARE(port.LineMode(), lineMode);
        QCOMPARE(port.RxThresholdUse(), threshold);
    }
}

void TestComPortOpen::flowLimitsFollowRxBuffer()
{
    TCiaComPort port;
    // Defaults before any buffer size is set: XonLimit 6144 and XoffLimit 4096.
    QCOMPARE(port.XonLimit(), 6144u);
    QCOMPARE(port.XoffLimit(), 4096u);
    port.setRxBuffer(8192); // unchanged: nothing recomputed
    QCOMPARE(port.XonLimit(), 6144u);
    // A different size recomputes both limits: for 4096 they become 2048 and 3072, half and three
    // quarters of the buffer.
    port.setRxBuffer(4096);
    QCOMPARE(port.XonLimit(), 2048u);
    QCOMPARE(port.XoffLimit(), 3072u);
}

void TestComPortOpen::openFailsWithPortName_data()
{
    // Each row sets KN330_COMn to its device before opening; an empty device sets no variable, so
    // COM0 is opened with none.
    QTest::addColumn<int>("portNumber");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("message");
    // COM0 has no device at all; COM3 points nowhere (as ctest sets it);
    // COM2 is a device but not a terminal.
    QTest::newRow("COM0") << 0 << "" << QString::fromUtf8("Nie można otworzyć portu 'COM0'");
    QTest::newRow("missing") << 3 << "/nonexistent/kn330-com3"
                             << QString::fromUtf8("Nie można otworzyć portu 'COM3'");
    QTest::newRow("not a tty") << 2 << "/dev/null"
                               << QString::fromUtf8("Nie można otworzyć portu 'COM2'");
}

void TestComPortOpen::openFailsWithPortName()
{
    QFETCH(int, portNumber);
    QFETCH(QString, device);
    QFETCH(QString, message);
    // qputenv changes the whole process's environment, and the variable is not unset afterwards.
    if (!device.isEmpty())
        qputenv(("KN330_COM" + std::to_string(portNumber)).c_str(), device.toUtf8());

    TCiaComPort port;
    port.setPort(portNumber);
    // setActive(true) reports a failed open by throwing ECiaComPort; the text names the port, not
    // the device.
    try {
        port.setActive(true);
        QFAIL("opened");
    } catch (const ECiaComPort& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
    QVERIFY(!port.Active());
    // TryOpen fails without throwing: it returns false and the port stays closed.
    QVERIFY(!port.TryOpen());
    QVERIFY(!port.Active());
}

void TestComPortOpen::secondOpenIsRefused_data()
{
    // true: the second open competes with another TCiaComPort; false: with a raw descriptor
    // holding an exclusive flock.
    QTest::addColumn<bool>("byComponent");
    QTest::newRow("second component") << true;
    QTest::newRow("another program") << false;
}

void TestComPortOpen::secondOpenIsRefused()
{
    QFETCH(bool, byComponent);
    PseudoTerminal pty;
    pty.bindTo(1);

    TCiaComPort first;
    first.setPort(1);
    int other = -1;
    if (byComponent) {
        first.setActive(true);
    } else {
        // Another program holding the device the way the component does.
        other = ::open(pty.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(other >= 0);
        // LOCK_NB makes flock fail at once instead of waiting, so a 0 here means the lock is held
        // before the second port tries.
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
    }

    // Both ports name COM1, so both resolve to the same pseudo-terminal.
    TCiaComPort second;
    second.setPort(1);
    try {
        second.setActive(true);
        QFAIL("second open succeeded");
    } catch (const ECiaComPort& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8("Nie można otworzyć portu 'COM1'"));
    }
    QVERIFY(!second.Active());
    if (other >= 0)
        ::close(other);
}

void TestComPortOpen::activeTwiceOpensOnce()
{
    PseudoTerminal pty;
    pty.bindTo(1);
    TCiaComPort port;
    port.setPort(1);
    port.setActive(true);
    // The thread notes its own id once it runs, which may be a moment later.
    QTRY_VERIFY(port.CommThreadId() != 0);
    // The thread id is kept so the second setActive(true) can be shown not to start another
    // communication thread.
    const pid_t thread = port.CommThreadId();
    // fdBefore records only that line settings were applied by the first open.
    const auto fdBefore = port.AppliedLineSettings().has_value();
    // A second setActive(true) on an open port leaves it open; the checks below show the same
    // thread still runs and TryOpen reports success.
    port.setActive(true);
    QVERIFY(port.TryOpen());
    QVERIFY(fdBefore);
    QVERIFY(port.Active());
    QCOMPARE(port.CommThreadId(), thread);
    port.setActive(false);
    QVERIFY(!port.Active());
    port.setActive(false); // closing a closed port does nothing
    QVERIFY(!port.Active());
}

void TestComPortOpen::ciaComPort1LineSettings()
{
    PseudoTerminal pty;
    TCiaComPort port;
    // The pseudo-terminal is bound to COM2 only after the port is configured for that number, and
    // opening still finds it.
    configureLikeCiaComPort1(port, 2);
    pty.bindTo(2);
    port.setActive(true);

    // Expected configuration: flow flags 0x0011, event mask 0x05 and 8192-byte buffers each way.
    QCOMPARE(port.FlowCtrl().Flags(), 0x0011u);
    QCOMPARE(port.EventMask(), 0x05u);
    QCOMPARE(port.RxBuffer(), 8192u);
    QCOMPARE(port.TxBuffer(), 8192u);
    const auto t = port.AppliedLineSettings();
    QVERIFY(t.has_value());
    // The applied settings must be 150 baud in and out, 8 data bits, no parity, one stop bit,
    // receiver on, no flow control or input translation, and raw, unechoed, unprocessed input and
    // output.
    QCOMPARE(cfgetospeed(&*t), speed_t(B150));
    QCOMPARE(cfgetispeed(&*t), speed_t(B150));
    QCOMPARE(t->c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(t->c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QVERIFY(t->c_cflag & CREAD);
    QCOMPARE(t->c_iflag & (IXON | IXOFF | INPCK | ICRNL | ISTRIP), tcflag_t(0));
    QCOMPARE(t->c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    QCOMPARE(t->c_oflag & OPOST, tcflag_t(0));
}

void TestComPortOpen::settingsApplyToOpenPort()
{
    PseudoTerminal pty;
    pty.bindTo(1);
    TCiaComPort port;
    port.setPort(1);
    port.setActive(true);

    // Reads the speed the terminal actually holds, not the Baudrate property; value() throws if no
    // settings were applied.
    auto outputSpeed = [&] {
        const termios t = port.AppliedLineSettings().value();
        return cfgetospeed(&t);
    };
    port.setBaudrate(150);
    QCOMPARE(outputSpeed(), speed_t(B150));
    port.setBaudrate(12345); // no such rate: the driver keeps 150
    // The property keeps the requested 12345 even though the line stays at 150.
    QCOMPARE(port.Baudrate(), 12345);
    QCOMPARE(outputSpeed(), speed_t(B150));
    // Setters on an open port apply at once: each check reads the settings back right after the
    // call.
    port.setStopBits(sbTwo);
    QVERIFY(port.AppliedLineSettings()->c_cflag & CSTOPB);
    port.FlowCtrl().setXonXoff(true);
    // Enabling XON/XOFF adds 0x1300 to the flag word 0x0011.
    QCOMPARE(port.FlowCtrl().Flags(), 0x1311u);
    QCOMPARE(port.AppliedLineSettings()->c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
    port.FlowCtrl().setTxCtsFlow(true);
    QVERIFY(port.AppliedLineSettings()->c_cflag & CRTSCTS);
}

void TestComPortOpen::portOptionsExtendEventMask_data()
{
    // Expected masks: 0x05 as the base, the CTS/DSR option adds 0x18 and the error option adds
    // 0x80, so both together give 0x9D.
    QTest::addColumn<bool>("ctsDsr");
    QTest::addColumn<bool>("errors");
    QTest::addColumn<uint>("mask");
    QTest::newRow("none") << false << false << 0x05u;
    QTest::newRow("CTS/DSR") << true << false << 0x1Du;
    QTest::newRow("errors") << false << true << 0x85u;
    QTest::newRow("both") << true << true << 0x9Du;
}

void TestComPortOpen::portOptionsExtendEventMask()
{
    QFETCH(bool, ctsDsr);
    QFETCH(bool, errors);
    QFETCH(uint, mask);
    PseudoTerminal pty;
    pty.bindTo(1);
    TCiaComPort port;
    port.setPort(1);
    TPortOptions options;
    // Builds the option set for the row; with neither flag the default-constructed set is passed.
    if (ctsDsr && errors)
        options = {EventCtsDsr, EventError};
    else if (ctsDsr)
        options = {EventCtsDsr};
    else if (errors)
        options = {EventError};
    port.setPortOptions(options);
    int lineEvents = 0;
    // The handlers are set before opening, so any event raised from the moment the port opens is
    // counted.
    port.OnCtsChanged = [&](TCiaComPort*, bool) { ++lineEvents; };
    port.OnDsrChanged = [&](TCiaComPort*, bool) { ++lineEvents; };
    port.OnError = [&](TCiaComPort*, std::uint32_t) { ++lineEvents; };
    port.setActive(true);
    QCOMPARE(port.EventMask(), mask);
    // A pseudo-terminal has no modem lines and no error counters: nothing
    // to report, and opening and closing work all the same.
    QTest::qWait(100);
    port.setActive(false);
    QCOMPARE(lineEvents, 0);
}

void TestComPortOpen::closeReleasesDevice()
{
    PseudoTerminal pty;
    pty.bindTo(1);
    TCiaComPort first;
    first.setPort(1);
    // Three open/close rounds check that every close leaves the device reusable, not only the
    // first.
    for (int round = 0; round < 3; ++round) {
        first.setActive(true);
        first.setActive(false);
    }
    // The terminal is not left exclusive: a user without root rights could
    // not open it again otherwise (root passes TIOCEXCL, so ask directly).
    const int fd = ::open(pty.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    int exclusive = -1;
    // TIOCGEXCL reads the exclusive-use flag into exclusive; 0 means the device is not exclusive.
    QCOMPARE(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
    QCOMPARE(exclusive, 0);
    ::close(fd);

    // A second port object must also be able to open what the first one released.
    TCiaComPort second;
    second.setPort(1);
    QVERIFY(second.TryOpen());
}

void TestComPortOpen::sendOnClosedPortRaises()
{
    // The port is never opened.
    TCiaComPort port;
    try {
        // SendStr on a closed port throws "Port not open" and, as checked below, leaves no send in
        // progress and no chunk recorded.
        port.SendStr("x");
        QFAIL("sent on a closed port");
    } catch (const ECiaComPort& e) {
        QCOMPARE(std::string(e.what()), std::string("Port not open"));
    }
    QVERIFY(!port.Sending());
    QCOMPARE(port.LastChunkSize(), 0);
    // ReadStr on a closed port empties the string it is given, and the receive count stays 0.
    std::string s = "stale";
    port.ReadStr(s);
    QCOMPARE(s, std::string());
    QCOMPARE(port.RxCount(), 0u);
}

namespace {

// A driver that holds `baudrate` and the given modem lines, whatever it was asked.
serial_device::LineReader driverHolding(std::optional<std::int32_t> baudrate,
                                        std::optional<bool> dtr = std::nullopt,
                                        std::optional<bool> rts = std::nullopt)
{
    // The lambda copies the three values and ignores the descriptor, so every read-back reports
    // the same speed and lines however the port was set.
    return [=](int) { return serial_device::LineReadBack{baudrate, dtr, rts}; };
}

} // namespace

void TestComPortOpen::readBackSpeedDecides_data()
{
    // Rows give the speed a driver reports after being asked for 150 baud. 152 is 1.3 % fast and
    // 147 is 2 % slow, and both open. 146 is 2.7 % slow and is refused, as are 300, 183 and 9600.
    // -1 becomes nullopt: an unreadable speed does not block opening.
    QTest::addColumn<int>("readBack"); // -1: the driver cannot tell
    QTest::addColumn<bool>("opens");
    QTest::newRow("CP210x clamps to 300") << 300 << false;
    QTest::newRow("FTDI clamps to 183") << 183 << false;
    QTest::newRow("1.3 % fast") << 152 << true;
    QTest::newRow("2 % slow") << 147 << true;
    QTest::newRow("2.7 % slow") << 146 << false;
    QTest::newRow("divisor overflowed") << 9600 << false;
    QTest::newRow("unreadable") << -1 << true;
}

void TestComPortOpen::readBackSpeedDecides()
{
    QFETCH(int, readBack);
    QFETCH(bool, opens);
    PseudoTerminal pty(PseudoTerminal::Mode::HeldRaw);
    TCiaComPort port;
    // COM3 here, so the refusal text must name 'COM3'.
    configureLikeCiaComPort1(port, 3);
    pty.bindTo(3);
    port.setLineReader(
        driverHolding(readBack < 0 ? std::nullopt : std::optional<std::int32_t>(readBack)));
    try {
        port.setActive(true);
        QVERIFY2(opens, "a port whose driver holds the wrong speed opened");
    } catch (const ECiaComPort& e) {
        QVERIFY2(!opens, e.what());
        QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8("Nie można otworzyć portu 'COM3'"));
        // The refusal carries its cause: a read-back mismatch, the asked 150 and the reported
        // speed. systemError is 0 because the refusal is not an OS error.
        QVERIFY(e.speedRefusal().has_value());
        QCOMPARE(e.speedRefusal()->kind, SpeedRefusal::Kind::ReadBack);
        QCOMPARE(e.speedRefusal()->asked, 150);
        QCOMPARE(e.speedRefusal()->actual, readBack);
        QCOMPARE(e.systemError(), 0);
    }
    QCOMPARE(port.Active(), opens);
    // After a refusal, sending throws and no byte reaches the pseudo-terminal within 200 ms. A
    // reader that reports the asked 150 then lets the same object open, so the refused open left
    // the device free.
    if (!opens) {
        // Nothing goes out, and the device is free for the next try.
        QVERIFY_THROWS_EXCEPTION(ECiaComPort, port.SendStr("\x55"));
        QCOMPARE(pty.read(1, std::chrono::milliseconds(200)), std::string());
        port.setLineReader(driverHolding(150));
        port.setActive(true);
        QVERIFY(port.Active());
    }
}

void TestComPortOpen::honestReadBackOnPseudoTerminal()
{
    // The machine's own reading: a pseudo-terminal holds what it was given
    // and has no modem lines.
    PseudoTerminal pty;
    TCiaComPort port;
    configureLikeCiaComPort1(port, 1);
    pty.bindTo(1);
    // seen keeps the last real read-back so the test can inspect what the port saw.
    std::optional<serial_device::LineReadBack> seen;
    port.setLineReader([&](int fd) {
        // readLineBack queries the descriptor the port just opened; the result is returned too, so
        // the port makes its usual checks on it.
        seen = serial_device::readLineBack(fd);
        return *seen;
    });
    port.setActive(true);
    QVERIFY(seen.has_value());
    // The pseudo-terminal gives back the 150 baud it was set to and no DTR state, and an unknown
    // line raises no modem-line warning.
    QCOMPARE(seen->baudrate, std::optional<std::int32_t>(150));
    QVERIFY(!seen->dtr.has_value());
    QVERIFY(!port.ModemLineWarning().any());
    port.setActive(false);
    // Changing the speed while closed and reopening makes the reader run again and see 300.
    port.setBaudrate(300);
    port.setActive(true);
    QCOMPARE(seen->baudrate, std::optional<std::int32_t>(300));
}

void TestComPortOpen::modemLinesReadBackWarn_data()
{
    QTest::addColumn<bool>("dtr");
    QTest::addColumn<bool>("rts");
    QTest::addColumn<bool>("warnDtr");
    QTest::addColumn<bool>("warnRts");
    // Columns: the DTR and RTS states the driver reports, then whether a warning is expected for
    // each line. The port asks for DTR on and RTS off, so a warning appears only for a line
    // reported otherwise.
    QTest::newRow("as asked") << true << false << false << false;
    QTest::newRow("DTR off") << false << false << true << false;
    QTest::newRow("RTS on") << true << true << false << true;
    QTest::newRow("both wrong") << false << true << true << true;
}

void TestComPortOpen::modemLinesReadBackWarn()
{
    QFETCH(bool, dtr);
    QFETCH(bool, rts);
    QFETCH(bool, warnDtr);
    QFETCH(bool, warnRts);
    PseudoTerminal pty;
    TCiaComPort port;
    configureLikeCiaComPort1(port, 2); // DTR on, RTS off
    pty.bindTo(2);
    port.setLineReader(driverHolding(150, dtr, rts));
    port.setActive(true); // a warning, never a refusal
    QVERIFY(port.Active());
    // A warning field is set only for a line that differs and then holds the reported state; for
    // example, "DTR off" gives dtr == false.
    const auto& warning = port.ModemLineWarning();
    QCOMPARE(warning.dtr.has_value(), warnDtr);
    QCOMPARE(warning.rts.has_value(), warnRts);
    if (warnDtr)
        QCOMPARE(*warning.dtr, dtr);
    if (warnRts)
        QCOMPARE(*warning.rts, rts);
    port.setActive(false);
    // Closing clears the warnings.
    QVERIFY(!port.ModemLineWarning().any());
}

QTEST_GUILESS_MAIN(TestComPortOpen)
#include "tst_comport_open.moc"
