// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The program's icon, built into the executable as the PNG renderings of
// packaging/kn330.svg (packaging/icons, the same picture the desktop entry
// shows). Set on the application, it becomes every window's icon, and on X11
// the window's _NET_WM_ICON, which task bars show. PNG rather than the SVG:
// drawing an SVG loads Qt's SVG plugins and the libraries under them; Qt
// reads PNG itself. All four sizes are decoded at once, so the window sets
// its icon only after its first frame (first_frame.h).

#include <QIcon>

namespace kn330 {

QIcon windowIcon();

} // namespace kn330
