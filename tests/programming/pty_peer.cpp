// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "pty_peer.h"

#include "raw_pty.h"
#include "transmitter_wire.h"

#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace kn330::testing {

namespace {

// Longer than the tool's quiet period, so the two halves of a split echo reach it as two
// receptions.
constexpr int kSplitPauseMs = 400; // well over the tool's 200 ms quiet period

// Prefixes the message so a failing test shows the peer as the source of the error.
[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("pty peer: ") + what);
}

} // namespace

PtyPeer::PtyPeer()
{
    RawPty pty = openRawPty("pty peer");
    master_ = pty.master;
    slave_ = pty.slave;
    device_ = QString::fromStdString(pty.device);

    // The Qt event loop drives reading, so the peer only answers while the test runs that loop.
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

PtyPeer::~PtyPeer()
{
    // Reset first so the notifier never watches a descriptor that is already closed.
    notifier_.reset();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

void PtyPeer::readAvailable()
{
    std::array<char, 256> chunk{};
    for (;;) {
        // Drains the master in 256-byte chunks until read yields no bytes or an error.
        const ssize_t n = ::read(master_, chunk.data(), chunk.size());
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i)
            take(chunk[static_cast<std::size_t>(i)]);
    }
}

void PtyPeer::take(char byte)
{
    received.append(byte);
    if (onByte)
        onByte(byte);
    // A silent peer still records bytes and calls onByte, but it never answers or leaves Command.
    if (silent)
        return;
    switch (expecting_) {
    case Expecting::Command:
        if (byte == kCommand) {
            answer(versionAnswer);
            expecting_ = Expecting::Code;
            pending_.clear();
        }
        return;
    case Expecting::Code:
        if (byte == kCommand) { // a new exchange before any code
            answer(versionAnswer);
            pending_.clear();
            return;
        }
        pending_.append(byte);
        // The typed code is mapped through onLine, so it is compared as line bytes.
        if (pending_.size() < kCodeLength)
            return;
        {
            QByteArray expected;
            for (const char c : code)
                expected.append(onLine(c));
            const bool accepted = pending_ == expected;
            answer(QByteArray(1, accepted ? kAcknowledge : kRefuse));
            // After a refused code, the tool must send a new command byte.
            expecting_ = accepted ? Expecting::Block : Expecting::Command;
        }
        pending_.clear();
        return;
    case Expecting::Block:
        pending_.append(byte);
        if (pending_.size() < kBlockLength)
            return;
        ++blocksReceived;
        expecting_ = Expecting::Command;
        if (dropEcho) {
            pending_.clear();
            return;
        }
        // Flipping every bit turns 0x0F into 0xF0. An index outside the block leaves the echo
        // faithful.
        if (corruptEchoByte >= 0 && corruptEchoByte < kBlockLength)
            pending_[corruptEchoByte] = static_cast<char>(~pending_[corruptEchoByte]);
        if (splitEcho) {
            answer(pending_.left(5));
            // Copied into the lambda because pending_ is cleared before the timer fires.
            const QByteArray rest = pending_.mid(5);
            QTimer::singleShot(kSplitPauseMs, this, [this, rest] { answer(rest); });
        } else {
            answer(pending_);
        }
        pending_.clear();
        return;
    }
}

void PtyPeer::answer(const QByteArray& bytes)
{
    // An empty answer writes nothing, and a failed write throws.
    if (!bytes.isEmpty() &&
        ::write(master_, bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
        fail("write");
}

} // namespace kn330::testing
