// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330ctl as a user runs it: show, encode, save and ports against the core's
// worked examples, and every kind of bad input.

#include "cli_runner.h"
#include "command_line.h"
#include "device_tree.h"
#include "format.h"
#include "pseudo_terminal.h"
#include "qt_text.h"
#include "record_codec.h"
#include "serial_device.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kn330::cli {
namespace {

using testing::CliResult;

// Each test gets a fresh temporary folder as the tool's working directory. It also gets an
// environment whose COM1 to COM4 point at paths in that folder that do not exist, and a
// default.<suffix> file for every format.
class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path, file and run below depends on the folder, so the set-up stops here without
        // it.
        ASSERT_TRUE(dir_.isValid());
        // Never a real serial device, also when run outside ctest.
        for (int n = 1; n <= 4; ++n)
            env_.insert(QString("KN330_COM%1").arg(n), path(QString("no-such-com%1").arg(n)));
        // Each default file is the record of a panel built from its format alone, so tests can
        // name "default.okt" and the like directly.
        for (const FormatDef* f : allFormats())
            writeFile("default." + qs(f->suffix), saveRecord(PanelState(*f)));
    }

    // Resolves a name inside the test's folder, the same folder the tool runs in.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Truncates any existing file. The ASSERT only ends this helper, not the test.
    void writeFile(const QString& name, const std::vector<std::uint8_t>& bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

    QByteArray readFile(const QString& name) const
    {
        QFile f(path(name));
        // A missing file reads as an empty array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs in the test folder with env_, so relative names resolve there and a test's env_.insert
    // reaches that run.
    CliResult cli(const QStringList& args, const QByteArray& input = {})
    {
        return testing::runCli(args, dir_.path(), input, env_);
    }

    // Turns a record into a QByteArray, to compare with what readFile or the tool's output
    // returns.
    static QByteArray readFileOf(const std::vector<std::uint8_t>& bytes)
    {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    }

    QTemporaryDir dir_;
    // Starts from the real environment; SetUp then overrides the four ports, and single tests add
    // more variables.
    QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
};

// One format's initial values: the record saving writes and the block lines encoding prints for
// it.
struct DefaultFile {
    const char* suffix;
    const char* bytes;  // the panel's initial values, as "Zapisz" writes them
    const char* blocks; // what "Programuj" sends for them
};

// fromHex skips the spaces, so the literals split across lines still join into one byte run. Each
// blocks string has one line per block, each ending in "\n".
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

// With no overrides, save must write exactly the initial record and print nothing. Encoding that
// file must then print exactly the expected blocks.
TEST_F(Cli, SaveWritesThePanelsInitialValuesAndEncodePrintsTheirBlocks)
{
    for (const DefaultFile& d : kDefaults) {
        SCOPED_TRACE(d.suffix);
        const QString file = QString("saved.") + d.suffix;
        const CliResult saved = cli({"save", file});
        EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
        EXPECT_TRUE(saved.out.isEmpty() && saved.err.isEmpty());
        // Both sides go through toHex(' ') so that a mismatch prints as readable bytes rather than
        // raw binary.
        EXPECT_EQ(readFile(file).toHex(' '), QByteArray::fromHex(d.bytes).toHex(' '));

        const CliResult encoded = cli({"encode", file});
        EXPECT_EQ(encoded.exitCode, 0) << encoded.err.toStdString();
        EXPECT_EQ(encoded.out.toStdString(), d.blocks);
        EXPECT_TRUE(encoded.err.isEmpty());
    }
}

// The arguments that follow "encode" and the block lines it must print for them.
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
    // Each case's arguments follow "encode". A failure names the arguments, since the cases share
    // one format.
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
        // Every assignment goes in as its own "--set" pair; the tool takes one field per --set.
        for (const QString& set :
             {"Nr_sieci_" + s + "=511", "Nr_nad_" + s + "=255", "Licz_kod_" + s + "=30",
              "Licz_test_" + s + "=9", "Licz_alarm_" + s + "=15", "Czas_test_" + s + "=255",
              "Czas_alarm_" + s + "=99", "Czash_" + QString(mains) + "=9",
              "Czas_" + QString(mains) + "=3", QString(alarm) + "=0",
              QString(repeaters) + "=false"})
            args << "--set" << set;
        // Sets Wej1 to Wej8 of the format to NC, covering every input.
        for (int k = 1; k <= 8; ++k)
            args << "--set" << QString("Wej%1_%2=NC").arg(k).arg(s);
        const CliResult r = cli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), block) << suffix;
    }
}

// Saving with overrides must store them, so encoding the saved file equals encoding the default
// file with the same --set options.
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
    // Column widths are not pinned, hence " +". Czas_alarm_okt is still listed, but marked as a
    // field settings files do not store.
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

// In --json, each value keeps its kind: text slots as strings ("001"), check boxes as booleans,
// list indexes as numbers with their meaning. Each field also says whether settings files store
// it.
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
    // A linear search by name. A missing field records a failure and returns an empty object, so
    // the checks after it fail instead of crashing.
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

// As in the window, the change check of Nr_sys_okt runs on load: it shows
// its message and clears the field, which then cannot be encoded.
TEST_F(Cli, AValueTheLoadCheckClearsIsShownClearedAndCannotBeSent)
{
    // saveRecord stores "7" as it stands, bypassing the field's check; the load then meets it as
    // the window would.
    PanelState panel(larsOkt());
    panel.setText("Nr_sys_okt", "7");
    writeFile("sys7.okt", saveRecord(panel));

    const CliResult shown = cli({"show", "sys7.okt"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(shown.out).contains(QRegularExpression(
        R"(\n  Nr_sys_okt +Numer systemu: +\(empty\) +\("7" is refused by the field's check on load, which shows "Wpisz wartość z zakresu 0-3" and clears the field\)\n)")))
        << shown.out.toStdString();

    // Encoding fails with exit 2 and names both steps: the load check refusing "7", then the
    // cleared field, which reads back as "_" and cannot be turned into a value.
    const CliResult encoded = cli({"encode", "sys7.okt"});
    EXPECT_EQ(encoded.exitCode, 2);
    EXPECT_TRUE(encoded.out.isEmpty());
    EXPECT_TRUE(encoded.err.contains("kn330ctl: sys7.okt: field Nr_sys_okt: \"7\" is refused"))
        << encoded.err.toStdString();
    EXPECT_TRUE(encoded.err.contains("field Nr_sys_okt: \"_\" cannot be read as a value"))
        << encoded.err.toStdString();
    // Overriding the field makes the file usable.
    EXPECT_EQ(cli({"encode", "sys7.okt", "--set", "Nr_sys_okt=1"}).out,
              "01 FF 1C CA A0 0C 50 10 03 04\n");
}

// Builds encode's text output independently of the tool. It encodes every block of the panel's
// format and writes it as spaced uppercase hex, one line per block.
QByteArray hexLines(const PanelState& panel)
{
    QByteArray lines;
    for (const BlockCodec& codec : panel.format().blocks) {
        const Block block = codec.encode(panel);
        lines += QByteArray(reinterpret_cast<const char*>(block.data()),
                            static_cast<qsizetype>(block.size()))
                     .toHex(' ')
                     .toUpper() +
            "\n";
    }
    return lines;
}

// Appends b to a copy of a. The caller's vector stays as it was.
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Files the installer meets: one marked read-only (on a share or a
// write-protected stick), and one longer than a record, as the window
// leaves it after saving over a longer file. Both load as in the window.
TEST_F(Cli, ReadOnlyAndLongerFilesLoadAsTheWindowLoadsThem)
{
    // The okt record is 96 bytes, so long.okt gets 104 filler bytes to reach 200. Both files must
    // encode to the same blocks as the site panel.
    PanelState site(larsOkt());
    site.setText("Nr_nad_okt", "017");
    const std::vector<std::uint8_t> record = saveRecord(site);
    writeFile("ro.okt", record);
    ASSERT_EQ(::chmod(QFile::encodeName(path("ro.okt")).constData(), 0444), 0);
    writeFile("long.okt", record + std::vector<std::uint8_t>(200 - record.size(), 0xA5));
    const QByteArray expected = hexLines(site);

    // The read-only file loads silently. The longer one loads its first record and prints the same
    // single note for show and for encode.
    const struct {
        const char* file;
        const char* err;
    } cases[] = {
        {"ro.okt", ""},
        {"long.okt",
         "kn330ctl: long.okt: 200 bytes, longer than one LARS Oktalny settings "
         "record (96); the first record is used, as the window loads it\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CliResult encoded = cli({"encode", c.file});
        EXPECT_EQ(encoded.exitCode, 0);
        EXPECT_EQ(encoded.out, expected);
        EXPECT_EQ(encoded.err.toStdString(), c.err);
        const CliResult shown = cli({"show", c.file});
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_TRUE(
            QString::fromUtf8(shown.out).contains(QRegularExpression(R"(\n  Nr_nad_okt .* 017\n)")))
            << shown.out.toStdString();
        EXPECT_EQ(shown.err.toStdString(), c.err);
    }
    // Neither show nor encode rewrites a file it reads.
    EXPECT_EQ(readFile("ro.okt").size(), 96);
    EXPECT_EQ(readFile("long.okt").size(), 200);
    ::chmod(QFile::encodeName(path("ro.okt")).constData(), 0644); // so that the folder can go
}

// Czas_testh_okt = 80: the check on leaving the field would put 63 back, but
// a load does not leave the field, so "Programuj" sends 80. Licz_alarm_okt =
// 0: the check on a change of the field runs on load and puts 4 in.
TEST_F(Cli, EncodeSendsTheFileAsLoadedAndNamesWhatTheChecksChange)
{
    // inFile is what the file holds. afterLoad is what loading makes of it: the load check turns
    // "0" into "4", and "80" stays because no exit check runs.
    PanelState inFile(larsOkt());
    inFile.setText("Czas_testh_okt", "80");
    inFile.setText("Licz_alarm_okt", "0");
    writeFile("odd.okt", saveRecord(inFile));
    PanelState afterLoad(larsOkt());
    afterLoad.setText("Czas_testh_okt", "80");
    afterLoad.setText("Licz_alarm_okt", "4");

    // Only the start of the load note is pinned here; its end is checked separately against the
    // value it puts in.
    const char* loadNote =
        "kn330ctl: odd.okt: field Licz_alarm_okt: \"0\" is refused by the field's "
        "check on load, which shows \"";
    const char* exitNote = "kn330ctl: odd.okt: field Czas_testh_okt: \"80\" stands as loaded; on "
                           "leaving the field, its check would show \"Wartość maksymalna - 63!\" "
                           "and put \"63\" in\n";
    const CliResult encoded = cli({"encode", "odd.okt"});
    EXPECT_EQ(encoded.exitCode, 0) << encoded.err.toStdString();
    EXPECT_EQ(encoded.out, hexLines(afterLoad));
    // Two lines, each ending in "\n", split into three parts, the last one empty.
    const QList<QByteArray> notes = encoded.err.split('\n');
    ASSERT_EQ(notes.size(), 3) << encoded.err.toStdString(); // two lines, then ""
    EXPECT_TRUE(notes[0].startsWith(loadNote)) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].endsWith("\" and puts \"4\" in")) << notes[0].toStdString();
    EXPECT_EQ(notes[1] + "\n", exitNote);

    // program refuses what a script did not ask for, and names the way out.
    const QStringList program{"program", "odd.okt", "--port", "COM1", "--code-stdin"};
    // program refuses with exit 2 before reaching the port when loading changed a value the user
    // did not give.
    const CliResult refused = cli(program, "XXXX\n");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.startsWith(loadNote)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("or --as-loaded to send the file as the window loads it\n"));
    // Given values, or --as-loaded, it goes on (to the port, which is missing).
    for (const QStringList& more :
         {QStringList{"--set", "Licz_alarm_okt=4", "--set", "Czas_testh_okt=63"},
          QStringList{"--as-loaded"}}) {
        const CliResult r = cli(program + more, "XXXX\n");
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_TRUE(r.err.contains("cannot open COM1 (")) << r.err.toStdString();
    }

    // save --from keeps what the window would save after "Załaduj".
    const CliResult saved = cli({"save", "kept.okt", "--from", "odd.okt"});
    EXPECT_EQ(saved.exitCode, 0);
    EXPECT_EQ(saved.err, encoded.err);
    EXPECT_EQ(readFile("kept.okt"), readFileOf(saveRecord(afterLoad)));
}

// One field changed in an existing file: the rest of the record stays, and
// so do the bytes after it.
TEST_F(Cli, SaveFromChangesOneFieldAndKeepsTheRestAndTheTail)
{
    // Several fields differ from the defaults, and a 104-byte tail takes the file to 200 bytes, so
    // a rewrite that lost either would show.
    PanelState site(larsOkt());
    site.setText("Nr_nad_okt", "017");
    site.setText("Czas_testh_okt", "05");
    site.setChecked("Alarm_zas_akt", false);
    site.setIndex("Wej3_okt", 1);
    const std::vector<std::uint8_t> tail(104, 0x5A);
    writeFile("site.okt", saveRecord(site) + tail);

    PanelState changed = site;
    changed.setText("Nr_grup_okt", "C");
    // Saving over its own source replaces only the record and keeps the tail. The longer-file note
    // is still printed.
    const CliResult inPlace =
        cli({"save", "site.okt", "--from", "site.okt", "--set", "Nr_grup_okt=C"});
    EXPECT_EQ(inPlace.exitCode, 0) << inPlace.err.toStdString();
    EXPECT_EQ(readFile("site.okt"), readFileOf(saveRecord(changed) + tail));
    EXPECT_TRUE(inPlace.err.contains("200 bytes, longer than one")) << inPlace.err.toStdString();

    // Under a new name: the record alone.
    EXPECT_EQ(cli({"save", "copy", "--from", "site.okt", "--set", "Nr_grup_okt=D"}).exitCode, 0);
    changed.setText("Nr_grup_okt", "D");
    EXPECT_EQ(readFile("copy"), readFileOf(saveRecord(changed)));
}

TEST_F(Cli, DashIsStandardInputAndForSaveStandardOutput)
{
    // "-" has no extension, so every run here gives --format. The header shows the file name as
    // "-".
    PanelState site(larsDec());
    site.setText("Nr_nad_dec", "1234");
    const std::vector<std::uint8_t> record = saveRecord(site);
    const QByteArray bytes = readFileOf(record);

    const CliResult shown = cli({"show", "-", "--format", "dec"}, bytes);
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.startsWith("LARS1 Dziesiętny (dec): -\n")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains(" 1234\n"));
    EXPECT_EQ(cli({"encode", "-", "--format", "dec"}, bytes).out, hexLines(site));

    // With no --from, save builds the record from defaults plus overrides and writes it to
    // standard output.
    const CliResult made = cli({"save", "-", "--format", "dec", "--set", "Nr_nad_dec=1234"});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(made.out, bytes);

    // A filter: a longer file in, one field changed, one record out.
    PanelState changed = site;
    changed.setText("MaskEdit1", "5");
    // A 92-byte dec record plus 8 extra bytes makes 100, which the note reports. Only one changed
    // record goes out.
    const CliResult filtered =
        cli({"save", "-", "--from", "-", "--format", "dec", "--set", "MaskEdit1=5"},
            bytes + QByteArray(8, '\x7f'));
    EXPECT_EQ(filtered.exitCode, 0) << filtered.err.toStdString();
    EXPECT_EQ(filtered.out, readFileOf(saveRecord(changed)));
    EXPECT_EQ(filtered.err.toStdString(),
              "kn330ctl: standard input: 100 bytes, longer than one LARS1 Dziesiętny settings "
              "record (92); the first record is used, as the window loads it\n");
}

// kn330ctl with standard input or output (`onTerminal`, 0 or 1) on a
// pseudo-terminal, the other streams on files.
CliResult runOnTerminal(const std::vector<std::string>& args, int onTerminal, const QString& dir)
{
    // The child's standard input or output is the slave of a new pseudo-terminal, and the other
    // stream is /dev/null. Standard error goes to a file in `dir` that is read back and removed.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    // ptsname's result is copied before fork so the child opens the right slave.
    const std::string terminal = ::ptsname(master);
    const std::string err = QFile::encodeName(dir).toStdString() + "/.terminal-err";
    const pid_t pid = ::fork();
    // execv needs non-const char*, so argv points into copies of the arguments held in `all`.
    if (pid == 0) {
        std::vector<std::string> all{KN330CTL_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int tty = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
        const int null = ::open("/dev/null", O_RDWR);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Any failure to set up the child's streams exits 127, which cannot pass as the expected
        // exit code 2.
        if (tty < 0 || null < 0 || e < 0 || ::dup2(onTerminal == 0 ? tty : null, 0) < 0 ||
            ::dup2(onTerminal == 1 ? tty : null, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(127);
        ::execv(KN330CTL_PATH, argv.data());
        ::_exit(127);
    }
    // Output written to the terminal is not read, so only the exit status and standard error come
    // back.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    QFile f(QString::fromStdString(err));
    const QByteArray errBytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.remove();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, errBytes};
}

// Reading a settings file from a terminal would wait for ever, and a record
// written to one is garbage or control sequences: both refused.
TEST_F(Cli, DashRefusesATerminal)
{
    // One case puts standard input on the terminal, the other standard output. Each must exit 2
    // with one exact line.
    const struct {
        std::vector<std::string> args;
        int onTerminal;
        const char* err;
    } cases[] = {
        {{"show", "-", "--format", "okt"},
         0,
         "kn330ctl: standard input is a terminal; give a settings file, or send one into "
         "standard input\n"},
        {{"save", "-", "--format", "okt"},
         1,
         "kn330ctl: save -: standard output is a terminal; send it to a file or a pipe\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = runOnTerminal(c.args, c.onTerminal, dir_.path());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.toStdString(), c.err);
    }
}

// Every correction names its field, the kind of change, and the file's and sent values. checkValue
// and message may be absent.
const testing::JsonShape kCorrectionShape = {
    {"field", {QJsonValue::String}},
    {"by", {QJsonValue::String}},
    {"fileValue", {QJsonValue::String}},
    {"sentValue", {QJsonValue::String}},
    {"checkValue", {QJsonValue::String, QJsonValue::Undefined}},
    {"message", {QJsonValue::String, QJsonValue::Undefined}},
};

// The shapes docs/json.md gives for show and encode, with a correction of
// each kind in the file.
TEST_F(Cli, ShowAndEncodeJsonHaveTheDocumentedShape)
{
    // The record is built to hold one correction of each kind. A slot is a length byte followed by
    // its characters, so {2,'2','3'} at offset 22 stores "23" in place of the saved value.
    PanelState panel(larsOkt());
    panel.setText("Licz_alarm_okt", "0");  // change check: 4 on load
    panel.setText("Czas_testh_okt", "80"); // exit check
    std::vector<std::uint8_t> record = saveRecord(panel);
    const std::uint8_t twoDigits[] = {2, '2', '3'}; // Czash_zas_okt: its mask takes one
    std::copy(std::begin(twoDigits), std::end(twoDigits), record.begin() + 22);
    writeFile("odd.okt", record);

    // jsonAnswer also checks that the output parses, with schema 1 and command "show".
    const QJsonObject show = testing::jsonAnswer(cli({"show", "odd.okt", "--json"}), "show");
    testing::expectShape(show,
                         {{"schema", {QJsonValue::Double}},
                          {"command", {QJsonValue::String}},
                          {"file", {QJsonValue::String}},
                          {"format", {QJsonValue::String}},
                          {"caption", {QJsonValue::String}},
                          {"fields", {QJsonValue::Array}},
                          {"corrections", {QJsonValue::Array}}},
                         "show");
    // One entry per field of the format, and every entry must have the field shape.
    ASSERT_EQ(show["fields"].toArray().size(), static_cast<qsizetype>(larsOkt().fields.size()));
    for (const QJsonValue f : show["fields"].toArray())
        testing::expectShape(f.toObject(),
                             {{"name", {QJsonValue::String}},
                              {"label", {QJsonValue::String}},
                              {"unit", {QJsonValue::String}},
                              {"kind", {QJsonValue::String}},
                              {"value", {QJsonValue::String, QJsonValue::Bool, QJsonValue::Double}},
                              {"meaning", {QJsonValue::String, QJsonValue::Undefined}},
                              {"stored", {QJsonValue::Bool}},
                              {"problem", {QJsonValue::String, QJsonValue::Undefined}}},
                             "show field " + f.toObject()["name"].toString().toStdString());

    // Corrections do not fail encode: it exits 0 and reports them alongside the blocks.
    const CliResult encodedRun = cli({"encode", "odd.okt", "--json"});
    EXPECT_EQ(encodedRun.exitCode, 0) << encodedRun.err.toStdString();
    const QJsonObject encode = testing::jsonAnswer(encodedRun, "encode");
    testing::expectShape(encode,
                         {{"schema", {QJsonValue::Double}},
                          {"command", {QJsonValue::String}},
                          {"file", {QJsonValue::String}},
                          {"format", {QJsonValue::String}},
                          {"blocks", {QJsonValue::Array}},
                          {"corrections", {QJsonValue::Array}}},
                         "encode");
    EXPECT_EQ(encode["format"], QJsonValue("okt"));
    const QJsonArray blocks = encode["blocks"].toArray();
    ASSERT_EQ(blocks.size(), 1);
    // Ten bytes as two hex digits each, with nine spaces between them: 10*2+9 = 29.
    EXPECT_EQ(blocks[0].toString().size(), 29); // "01 FF ...": ten bytes
    EXPECT_EQ(encode["corrections"], show["corrections"]);

    const QJsonArray corrections = encode["corrections"].toArray();
    // The corrections come in this order: the load check, then the exit check, then the mask.
    ASSERT_EQ(corrections.size(), 3) << encodedRun.out.toStdString();
    for (const QJsonValue c : corrections)
        testing::expectShape(c.toObject(), kCorrectionShape, "correction");
    const struct {
        const char* field;
        const char* by;
        const char* fileValue;
        bool hasCheckValue;
    } expected[] = {
        {"Licz_alarm_okt", "load-check", "0", false},
        {"Czas_testh_okt", "exit-check", "80", true},
        {"Czash_zas_okt", "mask", "23", false},
    };
    for (int i = 0; i < 3; ++i) {
        const QJsonObject c = corrections[i].toObject();
        EXPECT_EQ(c["field"], QJsonValue(expected[i].field));
        EXPECT_EQ(c["by"], QJsonValue(expected[i].by));
        EXPECT_EQ(c["fileValue"], QJsonValue(expected[i].fileValue));
        EXPECT_EQ(c.contains("checkValue"), expected[i].hasCheckValue) << expected[i].field;
    }
    // The load check sends 4. The exit check's 63 is only reported, and 80 goes out. The
    // one-character mask keeps "2" of "23".
    EXPECT_EQ(corrections[0].toObject()["sentValue"], QJsonValue("4"));
    EXPECT_EQ(corrections[1].toObject()["sentValue"], QJsonValue("80"));
    EXPECT_EQ(corrections[1].toObject()["checkValue"], QJsonValue("63"));
    EXPECT_EQ(corrections[2].toObject()["sentValue"], QJsonValue("2"));
}

// A text slot holding ESC [ 2 J would clear the user's screen; the file's
// name may hold control bytes as well. Both are shown escaped; --json
// escapes them as JSON does.
TEST_F(Cli, ShowEscapesControlBytes)
{
    // The 4-byte slot at offset 2 holds ESC [ 2 J. The file's name holds BEL, so both a value and
    // a name carry control bytes.
    std::vector<std::uint8_t> record = saveRecord(PanelState(larsDec()));
    const std::uint8_t clearScreen[] = {4, 0x1b, '[', '2', 'J'}; // Nr_nad_dec's slot
    std::copy(std::begin(clearScreen), std::end(clearScreen), record.begin() + 2);
    writeFile("esc\x07.dec", record);

    const CliResult shown = cli({"show", "esc\x07.dec"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_FALSE(shown.out.contains('\x1b'));
    EXPECT_FALSE(shown.out.contains('\x07'));
    // In text output, the name and the value appear with their control bytes written as \xNN.
    EXPECT_TRUE(shown.out.contains("esc\\x07.dec")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("\"\\x1b[2J\" does not fit")) << shown.out.toStdString();

    const CliResult json = cli({"show", "esc\x07.dec", "--json"});
    EXPECT_FALSE(json.out.contains('\x1b'));
    // Counts the Nr_nad_dec entries; exactly one must carry the problem. Its parsed string holds
    // the raw ESC, while the output bytes must not, so JSON escaped it.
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
    // 0xE9 and 0xE8 are single non-UTF-8 bytes. runCliBytes passes them unchanged, which a QString
    // argument could not.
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

    // show writes the non-UTF-8 byte escaped as \xe9 and still finds the file's own value.
    const CliResult shown = testing::runCliBytes({"show", acute}, dir_.path());
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains("caf\\xe9.okt")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains(" 017\n")) << shown.out.toStdString();
    EXPECT_TRUE(testing::runCliBytes({"show", grave}, dir_.path()).out.contains(" 025\n"));
}

// A file or device name may hold ESC, BEL and line breaks. Whatever command
// quotes it, on standard output or in an error or a note, it reaches the
// terminal escaped, and every message stays one "kn330ctl:" line.
TEST_F(Cli, NamesWithControlCharactersAreEscapedInEveryCommand)
{
    // The name holds an OSC sequence ended by BEL, a line feed followed by a forged "kn330ctl:"
    // line, and a carriage return. `escaped` is how every one of those bytes must appear.
    const QString evil = QString::fromUtf8("e\x1b]0;t\x07\nkn330ctl: forged\r");
    const QByteArray escaped = "e\\x1b]0;t\\x07\\x0akn330ctl: forged\\x0d";
    // One byte past the record makes every load print a note quoting the name on standard error.
    std::vector<std::uint8_t> longer = saveRecord(PanelState(larsOkt()));
    longer.push_back(0);
    writeFile(evil + ".okt", longer); // loads with a note on standard error
    // COM2 points at the name, which does not exist in the folder. COM3 points at an existing
    // empty file, so the --code-file case fails on the code, not the port.
    env_.insert("KN330_COM2", path(evil));
    writeFile("port", {});
    env_.insert("KN330_COM3", path("port")); // exists; never opened below

    const struct {
        QStringList args;
        int exitCode;
        int errLines;
    } cases[] = {
        {{"show", evil + ".okt"}, 0, 1},
        {{"show", evil + ".okt", "--json"}, 0, 1},
        {{"show", "missing-" + evil + ".okt"}, 2, 1},
        {{"encode", evil + ".okt"}, 0, 1},
        {{"save", evil + "/x.okt"}, 2, 1},
        {{"save", "x.okt", "--from", evil + ".okt"}, 0, 1},
        // The reason, then the window's advice for a port it cannot open.
        {{"program", "default.okt", "--port", "/dev/" + evil, "--code-stdin"}, 3, 2},
        {{"frequency", "A", "--port", "COM2", "--code-stdin"}, 3, 2},
        {{"frequency", "A", "--port", "COM3", "--code-file", evil}, 2, 1},
        {{"ports"}, 0, 0},
        {{"journal", "--export", path(evil + "/runs.csv")}, 2, 1},
    };
    for (const auto& c : cases) {
        const CliResult r = cli(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString() + "\nout: " + r.out.toStdString() +
                     "\nerr: " + r.err.toStdString());
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(testing::firstControlByte(r.out), -1);
        EXPECT_EQ(testing::firstControlByte(r.err), -1);
        EXPECT_EQ(r.err.count('\n'), c.errLines);
        for (const QByteArray& line : r.err.split('\n'))
            EXPECT_TRUE(line.isEmpty() || line.startsWith("kn330ctl: ")) << line.toStdString();
        EXPECT_TRUE((r.out + r.err).contains(escaped) ||
                    (c.args.contains("--json") && r.out.contains("\\u001b]0;t\\u0007\\n")));
    }
}

// Arguments, a fragment the single error line must contain, and optional standard input.
struct BadInput {
    QStringList args;
    const char* error;
    QByteArray input = {};
};

// Output that could not be written is an error: exit 1 and one line on
// standard error with the system's reason, for every command that answers.
// A reader that stopped early is no error: the command ends quietly.
TEST_F(Cli, OutputThatCannotBeWrittenIsAnErrorUnlessItsReaderStopped)
{
    // Each command that writes standard output is run three ways. A closed stream and the size
    // limit must give exit 1 and one line. A pipe with no reader must end with exit 0 and silence.
    const std::vector<QStringList> commands{
        {"--help"},
        {"--version"},
        {"show", "default.okt"},
        {"show", "default.dec", "--json"},
        {"encode", "default.vis"},
        {"save", "-", "--format", "nok"},
        {"ports"},
        {"ports", "--json"},
        {"journal", "--json"},
        {"journal", "--csv"},
    };
    using testing::Broken;
    for (const QStringList& args : commands) {
        for (const Broken how : {Broken::Closed, Broken::SizeLimit}) {
            SCOPED_TRACE(args.join(' ').toStdString() +
                         (how == Broken::Closed ? " with standard output closed"
                                                : " at the file size limit"));
            // For the size limit, output goes to a file in the folder and the limit is set in the
            // child only.
            const CliResult r = testing::runCliBrokenOutput(args, how, dir_.path(), env_);
            EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.startsWith("kn330ctl: standard output: ")) << r.err.toStdString();
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        }
        SCOPED_TRACE(args.join(' ').toStdString() + " with its reader gone");
        const CliResult r =
            testing::runCliBrokenOutput(args, Broken::ReaderGone, dir_.path(), env_);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, QByteArray());
    }
}

TEST_F(Cli, BadInputIsOneLineOnStandardErrorAndExitCode2)
{
    // short.okt is one byte under a record (95 of 96). nosys.okt has an empty system number, and
    // noitem.mul a list with no item chosen.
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
    // Two fifos: one read as a settings file, one as a code file. Both must be refused without
    // being opened for reading.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("code-fifo")).constData(), 0600), 0);

    const BadInput cases[] = {
        {{}, "no command given"},
        {{"show", "missing.okt"}, "missing.okt: No such file or directory"},
        {{"show", "short.okt"},
         "short.okt: 95 bytes, but a LARS Oktalny settings file (*.okt) has 96"},
        {{"show", "default.dec", "--format", "okt"},
         "default.dec: 92 bytes, but a LARS Oktalny settings file (*.okt) has 96"},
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
        {{"save", "x.okt", "--from", "missing.okt"}, "missing.okt: No such file or directory"},
        {{"save", "x.okt", "--from", "short.okt"}, "short.okt: 95 bytes, but a LARS Oktalny"},
        {{"save", "x.dec", "--from", "default.okt"},
         "x.dec is a *.dec file and default.okt a *.okt file; give --format"},
        {{"encode", "default.okt", "--from", "default.okt"}, "encode does not take --from"},
        {{"show", "default.okt", "--as-loaded"}, "show does not take --as-loaded"},
        {{"show", "-"}, "-: standard input and output have no extension to tell the kind"},
        {{"show", "-", "--format", "okt"},
         "standard input: 0 bytes, but a LARS Oktalny settings file (*.okt) has 96"},
        {{"program", "-", "--format", "okt", "--port", "COM3", "--code-stdin"},
         "standard input cannot carry both the settings file and the access code"},
        {{"save", "no-dir/x.okt"}, "no-dir/x.okt: "},
        {{"save", "x"}, "cannot tell the kind"},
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
    // Every bad input gives exit 2, nothing on standard output, and exactly one line on standard
    // error, starting "kn330ctl: " and containing the fragment.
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
    // No failed save created x.okt, and the empty file COM3 points at was never written.
    EXPECT_FALSE(QFile::exists(path("x.okt")));
    EXPECT_EQ(readFile("port"), QByteArray());
}

TEST_F(Cli, AFailedSaveLeavesNoFileAndKeepsAnOldOne)
{
    // 9 is outside the system number's range, so the save fails. Neither the file nor any hidden
    // or temporary file with "fresh" in its name may remain.
    EXPECT_EQ(cli({"save", "fresh.okt", "--set", "Nr_sys_okt=9"}).exitCode, 2);
    EXPECT_FALSE(QFile::exists(path("fresh.okt")));
    EXPECT_TRUE(QDir(dir_.path()).entryList({"*fresh*"}, QDir::Files | QDir::Hidden).isEmpty());

    const QByteArray before = readFile("default.dec");
    // A failed save over an existing file leaves its bytes unchanged.
    EXPECT_EQ(cli({"save", "default.dec", "--set", "Nr_nad_dec=9000"}).exitCode, 2);
    EXPECT_EQ(readFile("default.dec"), before);
}

// Every port that cannot be opened ends with 3 and one line saying why,
// before the access code is asked for when the device is not there at all.
TEST_F(Cli, APortThatCannotBeOpenedExitsThreeSayingWhy)
{
    // COM2 points at a directory, which the tool must call "not a serial device".
    ASSERT_TRUE(QDir(dir_.path()).mkdir("not-a-port"));
    env_.insert("KN330_COM2", path("not-a-port"));
    // This process holds the pseudo-terminal open through openExclusive, so the tool finds it busy
    // and names this process as the holder.
    kn330::testing::PseudoTerminal pty;
    const kn330::serial_device::OpenDevice held =
        kn330::serial_device::openExclusive(pty.device().c_str());
    ASSERT_GE(held.fd, 0);
    ASSERT_TRUE(QDir(dir_.path()).mkpath("machine"));
    kn330::testing::DeviceTree tree(path("machine").toStdString());
    // The tool's device root is pointed at a folder inside the test's folder rather than at the
    // machine's own devices.
    env_.insert("KN330_DEVICE_ROOT", path("machine"));
    const QString busy = QString::fromStdString(pty.device());

    const struct {
        QStringList port;
        std::string error;
        QByteArray input;
    } cases[] = {
        {{"--port", "COM1"},
         "cannot open COM1 (" + path("no-such-com1").toStdString() +
             "): no such device (not connected?)",
         {}},
        {{"--port", "/dev/kn330-unplugged"},
         "cannot open /dev/kn330-unplugged: no such device (not connected?)",
         {}},
        {{"--port", "usb-FTDI_unplugged-if00-port0"},
         "usb-FTDI_unplugged-if00-port0: no such device",
         {}},
        {{"--port", "com2"},
         "cannot open COM2 (" + path("not-a-port").toStdString() + "): not a serial device",
         "XXXX\n"},
        {{"--port", busy}, "cannot open " + busy.toStdString() + ": busy, held by ", "XXXX\n"},
    };
    // The first three cases give no input, so a code read would fail: the missing device must be
    // found before the code is asked for. "com2" shows the port name is taken in lower case too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port.join(' ').toStdString());
        const CliResult r =
            cli(QStringList{"program", "default.okt", "--code-stdin"} + c.port, c.input);
        const std::string err = r.err.toStdString();
        EXPECT_EQ(r.exitCode, 3) << err;
        EXPECT_EQ(err.rfind("kn330ctl: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // Found before the code is asked for (no input: a code read would
        // fail) or at the open, the run ends as the window's does.
        const std::string window = "\nkn330ctl: Choose the right COM port !!!\n";
        // Two lines: the reason, then the window's advice.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        EXPECT_TRUE(err.ends_with(window)) << err;
    }
    // With --json, the busy port still fails with exit 3. Standard error names this test's PID,
    // and the answer's outcome is "port-not-open".
    const CliResult r = cli({"frequency", "A", "--code-stdin", "--port", busy, "--json"}, "XXXX\n");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.toStdString().find("(PID " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["outcome"], QJsonValue("port-not-open"));
    // Releases the pseudo-terminal only after every run that needed it busy.
    kn330::serial_device::closeDevice(held);
}

TEST_F(Cli, PortsListsEachComWithItsDevice)
{
    // COM2 points at an existing empty file, which must be listed as existing and set by the
    // environment.
    writeFile("adapter", {});
    env_.insert("KN330_COM2", path("adapter"));
    const CliResult text = cli({"ports"});
    ASSERT_EQ(text.exitCode, 0);
    const std::string out = text.out.toStdString();
    EXPECT_NE(
        out.find("COM1  " + path("no-such-com1").toStdString() + "  (environment, missing)\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("COM2  " + path("adapter").toStdString() + "  (environment)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\nSerial devices:\n"), std::string::npos) << out;

    const QJsonObject json = QJsonDocument::fromJson(cli({"ports", "--json"}).out).object();
    EXPECT_EQ(json["schema"], QJsonValue(1));
    EXPECT_EQ(json["command"], QJsonValue("ports"));
    // The ports array always has four entries, COM1 to COM4 in order.
    const QJsonArray ports = json["ports"].toArray();
    ASSERT_EQ(ports.size(), 4);
    EXPECT_EQ(ports[1].toObject()["name"], QJsonValue("COM2"));
    EXPECT_EQ(ports[1].toObject()["exists"], QJsonValue(true));
    EXPECT_EQ(ports[1].toObject()["source"], QJsonValue("environment"));
    EXPECT_EQ(ports[3].toObject()["exists"], QJsonValue(false));
    EXPECT_TRUE(json["devices"].isArray());
}

// One language a run: Polish under a Polish locale; under C, POSIX, en_* and
// any other the English source byte for byte, so that scripts' logs and the
// help (from which the man page and completion are made) never change with
// the machine.
TEST_F(Cli, SpeaksPolishUnderAPolishLocaleAndTheEnglishSourceUnderAnyOther)
{
    writeFile("port", {});
    env_.insert("KN330_COM3", path("port")); // exists; the code is refused before it opens
    // No serial device of this machine in the listing, however the test is started.
    env_.insert("KN330_DEVICE_ROOT", path("no-devices"));
    // LANGUAGE and LC_MESSAGES are cleared and LC_ALL and LANG set, so only `locale` decides the
    // language of the run.
    const auto run = [this](const QString& locale, const QStringList& args,
                            const QByteArray& input) {
        QProcessEnvironment env = env_;
        env.insert("LANGUAGE", "");
        env.insert("LC_ALL", locale);
        env.insert("LC_MESSAGES", "");
        env.insert("LANG", locale);
        return testing::runCli(args, dir_.path(), input, env);
    };
    // polish is a fragment of the Polish run's output, or the whole of it.
    struct Case {
        QStringList args;
        const char* polish; // what the Polish run says, whole or in part
        QByteArray input = {};
    };
    const Case cases[] = {
        {{"--help"}, "Użycie: kn330ctl POLECENIE [OPCJE]\n"},
        {{"--bogus"}, "kn330ctl: Nieznana opcja 'bogus'.\n"},
        {{"--format"}, "kn330ctl: Brak wartości po '--format'.\n"},
        {{"show"}, "kn330ctl: show: brak FILE\n"},
        {{"nonsense"}, "kn330ctl: nieznane polecenie 'nonsense' (zobacz --help)\n"},
        {{"show", "missing.okt"}, "kn330ctl: missing.okt: Nie ma takiego pliku ani katalogu\n"},
        {{"encode", "default.okt", "--set", "Nr_nad_okt=1"},
         "kn330ctl: --set Nr_nad_okt=1: nie wypełnia maski pola \"000;1;_\"\n"},
        {{"encode", "default.okt", "--set", "Nr_nad_okt=018"},
         "odrzucone przez kontrolę pola: \"Wartość oktalna 000-777\""},
        {{"frequency", "A", "--port", "COM3", "--code-stdin"},
         "kn330ctl: kod dostępu (standardowe wejście): potrzeba dokładnie 4 znaków",
         "XX\n"},
        {{"series", "default.okt", "--port", "COM3", "--first", "8", "--count", "2"},
         "kn330ctl: --first 8: oczekiwano numeru nadajnika o najwyżej 3 cyfrach, ósemkowych"},
        {{"ports"}, "  (środowisko, brak)\n\nUrządzenia szeregowe:\n  nie znaleziono żadnego\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The C run is the reference. Every non-Polish locale must give the same exit code and the
        // same bytes on both streams.
        const CliResult source = run("C", c.args, c.input);
        EXPECT_FALSE((source.out + source.err).isEmpty());
        for (const char* other : {"POSIX", "C.UTF-8", "en_US.UTF-8", "en_GB", "de_DE.UTF-8"}) {
            SCOPED_TRACE(other);
            const CliResult r = run(other, c.args, c.input);
            EXPECT_EQ(r.exitCode, source.exitCode);
            EXPECT_EQ(r.out, source.out);
            EXPECT_EQ(r.err, source.err);
        }
        // The Polish run must end with the same exit code and contain the Polish fragment.
        const CliResult polish = run("pl_PL.UTF-8", c.args, c.input);
        EXPECT_EQ(polish.exitCode, source.exitCode);
        EXPECT_TRUE((polish.out + polish.err).contains(c.polish))
            << (polish.out + polish.err).toStdString();
    }

    // The help is the source text itself; in Polish it keeps to 80 columns
    // and leaves no English paragraph behind.
    EXPECT_EQ(run("C", {"--help"}, {}).out.toStdString(), usageText());
    const QString help = QString::fromUtf8(run("pl_PL.UTF-8", {"--help"}, {}).out);
    // Line length is counted in UTF-16 units, so each Polish letter counts as one column.
    for (const QString& line : help.split('\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
    // Three lowercase words of three or more letters in a row mark an English sentence. Any source
    // line holding one must not appear unchanged in the Polish help.
    static const QRegularExpression sentence("[a-z]{3,} [a-z]{3,} [a-z]{3,}");
    for (const QString& line : QString::fromStdString(usageText()).split('\n')) {
        if (line.contains(sentence)) {
            EXPECT_FALSE(help.contains(line)) << "left in English: " << line.toStdString();
        }
    }
}

} // namespace
} // namespace kn330::cli
