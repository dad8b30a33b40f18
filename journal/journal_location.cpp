// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace kn330::journal {

namespace {

// What SQLite may keep beside the database: a rollback journal left by a
// crash belongs to it (the database is only whole with it), and the
// write-ahead log and its index. They move first, the database last, so
// that a program looking meanwhile finds either the old place whole or the
// new one.
constexpr std::array<const char*, 4> kFileSuffixes = {"-journal", "-wal", "-shm", ""};

bool moveJournal(const QString& from, const QString& to)
{
    for (const char* suffix : kFileSuffixes) {
        const QString source = from + QLatin1String(suffix);
        if (QFileInfo::exists(source) && !QFile::rename(source, to + QLatin1String(suffix)))
            return false;
    }
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace

QString journalPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("journal.sqlite"));
}

QString locateJournal(const ProgramFolders& folders)
{
    const QString path = journalPath(folders.state);
    const QString old = journalPath(folders.config);
    if (QFileInfo(old) == QFileInfo(path) || QFileInfo::exists(path) || !QFileInfo::exists(old))
        return path;
    return moveJournal(old, path) || QFileInfo::exists(path) ? path : old;
}

} // namespace kn330::journal
