// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "faulty_transmitter.h"

#include "raw_pty.h"
#include "transmitter_wire.h"

#include <QSocketNotifier>

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace kn330::testing {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error("faulty transmitter: " + what);
}

} // namespace

// The code step builds the line bytes of "XXXX" with onLine one character at a time and
// acknowledges only an exact match of all four, refusing anything else. The block step echoes the
// received bytes unchanged. The return after the switch yields an empty answer, which send() turns
// into silence.
QByteArray FaultyTransmitter::saneAnswer(Step step, const QByteArray& received)
{
    switch (step) {
    case Step::Command: return QByteArray::fromHex("CCAC6ACC"); // "35V3"
    case Step::Code: {
        QByteArray code;
        for (const char c : QByteArray("XXXX"))
            code.append(onLine(c));
        return QByteArray(1, received == code ? kAcknowledge : kRefuse);
    }
    case Step::Block: return received;
    }
    return {};
}

// Both ends of the pseudo-terminal stay open here. The notifier wakes readAvailable() whenever the
// tool writes to the line. The babble timer is only armed, and sends one byte per tick once
// startBabbling() starts it.
FaultyTransmitter::FaultyTransmitter()
{
    RawPty pty = openRawPty("faulty transmitter");
    master_ = pty.master;
    slave_ = pty.slave;
    device_ = QString::fromStdString(pty.device);

    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readAvailable(); });
    babble_.setInterval(30);
    connect(&babble_, &QTimer::timeout, this, [this] { send(QByteArray(1, '\x55')); });
}

FaultyTransmitter::~FaultyTransmitter() { vanish(); }

// The timer and the notifier go first, so nothing sends or watches after the descriptors are
// closed. Setting both to -1 makes vanished() true and lets a second call, such as the
// destructor's, close nothing.
void FaultyTransmitter::vanish()
{
    babble_.stop();
    notifier_.reset();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
}

void FaultyTransmitter::startBabbling() { babble_.start(); }

void FaultyTransmitter::readAvailable()
{
    std::array<char, 256> chunk{};
    // The loop re-checks master_ because take() may vanish in the middle of a chunk. The rest of
    // that chunk is then dropped, and reading stops.
    while (master_ >= 0) {
        const ssize_t n = ::read(master_, chunk.data(), chunk.size());
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n && master_ >= 0; ++i)
            take(chunk[static_cast<std::size_t>(i)]);
    }
}

void FaultyTransmitter::take(char byte)
{
    received.append(byte);
    // A command byte before any code byte starts the exchange again (the
    // tool gave up, or this is a MILCOL D re-handshake).
    if (byte == kCommand &&
        (expecting_ == Step::Command || (expecting_ == Step::Code && pending_.isEmpty()))) {
        expecting_ = Step::Command;
        pending_.clear();
    }
    // This runs after the command reset, so a restarted exchange counts as the Command step.
    // Example: with vanishOn = Block and vanishAfterBlocks = 1, the first block is echoed, and the
    // first byte of the second block closes the line unanswered.
    if (vanishOn == expecting_ && blocksReceived >= vanishAfterBlocks) {
        vanish();
        return;
    }
    switch (expecting_) {
    case Step::Command:
        if (byte != kCommand)
            return;
        send(answer(Step::Command, QByteArray(1, byte)));
        expecting_ = Step::Code;
        return;
    case Step::Code: {
        pending_.append(byte);
        if (pending_.size() < kCodeLength)
            return;
        const QByteArray reply = answer(Step::Code, pending_);
        send(reply);
        // A refused code sends the exchange back to the start, so the tool must send the command
        // byte again.
        expecting_ = reply.startsWith(kAcknowledge) ? Step::Block : Step::Command;
        pending_.clear();
        return;
    }
    case Step::Block:
        pending_.append(byte);
        if (pending_.size() < kBlockLength)
            return;
        // The counter rises before the echo, so vanishAfterBlocks counts completed blocks.
        ++blocksReceived;
        send(answer(Step::Block, pending_));
        expecting_ = Step::Command;
        pending_.clear();
        return;
    }
}

void FaultyTransmitter::send(const QByteArray& bytes)
{
    if (master_ < 0 || bytes.isEmpty())
        return;
    // A short or failed write throws instead of letting the tool see half an answer.
    if (::write(master_, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size())
        fail("write");
}

} // namespace kn330::testing
