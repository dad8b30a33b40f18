// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Every way a run can end, through both of its maps: the message the window
// shows and kn330ctl prints, and kn330ctl's exit code.

#include "exit_codes.h"
#include "messages.h"
#include "run_outcome.h"
#include "transmitter_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace kn330::cli {
namespace {

struct Ending {
    RunOutcome outcome;
    int exitCode;
    std::string_view word; // in --json answers
    std::string message;   // exactly as shown; empty: no message
};

TEST(RunOutcomes, EachHasItsExitCodeAndMessage)
{
    RunResult lost{RunOutcome::ConnectionLost, RunStep::Block, 2, 3};
    const Ending endings[] = {
        {RunOutcome::Programmed, 0, "programmed", std::string(texts::kProgrammedOk)},
        {RunOutcome::PortNotOpen, 3, "port-not-open", std::string(texts::kChoosePort)},
        {RunOutcome::NoCommunication, 4, "no-communication", std::string(texts::kNoCommunication)},
        {RunOutcome::FaultyAnswer, 5, "faulty-answer", std::string(texts::kBadReply)},
        {RunOutcome::UnsupportedSeries, 6, "unsupported-series",
         std::string(texts::kUnsupportedSeries)},
        // kn330ctl refuses "****" before the run; should it ever get there,
        // it is the input's fault.
        {RunOutcome::Cancelled, 2, "cancelled", ""},
        {RunOutcome::WrongCode, 7, "wrong-code", std::string(texts::kWrongCode)},
        {RunOutcome::EchoMismatch, 8, "echo-mismatch", std::string(texts::kProgrammingFailed)},
        {RunOutcome::UnreadableField, 2, "unreadable-field",
         texts::unreadableField("\"Numer nadajnika\"")},
        {RunOutcome::ConnectionLost, 4, "connection-lost",
         texts::connectionLost(RunStep::Block, 2, 3)},
        // Told by kn330ctl itself, with the signal; 143 for SIGTERM.
        {RunOutcome::Interrupted, 130, "interrupted", ""},
    };
    ASSERT_EQ(std::size(endings), kRunOutcomes.size());

    std::set<std::string> messages;
    for (const RunOutcome outcome : kRunOutcomes) {
        const auto row = std::find_if(std::begin(endings), std::end(endings),
                                      [&](const Ending& e) { return e.outcome == outcome; });
        ASSERT_NE(row, std::end(endings)) << "outcome " << static_cast<int>(outcome);
        SCOPED_TRACE(row->message);
        EXPECT_EQ(toInt(exitCodeOf(outcome)), row->exitCode);
        EXPECT_EQ(outcomeWord(outcome), row->word);

        RunResult result = outcome == RunOutcome::ConnectionLost ? lost : RunResult{outcome};
        result.field = "\"Numer nadajnika\"";
        EXPECT_EQ(texts::outcomeMessage(result), row->message);
        if (!row->message.empty()) {
            EXPECT_TRUE(messages.insert(row->message).second) << "two endings read alike";
        }
    }
}

TEST(RunOutcomes, MessageBoxBreaksBecomeLines)
{
    EXPECT_EQ(texts::asLines(texts::kNoCommunication),
              "                        Brak komunikacji z KN330 !!!\n"
              "Sprawdź połączenie i ustaw nadajnik w tryb programowania !");
    EXPECT_EQ(texts::asLines("a\rb\r\nc\r\r\nd\r"), "a\nb\nc\nd\n");
}

} // namespace
} // namespace kn330::cli
