// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "window_icon.h"

namespace kn330 {

QIcon windowIcon() { return QIcon(QStringLiteral(":/kn330/kn330.svg")); }

} // namespace kn330
