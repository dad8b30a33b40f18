// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The access code: four printable characters from a file or a stream, and
// never part of any message; a code file others may read is warned of.

#include "access_code.h"
#include "cli_error.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <sstream>
#include <sys/stat.h>

namespace kn330::cli {
namespace {

std::string lineFrom(const std::string& input)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(fds[1]);
    std::string line = readFirstLine(fds[0], "the pipe");
    ::close(fds[0]);
    return line;
}

TEST(AccessCode, TakesTheFirstLineWithoutItsLineEnd)
{
    EXPECT_EQ(lineFrom("XXXX\nsecond line\n"), "XXXX");
    EXPECT_EQ(lineFrom("AB 1\r\n"), "AB 1");
    EXPECT_EQ(lineFrom("XXXX"), "XXXX");
    EXPECT_EQ(lineFrom(""), "");
    EXPECT_THROW(lineFrom(std::string(1000, 'X')), CliError);
}

TEST(AccessCode, AcceptsFourPrintableCharactersOnly)
{
    EXPECT_EQ(checkedCode("XXXX", "stdin").text(), "XXXX");
    EXPECT_EQ(checkedCode("a b ", "stdin").text(), "a b ");
    for (const std::string bad : {"", "XXX", "XXXXX", "XX\tX", "Zażó", "****"}) {
        try {
            checkedCode(bad, "the file c.txt");
            ADD_FAILURE() << "accepted a code of " << bad.size() << " bytes";
        } catch (const CliError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.code(), ExitCode::BadInput);
            EXPECT_NE(message.find("the file c.txt"), std::string::npos) << message;
            if (bad.size() >= 3 && bad != "****") {
                EXPECT_EQ(message.find(bad), std::string::npos) << "the message shows the code";
            }
        }
    }
}

// As ssh does for a private key: any permission for the group or others
// gets a warning with the mode; the code is read all the same.
TEST(AccessCode, ACodeFileOthersMayReadIsWarnedOf)
{
    std::string folder = (std::filesystem::temp_directory_path() / "kn330-code.XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/code";
    const struct {
        mode_t mode;
        const char* warning; // "" = none
    } cases[] = {{0600, ""}, {0400, ""}, {0640, "0640"}, {0604, "0604"}, {0620, "0620"}};
    for (const auto& c : cases) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "XXXX\n", 5), 5);
        ::close(fd);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        std::ostringstream notes;
        EXPECT_EQ(readAccessCode(path, false, notes).text(), "XXXX");
        if (*c.warning == '\0') {
            EXPECT_EQ(notes.str(), "") << std::oct << c.mode;
        } else {
            EXPECT_NE(notes.str().find(std::string("kn330ctl: warning: permissions ") + c.warning +
                                       " for '" + path + "' are too open"),
                      std::string::npos)
                << notes.str();
        }
        EXPECT_EQ(notes.str().find("XXXX"), std::string::npos);
    }
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
}

// While a code is held the process cannot be dumped; the run takes it once
// and nothing of it stays behind.
TEST(AccessCode, HeldUndumpableAndHandedOverOnce)
{
    if (!NoCoreDumps::processDumpable())
        GTEST_SKIP() << "this process could not be dumped to begin with";
    {
        SecretCode code = checkedCode("Q7w%", "stdin");
        EXPECT_FALSE(NoCoreDumps::processDumpable());
        SecretCode moved = std::move(code);
        EXPECT_EQ(code.text(), "");
        EXPECT_EQ(moved.release(), "Q7w%");
        EXPECT_EQ(moved.text(), "");
        EXPECT_FALSE(NoCoreDumps::processDumpable());
    }
    EXPECT_TRUE(NoCoreDumps::processDumpable());
}

// What the terminal shows (the master side of a pseudo-terminal) until
// `until` has appeared or nothing more comes for a generous while.
std::string screen(int master, const std::string& until = {})
{
    std::string shown;
    pollfd p{master, POLLIN, 0};
    while ((until.empty() || shown.find(until) == std::string::npos) &&
           ::poll(&p, 1, until.empty() ? 200 : 30'000) > 0) {
        char buf[256];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        shown.append(buf, static_cast<std::size_t>(n));
    }
    return shown;
}

TEST(AccessCode, TheTerminalNeverShowsTheCode)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);

    auto asked = std::async(std::launch::async, [&] { return askOnTerminal(slave).text(); });
    // Once the prompt is there, echo is off: type the code.
    const std::string prompt = screen(master, "KN330: ");
    EXPECT_NE(prompt.find("Wprowadź kod dostępu dla nadajnika KN330: "), std::string::npos);
    ASSERT_EQ(::write(master, "Q7w%\n", 5), 5);
    ASSERT_EQ(asked.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(asked.get(), "Q7w%");
    EXPECT_EQ(screen(master).find("Q7w%"), std::string::npos);

    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_TRUE(after.c_lflag & ECHO) << "echo stays off after the code was read";
    ::close(slave);
    ::close(master);
}

} // namespace
} // namespace kn330::cli
