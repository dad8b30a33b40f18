// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// `kn330ctl journal --json`, written an entry at a time as the journal is
// read: the same bytes as rendering the whole answer as one document, in the
// memory of a few entries. The fields and blocks a row stores as JSON are
// passed through and only laid out.

#include "journal_store.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace kn330::cli {

// The --json answer {"command": "journal", "entries": [...], "journal":
// path, "schema": ...}, handed to `write` in pieces; `write` returns false
// to stop (its output failed), and so does this then. Throws JournalError.
bool writeJournalJson(const QString& path, const journal::Filter& filter,
                      const std::function<bool(const QByteArray&)>& write);

} // namespace kn330::cli
