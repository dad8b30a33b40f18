// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Output pacing: one byte per byte time, pauses on top, nothing bunched up
// after a late wake-up.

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

} // namespace
} // namespace kn330::sim
