// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The journal's own reasons for failing, in the language the program speaks:
// written in Polish like the window's texts and translated where English is
// installed, so the window's journal note and kn330ctl's message say the
// same. What SQLite or the C library adds stays in their words.

#include "file_kind.h"

#include <QString>

#include <string>

namespace kn330::journal {

std::string driverMissingText();
std::string notARegularFileText(const QString& path, FileKind kind);
std::string newerSchemaText(const QString& path, int version, int known);

enum class ListingStep { Keep, Read };
std::string listingLinesText(ListingStep step, const QString& folder, int error);

} // namespace kn330::journal
