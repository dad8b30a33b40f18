// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The window by keyboard alone: an Alt letter on every menu, menu item and
// push button with none twice in what a window or dialog shows at once, Alt
// into the menu bar, F5 for "Programuj", Tab that stays on what is shown,
// and Enter in the journal loading the entry rather than exporting.

#include "format_panel.h"
#include "journal_dialog.h"
#include "kodpin.h"
#include "mask_edit.h"
#include "message_box.h"
#include "preferences.h"
#include "series_controller.h"
#include "series_dialog.h"
#include "test.h"
#include "window_rig.h"

#include "format.h"
#include "journal_entry.h"
#include "journal_store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <map>

using namespace kn330;

namespace {

// Texts that Alt reaches in one place: each must have its letter, no letter
// twice. Returns what is wrong, empty when nothing is.
QStringList mnemonicFaults(const QString& where, const QStringList& texts)
{
    QStringList faults;
    std::map<QString, QString> byLetter;
    for (const QString& text : texts) {
        const QString letter = QKeySequence::mnemonic(text).toString().toUpper();
        if (letter.isEmpty()) {
            faults << where + ": no Alt letter in \"" + text + "\"";
            continue;
        }
        if (const auto [it, fresh] = byLetter.emplace(letter, text); !fresh)
            faults << where + ": " + letter + " in \"" + it->second + "\" and \"" + text + "\"";
    }
    return faults;
}

QStringList buttonTexts(const QWidget& window)
{
    QStringList texts;
    for (const QAbstractButton* b : window.findChildren<QPushButton*>())
        if (b->isVisibleTo(&window))
            texts << b->text();
    for (const QLabel* l : window.findChildren<QLabel*>())
        if (l->buddy() != nullptr && l->isVisibleTo(&window) && l->text().contains('&'))
            texts << l->text();
    for (const QCheckBox* c : window.findChildren<QCheckBox*>())
        if (c->isVisibleTo(&window) && c->text().contains('&'))
            texts << c->text();
    return texts;
}

// Shows `dialog` modal, as the window shows it, and presses each visible
// button's Alt letter in turn, the dialog shown again for each: every
// letter must click its own button and close the dialog. Returns what is
// wrong.
QStringList lettersPressTheirButtons(const QString& where, QDialog& dialog)
{
    QStringList faults;
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(&dialog))
            continue;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        if (!QTest::qWaitForWindowActive(&dialog))
            return {where + ": not active"};
        QSignalSpy clicked(b, &QPushButton::clicked);
        QTest::keySequence(&dialog, QKeySequence::mnemonic(b->text()));
        // An Alt letter clicks its button the way a mouse does, a moment later.
        if (!QTest::qWaitFor([&] { return clicked.count() == 1; }) || dialog.isVisible())
            faults << where + ": its Alt letter does not press \"" + b->text() + "\"";
        dialog.hide();
    }
    return faults;
}

QStringList itemTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kn330::testing::WindowRig<>> rig_;
    TForm1& form() const { return *rig_->form; }

    // The window with each of its panels shown in turn (and with none).
    void forEachPanel(const std::function<void(const QString&)>& check)
    {
        form().showOnlyPanel(nullptr);
        check("no panel");
        for (const FormatDef* format : allFormats()) {
            form().chooseFormat(format->suffix);
            check(qs(format->caption));
        }
        form().Opcje1Click();
        check("Częstotliwość");
        form().Opcje2Click();
        check("Opcje");
    }

    static QString qs(std::string_view s)
    {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }

private slots:
    void init()
    {
        rig_ = std::make_unique<kn330::testing::WindowRig<>>();
        rig_->open();
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    void cleanup() { rig_.reset(); }

    void everyMenuAndButtonHasItsOwnLetter();
    void dialogsHaveTheirLetters();
    void altReachesTheMenuBar();
    void f5PressesProgramujOfTheShownPanel();
    void tabStaysOnWhatIsShown();
    void tabFromTheLastFieldGoesToTheButtons();
    void portPanelTabTakesTheChoicesBeforeTheButtons();
    void enterInTheJournalLoadsTheEntry();
};

void KeyboardTest::everyMenuAndButtonHasItsOwnLetter()
{
    QStringList faults;
    QStringList bar;
    for (const QAction* a : form().menuBar()->actions())
        if (a->isVisible())
            bar << a->text();
    forEachPanel([&](const QString& where) {
        // The menu bar's letters and the shown panel's buttons share the window.
        faults << mnemonicFaults(where, bar + buttonTexts(form()));
    });
    for (const QAction* a : form().menuBar()->actions())
        if (a->menu() != nullptr)
            faults << mnemonicFaults(a->text(), itemTexts(*a->menu()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void KeyboardTest::dialogsHaveTheirLetters()
{
    QStringList faults;
    // The message boxes, as the window asks and tells.
    rig_->boxes.policy.watch = [&](QWidget& box) {
        faults << mnemonicFaults(box.windowTitle() + " " + static_cast<QMessageBox&>(box).text(),
                                 buttonTexts(box));
    };
    showMessage(&form(), "wiadomość");
    askYesNo(&form(), "pytanie");
    askYesNoCancel(&form(), "pytanie z anulowaniem");
    QCOMPARE(rig_->boxes.messages.size(), 3);

    JournalDialog journal(rig_->path("journal.sqlite"), &form());
    journal.show();
    faults << mnemonicFaults("journal", buttonTexts(journal));
    QCOMPARE(buttonTexts(journal).size(), 4); // three buttons and the filter's label

    // The access-code dialog, the series' own and the window between its
    // units, in both of its states; shown here, not answered.
    rig_->boxes.policy = {};
    rig_->boxes.policy.codeDialog = [](TForm2&) {};
    rig_->boxes.policy.otherDialog = [](QDialog&) {};
    TForm2 code(&form());
    faults << mnemonicFaults("access code", buttonTexts(code));
    QCOMPARE(buttonTexts(code).size(), 2);
    faults << lettersPressTheirButtons("access code", code);
    SeriesDialog series(*allFormats().front(), "001", false, &form());
    faults << mnemonicFaults("series", buttonTexts(series));
    QCOMPARE(buttonTexts(series).size(), 2);
    faults << lettersPressTheirButtons("series", series);
    SeriesStepDialog step(&form());
    for (const bool afterFailure : {false, true}) {
        const QString where = afterFailure ? "between units, after a failure" : "between units";
        step.present("Podłącz nadajnik 001 i naciśnij Programuj", afterFailure);
        faults << mnemonicFaults(where, buttonTexts(step));
        QCOMPARE(buttonTexts(step).size(), afterFailure ? 3 : 2);
        faults << lettersPressTheirButtons(where, step);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void KeyboardTest::altReachesTheMenuBar()
{
    // Alt alone highlights the first menu; Alt+W opens "Wybór systemu".
    QTest::keyClick(&form(), Qt::Key_Alt);
    QCOMPARE(form().menuBar()->activeAction(), form().menuBar()->actions().constFirst());
    QTest::keyClick(form().menuBar(), Qt::Key_Escape);

    QMenu* systems = form().menuBar()->actions().constFirst()->menu();
    QTest::keyClick(&form(), Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(systems->isVisible());
    // M in the menu chooses "KN330 - MILCOL D".
    QTest::keyClick(systems, Qt::Key_M);
    QTRY_COMPARE(form().visibleFormatPanel(), form().formatPanel("vis"));
}

void KeyboardTest::f5PressesProgramujOfTheShownPanel()
{
    std::map<std::string, std::unique_ptr<QSignalSpy>> pressed;
    for (const FormatDef* format : allFormats())
        pressed[std::string(format->suffix)] = std::make_unique<QSignalSpy>(
            form().formatPanel(format->suffix), &FormatPanel::programRequested);
    QTest::keyClick(&form(), Qt::Key_F5); // no panel: nothing
    form().chooseFormat("nok");
    QTest::keyClick(&form(), Qt::Key_F5); // the run fails on the missing port; it was tried
    for (const auto& [suffix, spy] : pressed)
        QCOMPARE(spy->count(), suffix == "nok" ? 1 : 0);
    QVERIFY(form().formatPanel("nok")->programButton()->toolTip().endsWith("(F5)"));
}

void KeyboardTest::tabStaysOnWhatIsShown()
{
    // Round the whole Tab chain from the shown panel's first control: only
    // controls of that panel that are on screen take the focus, and Tab
    // comes back where it started.
    QStringList faults;
    forEachPanel([&](const QString& where) {
        QWidget* panel = form().visibleFormatPanel();
        if (panel == nullptr)
            panel = form().frequencyPanel()->isVisible() ? form().frequencyPanel()
                                                         : form().portPanel();
        if (!panel->isVisible())
            return;
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first != nullptr && panel->isAncestorOf(first));
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == first)
                return;
            if (now == nullptr || !now->isVisible() || !panel->isAncestorOf(now))
                faults << where + ": " + (now ? now->objectName() : QString("nothing"));
        }
        faults << where + ": Tab never came back";
    });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void KeyboardTest::tabFromTheLastFieldGoesToTheButtons()
{
    for (const FormatDef* format : allFormats()) {
        form().chooseFormat(format->suffix);
        FormatPanel* panel = form().formatPanel(format->suffix);
        // Shift+Tab from the first field reaches the last control, "Anuluj";
        // six back from there is the last field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), panel->cancelButton());
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QWidget* last = QApplication::focusWidget();
        QVERIFY2(last->parentWidget() != panel, qPrintable(last->objectName())); // a field
        // The buttons row by row as they stand.
        const QList<QWidget*> expected{panel->recentButton(),
                                       static_cast<QWidget*>(panel->loadButton()),
                                       panel->saveButton(), panel->seriesButton(),
                                       panel->programButton()};
        QList<QWidget*> visited;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, expected);
        QVERIFY(rig_->boxes.messages.isEmpty()); // no check held the focus
    }
}

// In "Opcje", Tab goes from the port to the device, to "Szybkie
// programowanie" and only then to "Wybierz" and "Anuluj"; the two choices
// have Alt letters of their own.
void KeyboardTest::portPanelTabTakesTheChoicesBeforeTheButtons()
{
    // COM1 bound here, not named by its variable: the list takes input.
    const QByteArray com1 = qgetenv("KN330_COM1");
    qunsetenv("KN330_COM1");
    const auto restore = qScopeGuard([&] { qputenv("KN330_COM1", com1); });
    openPreferences(rig_->dir.path())->setValue("ports/COM1", "/nonexistent/kn330-adapter");
    form().Opcje2Click();
    QWidget* portButton = form().findChild<QWidget*>("RadioButton5");
    portButton->setFocus();
    QCOMPARE(QApplication::focusWidget(), portButton);
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({"DeviceBox", "CheckBoxQuick", "Button13", "Button14"}));

    // Alt+U goes to the device list, Alt+S turns the quick option on.
    auto* quick = form().findChild<QCheckBox*>("CheckBoxQuick");
    QVERIFY(!quick->isChecked());
    QTest::keyClick(&form(), Qt::Key_U, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("DeviceBox"));
    QTest::keyClick(&form(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(quick->isChecked()); // the check box's press shows for a moment first
}

void KeyboardTest::enterInTheJournalLoadsTheEntry()
{
    const QString path = rig_->path("journal.sqlite");
    for (const char* number : {"101", "202"}) {
        journal::Entry entry;
        entry.started = entry.ended = QDateTime::currentDateTimeUtc();
        entry.program = "kn330";
        entry.format = "okt";
        PanelState state(larsOkt());
        state.setText("Nr_nad_okt", number);
        entry.fields = journal::fieldsOf(state);
        entry.outcome = "programmed";
        journal::appendEntry(path, entry);
    }
    JournalDialog dialog(path, &form());
    int exports = 0;
    QStringList loaded;
    dialog.askExportPath = [&] {
        ++exports;
        return QString();
    };
    dialog.loadIntoPanel = [&](const journal::Entry& entry) {
        loaded << entry.transmitter();
        return true;
    };
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* list = dialog.findChild<QTreeView*>("JournalList");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down); // the older entry
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(loaded, QStringList{"101"});
    QCOMPARE(exports, 0);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
