// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "line_readback.h"

#include <sys/ioctl.h>
#include <termios.h>

#include "line_settings.h"

namespace kn330::serial_device {

namespace {

// An old kernel without termios2: the speed code of the settings. A driver
// that wrote back a speed outside the B-constants leaves BOTHER there, which
// names no speed; then nothing is known.
std::optional<std::int32_t> speedFromCode(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return std::nullopt;
    return line_settings::baudrateOf(cfgetospeed(&t));
}

} // namespace

LineReadBack readLineBack(int fd)
{
    LineReadBack back;
    back.baudrate = kernelOutputSpeed(fd);
    if (!back.baudrate)
        back.baudrate = speedFromCode(fd);
    // ENOTTY or EINVAL from a device without modem lines: nothing to read.
    if (int lines = 0; ::ioctl(fd, TIOCMGET, &lines) == 0) {
        back.dtr = (lines & TIOCM_DTR) != 0;
        back.rts = (lines & TIOCM_RTS) != 0;
    }
    return back;
}

ModemLineMismatch modemLineMismatch(bool dtrAsked, bool rtsAsked, const LineReadBack& back)
{
    ModemLineMismatch m;
    if (back.dtr && *back.dtr != dtrAsked)
        m.dtr = back.dtr;
    if (back.rts && *back.rts != rtsAsked)
        m.rts = back.rts;
    return m;
}

} // namespace kn330::serial_device
