// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "transmitter.h"

#include "conversions.h"

#include <string>
#include <string_view>
#include <utility>

namespace kn330::sim {

namespace {

void addNote(Event& event, std::string_view note)
{
    // The separator goes in only when a note is already there, giving for example "answer
    // replaced, thought 50 ms".
    if (!event.note.empty())
        event.note += ", ";
    event.note += note;
}

Event makeEvent(EventKind kind, int exchange, Bytes received)
{
    Event e;
    e.kind = kind;
    e.exchange = exchange;
    e.received = std::move(received);
    return e;
}

// The answer as one transmission, or cut after `cut` bytes into two with
// the pause between them.
std::vector<Transmission> inParts(Bytes bytes, bool split, std::size_t cut)
{
    // With cut 1, a four-byte version answer becomes one byte sent at once and three bytes after
    // kSplitAnswerPause; a one-byte answer has size <= cut and stays whole.
    if (!split || bytes.size() <= cut)
        return {{std::move(bytes)}};
    Bytes rest(bytes.begin() + static_cast<std::ptrdiff_t>(cut), bytes.end());
    bytes.resize(cut);
    return {{std::move(bytes)}, {std::move(rest), kSplitAnswerPause}};
}

Bytes toLine(std::string_view logical)
{
    Bytes line;
    for (char c : logical)
        line.push_back(InvertByte(static_cast<unsigned char>(c)));
    return line;
}

} // namespace

Transmitter::Transmitter(TransmitterOptions options) : options_(std::move(options)) {}

Bytes Transmitter::versionAnswer() const
{
    if (options_.versionBytes)
        return *options_.versionBytes;
    // Four line bytes: the InvertByte form of '*', then three zeros.
    if (options_.garbageVersion) // one non-zero byte, and that one a '*'
        return {InvertByte('*'), 0, 0, 0};
    // Series 'K' gives "K330", each character passed through InvertByte.
    return toLine(std::string{options_.series} + "330");
}

Bytes Transmitter::codeOnLine() const { return toLine(options_.code); }

std::optional<std::chrono::milliseconds> Transmitter::quietLimit() const noexcept
{
    // A started code or block gets kQuietTimeout. An empty AwaitBlock gets kNoBlockTimeout. An
    // empty AwaitCode, Idle and HungUp fall through to no limit.
    if ((state_ == State::AwaitCode || state_ == State::AwaitBlock) && !pending_.empty())
        return kQuietTimeout;
    if (state_ == State::AwaitBlock)
        return kNoBlockTimeout;
    return std::nullopt;
}

Step Transmitter::stepOf(std::uint8_t byte) const noexcept
{
    switch (state_) {
    case State::AwaitCode:
        // Idle and HungUp fall through to Command, so in Idle every byte, garbage included, counts
        // as the Command step for hangupOn.
        return pending_.empty() && byte == kCommandByte ? Step::Command : Step::Code;
    case State::AwaitBlock: return Step::Block;
    case State::Idle:
    case State::HungUp: break;
    }
    return Step::Command;
}

Reaction Transmitter::receive(const Bytes& bytes)
{
    Reaction out;
    Bytes garbage;
    for (std::uint8_t byte : bytes) {
        // Bytes after a hang-up are neither counted nor taken.
        if (state_ == State::HungUp)
            break;
        // The count rises before the check, so hangupAfter 5 hangs up on the fifth byte, and that
        // byte is not taken.
        ++received_;
        if (options_.hangupAfter && received_ >= *options_.hangupAfter) {
            // Garbage is flushed first so its event comes before the hang-up event.
            flushGarbage(out, garbage);
            hangUp(byte, "after " + std::to_string(received_) + " received bytes", out);
            break;
        }
        const auto& on = options_.hangupOn;
        // With step Command and afterBlocks 1, the hang-up comes on the command byte that opens
        // the exchange after the first whole block.
        if (on && stepOf(byte) == on->step && blocks_ >= on->afterBlocks) {
            flushGarbage(out, garbage);
            hangUp(byte, "on its first byte, after " + std::to_string(blocks_) + " blocks", out);
            break;
        }
        take(byte, out, garbage);
    }
    // Garbage gathered across several bytes becomes one event, flushed here at the end or earlier
    // by a command byte in take().
    flushGarbage(out, garbage);
    return out;
}

// Like a transmitter losing power as `byte` comes in: it is not acted upon,
// and the line closes.
void Transmitter::hangUp(std::uint8_t byte, std::string note, Reaction& out)
{
    Event e = makeEvent(EventKind::HangUp, exchange_, {byte});
    e.note = std::move(note);
    out.events.push_back(std::move(e));
    out.hangUp = true;
    state_ = State::HungUp;
}

void Transmitter::take(std::uint8_t byte, Reaction& out, Bytes& garbage)
{
    switch (state_) {
    case State::Idle:
        if (byte != kCommandByte) {
            garbage.push_back(byte);
            return;
        }
        flushGarbage(out, garbage);
        startExchange(out, {});
        return;
    case State::AwaitCode:
        // Nothing of a code yet and a new command byte: the tool gave up on
        // this exchange (dialog cancelled, version refused) and starts again.
        // No typeable code character is 0xE0 on the line, so nothing is lost.
        if (pending_.empty() && byte == kCommandByte) {
            endExchange();
            startExchange(out, "previous exchange left before its code");
            return;
        }
        pending_.push_back(byte);
        if (pending_.size() == kAccessCodeLength)
            judgeCode(out);
        return;
    case State::AwaitBlock:
        // Any value is data here, the command byte included.
        pending_.push_back(byte);
        if (pending_.size() == kBlockSize)
            echoBlock(out);
        return;
    case State::HungUp: return;
    }
}

void Transmitter::flushGarbage(Reaction& out, Bytes& garbage)
{
    if (garbage.empty())
        return;
    // Exchange 0 because garbage lies outside any exchange; clear() leaves the moved-from vector
    // empty for the next run of garbage.
    Event e = makeEvent(EventKind::Garbage, 0, {});
    e.received = std::move(garbage);
    e.note = "ignored";
    out.events.push_back(std::move(e));
    garbage.clear();
}

void Transmitter::answer(Reaction& out, Event& event, std::vector<Transmission> parts)
{
    // No transmission and an empty answered; after a code this makes judgeCode end the exchange.
    if (options_.silent) {
        addNote(event, "silent");
        return;
    }
    bool first = true;
    for (Transmission& t : parts) {
        // answered gets every part's bytes before any pause is added; empty parts add nothing and
        // are not sent.
        event.answered.insert(event.answered.end(), t.bytes.begin(), t.bytes.end());
        if (t.bytes.empty())
            continue;
        // The think time goes only onto the first non-empty part: with think 300 and a split
        // answer, the first part waits 300 ms and the second keeps its own pause.
        if (first && options_.think.count() > 0) {
            t.pauseBefore += options_.think;
            addNote(event, "thought " + std::to_string(options_.think.count()) + " ms");
        }
        first = false;
        out.send.push_back(std::move(t));
    }
    // A replaced answer is a single part, so it never gets this note.
    if (parts.size() > 1 && options_.splitAnswer)
        addNote(event, "answered in two parts");
}

void Transmitter::answer(Reaction& out, Event& event, Step step, Bytes own)
{
    // The override is asked first; nullopt falls back to the transmitter's own answer, and a
    // replaced answer is never split.
    if (options_.answerOverride) {
        if (std::optional<Bytes> other = options_.answerOverride(step, event.received)) {
            addNote(event, "answer replaced");
            answer(out, event, {{std::move(*other)}});
            return;
        }
    }
    // The code's answer is one byte: never cut.
    answer(out, event, inParts(std::move(own), options_.splitAnswer, kSplitVersionAfter));
}

void Transmitter::startExchange(Reaction& out, std::string note)
{
    // exchange_ starts at 0, so the first exchange is number 1.
    ++exchange_;
    state_ = State::AwaitCode;
    pending_.clear();
    acceptedCode_.clear();
    Event e = makeEvent(EventKind::Command, exchange_, {kCommandByte});
    e.note = std::move(note);
    // The answer is built before the event is stored, so the logged event already holds answered
    // and its notes.
    answer(out, e, Step::Command, versionAnswer());
    out.events.push_back(std::move(e));
}

void Transmitter::judgeCode(Reaction& out)
{
    Event e = makeEvent(EventKind::Code, exchange_, pending_);
    // Both sides are in line form: pending_ holds the raw received bytes, and codeOnLine()
    // converts the configured code.
    e.accepted = !options_.wrongCode && pending_ == codeOnLine();
    answer(out, e, Step::Code, {InvertByte(e.accepted ? kCodeAccepted : kCodeRefused)});
    // Without an acknowledgement on the line the tool sends no block.
    if (!e.answered.empty() && e.answered.front() == InvertByte(kCodeAccepted)) {
        state_ = State::AwaitBlock;
        // Kept so the block event of this exchange can report the code.
        acceptedCode_ = pending_;
        pending_.clear();
    } else {
        endExchange();
    }
    out.events.push_back(std::move(e));
}

void Transmitter::echoBlock(Reaction& out)
{
    Event e = makeEvent(EventKind::Block, exchange_, pending_);
    e.codeOnLine = acceptedCode_;
    // Counted before any fault applies, so a dropped or replaced echo still counts as a block
    // taken.
    ++blocks_;
    Bytes echo = pending_;
    std::optional<Bytes> other;
    if (options_.answerOverride)
        other = options_.answerOverride(Step::Block, pending_);
    // Precedence: an override, then dropEcho, then corruption, loss and splitting on a copy of the
    // block.
    if (other) {
        addNote(e, "answer replaced");
        answer(out, e, {{std::move(*other)}});
    } else if (options_.dropEcho) {
        addNote(e, "echo dropped");
    } else {
        const auto& flip = options_.corruptEcho;
        // An index outside 0 to the block size minus one flips nothing and adds no note.
        if (flip && *flip >= 0 && *flip < kBlockSize) {
            echo[static_cast<std::size_t>(*flip)] ^= 0xFF;
            addNote(e, "echo byte " + std::to_string(*flip) + " flipped");
        }
        // loseEcho 3 turns a ten-byte echo into seven; zero, or a count of the whole block or
        // more, loses nothing.
        if (const int lost = options_.loseEcho; lost > 0 && lost < kBlockSize) {
            echo.erase(echo.begin(), echo.begin() + lost);
            addNote(e, "first " + std::to_string(lost) + " echo bytes lost");
        }
        // splitEcho wins over splitAnswer, and it cuts the echo as it stands after any bytes were
        // lost.
        if (options_.splitEcho) {
            const auto cut = echo.begin() + kSplitEchoAfter;
            addNote(e, "echo split after byte " + std::to_string(kSplitEchoAfter));
            answer(out, e, {{Bytes(echo.begin(), cut)}, {Bytes(cut, echo.end()), kSplitEchoPause}});
        } else {
            answer(out, e, inParts(std::move(echo), options_.splitAnswer, kSplitEchoAnswerAfter));
        }
    }
    // Every complete block ends the exchange, whatever was sent back.
    endExchange();
    out.events.push_back(std::move(e));
}

Reaction Transmitter::quiet()
{
    Reaction out;
    // Without a limit the state stays as it is and the reaction is empty.
    if (!quietLimit())
        return out;
    Event e = makeEvent(EventKind::CutShort, exchange_, pending_);
    // AwaitCode always means a partial code here; AwaitBlock means either no block began or a
    // block stopped partway.
    e.note = state_ == State::AwaitCode ? "code cut short"
        : pending_.empty()              ? "no block after the acknowledgement"
                                        : "block cut short";
    endExchange();
    out.events.push_back(std::move(e));
    return out;
}

void Transmitter::endExchange()
{
    // Counts refused codes, complete blocks, quiet cut-offs and exchanges left by a new command
    // byte; the finishing check in the simulator compares against this number.
    ++ended_;
    state_ = State::Idle;
    pending_.clear();
    acceptedCode_.clear();
}

TransmitterOptions withoutFaults(TransmitterOptions options)
{
    // The defaults of a fresh TransmitterOptions switch each fault off; series and code are not
    // reset.
    const TransmitterOptions none;
    options.versionBytes = none.versionBytes;
    options.garbageVersion = none.garbageVersion;
    options.silent = none.silent;
    options.wrongCode = none.wrongCode;
    options.corruptEcho = none.corruptEcho;
    options.loseEcho = none.loseEcho;
    options.splitEcho = none.splitEcho;
    options.splitAnswer = none.splitAnswer;
    options.dropEcho = none.dropEcho;
    options.hangupAfter = none.hangupAfter;
    options.hangupOn = none.hangupOn;
    options.answerOverride = none.answerOverride;
    options.think = none.think;
    return options;
}

} // namespace kn330::sim
