// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What the driver really holds after the line was set. tcsetattr() reports
// success whatever the chip can do: a USB adapter that cannot run at the
// speed asked for clamps it, or runs at another, and says nothing. Only the
// settings read back afterwards tell. The reading is a function object, so
// that a test can stand in for a driver that a pseudo-terminal cannot play.

#include <cstdint>
#include <functional>
#include <optional>

namespace kn330::serial_device {

struct LineReadBack {
    std::optional<std::int32_t> baudrate; // the output speed; nullopt when unreadable
    std::optional<bool> dtr, rts;         // nullopt without modem lines (a pseudo-terminal)
};

using LineReader = std::function<LineReadBack(int fd)>;

// The machine's own: the speed from TCGETS2 (the kernel's c_ospeed, right
// for a speed outside the B-constants, which a driver writes back with
// BOTHER), else from tcgetattr's speed code; DTR and RTS from TIOCMGET.
LineReadBack readLineBack(int fd);

// A modem line that reads back other than asked for (its level as read);
// none where the two agree or the line cannot be read. Many programming
// cables take their power from DTR: one that reads off after the open will
// not answer, though the port itself is fine.
struct ModemLineMismatch {
    std::optional<bool> dtr, rts;
    bool any() const { return dtr.has_value() || rts.has_value(); }
};
ModemLineMismatch modemLineMismatch(bool dtrAsked, bool rtsAsked, const LineReadBack& back);

// c_ospeed by TCGETS2; nullopt where the kernel has no termios2. In a file
// of its own: the kernel's termios header and the C library's cannot meet.
std::optional<std::int32_t> kernelOutputSpeed(int fd);

} // namespace kn330::serial_device
