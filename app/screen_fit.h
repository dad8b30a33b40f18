// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The main window on a screen too small for it. The window is drawn at one
// size and keeps it, not resizable, wherever the screen's free area holds it
// with the title bar and borders the desktop adds. Where it does not (a
// 1366×768 laptop at scale 1.5 with a panel), the window takes the free area
// instead, its client area scrolls, and the installer may resize it, up to
// its drawn size.

class QMainWindow;

namespace kn330 {

// Puts `window`'s central widget into a scroll area that is as large as the
// widget, sizes the window to the screen as above and places it in the
// middle of the free area. From then on the window follows the central
// widget when that grows, and the screen when the window moves to another
// one or the free area changes.
void fitToScreen(QMainWindow& window);

} // namespace kn330
