// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "cia_notify.h"

#include <mutex>
#include <new>
#include <vector>

#include <QCoreApplication>

#include "uCiaComport.h"

// Qt's event queue hands the event over under its own lock; a
// ThreadSanitizer build cannot see into an uninstrumented Qt, so the
// hand-over is announced to it here. The receiver reads the event (its
// type) before it knows the event is one of ours, so both sides use one
// fixed address rather than the event's own.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#define KN330_HANDOVER_RELEASE(p) __tsan_release(p)
#define KN330_HANDOVER_ACQUIRE(p) __tsan_acquire(p)
#else
#define KN330_HANDOVER_RELEASE(p) ((void)(p))
#define KN330_HANDOVER_ACQUIRE(p) ((void)(p))
#endif

namespace kn330 {

namespace {

// Recycled event blocks. A port posts a few notifications per arrival and
// Qt deletes each after delivery; keeping the blocks makes that free of
// heap traffic. Never destroyed, so late deletions at exit stay safe.
class NotificationPool {
public:
    void* take(std::size_t size)
    {
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                void* p = free_.back();
                free_.pop_back();
                return p;
            }
        }
        return ::operator new(size);
    }
    void give(void* p, std::size_t size) noexcept
    {
        {
            std::lock_guard lock(mutex_);
            if (free_.size() < kKept) {
                free_.push_back(p);
                return;
            }
        }
        ::operator delete(p, size);
    }

private:
    static constexpr std::size_t kKept = 256;
    std::mutex mutex_;
    std::vector<void*> free_ = [] {
        std::vector<void*> v;
        v.reserve(kKept);
        return v;
    }();
};

NotificationPool& pool()
{
    static NotificationPool* p = new NotificationPool;
    return *p;
}

// Only its address matters: the hand-over token for ThreadSanitizer.
[[maybe_unused]] char handoverToken;

} // namespace

QEvent::Type TCiaNotification::eventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void* TCiaNotification::operator new(std::size_t size)
{
    // Every block in the pool has this one size.
    if (size != sizeof(TCiaNotification))
        return ::operator new(size);
    return pool().take(size);
}

void TCiaNotification::operator delete(void* p, std::size_t size) noexcept
{
    if (size != sizeof(TCiaNotification)) {
        ::operator delete(p, size);
        return;
    }
    pool().give(p, size);
}

void TCiaNotifyWindow::Post(TCiaNotifyKind kind, std::uint32_t param, std::uint32_t session,
                            std::uint64_t seq)
{
    auto* notification = new TCiaNotification(kind, param, session, seq);
    KN330_HANDOVER_RELEASE(&handoverToken);
    QCoreApplication::postEvent(this, notification);
}

bool TCiaNotifyWindow::event(QEvent* e)
{
    KN330_HANDOVER_ACQUIRE(&handoverToken);
    if (e->type() != TCiaNotification::eventType())
        return QObject::event(e);
    owner_.HandleNotification(*static_cast<TCiaNotification*>(e));
    return true;
}

} // namespace kn330
