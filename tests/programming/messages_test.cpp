// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The run's messages in another language: built from their templates with
// the numbers and names in place, and found again from the source text the
// journal keeps.

#include "messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace kn330::texts {
namespace {

// A stand-in translation that is plainly not the source: letters upper case,
// so a template's %1 and the words around it stay where they were.
std::string shouted(std::string_view source)
{
    std::string out(source);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

RunResult withField(std::string field)
{
    RunResult r(RunOutcome::UnreadableField);
    r.field = std::move(field);
    return r;
}

RunResult quickEchoError()
{
    RunResult r(RunOutcome::EchoMismatch);
    r.quick = true;
    return r;
}

TEST(RunMessages, TheJournalsSourceTextIsShownTranslatedWithItsNumbersAndNames)
{
    const std::vector<RunResult> results = {
        RunOutcome::Programmed,
        RunOutcome::PortNotOpen,
        RunOutcome::NoCommunication,
        RunOutcome::FaultyAnswer,
        RunOutcome::UnsupportedSeries,
        RunOutcome::WrongCode,
        RunOutcome::EchoMismatch,
        quickEchoError(),
        // A field name is the panel's and stays as it is, even where it
        // looks like a placeholder.
        withField("\"Numer nadajnika\""),
        withField("%2 z %1"),
        RunResult(RunOutcome::ConnectionLost, RunStep::VersionCheck),
        RunResult(RunOutcome::ConnectionLost, RunStep::AccessCode),
        RunResult(RunOutcome::ConnectionLost, RunStep::Block, 1, 1),
        RunResult(RunOutcome::ConnectionLost, RunStep::Block, 2, 3),
        RunResult(RunOutcome::ConnectionLost, RunStep::Block, 13, 14),
    };
    for (const RunResult& r : results) {
        const std::string stored = asLines(outcomeMessage(r));
        SCOPED_TRACE(stored);
        const std::string shown = asLines(outcomeMessage(r, shouted));
        EXPECT_NE(shown, stored);
        EXPECT_EQ(translatedJournalMessage(stored, shouted), shown);
    }
}

TEST(RunMessages, TheSourceStaysWhenNothingTranslates)
{
    const RunResult lost(RunOutcome::ConnectionLost, RunStep::Block, 2, 3);
    EXPECT_EQ(outcomeMessage(lost, {}), outcomeMessage(lost));
    EXPECT_NE(outcomeMessage(lost).find("bloku 2 z 3"), std::string::npos);
    EXPECT_NE(outcomeMessage(lost).find("potwierdził 1 z 3"), std::string::npos);
    // Not one of the run's messages (an interrupted run's own line): as it is.
    EXPECT_EQ(translatedJournalMessage("stopped by SIGINT before any block was sent", shouted),
              "stopped by SIGINT before any block was sent");
    EXPECT_EQ(translatedJournalMessage("", shouted), "");
}

} // namespace
} // namespace kn330::texts
