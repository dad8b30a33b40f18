// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "series_journal.h"

#include "journal_store.h"
#include "qt_text.h"

#include <map>

namespace kn330::journal {

// Reads every entry of the panel's format, newest first. It keeps, for each number, the first
// Programmed run in range whose site fields all equal the panel's; later, older runs of that
// number are skipped.
std::vector<Entry> likelyDuplicates(const QString& journalPath, const PanelState& panel, int first,
                                    int count)
{
    const SeriesNumbering& numbering = seriesNumbering(panel.format());
    Filter filter;
    filter.format = qs(panel.format().suffix);
    // Newest first: the first entry of a number is its latest run.
    std::map<int, Entry> latest;
    const QString programmed = qs(outcomeName(RunOutcome::Programmed));
    for (Entry& entry : readEntries(journalPath, filter)) {
        if (entry.outcome != programmed)
            continue;
        const auto number = numbering.parse(entry.transmitter().toStdString());
        // Comparing the offset `*number - first` with `count` means `first + count` is never
        // computed.
        if (!number || *number < first || *number - first >= count || latest.contains(*number))
            continue;
        bool sameSite = true;
        for (const std::string_view name : numbering.siteFields) {
            const std::optional<QJsonValue> value = entry.field(qs(name));
            // A site field missing from the entry counts as a different site, so that run is not
            // taken.
            if (!value || value->toString() != QString::fromStdString(panel.text(name)))
                sameSite = false;
        }
        if (sameSite)
            latest.emplace(*number, std::move(entry));
    }
    std::vector<Entry> out;
    // std::map iterates in ascending key order, which gives the number order that callers receive.
    for (auto& [number, entry] : latest)
        out.push_back(std::move(entry));
    return out;
}

void markSeriesRun(Entry& entry, const QString& seriesId, int place)
{
    entry.series = seriesId;
    entry.seriesPlace = place;
}

} // namespace kn330::journal
