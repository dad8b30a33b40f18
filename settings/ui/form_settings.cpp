// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The settings files of the main window: "Zapisz" and "Załaduj" of the five
// format panels, the load of default.<ext> behind the format menu, recent
// and dropped files and `kn330 FILE`. Each handler names its format; the
// window's SettingsFilesController does the work.

#include "test.h"

#include "format.h"
#include "settings_files_controller.h"

#include <QDragEnterEvent>
#include <QDropEvent>

std::shared_ptr<SettingsFilesController> TForm1::makeSettingsFiles(TForm1& window)
{
    // The controller holds `window` by reference, so the window must outlive it.
    return std::make_shared<SettingsFilesController>(window);
}

// --- save and load ------------------------------------------------------------

void TForm1::saveSettings(const kn330::FormatDef& format) { files_->save(format); }

// Reads from the name already in the format's open dialog; a FileError is shown, then rethrown.
void TForm1::loadSettings(const kn330::FormatDef& format) { files_->load(format); }

void TForm1::putLoadedValues(const kn330::FormatDef& format,
                             const std::vector<kn330::LoadedValue>& values)
{
    // Fields are set in record order through each control's change check; the panel is then marked
    // saved.
    files_->putLoadedValues(format, values);
}

QString TForm1::lastSettingsFile(const kn330::FormatDef& format) const
{
    return files_->lastFile(format);
}

void TForm1::openSettingsFile(const QString& path)
{
    // The controller picks the format by extension in any letter case, settles its unsaved edits,
    // loads the file and shows only that panel.
    guarded([this, path] { files_->openFile(path); });
}

void TForm1::openRecentFile(const kn330::FormatDef& format, const QString& path)
{
    // A file gone since the menu was built is just pruned from the list.
    files_->openRecentFile(format, path);
}

void TForm1::fillRecentMenu(const kn330::FormatDef& format, QMenu* menu)
{
    files_->fillRecentMenu(format, *menu);
}

bool TForm1::settingsButtonClicked(const kn330::FormatDef& format, TFileDialog::Mode mode)
{
    // False when edits stay unsettled or the dialog is cancelled; saving over an existing file
    // asks first.
    return files_->buttonClicked(format, mode);
}

bool TForm1::settleUnsavedEdits(const kn330::FormatDef& format)
{
    // True with no built panel, no edits or the answer No; Yes returns the save dialog's result;
    // Cancel gives false.
    return files_->settleEdits(format);
}

// A FileError from a save counts as unsettled.
bool TForm1::settleAllUnsavedEdits() { return files_->settleAllEdits(); }

// --- files dropped on the window -------------------------------------------------

void TForm1::dragEnterEvent(QDragEnterEvent* event) { files_->dragEnter(*event); }

// Accepts a single local file, not a folder, only while controls are enabled; its load waits on a
// zero timer so the drop returns first.
void TForm1::dropEvent(QDropEvent* event) { files_->drop(*event); }

// --- the operations and handlers by their names --------------------------------

void TForm1::Zapis_okt() { saveSettings(kn330::larsOkt()); }
// These save under the name already in each format's save dialog, without showing it.
void TForm1::Zapis_dec() { saveSettings(kn330::larsDec()); }
void TForm1::Zapis_nok() { saveSettings(kn330::centurionNok()); }
void TForm1::Zapis_mul() { saveSettings(kn330::centurionMul()); }
void TForm1::Zapis_vis() { saveSettings(kn330::milcolVis()); }

void TForm1::Odczyt_okt() { loadSettings(kn330::larsOkt()); }
void TForm1::Odczyt_dec() { loadSettings(kn330::larsDec()); }
void TForm1::Odczyt_nok() { loadSettings(kn330::centurionNok()); }
void TForm1::Odczyt_mul() { loadSettings(kn330::centurionMul()); }
void TForm1::Odczyt_vis() { loadSettings(kn330::milcolVis()); }

// Odd buttons open and even ones save: 15/16 okt, 17/18 dec, 19/20 nok, 21/22 mul, 23/24 vis.
void TForm1::Button15Click() { settingsButtonClicked(kn330::larsOkt(), TFileDialog::Mode::Open); }
void TForm1::Button16Click() { settingsButtonClicked(kn330::larsOkt(), TFileDialog::Mode::Save); }
void TForm1::Button17Click() { settingsButtonClicked(kn330::larsDec(), TFileDialog::Mode::Open); }
void TForm1::Button18Click() { settingsButtonClicked(kn330::larsDec(), TFileDialog::Mode::Save); }
void TForm1::Button19Click()
{
    settingsButtonClicked(kn330::centurionNok(), TFileDialog::Mode::Open);
}
void TForm1::Button20Click()
{
    settingsButtonClicked(kn330::centurionNok(), TFileDialog::Mode::Save);
}
void TForm1::Button21Click()
{
    settingsButtonClicked(kn330::centurionMul(), TFileDialog::Mode::Open);
}
void TForm1::Button22Click()
{
    settingsButtonClicked(kn330::centurionMul(), TFileDialog::Mode::Save);
}
void TForm1::Button23Click() { settingsButtonClicked(kn330::milcolVis(), TFileDialog::Mode::Open); }
void TForm1::Button24Click() { settingsButtonClicked(kn330::milcolVis(), TFileDialog::Mode::Save); }
