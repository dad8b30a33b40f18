// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Reading a settings file for encode and program: exactly one record, and
// every value one the panel would take as it stands.

#include "cli_error.h"
#include "record_codec.h"
#include "settings_input.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace kn330::cli {
namespace {

namespace fs = std::filesystem;

class SettingsInput : public testing::Test {
protected:
    fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const fs::path path = fs::path(dir_.path().toStdString()) / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::string errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const CliError& e) {
            EXPECT_EQ(e.code(), ExitCode::BadInput);
            return e.what();
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsInput, LoadsTheRecordIntoThePanel)
{
    PanelState saved(larsOkt());
    saved.setText("Nr_nad_okt", "017");
    saved.setIndex("Wej3_okt", 1);
    saved.setChecked("Alarm_zas_akt", false);
    const LoadedSettings loaded = readSettings(write("a.okt", saveRecord(saved)), larsOkt());
    EXPECT_EQ(loaded.panel.text("Nr_nad_okt"), "017");
    EXPECT_EQ(loaded.panel.index("Wej3_okt"), 1);
    EXPECT_FALSE(loaded.panel.checked("Alarm_zas_akt"));
    EXPECT_TRUE(loaded.problems.empty());
}

TEST_F(SettingsInput, RefusesAFileThatIsNotExactlyOneRecord)
{
    std::vector<std::uint8_t> record = saveRecord(PanelState(larsOkt()));
    std::vector<std::uint8_t> shorter(record.begin(), record.end() - 1);
    record.push_back(0);
    EXPECT_NE(errorOf([&] {
                  readSettings(write("short.okt", shorter), larsOkt());
              }).find("short.okt: 95 bytes, but a LARS Oktalny settings file (*.okt) has 96"),
              std::string::npos);
    // One byte more is most likely a file of another kind: refused as well.
    EXPECT_NE(errorOf([&] { readSettings(write("long.okt", record), larsOkt()); }).find("97 bytes"),
              std::string::npos);
    EXPECT_NE(errorOf([&] { readSettings(write("x.okt", {}), centurionNok()); }).find("0 bytes"),
              std::string::npos);
    EXPECT_NE(errorOf([&] {
                  readSettings(dir_.path().toStdString() + "/none.okt", larsOkt());
              }).find("none.okt: "),
              std::string::npos);
}

TEST_F(SettingsInput, NamesValuesThePanelWouldNotTake)
{
    // A change check (which the window runs on load), an exit check (which
    // it runs only when the installer leaves the field) and a character the
    // mask drops: the window would put another value in, or program an
    // address nobody typed.
    PanelState okt(larsOkt());
    okt.setText("Nr_sys_okt", "7");
    std::vector<std::uint8_t> oktBytes = saveRecord(okt);
    oktBytes[6] = 'x'; // Nr_nad_okt "001" (length byte at 4) -> "0x1"
    const fs::path oktFile = write("bad.okt", oktBytes);
    const LoadedSettings bad = readSettings(oktFile, larsOkt());
    EXPECT_EQ(bad.problems.at("Nr_sys_okt"),
              "\"7\" is refused by the field's check: \"Wpisz wartość z zakresu 0-3\"");
    EXPECT_EQ(bad.problems.at("Nr_nad_okt"), "\"0x1\" does not fit the field's mask \"000;1;_\"");
    EXPECT_EQ(bad.problems.size(), 2u);

    PanelState dec(larsDec());
    dec.setText("Nr_nad_dec", "9999");
    const LoadedSettings decLoaded = readSettings(write("a.dec", saveRecord(dec)), larsDec());
    EXPECT_NE(decLoaded.problems.at("Nr_nad_dec").find("od 0 do 8191"), std::string::npos);

    const std::string error = errorOf([&] { requireAcceptable(bad, oktFile, {}); });
    EXPECT_NE(error.find("bad.okt: field Nr_sys_okt: \"7\" is refused"), std::string::npos)
        << error;
    // A field the user overrides is no longer the file's problem.
    const std::string rest = errorOf([&] {
        requireAcceptable(bad, oktFile, {{"Nr_sys_okt", "1"}});
    });
    EXPECT_NE(rest.find("field Nr_nad_okt"), std::string::npos) << rest;
    EXPECT_NO_THROW(requireAcceptable(bad, oktFile, {{"Nr_sys_okt", "1"}, {"Nr_nad_okt", "001"}}));
}

} // namespace
} // namespace kn330::cli
