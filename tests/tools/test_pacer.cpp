// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Output pacing: one byte per byte time, pauses on top, nothing bunched up
// after a late wake-up. On a line timed as a real one (--line), every byte,
// an answer's first too, is due a full byte time after the line was free,
// and the tool's bytes arrive one byte time apart however the
// pseudo-terminal hands them over.

#include "pacer.h"

#include <gtest/gtest.h>

namespace kn330::sim {
namespace {

using namespace std::chrono_literals;
using Clock = Pacer::Clock;

const Clock::time_point t0 = Clock::time_point{} + 1h;

TEST(SimPacer, SendsOneBytePerByteTime)
{
    Pacer p(kByteTimeAt150Baud);
    EXPECT_FALSE(p.nextDue());
    p.queue({{1, 2, 3}}, t0);
    EXPECT_EQ(p.nextDue(), t0);
    EXPECT_EQ(p.due(t0), Bytes{1});
    EXPECT_EQ(p.nextDue(), t0 + kByteTimeAt150Baud);
    EXPECT_TRUE(p.due(t0 + kByteTimeAt150Baud - 1us).empty());
    EXPECT_EQ(p.due(t0 + kByteTimeAt150Baud), Bytes{2});
    EXPECT_EQ(p.due(t0 + 2 * kByteTimeAt150Baud), Bytes{3});
    EXPECT_TRUE(p.empty());
    EXPECT_FALSE(p.nextDue());
}

TEST(SimPacer, ByteTimeIsTenBitsAt150Baud)
{
    using Ms = std::chrono::duration<double, std::milli>;
    EXPECT_NEAR(Ms(kByteTimeAt150Baud).count(), 66.7, 0.1);
}

TEST(SimPacer, LateWakeUpDoesNotBunchBytes)
{
    Pacer p(kByteTimeAt150Baud);
    p.queue({{1, 2}}, t0);
    EXPECT_EQ(p.due(t0 + 1s), Bytes{1});
    EXPECT_EQ(p.nextDue(), t0 + 1s + kByteTimeAt150Baud);
}

TEST(SimPacer, PauseComesOnTopOfPacing)
{
    for (const auto byteTime : {kByteTimeAt150Baud, std::chrono::microseconds{0}}) {
        Pacer p(byteTime);
        p.queue({{1}}, t0);
        p.queue({{2, 3}, 400ms}, t0);
        EXPECT_EQ(p.due(t0), Bytes{1});
        EXPECT_EQ(p.nextDue(), t0 + byteTime + 400ms);
        EXPECT_TRUE(p.due(t0 + byteTime + 399ms).empty());
        const Bytes second = p.due(t0 + byteTime + 400ms);
        EXPECT_EQ(second, byteTime.count() ? Bytes{2} : Bytes({2, 3}));
    }
}

TEST(SimPacer, FastSendsEverythingAtOnce)
{
    Pacer p(std::chrono::microseconds{0});
    p.queue({{1, 2, 3}}, t0);
    p.queue({{4}}, t0);
    EXPECT_EQ(p.due(t0), Bytes({1, 2, 3, 4}));
}

TEST(SimPacer, IdleLineStartsAtOnce)
{
    Pacer p(kByteTimeAt150Baud);
    p.queue({{1}}, t0);
    p.due(t0);
    // Long after the line went quiet, the next answer goes out immediately.
    p.queue({{2}}, t0 + 5s);
    EXPECT_EQ(p.nextDue(), t0 + 5s);
}

TEST(SimPacer, ClearDropsEverything)
{
    Pacer p(kByteTimeAt150Baud);
    p.queue({{1, 2}}, t0);
    p.clear();
    EXPECT_TRUE(p.empty());
    EXPECT_TRUE(p.due(t0 + 1s).empty());
}

TEST(SimPacer, OnALineTimedAsARealOneEveryByteEndsAByteTimeAfterTheLineWasFree)
{
    Pacer p(kByteTimeAt150Baud, LineTiming::End);
    p.queue({{1, 2}}, t0);
    p.queue({{3}, 400ms}, t0);
    EXPECT_EQ(p.nextDue(), t0 + kByteTimeAt150Baud); // the first byte too
    EXPECT_TRUE(p.due(t0 + kByteTimeAt150Baud - 1us).empty());
    EXPECT_EQ(p.due(t0 + kByteTimeAt150Baud), Bytes{1});
    EXPECT_EQ(p.nextDue(), t0 + 2 * kByteTimeAt150Baud);
    // Written late: the next byte still needs its whole byte time.
    EXPECT_EQ(p.due(t0 + 3 * kByteTimeAt150Baud), Bytes{2});
    EXPECT_EQ(p.nextDue(), t0 + 4 * kByteTimeAt150Baud + 400ms);
    EXPECT_EQ(p.due(t0 + 4 * kByteTimeAt150Baud + 400ms), Bytes{3});
    // An idle line: a new answer's first byte a byte time after it is queued.
    p.queue({{4}}, t0 + 10s);
    EXPECT_EQ(p.nextDue(), t0 + 10s + kByteTimeAt150Baud);
}

TEST(SimInboundLine, TheToolsBytesArriveOneByteTimeApart)
{
    InboundLine line(kByteTimeAt150Baud);
    EXPECT_FALSE(line.nextArrival());
    line.take({1, 2, 3}, t0); // one write, handed over at once
    EXPECT_EQ(line.nextArrival(), t0 + kByteTimeAt150Baud);
    EXPECT_TRUE(line.arrived(t0 + kByteTimeAt150Baud - 1us).empty());
    EXPECT_EQ(line.arrived(t0 + kByteTimeAt150Baud), Bytes{1});
    // A byte written while the line is still busy waits for it.
    line.take({4}, t0 + 100ms);
    EXPECT_EQ(line.arrived(t0 + 4 * kByteTimeAt150Baud), Bytes({2, 3, 4}));
    EXPECT_TRUE(line.empty());
    // After a quiet spell, a byte time after it was written.
    line.take({5}, t0 + 5s);
    EXPECT_EQ(line.nextArrival(), t0 + 5s + kByteTimeAt150Baud);
    line.clear();
    EXPECT_FALSE(line.nextArrival());
}

} // namespace
} // namespace kn330::sim
