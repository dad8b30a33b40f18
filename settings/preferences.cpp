// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "preferences.h"

#include <QDir>

namespace kn330 {

QString preferencesPath(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("kn330.ini"));
}

std::unique_ptr<QSettings> openPreferences(const QString& programDir)
{
    return std::make_unique<QSettings>(preferencesPath(programDir), QSettings::IniFormat);
}

} // namespace kn330
