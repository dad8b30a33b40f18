// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A pseudo-terminal standing in for a transmitter's serial line: the tool
// opens the device (the slave side) as "COMn"; the test is the transmitter on
// the master side.

#include <string>

struct RawPty {
    int master = -1; // non-blocking
    int slave = -1;  // held open by the test, so the line stays up between the tool's opens
    std::string device;
};

// Creates the pair with the slave side in raw mode, so no byte is translated
// or echoed before the tool sets the line up itself. Throws
// std::runtime_error naming `owner` when the system has no pseudo-terminal
// to give.
RawPty openRawPty(const std::string& owner);
