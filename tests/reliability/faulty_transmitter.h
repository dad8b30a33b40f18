// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A KN330 on the far end of a pseudo-terminal, inside the test process, that
// can misbehave: answer each step of the exchange with whatever a test asks
// for, babble without pause, or vanish (close its end of the line, as a
// transmitter does when its cable is pulled or its power fails).
//
// It keeps a descriptor of the tool's side open itself, so the line stays up
// while the tool closes and reopens its port; vanish() closes both ends,
// which hangs up every descriptor the tool holds on the device.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace kn330::testing {

class FaultyTransmitter : public QObject {
public:
    enum class Step { Command, Code, Block };

    FaultyTransmitter();
    ~FaultyTransmitter() override;
    FaultyTransmitter(const FaultyTransmitter&) = delete;
    FaultyTransmitter& operator=(const FaultyTransmitter&) = delete;

    // The device the tool opens.
    QString devicePath() const { return device_; }

    // What it answers to a step, given the line bytes of that step (the
    // command byte, the four code bytes, the ten block bytes). By default a
    // sane transmitter: version "35V3", 6 for the code "XXXX", the echo.
    std::function<QByteArray(Step, const QByteArray&)> answer = saneAnswer;
    static QByteArray saneAnswer(Step step, const QByteArray& received);

    // Vanishes as soon as the first byte of this step arrives, unanswered,
    // once it has taken `vanishAfterBlocks` blocks.
    std::optional<Step> vanishOn;
    int vanishAfterBlocks = 0;
    void vanish();
    bool vanished() const { return master_ < 0; }

    // Sends a byte every 30 ms, for ever: the line is never quiet.
    void startBabbling();

    QByteArray received; // every byte the tool sent, as on the line
    int blocksReceived = 0;

private:
    void readAvailable();
    void take(char byte);
    void send(const QByteArray& bytes);

    int master_ = -1;
    int slave_ = -1;
    QString device_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer babble_;
    Step expecting_ = Step::Command;
    QByteArray pending_;
};

} // namespace kn330::testing
