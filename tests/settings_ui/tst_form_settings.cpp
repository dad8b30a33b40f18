// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// "Zapisz" and "Załaduj" of the five format panels and the default files of
// the format menu, through the real window: the dialogs (answered by the
// test), the bytes on disk, the controls after a load with their change
// checks, the title, and what a failure shows and leaves alone. All files
// live in a temporary folder that also serves as the program's folder.

#include "format_panel.h"
#include "mask_edit.h"
#include "qt_text.h"
#include "radio_group.h"
#include "settings_answers.h"
#include "test.h"
#include "window_rig.h"

#include "format.h"
#include "record_codec.h"
#include "file_error.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>
#include <system_error>

using namespace kn330;
using kn330::testing::ModalAnswers;

namespace {

// The system's words for an error number, as the message quotes them.
QString systemText(int errnoValue)
{
    // std::generic_category().message returns the text in the local 8-bit encoding, so it is
    // widened with fromLocal8Bit; the failure rows below compare against this text and so stay
    // correct under any locale.
    return QString::fromLocal8Bit(std::generic_category().message(errnoValue));
}

// The bare caption, which the window shows when no settings file names it; after a load or save
// the title gains the file name through titleFor.
const QString kMainCaption =
    QStringLiteral("QUORVA - Program ustawienia nadajnika radiowego KN330");

// Only the file name goes in, not its folder: titleFor("site.okt") ends in " - (site.okt)", which
// is how the tests expect the window to show the last file.
QString titleFor(const QString& fileName) { return kMainCaption + " - (" + fileName + ")"; }

// What a panel showing its initial values saves, as the installers' files
// have always held it.
QByteArray initialRecord(std::string_view suffix)
{
    // Built once, on first use. QByteArray::fromHex skips characters that are not hex digits, so
    // the spaces only group the bytes, and the adjacent literals of each entry join into one
    // string.
    static const std::map<std::string_view, const char*> dumps = {
        {"okt",
         "01 31 01 41 03 30 30 31 01 38 01 32 01 35 02 31"
         "32 01 30 00 00 00 01 32 00 01 30 01 01 00 00 00"
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
         "00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00"
         "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
         "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"},
        {"dec",
         "01 31 04 30 30 30 31 01 38 01 32 01 34 02 31 32"
         "01 30 00 00 00 01 32 00 01 30 01 01 00 00 00 00"
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
         "00 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00"
         "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
         "01 00 00 00 01 00 00 00 01 00 00 00"},
        {"nok",
         "03 30 30 31 03 30 30 31 02 31 38 01 34 00 02 31"
         "30 03 30 33 30 00 00 00 01 32 00 01 30 01 01 00"
         "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
         "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"},
        {"vis",
         "03 30 30 31 03 30 30 31 02 31 35 01 33 01 34 02"
         "31 32 01 30 00 00 00 01 32 01 30 01 01 01 00 00"
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
         "00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00"
         "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
         "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
         "01 31 01 32 01 33 01 34 01 35 01 36 01 37 01 38"
         "01 43 01 41 01 46 01 31 01 32 01 33 01 34 01 35"
         "01 36 01 37 01 38 01 44 01 42 00 00"},
    };
    // "mul" has no dump of its own: a multi panel with its initial values is expected to save the
    // same bytes as the nok panel. Any other suffix outside the map makes at() throw.
    return QByteArray::fromHex(dumps.at(suffix == "mul" ? "nok" : suffix));
}

// Per format: the names the installer meets, and a few valid texts that
// differ from the initial ones.
struct Kind {
    // The suffix as the window, formatBySuffix and the file extension spell it.
    const char* suffix;
    // Object names of the format's open and save dialogs, as the answers record them in
    // dialogs[].name.
    const char* openDialog;
    const char* saveDialog;
    // The one filter string each dialog is expected to offer, compared in full.
    const char* filter;
    // Object names of the panel's load and save buttons, searched by button().
    const char* loadButton;
    const char* saveButton;
    // Object name of the QAction in the format menu that shows this panel and loads its default
    // file.
    const char* menuItem;
    // Field name and text pairs; each text must be valid for its field and differ from the initial
    // value. formatMenuLoadsDefaultFileEachTime checks only the first pair, so that pair must not
    // be empty.
    std::vector<std::pair<const char*, const char*>> edits;
};

// One entry per format panel, in the order the data rows and the menu test use; built once and
// returned by reference.
const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"okt",
         "OpenDialog1",
         "SaveDialog1",
         "oktalny (*.okt)",
         "Button15",
         "Button16",
         "LarsOkltalny1",
         {{"Nr_nad_okt", "765"},
          {"Nr_grup_okt", "K"},
          {"Czas_testh_okt", "34"},
          {"Licz_kod_okt", "3"}}},
        {"dec",
         "OpenDialog2",
         "SaveDialog2",
         "decymalny (*.dec)",
         "Button17",
         "Button18",
         "LARSDecymalny1",
         {{"MaskEdit1", "3"}, {"Nr_nad_dec", "4321"}, {"Czash_test_dec", "20"}}},
        {"nok",
         "OpenDialog3",
         "SaveDialog3",
         "nokton (*.nok)",
         "Button19",
         "Button20",
         "CenturionNR4K31",
         {{"Nr_sieci_nok", "123"}, {"Licz_kod_nok", "12"}}},
        {"mul",
         "OpenDialog4",
         "SaveDialog4",
         "multi (*.mul)",
         "Button21",
         "Button22",
         "CenturionMulti1",
         {{"Nr_nad_mul", "222"}, {"Czas_test_mul", "045"}}},
        {"vis",
         "OpenDialog5",
         "SaveDialog5",
         "milcol (*.vis)",
         "Button23",
         "Button24",
         "MILCOLD1",
         {{"Nr_nad_vis", "765"}, {"Kod3", "E"}, {"Kod_pow_zas", "0"}}},
    };
    return all;
}

// A linear search over kinds(); qFatal ends the run on an unknown suffix, so the function never
// falls off its end.
const Kind& kind(const QString& suffix)
{
    for (const Kind& k : kinds())
        if (suffix == k.suffix)
            return k;
    qFatal("no kind %s", qPrintable(suffix));
}

// An unreadable file yields a marker instead of empty bytes, so a comparison against an expected
// record fails with something visible.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Truncate matters: without it a shorter record written over an existing file would keep the old
// bytes after it. Any failure stops the whole run, since the test cannot go on without its file.
void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Writes the value little-endian as its two's complement: -1 becomes FF FF FF FF and 5 becomes 05
// 00 00 00. The record must already hold offset + 4 bytes.
void putInt32(QByteArray& record, int offset, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        record[offset + i] = static_cast<char>((static_cast<quint32>(value) >> (8 * i)) & 0xFF);
}

// A text slot is one length byte followed by the characters: "7777" becomes 04 then four '7'
// bytes. Bytes past the new text are left as they were, and the text must be shorter than 256
// bytes for its length to fit in one byte.
void putText(QByteArray& record, int offset, const QByteArray& text)
{
    record[offset] = static_cast<char>(text.size());
    for (int i = 0; i < text.size(); ++i)
        record[offset + 1 + i] = text[i];
}

// The byte offset of a field's slot within its format's record. The field must exist, since the
// result of find is used without a check.
int slotOf(std::string_view suffix, std::string_view field)
{
    return formatBySuffix(suffix).find(field)->slot.offset;
}

} // namespace

// Each test gets a fresh window and temporary folder from init(); cleanup() tears them down, so no
// dialog name, title or last file carries from one test to the next.
class FormSettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kn330::testing::WindowRig<ModalAnswers>> rig_;

    // A file name in the temporary folder; the tests compare the dialogs' preselected names
    // against it.
    QString path(const QString& name) const { return rig_->path(name); }
    // Returns the window's panel for a suffix; button() shows that panels may not exist until
    // asked for.
    FormatPanel* panel(const QString& suffix) const
    {
        return rig_->form->formatPanel(suffix.toStdString());
    }
    // Any format panel's button by name: the panels are built first, as
    // they are when first shown.
    QPushButton* button(const char* name) const
    {
        for (const kn330::FormatDef* format : kn330::allFormats())
            rig_->form->formatPanel(format->suffix);
        return rig_->form->findChild<QPushButton*>(name);
    }
    // The name must match a QAction in the window, since the result of findChild is used without a
    // check; trigger() runs the menu handler before returning.
    void trigger(const char* menuItem) { rig_->form->findChild<QAction*>(menuItem)->trigger(); }

    // Compares every field of two states of one panel, except those named.
    static void compareStates(const PanelState& actual, const PanelState& expected,
                              const QStringList& except = {})
    {
        // Both states must belong to the same format, since the fields are indexed by the expected
        // state's format. Only operator== on the values is needed, and the first differing field
        // is named in the failure.
        const FormatDef& f = expected.format();
        for (std::size_t i = 0; i < f.fields.size(); ++i) {
            if (except.contains(qs(f.fields[i].name)))
                continue;
            if (!(actual.value(static_cast<int>(i)) == expected.value(static_cast<int>(i))))
                QFAIL(qPrintable("field " + qs(f.fields[i].name) + " differs"));
        }
    }

private slots:
    // The dialogs' first folder: the documents folder of the test's home.
    static QString documents() { return QDir::home().filePath("Documents"); }

    void init()
    {
        // The first save dialog is expected to open in this folder, so it is made before the
        // window; mkpath also succeeds when the folder already exists.
        QVERIFY(QDir::home().mkpath("Documents"));
        rig_ = std::make_unique<kn330::testing::WindowRig<ModalAnswers>>();
        // rig_->dir is the temporary folder that holds every file the tests write.
        QVERIFY(rig_->dir.isValid());
        // The window reports that COM1 (a path that does not exist) cannot
        // be opened; that box is answered and forgotten.
        rig_->open();
    }
    void cleanup()
    {
        if (rig_) {
            // The window goes first; then every file in the folder is made writable again, so that
            // a read-only file such as ro.okt does not remain in the temporary folder.
            rig_->form.reset();
            // Read-only marks of a test must not stop the clean-up.
            for (const QString& name : QDir(rig_->dir.path()).entryList(QDir::Files))
                QFile::setPermissions(rig_->path(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        // Destroying the rig removes the temporary folder with what is left in it.
        rig_.reset();
    }

    // The dialogs as the installer meets them, and the initial panel saved
    // through them byte for byte, to a new file and over a longer one.
    void saveInitialPanelThroughDialog_data();
    void saveInitialPanelThroughDialog();
    void dialogsKeepTheirFileName();
    void cancelledDialogTouchesNothing();

    void saveThenLoadRestoresAllButAlarmTime_data();
    void saveThenLoadRestoresAllButAlarmTime();
    void longerFileLoadsItsFirstRecord();
    void choiceIndexesClampAndFlagsAreNonZero();
    void changeChecksRunOnLoadExitChecksDoNot();
    void onlyNrNadVisIsCheckedOnLoad();
    void nokFileLoadsIntoMultiPanel();

    void readOnlyFileLoads();
    void lastSettingsFileFollowsLoadsAndSaves();

    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();

    void formatMenuLoadsDefaultFileEachTime();
    void formatMenuWithoutDefaultFileKeepsValues();
    void failingDefaultFileEndsMenuAction();
};

// One row per format, named by its suffix; saveThenLoadRestoresAllButAlarmTime reuses these rows.
void FormSettingsTest::saveInitialPanelThroughDialog_data()
{
    QTest::addColumn<QString>("suffix");
    for (const Kind& k : kinds())
        QTest::newRow(k.suffix) << k.suffix;
}

void FormSettingsTest::saveInitialPanelThroughDialog()
{
    QFETCH(QString, suffix);
    const Kind& k = kind(suffix);
    const QByteArray record = initialRecord(k.suffix);
    // Bytes after the record in the longer file; the save must keep them, which shows it writes in
    // place without truncating.
    const QByteArray tail(37, '\x5A');
    // A name typed without extension gets the dialog's default one.
    rig_->boxes.planFile(path("site"));
    // The file to be replaced starts with record-size filler bytes, so only a save of the full
    // record turns them into the expected bytes.
    putFile(path("longer." + suffix), QByteArray(record.size(), '\x11') + tail);
    rig_->boxes.planFile(path("longer." + suffix));
    rig_->boxes.planAnswer(true); // "Tak": replace it

    button(k.saveButton)->click();
    QCOMPARE(fileBytes(path("site." + suffix)), record);
    QCOMPARE(rig_->form->windowTitle(), titleFor("site." + suffix));
    button(k.saveButton)->click();
    QCOMPARE(fileBytes(path("longer." + suffix)), record + tail);
    QCOMPARE(rig_->form->windowTitle(), titleFor("longer." + suffix));

    button(k.loadButton)->click(); // cancelled: only to see the dialog
    // Three dialogs: the two saves and the cancelled open.
    QCOMPARE(rig_->boxes.dialogs.size(), std::size_t(3));
    const auto& save = rig_->boxes.dialogs[0];
    QCOMPARE(save.name, QString(k.saveDialog));
    QCOMPARE(save.filters, QStringList{k.filter});
    QCOMPARE(save.defaultSuffix, suffix);
    QCOMPARE(save.mode, QFileDialog::AcceptSave);
    // The first time in the documents folder, then where the last file went.
    QCOMPARE(save.directory, documents());
    // The first save dialog preselects default.<ext> inside the documents folder.
    QCOMPARE(save.selected, QStringList{QDir(documents()).filePath("default." + suffix)});
    // The second save dialog starts in the temporary folder and preselects site.<ext>, the file
    // the first save wrote.
    QCOMPARE(rig_->boxes.dialogs[1].directory, QDir(rig_->dir.path()).absolutePath());
    QCOMPARE(rig_->boxes.dialogs[1].selected, QStringList{path("site." + suffix)});
    const auto& open = rig_->boxes.dialogs[2];
    QCOMPARE(open.name, QString(k.openDialog));
    QCOMPARE(open.filters, QStringList{k.filter});
    QCOMPARE(open.defaultSuffix, suffix);
    QCOMPARE(open.mode, QFileDialog::AcceptOpen);
    // The open dialog starts where the last save went, although it was never used before.
    QCOMPARE(open.directory, QDir(rig_->dir.path()).absolutePath());
    // Only the question before replacing longer.<ext>.
    QCOMPARE(rig_->boxes.questions, 1);
    // The single box recorded is the replace question itself, since messages records questions as
    // well; no error was shown.
    QCOMPARE(rig_->boxes.messages.size(), 1);
}

// The okt save dialog is answered one.okt, and the load then reads that same file; the three
// clicks after these are cancelled because nothing more is planned.
void FormSettingsTest::dialogsKeepTheirFileName()
{
    rig_->boxes.planFile(path("one.okt"));
    button("Button16")->click();
    rig_->boxes.planFile(path("one.okt"));
    button("Button15")->click();
    button("Button16")->click(); // cancelled
    button("Button15")->click(); // cancelled
    button("Button18")->click(); // another format's dialog: cancelled
    QCOMPARE(rig_->boxes.dialogs.size(), std::size_t(5));
    // Each okt dialog preselects the name it was last answered with, even when that use was
    // cancelled.
    QCOMPARE(rig_->boxes.dialogs[2].selected, QStringList{path("one.okt")});
    QCOMPARE(rig_->boxes.dialogs[3].selected, QStringList{path("one.okt")});
    // The dec save dialog, never used, still starts from its own default.dec in the documents
    // folder, so formats do not share names.
    QCOMPARE(rig_->boxes.dialogs[4].selected,
             QStringList{QDir(documents()).filePath("default.dec")});
    // The names stay in the dialog objects after the cancels.
    QCOMPARE(rig_->form->saveDialog("okt").fileName(), path("one.okt"));
    QCOMPARE(rig_->form->openDialog("okt").fileName(), path("one.okt"));
}

void FormSettingsTest::cancelledDialogTouchesNothing()
{
    // Whether a file named "default" exists in the working folder before the test, so the check
    // below holds whatever was there.
    const bool defaultInWorkingFolder = QFile::exists("default");
    rig_->form->setWindowTitle("before");
    // Changing a field marks the panel as edited, so the load below first asks whether to save.
    panel("okt")->setFieldText("Nr_nad_okt", "765");
    putFile(path("x.okt"), initialRecord("okt"));
    // A name for the open dialog to preselect, which the cancelled load must not read.
    rig_->form->openDialog("okt").setFileName(path("x.okt"));

    // Nothing is planned, so the save dialog is cancelled.
    button("Button16")->click();
    rig_->boxes.planAnswer(false); // the edit is not saved first
    button("Button15")->click();
    // Two dialogs: the cancelled save and the load's open dialog. The "no" answer brings no save
    // dialog.
    QCOMPARE(rig_->boxes.dialogs.size(), std::size_t(2));
    // Neither cancel writes a file in the temporary folder.
    QCOMPARE(QDir(rig_->dir.path()).entryList(QDir::Files), QStringList{"x.okt"});
    QCOMPARE(QFile::exists("default"), defaultInWorkingFolder);
    QCOMPARE(panel("okt")->edit("Nr_nad_okt")->Text(), QString("765"));
    QCOMPARE(rig_->form->windowTitle(), QString("before"));
    // The only box is the save question; the cancels show no error.
    QCOMPARE(rig_->boxes.messages, QStringList{"Zapisać zmiany w panelu LARS Oktalny?"});
}

void FormSettingsTest::saveThenLoadRestoresAllButAlarmTime_data()
{
    saveInitialPanelThroughDialog_data();
}

void FormSettingsTest::saveThenLoadRestoresAllButAlarmTime()
{
    QFETCH(QString, suffix);
    const Kind& k = kind(suffix);
    FormatPanel* p = panel(suffix);
    const FormatDef& f = p->format();
    // The alarm-time field's name is built from the suffix, e.g. "Czas_alarm_okt". It is the one
    // field a load is expected to leave alone.
    const std::string alarmTime = "Czas_alarm_" + suffix.toStdString();

    // Every check box and radio group the other way, a few texts changed.
    for (const FieldDef& field : f.fields) {
        if (field.kind == FieldKind::CheckBox)
            p->setChecked(field.name, !p->checkBox(field.name)->isChecked());
        if (field.kind == FieldKind::RadioGroup)
            p->setItemIndex(field.name, 1 - p->radioGroup(field.name)->itemIndex());
    }
    for (const auto& [name, text] : k.edits)
        p->setFieldText(name, text);
    // 33 goes into the saved file; the later 44 must survive the load of that file.
    p->setFieldText(alarmTime, "33");
    // The state the file must bring back, taken before the save.
    const PanelState saved = p->state();
    rig_->boxes.planFile(path("round." + suffix));
    button(k.saveButton)->click();
    // A new file asks nothing and shows nothing.
    QVERIFY(rig_->boxes.messages.isEmpty());

    // Everything emptied, and a new alarm time that the load must keep.
    for (const FieldDef& field : f.fields) {
        switch (field.kind) {
        case FieldKind::MaskEdit: p->setFieldText(field.name, ""); break;
        case FieldKind::CheckBox:
            p->setChecked(field.name, !p->checkBox(field.name)->isChecked());
            break;
        case FieldKind::RadioGroup: p->setItemIndex(field.name, -1); break;
        }
    }
    p->setFieldText(alarmTime, "44");
    // The emptied panel is edited, so the load first asks whether to save it; "no" lets the load
    // go on.
    rig_->boxes.planAnswer(false); // the emptied panel is not saved first
    rig_->boxes.planFile(path("round." + suffix));
    button(k.loadButton)->click();

    // That question is the only box of the whole test.
    QCOMPARE(rig_->boxes.questions, 1);
    QCOMPARE(rig_->boxes.messages.size(), 1);
    // All fields but the alarm time match the saved state.
    compareStates(p->state(), saved, {qs(alarmTime)});
    QCOMPARE(p->edit(alarmTime)->Text(), QString("44"));
    QCOMPARE(rig_->form->windowTitle(), titleFor("round." + suffix));
}

void FormSettingsTest::longerFileLoadsItsFirstRecord()
{
    QByteArray record = initialRecord("dec");
    putText(record, slotOf("dec", "Nr_nad_dec"), "7777");
    // What follows the record would change the panel if it were read.
    putFile(path("long.dec"), record + initialRecord("dec"));
    rig_->form->openDialog("dec").setFileName(path("long.dec"));
    // Calling the handler directly uses the name already set in the open dialog and skips the
    // dialog.
    rig_->form->Odczyt_dec();
    QCOMPARE(panel("dec")->edit("Nr_nad_dec")->Text(), QString("7777"));
    QVERIFY(rig_->boxes.messages.isEmpty()); // its range is checked on leaving the field
}

void FormSettingsTest::choiceIndexesClampAndFlagsAreNonZero()
{
    FormatPanel* p = panel("okt");
    // Unchecked first, so only the loaded byte 2 can check it.
    p->setChecked("Alarm_zas_akt", false);
    QByteArray record = initialRecord("okt");
    // Out-of-range indexes: -7 and -1 both show no selection, 5 and 2 both show index 1, the
    // highest these groups keep.
    putInt32(record, slotOf("okt", "Wej1_okt"), -7);
    putInt32(record, slotOf("okt", "Wej2_okt"), -1);
    putInt32(record, slotOf("okt", "Wej3_okt"), 5);
    putInt32(record, slotOf("okt", "Wej4_okt"), 2);
    // Any non-zero flag byte counts as checked; zero counts as unchecked.
    record[slotOf("okt", "Alarm_zas_akt")] = 2;
    record[slotOf("okt", "Zerow_czas_test_okt")] = 0;
    putFile(path("odd.okt"), record);
    rig_->form->openDialog("okt").setFileName(path("odd.okt"));
    rig_->form->Odczyt_okt();

    QCOMPARE(p->radioGroup("Wej1_okt")->itemIndex(), -1);
    QCOMPARE(p->radioGroup("Wej2_okt")->itemIndex(), -1);
    QCOMPARE(p->radioGroup("Wej3_okt")->itemIndex(), 1);
    QCOMPARE(p->radioGroup("Wej4_okt")->itemIndex(), 1);
    QVERIFY(p->checkBox("Alarm_zas_akt")->isChecked());
    QVERIFY(!p->checkBox("Zerow_czas_test_okt")->isChecked());

    // A group left without a selection is saved as -1, the flags as 0 or 1.
    rig_->form->saveDialog("okt").setFileName(path("again.okt"));
    // The save writes what the controls show, so the file differs from the loaded one only in the
    // clamped indexes and the flag, now 1; every other byte matches.
    rig_->form->Zapis_okt();
    QByteArray expected = record;
    putInt32(expected, slotOf("okt", "Wej1_okt"), -1);
    putInt32(expected, slotOf("okt", "Wej3_okt"), 1);
    putInt32(expected, slotOf("okt", "Wej4_okt"), 1);
    expected[slotOf("okt", "Alarm_zas_akt")] = 1;
    QCOMPARE(fileBytes(path("again.okt")), expected);
}

void FormSettingsTest::changeChecksRunOnLoadExitChecksDoNot()
{
    QByteArray record = initialRecord("okt");
    // 7 is outside 0-3, so the load shows that range and empties the field.
    putText(record, slotOf("okt", "Nr_sys_okt"), "7");
    // 0 is outside 1-9, so the load shows that range and the field gets 4.
    putText(record, slotOf("okt", "Licz_alarm_okt"), "0");
    putText(record, slotOf("okt", "Czas_testh_okt"), "99"); // checked on leaving only
    putFile(path("checks.okt"), record);
    rig_->form->openDialog("okt").setFileName(path("checks.okt"));
    rig_->form->Odczyt_okt();

    // In record order, one box each, then the value the check puts back.
    QCOMPARE(rig_->boxes.messages,
             QStringList({"Wpisz wartość z zakresu 0-3", "Dopuszczalne wartości z zakresu 1-9"}));
    FormatPanel* p = panel("okt");
    QCOMPARE(p->edit("Nr_sys_okt")->Text(), QString());
    QCOMPARE(p->edit("Licz_alarm_okt")->Text(), QString("4"));
    QCOMPARE(p->edit("Czas_testh_okt")->Text(), QString("99"));
    // The load counts as successful despite the boxes, so the title names the file.
    QCOMPARE(rig_->form->windowTitle(), titleFor("checks.okt"));
}

void FormSettingsTest::onlyNrNadVisIsCheckedOnLoad()
{
    // Every text slot holds what a check of its field would refuse: nines
    // in the numbers, G in the event codes, 8 in the transmitter number.
    QByteArray record = initialRecord("vis");
    std::vector<std::pair<std::string_view, QByteArray>> odd;
    for (const FieldDef& field : formatBySuffix("vis").fields) {
        if (field.slot.kind != SlotKind::Text)
            continue;
        const QByteArray mask =
            QByteArray::fromStdString(std::string(field.mask)).split(';').first();
        // A mask with 'A' gets "G"; any other gets one '9' per '0', e.g. "000" gives "999".
        QByteArray text = mask.contains('A') ? QByteArray("G") : QByteArray(mask.count('0'), '9');
        if (field.name == "Nr_nad_vis")
            text = "800";
        putText(record, field.slot.offset, text);
        odd.emplace_back(field.name, text);
    }
    // Thirty text slots in the vis record; the count shows the loop reached them all.
    QCOMPARE(odd.size(), std::size_t(30));
    putFile(path("odd.vis"), record);
    rig_->form->openDialog("vis").setFileName(path("odd.vis"));
    rig_->form->Odczyt_vis();

    // Only the octal range box appears, for "800".
    QCOMPARE(rig_->boxes.messages, QStringList{"Wartość oktalna 000-777"});
    FormatPanel* p = panel("vis");
    // That field is emptied; the others below show their refused texts unchanged.
    QCOMPARE(p->edit("Nr_nad_vis")->Text(), QString());
    for (const auto& [name, text] : odd) {
        if (name != "Nr_nad_vis") {
            QCOMPARE(p->edit(name)->Text(), QString::fromLatin1(text));
        }
    }
}

void FormSettingsTest::nokFileLoadsIntoMultiPanel()
{
    FormatPanel* nok = panel("nok");
    nok->setFieldText("Nr_sieci_nok", "123");
    nok->setFieldText("Licz_alarm_nok", "07");
    nok->setChecked("Wlacz_retr", false);
    nok->setItemIndex("Wej5_nok", 0);
    rig_->form->saveDialog("nok").setFileName(path("site.mul"));
    // The nok panel's save writes into a file with the multi extension.
    rig_->form->Zapis_nok();

    rig_->form->openDialog("mul").setFileName(path("site.mul"));
    // The multi panel loads the nok record without a box.
    rig_->form->Odczyt_mul();
    // Encoding the multi panel's state again gives the same bytes as the nok file, so both panels
    // share one record layout; the fields below carry the values set on the nok panel under their
    // multi names.
    const std::vector<std::uint8_t> fromMulti = saveRecord(panel("mul")->state());
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(fromMulti.data()),
                        static_cast<qsizetype>(fromMulti.size())),
             fileBytes(path("site.mul")));
    QCOMPARE(panel("mul")->edit("Nr_sieci_mul")->Text(), QString("123"));
    QVERIFY(!panel("mul")->checkBox("Retr_wlacz")->isChecked());
    QCOMPARE(panel("mul")->radioGroup("Wej5_mul")->itemIndex(), 0);
    QVERIFY(rig_->boxes.messages.isEmpty());
}

void FormSettingsTest::readOnlyFileLoads()
{
    // A file on a write-protected stick: loading writes nothing, so it loads;
    // saving over it is still refused (failedSaveChangesNothing).
    QByteArray record = initialRecord("okt");
    putText(record, slotOf("okt", "Nr_nad_okt"), "765");
    putFile(path("ro.okt"), record);
    // Readable by everyone, writable by no one.
    QVERIFY(QFile::setPermissions(path("ro.okt"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The panel is unedited, so no question comes before the load.
    rig_->boxes.planFile(path("ro.okt"));
    button("Button15")->click();

    QVERIFY2(rig_->boxes.messages.isEmpty(), qPrintable(rig_->boxes.messages.join('|')));
    QCOMPARE(panel("okt")->edit("Nr_nad_okt")->Text(), QString("765"));
    QCOMPARE(rig_->form->windowTitle(), titleFor("ro.okt"));
    // The file's bytes are unchanged after the load.
    QCOMPARE(fileBytes(path("ro.okt")), record);
}

void FormSettingsTest::lastSettingsFileFollowsLoadsAndSaves()
{
    const FormatDef& okt = formatBySuffix("okt");
    const FormatDef& dec = formatBySuffix("dec");
    // No file has been loaded or saved for okt yet, so the name is empty.
    QCOMPARE(rig_->form->lastSettingsFile(okt), QString());

    putFile(path("default.okt"), initialRecord("okt"));
    // The menu item loads default.okt from the program's folder, which counts like a load through
    // the dialog.
    trigger("LarsOkltalny1");
    QCOMPARE(rig_->form->lastSettingsFile(okt), path("default.okt"));

    rig_->form->saveDialog("okt").setFileName(path("saved.okt"));
    rig_->form->Zapis_okt();
    QCOMPARE(rig_->form->lastSettingsFile(okt), path("saved.okt"));
    QCOMPARE(rig_->form->lastSettingsFile(dec), QString()); // each panel its own

    // A failed load or save leaves it as it was.
    rig_->form->openDialog("okt").setFileName(path("missing.okt"));
    // Called directly, a failure reaches the caller as FileError.
    QVERIFY_THROWS_EXCEPTION(FileError, rig_->form->Odczyt_okt());
    rig_->form->saveDialog("okt").setFileName(path("nowhere/x.okt"));
    QVERIFY_THROWS_EXCEPTION(FileError, rig_->form->Zapis_okt());
    QCOMPARE(rig_->form->lastSettingsFile(okt), path("saved.okt"));
}

void FormSettingsTest::failedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    for (const Kind& k : kinds()) {
        const QString s = k.suffix;
        // Each format gets a file one byte shorter than its record, and the box must give that
        // reason.
        QTest::addRow("one byte short %s", k.suffix)
            << s << "short." + s << "krótszy niż zapis ustawień";
    }
    // A missing file's box must quote the system text for ENOENT.
    QTest::newRow("missing") << "vis"
                             << "missing.vis" << systemText(ENOENT);
}

void FormSettingsTest::failedLoadChangesNothing()
{
    QFETCH(QString, suffix);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const Kind& k = kind(suffix);
    // A record that would change the panel, cut or marked as the row says.
    QByteArray record(initialRecord(k.suffix).size(), '\x01');
    if (file.startsWith("short"))
        record.chop(1);
    if (!file.startsWith("missing"))
        putFile(path(file), record);
    // The panel's state before the failed load, to compare after.
    const PanelState before = panel(suffix)->state();
    rig_->form->setWindowTitle("before");

    rig_->boxes.planFile(path(file));
    // The panel is unedited, so no question is planned; the open dialog gets the file name.
    button(k.loadButton)->click();

    QCOMPARE(rig_->boxes.messages.size(), 1);
    // The box names the full path and the reason.
    QVERIFY2(rig_->boxes.messages[0].contains(path(file)), qPrintable(rig_->boxes.messages[0]));
    QVERIFY2(rig_->boxes.messages[0].contains(reason), qPrintable(rig_->boxes.messages[0]));
    compareStates(panel(suffix)->state(), before);
    QCOMPARE(rig_->form->windowTitle(), QString("before"));
    // The failure leaves the window's controls usable.
    QVERIFY(rig_->form->controlsEnabled());
}

void FormSettingsTest::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only") << "ro.okt"
                               << "tylko do odczytu";
    QTest::newRow("missing folder") << "nowhere/x.okt" << systemText(ENOENT);
    // /dev/full accepts opening but refuses every write with ENOSPC.
    QTest::newRow("full device") << "/dev/full" << systemText(ENOSPC);
}

void FormSettingsTest::failedSaveChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    if (file == "/dev/full" && !QFile::exists(file))
        QSKIP("no /dev/full here");
    // Absolute names are used as they are; the rest go in the temporary folder.
    const QString target = file.startsWith('/') ? file : path(file);
    // Old contents of the read-only file, which the refused save must leave.
    const QByteArray old(120, '\x33');
    if (file.startsWith("ro")) {
        putFile(target, old);
        QVERIFY(
            QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    rig_->form->setWindowTitle("before");
    rig_->form->saveDialog("okt").setFileName(target);

    // The error also ends the handler that called the save.
    QVERIFY_THROWS_EXCEPTION(FileError, rig_->form->Zapis_okt());

    QCOMPARE(rig_->boxes.messages.size(), 1);
    QVERIFY2(rig_->boxes.messages[0].contains(target), qPrintable(rig_->boxes.messages[0]));
    QVERIFY2(rig_->boxes.messages[0].contains(reason), qPrintable(rig_->boxes.messages[0]));
    QCOMPARE(rig_->form->windowTitle(), QString("before"));
    if (file.startsWith("ro"))
        QCOMPARE(fileBytes(target), old);
    // No file, hidden or not, is left in the folder by the failed save; only the read-only row's
    // own file is there.
    QCOMPARE(QDir(rig_->dir.path()).entryList(QDir::Files | QDir::Hidden),
             file.startsWith("ro") ? QStringList{"ro.okt"} : QStringList{});
}

void FormSettingsTest::formatMenuLoadsDefaultFileEachTime()
{
    for (const Kind& k : kinds()) {
        const QString s = k.suffix;
        QByteArray record = initialRecord(k.suffix);
        // The default file holds all of the kind's edits at their slots.
        const FormatDef& f = formatBySuffix(k.suffix);
        for (const auto& [name, text] : k.edits)
            putText(record, f.find(name)->slot.offset, text);
        putFile(path("default." + s), record);
        const auto& [field, text] = k.edits.front();

        trigger(k.menuItem);
        // The menu item shows its panel and loads default.<ext> from the program's folder.
        QCOMPARE(rig_->form->visibleFormatPanel(), panel(s));
        QCOMPARE(panel(s)->edit(field)->Text(), QString(text));
        QCOMPARE(rig_->form->windowTitle(), titleFor("default." + s));
        // The loaded file's name also goes into the format's open dialog.
        QCOMPARE(rig_->form->openDialog(k.suffix).fileName(), path("default." + s));

        // Choosing it again loads the file again, over the edits between
        // once the installer has said not to save them.
        panel(s)->setFieldText(field, "");
        // Emptying the field marks the panel edited, so the second trigger asks first; "no" lets
        // the reload replace the empty field.
        rig_->boxes.planAnswer(false);
        trigger(k.menuItem);
        QCOMPARE(panel(s)->edit(field)->Text(), QString(text));
    }
    // One question per format, all from the second triggers: the first trigger of each finds an
    // unedited panel.
    QCOMPARE(rig_->boxes.questions, static_cast<int>(kinds().size()));
    // No box besides those questions.
    QCOMPARE(rig_->boxes.messages.size(), rig_->boxes.questions);
}

void FormSettingsTest::formatMenuWithoutDefaultFileKeepsValues()
{
    panel("nok")->setFieldText("Nr_nad_nok", "321");
    rig_->form->setWindowTitle("before");
    // Without default.nok the panel is shown and nothing is read.
    trigger("CenturionNR4K31");
    QCOMPARE(rig_->form->visibleFormatPanel(), panel("nok"));
    QCOMPARE(panel("nok")->edit("Nr_nad_nok")->Text(), QString("321"));
    // The title goes back to the bare caption even though no file was loaded.
    QCOMPARE(rig_->form->windowTitle(), kMainCaption);
    QVERIFY(rig_->boxes.messages.isEmpty());
}

void FormSettingsTest::failingDefaultFileEndsMenuAction()
{
    // Shows the okt panel first, which has no default file, so the failure below has something to
    // leave visible.
    trigger("LarsOkltalny1");
    // A default.vis cut to its first 139 bytes, which the load refuses.
    putFile(path("default.vis"), initialRecord("vis").left(139));
    trigger("MILCOLD1");

    QCOMPARE(rig_->boxes.messages.size(), 1);
    QVERIFY(rig_->boxes.messages[0].contains(path("default.vis")));
    // The failed load stops the menu action before the panels switch.
    QCOMPARE(rig_->form->visibleFormatPanel(), panel("okt")); // the switch did not happen
    QCOMPARE(rig_->form->windowTitle(), kMainCaption);
    // The window stays usable after the failure.
    QVERIFY(rig_->form->controlsEnabled());
}

// QTEST_MAIN supplies main() with an application object for the widgets and runs every private
// slot above as a test.
QTEST_MAIN(FormSettingsTest)
#include "tst_form_settings.moc"
