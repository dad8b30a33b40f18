// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The few Linux calls the component makes on a serial device. Pseudo-
// terminals have no modem lines and no error counters; those calls report
// "not supported" and the component carries on without them.

#include <termios.h>

#include <cstdint>
#include <optional>

namespace kn330::serial_device {

// An open terminal device and the settings it had before we opened it.
struct OpenDevice {
    int fd = -1;
    std::optional<termios> original;
};

// Opens a terminal device for exclusive, non-blocking use: O_NOCTTY, a
// non-blocking exclusive flock (which, unlike TIOCEXCL, also stops a second
// open by root and by other programs) plus TIOCEXCL, and notes its terminal
// settings. fd -1 when the device does not exist, may not be opened, is not
// a terminal or is in use; errno says which.
OpenDevice openExclusive(const char* path);
// Gives the device back as it was (as terminal programs do): its original
// settings, the exclusive flag cleared; then closes it. Nothing for fd -1.
void closeDevice(const OpenDevice& device);

bool readSettings(int fd, termios& t);
bool writeSettings(int fd, const termios& t);

// Raises or lowers DTR and RTS; ignored by devices without modem lines.
void setModemLines(int fd, bool dtr, bool rts);
// CTS and DSR as MS_CTS_ON / MS_DSR_ON bits; nullopt without modem lines.
std::optional<std::uint32_t> modemStatus(int fd);

void purgeInput(int fd);
void purgeOutput(int fd);
// Blocks until the driver's output queue has gone out on the line (at once
// on a pseudo-terminal). False when the device failed.
bool drainOutput(int fd);

// Cumulative line error and modem-line change counts; nullopt where the
// driver keeps none.
struct ErrorCounts {
    int frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
    int cts = 0, dsr = 0;
};
std::optional<ErrorCounts> errorCounts(int fd);
// The OnError word (cia_errors bits) for the counts that grew.
std::uint32_t errorFlags(const ErrorCounts& before, const ErrorCounts& now);

// Blocks until CTS or DSR changes (TIOCMIWAIT). False when the device cannot
// tell, has gone, or a signal interrupted the wait (errno says which).
bool waitModemChange(int fd);

} // namespace kn330::serial_device
