// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// TCiaModemWatch: reports CTS and DSR changes of a device with modem lines.
//
// Linux reports modem-line changes only to a thread blocked in TIOCMIWAIT,
// which poll() cannot wait for. So a port whose owner asked for these events
// gets one more thread, sleeping in that ioctl. Nothing but a signal ends
// the ioctl early: stopping sends a private real-time signal (its handler
// does nothing) until the thread has left. Devices without modem lines
// (pseudo-terminals) get no thread at all.

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kn330 {

class TCiaModemWatch {
public:
    // `changed(ctsChanged, dsrChanged, status)`, status in cia_modem bits;
    // called on the watch thread.
    using Changed = std::function<void(bool cts, bool dsr, std::uint32_t status)>;

    // nullptr when the device has no modem lines to watch.
    static std::unique_ptr<TCiaModemWatch> Start(int fd, Changed changed);
    ~TCiaModemWatch();

    TCiaModemWatch(const TCiaModemWatch&) = delete;
    TCiaModemWatch& operator=(const TCiaModemWatch&) = delete;

private:
    TCiaModemWatch(int fd, Changed changed);
    void Run();

    const int fd_;
    Changed changed_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool stop_ = false; // under mutex_
    bool done_ = false; // under mutex_
    std::thread thread_;
};

} // namespace kn330
