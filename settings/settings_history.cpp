// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "settings_history.h"

#include "preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kn330 {

namespace {

// "files/okt/folder", "files/okt/recent".
QString key(std::string_view suffix, const char* what)
{
    // The suffix is taken by its length, since a string_view need not end in a zero.
    return QStringLiteral("files/%1/%2")
        .arg(QString::fromLatin1(suffix.data(), static_cast<qsizetype>(suffix.size())),
             QLatin1String(what));
}

} // namespace

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty answer, or a documents folder that does not exist, falls back to the home folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

SettingsHistory::SettingsHistory(QString programDir) : programDir_(std::move(programDir)) {}

QString SettingsHistory::folder(std::string_view suffix) const
{
    // An unset key reads as empty and falls back to the documents folder, just like a stored
    // folder that has since been deleted.
    const QString last = openPreferences(programDir_)->value(key(suffix, "folder")).toString();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : documentsFolder();
}

void SettingsHistory::setFolder(std::string_view suffix, const QString& folder)
{
    // Stored as an absolute path, resolved against the current folder at this call.
    openPreferences(programDir_)->setValue(key(suffix, "folder"), QDir(folder).absolutePath());
}

QStringList SettingsHistory::recentFiles(std::string_view suffix)
{
    const auto preferences = openPreferences(programDir_);
    const QStringList stored = preferences->value(key(suffix, "recent")).toStringList();
    QStringList present;
    for (const QString& file : stored)
        if (QFileInfo(file).isFile())
            present << file;
    // Written back only when something was dropped: stored [a, b, c] with b deleted saves [a, c].
    if (present != stored)
        preferences->setValue(key(suffix, "recent"), present);
    return present;
}

void SettingsHistory::noteUsed(std::string_view suffix, const QString& file)
{
    const QFileInfo info(file);
    const QString path = info.absoluteFilePath();
    const auto preferences = openPreferences(programDir_);
    QStringList recent = preferences->value(key(suffix, "recent")).toStringList();
    // Removing first keeps each path once: reusing one of ten entries moves it to the front, while
    // a new path makes eleven and the resize drops the oldest.
    recent.removeAll(path);
    recent.prepend(path);
    if (recent.size() > kRecentCount)
        recent.resize(kRecentCount);
    preferences->setValue(key(suffix, "recent"), recent);
    preferences->setValue(key(suffix, "folder"), info.absolutePath());
}

} // namespace kn330
