// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "journal_command.h"

#include "cli_error.h"
#include "cli_text.h"
#include "escaped_text.h"
#include "journal_csv.h"
#include "journal_json.h"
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
    throw badInput(filled(
        CliText::tr("--since %1: expected a date as YYYY-MM-DD or YYYY-MM-DDTHH:MM"), {text}));
}

QString entryFormat(const std::string& kind)
{
    const QString k = QString::fromLocal8Bit(kind.c_str()).toLower();
    const std::vector<QString> known = journal::entryFormats();
    if (std::find(known.begin(), known.end(), k) == known.end())
        throw badInput(filled(
            CliText::tr("--format %1: expected okt, dec, vis, nok, mul or frequency"), {kind}));
    return k;
}

// One entry's line of the plain listing.
std::string journalLine(qint64 id, const QDateTime& started, const QString& format,
                        const QString& number, const QString& outcome, const QString& port,
                        const QString& device, const QString& program, const QString& settingsFile)
{
    QStringList cells{QStringLiteral("#%1").arg(id),
                      journal::localTimeText(started),
                      format.leftJustified(9),
                      number.isEmpty() ? QStringLiteral("-") : number,
                      outcome,
                      QStringLiteral("%1 (%2)").arg(port, device),
                      program};
    if (!settingsFile.isEmpty())
        cells << settingsFile;
    // Every cell is what a run was given or met (a device, a file name):
    // escaped, so that no row can hold a control sequence or a line of its
    // own.
    return escapeForTerminal(cells.join(QStringLiteral("  ")).toStdString()) + "\n";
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
    if (inv.series)
        filter.series = QString::fromLocal8Bit(inv.series->c_str());
    return filter;
}

std::string renderJournalText(const std::vector<journal::Entry>& entries)
{
    std::string out;
    for (const journal::Entry& e : entries)
        out += journalLine(e.id, e.started, e.format, e.transmitter(), e.outcome, e.port, e.device,
                           e.program, e.settingsFile);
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
    // Written as it is read; a reader that went away (a failed write) ends
    // the listing, and the write's error is the command's (standard_output.h).
    const auto write = [&out](const QByteArray& bytes) {
        out.write(bytes.constData(), bytes.size());
        return bool(out);
    };
    try {
        if (inv.exportFile && isStandardStream(*inv.exportFile))
            journal::writeCsv(path, filter, true, write); // as the file would hold it
        else if (inv.exportFile)
            // The name as the bytes given: no UTF-8 is needed.
            journal::exportCsv(std::filesystem::path(*inv.exportFile), path, filter);
        else if (inv.json)
            writeJournalJson(path, filter, write);
        else if (inv.csv)
            journal::writeCsv(path, filter, false, write);
        else
            for (journal::RowReader reader(path, filter); !reader.atEnd() && out;)
                for (const journal::StoredRow& r : reader.next())
                    out << journalLine(r.id, QDateTime::fromString(r.started, Qt::ISODateWithMs),
                                       r.format, r.transmitter, r.outcome, r.port, r.device,
                                       r.program, r.settingsFile);
    } catch (const journal::JournalError& e) {
        throw badInput(filled(CliText::tr("journal: %1"), {e.what()}));
    }
    return ExitCode::Ok;
}

} // namespace kn330::cli
