// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The simulated KN330 in programming mode, as a pure state machine: it is fed
// the bytes that arrive on the line and "nothing arrived for a while", and
// answers with what to send, what to log and whether to hang up. It does no
// I/O and reads no clock, so tests and fuzzers drive it with byte sequences.

#include "line_protocol.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kn330::sim {

using Bytes = std::vector<std::uint8_t>;

// A code or block that stops arriving for this long was cut short.
inline constexpr std::chrono::milliseconds kQuietTimeout{2000};
// The tool sends its block about 1.5 s after the code. When none has begun
// this long after the acknowledgement, the tool's encoder gave up (a field it
// could not read): waiting on would swallow its next command byte as data.
inline constexpr std::chrono::milliseconds kNoBlockTimeout{10000};
// The pause of --split-echo: longer than the tool's 200 ms receive time-out,
// so it sees the echo as two receptions.
inline constexpr std::chrono::milliseconds kSplitEchoPause{400};
inline constexpr int kSplitEchoAfter = 5;
// --split-answer: a transmitter that answers in two parts with a pause
// longer than the tool's 200 ms receive time-out, so the tool sees two
// receptions. It cuts where the tool still reads the whole answer: the
// version answer after its first byte (the second reception is stored over
// it), the echo after its eighth (the tool holds eight bytes back for what
// follows). A one-byte answer goes whole.
inline constexpr std::chrono::milliseconds kSplitAnswerPause{300};
inline constexpr std::size_t kSplitVersionAfter = 1;
inline constexpr std::size_t kSplitEchoAnswerAfter = 8;
// --think: the longest a transmitter may take before an answer. The tool's
// fixed waits leave room for about 900 ms (the answer and the tool's 200 ms
// quiet period must fit in 1.5 s); more only makes a transmitter that the
// tool gives up on.
inline constexpr std::chrono::milliseconds kMaxThink{10000};

// The step of an exchange a received byte belongs to.
enum class Step { Command, Code, Block };

// A fault on demand: the transmitter hangs up on the first byte of `step`
// once it has taken `afterBlocks` blocks, as one does whose cable is pulled.
struct HangupOn {
    Step step = Step::Command;
    int afterBlocks = 0;
};

// Replaces the transmitter's answer to a step (the command byte, the four
// code bytes, the ten block bytes, in line form) by the line bytes it
// returns; std::nullopt keeps the transmitter's own answer. After a code the
// transmitter waits for a block only when the answer starts with the
// acknowledgement.
using AnswerOverride = std::function<std::optional<Bytes>(Step, const Bytes& received)>;

struct TransmitterOptions {
    char series = 'K';                 // first character of the version answer
    std::string code = "XXXX";         // accepted access code, 4 characters
    std::optional<Bytes> versionBytes; // answer exactly these line bytes instead
    bool garbageVersion = false;       // answer a faulty version ('*' alone)
    bool silent = false;               // never answer anything
    bool wrongCode = false;            // refuse every access code
    std::optional<int> corruptEcho;    // flip every bit of this echo byte (0-9)
    int loseEcho = 0;                  // the echo's first N bytes never reach the line
    bool splitEcho = false;            // pause after the fifth echoed byte
    bool splitAnswer = false;          // answer in two parts (kSplitAnswerPause)
    bool dropEcho = false;             // take the block, echo nothing
    std::optional<long> hangupAfter;   // hang up after this many received bytes
    std::optional<HangupOn> hangupOn;  // hang up on the first byte of a step
    AnswerOverride answerOverride;     // answer a step with other bytes
    // Taken before every answer, as a slow EEPROM would.
    std::chrono::milliseconds think{0};
};

// `options` with every fault switched off: the series, the code and the
// pace stay.
TransmitterOptions withoutFaults(TransmitterOptions options);

// Bytes to put on the line, after waiting `pauseBefore` on top of the pacing.
struct Transmission {
    Bytes bytes;
    std::chrono::milliseconds pauseBefore{0};
};

enum class EventKind { Command, Code, Block, Garbage, CutShort, HangUp };

struct Event {
    EventKind kind = EventKind::Garbage;
    int exchange = 0;      // 1-based number of the exchange, 0 outside one
    Bytes received;        // line bytes this event is about
    Bytes answered;        // line bytes sent back (as sent, faults included)
    bool accepted = false; // Code: the access code matched
    Bytes codeOnLine;      // Block: the accepted code of this exchange, line form
    std::string note;      // what else happened ("echo dropped", "silent", ...)
};

struct Reaction {
    std::vector<Transmission> send;
    std::vector<Event> events;
    bool hangUp = false;
};

class Transmitter {
public:
    explicit Transmitter(TransmitterOptions options);

    // The knobs; a change takes effect from the next byte on.
    TransmitterOptions& options() noexcept { return options_; }

    // Feeds bytes as they came off the line.
    Reaction receive(const Bytes& bytes);
    // Nothing has arrived for quietLimit() since the last byte. Does
    // nothing while there is no limit.
    Reaction quiet();

    // How long the line may stay silent before the caller reports quiet():
    // kQuietTimeout inside a code or block, kNoBlockTimeout while the block
    // after an acknowledged code has not begun, no limit otherwise (the user
    // may sit in the access-code dialog for any time).
    std::optional<std::chrono::milliseconds> quietLimit() const noexcept;
    // Exchanges that have come to an end: echoed (or the echo dropped), code
    // refused, cut short, or left by a new command byte before any code.
    int exchangesEnded() const noexcept { return ended_; }
    bool hungUp() const noexcept { return state_ == State::HungUp; }
    // Blocks taken whole (echoed or not).
    int blocksTaken() const noexcept { return blocks_; }
    // The step `byte` belongs to when it arrives now: a command byte before
    // any code byte opens a new exchange; inside a code or a block every
    // byte is data.
    Step stepOf(std::uint8_t byte) const noexcept;

    // The version answer and the access code as they cross the line.
    Bytes versionAnswer() const;
    Bytes codeOnLine() const;

private:
    enum class State { Idle, AwaitCode, AwaitBlock, HungUp };

    void take(std::uint8_t byte, Reaction& out, Bytes& garbage);
    void startExchange(Reaction& out, std::string note);
    void judgeCode(Reaction& out);
    void echoBlock(Reaction& out);
    void endExchange();
    void answer(Reaction& out, Event& event, std::vector<Transmission> parts);
    void answer(Reaction& out, Event& event, Step step, Bytes own);
    void hangUp(std::uint8_t byte, std::string note, Reaction& out);
    static void flushGarbage(Reaction& out, Bytes& garbage);

    TransmitterOptions options_;
    State state_ = State::Idle;
    Bytes pending_;      // the code or block received so far
    Bytes acceptedCode_; // line form, for the frequency block of this exchange
    long received_ = 0;
    int exchange_ = 0;
    int ended_ = 0;
    int blocks_ = 0;
};

} // namespace kn330::sim
