// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "settings_messages.h"

#include "format.h"
#include "qt_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kn330 {

namespace {

// Turns the error's reason into the second paragraph of a failure message; each named reason gets
// its own translated sentence.
QString reasonOf(const FileError& error)
{
    switch (error.reason()) {
    case FileError::Reason::ReadOnly:
        return QCoreApplication::translate("kn330", "Plik jest tylko do odczytu.");
    case FileError::Reason::NotAFile:
        return QCoreApplication::translate("kn330", "To nie jest zwykły plik.");
    // The actual size goes first, then the expected one: a 10-byte file where 16 are needed reads
    // "(10 z 16 bajtów)".
    case FileError::Reason::TooShort:
        return QCoreApplication::translate("kn330",
                                           "Plik jest krótszy niż zapis ustawień (%1 z %2 bajtów).")
            .arg(error.actualSize())
            .arg(error.expectedSize());
    case FileError::Reason::InexactName:
        return QCoreApplication::translate(
            "kn330",
            "Nazwa pliku zawiera znaki, których nie da się przekazać systemowi "
            "bez zmian (np. �). Wybierz inną nazwę.");
    // Breaks instead of returning, so System reaches the shared fallback below, as does any reason
    // value the switch does not name.
    case FileError::Reason::System: break;
    }
    // The system's own words, in the user's language where it has them.
    return QString::fromLocal8Bit(error.reasonText()) + QLatin1Char('.');
}

// QFile::decodeName reads the stored bytes in the file system's encoding, the inverse of the
// encoding Qt uses for file names.
QString fileOf(const FileError& error) { return QFile::decodeName(error.file().c_str()); }

} // namespace

// QFileInfo::fileName drops the folders: "/home/u/default.okt" under the caption "kn330" gives
// "kn330 - (default.okt)".
QString settingsCaption(const QString& mainCaption, const QString& fileName)
{
    return mainCaption + QStringLiteral(" - (") + QFileInfo(fileName).fileName() + QLatin1Char(')');
}

// Both failure messages share one layout: what failed, the file on its own line, a blank line,
// then the reason.
QString saveFailedMessage(const FileError& error)
{
    return QCoreApplication::translate("kn330",
                                       "Nie udało się zapisać ustawień do pliku:\n%1\n\n%2")
        .arg(fileOf(error), reasonOf(error));
}

QString loadFailedMessage(const FileError& error)
{
    return QCoreApplication::translate("kn330",
                                       "Nie udało się załadować ustawień z pliku:\n%1\n\n%2")
        .arg(fileOf(error), reasonOf(error));
}

QString replaceQuestion(const QString& fileName)
{
    return QCoreApplication::translate("kn330", "Plik %1 już istnieje.\n\nCzy zastąpić go?")
        .arg(fileName);
}

QString saveChangesQuestion(const QString& caption)
{
    return QCoreApplication::translate("kn330", "Zapisać zmiany w panelu %1?").arg(caption);
}

// The suffixes come from allFormats in its order and are joined with ", ", so the list follows the
// format table by itself.
QString unknownKindMessage(const QString& fileName)
{
    QStringList extensions;
    for (const FormatDef* format : allFormats())
        extensions << qs(format->suffix);
    return QCoreApplication::translate(
               "kn330",
               "Nie udało się załadować ustawień z pliku:\n%1\n\n"
               "To nie jest plik ustawień: rozszerzenie pliku musi być jednym z: %2.")
        .arg(fileName, extensions.join(QStringLiteral(", ")));
}

} // namespace kn330
