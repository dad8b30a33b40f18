// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The program's icon, built into the executable from packaging/kn330.svg (the
// same picture the desktop entry shows). Set on the application, it becomes
// every window's icon, and on X11 the window's _NET_WM_ICON, which task bars
// show. Drawing it needs Qt's SVG plugins (libqt6svg6).

#include <QIcon>

namespace kn330 {

QIcon windowIcon();

} // namespace kn330
