// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "program_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kn330 {

namespace {

// An installation puts the desktop entry under <prefix>/share beside
// <prefix>/bin; a build folder has none. Even when root can write /usr/bin,
// files left there would outlive the package.
constexpr const char* kInstalledMarker = "../share/applications/kn330.desktop";

QString absoluteVariable(const QProcessEnvironment& environment, const QString& name)
{
    const QString value = environment.value(name);
    return QDir::isAbsolutePath(value) ? value : QString();
}

// The executable's folder for a build folder's copy; otherwise kn330/ in the
// XDG base folder `variable` names, else in `underHome` below $HOME.
QString chooseFolder(const ExecutableFolder& executable, const QProcessEnvironment& environment,
                     const char* variable, const char* underHome)
{
    if (executable.writable && !executable.installed)
        return executable.path;
    QString base = absoluteVariable(environment, QLatin1String(variable));
    if (base.isEmpty()) {
        const QString home = absoluteVariable(environment, QStringLiteral("HOME"));
        if (home.isEmpty())
            return executable.path;
        base = home + QLatin1Char('/') + QLatin1String(underHome);
    }
    return QDir::cleanPath(base + QStringLiteral("/kn330"));
}

ExecutableFolder runningExecutable()
{
    const QString path = QCoreApplication::applicationDirPath();
    return {path, QFileInfo(path).isWritable(),
            QFileInfo::exists(QDir(path).filePath(QLatin1String(kInstalledMarker)))};
}

} // namespace

QString chooseProgramDir(const ExecutableFolder& executable, const QProcessEnvironment& environment)
{
    return chooseFolder(executable, environment, "XDG_CONFIG_HOME", ".config");
}

QString chooseStateDir(const ExecutableFolder& executable, const QProcessEnvironment& environment)
{
    return chooseFolder(executable, environment, "XDG_STATE_HOME", ".local/state");
}

QString programDir()
{
    const QString chosen =
        chooseProgramDir(runningExecutable(), QProcessEnvironment::systemEnvironment());
    // A folder that cannot be made only means config.dat is neither read nor
    // written: COM1 at every start, as without the file.
    QDir().mkpath(chosen);
    return chosen;
}

QString stateDir()
{
    const QString chosen =
        chooseStateDir(runningExecutable(), QProcessEnvironment::systemEnvironment());
    // The parents as usual; the folder itself for its owner only. A folder
    // that cannot be made shows when the journal is opened, with SQLite's
    // reason.
    if (!QFileInfo::exists(chosen)) {
        QDir().mkpath(QFileInfo(chosen).path());
        QDir().mkdir(chosen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return chosen;
}

ProgramFolders programFolders() { return {programDir(), stateDir()}; }

} // namespace kn330
