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
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* args[] = {const_cast<char*>(self), const_cast<char*>("--child"), const_cast<char*>(mode),
                    nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, args, environ) != 0)
        throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string seen;
    char buf[64];
    while (seen.find("shown") == std::string::npos) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        seen.append(buf, static_cast<std::size_t>(n));
    }
    const auto shown = std::chrono::steady_clock::now();
    ::close(out[0]);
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

// Pseudo-terminals for COM1..COM4, inherited through the environment.
std::vector<int> pointPortsAtPseudoTerminals()
{
    std::vector<int> masters;
    for (int i = 1; i <= 4; ++i) {
        const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0)
            throw std::runtime_error("no pseudo-terminal");
        ::setenv(("KN330_COM" + std::to_string(i)).c_str(), ::ptsname(fd), 1);
        masters.push_back(fd);
    }
    return masters;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);

    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::vector<int> masters = pointPortsAtPseudoTerminals();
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
    for (int fd : masters)
        ::close(fd);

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
