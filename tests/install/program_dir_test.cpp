// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Where config.dat and default.<ext> live, and the journal: next to the
// executable when the user may write there and the copy is not an installed
// one; otherwise in the user's configuration and state folders, by the XDG
// rules.

#include "program_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>

#include <vector>

using namespace kn330;

namespace {

struct FolderCase {
    const char* name;
    bool writable;
    bool installed;
    std::vector<std::pair<const char*, const char*>> environment;
    const char* expected;      // the configuration folder
    const char* expectedState; // the state folder
};

QProcessEnvironment environmentOf(const FolderCase& c)
{
    QProcessEnvironment env;
    for (const auto& [key, value] : c.environment)
        env.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return env;
}

class ChooseProgramDir : public testing::TestWithParam<FolderCase> {};

TEST_P(ChooseProgramDir, PicksTheFolder)
{
    const FolderCase& c = GetParam();
    const ExecutableFolder executable{QStringLiteral("/opt/kn330/bin"), c.writable, c.installed};
    EXPECT_EQ(chooseProgramDir(executable, environmentOf(c)).toStdString(), c.expected);
    EXPECT_EQ(chooseStateDir(executable, environmentOf(c)).toStdString(), c.expectedState);
}

const std::vector<std::pair<const char*, const char*>> kHomeAndXdg = {
    {"HOME", "/home/jan"},
    {"XDG_CONFIG_HOME", "/home/jan/.cfg"},
    {"XDG_STATE_HOME", "/home/jan/.st"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseProgramDir,
    testing::Values(
        // A build folder or an unpacked copy the user owns: as always.
        FolderCase{"WritableBuildFolder", true, false, kHomeAndXdg, "/opt/kn330/bin",
                   "/opt/kn330/bin"},
        FolderCase{"ReadOnlyFolderUsesXdgHomes", false, false, kHomeAndXdg, "/home/jan/.cfg/kn330",
                   "/home/jan/.st/kn330"},
        // root can write /usr/bin, but files there would outlive the package.
        FolderCase{"InstalledCopyEvenWhenWritable", true, true, kHomeAndXdg, "/home/jan/.cfg/kn330",
                   "/home/jan/.st/kn330"},
        FolderCase{"InstalledReadOnly", false, true, kHomeAndXdg, "/home/jan/.cfg/kn330",
                   "/home/jan/.st/kn330"},
        FolderCase{"WithoutXdgFallsBackToHomeConfig",
                   false,
                   true,
                   {{"HOME", "/home/jan"}},
                   "/home/jan/.config/kn330",
                   "/home/jan/.local/state/kn330"},
        FolderCase{"EmptyXdgCountsAsUnset",
                   false,
                   true,
                   {{"HOME", "/home/jan"}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", ""}},
                   "/home/jan/.config/kn330",
                   "/home/jan/.local/state/kn330"},
        // XDG: a relative XDG_CONFIG_HOME is invalid and is ignored.
        FolderCase{"RelativeXdgIsIgnored",
                   false,
                   true,
                   {{"HOME", "/home/jan"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_STATE_HOME", "st"}},
                   "/home/jan/.config/kn330",
                   "/home/jan/.local/state/kn330"},
        FolderCase{"TrailingSlashIsTidied",
                   false,
                   true,
                   {{"XDG_CONFIG_HOME", "/home/jan/.cfg/"}, {"XDG_STATE_HOME", "/home/jan/.st//"}},
                   "/home/jan/.cfg/kn330",
                   "/home/jan/.st/kn330"},
        // Nowhere better to go: the executable's folder after all.
        FolderCase{"NoHomeAtAll", false, true, {}, "/opt/kn330/bin", "/opt/kn330/bin"},
        FolderCase{"RelativeHomeOnly",
                   false,
                   true,
                   {{"HOME", "home/jan"}},
                   "/opt/kn330/bin",
                   "/opt/kn330/bin"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// The developer's flow: ./run starts build/bin/kn330, whose folder is
// writable and holds no installation, so config.dat and the journal stay
// beside it.
TEST(ProgramDir, BuildTreeExecutableKeepsItsOwnFolder)
{
    int argc = 1;
    char name[] = "program_dir_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EXPECT_EQ(programDir(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(stateDir(), QCoreApplication::applicationDirPath());
}

} // namespace
