#pragma once
// A radio group of the panels: two items without captions side by side, the
// left one index 0. The widget carries the group's name; index -1 means no
// item is selected.

#include <QWidget>

class QRadioButton;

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
