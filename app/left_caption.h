// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Check boxes and radio buttons with their caption on the left of the box, as
// the panels show them ("Alarm zaniku zasilania aktywny: [x]").
//
// A right-to-left layout direction puts the box on the right, but it would
// also lay the caption out right to left, moving a trailing ':' to its front.
// So the button keeps the right-to-left geometry and paints its caption left
// to right.

#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kn330 {

template <class Button, QStyle::ControlElement Element> class LeftCaption : public Button {
public:
    explicit LeftCaption(const QString& caption, QWidget* parent = nullptr)
        : Button(caption, parent)
    {
        this->setLayoutDirection(Qt::RightToLeft);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        painter.setLayoutDirection(Qt::LeftToRight);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        painter.drawControl(Element, option);
    }
};

using LeftCaptionCheckBox = LeftCaption<QCheckBox, QStyle::CE_CheckBox>;
using LeftCaptionRadioButton = LeftCaption<QRadioButton, QStyle::CE_RadioButton>;

// Unchecks a radio button even when it is the checked one of its group (Qt
// refuses that for auto-exclusive buttons), leaving no button checked.
void setRadioChecked(QRadioButton* button, bool checked);

} // namespace kn330
