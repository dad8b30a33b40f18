// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330ctl series end to end: a copy of the built program in a temporary
// folder (so the journal is the test's own) against kn330-sim, which
// answers one exchange after the other as a row of transmitters would.
// What each unit received is read back from the simulator's JSON events.

#include "cli_runner.h"
#include "ctl_in_folder.h"
#include "format.h"
#include "journal_location.h"
#include "qt_text.h"
#include "record_codec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace kn330::cli {
namespace {

constexpr int kDeadlineMs = 120'000;

using Result = testing::CliResult;

// kn330-sim with --json on the test's COM1; stop() gives its events.
class Simulator {
public:
    Simulator(const QString& link, const QStringList& options)
    {
        process_.start(QStringLiteral(KN330_SIM_PATH),
                       QStringList{"--fast", "--json", "--link", link} + options);
        EXPECT_TRUE(process_.waitForStarted(kDeadlineMs));
        while (!process_.canReadLine() && process_.waitForReadyRead(kDeadlineMs)) {}
        EXPECT_EQ(QJsonDocument::fromJson(process_.readLine()).object()["event"].toString(),
                  "ready");
    }
    ~Simulator()
    {
        process_.terminate();
        process_.waitForFinished(kDeadlineMs);
    }

    // The line bytes (rx) of every event of `kind`, in order.
    std::vector<QString> stop(const QString& kind)
    {
        process_.terminate();
        EXPECT_TRUE(process_.waitForFinished(kDeadlineMs));
        std::vector<QString> rx;
        for (const QByteArray& line : process_.readAllStandardOutput().split('\n')) {
            const QJsonObject e = QJsonDocument::fromJson(line).object();
            if (e["event"].toString() == kind)
                rx.push_back(e["rx"].toString());
        }
        return rx;
    }

private:
    QProcess process_;
};

class CtlSeries : public testing::CtlInFolder {
protected:
    CtlSeries() : CtlInFolder(QStringLiteral("obiekt")) {}

    // A series against the simulator on COM1, the code given once on
    // standard input, no terminal waits; quick, as the answers are at once.
    Result series(const QStringList& args)
    {
        return ctl(
            QStringList{"series"} + args +
                QStringList{"--port", "COM1", "--code-stdin", "--no-wait", "--json", "--quick"},
            "XXXX\n");
    }

    QString block(const QString& file, const QString& set)
    {
        const Result r = ctl({"encode", file, "--set", set});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QString::fromLatin1(r.out.trimmed());
    }

    QString com1() const { return dir_.filePath("com1"); }

    // Starts `p` on a pseudo-terminal of its own (its controlling terminal,
    // as a shell gives it), the code on standard input, standard error as the
    // read channel; the terminal's master end, for the test to type into.
    int startOnTerminal(QProcess& p, const QStringList& args)
    {
        int master = -1, slave = -1;
        EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        char name[256] = {};
        EXPECT_EQ(::ttyname_r(slave, name, sizeof name), 0);
        ::close(slave);
        const QByteArray terminal(name);
        p.setProcessEnvironment(env_);
        p.setWorkingDirectory(dir_.path());
        p.setChildProcessModifier([terminal] {
            ::setsid();
            const int fd = ::open(terminal.constData(), O_RDWR);
            (void)fd;
        });
        p.start(ctl_, args);
        EXPECT_TRUE(p.waitForStarted(kDeadlineMs));
        p.write("XXXX\n");
        p.closeWriteChannel();
        p.setReadChannel(QProcess::StandardError);
        return master;
    }
};

// The answer, in the shape docs/json.md gives it.
QJsonObject answerOf(const Result& r)
{
    using T = QJsonValue::Type;
    const QJsonObject answer = testing::jsonAnswer({r.exitCode, r.out, r.err}, "series");
    testing::expectShape(answer,
                         {{"schema", {T::Double}},
                          {"command", {T::String}},
                          {"file", {T::String}},
                          {"format", {T::String}},
                          {"port", {T::String}},
                          {"quick", {T::Bool}},
                          {"series", {T::String}},
                          {"first", {T::String}},
                          {"count", {T::Double}},
                          {"onFailure", {T::String}},
                          {"programmed", {T::Double}},
                          {"exitCode", {T::Double}},
                          {"units", {T::Array}}},
                         "series");
    for (const QJsonValue unit : answer["units"].toArray()) {
        const bool ran = unit["runs"].toInt() > 0;
        testing::expectShape(unit.toObject(),
                             {{"number", {T::String}},
                              {"place", {T::Double}},
                              {"runs", {T::Double}},
                              {"outcome", {ran ? T::String : T::Null}},
                              {"skipped", {T::Bool}},
                              {"exitCode", {ran ? T::Double : T::Undefined}},
                              {"confirmedBlocks", {ran ? T::Double : T::Undefined}},
                              {"blocks", {T::Array}}},
                             "unit");
    }
    EXPECT_EQ(answer["exitCode"].toInt(), r.exitCode);
    return answer;
}

TEST_F(CtlSeries, ThreeUnitsGetTheNumbersInOctalWithOneCodeEntry)
{
    const std::vector<QString> expected{block("obiekt.okt", "Nr_nad_okt=006"),
                                        block("obiekt.okt", "Nr_nad_okt=007"),
                                        block("obiekt.okt", "Nr_nad_okt=010")};
    Simulator sim(com1(), {});
    // The code is on standard input once: a unit that read it again would
    // find nothing there.
    const Result r = series({"obiekt.okt", "--first", "006", "--count", "3"});
    const std::vector<QString> codes = sim.stop("code");
    // The simulator's events are read after it stopped; blocks once more.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(codes, std::vector<QString>(3, "1A 1A 1A 1A"));

    const QJsonObject answer = answerOf(r);
    EXPECT_EQ(answer["exitCode"].toInt(), 0);
    const QJsonArray units = answer["units"].toArray();
    ASSERT_EQ(units.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject u = units[i].toObject();
        EXPECT_EQ(u["place"].toInt(), i + 1);
        EXPECT_EQ(u["outcome"].toString(), "programmed");
        EXPECT_EQ(u["blocks"].toArray(), QJsonArray{expected[std::size_t(i)]});
    }
    EXPECT_EQ(units[2].toObject()["number"].toString(), "010");

    // The journal: the series by its id, and its CSV handover list.
    const QString id = answer["series"].toString();
    const Result listed = ctl({"journal", "--series", id, "--json"});
    const QJsonArray entries = QJsonDocument::fromJson(listed.out).object()["entries"].toArray();
    ASSERT_EQ(entries.size(), 3) << listed.out.toStdString();
    EXPECT_EQ(entries[0].toObject()["transmitter"].toString(), "010"); // newest first
    EXPECT_EQ(entries[0].toObject()["series_place"].toInt(), 3);
    EXPECT_EQ(entries[2].toObject()["series"].toString(), id);
    const Result csv = ctl({"journal", "--series", id, "--csv"});
    const QList<QByteArray> lines = csv.out.split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains("Numer nadajnika") && lines[0].contains("Seria"));
    EXPECT_TRUE(lines[1].contains(";010;") && lines[3].contains(";006;")) << csv.out.toStdString();
    EXPECT_EQ(ctl({"journal", "--series", "nie-ma-takiej", "--csv"}).out.count('\n'), 1);

    // The same numbers again for the same site: named before anything is
    // sent; another group is another site.
    Simulator again(com1(), {});
    const Result second = series({"obiekt.okt", "--first", "007", "--count", "2"});
    EXPECT_EQ(second.exitCode, 0);
    const QString err = QString::fromUtf8(second.err);
    EXPECT_TRUE(err.contains("warning: transmitter 007 was programmed before"))
        << second.err.toStdString();
    EXPECT_TRUE(err.contains("warning: transmitter 010 was programmed before"));
    EXPECT_LT(err.indexOf("warning: transmitter 007"), err.indexOf("Checking the transmitter"));
    const Result otherSite =
        series({"obiekt.okt", "--first", "007", "--count", "2", "--set", "Nr_grup_okt=C"});
    EXPECT_FALSE(otherSite.err.contains("warning: transmitter")) << otherSite.err.toStdString();
}

TEST_F(CtlSeries, AWrongCodeEndsTheWholeSeries)
{
    Simulator sim(com1(), {"--wrong-code"});
    const Result r =
        series({"obiekt.nok", "--first", "100", "--count", "3", "--on-failure", "retry"});
    EXPECT_EQ(sim.stop("code").size(), 1u);
    EXPECT_EQ(r.exitCode, 7) << r.err.toStdString();
    const QJsonArray units = answerOf(r)["units"].toArray();
    ASSERT_EQ(units.size(), 3);
    EXPECT_EQ(units[0].toObject()["outcome"].toString(), "wrong-code");
    EXPECT_EQ(units[0].toObject()["runs"].toInt(), 1);
    EXPECT_TRUE(units[1].toObject()["outcome"].isNull());
    EXPECT_TRUE(units[2].toObject()["outcome"].isNull());
}

// The second of three transmitters corrupts its echo once.
TEST_F(CtlSeries, OnFailureDecidesWhatTheFailedUnitDoes)
{
    struct Case {
        const char* policy;
        int exitCode;
        int blocksSent;
        std::vector<const char*> outcomes; // "" for a unit never run
        int secondRuns;
    };
    const Case cases[] = {
        {"retry", 0, 4, {"programmed", "programmed", "programmed"}, 2},
        {"skip", 8, 3, {"programmed", "echo-mismatch", "programmed"}, 1},
        {"stop", 8, 2, {"programmed", "echo-mismatch", ""}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        Simulator sim(com1(), {"--faults-in", "2", "--corrupt-echo", "4"});
        const Result r =
            series({"obiekt.dec", "--first", "0099", "--count", "3", "--on-failure", c.policy});
        EXPECT_EQ(sim.stop("block").size(), std::size_t(c.blocksSent));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        const QJsonArray units = answerOf(r)["units"].toArray();
        ASSERT_EQ(units.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonValue outcome = units[i].toObject()["outcome"];
            EXPECT_EQ(outcome.isNull() ? QString() : outcome.toString(),
                      QString::fromLatin1(c.outcomes[std::size_t(i)]))
                << i;
        }
        EXPECT_EQ(units[1].toObject()["number"].toString(), "0100");
        EXPECT_EQ(units[1].toObject()["runs"].toInt(), c.secondRuns);
    }
}

// Nothing reaches the line when the series cannot be what was asked for.
TEST_F(CtlSeries, RefusedBeforeAnythingIsSent)
{
    struct Case {
        QStringList args;
        const char* why;
    };
    const Case cases[] = {
        {{"obiekt.okt", "--first", "777", "--count", "2"}, "beyond"},
        {{"obiekt.okt", "--first", "777", "--count", "1", "--first", "1"}, "more than once"},
        {{"obiekt.vis", "--first", "008", "--count", "1"}, "octal"},
        {{"obiekt.dec", "--first", "8190", "--count", "3"}, "beyond"},
        {{"obiekt.nok", "--first", "256", "--count", "1"}, "outside"},
        {{"obiekt.mul", "--first", "250", "--count", "7"}, "beyond"},
        {{"obiekt.mul", "--first", "1", "--count", "0"}, "from 1 on"},
        {{"obiekt.mul", "--first", "1", "--count", "2", "--on-failure", "ask"}, "stop, retry"},
        {{"obiekt.mul", "--count", "2"}, "--first and --count"},
    };
    Simulator sim(com1(), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = series(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.why)) << r.err.toStdString();
    }
    // The ends themselves are taken.
    for (const QStringList& args : {QStringList{"obiekt.okt", "--first", "776", "--count", "2"},
                                    QStringList{"obiekt.dec", "--first", "8191", "--count", "1"},
                                    QStringList{"obiekt.mul", "--first", "000", "--count", "1"}}) {
        const Result r = series(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << r.err.toStdString();
    }
    EXPECT_EQ(sim.stop("command").size(), 4u);
}

TEST_F(CtlSeries, WithoutATerminalItWaitsOnItRefusesAtOnce)
{
    Simulator sim(com1(), {});
    // A session of its own: no controlling terminal, as under cron.
    const Result r = ctl(
        {"series", "obiekt.okt", "--first", "1", "--count", "2", "--port", "COM1", "--code-stdin"},
        "XXXX\n", [] { ::setsid(); });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("--no-wait")) << r.err.toStdString();
    EXPECT_TRUE(sim.stop("command").empty());
}

// Between units the series waits for Enter on its terminal, the prompt
// naming the next number; Ctrl-C there ends the series, answered.
TEST_F(CtlSeries, WaitsForEnterOnTheTerminalBetweenUnits)
{
    Simulator sim(com1(), {});
    QProcess p;
    const int master = startOnTerminal(p,
                                       {"series", "obiekt.okt", "--first", "006", "--count", "3",
                                        "--port", "COM1", "--code-stdin", "--json"});
    ASSERT_GE(master, 0);
    QByteArray err;
    const auto waitForPrompt = [&](const QByteArray& prompt) {
        while (!err.contains(prompt) && p.waitForReadyRead(kDeadlineMs))
            err += p.readAllStandardError();
        return err.contains(prompt);
    };
    ASSERT_TRUE(waitForPrompt("connect transmitter 007 (2 of 3) and press Enter"))
        << err.toStdString();
    ASSERT_EQ(::write(master, "\n", 1), 1);
    ASSERT_TRUE(waitForPrompt("connect transmitter 010 (3 of 3)")) << err.toStdString();
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(kDeadlineMs));
    ::close(master);
    err += p.readAllStandardError();

    EXPECT_EQ(p.exitCode(), 130) << err.toStdString();
    EXPECT_TRUE(err.contains("series stopped by SIGINT before transmitter 010"))
        << err.toStdString();
    EXPECT_EQ(sim.stop("block").size(), 2u);
    const QJsonArray units =
        QJsonDocument::fromJson(p.readAllStandardOutput()).object()["units"].toArray();
    ASSERT_EQ(units.size(), 3);
    EXPECT_EQ(units[1].toObject()["outcome"].toString(), "programmed");
    EXPECT_TRUE(units[2].toObject()["outcome"].isNull());
}

// Numbers the journal has for the site are named, and on a terminal the
// installer decides: "n" ends the command before anything is sent.
TEST_F(CtlSeries, OnATerminalTheInstallerDecidesOnLikelyDuplicates)
{
    {
        Simulator sim(com1(), {});
        ASSERT_EQ(series({"obiekt.okt", "--first", "007", "--count", "1"}).exitCode, 0);
    }
    Simulator sim(com1(), {});
    QProcess p;
    const int master = startOnTerminal(p,
                                       {"series", "obiekt.okt", "--first", "006", "--count", "3",
                                        "--port", "COM1", "--code-stdin"});
    ASSERT_GE(master, 0);
    QByteArray err;
    while (!err.contains("press Enter to program the series all the same") &&
           p.waitForReadyRead(kDeadlineMs))
        err += p.readAllStandardError();
    EXPECT_TRUE(err.contains("warning: transmitter 007 was programmed before"))
        << err.toStdString();
    ASSERT_EQ(::write(master, "n\n", 2), 2);
    ASSERT_TRUE(p.waitForFinished(kDeadlineMs));
    ::close(master);
    EXPECT_EQ(p.exitCode(), 2) << (err + p.readAllStandardError()).toStdString();
    EXPECT_TRUE(sim.stop("command").empty());
}

// Under a Polish locale the series speaks Polish from its question to its
// end, as the run's own texts do; its JSON words stay as they are.
TEST_F(CtlSeries, SpeaksPolishUnderAPolishLocale)
{
    {
        Simulator sim(com1(), {});
        ASSERT_EQ(series({"obiekt.okt", "--first", "007", "--count", "1"}).exitCode, 0);
    }
    env_.insert("LANGUAGE", "");
    env_.insert("LC_ALL", "pl_PL.UTF-8");
    env_.insert("LC_MESSAGES", "");
    env_.insert("LANG", "pl_PL.UTF-8");
    Simulator sim(com1(), {});
    QProcess p;
    const int master = startOnTerminal(p,
                                       {"series", "obiekt.okt", "--first", "006", "--count", "3",
                                        "--port", "COM1", "--code-stdin", "--json", "--quick"});
    ASSERT_GE(master, 0);
    QByteArray err;
    const auto waitFor = [&](const QByteArray& text) {
        while (!err.contains(text) && p.waitForReadyRead(kDeadlineMs))
            err += p.readAllStandardError();
        return err.contains(text);
    };
    ASSERT_TRUE(waitFor("kn330ctl: naciśnij Enter, by mimo to zaprogramować serię; wpisz n i "
                        "Enter lub naciśnij Ctrl-C, by przerwać\n"))
        << err.toStdString();
    EXPECT_TRUE(err.contains("kn330ctl: uwaga: nadajnik 007 był już programowany dla tego "
                             "obiektu"))
        << err.toStdString();
    ASSERT_EQ(::write(master, "\n", 1), 1);
    ASSERT_TRUE(waitFor("kn330ctl: podłącz nadajnik 007 (2 z 3) i naciśnij Enter; Ctrl-C kończy "
                        "serię\n"))
        << err.toStdString();
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(kDeadlineMs));
    ::close(master);
    err += p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 130) << err.toStdString();

    const QString text = QString::fromUtf8(err);
    EXPECT_TRUE(
        QRegularExpression("kn330ctl: seria \\S+: 3 nadajniki od 006\n").match(text).hasMatch())
        << err.toStdString();
    EXPECT_TRUE(text.contains("kn330ctl: nadajnik 006 (1 z 3)\n"));
    EXPECT_TRUE(text.contains("kn330ctl: Parametry pracy KN330 zaprogramowane poprawnie !!!\n"));
    EXPECT_TRUE(text.contains("kn330ctl: seria przerwana sygnałem SIGINT przed nadajnikiem 007\n"));
    EXPECT_TRUE(
        QRegularExpression("kn330ctl: seria \\S+: zaprogramowano 1 z 3\n$").match(text).hasMatch());
    // Not one of kn330ctl's English series words is left.
    for (const char* english : {"series", "transmitter", "press", "warning", "programmed"})
        EXPECT_FALSE(text.contains(english)) << english << " in:\n" << err.toStdString();

    const QJsonObject answer = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(answer["command"].toString(), "series");
    EXPECT_EQ(answer["onFailure"].toString(), "stop");
    EXPECT_EQ(answer["units"].toArray()[0].toObject()["outcome"].toString(), "programmed");
    EXPECT_EQ(sim.stop("block").size(), 1u);
}

} // namespace
} // namespace kn330::cli
