// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The masked edit widget against the behaviour of the fields it imitates,
// above all where Qt's inputMask would differ: a typed 0 in a field whose
// blank is 0, the completeness of such a field, a gap in the middle of the
// text, change notification for program changes, and the refusal to leave an
// incomplete field the user edited.

#include "mask_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A window with two fields, so that Tab has somewhere to go.
struct TwoFields {
    // The window is the Qt parent of both fields, so they are deleted with it when a test's
    // TwoFields goes out of scope.
    QWidget window;
    // The field under test; its mask and text come from the constructor's arguments.
    TMaskEdit* first = new TMaskEdit(&window);
    // The Tab target; the constructor gives it "123" under "000;1;_", which the typing rows show
    // to be complete.
    TMaskEdit* second = new TMaskEdit(&window);

    // The mask is set before the text, as in every test here, so the program's text is read
    // against the mask it will be shown under.
    TwoFields(const QString& mask, const QString& text)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        first->setEditMask(mask);
        first->setText(text);
        second->setEditMask("000;1;_");
        second->setText("123");
        // Shown and activated so that setFocus and Tab can move keyboard focus, which the focus
        // tests then wait for with QTRY_VERIFY.
        window.show();
        window.activateWindow();
    }
};

// Sends a key press carrying `text`, as a keyboard layout would; QTest's
// keyClicks only takes Latin-1.
void typeText(QWidget* w, const QString& text)
{
    // The key code is unknown, so the widget has only the event's text to go by, as with a
    // character from a non-Latin-1 layout.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Runs the event loop three times, so that events posted while earlier ones were handled, such as
// a deferred return of focus, also run before focus is checked.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name.
class MaskEditTest : public QObject {
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void programText_data();
    void programText();
    void changeNotification();
    void checkResettingFromChangeHandler();
    void paddedTextForShortEntries();
    void passwordEchoHidesTheCode();
    void refusesToLeaveEditedIncompleteField();
    void leavesCompleteOrProgramSetField_data();
    void leavesCompleteOrProgramSetField();
};

// Keys typed into a field that starts with `initial` (the whole text
// selected first, as entering a field by Tab does, when `selectAll`).
void MaskEditTest::typing_data()
{
    // The mask under test, and the text the program sets before any key.
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("keys");
    // `shown` is the display with blank characters, `text` is Text() without them, and `complete`
    // is isComplete().
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");

    // One digit into an empty three-digit field: the two unfilled places show the blank '_', so
    // the field shows "1__", Text() is "1", and the field is still incomplete.
    QTest::newRow("digits fill from the start") << "000;1;_"
                                                << "" << false << "1"
                                                << "1__"
                                                << "1" << false;
    QTest::newRow("three digits complete") << "000;1;_"
                                           << "" << false << "123"
                                           << "123"
                                           << "123" << true;
    // With all of "001" selected, a typed 7 replaces the selection and blanks the rest, so the
    // field shows "7__".
    QTest::newRow("typing over a selection") << "000;1;_"
                                             << "001" << true << "7"
                                             << "7__"
                                             << "7" << false;
    QTest::newRow("letter refused by a digit") << "000;1;_"
                                               << "" << false << "a"
                                               << "___"
                                               << "" << false;
    // With blank 0, a typed 0 looks the same as the blank, so Text() is "" and the field counts as
    // unfilled and incomplete.
    QTest::newRow("typed 0 is unfilled with blank 0") << "0;1;0"
                                                      << "8" << true << "0"
                                                      << "0"
                                                      << "" << false;
    QTest::newRow("typed 5 with blank 0") << "0;1;0"
                                          << "8" << true << "5"
                                          << "5"
                                          << "5" << true;
    QTest::newRow("upper case forced") << ">L;1; "
                                       << "A" << true << "b"
                                       << "B"
                                       << "B" << true;
    // A digit is refused where a letter is wanted, so "A" stays and the field remains complete.
    QTest::newRow("digit refused by a letter") << ">L;1; "
                                               << "A" << true << "1"
                                               << "A"
                                               << "A" << true;
    QTest::newRow("code letter upper case") << ">A;1;_"
                                            << "1" << true << "g"
                                            << "G"
                                            << "G" << true;
    QTest::newRow("any character") << "CCCC;1;_"
                                   << "XXXX" << true << "a*"
                                   << "a*__"
                                   << "a*" << false;
    // selectAll is false here, so the cursor sits after "123", and Backspace blanks the 3.
    QTest::newRow("backspace blanks the last digit") << "000;1;_"
                                                     << "123" << false << "\b"
                                                     << "12_"
                                                     << "12" << false;
    // Even a position that takes any character refuses this non-ASCII letter, so nothing changes.
    QTest::newRow("non-ASCII refused") << "CCCC;1;_"
                                       << "" << false << "ą"
                                       << "____"
                                       << "" << false;
}

void MaskEditTest::typing()
{
    QFETCH(QString, mask);
    QFETCH(QString, initial);
    QFETCH(bool, selectAll);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    QFETCH(bool, complete);

    // A fresh widget for each row, so no state carries over between rows.
    TMaskEdit edit;
    edit.setEditMask(mask);
    edit.setText(initial);
    if (selectAll)
        edit.selectAll();
    else
        edit.setCursorPosition(initial.size());
    for (QChar c : keys) {
        // In `keys`, '\b' is sent as the Backspace key, and every other character as typed text
        // through typeText.
        if (c == '\b')
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else
            typeText(&edit, QString(c));
    }
    QCOMPARE(edit.shown(), shown);
    QCOMPARE(edit.Text(), text);
    QCOMPARE(edit.isComplete(), complete);
    // QLineEdit's own text() must equal the shown text, blanks included, while Text() drops the
    // blanks.
    QCOMPARE(edit.QLineEdit::text(), shown); // what the user sees
}

void MaskEditTest::programText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");

    QTest::newRow("fits") << "000;1;_"
                          << "001"
                          << "001"
                          << "001";
    // The 'a' is refused by its digit position, but the 3 keeps its place: the field shows "1_3",
    // and Text() reports the gap as a space, giving "1 3".
    QTest::newRow("refused middle character leaves a gap") << "000;1;_"
                                                           << "1a3"
                                                           << "1_3"
                                                           << "1 3";
    // Characters past the mask's three positions are dropped.
    QTest::newRow("longer text is cut") << "000;1;_"
                                        << "12345"
                                        << "123"
                                        << "123";
    QTest::newRow("short text leaves the end unfilled") << "0000;1;_"
                                                        << "12"
                                                        << "12__"
                                                        << "12";
    QTest::newRow("empty clears") << "00;1;_"
                                  << ""
                                  << "__"
                                  << "";
    // Set by the program, a 0 in a blank-0 field also reads as unfilled, so Text() is "".
    QTest::newRow("0 in a blank-0 field is unfilled") << "0;1;0"
                                                      << "0"
                                                      << "0"
                                                      << "";
    QTest::newRow("space blank") << ">L;1; "
                                 << "p"
                                 << "P"
                                 << "P";
    // A mask with only its first part still takes and shows a digit.
    QTest::newRow("mask without blank part") << "0"
                                             << "3"
                                             << "3"
                                             << "3";
}

void MaskEditTest::programText()
{
    QFETCH(QString, mask);
    QFETCH(QString, set);
    QFETCH(QString, shown);
    QFETCH(QString, text);

    TMaskEdit edit;
    edit.setEditMask(mask);
    edit.setText(set);
    QCOMPARE(edit.shown(), shown);
    QCOMPARE(edit.Text(), text);
}

void MaskEditTest::changeNotification()
{
    TMaskEdit edit;
    edit.setEditMask("000;1;_");
    edit.setText("001");
    // The spy is made after the first setText, so that change is not counted.
    QSignalSpy spy(&edit, &TMaskEdit::changed);

    edit.setText("001"); // same shown text: nothing changed
    QCOMPARE(spy.count(), 0);
    edit.setText("002"); // the program's change is a change
    QCOMPARE(spy.count(), 1);
    // The cursor goes to the end, so Backspace turns "002" into "00_".
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Backspace); // and so is the user's
    QCOMPARE(spy.count(), 2);
    // The x is Latin-1, so keyClicks can send it, and the digit position refuses it.
    QTest::keyClicks(&edit, "x"); // a refused key changes nothing
    QCOMPARE(spy.count(), 2);
}

// A check that puts a value back from its change handler raises the change
// again; the widget must end with the handler's text, not the typed one.
void MaskEditTest::checkResettingFromChangeHandler()
{
    TMaskEdit edit;
    edit.setEditMask("0;1;_");
    edit.setText("5");
    QStringList seen;
    // The handler calls setText from inside the change signal; `seen` records each emission in
    // order, the typed value first and then the reset.
    QObject::connect(&edit, &TMaskEdit::changed, &edit, [&] {
        seen << edit.Text();
        if (edit.Text() == "0")
            edit.setText("4");
    });
    // Everything is selected, so the typed 0 replaces the 5.
    edit.selectAll();
    QTest::keyClicks(&edit, "0");
    QCOMPARE(seen, QStringList({"0", "4"}));
    QCOMPARE(edit.Text(), QString("4"));
    QVERIFY(!edit.isUserEdited()); // the program's reset clears the user's mark
}

void MaskEditTest::paddedTextForShortEntries()
{
    TMaskEdit edit;
    edit.setEditMask("CCCC;1;_");
    edit.setText("XXXX");
    edit.selectAll();
    // Delete on the whole selection blanks all four positions before the new text is typed.
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, "ab");
    QCOMPARE(edit.Text(), QString("ab"));
    // paddedText fills the unfilled positions with spaces up to the mask's length of four, while
    // Text() stops at the last typed character.
    QCOMPARE(edit.paddedText(), QString("ab  "));
}

void MaskEditTest::passwordEchoHidesTheCode()
{
    TMaskEdit edit;
    edit.setEditMask("CCCC;1;_");
    // Echo is switched on before the text is set; displayText must hide the code while Text()
    // still returns it.
    edit.setPasswordEcho(true);
    edit.setText("AB12");
    QVERIFY(!edit.displayText().contains("AB12"));
    QCOMPARE(edit.Text(), QString("AB12"));
}

void MaskEditTest::refusesToLeaveEditedIncompleteField()
{
    TwoFields f("000;1;_", "001");
    QSignalSpy exited(f.first, &TMaskEdit::exited);
    f.first->setFocus(Qt::OtherFocusReason);
    // Focus arrives through events, so the check waits for it.
    QTRY_VERIFY(f.first->hasFocus());

    f.first->setCursorPosition(3);
    QTest::keyClick(f.first, Qt::Key_Backspace); // "00_": incomplete, edited
    QTest::keyClick(f.first, Qt::Key_Tab);
    // Tab may move focus away for a moment before the field takes it back, so the check waits,
    // runs the event loop, and then checks again that focus stayed.
    QTRY_VERIFY(f.first->hasFocus());
    settle();
    QVERIFY(f.first->hasFocus());
    QCOMPARE(exited.count(), 0);
    QVERIFY(!QApplication::activeModalWidget()); // no message

    // After the Backspace, the cursor is on the blank third place, so the 7 fills it and the field
    // reads "007".
    QTest::keyClicks(f.first, "7"); // complete again: the field lets go
    QTest::keyClick(f.first, Qt::Key_Tab);
    QTRY_VERIFY(f.second->hasFocus());
    QCOMPARE(exited.count(), 1);
    QCOMPARE(f.first->Text(), QString("007"));
}

void MaskEditTest::leavesCompleteOrProgramSetField_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("programText");
    QTest::addColumn<QString>("keys");

    // The field is incomplete, but only the program has set its text, so leaving it is allowed.
    QTest::newRow("untouched incomplete field") << "000;1;_"
                                                << "1"
                                                << "";
    // "!clear" is not typed as keys: the test types 9 and then has the program empty the field.
    QTest::newRow("edited then cleared by the program") << "0;1;_"
                                                        << ""
                                                        << "!clear";
    // Typed and complete, so the user's edit does not hold the field.
    QTest::newRow("edited and complete") << "00;1;_"
                                         << ""
                                         << "42";
}

void MaskEditTest::leavesCompleteOrProgramSetField()
{
    QFETCH(QString, mask);
    QFETCH(QString, programText);
    QFETCH(QString, keys);

    TwoFields f(mask, programText);
    QSignalSpy exited(f.first, &TMaskEdit::exited);
    f.first->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(f.first->hasFocus());
    if (keys == "!clear") {
        QTest::keyClicks(f.first, "9");
        // A change made by the program clears the user-edited mark, as
        // checkResettingFromChangeHandler shows, so the empty field may be left.
        f.first->setText(""); // as a check that empties the field does
    } else if (!keys.isEmpty()) {
        QTest::keyClicks(f.first, keys);
    }
    QTest::keyClick(f.first, Qt::Key_Tab);
    QTRY_VERIFY(f.second->hasFocus());
    // Focus is checked again after the event loop has run, so a late return of focus to the first
    // field would fail the test.
    settle();
    QVERIFY(f.second->hasFocus());
    QCOMPARE(exited.count(), 1);
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(MaskEditTest)
#include "tst_mask_edit.moc"
