// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A copy of the built kn330ctl in a temporary folder, so that the journal
// it keeps beside itself is the test's own, with each format's default
// settings saved there as `<stem>.<suffix>` and COM1 pointing into the
// folder until a test starts a simulator there.

#include "cli_runner.h"
#include "format.h"
#include "qt_text.h"
#include "record_codec.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kn330::cli::testing {

class CtlInFolder : public ::testing::Test {
protected:
    explicit CtlInFolder(QString settingsStem) : settingsStem_(std::move(settingsStem)) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ctl_ = dir_.filePath("kn330ctl");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KN330CTL_PATH), ctl_));
        ASSERT_TRUE(QFile::setPermissions(ctl_, QFile::permissions(QStringLiteral(KN330CTL_PATH))));
        env_.insert("KN330_COM1", dir_.filePath("com1"));
        for (const FormatDef* f : allFormats()) {
            const std::vector<std::uint8_t> bytes = saveRecord(PanelState(*f));
            QFile file(dir_.filePath(settingsStem_ + "." + qs(f->suffix)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size())),
                      static_cast<qsizetype>(bytes.size()));
        }
    }

    // kn330ctl `args` in the folder, `input` on its standard input; `child`
    // runs in the child before kn330ctl starts (a broken stream).
    CliResult ctl(const QStringList& args, const QByteArray& input = {},
                  const std::function<void()>& child = {})
    {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.setWorkingDirectory(dir_.path());
        if (child)
            p.setChildProcessModifier(child);
        p.start(ctl_, args);
        EXPECT_TRUE(p.waitForStarted(kRunDeadlineMs));
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(kRunDeadlineMs)) << args.join(' ').toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput(), p.readAllStandardError()};
    }

    QTemporaryDir dir_;
    QString ctl_;
    QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();

private:
    QString settingsStem_;
};

} // namespace kn330::cli::testing
