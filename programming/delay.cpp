// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "delay.h"

#include <cmath>

namespace kn330 {

int delaySteps(int count) noexcept
{
    // lrint rounds in the current mode, which is to-nearest with ties to even
    // unless someone changed it (nothing in this program does).
    const long ms = std::lrint(static_cast<double>(count) / 20.0);
    if (ms <= 0)
        return 0;
    const long step = kDelayStep.count();
    return static_cast<int>((ms + step - 1) / step);
}

std::chrono::milliseconds delayDuration(int count) noexcept
{
    return kDelayStep * delaySteps(count);
}

} // namespace kn330
