// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "modem_watch.h"

#include <signal.h>

#include <cerrno>
#include <chrono>

#include "cia_types.h"
#include "serial_device.h"

namespace kn330 {

namespace {

int wakeSignal() { return SIGRTMIN + 5; }

// The signal only has to interrupt the ioctl; its handler does nothing.
// Installed once, and only if nobody else has claimed the signal.
void installWakeHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(wakeSignal(), nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            return;
        struct sigaction wake {};
        wake.sa_handler = [](int) {};
        sigemptyset(&wake.sa_mask);
        wake.sa_flags = 0; // no SA_RESTART: the ioctl must return EINTR
        ::sigaction(wakeSignal(), &wake, nullptr);
    });
}

} // namespace

std::unique_ptr<TCiaModemWatch> TCiaModemWatch::Start(int fd, Changed changed)
{
    if (!serial_device::modemStatus(fd) || !serial_device::errorCounts(fd))
        return nullptr;
    installWakeHandler();
    return std::unique_ptr<TCiaModemWatch>(new TCiaModemWatch(fd, std::move(changed)));
}

TCiaModemWatch::TCiaModemWatch(int fd, Changed changed)
    : fd_(fd), changed_(std::move(changed)), thread_([this] { Run(); })
{
}

TCiaModemWatch::~TCiaModemWatch()
{
    std::unique_lock lock(mutex_);
    stop_ = true;
    // A signal that lands just before the thread enters the ioctl is lost,
    // so repeat it until the thread has gone. This runs only while the
    // port closes; an idle open port costs nothing.
    while (!done_) {
        ::pthread_kill(thread_.native_handle(), wakeSignal());
        finished_.wait_for(lock, std::chrono::milliseconds(20));
    }
    lock.unlock();
    thread_.join();
}

void TCiaModemWatch::Run()
{
    auto before = serial_device::errorCounts(fd_);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                break;
        }
        const bool changed = serial_device::waitModemChange(fd_);
        if (!changed && errno != EINTR)
            break; // not supported after all, or the device has gone
        const auto now = serial_device::errorCounts(fd_);
        const auto status = serial_device::modemStatus(fd_);
        if (!now || !status || !before)
            break;
        // Counters, not levels: a line that flipped and flipped back still
        // changed.
        const bool cts = now->cts != before->cts;
        const bool dsr = now->dsr != before->dsr;
        before = now;
        if (cts || dsr)
            changed_(cts, dsr, *status);
    }
    std::lock_guard lock(mutex_);
    done_ = true;
    finished_.notify_all();
}

} // namespace kn330
