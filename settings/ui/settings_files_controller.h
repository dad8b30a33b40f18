// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The window's settings files, in one place: "Zapisz" and "Załaduj" with
// their dialogs and the question before a save replaces a file, the recent
// files beside "Załaduj", files dropped on the window and `kn330 FILE`. The
// record codecs turn a panel into bytes and back and the file layer puts the
// bytes on disk; this moves values between them and the panels, and keeps
// the caption and the history in step. TForm1's handlers forward here.

#include "file_dialog.h"

#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QMenu;
class TForm1;

namespace kn330 {
struct FormatDef;
struct LoadedValue;
} // namespace kn330

class SettingsFilesController {
public:
    // `window` outlives the controller.
    explicit SettingsFilesController(TForm1& window);

    // Zapis_*: the panel to the current file name of its save dialog.
    // Odczyt_*: the current file of its open dialog into the panel. Both put
    // the file's name into the title; a failure shows a message naming the
    // file and the reason, changes nothing and is raised again.
    void save(const kn330::FormatDef& format);
    void load(const kn330::FormatDef& format);
    // The values a load puts into the panel, set as the program sets a
    // control: the change checks run, with their messages.
    void putLoadedValues(const kn330::FormatDef& format,
                         const std::vector<kn330::LoadedValue>& values);

    // The button flow: the dialog in the folder last used for the format's
    // files, the question before a save replaces a file, then the
    // operation; a cancelled dialog touches no file.
    // True when the file was saved or loaded.
    bool buttonClicked(const kn330::FormatDef& format, TFileDialog::Mode mode);
    // Before the panel's values are replaced, or the window closes: when
    // the panel holds edits made since its last load or save, asks
    // "Zapisać zmiany w panelu …?". True to go on: there were none, "Nie",
    // or "Tak" and the save done as "Zapisz" does it; false for "Anuluj" or
    // a save dialog cancelled. A failed save is reported and raised again.
    bool settleEdits(const kn330::FormatDef& format);
    // Every panel in the menu's order, before the window closes; false at the
    // first "Anuluj", cancelled save dialog or failed save (reported).
    bool settleAllEdits();
    // `kn330 FILE` and a dropped file: loaded into the panel of the format
    // its extension names and the panel shown; an unknown extension is
    // reported.
    void openFile(const QString& path);
    // One of the recent files; a file that is gone leaves the list quietly.
    void openRecentFile(const kn330::FormatDef& format, const QString& path);
    void fillRecentMenu(const kn330::FormatDef& format, QMenu& menu);

    // A drag of one local file is welcome while the window is enabled; the
    // drop loads it once the drag is over.
    void dragEnter(QDragEnterEvent& event) const;
    void drop(QDropEvent& event);

    // The settings file last loaded into or saved from the panel in this
    // run, as an absolute path; empty while there has been none.
    QString lastFile(const kn330::FormatDef& format) const;

private:
    // Loads `path` as if confirmed in the panel's open dialog, and notes it
    // among the recent files.
    void loadChosenFile(const kn330::FormatDef& format, const QString& path);
    // The file went to or came from the panel: the title and lastFile say so.
    void noteFile(const kn330::FormatDef& format, const QString& name);

    TForm1& window_;
    std::map<std::string, QString, std::less<>> lastFiles_; // by format suffix
};
