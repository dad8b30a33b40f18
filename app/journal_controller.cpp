// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_controller.h"

#include "format_panel.h"
#include "journal_dialog.h"
#include "qt_text.h"
#include "test.h"

#include "journal_store.h"

#include <QGroupBox>
#include <QRadioButton>

JournalController::JournalController(
    TForm1& window, const std::array<QRadioButton*, kn330::kFrequencyCount>& frequencyButtons)
    : window_(window), frequencyButtons_(frequencyButtons)
{
}

void JournalController::show()
{
    JournalDialog dialog(window_.journalFile(), &window_);
    // loaded starts false and is set only by the call inside guarded, so the dialog stays open
    // unless loadJournalEntry runs and reports true.
    dialog.loadIntoPanel = [this](const kn330::journal::Entry& entry) {
        bool loaded = false;
        window_.guarded([this, &entry, &loaded] { loaded = window_.loadJournalEntry(entry); });
        return loaded;
    };
    dialog.exec();
}

bool JournalController::loadEntry(const kn330::journal::Entry& entry)
{
    // Empty for an entry that no format panel holds, such as a frequency entry; such an entry asks
    // no unsaved-edits question.
    const auto panel = kn330::journal::panelValuesOf(entry);
    // When the installer cancels at the unsaved-edits question, this returns before the caption or
    // any value changes.
    if (panel && !window_.settleUnsavedEdits(*panel->format))
        return false;
    window_.setMainCaption();
    if (panel) {
        // A failing check shows its message and puts its value back, as
        // with a file.
        window_.putLoadedValues(*panel->format, panel->values);
        window_.showOnlyPanel(window_.formatPanel(panel->format->suffix));
        return true;
    }
    if (entry.format == kn330::qs(kn330::journal::kFrequencyFormat)) {
        // Only buttons whose field is present and true are checked; a missing or false field
        // leaves its button as it was.
        for (std::size_t i = 0; i < frequencyButtons_.size(); ++i) {
            const auto chosen = entry.field(kn330::qs(kn330::kFrequencyButtonNames[i]));
            if (chosen && chosen->toBool())
                frequencyButtons_[i]->setChecked(true);
        }
        window_.showOnlyPanel(window_.frequencyPanel());
    }
    // An entry of any other format changes only the caption, shows no panel and still counts as
    // loaded.
    return true;
}
