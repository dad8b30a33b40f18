// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// How the port's threads reach the UI thread: numbered notifications posted
// through Qt's event queue to a QObject that lives on the UI thread.

#include <cstdint>

#include <QEvent>
#include <QObject>

namespace kn330 {

class TCiaComPort;

enum TCiaNotifyKind : std::uint32_t {
    NotifyDataAvailable = 0x403,
    NotifyTxEmpty = 0x404,
    NotifyCtsChanged = 0x405,
    NotifyDsrChanged = 0x406,
    NotifyError = 0x407,
    NotifyRestartRxTimer = 0x408,
    // The device went away; the UI thread closes the port.
    NotifyDeviceLost = 0x409,
};

// One notification. `session` tells which open of the port it belongs to;
// `seq` is non-zero for a sent notification, whose sender waits for the
// reply. Events come from a small free list, so steady traffic allocates
// nothing.
struct TCiaNotification final : QEvent {
    TCiaNotification(TCiaNotifyKind kind, std::uint32_t param, std::uint32_t session,
                     std::uint64_t seq = 0)
        : QEvent(eventType()), kind(kind), param(param), session(session), seq(seq)
    {
    }

    static QEvent::Type eventType();
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    TCiaNotifyKind kind;
    std::uint32_t param;
    std::uint32_t session;
    std::uint64_t seq;
};

// The component's hidden receiver on the UI thread.
class TCiaNotifyWindow final : public QObject {
public:
    explicit TCiaNotifyWindow(TCiaComPort& owner) : owner_(owner) {}

    // Thread-safe: queues the notification for the UI thread.
    void Post(TCiaNotifyKind kind, std::uint32_t param, std::uint32_t session,
              std::uint64_t seq = 0);

protected:
    bool event(QEvent* e) override;

private:
    TCiaComPort& owner_;
};

} // namespace kn330
