// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// kn330-sim as a child of the test, for runs against the simulator the
// README's run command puts on COM1.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include <utility>

namespace kn330::testing {

class SimProcess {
public:
    // Starts `program` and waits for the line "KN330_COM1=<device>" it
    // prints first.
    explicit SimProcess(const QString& program, QStringList args = {QStringLiteral("--fast")})
    {
        process_.setProgram(program);
        process_.setArguments(std::move(args));
        process_.start();
        if (!process_.waitForStarted(10000))
            return;
        const QDeadlineTimer deadline(10000);
        while (!process_.canReadLine() && !deadline.hasExpired())
            process_.waitForReadyRead(100);
        firstLine_ = process_.readLine().trimmed();
        if (firstLine_.startsWith(kPrefix))
            device_ = firstLine_.mid(kPrefix.size());
    }
    ~SimProcess()
    {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // The simulator's device; empty when it did not start (firstLine() then
    // says what it printed instead).
    const QByteArray& device() const { return device_; }
    const QByteArray& firstLine() const { return firstLine_; }

private:
    static constexpr QByteArrayView kPrefix = "KN330_COM1=";
    QProcess process_;
    QByteArray firstLine_;
    QByteArray device_;
};

} // namespace kn330::testing
