// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "uCiaComport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "adapter_check.h"
#include "cia_comm_thread.h"
#include "cia_notify.h"
#include "cia_timer.h"
#include "line_settings.h"
#include "port_names.h"
#include "serial_device.h"

namespace kn330 {

// ---------------------------------------------------------------------------
// TFlowCtrl

TFlowCtrl::TFlowCtrl(TCiaComPort* owner) : owner_(owner) {}

void TFlowCtrl::replaceBits(std::uint32_t mask, std::uint32_t bits)
{
    // fBinary is never cleared: the line is always a byte transport.
    flags_ = ((flags_ & ~mask) | bits) | cia_flags::fBinary;
    owner_->ApplyFlowCtrl();
}

void TFlowCtrl::setRxDsrSensivity(bool v)
{
    if (v == rxDsrSensivity_)
        return;
    rxDsrSensivity_ = v;
    replaceBits(cia_flags::fDsrSensitivity, v ? cia_flags::fDsrSensitivity : 0);
}

void TFlowCtrl::setRxDtrControl(TDtrControl v)
{
    if (v == rxDtrControl_)
        return;
    rxDtrControl_ = v;
    replaceBits(cia_flags::fDtrControl, std::uint32_t(v) << cia_flags::dtrShift);
}

void TFlowCtrl::setRxRtsControl(TRtsControl v)
{
    if (v == rxRtsControl_)
        return;
    rxRtsControl_ = v;
    replaceBits(cia_flags::fRtsControl, std::uint32_t(v) << cia_flags::rtsShift);
}

void TFlowCtrl::setTxContinueXoff(bool v)
{
    if (v == txContinueXoff_)
        return;
    txContinueXoff_ = v;
    replaceBits(cia_flags::fTXContinueOnXoff, v ? cia_flags::fTXContinueOnXoff : 0);
}

void TFlowCtrl::setTxCtsFlow(bool v)
{
    if (v == txCtsFlow_)
        return;
    txCtsFlow_ = v;
    replaceBits(cia_flags::fOutxCtsFlow, v ? cia_flags::fOutxCtsFlow : 0);
}

void TFlowCtrl::setTxDsrFlow(bool v)
{
    if (v == txDsrFlow_)
        return;
    txDsrFlow_ = v;
    replaceBits(cia_flags::fOutxDsrFlow, v ? cia_flags::fOutxDsrFlow : 0);
}

void TFlowCtrl::setXonXoff(bool v)
{
    if (v == xonXoff_)
        return;
    xonXoff_ = v;
    const std::uint32_t both = cia_flags::fOutX | cia_flags::fInX;
    replaceBits(both, v ? both : 0);
}

// ---------------------------------------------------------------------------
// Construction

TCiaComPort::TCiaComPort(QObject* owner)
    : QObject(owner),
      deviceRoot_(DeviceRoot::fromEnvironment(QProcessEnvironment::systemEnvironment())),
      window_(std::make_unique<TCiaNotifyWindow>(*this))
{
}

TCiaComPort::~TCiaComPort()
{
    destroying_ = true;
    if (Active())
        ClosePort();
    rxTimer_.reset();
    // window_ goes last: Qt drops the notifications still queued for it.
}

// ---------------------------------------------------------------------------
// Settings

template <class Change> void TCiaComPort::ApplyLineSetting(Change change)
{
    if (!thread_)
        return;
    termios t{};
    if (!serial_device::readSettings(thread_->Fd(), t))
        return;
    change(t);
    serial_device::writeSettings(thread_->Fd(), t); // a refused value leaves the old one
}

void TCiaComPort::setBaudrate(std::int32_t v)
{
    if (v == baudrate_)
        return;
    baudrate_ = v;
    ApplyLineSetting([v](termios& t) { line_settings::applyBaudrate(t, v); });
}

void TCiaComPort::setByteSize(std::uint8_t v)
{
    if (v == byteSize_)
        return;
    byteSize_ = v;
    ApplyLineSetting([v](termios& t) { line_settings::applyByteSize(t, v); });
}

void TCiaComPort::setParity(TParity v)
{
    if (v == parity_)
        return;
    parity_ = v;
    ApplyLineSetting([v](termios& t) { line_settings::applyParity(t, v); });
}

void TCiaComPort::setStopBits(TStopBits v)
{
    if (v == stopBits_)
        return;
    stopBits_ = v;
    ApplyLineSetting([v](termios& t) { line_settings::applyStopBits(t, v); });
}

void TCiaComPort::ApplyFlowCtrl()
{
    if (!thread_)
        return;
    const std::uint32_t flags = flowCtrl_.Flags();
    ApplyLineSetting([flags](termios& t) { line_settings::applyFlags(t, flags); });
    const auto lines = line_settings::modemLines(flags);
    serial_device::setModemLines(thread_->Fd(), lines.dtr, lines.rts);
}

void TCiaComPort::setRxBuffer(std::uint32_t v)
{
    if (v == rxBuffer_)
        return;
    rxBuffer_ = v;
    // A change swaps the fractions the constructor used. Linux keeps no
    // XON/XOFF limits, so the values are only kept, not applied.
    xoffLimit_ = (v >> 2) * 3;
    xonLimit_ = v >> 1;
}

void TCiaComPort::setLineEnd(const std::string& v)
{
    lineEnd_ = v;
    PushRxSettings();
}

void TCiaComPort::setLineMode(bool v)
{
    if (v == lineMode_)
        return;
    lineMode_ = v;
    if (v) {
        rxThresholdUse_ = false;
        rxTimeout_ = 0; // the receive timer, if any, is kept as it is
    }
    PushRxSettings();
    if (!v && RxCount() > 0)
        PostDataAvailable();
}

void TCiaComPort::setRxThresholdUse(bool v)
{
    if (v == rxThresholdUse_)
        return;
    rxThresholdUse_ = v;
    if (v) {
        lineMode_ = false;
        rxTimeout_ = 0;
    }
    PushRxSettings();
    if (!v && RxCount() > 0)
        PostDataAvailable();
}

void TCiaComPort::setRxThresholdAmount(std::int32_t v)
{
    rxThresholdAmount_ = v;
    PushRxSettings();
}

void TCiaComPort::setRxTimeout(std::int32_t v)
{
    if (v < 0)
        throw ECiaComPort("Value can not be negatieve");
    if (v == rxTimeout_)
        return;
    rxTimeout_ = v;
    if (v > 0) {
        lineMode_ = false;
        rxThresholdUse_ = false;
        if (!rxTimer_) {
            rxTimer_ = std::make_unique<TCiaTimer>([this] {
                Guarded([this] {
                    const auto last =
                        thread_ ? thread_->LastArrival() : TCiaTimer::Clock::time_point{};
                    if (rxTimer_ && rxTimer_->Expire(last))
                        RxTimerExpired();
                });
            });
        }
        rxTimer_->setInterval(v);
        PushRxSettings();
        if (thread_)
            thread_->RearmRxTimer();
        if (Active() && RxCount() > 0)
            rxTimer_->setEnabled(true);
    } else {
        rxTimer_.reset();
        PushRxSettings();
    }
}

struct TCiaComPort::RxModeSettings {
    static TCiaCommThread::RxSettings of(const TCiaComPort& p)
    {
        using Mode = TCiaCommThread::RxMode;
        const Mode mode = p.rxTimeout_ > 0 ? Mode::Timeout
            : p.lineMode_                  ? Mode::Line
            : p.rxThresholdUse_            ? Mode::Threshold
                                           : Mode::Direct;
        return {mode, p.rxThresholdAmount_, p.lineEnd_};
    }
};

void TCiaComPort::PushRxSettings()
{
    if (thread_)
        thread_->SetRxSettings(RxModeSettings::of(*this));
}

// ---------------------------------------------------------------------------
// Open and close

std::string TCiaComPort::DevicePath() const
{
    return device_.empty() ? comDevicePath(port_) : device_;
}

void TCiaComPort::setActive(bool v)
{
    if (v == Active())
        return;
    if (v)
        OpenPort();
    else
        ClosePort();
    if (Active() == v)
        ActiveChanged();
}

void TCiaComPort::ActiveChanged()
{
    if (OnActiveChanged && !destroying_)
        OnActiveChanged(this, Active());
}

bool TCiaComPort::TryOpen()
{
    lastOpenFailure_.reset();
    try {
        setActive(true);
        return true;
    } catch (const ECiaComPort& e) {
        lastOpenFailure_ = e;
        return false;
    } catch (...) {
        return false;
    }
}

namespace {

// kCannotOpenPort for the port `name`, as written: the window and kn330ctl
// show it in their language.
std::string cannotOpen(const std::string& name)
{
    std::string text = kCannotOpenPort;
    return text.replace(text.find("%1"), 2, name);
}

} // namespace

void TCiaComPort::OpenPort()
{
    const std::string name = comPortName(port_);
    const std::string path = DevicePath();
    // An older kernel may report the speed asked for while the chip runs
    // at another: what the driver is known to do decides first.
    if (auto refusal = adapterRefusal(deviceRoot_, path, baudrate_))
        throw ECiaComPort(cannotOpen(name), std::move(*refusal));
    serial_device::OpenDevice device = serial_device::openExclusive(path.c_str());
    if (device.fd < 0)
        throw ECiaComPort(cannotOpen(name), errno);
    const int fd = device.fd;

    // Settings the driver refuses leave its previous values; only the speed
    // is checked below, since a run at another speed cannot work.
    termios t{};
    if (serial_device::readSettings(fd, t)) {
        line_settings::makeRaw(t);
        line_settings::applyBaudrate(t, baudrate_);
        line_settings::applyFlags(t, flowCtrl_.Flags());
        line_settings::applyByteSize(t, byteSize_);
        line_settings::applyParity(t, parity_);
        line_settings::applyStopBits(t, stopBits_);
        serial_device::writeSettings(fd, t);
    }
    const auto lines = line_settings::modemLines(flowCtrl_.Flags());
    serial_device::setModemLines(fd, lines.dtr, lines.rts);
    if (auto refusal = CheckLine(fd)) {
        serial_device::closeDevice(device); // nothing has been sent
        throw ECiaComPort(cannotOpen(name), std::move(*refusal));
    }

    using namespace cia_events;
    std::uint32_t mask = EV_RXCHAR | EV_TXEMPTY;
    if (portOptions_.contains(EventCtsDsr))
        mask |= EV_CTS | EV_DSR;
    if (portOptions_.contains(EventError))
        mask |= EV_ERR;

    std::unique_ptr<TCiaCommThread> thread;
    try {
        thread = std::make_unique<TCiaCommThread>(std::move(device), *window_, session_ + 1, mask,
                                                  RxModeSettings::of(*this), ReceiveLimit());
        thread->Start();
    } catch (const std::exception&) {
        throw ECiaComPort(cannotOpen(name));
    }
    ++session_;
    thread_ = std::move(thread);
}

std::optional<SpeedRefusal> TCiaComPort::CheckLine(int fd)
{
    const serial_device::LineReadBack back = lineReader_(fd);
    // A speed that cannot be read is no reason to refuse: the driver may
    // still have set it.
    if (back.baudrate && !speedWithinTolerance(baudrate_, *back.baudrate))
        return SpeedRefusal{SpeedRefusal::Kind::ReadBack, baudrate_, *back.baudrate, {}, {}};
    const auto asked = line_settings::modemLines(flowCtrl_.Flags());
    lineWarning_ = serial_device::modemLineMismatch(asked.dtr, asked.rts, back);
    return std::nullopt;
}

std::int32_t TCiaComPort::ReceiveLimit() const
{
    // RxBuffer sizes the input queue at the open, as the driver's queue
    // size always has; 0 would take nothing, so the terminal layer's own
    // 4 KiB queue stands in for it.
    constexpr std::uint32_t kTerminalQueue = 4096;
    return std::int32_t(std::min<std::uint32_t>(rxBuffer_ ? rxBuffer_ : kTerminalQueue, INT32_MAX));
}

void TCiaComPort::DeliverBeforeClose()
{
    // Bytes still waiting for their quiet period (or offered and left
    // unread) are handed over once, directly, before the port goes.
    if (!destroying_ && BufferedMode() && RxCount() > 0 && OnDataAvailable)
        OnDataAvailable(this);
}

void TCiaComPort::ClosePort()
{
    DeliverBeforeClose(); // an exception here leaves the port open
    if (Active())         // the handler may have closed it already
        ShutdownThread();
}

void TCiaComPort::ShutdownThread()
{
    thread_->Stop();
    thread_.reset(); // closes the device
    lineWarning_ = {};
    // What was queued for this port would go to whatever port opens next.
    txQueue_.Clear();
    sending_ = false;
}

// ---------------------------------------------------------------------------
// Transmit

std::int32_t TCiaComPort::SendStr(const std::string& s)
{
    return SendBuf(s.data(), std::int32_t(s.size()));
}

std::int32_t TCiaComPort::SendBuf(const void* data, std::int32_t count)
{
    if (!Active())
        throw ECiaComPort("Port not open");
    if (count <= 0 || data == nullptr)
        return 0;
    const auto* bytes = static_cast<const char*>(data);
    if (!sending_ && txQueue_.Pending() == 0) {
        // A TxBuffer of 0 would give empty chunks and lose the rest; treat
        // it as "no limit".
        const std::int32_t limit =
            txBuffer_ ? std::int32_t(std::min<std::uint32_t>(txBuffer_, INT32_MAX)) : count;
        const std::int32_t n = std::min(count, limit);
        WriteChunk(bytes, n);
        txQueue_.Append(bytes + n, count - n);
    } else {
        txQueue_.Append(bytes, count);
    }
    return count;
}

void TCiaComPort::WriteChunk(const char* data, std::int32_t n)
{
    txChunk_.EnsureRoom(0, n);
    std::memcpy(txChunk_.Data(), data, std::size_t(n));
    sending_ = true;
    lastChunkSize_ = n;
    thread_->Write(txChunk_.Data(), n);
}

void TCiaComPort::TxQueueEmpty(bool writeFailed)
{
    if (writeFailed) {
        // The device refused the bytes (it has gone, as a rule). Nothing of
        // the queue can follow them in order; drop it and let new sends
        // start afresh rather than wait forever for a transmit-empty.
        txQueue_.Clear();
        sending_ = false;
        return;
    }
    Guarded([&] {
        if (OnSendProgress)
            OnSendProgress(this, lastChunkSize_);
    });
    if (!Active())
        return; // the handler closed the port
    if (txQueue_.Pending() > 0) {
        const std::int32_t limit = txBuffer_
            ? std::int32_t(std::min<std::uint32_t>(txBuffer_, INT32_MAX))
            : txQueue_.Pending();
        const std::int32_t n = std::min(txQueue_.Pending(), limit);
        WriteChunk(txQueue_.Take(n), n);
        return;
    }
    sending_ = false;
    Guarded([&] {
        if (OnDataSent)
            OnDataSent(this);
    });
}

// ---------------------------------------------------------------------------
// Receive

std::uint32_t TCiaComPort::RxCount() const { return thread_ ? thread_->RxAvailable() : 0; }

std::int32_t TCiaComPort::ReadBuf(void* destination, std::int32_t count)
{
    if (!thread_ || destination == nullptr)
        return 0;
    return thread_->ReadBuf(destination, count);
}

void TCiaComPort::ReadStr(std::string& s)
{
    s.resize(RxCount());
    s.resize(std::size_t(ReadBuf(s.data(), std::int32_t(s.size()))));
}

void TCiaComPort::PurgeRx()
{
    if (!thread_)
        return;
    serial_device::purgeInput(thread_->Fd());
    // Direct mode keeps what has arrived in the receive buffer until the
    // owner reads it; that is the input queue the owner means.
    if (!BufferedMode())
        thread_->DiscardReceived();
}

void TCiaComPort::ForgetTraffic()
{
    if (thread_)
        thread_->ForgetReceived();
    // While a chunk is with the driver, it and the queue behind it must stay.
    if (!sending_) {
        txChunk_.Wipe();
        txQueue_.Clear();
        txQueue_.Wipe();
    }
}

void TCiaComPort::PostDataAvailable() { window_->Post(NotifyDataAvailable, 0, session_); }

void TCiaComPort::RestartRxTimer()
{
    if (!OnDataAvailable) {
        thread_->DiscardReceived(); // nobody to hand them to
        thread_->RearmRxTimer();
        return;
    }
    if (!rxTimer_) {
        thread_->RearmRxTimer();
        return;
    }
    rxTimer_->Restart(thread_->LastArrival());
}

void TCiaComPort::RxTimerExpired()
{
    if (!thread_)
        return;
    // From here on the next arrival must post a restart again. An arrival
    // that came just before this point was not posted; catch it here.
    thread_->RearmRxTimer();
    const auto last = thread_->LastArrival();
    if (TCiaTimer::Clock::now() < last + std::chrono::milliseconds(rxTimer_->Interval())) {
        rxTimer_->Restart(last);
        return;
    }
    if (RxCount() > 0)
        PostDataAvailable();
}

void TCiaComPort::DeviceLost()
{
    // The device cannot come back under this descriptor; close it here so
    // that the next TryOpen opens the device afresh (or fails cleanly).
    Guarded([this] { DeliverBeforeClose(); });
    if (Active()) { // unless the owner closed it while taking the last bytes
        ShutdownThread();
        Guarded([this] { ActiveChanged(); });
    }
    Guarded([this] {
        if (OnError)
            OnError(this, cia_errors::CE_IOE);
    });
}

// ---------------------------------------------------------------------------
// Notifications

// Exceptions raised while handling a notification (the owner's handlers
// included) go to OnBGException and never further: they must not unwind
// through Qt's event dispatch, and the application's handler must not see
// them.
template <class Call> void TCiaComPort::Guarded(Call&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        if (OnBGException) {
            try {
                OnBGException(this, e);
            } catch (...) {
            }
        }
    } catch (...) {
    }
}

void TCiaComPort::HandleNotification(const TCiaNotification& n)
{
    // A notification from an earlier open of the port has nothing to act on.
    if (!thread_ || n.session != session_)
        return;
    switch (n.kind) {
    case NotifyDataAvailable: {
        const bool assigned = bool(OnDataAvailable);
        if (assigned)
            Guarded([this] { OnDataAvailable(this); });
        else if (n.seq != 0)
            thread_->DiscardReceived(); // received while nobody listens
        if (n.seq != 0 && thread_ && n.session == session_)
            thread_->ReplySent();
        return;
    }
    case NotifyTxEmpty: TxQueueEmpty(n.param != 0); return;
    case NotifyCtsChanged:
        Guarded([&] {
            if (OnCtsChanged)
                OnCtsChanged(this, (n.param & cia_modem::MS_CTS_ON) != 0);
        });
        return;
    case NotifyDsrChanged:
        Guarded([&] {
            if (OnDsrChanged)
                OnDsrChanged(this, (n.param & cia_modem::MS_DSR_ON) != 0);
        });
        return;
    case NotifyError:
        Guarded([&] {
            if (OnError)
                OnError(this, n.param);
        });
        return;
    case NotifyRestartRxTimer: Guarded([this] { RestartRxTimer(); }); return;
    case NotifyDeviceLost: DeviceLost(); return;
    }
}

// ---------------------------------------------------------------------------
// Views

std::optional<termios> TCiaComPort::AppliedLineSettings() const
{
    termios t{};
    if (!thread_ || !serial_device::readSettings(thread_->Fd(), t))
        return std::nullopt;
    return t;
}

std::uint32_t TCiaComPort::EventMask() const { return thread_ ? thread_->EventMask() : 0; }

std::uint64_t TCiaComPort::RxDiscarded() const { return thread_ ? thread_->RxDiscarded() : 0; }

std::uint32_t TCiaComPort::RxUnread() const { return thread_ ? thread_->RxUnread() : 0; }

pid_t TCiaComPort::CommThreadId() const { return thread_ ? thread_->ThreadId() : 0; }

} // namespace kn330
