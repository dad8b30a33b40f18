// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Delay in a Qt program: events go on being handled during the wait, and
// nothing handled meanwhile shortens it. The quick run's wait ends once
// its check says the answer is in, asking after every event and at the
// moment the check named, and never before.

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
    void quickWaitEndsOnceAnswered();
    void quickWaitAsksAgainAtTheMomentNamed();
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

void TestEventWait::quickWaitEndsOnceAnswered()
{
    int receptions = 0;
    bool fullTimeReached = false;
    QObject scope;
    // Two receptions; the check is answered by the second only.
    QTimer::singleShot(0, &scope, [&] { ++receptions; });
    QTimer::singleShot(30, &scope, [&] { ++receptions; });
    QTimer::singleShot(9000, &scope, [&] { fullTimeReached = true; });
    int asked = 0;
    kn330::waitHandlingEventsUntil(200000, [&] { // at most 10 s
        ++asked;
        return kn330::QuickWaitState{.answered = receptions >= 2, .askAgainAt = std::nullopt};
    });
    QCOMPARE(receptions, 2);
    QVERIFY(asked >= 3); // at the start and after each reception
    QVERIFY(!fullTimeReached);
}

void TestEventWait::quickWaitAsksAgainAtTheMomentNamed()
{
    // No event at all: only the moment the check names wakes the wait, as
    // the end of a reception's quiet period does.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point moment = Clock::now() + std::chrono::milliseconds{40};
    bool askedAfterTheMoment = false;
    kn330::waitHandlingEventsUntil(200000, [&] { // at most 10 s
        askedAfterTheMoment = Clock::now() >= moment;
        return kn330::QuickWaitState{.answered = askedAfterTheMoment,
                                     .askAgainAt = std::optional(moment)};
    });
    QVERIFY(askedAfterTheMoment);
}

void TestEventWait::quickWaitWithoutAnAnswerRunsItsWholeTime()
{
    int handled = 0;
    QObject scope;
    QTimer::singleShot(10, &scope, [&] { ++handled; });
    QElapsedTimer clock;
    clock.start();
    kn330::waitHandlingEventsUntil(3000, [] { return kn330::QuickWaitState{}; }); // 150 ms
    QVERIFY(clock.elapsed() >= 150);
    QCOMPARE(handled, 1);
}

QTEST_MAIN(TestEventWait)
#include "tst_event_wait.moc"
