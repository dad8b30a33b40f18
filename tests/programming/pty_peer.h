// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A KN330 on the other end of a pseudo-terminal, inside the test process:
// it answers the command byte E0 with a version answer, the four-byte access
// code with 60 (6 reversed) when it matches, and echoes the next ten bytes.
// Its faults are knobs, so a test can make it misbehave the way it needs.
//
// The tool's side (the slave) is what KN330_COM1 points at; the peer keeps
// it open too, so the line stays up when the tool closes and reopens it.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kn330::testing {

class PtyPeer : public QObject {
public:
    PtyPeer();
    ~PtyPeer() override;

    // The device the tool opens.
    QString devicePath() const { return device_; }

    // --- how it answers ---------------------------------------------------
    bool silent = false;
    // Line bytes of the version answer, written at once (one reception).
    QByteArray versionAnswer = QByteArray::fromHex("CCAC6ACC"); // "35V3" reversed
    // The code it takes, in its logical (typed) form.
    QByteArray code = "XXXX";
    // Flips every bit of echo byte N (0..9); -1 for a faithful echo.
    int corruptEchoByte = -1;
    // Sends the echo in two parts, 400 ms apart (two receptions).
    bool splitEcho = false;
    // Takes the block but echoes nothing.
    bool dropEcho = false;

    // --- what it saw ------------------------------------------------------
    // Every byte the tool sent, in order, as on the line.
    QByteArray received;
    int blocksReceived = 0;
    // Called for every byte as it arrives, before the peer answers it: a test
    // can look at the tool at that moment.
    std::function<void(char)> onByte;

private:
    enum class Expecting { Command, Code, Block };

    void readAvailable();
    void take(char byte);
    void answer(const QByteArray& bytes);

    int master_ = -1;
    int slave_ = -1;
    QString device_;
    std::unique_ptr<QSocketNotifier> notifier_;
    Expecting expecting_ = Expecting::Command;
    QByteArray pending_;
};

} // namespace kn330::testing
