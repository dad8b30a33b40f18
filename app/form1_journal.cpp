// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The main window's side of the programming journal; the window's
// JournalController (journal_controller.h) does the work. The runs write
// their entries themselves (run_controller.h).

#include "test.h"

#include "journal_controller.h"

#include "journal_location.h"

QString TForm1::journalFile() const
{
    return kn330::journal::locateJournal({programDir_, stateDir_});
}

void TForm1::DziennikProgramowania1Click() { journal_->show(); }

bool TForm1::loadJournalEntry(const kn330::journal::Entry& entry)
{
    return journal_->loadEntry(entry);
}
