// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "window_font.h"

#include <QStringList>

namespace kn330 {

QFont windowFont()
{
    QFont font;
    font.setFamilies({"Liberation Sans", "Arial", "Nimbus Sans", "Helvetica", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

} // namespace kn330
