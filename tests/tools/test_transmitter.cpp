// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The simulated transmitter's state machine, driven with byte sequences as
// the tool sends them.

#include "sim_test_support.h"
#include "transmitter.h"

#include <gtest/gtest.h>

#include <random>

namespace kn330::sim {
namespace {

using test::kDefaultOktBlock;
using test::onLine;
using test::sent;

// The single byte put on the line when a code is accepted.
constexpr std::uint8_t kAckOnLine = 0x60;

// Event kinds in order, so a reaction's whole event sequence can be compared at once.
std::vector<EventKind> kinds(const Reaction& r)
{
    std::vector<EventKind> out;
    for (const Event& e : r.events)
        out.push_back(e.kind);
    return out;
}

// Runs the handshake up to an accepted code; returns the transmitter ready
// for a block.
Transmitter handshaken(TransmitterOptions options = {})
{
    Transmitter t(std::move(options));
    // The version answer is not checked here.
    t.receive({kCommandByte});
    const Reaction code = t.receive(onLine("XXXX"));
    // A refused code is recorded as a failure, but the transmitter is still returned so the
    // caller's checks run on it.
    EXPECT_EQ(sent(code), Bytes{kAckOnLine});
    return t;
}

// What the tool's handshake accepts as the answer of a supported series.
bool toolAcceptsVersion(const Bytes& answer)
{
    // Takes at most the first four bytes, skips zeros, and reverses each back into a character.
    // K330 gives "K330" and passes, while a single non-zero byte gives one character and fails on
    // length.
    std::string reply;
    for (std::size_t i = 0; i < 4 && i < answer.size(); ++i)
        if (answer[i] != 0)
            reply += static_cast<char>(InvertByte(answer[i]));
    // Needs at least two characters and a first character outside AQNH*.
    return reply.size() >= 2 && std::string_view("AQNH*").find(reply[0]) == std::string_view::npos;
}

TEST(SimTransmitter, OneBlockRunAnswersVersionAcknowledgesCodeAndEchoesBlock)
{
    Transmitter t({});
    const Reaction version = t.receive({kCommandByte});
    EXPECT_EQ(sent(version), onLine("K330"));
    EXPECT_TRUE(toolAcceptsVersion(sent(version)));

    const Reaction code = t.receive(onLine("XXXX"));
    EXPECT_EQ(sent(code), Bytes{kAckOnLine});
    ASSERT_EQ(kinds(code), std::vector{EventKind::Code});
    EXPECT_TRUE(code.events[0].accepted);

    const Reaction block = t.receive(kDefaultOktBlock);
    EXPECT_EQ(sent(block), kDefaultOktBlock);
    ASSERT_EQ(kinds(block), std::vector{EventKind::Block});
    EXPECT_EQ(block.events[0].codeOnLine, onLine("XXXX"));
    // Exchange numbering starts at 1.
    EXPECT_EQ(block.events[0].exchange, 1);
    // The echoed block ends the exchange, and with no partial input pending there is no quiet
    // limit.
    EXPECT_EQ(t.exchangesEnded(), 1);
    EXPECT_FALSE(t.quietLimit());
}

TEST(SimTransmitter, VersionAnswerFollowsSeries)
{
    struct Case {
        char series;
        bool supported;
    };
    for (const Case c : {Case{'K', true}, Case{'B', true}, Case{'A', false}, Case{'Q', false},
                         Case{'N', false}, Case{'H', false}}) {
        TransmitterOptions o;
        o.series = c.series;
        const Bytes answer = sent(Transmitter(o).receive({kCommandByte}));
        // Always four bytes, the first being the series letter in line form.
        ASSERT_EQ(answer.size(), 4u) << c.series;
        EXPECT_EQ(InvertByte(answer[0]), c.series);
        // Of these series, only K and B pass the tool's check.
        EXPECT_EQ(toolAcceptsVersion(answer), c.supported) << c.series;
    }
}

TEST(SimTransmitter, FaultyVersionAnswers)
{
    TransmitterOptions garbage;
    garbage.garbageVersion = true;
    // garbageVersion answers a fixed four bytes, three of them zero, which the tool refuses.
    const Bytes star = sent(Transmitter(garbage).receive({kCommandByte}));
    EXPECT_EQ(star, (Bytes{0x54, 0, 0, 0}));
    EXPECT_FALSE(toolAcceptsVersion(star));

    TransmitterOptions exact;
    exact.versionBytes = Bytes{1, 2, 3, 4, 5, 6, 7, 8};
    Transmitter t(exact);
    // versionBytes goes out as given, whatever its length; here that is eight bytes where four are
    // normal.
    EXPECT_EQ(sent(t.receive({kCommandByte})), *exact.versionBytes);
    // The exchange goes on normally afterwards.
    EXPECT_EQ(sent(t.receive(onLine("XXXX"))), Bytes{kAckOnLine});
}

TEST(SimTransmitter, MilcolRunRepeatsHandshakeBeforeEachBlock)
{
    // Three blocks of one Milcol run, each taken in an exchange of its own.
    const std::vector<Bytes> blocks{
        {0x01, 0xFF, 0xFE, 0x2B, 0x2F, 0x0C, 0x50, 0x10, 0x01, 0x00},
        {0xA0, 0x80, 0x70, 0x64, 0x50, 0x40, 0x30, 0x20, 0x10, 0xC0},
        {0xB0, 0x80, 0x70, 0x6C, 0x50, 0x40, 0x30, 0x20, 0x10, 0xD0},
    };
    Transmitter t({});
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(sent(t.receive({kCommandByte})), onLine("K330"));
        EXPECT_EQ(sent(t.receive(onLine("XXXX"))), Bytes{kAckOnLine});
        const Reaction echo = t.receive(blocks[i]);
        EXPECT_EQ(sent(echo), blocks[i]);
        // Each block gets the next exchange number, from 1 to 3.
        EXPECT_EQ(echo.events.at(0).exchange, static_cast<int>(i + 1));
    }
    EXPECT_EQ(t.exchangesEnded(), 3);
}

TEST(SimTransmitter, CommandByteInsideCodeOrBlockIsData)
{
    TransmitterOptions o;
    // The second character is chosen so that on the line it is the command byte itself, as the
    // assertion below confirms.
    o.code = std::string{"X"} + static_cast<char>(InvertByte(kCommandByte)) + "XX";
    Transmitter t(o);
    t.receive({kCommandByte});
    const Bytes code = onLine(o.code);
    ASSERT_EQ(code[1], kCommandByte);
    // Inside the code that byte counts as data, and the code is acknowledged.
    EXPECT_EQ(sent(t.receive(code)), Bytes{kAckOnLine});

    // The first block byte may be 0xE0 too: inputs 1 to 3 wired NO.
    const Bytes block{0xE0, 0xE0, 0x1C, 0xCA, 0xA0, 0x0C, 0xE0, 0x10, 0x03, 0xE0};
    // Four 0xE0 bytes, the first byte included, are echoed as one Block event and start nothing
    // new.
    const Reaction echo = t.receive(block);
    EXPECT_EQ(sent(echo), block);
    EXPECT_EQ(kinds(echo), std::vector{EventKind::Block});
}

TEST(SimTransmitter, GarbageBetweenExchangesIsLoggedAndIgnored)
{
    Transmitter t({});
    // Bytes outside an exchange get no answer and become a single Garbage event holding all three.
    const Reaction r = t.receive({0x00, 0x41, 0xFF});
    EXPECT_TRUE(r.send.empty());
    ASSERT_EQ(kinds(r), std::vector{EventKind::Garbage});
    EXPECT_EQ(r.events[0].received, (Bytes{0x00, 0x41, 0xFF}));

    // Garbage right before a command byte in the same read does not hide it.
    const Reaction mixed = t.receive({0x12, kCommandByte});
    // One read splits into the garbage and the command after it, each as its own event, and the
    // command is answered.
    EXPECT_EQ(kinds(mixed), (std::vector{EventKind::Garbage, EventKind::Command}));
    EXPECT_EQ(sent(mixed), onLine("K330"));
    // Garbage neither begins nor ends an exchange.
    EXPECT_EQ(t.exchangesEnded(), 0);
}

TEST(SimTransmitter, RefusedCodeEndsExchangeWithoutAcknowledgement)
{
    struct Case {
        const char* what;
        bool wrongCodeMode;
        std::string typed;
    };
    // A code other than the configured one, and --wrong-code with the right code, both get a
    // refusal.
    for (const Case& c : {Case{"other code", false, "ABCD"}, Case{"--wrong-code", true, "XXXX"}}) {
        TransmitterOptions o;
        o.wrongCode = c.wrongCodeMode;
        Transmitter t(o);
        t.receive({kCommandByte});
        const Reaction r = t.receive(onLine(c.typed));
        // The refusal is exactly one byte, and it is not the acceptance value.
        ASSERT_EQ(sent(r).size(), 1u) << c.what;
        EXPECT_NE(InvertByte(sent(r)[0]), kCodeAccepted) << c.what;
        EXPECT_FALSE(r.events.at(0).accepted) << c.what;
        // The refusal alone ends the exchange.
        EXPECT_EQ(t.exchangesEnded(), 1) << c.what;
        // No block is taken afterwards: the bytes are garbage, not echoed.
        const Reaction after = t.receive(kDefaultOktBlock);
        EXPECT_TRUE(after.send.empty()) << c.what;
        EXPECT_EQ(kinds(after), std::vector{EventKind::Garbage}) << c.what;
    }
}

TEST(SimTransmitter, SilentNeverAnswersButStillLogs)
{
    TransmitterOptions o;
    o.silent = true;
    Transmitter t(o);
    // Each step is still logged as an event even though nothing is sent.
    for (const Bytes& in : {Bytes{kCommandByte}, onLine("XXXX"), kDefaultOktBlock}) {
        const Reaction r = t.receive(in);
        EXPECT_TRUE(r.send.empty());
        EXPECT_FALSE(r.events.empty());
    }
    // Without an acknowledgement the tool sends no block, so the code ends
    // the exchange and the block's bytes count as garbage.
    EXPECT_EQ(t.exchangesEnded(), 1);
}

TEST(SimTransmitter, EchoFaults)
{
    struct Case {
        const char* what;
        TransmitterOptions options;
        Bytes echo;
    };
    // Builds options with one setter applied, so each case states only its fault.
    auto with = [](auto setter) {
        TransmitterOptions o;
        setter(o);
        return o;
    };
    // corruptEcho at an index flips every bit of that echo byte: index 0 gives the first byte,
    // index 9 the last.
    Bytes firstFlipped = kDefaultOktBlock;
    firstFlipped[0] ^= 0xFF;
    Bytes lastFlipped = kDefaultOktBlock;
    lastFlipped[9] ^= 0xFF;
    // lose 4 leaves the last six bytes, with the first four missing.
    const Bytes lostFour(kDefaultOktBlock.begin() + 4, kDefaultOktBlock.end());
    const std::vector<Case> cases{
        {"corrupt 0", with([](auto& o) { o.corruptEcho = 0; }), firstFlipped},
        {"corrupt 9", with([](auto& o) { o.corruptEcho = 9; }), lastFlipped},
        {"drop", with([](auto& o) { o.dropEcho = true; }), {}},
        {"split", with([](auto& o) { o.splitEcho = true; }), kDefaultOktBlock},
        {"lose 4", with([](auto& o) { o.loseEcho = 4; }), lostFour},
    };
    for (const Case& c : cases) {
        Transmitter t = handshaken(c.options);
        const Reaction r = t.receive(kDefaultOktBlock);
        EXPECT_EQ(sent(r), c.echo) << c.what;
        // The logged answer is exactly what went out, faults included.
        EXPECT_EQ(r.events.at(0).answered, c.echo) << c.what;
        // Every echo fault leaves a note in the log.
        EXPECT_FALSE(r.events.at(0).note.empty()) << c.what;
        EXPECT_EQ(t.exchangesEnded(), 1) << c.what;
    }
}

TEST(SimTransmitter, SplitEchoPausesAfterFifthByte)
{
    TransmitterOptions o;
    o.splitEcho = true;
    Transmitter t = handshaken(o);
    const Reaction r = t.receive(kDefaultOktBlock);
    // The echo goes out as two transmissions: five bytes at once, then the other five after
    // kSplitEchoPause.
    ASSERT_EQ(r.send.size(), 2u);
    EXPECT_EQ(r.send[0].bytes, Bytes(kDefaultOktBlock.begin(), kDefaultOktBlock.begin() + 5));
    EXPECT_EQ(r.send[0].pauseBefore.count(), 0);
    EXPECT_EQ(r.send[1].bytes, Bytes(kDefaultOktBlock.begin() + 5, kDefaultOktBlock.end()));
    EXPECT_EQ(r.send[1].pauseBefore, kSplitEchoPause);
}

// A slow transmitter thinks before every answer; a chunked one answers in
// two parts, cut where the tool still reads the whole answer, and a
// one-byte answer whole. Every byte of each answer is still sent, in order.
TEST(SimTransmitter, ThinkingAndSplitAnswersKeepTheBytesAndAddPauses)
{
    using std::chrono::milliseconds;
    // One transmission: its byte count and the pause before it.
    struct Part {
        std::size_t bytes;
        milliseconds pause;
    };
    struct Case {
        const char* what;
        milliseconds think;
        bool split;
        std::vector<Part> version, code, echo;
    };
    const milliseconds p = kSplitAnswerPause;
    // Splitting cuts the four-byte version into 1+3 and the ten-byte echo into 8+2, and leaves the
    // one-byte acknowledgement whole. Thinking adds its pause only before the first part, so
    // "both" has 250 ms and then p.
    const std::vector<Case> cases{
        {"prompt", milliseconds{0}, false, {{4, {}}}, {{1, {}}}, {{10, {}}}},
        {"think",
         milliseconds{700},
         false,
         {{4, milliseconds{700}}},
         {{1, milliseconds{700}}},
         {{10, milliseconds{700}}}},
        {"split", milliseconds{0}, true, {{1, {}}, {3, p}}, {{1, {}}}, {{8, {}}, {2, p}}},
        {"both",
         milliseconds{250},
         true,
         {{1, milliseconds{250}}, {3, p}},
         {{1, milliseconds{250}}},
         {{8, milliseconds{250}}, {2, p}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransmitterOptions o;
        o.think = c.think;
        o.splitAnswer = c.split;
        Transmitter t(o);
        // The three answers of one exchange, in order.
        const std::vector<Reaction> answers{t.receive({kCommandByte}), t.receive(onLine("XXXX")),
                                            t.receive(kDefaultOktBlock)};
        const std::vector<Bytes> whole{onLine("K330"), {kAckOnLine}, kDefaultOktBlock};
        // Pointers pair each answer with its expected shape.
        const std::vector<const std::vector<Part>*> shapes{&c.version, &c.code, &c.echo};
        for (std::size_t i = 0; i < answers.size(); ++i) {
            // The parts joined together must equal the unsplit answer.
            EXPECT_EQ(sent(answers[i]), whole[i]) << "answer " << i;
            const std::vector<Part>& shape = *shapes[i];
            ASSERT_EQ(answers[i].send.size(), shape.size()) << "answer " << i;
            for (std::size_t k = 0; k < shape.size(); ++k) {
                EXPECT_EQ(answers[i].send[k].bytes.size(), shape[k].bytes) << i << "/" << k;
                EXPECT_EQ(answers[i].send[k].pauseBefore, shape[k].pause) << i << "/" << k;
            }
        }
        EXPECT_EQ(t.exchangesEnded(), 1);
    }
}

TEST(SimTransmitter, HangsUpWhenTheNthByteArrivesWithoutActingOnIt)
{
    struct Case {
        long after;
        Bytes answeredBefore; // what went out for the bytes before the N-th
    };
    // Five bytes: the command and the four-byte code.
    const Bytes session = [] {
        Bytes s{kCommandByte};
        const Bytes code = onLine("XXXX");
        s.insert(s.end(), code.begin(), code.end());
        return s;
    }();
    // At N=1 the command itself triggers the hang-up and nothing goes out. At 2 the version answer
    // is already sent and the first code byte hangs up. At 5 the last code byte does, so the code
    // is never acknowledged.
    for (const Case& c : {Case{1, {}}, Case{2, onLine("K330")}, Case{5, onLine("K330")}}) {
        TransmitterOptions o;
        o.hangupAfter = c.after;
        Transmitter t(o);
        const Reaction r = t.receive(session);
        EXPECT_TRUE(r.hangUp) << c.after;
        EXPECT_EQ(sent(r), c.answeredBefore) << c.after;
        ASSERT_FALSE(r.events.empty());
        // The hang-up is the last event of the reaction.
        EXPECT_EQ(r.events.back().kind, EventKind::HangUp);
        EXPECT_TRUE(t.hungUp());
        // After hanging up the transmitter stays dead: no answer, no event and no second hang-up.
        const Reaction later = t.receive({kCommandByte});
        EXPECT_TRUE(later.send.empty() && later.events.empty() && !later.hangUp);
    }
}

// The fault the in-test transmitter calls vanishing: the line closes on the
// first byte of a step, once so many blocks have been taken.
TEST(SimTransmitter, HangsUpOnTheFirstByteOfAStep)
{
    // Two exchanges back to back: byte 0 is the command, 1 to 4 the code, 5 to 14 the block, 15
    // the command, 16 to 19 the code, 20 to 29 the block.
    Bytes run{kCommandByte};
    for (const Bytes& part :
         {onLine("XXXX"), kDefaultOktBlock, Bytes{kCommandByte}, onLine("XXXX"), kDefaultOktBlock})
        run.insert(run.end(), part.begin(), part.end());
    struct Case {
        const char* what;
        HangupOn on;
        std::size_t hangsUpAt; // index into run
    };
    // The number in HangupOn counts blocks already taken. So {Step::Block, 1} hangs up at byte 20,
    // the first byte of the second block, and {Step::Command, 1} at byte 15.
    for (const Case& c :
         {Case{"command", {Step::Command, 0}, 0}, Case{"code", {Step::Code, 0}, 1},
          Case{"block", {Step::Block, 0}, 5}, Case{"command after a block", {Step::Command, 1}, 15},
          Case{"second block", {Step::Block, 1}, 20}}) {
        TransmitterOptions o;
        o.hangupOn = c.on;
        Transmitter t(o);
        for (std::size_t i = 0; i < run.size(); ++i) {
            // One byte per call, so the exact byte of the hang-up can be pinned down.
            const Reaction r = t.receive({run[i]});
            // A hang-up at any other byte, or none at the expected one, stops the test here.
            ASSERT_EQ(r.hangUp, i == c.hangsUpAt) << c.what << " at byte " << i;
            if (r.hangUp) {
                EXPECT_TRUE(r.send.empty()) << c.what; // the byte is not acted upon
                break;
            }
        }
        EXPECT_TRUE(t.hungUp()) << c.what;
    }
}

TEST(SimTransmitter, ReplacedAnswersAndWhatFollowsThem)
{
    // The steps the override sees, with what it was given.
    std::vector<std::pair<Step, Bytes>> seen;
    TransmitterOptions o;
    // Records each step with its bytes. nullopt keeps the normal answer, and a value replaces it.
    o.answerOverride = [&](Step step, const Bytes& got) -> std::optional<Bytes> {
        seen.emplace_back(step, got);
        switch (step) {
        case Step::Command: return std::nullopt;               // its own version answer
        case Step::Code: return Bytes{kAckOnLine, 0xFF, 0xFF}; // starts with the acknowledgement
        case Step::Block: return Bytes{0x55};
        }
        return std::nullopt;
    };
    Transmitter t(o);
    EXPECT_EQ(sent(t.receive({kCommandByte})), onLine("K330"));
    // ABCD is not the configured code, yet a replaced answer starting with the acknowledgement
    // lets a block follow.
    EXPECT_EQ(sent(t.receive(onLine("ABCD"))), (Bytes{kAckOnLine, 0xFF, 0xFF}));
    EXPECT_EQ(sent(t.receive(kDefaultOktBlock)), Bytes{0x55});
    // The block after the overridden acceptance is counted.
    EXPECT_EQ(t.blocksTaken(), 1);
    ASSERT_EQ(seen.size(), 3u);
    // The override receives the code and the block as they came on the line.
    EXPECT_EQ(seen[1], std::pair(Step::Code, onLine("ABCD")));
    EXPECT_EQ(seen[2], std::pair(Step::Block, kDefaultOktBlock));

    // An answer to the code without the acknowledgement up front: no block
    // follows, whatever the code was.
    t.options().answerOverride = [](Step step, const Bytes&) -> std::optional<Bytes> {
        return step == Step::Code ? std::optional(Bytes{0x99, kAckOnLine}) : std::nullopt;
    };
    // The override changed through options() applies from this next exchange on.
    t.receive({kCommandByte});
    t.receive(onLine("XXXX"));
    // With the acknowledgement not first, no block is taken; the bytes become garbage and the
    // count stays at 1.
    EXPECT_EQ(kinds(t.receive(kDefaultOktBlock)), std::vector{EventKind::Garbage});
    EXPECT_EQ(t.blocksTaken(), 1);
}

TEST(SimTransmitter, StepOfAByteFollowsTheExchange)
{
    Transmitter t({});
    // stepOf tells how a byte would be taken without feeding it.
    EXPECT_EQ(t.stepOf(0x41), Step::Command); // between exchanges anything waits for a command
    t.receive({kCommandByte});
    EXPECT_EQ(t.stepOf(kCommandByte), Step::Command); // before any code byte: a new exchange
    // Any other byte at this point is the first byte of the code.
    EXPECT_EQ(t.stepOf(0x1A), Step::Code);
    t.receive({0x1A});
    EXPECT_EQ(t.stepOf(kCommandByte), Step::Code); // inside the code: data
    t.receive(onLine("XXX"));
    // One code byte and three more complete the code, so the next byte begins the block.
    EXPECT_EQ(t.stepOf(kCommandByte), Step::Block);
}

TEST(SimTransmitter, CodeOrBlockCutShortReturnsToWaitingForCommand)
{
    struct Case {
        const char* what;
        bool handshake;
        Bytes partial;
    };
    for (const Case& c : {Case{"code", false, onLine("XX")}, Case{"block", true, Bytes{1, 2, 3}}}) {
        Transmitter t({});
        t.receive({kCommandByte});
        if (c.handshake)
            t.receive(onLine("XXXX"));
        t.receive(c.partial);
        // A partial code or block starts the short quiet limit.
        EXPECT_EQ(t.quietLimit(), kQuietTimeout) << c.what;
        // quiet() stands for that limit passing. It reports CutShort with the partial bytes,
        // clears the limit and ends the exchange.
        const Reaction r = t.quiet();
        ASSERT_EQ(kinds(r), std::vector{EventKind::CutShort}) << c.what;
        EXPECT_EQ(r.events[0].received, c.partial) << c.what;
        EXPECT_FALSE(t.quietLimit());
        // The cut-short exchange is counted as ended.
        EXPECT_EQ(t.exchangesEnded(), 1);
        // The rest of the cut-short part arriving late is garbage now.
        EXPECT_EQ(kinds(t.receive({0x1A})), std::vector{EventKind::Garbage}) << c.what;
        // A fresh command is then served from the start.
        EXPECT_EQ(sent(t.receive({kCommandByte})), onLine("K330")) << c.what;
    }
}

TEST(SimTransmitter, NoQuietLimitWhileTheUserTypesTheCode)
{
    Transmitter t({});
    // There is no limit before a command, nor while the code is awaited.
    EXPECT_FALSE(t.quietLimit());
    EXPECT_TRUE(t.quiet().events.empty());
    t.receive({kCommandByte});
    EXPECT_FALSE(t.quietLimit());
    EXPECT_TRUE(t.quiet().events.empty());
    EXPECT_EQ(sent(t.receive(onLine("XXXX"))), Bytes{kAckOnLine});
}

TEST(SimTransmitter, BlockThatNeverBeginsIsGivenUpAfterALongerWait)
{
    // The tool sends its block only after its own 1.5 s wait, so the short
    // limit would be too tight; but when its encoder fails, nothing comes.
    Transmitter t = handshaken();
    // After the acknowledgement the longer limit applies.
    EXPECT_EQ(t.quietLimit(), kNoBlockTimeout);
    EXPECT_GT(kNoBlockTimeout, 2 * kQuietTimeout);
    const Reaction r = t.quiet();
    ASSERT_EQ(kinds(r), std::vector{EventKind::CutShort});
    // Nothing was received, so the CutShort event holds no bytes.
    EXPECT_TRUE(r.events[0].received.empty());
    EXPECT_EQ(t.exchangesEnded(), 1);
    // The tool's next attempt is served from the start.
    EXPECT_EQ(sent(t.receive({kCommandByte})), onLine("K330"));
}

TEST(SimTransmitter, NewCommandBeforeAnyCodeRestartsExchange)
{
    // The tool refused the version or the user cancelled the dialog, then
    // pressed "Programuj" again.
    Transmitter t({});
    t.receive({kCommandByte});
    // A second command before any code byte restarts: the version is answered again, the exchange
    // is numbered 2, and the first counts as ended.
    const Reaction again = t.receive({kCommandByte});
    EXPECT_EQ(sent(again), onLine("K330"));
    ASSERT_EQ(kinds(again), std::vector{EventKind::Command});
    EXPECT_EQ(again.events[0].exchange, 2);
    EXPECT_EQ(t.exchangesEnded(), 1);
    EXPECT_EQ(sent(t.receive(onLine("XXXX"))), Bytes{kAckOnLine});
}

TEST(SimTransmitter, AnswersDoNotDependOnHowBytesAreChunked)
{
    Bytes session;
    // Garbage then a command, the code and a block; a command with the refused code ABCD; and a
    // last command left open.
    for (const Bytes& part : {Bytes{0x33, kCommandByte}, onLine("XXXX"), kDefaultOktBlock,
                              Bytes{kCommandByte}, onLine("ABCD"), Bytes{kCommandByte}})
        session.insert(session.end(), part.begin(), part.end());

    Transmitter whole({});
    const Bytes atOnce = sent(whole.receive(session));
    Transmitter single({});
    Bytes byteByByte;
    // The same session fed one byte per call must give the same bytes in the same order.
    for (std::uint8_t b : session) {
        const Bytes out = sent(single.receive({b}));
        byteByByte.insert(byteByByte.end(), out.begin(), out.end());
    }
    EXPECT_EQ(atOnce, byteByByte);
    EXPECT_EQ(whole.exchangesEnded(), single.exchangesEnded());
    // The block exchange and the refused code end two exchanges; the last command opens a third
    // that has not ended.
    EXPECT_EQ(whole.exchangesEnded(), 2);
}

// Arbitrary bytes and silences in every mode: never a crash, and the
// answers stay within what a transmitter may say.
TEST(SimTransmitter, SurvivesArbitraryInput)
{
    std::mt19937 random(330); // fixed seed: the same run every time
    for (int run = 0; run < 300; ++run) {
        TransmitterOptions o;
        // Fault modes follow the run index under different moduli, so the runs mix them in varying
        // combinations.
        o.silent = run % 7 == 1;
        o.wrongCode = run % 5 == 2;
        o.splitEcho = run % 3 == 0;
        o.corruptEcho = run % 4 == 0 ? std::optional<int>(run % 10) : std::nullopt;
        // When set, hangupAfter is between 1 and 40.
        o.hangupAfter = run % 6 == 5 ? std::optional<long>(run % 40 + 1) : std::nullopt;
        Transmitter t(o);
        for (int step = 0; step < 20; ++step) {
            // Chunks of 0 to 11 bytes, about a third of them forced to the command byte so that
            // exchanges actually start.
            Bytes chunk(random() % 12);
            for (auto& b : chunk)
                b = random() % 3 == 0 ? kCommandByte : static_cast<std::uint8_t>(random());
            // One step in five is a silence instead of input.
            const Reaction r = random() % 5 == 0 ? t.quiet() : t.receive(chunk);
            if (o.silent) {
                EXPECT_TRUE(r.send.empty());
            }
            for (const Transmission& x : r.send) {
                // No transmission is ever empty.
                EXPECT_FALSE(x.bytes.empty());
            }
            for (const Event& e : r.events) {
                if (e.kind == EventKind::Block) {
                    // A Block event always carries a full block.
                    EXPECT_EQ(e.received.size(), static_cast<std::size_t>(kBlockSize));
                }
            }
        }
    }
}

} // namespace
} // namespace kn330::sim
