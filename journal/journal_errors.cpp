// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_errors.h"

#include <QCoreApplication>

#include <cstring>

namespace kn330::journal {

namespace {

// Uses the same "kn330" context as every QT_TRANSLATE_NOOP marker here. Without an installed
// translation, the Polish text comes back unchanged.
QString inLanguage(const char* text) { return QCoreApplication::translate("kn330", text); }

} // namespace

std::string driverMissingText()
{
    // QT_TRANSLATE_NOOP only marks the text for extraction, and `inLanguage` does the lookup.
    return inLanguage(QT_TRANSLATE_NOOP(
                          "kn330", "Brak sterownika SQLite dla Qt (Debian: libqt6sql6-sqlite)"))
        .toStdString();
}

std::string notARegularFileText(const QString& path, FileKind kind)
{
    // The kind's description is translated as well; it is copied into a std::string to get a
    // terminated `char*`.
    const QString what = inLanguage(std::string(describe(kind)).c_str());
    return inLanguage(QT_TRANSLATE_NOOP("kn330", "%1: to nie zwykły plik, lecz %2"))
        .arg(path, what)
        .toStdString();
}

std::string newerSchemaText(const QString& path, int version, int known)
{
    return inLanguage(
               QT_TRANSLATE_NOOP(
                   "kn330",
                   "%1: zapisany przez nowszy kn330 (schemat dziennika %2, ten program zna do %3)"))
        .arg(path, QString::number(version), QString::number(known))
        .toStdString();
}

std::string listingLinesText(ListingStep step, const QString& folder, int error)
{
    // Any step other than Keep reports a failed read.
    const char* text = step == ListingStep::Keep
        ? QT_TRANSLATE_NOOP("kn330", "nie można zachować wierszy zestawienia w %1: %2")
        : QT_TRANSLATE_NOOP("kn330", "nie można odczytać wierszy zestawienia z %1: %2");
    // The C library's reason is decoded from the local 8-bit encoding and stays untranslated.
    return inLanguage(text).arg(folder, QString::fromLocal8Bit(std::strerror(error))).toStdString();
}

} // namespace kn330::journal
