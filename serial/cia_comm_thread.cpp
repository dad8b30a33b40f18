// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "cia_comm_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "cia_notify.h"
#include "cia_types.h"

namespace kn330 {

namespace {

// One read takes at most this much: the terminal layer's input queue holds
// 4 KiB, so a read of this size takes everything that has arrived.
constexpr std::int32_t kReadSize = 4096;

int makeEventFd()
{
    const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    return fd;
}

void drainEventFd(int fd)
{
    std::uint64_t count;
    while (::read(fd, &count, sizeof count) < 0 && errno == EINTR) {}
}

} // namespace

TCiaCommThread::TCiaCommThread(serial_device::OpenDevice device, TCiaNotifyWindow& window,
                               std::uint32_t session, std::uint32_t eventMask, RxSettings settings,
                               std::int32_t rxLimit)
    : device_(std::move(device)), fd_(device_.fd), window_(window), session_(session),
      eventMask_(eventMask), rxLimit_(rxLimit), settings_(std::move(settings))
{
    try {
        stopFd_ = makeEventFd();
        replyFd_ = makeEventFd();
        txWakeFd_ = makeEventFd();
    } catch (...) {
        for (int e : {stopFd_, replyFd_})
            if (e >= 0)
                ::close(e);
        serial_device::closeDevice(device_);
        throw;
    }
}

TCiaCommThread::~TCiaCommThread()
{
    Stop();
    ::close(stopFd_);
    ::close(replyFd_);
    ::close(txWakeFd_);
    serial_device::closeDevice(device_);
}

void TCiaCommThread::Start()
{
    if (eventMask_ & cia_events::EV_ERR)
        errorCounts_ = serial_device::errorCounts(fd_);
    rxThread_ = std::thread([this] { Execute(); });
    try {
        txThread_ = std::thread([this] { TxExecute(); });
        if (eventMask_ & (cia_events::EV_CTS | cia_events::EV_DSR)) {
            modemWatch_ =
                TCiaModemWatch::Start(fd_, [this](bool cts, bool dsr, std::uint32_t status) {
                    if (cts)
                        window_.Post(NotifyCtsChanged, status, session_);
                    if (dsr)
                        window_.Post(NotifyDsrChanged, status, session_);
                });
        }
    } catch (...) {
        Stop();
        throw;
    }
}

void TCiaCommThread::Signal(int eventFd)
{
    const std::uint64_t one = 1;
    while (::write(eventFd, &one, sizeof one) < 0 && errno == EINTR) {}
}

void TCiaCommThread::Stop()
{
    stop_.store(true);
    {
        // Under txMutex_ the writer either has written its bytes already (the
        // purge below removes what is not on the line yet) or sees txStop_
        // and writes nothing more; so no drain can outlive this purge.
        std::lock_guard lock(txMutex_);
        txStop_ = true;
    }
    modemWatch_.reset();
    serial_device::purgeOutput(fd_);
    Signal(stopFd_);
    Signal(txWakeFd_);
    if (rxThread_.joinable())
        rxThread_.join();
    if (txThread_.joinable())
        txThread_.join();
}

// ---------------------------------------------------------------------------
// Receive thread

void TCiaCommThread::Execute()
{
    threadId_.store(::gettid());
    ReportInitialModemStatus();

    enum { StopEvent, Reply, Device };
    pollfd fds[3] = {{stopFd_, POLLIN, 0}, {replyFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
    while (!stop_.load()) {
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            window_.Post(NotifyDeviceLost, 0, session_);
            return;
        }
        if (fds[StopEvent].revents != 0) // the stop event wins over the others
            return;
        if (fds[Reply].revents != 0) {
            drainEventFd(replyFd_);
            awaitingReply_ = false;
            std::lock_guard lock(rxMutex_);
            stalled_ = rxAvailable_ != 0 && rxAvailable_ == offered_;
        }
        Received received = Received::Nothing;
        if (fds[Device].revents != 0) {
            if (eventMask_ & cia_events::EV_ERR)
                CheckLineErrors();
            received = Receive(fds[Device].revents);
            if (received == Received::DeviceGone) {
                // A device that has gone reports readable and hung up for
                // ever; polling it again would only spin. Leave the closing
                // to the UI thread and end here.
                window_.Post(NotifyDeviceLost, 0, session_);
                return;
            }
        }
        Offer(received == Received::Bytes);
    }
}

void TCiaCommThread::ReportInitialModemStatus()
{
    // Lines already on when the port opens are reported once as changes.
    const auto status = serial_device::modemStatus(fd_);
    if (!status || *status == 0)
        return;
    if (*status & cia_modem::MS_CTS_ON)
        window_.Post(NotifyCtsChanged, *status, session_);
    if (*status & cia_modem::MS_DSR_ON)
        window_.Post(NotifyDsrChanged, *status, session_);
}

void TCiaCommThread::CheckLineErrors()
{
    if (!errorCounts_)
        return;
    const auto now = serial_device::errorCounts(fd_);
    if (!now)
        return;
    if (const std::uint32_t flags = serial_device::errorFlags(*errorCounts_, *now))
        window_.Post(NotifyError, flags, session_);
    errorCounts_ = now;
}

TCiaCommThread::Received TCiaCommThread::Receive(short revents)
{
    std::lock_guard lock(rxMutex_);
    const std::int32_t room = rxBuffer_.PrepareRead(rxLimit_, kReadSize);
    // A full buffer still drains the device: the bytes are dropped and
    // counted, as a driver's full input queue drops them, and memory stays
    // where it is however long the peer goes on sending.
    char overflow[kReadSize];
    char* const into = room > 0 ? rxBuffer_.Data() + rxBuffer_.WritePos : overflow;
    const ssize_t n = ::read(fd_, into, std::size_t(room > 0 ? room : kReadSize));
    if (n > 0) {
        // Dropped bytes are arrivals too: the line has not been quiet.
        lastArrival_.store(Clock::now().time_since_epoch().count());
        if (room > 0) {
            rxBuffer_.Commit(std::int32_t(n));
            stalled_ = false;
            heldAtChange_ = false;
            overflowing_ = false;
            if (settings_.mode == RxMode::Timeout)
                rxAvailable_ = std::uint32_t(rxBuffer_.Unread());
        } else {
            discarded_.fetch_add(std::uint64_t(n));
            // Reported once for each overflow, not for every read of one.
            if (!overflowing_ && (eventMask_ & cia_events::EV_ERR))
                window_.Post(NotifyError, cia_errors::CE_RXOVER, session_);
            overflowing_ = true;
        }
        return Received::Bytes;
    }
    if (n == 0)
        return Received::DeviceGone; // end of file: hung up
    if ((errno == EAGAIN || errno == EINTR) && (revents & (POLLHUP | POLLERR | POLLNVAL)) == 0)
        return Received::Nothing;
    return Received::DeviceGone;
}

void TCiaCommThread::Offer(bool arrived)
{
    std::unique_lock lock(rxMutex_);
    if (settings_.mode == RxMode::Timeout) {
        lock.unlock();
        // Only the first arrival after the UI thread last re-armed its timer
        // needs it; a running timer reads the latest arrival when it fires.
        if (arrived && !restartPending_.exchange(true))
            window_.Post(NotifyRestartRxTimer, 0, session_);
        return;
    }
    if (awaitingReply_ || stalled_ || heldAtChange_)
        return;
    const std::uint32_t offer =
        NextOffer(settings_.mode, settings_.thresholdAmount, settings_.lineEnd);
    if (offer == 0)
        return;
    rxAvailable_ = offer;
    offered_ = offer;
    awaitingReply_ = true;
    lock.unlock();
    window_.Post(NotifyDataAvailable, 0, session_, 1);
}

// What the next sent notification offers (0: nothing to offer yet). Bytes
// offered earlier and left unread are offered again first.
std::uint32_t TCiaCommThread::NextOffer(RxMode mode, std::int32_t amount,
                                        const std::string& lineEnd)
{
    const auto unread = std::uint32_t(rxBuffer_.Unread());
    // A full buffer is offered whole: a line or an amount longer than the
    // buffer would otherwise wait for bytes that can no longer be kept.
    const bool full = rxBuffer_.Unread() >= rxLimit_;
    switch (mode) {
    case RxMode::Direct: return unread;
    case RxMode::Line: {
        if (rxAvailable_ > 0)
            return rxAvailable_;
        // An empty line end has nothing to look for: offer what has arrived.
        const std::uint32_t line = lineEnd.empty() ? unread : NextLine(lineEnd);
        return line == 0 && full ? unread : line;
    }
    case RxMode::Threshold:
        // An amount of 0 or less offers whatever has arrived.
        if (amount <= 0)
            return unread;
        if (unread >= std::uint32_t(amount))
            return std::uint32_t(amount);
        return full ? unread : 0;
    case RxMode::Timeout: break;
    }
    return 0;
}

// Scans on from ScanPos for the line end; the offer is everything up to and
// including the first one found. A partial line stays buffered.
std::uint32_t TCiaCommThread::NextLine(const std::string& lineEnd)
{
    const auto length = std::int32_t(lineEnd.size());
    TCiaCommBuffer& b = rxBuffer_;
    b.ScanPos = std::max(b.ScanPos, b.ReadPos);
    while (b.WritePos - b.ScanPos >= length) {
        if (std::memcmp(b.Data() + b.ScanPos, lineEnd.data(), lineEnd.size()) == 0) {
            b.ScanPos += length;
            return std::uint32_t(b.ScanPos - b.ReadPos);
        }
        ++b.ScanPos;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Receive side, UI thread

std::uint32_t TCiaCommThread::RxAvailable() const
{
    std::lock_guard lock(rxMutex_);
    return rxAvailable_;
}

std::int32_t TCiaCommThread::ReadBuf(void* destination, std::int32_t count)
{
    if (count <= 0)
        return 0;
    std::lock_guard lock(rxMutex_);
    const auto n = std::int32_t(std::min<std::uint32_t>(std::uint32_t(count), rxAvailable_));
    if (n == 0)
        return 0;
    rxBuffer_.Take(destination, n);
    rxAvailable_ -= std::uint32_t(n);
    return n;
}

void TCiaCommThread::DiscardReceived()
{
    std::lock_guard lock(rxMutex_);
    rxBuffer_.Clear();
    rxAvailable_ = 0;
}

void TCiaCommThread::ForgetReceived()
{
    std::lock_guard lock(rxMutex_);
    rxBuffer_.Wipe();
    rxBuffer_.Clear();
    rxAvailable_ = 0;
}

std::uint32_t TCiaCommThread::RxUnread() const
{
    std::lock_guard lock(rxMutex_);
    return std::uint32_t(rxBuffer_.Unread());
}

void TCiaCommThread::SetRxSettings(RxSettings settings)
{
    std::lock_guard lock(rxMutex_);
    if (settings == settings_)
        return;
    // A change offers by itself only what was offered and left unread (the
    // setter posts a notification for that); what the old settings held
    // back, such as a partial line, waits for the next arrival.
    if (std::uint32_t(rxBuffer_.Unread()) > rxAvailable_)
        heldAtChange_ = true;
    settings_ = std::move(settings);
}

void TCiaCommThread::ReplySent() { Signal(replyFd_); }

TCiaCommThread::Clock::time_point TCiaCommThread::LastArrival() const
{
    return Clock::time_point(Clock::duration(lastArrival_.load()));
}

// ---------------------------------------------------------------------------
// Writer thread

void TCiaCommThread::Write(const char* data, std::int32_t n)
{
    {
        std::lock_guard lock(txMutex_);
        txData_ = data;
        txLength_ = n;
        txOffset_ = 0;
    }
    Signal(txWakeFd_);
}

void TCiaCommThread::TxExecute()
{
    pollfd fds[2] = {{txWakeFd_, POLLIN, 0}, {fd_, POLLOUT, 0}};
    for (;;) {
        bool waitWritable = false;
        bool finished = false;
        bool failed = false;
        {
            std::lock_guard lock(txMutex_);
            if (txStop_)
                return;
            while (txData_ && txOffset_ < txLength_) {
                const ssize_t n =
                    ::write(fd_, txData_ + txOffset_, std::size_t(txLength_ - txOffset_));
                if (n > 0) {
                    txOffset_ += std::int32_t(n);
                } else if (n < 0 && errno == EINTR) {
                    continue;
                } else if (n < 0 && errno == EAGAIN) {
                    waitWritable = true;
                    break;
                } else {
                    failed = true;
                    break;
                }
            }
            if (txData_ && !waitWritable) {
                finished = true;
                txData_ = nullptr;
            }
        }
        if (finished) {
            if (!failed)
                failed = !serial_device::drainOutput(fd_);
            if (!stop_.load())
                window_.Post(NotifyTxEmpty, failed ? 1 : 0, session_);
            continue;
        }
        // Watch the device only while a write waits for room: a device that
        // has gone would otherwise report itself hung up to every poll.
        fds[1].fd = waitWritable ? fd_ : -1;
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
            drainEventFd(txWakeFd_);
    }
}

} // namespace kn330
