// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// A series' bookkeeping: the numbers it steps through in each format, the
// range it refuses before anything is sent, the code asked for once and
// wiped at every ending, and what each failure policy does.

#include "series.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace kn330::testing {
namespace {

using ::testing::ElementsAreArray;
using Kind = SeriesProblem::Kind;

// The transmitter numbers the units of a series get, as the panel shows them.
std::vector<std::string> numbersOf(Series& series)
{
    // Records a programmed run for each unit until the series ends, reading the unit's number
    // field from the panel each time before recording.
    std::vector<std::string> out;
    while (!series.ended()) {
        const PanelState unit = series.unitPanel();
        out.push_back(unit.text(series.numbering().field));
        // record moves to the next unit, and without it the loop would never end.
        series.record(RunResult{RunOutcome::Programmed});
    }
    return out;
}

struct SteppingCase {
    std::string_view suffix;
    std::string_view firstText;
    int count;
    std::vector<std::string> expected;
};

TEST(SeriesNumbers, StepInTheFormatsOwnBaseAndWidth)
{
    // Each step is +1 in the format's base, padded to its width: octal 007 + 1 gives 010, and
    // decimal 0009 + 1 gives 0010.
    const std::vector<SteppingCase> cases{
        {"okt", "006", 3, {"006", "007", "010"}}, {"vis", "775", 3, {"775", "776", "777"}},
        {"dec", "0009", 2, {"0009", "0010"}},     {"dec", "8190", 2, {"8190", "8191"}},
        {"nok", "099", 2, {"099", "100"}},        {"mul", "254", 2, {"254", "255"}},
    };
    for (const SteppingCase& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " from " + std::string(c.firstText));
        // Each first number is parsed with its own format's numbering, so the text must fit that
        // field.
        const FormatDef& format = formatBySuffix(c.suffix);
        const auto first = seriesNumbering(format).parse(c.firstText);
        ASSERT_TRUE(first.has_value());
        Series series(PanelState(format), *first, c.count);
        EXPECT_THAT(numbersOf(series), ElementsAreArray(c.expected));
    }
}

TEST(SeriesNumbers, OnlyTheNumberFieldChanges)
{
    // The system number sits beside the subscriber's in the same address:
    // a series at the top of the subscriber range must not carry into it.
    for (const std::string_view suffix : {"nok", "mul", "okt"}) {
        SCOPED_TRACE(std::string(suffix));
        const FormatDef& format = formatBySuffix(suffix);
        PanelState panel(format);
        const SeriesNumbering& numbering = seriesNumbering(format);
        const std::string_view site = numbering.siteFields.front();
        // A nonzero site field would show any carry out of the subscriber number.
        panel.setText(site, suffix == "okt" ? "2" : "017");
        // Starting one below the top with a count of two puts the second unit exactly on
        // numbering.last.
        Series series(panel, numbering.last - 1, 2);
        // Recording the first unit's success moves the series to the second unit.
        series.record(RunResult{RunOutcome::Programmed});
        const PanelState unit = series.unitPanel();
        EXPECT_EQ(unit.text(numbering.field), numbering.text(numbering.last));
        // Every field other than the number must match the panel the series started from.
        for (std::size_t i = 0; i < format.fields.size(); ++i) {
            if (format.fields[i].name != numbering.field) {
                EXPECT_EQ(unit.value(static_cast<int>(i)), panel.value(static_cast<int>(i)))
                    << format.fields[i].name;
            }
        }
    }
}

TEST(SeriesNumbers, ParseTakesOnlyTheFieldsDigits)
{
    const SeriesNumbering& okt = seriesNumbering(larsOkt());
    const SeriesNumbering& dec = seriesNumbering(larsDec());
    EXPECT_EQ(okt.parse("010"), 8);
    // Spaces around the digits are accepted.
    EXPECT_EQ(okt.parse(" 7 "), 7);
    EXPECT_EQ(okt.parse("008"), std::nullopt);  // not an octal digit
    EXPECT_EQ(okt.parse("0010"), std::nullopt); // wider than the field
    EXPECT_EQ(okt.parse(""), std::nullopt);
    EXPECT_EQ(okt.parse("-1"), std::nullopt);
    EXPECT_EQ(dec.parse("8191"), 8191);
    EXPECT_EQ(dec.parse("9999"), 9999); // a number, out of range: seriesProblem's to refuse
    // text pads the number back to the field's width in its base.
    EXPECT_EQ(okt.text(8), "010");
    EXPECT_EQ(dec.text(5), "0005");
}

struct RangeCase {
    std::string_view suffix;
    int first;
    int count;
    std::optional<Kind> expected;
};

TEST(SeriesRange, BothEndsAreCheckedBeforeTheSeriesExists)
{
    // okt allows 0..0777 (511): 0777 with count 2 ends on 01000 and 0 with count 513 ends on 512,
    // both past the top, while dec from 0 with count 8192 ends exactly on 8191.
    const std::vector<RangeCase> cases{
        {"okt", 0, 1, std::nullopt},
        {"okt", 0777, 1, std::nullopt},
        {"okt", 0777, 2, Kind::LastOutOfRange},
        {"okt", 0, 513, Kind::LastOutOfRange},
        {"okt", -1, 1, Kind::FirstOutOfRange},
        {"vis", 0776, 2, std::nullopt},
        {"vis", 01000, 1, Kind::FirstOutOfRange},
        {"dec", 0, 8192, std::nullopt},
        {"dec", 8191, 2, Kind::LastOutOfRange},
        {"dec", 8192, 1, Kind::FirstOutOfRange},
        {"nok", 255, 1, std::nullopt},
        {"nok", 250, 7, Kind::LastOutOfRange},
        {"mul", 256, 1, Kind::FirstOutOfRange},
        {"mul", 0, 0, Kind::CountBelowOne},
        {"mul", 0, -3, Kind::CountBelowOne},
        // A count that would wrap an int round into the range.
        {"dec", 5, INT_MAX, Kind::LastOutOfRange},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " " + std::to_string(c.first) + " x" +
                     std::to_string(c.count));
        const FormatDef& format = formatBySuffix(c.suffix);
        const auto problem = seriesProblem(format, c.first, c.count);
        // Asserted so that a case which finds no problem never dereferences an empty expected
        // kind.
        ASSERT_EQ(problem.has_value(), c.expected.has_value());
        if (problem) {
            EXPECT_EQ(problem->kind, *c.expected);
            // The constructor refuses each case that seriesProblem refuses, by throwing.
            EXPECT_THROW(Series(PanelState(format), c.first, c.count), std::invalid_argument);
        }
    }
}

// A host that counts the dialogs it shows.
class CountingHost : public RunHost {
public:
    std::string answer = "AB12";
    // Counts each time the dialog is shown, so a test can tell a held code from a fresh ask.
    int asked = 0;
    std::string AskAccessCode() override
    {
        ++asked;
        return answer;
    }
    void ShowMessage(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void Delay(int) override {}
    void SetWindowEnabled(bool) override {}
};

TEST(SeriesCode, AskedOnceAndGivenToEveryUnit)
{
    CountingHost inner;
    SeriesCode code;
    SeriesRunHost host(inner, code);
    EXPECT_EQ(host.AskAccessCode(), "AB12");
    // Core dumps stay off while the code is held.
    EXPECT_FALSE(NoCoreDumps::processDumpable()); // held between units too
    // A changed dialog answer is never seen, because later asks return the held code.
    inner.answer = "ZZZZ";
    EXPECT_EQ(host.AskAccessCode(), "AB12");
    EXPECT_EQ(host.AskAccessCode(), "AB12");
    EXPECT_EQ(inner.asked, 1);
    // Forgetting releases the code and turns core dumps back on.
    code.forget();
    EXPECT_FALSE(code.held());
    EXPECT_TRUE(NoCoreDumps::processDumpable());
}

TEST(SeriesCode, ACancelledDialogIsNotKept)
{
    CountingHost inner;
    inner.answer = std::string(kCodeCancelled);
    SeriesCode code;
    SeriesRunHost host(inner, code);
    // The cancelled marker reaches the caller but is not held, so the next ask shows the dialog
    // again.
    EXPECT_EQ(host.AskAccessCode(), kCodeCancelled);
    EXPECT_FALSE(code.held());
    inner.answer = "AB12";
    EXPECT_EQ(host.AskAccessCode(), "AB12");
    EXPECT_EQ(inner.asked, 2);
}

// A series of `count` from 1 in okt with the code already held.
struct HeldSeries : Series {
    // The series starts at number 1 in okt.
    explicit HeldSeries(int count) : Series(PanelState(larsOkt()), 1, count)
    {
        // hold takes the code and empties the string it was given, so no copy stays with the
        // caller.
        std::string entered = "AB12";
        code().hold(entered);
        EXPECT_TRUE(entered.empty());
    }
};

TEST(SeriesFlow, EveryEndingWipesTheCode)
{
    struct EndingCase {
        std::string_view name;
        std::function<void(Series&)> drive;
    };
    // Covers each way a series ends: all units done, an outcome that ends it at once, and stop
    // with or without a pending failure.
    const std::vector<EndingCase> cases{
        {"all programmed",
         [](Series& s) {
             s.record(RunResult{RunOutcome::Programmed});
             s.record(RunResult{RunOutcome::Programmed});
         }},
        {"wrong code", [](Series& s) { s.record(RunResult{RunOutcome::WrongCode}); }},
        {"interrupted", [](Series& s) { s.record(RunResult{RunOutcome::Interrupted}); }},
        {"stopped after a failure",
         [](Series& s) {
             // stop is called while the failure still awaits a decision.
             s.record(RunResult{RunOutcome::EchoMismatch});
             s.stop();
         }},
        {"stopped between units",
         [](Series& s) {
             s.record(RunResult{RunOutcome::Programmed});
             s.stop();
         }},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        HeldSeries series(2);
        ASSERT_TRUE(series.code().held());
        c.drive(series);
        EXPECT_TRUE(series.ended());
        // Whatever the ending, the code is gone and core dumps are allowed again.
        EXPECT_FALSE(series.code().held());
        EXPECT_TRUE(NoCoreDumps::processDumpable());
    }
}

TEST(SeriesFlow, WrongCodeEndsTheSeriesWhateverThePolicy)
{
    for (const FailurePolicy policy : {FailurePolicy::Retry, FailurePolicy::Skip}) {
        HeldSeries series(3);
        series.record(RunResult{RunOutcome::Programmed});
        // Wrong code is recorded on the second unit, and decide cannot keep the series going after
        // it.
        series.record(RunResult{RunOutcome::WrongCode});
        series.decide(policy);
        // current is null once the series has ended.
        EXPECT_TRUE(series.ended());
        EXPECT_EQ(series.current(), nullptr);
        // Only the first unit counts as finished, and the third unit never ran.
        EXPECT_EQ(series.finished(), 1);
        EXPECT_EQ(series.units()[2].runs.size(), 0U);
        ASSERT_TRUE(series.firstFailure().has_value());
        EXPECT_EQ(series.firstFailure()->outcome, RunOutcome::WrongCode);
    }
}

TEST(SeriesFlow, AFailedUnitKeepsItsNumberUntilDecided)
{
    HeldSeries series(3);
    series.record(RunResult{RunOutcome::Programmed});
    series.record(RunResult{RunOutcome::NoCommunication});
    // The failed unit waits for a decision with its number and the held code unchanged.
    EXPECT_TRUE(series.awaitingDecision());
    EXPECT_EQ(series.current()->number, 2);
    EXPECT_TRUE(series.code().held());

    series.decide(FailurePolicy::Retry);
    EXPECT_FALSE(series.awaitingDecision());
    EXPECT_EQ(series.current()->number, 2);
    // The retry programs unit 2, and the next record programs unit 3.
    series.record(RunResult{RunOutcome::Programmed});
    series.record(RunResult{RunOutcome::Programmed});
    EXPECT_TRUE(series.ended());
    EXPECT_TRUE(series.allProgrammed()); // a retry that succeeded counts
    EXPECT_EQ(series.units()[1].runs.size(), 2U);
    // A failure that a later retry turned into success leaves no first failure.
    EXPECT_FALSE(series.firstFailure().has_value());
}

TEST(SeriesFlow, RetryGivesUpAfterItsAttempts)
{
    HeldSeries series(2);
    // Each attempt fails and is retried. After the kSeriesAttempts-th failure the series ends
    // instead of running again.
    for (int i = 0; i < kSeriesAttempts; ++i) {
        ASSERT_FALSE(series.ended());
        series.record(RunResult{RunOutcome::EchoMismatch});
        series.decide(FailurePolicy::Retry);
    }
    EXPECT_TRUE(series.ended());
    EXPECT_EQ(series.units()[0].runs.size(), static_cast<std::size_t>(kSeriesAttempts));
    // Giving up ends the whole series, so the second unit is never run.
    EXPECT_TRUE(series.units()[1].runs.empty());
}

TEST(SeriesFlow, SkipLeavesTheNumberAndGoesOn)
{
    HeldSeries series(3);
    series.record(RunResult{RunOutcome::Programmed});
    series.record(RunResult{RunOutcome::EchoMismatch});
    // Skip marks unit 2 as skipped and moves on to number 3.
    series.decide(FailurePolicy::Skip);
    EXPECT_EQ(series.current()->number, 3);
    series.record(RunResult{RunOutcome::Programmed});
    EXPECT_TRUE(series.ended());
    EXPECT_FALSE(series.allProgrammed());
    // finished counts the skipped unit too: 1 programmed + 1 skipped + 1 programmed = 3.
    EXPECT_EQ(series.finished(), 3);
    EXPECT_TRUE(series.units()[1].skipped);
    ASSERT_TRUE(series.firstFailure().has_value());
    EXPECT_EQ(series.firstFailure()->outcome, RunOutcome::EchoMismatch);
}

TEST(SeriesFlow, StopPolicyEndsAtTheFirstFailure)
{
    HeldSeries series(3);
    series.record(RunResult{RunOutcome::ConnectionLost});
    // Stop ends the series at the first unit, with nothing finished.
    series.decide(FailurePolicy::Stop);
    EXPECT_TRUE(series.ended());
    EXPECT_EQ(series.finished(), 0);
    // Recording into an ended series is a logic error.
    EXPECT_THROW(series.record(RunResult{RunOutcome::Programmed}), std::logic_error);
}

} // namespace
} // namespace kn330::testing
