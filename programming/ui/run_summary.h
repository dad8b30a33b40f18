// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What panel 2 of the status bar says of a run: its time while it goes on,
// with the block under way when it has several ("blok 2/3 · 7,3 s"), and
// once it has ended the transmitter's number, the result in a word or two
// and the time it took ("017 OK · 5,5 s"), until the next run.

#include "run_outcome.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kn330 {

// "5,5 s": seconds with one decimal, in the window's language ("5.5 s" in
// English).
QString runTimeText(qint64 milliseconds);

// The time, after the block under way for a run of several blocks.
QString runProgressText(qint64 milliseconds, int block, int blockCount);

// The result in short; `transmitter` may be empty (a frequency run), and
// `milliseconds` none when the run ended before it began (a field refused).
QString runSummaryText(const RunResult& result, const QString& transmitter,
                       std::optional<qint64> milliseconds);

// The longest texts panel 2 may show, to size it by.
QStringList longestRunTexts();

} // namespace kn330
