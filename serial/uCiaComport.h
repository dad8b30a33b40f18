// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// TCiaComPort: the event-driven serial port component. It never blocks the
// UI thread: one background thread per open port waits on the device, and
// every event is raised on the thread that owns the component (the Qt main
// thread). The settings keep the values and rules the component has always
// had, so forms and tools that configure it behave the same.

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "cia_buffers.h"
#include "cia_types.h"
#include "line_readback.h"
#include "serial_devices.h"

namespace kn330 {

class TCiaComPort;
class TCiaCommThread;
class TCiaNotifyWindow;
class TCiaTimer;
struct TCiaNotification;

using TNotifyEvent = std::function<void(TCiaComPort* Sender)>;
using TPortSendProgressEvent = std::function<void(TCiaComPort* Sender, std::int32_t Count)>;
using TPortLineEvent = std::function<void(TCiaComPort* Sender, bool State)>;
using TPortErrEvent = std::function<void(TCiaComPort* Sender, std::uint32_t Error)>;
using TPortExceptionEvent = std::function<void(TCiaComPort* Sender, const std::exception& E)>;

// Flow-control settings and the flag word kept in step with them. Each
// setter that changes a value applies the whole word to the open port.
class TFlowCtrl {
public:
    explicit TFlowCtrl(TCiaComPort* owner);

    bool RxDsrSensivity() const { return rxDsrSensivity_; }
    void setRxDsrSensivity(bool v);
    TDtrControl RxDtrControl() const { return rxDtrControl_; }
    void setRxDtrControl(TDtrControl v);
    TRtsControl RxRtsControl() const { return rxRtsControl_; }
    void setRxRtsControl(TRtsControl v);
    bool TxContinueXoff() const { return txContinueXoff_; }
    void setTxContinueXoff(bool v);
    bool TxCtsFlow() const { return txCtsFlow_; }
    void setTxCtsFlow(bool v);
    bool TxDsrFlow() const { return txDsrFlow_; }
    void setTxDsrFlow(bool v);
    bool XonXoff() const { return xonXoff_; }
    void setXonXoff(bool v);

    std::uint32_t Flags() const { return flags_; }

private:
    void replaceBits(std::uint32_t mask, std::uint32_t bits);

    TCiaComPort* owner_;
    bool rxDsrSensivity_ = false;
    TDtrControl rxDtrControl_ = dtrEnable;
    TRtsControl rxRtsControl_ = rtsEnable;
    bool txContinueXoff_ = false;
    bool txCtsFlow_ = false;
    bool txDsrFlow_ = false;
    bool xonXoff_ = false;
    std::uint32_t flags_ = 0x1011; // binary, DTR enabled, RTS enabled
};

class TCiaComPort : public QObject {
public:
    explicit TCiaComPort(QObject* owner = nullptr);
    ~TCiaComPort() override;

    TCiaComPort(const TCiaComPort&) = delete;
    TCiaComPort& operator=(const TCiaComPort&) = delete;

    // --- settings ---------------------------------------------------------
    std::int32_t Baudrate() const { return baudrate_; }
    void setBaudrate(std::int32_t v);
    std::uint8_t ByteSize() const { return byteSize_; }
    void setByteSize(std::uint8_t v);
    TFlowCtrl& FlowCtrl() { return flowCtrl_; }
    const TFlowCtrl& FlowCtrl() const { return flowCtrl_; }
    const std::string& LineEnd() const { return lineEnd_; }
    void setLineEnd(const std::string& v);
    bool LineMode() const { return lineMode_; }
    void setLineMode(bool v);
    TParity Parity() const { return parity_; }
    void setParity(TParity v);
    std::int32_t Port() const { return port_; }
    void setPort(std::int32_t v) { port_ = v; }
    // The device opened for Port; empty (the default) means comDevicePath
    // of Port. Stored only; used by the next open. Messages keep naming the
    // port ("COM1").
    const std::string& Device() const { return device_; }
    void setDevice(const std::string& v) { device_ = v; }
    // The path the next open uses: Device, or comDevicePath(Port).
    std::string DevicePath() const;
    TPortOptions PortOptions() const { return portOptions_; }
    void setPortOptions(TPortOptions v) { portOptions_ = v; }
    std::uint32_t RxBuffer() const { return rxBuffer_; }
    void setRxBuffer(std::uint32_t v);
    std::int32_t RxTimeout() const { return rxTimeout_; }
    void setRxTimeout(std::int32_t v); // throws ECiaComPort for v < 0
    std::int32_t RxThresholdAmount() const { return rxThresholdAmount_; }
    void setRxThresholdAmount(std::int32_t v);
    bool RxThresholdUse() const { return rxThresholdUse_; }
    void setRxThresholdUse(bool v);
    TStopBits StopBits() const { return stopBits_; }
    void setStopBits(TStopBits v);
    std::uint32_t TxBuffer() const { return txBuffer_; }
    void setTxBuffer(std::uint32_t v) { txBuffer_ = v; }
    std::string Version() const { return "1.15"; }
    void setVersion(const std::string&) {} // the version is fixed

    // --- open and close ---------------------------------------------------
    bool Active() const { return thread_ != nullptr; }
    // True opens (throws ECiaComPort "Nie można otworzyć portu 'COMn'" and
    // stays closed when that fails); False closes. An unchanged value does
    // nothing.
    void setActive(bool v);
    // Opens unless open; true when the port is open afterwards. Never throws.
    bool TryOpen();
    // Why the last TryOpen() failed, so that whoever reports the failure can
    // say why; none after one that succeeded.
    const std::optional<ECiaComPort>& LastOpenFailure() const { return lastOpenFailure_; }
    // A modem line the open port's driver holds other than the flag word
    // asks for (DTR off, RTS on): worth a warning, not a refusal. None when
    // closed, or where the device has no modem lines.
    const serial_device::ModemLineMismatch& ModemLineWarning() const { return lineWarning_; }

    // Where the adapter behind the device is looked up before an open: an
    // adapter whose driver cannot run at Baudrate is refused before
    // anything is sent. The machine's own, or $KN330_DEVICE_ROOT's.
    void setDeviceRoot(DeviceRoot root) { deviceRoot_ = std::move(root); }

    // How the line settings are read back after an open; tests stand in for
    // drivers a pseudo-terminal cannot play. Used by the next open.
    void setLineReader(serial_device::LineReader reader) { lineReader_ = std::move(reader); }

    // --- transmit and receive (UI thread) ---------------------------------
    // Throw ECiaComPort "Port not open" on a closed port. Return the count
    // queued: every byte is sent, in call order, without blocking.
    std::int32_t SendStr(const std::string& s);
    std::int32_t SendBuf(const void* data, std::int32_t count);
    // Bytes the owner may read now. 0 on a closed port. At most RxBuffer
    // bytes are held unread: what arrives beyond that is dropped, counted
    // (RxDiscarded) and, with EventError, reported as CE_RXOVER.
    std::uint32_t RxCount() const;
    std::int32_t ReadBuf(void* destination, std::int32_t count);
    // Replaces s by the RxCount() bytes on offer (empty when there are none).
    void ReadStr(std::string& s);
    // Discards what the driver holds in its input queue.
    void PurgeRx();
    // Wipes the component's copies of the bytes that went over the line:
    // the receive buffer whole (what it held unread is dropped), the
    // transmit queue and the last chunk written, unless still being sent.
    // For a secret that was on the line (the access code): a store is also
    // wiped whenever it grows or goes.
    void ForgetTraffic();

    // --- events, raised on the UI thread; unassigned means not raised ------
    TPortExceptionEvent OnBGException;
    TNotifyEvent OnDataAvailable;
    TNotifyEvent OnDataSent;
    TPortSendProgressEvent OnSendProgress;
    TPortLineEvent OnCtsChanged;
    TPortLineEvent OnDsrChanged;
    TPortErrEvent OnError;
    // The port opened (true) or closed (false): by Active, TryOpen, or because
    // its device went away.
    TPortLineEvent OnActiveChanged;

    // --- read-only views for tests, benchmarks and diagnostics ---------------
    std::uint32_t XonLimit() const { return xonLimit_; }
    std::uint32_t XoffLimit() const { return xoffLimit_; }
    // The line settings the open port's driver holds now; nullopt when closed.
    std::optional<termios> AppliedLineSettings() const;
    // The events the open port reports (cia_events bits); 0 when closed.
    std::uint32_t EventMask() const;
    bool Sending() const { return sending_; }
    std::int32_t LastChunkSize() const { return lastChunkSize_; }
    bool HasRxTimer() const { return rxTimer_ != nullptr; }
    // Received bytes dropped since the port opened because RxBuffer bytes
    // were waiting unread; 0 when closed.
    std::uint64_t RxDiscarded() const;
    // Received bytes held unread, on offer or not yet (a partial line, a
    // remainder below the threshold); 0 when closed.
    std::uint32_t RxUnread() const;
    // Kernel thread id of the open port's receive thread; 0 when closed.
    pid_t CommThreadId() const;

private:
    friend class TFlowCtrl;
    friend class TCiaNotifyWindow;

    struct RxModeSettings;
    void OpenPort();
    std::optional<SpeedRefusal> CheckLine(int fd);
    void ClosePort();
    void DeliverBeforeClose();
    void ShutdownThread();
    std::int32_t ReceiveLimit() const;
    bool BufferedMode() const { return lineMode_ || rxThresholdUse_ || rxTimeout_ > 0; }
    void PushRxSettings();
    void PostDataAvailable();
    template <class Change> void ApplyLineSetting(Change change);
    void ApplyFlowCtrl();

    void WriteChunk(const char* data, std::int32_t n);
    void TxQueueEmpty(bool writeFailed);
    void RestartRxTimer();
    void RxTimerExpired();
    void DeviceLost();
    void ActiveChanged();

    void HandleNotification(const TCiaNotification& n);
    template <class Call> void Guarded(Call&& call);

    std::int32_t baudrate_ = 9600;
    std::uint8_t byteSize_ = 8;
    TFlowCtrl flowCtrl_{this};
    std::string lineEnd_ = "\r\n";
    bool lineMode_ = false;
    TParity parity_ = ptNone;
    std::int32_t port_ = 0;
    std::string device_;
    TPortOptions portOptions_;
    std::uint32_t rxBuffer_ = 8192;
    std::int32_t rxTimeout_ = 0;
    std::int32_t rxThresholdAmount_ = 0;
    bool rxThresholdUse_ = false;
    TStopBits stopBits_ = sbOne;
    std::uint32_t txBuffer_ = 8192;

    DeviceRoot deviceRoot_;
    serial_device::LineReader lineReader_ = serial_device::readLineBack;
    serial_device::ModemLineMismatch lineWarning_;
    std::optional<ECiaComPort> lastOpenFailure_;

    std::uint32_t xonLimit_ = (8192u >> 2) * 3;
    std::uint32_t xoffLimit_ = 8192u >> 1;
    bool destroying_ = false;

    std::unique_ptr<TCiaNotifyWindow> window_;
    std::unique_ptr<TCiaTimer> rxTimer_;
    std::unique_ptr<TCiaCommThread> thread_;
    // Counts opens; notifications of an earlier open are recognised by it and
    // dropped, so nothing from a closed port reaches the owner.
    std::uint32_t session_ = 0;

    TCiaTxBuffer txQueue_;
    // The bytes of the write that is with the driver. Owned here, not by the
    // caller or the queue, until its transmit-empty notification is handled.
    TCiaCustomBuffer txChunk_;
    bool sending_ = false;
    std::int32_t lastChunkSize_ = 0;
};

} // namespace kn330
