// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Receive modes, the transmit queue, the notification guard and the
// handling of a device that goes away, on pseudo-terminals.

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include <QtTest>

#include "comport_fixture.h"
#include "pseudo_terminal.h"
#include "uCiaComport.h"

using kn330::testing::PseudoTerminal;

using namespace kn330;
using namespace std::chrono_literals;

namespace {

double processCpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
        double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A port on a fresh pseudo-terminal, bound to COM1.
struct OpenPort {
    PseudoTerminal pty;
    TCiaComPort port;

    explicit OpenPort(bool likeCiaComPort1 = false)
    {
        pty.bindTo(1);
        if (likeCiaComPort1)
            configureLikeCiaComPort1(port, 1);
        port.setPort(1);
    }
};

} // namespace

class TestComPortIo : public QObject {
    Q_OBJECT

private slots:
    void timeoutModeJoinsCloseBytes();
    void timeoutModeSeparatesBytesAfterQuiet();
    void timeoutModeCloseDeliversPendingBytes();
    void directModeNotifiesUntilAllRead();
    void lineModeDeliversWholeLines();
    void switchingLineModeOffOffersUnreadLine();
    void handlerThatReadsNothingIsNotPestered();
    void lineModeKeepsPartialLineAtSwitchAndClose_data();
    void lineModeKeepsPartialLineAtSwitchAndClose();
    void thresholdModeDeliversFullAmounts();
    void unassignedHandlerDiscards_data();
    void unassignedHandlerDiscards();
    void receiveKeepsAtMostRxBuffer_data();
    void receiveKeepsAtMostRxBuffer();
    void readStrWithNothingIsEmpty();
    void tenSendsGoOutAsOneThenNine();
    void chunksFollowTxBuffer_data();
    void chunksFollowTxBuffer();
    void throwingFinalDeliveryKeepsPortOpen();
    void throwingHandlerStaysInside_data();
    void throwingHandlerStaysInside();
    void closeEndsWaitingNotification();
    void deviceGoneClosesWithoutSpinning();
    void failedWriteDoesNotStickTheQueue();
};

void TestComPortIo::timeoutModeJoinsCloseBytes()
{
    OpenPort p(true);
    Deliveries got;
    got.attach(p.port);
    p.port.setActive(true);

    // Bytes 50 ms apart stay well inside the 200 ms quiet period. A machine
    // too busy to keep the gaps short gets another round.
    for (int attempt = 0; attempt < 3; ++attempt) {
        got.texts.clear();
        auto last = std::chrono::steady_clock::now();
        auto longestGap = 0ms;
        for (char c : std::string("ABCDE")) {
            const auto now = std::chrono::steady_clock::now();
            longestGap = std::max(
                longestGap, std::chrono::duration_cast<std::chrono::milliseconds>(now - last));
            last = now;
            p.pty.write(std::string(1, c));
            QTest::qWait(50);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!got.texts.empty(), kWaitMs);
        const auto sinceLast = std::chrono::steady_clock::now() - last;
        QVERIFY(sinceLast >= 200ms); // never before the quiet period
        if (longestGap < 150ms) {
            QTest::qWait(300);
            QCOMPARE(got.texts, std::vector<std::string>{"ABCDE"});
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(got.joined(), std::string("ABCDE"), kWaitMs);
    }
    QSKIP("machine too busy to write bytes 50 ms apart");
}

void TestComPortIo::timeoutModeSeparatesBytesAfterQuiet()
{
    OpenPort p(true);
    Deliveries got;
    got.attach(p.port);
    p.port.setActive(true);

    const auto first = std::chrono::steady_clock::now();
    p.pty.write("A");
    // A alone once the line has been quiet; B follows 600 ms after A.
    QTRY_COMPARE_WITH_TIMEOUT(got.texts.size(), std::size_t(1), kWaitMs);
    const auto since = std::chrono::steady_clock::now() - first;
    if (since < 600ms)
        QTest::qWait(
            int(std::chrono::duration_cast<std::chrono::milliseconds>(600ms - since).count()));
    p.pty.write("B");
    QTRY_COMPARE_WITH_TIMEOUT(got.texts.size(), std::size_t(2), kWaitMs);
    QCOMPARE(got.texts, (std::vector<std::string>{"A", "B"}));
}

void TestComPortIo::timeoutModeCloseDeliversPendingBytes()
{
    OpenPort p(true);
    p.port.setRxTimeout(5000); // the quiet period will not end by itself
    Deliveries got;
    got.attach(p.port);
    p.port.setActive(true);
    p.pty.write("abc");
    QTRY_COMPARE_WITH_TIMEOUT(p.port.RxCount(), 3u, kWaitMs);
    QVERIFY(got.texts.empty());
    p.port.setActive(false);
    QCOMPARE(got.texts, std::vector<std::string>{"abc"});
}

void TestComPortIo::directModeNotifiesUntilAllRead()
{
    OpenPort p;
    std::vector<std::uint32_t> offered;
    std::string read;
    p.port.OnDataAvailable = [&](TCiaComPort* sender) {
        offered.push_back(sender->RxCount());
        char two[2];
        read.append(two, std::size_t(sender->ReadBuf(two, 2)));
    };
    p.port.setActive(true);
    p.pty.write("abcde");
    QTRY_COMPARE_WITH_TIMEOUT(read, std::string("abcde"), kWaitMs);
    QCOMPARE(offered, (std::vector<std::uint32_t>{5, 3, 1}));
}

void TestComPortIo::lineModeDeliversWholeLines()
{
    OpenPort p;
    p.port.setLineMode(true);
    std::vector<std::uint32_t> offered;
    Deliveries got;
    p.port.OnDataAvailable = [&](TCiaComPort* sender) {
        offered.push_back(sender->RxCount());
        std::string s;
        sender->ReadStr(s);
        got.texts.push_back(s);
    };
    p.port.setActive(true);

    p.pty.write("XY\r\nZ");
    QTRY_COMPARE_WITH_TIMEOUT(got.texts.size(), std::size_t(1), kWaitMs);
    QCOMPARE(offered, std::vector<std::uint32_t>{4});
    QCOMPARE(got.texts[0], std::string("XY\r\n"));

    // A line end split over two arrivals still ends the line.
    p.pty.write("\r");
    QTRY_COMPARE_WITH_TIMEOUT(p.port.RxUnread(), 2u, kWaitMs); // "Z\r" held
    QCOMPARE(got.texts.size(), std::size_t(1));
    p.pty.write("\nW\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(got.joined(), std::string("XY\r\nZ\r\nW\r\n"), kWaitMs);
    QCOMPARE(got.texts[1], std::string("Z\r\n"));
}

void TestComPortIo::switchingLineModeOffOffersUnreadLine()
{
    OpenPort p;
    p.port.setLineMode(true);
    bool read = false;
    std::vector<std::string> got;
    p.port.OnDataAvailable = [&](TCiaComPort* sender) {
        std::string s;
        if (read)
            sender->ReadStr(s);
        got.push_back(s);
    };
    p.port.setActive(true);
    p.pty.write("XY\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), std::size_t(1), kWaitMs);
    QCOMPARE(p.port.RxCount(), 4u); // offered, left unread

    read = true;
    p.port.setLineMode(false);
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), std::size_t(2), kWaitMs);
    QCOMPARE(got[1], std::string("XY\r\n"));
}

void TestComPortIo::handlerThatReadsNothingIsNotPestered()
{
    // Offering the same bytes again and again to a handler that leaves them
    // would keep the UI thread busy for ever; they wait for the next arrival.
    OpenPort p;
    std::vector<std::uint32_t> offered;
    p.port.OnDataAvailable = [&](TCiaComPort* sender) { offered.push_back(sender->RxCount()); };
    p.port.setActive(true);
    p.pty.write("ab");
    QTRY_COMPARE_WITH_TIMEOUT(offered.size(), std::size_t(1), kWaitMs);
    QTest::qWait(300);
    QCOMPARE(offered, std::vector<std::uint32_t>{2});
    p.pty.write("c");
    QTRY_COMPARE_WITH_TIMEOUT(offered.size(), std::size_t(2), kWaitMs);
    QCOMPARE(offered[1], 3u);
}

void TestComPortIo::lineModeKeepsPartialLineAtSwitchAndClose_data()
{
    // Where line mode is switched off, if at all. Inside the handler the
    // receive thread always learns that its notification was handled after
    // the switch; after the delivery it may learn it before or after.
    QTest::addColumn<QString>("switchOff");
    QTest::newRow("never: closed in line mode") << "never";
    QTest::newRow("after the delivery") << "after";
    QTest::newRow("inside the handler") << "inside";
}

void TestComPortIo::lineModeKeepsPartialLineAtSwitchAndClose()
{
    QFETCH(QString, switchOff);
    OpenPort p;
    p.port.setLineMode(true);
    std::vector<std::string> got;
    p.port.OnDataAvailable = [&](TCiaComPort* sender) {
        std::string s;
        sender->ReadStr(s);
        got.push_back(s);
        if (switchOff == "inside")
            sender->setLineMode(false);
    };
    p.port.setActive(true);
    p.pty.write("XY\r\nZ");
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), std::size_t(1), kWaitMs);
    QCOMPARE(got[0], std::string("XY\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(p.port.RxUnread(), 1u, kWaitMs); // Z, never offered
    QCOMPARE(p.port.RxCount(), 0u);

    if (switchOff == "never") {
        // Closing hands over only what was offered and left unread.
        p.port.setActive(false);
        QCOMPARE(got, std::vector<std::string>{"XY\r\n"});
        return;
    }
    if (switchOff == "after")
        p.port.setLineMode(false);
    // Switching line mode off does not hand Z over on its own: it leads the
    // next arrival, which direct mode offers at once.
    p.pty.write("Q");
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), std::size_t(2), kWaitMs);
    QCOMPARE(got, (std::vector<std::string>{"XY\r\n", "ZQ"}));
    p.port.setActive(false);
    QCOMPARE(got.size(), std::size_t(2));
}

void TestComPortIo::thresholdModeDeliversFullAmounts()
{
    OpenPort p;
    p.port.setRxThresholdUse(true);
    p.port.setRxThresholdAmount(4);
    Deliveries got;
    got.attach(p.port);
    p.port.setActive(true);

    p.pty.write("0123456789");
    QTRY_COMPARE_WITH_TIMEOUT(got.texts.size(), std::size_t(2), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(p.port.RxUnread(), 2u, kWaitMs); // "89" held
    QCOMPARE(got.texts, (std::vector<std::string>{"0123", "4567"}));
    QCOMPARE(p.port.RxCount(), 0u);

    // The two kept bytes lead the next block.
    p.pty.write("ab");
    QTRY_COMPARE_WITH_TIMEOUT(got.texts.size(), std::size_t(3), kWaitMs);
    QCOMPARE(got.texts[2], std::string("89ab"));
}

void TestComPortIo::unassignedHandlerDiscards_data()
{
    QTest::addColumn<int>("rxTimeout");
    QTest::newRow("direct") << 0;
    QTest::newRow("timeout") << 200;
}

void TestComPortIo::unassignedHandlerDiscards()
{
    QFETCH(int, rxTimeout);
    OpenPort p;
    p.port.setRxTimeout(rxTimeout);
    p.port.setActive(true);
    p.pty.write("lost");
    // Received (on offer) first, then thrown away once the UI thread sees
    // that nobody listens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (p.port.RxCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms); // no event handling on purpose
    QVERIFY(p.port.RxCount() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(p.port.RxCount(), 0u, kWaitMs);

    Deliveries got;
    got.attach(p.port);
    p.pty.write("kept");
    QTRY_COMPARE_WITH_TIMEOUT(got.joined(), std::string("kept"), kWaitMs);
    QTest::qWait(400);
    QCOMPARE(got.joined(), std::string("kept"));
}

void TestComPortIo::receiveKeepsAtMostRxBuffer_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("rxBuffer");
    QTest::addColumn<int>("total");
    QTest::newRow("timeout, as CiaComPort1") << "timeout" << 8192 << (4 << 20);
    QTest::newRow("timeout, small buffer") << "timeout" << 100 << (64 << 10);
    QTest::newRow("direct") << "direct" << 100 << (64 << 10);
    QTest::newRow("line mode, no line end") << "line" << 100 << (64 << 10);
    QTest::newRow("threshold above the buffer") << "threshold" << 100 << (64 << 10);
}

void TestComPortIo::receiveKeepsAtMostRxBuffer()
{
    // A peer that sends without pause (a wrong device, a stuck transmitter)
    // must not make the component hold more than its RxBuffer: the rest is
    // dropped, counted and reported, and no delivery is larger.
    QFETCH(QString, mode);
    QFETCH(int, rxBuffer);
    QFETCH(int, total);
    OpenPort p(mode == "timeout");
    p.port.setRxBuffer(std::uint32_t(rxBuffer));
    p.port.setPortOptions({EventError});
    if (mode == "direct")
        p.port.setRxTimeout(0);
    if (mode == "line")
        p.port.setLineMode(true);
    if (mode == "threshold") {
        p.port.setRxThresholdUse(true);
        p.port.setRxThresholdAmount(rxBuffer * 10);
    }
    Deliveries got;
    got.attach(p.port);
    std::vector<std::uint32_t> errors;
    p.port.OnError = [&](TCiaComPort*, std::uint32_t e) { errors.push_back(e); };
    p.port.setActive(true);

    std::string stream(std::size_t(total), '\0');
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] = char('a' + (i * 7 + i / 251) % 26); // no line end in it
    p.pty.write(stream); // the receive thread drains while this blocks

    // Every byte sent is delivered, dropped or held. Line and threshold modes
    // hand over only a full buffer here, so a remainder shorter than one may
    // stay held (which remainder depends on how reads and drops interleave);
    // the other modes hand everything over.
    const bool holdsRemainder = mode == "line" || mode == "threshold";
    const auto accounting = [&] {
        const std::size_t held = p.port.RxUnread();
        return std::to_string(got.joined().size()) + " delivered + " +
            std::to_string(p.port.RxDiscarded()) + " dropped + " + std::to_string(held) +
            " held (" + std::to_string(p.port.RxCount()) + " on offer) of " + std::to_string(total);
    };
    const auto settled = [&] {
        const std::size_t held = p.port.RxUnread();
        return got.joined().size() + p.port.RxDiscarded() + held == std::size_t(total) &&
            p.port.RxCount() == 0 && (holdsRemainder ? held < std::size_t(rxBuffer) : held == 0);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(settled(), accounting().c_str(), kWaitMs);
    QVERIFY(p.port.RxDiscarded() > 0);
    QVERIFY(!got.texts.empty());
    for (const std::string& text : got.texts)
        QVERIFY2(text.size() <= std::size_t(rxBuffer), std::to_string(text.size()).c_str());
    // What is kept is what came first, so a reply's start is never lost.
    QCOMPARE(got.texts.front(), stream.substr(0, got.texts.front().size()));
    QVERIFY(std::find(errors.begin(), errors.end(), cia_errors::CE_RXOVER) != errors.end());

    // The held remainder leads the next bytes: topped up to exactly a full
    // buffer it is handed over with them, in order, and nothing is dropped.
    got.texts.clear();
    const std::uint64_t discarded = p.port.RxDiscarded();
    const std::size_t held = p.port.RxUnread();
    const std::string topUp(std::size_t(rxBuffer) - held, 'Z'); // not in the stream
    p.pty.write(topUp);
    QTRY_COMPARE_WITH_TIMEOUT(got.joined().size(), std::size_t(rxBuffer), kWaitMs);
    const std::string delivered = got.joined();
    QVERIFY(stream.find(delivered.substr(0, held)) != std::string::npos);
    QCOMPARE(delivered.substr(held), topUp);
    if (holdsRemainder)
        QCOMPARE(got.texts.size(), std::size_t(1)); // the full buffer, whole
    QCOMPARE(p.port.RxUnread(), 0u);
    QCOMPARE(p.port.RxDiscarded(), discarded);

    // Once read, the buffer takes a whole buffer's worth again.
    got.texts.clear();
    const std::string refill(std::size_t(rxBuffer), 'Y');
    p.pty.write(refill);
    QTRY_COMPARE_WITH_TIMEOUT(got.joined(), refill, kWaitMs);
    QCOMPARE(p.port.RxDiscarded(), discarded);
}

void TestComPortIo::readStrWithNothingIsEmpty()
{
    OpenPort p(true);
    p.port.setActive(true);
    std::string s = "old";
    p.port.ReadStr(s);
    QCOMPARE(s, std::string());
}

void TestComPortIo::tenSendsGoOutAsOneThenNine()
{
    OpenPort p(true);
    std::vector<std::int32_t> progress;
    int sent = 0;
    p.port.OnSendProgress = [&](TCiaComPort*, std::int32_t count) {
        progress.push_back(count);
        throw std::runtime_error("a broken progress handler must not stall the queue");
    };
    p.port.OnDataSent = [&](TCiaComPort*) { ++sent; };
    p.port.setActive(true);

    for (char c : std::string("0123456789"))
        QCOMPARE(p.port.SendStr(std::string(1, c)), 1);
    QCOMPARE(p.port.SendStr(""), 0);
    QVERIFY(p.port.Sending());
    QCOMPARE(p.port.LastChunkSize(), 1);

    QTRY_COMPARE_WITH_TIMEOUT(sent, 1, kWaitMs);
    QCOMPARE(progress, (std::vector<std::int32_t>{1, 9}));
    QVERIFY(!p.port.Sending());
    QCOMPARE(p.pty.read(10), std::string("0123456789"));
}

void TestComPortIo::chunksFollowTxBuffer_data()
{
    QTest::addColumn<int>("txBuffer");
    QTest::addColumn<QList<int>>("chunks");
    QTest::newRow("4 of 10") << 4 << QList<int>{4, 4, 2};
    QTest::newRow("exactly 10") << 10 << QList<int>{10};
    // 0 would give empty chunks and strand the rest: no limit instead.
    QTest::newRow("0 means no limit") << 0 << QList<int>{10};
}

void TestComPortIo::chunksFollowTxBuffer()
{
    QFETCH(int, txBuffer);
    QFETCH(QList<int>, chunks);
    OpenPort p;
    p.port.setTxBuffer(std::uint32_t(txBuffer));
    QList<int> progress;
    int sent = 0;
    p.port.OnSendProgress = [&](TCiaComPort*, std::int32_t count) { progress.push_back(count); };
    p.port.OnDataSent = [&](TCiaComPort*) { ++sent; };
    p.port.setActive(true);
    QCOMPARE(p.port.SendBuf(nullptr, 5), 0);
    QCOMPARE(p.port.SendBuf("abcdefghij", 10), 10);
    QTRY_COMPARE_WITH_TIMEOUT(sent, 1, kWaitMs);
    QCOMPARE(progress, chunks);
    QCOMPARE(p.pty.read(10), std::string("abcdefghij"));
}

void TestComPortIo::throwingFinalDeliveryKeepsPortOpen()
{
    // The final delivery of a close runs outside the guard: its exception
    // reaches the caller, and the port stays open.
    OpenPort p(true);
    p.port.setRxTimeout(5000);
    bool fail = true;
    std::string got;
    p.port.OnDataAvailable = [&](TCiaComPort* sender) {
        if (fail)
            throw ECiaComPort("not now");
        sender->ReadStr(got);
    };
    p.port.setActive(true);
    p.pty.write("abc");
    QTRY_COMPARE_WITH_TIMEOUT(p.port.RxCount(), 3u, kWaitMs);
    QVERIFY_THROWS_EXCEPTION(ECiaComPort, p.port.setActive(false));
    QVERIFY(p.port.Active());
    fail = false;
    p.port.setActive(false);
    QVERIFY(!p.port.Active());
    QCOMPARE(got, std::string("abc"));
}

void TestComPortIo::throwingHandlerStaysInside_data()
{
    QTest::addColumn<bool>("withBGException");
    QTest::addColumn<QString>("kind");
    QTest::newRow("project error, no OnBGException") << false << "project";
    QTest::newRow("project error, OnBGException") << true << "project";
    QTest::newRow("std error, OnBGException") << true << "std";
    QTest::newRow("foreign object") << true << "foreign";
    QTest::newRow("OnBGException throws too") << true << "rethrow";
}

void TestComPortIo::throwingHandlerStaysInside()
{
    QFETCH(bool, withBGException);
    QFETCH(QString, kind);
    OpenPort p(true);
    int calls = 0;
    p.port.OnDataAvailable = [&](TCiaComPort* sender) {
        std::string s;
        sender->ReadStr(s);
        ++calls;
        if (kind == "std")
            throw std::runtime_error("handler failed");
        if (kind == "foreign")
            throw 42;
        throw ECiaComPort("handler failed");
    };
    std::vector<std::string> caught;
    if (withBGException) {
        p.port.OnBGException = [&](TCiaComPort* sender, const std::exception& e) {
            QCOMPARE(sender, &p.port);
            caught.push_back(e.what());
            if (kind == "rethrow")
                throw;
        };
    }
    p.port.setActive(true);

    // An exception escaping the guard would leave the event loop here and
    // fail the test; the port must keep working after each one.
    for (int round = 1; round <= 2; ++round) {
        p.pty.write("x");
        QTRY_COMPARE_WITH_TIMEOUT(calls, round, kWaitMs);
    }
    QVERIFY(p.port.Active());
    const std::size_t expected = withBGException && kind != "foreign" ? 2 : 0;
    QCOMPARE(caught.size(), expected);
    if (expected)
        QCOMPARE(caught.front(), std::string("handler failed"));
}

void TestComPortIo::closeEndsWaitingNotification()
{
    // Direct mode: the thread waits until the UI thread has handled its
    // notification. Closing without handling it must not deadlock.
    OpenPort p;
    int calls = 0;
    p.port.OnDataAvailable = [&](TCiaComPort*) { ++calls; };
    p.port.setActive(true);
    p.pty.write("abc");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (p.port.RxCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms); // no event handling on purpose
    QVERIFY(p.port.RxCount() > 0);        // offered: the notification is on its way
    p.port.setActive(false);
    QVERIFY(!p.port.Active());
    QTest::qWait(100); // the stale notification is dropped
    QCOMPARE(calls, 0);
}

void TestComPortIo::deviceGoneClosesWithoutSpinning()
{
    auto p = std::make_unique<OpenPort>(true);
    Deliveries got;
    got.attach(p->port);
    std::vector<std::uint32_t> errors;
    p->port.OnError = [&](TCiaComPort*, std::uint32_t e) { errors.push_back(e); };
    p->port.setActive(true);

    // The other side goes away while the UI thread is busy elsewhere: the
    // port's thread must not spin on the dead device meanwhile.
    p->pty.close();
    const double cpuBefore = processCpuSeconds();
    std::this_thread::sleep_for(1s);
    const double cpuUsed = processCpuSeconds() - cpuBefore;
    QVERIFY2(cpuUsed < 0.1, qPrintable(QString("CPU seconds: %1").arg(cpuUsed)));

    QTRY_VERIFY_WITH_TIMEOUT(!p->port.Active(), kWaitMs);
    QCOMPARE(errors, std::vector<std::uint32_t>{cia_errors::CE_IOE});

    // The device is back (a new pseudo-terminal behind COM1).
    PseudoTerminal again;
    again.bindTo(1);
    QVERIFY(p->port.TryOpen());
    again.write("hi");
    QTRY_COMPARE_WITH_TIMEOUT(got.joined(), std::string("hi"), kWaitMs);
    p->port.SendStr("ok");
    QCOMPARE(again.read(2), std::string("ok"));
}

void TestComPortIo::failedWriteDoesNotStickTheQueue()
{
    OpenPort p(true);
    int sent = 0;
    p.port.OnDataSent = [&](TCiaComPort*) { ++sent; };
    p.port.setActive(true);
    p.pty.close();
    p.port.SendStr("lost");
    p.port.SendStr("more");
    QTRY_VERIFY_WITH_TIMEOUT(!p.port.Active(), kWaitMs);
    QVERIFY(!p.port.Sending());
    QCOMPARE(sent, 0);

    PseudoTerminal again;
    again.bindTo(1);
    QVERIFY(p.port.TryOpen());
    p.port.SendStr("new");
    QTRY_COMPARE_WITH_TIMEOUT(sent, 1, kWaitMs);
    QCOMPARE(again.read(3), std::string("new"));
}

QTEST_GUILESS_MAIN(TestComPortIo)
#include "tst_comport_io.moc"
