// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Only the kernel's termios header here: its struct termios is not the C
// library's, and the two may not share a file.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdint>
#include <optional>

namespace kn330::serial_device {

std::optional<std::int32_t> kernelOutputSpeed(int fd)
{
#ifdef TCGETS2
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) == 0 && t.c_ospeed > 0 && t.c_ospeed <= INT32_MAX)
        return std::int32_t(t.c_ospeed);
#else
    (void)fd;
#endif
    return std::nullopt;
}

} // namespace kn330::serial_device
