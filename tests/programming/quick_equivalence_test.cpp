// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Quick programming decides as the fixed waits do. Every case runs twice over
// the modelled 150-baud line (virtual time, so the fixed waits cost nothing):
// once with the fixed waits, once quick; both must put the same bytes on the
// line and end with the same outcome, the same message and the same journal
// entry (the blocks with their echoes). The cases: every fault of kn330-sim's
// transmitter, a pause of 300 ms and of 1 s after each byte of each answer,
// a stray byte before, inside and after each answer, each answer late, and
// seeded random gaps between answer bytes.
//
// One difference cannot be avoided and is shown on its own below: a
// reception that comes after a good answer, before the fixed wait would have
// ended. Under the fixed waits it is stored over the answer; a quick run has
// taken the answer and moved on.

#include "conversions.h"
#include "messages.h"
#include "pacer.h"
#include "timed_line_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace kn330::testing {
namespace {

using std::chrono::milliseconds;
using Options = sim::TransmitterOptions;

constexpr std::uint8_t kStray = 0x55;

std::string hexOf(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += {kDigits[b >> 4], kDigits[b & 15], ' '};
    }
    return out;
}

struct Case {
    Case(std::string name_, std::function<void(Options&)> setup_ = {}, Reshape reshape_ = {},
         int blocks_ = 1, std::string code_ = "XXXX")
        : name(std::move(name_)), setup(std::move(setup_)), reshape(std::move(reshape_)),
          blocks(blocks_), code(std::move(code_))
    {
    }
    std::string name;
    std::function<void(Options&)> setup;
    Reshape reshape;
    int blocks;
    std::string code; // what the installer types
};

// What a case's answers are, in the order the transmitter gives them: the
// version answer (4 bytes), the code's (1), the echo (10); MILCOL D repeats
// all three for blocks 2 and 3.
struct Answer {
    const char* what;
    std::size_t length;
};
std::vector<Answer> answersOf(int blocks)
{
    std::vector<Answer> out;
    for (int b = 0; b < blocks; ++b) {
        out.push_back({"version", 4});
        out.push_back({"code", 1});
        out.push_back({"echo", 10});
    }
    return out;
}

std::string label(int blocks, int answer, const Answer& a)
{
    return std::string(blocks == 1 ? "one block" : "MILCOL D") + ", " + a.what + " (answer " +
        std::to_string(answer) + ")";
}

Reshape onAnswer(int which, std::function<void(std::vector<AnswerByte>&)> change)
{
    return [which, change](int answer, std::vector<AnswerByte>& bytes) {
        if (answer == which)
            change(bytes);
    };
}

std::vector<Case> simulatorFaults()
{
    std::vector<Case> cases{
        {"prompt"},
        {"silent", [](Options& o) { o.silent = true; }},
        {"wrong code", [](Options& o) { o.wrongCode = true; }},
        {"garbage version", [](Options& o) { o.garbageVersion = true; }},
        {"eight version bytes",
         [](Options& o) { o.versionBytes = sim::Bytes{0xCC, 0xAC, 0x6A, 0xCC, 0x86, 0x46, 0x46, 0x86}; }},
        {"two version bytes", [](Options& o) { o.versionBytes = sim::Bytes{0xCC, 0xAC}; }},
        {"one version byte", [](Options& o) { o.versionBytes = sim::Bytes{0xCC}; }},
        {"version starting with the acknowledgement",
         [](Options& o) { o.versionBytes = sim::Bytes{0x60, 0xAC, 0x6A, 0xCC}; }},
        {"split echo", [](Options& o) { o.splitEcho = true; }},
        {"split answer", [](Options& o) { o.splitAnswer = true; }},
        {"drop echo", [](Options& o) { o.dropEcho = true; }},
        {"code unanswered", [](Options&) {}, onAnswer(1, [](auto& bytes) { bytes.clear(); })},
        {"echo one byte short", [](Options&) {}, onAnswer(2, [](auto& bytes) { bytes.pop_back(); })},
        {"dialog cancelled", [](Options&) {}, {}, 1, "****"},
    };
    for (const char series : {'A', 'Q', 'N', 'H', '*', 'K', '3'})
        cases.push_back({std::string("series ") + series, [series](Options& o) { o.series = series; }});
    for (int byte = 0; byte < kBlockSize; ++byte)
        cases.push_back({"corrupt echo byte " + std::to_string(byte),
                         [byte](Options& o) { o.corruptEcho = byte; }});
    for (const int ms : {300, 900, 1000, 1300, 2000}) {
        cases.push_back({"think " + std::to_string(ms) + " ms",
                         [ms](Options& o) { o.think = milliseconds{ms}; }});
        cases.push_back({"think " + std::to_string(ms) + " ms, split answer", [ms](Options& o) {
                             o.think = milliseconds{ms};
                             o.splitAnswer = true;
                         }});
    }
    // One block is 15 bytes from the tool: a hang-up after each of them.
    for (long n = 1; n <= 16; ++n)
        cases.push_back({"hangup after " + std::to_string(n),
                         [n](Options& o) { o.hangupAfter = n; }});
    for (const sim::Step step : {sim::Step::Command, sim::Step::Code, sim::Step::Block})
        cases.push_back({"hangup on step " + std::to_string(static_cast<int>(step)),
                         [step](Options& o) { o.hangupOn = sim::HangupOn{step, 0}; }});

    // MILCOL D: 45 bytes from the tool.
    std::vector<Case> milcol{
        {"prompt"},
        {"split echo", [](Options& o) { o.splitEcho = true; }},
        {"split answer", [](Options& o) { o.splitAnswer = true; }},
        {"drop echo", [](Options& o) { o.dropEcho = true; }},
        {"corrupt echo byte 9", [](Options& o) { o.corruptEcho = 9; }},
        {"think 900 ms", [](Options& o) { o.think = milliseconds{900}; }},
        {"think 1100 ms", [](Options& o) { o.think = milliseconds{1100}; }},
        {"wrong code", [](Options& o) { o.wrongCode = true; }},
        {"second block's echo all zero", [](Options&) {},
         onAnswer(5, [](auto& bytes) {
             for (AnswerByte& b : bytes)
                 b.byte = 0;
         })},
        {"re-handshake answers unanswered", [](Options&) {},
         [](int answer, auto& bytes) {
             if (answer == 3 || answer == 4)
                 bytes.clear();
         }},
    };
    for (long n = 16; n <= 46; ++n)
        milcol.push_back({"hangup after " + std::to_string(n),
                          [n](Options& o) { o.hangupAfter = n; }});
    for (int blocks = 1; blocks <= 2; ++blocks)
        for (const sim::Step step : {sim::Step::Command, sim::Step::Code, sim::Step::Block})
            milcol.push_back({"hangup on step " + std::to_string(static_cast<int>(step)) +
                                  " after block " + std::to_string(blocks),
                              [step, blocks](Options& o) { o.hangupOn = sim::HangupOn{step, blocks}; }});
    for (Case& c : milcol) {
        c.name = "MILCOL D, " + c.name;
        c.blocks = 3;
        cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<Case> pausesInsideAnswers()
{
    std::vector<Case> cases;
    for (const int blocks : {1, 3}) {
        const std::vector<Answer> answers = answersOf(blocks);
        for (int a = 0; a < static_cast<int>(answers.size()); ++a) {
            for (std::size_t k = 1; k < answers[a].length; ++k) {
                for (const int ms : {300, 1000}) {
                    cases.push_back(
                        {label(blocks, a, answers[a]) + ", " + std::to_string(ms) +
                             " ms after byte " + std::to_string(k),
                         [](Options&) {},
                         onAnswer(a, [k, ms](auto& bytes) { bytes[k].pauseBefore += milliseconds{ms}; }),
                         blocks});
                }
            }
        }
    }
    return cases;
}

std::vector<Case> strayBytes()
{
    struct Where {
        const char* name;
        std::function<void(std::vector<AnswerByte>&)> insert;
    };
    const std::vector<Where> wheres{
        {"stray byte just before",
         [](auto& bytes) { bytes.insert(bytes.begin(), AnswerByte{kStray, {}}); }},
        {"stray byte 300 ms before",
         [](auto& bytes) {
             bytes.front().pauseBefore += milliseconds{300};
             bytes.insert(bytes.begin(), AnswerByte{kStray, {}});
         }},
        {"stray byte inside",
         [](auto& bytes) {
             bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2),
                          AnswerByte{kStray, {}});
         }},
        {"stray byte just after", [](auto& bytes) { bytes.push_back(AnswerByte{kStray, {}}); }},
    };
    std::vector<Case> cases;
    for (const int blocks : {1, 3}) {
        const std::vector<Answer> answers = answersOf(blocks);
        for (int a = 0; a < static_cast<int>(answers.size()); ++a)
            for (const Where& w : wheres) {
                // Shown as the one difference below.
                if (answers[a].length != 4 && w.name == wheres.back().name)
                    continue;
                cases.push_back({label(blocks, a, answers[a]) + ", " + w.name, [](Options&) {},
                                 onAnswer(a, w.insert), blocks});
            }
    }
    return cases;
}

std::vector<Case> lateAnswers()
{
    std::vector<Case> cases;
    for (const int blocks : {1, 3}) {
        const std::vector<Answer> answers = answersOf(blocks);
        for (int a = 0; a < static_cast<int>(answers.size()); ++a) {
            // 800 ms puts a re-handshake's answer, 1050 ms every other
            // answer, into the last 200 ms of its wait: there, but not yet
            // closed by the quiet period when the fixed wait ends.
            for (const int ms : {500, 800, 1050, 3000})
                cases.push_back({label(blocks, a, answers[a]) + ", " + std::to_string(ms) +
                                     " ms late",
                                 [](Options&) {},
                                 onAnswer(a, [ms](auto& bytes) {
                                     bytes.front().pauseBefore += milliseconds{ms};
                                 }),
                                 blocks});
        }
    }
    return cases;
}

std::vector<Case> randomGaps()
{
    std::vector<Case> cases;
    for (unsigned seed = 1; seed <= 80; ++seed) {
        const int blocks = seed % 4 == 0 ? 3 : 1;
        cases.push_back({"seed " + std::to_string(seed) + (blocks == 3 ? ", MILCOL D" : ""),
                         [](Options&) {},
                         // The same gaps in both runs: drawn afresh for each answer.
                         [seed](int answer, std::vector<AnswerByte>& bytes) {
                             std::mt19937 engine(seed * 100 + static_cast<unsigned>(answer));
                             std::uniform_int_distribution<int> gap(0, 400);
                             for (std::size_t i = 1; i < bytes.size(); ++i)
                                 bytes[i].pauseBefore += milliseconds{gap(engine)};
                         },
                         blocks});
    }
    return cases;
}

struct Outcome {
    std::string sent;
    RunResult result;
    std::vector<std::string> messages;
    std::vector<std::string> waits;
};

Outcome runCase(const Case& c, bool quick)
{
    Options options;
    if (c.setup)
        c.setup(options);
    TimedLineWorld world(options, quick);
    world.reshape = c.reshape;
    world.code = c.code;
    Outcome o;
    o.result = world.runBlocks(c.blocks);
    o.sent = world.sent;
    o.messages = world.messages;
    o.waits = world.waits;
    return o;
}

void expectSame(const Outcome& fixed, const Outcome& quick)
{
    EXPECT_EQ(hexOf(quick.sent), hexOf(fixed.sent));
    EXPECT_EQ(quick.result.outcome, fixed.result.outcome);
    EXPECT_EQ(quick.result.step, fixed.result.step);
    EXPECT_EQ(quick.result.block, fixed.result.block);
    EXPECT_EQ(quick.result.blockCount, fixed.result.blockCount);
    std::vector<std::string> expected = fixed.messages;
    if (fixed.result.outcome == RunOutcome::EchoMismatch)
        expected.back() += "\r\n" + texts::quickRunMayBeTooFast();
    EXPECT_THAT(quick.messages, ::testing::ElementsAreArray(expected));
    // The journal entry: every block with what came back for it.
    ASSERT_EQ(quick.result.exchanges.size(), fixed.result.exchanges.size());
    for (std::size_t i = 0; i < fixed.result.exchanges.size(); ++i) {
        EXPECT_EQ(quick.result.exchanges[i].sent, fixed.result.exchanges[i].sent);
        EXPECT_EQ(quick.result.exchanges[i].echo, fixed.result.exchanges[i].echo);
    }
    EXPECT_TRUE(quick.result.quick);
    EXPECT_FALSE(fixed.result.quick);
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class QuickDecidesAsFixed : public ::testing::TestWithParam<Case> {};

TEST_P(QuickDecidesAsFixed, SameBytesOutcomeMessageAndJournal)
{
    const Case& c = GetParam();
    expectSame(runCase(c, false), runCase(c, true));
}

std::string testName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = std::to_string(info.index) + "_";
    for (const char ch : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(SimulatorFaults, QuickDecidesAsFixed,
                         ::testing::ValuesIn(simulatorFaults()), testName);
INSTANTIATE_TEST_SUITE_P(Pauses, QuickDecidesAsFixed, ::testing::ValuesIn(pausesInsideAnswers()),
                         testName);
INSTANTIATE_TEST_SUITE_P(StrayBytes, QuickDecidesAsFixed, ::testing::ValuesIn(strayBytes()),
                         testName);
INSTANTIATE_TEST_SUITE_P(LateAnswers, QuickDecidesAsFixed, ::testing::ValuesIn(lateAnswers()),
                         testName);
INSTANTIATE_TEST_SUITE_P(RandomGaps, QuickDecidesAsFixed, ::testing::ValuesIn(randomGaps()),
                         testName);

// The table above would pass with quick waits that never end early; these
// show they do, and where. Against a prompt transmitter every wait ends on
// its answer, and a run takes (in the model's virtual time) the line time of
// its bytes plus one quiet period per version answer: nothing else.
TEST(QuickRun, EndsEveryWaitOnItsAnswer)
{
    for (const int blocks : {1, 3}) {
        SCOPED_TRACE(blocks);
        TimedLineWorld world(Options{}, true);
        EXPECT_EQ(world.runBlocks(blocks).outcome, RunOutcome::Programmed);
        EXPECT_THAT(world.waits, ::testing::Each(std::string("answered")));
        EXPECT_EQ(world.waits.size(), blocks == 1 ? 3u : 9u);
        const long bytes = blocks == 1 ? 30 : 90;
        const auto expected = bytes * sim::kByteTimeAt150Baud + blocks * milliseconds{200};
        EXPECT_EQ(world.elapsed().count(), Micros(expected).count());
    }
}

// Answers the run cannot take early wait the whole fixed time.
TEST(QuickRun, WaitsTheFixedTimeUnlessTheAnswerIsGood)
{
    struct Expect {
        const char* name;
        std::function<void(Options&)> setup;
        std::vector<std::string> waits;
    };
    const std::vector<Expect> cases{
        {"wrong code", [](Options& o) { o.wrongCode = true; }, {"answered", "full"}},
        {"older series", [](Options& o) { o.series = 'A'; }, {"full"}},
        {"two-byte version answer: maybe the start of one",
         [](Options& o) { o.versionBytes = sim::Bytes{0xCC, 0xAC}; },
         {"full", "answered", "answered"}},
        {"corrupt echo", [](Options& o) { o.corruptEcho = 9; }, {"answered", "answered", "full"}},
        {"split echo", [](Options& o) { o.splitEcho = true; }, {"answered", "answered", "full"}},
        // Nothing more can come over a line that dropped.
        {"hangup on the block", [](Options& o) { o.hangupAfter = 6; },
         {"answered", "answered", "answered"}},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.name);
        Options options;
        e.setup(options);
        TimedLineWorld world(options, true);
        world.runBlocks(1);
        EXPECT_THAT(world.waits, ::testing::ElementsAreArray(e.waits));
    }
}

// The one difference: bytes after a good answer, before the fixed wait would
// have ended. The quick run has taken the answer and moved on; under the
// fixed waits a byte 300 ms later is a reception of its own, stored over the
// answer, and a byte right after an answer is part of its reception. Such a
// byte after the acknowledgement is kept with the echo of a quick run; after
// the echo, with the echo of a run with fixed waits.
TEST(QuickRun, BytesAfterAGoodAnswerAreTheOneDifference)
{
    struct Expect {
        int answer;
        milliseconds after;
        RunOutcome fixed;
        RunOutcome quick;
        std::size_t fixedEcho; // bytes in the journal's echo
        std::size_t quickEcho;
    };
    const std::vector<Expect> cases{
        // The stray byte replaces the version answer's first byte: still a
        // version the run takes. The quick run has sent its code meanwhile,
        // and the byte comes just before the acknowledgement, in one
        // reception with it.
        {0, milliseconds{300}, RunOutcome::Programmed, RunOutcome::WrongCode, 10, 0},
        // Stored over the acknowledgement. The quick run has sent its block,
        // and keeps the byte in the journal with the echo that follows.
        {1, milliseconds{300}, RunOutcome::WrongCode, RunOutcome::Programmed, 0, 11},
        // Stored over the echo's first byte.
        {2, milliseconds{300}, RunOutcome::EchoMismatch, RunOutcome::Programmed, 11, 10},
        // In the acknowledgement's reception: the same verdict, but the
        // quick run, sending its block, keeps the byte with the echo.
        {1, milliseconds{0}, RunOutcome::Programmed, RunOutcome::Programmed, 10, 11},
        // In the echo's reception: the same verdict, a longer echo.
        {2, milliseconds{0}, RunOutcome::Programmed, RunOutcome::Programmed, 11, 10},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(::testing::Message() << "answer " << e.answer << ", " << e.after.count() << " ms");
        const Case c{"stray after", [](Options&) {},
                     onAnswer(e.answer, [after = e.after](auto& bytes) {
                         bytes.push_back(AnswerByte{kStray, after});
                     })};
        const Outcome fixed = runCase(c, false);
        const Outcome quick = runCase(c, true);
        EXPECT_EQ(fixed.result.outcome, e.fixed);
        EXPECT_EQ(quick.result.outcome, e.quick);
        const auto echoLength = [](const Outcome& o) {
            return o.result.exchanges.empty() ? 0 : o.result.exchanges.front().echo.size();
        };
        EXPECT_EQ(echoLength(fixed), e.fixedEcho);
        EXPECT_EQ(echoLength(quick), e.quickEcho);
    }
}

} // namespace
} // namespace kn330::testing
