// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Delay(count) for a Qt program: waits the whole delayDuration(count) in a
// nested event loop, so the serial component's events, repaints and timers
// are handled throughout while the caller's code stands still. Nothing that
// happens meanwhile (an answer, a quit request) cuts the wait short.

#include "delay.h"

#include <chrono>

namespace kn330 {

void waitHandlingEvents(int count);

// The quick run's wait: handles events like waitHandlingEvents(count) and
// ends at the latest when that wait would, but earlier once `check` says
// its answer is in. It sleeps until the next event or the moment `check`
// named, whichever comes first, and asks again then; nothing is polled.
void waitHandlingEventsUntil(int count, const QuickWaitCheck& check);

} // namespace kn330
