// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The run's waits in a Qt program: every installer side that runs on a Qt
// event loop (the window, kn330ctl, the tests and the benchmark against a
// pseudo-terminal) waits the same way, so the serial component's events are
// handled during the wait as the run expects. What it shows and asks is left
// to the one who derives.

#include "event_wait.h"
#include "run_interfaces.h"

namespace kn330 {

class EventWaitRunHost : public RunHost {
public:
    void Delay(int count) override { waitHandlingEvents(count); }
    void DelayUntil(int count, const QuickWaitCheck& check) override
    {
        waitHandlingEventsUntil(count, check);
    }
};

} // namespace kn330
