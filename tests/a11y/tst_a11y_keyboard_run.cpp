// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Programming runs as a keyboard-only installer makes them: the format
// chosen through the menu with Alt and the arrows, Tab to "Programuj",
// Space, Enter in the access-code dialog and on every message box; and the
// status bar's progress texts as a screen reader reads them while the run
// goes on. COM1 is a pseudo-terminal with a transmitter on its other end:
// the test's own transmitter, or kn330-sim.

#include "format.h"
#include "format_panel.h"
#include "kodpin.h"
#include "messages.h"
#include "modal_answerer.h"
#include "pty_transmitter.h"
#include "qt_text.h"
#include "sim_process.h"
#include "test.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using kn330::testing::ModalAnswerer;
using kn330::testing::PtyTransmitter;
using kn330::testing::SimProcess;

using kn330::qs;

namespace {

// The window on COM1 = `device`, shown and active.
struct Window {
    QTemporaryDir programDir;
    ModalAnswerer answerer;
    std::unique_ptr<TForm1> form;

    explicit Window(const QByteArray& device)
    {
        // Enter in the access-code dialog (its field has the focus, "OK" is
        // its default button) and Enter on every message box.
        answerer.policy.byKeyboard = true;
        qputenv("KN330_COM1", device);
        form = std::make_unique<TForm1>(programDir.path());
        form->show();
        form->activateWindow();
        answerer.messages.clear(); // start-up is not under test here
    }

    // Alt, then the arrows and Enter in "Wybór systemu": the item of
    // `suffix`, counted in menu order.
    void chooseByMenu(std::string_view suffix)
    {
        QMenuBar* bar = form->menuBar();
        QTest::keyClick(form.get(), Qt::Key_Alt);
        QTRY_VERIFY(bar->hasFocus());
        QTest::keyClick(bar, Qt::Key_Down);
        QMenu* systems = form->findChild<QMenu*>("Wybrsystemu1");
        QTRY_VERIFY(systems->isVisible());
        for (const kn330::FormatDef* format : kn330::allFormats()) {
            if (format->suffix == suffix)
                break;
            QTest::keyClick(systems, Qt::Key_Down);
        }
        QTest::keyClick(systems, Qt::Key_Return);
        QTRY_VERIFY(form->formatPanel(suffix)->isVisible());
    }

    // Tab from the start of the panel to "Programuj", then Space.
    void programByKeyboard(std::string_view suffix)
    {
        QPushButton* program = form->formatPanel(suffix)->programButton();
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        QTest::keyClick(form.get(), Qt::Key_Tab);
        for (int tabs = 0; QApplication::focusWidget() != program && tabs < 100; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), program);
        QTest::keyClick(program, Qt::Key_Space);
    }

    QLabel* statusPanel() const { return form->statusBar()->findChild<QLabel*>("StatusPanel0"); }
};

} // namespace

class A11yKeyboardRunTest : public QObject {
    Q_OBJECT
private slots:
    void statusIsReadAsItChanges();
    void keyboardRunAgainstTheSimulator();
};

// A reader asks the status panel for its name; at every step of the run it
// must be the progress text just shown.
void A11yKeyboardRunTest::statusIsReadAsItChanges()
{
    PtyTransmitter peer;
    Window w(peer.devicePath().toLocal8Bit());
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    // A fixed name would stop the label from telling readers of its changes.
    QVERIFY(w.statusPanel()->accessibleName().isEmpty());

    // One run on the line: the command byte, four code bytes, ten block
    // bytes. Read when the command, the code's last byte and the block's
    // last byte arrive.
    QStringList read;
    int received = 0;
    peer.onByte = [&](char) {
        if (received == 0 || received == 4 || received == 14)
            read << QAccessible::queryAccessibleInterface(w.statusPanel())->text(QAccessible::Name);
        ++received;
    };
    w.chooseByMenu("okt");
    w.programByKeyboard("okt");
    peer.onByte = nullptr;

    QCOMPARE(w.answerer.messages, QStringList{qs(kn330::texts::kProgrammedOk)});
    QCOMPARE(read,
             (QStringList{qs(kn330::texts::kCheckingVersion), qs(kn330::texts::kVerifyingCode),
                          qs(kn330::larsOkt().blocks.at(0).statusText)}));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.statusPanel())->text(QAccessible::Name),
             QString());
}

void A11yKeyboardRunTest::keyboardRunAgainstTheSimulator()
{
    SimProcess sim(QStringLiteral(KN330_SIM_PATH));
    QVERIFY2(!sim.device().isEmpty(), sim.firstLine().constData());
    {
        Window w(sim.device());
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.chooseByMenu("nok");
        w.programByKeyboard("nok");
        QCOMPARE(w.answerer.codeDialogs, 1);
        QCOMPARE(w.answerer.messages, QStringList{qs(kn330::texts::kProgrammedOk)});
        QVERIFY(w.form->controlsEnabled());
        QCOMPARE(w.form->statusText(), QString());
    }
}

QTEST_MAIN(A11yKeyboardRunTest)
#include "tst_a11y_keyboard_run.moc"
