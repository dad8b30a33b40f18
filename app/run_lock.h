// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What a run locks in the main window: the menu and the client area, not
// the status bar, which shows the run's progress and holds its "Przerwij".
// The window itself stays enabled, so that the status bar can be.

#include <QPointer>

class QMainWindow;
class QWidget;

namespace kn330 {

class RunLock {
public:
    explicit RunLock(QMainWindow& window) : window_(window) {}

    void setEnabled(bool enabled);
    bool enabled() const noexcept { return enabled_; }

private:
    QMainWindow& window_;
    bool enabled_ = true;
    QPointer<QWidget> focusBefore_; // given back when the controls are enabled again
};

} // namespace kn330
