// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The programming journal's store and CSV export on their own: what is
// written comes back field for field, the schema is versioned, writers at
// the same time all get their entry in, a journal that cannot be written
// fails with a reason and leaves the file as it was; a new journal is its
// owner's only, and one an older version kept in the configuration folder
// moves to the state folder once.

#include "file_size_limit.h"
#include "journal_csv.h"
#include "journal_store.h"
#include "messages.h"
#include "raw_rows.h"
#include "qt_text.h"
#include "series_journal.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kn330::journal {
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A finished run of `format` with its panel's initial values.
Entry sampleEntry(const FormatDef& format, const QString& number, int minutesAgo = 0)
{
    Entry e = beginEntry("kn330ctl", QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB0"));
    e.started = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    e.format = qs(format.suffix);
    PanelState panel(format);
    panel.setText(std::string("Nr_nad_") + std::string(format.suffix), number.toStdString());
    e.fields = fieldsOf(panel);
    e.settingsFile = QStringLiteral("/home/instalator/obiekty/Łódź żółć.") + e.format;
    RunResult result{RunOutcome::Programmed, RunStep::Block, 1, 1};
    BlockExchange exchange;
    exchange.sent = format.blocks.at(0).encode(panel);
    exchange.echo.assign(exchange.sent.begin(), exchange.sent.end());
    result.exchanges.push_back(exchange);
    endEntry(e, result, e.started.addSecs(6));
    return e;
}

class JournalStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return journalPath(dir_.path()); }

    QTemporaryDir dir_;
};

TEST_F(JournalStore, AnEntryComesBackFieldForField)
{
    Entry written = sampleEntry(milcolVis(), QStringLiteral("017"));
    written.message = QStringLiteral("Wystapił błąd w trakcie programowania !!!\ndruga linia");
    written.fields.push_back({QStringLiteral("Aktywny1_vis"), false});
    written.id = appendEntry(path(), written);

    const std::vector<Entry> read = readEntries(path());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], written);
    EXPECT_EQ(read[0].transmitter(), QStringLiteral("017"));
    EXPECT_EQ(read[0].started.timeSpec(), Qt::UTC);
}

TEST_F(JournalStore, AMissingJournalIsEmptyAndStaysMissing)
{
    EXPECT_TRUE(readEntries(path()).empty());
    EXPECT_FALSE(QFile::exists(path()));
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Whatever the umask lets through, the journal names sites and
// transmitters: only its owner reads it.
TEST_F(JournalStore, ANewJournalIsItsOwnersOnly)
{
    const mode_t umaskBefore = ::umask(0);
    appendEntry(path(), sampleEntry(larsOkt(), "001"));
    appendEntry(path(), sampleEntry(larsOkt(), "002"));
    ::umask(umaskBefore);
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_EQ(readEntries(path()).size(), 2u);
}

TEST_F(JournalStore, TheSchemaVersionIsSetAndANewerOneIsRefused)
{
    appendEntry(path(), sampleEntry(larsOkt(), "001"));
    const auto userVersion = [this](std::optional<int> set = std::nullopt) {
        int version = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "probe");
            db.setDatabaseName(path());
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            if (set) {
                EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(*set)));
            }
            EXPECT_TRUE(q.exec("PRAGMA user_version"));
            if (q.next())
                version = q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase("probe");
        return version;
    };
    EXPECT_EQ(userVersion(), kSchemaVersion);

    userVersion(kSchemaVersion + 1);
    const QByteArray before = fileBytes(path());
    for (const auto& access : std::vector<std::function<void()>>{
             [&] { appendEntry(path(), sampleEntry(larsOkt(), "002")); },
             [&] { readEntries(path()); },
             [&] { RawRowReader reader(path()); }}) {
        try {
            access();
            ADD_FAILURE() << "a journal of a newer schema was used";
        } catch (const JournalError& e) {
            // In the window's language, Polish unless English is installed.
            EXPECT_EQ(std::string(e.what()),
                      path().toStdString() + ": zapisany przez nowszy kn330 (schemat dziennika " +
                          std::to_string(kSchemaVersion + 1) + ", ten program zna do " +
                          std::to_string(kSchemaVersion) + ")");
        }
    }
    EXPECT_EQ(fileBytes(path()), before);
}

TEST_F(JournalStore, FiltersNarrowTheListNewestFirst)
{
    appendEntry(path(), sampleEntry(larsOkt(), "017", 120));
    appendEntry(path(), sampleEntry(larsDec(), "0017", 60));
    appendEntry(path(), sampleEntry(larsOkt(), "200", 0));

    struct Case {
        const char* name;
        Filter filter;
        std::vector<QString> numbers; // newest first
    };
    Filter recent;
    recent.since = QDateTime::currentDateTimeUtc().addSecs(-90 * 60);
    Filter okt;
    okt.format = "okt";
    Filter seventeen;
    seventeen.transmitter = "17"; // leading zeros aside
    Filter byFile;
    byFile.text = "ŁÓDŹ"; // any case, Polish letters too
    Filter byNumberPart;
    byNumberPart.text = "20";
    const Case cases[] = {
        {"all", {}, {"200", "0017", "017"}},
        {"since", recent, {"200", "0017"}},
        {"format", okt, {"200", "017"}},
        {"transmitter", seventeen, {"0017", "017"}},
        {"text in the file name", byFile, {"200", "0017", "017"}},
        {"text in the number", byNumberPart, {"200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> numbers;
        for (const Entry& e : readEntries(path(), c.filter))
            numbers.push_back(e.transmitter());
        EXPECT_EQ(numbers, c.numbers);
    }
}

// A long journal is read a page at a time; every entry comes once, in order,
// also where runs started in the same millisecond straddle a page's end.
TEST_F(JournalStore, PagesGiveEveryEntryOnceNewestFirst)
{
    appendEntry(path(), sampleEntry(larsOkt(), "017", 0));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "grow");
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (int i = 0; i < 7; ++i) // 128 rows
            ASSERT_TRUE(q.exec(QStringLiteral(
                "INSERT INTO runs (started, ended, program, version, port, device, format, "
                "transmitter, fields, blocks, settings_file, outcome, message) SELECT started, "
                "ended, program, version, port, device, format, transmitter, fields, blocks, "
                "settings_file, outcome, message FROM runs")));
        // Five distinct start times, each shared by many runs.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "UPDATE runs SET started = '2026-03-0' || (id % 5 + 1) || 'T10:00:00.000Z'")));
    }
    QSqlDatabase::removeDatabase("grow");

    std::vector<qint64> expected;
    for (int day = 5; day >= 1; --day)
        for (qint64 id = 128; id >= 1; --id)
            if (id % 5 + 1 == day)
                expected.push_back(id);
    for (const int page : {1, 7, 64, 500}) {
        SCOPED_TRACE(page);
        std::vector<qint64> ids;
        for (RowReader reader(path()); !reader.atEnd();)
            for (const StoredRow& row : reader.next(page))
                ids.push_back(row.id);
        EXPECT_EQ(ids, expected);
    }
}

// Writers on connections of their own, as the window and kn330ctl are: all
// wait their turn (the busy timeout) and every entry gets in once.
TEST_F(JournalStore, WritersAtTheSameTimeAllGetTheirEntryIn)
{
    constexpr int kWriters = 4, kEach = 15;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                try {
                    appendEntry(path(), sampleEntry(larsDec(), QString::number(w * 100 + i + 1)));
                } catch (const JournalError&) {
                    ++failures;
                }
            }
        });
    for (std::thread& t : writers)
        t.join();
    EXPECT_EQ(failures, 0);
    const std::vector<Entry> entries = readEntries(path());
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kWriters * kEach));
    std::set<qint64> ids;
    std::set<QString> numbers;
    for (const Entry& e : entries) {
        ids.insert(e.id);
        numbers.insert(e.transmitter());
    }
    EXPECT_EQ(ids.size(), entries.size());
    EXPECT_EQ(numbers.size(), entries.size());
}

// Every way the file can fail: a reason naming it, and earlier entries kept.
TEST_F(JournalStore, AJournalThatCannotBeWrittenSaysWhyAndKeepsWhatItHad)
{
    appendEntry(path(), sampleEntry(larsOkt(), "001"));
    const std::vector<Entry> before = readEntries(path());

    // Full: nothing reaches the disk beyond its first 512 bytes.
    {
        FileSizeLimit full(512);
        EXPECT_THROW(appendEntry(path(), sampleEntry(larsOkt(), "002")), JournalError);
    }
    EXPECT_EQ(readEntries(path()), before);

    // Read-only, the folder and the file. Root writes anyway: run as root,
    // the writing child becomes nobody.
    {
        const auto readOnly =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const auto exec = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        QFile::setPermissions(path(), readOnly);
        QFile::setPermissions(dir_.path(), readOnly | exec);
        const pid_t child = ::fork();
        if (child == 0) {
            const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
            if (::geteuid() == 0 &&
                (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
                ::_exit(77);
            try {
                appendEntry(path(), sampleEntry(larsOkt(), "003"));
                ::_exit(1);
            } catch (const JournalError&) {
                ::_exit(0);
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QFile::setPermissions(dir_.path(), readOnly | exec | QFileDevice::WriteOwner);
        QFile::setPermissions(path(), readOnly | QFileDevice::WriteOwner);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) != 77) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "written into a read-only journal";
        }
        EXPECT_EQ(readEntries(path()), before);
    }

    // A folder that is not one.
    const QString notAFolder = dir_.filePath("config.dat");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    try {
        appendEntry(journalPath(notAFolder), sampleEntry(larsOkt(), "004"));
        ADD_FAILURE() << "written below a file";
    } catch (const JournalError& e) {
        EXPECT_NE(std::string(e.what()).find("config.dat"), std::string::npos) << e.what();
    }

    // Not a database at all.
    QFile corrupt(path());
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    corrupt.write(QByteArray(4096, 'x'));
    corrupt.close();
    EXPECT_THROW(appendEntry(path(), sampleEntry(larsOkt(), "005")), JournalError);
    EXPECT_THROW(readEntries(path()), JournalError);
    EXPECT_EQ(fileBytes(path()), QByteArray(4096, 'x'));
}

// A minimal reader of the export (RFC 4180 with semicolons), to see every
// cell come back as it went in.
std::vector<QStringList> parseCsv(const QString& text)
{
    std::vector<QStringList> rows(1);
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                cell += c, ++i;
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == QLatin1Char(kCsvSeparator)) {
            rows.back() << cell;
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back() << cell;
            cell.clear();
            rows.emplace_back();
            ++i;
        } else {
            cell += c;
        }
    }
    if (rows.back().isEmpty() && cell.isEmpty())
        rows.pop_back();
    return rows;
}

TEST_F(JournalStore, CsvKeepsPolishTextAndEveryFormatsFields)
{
    Entry okt = sampleEntry(larsOkt(), "017");
    okt.message = QStringLiteral("Zażółć gęślą jaźń; \"cytat\"\nnowa linia");
    Entry frequency = beginEntry("kn330", "COM1", "/dev/pts/7");
    frequency.format = qs(kFrequencyFormat);
    frequency.fields = frequencyFields(3);
    endEntry(frequency, RunResult{RunOutcome::Cancelled});
    appendEntry(path(), okt);
    appendEntry(path(), frequency);
    const QString csvPath = dir_.filePath("dziennik.csv");
    exportCsv(QFile::encodeName(csvPath).toStdString(), readEntries(path()));

    const QByteArray bytes = fileBytes(csvPath);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
    const std::vector<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(rows.size(), 3u);
    const QStringList& heading = rows[0];
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), heading.size());
    const auto cell = [&](const QStringList& row, const QString& column) {
        const qsizetype at = heading.indexOf(column);
        EXPECT_GE(at, 0) << column.toStdString();
        return at < 0 ? QString() : row[at];
    };
    // Newest first: the frequency run, then the okt run.
    EXPECT_EQ(cell(rows[2], QStringLiteral("Komunikat")), okt.message);
    EXPECT_EQ(cell(rows[2], QStringLiteral("Plik ustawień")), okt.settingsFile);
    EXPECT_EQ(cell(rows[2], QStringLiteral("Numer nadajnika")), QStringLiteral("017"));
    EXPECT_EQ(cell(rows[2], QStringLiteral("Wysłane bloki")), okt.blocks.at(0).sent);
    for (const Field& f : okt.fields) {
        const QString expected = f.value.isBool()
            ? QString::number(int(f.value.toBool()))
            : (f.value.isDouble() ? QString::number(f.value.toInt()) : f.value.toString());
        EXPECT_EQ(cell(rows[2], f.name), expected) << f.name.toStdString();
        EXPECT_EQ(cell(rows[1], f.name), QString()) << "another format's column filled";
    }
    EXPECT_EQ(cell(rows[1], QStringLiteral("Wynik")), QStringLiteral("cancelled"));
    EXPECT_EQ(cell(rows[1], QStringLiteral("RadioButton4")), QStringLiteral("1"));
    EXPECT_EQ(cell(rows[1], QStringLiteral("RadioButton1")), QStringLiteral("0"));
}

class JournalLocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("config"));
        ASSERT_TRUE(QDir(dir_.path()).mkpath("state"));
    }
    ProgramFolders folders() const { return {dir_.filePath("config"), dir_.filePath("state")}; }
    QString oldPath() const { return journalPath(folders().config); }
    QString newPath() const { return journalPath(folders().state); }

    QTemporaryDir dir_;
};

// An update finds the journal in the configuration folder: it moves, with
// its entries, the rollback journal SQLite left beside it and a mode for its
// owner only; after that the old place is empty and nothing moves again.
TEST_F(JournalLocation, AnOldJournalMovesOnceWithItsEntries)
{
    const Entry entry = sampleEntry(larsOkt(), "001");
    appendEntry(oldPath(), entry);
    ASSERT_TRUE(QFile::setPermissions(oldPath(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadGroup | QFile::ReadOther));
    QFile hot(oldPath() + "-journal");
    ASSERT_TRUE(hot.open(QIODevice::WriteOnly));
    hot.close();

    EXPECT_EQ(locateJournal(folders()), newPath());
    EXPECT_FALSE(QFile::exists(oldPath()));
    EXPECT_FALSE(QFile::exists(oldPath() + "-journal"));
    EXPECT_TRUE(QFile::exists(newPath() + "-journal"));
    ASSERT_TRUE(QFile::remove(newPath() + "-journal")); // an empty one: no journal to roll back
    EXPECT_EQ(modeOf(newPath()), 0600u);
    const std::vector<Entry> moved = readEntries(newPath());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].transmitter(), entry.transmitter());

    // An older kn330 run since made a journal in the old place again: the
    // new one stays the journal, the other is not touched.
    appendEntry(oldPath(), sampleEntry(larsOkt(), "002"));
    EXPECT_EQ(locateJournal(folders()), newPath());
    EXPECT_EQ(readEntries(newPath()).size(), 1u);
    EXPECT_EQ(readEntries(oldPath()).size(), 1u);
}

TEST_F(JournalLocation, NothingToMove)
{
    // No journal anywhere: the new place, made by the first entry.
    EXPECT_EQ(locateJournal(folders()), newPath());
    EXPECT_FALSE(QFile::exists(newPath()));
    // One folder for both (the build folder's copy): it stays.
    appendEntry(oldPath(), sampleEntry(larsOkt(), "001"));
    EXPECT_EQ(locateJournal({folders().config, folders().config}), oldPath());
    EXPECT_TRUE(QFile::exists(oldPath()));
}

// A journal that cannot move is used where it is rather than starting an
// empty one beside it.
TEST_F(JournalLocation, AJournalThatCannotMoveStaysInUse)
{
    appendEntry(oldPath(), sampleEntry(larsOkt(), "001"));
    const QString notAFolder = dir_.filePath("state.txt");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(locateJournal({folders().config, notAFolder}), oldPath());
    EXPECT_EQ(readEntries(oldPath()).size(), 1u);
}

// An export goes where a settings file would: whatever stands under the
// name stays what it is. A regular file is replaced whole, keeping its
// permission bits; a hard-linked one is written in place, so every name sees
// the table, and cut to its length; a device and a pipe with a reader take
// it as a stream and stay a device and a pipe. Everything is made in the
// test's own folder (device nodes only by root: the machine's /dev is never
// touched).
// A series' runs are found by its id, and its CSV is the site's handover
// list: each unit's number, time, result, port and device, settings file,
// with its place in the series. Both ways of writing the CSV (the rows as
// SQLite hands them, and the entries) give the same table.
TEST_F(JournalStore, ASeriesIsListedAndExportedByItsId)
{
    const QString id = newSeriesId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}-[0-9a-f]{4}$")).match(id).hasMatch())
        << id.toStdString();
    appendEntry(path(), sampleEntry(larsOkt(), "005", 10)); // not of the series
    const QString numbers[] = {QStringLiteral("006"), QStringLiteral("007"), QStringLiteral("010")};
    for (int place = 1; place <= 3; ++place) {
        Entry e = sampleEntry(larsOkt(), numbers[place - 1], 9 - place);
        markSeriesRun(e, id, place);
        if (place == 2)
            e.outcome = qs(outcomeName(RunOutcome::EchoMismatch));
        appendEntry(path(), e);
    }
    Entry other = sampleEntry(larsOkt(), "020", 1);
    markSeriesRun(other, newSeriesId().replace(0, 1, QStringLiteral("X")), 1);
    appendEntry(path(), other);

    Filter filter;
    filter.series = id;
    const std::vector<Entry> read = readEntries(path(), filter);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].transmitter(), QStringLiteral("010")); // newest first
    EXPECT_EQ(read[0].seriesPlace, 3);
    EXPECT_EQ(read[2].seriesPlace, 1);
    EXPECT_EQ(toJson(read[0]).value("series").toString(), id);

    QByteArray streamed;
    ASSERT_TRUE(writeCsv(path(), filter, false, [&](const QByteArray& row) {
        streamed += row;
        return true;
    }));
    EXPECT_EQ(streamed, csvText(read, false));
    const std::vector<QStringList> rows = parseCsv(QString::fromUtf8(streamed));
    ASSERT_EQ(rows.size(), 4u);
    const QStringList& heading = rows[0];
    const auto column = [&](const char* name) {
        const qsizetype at = heading.indexOf(QString::fromUtf8(name));
        EXPECT_GE(at, 0) << name;
        return at;
    };
    const qsizetype number = column("Numer nadajnika"), result = column("Wynik"),
                    place = column("Nr w serii"), series = column("Seria"),
                    file = column("Plik ustawień"), device = column("Urządzenie"),
                    started = column("Początek");
    EXPECT_EQ(rows[1][number], QStringLiteral("010"));
    EXPECT_EQ(rows[1][place], QStringLiteral("3"));
    EXPECT_EQ(rows[2][result], QStringLiteral("echo-mismatch"));
    EXPECT_EQ(rows[3][series], id);
    EXPECT_EQ(rows[3][file], read[2].settingsFile);
    EXPECT_EQ(rows[3][device], QStringLiteral("/dev/ttyUSB0"));
    EXPECT_FALSE(rows[3][started].isEmpty());
}

// A journal written before series were journalled is read as it stands
// (its runs belong to no series) and gains the series columns at the
// next write without losing a run.
TEST_F(JournalStore, AJournalFromBeforeSeriesIsReadAndBroughtUpToDate)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(
            "CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, started TEXT NOT NULL,"
            " ended TEXT NOT NULL, program TEXT NOT NULL, version TEXT NOT NULL, port TEXT NOT NULL,"
            " device TEXT NOT NULL, format TEXT NOT NULL, transmitter TEXT NOT NULL,"
            " fields TEXT NOT NULL, blocks TEXT NOT NULL, settings_file TEXT NOT NULL,"
            " outcome TEXT NOT NULL, message TEXT NOT NULL)"));
        ASSERT_TRUE(q.exec("INSERT INTO runs (started, ended, program, version, port, device, "
                           "format, transmitter, fields, blocks, settings_file, outcome, message) "
                           "VALUES ('2026-01-02T10:00:00.000Z', '2026-01-02T10:00:06.000Z', "
                           "'kn330', '1', 'COM1', '/dev/ttyUSB0', 'okt', '001', "
                           "'[[\"Nr_nad_okt\",\"001\"]]', '[]', '', 'programmed', '')"));
        ASSERT_TRUE(q.exec("PRAGMA user_version = 1"));
        db.close();
    }
    QSqlDatabase::removeDatabase("old");

    std::vector<Entry> read = readEntries(path());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].series.isEmpty());
    Filter bySeries;
    bySeries.series = QStringLiteral("20260102-100000-abcd");
    EXPECT_TRUE(readEntries(path(), bySeries).empty());
    QByteArray csv;
    ASSERT_TRUE(writeCsv(path(), {}, false, [&](const QByteArray& row) {
        csv += row;
        return true;
    }));
    EXPECT_EQ(parseCsv(QString::fromUtf8(csv)).size(), 2u);

    Entry unit = sampleEntry(larsOkt(), "002");
    markSeriesRun(unit, bySeries.series, 1);
    appendEntry(path(), unit);
    read = readEntries(path());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(readEntries(path(), bySeries).size(), 1u);
}

// Before a series starts, the numbers of it that this site already has.
TEST_F(JournalStore, LikelyDuplicatesAreProgrammedNumbersOfTheSameSite)
{
    const auto entry = [](const FormatDef& format, const char* number, const char* group,
                          RunOutcome outcome) {
        Entry e = sampleEntry(format, QString::fromLatin1(number));
        PanelState panel(format);
        panel.setText(std::string("Nr_nad_") + std::string(format.suffix), number);
        if (format.suffix == "okt")
            panel.setText("Nr_grup_okt", group);
        e.fields = fieldsOf(panel);
        e.outcome = qs(outcomeName(outcome));
        return e;
    };
    appendEntry(path(), entry(larsOkt(), "007", "A", RunOutcome::Programmed));    // a duplicate
    appendEntry(path(), entry(larsOkt(), "010", "A", RunOutcome::EchoMismatch)); // never programmed
    appendEntry(path(), entry(larsOkt(), "011", "B", RunOutcome::Programmed));   // another group
    appendEntry(path(), entry(larsOkt(), "005", "A", RunOutcome::Programmed));   // before the series
    appendEntry(path(), entry(milcolVis(), "006", "A", RunOutcome::Programmed)); // another format
    appendEntry(path(), entry(larsOkt(), "012", "A", RunOutcome::Programmed));   // a duplicate

    PanelState panel(larsOkt());
    panel.setText("Nr_grup_okt", "A");
    const std::vector<Entry> found = likelyDuplicates(path(), panel, 006, 5); // 006 to 012
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].transmitter(), QStringLiteral("007"));
    EXPECT_EQ(found[1].transmitter(), QStringLiteral("012"));
    EXPECT_TRUE(likelyDuplicates(path(), panel, 013, 10).empty());
}

TEST_F(JournalStore, ExportLeavesWhatStandsUnderTheNameWhatItIs)
{
    appendEntry(path(), sampleEntry(larsOkt(), "017"));
    const std::vector<Entry> entries = readEntries(path());
    const QByteArray csv = csvText(entries, true);
    const auto name = [&](const char* file) { return dir_.filePath(file); };
    const auto sys = [](const QString& file) { return QFile::encodeName(file).toStdString(); };
    const auto statOf = [&](const QString& file) {
        struct stat st {};
        EXPECT_EQ(::lstat(sys(file).c_str(), &st), 0) << sys(file);
        return st;
    };
    const QByteArray longer(csv.size() * 2, 'x');

    // A regular file: replaced whole, its mode kept.
    const QString plain = name("runs.csv");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(longer);
    }
    ASSERT_EQ(::chmod(sys(plain).c_str(), 0640), 0);
    exportCsv(sys(plain), entries);
    EXPECT_EQ(fileBytes(plain), csv);
    EXPECT_EQ(statOf(plain).st_mode & 07777, 0640u);

    // A hard link: both names see the table, still linked.
    const QString linked = name("linked.csv");
    const QString other = name("other-name.csv");
    {
        QFile f(linked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(longer);
    }
    ASSERT_EQ(::link(sys(linked).c_str(), sys(other).c_str()), 0);
    exportCsv(sys(linked), entries);
    EXPECT_EQ(fileBytes(other), csv);
    EXPECT_EQ(statOf(linked).st_nlink, 2u);
    EXPECT_EQ(statOf(linked).st_ino, statOf(other).st_ino);

    // A pipe with a reader: the reader gets the table, the pipe stays. (The
    // table is far below a pipe's capacity: the reader may take it after.)
    const QString fifo = name("pipe.csv");
    ASSERT_EQ(::mkfifo(sys(fifo).c_str(), 0600), 0);
    {
        const int reader = ::open(sys(fifo).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        exportCsv(sys(fifo), entries);
        QFile f;
        ASSERT_TRUE(f.open(reader, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        EXPECT_EQ(f.readAll(), csv);
    }
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));

    // A pipe nobody reads: refused at once, naming it; still a pipe.
    try {
        exportCsv(sys(fifo), entries);
        ADD_FAILURE() << "an export into a pipe without a reader succeeded";
    } catch (const JournalError& e) {
        EXPECT_NE(std::string(e.what()).find(sys(fifo)), std::string::npos) << e.what();
    }
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    EXPECT_EQ(QDir(dir_.path()).entryList({".kn330-save-*"}, QDir::Hidden | QDir::Files),
              QStringList());

    if (::geteuid() != 0)
        GTEST_SKIP() << "device nodes can only be made by root";
    // Nodes of the null and the full device, in the test's folder.
    const QString null = name("null");
    const QString full = name("full");
    ASSERT_EQ(::mknod(sys(null).c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(::mknod(sys(full).c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    exportCsv(sys(null), entries);
    EXPECT_THROW(exportCsv(sys(full), entries), JournalError);
    for (const QString& device : {null, full})
        EXPECT_TRUE(S_ISCHR(statOf(device).st_mode)) << sys(device);
    EXPECT_EQ(statOf(full).st_rdev, makedev(1, 7));
}

// A pipe where the journal should be would keep SQLite waiting for a writer
// for ever: refused at once, reading and writing, saying what it is in the
// program's language.
TEST_F(JournalStore, APipeInThePlaceOfTheJournalIsRefusedWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    const std::function<void()> uses[] = {
        [&] { readEntries(path()); },
        [&] { appendEntry(path(), sampleEntry(larsOkt(), "017")); },
        [&] { RawRowReader reader(path()); },
    };
    // The window's default is the Polish source; kn330ctl in English, and the
    // English window, have the English texts installed.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("kn330_en"), QStringLiteral(":/i18n")));
    const struct {
        QTranslator* translator;
        const char* reason;
    } languages[] = {
        {nullptr, ": to nie zwykły plik, lecz potok"},
        {&english, ": not a regular file but a pipe"},
    };
    for (const auto& [translator, reason] : languages) {
        if (translator != nullptr)
            QCoreApplication::installTranslator(translator);
        for (const auto& use : uses) {
            try {
                use();
                ADD_FAILURE() << "a pipe was taken for the journal";
            } catch (const JournalError& e) {
                EXPECT_EQ(std::string(e.what()), path().toStdString() + reason);
            }
        }
        if (translator != nullptr)
            QCoreApplication::removeTranslator(translator);
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(JournalEntry, BytesThatCarriedTheCodeAreNeverWritten)
{
    RunResult result{RunOutcome::Programmed, RunStep::Block, 1, 1};
    BlockExchange exchange;
    exchange.sent = {0, 0, 0, 0, 0, 0x0C, 0, 0, 0, 0}; // the run zeroes the code
    exchange.hiddenFrom = 6;
    // As the run hands it over: what came back in the code's place not kept.
    exchange.echo = {
        0, 0, 0, 0, 0, 0x0C, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    result.exchanges.push_back(exchange);
    Entry e;
    endEntry(e, result);
    ASSERT_EQ(e.blocks.size(), 1u);
    EXPECT_EQ(e.blocks[0].sent, QStringLiteral("00 00 00 00 00 0C -- -- -- --"));
    EXPECT_EQ(e.blocks[0].echo, QStringLiteral("00 00 00 00 00 0C -- -- -- -- --"));
    EXPECT_EQ(e.outcome, QStringLiteral("programmed"));
    EXPECT_EQ(e.message, qs(texts::kProgrammedOk));
}

} // namespace
} // namespace kn330::journal

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
