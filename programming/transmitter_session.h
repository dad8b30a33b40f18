// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A KN330 on a serial component: the component set up for the transmitter,
// the component as the run's port, the run itself with its data-available
// binding, and the choice of one block or three. The window and kn330ctl
// both talk to a transmitter through one of these, so they cannot wire the
// line or pick the blocks differently.

#include "com_port_link.h"
#include "format.h"
#include "programmer.h"
#include "run_outcome.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kn330 {

class TCiaComPort;

class TransmitterSession {
public:
    // Sends block `index` (from 0) of the format being programmed, as an
    // encoder of the run does: status text, bytes 0 to 9, ten sends.
    using BlockSender = std::function<void(std::size_t index)>;

    // Sets `com` up for the transmitter (its port number is left alone) and
    // hands its receptions to the run. `com` and `host` outlive the session.
    TransmitterSession(TCiaComPort& com, RunHost& host);
    ~TransmitterSession();
    TransmitterSession(const TransmitterSession&) = delete;
    TransmitterSession& operator=(const TransmitterSession&) = delete;

    // Programs `format`: every block of it (three for MILCOL D, one for the
    // others), each sent by `send`.
    RunResult Program(const FormatDef& format, const BlockSender& send);
    // The same with the core's encoders reading `panel`.
    RunResult Program(const PanelState& panel);
    // The first field, by its control name, that an encoder of the panel's
    // format cannot read; none when every block can be encoded. Asked before
    // the port is opened, so that nothing goes on the line for a panel that
    // cannot be sent whole.
    static std::optional<std::string> UnreadableField(const PanelState& panel);
    // Block `index` of the panel's format, encoded from `panel` and sent.
    void SendFormatBlock(const PanelState& panel, std::size_t index);

    // The frequency run, its block sent by `send` (a SetCzest).
    RunResult SetFrequency(const Programmer::Encoder& send);
    // The same for frequency 0 to 3 (A to D). With none chosen the block
    // carries A, except its frequency byte, which keeps what the transfer
    // buffer holds from the last block: the window's panel can be left with
    // no button checked, and that is what it always sent then.
    RunResult SetFrequency(std::optional<int> frequency);
    // The frequency block of a run, sent as SetFrequency(frequency) sends it.
    void SendFrequencyBlock(std::optional<int> frequency);

    Programmer& programmer() noexcept { return programmer_; }

private:
    TCiaComPort& com_;
    ComPortLink link_;
    Programmer programmer_;
};

} // namespace kn330
