// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Keeps the hand-placed forms readable with whatever font the machine has.
//
// The window and the access-code dialog are drawn for one small font at fixed
// positions and sizes. With a wider or larger font a text may need more room
// than its control was drawn with: the control then grows to its text, what
// stands to its right or below moves along so that nothing overlaps, and the
// container grows last. Where the text fits, every position and size stays as
// drawn.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace kn330 {

// The smallest distance kept between two controls that had to move.
inline constexpr int kControlGap = 6;

// The room a control needs to show its text whole with its font: a push
// button its caption within the style's margins (not the style's minimum
// button width), a masked edit every position of its mask, any other control
// its size hint.
QSize textRoom(const QWidget* control);

// Grows `controls` (children of `container`, at the geometry they were drawn
// with) to their textRoom. A control that then comes closer than kControlGap
// to another moves away from it, right or down, whichever resolves the
// smaller overlap; a control never moves left or up, so the first control of
// a row or column keeps its drawn place. Finally the container grows to hold
// the controls with the smallest right and bottom margins it was drawn with.
void fitToText(QWidget* container, const QList<QWidget*>& controls);

// The same for all direct children of `container`.
void fitToText(QWidget* container);

// Keeps `container` large enough for its direct children from now on, with
// the smallest right and bottom margins they have now: when a child grows
// (or moves), the container grows with it. Children hidden at the moment
// count too, so the container does not jump as panels are switched, and so
// do children added later; `later` are the places drawn for those, which
// count towards the margins as if they were there.
void holdGrowingChildren(QWidget* container, const QList<QRect>& later = {});

// Widgets that take turns in one place (the format panels), kept at one
// size, that of the largest, from now on: when one grows, the others grow
// with it. A widget made later joins with add() and takes that size, or
// makes the others grow to its own.
class SameSize : public QObject {
public:
    explicit SameSize(QObject* parent) : QObject(parent) {}
    void add(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void match();

    QList<QPointer<QWidget>> widgets_;
};

} // namespace kn330
