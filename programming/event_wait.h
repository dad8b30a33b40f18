// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Delay(count) for a Qt program: waits the whole delayDuration(count) in a
// nested event loop, so the serial component's events, repaints and timers
// are handled throughout while the caller's code stands still. Nothing that
// happens meanwhile (an answer, a quit request) cuts the wait short.

namespace kn330 {

void waitHandlingEvents(int count);

} // namespace kn330
