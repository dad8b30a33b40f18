// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "run_lock.h"

#include <QMainWindow>
#include <QMenuBar>

namespace kn330 {

void RunLock::setEnabled(bool enabled)
{
    // Disabling takes the focus from the control that has it: the button
    // that started a run gets it back afterwards, as a keyboard user expects.
    if (!enabled && enabled_)
        focusBefore_ = window_.focusWidget();
    enabled_ = enabled;
    window_.menuBar()->setEnabled(enabled);
    if (QWidget* client = window_.centralWidget())
        client->setEnabled(enabled);
    if (!enabled)
        return;
    if (focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled())
        focusBefore_->setFocus(Qt::OtherFocusReason);
    focusBefore_.clear();
}

} // namespace kn330
