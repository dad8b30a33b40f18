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

} // namespace

QString chooseProgramDir(const ExecutableFolder& executable, const QProcessEnvironment& environment)
{
    if (executable.writable && !executable.installed)
        return executable.path;
    QString configHome = absoluteVariable(environment, QStringLiteral("XDG_CONFIG_HOME"));
    if (configHome.isEmpty()) {
        const QString home = absoluteVariable(environment, QStringLiteral("HOME"));
        if (home.isEmpty())
            return executable.path;
        configHome = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(configHome + QStringLiteral("/kn330"));
}

QString programDir()
{
    const QString path = QCoreApplication::applicationDirPath();
    const QDir dir(path);
    const ExecutableFolder executable{
        path, QFileInfo(path).isWritable(),
        QFileInfo::exists(dir.filePath(QLatin1String(kInstalledMarker)))};
    const QString chosen = chooseProgramDir(executable, QProcessEnvironment::systemEnvironment());
    // A folder that cannot be made only means config.dat is neither read nor
    // written: COM1 at every start, as without the file.
    QDir().mkpath(chosen);
    return chosen;
}

} // namespace kn330
