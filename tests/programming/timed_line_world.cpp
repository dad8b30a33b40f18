// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "timed_line_world.h"

#include "conversions.h"
#include "delay.h"
#include "pacer.h"

#include <algorithm>
#include <utility>

namespace kn330::testing {

namespace {

constexpr Micros kByteTime = sim::kByteTimeAt150Baud;
const std::chrono::steady_clock::time_point kOrigin{};

// Gives each block index its own bytes: byte i is 0x11*(n+1)+7*i kept to its low 8 bits, so for
// n=0 byte 0 is 0x11 and byte 1 is 0x18.
Block blockNumber(int n)
{
    Block b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(0x11 * (n + 1) + 7 * i);
    return b;
}

} // namespace

TimedLineWorld::TimedLineWorld(sim::TransmitterOptions options, bool quick)
    : programmer(*this, *this, buffer), transmitter_(std::move(options))
{
    programmer.setPacing({.quick = quick});
}

RunResult TimedLineWorld::runBlocks(int count)
{
    // The encoders only run when programmer.Run calls them, and each sends its block with every
    // byte passed through InvertByte.
    std::vector<Programmer::Encoder> encoders;
    for (int i = 0; i < count; ++i) {
        encoders.emplace_back([this, i] {
            programmer.SendBlock("", [i] {
                Block line = blockNumber(i);
                for (std::uint8_t& b : line)
                    b = InvertByte(b);
                return line;
            });
        });
    }
    return programmer.Run(encoders);
}

void TimedLineWorld::at(Micros when, Action action)
{
    // The key pairs the due time with a rising sequence number, so events due at the same
    // microsecond run in the order they were scheduled.
    events_.emplace(std::make_pair(when, sequence_++), std::move(action));
}

bool TimedLineWorld::handleNext(Micros until)
{
    if (events_.empty() || events_.begin()->first.first > until)
        return false;
    auto next = events_.begin();
    // The max keeps the clock from going back when an event was scheduled for a moment already
    // passed.
    now_ = std::max(now_, next->first.first);
    // The action leaves the queue before it runs, so an action that schedules or handles further
    // events never meets itself there.
    Action action = std::move(next->second);
    events_.erase(next);
    action();
    return true;
}

void TimedLineWorld::runUntil(Micros until)
{
    while (handleNext(until)) {
    }
    now_ = std::max(now_, until);
}

void TimedLineWorld::SendStr(const std::string& text)
{
    sent += text;
    for (const char c : text) {
        // Arrived one byte time after the line was free.
        toolLineFree_ = std::max(toolLineFree_, now_) + kByteTime;
        // A byte still crossing when the line drops finds a newer epoch and is lost.
        const int epoch = lineEpoch_;
        at(toolLineFree_, [this, epoch, b = static_cast<std::uint8_t>(c)] {
            if (epoch == lineEpoch_)
                transmitterTakes(b);
        });
    }
}

void TimedLineWorld::transmitterTakes(std::uint8_t byte)
{
    react(transmitter_.receive({byte}));
    if (const auto limit = transmitter_.quietLimit()) {
        // Each byte restarts the quiet timer: older timers see a stale generation and do nothing,
        // so quiet() fires only after a full limit with no further byte.
        const long generation = ++quietGeneration_;
        at(now_ + *limit, [this, generation] {
            if (generation == quietGeneration_)
                react(transmitter_.quiet());
        });
    }
}

void TimedLineWorld::react(const sim::Reaction& reaction)
{
    if (reaction.hangUp) {
        lineDrops();
        return;
    }
    if (reaction.send.empty())
        return;
    std::vector<AnswerByte> bytes;
    for (const sim::Transmission& t : reaction.send) {
        // Only the first byte of each transmission carries its pause; the rest follow it directly.
        Micros pause = t.pauseBefore;
        for (const std::uint8_t b : t.bytes) {
            bytes.push_back({b, pause});
            pause = Micros{0};
        }
    }
    // answers_ counts every answer, even one that reshape empties, so the numbering stays that of
    // the transmitter.
    if (reshape)
        reshape(answers_, bytes);
    ++answers_;
    if (bytes.empty())
        return;
    // Every byte, the first too, reaches the tool a full byte time after
    // the line was free (and after its pause).
    const int epoch = lineEpoch_;
    for (const AnswerByte& a : bytes) {
        // A byte with pause p reaches the tool at max(line free, now) + p + one byte time, and the
        // line is busy until then.
        simLineFree_ = std::max(simLineFree_, now_) + a.pauseBefore + kByteTime;
        at(simLineFree_, [this, epoch, b = a.byte] {
            if (epoch == lineEpoch_)
                toolReceives(b);
        });
    }
}

void TimedLineWorld::toolReceives(std::uint8_t byte)
{
    // Bytes arriving after the line closed are dropped.
    if (!open_)
        return;
    unread_ += static_cast<char>(byte);
    if (asArrived_) {
        programmer.DataAvailable();
        return;
    }
    // The component's time-out mode: one reception once the line has been
    // quiet for the period after its last byte.
    const long generation = ++deliveryGeneration_;
    at(now_ + std::chrono::duration_cast<Micros>(kReceptionQuiet), [this, generation] {
        if (generation == deliveryGeneration_ && open_ && !unread_.empty())
            programmer.DataAvailable();
    });
}

void TimedLineWorld::lineDrops()
{
    // The epoch rises before anything else, so every byte still queued in either direction is
    // discarded.
    ++lineEpoch_;
    // The component hands over what it holds before it closes.
    if (!unread_.empty())
        programmer.DataAvailable();
    open_ = false;
    unread_.clear();
}

std::string TimedLineWorld::ReadStr() { return std::exchange(unread_, {}); }

std::string TimedLineWorld::AskAccessCode()
{
    // The dialog's time passes with events handled, so answers keep arriving while the installer
    // types.
    runUntil(now_ + dialogTime);
    return code;
}

void TimedLineWorld::ShowMessage(std::string_view text) { messages.emplace_back(text); }

void TimedLineWorld::Delay(int count)
{
    runUntil(now_ + std::chrono::duration_cast<Micros>(delayDuration(count)));
}

void TimedLineWorld::DelayUntil(int count, const QuickWaitCheck& check)
{
    // As waitHandlingEventsUntil: ask after every event and at the moment
    // named, end when answered or at the fixed end.
    const Micros latest = now_ + std::chrono::duration_cast<Micros>(delayDuration(count));
    for (;;) {
        const QuickWaitState state = check();
        if (state.answered || now_ >= latest) {
            waits.push_back(state.answered ? "answered" : "full");
            return;
        }
        Micros wake = latest;
        if (state.askAgainAt)
            wake = std::min(wake, std::max(now_, std::chrono::ceil<Micros>(*state.askAgainAt - kOrigin)));
        // When no event is due by then, the clock jumps there and the check is asked again.
        if (!handleNext(wake))
            now_ = wake;
    }
}

std::chrono::steady_clock::time_point TimedLineWorld::Now() const { return kOrigin + now_; }

} // namespace kn330::testing
