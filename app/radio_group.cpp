// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "radio_group.h"

#include "left_caption.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace kn330 {

// Qt will not uncheck an auto-exclusive radio button directly. Exclusivity is therefore lifted
// just while it is unchecked, then restored.
void setRadioChecked(QRadioButton* button, bool checked)
{
    if (checked || !button->autoExclusive()) {
        button->setChecked(checked);
        return;
    }
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

void keepTabStopOnSelected(const QList<QAbstractButton*>& items)
{
    // The first checked item gets the Tab stop (StrongFocus) and every other item only ClickFocus.
    // With none checked, the first item keeps the stop, so items must not be empty.
    const auto moveStop = [items] {
        QAbstractButton* stop = items.front();
        for (QAbstractButton* b : items)
            if (b->isChecked()) {
                stop = b;
                break;
            }
        for (QAbstractButton* b : items)
            b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // Every toggle reruns it, whether the user clicked or the program selected an item.
    for (QAbstractButton* b : items)
        QObject::connect(b, &QAbstractButton::toggled, b, moveStop);
    // Run once at the start, so the stop is right before any toggle happens.
    moveStop();
}

} // namespace kn330

TRadioGroup::TRadioGroup(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int i = 0; i < kItemCount; ++i) {
        items_[i] = new QRadioButton(this);
        items_[i]->setObjectName(QStringLiteral("Item%1").arg(i));
        layout->addWidget(items_[i]);
    }
    kn330::keepTabStopOnSelected({items_[0], items_[1]});
}

int TRadioGroup::itemIndex() const
{
    for (int i = 0; i < kItemCount; ++i)
        if (items_[i]->isChecked())
            return i;
    return -1;
}

void TRadioGroup::setItemIndex(int index)
{
    // In range, checking one item unchecks the other through auto-exclusivity. Any other value,
    // such as -1, clears both, so itemIndex then returns -1.
    if (index >= 0 && index < kItemCount) {
        items_[index]->setChecked(true);
        return;
    }
    for (QRadioButton* item : items_)
        kn330::setRadioChecked(item, false);
}

// Takes 0 or 1, the indices of items_.
QRadioButton* TRadioGroup::item(int index) const { return items_[index]; }
