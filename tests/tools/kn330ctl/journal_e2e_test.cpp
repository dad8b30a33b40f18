// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330ctl's programming journal end to end: program and frequency runs
// against kn330-sim, read back through `kn330ctl journal --json` field for
// field; the listing's filters and its CSV; a journal that cannot be written,
// which leaves the run's result alone and is said once on standard error;
// and the access code, which the journal file never holds.
//
// kn330ctl keeps its journal in the configuration folder, which for a copy
// in a writable folder of its own is that folder: each test runs a copy of
// the built program in a temporary folder, so the journal is the test's own.

#include "cli_runner.h"
#include "conversions.h"
#include "ctl_in_folder.h"
#include "journal_store.h"
#include "messages.h"
#include "qt_text.h"
#include "record_codec.h"
#include "terminal_text.h"
#include "transmitter_run.h"
#include "ui_translations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <tuple>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kn330::cli {
namespace {

constexpr int kDeadlineMs = 120'000;

using Result = testing::CliResult;

class Simulator {
public:
    Simulator(const QString& link, const QStringList& faults)
    {
        process_.start(QStringLiteral(KN330_SIM_PATH),
                       QStringList{"--fast", "--link", link} + faults);
        EXPECT_TRUE(process_.waitForStarted(kDeadlineMs));
        while (!process_.canReadLine() && process_.waitForReadyRead(kDeadlineMs)) {}
        EXPECT_TRUE(process_.readLine().startsWith("KN330_COM1="));
    }
    ~Simulator()
    {
        process_.terminate();
        process_.waitForFinished(kDeadlineMs);
    }

private:
    QProcess process_;
};

class CtlJournal : public testing::CtlInFolder {
protected:
    CtlJournal() : CtlInFolder(QStringLiteral("Łódź")) {}

    // A program or frequency run against a fresh simulator with `faults`.
    Result run(const QStringList& command, const QStringList& faults = {},
               const QByteArray& code = "XXXX", const std::function<void()>& child = {})
    {
        Simulator sim(dir_.filePath("com1"), faults + QStringList{"--code", code});
        return ctl(command + QStringList{"--port", "COM1", "--code-stdin"}, code + "\n", child);
    }

    QJsonArray entries(const QStringList& filters = {})
    {
        const Result r = ctl(QStringList{"journal", "--json"} + filters);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject answer = QJsonDocument::fromJson(r.out).object();
        EXPECT_EQ(answer["schema"].toInt(), 1);
        EXPECT_EQ(answer["command"].toString(), "journal");
        EXPECT_EQ(answer["journal"].toString(), journalFile());
        return answer["entries"].toArray();
    }

    QString journalFile() const { return journal::journalPath(dir_.path()); }
};

struct Ending {
    QStringList faults;
    int exitCode;
    const char* outcome;
    int blocks;
};

TEST_F(CtlJournal, EveryEndingIsJournaledFieldForField)
{
    const Ending endings[] = {
        {{}, 0, "programmed", 1},
        {{"--wrong-code"}, 7, "wrong-code", 0},
        {{"--corrupt-echo", "9"}, 8, "echo-mismatch", 1},
        {{"--silent"}, 4, "no-communication", 0},
    };
    const QStringList program{"program", "Łódź.nok", "--set", "Nr_nad_nok=201"};
    const QString block =
        QString::fromLatin1(ctl(QStringList{"encode"} + program.mid(1)).out.trimmed());
    PanelState panel(centurionNok());
    panel.setText("Nr_nad_nok", "201");
    journal::Entry expected;
    expected.fields = journal::fieldsOf(panel);
    const QJsonObject fields = journal::toJson(expected)["fields"].toObject();

    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.outcome);
        const Result r = run(program, ending.faults);
        EXPECT_EQ(r.exitCode, ending.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.err.indexOf("journal"), -1) << r.err.toStdString();

        const QJsonObject e = entries().at(0).toObject();
        EXPECT_EQ(e["outcome"].toString(), ending.outcome);
        EXPECT_EQ(e["program"].toString(), "kn330ctl");
        EXPECT_EQ(e["port"].toString(), "COM1");
        EXPECT_EQ(e["device"].toString(), dir_.filePath("com1"));
        EXPECT_EQ(e["format"].toString(), "nok");
        EXPECT_EQ(e["transmitter"].toString(), "201");
        EXPECT_EQ(e["settings_file"].toString(), dir_.filePath("Łódź.nok"));
        EXPECT_EQ(e["fields"].toObject(), fields);
        // What the installer read on standard error, line by line.
        const QStringList lines =
            QString::fromStdString(texts::translatedJournalMessage(
                                       e["message"].toString().toStdString(), translatedUtf8))
                .split('\n');
        EXPECT_FALSE(e["message"].toString().isEmpty());
        for (const QString& line : lines)
            EXPECT_TRUE(QString::fromUtf8(r.err).contains(line.trimmed())) << line.toStdString();
        const QJsonArray blocks = e["blocks"].toArray();
        ASSERT_EQ(blocks.size(), ending.blocks);
        if (ending.blocks == 1) {
            EXPECT_EQ(blocks[0]["sent"].toString(), block);
            if (ending.exitCode == 0)
                EXPECT_EQ(blocks[0]["echo"].toString(), block);
            else
                EXPECT_NE(blocks[0]["echo"].toString(), block);
        }
        const QDateTime started = QDateTime::fromString(e["started"].toString(), Qt::ISODateWithMs);
        const QDateTime ended = QDateTime::fromString(e["ended"].toString(), Qt::ISODateWithMs);
        EXPECT_TRUE(started.isValid() && started <= ended);
        EXPECT_EQ(started.timeSpec(), Qt::UTC);
    }
    EXPECT_EQ(entries().size(), 4);
}

TEST_F(CtlJournal, ListingFiltersAndExports)
{
    ASSERT_EQ(run({"program", "Łódź.okt", "--set", "Nr_nad_okt=017"}).exitCode, 0);
    ASSERT_EQ(run({"program", "Łódź.dec", "--set", "Nr_nad_dec=0017"}).exitCode, 0);
    ASSERT_EQ(run({"frequency", "B"}).exitCode, 0);

    EXPECT_EQ(entries().size(), 3);
    EXPECT_EQ(entries({"--format", "frequency"}).size(), 1);
    EXPECT_EQ(entries({"--format", "okt"}).at(0)["transmitter"].toString(), "017");
    EXPECT_EQ(entries({"--transmitter", "17"}).size(), 2);
    EXPECT_EQ(entries({"--since", "2000-01-01"}).size(), 3);
    EXPECT_EQ(
        entries({"--since", QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate)}).size(),
        0);
    EXPECT_EQ(ctl({"journal", "--since", "yesterday"}).exitCode, 2);
    EXPECT_EQ(ctl({"journal", "--format", "xyz"}).exitCode, 2);
    EXPECT_EQ(ctl({"journal", "--json", "--csv"}).exitCode, 2);

    const Result text = ctl({"journal"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out.count('\n'), 3);
    EXPECT_TRUE(text.out.startsWith("#3")) << text.out.toStdString(); // newest first

    const Result csv = ctl({"journal", "--csv", "--format", "okt"});
    EXPECT_EQ(csv.out.count("\r\n"), 2);
    EXPECT_FALSE(csv.out.startsWith("\xEF\xBB\xBF"));
    ASSERT_EQ(ctl({"journal", "--export", "dziennik.csv"}).exitCode, 0);
    QFile exported(dir_.filePath("dziennik.csv"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_TRUE(bytes.contains(dir_.filePath("Łódź.okt").toUtf8()));
}

// A row holds what a run met: a device path, a settings file's name, the
// texts of its fields. The listing shows each row as one line, escaped.
TEST_F(CtlJournal, RowsReachTheTerminalEscaped)
{
    journal::Entry e = journal::beginEntry("kn330ctl", "COM1", "/dev/\x1b]0;title\x07");
    e.ended = e.started;
    e.format = "okt";
    e.fields = {{"Nr_nad_okt", QString::fromUtf8("0\x1b[2J")}};
    e.settingsFile = QString::fromUtf8("/site\n#9  forged.okt");
    e.outcome = "programmed";
    journal::appendEntry(journalFile(), e);

    const Result r = ctl({"journal"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(testing::firstControlByte(r.out), -1) << r.out.toStdString();
    EXPECT_EQ(r.out.count('\n'), 1) << r.out.toStdString();
    for (const char* escaped : {"0\\x1b[2J", "/dev/\\x1b]0;title\\x07", "/site\\x0a#9  forged.okt"})
        EXPECT_TRUE(r.out.contains(escaped)) << escaped << " in " << r.out.toStdString();
}

// --export takes its name as the bytes given, UTF-8 or not, and "-" as
// standard output, which gets what the file would hold.
TEST_F(CtlJournal, ExportTakesTheNameAsGivenAndDashAsStandardOutput)
{
    journal::Entry e = journal::beginEntry("kn330ctl", "COM1", "/dev/ttyUSB0");
    e.ended = e.started;
    e.format = "okt";
    e.outcome = "programmed";
    journal::appendEntry(journalFile(), e);

    ASSERT_EQ(ctl({"journal", "--export", "runs.csv"}).exitCode, 0);
    QFile exported(dir_.filePath("runs.csv"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const Result dash = ctl({"journal", "--export", "-"});
    EXPECT_EQ(dash.exitCode, 0) << dash.err.toStdString();
    EXPECT_EQ(dash.out, exported.readAll());
    EXPECT_FALSE(QFile::exists(dir_.filePath("-")));

    // A Latin-2 name ("runs-łó.csv" from another system): through a shell,
    // since QProcess would pass its arguments as text.
    QProcess p;
    p.setProcessEnvironment(env_);
    p.setWorkingDirectory(dir_.path());
    p.start("/bin/sh",
            {"-c", "exec \"$0\" journal --export \"$(printf 'runs-\\263\\363.csv')\"", ctl_});
    ASSERT_TRUE(p.waitForFinished(kDeadlineMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const std::string folder = QFile::encodeName(dir_.path()).toStdString();
    struct stat st {};
    EXPECT_EQ(::stat((folder + "/runs-\xb3\xf3.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, exported.size());
    // Not the name with each byte that is no UTF-8 taken for U+FFFD.
    EXPECT_NE(::stat((folder + "/runs-\xef\xbf\xbd\xef\xbf\xbd.csv").c_str(), &st), 0);
    // QTemporaryDir removes by names as text, which cannot reach this one.
    ::unlink((folder + "/runs-\xb3\xf3.csv").c_str());
}

// A settings file's name is kept as its bytes: one from another system
// (Latin-1 é, no UTF-8) is neither taken for U+FFFD nor for another name,
// and shows escaped.
TEST_F(CtlJournal, ASettingsFileNameThatIsNoUtf8IsKeptAsItsBytes)
{
    const std::string folder = QFile::encodeName(dir_.path()).toStdString();
    ASSERT_EQ(::link((folder + "/Łódź.nok").c_str(), (folder + "/caf\xe9.nok").c_str()), 0);
    Simulator sim(dir_.filePath("com1"), {});
    QProcess p;
    p.setProcessEnvironment(env_);
    p.setWorkingDirectory(dir_.path());
    p.start(
        "/bin/sh",
        {"-c", "exec \"$0\" program \"$(printf 'caf\\351.nok')\" --port COM1 --code-stdin", ctl_});
    p.write("XXXX\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(kDeadlineMs));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const QJsonArray all = entries();
    ASSERT_EQ(all.size(), 1);
    const QString expected = QString::fromUtf8(dir_.path().toUtf8()) + "/caf\\xe9.nok";
    EXPECT_EQ(all[0]["settings_file"].toString(), expected);
    const Result listing = ctl({"journal"});
    EXPECT_TRUE(listing.out.contains("/caf\\\\xe9.nok")) << listing.out.toStdString();
    EXPECT_FALSE(listing.out.contains("\xef\xbf\xbd")) << listing.out.toStdString();
    // QTemporaryDir removes by names as text, which cannot reach this one.
    ::unlink((folder + "/caf\xe9.nok").c_str());
}

// A settings file deeper than PATH_MAX is named whole, not by the bare
// relative name it was given. The tree is made, and kn330ctl started in it,
// one folder at a time, since no single path to it may be that long.
TEST_F(CtlJournal, ASettingsFileDeeperThanPathMaxIsNamedWhole)
{
    const std::string step(200, 'd');
    constexpr int kDepth = 25; // 25 * 201 bytes: more than PATH_MAX (4096)
    int deepest = ::open(QFile::encodeName(dir_.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(deepest, 0);
    for (int i = 0; i < kDepth; ++i) {
        ASSERT_EQ(::mkdirat(deepest, step.c_str(), 0700), 0);
        const int next = ::openat(deepest, step.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(deepest);
        ASSERT_GE(next, 0);
        deepest = next;
    }
    QFile source(dir_.filePath("Łódź.nok"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const int file = ::openat(deepest, "site.nok", O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, bytes.constData(), static_cast<std::size_t>(bytes.size())),
              bytes.size());
    ::close(file);

    Simulator sim(dir_.filePath("com1"), {});
    QProcess p;
    p.setProcessEnvironment(env_);
    p.setChildProcessModifier([deepest] {
        if (::fchdir(deepest) != 0)
            ::_exit(126);
    });
    p.start(ctl_, {"program", "site.nok", "--port", "COM1", "--code-stdin"});
    p.write("XXXX\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(kDeadlineMs));
    ::close(deepest);
    const int exitCode = p.exitCode();
    const QByteArray err = p.readAllStandardError();
    // QTemporaryDir cannot remove a tree this deep; rm can.
    QProcess::execute("rm", {"-rf", dir_.filePath(QString::fromStdString(step))});
    ASSERT_EQ(exitCode, 0) << err.toStdString();

    QString expected = dir_.path();
    for (int i = 0; i < kDepth; ++i)
        expected += "/" + QString::fromStdString(step);
    expected += "/site.nok";
    ASSERT_GT(expected.size(), 4096);
    const QJsonArray all = entries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0]["settings_file"].toString(), expected);
}

TEST_F(CtlJournal, TheCodeIsNeverInTheJournal)
{
    const QByteArray code = "AB12";
    ASSERT_EQ(run({"frequency", "D"}, {}, code).exitCode, 0);
    ASSERT_EQ(run({"program", "Łódź.vis"}, {}, code).exitCode, 0);
    const QJsonArray all = entries();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1]["blocks"][0]["sent"].toString(), "00 00 00 00 00 0C -- -- -- --");

    QFile file(journalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QByteArray reversed;
    for (const char c : code)
        reversed += static_cast<char>(InvertByte(static_cast<unsigned char>(c)));
    for (const QByteArray& form : {code, reversed, reversed.toHex(), reversed.toHex().toUpper(),
                                   reversed.toHex(' ').toUpper(), code.toHex(' ').toUpper()})
        EXPECT_EQ(bytes.indexOf(form), -1) << form.toStdString();
}

// Every form the code could be found in: as typed, bit-reversed as on the
// line, and either in hex.
std::vector<QByteArray> codeForms(const QByteArray& code)
{
    QByteArray reversed;
    for (const char c : code)
        reversed += static_cast<char>(InvertByte(static_cast<unsigned char>(c)));
    std::vector<QByteArray> forms;
    for (const QByteArray& bytes : {code, reversed})
        forms.insert(forms.end(),
                     {bytes, bytes.toHex(), bytes.toHex().toUpper(), bytes.toHex(' '),
                      bytes.toHex(' ').toUpper()});
    return forms;
}

// A line that loses the first bytes of the frequency block's echo brings the
// code's bytes in at the positions of the block's own: neither the journal
// (with whatever SQLite keeps beside it) nor any listing or export holds it.
TEST_F(CtlJournal, AnEchoThatLostBytesLeavesNoTraceOfTheCode)
{
    const QByteArray code = "j%Y3";
    for (const int lost : {1, 2, 3, 4}) {
        SCOPED_TRACE(lost);
        const Result r = run({"frequency", "C"}, {"--lose-echo", QString::number(lost)}, code);
        EXPECT_EQ(r.exitCode, 8) << r.err.toStdString();
    }
    const QJsonArray all = entries();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0]["blocks"][0]["echo"].toString(), "00 -- -- -- -- --");
    ASSERT_EQ(ctl({"journal", "--export", "runs.csv"}).exitCode, 0);

    std::vector<std::pair<QString, QByteArray>> texts{
        {"journal --json", ctl({"journal", "--json"}).out},
        {"journal --csv", ctl({"journal", "--csv"}).out},
        {"journal", ctl({"journal"}).out},
    };
    const QDir dir(dir_.path());
    for (const QString& name :
         dir.entryList({QFileInfo(journalFile()).fileName() + "*", "runs.csv"}, QDir::Files)) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        texts.emplace_back(name, file.readAll());
    }
    ASSERT_GE(texts.size(), 5u); // the journal and the export at least
    for (const auto& [where, bytes] : texts) {
        EXPECT_FALSE(bytes.isEmpty()) << where.toStdString();
        for (const QByteArray& form : codeForms(code))
            EXPECT_EQ(bytes.indexOf(form), -1)
                << form.toStdString() << " in " << where.toStdString();
    }
}

// A run goes on to its end whatever happens to the streams its words go to:
// the transmitter is never left half programmed, the run is journalled and
// its exit code stands. A write error of its answer is said on standard
// error; a standard error that lost its reader (`2>&1 | head -1`) is no
// reason to stop either.
TEST_F(CtlJournal, BrokenOutputLeavesTheRunToFinishAndBeJournalled)
{
    using testing::breakStream;
    using testing::Broken;
    const QStringList program{"program", "Łódź.nok", "--json"};
    const Result readerGone =
        run(program, {}, "XXXX", breakStream(STDERR_FILENO, Broken::ReaderGone));
    EXPECT_EQ(readerGone.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(readerGone.out)["outcome"].toString(), "programmed");

    const Result closed = run(program, {}, "XXXX", breakStream(STDOUT_FILENO, Broken::Closed));
    EXPECT_EQ(closed.exitCode, 0) << closed.err.toStdString();
    EXPECT_TRUE(closed.err.contains("\nkn330ctl: standard output: ")) << closed.err.toStdString();

    // At the file size limit (`ulimit -f`), journal and all: the answer is
    // lost, the run is not. A wrong code keeps its own exit code.
    const std::string answer = QFile::encodeName(dir_.filePath("answer.json")).toStdString();
    const auto limitedFile = [answer] {
        const int fd = ::open(answer.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        breakStream(STDOUT_FILENO, Broken::SizeLimit)();
    };
    const Result limited = run({"frequency", "B", "--json"}, {"--wrong-code"}, "XXXX", limitedFile);
    EXPECT_EQ(limited.exitCode, 7) << limited.err.toStdString();
    EXPECT_TRUE(limited.err.contains("kn330ctl: standard output: ")) << limited.err.toStdString();

    const QJsonArray all = entries();
    ASSERT_EQ(all.size(), 2); // the limit kept the last run out of the journal, and said so
    EXPECT_TRUE(limited.err.contains("kn330ctl: the programming journal was not written: "))
        << limited.err.toStdString();
    for (const QJsonValue& e : all)
        EXPECT_EQ(e["outcome"].toString(), "programmed");
}

TEST_F(CtlJournal, AJournalThatCannotBeWrittenLeavesTheRunAlone)
{
    QFile corrupt(journalFile());
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(QByteArray(8192, 'k'));
    corrupt.close();

    const Result r = run({"program", "Łódź.mul"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.count("kn330ctl: the programming journal was not written: "), 1)
        << r.err.toStdString();
    EXPECT_EQ(ctl({"journal"}).exitCode, 2);
    ASSERT_TRUE(corrupt.open(QIODevice::ReadOnly));
    EXPECT_EQ(corrupt.readAll(), QByteArray(8192, 'k'));
}

// A device that is not there is found before the code is asked for (the
// empty standard input would fail as a code); the run still answers and is
// journalled, as one on a busy port is.
TEST_F(CtlJournal, AMissingDeviceIsAnsweredAndJournalled)
{
    const QString unplugged = dir_.filePath("unplugged");
    env_.insert("KN330_COM2", unplugged);
    for (const QStringList& command :
         {QStringList{"program", "Łódź.okt"}, QStringList{"frequency", "C"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const Result r = ctl(command + QStringList{"--port", "COM2", "--code-stdin", "--json"});
        EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
        const QJsonObject answer = QJsonDocument::fromJson(r.out).object();
        EXPECT_EQ(answer["command"].toString(), command.front());
        EXPECT_EQ(answer["outcome"].toString(), "port-not-open");
        EXPECT_EQ(answer["exitCode"].toInt(), 3);
        // Said in the program's language, kept in the journal as written.
        const std::string advice = texts::asLines(translatedUtf8(texts::kChoosePort));
        EXPECT_EQ(answer["message"].toString().toStdString(), advice);
        // The reason first, then the window's advice.
        const std::string err = r.err.toStdString();
        const auto reason =
            err.find("kn330ctl: cannot open COM2 (" + unplugged.toStdString() + "): ");
        EXPECT_NE(reason, std::string::npos) << err;
        EXPECT_TRUE(err.ends_with(messageLines(advice))) << err;

        const QJsonObject e = entries().at(0).toObject();
        EXPECT_EQ(e["outcome"].toString(), "port-not-open");
        EXPECT_EQ(e["port"].toString(), "COM2");
        EXPECT_EQ(e["device"].toString(), unplugged);
        EXPECT_EQ(e["message"].toString().toStdString(), texts::asLines(texts::kChoosePort));
    }
    EXPECT_EQ(entries().size(), 2);
}

// Ctrl-C or a service manager's SIGTERM in the middle of MILCOL D, while the
// second block's echo is awaited: the run ends there, says how far it got,
// answers its JSON, is journalled, and exits with the shell's status.
TEST_F(CtlJournal, ASignalEndsTheRunAnsweredAndJournalled)
{
    for (const auto& [sig, exitCode, name] :
         {std::tuple{SIGINT, 130, "SIGINT"}, std::tuple{SIGTERM, 143, "SIGTERM"}}) {
        SCOPED_TRACE(name);
        QProcess sim;
        sim.start(QStringLiteral(KN330_SIM_PATH),
                  {"--fast", "--json", "--link", dir_.filePath("com1"), "--code", "XXXX"});
        ASSERT_TRUE(sim.waitForStarted(kDeadlineMs));
        int blocks = 0;
        const auto waitForEvent = [&](const QString& kind) {
            for (;;) {
                while (!sim.canReadLine())
                    if (!sim.waitForReadyRead(kDeadlineMs))
                        return false;
                if (QJsonDocument::fromJson(sim.readLine()).object()["event"].toString() == kind)
                    return true;
            }
        };
        ASSERT_TRUE(waitForEvent("ready"));

        QProcess p;
        p.setProcessEnvironment(env_);
        p.setWorkingDirectory(dir_.path());
        p.start(ctl_, {"program", "Łódź.vis", "--port", "COM1", "--code-stdin", "--json"});
        ASSERT_TRUE(p.waitForStarted(kDeadlineMs));
        p.write("XXXX\n");
        // Written now: the waits below turn only the simulator's events.
        ASSERT_TRUE(p.waitForBytesWritten(kDeadlineMs));
        p.closeWriteChannel();
        while (blocks < 2 && waitForEvent("block"))
            ++blocks;
        ASSERT_EQ(blocks, 2) << p.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(kDeadlineMs));
        sim.terminate();
        sim.waitForFinished(kDeadlineMs);

        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), exitCode);
        const std::string told = std::string("stopped by ") + name + "; 1 of 3 blocks confirmed";
        const QJsonObject answer = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        EXPECT_EQ(answer["outcome"].toString(), "interrupted");
        EXPECT_EQ(answer["exitCode"].toInt(), exitCode);
        EXPECT_EQ(answer["confirmedBlocks"].toInt(), 1);
        EXPECT_EQ(answer["message"].toString().toStdString(), told);
        EXPECT_TRUE(p.readAllStandardError().contains(QByteArray::fromStdString(told)));

        const QJsonObject e = entries().at(0).toObject();
        EXPECT_EQ(e["outcome"].toString(), "interrupted");
        EXPECT_EQ(e["message"].toString().toStdString(), told);
        EXPECT_EQ(e["blocks"].toArray().size(), 2);
    }
}

} // namespace
} // namespace kn330::cli
