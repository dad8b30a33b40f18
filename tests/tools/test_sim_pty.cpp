// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330-sim as a process on a real pseudo-terminal, driven by a plain
// termios client the way the tool's serial port uses it.

#include "child_process.h"
#include "sim_test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace kn330::sim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::kDefaultOktBlock;
using test::onLine;

// Generous: the tests only wait this long when something is broken.
constexpr auto kDeadline = 15s;

int msUntil(Clock::time_point deadline)
{
    return static_cast<int>(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

// The simulator as a child process with its stdout on a pipe.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args)
    {
        const testing::Child child = testing::spawnWithStdoutPipe(KN330_SIM_PATH, std::move(args));
        pid_ = child.pid;
        stdout_ = child.stdoutFd;
    }
    ~SimProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(stdout_);
    }

    pid_t pid() const { return pid_; }

    // The next line of its stdout as a JSON object; empty on time-out or EOF.
    QJsonObject nextEvent()
    {
        const auto deadline = Clock::now() + kDeadline;
        for (;;) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                const std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                lines_.push_back(line);
                return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
            }
            pollfd p{stdout_, POLLIN, 0};
            if (::poll(&p, 1, msUntil(deadline)) <= 0)
                return {};
            char chunk[512];
            const ssize_t n = ::read(stdout_, chunk, sizeof chunk);
            if (n <= 0)
                return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // The next event of the given kind, skipping others.
    QJsonObject nextEvent(const char* kind)
    {
        for (QJsonObject o = nextEvent(); !o.isEmpty(); o = nextEvent())
            if (o["event"].toString() == kind)
                return o;
        return {};
    }

    // Waits for the process to end; its exit status, or -1.
    int waitExit()
    {
        const auto deadline = Clock::now() + kDeadline;
        while (Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::poll(nullptr, 0, 20);
        }
        return -1;
    }

    // CPU time used so far, in clock ticks.
    long cpuTicks() const
    {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string s((std::istreambuf_iterator<char>(stat)), {});
        std::istringstream rest(s.substr(s.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                utime = std::stol(field);
            if (i == 15)
                stime = std::stol(field);
        }
        return utime + stime;
    }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    std::string buffer_;
    std::vector<std::string> lines_;
};

// A serial port the plain way: open, raw 8N1 at 150 baud, read with a deadline.
class Port {
public:
    explicit Port(const std::string& device) : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY))
    {
        if (fd_ < 0)
            throw std::runtime_error("open " + device);
        termios t{};
        ::tcgetattr(fd_, &t);
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        ::cfsetispeed(&t, B150);
        ::cfsetospeed(&t, B150);
        ::tcsetattr(fd_, TCSANOW, &t);
        ::tcflush(fd_, TCIOFLUSH);
    }
    ~Port() { ::close(fd_); }
    int fd() const { return fd_; }

    void write(const Bytes& b)
    {
        ASSERT_EQ(::write(fd_, b.data(), b.size()), static_cast<ssize_t>(b.size()));
    }

    // Reads until `count` bytes have come or the deadline passes.
    Bytes read(std::size_t count)
    {
        Bytes got;
        const auto deadline = Clock::now() + kDeadline;
        while (got.size() < count) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, msUntil(deadline)) <= 0 || !(p.revents & POLLIN))
                break;
            std::uint8_t chunk[64];
            const ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, count - got.size()));
            if (n <= 0)
                break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }

    // True once the line has been hung up (reads end or fail).
    bool hungUp()
    {
        const auto deadline = Clock::now() + kDeadline;
        while (Clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, msUntil(deadline));
            if (p.revents & (POLLHUP | POLLERR))
                return true;
            std::uint8_t b;
            if (::read(fd_, &b, 1) <= 0)
                return true;
        }
        return false;
    }

private:
    int fd_;
};

class SimOnPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
            ("kn330-sim-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        link_ = (dir_ / "com1").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::unique_ptr<SimProcess> start(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--json", "--link", link_});
        auto sim = std::make_unique<SimProcess>(std::move(args));
        const QJsonObject ready = sim->nextEvent("ready");
        EXPECT_EQ(ready["link"].toString().toStdString(), link_);
        device_ = ready["KN330_COM1"].toString().toStdString();
        EXPECT_TRUE(device_.starts_with("/dev/pts/")) << device_;
        EXPECT_EQ(std::filesystem::read_symlink(link_).string(), device_);
        return sim;
    }

    // Handshake and one block through `port`; returns the echo.
    static Bytes exchange(Port& port, const Bytes& block)
    {
        port.write({0xE0});
        EXPECT_EQ(port.read(4), onLine("K330"));
        port.write(onLine("XXXX"));
        EXPECT_EQ(port.read(1), Bytes{0x60});
        port.write(block);
        return port.read(block.size());
    }

    std::filesystem::path dir_;
    std::string link_;
    std::string device_;
};

TEST_F(SimOnPty, CompletesExchangesAcrossReopeningThePort)
{
    auto sim = start({"--fast", "--format", "okt"});
    {
        Port port(link_);
        EXPECT_EQ(exchange(port, kDefaultOktBlock), kDefaultOktBlock);
    }
    const QJsonObject block = sim->nextEvent("block");
    EXPECT_EQ(block["rx"].toString(), "01 FF 1C CA A0 0C 50 10 03 04");
    EXPECT_EQ(block["format"].toString(), "okt");

    // The port closed: the simulator neither dies nor spins while nobody
    // holds the line, and serves the next opening as before.
    const long before = sim->cpuTicks();
    ::poll(nullptr, 0, 1000);
    EXPECT_LT(sim->cpuTicks() - before, sysconf(_SC_CLK_TCK) / 2);
    for (int reopen = 0; reopen < 3; ++reopen) {
        Port port(link_);
        EXPECT_EQ(exchange(port, kDefaultOktBlock), kDefaultOktBlock) << reopen;
    }

    ::kill(sim->pid(), SIGTERM);
    EXPECT_EQ(sim->nextEvent("stop")["reason"].toString(), "signal");
    EXPECT_EQ(sim->waitExit(), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link_)))
        << "link left behind";
}

// The tool's serial port opens with TIOCEXCL. The flag would outlive the
// port's close while the simulator holds the line, and then only root could
// open COM1 again.
TEST_F(SimOnPty, ExclusiveOpenDoesNotOutliveThePort)
{
    auto sim = start({"--fast"});
    {
        Port port(link_);
        ASSERT_EQ(::ioctl(port.fd(), TIOCEXCL), 0);
        int exclusive = 0;
        ASSERT_EQ(::ioctl(port.fd(), TIOCGEXCL, &exclusive), 0);
        ASSERT_EQ(exclusive, 1);
    }
    const auto deadline = Clock::now() + kDeadline;
    int exclusive = 1;
    while (exclusive && Clock::now() < deadline) {
        ::poll(nullptr, 0, 20);
        // Root may open an exclusive line (and then looks at the flag);
        // anybody else cannot until the flag is gone.
        const int fd = ::open(link_.c_str(), O_RDWR | O_NOCTTY);
        if (fd >= 0) {
            EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
            ::close(fd);
        }
    }
    EXPECT_EQ(exclusive, 0);
    Port again(link_);
    EXPECT_EQ(exchange(again, kDefaultOktBlock), kDefaultOktBlock);
}

TEST_F(SimOnPty, PacesAt150BaudAndStopsAfterTheGivenExchanges)
{
    auto sim = start({"--exit-after", "1"});
    Port port(link_);
    port.write({0xE0});
    EXPECT_EQ(port.read(4), onLine("K330"));
    port.write(onLine("XXXX"));
    EXPECT_EQ(port.read(1), Bytes{0x60});
    const auto sentAt = Clock::now();
    port.write(kDefaultOktBlock);
    EXPECT_EQ(port.read(10), kDefaultOktBlock);
    // Ten bytes at about 67 ms each cannot arrive sooner than this.
    EXPECT_GE(Clock::now() - sentAt, 9 * 66ms);

    EXPECT_EQ(sim->nextEvent("stop")["reason"].toString(), "exit-after");
    EXPECT_EQ(sim->waitExit(), 0);
}

TEST_F(SimOnPty, HangupAfterClosesTheLine)
{
    auto sim = start({"--fast", "--hangup-after", "2"});
    Port port(link_);
    port.write({0xE0});
    EXPECT_EQ(port.read(4), onLine("K330"));
    port.write({0x1A});
    EXPECT_TRUE(port.hungUp());
    EXPECT_EQ(sim->nextEvent("stop")["reason"].toString(), "hangup");
    EXPECT_EQ(sim->waitExit(), 0);
}

TEST_F(SimOnPty, RefusesAnExistingLinkPath)
{
    std::ofstream(link_) << "someone's file";
    SimProcess sim({"--link", link_});
    EXPECT_EQ(sim.waitExit(), 1);
    std::ifstream kept(link_);
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "someone's file");
}

} // namespace
} // namespace kn330::sim
