// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Runs the built kn330ctl as a user would, and what it printed and returned.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace kn330::cli::testing {

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Generous: a programming run is 5.5 s, a MILCOL D run 15.5 s.
inline constexpr int kRunDeadlineMs = 120'000;

// The test's environment: ctest points COM1 to COM4 at paths that do not
// exist; a test that needs a port sets one.
inline CliResult runCli(const QStringList& args, const QString& workDir = {},
                        const QByteArray& input = {},
                        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(QStringLiteral(KN330CTL_PATH), args);
    EXPECT_TRUE(p.waitForStarted(kRunDeadlineMs));
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(kRunDeadlineMs)) << args.join(' ').toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace kn330::cli::testing
