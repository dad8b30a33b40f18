// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "fake_run_world.h"

#include "conversions.h"
#include "secret_memory.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kn330::testing {

// Turns a logical text into what the port carries, byte by byte through InvertByte, keeping its
// length.
std::string wire(const std::string& logical)
{
    std::string out;
    for (const char c : logical)
        out += static_cast<char>(InvertByte(static_cast<unsigned char>(c)));
    return out;
}

std::string wire(std::initializer_list<std::uint8_t> logical)
{
    // Byte lists go through the string overload, so both give the same bytes.
    return wire(std::string(logical.begin(), logical.end()));
}

// The programmer gets this world as both port and host, plus memory.buffer; memory is declared
// before programmer, so the buffer exists when Programmer receives it.
FakeWorld::FakeWorld() : programmer(*this, *this, memory.buffer) {}

void FakeWorld::receive(const std::string& bytes)
{
    // Received bytes pile up in pending_ until ReadStr takes them all, so the data-available
    // handler sees everything delivered but unread, including held-back re-handshake answers.
    pending_ += bytes;
    programmer.DataAvailable();
}

std::vector<std::string> FakeWorld::sent() const
{
    std::vector<std::string> out;
    // Picks the SendStr entries out of the trace, dropping the five-character "send " prefix;
    // messages() and statuses() do the same for their prefixes.
    for (const std::string& line : trace)
        if (line.starts_with("send "))
            out.push_back(line.substr(5));
    return out;
}

std::vector<std::string> FakeWorld::messages() const
{
    std::vector<std::string> out;
    for (const std::string& line : trace)
        if (line.starts_with("msg "))
            out.push_back(line.substr(4));
    return out;
}

std::vector<std::string> FakeWorld::statuses() const
{
    std::vector<std::string> out;
    for (const std::string& line : trace)
        if (line.starts_with("status "))
            out.push_back(line.substr(7));
    return out;
}

Programmer::Encoder FakeWorld::encoder(std::string_view statusText, const Block& logical)
{
    // Each call of the encoder counts in encoderCalls and hands SendBlock a maker that
    // bit-reverses every byte of the logical block into its line form.
    return [this, statusText, logical] {
        ++encoderCalls;
        programmer.SendBlock(statusText, [&] {
            Block line{};
            for (std::size_t i = 0; i < line.size(); ++i)
                line[i] = InvertByte(logical[i]);
            return line;
        });
    };
}

bool FakeWorld::TryOpen()
{
    // Once open, the port stays open until hangUp; portOpens is consulted only while it is closed.
    open_ = open_ || portOpens;
    return open_;
}

// The post-increment compares the count before this hand-over, so hangUpAt 0 drops at the first
// wait or code dialog; the default -1 never matches.
bool FakeWorld::dropsHere() { return handOvers_++ == hangUpAt; }

void FakeWorld::hangUp()
{
    open_ = false;
    trace.emplace_back("hangup");
}

void FakeWorld::SendStr(const std::string& text)
{
    // The component refuses to send on a closed port.
    if (!open_)
        throw std::runtime_error("Port not open");
    trace.push_back("send " + hex(text));
    // Held until the next Delay, where everything sent since the previous wait is fed to the model
    // at once.
    unanswered_.push_back(text);
}

// Takes all pending bytes and leaves none behind.
std::string FakeWorld::ReadStr() { return std::exchange(pending_, {}); }

std::string FakeWorld::AskAccessCode()
{
    trace.emplace_back("ask");
    // The code dialog is a hand-over point too; when the line drops here the code is still
    // returned, but the port is closed, so the next SendStr throws.
    if (dropsHere())
        hangUp();
    return enteredCode;
}

void FakeWorld::ShowMessage(std::string_view text) { trace.push_back("msg " + std::string(text)); }

void FakeWorld::SetStatus(std::string_view text)
{
    // Only what the installer can see: a change of the text.
    if (text == status)
        return;
    status = text;
    trace.push_back("status " + status);
}

void FakeWorld::Delay(int count)
{
    trace.push_back("delay " + std::to_string(count));
    // No drop: the transmitter answers. A drop with hangUpAfterAnswer: the answers arrive, then
    // the port closes. A plain drop discards what was sent and closes without an answer.
    if (!dropsHere()) {
        answer();
    } else if (hangUpAfterAnswer) {
        answer();
        hangUp();
    } else {
        unanswered_.clear();
        hangUp();
    }
}

void FakeWorld::SetWindowEnabled(bool enabled)
{
    windowEnabled = enabled;
    trace.push_back(enabled ? "enabled 1" : "enabled 0");
}

void FakeWorld::answer()
{
    // Each reception goes in as its own receive call, one data-available event each.
    for (const std::string& e : answerEvents())
        receive(e);
}

namespace {

sim::Bytes lineBytes(const std::string& bytes) { return sim::Bytes(bytes.begin(), bytes.end()); }

// `answer` cut where the receptions of `pieces` end; the last one takes
// the rest. No pieces: the answer whole.
std::vector<std::string> cutLike(const std::string& answer, const std::vector<std::string>& pieces)
{
    // Example: answer "ABCDE" with pieces {"AB", "XYZ"} gives "AB" and then "CDE"; std::min keeps
    // substr from throwing when the answer is shorter than the pieces, leaving empty receptions.
    if (pieces.empty())
        return {answer};
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t n = i + 1 < pieces.size() ? pieces[i].size() : std::string::npos;
        out.push_back(answer.substr(std::min(at, answer.size()), n));
        at += pieces[i].size();
    }
    return out;
}

} // namespace

void FakeWorld::configureModel()
{
    // The options are rebuilt before every answer, so knobs changed between waits take effect on
    // the next one.
    sim::TransmitterOptions& o = model_.options();
    o.silent = transmitter.silent;
    o.code = transmitter.code;
    o.versionBytes.reset();
    if (!transmitter.versionEvents.empty()) {
        std::string version;
        for (const std::string& e : transmitter.versionEvents)
            version += e;
        o.versionBytes = lineBytes(version);
    }
    o.answerOverride = nullptr;
    if (transmitter.ignoresCode)
        o.answerOverride = [](sim::Step step, const sim::Bytes&) -> std::optional<sim::Bytes> {
            if (step == sim::Step::Code)
                return sim::Bytes{};
            return std::nullopt;
        };
}

std::vector<std::string> FakeWorld::answerEvents()
{
    std::string sentBytes;
    // All SendStr calls since the last wait are joined and fed in one piece, as the transmitter
    // would meet them on the line.
    for (const std::string& call : std::exchange(unanswered_, {}))
        sentBytes += call;
    if (sentBytes.empty())
        return {};

    configureModel();
    const sim::Reaction reaction = model_.receive(lineBytes(sentBytes));
    // The model holds the code only while it answers: between waits the
    // test's copy is the only one (the access-code tests look for others).
    wipe(model_.options().code);

    std::vector<std::string> events;
    for (const sim::Event& e : reaction.events) {
        const std::string answered(e.answered.begin(), e.answered.end());
        std::vector<std::string> receptions;
        switch (e.kind) {
        case sim::EventKind::Command:
            ++commandsSeen_;
            // The command's answer is split the same way versionEvents is.
            receptions = cutLike(answered, transmitter.versionEvents);
            break;
        case sim::EventKind::Code: receptions = {answered}; break;
        // The post-increment numbers the echoes 0, 1, 2 for the echo knob.
        case sim::EventKind::Block: receptions = transmitter.echo(answered, blocksSeen_++); break;
        case sim::EventKind::Garbage:
        case sim::EventKind::CutShort:
        // These kinds add no reception of their own.
        case sim::EventKind::HangUp: break;
        }
        if (answered.empty())
            continue;
        const bool handshake = e.kind == sim::EventKind::Command || e.kind == sim::EventKind::Code;
        // From the second command on, handshake answers go into pending_ without a receive call,
        // so only a later read finds them.
        if (handshake && commandsSeen_ > 1 && transmitter.reHandshakeAnswersPending) {
            for (const std::string& r : receptions)
                pending_ += r;
            continue;
        }
        events.insert(events.end(), receptions.begin(), receptions.end());
    }
    return events;
}

} // namespace kn330::testing
