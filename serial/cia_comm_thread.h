// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// TCiaCommThread: the background side of one open port.
//
// The receive thread sleeps in a single poll() on the device, a stop eventfd
// and a reply eventfd: no timeouts, no polling loop. It moves received bytes
// into the receive buffer and tells the UI thread, by the rules of the
// receive mode. A sent notification (direct, line and threshold modes) is
// one the owner must handle before the next is sent; while it is out, the
// thread goes on draining the device into the buffer, so the driver's small
// input queue never throttles the line while the UI thread is busy. The
// buffer holds at most the port's RxBuffer bytes unread; beyond that the
// device is still drained but the bytes are dropped and counted.
// A second, writer thread takes one chunk at a time from the UI thread,
// writes it without blocking the UI, waits until the driver has put it on
// the line (tcdrain) and then posts the transmit-empty notification.
//
// The receive buffer, RxAvailable and the receive settings are shared with
// the UI thread under rxMutex_. No lock is held while the thread waits for
// the UI thread to handle a sent notification.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "cia_buffers.h"
#include "modem_watch.h"
#include "serial_device.h"

namespace kn330 {

class TCiaNotifyWindow;

class TCiaCommThread {
public:
    enum class RxMode { Direct, Timeout, Line, Threshold };
    struct RxSettings {
        RxMode mode = RxMode::Direct;
        std::int32_t thresholdAmount = 0;
        std::string lineEnd;
        bool operator==(const RxSettings&) const = default;
    };
    using Clock = std::chrono::steady_clock;

    // Takes ownership of `device`; it is closed (and its settings given back)
    // when the thread object goes.
    // At most `rxLimit` received bytes are kept unread; more are dropped.
    TCiaCommThread(serial_device::OpenDevice device, TCiaNotifyWindow& window,
                   std::uint32_t session, std::uint32_t eventMask, RxSettings settings,
                   std::int32_t rxLimit);
    ~TCiaCommThread();

    TCiaCommThread(const TCiaCommThread&) = delete;
    TCiaCommThread& operator=(const TCiaCommThread&) = delete;

    // Starts both threads; throws std::system_error when it cannot.
    void Start();
    // Sets the stop event, ends a sent notification still waiting for the UI
    // thread and a drain in progress (discarding output not yet on the
    // line), and waits for both threads to end. Idempotent.
    void Stop();

    int Fd() const { return fd_; }
    std::uint32_t EventMask() const { return eventMask_; }
    pid_t ThreadId() const { return threadId_.load(); }

    // --- receive side, UI thread ---
    std::uint32_t RxAvailable() const;
    // Bytes held in the receive buffer, offered or not (a partial line, a
    // remainder below the threshold).
    std::uint32_t RxUnread() const;
    std::int32_t ReadBuf(void* destination, std::int32_t count);
    void DiscardReceived();
    // Drops what is held, as DiscardReceived, and wipes the whole store.
    void ForgetReceived();
    void SetRxSettings(RxSettings settings);
    // The UI thread has handled the sent notification.
    void ReplySent();
    // Timeout mode: the latest arrival. The receive thread posts a restart
    // notification only for the first arrival after RearmRxTimer(): while
    // the UI thread's timer runs, it reads LastArrival() when it fires and
    // extends itself, so a stream of arrivals does not wake the UI thread.
    Clock::time_point LastArrival() const;
    void RearmRxTimer() { restartPending_.store(false); }
    // Bytes dropped because the receive buffer was full.
    std::uint64_t RxDiscarded() const { return discarded_.load(); }

    // --- transmit side, UI thread ---
    // Hands one chunk to the writer. The memory must stay unchanged until the
    // chunk's transmit-empty notification has been handled.
    void Write(const char* data, std::int32_t n);

private:
    void Execute();
    void TxExecute();
    enum class Received { Nothing, Bytes, DeviceGone };
    Received Receive(short revents);
    void Offer(bool arrived);
    std::uint32_t NextOffer(RxMode mode, std::int32_t amount, const std::string& lineEnd);
    std::uint32_t NextLine(const std::string& lineEnd);
    void ReportInitialModemStatus();
    void CheckLineErrors();
    static void Signal(int eventFd);

    const serial_device::OpenDevice device_; // closed (and given back) by the destructor
    const int fd_;
    TCiaNotifyWindow& window_;
    const std::uint32_t session_;
    const std::uint32_t eventMask_;
    const std::int32_t rxLimit_;
    int stopFd_ = -1;
    int replyFd_ = -1;
    int txWakeFd_ = -1;
    std::thread rxThread_;
    std::thread txThread_;
    std::unique_ptr<TCiaModemWatch> modemWatch_; // only with EV_CTS / EV_DSR
    std::atomic<pid_t> threadId_{0};
    std::atomic<bool> stop_{false};

    mutable std::mutex rxMutex_;
    TCiaCommBuffer rxBuffer_;
    std::uint32_t rxAvailable_ = 0;
    RxSettings settings_;
    // A change of the receive settings found bytes that the old settings had
    // not offered; they wait for the next arrival. Without this, whether they
    // were offered at once would depend on whether the receive thread had
    // handled the reply to its last notification before the change.
    bool heldAtChange_ = false;

    std::atomic<Clock::rep> lastArrival_{0};
    std::atomic<bool> restartPending_{false};
    std::atomic<std::uint64_t> discarded_{0};
    std::optional<serial_device::ErrorCounts> errorCounts_;

    // Receive thread only: a sent notification is out and not yet handled;
    // what it offered; the owner read nothing of the last offer and no byte
    // has arrived since (offering again would only repeat it without end).
    bool awaitingReply_ = false;
    std::uint32_t offered_ = 0;
    bool stalled_ = false;
    // Receive thread only: the last read found the buffer full.
    bool overflowing_ = false;

    std::mutex txMutex_;
    bool txStop_ = false;
    const char* txData_ = nullptr;
    std::int32_t txLength_ = 0;
    std::int32_t txOffset_ = 0;
};

} // namespace kn330
