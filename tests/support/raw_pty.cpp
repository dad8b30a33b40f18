// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "raw_pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

RawPty openRawPty(const std::string& owner)
{
    // Always throws. The RawPty return type only lets the callers write `return fail(...)`.
    auto fail = [&](const std::string& what) -> RawPty {
        throw std::runtime_error(owner + ": " + what);
    };
    RawPty pty;
    // O_NOCTTY keeps the test process from taking the terminal as its controlling terminal.
    pty.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.master < 0 || ::grantpt(pty.master) != 0 || ::unlockpt(pty.master) != 0)
        return fail("cannot create a pseudo-terminal");
    std::array<char, 128> name{};
    if (::ptsname_r(pty.master, name.data(), name.size()) != 0)
        return fail("ptsname_r");
    pty.device = name.data();
    pty.slave = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.slave < 0)
        return fail("cannot open " + pty.device);
    // Raw mode on the slave stops the line discipline from echoing or translating bytes. A
    // non-blocking master lets reads return at once when nothing is waiting.
    termios t{};
    ::tcgetattr(pty.slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(pty.slave, TCSANOW, &t);
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    return pty;
}
