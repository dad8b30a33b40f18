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
#include "qt_text.h"
#include "record_codec.h"
#include "settings_file.h"
#include "settings_messages.h"
#include "texts.h"

#include <QFileInfo>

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
    // Field by field in the record's order, as the program sets a control:
    // a text that changes a masked edit runs that field's change check, with
    // its message, exactly as typing it would.
    FormatPanel* panel = formatPanel(format.suffix);
    for (const kn330::LoadedValue& loaded : kn330::loadRecord(format, record)) {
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
    setWindowTitle(kn330::settingsCaption(qs(kn330::texts::kMainCaption), name));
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
        // As if confirmed in the panel's open dialog, which keeps the name
        // for a later "Załaduj".
        openDialog(format->suffix).setFileName(file.absoluteFilePath());
        loadSettings(*format); // a failure shows its message and ends here
        showOnlyPanel(formatPanel(format->suffix));
    });
}

void TForm1::settingsButtonClicked(const kn330::FormatDef& format, TFileDialog::Mode mode)
{
    const bool save = mode == TFileDialog::Mode::Save;
    TFileDialog& dialog = save ? saveDialog(format.suffix) : openDialog(format.suffix);
    // A cancelled dialog ends here: no file is touched.
    if (!dialog.execute(this, programDir()))
        return;
    if (save)
        saveSettings(format);
    else
        loadSettings(format);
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
