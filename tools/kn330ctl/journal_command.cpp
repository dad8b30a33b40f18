// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_command.h"

#include "cli_error.h"
#include "escaped_text.h"
#include "journal_csv.h"
#include "json_output.h"
#include "program_dir.h"
#include "qt_text.h"
#include "settings_input.h"

#include <QFile>
#include <QJsonArray>

#include <algorithm>

namespace kn330::cli {

namespace {

QDateTime sinceTime(const std::string& text)
{
    const QString t = QString::fromLocal8Bit(text.c_str());
    // With a time: local time unless it names its offset. (The date parse
    // would read the date of "2026-03-01T14:05" and drop the time.)
    if (t.contains(QLatin1Char('T'))) {
        if (const QDateTime time = QDateTime::fromString(t, Qt::ISODate); time.isValid())
            return time.toUTC();
    } else if (const QDate day = QDate::fromString(t, Qt::ISODate); day.isValid()) {
        // A date alone: from its midnight, local time.
        return day.startOfDay().toUTC();
    }
    throw badInput("--since " + text + ": expected a date as YYYY-MM-DD or YYYY-MM-DDTHH:MM");
}

QString entryFormat(const std::string& kind)
{
    const QString k = QString::fromLocal8Bit(kind.c_str()).toLower();
    const std::vector<QString> known = journal::entryFormats();
    if (std::find(known.begin(), known.end(), k) == known.end())
        throw badInput("--format " + kind + ": expected okt, dec, vis, nok, mul or frequency");
    return k;
}

} // namespace

journal::Filter journalFilter(const Invocation& inv)
{
    journal::Filter filter;
    if (inv.since)
        filter.since = sinceTime(*inv.since);
    if (inv.format)
        filter.format = entryFormat(*inv.format);
    if (inv.transmitter)
        filter.transmitter = QString::fromLocal8Bit(inv.transmitter->c_str());
    return filter;
}

std::string renderJournalText(const std::vector<journal::Entry>& entries)
{
    std::string out;
    for (const journal::Entry& e : entries) {
        const QString number = e.transmitter();
        QStringList cells{QStringLiteral("#%1").arg(e.id),
                          journal::localTimeText(e.started),
                          e.format.leftJustified(9),
                          number.isEmpty() ? QStringLiteral("-") : number,
                          e.outcome,
                          QStringLiteral("%1 (%2)").arg(e.port, e.device),
                          e.program};
        if (!e.settingsFile.isEmpty())
            cells << e.settingsFile;
        // Every cell is what a run was given or met (a device, a file name):
        // escaped, so that no row can hold a control sequence or a line of
        // its own.
        out += escapeForTerminal(cells.join(QStringLiteral("  ")).toStdString()) + "\n";
    }
    return out;
}

std::string renderJournalJson(const QString& path, const std::vector<journal::Entry>& entries)
{
    QJsonArray list;
    for (const journal::Entry& e : entries)
        list.append(journal::toJson(e));
    return renderJsonAnswer("journal", QJsonObject{{"journal", path}, {"entries", list}});
}

ExitCode listJournal(const Invocation& inv, std::ostream& out)
{
    const journal::Filter filter = journalFilter(inv);
    const QString path = journal::locateJournal(programFolders());
    try {
        const std::vector<journal::Entry> entries = journal::readEntries(path, filter);
        if (inv.exportFile && isStandardStream(*inv.exportFile))
            out << journal::csvText(entries, true).toStdString(); // as the file would hold it
        else if (inv.exportFile)
            // The name as the bytes given: no UTF-8 is needed.
            journal::exportCsv(std::filesystem::path(*inv.exportFile), entries);
        else if (inv.json)
            out << renderJournalJson(path, entries);
        else if (inv.csv)
            out << journal::csvText(entries, false).toStdString();
        else
            out << renderJournalText(entries);
    } catch (const journal::JournalError& e) {
        throw badInput(std::string("journal: ") + e.what());
    }
    return ExitCode::Ok;
}

} // namespace kn330::cli
