// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The main window's side of the programming journal: the dialog behind
// "Dziennik programowania…" and "Załaduj do panelu". The runs write their
// entries themselves (form1_programming.cpp).

#include "test.h"

#include "format_panel.h"
#include "journal_dialog.h"
#include "journal_store.h"
#include "qt_text.h"

#include <QRadioButton>

QString TForm1::journalFile() const
{
    return kn330::journal::locateJournal({programDir_, stateDir_});
}

void TForm1::DziennikProgramowania1Click()
{
    JournalDialog dialog(journalFile(), this);
    dialog.loadIntoPanel = [this](const kn330::journal::Entry& entry) {
        guarded([this, entry] { loadJournalEntry(entry); });
    };
    dialog.exec();
}

void TForm1::loadJournalEntry(const kn330::journal::Entry& entry)
{
    setMainCaption();
    if (const auto panel = kn330::journal::panelValuesOf(entry)) {
        // A failing check shows its message and puts its value back, as
        // with a file.
        putLoadedValues(*panel->format, panel->values);
        showOnlyPanel(formatPanel(panel->format->suffix));
        return;
    }
    if (entry.format == kn330::qs(kn330::journal::kFrequencyFormat)) {
        for (std::size_t i = 0; i < frequencyButtons_.size(); ++i) {
            const auto chosen = entry.field(kn330::qs(kn330::kFrequencyButtonNames[i]));
            if (chosen && chosen->toBool())
                frequencyButtons_[i]->setChecked(true);
        }
        showOnlyPanel(frequencyPanel_);
    }
}
