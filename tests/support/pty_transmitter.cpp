// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "pty_transmitter.h"

#include <QSocketNotifier>

#include <array>
#include <stdexcept>
#include <unistd.h>

namespace kn330::testing {

namespace {

// Copies the simulator's byte vector into a QByteArray, the form the Answer hook and `answered`
// use.
QByteArray qbytes(const sim::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// The model starts from default options with only the version answer replaced, decoded from its
// line bytes.
sim::TransmitterOptions saneOptions()
{
    sim::TransmitterOptions o;
    o.versionBytes = lineBytes("CCAC6ACC"); // "35V3"
    return o;
}

} // namespace

sim::Bytes lineBytes(const char* hex)
{
    const QByteArray raw = QByteArray::fromHex(hex);
    return sim::Bytes(raw.begin(), raw.end());
}

PtyTransmitter::PtyTransmitter()
    : model_(saneOptions()), device_(QString::fromStdString(line_.device()))
{
    // The notifier fires whenever the master has bytes from the tool; readAvailable then drains
    // them.
    notifier_ = std::make_unique<QSocketNotifier>(line_.master(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readAvailable(); });
    babble_.setInterval(30);
    connect(&babble_, &QTimer::timeout, this, [this] { write({0x55}); });
    quiet_.setSingleShot(true);
    connect(&quiet_, &QTimer::timeout, this, [this] { perform(model_.quiet()); });
    pause_.setSingleShot(true);
    // When the pause ends, the front transmission's pause is cleared so that sendDue writes it
    // instead of starting the same pause again.
    connect(&pause_, &QTimer::timeout, this, [this] {
        if (!outbox_.empty())
            outbox_.front().pauseBefore = {};
        sendDue();
    });
}

PtyTransmitter::~PtyTransmitter() { vanish(); }

void PtyTransmitter::answerWith(Answer answer)
{
    answer_ = std::move(answer);
    if (!answer_) {
        options().answerOverride = nullptr;
        return;
    }
    // The override captures `this` and reads answer_ on each call, so a later answerWith takes
    // effect without rebuilding it. A nullopt from the test's function lets the model answer as
    // itself.
    options().answerOverride = [this](Step step,
                                      const sim::Bytes& got) -> std::optional<sim::Bytes> {
        const std::optional<QByteArray> other = answer_(step, qbytes(got));
        if (!other)
            return std::nullopt;
        return sim::Bytes(other->begin(), other->end());
    };
}

void PtyTransmitter::vanishOn(Step step, int afterBlocks)
{
    options().hangupOn = sim::HangupOn{step, afterBlocks};
}

// Stops every timer and drops queued transmissions so nothing more is scheduled, drops the
// notifier, and only then closes both ends of the line.
void PtyTransmitter::vanish()
{
    babble_.stop();
    quiet_.stop();
    pause_.stop();
    outbox_.clear();
    notifier_.reset();
    line_.close();
}

void PtyTransmitter::startBabbling() { babble_.start(); }

void PtyTransmitter::readAvailable()
{
    std::array<char, 256> chunk{};
    // The master does not block in HeldRaw mode, so reading goes on until read returns 0 or fails.
    // Vanishing is checked per byte because take can hang the line up midway through a chunk.
    while (!vanished()) {
        const ssize_t n = ::read(line_.master(), chunk.data(), chunk.size());
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n && !vanished(); ++i)
            take(chunk[static_cast<std::size_t>(i)]);
    }
}

// One byte at a time, so onByte sees the tool before each answer.
void PtyTransmitter::take(char byte)
{
    received.append(byte);
    if (onByte)
        onByte(byte);
    perform(model_.receive({static_cast<std::uint8_t>(byte)}));
    if (vanished())
        return;
    // Each byte restarts the quiet timer with the model's current limit, or stops it when the
    // model has none.
    if (const auto limit = model_.quietLimit())
        quiet_.start(*limit);
    else
        quiet_.stop();
}

void PtyTransmitter::perform(sim::Reaction reaction)
{
    // A hang-up drops anything still queued instead of sending it.
    if (reaction.hangUp) {
        vanish();
        return;
    }
    for (sim::Transmission& t : reaction.send)
        outbox_.push_back(std::move(t));
    sendDue();
}

void PtyTransmitter::sendDue()
{
    // Transmissions go out in order. One with a positive pause starts pause_ and stops the loop,
    // and while pause_ runs nothing behind it goes out. Example: [A 0 ms, B 50 ms, C 0 ms] writes
    // A, waits 50 ms, then writes B and C.
    while (!outbox_.empty() && !pause_.isActive()) {
        if (outbox_.front().pauseBefore.count() > 0) {
            pause_.start(outbox_.front().pauseBefore);
            return;
        }
        write(outbox_.front().bytes);
        outbox_.pop_front();
    }
}

void PtyTransmitter::write(const sim::Bytes& bytes)
{
    if (vanished() || bytes.empty())
        return;
    // A short write throws, and `answered` records only bytes that were fully written.
    if (::write(line_.master(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("pty transmitter: write");
    answered.append(qbytes(bytes));
}

} // namespace kn330::testing
