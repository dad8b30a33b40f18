// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "run_summary.h"

#include "ui_translations.h"

#include <QCoreApplication>

#include <array>

namespace kn330 {

namespace {

// Pairs each outcome with its untranslated word; QT_TRANSLATE_NOOP only marks the text for
// extraction, and outcomeWord translates it under the same "RunSummary" context when it looks the
// word up.
struct OutcomeWord {
    RunOutcome outcome;
    const char* text;
};
// Short enough for the status bar; the message box says the rest.
constexpr OutcomeWord kOutcomeWords[] = {
    {RunOutcome::Programmed, QT_TRANSLATE_NOOP("RunSummary", "OK")},
    {RunOutcome::PortNotOpen, QT_TRANSLATE_NOOP("RunSummary", "brak portu")},
    {RunOutcome::NoCommunication, QT_TRANSLATE_NOOP("RunSummary", "brak łączności")},
    {RunOutcome::FaultyAnswer, QT_TRANSLATE_NOOP("RunSummary", "zła odpowiedź")},
    {RunOutcome::UnsupportedSeries, QT_TRANSLATE_NOOP("RunSummary", "stary nadajnik")},
    {RunOutcome::Cancelled, QT_TRANSLATE_NOOP("RunSummary", "anulowano")},
    {RunOutcome::WrongCode, QT_TRANSLATE_NOOP("RunSummary", "zły kod")},
    {RunOutcome::EchoMismatch, QT_TRANSLATE_NOOP("RunSummary", "błąd echa")},
    {RunOutcome::UnreadableField, QT_TRANSLATE_NOOP("RunSummary", "błędne pole")},
    {RunOutcome::ConnectionLost, QT_TRANSLATE_NOOP("RunSummary", "zerwane łącze")},
    {RunOutcome::Interrupted, QT_TRANSLATE_NOOP("RunSummary", "przerwano")},
};
// The table must hold as many entries as kRunOutcomes, so a new outcome without a word stops the
// build; only the count is compared, not which outcomes are listed.
static_assert(std::size(kOutcomeWords) == kRunOutcomes.size());

// A run cancelled between blocks, from the second block on, reports how far it got, as confirmed
// blocks over blockCount; a cancel at the first block or at another step falls through to the
// plain "anulowano".
QString outcomeWord(const RunResult& result)
{
    // Stopped between blocks: how far it got.
    if (result.outcome == RunOutcome::Cancelled && result.step == RunStep::Block &&
        result.block > 1)
        return QCoreApplication::translate("RunSummary", "przerwano %1/%2").arg(result.confirmedBlocks()).arg(result.blockCount);
    for (const OutcomeWord& w : kOutcomeWords)
        if (w.outcome == result.outcome)
            return QCoreApplication::translate("RunSummary", w.text);
    // An outcome missing from the table gives an empty word.
    return {};
}

// The window's language's decimal mark; no group separator in a time the
// status bar has to hold.
QLocale secondsLocale()
{
    // Starts from the window's language, so the decimal mark follows it.
    QLocale locale = textLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

// Rounds to one decimal: 7349 ms gives 7.349 s and shows as "7,3 s" in Polish; the omitted group
// separator keeps 1234567 ms as "1234,6 s".
QString runTimeText(qint64 milliseconds)
{
    const double seconds = static_cast<double>(milliseconds) / 1000.0;
    return QCoreApplication::translate("RunSummary", "%1 s")
        .arg(secondsLocale().toString(seconds, 'f', 1));
}

QString runProgressText(qint64 milliseconds, int block, int blockCount)
{
    // Single-block runs, and a run whose first block has not started (block 0), show only the
    // time; 7300 ms at block 2 of 3 gives "blok 2/3 · 7,3 s".
    if (blockCount <= 1 || block < 1)
        return runTimeText(milliseconds);
    return QCoreApplication::translate("RunSummary", "blok %1/%2 · %3").arg(block).arg(blockCount).arg(runTimeText(milliseconds));
}

// Builds "017 OK · 5,5 s" for Programmed, "017" and 5500 ms; an empty transmitter leaves "OK · 5,5
// s", and no time leaves "017 OK".
QString runSummaryText(const RunResult& result, const QString& transmitter,
                       std::optional<qint64> milliseconds)
{
    QString text = outcomeWord(result);
    if (!transmitter.isEmpty())
        text = transmitter + QLatin1Char(' ') + text;
    if (milliseconds)
        text += QStringLiteral(" · ") + runTimeText(*milliseconds);
    return text;
}

QStringList longestRunTexts()
{
    // 99.9 s is the widest time below 100 s at one decimal, and "777" a three-digit transmitter
    // number, so the texts measured are at least as wide as ordinary runs.
    constexpr qint64 kLongRun = 99'900;
    QStringList texts{runProgressText(kLongRun, 3, 3)};
    for (const RunOutcome outcome : kRunOutcomes)
        texts << runSummaryText(RunResult{outcome}, QStringLiteral("777"), kLongRun);
    // The "przerwano 3/3"-style text is longer than the plain cancel word, so it is measured
    // separately.
    texts << runSummaryText(RunResult{RunOutcome::Cancelled, RunStep::Block, 3, 3},
                            QStringLiteral("777"), kLongRun);
    return texts;
}

} // namespace kn330
