// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "transmitter_session.h"

#include "frequency.h"
#include "messages.h"
#include "uCiaComport.h"

#include <stdexcept>
#include <vector>

namespace kn330 {

TransmitterSession::TransmitterSession(TCiaComPort& com, RunHost& host)
    : com_(com), link_(com), programmer_(link_, host)
{
    configureForTransmitter(com_);
    com_.OnDataAvailable = [this](TCiaComPort*) { programmer_.DataAvailable(); };
}

TransmitterSession::~TransmitterSession()
{
    // The component may outlive the session and still report data (closing
    // the port delivers what it holds).
    com_.OnDataAvailable = nullptr;
}

RunResult TransmitterSession::Program(const FormatDef& format, const BlockSender& send)
{
    if (format.blocks.empty())
        throw std::logic_error("format " + std::string(format.suffix) + " has no block");
    std::vector<Programmer::Encoder> encoders;
    for (std::size_t i = 0; i < format.blocks.size(); ++i)
        encoders.emplace_back([&send, i] { send(i); });
    return programmer_.Run(encoders);
}

RunResult TransmitterSession::Program(const PanelState& panel)
{
    return Program(panel.format(), [&](std::size_t index) { SendFormatBlock(panel, index); });
}

void TransmitterSession::SendFormatBlock(const PanelState& panel, std::size_t index)
{
    const BlockCodec& encoder = panel.format().blocks.at(index);
    programmer_.SendBlock(encoder.statusText, [&] { return encoder.encode(panel); });
}

RunResult TransmitterSession::SetFrequency(const Programmer::Encoder& send)
{
    return programmer_.RunOneBlock(send);
}

RunResult TransmitterSession::SetFrequency(int frequency)
{
    return SetFrequency([this, frequency] {
        // The code as the handshake left it, already bit-reversed.
        programmer_.SendBlock(texts::kSettingFrequency,
                              [&] { return frequencyBlock(frequency, programmer_.AccessCode()); });
    });
}

} // namespace kn330
