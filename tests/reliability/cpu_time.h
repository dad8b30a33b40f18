// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// CPU time the whole process (all its threads) has used so far. A thread
// that spins on a dead device shows up here even when nothing else does.

#include <chrono>
#include <sys/resource.h>

inline std::chrono::milliseconds processCpuTime()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return std::chrono::milliseconds(t.tv_sec * 1000 + t.tv_usec / 1000);
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
