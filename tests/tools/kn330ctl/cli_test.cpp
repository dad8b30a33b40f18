// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330ctl as a user runs it: show, encode, save and ports against the core's
// worked examples, and every kind of bad input.

#include "cli_runner.h"
#include "format.h"
#include "qt_text.h"
#include "record_codec.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kn330::cli {
namespace {

using testing::CliResult;

class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Never a real serial device, also when run outside ctest.
        for (int n = 1; n <= 4; ++n)
            env_.insert(QString("KN330_COM%1").arg(n), path(QString("no-such-com%1").arg(n)));
        for (const FormatDef* f : allFormats())
            writeFile("default." + qs(f->suffix), saveRecord(PanelState(*f)));
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    void writeFile(const QString& name, const std::vector<std::uint8_t>& bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

    QByteArray readFile(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    CliResult cli(const QStringList& args, const QByteArray& input = {})
    {
        return testing::runCli(args, dir_.path(), input, env_);
    }

    QTemporaryDir dir_;
    QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
};

struct DefaultFile {
    const char* suffix;
    const char* bytes;  // the panel's initial values, as "Zapisz" writes them
    const char* blocks; // what "Programuj" sends for them
};

const DefaultFile kDefaults[] = {
    {"okt",
     "01 31 01 41 03 30 30 31 01 38 01 32 01 35 02 31 32 01 30 00 00 00 01 32 00 01 30 01 01 00 00 "
     "00"
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 "
     "00"
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 "
     "00",
     "01 FF 1C CA A0 0C 50 10 03 04\n"},
    {"dec",
     "01 31 04 30 30 30 31 01 38 01 32 01 34 02 31 32 01 30 00 00 00 01 32 00 01 30 01 01 00 00 00 "
     "00"
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 01 00 00 "
     "00"
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00",
     "01 FF 1D CA 20 0C 50 10 01 14\n"},
    {"vis",
     "03 30 30 31 03 30 30 31 02 31 35 01 33 01 34 02 31 32 01 30 00 00 00 01 32 01 30 01 01 01 00 "
     "00"
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 "
     "00"
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 "
     "00"
     "01 31 01 32 01 33 01 34 01 35 01 36 01 37 01 38 01 43 01 41 01 46 01 31 01 32 01 33 01 34 01 "
     "35"
     "01 36 01 37 01 38 01 44 01 42 00 00",
     "01 FF FE 2B 2F 0C 50 10 01 00\nA0 80 70 64 50 40 30 20 10 C0\nB0 80 70 6C 50 40 30 20 10 "
     "D0\n"},
    {"nok",
     "03 30 30 31 03 30 30 31 02 31 38 01 34 00 02 31 30 03 30 33 30 00 00 00 01 32 00 01 30 01 01 "
     "00"
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 "
     "00",
     "FF FF 9E A8 58 78 51 10 00 08\n"},
    {"mul",
     "03 30 30 31 03 30 30 31 02 31 38 01 34 00 02 31 30 03 30 33 30 00 00 00 01 32 00 01 30 01 01 "
     "00"
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 "
     "00",
     "FF FF 9F A8 58 78 51 10 00 08\n"},
};

TEST_F(Cli, SaveWritesThePanelsInitialValuesAndEncodePrintsTheirBlocks)
{
    for (const DefaultFile& d : kDefaults) {
        SCOPED_TRACE(d.suffix);
        const QString file = QString("saved.") + d.suffix;
        const CliResult saved = cli({"save", file});
        EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
        EXPECT_TRUE(saved.out.isEmpty() && saved.err.isEmpty());
        EXPECT_EQ(readFile(file).toHex(' '), QByteArray::fromHex(d.bytes).toHex(' '));

        const CliResult encoded = cli({"encode", file});
        EXPECT_EQ(encoded.exitCode, 0) << encoded.err.toStdString();
        EXPECT_EQ(encoded.out.toStdString(), d.blocks);
        EXPECT_TRUE(encoded.err.isEmpty());
    }
}

struct Encoding {
    QStringList args;
    const char* blocks;
};

TEST_F(Cli, EncodeAppliesOverridesAsTheWorkedExamplesSay)
{
    const Encoding cases[] = {
        // Group B, system 2, subscriber 123: address word 0xE518.
        {{"default.okt", "--set", "Nr_grup_okt=B", "--set", "Nr_sys_okt=2", "--set",
          "Nr_nad_okt=123"},
         "01 FF 1C CA A0 0C 50 10 A7 18\n"},
        // Group P, system 3, subscriber 777: address word 0xFFFF.
        {{"default.okt", "--set", "Nr_grup_okt=p", "--set", "Nr_sys_okt=3", "--set",
          "Nr_nad_okt=777"},
         "01 FF 1C CA A0 0C 50 10 FF FF\n"},
        // Transmitter 1234 in system 5: 0xD924, and 0x40 in byte 2.
        {{"default.dec", "--set", "Nr_nad_dec=1234", "--set", "MaskEdit1=5"},
         "01 FF 1F CA 20 0C 50 10 9B 24\n"},
        // System 200 goes out unreversed; transmitter 777 fills byte 9.
        {{"default.vis", "--set", "Nr_sys_vis=200", "--set", "Nr_nad_vis=777"},
         "01 FF FE 2B 2F 0C 50 10 C8 FF\nA0 80 70 64 50 40 30 20 10 C0\nB0 80 70 6C 50 40 30 20 10 "
         "D0\n"},
    };
    for (const Encoding& c : cases) {
        const CliResult r = cli(QStringList{"encode"} + c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.blocks) << c.args.join(' ').toStdString();
    }
}

TEST_F(Cli, EncodeTakesEveryKindOfFieldFromTheCommandLine)
{
    // The Centurion all-limits examples: numbers at their maximum, every
    // input NC, both check boxes cleared.
    for (const auto& [suffix, mains, alarm, repeaters, block] :
         {std::tuple{"nok", "zas_nok", "Alarm_zasil_akt", "Wlacz_retr",
                     "00 FF F8 58 FF FF C7 E4 F8 FF\n"},
          std::tuple{"mul", "zasil_mul", "Alarm_zasil_mul", "Retr_wlacz",
                     "00 FF F9 58 FF FF C7 E4 F8 FF\n"}}) {
        const QString s = suffix;
        QStringList args{"encode", "default." + s};
        for (const QString& set :
             {"Nr_sieci_" + s + "=511", "Nr_nad_" + s + "=255", "Licz_kod_" + s + "=30",
              "Licz_test_" + s + "=9", "Licz_alarm_" + s + "=15", "Czas_test_" + s + "=255",
              "Czas_alarm_" + s + "=99", "Czash_" + QString(mains) + "=9",
              "Czas_" + QString(mains) + "=3", QString(alarm) + "=0",
              QString(repeaters) + "=false"})
            args << "--set" << set;
        for (int k = 1; k <= 8; ++k)
            args << "--set" << QString("Wej%1_%2=NC").arg(k).arg(s);
        const CliResult r = cli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), block) << suffix;
    }
}

TEST_F(Cli, ASavedFileShowsAndEncodesWithItsOverrides)
{
    const QStringList sets{"--set",       "Nr_nad_okt=017", "--set",
                           "Wej1_okt=NO", "--set",          "Alarm_zas_akt=0"};
    ASSERT_EQ(cli(QStringList{"save", "mine.okt"} + sets).exitCode, 0);
    EXPECT_EQ(cli({"encode", "mine.okt"}).out,
              cli(QStringList{"encode", "default.okt"} + sets).out);

    const CliResult shown = cli({"show", "mine.okt"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QString text = QString::fromUtf8(shown.out);
    EXPECT_TRUE(text.startsWith("LARS Oktalny (okt): mine.okt\n")) << text.toStdString();
    for (
        const char* pattern :
        {R"(\n  Nr_nad_okt +Numer nadajnika \(000-777\): +017\n)",
         R"(\n  Czas_testh_okt +Czas powtarzania testów: +12 \[h\]\n)",
         R"(\n  Czas_test_okt +Czas powtarzania testów: +0 \[kwd\]\n)",
         R"(\n  Alarm_zas_akt +Alarm zaniku zasilania aktywny: +nie\n)",
         R"(\n  Wej1_okt +Wejście 1: NC / NO +NO\n)", R"(\n  Wej1AB_okt +Wejście 1: B    P +P\n)",
         R"(\n  Czas_alarm_okt +Czas powtarzania alarmów: +10 \[s\] +\(not stored in settings files)"})
        EXPECT_TRUE(text.contains(QRegularExpression(pattern))) << pattern << "\n"
                                                                << text.toStdString();
}

TEST_F(Cli, ShowJsonKeepsEachValuesType)
{
    const CliResult r = cli({"show", "default.nok", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(r.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_EQ(root["schema"], QJsonValue(1));
    EXPECT_EQ(root["command"], QJsonValue("show"));
    EXPECT_EQ(root["format"].toString(), "nok");
    EXPECT_EQ(root["caption"].toString(), "Centurion NR4-k3");
    const QJsonArray fields = root["fields"].toArray();
    ASSERT_EQ(fields.size(), static_cast<qsizetype>(centurionNok().fields.size()));
    auto field = [&](const QString& name) {
        for (const auto& f : fields)
            if (f.toObject()["name"].toString() == name)
                return f.toObject();
        ADD_FAILURE() << "no field " << name.toStdString();
        return QJsonObject();
    };
    EXPECT_EQ(field("Nr_sieci_nok")["value"], QJsonValue("001"));
    EXPECT_EQ(field("Nr_sieci_nok")["label"], QJsonValue("Numer systemu (000-511):"));
    EXPECT_EQ(field("Czas_test_nok")["unit"], QJsonValue("[min.]"));
    EXPECT_EQ(field("Wlacz_retr")["value"], QJsonValue(true));
    EXPECT_EQ(field("Wej4_nok")["value"], QJsonValue(1));
    EXPECT_EQ(field("Wej4_nok")["meaning"], QJsonValue("NO"));
    EXPECT_EQ(field("Czas_alarm_nok")["stored"], QJsonValue(false));
    EXPECT_EQ(field("Nr_nad_nok")["stored"], QJsonValue(true));
}

TEST_F(Cli, ShowMarksValuesThePanelWouldRefuseAndEncodeStops)
{
    PanelState panel(larsOkt());
    panel.setText("Nr_sys_okt", "7");
    writeFile("sys7.okt", saveRecord(panel));

    const CliResult shown = cli({"show", "sys7.okt"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(shown.out).contains(QRegularExpression(
        R"(\n  Nr_sys_okt +Numer systemu: +7 +\("7" is refused by the field's check: "Wpisz wartość z zakresu 0-3"\)\n)")))
        << shown.out.toStdString();

    const CliResult encoded = cli({"encode", "sys7.okt"});
    EXPECT_EQ(encoded.exitCode, 2);
    EXPECT_TRUE(encoded.out.isEmpty());
    // Overriding the refused field makes the file usable.
    EXPECT_EQ(cli({"encode", "sys7.okt", "--set", "Nr_sys_okt=1"}).out,
              "01 FF 1C CA A0 0C 50 10 03 04\n");
}

// A text slot holding ESC [ 2 J would clear the user's screen; the file's
// name may hold control bytes as well. Both are shown escaped; --json
// escapes them as JSON does.
TEST_F(Cli, ShowEscapesControlBytes)
{
    std::vector<std::uint8_t> record = saveRecord(PanelState(larsDec()));
    const std::uint8_t clearScreen[] = {4, 0x1b, '[', '2', 'J'}; // Nr_nad_dec's slot
    std::copy(std::begin(clearScreen), std::end(clearScreen), record.begin() + 2);
    writeFile("esc\x07.dec", record);

    const CliResult shown = cli({"show", "esc\x07.dec"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_FALSE(shown.out.contains('\x1b'));
    EXPECT_FALSE(shown.out.contains('\x07'));
    EXPECT_TRUE(shown.out.contains("esc\\x07.dec")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("\"\\x1b[2J\" does not fit")) << shown.out.toStdString();

    const CliResult json = cli({"show", "esc\x07.dec", "--json"});
    EXPECT_FALSE(json.out.contains('\x1b'));
    int found = 0;
    for (const QJsonValue f : QJsonDocument::fromJson(json.out).object()["fields"].toArray()) {
        if (f.toObject()["name"] == QJsonValue("Nr_nad_dec")) {
            EXPECT_TRUE(f.toObject()["problem"].toString().contains("\x1b[2J"));
            ++found;
        }
    }
    EXPECT_EQ(found, 1);
}

// Names from another system (Latin-1 café and cafè) are no UTF-8. Each
// reaches the system as the bytes given: two files, each shown by its name.
TEST_F(Cli, NamesThatAreNoUtf8ReachTheSystemAsGiven)
{
    const std::string acute = "caf\xe9.okt", grave = "caf\xe8.okt";
    const QByteArray dir = QFile::encodeName(dir_.path());
    ASSERT_EQ(
        testing::runCliBytes({"save", acute, "--set", "Nr_nad_okt=017"}, dir_.path()).exitCode, 0);
    ASSERT_EQ(
        testing::runCliBytes({"save", grave, "--set", "Nr_nad_okt=025"}, dir_.path()).exitCode, 0);
    for (const std::string& name : {acute, grave})
        EXPECT_EQ(::access((dir.toStdString() + "/" + name).c_str(), F_OK), 0) << name;
    // Not the name both would become as text.
    EXPECT_NE(::access((dir.toStdString() + "/caf\xef\xbf\xbd.okt").c_str(), F_OK), 0);

    const CliResult shown = testing::runCliBytes({"show", acute}, dir_.path());
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains("caf\\xe9.okt")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains(" 017\n")) << shown.out.toStdString();
    EXPECT_TRUE(testing::runCliBytes({"show", grave}, dir_.path()).out.contains(" 025\n"));
}

struct BadInput {
    QStringList args;
    const char* error;
    QByteArray input = {};
};

TEST_F(Cli, BadInputIsOneLineOnStandardErrorAndExitCode2)
{
    std::vector<std::uint8_t> shortRecord = saveRecord(PanelState(larsOkt()));
    shortRecord.pop_back();
    writeFile("short.okt", shortRecord);
    PanelState emptySystem(larsOkt());
    emptySystem.setText("Nr_sys_okt", "");
    writeFile("nosys.okt", saveRecord(emptySystem));
    PanelState noItem(centurionMul());
    noItem.setIndex("Wej2_mul", -1);
    writeFile("noitem.mul", saveRecord(noItem));
    writeFile("port", {});
    env_.insert("KN330_COM3", path("port")); // exists; never opened below
    // Nobody writes these pipes: reading them would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.okt")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("code-fifo")).constData(), 0600), 0);

    const BadInput cases[] = {
        {{}, "no command given"},
        {{"show", "missing.okt"}, "missing.okt: No such file or directory"},
        {{"show", "short.okt"},
         "short.okt: 95 bytes, but a LARS Oktalny settings file (*.okt) has 96"},
        {{"show", "default.okt", "--format", "dec"},
         "96 bytes, but a LARS1 Dziesiętny settings file"},
        {{"show", "default.okt", "--format", "xyz"}, "--format xyz: unknown kind"},
        {{"show", "notes.txt"}, "notes.txt: cannot tell the kind from the extension"},
        {{"show", "fifo.okt"}, "fifo.okt: not a regular file"},
        {{"show", "/dev/zero", "--format", "okt"}, "/dev/zero: not a regular file"},
        {{"encode", "default.okt", "--set", "Nr_grup=A"}, "no field Nr_grup in LARS Oktalny (okt)"},
        {{"encode", "default.okt", "--set", "Nr_nad_okt=018"},
         "--set Nr_nad_okt=018: refused by the field's check: \"Wartość oktalna 000-777\""},
        {{"encode", "default.okt", "--set", "Nr_nad_okt=1"}, "does not fill the field's mask"},
        {{"encode", "default.okt", "--set", "Alarm_zas_akt=yes"}, "1, 0, true or false"},
        {{"encode", "nosys.okt"}, "nosys.okt: field Nr_sys_okt:"},
        {{"encode", "noitem.mul"}, "noitem.mul: field Wej2_mul:"},
        {{"save", "x.okt", "--set", "Czas_alarm_okt=20"}, "settings files do not store this field"},
        {{"save", "no-dir/x.okt"}, "no-dir/x.okt: "},
        {{"save", "x"}, "cannot tell the kind"},
        {{"program", "default.okt", "--port", "COM1", "--code-stdin"}, "COM1 is "},
        {{"program", "default.okt", "--port", "COM5", "--code-stdin"},
         "expected COM1, COM2, COM3 or COM4"},
        {{"program", "default.okt", "--port", "COM3", "--set", "Kod1=1"}, "no field Kod1"},
        {{"frequency", "E", "--port", "COM3"}, "frequency E: expected A, B, C or D"},
        // The code is checked before the port is opened.
        {{"frequency", "A", "--port", "COM3", "--code-stdin"},
         "needs exactly 4 characters",
         "XX\n"},
        {{"frequency", "A", "--port", "COM3", "--code-stdin"}, "\"****\" would cancel", "****\n"},
        {{"frequency", "A", "--port", "COM3", "--code-file", "no-code"}, "no-code: No such file"},
        {{"frequency", "A", "--port", "COM3", "--code-file", "code-fifo"},
         "code-fifo: a pipe, not a regular file or a terminal"},
        {{"frequency", "A", "--port", "COM3", "--code-file", "/dev/zero"},
         "/dev/zero: a character device, not a regular file or a terminal"},
    };
    for (const BadInput& c : cases) {
        const CliResult r = cli(c.args, c.input);
        const std::string err = r.err.toStdString();
        SCOPED_TRACE(c.args.join(' ').toStdString() + " -> " + err);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(err.rfind("kn330ctl: ", 0), 0u);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
        EXPECT_NE(err.find(c.error), std::string::npos);
    }
    EXPECT_FALSE(QFile::exists(path("x.okt")));
    EXPECT_EQ(readFile("port"), QByteArray());
}

TEST_F(Cli, AFailedSaveLeavesNoFileAndKeepsAnOldOne)
{
    EXPECT_EQ(cli({"save", "fresh.okt", "--set", "Nr_sys_okt=9"}).exitCode, 2);
    EXPECT_FALSE(QFile::exists(path("fresh.okt")));
    EXPECT_TRUE(QDir(dir_.path()).entryList({"*fresh*"}, QDir::Files | QDir::Hidden).isEmpty());

    const QByteArray before = readFile("default.dec");
    EXPECT_EQ(cli({"save", "default.dec", "--set", "Nr_nad_dec=9000"}).exitCode, 2);
    EXPECT_EQ(readFile("default.dec"), before);
}

TEST_F(Cli, APortThatCannotBeOpenedEndsWithTheWindowsMessage)
{
    // A folder exists but is no serial port.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("not-a-port"));
    env_.insert("KN330_COM2", path("not-a-port"));
    const CliResult r = cli({"program", "default.okt", "--port", "com2", "--code-stdin"}, "XXXX\n");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err.toStdString(), "Wybierz właściwy port COM !!!\n");
}

TEST_F(Cli, PortsListsEachComWithItsDevice)
{
    writeFile("adapter", {});
    env_.insert("KN330_COM2", path("adapter"));
    const CliResult text = cli({"ports"});
    ASSERT_EQ(text.exitCode, 0);
    const std::string out = text.out.toStdString();
    EXPECT_NE(out.find("COM1  " + path("no-such-com1").toStdString() + "  (missing)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("COM2  " + path("adapter").toStdString() + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nSerial devices:\n"), std::string::npos) << out;

    const QJsonObject json = QJsonDocument::fromJson(cli({"ports", "--json"}).out).object();
    EXPECT_EQ(json["schema"], QJsonValue(1));
    EXPECT_EQ(json["command"], QJsonValue("ports"));
    const QJsonArray ports = json["ports"].toArray();
    ASSERT_EQ(ports.size(), 4);
    EXPECT_EQ(ports[1].toObject()["name"], QJsonValue("COM2"));
    EXPECT_EQ(ports[1].toObject()["exists"], QJsonValue(true));
    EXPECT_EQ(ports[3].toObject()["exists"], QJsonValue(false));
    EXPECT_TRUE(json["devices"].isArray());
}

} // namespace
} // namespace kn330::cli
