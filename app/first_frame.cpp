// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "first_frame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kn330 {

namespace {

// Watches the window's paint events; owned by the window.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget& window, std::function<void()> action)
        : QObject(&window), action_(std::move(action))
    {
        window.installEventFilter(this);
        QTimer::singleShot(kFirstFrameWaitMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The window's paint comes first in the painting of a frame, which
        // ends with the flush to the screen: a call queued now runs after
        // both.
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [this] { run(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void run()
    {
        if (!action_)
            return;
        parent()->removeEventFilter(this);
        const std::function<void()> action = std::move(action_);
        action_ = nullptr;
        deleteLater();
        action();
    }

    std::function<void()> action_;
};

} // namespace

void afterFirstFrame(QWidget& window, std::function<void()> action)
{
    new FirstFrame(window, std::move(action));
}

} // namespace kn330
