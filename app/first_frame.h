// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Work the window's first frame does not need waits until that frame is on
// screen, so that the window appears sooner: the window's icon, Qt's own
// texts for the dialogs, a file named on the command line.

#include <functional>

class QWidget;

namespace kn330 {

// Runs `action` once, in the event loop, after `window` has first been
// painted and its frame handed to the screen; or, for a window the system
// does not show (started minimized), kFirstFrameWaitMs after this call at
// the latest. Nothing runs when the window is gone before then.
inline constexpr int kFirstFrameWaitMs = 1000;
void afterFirstFrame(QWidget& window, std::function<void()> action);

} // namespace kn330
