// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Runs the built kn330ctl as a user would, and what it printed and returned.

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// The same with arguments as bytes: QProcess passes text, and a name that is
// no UTF-8 would not reach kn330ctl as it was given. No standard input; the
// output goes through files in `workDir`.
inline CliResult runCliBytes(const std::vector<std::string>& args, const QString& workDir)
{
    const QByteArray dir = workDir.toLocal8Bit();
    const std::string out = dir.toStdString() + "/.cli-out", err = dir.toStdString() + "/.cli-err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<std::string> all{KN330CTL_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int in = ::open("/dev/null", O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0 || ::chdir(dir.constData()) != 0 || ::dup2(in, 0) < 0 ||
            ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(127);
        ::execv(KN330CTL_PATH, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    const auto slurp = [](const std::string& name) {
        QFile f(QString::fromLocal8Bit(name));
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.remove();
        return bytes;
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

// A standard stream kn330ctl cannot write: closed; a pipe whose reader has
// gone (`| head` that stopped); a file in `workDir` at the file size limit
// (`ulimit -f`: every write to it fails). Made in the child before kn330ctl
// starts, so the machine's own files are never touched.
enum class Broken { Closed, ReaderGone, SizeLimit };

inline std::function<void()> breakStream(int fd, Broken how)
{
    return [fd, how] {
        switch (how) {
        case Broken::Closed: ::close(fd); break;
        case Broken::ReaderGone: {
            int ends[2];
            if (::pipe(ends) == 0) {
                ::close(ends[0]);
                ::dup2(ends[1], fd);
                ::close(ends[1]);
            }
            break;
        }
        case Broken::SizeLimit: {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            break;
        }
        }
    };
}

// runCli with standard output broken `how`.
inline CliResult runCliBrokenOutput(const QStringList& args, Broken how, const QString& workDir,
                                    const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    if (how == Broken::SizeLimit)
        p.setStandardOutputFile(workDir + "/.limited-out");
    p.setChildProcessModifier(breakStream(STDOUT_FILENO, how));
    p.start(QStringLiteral(KN330CTL_PATH), args);
    EXPECT_TRUE(p.waitForStarted(kRunDeadlineMs));
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(kRunDeadlineMs)) << args.join(' ').toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
    return {
        p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, {}, p.readAllStandardError()};
}

// The index of the first byte of `text` a terminal would act on (a C0 or C1
// control character other than the line feed, DEL, or a byte that is no
// UTF-8); -1 when there is none.
inline qsizetype firstControlByte(const QByteArray& text)
{
    const QString decoded = QString::fromUtf8(text);
    if (decoded.toUtf8() != text)
        return 0; // no UTF-8: some byte became U+FFFD
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const char16_t c = decoded[i].unicode();
        if ((c < 0x20 && c != '\n') || (c >= 0x7f && c <= 0x9f) || c == 0xfffd)
            return i;
    }
    return -1;
}

// A --json answer's keys and the type of each, as docs/json.md gives them:
// exactly these keys, each of its type. Optional keys list the types they
// may have when present (Undefined: may be absent).
using JsonShape = std::map<QString, std::vector<QJsonValue::Type>>;

inline void expectShape(const QJsonObject& object, const JsonShape& shape, const std::string& where)
{
    for (const QString& key : object.keys())
        EXPECT_TRUE(shape.count(key))
            << where << ": key \"" << key.toStdString() << "\" is not in the documented shape";
    for (const auto& [key, types] : shape) {
        const QJsonValue::Type type = object.value(key).type();
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end())
            << where << ": key \"" << key.toStdString() << "\" has type " << type;
    }
}

// Standard output parsed as one --json answer, its envelope checked.
inline QJsonObject jsonAnswer(const CliResult& r, const QString& command)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_TRUE(doc.isObject());
    const QJsonObject answer = doc.object();
    EXPECT_EQ(answer["schema"], QJsonValue(1));
    EXPECT_EQ(answer["command"], QJsonValue(command));
    return answer;
}

} // namespace kn330::cli::testing
