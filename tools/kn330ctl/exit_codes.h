// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What kn330ctl's exit status tells a script. Every way a programming run can
// end has its own code, so an integrator can tell "check the cable" from
// "wrong transmitter" from "wrong code" without parsing Polish messages.

namespace kn330::cli {

enum class ExitCode : int {
    Ok = 0,                // done; for program/frequency: programmed and verified
    Internal = 1,          // a fault of the tool itself
    BadInput = 2,          // usage, field name or value, settings file, port name (COM5)
    PortUnavailable = 3,   // the port cannot be opened: not connected, busy, refused
    NoCommunication = 4,   // the transmitter did not answer the command byte
    ConnectionLost = 4,    // the line dropped during the run: check the cable as well
    BadReply = 5,          // the version answer was faulty
    UnsupportedSeries = 6, // a transmitter of an older series
    WrongCode = 7,         // the transmitter refused the access code
    EchoMismatch = 8,      // the echo differed from the block sent
    // A run stopped by a signal: the shell's 128 + the signal's number.
    Interrupted = 130, // SIGINT (Ctrl-C)
    Terminated = 143,  // SIGTERM
};

inline int toInt(ExitCode code) noexcept { return static_cast<int>(code); }

} // namespace kn330::cli
