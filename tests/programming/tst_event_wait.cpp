// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Delay in a Qt program: events go on being handled during the wait, and
// nothing handled meanwhile shortens it.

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

QTEST_MAIN(TestEventWait)
#include "tst_event_wait.moc"
