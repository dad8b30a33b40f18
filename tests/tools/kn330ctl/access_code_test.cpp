// The access code: four printable characters from a file or a stream, and
// never part of any message.

#include "access_code.h"
#include "cli_error.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace kn330::cli {
namespace {

std::string lineFrom(const std::string& input) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(fds[1]);
    std::string line = readFirstLine(fds[0], "the pipe");
    ::close(fds[0]);
    return line;
}

TEST(AccessCode, TakesTheFirstLineWithoutItsLineEnd) {
    EXPECT_EQ(lineFrom("XXXX\nsecond line\n"), "XXXX");
    EXPECT_EQ(lineFrom("AB 1\r\n"), "AB 1");
    EXPECT_EQ(lineFrom("XXXX"), "XXXX");
    EXPECT_EQ(lineFrom(""), "");
    EXPECT_THROW(lineFrom(std::string(1000, 'X')), CliError);
}

TEST(AccessCode, AcceptsFourPrintableCharactersOnly) {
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

} // namespace
} // namespace kn330::cli
