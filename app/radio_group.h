// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A radio group of the panels: two items without captions side by side, the
// left one index 0. The widget carries the group's name; index -1 means no
// item is selected.

#include <QWidget>

#include <QList>

class QAbstractButton;
class QRadioButton;

namespace kn330 {

// Tab stops at the selected item of a radio group only (at the first item
// while none is selected); the arrow keys move within the group. Qt moves
// the stop itself only when the user clicks, not when the program selects.
void keepTabStopOnSelected(const QList<QAbstractButton*>& items);

} // namespace kn330

class TRadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    int itemIndex() const;
    // Selects item 0 or 1; -1 (or anything else) selects none.
    void setItemIndex(int index);
    QRadioButton* item(int index) const;
    static constexpr int kItemCount = 2;

private:
    QRadioButton* items_[kItemCount];
};
