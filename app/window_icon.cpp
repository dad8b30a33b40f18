// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "window_icon.h"

namespace kn330 {

QIcon windowIcon()
{
    QIcon icon;
    for (const int size : {48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/kn330/icons/%1x%1/kn330.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace kn330
