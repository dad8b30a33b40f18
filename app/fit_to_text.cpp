// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "fit_to_text.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace kn330 {

namespace {

// Pixels between a push button's frame and its caption on each side, beyond
// the style's own margin, so that a caption never touches the frame.
constexpr int kCaptionPadding = 1;

QSize captionRoom(const QPushButton* button)
{
    const QFontMetrics fm(button->font());
    const QStyle* style = button->style();
    const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    // The caption as shown: an "&" marks the Alt letter and takes no room.
    const int textWidth = fm.size(Qt::TextShowMnemonic, button->text()).width();
    return {textWidth + margin + frame + 2 * kCaptionPadding,
            fm.height() + margin + frame};
}

void setSize(QWidget* w, QSize size)
{
    if (w->minimumSize() == w->maximumSize())
        w->setFixedSize(size);
    else
        w->resize(size);
}

struct Item {
    QWidget* widget;
    QRect drawn;
    QRect now;
};

// How far two ranges [a0, a1) and [b0, b1) overlap; negative: how far apart.
int overlap(int a0, int a1, int b0, int b1) { return std::min(a1, b1) - std::max(a0, b0); }

int across(const QRect& a, const QRect& b)
{
    return overlap(a.left(), a.left() + a.width(), b.left(), b.left() + b.width());
}

int down(const QRect& a, const QRect& b)
{
    return overlap(a.top(), a.top() + a.height(), b.top(), b.top() + b.height());
}

// Moves one of two items that have come closer than kControlGap. Two items
// drawn side by side stay side by side: the one drawn further right moves
// right. Two drawn one above the other stay so: the lower one moves down.
// Otherwise the move resolves the smaller overlap. Of two items drawn at the
// same place the later one moves. Returns whether one moved.
bool separate(Item& a, Item& b)
{
    const int nowAcross = across(a.now, b.now);
    const int nowDown = down(a.now, b.now);
    if (nowAcross <= -kControlGap || nowDown <= -kControlGap || (nowAcross <= 0 && nowDown <= 0))
        return false; // apart, or only their corners are near
    const bool sideBySide = down(a.drawn, b.drawn) > 0 && across(a.drawn, b.drawn) <= 0;
    const bool stacked = across(a.drawn, b.drawn) > 0 && down(a.drawn, b.drawn) <= 0;
    if (sideBySide || (!stacked && nowAcross <= nowDown)) {
        Item& mover = b.drawn.left() >= a.drawn.left() ? b : a;
        const Item& other = &mover == &b ? a : b;
        mover.now.moveLeft(other.now.left() + other.now.width() + kControlGap);
    } else {
        Item& mover = b.drawn.top() >= a.drawn.top() ? b : a;
        const Item& other = &mover == &b ? a : b;
        mover.now.moveTop(other.now.top() + other.now.height() + kControlGap);
    }
    return true;
}

} // namespace

QSize textRoom(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return captionRoom(button);
    return control->sizeHint();
}

void fitToText(QWidget* container, const QList<QWidget*>& controls)
{
    const QSize drawnSize = container->size();
    std::vector<Item> items;
    int rightMargin = drawnSize.width();
    int bottomMargin = drawnSize.height();
    for (QWidget* w : controls) {
        const QRect drawn = w->geometry();
        items.push_back({w, drawn, QRect(drawn.topLeft(), drawn.size().expandedTo(textRoom(w)))});
        rightMargin = std::min(rightMargin, drawnSize.width() - drawn.x() - drawn.width());
        bottomMargin = std::min(bottomMargin, drawnSize.height() - drawn.y() - drawn.height());
    }

    // Items only ever move right or down, each time past another item, so
    // this ends; the bound only guards against a fault here.
    bool moved = true;
    for (std::size_t round = 0; moved && round <= items.size() * items.size(); ++round) {
        moved = false;
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t j = i + 1; j < items.size(); ++j)
                moved = separate(items[i], items[j]) || moved;
    }

    QSize size = drawnSize;
    for (const Item& item : items) {
        item.widget->setGeometry(item.now);
        size = size.expandedTo({item.now.x() + item.now.width() + std::max(rightMargin, 0),
                                item.now.y() + item.now.height() + std::max(bottomMargin, 0)});
    }
    setSize(container, size.expandedTo(container->minimumSizeHint()));
}

void fitToText(QWidget* container)
{
    fitToText(container, container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

namespace {

QList<QWidget*> childWidgets(const QWidget* container)
{
    QList<QWidget*> children;
    for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            children << w;
    return children;
}

// Grows its container whenever a child's geometry changes.
class ChildWatcher : public QObject {
public:
    ChildWatcher(QWidget* container, QList<QRect> places)
        : QObject(container), container_(container)
    {
        for (QWidget* w : childWidgets(container)) {
            places << w->geometry();
            w->installEventFilter(this);
        }
        margin_ = container->size();
        for (const QRect& r : places)
            margin_ = margin_.boundedTo(
                {container->width() - r.x() - r.width(), container->height() - r.y() - r.height()});
        margin_ = margin_.expandedTo({0, 0});
        // Children added later (panels built when first needed) are watched
        // too, with the margins of those there now.
        container->installEventFilter(this);
        grow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == container_) {
            if (event->type() == QEvent::ChildAdded)
                static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            return false;
        }
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            grow();
        return false;
    }

private:
    void grow()
    {
        QSize size = container_->size();
        for (const QWidget* w : childWidgets(container_))
            size = size.expandedTo(
                {w->x() + w->width() + margin_.width(), w->y() + w->height() + margin_.height()});
        if (size != container_->size())
            setSize(container_, size);
    }

    QWidget* container_;
    QSize margin_;
};

} // namespace

void holdGrowingChildren(QWidget* container, const QList<QRect>& later)
{
    new ChildWatcher(container, later);
}

void SameSize::add(QWidget* widget)
{
    widgets_.append(widget);
    widget->installEventFilter(this);
    match();
}

bool SameSize::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        match();
    return false;
}

void SameSize::match()
{
    QSize largest;
    for (const QWidget* w : widgets_)
        if (w != nullptr)
            largest = largest.expandedTo(w->size());
    for (QWidget* w : widgets_)
        if (w != nullptr && w->size() != largest)
            setSize(w, largest);
}

} // namespace kn330
