// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The simulator's log lines: readable text, valid JSON whatever the bytes,
// and blocks read back through the core's decoders.

#include "block_reading.h"
#include "bytes_text.h"
#include "hex_text.h"
#include "event_log.h"
#include "sim_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace kn330::sim {
namespace {

using test::kDefaultOktBlock;
using test::onLine;

// Parses one log line. A failure is recorded with EXPECT so the test goes on. A line that is not a
// JSON object yields an empty object whose lookups come back empty, so later checks fail visibly
// instead of crashing.
QJsonObject parseJson(const std::string& line)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_TRUE(doc.isObject()) << line;
    return doc.object();
}

// Every event built here belongs to exchange 1. The answered bytes default to empty for kinds that
// get no reply, such as garbage, a cut-short part or a hang-up.
Event event(EventKind kind, Bytes received, Bytes answered = {})
{
    Event e;
    e.kind = kind;
    e.exchange = 1;
    e.received = std::move(received);
    e.answered = std::move(answered);
    return e;
}

// Turns the "fields" array into a name-to-value map. A missing array gives an empty map, and a
// repeated name keeps its last value.
std::map<QString, QString> fieldValues(const QJsonObject& o)
{
    std::map<QString, QString> out;
    for (const QJsonValue& f : o["fields"].toArray())
        out[f["name"].toString()] = f["value"].toString();
    return out;
}

TEST(SimEventLog, TextLinesShowBytesAndMeaning)
{
    // false selects plain text, and the empty format means no field decoding.
    const EventLog log(false, "");
    // The answer is shown both ways. K (0x4B) with its bits reversed is D2, each 3 (0x33) is CC
    // and 0 (0x30) is 0C, giving "tx D2 CC CC 0C", while the logical text shows "K330" in quotes.
    const std::string command = log.event(event(EventKind::Command, {0xE0}, onLine("K330")));
    EXPECT_NE(command.find("command"), std::string::npos) << command;
    EXPECT_NE(command.find("rx E0"), std::string::npos) << command;
    EXPECT_NE(command.find("tx D2 CC CC 0C"), std::string::npos) << command;
    EXPECT_NE(command.find("\"K330\""), std::string::npos) << command;

    Event code = event(EventKind::Code, onLine("XXXX"), {0x60});
    code.accepted = true;
    const std::string codeLine = log.event(code);
    // The code is quoted in its logical form and followed by the verdict taken from accepted.
    EXPECT_NE(codeLine.find("\"XXXX\" accepted"), std::string::npos) << codeLine;
    EXPECT_NE(codeLine.find("tx 60"), std::string::npos) << codeLine;

    // With no link, the text ready line is only the KN330_COM1 assignment.
    EXPECT_EQ(log.ready("/dev/pts/7", std::nullopt), "KN330_COM1=/dev/pts/7");
}

TEST(SimEventLog, JsonLinesStayValidForAnyBytes)
{
    // JSON with a format set, so every event kind also passes through the decoding path.
    const EventLog log(true, "okt");
    // A code made of a quote, a backslash, a control character and a byte
    // above 0x7F, as the tool might send after a faulty dialog.
    Bytes odd = onLine("\"\\\x01");
    // 0xFF is appended after the bit reversal, so it reaches the log raw; that byte is never valid
    // on its own in UTF-8 text.
    odd.push_back(0xFF);
    Event code = event(EventKind::Code, odd, {0xA8});
    code.note = "quote \" and \n newline";
    // A block event holding only these four odd bytes, under the okt format, must still give a
    // valid line.
    Event block = event(EventKind::Block, odd, odd);
    std::vector<Event> events{event(EventKind::Command, {0xE0}, odd),
                              code,
                              block,
                              event(EventKind::Garbage, {0, 0x22, 0x5C}),
                              event(EventKind::CutShort, {1}),
                              event(EventKind::HangUp, {0xE0})};
    // Each line must parse, name its kind as eventName does, and carry the received bytes exactly
    // as hexText renders them.
    for (const Event& e : events) {
        const QJsonObject o = parseJson(log.event(e));
        EXPECT_EQ(o["event"].toString().toStdString(), eventName(e.kind));
        EXPECT_EQ(o["rx"].toString().toStdString(), hexText(e.received));
    }
    // The note keeps its quote and newline after escaping and parsing back.
    EXPECT_EQ(parseJson(log.event(code))["note"].toString(), "quote \" and \n newline");
    // The link path is a JSON string, so a space and a quote in it survive.
    const QJsonObject ready = parseJson(log.ready("/dev/pts/7", "/tmp/a \"b\""));
    EXPECT_EQ(ready["KN330_COM1"].toString(), "/dev/pts/7");
    EXPECT_EQ(ready["link"].toString(), "/tmp/a \"b\"");
    // The stop line carries the reason and the number of exchanges as an integer.
    const QJsonObject stop = parseJson(log.stopped("signal", 3));
    EXPECT_EQ(stop["exchanges"].toInt(), 3);
}

TEST(SimEventLog, BlockIsDecodedIntoThePanelsFields)
{
    Event block = event(EventKind::Block, kDefaultOktBlock, kDefaultOktBlock);
    // The code as it crossed the line is 1A 1A 1A 1A. The block's bytes 6 to 9 (50 10 03 04)
    // differ from it, so this reads as an ordinary settings block and not a frequency block.
    block.codeOnLine = onLine("XXXX");
    const QJsonObject o = parseJson(EventLog(true, "okt").event(block));
    EXPECT_EQ(o["format"].toString(), "okt");
    const auto fields = fieldValues(o);
    EXPECT_EQ(fields.at("Nr_nad_okt"), "001");
    EXPECT_EQ(fields.at("Nr_grup_okt"), "A");
    EXPECT_EQ(fields.at("Czas_testh_okt"), "12");
    EXPECT_EQ(fields.at("Wej8_okt"), "NO");

    // The text form writes name=value, with a unit in brackets where the field has one.
    const std::string text = EventLog(false, "okt").event(block);
    EXPECT_NE(text.find("Nr_nad_okt=001"), std::string::npos) << text;
    EXPECT_NE(text.find("Czas_testh_okt=12[h]"), std::string::npos) << text;

    // Without --format only the bytes are shown.
    EXPECT_FALSE(parseJson(EventLog(true, "").event(block)).contains("fields"));
}

TEST(SimEventLog, MilcolBlocksAreToldApartByTheirMarker)
{
    struct Case {
        Bytes block;
        int number;
        const char* field;
        const char* value;
    };
    const std::vector<Case> cases{
        {{0x01, 0xFF, 0xFE, 0x2B, 0x2F, 0x0C, 0x50, 0x10, 0x01, 0x00}, 1, "Kodt", "F"},
        {{0xA0, 0x80, 0x70, 0x64, 0x50, 0x40, 0x30, 0x20, 0x10, 0xC0}, 2, "Kod_zanik_zas", "A"},
        {{0xB0, 0x80, 0x70, 0x6C, 0x50, 0x40, 0x30, 0x20, 0x10, 0xD0}, 3, "Kod_pow_zas", "B"},
    };
    for (const Case& c : cases) {
        // The block number comes from the block's bytes alone, and readBlock with the vis format
        // must agree with it.
        EXPECT_EQ(milcolBlockNumber(c.block), c.number);
        const BlockReading r = readBlock(c.block, onLine("XXXX"), "vis");
        EXPECT_EQ(r.blockNumber, c.number);
        EXPECT_TRUE(r.error.empty()) << r.error;
        // Passes if any decoded field matches both the expected name and the expected value.
        bool found = false;
        for (const FieldReading& f : r.fields)
            found |= f.name == c.field && f.value == c.value;
        EXPECT_TRUE(found) << c.field;
    }
}

TEST(SimEventLog, FrequencyBlockIsRecognisedWithOrWithoutFormat)
{
    const Bytes code = onLine("XXXX");
    // Ten zero bytes, then byte 5 set and the line form of the code copied into bytes 6 to 9: the
    // pattern read as a frequency block.
    Bytes block(10, 0);
    block[5] = 0x0C; // D
    std::copy(code.begin(), code.end(), block.begin() + 6);
    // Every format, none included, reports the frequency and decodes no fields.
    for (const char* format : {"", "okt", "vis"}) {
        const BlockReading r = readBlock(block, code, format);
        EXPECT_EQ(r.frequency, 'D') << format;
        EXPECT_TRUE(r.fields.empty());
    }
    // With another code in bytes 6 to 9 it is an ordinary block.
    EXPECT_FALSE(readBlock(block, onLine("ABCD"), "").frequency);

    Event e = event(EventKind::Block, block, block);
    e.codeOnLine = code;
    // The JSON line carries the frequency even without a format, because codeOnLine is set on the
    // event.
    EXPECT_EQ(parseJson(EventLog(true, "").event(e))["frequency"].toString(), "D");
}

TEST(SimBytesText, HexBothWays)
{
    // Output is uppercase pairs separated by single spaces, and empty input gives an empty string.
    EXPECT_EQ(hexText(Bytes{0xE0, 0x0A, 0x60}), "E0 0A 60");
    EXPECT_EQ(hexText(Bytes{}), "");
    // parseHex takes either case and a space, colon or comma between pairs. The empty string gives
    // empty bytes rather than a failure. A lone nibble, a pair split by a space, or a 0x prefix
    // all fail.
    EXPECT_EQ(parseHex("e0 0a:60,FF"), Bytes({0xE0, 0x0A, 0x60, 0xFF}));
    EXPECT_EQ(parseHex(""), Bytes{});
    EXPECT_FALSE(parseHex("E"));
    EXPECT_FALSE(parseHex("E 0"));
    EXPECT_FALSE(parseHex("0x12"));
}

TEST(SimBytesText, LogicalTextEscapesWhatIsNotPrintable)
{
    // onLine reverses the bits and logicalText undoes that. Letters stay as they are. The
    // backslash becomes \x5C, so the escapes stay unambiguous, and NUL becomes \x00.
    Bytes line = onLine("Ab\\");
    line.push_back(0x00);
    EXPECT_EQ(logicalText(line), "Ab\\x5C\\x00");
}

} // namespace
} // namespace kn330::sim
