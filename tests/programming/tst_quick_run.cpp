// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Quick programming through the real serial component, against the
// transmitter kn330-sim plays on a pseudo-terminal: for every fault the
// simulator has, for a slow and for a chunked transmitter, and for MILCOL D,
// the quick run puts exactly the bytes of the run with fixed waits on the
// line and ends with the same result. Nothing here looks at a clock: a quick
// wait that ended before its answer was complete shows as other bytes or
// another result.

#include "event_wait.h"
#include "format.h"
#include "messages.h"
#include "programmer.h"
#include "pty_transmitter.h"
#include "recording_run_host.h"
#include "transmitter_session.h"
#include "uCiaComport.h"

#include <QtTest>

#include <functional>
#include <vector>

using namespace kn330;
using kn330::testing::PtyTransmitter;
using RecordingHost = kn330::testing::RecordingRunHost;

namespace {

struct Transmitter {
    const char* name;
    std::function<void(sim::TransmitterOptions&)> setup;
    bool milcol = false;
};

// Every knob of kn330-sim's transmitter that changes how it answers.
const std::vector<Transmitter>& transmitters()
{
    using std::chrono::milliseconds;
    static const std::vector<Transmitter> all{
        {"prompt", [](auto&) {}},
        {"silent", [](auto& o) { o.silent = true; }},
        {"wrong code", [](auto& o) { o.wrongCode = true; }},
        {"garbage version",
         [](auto& o) {
             o.versionBytes.reset();
             o.garbageVersion = true;
         }},
        {"older series",
         [](auto& o) {
             o.versionBytes.reset();
             o.series = 'A';
         }},
        {"eight version bytes",
         [](auto& o) { o.versionBytes = testing::lineBytes("CCAC6ACC86464686"); }},
        {"corrupt echo", [](auto& o) { o.corruptEcho = 9; }},
        {"split echo", [](auto& o) { o.splitEcho = true; }},
        {"drop echo", [](auto& o) { o.dropEcho = true; }},
        {"hangup on the code", [](auto& o) { o.hangupAfter = 3; }},
        {"hangup on the block", [](auto& o) { o.hangupAfter = 6; }},
        // The slowest transmitter its help documents, and a chunked one.
        {"think 900 ms", [](auto& o) { o.think = milliseconds{900}; }},
        {"split answer", [](auto& o) { o.splitAnswer = true; }},
        {"think 300 ms, split answer",
         [](auto& o) {
             o.think = milliseconds{300};
             o.splitAnswer = true;
         }},
        {"MILCOL D", [](auto&) {}, true},
        {"MILCOL D, split answer", [](auto& o) { o.splitAnswer = true; }, true},
        {"MILCOL D, hangup before block 2", [](auto& o) { o.hangupAfter = 17; }, true},
    };
    return all;
}

struct Run {
    QByteArray sent;     // by the tool
    QByteArray answered; // by the transmitter
    RunResult result;
    QStringList messages;
};

Run runOnce(const Transmitter& t, bool quick)
{
    PtyTransmitter peer;
    t.setup(peer.options());
    qputenv("KN330_COM1", peer.devicePath().toLocal8Bit());
    TCiaComPort com;
    com.setPort(1);
    RecordingHost host;
    TransmitterSession session(com, host);
    session.programmer().setPacing({.quick = quick});
    Run run;
    run.result = session.Program(PanelState(t.milcol ? milcolVis() : larsOkt()));
    run.sent = peer.received;
    run.answered = peer.answered;
    run.messages = host.messages;
    return run;
}

} // namespace

class TestQuickRun : public QObject {
    Q_OBJECT

private slots:
    void sameExchangeAsTheFixedWaits_data();
    void sameExchangeAsTheFixedWaits();
};

void TestQuickRun::sameExchangeAsTheFixedWaits_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < transmitters().size(); ++i)
        QTest::newRow(transmitters()[i].name) << static_cast<int>(i);
}

void TestQuickRun::sameExchangeAsTheFixedWaits()
{
    QFETCH(int, index);
    const Transmitter& t = transmitters().at(static_cast<std::size_t>(index));
    const Run normal = runOnce(t, false);
    const Run quick = runOnce(t, true);

    QCOMPARE(quick.sent.toHex(' '), normal.sent.toHex(' '));
    QCOMPARE(quick.answered.toHex(' '), normal.answered.toHex(' '));
    QCOMPARE(quick.result.outcome, normal.result.outcome);
    QCOMPARE(quick.result.step, normal.result.step);
    QCOMPARE(quick.result.block, normal.result.block);
    QCOMPARE(quick.result.blockCount, normal.result.blockCount);
    QStringList expected = normal.messages;
    if (normal.result.outcome == RunOutcome::EchoMismatch)
        expected.last() += QString::fromUtf8("\r\n" + texts::quickRunMayBeTooFast());
    QCOMPARE(quick.messages, expected);
}

QTEST_GUILESS_MAIN(TestQuickRun)
#include "tst_quick_run.moc"
