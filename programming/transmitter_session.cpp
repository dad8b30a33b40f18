// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "transmitter_session.h"

#include "errors.h"
#include "field_names.h"
#include "frequency.h"
#include "messages.h"
#include "uCiaComport.h"

#include <stdexcept>
#include <vector>

namespace kn330 {

// The members are built in declaration order (com_, link_, programmer_), so the link wraps the
// component before the programmer takes the link; moving the fields around would hand the
// programmer an unbuilt link.
TransmitterSession::TransmitterSession(TCiaComPort& com, RunHost& host)
    : com_(com), link_(com), programmer_(link_, host)
{
    configureForTransmitter(com_);
    // The lambda captures this, so the destructor clears the binding before the session goes.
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
    // An empty block list would give Run no encoder at all, so it is refused as a programming
    // error instead.
    if (format.blocks.empty())
        throw std::logic_error("format " + std::string(format.suffix) + " has no block");
    std::vector<Programmer::Encoder> encoders;
    // One encoder per block, each holding its index by value and send by reference: a three-block
    // format gives encoders calling send(0), send(1) and send(2), all finished before Run returns.
    for (std::size_t i = 0; i < format.blocks.size(); ++i)
        encoders.emplace_back([&send, i] { send(i); });
    return programmer_.Run(encoders);
}

RunResult TransmitterSession::Program(const PanelState& panel)
{
    return Program(panel.format(), [&](std::size_t index) { SendFormatBlock(panel, index); });
}

std::optional<std::string> TransmitterSession::UnreadableField(const PanelState& panel)
{
    for (const BlockCodec& block : panel.format().blocks) {
        try {
            // The bytes are thrown away; only whether a block throws matters here.
            block.encode(panel);
        } catch (const ConversionError& e) {
            // The field's subject names it, with the error's text as the fallback when the subject
            // is empty.
            return e.subject().empty() ? e.text() : e.subject();
        }
    }
    return std::nullopt;
}

void TransmitterSession::SendFormatBlock(const PanelState& panel, std::size_t index)
{
    const FormatDef& format = panel.format();
    // at() throws for an index past the format's blocks.
    const BlockCodec& encoder = format.blocks.at(index);
    // Encoding runs inside SendBlock, so a ConversionError surfaces there with its subject swapped
    // for the field's label.
    programmer_.SendBlock(encoder.statusText, [&] {
        try {
            return encoder.encode(panel);
        } catch (const ConversionError& e) {
            // The installer corrects what the panel shows: the field's label.
            throw ConversionError(fieldForMessage(format, e.subject()), e.text());
        }
    });
}

RunResult TransmitterSession::SetFrequency(const Programmer::Encoder& send)
{
    return programmer_.RunOneBlock(send);
}

RunResult TransmitterSession::SetFrequency(std::optional<int> frequency)
{
    return SetFrequency([this, frequency] { SendFrequencyBlock(frequency); });
}

void TransmitterSession::SendFrequencyBlock(std::optional<int> frequency)
{
    programmer_.SendBlock(texts::kSettingFrequency, [&] {
        // The code as the handshake left it, already bit-reversed.
        Block block = frequencyBlock(frequency.value_or(0), programmer_.AccessCode());
        // The block was built for frequency 0 (A), so only its frequency byte is then taken from
        // the transfer buffer.
        if (!frequency)
            block[kFrequencyByte] = programmer_.transferBuffer()[kFrequencyByte];
        return block;
    });
}

} // namespace kn330
