// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The access-code dialog: what it shows, what each way of closing it leaves
// in AccessCode(), and that every dialog starts afresh.

#include "kodpin.h"
#include "mask_edit.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestKodpin : public QObject {
    Q_OBJECT

private slots:
    void showsItsControls();
    void enterTakesTheEntry_data();
    void enterTakesTheEntry();
    void cancelAndCaptionCloseBothCancel();
    void shortEntryCancels_data();
    void shortEntryCancels();
    void shortEntryOnOkShowsTheHintButEnterTakesIt();
    void askShowsAFreshDialogEachTime();
};

namespace {

// Blanks the whole field and types `text` from its first position.
void retype(TMaskEdit* field, const QString& text)
{
    field->setFocus();
    field->setCursorPosition(field->maxLength());
    for (int i = 0; i < field->maxLength(); ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(field, text);
}

} // namespace

void TestKodpin::showsItsControls()
{
    TForm2 dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Podaj kod PIN"));
    QVERIFY(dialog.windowFlags() & Qt::Tool);
    // Drawn for a small font: the label and the field grow to their texts
    // with the font in use and the field moves right as far as the label
    // needs (tst_layout checks that they fit exactly where they must).
    const auto atLeast = [](QSize s, QSize drawn) {
        return s.width() >= drawn.width() && s.height() >= drawn.height();
    };
    QVERIFY(atLeast(dialog.size(), {335, 108}));
    QCOMPARE(dialog.Label1->text(), QStringLiteral("Wprowadź kod dostępu dla nadajnika KN330:"));
    QCOMPARE(dialog.Label1->pos(), QPoint(26, 26));
    QVERIFY(atLeast(dialog.Label1->size(), {217, 13}));
    QCOMPARE(dialog.MaskEdit1->y(), 20);
    QVERIFY(dialog.MaskEdit1->x() >= 262);
    QVERIFY(dialog.MaskEdit1->x() > dialog.Label1->geometry().right());
    QVERIFY(atLeast(dialog.MaskEdit1->size(), {40, 21}));
    QVERIFY(dialog.MaskEdit1->geometry().right() < dialog.width());
    QCOMPARE(dialog.MaskEdit1->editMask(), QStringLiteral("CCCC;1;_"));
    QCOMPARE(dialog.MaskEdit1->shown(), QStringLiteral("XXXX"));
    QCOMPARE(dialog.MaskEdit1->maxLength(), 4);
    // The code is a secret: the field never shows it.
    QCOMPARE(dialog.MaskEdit1->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.Button1->text().remove('&'), QStringLiteral("OK"));
    QCOMPARE(dialog.Button1->geometry(), QRect(46, 60, 75, 25));
    QVERIFY(dialog.Button1->isDefault());
    QCOMPARE(dialog.Button2->text().remove('&'), QStringLiteral("Anuluj"));
    QCOMPARE(dialog.Button2->geometry(), QRect(224, 58, 75, 25));
    QCOMPARE(dialog.MaskEdit1->nextInFocusChain(), static_cast<QWidget*>(dialog.Button1));
    QCOMPARE(dialog.Button1->nextInFocusChain(), static_cast<QWidget*>(dialog.Button2));
}

void TestKodpin::enterTakesTheEntry_data()
{
    QTest::addColumn<bool>("retyped");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("at once") << false << QString() << QByteArray("XXXX");
    QTest::newRow("full") << true << QStringLiteral("a1#Z") << QByteArray("a1#Z");
    QTest::newRow("two of four") << true << QStringLiteral("ab") << QByteArray("ab  ");
    QTest::newRow("blank") << true << QString() << QByteArray("    ");
    QTest::newRow("asterisks") << true << QStringLiteral("****") << QByteArray("****");
}

void TestKodpin::enterTakesTheEntry()
{
    QFETCH(bool, retyped);
    QFETCH(QString, typed);
    QFETCH(QByteArray, code);

    TForm2 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (retyped)
        retype(dialog.MaskEdit1, typed);
    QTest::keyClick(dialog.MaskEdit1, Qt::Key_Return);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QByteArray::fromStdString(dialog.AccessCode()), code);
    // The field gives the entry up: only the start text is left in it.
    QCOMPARE(dialog.MaskEdit1->text(), QStringLiteral("XXXX"));
}

void TestKodpin::cancelAndCaptionCloseBothCancel()
{
    {
        TForm2 dialog;
        dialog.show();
        retype(dialog.MaskEdit1, QStringLiteral("1234"));
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.AccessCode(), std::string("****"));
        QCOMPARE(dialog.MaskEdit1->text(), QStringLiteral("XXXX")); // what was typed is gone
    }
    {
        TForm2 dialog;
        dialog.show();
        retype(dialog.MaskEdit1, QStringLiteral("1234"));
        QVERIFY(dialog.close()); // the caption's close button
        QCOMPARE(dialog.AccessCode(), std::string("****"));
        QCOMPARE(dialog.MaskEdit1->text(), QStringLiteral("XXXX"));
    }
}

// However much of the code is typed, "Anuluj" by mouse, Esc, and "Anuluj"
// reached by Tab alone each cancel: no entry traps the installer.
void TestKodpin::shortEntryCancels_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("way");
    for (const char* typed : {"", "a", "ab", "abc"}) {
        for (const char* way : {"click", "Esc", "Tab"})
            QTest::addRow("%d typed, %s", int(qstrlen(typed)), way)
                << QString::fromLatin1(typed) << QString::fromLatin1(way);
    }
}

void TestKodpin::shortEntryCancels()
{
    QFETCH(QString, typed);
    QFETCH(QString, way);
    TForm2 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    retype(dialog.MaskEdit1, typed);
    QVERIFY(dialog.MaskEdit1->hasFocus());

    if (way == "click") {
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    } else if (way == "Esc") {
        QTest::keyClick(dialog.MaskEdit1, Qt::Key_Escape);
    } else {
        // Field, "OK", "Anuluj": each key goes where the focus is.
        QTest::keyClick(dialog.MaskEdit1, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Button1));
        QTest::keyClick(dialog.Button1, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Button2));
        QTest::keyClick(dialog.Button2, Qt::Key_Space);
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.AccessCode(), std::string("****"));
    QCOMPARE(dialog.MaskEdit1->text(), QStringLiteral("XXXX")); // what was typed is gone
}

// "OK" on a short entry stays in the dialog and says why, in the dialog;
// Enter still takes the entry with spaces for what is missing.
void TestKodpin::shortEntryOnOkShowsTheHintButEnterTakesIt()
{
    TForm2 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(!dialog.HintLabel->isVisible());
    retype(dialog.MaskEdit1, QStringLiteral("ab"));

    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.HintLabel->isVisible());
    QCOMPARE(dialog.HintLabel->text(), QString::fromUtf8("Kod dostępu ma 4 znaki (Esc – anuluj)."));
    QVERIFY(dialog.rect().contains(dialog.HintLabel->geometry()));
    for (const QWidget* w : {static_cast<QWidget*>(dialog.Button1),
                             static_cast<QWidget*>(dialog.Button2),
                             static_cast<QWidget*>(dialog.MaskEdit1)})
        QVERIFY(!w->geometry().intersects(dialog.HintLabel->geometry()));
    QTRY_VERIFY(dialog.MaskEdit1->hasFocus());

    QTest::keyClick(dialog.MaskEdit1, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.AccessCode(), std::string("ab  "));
}

void TestKodpin::askShowsAFreshDialogEachTime()
{
    QWidget window;
    window.show();
    QStringList shownAtStart;
    // Answers each dialog from inside its modal loop: note what it showed,
    // type a code, press OK.
    auto answer = [&](const QString& code) {
        QTimer::singleShot(0, [&, code] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* field = dialog->findChild<TMaskEdit*>(QStringLiteral("MaskEdit1"));
            shownAtStart << field->shown();
            retype(field, code);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")),
                              Qt::LeftButton);
        });
    };

    answer(QStringLiteral("1234"));
    QCOMPARE(TForm2::Ask(&window), std::string("1234"));
    answer(QStringLiteral("5678"));
    QCOMPARE(TForm2::Ask(&window), std::string("5678"));
    QCOMPARE(shownAtStart, (QStringList{QStringLiteral("XXXX"), QStringLiteral("XXXX")}));
}

QTEST_MAIN(TestKodpin)
#include "tst_kodpin.moc"
