// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What the journal knows about a series before it starts: the numbers among
// it that were programmed before for the same site (same format, same
// system and group fields). A second transmitter with a number the
// monitoring station already knows on that site is a real fault there, so
// the installer is shown them and decides.

#include "journal_entry.h"
#include "series.h"

#include <QString>

#include <vector>

namespace kn330::journal {

// The last programmed run of each number from `first` to first + count - 1
// whose format and site fields (SeriesNumbering::siteFields) match `panel`,
// in number order. Throws JournalError.
std::vector<Entry> likelyDuplicates(const QString& journalPath, const PanelState& panel, int first,
                                    int count);

// The entry of one unit's run: `entry` with the series' id and the unit's
// place in it.
void markSeriesRun(Entry& entry, const QString& seriesId, int place);

} // namespace kn330::journal
