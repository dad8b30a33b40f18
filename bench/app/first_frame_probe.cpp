// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Preloaded (LD_PRELOAD) into each program bench_app_startup starts, kn330
// and the minimal window alike, so that both report their first frame by the
// same rule without either knowing of it.
//
// The first frame is the first moment the main window's menu bar, central
// widget and status bar (or widgets inside them) have all been painted and the painting that did it
// has flushed the backing store to the screen. The probe delivers the events
// that start such painting (Expose, UpdateRequest) itself, so that it sees
// when one has been handled, paint and flush included, before anything
// queued meanwhile runs. Then one line goes to stdout: "frame NS LIBS HWM",
// the monotonic clock in nanoseconds at that moment, the shared objects
// mapped and the peak resident size so far in KiB. The program runs on for
// KN330_PROBE_SETTLE_MS (default 500 ms), so that work it defers until after
// its first frame counts towards its peak memory, and then ends at once
// (_exit: nothing it would do at close is measured).

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// Distinct shared objects in this process's memory map.
int mappedLibraries()
{
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            files.insert(line.substr(slash));
    }
    return static_cast<int>(files.size());
}

// VmHWM of /proc/self/status, in KiB.
long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

class FrameProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (reported_)
            return false;
        switch (event->type()) {
        case QEvent::Paint: notePaint(watched); return false;
        case QEvent::Expose:
        case QEvent::UpdateRequest:
            if (delivering_)
                return false;
            delivering_ = true;
            watched->event(event);
            delivering_ = false;
            if (painted_ == (kMenu | kCentral | kStatus))
                report();
            return true;
        default: return false;
        }
    }

private:
    static constexpr int kMenu = 1, kCentral = 2, kStatus = 4;

    void notePaint(QObject* watched)
    {
        if (!watched->isWidgetType())
            return;
        auto* widget = static_cast<QWidget*>(watched);
        const auto* window = qobject_cast<const QMainWindow*>(widget->window());
        if (window == nullptr)
            return;
        // statusBar() would make one; the window's own is a direct child.
        const auto* status = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        // A part or something inside it: a part its children cover wholly
        // (a scroll area's viewport) gets no paint event of its own.
        const auto within = [widget](const QWidget* part) {
            return part != nullptr && (part == widget || part->isAncestorOf(widget));
        };
        if (within(window->menuWidget()))
            painted_ |= kMenu;
        if (within(window->centralWidget()))
            painted_ |= kCentral;
        if (within(status))
            painted_ |= kStatus;
    }

    void report()
    {
        reported_ = true;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        char line[96];
        const int n = std::snprintf(line, sizeof line, "frame %lld %d %ld\n",
                                    now.tv_sec * 1000000000LL + now.tv_nsec, mappedLibraries(),
                                    peakResidentKiB());
        if (::write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) != n)
            ::_exit(3);
        const char* settle = std::getenv("KN330_PROBE_SETTLE_MS");
        QTimer::singleShot(settle ? std::atoi(settle) : 500, [] { ::_exit(0); });
    }

    int painted_ = 0;
    bool delivering_ = false;
    bool reported_ = false;
};

void installProbe()
{
    // Only in a GUI program: a preloaded library reaches every process the
    // benchmark's children start.
    if (QCoreApplication::instance()->inherits("QApplication"))
        QCoreApplication::instance()->installEventFilter(new FrameProbe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
