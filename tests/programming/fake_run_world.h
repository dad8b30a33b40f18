// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A scripted stand-in for the serial port, the window and the transmitter on
// the other side of the line, for driving Programmer without widgets.
//
// Everything that happens is written to one trace, in order, so a test can
// check the exact sequence of bytes sent, status texts, waits and messages:
//   "send E0", "send 1A 1A 1A 1A"   one SendStr call, its bytes in hex
//   "status <text>"                 status panel 0 changed to <text>
//   "delay 30000"                   a wait
//   "ask"                           the access-code dialog was shown
//   "msg <text>"                    a message box
//   "enabled 0" / "enabled 1"       the window disabled / enabled
//   "hangup"                        the port closed under the run
//
// The transmitter is kn330-sim's (the same state machine): it is fed what was
// sent since the previous wait and answers during the wait, as the real one
// does: the command byte with its version answer, the access code with the
// acknowledgement, a block with its echo. The knobs below set it up and
// shape how its answers reach the run.

#include "hex_text.h"
#include "programmer.h"
#include "transfer_buffer.h"
#include "transmitter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kn330::testing {

inline std::string hex(std::string_view bytes) { return hexText(bytes); }
// The line form of a logical text: every character bit-reversed.
std::string wire(const std::string& logical);
std::string wire(std::initializer_list<std::uint8_t> logical);

struct Transmitter {
    bool silent = false;
    // The version answer (line form) in the receptions (one data-available
    // event each) it arrives in; empty: the transmitter's own, in one.
    std::vector<std::string> versionEvents;
    // The code it takes; anything else gets a negative answer.
    std::string code = "XXXX";
    // Answers the code with nothing at all.
    bool ignoresCode = false;
    // The receptions in which the echo of block `blockNo` (0, 1, 2), as the
    // transmitter put it on the line, arrives; by default whole, in one.
    std::function<std::vector<std::string>(const std::string& echoed, int blockNo)> echo =
        [](const std::string& echoed, int) { return std::vector<std::string>{echoed}; };
    // Answers to the MILCOL D re-handshake are left unread (still inside the
    // 200 ms quiet period) instead of being delivered as an event.
    bool reHandshakeAnswersPending = false;
};

class FakeWorld : public RunPort, public RunHost {
public:
    // Sits before the transfer buffer's neighbour so a write past the echo
    // area shows up in `guard`.
    struct Memory {
        TransferBufferType buffer{};
        std::array<std::uint8_t, 16> guard{};
    };

    FakeWorld();

    Transmitter transmitter;
    bool portOpens = true;
    // The line drops at the N-th point where the run hands control away (its
    // waits and the access-code dialog, counted from 0): before the
    // transmitter answers, or just after.
    int hangUpAt = -1;
    bool hangUpAfterAnswer = false;
    std::string enteredCode = "XXXX";

    Memory memory;
    Programmer programmer;
    std::vector<std::string> trace;
    std::string status;
    bool windowEnabled = true;
    int encoderCalls = 0;

    // Delivers one reception as the port's data-available event does.
    void receive(const std::string& bytes);

    // Everything sent, one entry per SendStr call, in hex.
    std::vector<std::string> sent() const;
    std::vector<std::string> messages() const;
    std::vector<std::string> statuses() const;

    // An encoder that sends `block` (logical form) the way the real ones do.
    Programmer::Encoder encoder(std::string_view statusText, const Block& logical);

    // RunPort
    bool TryOpen() override;
    bool Active() const override { return open_; }
    void SendStr(const std::string& text) override;
    std::string ReadStr() override;

    // RunHost
    std::string AskAccessCode() override;
    void ShowMessage(std::string_view text) override;
    void SetStatus(std::string_view text) override;
    void Delay(int count) override;
    void SetWindowEnabled(bool enabled) override;

private:
    // The transmitter's receptions answering what was sent since the last
    // wait; those of the re-handshake that stay pending are put there.
    std::vector<std::string> answerEvents();
    void answer();
    // Counts a point where the line may drop; true when it drops here.
    bool dropsHere();
    void hangUp();

    // The knobs of `transmitter` as the model's options, for one answer.
    void configureModel();

    sim::Transmitter model_{sim::TransmitterOptions{}};
    std::string pending_;
    std::vector<std::string> unanswered_; // SendStr calls since the last wait
    int blocksSeen_ = 0;
    int commandsSeen_ = 0;
    bool open_ = false;
    int handOvers_ = 0;
};

} // namespace kn330::testing
