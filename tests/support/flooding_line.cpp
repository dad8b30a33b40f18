// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "flooding_line.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace kn330::testing {

FloodingLine::FloodingLine()
{
    writer_ = std::thread([this, master = line_.master()] {
        std::array<char, 4096> noise{};
        noise.fill('\x55');
        while (sending_.load()) {
            if (::write(master, noise.data(), noise.size()) >= 0)
                continue;
            if (errno != EAGAIN && errno != EINTR)
                return;
            pollfd writable{master, POLLOUT, 0};
            ::poll(&writable, 1, 50); // the tool's side is full: wait for room
        }
    });
}

FloodingLine::~FloodingLine() { stop(); }

void FloodingLine::stop()
{
    sending_.store(false);
    if (writer_.joinable())
        writer_.join();
}

} // namespace kn330::testing
