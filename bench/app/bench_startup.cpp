// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// bench_app_startup [--check] [RUNS=15]: how long kn330 takes from process
// start to its first frame, and its peak memory, against a minimal Qt Widgets
// program (bench_minimal_window, built without kn330's libraries) in the same
// run. Targets: at most 1.15 times the minimal program's time and at most
// 3 MiB more peak memory; --check exits with 1 when one is missed.
//
// Both are fresh processes of their own executables, started alternately,
// RUNS times each (after one start of each to warm the file cache), under
// Qt's offscreen platform and under an Xvfb of their own (when Xvfb is
// installed; it picks a free display). The same preloaded probe
// (first_frame_probe.cpp) reports each one's first frame: the menu bar, the
// central widget and the status bar painted and flushed. Time runs from just
// before the process is spawned until the flush (the probe's clock reading
// then); peak memory is
// the kernel's maximum resident size of the ended process (wait4), which the
// probe ends 500 ms after the frame so that work deferred past the frame
// counts too. Figures are medians.
//
// The environment is the tests' own: a fresh home and XDG folders, the fonts
// of tests/fonts/dejavu.conf, the C.UTF-8 locale (the window speaks Polish),
// COM1 to COM4 on pseudo-terminals and no serial devices listed
// (KN330_DEVICE_ROOT names nothing). kn330 runs as a copy in a folder of its
// own, so it starts without config.dat or default files.

#include "pseudo_terminal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kTimeTarget = 1.15;
constexpr double kMemoryTargetMiB = 3.0;
constexpr int kChildTimeoutMs = 30000;

struct Sample {
    double ms;
    long peakKiB;  // of the whole process, from the kernel
    long frameKiB; // peak resident size at the first frame
    int libraries; // shared objects mapped at the first frame
};

// This process's environment with `extra` ("NAME=value") replacing or adding
// entries; a bare "NAME" removes the variable.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
            return x.substr(0, x.find('=')) == name;
        });
        if (!replaced)
            env.push_back(entry);
    }
    for (const std::string& x : extra)
        if (x.find('=') != std::string::npos)
            env.push_back(x);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Starts `argv` with `env`, its stdout on a pipe whose read end is returned
// in `out` and its stderr on /dev/null; fd `keep` (if not -1) stays open in
// the child under its number.
pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env, int& out, int keep = -1)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // Qt's warnings (offscreen has no size hints for a window manager) would
    // only bury the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (keep >= 0)
        posix_spawn_file_actions_adddup2(&actions, keep, keep); // clears its close-on-exec
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers(argv).data(),
                                  pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
    out = pipeFds[0];
    return pid;
}

// Reads from `fd` until a line ends; empty on end of file or timeout.
std::string readLine(int fd, int timeoutMs)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char buf[128];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return {};
        line.append(buf, static_cast<std::size_t>(n));
    }
    return line.substr(0, line.find('\n'));
}

Sample runOnce(const std::string& program, const std::vector<std::string>& env)
{
    int out = -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn({program}, env, out);
    const std::string line = readLine(out, kChildTimeoutMs);
    ::close(out);
    Sample s{0, 0, 0, 0};
    long long frameNs = 0;
    if (std::sscanf(line.c_str(), "frame %lld %d %ld", &frameNs, &s.libraries, &s.frameKiB) != 3)
        ::kill(pid, SIGKILL);
    // The child's monotonic clock is this process's steady clock.
    s.ms = (static_cast<double>(frameNs) -
            std::chrono::duration<double, std::nano>(start.time_since_epoch()).count()) /
        1e6;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (s.libraries == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " reported no first frame");
    s.peakKiB = usage.ru_maxrss;
    return s;
}

template <class T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Summary {
    double ms;
    double peakMiB;
    double frameMiB;
    int libraries;
};

Summary summarize(const std::vector<Sample>& samples)
{
    std::vector<double> ms;
    std::vector<long> peak, frame;
    std::vector<int> libs;
    for (const Sample& s : samples) {
        ms.push_back(s.ms);
        peak.push_back(s.peakKiB);
        frame.push_back(s.frameKiB);
        libs.push_back(s.libraries);
    }
    return {median(ms), median(peak) / 1024.0, median(frame) / 1024.0, median(libs)};
}

// Both programs on one platform; true when both targets are met.
bool measure(const char* title, int runs, const std::vector<std::string>& common,
             const std::string& minimal, const std::string& kn330)
{
    const std::vector<std::string> env = environmentWith(common);
    runOnce(minimal, env); // the file cache warmed for both
    runOnce(kn330, env);
    std::vector<Sample> m, k;
    for (int r = 0; r < runs; ++r) {
        // Alternately first, so that both see the same load on the machine.
        if (r % 2 == 0) {
            m.push_back(runOnce(minimal, env));
            k.push_back(runOnce(kn330, env));
        } else {
            k.push_back(runOnce(kn330, env));
            m.push_back(runOnce(minimal, env));
        }
    }
    const Summary a = summarize(m);
    const Summary b = summarize(k);
    const double ratio = b.ms / a.ms;
    const double more = b.peakMiB - a.peakMiB;
    const bool met = ratio <= kTimeTarget && more <= kMemoryTargetMiB;
    std::printf("%s\n", title);
    for (const auto& [name, s] : {std::pair{"minimal Qt", a}, std::pair{"kn330", b}})
        std::printf("  %-11s %7.1f ms   peak %5.1f MiB (%5.1f at the frame)   %3d libraries\n",
                    name, s.ms, s.peakMiB, s.frameMiB, s.libraries);
    std::printf("  time %.2fx (target <= %.2fx), memory %+.1f MiB (target <= +%.0f): %s\n", ratio,
                kTimeTarget, more, kMemoryTargetMiB, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// An X server of the benchmark's own on a free display, for as long as the
// object lives; none when Xvfb is not installed.
class OwnXvfb {
public:
    OwnXvfb()
    {
        int displayFd[2];
        if (::pipe2(displayFd, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        int out = -1;
        try {
            pid_ = spawn({"Xvfb", "-displayfd", std::to_string(displayFd[1]), "-screen", "0",
                          "1280x1024x24", "-nolisten", "tcp"},
                         environmentWith({}), out, displayFd[1]);
        } catch (const std::runtime_error&) {
            pid_ = -1;
        }
        ::close(displayFd[1]);
        if (pid_ > 0) {
            ::close(out);
            const std::string number = readLine(displayFd[0], 10000);
            if (!number.empty())
                display_ = ":" + number;
        }
        ::close(displayFd[0]);
    }
    ~OwnXvfb()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    OwnXvfb(const OwnXvfb&) = delete;
    OwnXvfb& operator=(const OwnXvfb&) = delete;

    const std::optional<std::string>& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::optional<std::string> display_;
};

} // namespace

int main(int argc, char** argv)
{
    bool check = false;
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    try {
        char tmpl[] = "/tmp/kn330-startup-XXXXXX";
        if (::mkdtemp(tmpl) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        const fs::path root(tmpl);
        const fs::path home = root / "home";
        for (const char* sub : {".config", ".cache", ".local/share", ".local/state"})
            fs::create_directories(home / sub);
        fs::create_directories(root / "program");
        const fs::path kn330 = root / "program" / "kn330";
        fs::copy_file(KN330_PATH, kn330);

        // COM1..COM4 on pseudo-terminals, into this process's environment.
        const kn330::testing::PseudoTerminals ports;
        const std::vector<std::string> common = {
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / ".config").string(),
            "XDG_CACHE_HOME=" + (home / ".cache").string(),
            "XDG_DATA_HOME=" + (home / ".local/share").string(),
            "XDG_STATE_HOME=" + (home / ".local/state").string(),
            "XDG_RUNTIME_DIR=" + root.string(),
            std::string("FONTCONFIG_FILE=") + KN330_TEST_FONTS + "/dejavu.conf",
            "LANGUAGE=",
            "LC_ALL=C.UTF-8",
            "LC_MESSAGES=",
            "LANG=C.UTF-8",
            "KN330_DEVICE_ROOT=/nonexistent/kn330-devices",
            "SESSION_MANAGER",
            std::string("LD_PRELOAD=") + KN330_PROBE_PATH,
        };
        const auto with = [&common](std::vector<std::string> more) {
            more.insert(more.begin(), common.begin(), common.end());
            return more;
        };

        std::printf("process start to the first frame (menu, panel area and status bar "
                    "painted), median of %d fresh processes each\n",
                    runs);
        bool met = measure("offscreen", runs, with({"QT_QPA_PLATFORM=offscreen"}),
                           KN330_MINIMAL_PATH, kn330.string());
        const OwnXvfb xvfb;
        if (xvfb.display()) {
            met = measure(("xcb on Xvfb " + *xvfb.display()).c_str(), runs,
                          with({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + *xvfb.display(),
                                "WAYLAND_DISPLAY"}),
                          KN330_MINIMAL_PATH, kn330.string()) &&
                met;
        } else {
            std::printf("xcb: skipped, Xvfb is not installed (Debian: xvfb)\n");
        }
        fs::remove_all(root);
        return check && !met ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_app_startup: %s\n", e.what());
        return 2;
    }
}
