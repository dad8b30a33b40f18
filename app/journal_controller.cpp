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
    dialog.loadIntoPanel = [this](const kn330::journal::Entry& entry) {
        window_.guarded([this, entry] { window_.loadJournalEntry(entry); });
    };
    dialog.exec();
}

void JournalController::loadEntry(const kn330::journal::Entry& entry)
{
    window_.setMainCaption();
    if (const auto panel = kn330::journal::panelValuesOf(entry)) {
        // A failing check shows its message and puts its value back, as
        // with a file.
        window_.putLoadedValues(*panel->format, panel->values);
        window_.showOnlyPanel(window_.formatPanel(panel->format->suffix));
        return;
    }
    if (entry.format == kn330::qs(kn330::journal::kFrequencyFormat)) {
        for (std::size_t i = 0; i < frequencyButtons_.size(); ++i) {
            const auto chosen = entry.field(kn330::qs(kn330::kFrequencyButtonNames[i]));
            if (chosen && chosen->toBool())
                frequencyButtons_[i]->setChecked(true);
        }
        window_.showOnlyPanel(window_.frequencyPanel());
    }
}
