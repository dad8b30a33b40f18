// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The window's programming journal end to end: runs of the real window
// against kn330-sim, read back from the journal file field for field; the
// dialog under "Informacje" listing, filtering and exporting them, and
// "Załaduj do panelu" programming the same settings again; a journal that
// cannot be written, which the run does not notice and the status bar says
// once; and the access code, which the journal file never holds.

#include "conversions.h"
#include "format.h"
#include "format_panel.h"
#include "journal_dialog.h"
#include "journal_store.h"
#include "kodpin.h"
#include "local_path.h"
#include "mask_edit.h"
#include "messages.h"
#include "modal_answerer.h"
#include "qt_text.h"
#include "record_codec.h"
#include "record_file.h"
#include "sim_process.h"
#include "test.h"
#include "texts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using kn330::qs;
using kn330::testing::ModalAnswerer;
using kn330::testing::SimProcess;
namespace journal = kn330::journal;

namespace {

// The message-box text of a successful run; tests compare the answerer's collected messages
// against it, one entry per run.
const QString kOk = qs(kn330::texts::kProgrammedOk);

// Spells a block as upper-case hex bytes joined by single spaces, e.g. bytes 0x0A, 0xFF give "0A
// FF", the form in which the journal keeps sent and echoed blocks.
QString hex(const kn330::Block& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()),
                      static_cast<qsizetype>(block.size()))
        .toHex(' ')
        .toUpper();
}

// The window in a fresh folder with default.okt, on COM1 = a kn330-sim.
struct Rig {
    // The program folder, removed when the rig ends; default.okt and the journal file both live in
    // it.
    QTemporaryDir programDir;
    std::unique_ptr<SimProcess> sim;
    ModalAnswerer answerer;
    std::unique_ptr<TForm1> form;

    explicit Rig(const QStringList& simFaults = {})
    {
        sim = std::make_unique<SimProcess>(QStringLiteral(KN330_SIM_PATH),
                                           QStringList{"--fast"} + simFaults);
        // The window's COM1 is pointed at the simulator's device through the environment, which
        // has to be set before the window below is built.
        qputenv("KN330_COM1", sim->device());
        // default.okt is written before the window exists, so the panel starts from these settings
        // and runs record it as their settings file.
        const std::vector<std::uint8_t> record =
            kn330::saveRecord(kn330::PanelState(kn330::larsOkt()));
        kn330::writeRecord(kn330::localPath(path("default.okt")), record);
        form = std::make_unique<TForm1>(programDir.path());
        form->show();
        // Drops any message boxes answered while the window was built, so each test's message list
        // starts with its first run.
        answerer.messages.clear();
    }
    ~Rig() { form.reset(); }

    QString path(const QString& name) const { return programDir.filePath(name); }
    QString journalFile() const { return journal::journalPath(programDir.path()); }
    FormatPanel* okt() const { return form->formatPanel("okt"); }

    void programOkt()
    {
        form->chooseFormat("okt");
        // The click runs a whole programming cycle: the answerer handles the code dialog and the
        // message box, and the tests read the journal as soon as the click returns.
        okt()->programButton()->click();
    }
    // Read straight from the journal file; the tests index it newest first.
    std::vector<journal::Entry> entries() const { return journal::readEntries(journalFile()); }
};

} // namespace

class TestWindowJournal : public QObject {
    Q_OBJECT

private slots:
    void eachEndingIsJournaled_data();
    void eachEndingIsJournaled();
    void dialogListsFiltersExportsAndLoadsBack();
    void frequencyRunKeepsNoCode();
    void textFromOutsideIsShownEscaped();
    void aLongJournalIsReadAsTheListIsScrolled();
    void aJournalThatCannotBeWrittenIsSaidOnce_data();
    void aJournalThatCannotBeWrittenIsSaidOnce();
};

// Each row is one way a run ends: simulator faults, whether the code dialog is cancelled, the
// outcome name the journal must record, and how many blocks it must hold (none where the run stops
// before a block).
void TestWindowJournal::eachEndingIsJournaled_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("blocks");
    QTest::newRow("programmed") << QStringList() << false << "programmed" << 1;
    QTest::newRow("wrong code") << QStringList{"--wrong-code"} << false << "wrong-code" << 0;
    // The echo-error row keeps its one block: the sent block is journaled with the corrupted echo
    // beside it.
    QTest::newRow("echo error") << QStringList{"--corrupt-echo", "9"} << false << "echo-mismatch"
                                << 1;
    QTest::newRow("cancelled") << QStringList() << true << "cancelled" << 0;
}

void TestWindowJournal::eachEndingIsJournaled()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, cancel);
    QFETCH(QString, outcome);
    QFETCH(int, blocks);
    Rig rig(faults);
    // Fails early with the simulator's first output line when it came up without a device.
    QVERIFY2(!rig.sim->device().isEmpty(), rig.sim->firstLine().constData());
    if (cancel)
        rig.answerer.policy.codeDialog = [](TForm2& d) { d.Button2->click(); };
    rig.form->chooseFormat("okt");
    rig.okt()->setFieldText("Nr_nad_okt", QStringLiteral("123"));
    const kn330::PanelState sent = rig.okt()->state();
    // Both bounds are widened by a millisecond, so started and ended times lying on the edges up
    // to millisecond rounding still pass the ordering check below.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    rig.okt()->programButton()->click();
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

    const std::vector<journal::Entry> entries = rig.entries();
    QCOMPARE(entries.size(), std::size_t(1));
    const journal::Entry& e = entries[0];
    QCOMPARE(e.outcome, outcome);
    // The message box's text (none for a cancelled code).
    QCOMPARE(e.message, rig.answerer.messages.value(0));
    QCOMPARE(e.program, QStringLiteral("kn330"));
    QCOMPARE(e.port, QStringLiteral("COM1"));
    QCOMPARE(e.device, QString::fromLocal8Bit(rig.sim->device()));
    QCOMPARE(e.format, QStringLiteral("okt"));
    QCOMPARE(e.transmitter(), QStringLiteral("123"));
    // The fields are compared with the state captured before the click, so anything the run itself
    // changed would show here.
    QVERIFY(e.fields == journal::fieldsOf(sent));
    QVERIFY(before <= e.started && e.started <= e.ended && e.ended <= after);
    QCOMPARE(int(e.blocks.size()), blocks);
    if (blocks == 1) {
        // The expected block is encoded again from the same state by the format's first block,
        // apart from the window.
        const QString block = hex(kn330::larsOkt().blocks[0].encode(sent));
        QCOMPARE(e.blocks[0].sent, block);
        QString echo = block;
        if (outcome == "echo-mismatch") { // byte 9 with every bit flipped
            // In the spaced hex form each byte takes three characters, so byte 9 starts at 9 × 3 =
            // 27; left(27) keeps bytes 0 to 8 with their trailing space, and the flipped byte is
            // appended, e.g. 0x12 becomes 0xED, written "ED".
            const int last = 0xFF ^ block.mid(27, 2).toInt(nullptr, 16);
            echo =
                block.left(27) + QStringLiteral("%1").arg(last, 2, 16, QLatin1Char('0')).toUpper();
        }
        QCOMPARE(e.blocks[0].echo, echo);
    }
}

void TestWindowJournal::dialogListsFiltersExportsAndLoadsBack()
{
    Rig rig;
    rig.programOkt(); // defaults, from default.okt
    // The second run differs only in the transmitter number, which the number filter later singles
    // out.
    rig.okt()->setFieldText("Nr_nad_okt", QStringLiteral("765"));
    rig.okt()->programButton()->click();
    // Both runs succeed, each leaving exactly one message box.
    QCOMPARE(rig.answerer.messages, (QStringList{kOk, kOk}));
    const std::vector<journal::Entry> entries = rig.entries();
    QCOMPARE(entries.size(), std::size_t(2));
    // The older run sits at index 1; its settings file is the full path of default.okt in the
    // program folder.
    QCOMPARE(entries[1].settingsFile, rig.path("default.okt"));

    // Newest first; the filter takes a number or a file name.
    JournalDialog dialog(rig.journalFile(), rig.form.get());
    // listed() mirrors the list rows, newest first; the details pane shows the first row's sent
    // block.
    QCOMPARE(dialog.listed().size(), std::size_t(2));
    QCOMPARE(dialog.listed()[0].transmitter, QStringLiteral("765"));
    QVERIFY(dialog.detailsText().contains(entries[0].blocks[0].sent));
    dialog.setFilterText(QStringLiteral("765"));
    QCOMPARE(dialog.listed().size(), std::size_t(1));
    // Both runs came from default.okt, so the file-name filter matches both although it is given
    // in upper case.
    dialog.setFilterText(QStringLiteral("DEFAULT.OKT"));
    QCOMPARE(dialog.listed().size(), std::size_t(2));
    // Clearing the filter matters before exporting, since the export holds only what the list
    // shows.
    dialog.setFilterText(QString());

    // The export holds what the list shows.
    const QString csv = rig.path("wynik eksportu.csv");
    dialog.askExportPath = [&] { return csv; };
    dialog.exportCsv();
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The export begins with the UTF-8 byte order mark.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Three CRLF-ended lines: a header and the two runs.
    QCOMPARE(bytes.count("\r\n"), 3);
    // Read back as UTF-8, the Polish "ę" has to survive the export.
    QVERIFY(QString::fromUtf8(bytes).contains(QStringLiteral("Plik ustawień")));

    // The older entry back into the panel, after the panel was changed:
    // programmed again, it sends exactly what it sent then.
    rig.okt()->setFieldText("Nr_nad_okt", QStringLiteral("444"));
    rig.form->cancelFormat("okt");
    // Row 1 is the older entry, the one programmed with default.okt's numbers.
    dialog.select(1);
    // Asked whether to save the edit first: "Nie".
    rig.answerer.policy.watch = [](QWidget& window) {
        // Only a message box offering a No button is answered; other windows the answerer watches
        // are left alone.
        if (auto* box = qobject_cast<QMessageBox*>(&window); box && box->button(QMessageBox::No))
            box->button(QMessageBox::No)->click();
    };
    bool loaded = false;
    // The dialog calls this hook with the selected entry; routing it to the window records whether
    // the window accepted it.
    dialog.loadIntoPanel = [&](const journal::Entry& entry) {
        loaded = rig.form->loadJournalEntry(entry);
        return loaded;
    };
    dialog.loadSelected();
    QVERIFY(loaded);
    QCOMPARE(rig.form->visibleFormatPanel(), rig.okt());
    // The panel's fields now equal the older entry's, so the unsaved "444" is gone.
    QVERIFY(journal::fieldsOf(rig.okt()->state()) == entries[1].fields);
    rig.okt()->programButton()->click();
    const std::vector<journal::Entry> again = rig.entries();
    QCOMPARE(again.size(), std::size_t(3));
    // The new run, now newest at index 0, sent byte for byte the block the older run sent.
    QCOMPARE(again[0].blocks[0].sent, entries[1].blocks[0].sent);
    QCOMPARE(again[0].outcome, QStringLiteral("programmed"));
}

void TestWindowJournal::frequencyRunKeepsNoCode()
{
    const QByteArray code = "K9#z";
    // The simulator takes this code and the dialog enters it, so the run succeeds with the code
    // having passed through the window.
    Rig rig({"--code", QString::fromLatin1(code)});
    rig.answerer.policy.codeDialog = [&](TForm2& d) {
        d.MaskEdit1->setText(QString::fromLatin1(code));
        d.Button1->click();
    };
    // The menu item, as the installer opens the dialog: it is answered by
    // loading the entry back, which shows the frequency panel again.
    rig.form->Opcje1Click();
    // RadioButton4 and Button7 are found by object name; checking one and clicking the other runs
    // the frequency programming.
    rig.form->frequencyPanel()->findChild<QRadioButton*>("RadioButton4")->setChecked(true);
    rig.form->frequencyPanel()->findChild<QPushButton*>("Button7")->click();
    QCOMPARE(rig.answerer.messages, QStringList{kOk});

    const std::vector<journal::Entry> entries = rig.entries();
    QCOMPARE(entries.size(), std::size_t(1));
    QCOMPARE(entries[0].format, QStringLiteral("frequency"));
    // The frequency block's journal form has dashes after its sixth byte, for the sent block and
    // the echo alike.
    QCOMPARE(entries[0].blocks.at(0).sent, QStringLiteral("00 00 00 00 00 0C -- -- -- --"));
    QCOMPARE(entries[0].blocks.at(0).echo, QStringLiteral("00 00 00 00 00 0C -- -- -- --"));

    QFile file(rig.journalFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The code's line form, every byte bit-reversed by InvertByte as the port carries it.
    QByteArray reversed;
    for (const char c : code)
        reversed += static_cast<char>(kn330::InvertByte(static_cast<unsigned char>(c)));
    // The file must hold none of the code's forms: as typed, its line form, the line form as
    // upper-case hex with and without spaces and as lower-case hex, and the typed code as spaced
    // upper-case hex.
    for (const QByteArray& form :
         {code, reversed, reversed.toHex().toUpper(), reversed.toHex(' ').toUpper(),
          reversed.toHex(), code.toHex(' ').toUpper()})
        QVERIFY2(!bytes.contains(form), form.constData());

    rig.form->Opcje1Click();
    // The panel is moved off RadioButton4, so the final check passes only if loading the entry
    // sets it back.
    rig.form->frequencyPanel()->findChild<QRadioButton*>("RadioButton1")->setChecked(true);
    rig.form->Button8Click();
    // The journal dialog opens modally, so the answerer meets it: it must list the single run,
    // then loads it.
    rig.answerer.policy.otherDialog = [&](QDialog& d) {
        auto* dialog = qobject_cast<JournalDialog*>(&d);
        QVERIFY(dialog);
        QCOMPARE(dialog->listed().size(), std::size_t(1));
        dialog->loadSelected();
    };
    // The action is found by object name and triggered as the menu would trigger it.
    rig.form->findChild<QAction*>("DziennikProgramowania1")->trigger();
    QVERIFY(rig.form->frequencyPanel()->isVisible());
    QVERIFY(rig.form->frequencyPanel()->findChild<QRadioButton*>("RadioButton4")->isChecked());
}

// A row holds what a run met: a device path, a settings file's name and its
// texts, a message. The list, the details and the note below show control
// characters escaped, never as they are.
void TestWindowJournal::textFromOutsideIsShownEscaped()
{
    QTemporaryDir dir;
    const QString path = journal::journalPath(dir.path());
    journal::Entry e = journal::beginEntry("kn330ctl", QStringLiteral("COM1"),
                                           QString::fromUtf8("/dev/\x1b]0;title\x07"));
    e.ended = e.started;
    e.format = QStringLiteral("okt");
    e.fields = {{QStringLiteral("Nr_nad_okt"), QString::fromUtf8("0\x1b[2J")}};
    e.settingsFile = QString::fromUtf8("/site\nWynik: zaprogramowany.okt");
    e.outcome = QStringLiteral("programmed");
    e.message = QString::fromUtf8("\x1b[31mred\x07");
    journal::appendEntry(path, e);

    // Counts control characters other than newline, which the details text uses between its lines.
    const auto controls = [](const QString& text) {
        qsizetype n = 0;
        for (const QChar c : text)
            n += c.category() == QChar::Other_Control && c != QLatin1Char('\n');
        return n;
    };
    JournalDialog dialog(path);
    QCOMPARE(dialog.listed().size(), std::size_t(1));
    const QString details = dialog.detailsText();
    QCOMPARE(controls(details), 0);
    // Escapes take the form backslash, x and two lower-case hex digits, e.g. ESC as \x1b and a
    // newline inside a value as \x0a.
    QVERIFY2(details.contains(QStringLiteral("/dev/\\x1b]0;title\\x07")), qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("/site\\x0aWynik: zaprogramowany.okt")),
             qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("\\x1b[31mred\\x07")), qPrintable(details));
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("JournalList"));
    QVERIFY(list);
    // Column 2 of the list's model holds the transmitter number, escaped the same way.
    QCOMPARE(list->model()->index(0, 2).data().toString(), QStringLiteral("0\\x1b[2J"));

    // The folder does not exist, so the export fails and the note names the path, which must come
    // out escaped too.
    dialog.askExportPath = [&] { return dir.filePath(QString::fromUtf8("no-such\x1b[2J/x.csv")); };
    dialog.exportCsv();
    QCOMPARE(controls(dialog.noteText()), 0);
    QVERIFY2(dialog.noteText().contains(QStringLiteral("no-such\\x1b[2J")),
             qPrintable(dialog.noteText()));
    // Plain text keeps the label from reading the note as rich text.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("JournalNote"))->textFormat(), Qt::PlainText);
}

// A journal of years opens at once: the list reads a page, more as it is
// scrolled down, and only the selected entry whole. The filter finds an
// entry however far down it is, and the export holds every entry it lets
// through, read by the list or not.
void TestWindowJournal::aLongJournalIsReadAsTheListIsScrolled()
{
    QTemporaryDir dir;
    const QString path = journal::journalPath(dir.path());
    journal::Entry e =
        journal::beginEntry("kn330ctl", QStringLiteral("COM1"), QStringLiteral("/dev/null"));
    e.ended = e.started;
    e.format = QStringLiteral("okt");
    e.fields = {{QStringLiteral("Nr_nad_okt"), QStringLiteral("001")}};
    e.outcome = QStringLiteral("programmed");
    journal::appendEntry(path, e);
    {
        // A named connection keeps this one apart from the journal code's own; it is removed only
        // after the block's database and query objects are gone, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "grow");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Each INSERT … SELECT copies every row, doubling the table: one row after 11 passes gives
        // 2^11 = 2048, ids 1 to 2048.
        for (int i = 0; i < 11; ++i) // 2048 entries, all started at once
            QVERIFY(q.exec(QStringLiteral(
                "INSERT INTO runs (started, ended, program, version, port, device, format, "
                "transmitter, fields, blocks, settings_file, outcome, message) SELECT started, "
                "ended, program, version, port, device, format, transmitter, fields, blocks, "
                "settings_file, outcome, message FROM runs")));
        // The oldest run alone has a number of its own.
        QVERIFY(q.exec(QStringLiteral("UPDATE runs SET transmitter = '777', fields = "
                                      "'[[\"Nr_nad_okt\",\"777\"]]' WHERE id = 1")));
    }
    QSqlDatabase::removeDatabase("grow");

    JournalDialog dialog(path);
    // The dialog reads only a first page, so fewer rows than the table holds are listed and more
    // remain.
    QVERIFY(dialog.listed().size() < 2048);
    QVERIFY(dialog.hasMore());
    // All rows share one start time, so the newest-first order puts the highest id, 2048, on top.
    QCOMPARE(dialog.listed().front().id, qint64(2048));
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("JournalList"));
    QVERIFY(list);
    // Each fetchMore reads one more page; the bound of 100 calls ends the loop should paging never
    // finish.
    for (int i = 0; i < 100 && dialog.hasMore(); ++i)
        list->model()->fetchMore({}); // what the view asks for as it is scrolled down
    QCOMPARE(dialog.listed().size(), std::size_t(2048));
    // Once every page is read, the oldest row, id 1, ends the list.
    QCOMPARE(dialog.listed().back().id, qint64(1));
    QVERIFY(!dialog.hasMore());

    dialog.setFilterText(QStringLiteral("777"));
    // Only the row updated to 777 matches.
    QCOMPARE(dialog.listed().size(), std::size_t(1));
    QVERIFY(dialog.detailsText().contains(QStringLiteral("777")));
    dialog.setFilterText(QString());
    const QString csv = dir.filePath("all.csv");
    dialog.askExportPath = [&] { return csv; };
    dialog.exportCsv();
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // 2048 rows plus the header line give 2049 CRLF endings.
    QCOMPARE(file.readAll().count("\r\n"), 2049);
}

void TestWindowJournal::aJournalThatCannotBeWrittenIsSaidOnce_data()
{
    // Two ways to spoil the journal path: 8192 bytes of junk in the file, or, for empty content, a
    // directory created in its place.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("corrupt file") << QByteArray(8192, '\x5a');
    QTest::newRow("folder in its place") << QByteArray();
}

void TestWindowJournal::aJournalThatCannotBeWrittenIsSaidOnce()
{
    QFETCH(QByteArray, content);
    Rig rig;
    if (content.isEmpty()) {
        QVERIFY(QDir().mkpath(rig.journalFile()));
    } else {
        QFile file(rig.journalFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The run itself goes on unaffected: one success message and a usable window afterwards.
    rig.programOkt();
    QCOMPARE(rig.answerer.messages, QStringList{kOk});
    QVERIFY(rig.form->controlsEnabled());
    QVERIFY2(rig.form->statusText().startsWith(qs(kn330::texts::kJournalNotWritten)),
             qPrintable(rig.form->statusText()));

    rig.okt()->programButton()->click();
    QCOMPARE(rig.answerer.messages, (QStringList{kOk, kOk}));
    // The second run meets the same journal but leaves the status bar empty, so the warning shows
    // only the first time.
    QCOMPARE(rig.form->statusText(), QString()); // said once
    if (!content.isEmpty()) {
        QFile file(rig.journalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The corrupt file is left byte for byte as it was; nothing is appended to it or
        // rewritten.
        QCOMPARE(file.readAll(), content);
    }
}

QTEST_MAIN(TestWindowJournal)
#include "tst_window_journal.moc"
