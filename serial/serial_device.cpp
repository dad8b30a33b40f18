// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "serial_device.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "cia_types.h"

namespace kn330::serial_device {

OpenDevice openExclusive(const char* path)
{
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno; // ENOTTY or EWOULDBLOCK, for the caller
        ::close(fd);
        errno = error;
        return {};
    }
    ::ioctl(fd, TIOCEXCL);
    OpenDevice device{fd, std::nullopt};
    if (termios t{}; ::tcgetattr(fd, &t) == 0)
        device.original = t;
    return device;
}

void closeDevice(const OpenDevice& device)
{
    if (device.fd < 0)
        return;
    // At once, not after the output has drained: a line held up by flow
    // control would keep the close waiting for ever.
    if (device.original)
        ::tcsetattr(device.fd, TCSANOW, &*device.original);
    // The exclusive flag belongs to the terminal, not to this descriptor: a
    // pseudo-terminal keeps it after we close, and nobody but root could
    // open the port again.
    ::ioctl(device.fd, TIOCNXCL);
    ::close(device.fd); // releases the flock as well
}

bool readSettings(int fd, termios& t) { return ::tcgetattr(fd, &t) == 0; }

bool writeSettings(int fd, const termios& t) { return ::tcsetattr(fd, TCSANOW, &t) == 0; }

void setModemLines(int fd, bool dtr, bool rts)
{
    int raise = 0, lower = 0;
    (dtr ? raise : lower) |= TIOCM_DTR;
    (rts ? raise : lower) |= TIOCM_RTS;
    // ENOTTY / EINVAL on devices without modem lines: nothing to set there.
    if (raise)
        ::ioctl(fd, TIOCMBIS, &raise);
    if (lower)
        ::ioctl(fd, TIOCMBIC, &lower);
}

std::optional<std::uint32_t> modemStatus(int fd)
{
    int lines = 0;
    if (::ioctl(fd, TIOCMGET, &lines) != 0)
        return std::nullopt;
    std::uint32_t status = 0;
    if (lines & TIOCM_CTS)
        status |= cia_modem::MS_CTS_ON;
    if (lines & TIOCM_DSR)
        status |= cia_modem::MS_DSR_ON;
    return status;
}

void purgeInput(int fd) { ::tcflush(fd, TCIFLUSH); }

void purgeOutput(int fd) { ::tcflush(fd, TCOFLUSH); }

bool drainOutput(int fd)
{
    for (;;) {
        if (::tcdrain(fd) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

std::optional<ErrorCounts> errorCounts(int fd)
{
    serial_icounter_struct c{};
    if (::ioctl(fd, TIOCGICOUNT, &c) != 0)
        return std::nullopt;
    return ErrorCounts{c.frame, c.overrun, c.parity, c.brk, c.buf_overrun, c.cts, c.dsr};
}

std::uint32_t errorFlags(const ErrorCounts& before, const ErrorCounts& now)
{
    using namespace cia_errors;
    std::uint32_t flags = 0;
    if (now.bufOverrun != before.bufOverrun)
        flags |= CE_RXOVER;
    if (now.overrun != before.overrun)
        flags |= CE_OVERRUN;
    if (now.parity != before.parity)
        flags |= CE_RXPARITY;
    if (now.frame != before.frame)
        flags |= CE_FRAME;
    if (now.brk != before.brk)
        flags |= CE_BREAK;
    return flags;
}

} // namespace kn330::serial_device

namespace kn330::serial_device {

bool waitModemChange(int fd) { return ::ioctl(fd, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR) == 0; }

} // namespace kn330::serial_device
