// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The programming run through the whole window and the real serial
// component, against a transmitter on a pseudo-terminal that fails: it
// vanishes in the middle of a run, or answers garbage at every step. Every
// run must end with one message, the window usable and the status bar empty;
// a vanished device leaves the port closed and no thread busy, and the next
// run works once the device is back.

#include "cpu_time.h"
#include "flooding_line.h"
#include "format_panel.h"
#include "messages.h"
#include "pty_transmitter.h"
#include "qt_text.h"
#include "test.h"
#include "uCiaComport.h"
#include "window_rig.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using kn330::testing::PtyTransmitter;
using kn330::testing::Step;

using kn330::qs;

namespace {

const QString kOk = qs(kn330::texts::kProgrammedOk);
const QString kFailed = qs(kn330::texts::kProgrammingFailed);
const QString kNoCommunication = qs(kn330::texts::kNoCommunication);
const QString kBadReply = qs(kn330::texts::kBadReply);
const QString kWrongCode = qs(kn330::texts::kWrongCode);
const QString kChoosePort = qs(kn330::texts::kChoosePort);

QString lostAt(kn330::RunStep step, int block = 0, int blockCount = 0)
{
    return qs(kn330::texts::connectionLost(step, block, blockCount));
}

} // namespace

class TransmitterFaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kn330::testing::WindowRig<>> rig_;
    std::unique_ptr<PtyTransmitter> transmitter_;

    // COM1 is a link in the test's folder, so a device that comes back under
    // another pseudo-terminal number is found under the same name.
    QString com1() const { return rig_->path("COM1"); }

    void plugIn(std::unique_ptr<PtyTransmitter> transmitter)
    {
        QFile::remove(com1());
        QVERIFY(QFile::link(transmitter->devicePath(), com1()));
        transmitter_ = std::move(transmitter);
    }

    // Presses "Programuj" on the panel of `suffix`; returns when the run is
    // over (the modal windows on the way are answered by the replier).
    QStringList program(std::string_view suffix)
    {
        rig_->boxes.messages.clear();
        rig_->form->chooseFormat(suffix);
        rig_->form->formatPanel(suffix)->programButton()->click();
        return rig_->boxes.messages;
    }

    void verifyWindowUsable()
    {
        QVERIFY(rig_->form->controlsEnabled());
        QCOMPARE(rig_->form->statusText(), QString());
    }

private slots:
    void init()
    {
        rig_ = std::make_unique<kn330::testing::WindowRig<>>();
        QVERIFY(rig_->dir.isValid());
        qputenv("KN330_COM1", QFile::encodeName(com1()));
        plugIn(std::make_unique<PtyTransmitter>());
        QVERIFY(rig_->open().CiaComPort1().Active());
    }
    void cleanup()
    {
        if (rig_)
            rig_->form.reset();
        transmitter_.reset();
        rig_.reset();
    }

    void deviceVanishesDuringRun_data();
    void deviceVanishesDuringRun();
    void deviceGoneBetweenRuns();
    void garbageAtEveryStep_data();
    void garbageAtEveryStep();
    void saneRunAfterOverlongGarbage();
    void floodingLineEndsAsNoCommunication();
};

void TransmitterFaultsTest::deviceVanishesDuringRun_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("afterBlocks");
    QTest::addColumn<QString>("message");

    // The installer is told the line dropped, and in which step: not that
    // the transmitter is silent, the code wrong or the echo bad, nor the
    // component's "Port not open".
    using kn330::RunStep;
    QTest::newRow("on the command byte")
        << "okt" << int(Step::Command) << 0 << lostAt(RunStep::VersionCheck);
    QTest::newRow("on the access code")
        << "okt" << int(Step::Code) << 0 << lostAt(RunStep::AccessCode);
    QTest::newRow("while the block goes out")
        << "nok" << int(Step::Block) << 0 << lostAt(RunStep::Block, 1, 1);
    // MILCOL D names the block and how many the transmitter had confirmed.
    QTest::newRow("before the second MILCOL D block")
        << "vis" << int(Step::Command) << 1 << lostAt(RunStep::Block, 2, 3);
    QTest::newRow("on the code before the second MILCOL D block")
        << "vis" << int(Step::Code) << 1 << lostAt(RunStep::Block, 2, 3);
    QTest::newRow("while the third MILCOL D block goes out")
        << "vis" << int(Step::Block) << 2 << lostAt(RunStep::Block, 3, 3);
}

void TransmitterFaultsTest::deviceVanishesDuringRun()
{
    QFETCH(QString, format);
    QFETCH(int, step);
    QFETCH(int, afterBlocks);
    QFETCH(QString, message);
    transmitter_->vanishOn(Step(step), afterBlocks);

    QCOMPARE(program(format.toStdString()), QStringList{message});
    QVERIFY(transmitter_->vanished());
    QVERIFY(!rig_->form->CiaComPort1().Active());
    verifyWindowUsable();

    // Nothing keeps polling the dead device: over a second of idling the
    // process uses a small part of one core at most.
    const auto before = processCpuTime();
    QTest::qWait(1000);
    QVERIFY2(processCpuTime() - before < std::chrono::milliseconds(500),
             "a thread keeps running after the device vanished");

    plugIn(std::make_unique<PtyTransmitter>());
    QCOMPARE(program("okt"), QStringList{kOk});
    QVERIFY(rig_->form->CiaComPort1().Active());
    verifyWindowUsable();
}

// Unplugged after a good run: the next run cannot open the port and says so,
// and once the device is back the run after that works.
void TransmitterFaultsTest::deviceGoneBetweenRuns()
{
    QCOMPARE(program("okt"), QStringList{kOk});
    transmitter_->vanish();
    // Its name goes with it, as a USB adapter's does; the pseudo-terminal's
    // number may soon belong to someone else.
    QFile::remove(com1());
    QTRY_VERIFY_WITH_TIMEOUT(!rig_->form->CiaComPort1().Active(), 10000);

    // The advice, and under it why: the device is gone, not the port wrong.
    QCOMPARE(program("okt"),
             QStringList{kChoosePort + QString::fromUtf8("\n\nUrządzenie ") + com1() +
                         QString::fromUtf8(" nie jest podłączone.")});
    verifyWindowUsable();

    plugIn(std::make_unique<PtyTransmitter>());
    QCOMPARE(program("okt"), QStringList{kOk});
}

using Answer = PtyTransmitter::Answer;
Q_DECLARE_METATYPE(Answer)

void TransmitterFaultsTest::garbageAtEveryStep_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("babble");
    QTest::addColumn<QString>("message");

    // A loopback plug instead of a transmitter: the tool hears itself.
    QTest::newRow("own bytes back")
        << Answer([](Step, const QByteArray& got) { return got; }) << false << kBadReply;
    // Noise that happens to pass the version check, then noise for the code.
    QTest::newRow("noise") << Answer([](Step s, const QByteArray&) {
        return s == Step::Command ? QByteArray::fromHex("1337C0DEADBEEF")
                                  : QByteArray::fromHex("9942");
    }) << false << kWrongCode;
    // Far more than the echo area holds, at every step; the code answer
    // starts with the acknowledgement so the block goes out.
    QTest::newRow("overlong answers") << Answer([](Step s, const QByteArray&) {
        QByteArray noise(40, '\xFF');
        if (s == Step::Code)
            noise[0] = '\x60';
        return noise;
    }) << false << kFailed;
    QTest::newRow("stray byte before the echo") << Answer([](Step s, const QByteArray& got) {
        return s == Step::Block ? std::optional<QByteArray>('\x55' + got) : std::nullopt;
    }) << false << kFailed;
    // A line that is never quiet for the 200 ms the component waits for.
    QTest::newRow("babbling line")
        << Answer([](Step, const QByteArray&) { return QByteArray(); }) << true << kNoCommunication;
}

void TransmitterFaultsTest::garbageAtEveryStep()
{
    QFETCH(Answer, answer);
    QFETCH(bool, babble);
    QFETCH(QString, message);
    transmitter_->answerWith(answer);
    if (babble)
        transmitter_->startBabbling();

    QCOMPARE(program("okt"), QStringList{message});
    QVERIFY(rig_->form->CiaComPort1().Active());
    verifyWindowUsable();
}

// Garbage leaves nothing behind that spoils the next run.
void TransmitterFaultsTest::saneRunAfterOverlongGarbage()
{
    transmitter_->answerWith([](Step, const QByteArray&) { return QByteArray(40, '\x33'); });
    QCOMPARE(program("dec"), QStringList{kWrongCode});
    QTest::qWait(500); // anything still on the line has been received

    transmitter_->answerWith(nullptr);
    QCOMPARE(program("dec"), QStringList{kOk});
    QCOMPARE(transmitter_->blocksReceived(), 1);
}

// A peer that sends without any pause (a wrong device on the port) never
// lets the line go quiet: the run ends as with a silent one, the port keeps
// only its RxBuffer and drops the rest, and the window stays as it was.
void TransmitterFaultsTest::floodingLineEndsAsNoCommunication()
{
    kn330::testing::FloodingLine flood;
    rig_->form->CiaComPort1().setActive(false);
    QFile::remove(com1());
    QVERIFY(QFile::link(QString::fromStdString(flood.device()), com1()));

    QCOMPARE(program("okt"), QStringList{kNoCommunication});
    verifyWindowUsable();
    kn330::TCiaComPort& port = rig_->form->CiaComPort1();
    QVERIFY(port.Active());
    QVERIFY(port.RxDiscarded() > 0);
    QVERIFY(port.RxCount() <= port.RxBuffer());

    // Once the flood stops, what was kept of it is delivered; with the
    // transmitter back on the line the next run works.
    flood.stop();
    QTRY_COMPARE_WITH_TIMEOUT(port.RxCount(), 0u, 10000);
    port.setActive(false);
    QFile::remove(com1());
    QVERIFY(QFile::link(transmitter_->devicePath(), com1()));
    QCOMPARE(program("okt"), QStringList{kOk});
}

QTEST_MAIN(TransmitterFaultsTest)
#include "tst_transmitter_faults.moc"
