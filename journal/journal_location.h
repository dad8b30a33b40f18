// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Where the programming journal lives: journal.sqlite in the state folder
// (program_dir.h), which for a build folder's copy is the executable's folder.
// Earlier versions kept it in the configuration folder; the first program
// that looks for it after an update moves it over.

#include "program_dir.h"

#include <QString>

namespace kn330::journal {

// The journal's file in `folder`.
QString journalPath(const QString& folder);

// The journal of a program with these folders: journalPath(folders.state).
// When only the configuration folder holds one, it is moved there first,
// with any file SQLite keeps beside it, and made readable by its owner only.
// A journal that cannot be moved stays where it is and is used there, so no
// entry is ever split off from the others; with a journal in both places
// the state folder's is used and the old one left alone.
QString locateJournal(const ProgramFolders& folders);

} // namespace kn330::journal
