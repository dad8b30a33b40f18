// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What the settings buttons say besides the panels' own texts: the window
// title after a save or a load, and the message of a save or load that failed.

#include "file_error.h"

#include <QString>

namespace kn330 {

// "<main caption> - (default.okt)": the file's name and extension, without
// its folders.
QString settingsCaption(const QString& mainCaption, const QString& fileName);

// Names the file and the reason, in the window's language.
QString saveFailedMessage(const FileError& error);
QString loadFailedMessage(const FileError& error);
// Asked before a save replaces an existing file.
QString replaceQuestion(const QString& fileName);
// Asked before edits in the panel `caption` would be lost.
QString saveChangesQuestion(const QString& caption);
// A file to load whose extension names none of the formats.
QString unknownKindMessage(const QString& fileName);

} // namespace kn330
