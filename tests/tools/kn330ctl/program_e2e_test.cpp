// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// program and frequency end to end: kn330ctl on one side of a pseudo-terminal,
// the simulated transmitter kn330-sim on the other, the access code through
// standard input or a file. What the transmitter received is read back from
// the simulator's JSON event lines.

#include "cli_runner.h"
#include "device_tree.h"
#include "flooding_line.h"
#include "format.h"
#include "messages.h"
#include "process_memory.h"
#include "qt_text.h"
#include "record_codec.h"
#include "terminal_text.h"
#include "transmitter_run.h"
#include "ui_translations.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace kn330::cli {
namespace {

using testing::CliResult;

constexpr int kStartDeadlineMs = 30'000;

class Transmitter {
public:
    Transmitter(const QString& link, const QStringList& faults)
    {
        sim_.setProcessChannelMode(QProcess::SeparateChannels);
        sim_.start(QStringLiteral(KN330_SIM_PATH),
                   QStringList{"--fast", "--json", "--link", link} + faults);
        EXPECT_TRUE(sim_.waitForStarted(kStartDeadlineMs));
        // The first line says the pseudo-terminal is there.
        while (!sim_.canReadLine() && sim_.waitForReadyRead(kStartDeadlineMs)) {}
        const QJsonObject ready = QJsonDocument::fromJson(sim_.readLine()).object();
        EXPECT_EQ(ready["event"].toString(), "ready");
    }

    // Waits for an event of `kind` ("code", "block") and returns it; the
    // events read on the way are kept for stop().
    QJsonObject waitFor(const QString& kind)
    {
        for (;;) {
            while (!sim_.canReadLine())
                if (!sim_.waitForReadyRead(kStartDeadlineMs))
                    return {};
            const QByteArray line = sim_.readLine();
            seen_ += line;
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (event["event"].toString() == kind)
                return event;
        }
    }

    // Stops the simulator (unless it has stopped by itself, as after a
    // hang-up) and returns its events after the ready line.
    std::vector<QJsonObject> stop()
    {
        if (sim_.state() != QProcess::NotRunning) {
            sim_.terminate();
            EXPECT_TRUE(sim_.waitForFinished(kStartDeadlineMs));
        }
        std::vector<QJsonObject> events;
        for (const QByteArray& line : (seen_ + sim_.readAllStandardOutput()).split('\n'))
            if (!line.isEmpty())
                events.push_back(QJsonDocument::fromJson(line).object());
        return events;
    }

    ~Transmitter()
    {
        if (sim_.state() != QProcess::NotRunning) {
            sim_.kill();
            sim_.waitForFinished(kStartDeadlineMs);
        }
    }

private:
    QProcess sim_;
    QByteArray seen_;
};

std::vector<QString> received(const std::vector<QJsonObject>& events, const QString& kind)
{
    std::vector<QString> rx;
    for (const QJsonObject& e : events)
        if (e["event"].toString() == kind)
            rx.push_back(e["rx"].toString());
    return rx;
}

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (int n = 1; n <= 4; ++n)
            env_.insert(QString("KN330_COM%1").arg(n),
                        dir_.filePath(QString("no-such-com%1").arg(n)));
        env_.insert("KN330_COM1", dir_.filePath("com1"));
        for (const FormatDef* f : allFormats()) {
            const std::vector<std::uint8_t> bytes = saveRecord(PanelState(*f));
            QFile file(dir_.filePath("default." + qs(f->suffix)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qsizetype>(bytes.size()));
        }
    }

    std::unique_ptr<Transmitter> transmitter(const QStringList& faults = {})
    {
        return std::make_unique<Transmitter>(dir_.filePath("com1"), faults);
    }

    CliResult cli(const QStringList& args, const QByteArray& input = {})
    {
        return testing::runCli(args, dir_.path(), input, env_);
    }

    QTemporaryDir dir_;
    QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(ProgramRun, SendsWhatEncodePrintsAndReportsSuccess)
{
    const QStringList file{"default.okt", "--set", "Nr_nad_okt=017", "--set", "Czas_alarm_okt=30"};
    const QByteArray expected = cli(QStringList{"encode"} + file).out.trimmed();

    auto sim = transmitter();
    const CliResult r = cli(
        QStringList{"program"} + file + QStringList{"--port", "COM1", "--code-stdin"}, "XXXX\n");
    const auto events = sim->stop();

    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.toStdString(),
              "kn330ctl: Checking the transmitter's version number...\n"
              "kn330ctl: Verifying the code...\n"
              "kn330ctl: Programming the parameters...\n"
              "kn330ctl: KN330 operating parameters programmed correctly !!!\n");
    EXPECT_EQ(received(events, "command"), std::vector<QString>{"E0"});
    EXPECT_EQ(received(events, "code"), std::vector<QString>{"1A 1A 1A 1A"}); // "XXXX" reversed
    EXPECT_EQ(received(events, "block"), std::vector<QString>{QString::fromLatin1(expected)});
}

TEST_F(ProgramRun, MilcolSendsItsThreeBlocksWithTheCodeBeforeEach)
{
    auto sim = transmitter();
    const CliResult r = cli({"program", "default.vis", "--port", "COM1", "--code-stdin"}, "XXXX\n");
    const auto events = sim->stop();

    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(received(events, "command"), std::vector<QString>(3, "E0"));
    EXPECT_EQ(received(events, "code"), std::vector<QString>(3, "1A 1A 1A 1A"));
    EXPECT_EQ(
        received(events, "block"),
        (std::vector<QString>{"01 FF FE 2B 2F 0C 50 10 01 00", "A0 80 70 64 50 40 30 20 10 C0",
                              "B0 80 70 6C 50 40 30 20 10 D0"}));
    EXPECT_NE(r.err.toStdString().find("kn330ctl: Programming the parameters.........\n"),
              std::string::npos);
}

TEST_F(ProgramRun, FrequencyCarriesTheCodeAsTheHandshakeSentIt)
{
    QFile code(dir_.filePath("code"));
    ASSERT_TRUE(code.open(QIODevice::WriteOnly));
    code.write("AB12\n");
    code.close();

    auto sim = transmitter({"--code", "AB12"});
    const CliResult r = cli({"frequency", "D", "--port", "COM1", "--code-file", "code"});
    const auto events = sim->stop();

    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_NE(r.err.toStdString().find("kn330ctl: Setting the frequency...\n"),
              std::string::npos);
    const std::vector<QString> codes = received(events, "code");
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0], "82 42 8C 4C"); // "AB12", each character bit-reversed
    EXPECT_EQ(received(events, "block"), std::vector<QString>{"00 00 00 00 00 0C " + codes[0]});
}

// The window sends a loaded value that a check on leaving the field would
// have corrected when typed; so does program --as-loaded, and its --json
// answer says what was sent and how the run ended.
TEST_F(ProgramRun, AsLoadedSendsWhatEncodePrintsAndAnswersInJson)
{
    PanelState inFile(larsOkt());
    inFile.setText("Czas_testh_okt", "80");
    const std::vector<std::uint8_t> bytes = saveRecord(inFile);
    QFile file(dir_.filePath("odd.okt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    file.close();
    const CliResult encoded = cli({"encode", "odd.okt"});
    ASSERT_EQ(encoded.exitCode, 0);

    auto sim = transmitter();
    const CliResult r =
        cli({"program", "odd.okt", "--as-loaded", "--json", "--port", "COM1", "--code-stdin"},
            "XXXX\n");
    const auto events = sim->stop();

    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(received(events, "block"),
              std::vector<QString>{QString::fromLatin1(encoded.out.trimmed())});
    // The note encode gives, then the run.
    EXPECT_TRUE(r.err.startsWith(encoded.err)) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("kn330ctl: KN330 operating parameters programmed correctly !!!\n"));

    const QJsonObject answer = testing::jsonAnswer(r, "program");
    testing::expectShape(answer,
                         {{"schema", {QJsonValue::Double}},
                          {"command", {QJsonValue::String}},
                          {"file", {QJsonValue::String}},
                          {"format", {QJsonValue::String}},
                          {"blocks", {QJsonValue::Array}},
                          {"corrections", {QJsonValue::Array}},
                          {"port", {QJsonValue::String}},
                          {"outcome", {QJsonValue::String}},
                          {"exitCode", {QJsonValue::Double}},
                          {"message", {QJsonValue::String}},
                          {"quick", {QJsonValue::Bool}},
                          {"confirmedBlocks", {QJsonValue::Double}}},
                         "program");
    EXPECT_EQ(answer["file"], QJsonValue("odd.okt"));
    EXPECT_EQ(answer["format"], QJsonValue("okt"));
    EXPECT_EQ(answer["blocks"], QJsonArray{QString::fromLatin1(encoded.out.trimmed())});
    EXPECT_EQ(answer["corrections"].toArray().size(), 1);
    EXPECT_EQ(answer["corrections"][0]["checkValue"], QJsonValue("63"));
    EXPECT_EQ(answer["port"], QJsonValue("COM1"));
    EXPECT_EQ(answer["outcome"], QJsonValue("programmed"));
    EXPECT_EQ(answer["exitCode"], QJsonValue(0));
    EXPECT_EQ(answer["message"], QJsonValue("KN330 operating parameters programmed correctly !!!"));
    EXPECT_EQ(answer["confirmedBlocks"], QJsonValue(1));
    EXPECT_EQ(answer["quick"], QJsonValue(false));
}

// A run that fails still answers, with the outcome and the exit code.
TEST_F(ProgramRun, FrequencyAnswersInJsonAlsoWhenTheRunFails)
{
    for (const auto& [faults, outcome, exitCode] :
         {std::tuple{QStringList{}, "programmed", 0},
          std::tuple{QStringList{"--wrong-code"}, "wrong-code", 7}}) {
        SCOPED_TRACE(outcome);
        auto sim = transmitter(faults);
        const CliResult r =
            cli({"frequency", "b", "--port", "COM1", "--code-stdin", "--json"}, "XXXX\n");
        sim->stop();
        EXPECT_EQ(r.exitCode, exitCode) << r.err.toStdString();
        const QJsonObject answer = testing::jsonAnswer(r, "frequency");
        testing::expectShape(answer,
                             {{"schema", {QJsonValue::Double}},
                              {"command", {QJsonValue::String}},
                              {"frequency", {QJsonValue::String}},
                              {"port", {QJsonValue::String}},
                              {"outcome", {QJsonValue::String}},
                              {"exitCode", {QJsonValue::Double}},
                              {"message", {QJsonValue::String}},
                              {"quick", {QJsonValue::Bool}}},
                             "frequency");
        EXPECT_EQ(answer["frequency"], QJsonValue("B"));
        EXPECT_EQ(answer["outcome"], QJsonValue(outcome));
        EXPECT_EQ(answer["exitCode"], QJsonValue(exitCode));
    }
}

struct Failure {
    QStringList faults;
    int exitCode;
    const char* message;
};

TEST_F(ProgramRun, EachFailureHasItsOwnExitCodeAndTheWindowsMessage)
{
    // The window's texts, each line after the prefix and without the blanks
    // that centre it in the message box.
    const Failure cases[] = {
        {{"--silent"},
         4,
         "kn330ctl: No communication with the KN330 !!!\n"
         "kn330ctl: Check the connection and put the transmitter into programming mode !\n"},
        {{"--garbage-version"},
         5,
         "kn330ctl: Faulty answer from the KN330 !!!\n"
         "kn330ctl: Put the transmitter into programming mode !\n"},
        {{"--series", "A"},
         6,
         "kn330ctl: Program for setting up transmitters\n"
         "kn330ctl: with serial numbers from \"35XXXX\"\n"},
        {{"--wrong-code"}, 7, "kn330ctl: The code given is wrong !!!\n"},
        {{"--corrupt-echo", "9"}, 8, "kn330ctl: An error occurred during programming !!!\n"},
    };
    // A code that no message of the run contains, to see that it is never printed.
    const QByteArray code = "Q7w%";
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.faults.join(' ').toStdString());
        auto sim = transmitter(c.faults + QStringList{"--code", code});
        const CliResult r =
            cli({"program", "default.nok", "--port", "COM1", "--code-stdin"}, code + "\n");
        sim->stop();
        const std::string err = r.err.toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << err;
        EXPECT_TRUE(
            err.size() >= std::strlen(c.message) &&
            err.compare(err.size() - std::strlen(c.message), std::string::npos, c.message) == 0)
            << err;
        EXPECT_EQ(err.find('\r'), std::string::npos);
        EXPECT_EQ(err.find(code.toStdString()), std::string::npos) << "the access code was printed";
    }
}

// A wrong device on the port that sends without ever pausing: the line is
// never quiet, so the run ends as with a silent transmitter, and the port
// keeps only what it can use however much arrives, so kn330ctl does so even
// where it may take no more than 200 MiB of address space.
TEST_F(ProgramRun, ALineThatNeverGoesQuietEndsAsNoCommunicationInLittleMemory)
{
    if (kn330::testing::kAddressSanitizerBuild)
        GTEST_SKIP() << "AddressSanitizer's shadow does not fit in a 200 MiB address space";
    kn330::testing::FloodingLine flood;
    ASSERT_TRUE(QFile::link(QString::fromStdString(flood.device()), dir_.filePath("com1")));

    QProcess p;
    p.setProcessEnvironment(env_);
    p.setWorkingDirectory(dir_.path());
    p.setChildProcessModifier([] {
        const rlimit limit{200u << 20, 200u << 20};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    p.start(QStringLiteral(KN330CTL_PATH),
            {"program", "default.nok", "--port", "COM1", "--code-stdin"});
    ASSERT_TRUE(p.waitForStarted(testing::kRunDeadlineMs));
    p.write("Q7w%\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(testing::kRunDeadlineMs));

    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(p.exitCode(), 4) << err;
    EXPECT_NE(err.find("No communication with the KN330 !!!"), std::string::npos) << err;
}

// A core dump taken mid-run would hold the code only in the form the run
// sends: the plain text is wiped once the handshake has taken it. (Where
// this user may not read kn330ctl's memory at all, it cannot be dumped.)
TEST_F(ProgramRun, MidRunThePlainCodeIsNoLongerInMemory)
{
    if (kn330::testing::kAddressSanitizerBuild)
        GTEST_SKIP() << "AddressSanitizer keeps freed blocks unwiped in its quarantine";
    // Without an echo the run waits its full 2.5 s after the block.
    auto sim = transmitter({"--code", "Q7w%", "--drop-echo"});
    QProcess ctl;
    ctl.setProcessEnvironment(env_);
    ctl.setWorkingDirectory(dir_.path());
    ctl.start(QStringLiteral(KN330CTL_PATH),
              {"program", "default.nok", "--port", "COM1", "--code-stdin"});
    ASSERT_TRUE(ctl.waitForStarted(testing::kRunDeadlineMs));
    ctl.write("Q7w%\n");
    ASSERT_TRUE(ctl.waitForBytesWritten(testing::kRunDeadlineMs));
    ctl.closeWriteChannel();
    ASSERT_FALSE(sim->waitFor("block").isEmpty());
    const std::optional<bool> holds =
        kn330::testing::processMemoryHolds(static_cast<pid_t>(ctl.processId()), "Q7w%");
    ASSERT_TRUE(ctl.waitForFinished(testing::kRunDeadlineMs));
    sim->stop();

    EXPECT_EQ(ctl.exitCode(), 8) << ctl.readAllStandardError().toStdString();
    if (holds) {
        EXPECT_FALSE(*holds) << "the plain access code is in kn330ctl's memory mid-run";
    }
}

// The transmitter hangs up as the N-th byte reaches it: the run says the
// connection was lost in that step (for MILCOL D with the blocks confirmed),
// exit 4, and sends nothing after the drop.
TEST_F(ProgramRun, ALineThatDropsIsReportedAsLostInItsStep)
{
    struct Drop {
        QStringList command;
        int hangUpAfter;
        std::string message;
    };
    const QStringList nok{"program", "default.nok"};
    const Drop drops[] = {
        {nok, 1, texts::connectionLost(RunStep::VersionCheck, 0, 0, translatedUtf8)},
        // While the access code is on the line: not "wrong code".
        {nok, 2, texts::connectionLost(RunStep::AccessCode, 0, 0, translatedUtf8)},
        {{"frequency", "B"}, 3, texts::connectionLost(RunStep::AccessCode, 0, 0, translatedUtf8)},
        // While the block is on the line: not "echo mismatch".
        {nok, 8, texts::connectionLost(RunStep::Block, 1, 1, translatedUtf8)},
        // MILCOL D, on the command byte before block 2: not "Port not open".
        {{"program", "default.vis"}, 16, texts::connectionLost(RunStep::Block, 2, 3, translatedUtf8)},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.command.join(' ').toStdString() + " hanging up on byte " +
                     std::to_string(d.hangUpAfter));
        auto sim = transmitter({"--hangup-after", QString::number(d.hangUpAfter)});
        const CliResult r =
            cli(d.command + QStringList{"--port", "COM1", "--code-stdin"}, "XXXX\n");
        const auto events = sim->stop();
        const std::string err = r.err.toStdString();
        const std::string expected = messageLines(texts::asLines(d.message));
        EXPECT_EQ(r.exitCode, 4) << err;
        EXPECT_TRUE(err.ends_with(expected)) << err;

        EXPECT_FALSE(received(events, "hangup").empty()) << "the simulator did not hang up";
    }
}

// The adapter by its stable name, as a path or as the bare by-id name, and
// COMn bound to it in the window's "Opcje" (kn330.ini next to config.dat,
// which kn330ctl finds by the window's rule: beside the executable, so a
// copy of kn330ctl in a folder of its own).
TEST_F(ProgramRun, ProgramsThroughTheAdaptersByIdNameAndTheWindowsBinding)
{
    const QString byIdName = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    QDir machine(dir_.filePath("machine"));
    ASSERT_TRUE(machine.mkpath("dev/serial/by-id"));
    const QString byId = machine.filePath("dev/serial/by-id/" + byIdName);
    ASSERT_TRUE(QFile::link(dir_.filePath("com1"), byId));
    env_.insert("KN330_DEVICE_ROOT", machine.path());

    ASSERT_TRUE(QDir(dir_.path()).mkdir("bin"));
    const QString copy = dir_.filePath("bin/kn330ctl");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KN330CTL_PATH), copy));
    {
        QFile ini(dir_.filePath("bin/kn330.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[ports]\nCOM2=" + byId.toUtf8() + "\n");
    }
    env_.remove("KN330_COM2");

    auto sim = transmitter();
    for (const QString& port : {byId, byIdName}) {
        const CliResult r =
            cli({"program", "default.okt", "--port", port, "--code-stdin"}, "XXXX\n");
        EXPECT_EQ(r.exitCode, 0) << port.toStdString() << ": " << r.err.toStdString();
    }
    QProcess bound;
    bound.setProcessEnvironment(env_);
    bound.setWorkingDirectory(dir_.path());
    bound.start(copy, {"program", "default.okt", "--port", "COM2", "--code-stdin"});
    ASSERT_TRUE(bound.waitForStarted(testing::kRunDeadlineMs));
    bound.write("XXXX\n");
    bound.closeWriteChannel();
    ASSERT_TRUE(bound.waitForFinished(testing::kRunDeadlineMs));
    EXPECT_EQ(bound.exitCode(), 0) << bound.readAllStandardError().toStdString();

    QProcess ports;
    ports.setProcessEnvironment(env_);
    ports.start(copy, {"ports"});
    ASSERT_TRUE(ports.waitForFinished(testing::kRunDeadlineMs));
    EXPECT_NE(ports.readAllStandardOutput().indexOf("COM2  " + byId.toUtf8() + "  (stored)\n"), -1);

    EXPECT_EQ(received(sim->stop(), "command"), std::vector<QString>(3, "E0"));
}

// Adapters as the kernel shows them (driver links, USB IDs, product
// strings), kn330-sim behind each. One whose driver cannot run at 150 baud
// is refused with the reason before the code is asked for (no code option
// is given, and none is asked for), and nothing reaches the transmitter;
// the others program. "ports --json" says the same of each.
TEST_F(ProgramRun, AdaptersThatCannotRunAt150BaudAreRefusedBeforeTheCode)
{
    using kn330::testing::FakeAdapter;
    struct Case {
        FakeAdapter adapter;
        const char* builtInDriver; // "" for a USB adapter
        int exitCode;
        const char* driver;
        const char* chip;
        const char* verdict;
        const char* reason; // after "cannot open <device>: "
    };
    constexpr const char* kAdvice = "; use an adapter with a Prolific PL2303 or WCH CH340 chip, "
                                    "or a built-in serial port\n";
    const Case cases[] = {
        {kn330::testing::cp2102("ttyUSB0"), "", 3, "cp210x", "Silicon Labs CP2102", "too-slow",
         "Silicon Labs CP2102 (driver cp210x) cannot run at 150 baud (300 at the least)"},
        {kn330::testing::ft232r("ttyUSB1"), "", 3, "ftdi_sio", "FTDI FT232R", "too-slow",
         "FTDI FT232R (driver ftdi_sio) cannot run at 150 baud (183 at the least)"},
        {kn330::testing::ch340("ttyUSB2"), "", 0, "ch341", "WCH CH340/CH341", "ok", ""},
        {kn330::testing::pl2303("ttyUSB3"), "", 0, "pl2303", "Prolific PL2303", "ok", ""},
        {kn330::testing::cdcAcm("ttyACM0"), "", 0, "cdc_acm", "", "unknown", ""},
        {FakeAdapter{"ttyS4"}, "serial8250", 0, "serial8250", "", "ok", ""},
    };
    QDir machine(dir_.filePath("machine"));
    ASSERT_TRUE(machine.mkpath("."));
    env_.insert("KN330_DEVICE_ROOT", machine.path());
    kn330::testing::DeviceTree tree(machine.path().toStdString());
    auto sim = transmitter();
    int programmed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        if (*c.builtInDriver)
            tree.addBuiltInOn(c.adapter.tty, c.builtInDriver, dir_.filePath("com1").toStdString());
        else
            tree.plug(c.adapter, dir_.filePath("com1").toStdString());
        const QString device = machine.filePath("dev/" + QString::fromStdString(c.adapter.tty));
        if (c.exitCode == 0) {
            const CliResult r =
                cli({"program", "default.okt", "--port", device, "--code-stdin"}, "XXXX\n");
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            ++programmed;
        } else {
            // The reason, then the window's advice for a port it cannot open.
            const std::string expected = "kn330ctl: cannot open " + device.toStdString() + ": " +
                c.reason + kAdvice + messageLines(texts::asLines(translatedUtf8(texts::kChoosePort)));
            for (const QStringList& command :
                 {QStringList{"program", "default.okt"}, QStringList{"frequency", "B"}}) {
                const CliResult r = cli(command + QStringList{"--port", device});
                EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
                EXPECT_EQ(r.err.toStdString(), expected);
            }
        }

        const CliResult ports = cli({"ports", "--json"});
        ASSERT_EQ(ports.exitCode, 0) << ports.err.toStdString();
        const QJsonArray devices = QJsonDocument::fromJson(ports.out).object()["devices"].toArray();
        const auto entry = std::find_if(devices.begin(), devices.end(), [&](const QJsonValue& d) {
            return d["path"].toString() == device;
        });
        ASSERT_NE(entry, devices.end()) << ports.out.toStdString();
        const QJsonObject shown = entry->toObject();
        EXPECT_EQ(shown["driver"].toString().toStdString(), c.driver);
        EXPECT_EQ(shown["chip"].toString().toStdString(), c.chip);
        EXPECT_EQ(shown["verdict"].toString().toStdString(), c.verdict);
        if (!*c.builtInDriver)
            tree.unplug(c.adapter); // one adapter on the line at a time
    }
    // Only the runs on the adapters that can carry the line reached it.
    EXPECT_EQ(received(sim->stop(), "command"), std::vector<QString>(programmed, "E0"));
}

// --quick: against kn330-sim as it is, slow, chunked or with a bad echo, the
// same exchange on the line, the same exit code and the same messages as
// without it; a failed echo adds that a normal-speed run may succeed.
TEST_F(ProgramRun, QuickExchangesWhatARunWithFixedWaitsDoes)
{
    struct Case {
        QStringList command;
        QStringList sim;
    };
    const QStringList okt{"program", "default.okt"};
    const Case cases[] = {
        {okt, {}},
        {okt, {"--think", "300"}},
        {okt, {"--split-answer"}},
        {okt, {"--corrupt-echo", "9"}},
        {{"frequency", "C"}, {"--split-answer"}},
        {{"program", "default.vis"}, {"--split-answer"}},
    };
    // Each event as the simulator logged it, without its exchange number.
    auto lineOf = [](const std::vector<QJsonObject>& events) {
        QStringList out;
        for (const QJsonObject& e : events)
            out << e["event"].toString() + " rx " + e["rx"].toString() + " tx " +
                    e["tx"].toString();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.command + c.sim).join(' ').toStdString());
        CliResult results[2];
        QStringList lines[2];
        for (const bool quick : {false, true}) {
            auto sim = transmitter(c.sim);
            QStringList args = c.command + QStringList{"--port", "COM1", "--code-stdin"};
            if (quick)
                args << "--quick";
            results[quick] = cli(args, "XXXX\n");
            lines[quick] = lineOf(sim->stop());
        }
        EXPECT_EQ(lines[1], lines[0]);
        EXPECT_EQ(results[1].exitCode, results[0].exitCode);
        std::string expected = results[0].err.toStdString();
        if (results[0].exitCode == 8)
            expected += messageLines(texts::asLines(texts::quickRunMayBeTooFast(translatedUtf8)));
        EXPECT_EQ(results[1].err.toStdString(), expected);
    }
}

// One language from the first line to the last: under an English locale no
// Polish word reaches the terminal (the run's messages, the statuses, the
// format's own status text), under a Polish one the run ends with the
// window's own success text; the JSON answer's keys and outcome word are the
// same in both.
TEST_F(ProgramRun, SpeaksTheLocalesLanguageFromStartToEnd)
{
    const auto setLocale = [this](const QString& locale) {
        env_.insert("LANGUAGE", "");
        env_.insert("LC_ALL", locale);
        env_.insert("LC_MESSAGES", "");
        env_.insert("LANG", locale);
    };
    // Words of the run's Polish texts that no English text of it contains.
    static const QRegularExpression polish(QStringLiteral(
        "[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]|\\b(Program sprawdza|nadajnika|Weryfikacja|kodu|Programowanie|"
        "parametrów|Parametry|pracy|zaprogramowane|poprawnie|Brak|komunikacji|Podano|"
        "nieprawidłowy|Wystapił|trakcie|Ustawianie|Sprawdź|Wybierz|właściwy|Połączenie)\b"));
    struct Run {
        QStringList command;
        QStringList faults;
        int exitCode;
    };
    // Quick runs but one, to keep the test short; quick or not, the texts are
    // the same but for the quick run's advice after an echo error.
    const Run runs[] = {
        {{"program", "default.vis"}, {}, 0}, // three blocks, three statuses
        {{"program", "default.okt", "--quick"}, {"--wrong-code"}, 7},
        {{"program", "default.nok", "--quick"}, {"--corrupt-echo", "3"}, 8},
        {{"frequency", "B", "--quick"}, {}, 0},
        {{"program", "default.mul", "--quick"}, {"--silent"}, 4},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.command.join(' ').toStdString() + " " + run.faults.join(' ').toStdString());
        const QStringList args = run.command + QStringList{"--port", "COM1", "--code-stdin"};
        std::map<QString, QJsonObject> answers;
        for (const QString locale : {"en_US.UTF-8", "pl_PL.UTF-8"}) {
            setLocale(locale);
            auto sim = transmitter(run.faults);
            // The progress and the message on standard error, the answer on
            // standard output.
            const CliResult r = cli(args + QStringList{"--json"}, "XXXX\n");
            sim->stop();
            EXPECT_EQ(r.exitCode, run.exitCode) << r.err.toStdString();
            answers[locale] = QJsonDocument::fromJson(r.out).object();
            const QString all = QString::fromUtf8(r.out + r.err);
            if (locale.startsWith("en")) {
                const auto found = polish.match(all);
                EXPECT_FALSE(found.hasMatch())
                    << "Polish \"" << found.captured().toStdString() << "\" in:\n"
                    << all.toStdString();
            } else if (run.exitCode == 0) {
                EXPECT_TRUE(r.err.endsWith(
                    "kn330ctl: Parametry pracy KN330 zaprogramowane poprawnie !!!\n"))
                    << r.err.toStdString();
            }
        }
        const QJsonObject& en = answers["en_US.UTF-8"];
        const QJsonObject& pl = answers["pl_PL.UTF-8"];
        EXPECT_EQ(en.keys(), pl.keys());
        EXPECT_EQ(en["outcome"], pl["outcome"]);
        EXPECT_FALSE(en["outcome"].toString().isEmpty());
        EXPECT_NE(en["message"], pl["message"]);
    }
}

} // namespace
} // namespace kn330::cli
