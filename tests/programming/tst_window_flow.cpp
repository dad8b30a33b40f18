// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The installer's flow through a run, on the real main window with its
// serial component on a pseudo-terminal and a simulated transmitter behind
// it (quick programming, so a run takes a moment): the way out of the
// access-code dialog, what the status bar shows during and after a run, the
// message boxes' icons, and stopping a MILCOL D run between its blocks.
// Keys and clicks are real events where the focus decides where they go.

#include "format.h"
#include "format_panel.h"
#include "journal_store.h"
#include "kodpin.h"
#include "mask_edit.h"
#include "messages.h"
#include "modal_answerer.h"
#include "preferences.h"
#include "pty_transmitter.h"
#include "qt_text.h"
#include "test.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using kn330::qs;
using kn330::testing::ModalAnswerer;
using kn330::testing::PtyTransmitter;

namespace {

const QByteArray kCommand = QByteArray::fromHex("E0");
constexpr int kHandshakeBytes = 1 + 4;
constexpr int kBlockBytes = 10;

QByteArray lineBytes(const kn330::Block& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()),
                      static_cast<qsizetype>(block.size()));
}

struct Rig {
    QTemporaryDir programDir;
    PtyTransmitter peer;
    ModalAnswerer answerer;
    std::unique_ptr<TForm1> form;
    QList<QMessageBox::Icon> icons; // of each message box, in order
    // Called for every byte the transmitter takes, with how many came before it.
    std::function<void(int)> onByte;

    Rig()
    {
        kn330::openPreferences(programDir.path())->setValue("programming/quick", true);
        qputenv("KN330_COM1", peer.devicePath().toLocal8Bit());
        answerer.policy.watch = [this](QWidget& w) {
            if (auto* box = qobject_cast<QMessageBox*>(&w))
                icons << box->icon();
        };
        form = std::make_unique<TForm1>(programDir.path());
        form->show();
        form->activateWindow();
        answerer.clear();
        peer.onByte = [this](char) {
            if (onByte)
                onByte(static_cast<int>(peer.received.size()) - 1);
        };
    }
    ~Rig()
    {
        peer.onByte = nullptr;
        form.reset();
    }

    QLabel* runPanel() const { return form->findChild<QLabel*>("StatusPanel2"); }
    QPushButton* stopButton() const { return form->findChild<QPushButton*>("ButtonStop"); }

    void program(std::string_view suffix)
    {
        form->chooseFormat(suffix);
        form->formatPanel(suffix)->programButton()->click();
    }
    // The window back in the installer's hands: the controls enabled.
    void expectUsable() const
    {
        QVERIFY(form->controlsEnabled());
        QVERIFY(form->centralWidget()->isEnabled());
        QVERIFY(form->menuBar()->isEnabled());
        QCOMPARE(form->statusText(), QString());
    }
};

// Blanks the dialog's field and types `text`, key by key.
void retype(TMaskEdit* field, const QString& text)
{
    field->setCursorPosition(field->maxLength());
    for (int i = 0; i < field->maxLength(); ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(field, text);
}

bool matches(const QString& pattern, const QString& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

} // namespace

class TestWindowFlow : public QObject {
    Q_OBJECT

private slots:
    void codeDialogCancelsInTheRun_data();
    void codeDialogCancelsInTheRun();
    void milcolRunShowsItsBlocksAndResult();
    void codeDialogTimeIsNotTheRunsTime();
    void outcomesHaveTheirIcons();
    void milcolRunStopsBetweenBlocks_data();
    void milcolRunStopsBetweenBlocks();
};

// A short code no longer traps the installer in the dialog of a real run:
// each way out cancels, and only the command byte has gone out.
void TestWindowFlow::codeDialogCancelsInTheRun_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("way");
    QTest::newRow("nothing, click") << QString() << "click";
    QTest::newRow("one, Esc") << "a" << "Esc";
    QTest::newRow("three, Shift+Tab and Space") << "abc" << "keys";
}

void TestWindowFlow::codeDialogCancelsInTheRun()
{
    QFETCH(QString, typed);
    QFETCH(QString, way);
    Rig rig;
    rig.answerer.policy.codeDialog = [&](TForm2& d) {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        retype(d.MaskEdit1, typed);
        if (way == "click") {
            QTest::mouseClick(d.Button2, Qt::LeftButton);
        } else if (way == "Esc") {
            // Pressed in the field just typed into. (The application's focus
            // widget can still be the main window's for a moment after the
            // dialog is active, and an Esc sent there never reaches it.)
            QTRY_VERIFY(d.MaskEdit1->hasFocus());
            QTest::keyClick(d.MaskEdit1, Qt::Key_Escape);
        } else {
            // Back from the field to "Anuluj", the last in the Tab order.
            QTRY_VERIFY(d.MaskEdit1->hasFocus());
            QTest::keyClick(d.MaskEdit1, Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.Button2));
            QTest::keyClick(d.Button2, Qt::Key_Space);
        }
    };
    rig.program("okt");

    QCOMPARE(rig.answerer.codeDialogs, 1);
    QCOMPARE(rig.answerer.messages, QStringList());
    QCOMPARE(rig.peer.received.toHex(' '), kCommand.toHex(' '));
    QVERIFY2(matches(QString::fromUtf8("001 anulowano · \\d+,\\d s"), rig.runPanel()->text()),
             qPrintable(rig.runPanel()->text()));
    rig.expectUsable();
}

// While the blocks go out the status bar stays enabled, with the block under
// way beside the time and "Przerwij" to press; the rest of the window is
// disabled. Afterwards panel 2 keeps the result until the next run.
void TestWindowFlow::milcolRunShowsItsBlocksAndResult()
{
    Rig rig;
    QStringList blocksShown;
    bool statusBarReadable = true, restDisabled = true, stopOffered = true;
    rig.onByte = [&](int before) {
        const int inBlocks = before - kHandshakeBytes;
        if (before < kHandshakeBytes || inBlocks % (kHandshakeBytes + kBlockBytes) >= kBlockBytes)
            return; // a handshake
        blocksShown << rig.runPanel()->text().section(QString::fromUtf8(" · "), 0, 0);
        statusBarReadable = statusBarReadable && rig.form->statusBar()->isEnabled() &&
            rig.runPanel()->isEnabled();
        restDisabled = restDisabled && !rig.form->centralWidget()->isEnabled() &&
            !rig.form->menuBar()->isEnabled();
        // Offered while another block is to follow, and only then.
        if (inBlocks < 2 * (kHandshakeBytes + kBlockBytes))
            stopOffered = stopOffered && rig.stopButton()->isVisible() &&
                rig.stopButton()->isEnabled() && !rig.form->portStatePanel()->isVisible();
        else
            stopOffered = stopOffered && !rig.stopButton()->isVisible();
    };
    rig.program("vis");

    QCOMPARE(rig.answerer.messages, QStringList{qs(kn330::texts::kProgrammedOk)});
    blocksShown.removeDuplicates();
    QCOMPARE(blocksShown, (QStringList{"blok 1/3", "blok 2/3", "blok 3/3"}));
    QVERIFY(statusBarReadable);
    QVERIFY(restDisabled);
    QVERIFY(stopOffered);
    QVERIFY(!rig.stopButton()->isVisible());
    QVERIFY(rig.form->portStatePanel()->isVisible()); // back in its place
    QVERIFY2(matches(QString::fromUtf8("001 OK · \\d+,\\d s"), rig.runPanel()->text()),
             qPrintable(rig.runPanel()->text()));
    rig.expectUsable();

    // The next run starts afresh: a one-block run shows its time alone.
    QString shownAtBlock;
    rig.peer.received.clear();
    rig.onByte = [&](int before) {
        if (before == kHandshakeBytes)
            shownAtBlock = rig.runPanel()->text();
    };
    rig.program("okt");
    QVERIFY2(matches("\\d+,\\d s", shownAtBlock), qPrintable(shownAtBlock));
    QVERIFY(!rig.stopButton()->isVisible());
}

// The run's clock stands still while the installer types the code.
void TestWindowFlow::codeDialogTimeIsNotTheRunsTime()
{
    Rig rig;
    QString atOpen, afterWhile;
    rig.answerer.policy.codeDialog = [&](TForm2& d) {
        atOpen = rig.runPanel()->text();
        QTest::qWait(700); // several of the clock's ticks
        afterWhile = rig.runPanel()->text();
        ModalAnswerer::pressOk(d);
    };
    rig.program("okt");
    QCOMPARE(rig.answerer.messages, QStringList{qs(kn330::texts::kProgrammedOk)});
    QVERIFY(matches("\\d+,\\d s", atOpen));
    QCOMPARE(afterWhile, atOpen);
}

// Success, a nothing-changed ending and a failed block, each with its
// standard icon.
void TestWindowFlow::outcomesHaveTheirIcons()
{
    Rig rig;
    rig.program("okt");
    rig.peer.options().code = "ABCD";
    rig.program("okt");
    rig.peer.options().code = "XXXX";
    rig.peer.options().corruptEcho = 9;
    rig.program("okt");

    QCOMPARE(rig.answerer.messages,
             (QStringList{qs(kn330::texts::kProgrammedOk), qs(kn330::texts::kWrongCode),
                          qs(kn330::texts::kProgrammingFailed) + QStringLiteral("\r\n") +
                              qs(kn330::texts::quickRunMayBeTooFast())}));
    QCOMPARE(rig.icons, (QList<QMessageBox::Icon>{QMessageBox::Information, QMessageBox::Warning,
                                                   QMessageBox::Critical}));
    QCOMPARE(rig.runPanel()->text().section(QString::fromUtf8(" · "), 0, 0),
             QString::fromUtf8("001 błąd echa"));
}

// "Przerwij", or Esc while the run waits, ends a MILCOL D run once the block
// under way is confirmed: no byte of the next block goes out, the installer
// is told how many the transmitter holds, and the journal says `cancelled`
// with the confirmed block.
void TestWindowFlow::milcolRunStopsBetweenBlocks_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Przerwij") << false;
    QTest::newRow("Esc") << true;
}

void TestWindowFlow::milcolRunStopsBetweenBlocks()
{
    QFETCH(bool, byEscape);
    Rig rig;
    bool stopTaken = false;
    rig.onByte = [&](int before) {
        if (before != kHandshakeBytes) // the first byte of block 1
            return;
        // Pressed while the run waits, once the transmitter has the byte.
        QTimer::singleShot(0, rig.form.get(), [&] {
            if (byEscape) {
                // Back from the code dialog, as the desktop gives it back.
                rig.form->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(rig.form.get()));
                QTest::keyClick(rig.form.get(), Qt::Key_Escape);
            } else {
                QTest::mouseClick(rig.stopButton(), Qt::LeftButton);
            }
            stopTaken = !rig.stopButton()->isEnabled(); // taken: once is enough
        });
    };
    rig.program("vis");
    QVERIFY(stopTaken);

    const QByteArray block1 = lineBytes(kn330::milcolVis().blocks[0].encode(
        kn330::PanelState(kn330::milcolVis())));
    QCOMPARE(rig.peer.received.toHex(' '),
             (kCommand + QByteArray::fromHex("1A1A1A1A") + block1).toHex(' '));
    QCOMPARE(rig.answerer.messages, QStringList{qs(kn330::texts::stoppedBetweenBlocks(1, 3))});
    QVERIFY(rig.answerer.messages[0].contains(QString::fromUtf8("potwierdził 1 z 3")));
    QCOMPARE(rig.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    QVERIFY2(matches(QString::fromUtf8("001 przerwano 1/3 · \\d+,\\d s"), rig.runPanel()->text()),
             qPrintable(rig.runPanel()->text()));

    const std::vector<kn330::journal::Entry> entries =
        kn330::journal::readEntries(rig.form->journalFile());
    QCOMPARE(entries.size(), std::size_t{1});
    QCOMPARE(entries[0].outcome, QStringLiteral("cancelled"));
    QCOMPARE(entries[0].blocks.size(), std::size_t{1});
    QCOMPARE(entries[0].message, qs(kn330::texts::asLines(kn330::texts::stoppedBetweenBlocks(1, 3))));
    rig.expectUsable();
}

QTEST_MAIN(TestWindowFlow)
#include "tst_window_flow.moc"
