// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The run against kn330-sim's transmitter over a modelled 150-baud line, in
// virtual time: nothing sleeps, so a run with fixed waits costs what a quick
// one does, and every timing is exact and repeatable.
//
// The line: each byte takes one byte time (10 bits at 150 baud) in either
// direction and reaches the other side when it has crossed; a side sends its
// next byte once the line is free again. The port on the tool's side hands
// bytes over as the serial component does: in receptions, each once the
// line has been quiet for kReceptionQuiet, or as they arrive when the run
// asks for that. Events are handled only where the run hands control away
// (its waits, the access-code dialog, message boxes), as in the window.
//
// The transmitter's answers can be reshaped on their way to the line
// (pauses, stray bytes, a late start): reshape() sees the bytes of every
// answer, numbered from 0 in the order the transmitter gave them.

#include "programmer.h"
#include "run_interfaces.h"
#include "transfer_buffer.h"
#include "transmitter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kn330::testing {

using Micros = std::chrono::microseconds;

// One byte of an answer and the pause before it (on top of its byte time).
struct AnswerByte {
    std::uint8_t byte = 0;
    Micros pauseBefore{0};
};
using Reshape = std::function<void(int answer, std::vector<AnswerByte>& bytes)>;

class TimedLineWorld : public RunPort, public RunHost {
public:
    explicit TimedLineWorld(sim::TransmitterOptions options, bool quick);

    Reshape reshape;
    // How long the installer takes in the access-code dialog, and what he
    // types there.
    Micros dialogTime{0};
    std::string code = "XXXX";

    // The run of one block (LARS octal) or of three (MILCOL D).
    RunResult runBlocks(int count);

    // Every byte the tool sent, in order, as on the line.
    std::string sent;
    std::vector<std::string> messages;
    // How each quick wait ended: "answered" or "full" (its fixed time).
    std::vector<std::string> waits;
    // Virtual time since the world began.
    Micros elapsed() const { return now_; }
    Programmer programmer;
    TransferBufferType buffer{};

    // RunPort
    bool TryOpen() override { return open_; }
    bool Active() const override { return open_; }
    void SendStr(const std::string& text) override;
    std::string ReadStr() override;
    void HandOverAsArrived(bool asArrived) override { asArrived_ = asArrived; }

    // RunHost
    std::string AskAccessCode() override;
    void ShowMessage(std::string_view text) override;
    void SetStatus(std::string_view) override {}
    void Delay(int count) override;
    void DelayUntil(int count, const QuickWaitCheck& check) override;
    std::chrono::steady_clock::time_point Now() const override;
    void SetWindowEnabled(bool) override {}

private:
    using Action = std::function<void()>;
    void at(Micros when, Action action);
    // Handles every event due by `until`, in order, and moves the clock there.
    void runUntil(Micros until);
    // Handles the next event if it is due by `until`; false when none is.
    bool handleNext(Micros until);

    void transmitterTakes(std::uint8_t byte);
    void react(const sim::Reaction& reaction);
    void toolReceives(std::uint8_t byte);
    void lineDrops();

    sim::Transmitter transmitter_;
    Micros now_{0};
    std::multimap<std::pair<Micros, long>, Action> events_;
    long sequence_ = 0;

    Micros toolLineFree_{0};
    Micros simLineFree_{0};
    int answers_ = 0;
    // A hang-up loses what was still to cross; their events check this.
    int lineEpoch_ = 0;
    long quietGeneration_ = 0;

    bool open_ = true;
    bool asArrived_ = false;
    std::string unread_;
    long deliveryGeneration_ = 0;
};

} // namespace kn330::testing
