// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "window_icon.h"

#include <QImageReader>
#include <QPixmap>

namespace kn330 {

QIcon windowIcon()
{
    QIcon icon;
    for (const int size : {48, 64, 128, 256}) {
        // Read as PNG and nothing else: a reader that may detect the format
        // (QIcon::addFile's, QPixmap's) first asks every image plugin
        // installed (SVG, JPEG, ...), loading them with the libraries under
        // them.
        QImageReader reader(QStringLiteral(":/kn330/icons/%1x%1/kn330.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace kn330
