// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Edits typed into a panel are not lost unasked: every way of loading over
// the panel, and closing the window, asks "Zapisać zmiany w panelu …?"
// first. "Tak" saves as "Zapisz" does and then goes on, "Nie" goes on,
// "Anuluj" leaves the panel, the files and the window as they were.

#include "format_panel.h"
#include "mask_edit.h"
#include "settings_answers.h"
#include "settings_history.h"
#include "test.h"
#include "window_rig.h"

#include "format.h"
#include "journal_entry.h"
#include "record_codec.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace kn330;
using kn330::testing::ModalAnswers;

namespace {

// The exact question expected when only the okt panel is edited; closeAsksForEachEditedPanel
// expects the vis panel's own question after it.
const QString kQuestion = QStringLiteral("Zapisać zmiany w panelu LARS Oktalny?");

// Builds the bytes of an okt record whose transmitter number is `number`, through saveRecord, so
// the same bytes can be written as a file to load and compared with a file the window saved.
QByteArray oktRecord(const QString& number)
{
    PanelState state(larsOkt());
    state.setText("Nr_nad_okt", number.toStdString());
    const std::vector<std::uint8_t> record = saveRecord(state);
    return QByteArray(reinterpret_cast<const char*>(record.data()),
                      static_cast<qsizetype>(record.size()));
}

// Truncates first, so a path written again later in the same test holds only the new record; a
// failed open or a short write stops the whole run with qFatal rather than letting a test go on
// without its file.
void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A missing or unreadable file gives an empty array, so a comparison with a record fails instead
// of throwing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each value names one way run() loads a file holding "222" over the okt panel, or, for Close,
// closes the window.
enum class Trigger { FormatMenu, LoadButton, RecentFile, Drop, CommandLine, Journal, Close };

} // namespace

// Registered so that QFETCH can carry a Trigger in a data column.
Q_DECLARE_METATYPE(Trigger)

class UnsavedEditsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kn330::testing::WindowRig<ModalAnswers>> rig_;

    TForm1& form() const { return *rig_->form; }
    FormatPanel* okt() const { return form().formatPanel("okt"); }
    QString path(const QString& name) const { return rig_->path(name); }
    // The displayed text of the transmitter number field; tests compare it after a load or a
    // cancelled one.
    QString number() const { return okt()->edit("Nr_nad_okt")->Text(); }

    // Types `digits` into the transmitter number with real key presses.
    void type(const QString& digits)
    {
        TMaskEdit* edit = okt()->edit("Nr_nad_okt");
        // Key clicks reach the edit only in the active window; waiting for it keeps the typing
        // independent of the window manager's timing.
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        edit->setFocus();
        // Selecting all and then pressing Home puts the cursor at the start, so the digits are
        // typed from the first position; the QCOMPARE checks the field ends up holding exactly
        // `digits`.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, digits);
        QCOMPARE(number(), digits);
    }

    void triggerFormatMenu()
    {
        // Walks the actions of the menu bar's first menu and triggers the one named
        // "LarsOkltalny1"; if none matches, nothing happens and only the caller's later checks
        // notice.
        for (QAction* item : form().menuBar()->actions().constFirst()->menu()->actions())
            if (item->objectName() == "LarsOkltalny1")
                item->trigger();
    }

    // Sends a drag-enter and then a drop of `file` at the window's centre as direct events, and
    // returns true only if the window accepted both.
    bool drop(const QString& file)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at = form().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &dropped);
        QCoreApplication::processEvents(); // the load waits for the drag's end
        return enter.isAccepted() && dropped.isAccepted();
    }

    // Runs `trigger`, which would load a file holding "222" into the panel
    // (or close the window).
    void run(Trigger trigger)
    {
        // site.okt is written with "222" for every trigger, so after a load that goes on, the
        // field reads 222.
        const QString site = path("site.okt");
        putFile(site, oktRecord("222"));
        switch (trigger) {
        case Trigger::FormatMenu:
            // The format menu loads default.okt, so that file is given the same "222" record.
            putFile(path("default.okt"), oktRecord("222"));
            triggerFormatMenu();
            break;
        case Trigger::LoadButton:
            // The button opens a file dialog; planFile queues site.okt as its answer before the
            // click.
            rig_->boxes.planFile(site);
            QTest::mouseClick(okt()->loadButton(), Qt::LeftButton);
            break;
        case Trigger::RecentFile: form().openRecentFile(larsOkt(), site); break;
        case Trigger::Drop: QVERIFY(drop(site)); break;
        case Trigger::CommandLine: form().openSettingsFile(site); break;
        // The journal trigger loads from an entry, not a file: its fields come from a state whose
        // number is "222".
        case Trigger::Journal: {
            journal::Entry entry;
            entry.format = "okt";
            PanelState state(larsOkt());
            state.setText("Nr_nad_okt", "222");
            entry.fields = journal::fieldsOf(state);
            form().loadJournalEntry(entry);
            break;
        }
        case Trigger::Close: form().close(); break;
        }
    }

private slots:
    // Each test function and data row gets a fresh rig with its own folder, an opened window and
    // the okt format chosen, so edits and planned answers never reach the next; cleanup drops the
    // rig.
    void init()
    {
        rig_ = std::make_unique<kn330::testing::WindowRig<ModalAnswers>>();
        QVERIFY(rig_->dir.isValid());
        rig_->open();
        form().chooseFormat("okt");
    }
    void cleanup() { rig_.reset(); }

    void eachTriggerAsksFirst_data();
    void eachTriggerAsksFirst();
    void panelsWithoutEditsAskNothing();
    void closeAsksForEachEditedPanel();
    void cancelledSaveKeepsEverything();
};

void UnsavedEditsTest::eachTriggerAsksFirst_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<int>("answer"); // QMessageBox::StandardButton
    const std::pair<const char*, Trigger> triggers[] = {
        {"menu", Trigger::FormatMenu}, {"Załaduj", Trigger::LoadButton},
        {"recent", Trigger::RecentFile}, {"drop", Trigger::Drop},
        {"kn330 FILE", Trigger::CommandLine}, {"journal", Trigger::Journal},
        {"close", Trigger::Close},
    };
    const std::pair<const char*, QMessageBox::StandardButton> answers[] = {
        {"Tak", QMessageBox::Yes}, {"Nie", QMessageBox::No}, {"Anuluj", QMessageBox::Cancel}};
    // Crosses seven triggers with three answers into 21 rows, named from "menu/Tak" through
    // "close/Anuluj"; the answer is stored as int and cast back in the test.
    for (const auto& [tname, trigger] : triggers)
        for (const auto& [aname, answer] : answers)
            QTest::addRow("%s/%s", tname, aname) << trigger << static_cast<int>(answer);
}

void UnsavedEditsTest::eachTriggerAsksFirst()
{
    QFETCH(Trigger, trigger);
    QFETCH(int, answer);
    const auto button = static_cast<QMessageBox::StandardButton>(answer);
    type("765");
    const QString saved = path("edits.okt");
    // Answers are queued before run(), because the question is modal and appears while the trigger
    // runs.
    rig_->boxes.planButton(button);
    if (button == QMessageBox::Yes)
        rig_->boxes.planFile(saved); // the save dialog of "Zapisz"
    run(trigger);

    // Exactly one question, with the okt text, for every trigger and answer.
    QCOMPARE(rig_->boxes.questionTexts, QStringList{kQuestion});
    // "Tak": the edits are in the file chosen in the save dialog.
    QCOMPARE(QFile::exists(saved), button == QMessageBox::Yes);
    if (button == QMessageBox::Yes)
        QCOMPARE(fileBytes(saved), oktRecord("765"));
    // "Tak" and "Nie" both let the trigger go on; only "Anuluj" stops it. So "close/Nie" ends with
    // the window hidden, and "drop/Anuluj" leaves the field at 765.
    const bool goesOn = button != QMessageBox::Cancel;
    if (trigger == Trigger::Close) {
        QCOMPARE(form().isVisible(), !goesOn);
    } else {
        QCOMPARE(number(), goesOn ? QString("222") : QString("765"));
        QVERIFY(form().isVisible());
    }
    // After "Anuluj" the title must be the plain program title, compared in full.
    if (!goesOn)
        QCOMPARE(form().windowTitle(),
                 QStringLiteral("QUORVA - Program ustawienia nadajnika radiowego KN330"));
}

void UnsavedEditsTest::panelsWithoutEditsAskNothing()
{
    // Loaded and not touched since; saved after an edit; edited back to
    // what was loaded; a panel never shown.
    putFile(path("default.okt"), oktRecord("111"));
    triggerFormatMenu();
    // The second load is over a panel that was just loaded and not touched, so it must not ask.
    triggerFormatMenu();
    type("765");
    // Saving through the Zapisz button, with kept.okt planned for its dialog, makes the panel
    // unedited again.
    rig_->boxes.planFile(path("kept.okt"));
    QTest::mouseClick(okt()->saveButton(), Qt::LeftButton);
    QCOMPARE(fileBytes(path("kept.okt")), oktRecord("765"));
    // Typing 123 and then 765 brings the field back to the text last saved, so the following load
    // must not ask.
    type("123");
    type("765");
    form().openSettingsFile(path("default.okt"));
    QCOMPARE(number(), QString("111"));
    // Shows the dec panel, with no edits in it, before the close.
    form().chooseFormat("dec");
    form().close();
    // No question in any of the steps above, and the close went through.
    QCOMPARE(rig_->boxes.questions, 0);
    QVERIFY(!form().isVisible());
}

void UnsavedEditsTest::closeAsksForEachEditedPanel()
{
    // An edited panel keeps its edits while another is shown; closing asks
    // about each, in the menu's order, and "Anuluj" on the second stops.
    type("765");
    form().chooseFormat("vis");
    // The vis panel is edited through setFieldText rather than key presses, while okt keeps its
    // typed 765.
    form().formatPanel("vis")->setFieldText("Nr_nad_vis", "12");
    // Answers are used in the order the questions come: "Nie" for okt, then "Anuluj" for vis.
    rig_->boxes.planButton(QMessageBox::No);
    rig_->boxes.planButton(QMessageBox::Cancel);
    form().close();
    QCOMPARE(rig_->boxes.questionTexts,
             (QStringList{kQuestion, QStringLiteral("Zapisać zmiany w panelu MILCOL D?")}));
    // "Anuluj" on the second question keeps the window open, and okt still shows 765 although it
    // was answered "Nie".
    QVERIFY(form().isVisible());
    QCOMPARE(number(), QString("765"));
}

void UnsavedEditsTest::cancelledSaveKeepsEverything()
{
    // "Tak", then the save dialog cancelled: as "Anuluj".
    type("765");
    putFile(path("default.okt"), oktRecord("111"));
    rig_->boxes.planButton(QMessageBox::Yes);
    // An empty planned path cancels the save dialog that follows "Tak".
    rig_->boxes.planFile({});
    triggerFormatMenu();
    // The load did not happen: the field still holds the edit.
    QCOMPARE(number(), QString("765"));
    rig_->boxes.planButton(QMessageBox::Yes);
    rig_->boxes.planFile({});
    form().close();
    QVERIFY(form().isVisible());
    // One question for the load and one for the close, with each cancelled save counting as
    // "Anuluj".
    QCOMPARE(rig_->boxes.questions, 2);
    // Only default.okt is in the folder, so neither cancelled save wrote a file.
    QCOMPARE(QDir(rig_->dir.path()).entryList({"*.okt"}, QDir::Files), QStringList{"default.okt"});
}

QTEST_MAIN(UnsavedEditsTest)
#include "tst_unsaved_edits.moc"
