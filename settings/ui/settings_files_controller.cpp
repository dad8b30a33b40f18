// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "settings_files_controller.h"

#include "test.h"
#include "texts.h"

#include "file_error.h"
#include "format.h"
#include "format_panel.h"
#include "local_path.h"
#include "message_box.h"
#include "qt_text.h"
#include "record_codec.h"
#include "record_file.h"
#include "settings_history.h"
#include "settings_messages.h"
#include "ui_translations.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <variant>

using kn330::qs;

namespace {

// The format whose extension `suffix` is, in any case (a file manager hands
// over SITE.OKT as readily as site.okt); nullptr for none.
const kn330::FormatDef* formatOfExtension(const QString& suffix)
{
    for (const kn330::FormatDef* format : kn330::allFormats())
        if (suffix.compare(qs(format->suffix), Qt::CaseInsensitive) == 0)
            return format;
    return nullptr;
}

// The one local file (not a folder) that `mime` carries; empty for anything
// else: text, a web address, several files.
QString droppedFile(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile() || QFileInfo(url.toLocalFile()).isDir())
        return {};
    return url.toLocalFile();
}

} // namespace

SettingsFilesController::SettingsFilesController(TForm1& window) : window_(window) {}

// --- save and load ------------------------------------------------------------

void SettingsFilesController::save(const kn330::FormatDef& format)
{
    const QString name = window_.saveDialog(format.suffix).fileName();
    const std::vector<std::uint8_t> record =
        kn330::saveRecord(window_.formatPanel(format.suffix)->state());
    try {
        kn330::writeRecord(kn330::localPath(name), record);
    } catch (const kn330::FileError& e) {
        window_.showMessage(kn330::saveFailedMessage(e));
        throw;
    }
    window_.formatPanel(format.suffix)->markSaved();
    noteFile(format, name);
}

void SettingsFilesController::load(const kn330::FormatDef& format)
{
    const QString name = window_.openDialog(format.suffix).fileName();
    std::vector<std::uint8_t> record;
    try {
        // Loading writes nothing, so the file is opened for reading only: a
        // file marked read-only, on a read-only share or a write-protected
        // stick, loads like any other.
        record = kn330::readRecord(kn330::localPath(name),
                                   static_cast<std::size_t>(format.recordSize),
                                   kn330::RecordAccess::Read);
    } catch (const kn330::FileError& e) {
        window_.showMessage(kn330::loadFailedMessage(e));
        throw;
    }
    putLoadedValues(format, kn330::loadRecord(format, record));
    noteFile(format, name);
}

void SettingsFilesController::noteFile(const kn330::FormatDef& format, const QString& name)
{
    lastFiles_[std::string(format.suffix)] = QFileInfo(name).absoluteFilePath();
    window_.setWindowTitle(kn330::settingsCaption(kn330::translated(kn330::texts::kMainCaption), name));
}

void SettingsFilesController::putLoadedValues(const kn330::FormatDef& format,
                                              const std::vector<kn330::LoadedValue>& values)
{
    // Field by field in the record's order, as the program sets a control:
    // a text that changes a masked edit runs that field's change check, with
    // its message, exactly as typing it would.
    FormatPanel* panel = window_.formatPanel(format.suffix);
    for (const kn330::LoadedValue& loaded : values) {
        const std::string_view field =
            format.fields.at(static_cast<std::size_t>(loaded.field)).name;
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>)
                    panel->setFieldText(
                        field,
                        QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())));
                else if constexpr (std::is_same_v<T, bool>)
                    panel->setChecked(field, value);
                else
                    panel->setItemIndex(field, value);
            },
            loaded.value);
    }
    panel->markSaved();
}

QString SettingsFilesController::lastFile(const kn330::FormatDef& format) const
{
    const auto it = lastFiles_.find(format.suffix);
    return it == lastFiles_.end() ? QString() : it->second;
}

// --- files chosen elsewhere than in a dialog ---------------------------------------

void SettingsFilesController::openFile(const QString& path)
{
    const QFileInfo file(path);
    const kn330::FormatDef* format = formatOfExtension(file.suffix());
    if (!format) {
        window_.showMessage(kn330::unknownKindMessage(file.absoluteFilePath()));
        return;
    }
    if (!settleEdits(*format))
        return;
    loadChosenFile(*format, file.absoluteFilePath()); // a failure ends here
    window_.showOnlyPanel(window_.formatPanel(format->suffix));
}

void SettingsFilesController::openRecentFile(const kn330::FormatDef& format, const QString& path)
{
    // Gone since the menu was shown: it leaves the list, without a word.
    if (!QFileInfo(path).isFile()) {
        kn330::SettingsHistory(window_.programDir()).recentFiles(format.suffix);
        return;
    }
    if (!settleEdits(format))
        return;
    loadChosenFile(format, path);
}

void SettingsFilesController::loadChosenFile(const kn330::FormatDef& format, const QString& path)
{
    // As if confirmed in the panel's open dialog, which keeps the name for a
    // later "Załaduj".
    window_.openDialog(format.suffix).setFileName(path);
    load(format);
    kn330::SettingsHistory(window_.programDir()).noteUsed(format.suffix, path);
}

// --- "Zapisz" and "Załaduj" ----------------------------------------------------------

bool SettingsFilesController::buttonClicked(const kn330::FormatDef& format,
                                            TFileDialog::Mode mode)
{
    const bool save = mode == TFileDialog::Mode::Save;
    if (!save && !settleEdits(format))
        return false;
    TFileDialog& dialog =
        save ? window_.saveDialog(format.suffix) : window_.openDialog(format.suffix);
    kn330::SettingsHistory history(window_.programDir());
    for (;;) {
        // A cancelled dialog ends here: no file is touched. The program's
        // folder, where default.<ext> lives, is one click away in the side
        // bar.
        if (!dialog.execute(&window_, history.folder(format.suffix), {window_.programDir()}))
            return false;
        history.setFolder(format.suffix, QFileInfo(dialog.fileName()).absolutePath());
        // A misclick must not destroy another site's settings: "Nie" goes
        // back to the dialog, the file stays as it was.
        if (!save || !QFileInfo::exists(dialog.fileName()) ||
            kn330::askYesNo(&window_, kn330::replaceQuestion(dialog.fileName())))
            break;
    }
    if (save)
        this->save(format);
    else
        load(format);
    history.noteUsed(format.suffix, dialog.fileName());
    return true;
}

bool SettingsFilesController::settleEdits(const kn330::FormatDef& format)
{
    // A panel never built holds no edits.
    const FormatPanel* panel = window_.builtFormatPanel(format.suffix);
    if (panel == nullptr || !panel->hasUnsavedEdits())
        return true;
    switch (kn330::askYesNoCancel(&window_, kn330::saveChangesQuestion(qs(format.caption)))) {
    case kn330::Answer::Yes: return buttonClicked(format, TFileDialog::Mode::Save);
    case kn330::Answer::No: return true;
    case kn330::Answer::Cancel: break;
    }
    return false;
}

bool SettingsFilesController::settleAllEdits()
{
    try {
        for (const kn330::FormatDef* format : kn330::allFormats())
            if (!settleEdits(*format))
                return false;
    } catch (const kn330::FileError&) {
        return false; // its message was shown
    }
    return true;
}

// --- the recent files beside "Załaduj" -------------------------------------------

void SettingsFilesController::fillRecentMenu(const kn330::FormatDef& format, QMenu& menu)
{
    menu.clear();
    const QStringList files = kn330::SettingsHistory(window_.programDir()).recentFiles(format.suffix);
    if (files.isEmpty())
        menu.addAction(QCoreApplication::translate("kn330", "Brak ostatnio używanych plików"))->setEnabled(false);
    for (const QString& file : files) {
        const QFileInfo info(file);
        // "&" would make a shortcut letter of the next character.
        QString text =
            QStringLiteral("%1   (%2)").arg(info.fileName(), QDir::toNativeSeparators(info.path()));
        QAction* item = menu.addAction(text.replace('&', QStringLiteral("&&")));
        item->setToolTip(file);
        window_.onEvent(item, &QAction::triggered,
                        [this, &format, file] { openRecentFile(format, file); });
    }
}

// --- files dropped on the window -------------------------------------------------

void SettingsFilesController::dragEnter(QDragEnterEvent& event) const
{
    if (window_.controlsEnabled() && !droppedFile(event.mimeData()).isEmpty())
        event.acceptProposedAction();
    else
        event.ignore();
}

void SettingsFilesController::drop(QDropEvent& event)
{
    const QString file = droppedFile(event.mimeData());
    if (!window_.controlsEnabled() || file.isEmpty()) {
        event.ignore();
        return;
    }
    event.acceptProposedAction();
    // Loaded as its panel's "Załaduj" would load it (messages included),
    // once the drag is over: the desktop waits for the drop to return.
    QTimer::singleShot(0, &window_, [this, file] { window_.openSettingsFile(file); });
}
