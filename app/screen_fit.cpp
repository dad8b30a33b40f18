// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace kn330 {

namespace {

// The least room kept for the title bar and borders a desktop draws around
// the window, in the window's own pixels: the window manager tells the real
// ones only once the window is shown, and some never do.
constexpr QMargins kFrameAllowance{4, 32, 4, 4};

// The scrolling window may be made as low as this share of its drawn height.
constexpr int kMinimumHeightPercent = 50;

// A scroll area that asks for its widget's whole size: QScrollArea's own
// size hint stops at a few dozen lines of text, which would cut the window
// short on any screen.
class WholeWidgetArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget() != nullptr ? widget()->size() + QSize(frame, frame)
                                   : QScrollArea::sizeHint();
    }
};

class ScreenFit : public QObject {
public:
    ScreenFit(QMainWindow& window, QScrollArea& area)
        : QObject(&window), window_(window), area_(area)
    {
        area_.widget()->installEventFilter(this);
        window_.installEventFilter(this);
        // The control that gets the focus, by a key or by the window's own
        // doing (a refused field), scrolls into view.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && area_.widget()->isAncestorOf(now))
                area_.ensureWidgetVisible(now);
        });
        // Sized here, not by the layout: the layout would hold the window at
        // its drawn size whatever the screen.
        window_.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        fit();
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
            if (watched == area_.widget()) {
                area_.updateGeometry();
                fit();
            }
            break;
        case QEvent::Show:
            if (watched == &window_)
                followScreen();
            break;
        case QEvent::Move:
            // The desktop's real frame, known once the window is shown, is
            // kept where it is larger than the allowance made for it.
            if (watched == &window_ && !frameKnown_ && window_.isVisible() &&
                window_.frameGeometry() != window_.geometry()) {
                frameKnown_ = true;
                fit();
            }
            break;
        case QEvent::ScreenChangeInternal:
            if (watched == &window_) {
                followScreen();
                fit();
            }
            break;
        default: break;
        }
        return false;
    }

private:
    // The window's drawn size: menu bar, the whole central widget, status bar.
    QSize drawnSize() const
    {
        window_.layout()->invalidate();
        return window_.sizeHint();
    }

    // Where the window itself (without its frame) may lie.
    QRect room() const
    {
        const QScreen* screen = window_.screen();
        if (screen == nullptr)
            return {};
        if (!window_.isVisible())
            return windowRoom(*screen);
        // The frame the window manager reports where it is larger.
        const QRect outer = window_.frameGeometry();
        const QRect inner = window_.geometry();
        const QMargins frame{std::max(kFrameAllowance.left(), inner.left() - outer.left()),
                             std::max(kFrameAllowance.top(), inner.top() - outer.top()),
                             std::max(kFrameAllowance.right(), outer.right() - inner.right()),
                             std::max(kFrameAllowance.bottom(), outer.bottom() - inner.bottom())};
        return screen->availableGeometry().marginsRemoved(frame);
    }

    void fit()
    {
        const QSize drawn = drawnSize();
        const QRect free = room();
        if (free.isEmpty() || (drawn.width() <= free.width() && drawn.height() <= free.height())) {
            window_.setFixedSize(drawn);
            return;
        }
        // The drawn size with room for the scroll bars it then needs.
        QSize whole = drawn;
        if (drawn.height() > free.height())
            whole.rwidth() += area_.verticalScrollBar()->sizeHint().width();
        if (whole.width() > free.width())
            whole.rheight() += area_.horizontalScrollBar()->sizeHint().height();
        const QSize fitted = whole.boundedTo(free.size());
        window_.setMinimumSize(
            fitted.width(), std::min(fitted.height(), whole.height() * kMinimumHeightPercent / 100));
        window_.setMaximumSize(whole);
        window_.resize(fitted);
        if (window_.isVisible())
            keepInside(free);
    }

    // In the middle of the free area, or at its top when the window fills it.
    void place()
    {
        const QRect free = room();
        if (free.isEmpty())
            return;
        QRect frame = window_.rect();
        frame.moveCenter(free.center());
        window_.move(std::max(frame.left(), free.left()) - kFrameAllowance.left(),
                     std::max(frame.top(), free.top()) - kFrameAllowance.top());
    }

    // A window that grew past the free area's edge moves back inside.
    void keepInside(const QRect& free)
    {
        const QRect at = window_.geometry();
        const QPoint shift(std::max(free.left() - at.left(), std::min(0, free.right() - at.right())),
                           std::max(free.top() - at.top(), std::min(0, free.bottom() - at.bottom())));
        if (!shift.isNull())
            window_.move(window_.pos() + shift);
    }

    // The free area changes with the screen's panels and with the screen.
    void followScreen()
    {
        QScreen* screen = window_.screen();
        if (screen == watchedScreen_)
            return;
        if (watchedScreen_ != nullptr)
            disconnect(watchedScreen_, nullptr, this, nullptr);
        watchedScreen_ = screen;
        if (screen != nullptr)
            connect(screen, &QScreen::availableGeometryChanged, this, [this] { fit(); });
    }

    QMainWindow& window_;
    QScrollArea& area_;
    QPointer<QScreen> watchedScreen_;
    bool frameKnown_ = false;
};

} // namespace

QRect windowRoom(const QScreen& screen)
{
    return screen.availableGeometry().marginsRemoved(kFrameAllowance);
}

void fitToScreen(QMainWindow& window)
{
    QWidget* client = window.takeCentralWidget();
    auto* area = new WholeWidgetArea(&window);
    area->setObjectName(QStringLiteral("ClientScroll"));
    area->setFrameShape(QFrame::NoFrame);
    // Not a stop of Tab: the keys go to the controls inside.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(client);
    window.setCentralWidget(area);
    new ScreenFit(window, *area);
}

void fitToScreen(QMessageBox& box)
{
    const QWidget* parent = box.parentWidget();
    const QScreen* screen = parent != nullptr ? parent->screen() : box.screen();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (screen == nullptr || label == nullptr || grid == nullptr)
        return;
    const int room = windowRoom(*screen).height();
    const int tall = grid->totalSizeHint().height();
    if (tall <= room)
        return;
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("MessageScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(label);
    // As wide as the longest line, as high as the room leaves beside the
    // buttons.
    const int text = label->sizeHint().height();
    area->setMinimumWidth(label->sizeHint().width() +
                          area->verticalScrollBar()->sizeHint().width());
    area->setFixedHeight(std::max(room - (tall - text), 4 * label->fontMetrics().height()));
    grid->addWidget(area, row, column, rows, columns);
}

} // namespace kn330
