// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "fake_run_world.h"

#include "conversions.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace kn330::testing {

std::string hex(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(c));
        if (!out.empty())
            out += ' ';
        out += two;
    }
    return out;
}

std::string wire(const std::string& logical)
{
    std::string out;
    for (const char c : logical)
        out += static_cast<char>(InvertByte(static_cast<unsigned char>(c)));
    return out;
}

std::string wire(std::initializer_list<std::uint8_t> logical)
{
    return wire(std::string(logical.begin(), logical.end()));
}

FakeWorld::FakeWorld() : programmer(*this, *this, memory.buffer) {}

void FakeWorld::receive(const std::string& bytes)
{
    pending_ += bytes;
    programmer.DataAvailable();
}

std::vector<std::string> FakeWorld::sent() const
{
    std::vector<std::string> out;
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
    open_ = open_ || portOpens;
    return open_;
}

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
    unanswered_.push_back(text);
}

std::string FakeWorld::ReadStr() { return std::exchange(pending_, {}); }

std::string FakeWorld::AskAccessCode()
{
    trace.emplace_back("ask");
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
    for (const std::string& e : answerEvents())
        receive(e);
}

std::vector<std::string> FakeWorld::answerEvents()
{
    const std::vector<std::string> calls = std::exchange(unanswered_, {});
    if (transmitter.silent || calls.empty())
        return {};

    std::vector<std::string> events;
    bool reHandshake = false;
    if (calls.size() == 1 && calls[0] == "\xE0") {
        reHandshake = ++commandsSeen_ > 1;
        events = transmitter.versionEvents;
    } else if (calls.size() == 1) {
        reHandshake = commandsSeen_ > 1;
        if (!transmitter.ignoresCode)
            events.push_back(calls[0] == wire(transmitter.code) ? wire({6}) : wire({21}));
    } else if (calls.size() == 10) {
        std::string block;
        for (const std::string& c : calls)
            block += c;
        events = transmitter.echo(block, blocksSeen_++);
    }

    if (reHandshake && transmitter.reHandshakeAnswersPending) {
        for (const std::string& e : events)
            pending_ += e;
        return {};
    }
    return events;
}

} // namespace kn330::testing
