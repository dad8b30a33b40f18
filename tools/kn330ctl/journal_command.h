// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// `kn330ctl journal`: the programming journal of the window's configuration
// folder, listed as text, JSON or CSV, or exported to a CSV file.

#include "command_line.h"
#include "exit_codes.h"
#include "journal_store.h"

#include <ostream>

namespace kn330::cli {

// The --since, --format and --transmitter options as a filter; throws
// CliError (BadInput) for a date or kind it cannot read.
journal::Filter journalFilter(const Invocation& inv);

// One line per entry, newest first.
std::string renderJournalText(const std::vector<journal::Entry>& entries);

// The --json answer: {"schema", "command": "journal", "journal": path, "entries": [...]}.
std::string renderJournalJson(const QString& path, const std::vector<journal::Entry>& entries);

ExitCode listJournal(const Invocation& inv, std::ostream& out);

} // namespace kn330::cli
