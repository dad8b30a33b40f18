// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The user's preferences beyond config.dat: one small INI text file in the
// configuration folder (program_dir.h), shared by the window and kn330ctl.
// config.dat keeps its own four-byte format, which other copies of the tool
// read; everything newer lives here, each subsystem in its own group
// ("ports", "files", "programming" ...), so that one writer never touches
// another's keys.

#include <memory>

#include <QSettings>
#include <QString>

namespace kn330 {

// The preferences file inside `programDir`.
QString preferencesPath(const QString& programDir);

// The preferences of `programDir`, read now and written back when the object
// goes away (or on sync()). A missing or unreadable file reads as empty; a
// folder that cannot be written loses the changes without disturbing the
// caller (QSettings::status() tells).
std::unique_ptr<QSettings> openPreferences(const QString& programDir);

} // namespace kn330
