// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Reading a settings file as the window's "Załaduj" reads it: at least one
// record, read-only files too, and every loaded value the panel changes or
// would change named.

#include "cli_error.h"
#include "record_codec.h"
#include "settings_input.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>

#include <sys/stat.h>

namespace kn330::cli {
namespace {

namespace fs = std::filesystem;

// Fixture whose files live in a temporary folder of its own; write puts raw record bytes there and
// errorOf turns an expected refusal into its message text.
class SettingsInput : public testing::Test {
protected:
    // Writes `bytes` as a binary file called `name` in the test's folder and returns its path; an
    // existing file of that name is truncated first.
    fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const fs::path path = fs::path(dir_.path().toStdString()) / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Runs `f`, which must throw a CliError with the BadInput code, and returns that error's
    // message. When nothing is thrown the test fails and an empty string comes back, so callers'
    // find(...) != npos checks fail as well.
    static std::string errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const CliError& e) {
            EXPECT_EQ(e.code(), ExitCode::BadInput);
            return e.what();
        }
        // Reached only when `f` returned without throwing.
        ADD_FAILURE() << "no error";
        return {};
    }

    // The folder is removed with the fixture, which is why a read-only file has its write
    // permission given back at the end of the test.
    QTemporaryDir dir_;
};

TEST_F(SettingsInput, LoadsTheRecordIntoThePanel)
{
    PanelState saved(larsOkt());
    saved.setText("Nr_nad_okt", "017");
    saved.setIndex("Wej3_okt", 1);
    saved.setChecked("Alarm_zas_akt", false);
    const fs::path file = write("a.okt", saveRecord(saved));
    // Marked read-only: refused by the opening for writing the window once
    // used, also for root.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // The file holds exactly one record whose values are all within their ranges, so nothing is
    // corrected and no bytes remain after the record.
    const LoadedSettings loaded = readSettings(file, larsOkt());
    EXPECT_EQ(loaded.panel.text("Nr_nad_okt"), "017");
    EXPECT_EQ(loaded.panel.index("Wej3_okt"), 1);
    EXPECT_FALSE(loaded.panel.checked("Alarm_zas_akt"));
    EXPECT_TRUE(loaded.corrections.empty());
    EXPECT_EQ(loaded.bytesAfterRecord, 0u);
    ::chmod(file.c_str(), 0644); // so that the folder can go
}

TEST_F(SettingsInput, TakesTheFirstRecordOfALongerFileAndRefusesAShorterOne)
{
    PanelState saved(larsOkt());
    saved.setText("Nr_nad_okt", "017");
    std::vector<std::uint8_t> record = saveRecord(saved);
    // One byte short of a whole record; the message below expects 95 against the 96 a record
    // needs.
    std::vector<std::uint8_t> shorter(record.begin(), record.end() - 1);
    // With one byte appended the file holds 97 bytes, so the first record is read and
    // bytesAfterRecord is 1.
    record.push_back(0xFF);
    EXPECT_NE(errorOf([&] {
                  readSettings(write("short.okt", shorter), larsOkt());
              }).find("short.okt: 95 bytes, but a LARS Oktalny settings file (*.okt) has 96"),
              std::string::npos);
    const LoadedSettings longer = readSettings(write("long.okt", record), larsOkt());
    EXPECT_EQ(longer.panel.text("Nr_nad_okt"), "017");
    EXPECT_EQ(longer.bytesAfterRecord, 1u);
    // An empty file is refused the same way under another format, with its size given as 0 bytes.
    EXPECT_NE(errorOf([&] { readSettings(write("x.okt", {}), centurionNok()); }).find("0 bytes"),
              std::string::npos);
    // A file that does not exist also ends in BadInput, with a message that starts with the file's
    // name.
    EXPECT_NE(errorOf([&] {
                  readSettings(dir_.path().toStdString() + "/none.okt", larsOkt());
              }).find("none.okt: "),
              std::string::npos);
}

TEST_F(SettingsInput, NamesTheValuesThePanelChangesOrWouldChange)
{
    // A change check (which the window runs on load, putting its value in),
    // an exit check (which runs only when the installer leaves the field)
    // and characters the mask drops.
    PanelState okt(larsOkt());
    okt.setText("Nr_sys_okt", "7");
    okt.setText("Licz_alarm_okt", "0");
    std::vector<std::uint8_t> oktBytes = saveRecord(okt);
    // The mask drops the 'x', so the panel holds something other than "0x1", as checked further
    // down.
    oktBytes[6] = 'x'; // Nr_nad_okt "001" (length byte at 4) -> "0x1"
    const LoadedSettings bad = readSettings(write("bad.okt", oktBytes), larsOkt());

    PanelState dec(larsDec());
    dec.setText("Nr_nad_dec", "9999");
    const LoadedSettings decLoaded = readSettings(write("a.dec", saveRecord(dec)), larsDec());

    // Expected corrections. sentText is what the panel holds after loading, and each row checks it
    // against the panel. For Nr_nad_dec the message is taken from the result itself, so only its
    // presence is tested here and its range text is checked through describe.
    const struct {
        const LoadedSettings& loaded;
        std::string_view field;
        CorrectedBy by;
        std::string fileText, sentText, checkText;
        std::string_view message;
    } cases[] = {
        {bad, "Nr_sys_okt", CorrectedBy::LoadCheck, "7", "", "", "Wpisz wartość z zakresu 0-3"},
        {bad, "Nr_nad_okt", CorrectedBy::Mask, "0x1", bad.panel.text("Nr_nad_okt"), "", ""},
        {bad, "Licz_alarm_okt", CorrectedBy::LoadCheck, "0", "4", "",
         "Dopuszczalne wartości z zakresu 1-9"},
        {decLoaded, "Nr_nad_dec", CorrectedBy::ExitCheck, "9999", "9999", "0001",
         decLoaded.corrections.empty() ? "" : decLoaded.corrections[0].message},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field));
        // Looks a correction up by field name and takes the first match, so each field is expected
        // to have at most one correction.
        const auto it = std::find_if(c.loaded.corrections.begin(), c.loaded.corrections.end(),
                                     [&](const Correction& x) { return x.field->name == c.field; });
        ASSERT_NE(it, c.loaded.corrections.end());
        EXPECT_EQ(it->by, c.by);
        EXPECT_EQ(it->fileText, c.fileText);
        EXPECT_EQ(it->sentText, c.sentText);
        EXPECT_EQ(it->checkText, c.checkText);
        EXPECT_EQ(it->message, c.message);
        EXPECT_EQ(c.loaded.panel.text(c.field), c.sentText);
    }
    EXPECT_NE(bad.panel.text("Nr_nad_okt"), "0x1");
    // The exact counts show that the rows above cover every correction made, and that there are no
    // extra ones.
    EXPECT_EQ(bad.corrections.size(), 3u);
    EXPECT_EQ(decLoaded.corrections.size(), 1u);
    EXPECT_NE(describe(decLoaded.corrections.at(0)).find("od 0 do 8191"), std::string::npos);

    // A field the user overrides is no longer the file's matter.
    const auto names = [](const std::vector<Correction>& list) {
        std::vector<std::string_view> out;
        for (const Correction& c : list)
            out.push_back(c.field->name);
        return out;
    };
    // With no overrides every correction remains, in this field order.
    EXPECT_EQ(names(remainingCorrections(bad, {})),
              (std::vector<std::string_view>{"Nr_sys_okt", "Nr_nad_okt", "Licz_alarm_okt"}));
    // The two overridden fields drop out of the list, and only Licz_alarm_okt's correction is
    // left.
    EXPECT_EQ(names(remainingCorrections(bad, {{"Nr_sys_okt", "1"}, {"Nr_nad_okt", "001"}})),
              std::vector<std::string_view>{"Licz_alarm_okt"});
}

} // namespace
} // namespace kn330::cli
