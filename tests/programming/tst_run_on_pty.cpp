// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The run through the real serial component, against a peer on a
// pseudo-terminal: where the component's 200 ms quiet period decides how a
// reply is cut into receptions.

#include "event_wait.h"
#include "format.h"
#include "messages.h"
#include "process_memory.h"
#include "programmer.h"
#include "pty_transmitter.h"
#include "recording_run_host.h"
#include "secret_memory.h"
#include "sim_process.h"
#include "transmitter_session.h"
#include "uCiaComport.h"

#include <QtTest>

#include <unistd.h>

#include <memory>

using namespace kn330;
using kn330::testing::PtyTransmitter;
using RecordingHost = kn330::testing::RecordingRunHost;

namespace {

// One tool on the session the window and kn330ctl use, with COM1 on the peer.
struct Rig {
    PtyTransmitter peer;
    TCiaComPort com;
    RecordingHost host;
    TransmitterSession session{com, host};

    Rig()
    {
        qputenv("KN330_COM1", peer.devicePath().toLocal8Bit());
        com.setPort(1);
    }

    RunResult programLarsOctal() { return session.Program(PanelState(larsOkt())); }
};

QByteArray lineBytes(const Block& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()));
}

const QString kOk = QString::fromUtf8(texts::kProgrammedOk);
const QString kFailed = QString::fromUtf8(texts::kProgrammingFailed);

} // namespace

class TestRunOnPty : public QObject {
    Q_OBJECT

private slots:
    void oneBlockRunSendsExactlyTheExchange();
    void echoSplitByAPauseFailsVerification();
    void eightByteVersionAnswerIsHeldBack();
    void noCopyOfTheCodeOutlivesTheRun();
};

void TestRunOnPty::oneBlockRunSendsExactlyTheExchange()
{
    Rig rig;
    QCOMPARE(rig.programLarsOctal().outcome, RunOutcome::Programmed);

    QCOMPARE(rig.host.messages, QStringList{kOk});
    const QByteArray expected = QByteArray::fromHex("E0") + QByteArray::fromHex("1A1A1A1A") +
        lineBytes(larsOkt().blocks.at(0).encode(PanelState(larsOkt())));
    QCOMPARE(rig.peer.received.toHex(' '), expected.toHex(' '));
}

void TestRunOnPty::echoSplitByAPauseFailsVerification()
{
    Rig rig;
    rig.peer.options().splitEcho = true;
    QCOMPARE(rig.programLarsOctal().outcome, RunOutcome::EchoMismatch);
    QCOMPARE(rig.host.messages, QStringList{kFailed});
    QCOMPARE(rig.peer.blocksReceived(), 1);
}

void TestRunOnPty::eightByteVersionAnswerIsHeldBack()
{
    Rig rig;
    rig.peer.options().versionBytes = testing::lineBytes("CCAC6ACC86464686");
    rig.programLarsOctal();
    QCOMPARE(rig.host.messages, QStringList{QString::fromUtf8(texts::kBadReply)});
    QCOMPARE(rig.peer.received.toHex(), QByteArray("e0"));
    QCOMPARE(rig.session.programmer().RxAccumulator().size(), std::size_t{8});
}

// The frequency block carries the code, and its echo brings it back through
// the component's receive buffer; its transmit queue held it on the way out.
// Once the run has ended no copy is left in this process: the transmitter
// is kn330-sim in a process of its own, so every copy found is the tool's.
void TestRunOnPty::noCopyOfTheCodeOutlivesTheRun()
{
    if (testing::kAddressSanitizerBuild)
        QSKIP("AddressSanitizer keeps freed blocks unwiped in its quarantine");
    if (testing::kThreadSanitizerBuild)
        QSKIP("ThreadSanitizer cannot start kn330-sim after the earlier runs' threads");
    testing::SimProcess sim(
        QStringLiteral(KN330_SIM_PATH),
        {QStringLiteral("--fast"), QStringLiteral("--code"), QStringLiteral("j%Y3")});
    QVERIFY2(!sim.device().isEmpty(), sim.firstLine().constData());
    qputenv("KN330_COM1", sim.device());
    TCiaComPort com;
    com.setPort(1);
    RecordingHost host;
    host.code = "j%Y3";
    TransmitterSession session{com, host};
    const std::string_view onLine = "\x56\xA4\x9A\xCC"; // "j%Y3" bit-reversed

    QCOMPARE(session.SetFrequency(2).outcome, RunOutcome::Programmed);
    wipe(host.code);
    QVERIFY(com.Active()); // the port stays open, as in the window
    QCOMPARE(testing::processMemoryHolds(::getpid(), onLine), std::optional<bool>(false));
}

QTEST_GUILESS_MAIN(TestRunOnPty)
#include "tst_run_on_pty.moc"
