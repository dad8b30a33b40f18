// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// bench_app_startup [RUNS]: how long kn330 takes from process start to its
// main window on screen, and its peak memory, against a minimal Qt window
// measured in the same run. Target: at most 1.5 times the minimal window's
// time (exit status 1 when missed).
//
// Each sample is a fresh process (this binary again, with --child MODE), timed
// from just before it is spawned until it reports its window's first paint on
// stdout; the peak resident size comes from the kernel when it has exited.
// COM1 to COM4 are pseudo-terminals, so kn330 opens "its" port as on a real
// start and no serial device is touched. Without a display, Qt's offscreen
// platform draws the windows.

#include "application.h"
#include "child_process.h"
#include "pseudo_terminal.h"
#include "test.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// --- child: show a window, report its first paint, quit --------------------

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            std::printf("shown\n");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported_ = false;
};

int runChild(int argc, char** argv, const std::string& mode)
{
    Kn330Application app(argc, argv);
    FirstPaint probe;
    if (mode == "minimal") {
        QMainWindow window;
        window.setCentralWidget(new QLabel("minimal"));
        window.centralWidget()->installEventFilter(&probe);
        window.show();
        return Kn330Application::exec();
    }
    QTemporaryDir programDir; // no config.dat, no default files: a first start
    TForm1 form(programDir.path());
    form.centralWidget()->installEventFilter(&probe);
    form.show();
    return Kn330Application::exec();
}

// --- driver -------------------------------------------------------------------

struct Sample {
    double ms;
    long maxRssKiB;
};

Sample runOnce(const char* self, const char* mode)
{
    const auto start = std::chrono::steady_clock::now();
    const kn330::testing::Child child =
        kn330::testing::spawnWithStdoutPipe(self, {"--child", mode});
    const pid_t pid = child.pid;
    std::string seen;
    char buf[64];
    while (seen.find("shown") == std::string::npos) {
        const ssize_t n = ::read(child.stdoutFd, buf, sizeof buf);
        if (n <= 0)
            break;
        seen.append(buf, static_cast<std::size_t>(n));
    }
    const auto shown = std::chrono::steady_clock::now();
    ::close(child.stdoutFd);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (seen.find("shown") == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string("child ") + mode + " failed");
    return {std::chrono::duration<double, std::milli>(shown - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);

    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15;
    // COM1..COM4 on pseudo-terminals, inherited through the environment.
    const kn330::testing::PseudoTerminals ports;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    const char* modes[] = {"minimal", "kn330"};
    std::array<std::vector<double>, 2> times;
    std::array<long, 2> peak{};
    runOnce("/proc/self/exe", "minimal"); // warm the file cache for both
    runOnce("/proc/self/exe", "kn330");
    for (int r = 0; r < runs; ++r) {
        for (std::size_t m = 0; m < 2; ++m) { // interleaved: both see the same machine load
            const Sample s = runOnce("/proc/self/exe", modes[m]);
            times[m].push_back(s.ms);
            peak[m] = std::max(peak[m], s.maxRssKiB);
        }
    }

    const double minimal = median(times[0]);
    const double kn330 = median(times[1]);
    const double ratio = kn330 / minimal;
    std::printf("start to window shown, median of %d runs (%s)\n", runs,
                std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "display");
    std::printf("  %-16s %8.1f ms   peak RSS %6.1f MiB\n", "minimal Qt", minimal, peak[0] / 1024.0);
    std::printf("  %-16s %8.1f ms   peak RSS %6.1f MiB\n", "kn330", kn330, peak[1] / 1024.0);
    std::printf("  ratio %.2f (target <= 1.50): %s\n", ratio, ratio <= 1.5 ? "met" : "MISSED");
    return ratio <= 1.5 ? 0 : 1;
}
