// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The main window on a screen too small for it. The window is drawn at one
// size and keeps it, not resizable, wherever the screen's free area holds it
// with the title bar and borders the desktop adds. Where it does not (a
// 1366×768 laptop at scale 1.5 with a panel), the window takes the free area
// instead, its client area scrolls, and the installer may resize it, up to
// its drawn size.

#include <QRect>

class QMainWindow;
class QMessageBox;
class QScreen;

namespace kn330 {

// Where a window on `screen` may lie, without its frame: the screen's free
// area less the least room kept for the title bar and borders a desktop
// draws (known only once a window is shown, and not always then).
QRect windowRoom(const QScreen& screen);

// Puts `window`'s central widget into a scroll area that is as large as the
// widget, sizes the window to the screen as above and places it in the
// middle of the free area. From then on the window follows the central
// widget when that grows, and the screen when the window moves to another
// one or the free area changes.
void fitToScreen(QMainWindow& window);

// A message box whose text (a long list) would make it taller than its
// screen's room shows the text in a scroll area instead, so that its
// buttons stay on screen. Call before the box is shown.
void fitToScreen(QMessageBox& box);

} // namespace kn330
