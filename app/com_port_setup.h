#pragma once
// The settings of the window's serial component CiaComPort1: what the
// transmitter speaks (150 baud, 8 data bits, no parity, one stop bit, DTR on,
// RTS off) and how its answers are collected (timeout mode, 200 ms).

namespace kn330 {

class TCiaComPort;

void configureCiaComPort1(TCiaComPort& port);

} // namespace kn330
