// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The programming run against a scripted transmitter: exact bytes on the
// line, status texts, waits and messages for every way a run can end.

#include "conversions.h"
#include "delay.h"
#include "errors.h"
#include "fake_run_world.h"
#include "frequency.h"
#include "messages.h"
#include "process_memory.h"
#include "programmer.h"
#include "secret_memory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <stdexcept>

namespace kn330::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Runs the Programmer against a FakeWorld whose scripted transmitter logs every step of a run as a
// trace line ("enabled", "send", "status", "delay", "ask", "msg", "hangup"). Each test checks that
// trace, the bytes sent, the messages and the returned RunResult. The helpers above the tests turn
// logical blocks into the hex sends a run should make and render kept echoes for comparison. The
// suites cover how the handshake can end, the echo verdict, the access code's lifetime, MILCOL
// three-block runs, dropped lines, the receive handler and delay rounding. Most run-level tests
// end with expectEndedCleanly, which checks the window and status are restored whatever happened.
const Block kBlock{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x10, 0x32};
const Block kBlock2{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9};
const Block kBlock3{0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9};
constexpr std::string_view kProgramming = "Programowanie parametrów...";
const std::string kCodeOnLine = "1A 1A 1A 1A"; // "XXXX" bit-reversed

// The ten one-byte SendStr calls of a block, in hex.
std::vector<std::string> sendsOf(const Block& logical)
{
    std::vector<std::string> out;
    // Each byte goes through wire on its own, so the result holds ten separate hex strings, one
    // per single-byte send, rather than one joined ten-byte string.
    for (const std::uint8_t b : logical)
        out.push_back(hex(wire({b})));
    return out;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts)
{
    // Appends the parts in the order given, so the expected send list reads like the line:
    // handshake first, then each block, then any re-handshake before the next block.
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// An echo as the run keeps it, in hex, a byte not kept as "--".
std::string shown(const std::vector<std::optional<std::uint8_t>>& echo)
{
    std::string out;
    for (const std::optional<std::uint8_t>& b : echo)
        out += (out.empty() ? "" : " ") + (b ? hex(std::string(1, static_cast<char>(*b))) : "--");
    return out;
}

std::vector<std::string> delaysOf(const FakeWorld& w)
{
    std::vector<std::string> out;
    // Keeps only trace lines that start with "delay " and strips that six-character prefix, so
    // "delay 30000" yields "30000".
    for (const std::string& line : w.trace)
        if (line.starts_with("delay "))
            out.push_back(line.substr(6));
    return out;
}

RunResult runOneBlock(FakeWorld& w)
{
    // The default single-block run: the encoder is given the plain programming status text and
    // kBlock.
    return w.programmer.RunOneBlock(w.encoder(kProgramming, kBlock));
}

RunResult runMilcol(FakeWorld& w)
{
    // Each block's status text adds three more dots, which lets the MILCOL tests tell from the
    // status trace which block was reached.
    return w.programmer.RunThreeBlocks({w.encoder("Programowanie parametrów...", kBlock),
                                        w.encoder("Programowanie parametrów......", kBlock2),
                                        w.encoder("Programowanie parametrów.........", kBlock3)});
}

void expectEndedCleanly(const FakeWorld& w)
{
    // The run must hand the window back and clear its status however it ended. It must also have
    // disabled the window as its first traced act and re-enabled it as its last, and left the
    // guard bytes of the transfer memory all zero.
    EXPECT_TRUE(w.windowEnabled);
    EXPECT_EQ(w.status, "");
    EXPECT_EQ(w.trace.front(), "enabled 0");
    EXPECT_EQ(w.trace.back(), "enabled 1");
    EXPECT_EQ(w.memory.guard, (std::array<std::uint8_t, 16>{}));
}

TEST(ProgrammerRun, SuccessfulOneBlockRunInOrder)
{
    FakeWorld w;
    EXPECT_EQ(runOneBlock(w).outcome, RunOutcome::Programmed);

    // Waits follow each send group: 30000 after the command and after the code, and 50000 after
    // the ten block bytes. The status is cleared after each wait, and the success message comes
    // before the window is re-enabled.
    std::vector<std::string> expected{
        "enabled 0",
        "send E0",
        "status Program sprawdza numer wersji nadajnika...",
        "delay 30000",
        "status ",
        "ask",
        "status Weryfikacja kodu...",
        "send " + kCodeOnLine,
        "delay 30000",
        "status ",
        "status Programowanie parametrów...",
    };
    for (const std::string& s : sendsOf(kBlock))
        expected.push_back("send " + s);
    expected.insert(expected.end(),
                    {
                        "delay 50000",
                        "status ",
                        "msg Parametry pracy KN330 zaprogramowane poprawnie !!!",
                        "enabled 1",
                    });
    EXPECT_THAT(w.trace, ElementsAreArray(expected));
    // The code went out in its line form and did not outlive the run.
    EXPECT_EQ(w.programmer.AccessCode(), "");
    // After a successful run the first kBlockSize bytes of the transfer buffer hold each block
    // byte passed through InvertByte.
    for (int i = 0; i < kBlockSize; ++i)
        EXPECT_EQ(w.memory.buffer[i], InvertByte(kBlock[i])) << "byte " << i;
    expectEndedCleanly(w);
}

// Every way the handshake can end before a block is sent, and answers it
// must still accept.
struct HandshakeCase {
    // Used as the test name suffix through the name generator at the end of the instantiation.
    const char* name;
    // Changes the world before the run to bring about one particular ending.
    std::function<void(FakeWorld&)> setup;
    RunOutcome outcome;
    // Every message box text expected, in order; an empty list means no message at all.
    std::vector<std::string> messages;
    // The hex of each send expected on the line, in order. Nothing beyond these may go out.
    std::vector<std::string> sent;
    // Whether the code dialog was opened; the test expects exactly one "ask" when true and none
    // when false.
    bool asksForCode;
};

class HandshakeEndings : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(HandshakeEndings, ShowsTheRightMessageAndSendsNothingMore)
{
    const HandshakeCase& c = GetParam();
    FakeWorld w;
    c.setup(w);
    EXPECT_EQ(runOneBlock(w).outcome, c.outcome);

    EXPECT_THAT(w.messages(), ElementsAreArray(c.messages));
    EXPECT_THAT(w.sent(), ElementsAreArray(c.sent));
    EXPECT_EQ(std::count(w.trace.begin(), w.trace.end(), "ask"), c.asksForCode ? 1 : 0);
    // Only a case that expects the success message may reach the encoder. Every other ending must
    // stop before a block is built.
    if (c.messages != std::vector<std::string>{std::string(texts::kProgrammedOk)}) {
        EXPECT_EQ(w.encoderCalls, 0);
    }
    expectEndedCleanly(w);
}

// String copies of the texts, so the brace-initialized message vectors of the cases can hold them.
const std::string kOk{texts::kProgrammedOk};
const std::string kBad{texts::kBadReply};
const std::string kUnsupported{texts::kUnsupportedSeries};

INSTANTIATE_TEST_SUITE_P(
    Cases, HandshakeEndings,
    ::testing::Values(
        HandshakeCase{"PortCannotBeOpened",
                      [](FakeWorld& w) { w.portOpens = false; },
                      RunOutcome::PortNotOpen,
                      {std::string(texts::kChoosePort)},
                      {},
                      false},
        HandshakeCase{"SilentTransmitter",
                      [](FakeWorld& w) { w.transmitter.silent = true; },
                      RunOutcome::NoCommunication,
                      {std::string(texts::kNoCommunication)},
                      {"E0"},
                      false},
        HandshakeCase{"OneNonZeroVersionByte",
                      [](FakeWorld& w) {
                          // A four-byte answer with just one non-zero byte is refused as faulty,
                          // while ZerosAmongTheVersionBytes, with two non-zero bytes among zeros,
                          // goes on.
                          w.transmitter.versionEvents = {wire({0, '3', 0, 0})};
                      },
                      RunOutcome::FaultyAnswer,
                      {kBad},
                      {"E0"},
                      false},
        HandshakeCase{"FaultyAnswerMarker",
                      [](FakeWorld& w) { w.transmitter.versionEvents = {"\x54" + wire("5V3")}; },
                      RunOutcome::FaultyAnswer,
                      {kBad},
                      {"E0"},
                      false},
        HandshakeCase{"SeriesA",
                      [](FakeWorld& w) { w.transmitter.versionEvents = {"\x82" + wire("5V3")}; },
                      RunOutcome::UnsupportedSeries,
                      {kUnsupported},
                      {"E0"},
                      false},
        HandshakeCase{"SeriesQ",
                      [](FakeWorld& w) { w.transmitter.versionEvents = {"\x8A" + wire("5V3")}; },
                      RunOutcome::UnsupportedSeries,
                      {kUnsupported},
                      {"E0"},
                      false},
        HandshakeCase{"SeriesN",
                      [](FakeWorld& w) { w.transmitter.versionEvents = {"\x72" + wire("5V3")}; },
                      RunOutcome::UnsupportedSeries,
                      {kUnsupported},
                      {"E0"},
                      false},
        HandshakeCase{"SeriesH",
                      [](FakeWorld& w) { w.transmitter.versionEvents = {"\x12" + wire("5V3")}; },
                      RunOutcome::UnsupportedSeries,
                      {kUnsupported},
                      {"E0"},
                      false},
        HandshakeCase{"SeriesAAfterLeadingZero",
                      [](FakeWorld& w) {
                          // A leading zero byte does not hide the series byte that follows it; the
                          // answer is still refused as an unsupported series.
                          w.transmitter.versionEvents = {wire({0, 'A', '5', 0})};
                      },
                      RunOutcome::UnsupportedSeries,
                      {kUnsupported},
                      {"E0"},
                      false},
        HandshakeCase{"EightByteAnswerInOneEventIsHeldBack",
                      [](FakeWorld& w) { w.transmitter.versionEvents = {wire("35V3abcd")}; },
                      RunOutcome::FaultyAnswer,
                      {kBad},
                      {"E0"},
                      false},
        HandshakeCase{"EightBytesCompletedByTheNextEvent",
                      [](FakeWorld& w) {
                          // The eight bytes held back by the first event join the two of the next
                          // into one answer, so the version check passes and the whole run
                          // succeeds.
                          w.transmitter.versionEvents = {wire("35V3abcd"), wire("ef")};
                      },
                      RunOutcome::Programmed,
                      {kOk},
                      concat({{"E0", kCodeOnLine}, sendsOf(kBlock)}),
                      true},
        HandshakeCase{"ZerosAmongTheVersionBytes",
                      [](FakeWorld& w) {
                          // Zero bytes between the version bytes are accepted.
                          w.transmitter.versionEvents = {wire({0, '3', 0, '5'})};
                      },
                      RunOutcome::Programmed,
                      {kOk},
                      concat({{"E0", kCodeOnLine}, sendsOf(kBlock)}),
                      true},
        HandshakeCase{"CancelledDialog",
                      [](FakeWorld& w) { w.enteredCode = "****"; },
                      RunOutcome::Cancelled,
                      {},
                      {"E0"},
                      true},
        HandshakeCase{"WrongCode",
                      [](FakeWorld& w) { w.enteredCode = "ABCD"; },
                      RunOutcome::WrongCode,
                      {std::string(texts::kWrongCode)},
                      {"E0", hex(wire("ABCD"))},
                      true},
        HandshakeCase{"NoAnswerToTheCode",
                      [](FakeWorld& w) { w.transmitter.ignoresCode = true; },
                      RunOutcome::WrongCode,
                      {std::string(texts::kWrongCode)},
                      {"E0", kCodeOnLine},
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgrammerRun, EightByteVersionAnswerLeavesTheEchoAreaCleared)
{
    FakeWorld w;
    // Filling the buffer first makes any byte the handshake clears show up as 0 against 0x77.
    w.memory.buffer.fill(0x77);
    w.transmitter.versionEvents = {wire("35V3abcd")};
    runOneBlock(w);

    // An answer of exactly eight bytes stays in the accumulator and never reaches the echo area,
    // so the version check sees nothing and the run reports a faulty answer.
    EXPECT_EQ(w.programmer.RxAccumulator(), wire("35V3abcd"));
    EXPECT_EQ(w.programmer.AwaitingReply(), 0);
    for (int i = kEchoStart; i < kEchoStart + 10; ++i)
        EXPECT_EQ(w.memory.buffer[i], 0) << "byte " << i;
    EXPECT_EQ(w.memory.buffer[22], 0x77); // the handshake clears 12 to 21 only
}

TEST(ProgrammerRun, StatusTextsOfEndingsBeforeTheDialog)
{
    FakeWorld w;
    w.portOpens = false;
    runOneBlock(w);
    // When the port cannot be opened the run ends before setting any status text.
    EXPECT_THAT(w.statuses(), ElementsAre()); // the status bar is not touched

    FakeWorld silent;
    silent.transmitter.silent = true;
    runOneBlock(silent);
    // A silent transmitter still gets the version status for its wait, and the status is cleared
    // afterwards.
    EXPECT_THAT(silent.statuses(), ElementsAre("Program sprawdza numer wersji nadajnika...", ""));
}

// The echo decides the verdict: only the ten bytes sent, byte for byte, in
// one reception pass.
struct EchoCase {
    const char* name;
    // Maps the block's line bytes to the list of receive events the transmitter delivers back,
    // each string being one event.
    std::function<std::vector<std::string>(const std::string&)> echo;
    bool passes;
};

class EchoVerification : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoVerification, Verdict)
{
    const EchoCase& c = GetParam();
    FakeWorld w;
    // The block number argument is ignored here; every case echoes only a single block.
    w.transmitter.echo = [&](const std::string& block, int) { return c.echo(block); };
    EXPECT_EQ(runOneBlock(w).outcome, c.passes ? RunOutcome::Programmed : RunOutcome::EchoMismatch);

    EXPECT_THAT(w.messages(),
                ElementsAre(c.passes ? texts::kProgrammedOk : texts::kProgrammingFailed));
    expectEndedCleanly(w);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EchoVerification,
    ::testing::Values(
        EchoCase{"Exact", [](const std::string& b) { return std::vector{b}; }, true},
        EchoCase{"TenthByteDiffers",
                 [](const std::string& b) {
                     std::string e = b;
                     // Flipping the lowest bit of the last byte is enough to fail the verdict: the
                     // check covers all ten bytes.
                     e[9] = static_cast<char>(e[9] ^ 0x01);
                     return std::vector{e};
                 },
                 false},
        EchoCase{"SplitIntoTwoEvents",
                 [](const std::string& b) {
                     // The echo still holds all ten bytes, but split into two events of 4 and 6
                     // bytes. That fails, because the verdict needs them in one reception pass.
                     return std::vector{b.substr(0, 4), b.substr(4)};
                 },
                 false},
        EchoCase{"Missing", [](const std::string&) { return std::vector<std::string>{}; }, false},
        EchoCase{"TwoTrailingBytes",
                 [](const std::string& b) { return std::vector{b + "\x01\x02"}; }, true},
        EchoCase{"LongerThanTheEchoArea",
                 [](const std::string& b) { return std::vector{b + std::string(30, '\x5A')}; },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgrammerRun, UnreadableFieldStopsBeforeSendingAndSaysWhich)
{
    FakeWorld w;
    runOneBlock(w); // a first run leaves a block and its echo behind
    // Clearing the trace leaves only the second run's sends, delays and statuses to check.
    w.trace.clear();

    // The converter throws while the block is being built. The run catches the ConversionError and
    // reports its field name instead of sending anything.
    const RunResult r = w.programmer.RunOneBlock([&] {
        w.programmer.SendBlock(kProgramming,
                               []() -> Block { throw ConversionError("Nr_nad_okt", "1_3"); });
    });
    EXPECT_EQ(r.outcome, RunOutcome::UnreadableField);
    EXPECT_EQ(r.field, "Nr_nad_okt");

    // Only the command and the code went out; no byte of the block reached the line.
    EXPECT_THAT(w.sent(), ElementsAre("E0", kCodeOnLine));
    // Both handshake waits happen, but there is no 50000 wait because no block was sent.
    EXPECT_THAT(delaysOf(w), ElementsAre("30000", "30000"));
    EXPECT_THAT(w.messages(), ElementsAre(texts::unreadableField("Nr_nad_okt")));
    EXPECT_NE(texts::unreadableField("Nr_nad_okt").find("Nr_nad_okt"), std::string::npos);
    // The programming status is set even though building the block fails, and it is cleared again
    // before the message.
    EXPECT_THAT(w.statuses(),
                ElementsAre("Program sprawdza numer wersji nadajnika...", "", "Weryfikacja kodu...",
                            "", "Programowanie parametrów...", ""));
    expectEndedCleanly(w);
}

TEST(ProgrammerRun, PortErrorPassesOnButTheWindowIsUsableAgain)
{
    FakeWorld w;
    // An exception other than ConversionError passes out of RunOneBlock, but the window and status
    // are still restored.
    EXPECT_THROW(w.programmer.RunOneBlock([] { throw std::runtime_error("Port not open"); }),
                 std::runtime_error);
    expectEndedCleanly(w);
}

TEST(ProgrammerRun, EachRunAsksAgainAndReversesTheNewCodeOnce)
{
    FakeWorld w;
    runOneBlock(w);
    w.trace.clear();
    // The second run uses a new code on both sides, so any copy kept from the first run would show
    // up as a wrong send.
    w.enteredCode = "AB12";
    w.transmitter.code = "AB12";
    runOneBlock(w);

    // The second send is the new code in line form, converted once by wire, just like the default
    // code in the first run.
    EXPECT_EQ(w.sent().at(1), hex(wire("AB12")));
    EXPECT_THAT(w.messages(), ElementsAre(texts::kProgrammedOk));
    EXPECT_EQ(w.programmer.AccessCode(), "");
}

TEST(ProgrammerRun, FrequencyBlockCarriesTheCodeAsTheHandshakeSentIt)
{
    FakeWorld w;
    w.enteredCode = "K9#z";
    w.transmitter.code = "K9#z";
    // Frequency D: bytes 0-4 zero, byte 5 the reversed 48, bytes 6-9 the code
    // exactly as it went out in the handshake (not reversed a second time).
    w.programmer.RunOneBlock([&] {
        // This status text must appear in the trace, as checked at the end of the test.
        w.programmer.SendBlock(texts::kSettingFrequency, [&] {
            // Read while the run is in progress; between runs AccessCode is empty.
            const std::string& code = w.programmer.AccessCode();
            return Block{0,
                         0,
                         0,
                         0,
                         0,
                         InvertByte(48),
                         static_cast<std::uint8_t>(code[0]),
                         static_cast<std::uint8_t>(code[1]),
                         static_cast<std::uint8_t>(code[2]),
                         static_cast<std::uint8_t>(code[3])};
        });
    });

    const std::vector<std::string> sent = w.sent();
    // 12 sends are the command, the code and the ten block bytes, so index 2 + k is block byte k.
    ASSERT_EQ(sent.size(), 12u);
    EXPECT_EQ(sent[2 + 5], "0C");
    // Joined with spaces, block bytes 6 to 9 equal the handshake's code send, so the code in the
    // block goes out in the same form as in the handshake.
    EXPECT_EQ(sent[8] + " " + sent[9] + " " + sent[10] + " " + sent[11], sent[1]);
    EXPECT_THAT(w.messages(), ElementsAre(texts::kProgrammedOk));
    EXPECT_THAT(w.statuses(), ::testing::Contains("Ustawianie częstotliwości..."));
}

// The result carries each block as sent and what came back during its echo
// wait (all of it, however it arrived; not the re-handshake's answers), for
// the journal; the bytes that carry the access code are zero in both.
TEST(ProgrammerRun, ResultHoldsEachBlockWithItsEchoButNeverTheCode)
{
    // Turns any byte container into a string so hex can render it.
    const auto text = [](const auto& bytes) { return std::string(bytes.begin(), bytes.end()); };
    FakeWorld milcol;
    // n counts blocks from zero, so the second block's echo arrives split into 4 and 6 bytes,
    // which fails that block's verdict.
    milcol.transmitter.echo = [](const std::string& block, int n) {
        if (n == 1)
            return std::vector<std::string>{block.substr(0, 4), block.substr(4)};
        return std::vector<std::string>{block};
    };
    const RunResult r = runMilcol(milcol);
    EXPECT_EQ(r.outcome, RunOutcome::EchoMismatch);
    // Two exchanges: the first block and the failed second. The third block is never sent.
    ASSERT_EQ(r.exchanges.size(), 2u);
    const std::vector<std::string> sent = milcol.sent();
    for (std::size_t i = 0; i < 2; ++i) {
        const BlockExchange& e = r.exchanges[i];
        // An ordinary block hides nothing, so hiddenFrom is the block size.
        EXPECT_EQ(e.hiddenFrom, kBlockSize);
        const std::size_t first = 2 + i * 12; // after the handshake and the block before
        std::string sentHere;
        for (std::size_t k = 0; k < 10; ++k)
            sentHere += (k ? " " : "") + sent.at(first + k);
        EXPECT_EQ(hex(text(e.sent)), sentHere);
        // The kept echo still holds all ten bytes of the split second echo, although the verdict
        // failed on it.
        EXPECT_EQ(shown(e.echo), sentHere) << "block " << i + 1;
    }

    FakeWorld frequency;
    // The chained assignment gives the dialog and the transmitter the same code.
    frequency.enteredCode = frequency.transmitter.code = "K9#z";
    const RunResult f = frequency.programmer.RunOneBlock([&] {
        frequency.programmer.SendBlock(texts::kSettingFrequency, [&] {
            return frequencyBlock(2, frequency.programmer.AccessCode());
        });
    });
    EXPECT_EQ(f.outcome, RunOutcome::Programmed);
    ASSERT_EQ(f.exchanges.size(), 1u);
    const BlockExchange& e = f.exchanges[0];
    // The frequency block carries the code from byte 6, so bytes from there on are hidden.
    EXPECT_EQ(e.hiddenFrom, 6);
    // The recorded block has zeros where the code went out, and the kept echo shows those
    // positions as "--".
    EXPECT_EQ(hex(text(e.sent)), "00 00 00 00 00 04 00 00 00 00");
    EXPECT_EQ(shown(e.echo), "00 00 00 00 00 04 -- -- -- --");
}

// Bytes lost on the line move the code's bytes to other positions of the
// echo; another block's echo may bring the code back too (a peer that
// repeats what it was sent). Of an echo of the frequency block only the
// bytes that repeat the block's own byte at their position, outside the
// code, are kept; from any echo every run of bytes that is the code, in
// line or plain form, is left out.
TEST(ProgrammerRun, NoEchoKeepsTheCodeInAnyAlignment)
{
    const std::string plain = "K9#z";
    const std::string onLine = wire(plain);
    struct Case {
        const char* what;
        bool frequency;
        std::function<std::string(const std::string& block)> echo;
        const char* kept;
    };
    // Drops the first n bytes of the echo, shifting every later byte, the code included, n
    // positions earlier.
    const auto lose = [](std::size_t n) {
        return [n](const std::string& block) { return block.substr(n); };
    };
    // In a frequency echo a byte is kept only where it equals the block's own byte at that
    // position before the code. With one byte lost, positions 0 to 3 still match the block's zeros
    // and are kept. Position 4 now holds block byte 5, which differs, and 5 to 8 hold the code, so
    // both are dropped. In a block echo, bytes stay unless they form the code, so the trailing 01
    // is kept.
    const std::vector<Case> cases{
        {"frequency echo whole", true, [](const std::string& b) { return b; },
         "00 00 00 00 00 04 -- -- -- --"},
        {"frequency echo lost 1", true, lose(1), "00 00 00 00 -- -- -- -- --"},
        {"frequency echo lost 2", true, lose(2), "00 00 00 -- -- -- -- --"},
        {"frequency echo lost 3", true, lose(3), "00 00 -- -- -- -- --"},
        {"frequency echo lost 4", true, lose(4), "00 -- -- -- -- --"},
        {"frequency echo with a byte before it", true,
         [](const std::string& b) { return "\x11" + b; }, "-- 00 00 00 00 -- -- -- -- -- --"},
        {"block echo followed by the code on the line", false,
         [&](const std::string& b) { return b.substr(0, 6) + onLine; },
         "01 23 45 67 89 AB -- -- -- --"},
        {"block echo followed by the code in plain form", false,
         [&](const std::string& b) { return b.substr(0, 5) + plain + "\x01"; },
         "01 23 45 67 89 -- -- -- -- 01"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case it came from, as all cases run in one test.
        SCOPED_TRACE(c.what);
        FakeWorld w;
        w.enteredCode = w.transmitter.code = plain;
        w.transmitter.echo = [&](const std::string& block, int) {
            return std::vector<std::string>{c.echo(block)};
        };
        const RunResult r = w.programmer.RunOneBlock([&] {
            w.programmer.SendBlock(kProgramming, [&] {
                // The non-frequency cases send kBlock, whose bytes do not carry the code.
                return c.frequency ? frequencyBlock(2, w.programmer.AccessCode()) : kBlock;
            });
        });
        ASSERT_EQ(r.exchanges.size(), 1u);
        EXPECT_EQ(shown(r.exchanges[0].echo), c.kept);
        std::string kept;
        // Joins the kept bytes, skipping dropped ones, so the search below also catches the code
        // if it turns up across a gap.
        for (const std::optional<std::uint8_t>& b : r.exchanges[0].echo)
            if (b)
                kept += static_cast<char>(*b);
        for (const std::string& form : {plain, onLine})
            EXPECT_EQ(kept.find(form), std::string::npos);
        // Nor does the transfer buffer keep what came back.
        const std::string buffer(w.memory.buffer.begin(), w.memory.buffer.end());
        for (const std::string& form : {plain, onLine})
            EXPECT_EQ(buffer.find(form), std::string::npos) << hex(buffer);
    }
}

// The access code lives only as long as the run that needs it. While it is
// in memory the process cannot be dumped; however the run ends, no copy is
// left behind in the run, in the transfer buffer or anywhere else in this
// process's memory, and the process can be dumped again.
bool memoryHolds(std::string_view needle)
{
    // An empty optional, where the search could not be made, counts as not found.
    return processMemoryHolds(::getpid(), needle).value_or(false);
}

// Records whether the process could be dumped during each wait.
struct WatchedWorld : FakeWorld {
    std::vector<bool> dumpableInWaits;
    // Records the dumpable flag before delegating, so the wait itself is still traced by
    // FakeWorld.
    void Delay(int count) override
    {
        dumpableInWaits.push_back(NoCoreDumps::processDumpable());
        FakeWorld::Delay(count);
    }
};

struct CodeEnding {
    const char* name;
    // Performs one run ending on the world; the plain run helpers fit here, as do lambdas.
    std::function<void(WatchedWorld&)> run;
    // When false, the transmitter expects a different code, so the entered one is refused.
    bool codeAccepted;
    std::vector<std::string> messages;
};

class AccessCodeLifetime : public ::testing::TestWithParam<CodeEnding> {};

TEST_P(AccessCodeLifetime, GoneWhenTheRunEnds)
{
    // A process that starts undumpable cannot show the run making it undumpable and dumpable
    // again, so the test is skipped.
    if (!NoCoreDumps::processDumpable())
        GTEST_SKIP() << "this process could not be dumped to begin with";
    const CodeEnding& c = GetParam();
    // Written here, not kept in the table: the only copies are the world's.
    WatchedWorld w;
    // The literal lives in the code here and not in the case table, so the test's own data holds
    // no copy for the search to find.
    w.enteredCode = "j%Y3";
    w.transmitter.code = c.codeAccepted ? "j%Y3" : "XXXX";
    // Proves that the memory search finds the code while a copy exists; without this, the final
    // check could pass for the wrong reason.
    ASSERT_TRUE(memoryHolds("j%Y3")); // the search sees a copy where there is one
    c.run(w);
    // Wiping the world's own copies leaves only whatever the programmer kept for memoryHolds to
    // find.
    kn330::wipe(w.enteredCode);
    kn330::wipe(w.transmitter.code);

    EXPECT_THAT(w.messages(), ElementsAreArray(c.messages));
    // The first wait is before the dialog; every one after it is undumpable.
    ASSERT_GE(w.dumpableInWaits.size(), 2u);
    EXPECT_TRUE(w.dumpableInWaits.front());
    EXPECT_THAT(std::vector<bool>(w.dumpableInWaits.begin() + 1, w.dumpableInWaits.end()),
                ::testing::Each(false));
    // However the run ended, it must have made the process dumpable again.
    EXPECT_TRUE(NoCoreDumps::processDumpable());
    EXPECT_EQ(w.programmer.AccessCode(), "");
    const std::string_view onLine = "\x56\xA4\x9A\xCC"; // "j%Y3" bit-reversed
    const std::string buffer(w.memory.buffer.begin(), w.memory.buffer.end());
    EXPECT_EQ(buffer.find(onLine), std::string::npos) << hex(buffer);
    EXPECT_FALSE(memoryHolds("j%Y3"));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AccessCodeLifetime,
    ::testing::Values(
        CodeEnding{"Programmed", runOneBlock, true, {std::string(texts::kProgrammedOk)}},
        CodeEnding{"WrongCode", runOneBlock, false, {std::string(texts::kWrongCode)}},
        CodeEnding{"Milcol", runMilcol, true, {std::string(texts::kProgrammedOk)}},
        // The frequency block carries the code, and its echo brings it back.
        CodeEnding{"Frequency",
                   [](WatchedWorld& w) {
                       w.programmer.RunOneBlock([&] {
                           w.programmer.SendBlock(texts::kSettingFrequency, [&] {
                               // The frequency block takes the code from AccessCode, so its line
                               // form sits in the block and returns in the echo.
                               return frequencyBlock(3, w.programmer.AccessCode());
                           });
                       });
                   },
                   true,
                   {std::string(texts::kProgrammedOk)}},
        CodeEnding{"UnreadableField",
                   [](WatchedWorld& w) {
                       w.programmer.RunOneBlock([&] {
                           w.programmer.SendBlock(kProgramming, []() -> Block {
                               throw ConversionError("Nr_nad_okt", "1_3");
                           });
                       });
                   },
                   true,
                   {texts::unreadableField("Nr_nad_okt")}},
        CodeEnding{"PortError",
                   [](WatchedWorld& w) {
                       // A port error passes out of the run, so no message is shown, yet the same
                       // memory checks apply.
                       EXPECT_THROW(w.programmer.RunOneBlock(
                                        [] { throw std::runtime_error("Port not open"); }),
                                    std::runtime_error);
                   },
                   true,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MilcolRun, ThreeBlocksWithReHandshakes)
{
    FakeWorld w;
    const RunResult r = runMilcol(w);
    EXPECT_EQ(r.outcome, RunOutcome::Programmed);
    // All three echoes matched, so every block counts as confirmed.
    EXPECT_EQ(r.confirmedBlocks(), 3);

    // Every block after the first is preceded by a fresh command and code send, each using the
    // same line form of the code.
    EXPECT_THAT(w.sent(),
                ElementsAreArray(concat({
                    {"E0", kCodeOnLine},
                    sendsOf(kBlock),
                    {"E0", kCodeOnLine},
                    sendsOf(kBlock2),
                    {"E0", kCodeOnLine},
                    sendsOf(kBlock3),
                })));
    // The first handshake waits 30000 twice. Each re-handshake waits only 25000 twice, and each
    // block waits 50000.
    EXPECT_THAT(delaysOf(w),
                ElementsAre("30000", "30000", "50000", "25000", "25000", "50000", "25000", "25000",
                            "50000"));
    EXPECT_THAT(w.messages(), ElementsAre(texts::kProgrammedOk));
    // Re-handshakes set no status of their own: the status moves straight from one block's text to
    // the next and is cleared once at the end.
    EXPECT_THAT(w.statuses(),
                ElementsAre("Program sprawdza numer wersji nadajnika...", "", "Weryfikacja kodu...",
                            "", "Programowanie parametrów...", "Programowanie parametrów......",
                            "Programowanie parametrów.........", ""));
    expectEndedCleanly(w);
}

class MilcolBlockFails : public ::testing::TestWithParam<int> {};

TEST_P(MilcolBlockFails, OneErrorAndNoLaterBlock)
{
    const int failing = GetParam();
    FakeWorld w;
    w.transmitter.echo = [failing](const std::string& block, int n) {
        // The failing block gets ten zero bytes back; every other block gets its own bytes.
        return std::vector<std::string>{n == failing ? std::string(10, '\0') : block};
    };
    const RunResult r = runMilcol(w);
    EXPECT_EQ(r.outcome, RunOutcome::EchoMismatch);
    // The parameter counts from zero, while RunResult::block counts from one.
    EXPECT_EQ(r.block, failing + 1);

    EXPECT_THAT(w.messages(), ElementsAre(texts::kProgrammingFailed));
    // The encoder runs for each block up to the failing one and never after it. With failing 1: 2
    // + 10 * 2 + 2 * 1 = 24 sends.
    EXPECT_EQ(w.encoderCalls, failing + 1);
    // Handshake (2 sends), then per block: the block (10) and, before blocks
    // 2 and 3, the re-handshake (2).
    EXPECT_EQ(w.sent().size(), static_cast<std::size_t>(2 + 10 * (failing + 1) + 2 * failing));
    expectEndedCleanly(w);
}

// Covers a failure at each of the three blocks.
INSTANTIATE_TEST_SUITE_P(Blocks, MilcolBlockFails, ::testing::Values(0, 1, 2));

TEST(MilcolRun, ReHandshakeAnswersStillUnreadAreDiscarded)
{
    // Answers not yet delivered when a re-handshake wait ends must not end up
    // in front of the next block's echo.
    FakeWorld w;
    // Re-handshake answers still pending when the wait ends would otherwise land in front of the
    // next echo and fail its verdict.
    w.transmitter.reHandshakeAnswersPending = true;
    runMilcol(w);
    EXPECT_THAT(w.messages(), ElementsAre(texts::kProgrammedOk));
}

// The line drops under the run: at each step the run says where it was lost
// (for MILCOL D how many blocks were confirmed) and sends nothing more,
// instead of blaming the code, the echo or the port.
struct HangUpCase {
    const char* name;
    bool milcol;
    int at; // FakeWorld::hangUpAt
    // When true, the line drops only after the transmitter has answered at that point.
    bool afterAnswer;
    RunResult result; // outcome, step, block, blockCount
    // Total sends expected before the line dropped; nothing may follow the hangup.
    std::size_t sends;
};

class LineDrops : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(LineDrops, SaysWhereAndSendsNothingMore)
{
    const HangUpCase& c = GetParam();
    FakeWorld w;
    w.hangUpAt = c.at;
    w.hangUpAfterAnswer = c.afterAnswer;
    const RunResult r = c.milcol ? runMilcol(w) : runOneBlock(w);

    EXPECT_EQ(r.outcome, c.result.outcome);
    // Step, block and count are only checked for a lost line. A drop after the last echo matched
    // still ends as Programmed.
    if (r.outcome == RunOutcome::ConnectionLost) {
        EXPECT_EQ(r.step, c.result.step);
        EXPECT_EQ(r.block, c.result.block);
        EXPECT_EQ(r.blockCount, c.result.blockCount);
    }
    // The message is exactly the one outcomeMessage builds from the returned result, whatever the
    // outcome.
    EXPECT_THAT(w.messages(), ElementsAre(texts::outcomeMessage(r)));
    EXPECT_EQ(w.sent().size(), c.sends);
    const auto drop = std::find(w.trace.begin(), w.trace.end(), "hangup");
    ASSERT_NE(drop, w.trace.end());
    // No send may appear after the hangup in the trace.
    EXPECT_EQ(std::count_if(drop, w.trace.end(),
                            [](const std::string& line) { return line.starts_with("send "); }),
              0);
    expectEndedCleanly(w);
}

// With the send counts listed below: a MILCOL drop at point 4 comes after 2 + 10 sends plus the
// new command, giving 13. A drop at point 5 after the answer adds the code, giving 14.
constexpr RunOutcome kLost = RunOutcome::ConnectionLost;

// Points where the run hands control away: one block 0 version wait, 1 dialog,
// 2 code wait, 3 echo wait; MILCOL D then 4 and 5 the re-handshake, 6 echo 2,
// 7 and 8, 9 echo 3. Sends: command 1, code 1, block 10.
INSTANTIATE_TEST_SUITE_P(
    Steps, LineDrops,
    ::testing::Values(
        HangUpCase{"WhileWaitingForTheVersion", false, 0, false, {kLost, RunStep::VersionCheck}, 1},
        HangUpCase{"RightAfterTheVersionAnswer", false, 0, true, {kLost, RunStep::VersionCheck}, 1},
        HangUpCase{"WhileTheDialogIsOpen", false, 1, false, {kLost, RunStep::AccessCode}, 1},
        HangUpCase{"WhileTheCodeIsOnTheLine", false, 2, false, {kLost, RunStep::AccessCode}, 2},
        HangUpCase{"RightAfterTheAcknowledgement", false, 2, true, {kLost, RunStep::AccessCode}, 2},
        HangUpCase{"WhileTheBlockIsOnTheLine", false, 3, false, {kLost, RunStep::Block, 1, 1}, 12},
        HangUpCase{"AfterTheEchoMatched", false, 3, true, {RunOutcome::Programmed}, 12},
        HangUpCase{"MilcolDuringBlockOne", true, 3, false, {kLost, RunStep::Block, 1, 3}, 12},
        HangUpCase{"MilcolBeforeBlockTwo", true, 4, false, {kLost, RunStep::Block, 2, 3}, 13},
        HangUpCase{"MilcolAfterTheSecondCode", true, 5, true, {kLost, RunStep::Block, 2, 3}, 14},
        HangUpCase{"MilcolDuringBlockTwo", true, 6, false, {kLost, RunStep::Block, 2, 3}, 24},
        HangUpCase{"MilcolDuringBlockThree", true, 9, false, {kLost, RunStep::Block, 3, 3}, 36},
        HangUpCase{"MilcolAfterTheLastEcho", true, 9, true, {RunOutcome::Programmed}, 36}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgrammerRun, LostLineMessagesNameTheStepAndTheConfirmedBlocks)
{
    // The arguments are the step, the block reached and the block count, matching the order in
    // RunResult.
    const std::string version = texts::connectionLost(RunStep::VersionCheck, 0, 0);
    const std::string code = texts::connectionLost(RunStep::AccessCode, 0, 0);
    const std::string block = texts::connectionLost(RunStep::Block, 1, 1);
    const std::string milcol = texts::connectionLost(RunStep::Block, 2, 3);
    for (const std::string& m : {version, code, block, milcol})
        EXPECT_TRUE(m.starts_with("Połączenie z KN330 zostało przerwane")) << m;
    EXPECT_NE(version.find("numeru wersji"), std::string::npos);
    EXPECT_NE(code.find("kodu"), std::string::npos);
    EXPECT_NE(milcol.find("bloku 2 z 3"), std::string::npos);
    EXPECT_NE(milcol.find("potwierdził 1 z 3"), std::string::npos);
    // With a block count of 1 the message leaves out the confirmed count.
    EXPECT_EQ(block.find("potwierdził"), std::string::npos) << "one block has no count";
}

TEST(ProgrammerRun, NextRunAfterALostLineOpensThePortAgain)
{
    FakeWorld w;
    // Point 2 drops the line while waiting for the code's answer.
    w.hangUpAt = 2;
    EXPECT_EQ(runOneBlock(w).outcome, RunOutcome::ConnectionLost);
    w.trace.clear();
    // -1 stops the fake from dropping the line, so the next run goes through.
    w.hangUpAt = -1;
    EXPECT_EQ(runOneBlock(w).outcome, RunOutcome::Programmed);
    EXPECT_THAT(w.messages(), ElementsAre(texts::kProgrammedOk));
}

// The receive handler on its own: where each reception lands.
struct ReceiveCase {
    const char* name;
    std::vector<std::string> events; // logical texts, sent bit-reversed
    std::string echoArea;            // bytes 12.. afterwards (logical); '.' = untouched
    std::string heldBack;            // logical
};

class ReceiveHandler : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(ReceiveHandler, StoresFromByteTwelve)
{
    const ReceiveCase& c = GetParam();
    FakeWorld w;
    // Filling with '.' makes every byte the handler left alone visible in the comparison strings.
    w.memory.buffer.fill('.');
    for (const std::string& e : c.events)
        w.receive(wire(e));

    // Covers the bytes from kEchoStart to the end of the buffer, twelve in every case.
    const std::string area(w.memory.buffer.begin() + kEchoStart, w.memory.buffer.end());
    EXPECT_EQ(area, c.echoArea);
    EXPECT_EQ(w.programmer.RxAccumulator(), wire(c.heldBack));
    EXPECT_EQ(w.programmer.AwaitingReply(), 0);
    // Bytes before kEchoStart must stay untouched, whatever arrives.
    EXPECT_EQ(std::string(w.memory.buffer.begin(), w.memory.buffer.begin() + kEchoStart),
              std::string(kEchoStart, '.'));
    EXPECT_EQ(w.memory.guard, (std::array<std::uint8_t, 16>{}));
}

// Each event writes from byte 12 anew, except that a lone eight-byte event is held back and joined
// to the next. So "1234567" then "89" gives "8934567.....", while "12345678" then "9" gives
// "123456789...". Beyond twelve bytes everything is dropped, even at megabyte sizes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveHandler,
    ::testing::Values(
        ReceiveCase{"Short", {"abc"}, "abc.........", ""},
        ReceiveCase{"ExactlyEightIsHeldBack", {"12345678"}, "............", "12345678"},
        ReceiveCase{"HeldBackThenCompleted", {"12345678", "9"}, "123456789...", ""},
        ReceiveCase{"SecondEventOverwritesTheFirst", {"1234567", "89"}, "8934567.....", ""},
        ReceiveCase{"EmptyEvent", {""}, "............", ""},
        ReceiveCase{"ExcessIsDropped", {"abcdefghijklmnopqrst"}, "abcdefghijkl", ""},
        // A port that hands over megabytes at once: the first twelve count.
        ReceiveCase{"Megabytes", {"xy" + std::string(4 << 20, 'z')}, "xyzzzzzzzzzz", ""},
        ReceiveCase{"HeldBackThenMegabytes",
                    {"12345678", "9" + std::string(4 << 20, 'z')},
                    "123456789zzz",
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct DelayCase {
    // The delay count as passed to Delay.
    int count;
    // The whole steps the count must come to.
    int steps;
};

class DelaySteps : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelaySteps, RoundsToEvenThenToWholeSteps)
{
    EXPECT_EQ(delaySteps(GetParam().count), GetParam().steps);
    // The duration is always the step count times kDelayStep.
    EXPECT_EQ(delayDuration(GetParam().count), kDelayStep * GetParam().steps);
}

// The count divided by 20 is rounded half to even, then any part of a step counts as a whole one.
// So 420 gives 21 and 2 steps, and 25000 gives 1250 and 62.5, rounded up to 63. Counts of 0 or
// below give no steps.
INSTANTIATE_TEST_SUITE_P(Counts, DelaySteps,
                         ::testing::Values(DelayCase{25000, 63}, DelayCase{30000, 75},
                                           DelayCase{50000, 125}, DelayCase{0, 0},
                                           DelayCase{-400, 0},
                                           DelayCase{10, 0},  // 0.5 ms rounds to 0: no wait at all
                                           DelayCase{30, 1},  // 1.5 -> 2
                                           DelayCase{50, 1},  // 2.5 -> 2
                                           DelayCase{400, 1}, // exactly one step
                                           DelayCase{410, 1}, // 20.5 -> 20
                                           DelayCase{430, 2}, // 21.5 -> 22
                                           DelayCase{420, 2}));

// --- quick programming ------------------------------------------------------------

// Quick runs against a transmitter on a timed line: quick_equivalence_test.

TEST(QuickRun, OnlyAFailedEchoSaysANormalRunMaySucceed)
{
    // The fields are outcome, step, block and blockCount, in that order.
    RunResult r{RunOutcome::EchoMismatch, RunStep::Block, 1, 1};
    r.quick = true;
    EXPECT_EQ(texts::outcomeMessage(r),
              std::string(texts::kProgrammingFailed) + "\r\n" + texts::quickRunMayBeTooFast());
    // The hint names the quick option by its caption.
    EXPECT_NE(texts::quickRunMayBeTooFast().find(texts::kQuickOptionCaption), std::string::npos);
    // Every other outcome reads the same whether the run was quick or not.
    for (const RunOutcome o : kRunOutcomes) {
        if (o == RunOutcome::EchoMismatch)
            continue;
        RunResult normal{o, RunStep::Block, 1, 1};
        RunResult quick = normal;
        quick.quick = true;
        EXPECT_EQ(texts::outcomeMessage(quick), texts::outcomeMessage(normal));
    }
}

} // namespace
} // namespace kn330::testing
