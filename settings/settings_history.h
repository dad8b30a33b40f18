// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Where the installer keeps each format's settings files: the folder its
// "Zapisz" and "Załaduj" dialogs open in, and the last files loaded into or
// saved from its panel. Both outlive the run, in the "files" group of the
// preferences (preferences.h), so that the next job at the next site starts
// in the site folder, not in the program's hidden configuration folder.

#include <QString>
#include <QStringList>

#include <string_view>

namespace kn330 {

class SettingsHistory {
public:
    // How many recent files a format keeps.
    static constexpr qsizetype kRecentCount = 10;

    // The history kept in the preferences of `programDir`.
    explicit SettingsHistory(QString programDir);

    // The folder for the dialogs of the format with extension `suffix`: the
    // one last used while it still exists; the first time (or once it is
    // gone), the user's documents folder, or the home folder without one.
    QString folder(std::string_view suffix) const;
    void setFolder(std::string_view suffix, const QString& folder);

    // The format's recent files, newest first, as absolute paths. Files that
    // no longer exist are dropped from the list here, without a word.
    QStringList recentFiles(std::string_view suffix);

    // `file` was loaded or saved: it heads the list (once), the oldest
    // beyond kRecentCount go, and its folder becomes the format's folder.
    void noteUsed(std::string_view suffix, const QString& file);

private:
    QString programDir_;
};

// The user's documents folder, or the home folder when there is none.
QString documentsFolder();

} // namespace kn330
