// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// bench_stream_rss [SECONDS=60] [MB/s=2]: the main window's resident memory
// while the peer on its port sends without ever pausing, as a wrong device
// or a stuck transmitter does. The port never goes quiet for RxTimeout, so
// nothing is delivered until the stream ends; "Programuj" is pressed every
// 5 s meanwhile (every message box and dialog is closed at once), so the
// run's own receive path is exercised as well.
//
// Prints the idle figure (window shown, port open, line silent), the highest
// and the last figure while streaming, the figure after the stream has
// ended and been delivered, and how many bytes the component dropped.
// Not a test: it measures. Every port is a pseudo-terminal; without a
// display Qt's offscreen platform draws the window.

#include "application.h"
#include "test.h"
#include "uCiaComport.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Handles events for `ms` milliseconds.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Writes at about `bytesPerSecond` in 4 KiB pieces, never pausing long
// enough for the line to count as quiet, until stopped.
class Streamer {
public:
    Streamer(int master, double bytesPerSecond)
        : thread_([this, master, bytesPerSecond] {
              std::vector<char> piece(4096);
              for (std::size_t i = 0; i < piece.size(); ++i)
                  piece[i] = char(i * 31 + 7);
              const auto start = Clock::now();
              while (!stop_.load()) {
                  const ssize_t n = ::write(master, piece.data(), piece.size());
                  if (n > 0)
                      sent_ += std::uint64_t(n);
                  const auto due = start +
                      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                          double(sent_) / bytesPerSecond));
                  std::this_thread::sleep_until(
                      std::min(due, Clock::now() + std::chrono::milliseconds(20)));
              }
          })
    {
    }
    ~Streamer() { stop(); }
    void stop()
    {
        stop_.store(true);
        if (thread_.joinable())
            thread_.join();
    }
    std::uint64_t sent() const { return sent_; }

private:
    std::atomic<bool> stop_{false};
    std::uint64_t sent_ = 0;
    std::thread thread_;
};

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const double rate = (argc > 2 ? std::atof(argv[2]) : 2.0) * 1e6;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // One pseudo-terminal behind all four ports: whichever the window opens.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    for (int i = 1; i <= 4; ++i)
        ::setenv(("KN330_COM" + std::to_string(i)).c_str(), ::ptsname(master), 1);

    Kn330Application app(argc, argv);
    QTemporaryDir programDir;
    TForm1 form(programDir.path());
    form.show();
    if (!form.CiaComPort1().Active()) {
        std::fprintf(stderr, "the window did not open its port\n");
        return 1;
    }

    // Answer every modal box and dialog at once: a message box reports the
    // run's end, the access-code dialog is cancelled.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
    });
    closer.start(100);

    settle(3000);
    const long idle = residentKiB();

    long highest = idle;
    long last = idle;
    int runs = 0;
    Streamer streamer(master, rate);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    auto nextRun = Clock::now();
    while (Clock::now() < end) {
        if (Clock::now() >= nextRun && form.isEnabled()) {
            nextRun = Clock::now() + std::chrono::seconds(5);
            ++runs;
            form.Button1Click(); // returns when the run has ended
        }
        settle(250);
        last = residentKiB();
        highest = std::max(highest, last);
    }
    streamer.stop();
    settle(1000); // the line is quiet: what was kept is delivered
    const long after = residentKiB();

    std::printf(
        "window under a peer that never pauses, %d s at %.1f MB/s (%.1f MB sent, %d runs):\n"
        "  RSS idle %ld KiB, highest while streaming %ld KiB (+%ld), last while "
        "streaming %ld KiB, after the stream %ld KiB (+%ld)\n"
        "  bytes dropped by the port: %llu\n",
        seconds, rate / 1e6, double(streamer.sent()) / 1e6, runs, idle, highest, highest - idle,
        last, after, after - idle,
        static_cast<unsigned long long>(form.CiaComPort1().RxDiscarded()));
    ::close(master);
    return 0;
}
