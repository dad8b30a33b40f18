// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Delay in a Qt program: events go on being handled during the wait, and
// nothing handled meanwhile shortens it. The quick run's wait ends once
// what it waits for is there and its gap has passed, and never before.

#include "delay.h"
#include "event_wait.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

class TestEventWait : public QObject {
    Q_OBJECT

private slots:
    void handlesEventsAndWaitsItsWholeLength();
    void anAnswerArrivingEarlyDoesNotEndTheWait();
    void countsBelowOneStepReturnAtOnce();
    void quickWaitEndsOnceSettledAndItsGapHasPassed();
    void quickWaitWithoutAnAnswerRunsItsWholeTime();
};

void TestEventWait::handlesEventsAndWaitsItsWholeLength()
{
    int handled = 0;
    QTimer::singleShot(0, [&] { ++handled; });
    QTimer::singleShot(30, [&] { ++handled; });
    QMetaObject::invokeMethod(
        this, [&] { ++handled; }, Qt::QueuedConnection);

    QElapsedTimer clock;
    clock.start();
    kn330::waitHandlingEvents(3000); // 150 ms
    QVERIFY(clock.elapsed() >= 150);
    QCOMPARE(handled, 3);
}

void TestEventWait::anAnswerArrivingEarlyDoesNotEndTheWait()
{
    // A handler that runs a loop of its own and quits it, as a message box
    // does, must not take the outer wait with it.
    QTimer::singleShot(10, [] {
        QEventLoop inner;
        QTimer::singleShot(10, &inner, &QEventLoop::quit);
        inner.exec();
    });
    QElapsedTimer clock;
    clock.start();
    kn330::waitHandlingEvents(4000); // 200 ms
    QVERIFY(clock.elapsed() >= 200);
}

void TestEventWait::countsBelowOneStepReturnAtOnce()
{
    QCOMPARE(kn330::delaySteps(10), 0);
    bool handled = false;
    QObject scope; // drops the timer with this test
    QTimer::singleShot(0, &scope, [&] { handled = true; });
    kn330::waitHandlingEvents(10);
    kn330::waitHandlingEvents(-5);
    QVERIFY(!handled); // no wait, so no event handling either
}

void TestEventWait::quickWaitEndsOnceSettledAndItsGapHasPassed()
{
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> since;
    int receptions = 0;
    bool fullTimeReached = false;
    QObject scope;
    // Two receptions; the second moves the end out by its gap.
    QTimer::singleShot(0, &scope, [&] {
        since = Clock::now();
        ++receptions;
    });
    QTimer::singleShot(30, &scope, [&] {
        since = Clock::now();
        ++receptions;
    });
    QTimer::singleShot(9000, &scope, [&] { fullTimeReached = true; });
    const std::chrono::milliseconds gap{100};
    kn330::waitHandlingEventsUntil(200000, gap, [&] {
        // Complete with the second reception only.
        return receptions >= 2 ? since : std::nullopt;
    }); // at most 10 s
    QCOMPARE(receptions, 2);
    QVERIFY(Clock::now() >= *since + gap);
    QVERIFY(!fullTimeReached);
}

void TestEventWait::quickWaitWithoutAnAnswerRunsItsWholeTime()
{
    int handled = 0;
    QObject scope;
    QTimer::singleShot(10, &scope, [&] { ++handled; });
    QElapsedTimer clock;
    clock.start();
    kn330::waitHandlingEventsUntil(3000, std::chrono::milliseconds{0},
                                   [] { return std::nullopt; }); // 150 ms
    QVERIFY(clock.elapsed() >= 150);
    QCOMPARE(handled, 1);
}

QTEST_MAIN(TestEventWait)
#include "tst_event_wait.moc"
