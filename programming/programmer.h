// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The programming run: handshake with the transmitter, sending a block,
// waiting for and verifying its echo, the three-block MILCOL D sequence and
// the frequency run. Free of widgets: it reaches the port and the installer
// only through RunPort and RunHost.
//
// One Programmer lives as long as the window. Its state outlives a single
// step: the access code, reversed by the handshake, is sent again by the
// frequency block and the MILCOL D re-handshakes of the same run (and wiped
// when the run ends); characters the receive handler holds back wait for the
// next reception, even into the next run.

#include "line_protocol.h"
#include "run_interfaces.h"
#include "run_outcome.h"
#include "secret_memory.h"
#include "transfer_buffer.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kn330 {

// Result of the handshake.
enum class HandshakeResult {
    Stop = 0,      // reason already shown, or the installer cancelled
    Accepted = 1,  // access code accepted: go on
    WrongCode = 2, // access code rejected
};

inline constexpr int kVersionWaitCount = 30000;     // 1.5 s
inline constexpr int kCodeWaitCount = 30000;        // 1.5 s
inline constexpr int kEchoWaitCount = 50000;        // 2.5 s
inline constexpr int kReHandshakeWaitCount = 25000; // 1.26 s

// How the run waits for the transmitter's answers.
struct RunPacing {
    // Quick: a wait ends as soon as its answer is in and no later byte but
    // one after it could change the verdict the fixed time would reach (see
    // Programmer::judgeQuickly); any other answer, and none, waits the fixed
    // time, so the fixed waits' verdict stands. The run then watches bytes
    // as they arrive and frames the receptions itself by the line's quiet
    // period, as the port would. Off: every wait runs its fixed time, which
    // is what the transmitter is specified against.
    bool quick = false;
};

class Programmer {
public:
    // An encoder in the sense of the run: sets its status text, fills bytes
    // 0 to 9 of the transfer buffer and sends them, without waiting. May
    // throw ConversionError before anything is sent.
    using Encoder = std::function<void()>;

    Programmer(RunPort& port, RunHost& host, TransferBufferType& buffer = TransferBuffer);

    // From the next wait on; not during a run.
    void setPacing(const RunPacing& pacing);
    const RunPacing& pacing() const noexcept { return pacing_; }

    // --- the receive handler, bound to the port's data-available event ---
    void DataAvailable();

    // --- the building blocks ---
    HandshakeResult Init(std::uint8_t command = kCommandByte);
    // Sets the status text, computes the block (nothing is sent when that
    // throws), stores it in bytes 0 to 9 and sends it one byte per SendStr.
    void SendBlock(std::string_view statusText, const std::function<Block()>& encode);
    // The ten echoed bytes equal the ten sent.
    bool VerifyEcho() const;
    // Command byte and access code again before MILCOL D blocks 2 and 3.
    // False when the port closed on the way; nothing more is sent then.
    bool ReHandshake();

    // --- whole runs: window disabled, handshake, block(s), verdict ---
    // The blocks in order, a re-handshake before each after the first; the
    // first echo that does not match ends the run. The outcome is shown
    // through RunHost::ShowOutcome at the moment the run ends and returned.
    RunResult Run(std::span<const Encoder> encoders);
    // One block: the LARS, Centurion and frequency runs.
    RunResult RunOneBlock(const Encoder& encoder);
    // The three MILCOL D blocks.
    RunResult RunThreeBlocks(const std::array<Encoder, 3>& encoders);

    // The access code as the handshake of this run left it (bit-reversed),
    // which the frequency block carries. A secret: never print or store it.
    // Empty outside a run: every run wipes it, and its copies in the transfer
    // buffer, when it ends.
    const std::string& AccessCode() const noexcept { return accessCode_; }
    // The transfer buffer the run sends from and stores the echo in.
    const TransferBufferType& transferBuffer() const noexcept { return buffer_; }
    // Wipes the code and its copies now; the process may be dumped again.
    // For those who call Init() without a whole run.
    void ForgetAccessCode() noexcept;

    // Receive state, for those who must look (tests).
    std::uint8_t AwaitingReply() const noexcept { return awaitingReply_; }
    const std::string& RxAccumulator() const noexcept { return rxAccumulator_; }

private:
    // The handshake: nothing when the code was accepted, otherwise how the
    // run ends. Every ending but a refused code has been shown already, as
    // the refused code is the "Programuj" handler's to report.
    std::optional<RunResult> handshake(std::uint8_t command);
    std::optional<RunResult> verifyAccessCode();
    RunResult sendBlocks(std::span<const Encoder> encoders);
    // Keeps what arrived during an echo wait with the block last sent.
    void keepEcho(std::string_view received);
    // Hides every run of bytes that is the access code, in line or plain form.
    void hideCode(std::vector<std::optional<std::uint8_t>>& bytes) const;

    // What a wait waits for: what its quick form may end on.
    enum class Awaited { VersionAnswer, CodeAnswer, Echo };
    // One wait of the run: its fixed time, or quick (see judgeQuickly).
    // True when it ended on its answer (quick runs only).
    bool waitFor(int count, Awaited awaited);
    // The receive handler proper: one reception, of which `head` is the
    // first bytes (at most the echo area's size) of `length`.
    void storeReception(std::string_view head, std::size_t length);
    // Quick runs: bytes as they arrive, framed into receptions by the
    // line's quiet period.
    void arrived(const std::string& bytes);
    void closeQuietReception();
    void closeReception();
    void dropOpenReception();
    QuickWaitState judgeQuickly(Awaited awaited);
    // The version answer as the transfer buffer holds it, and how the run
    // ends on it: nothing when it is accepted.
    std::optional<RunResult> judgeVersion() const;

    RunPort& port_;
    RunHost& host_;
    TransferBufferType& buffer_;

    std::string accessCode_;
    // Where the transfer buffer holds a copy of the code.
    bool codeInBlockArea_ = false; // bytes 0 to 3, from the handshake
    bool codeInBlock_ = false;     // the block last sent carries it
    bool codeOnLine_ = false;      // the code went out in this run
    // From the access-code dialog until the code has been wiped.
    std::optional<NoCoreDumps> noCoreDumps_;
    std::uint8_t awaitingReply_ = 0;
    // At most the 8 held-back bytes: anything else is stored at once.
    std::string rxAccumulator_;
    // The blocks of this run with their echoes, for RunResult::exchanges;
    // what arrives is kept from a block's sending until the next step.
    std::vector<BlockExchange> exchanges_;
    bool keepingEcho_ = false;
    // Where the run stands, for a run stopped from outside (RunInterrupted).
    RunResult position_;

    RunPacing pacing_;
    // Quick runs: the reception being received (its first bytes, up to the
    // echo area's size, and its length) and when its last byte came.
    std::string open_;
    std::size_t openLength_ = 0;
    std::chrono::steady_clock::time_point lastArrival_{};
    // The wait under way: receptions handled since it began, and how many
    // bytes the last of them stored (0 when it was held back).
    int receptionsInWait_ = 0;
    std::size_t lastStored_ = 0;
    std::chrono::steady_clock::time_point waitEnd_{};
};

} // namespace kn330
