// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// How a programming or frequency run ended, as a value. The window turns it
// into its message box, kn330ctl into its message and exit code; nothing
// downstream looks at message texts to learn what happened.

#include "transfer_buffer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kn330 {

enum class RunOutcome {
    Programmed,        // every block went out and its echo matched
    PortNotOpen,       // the port could not be opened; nothing was sent
    NoCommunication,   // no reply to the command byte
    FaultyAnswer,      // a version answer too short or marked faulty
    UnsupportedSeries, // a transmitter of an older series
    Cancelled,         // the installer backed out of the access code, or stopped between blocks
    WrongCode,         // the transmitter did not acknowledge the access code
    EchoMismatch,      // an echo differed from its block
    UnreadableField,   // a field could not be encoded; nothing of its block was sent
    ConnectionLost,    // the port closed under the run (device unplugged, line hung up)
    Interrupted,       // the program was told to stop (a signal) while the run went on
};

// Every member, for whoever must handle them all.
inline constexpr std::array kRunOutcomes{
    RunOutcome::Programmed,     RunOutcome::PortNotOpen,       RunOutcome::NoCommunication,
    RunOutcome::FaultyAnswer,   RunOutcome::UnsupportedSeries, RunOutcome::Cancelled,
    RunOutcome::WrongCode,      RunOutcome::EchoMismatch,      RunOutcome::UnreadableField,
    RunOutcome::ConnectionLost, RunOutcome::Interrupted,
};

// The outcome as one word, as the journal and kn330ctl's --json answers give it.
constexpr std::string_view outcomeName(RunOutcome outcome) noexcept
{
    switch (outcome) {
    case RunOutcome::Programmed: return "programmed";
    case RunOutcome::PortNotOpen: return "port-not-open";
    case RunOutcome::NoCommunication: return "no-communication";
    case RunOutcome::FaultyAnswer: return "faulty-answer";
    case RunOutcome::UnsupportedSeries: return "unsupported-series";
    case RunOutcome::Cancelled: return "cancelled";
    case RunOutcome::WrongCode: return "wrong-code";
    case RunOutcome::EchoMismatch: return "echo-mismatch";
    case RunOutcome::UnreadableField: return "unreadable-field";
    case RunOutcome::ConnectionLost: return "connection-lost";
    case RunOutcome::Interrupted: return "interrupted";
    }
    return "unknown";
}

// One block as it went out and what came back while the run waited for its
// echo, both in line form. The access code is never kept: the bytes of a
// block that carry it (the frequency block's last four) are zero in `sent`.
// Of the echo of such a block only the bytes that repeat the block's own
// byte at their position, outside the code, are kept: an echo that lost its
// first bytes on the line brings the code's bytes in at other positions.
struct BlockExchange {
    Block sent{};
    // The bytes received during the echo wait, in order; std::nullopt for a
    // byte not kept.
    std::vector<std::optional<std::uint8_t>> echo;
    int hiddenFrom = kBlockSize; // positions of `sent` from here on carried the code

    bool hidden(std::size_t position) const noexcept
    {
        return position >= static_cast<std::size_t>(hiddenFrom);
    }
    bool carriesCode() const noexcept { return hiddenFrom < kBlockSize; }
};

// The step of the exchange a run was in.
enum class RunStep {
    VersionCheck, // the command byte and its version answer
    AccessCode,   // the access-code dialog, the code and its acknowledgement
    Block,        // a block (after the first, with its re-handshake) and its echo
};

struct RunResult {
    RunResult() = default;
    // Not explicit: an outcome alone is a whole result.
    RunResult(RunOutcome outcome_, RunStep step_ = RunStep::VersionCheck, int block_ = 0,
              int blockCount_ = 0)
        : outcome(outcome_), step(step_), block(block_), blockCount(blockCount_)
    {
    }

    RunOutcome outcome = RunOutcome::Programmed;

    // ConnectionLost, Interrupted and Cancelled: where the run stopped. For RunStep::Block, the block
    // (counted from 1) of how many; the blocks before it were confirmed.
    RunStep step = RunStep::VersionCheck;
    int block = 0;
    int blockCount = 0;

    // UnreadableField: the field as the installer knows it.
    std::string field;

    // Every block sent, in order, with its echo.
    std::vector<BlockExchange> exchanges;
    // The run ended each wait once its answer was complete (RunPacing).
    bool quick = false;

    int confirmedBlocks() const noexcept
    {
        if (outcome == RunOutcome::Programmed)
            return blockCount;
        return step == RunStep::Block && block > 0 ? block - 1 : 0;
    }
};

} // namespace kn330
