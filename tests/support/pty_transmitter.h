// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A KN330 on the far end of a pseudo-terminal, inside the test process. It is
// kn330-sim's transmitter (the same state machine, fed byte by byte) put on
// the test's event loop, so the tests meet the transmitter the simulator
// plays. Its faults are the simulator's knobs (options()) and a few that only
// a test needs: any answer replaced, a line that never goes quiet, a device
// that vanishes.
//
// It keeps a descriptor of the tool's side open itself, so the line stays up
// while the tool closes and reopens its port; vanish() closes both ends,
// which hangs up every descriptor the tool holds on the device.

#include "pseudo_terminal.h"
#include "transmitter.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace kn330::testing {

using sim::Step;

class PtyTransmitter : public QObject {
public:
    // A sane transmitter: version answer "35V3", code "XXXX", faithful echo.
    PtyTransmitter();
    ~PtyTransmitter() override;
    PtyTransmitter(const PtyTransmitter&) = delete;
    PtyTransmitter& operator=(const PtyTransmitter&) = delete;

    // The device the tool opens.
    QString devicePath() const { return device_; }

    // How it answers (the simulator's knobs); a change counts from the next
    // byte on.
    sim::TransmitterOptions& options() { return model_.options(); }

    // Answers a step (command byte, four code bytes, ten block bytes, as on
    // the line) with other line bytes; std::nullopt keeps its own answer. An
    // empty function restores the sane transmitter.
    using Answer = std::function<std::optional<QByteArray>(Step, const QByteArray& received)>;
    void answerWith(Answer answer);

    // Vanishes on the first byte of `step`, unanswered, once it has taken
    // `afterBlocks` blocks.
    void vanishOn(Step step, int afterBlocks = 0);
    void vanish();
    bool vanished() const { return line_.closed(); }

    // Sends a byte every 30 ms, for ever: the line is never quiet.
    void startBabbling();

    // Every byte the tool sent, in order, as on the line.
    QByteArray received;
    // Every byte it put on the line itself, in order.
    QByteArray answered;
    int blocksReceived() const { return model_.blocksTaken(); }
    // Called for every byte as it arrives, before the transmitter answers
    // it: a test can look at the tool at that moment.
    std::function<void(char)> onByte;

private:
    void readAvailable();
    void take(char byte);
    void perform(sim::Reaction reaction);
    void sendDue();
    void write(const sim::Bytes& bytes);

    sim::Transmitter model_;
    Answer answer_;
    PseudoTerminal line_{PseudoTerminal::Mode::HeldRaw};
    QString device_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer babble_;
    QTimer quiet_; // the model's quietLimit()
    QTimer pause_; // the pause before the next transmission
    std::deque<sim::Transmission> outbox_;
};

// Line bytes from their hexadecimal spelling ("CCAC6ACC").
sim::Bytes lineBytes(const char* hex);

} // namespace kn330::testing
