// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The settings files of the main window: "Zapisz" and "Załaduj" of the five
// format panels, their dialogs, and the load of default.<ext> behind the
// format menu. Thin glue: the record codecs turn a panel into bytes and back,
// the file layer puts the bytes on disk; this file only moves values between
// them and the panel's controls.

#include "test.h"

#include "format.h"
#include "format_panel.h"
#include "local_path.h"
#include "message_box.h"
#include "qt_text.h"
#include "record_codec.h"
#include "settings_file.h"
#include "settings_history.h"
#include "settings_messages.h"
#include "texts.h"

#include <QAction>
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

// --- save and load ------------------------------------------------------------

void TForm1::saveSettings(const kn330::FormatDef& format)
{
    const QString name = saveDialog(format.suffix).fileName();
    const std::vector<std::uint8_t> record = kn330::saveRecord(formatPanel(format.suffix)->state());
    try {
        kn330::writeRecordFile(kn330::localPath(name), record);
    } catch (const kn330::FileError& e) {
        showMessage(kn330::saveFailedMessage(e));
        throw;
    }
    lastSettingsFiles_[std::string(format.suffix)] = QFileInfo(name).absoluteFilePath();
    setWindowTitle(kn330::settingsCaption(qs(kn330::texts::kMainCaption), name));
}

void TForm1::loadSettings(const kn330::FormatDef& format)
{
    const QString name = openDialog(format.suffix).fileName();
    std::vector<std::uint8_t> record;
    try {
        record = kn330::readRecordFile(kn330::localPath(name),
                                       static_cast<std::size_t>(format.recordSize));
    } catch (const kn330::FileError& e) {
        showMessage(kn330::loadFailedMessage(e));
        throw;
    }
    putLoadedValues(format, kn330::loadRecord(format, record));
    lastSettingsFiles_[std::string(format.suffix)] = QFileInfo(name).absoluteFilePath();
    setWindowTitle(kn330::settingsCaption(qs(kn330::texts::kMainCaption), name));
}

void TForm1::putLoadedValues(const kn330::FormatDef& format,
                             const std::vector<kn330::LoadedValue>& values)
{
    // Field by field in the record's order, as the program sets a control:
    // a text that changes a masked edit runs that field's change check, with
    // its message, exactly as typing it would.
    FormatPanel* panel = formatPanel(format.suffix);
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
}

QString TForm1::lastSettingsFile(const kn330::FormatDef& format) const
{
    const auto it = lastSettingsFiles_.find(format.suffix);
    return it == lastSettingsFiles_.end() ? QString() : it->second;
}

void TForm1::openSettingsFile(const QString& path)
{
    guarded([this, path] {
        const QFileInfo file(path);
        const kn330::FormatDef* format = formatOfExtension(file.suffix());
        if (!format) {
            showMessage(kn330::unknownKindMessage(file.absoluteFilePath()));
            return;
        }
        loadChosenFile(*format, file.absoluteFilePath()); // a failure ends here
        showOnlyPanel(formatPanel(format->suffix));
    });
}

void TForm1::openRecentFile(const kn330::FormatDef& format, const QString& path)
{
    // Gone since the menu was shown: it leaves the list, without a word.
    if (!QFileInfo(path).isFile()) {
        kn330::SettingsHistory(programDir()).recentFiles(format.suffix);
        return;
    }
    loadChosenFile(format, path);
}

void TForm1::loadChosenFile(const kn330::FormatDef& format, const QString& path)
{
    // As if confirmed in the panel's open dialog, which keeps the name for a
    // later "Załaduj".
    openDialog(format.suffix).setFileName(path);
    loadSettings(format);
    kn330::SettingsHistory(programDir()).noteUsed(format.suffix, path);
}

void TForm1::settingsButtonClicked(const kn330::FormatDef& format, TFileDialog::Mode mode)
{
    const bool save = mode == TFileDialog::Mode::Save;
    TFileDialog& dialog = save ? saveDialog(format.suffix) : openDialog(format.suffix);
    kn330::SettingsHistory history(programDir());
    for (;;) {
        // A cancelled dialog ends here: no file is touched. The program's
        // folder, where default.<ext> lives, is one click away in the side
        // bar.
        if (!dialog.execute(this, history.folder(format.suffix), {programDir()}))
            return;
        history.setFolder(format.suffix, QFileInfo(dialog.fileName()).absolutePath());
        // A misclick must not destroy another site's settings: "Nie" goes
        // back to the dialog, the file stays as it was.
        if (!save || !QFileInfo::exists(dialog.fileName()) ||
            kn330::askYesNo(this, kn330::replaceQuestion(dialog.fileName())))
            break;
    }
    if (save)
        saveSettings(format);
    else
        loadSettings(format);
    history.noteUsed(format.suffix, dialog.fileName());
}

// --- the recent files beside "Załaduj" -------------------------------------------

void TForm1::fillRecentMenu(const kn330::FormatDef& format, QMenu* menu)
{
    menu->clear();
    const QStringList files = kn330::SettingsHistory(programDir()).recentFiles(format.suffix);
    if (files.isEmpty())
        menu->addAction(QStringLiteral("Brak ostatnio używanych plików"))->setEnabled(false);
    for (const QString& file : files) {
        const QFileInfo info(file);
        // "&" would make a shortcut letter of the next character.
        QString text =
            QStringLiteral("%1   (%2)").arg(info.fileName(), QDir::toNativeSeparators(info.path()));
        QAction* item = menu->addAction(text.replace('&', QStringLiteral("&&")));
        item->setToolTip(file);
        onEvent(item, &QAction::triggered, [this, &format, file] { openRecentFile(format, file); });
    }
}

// --- files dropped on the window -------------------------------------------------

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (isEnabled() && !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (!isEnabled() || file.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Loaded as its panel's "Załaduj" would load it (messages included),
    // once the drag is over: the desktop waits for the drop to return.
    QTimer::singleShot(0, this, [this, file] { openSettingsFile(file); });
}

// --- the operations and handlers by their names --------------------------------

void TForm1::Zapis_okt() { saveSettings(kn330::larsOkt()); }
void TForm1::Zapis_dec() { saveSettings(kn330::larsDec()); }
void TForm1::Zapis_nok() { saveSettings(kn330::centurionNok()); }
void TForm1::Zapis_mul() { saveSettings(kn330::centurionMul()); }
void TForm1::Zapis_vis() { saveSettings(kn330::milcolVis()); }

void TForm1::Odczyt_okt() { loadSettings(kn330::larsOkt()); }
void TForm1::Odczyt_dec() { loadSettings(kn330::larsDec()); }
void TForm1::Odczyt_nok() { loadSettings(kn330::centurionNok()); }
void TForm1::Odczyt_mul() { loadSettings(kn330::centurionMul()); }
void TForm1::Odczyt_vis() { loadSettings(kn330::milcolVis()); }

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
