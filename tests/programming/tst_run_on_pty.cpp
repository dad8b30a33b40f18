// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The run through the real serial component, against a peer on a
// pseudo-terminal: where the component's 200 ms quiet period decides how a
// reply is cut into receptions.

#include "encoders.h"
#include "event_wait.h"
#include "format.h"
#include "messages.h"
#include "programmer.h"
#include "pty_transmitter.h"
#include "recording_run_host.h"
#include "transmitter_session.h"
#include "uCiaComport.h"

#include <QtTest>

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
};

void TestRunOnPty::oneBlockRunSendsExactlyTheExchange()
{
    Rig rig;
    QCOMPARE(rig.programLarsOctal().outcome, RunOutcome::Programmed);

    QCOMPARE(rig.host.messages, QStringList{kOk});
    const QByteArray expected = QByteArray::fromHex("E0") + QByteArray::fromHex("1A1A1A1A") +
        lineBytes(encodeOkt(PanelState(larsOkt())));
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

QTEST_GUILESS_MAIN(TestRunOnPty)
#include "tst_run_on_pty.moc"
