// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The component's line settings mapped onto termios. Pure functions on a
// termios record, so the mapping can be checked without a device.

#include <termios.h>

#include <cstdint>
#include <optional>

#include "cia_types.h"

namespace kn330::line_settings {

// termios speed code for a rate in baud; nullopt for a rate the terminal
// interface has no code for.
std::optional<speed_t> speedCode(std::int32_t baudrate);
// The rate a speed code stands for; nullopt for an unknown code.
std::optional<std::int32_t> baudrateOf(speed_t code);

// Raw byte transport: no echo, no line editing, no signals, no output
// processing, no CR/LF translation; reads return what has arrived.
void makeRaw(termios& t);
// An unsupported rate leaves the record's speed unchanged (the driver keeps
// its previous rate, as for every refused setting).
void applyBaudrate(termios& t, std::int32_t baudrate);
// 5 to 8 data bits; any other size is left as it is.
void applyByteSize(termios& t, std::uint8_t byteSize);
// The parity bit is generated but not checked (INPCK stays off), because
// the flag word never asks for parity checking.
void applyParity(termios& t, TParity parity);
// 1.5 stop bits have no termios counterpart and become 2.
void applyStopBits(termios& t, TStopBits stopBits);
// The handshake part of the flag word: CTS output flow or RTS handshake
// give CRTSCTS (the kernel drives RTS then), XON/XOFF gives IXON|IXOFF. DSR
// flow, DSR sensitivity and continue-on-XOFF have no counterpart.
void applyFlags(termios& t, std::uint32_t flags);

// The DTR and RTS levels the flag word asks for. Handshake and toggle modes
// leave the line raised (the kernel takes over RTS under CRTSCTS).
struct ModemLines {
    bool dtr;
    bool rts;
};
ModemLines modemLines(std::uint32_t flags);

} // namespace kn330::line_settings
