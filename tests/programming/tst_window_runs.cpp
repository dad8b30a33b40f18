// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// End to end: the real main window, offscreen, with its real serial component
// on a pseudo-terminal and a simulated transmitter (PtyTransmitter) on the
// other end. "Programuj" and "Ustaw" are pressed as the installer presses them; the
// access-code dialog and every message box are answered from a timer.

#include "field_names.h"
#include "format.h"
#include "format_panel.h"
#include "kodpin.h"
#include "mask_edit.h"
#include "messages.h"
#include "modal_answerer.h"
#include "port_device_box.h"
#include "preferences.h"
#include "pty_transmitter.h"
#include "qt_text.h"
#include "sim_process.h"
#include "test.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using kn330::testing::lineBytes;
using kn330::testing::ModalAnswerer;
using kn330::testing::PtyTransmitter;
using kn330::testing::SimProcess;

using kn330::qs;

namespace {

const QString kOk = qs(kn330::texts::kProgrammedOk);
const QString kFailed = qs(kn330::texts::kProgrammingFailed);
// Status panel 0 while the first block goes out; each later MILCOL D block adds three more dots,
// so the three blocks show "...", "......" and "........." at their tenth byte.
const QString kProgramming = QStringLiteral("Programowanie parametrów...");
// The single byte that opens every exchange; with the four code bytes after it, a handshake is 1 +
// 4 bytes, and a 10-byte block follows each handshake.
const QByteArray kCommand = QByteArray::fromHex("E0");
const QByteArray kCodeXXXX = QByteArray::fromHex("1A1A1A1A"); // "XXXX" bit-reversed

// Overloads the imported hex-string lineBytes by argument type: a Block is copied byte for byte,
// while a string such as "00CC0000" still goes to the testing helper.
QByteArray lineBytes(const kn330::Block& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()),
                      static_cast<qsizetype>(block.size()));
}

// Block `index` of `format` at the panel's initial values, as it goes out.
QByteArray defaultBlock(const kn330::FormatDef& format, std::size_t index)
{
    // Encodes with a fresh PanelState, so the expected bytes match only when the test has left
    // every panel field at its initial value.
    return lineBytes(format.blocks.at(index).encode(kn330::PanelState(format)));
}

// One window on COM1 = the peer's pseudo-terminal.
struct Rig {
    // Serves as the window's program directory, where its preferences are stored; a fresh one per
    // Rig keeps settings from leaking between tests, and quickOptionIsKeptAndTheRunTimed reopens
    // windows on the same directory to read back what was stored.
    QTemporaryDir programDir;
    PtyTransmitter peer;
    // Held by pointer so the destructor can tear the window down before the peer, and so a test
    // can replace it to simulate the next start.
    std::unique_ptr<TForm1> form;
    // Status panel 0 and whether the window was enabled, per modal window.
    QStringList statusWhileModal;
    // One entry per modal window seen by the watch callback, in the order the windows opened.
    QList<bool> enabledWhileModal;
    // Status panel 2 (the run's time) per modal window.
    QStringList runTimeWhileModal;
    // Its watch callback fires for each modal window; the `if (form)` check skips windows opened
    // while TForm1 is still being constructed, when `form` is still null.
    ModalAnswerer answerer;
    // Status panel 0 when each exchange reached the transmitter.
    QStringList statusAtCommand, statusAtCode, statusAtBlock;
    // Starts true and is ANDed on every block byte, so a single byte sent while the controls are
    // enabled turns it false for good.
    bool enabledWhileBlock = true;

    // An empty `com1` points COM1 at the peer's pseudo-terminal; a path points it elsewhere (a
    // missing device, or the simulator), which leaves the peer idle.
    explicit Rig(const QByteArray& com1 = {}, bool shown = true)
    {
        answerer.policy.watch = [this](QWidget&) {
            if (form) {
                statusWhileModal << form->statusText();
                enabledWhileModal << form->controlsEnabled();
                runTimeWhileModal << runTime();
            }
        };
        // Set before the window is built, so the window's COM1 resolves to this device.
        qputenv("KN330_COM1", com1.isEmpty() ? peer.devicePath().toLocal8Bit() : com1);
        form = std::make_unique<TForm1>(programDir.path());
        if (shown)
            form->show();
        // Start-up message boxes and their watch entries are dropped, so each test counts only the
        // boxes of its own run.
        answerer.messages.clear(); // start-up is not under test here
        statusWhileModal.clear();
        enabledWhileModal.clear();

        // Per-exchange counters, copied into the mutable lambda: inCode counts the code bytes
        // still due after the command, inBlock the block bytes still due.
        int inCode = 0, inBlock = 0;
        peer.onByte = [this, inCode, inBlock](char byte) mutable {
            const QString status = form->statusText();
            // Trace: E0 while idle records the status and sets inCode=4; the fourth code byte
            // records statusAtCode and sets inBlock=10; the tenth block byte records statusAtBlock
            // and returns to idle, so each MILCOL D handshake starts the cycle again; a byte that
            // equals E0 inside the code or block is counted, not taken as a command.
            if (inCode == 0 && inBlock == 0 && byte == kCommand[0]) {
                statusAtCommand << status;
                inCode = 4;
            } else if (inCode > 0) {
                if (--inCode == 0) {
                    statusAtCode << status;
                    inBlock = 10;
                }
            } else if (inBlock > 0) {
                // Checked on every block byte, not only the last, so the window has to stay
                // disabled throughout the block.
                enabledWhileBlock = enabledWhileBlock && !form->controlsEnabled();
                if (--inBlock == 0)
                    statusAtBlock << status;
            }
        };
    }

    // The callback is cleared first because it dereferences `form`; after form.reset() that
    // pointer is null, so a byte arriving during teardown would otherwise dereference it.
    ~Rig()
    {
        peer.onByte = nullptr;
        form.reset();
    }

    FormatPanel* panel(std::string_view suffix) { return form->formatPanel(suffix); }

    // Looks the label up by object name and does not check the result, so a renamed panel fails
    // here with a null dereference.
    QString runTime() const
    {
        return form->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text();
    }

    void program(std::string_view suffix)
    {
        form->chooseFormat(suffix);
        panel(suffix)->programButton()->click();
    }

    // `index` is zero-based while the radio buttons are numbered from 1: index 3 checks
    // RadioButton4, which frequencyDCarriesTheHandshakeCode looks for again later; Button7 starts
    // the run.
    void setFrequency(int index)
    {
        form->Opcje1Click();
        form->frequencyPanel()
            ->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(index + 1))
            ->setChecked(true);
        form->frequencyPanel()->findChild<QPushButton*>(QStringLiteral("Button7"))->click();
    }

    // Every ending leaves the window usable and the status bar empty.
    void expectEndedCleanly() const
    {
        // QVERIFY and QCOMPARE return from this helper only; the failure is recorded, but the
        // calling test goes on running.
        QVERIFY(form->controlsEnabled());
        QCOMPARE(form->statusText(), QString());
    }
};

} // namespace

// Each slot builds its own Rig, so every test gets a new window, pseudo-terminal and preferences
// directory.
class TestWindowRuns : public QObject {
    Q_OBJECT

private slots:
    void programsEachFormatAtDefaults_data();
    void programsEachFormatAtDefaults();
    void milcolSendsThreeBlocksWithReHandshakes();
    void frequencyDCarriesTheHandshakeCode();
    void portThatCannotBeOpened();
    void handshakeEndings_data();
    void handshakeEndings();
    void cancelledDialogSendsOnlyTheCommand_data();
    void cancelledDialogSendsOnlyTheCommand();
    void frequencyPanelClosesAfterACancelledDialog();
    void wrongCodeStopsBeforeTheEncoder();
    void badEchoIsReported_data();
    void badEchoIsReported();
    void milcolFirstBlockFailingEndsTheRun();
    void unreadableFieldStopsBeforeTheLine_data();
    void unreadableFieldStopsBeforeTheLine();
    void programsAgainstTheSimulator();
    void quickOptionIsKeptAndTheRunTimed();
};

void TestWindowRuns::programsEachFormatAtDefaults_data()
{
    QTest::addColumn<QString>("suffix");
    for (const char* s : {"okt", "dec", "nok", "mul"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void TestWindowRuns::programsEachFormatAtDefaults()
{
    QFETCH(QString, suffix);
    // Kept in a named string because program() and formatBySuffix take string_views, which must
    // not outlive the characters they point into.
    const std::string sfx = suffix.toStdString();
    Rig rig;
    rig.program(sfx);

    const kn330::FormatDef& format = kn330::formatBySuffix(sfx);
    // A single-block format: 1 command byte + 4 code bytes + 10 block bytes, with nothing after
    // the first echo.
    QCOMPARE(rig.peer.received.toHex(' '),
             (kCommand + kCodeXXXX + defaultBlock(format, 0)).toHex(' '));
    QCOMPARE(rig.answerer.messages, QStringList{kOk});
    QCOMPARE(rig.answerer.codeDialogs, 1);
    QCOMPARE(rig.statusAtCommand, QStringList{qs(kn330::texts::kCheckingVersion)});
    QCOMPARE(rig.statusAtCode, QStringList{qs(kn330::texts::kVerifyingCode)});
    QCOMPARE(rig.statusAtBlock, QStringList{kProgramming});
    // Empty while the dialog is open and before the verdict; the window
    // stays disabled until the very end.
    QCOMPARE(rig.statusWhileModal, (QStringList{QString(), QString()}));
    // The two modal windows are the code dialog and the final message box; both saw an empty
    // status and disabled controls.
    QCOMPARE(rig.enabledWhileModal, (QList<bool>{false, false}));
    QVERIFY(rig.enabledWhileBlock);
    rig.expectEndedCleanly();
}

void TestWindowRuns::milcolSendsThreeBlocksWithReHandshakes()
{
    Rig rig;
    rig.program("vis");

    const kn330::FormatDef& vis = kn330::milcolVis();
    const QByteArray handshake = kCommand + kCodeXXXX;
    // Every block is preceded by its own command and code, three handshakes in all, and all of
    // them carry the code typed once.
    QCOMPARE(rig.peer.received.toHex(' '),
             (handshake + defaultBlock(vis, 0) + handshake + defaultBlock(vis, 1) + handshake +
              defaultBlock(vis, 2))
                 .toHex(' '));
    QCOMPARE(rig.answerer.messages, QStringList{kOk});
    QCOMPARE(rig.answerer.codeDialogs, 1); // the re-handshakes reuse the code
    QCOMPARE(rig.statusAtBlock,
             (QStringList{kProgramming, QStringLiteral("Programowanie parametrów......"),
                          QStringLiteral("Programowanie parametrów.........")}));
    rig.expectEndedCleanly();
}

void TestWindowRuns::frequencyDCarriesTheHandshakeCode()
{
    Rig rig;
    // The peer accepts only this code, and the dialog answer types the same code, so the run gets
    // past the handshake.
    rig.peer.options().code = "K9#z";
    rig.answerer.policy.codeDialog = [](TForm2& d) {
        d.MaskEdit1->setText(QStringLiteral("K9#z"));
        d.Button1->click();
    };
    rig.setFrequency(3);

    const QByteArray& line = rig.peer.received;
    // 15 bytes: 1 command, 4 code, 10 block; a second handshake would make this longer.
    QCOMPARE(line.size(), 1 + 4 + 10);
    const QByteArray codeInHandshake = line.mid(1, 4);
    const QByteArray block = line.mid(5);
    QCOMPARE(block.left(6).toHex(' '), QByteArray("00 00 00 00 00 0c"));
    // The block's last four bytes equal the code bytes sent in the handshake, whatever that code
    // encodes to.
    QCOMPARE(block.mid(6).toHex(' '), codeInHandshake.toHex(' '));
    QCOMPARE(rig.statusAtBlock, QStringList{qs(kn330::texts::kSettingFrequency)});
    QCOMPARE(rig.answerer.messages, QStringList{kOk});
    QVERIFY(!rig.form->frequencyPanel()->isVisible());
    // The choice stays for the next time the panel opens.
    rig.form->Opcje1Click();
    QVERIFY(rig.form->frequencyPanel()
                ->findChild<QRadioButton*>(QStringLiteral("RadioButton4"))
                ->isChecked());
    rig.expectEndedCleanly();
}

void TestWindowRuns::portThatCannotBeOpened()
{
    // Never shown: the buttons are connected as soon as the window is built.
    Rig rig("/nonexistent/kn330-com1", false);
    rig.program("okt");

    QCOMPARE(rig.answerer.messages,
             QStringList{qs(kn330::texts::kChoosePort) +
                         QString::fromUtf8("\n\nUrządzenie /nonexistent/kn330-com1 nie jest "
                                           "podłączone.")});
    QCOMPARE(rig.answerer.codeDialogs, 0);
    QCOMPARE(rig.peer.received, QByteArray());
    rig.expectEndedCleanly();
}

void TestWindowRuns::handshakeEndings_data()
{
    QTest::addColumn<std::function<void(PtyTransmitter&)>>("setup");
    QTest::addColumn<QString>("message");

    // Each row configures the peer before the run, and every row ends right after the command
    // byte, with one message box and no code dialog.
    QTest::newRow("silent transmitter") << std::function<void(PtyTransmitter&)>(
                                               [](PtyTransmitter& p) { p.options().silent = true; })
                                        << qs(kn330::texts::kNoCommunication);
    QTest::newRow("one non-zero version byte")
        << std::function<void(PtyTransmitter&)>(
               [](PtyTransmitter& p) { p.options().versionBytes = lineBytes("00CC0000"); })
        << qs(kn330::texts::kBadReply);
    QTest::newRow("unsupported series A")
        << std::function<void(PtyTransmitter&)>(
               [](PtyTransmitter& p) { p.options().versionBytes = lineBytes("82AC6ACC"); })
        << qs(kn330::texts::kUnsupportedSeries);
    // The same reply that, in the pseudo-terminal suite, leaves eight bytes in the receive
    // accumulator.
    QTest::newRow("eight-byte answer in one event")
        << std::function<void(PtyTransmitter&)>(
               [](PtyTransmitter& p) { p.options().versionBytes = lineBytes("CCAC6ACC86464686"); })
        << qs(kn330::texts::kBadReply);
}

void TestWindowRuns::handshakeEndings()
{
    QFETCH(std::function<void(PtyTransmitter&)>, setup);
    QFETCH(QString, message);
    Rig rig;
    setup(rig.peer);
    rig.program("okt");

    QCOMPARE(rig.answerer.messages, QStringList{message});
    QCOMPARE(rig.answerer.codeDialogs, 0);
    QCOMPARE(rig.peer.received.toHex(' '), kCommand.toHex(' '));
    rig.expectEndedCleanly();
}

void TestWindowRuns::cancelledDialogSendsOnlyTheCommand_data()
{
    QTest::addColumn<std::function<void(TForm2&)>>("answer");
    QTest::newRow("Anuluj") << std::function<void(TForm2&)>([](TForm2& d) { d.Button2->click(); });
    // Entering this text and pressing OK counts as cancelling: no message box appears and only the
    // command byte goes out.
    QTest::newRow("**** and OK") << std::function<void(TForm2&)>([](TForm2& d) {
        d.MaskEdit1->setText(QStringLiteral("****"));
        d.Button1->click();
    });
    QTest::newRow("caption close") << std::function<void(TForm2&)>([](TForm2& d) { d.close(); });
}

void TestWindowRuns::cancelledDialogSendsOnlyTheCommand()
{
    QFETCH(std::function<void(TForm2&)>, answer);
    Rig rig;
    rig.answerer.policy.codeDialog = answer;
    rig.program("okt");

    QCOMPARE(rig.answerer.codeDialogs, 1);
    QCOMPARE(rig.answerer.messages, QStringList());
    QCOMPARE(rig.peer.received.toHex(' '), kCommand.toHex(' '));
    rig.expectEndedCleanly();
}

void TestWindowRuns::frequencyPanelClosesAfterACancelledDialog()
{
    Rig rig;
    rig.answerer.policy.codeDialog = [](TForm2& d) { d.Button2->click(); };
    rig.setFrequency(1);

    QCOMPARE(rig.answerer.messages, QStringList());
    QCOMPARE(rig.peer.received.toHex(' '), kCommand.toHex(' '));
    // The frequency panel closes even when the run ends in the dialog.
    QVERIFY(!rig.form->frequencyPanel()->isVisible());
    rig.expectEndedCleanly();
}

void TestWindowRuns::wrongCodeStopsBeforeTheEncoder()
{
    Rig rig;
    rig.peer.options().code = "ABCD";
    rig.program("okt");

    QCOMPARE(rig.answerer.messages, QStringList{qs(kn330::texts::kWrongCode)});
    // The default dialog answer sends XXXX; the peer, expecting ABCD, stops the run after the
    // handshake, so no block bytes follow.
    QCOMPARE(rig.peer.received.toHex(' '), (kCommand + kCodeXXXX).toHex(' '));
    QCOMPARE(rig.peer.blocksReceived(), 0);
    rig.expectEndedCleanly();
}

void TestWindowRuns::badEchoIsReported_data()
{
    QTest::addColumn<bool>("split");
    QTest::newRow("tenth byte differs") << false;
    QTest::newRow("split into two events") << true;
}

void TestWindowRuns::badEchoIsReported()
{
    QFETCH(bool, split);
    Rig rig;
    if (split)
        rig.peer.options().splitEcho = true;
    else
        rig.peer.options().corruptEcho = 9;
    rig.program("okt");

    QCOMPARE(rig.answerer.messages, QStringList{kFailed});
    QCOMPARE(rig.peer.blocksReceived(), 1);
    rig.expectEndedCleanly();
}

void TestWindowRuns::milcolFirstBlockFailingEndsTheRun()
{
    Rig rig;
    // With no echo for block 1, the run ends there: no second handshake goes out.
    rig.peer.options().dropEcho = true;
    rig.program("vis");

    QCOMPARE(rig.answerer.messages, QStringList{kFailed});
    QCOMPARE(rig.peer.received.toHex(' '),
             (kCommand + kCodeXXXX + defaultBlock(kn330::milcolVis(), 0)).toHex(' '));
    rig.expectEndedCleanly();
}

void TestWindowRuns::unreadableFieldStopsBeforeTheLine_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::newRow("okt test period") << "okt" << "Czas_testh_okt"
                                     << QStringLiteral("Czas powtarzania testów");
    QTest::newRow("okt transmitter number") << "okt" << "Nr_nad_okt" << QStringLiteral("Numer");
    // Read only by the third MILCOL D block: every block is checked first.
    QTest::newRow("vis third block") << "vis" << "Kodp1" << QString();
}

void TestWindowRuns::unreadableFieldStopsBeforeTheLine()
{
    QFETCH(QString, suffix);
    QFETCH(QString, field);
    QFETCH(QString, label);
    const std::string sfx = suffix.toStdString();
    const std::string name = field.toStdString();
    Rig rig;
    rig.form->chooseFormat(sfx);
    TMaskEdit* edit = rig.panel(sfx)->edit(name);
    // setText bypasses the edit's typing checks, so the empty field reaches the pre-run check that
    // reads every block before any byte goes out.
    edit->setText(QString()); // "__" cannot be read; set by program, no check runs
    rig.panel(sfx)->programButton()->click();

    const kn330::FormatDef& format = kn330::formatBySuffix(sfx);
    QCOMPARE(rig.answerer.messages,
             QStringList{qs(kn330::texts::unreadableField(kn330::fieldForMessage(format, name)))});
    QVERIFY2(rig.answerer.messages[0].contains(label), qPrintable(rig.answerer.messages[0]));
    QCOMPARE(rig.answerer.codeDialogs, 0);
    QCOMPARE(rig.peer.received.toHex(' '), QByteArray()); // nothing went on the line
    // The offending edit receives the focus, so the installer can correct it.
    QCOMPARE(rig.form->focusWidget(), static_cast<QWidget*>(edit));
    rig.expectEndedCleanly();
}

// Same old-fashioned run against kn330-sim, the simulator the README's run
// command puts on COM1.
void TestWindowRuns::programsAgainstTheSimulator()
{
    SimProcess sim(QStringLiteral(KN330_SIM_PATH));
    // An empty device means the simulator did not start; its first output line is shown as the
    // failure reason.
    QVERIFY2(!sim.device().isEmpty(), sim.firstLine().constData());
    Rig rig(sim.device());
    rig.program("nok");
    QCOMPARE(rig.answerer.messages, QStringList{kOk});
    rig.expectEndedCleanly();
}

void TestWindowRuns::quickOptionIsKeptAndTheRunTimed()
{
    Rig rig;
    QCheckBox* quick = rig.form->quickOption();
    // The option lives in the port panel, not the programming panel.
    QCOMPARE(quick->parentWidget(), rig.form->portPanel());
    QCOMPARE(quick->text().remove('&'), qs(kn330::texts::kQuickOptionCaption)); // '&': Alt letter
    QVERIFY(!quick->isChecked()); // off until the installer turns it on
    // With the other choices: under the device list, above "Wybierz" and
    // "Anuluj", and inside the panel.
    QVERIFY(quick->y() > rig.form->portDeviceBox()->geometry().bottom());
    for (const char* button : {"Button13", "Button14"})
        QVERIFY2(quick->geometry().bottom() < rig.form->findChild<QWidget*>(button)->y(), button);
    QVERIFY(rig.form->portPanel()->rect().contains(quick->geometry()));

    // Set, it takes effect on "Wybierz" and is kept when the window closes.
    rig.form->Opcje2Click();
    QVERIFY(!quick->toolTip().isEmpty());
    quick->click();
    rig.form->Button13Click();
    rig.form->close();
    QVERIFY(kn330::openPreferences(rig.programDir.path())
                ->value(QStringLiteral("programming/quick"))
                .toBool());

    // A quick run: the same exchange, the result shown with the run's time.
    QCOMPARE(rig.runTime(), QString());
    rig.program("okt");
    QCOMPARE(rig.answerer.messages, QStringList{kOk});
    QCOMPARE(rig.peer.received.toHex(' '),
             (kCommand + kCodeXXXX + defaultBlock(kn330::larsOkt(), 0)).toHex(' '));
    // The time while the code dialog is open; with the result, the
    // transmitter's number, the result in short and the time, which stay
    // until the next run.
    QCOMPARE(rig.runTimeWhileModal.size(), 2);
    // While the code dialog is open, panel 2 shows only the time, such as "3,4 s".
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+,\\d s$"))
                 .match(rig.runTimeWhileModal[0])
                 .hasMatch(),
             qPrintable(rig.runTimeWhileModal[0]));
    // With the result box, the panel shows the transmitter number, the short result and the time.
    QVERIFY2(QRegularExpression(QStringLiteral("^001 OK · \\d+,\\d s$"))
                 .match(rig.runTimeWhileModal[1])
                 .hasMatch(),
             qPrintable(rig.runTimeWhileModal[1]));
    QCOMPARE(rig.runTime(), rig.runTimeWhileModal[1]);
    rig.expectEndedCleanly();

    // The next start finds it on.
    rig.form = std::make_unique<TForm1>(rig.programDir.path());
    QVERIFY(rig.form->quickOption()->isChecked());
    // "Anuluj" leaves it as set; the close stores it all the same.
    rig.form->Opcje2Click();
    rig.form->quickOption()->click();
    // "Anuluj" (Button14) does not undo the click; the close stores the toggled state, so the next
    // window starts with the option off.
    rig.form->Button14Click();
    rig.form->close();
    rig.form = std::make_unique<TForm1>(rig.programDir.path());
    QVERIFY(!rig.form->quickOption()->isChecked());
}

QTEST_MAIN(TestWindowRuns)
#include "tst_window_runs.moc"
