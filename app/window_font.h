// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The font of the main window and its panels. The layout was drawn for a
// small 8 pt sans serif; Arial-like faces come closest in width, so they are
// preferred, with DejaVu Sans (wider) as the last resort that still fits.

#include <QFont>

namespace kn330 {

QFont windowFont();

} // namespace kn330
