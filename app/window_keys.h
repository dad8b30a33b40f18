// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The keyboard of the main window, so that a key acts on what the user sees
// focused.
//
// Return and Enter press the focused push button. When no push button has
// the focus and no menu has the keyboard, they press the window's default
// button while it is shown (the frequency panel's "Ustaw"); a menu bar or a
// menu that has the keyboard takes them for its own item first.
//
// While the window is disabled (a programming or frequency run) its focused
// control loses the focus; once the window is enabled again the focus goes
// back to the control that had it, the button that started the run, if that
// is still shown.

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace kn330 {

class WindowKeys : public QObject {
public:
    // Watches `window` (and is owned by it); `defaultButton` is pressed by
    // Return while it is visible.
    WindowKeys(QWidget* window, QPushButton* defaultButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressReturn();
    void restoreFocus();

    QWidget* window_;
    QPointer<QPushButton> defaultButton_;
    QPointer<QWidget> lastFocus_; // the window's last focused control
};

// Gives the focus to the first control of `panel` that Tab would stop at (of
// a radio group, its selected item), as a panel chosen from the menu needs.
void focusFirstInput(QWidget* panel);

} // namespace kn330
