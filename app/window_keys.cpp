// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "window_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>

namespace kn330 {

namespace {

// Return is the main key and Enter the keypad's. KeypadModifier is masked off so that keypad Enter
// counts, while any other modifier held (Shift, Ctrl) means no press.
bool isReturn(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

bool canTakeFocus(const QWidget* w)
{
    return w != nullptr && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

} // namespace

// Parented to the window, so it is deleted with it. Every focus change inside the window, except
// to the window itself or its menu bar, is remembered for restoreFocus.
WindowKeys::WindowKeys(QWidget* window, QPushButton* defaultButton)
    : QObject(window), window_(window), defaultButton_(defaultButton)
{
    window_->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now != window_ && now->window() == window_ &&
            qobject_cast<QMenuBar*>(now) == nullptr)
            lastFocus_ = now;
    });
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other object pass untouched.
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // Here only when the focused control did not take the key itself
        // (a menu bar with the keyboard, an edit's own keys do).
        if (isReturn(static_cast<QKeyEvent*>(event)) && pressReturn()) {
            event->accept();
            return true;
        }
        break;
    // Sent on both disabling and enabling. Only the change back to enabled restores the focus.
    case QEvent::EnabledChange:
        if (window_->isEnabled())
            restoreFocus();
        break;
    default: break;
    }
    return false;
}

// An open popup menu keeps the key, so false is returned and the menu handles it. Otherwise the
// focused push button goes first, then the default button, each only if visible and enabled.
// Returns whether a button was clicked.
bool WindowKeys::pressReturn()
{
    if (QApplication::activePopupWidget() != nullptr || !window_->isEnabled())
        return false;
    QWidget* focus = window_->focusWidget();
    if (auto* button = qobject_cast<QPushButton*>(focus);
        button != nullptr && button->isVisible() && button->isEnabled()) {
        button->click();
        return true;
    }
    if (defaultButton_ != nullptr && defaultButton_->isVisible() && defaultButton_->isEnabled()) {
        defaultButton_->click();
        return true;
    }
    return false;
}

void WindowKeys::restoreFocus()
{
    QWidget* focus = window_->focusWidget();
    // A control that still visibly has the focus keeps it. lastFocus_ becomes null once its widget
    // is deleted, and canTakeFocus then refuses it.
    if ((focus == nullptr || !focus->isVisible()) && canTakeFocus(lastFocus_))
        lastFocus_->setFocus(Qt::OtherFocusReason);
}

void focusFirstInput(QWidget* panel)
{
    // Follows the focus chain from the panel until it comes back round. isAncestorOf skips widgets
    // outside the panel. isVisibleTo lets this work before the panel itself is shown. If nothing
    // qualifies, the focus is left as it was.
    for (QWidget* w = panel->nextInFocusChain(); w != panel; w = w->nextInFocusChain()) {
        if (panel->isAncestorOf(w) && w->isVisibleTo(panel) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) != 0) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace kn330
