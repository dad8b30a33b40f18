// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Reading blocks back: every field a block carries must come out as the panel
// showed it when the block was encoded, and the frequency block must be told
// from a parameter block.

#include "decode.h"
#include "frequency.h"
#include "panel_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kn330 {
namespace {

using testing::hexBlock;
using testing::panelWith;
using testing::Set;

// What the decoder should say about a control of `panel`.
std::string expectedValue(const PanelState& panel, const FieldDef& f)
{
    // A mask edit is expected to decode to what the field shows, blanks included, rather than to
    // the text read back, so the decoder has to reproduce the mask's display.
    switch (f.kind) {
    case FieldKind::MaskEdit: return panel.shown(f.name);
    case FieldKind::CheckBox: return panel.checked(f.name) ? "checked" : "unchecked";
    case FieldKind::RadioGroup:
        // A radio group in the BP column decodes to "B" for index 0 and "P" otherwise; every other
        // radio group decodes to "NC" for index 0 and "NO" otherwise.
        if (f.place.column == Column::BP)
            return panel.index(f.name) ? "P" : "B";
        return panel.index(f.name) ? "NO" : "NC";
    }
    // Only reached for a kind outside the three cases; the expected value is then the empty
    // string.
    return {};
}

// A panel to round-trip: the format's suffix and the controls changed from their initial values
// before encoding. An empty list encodes the defaults.
struct RoundTrip {
    std::string_view format;
    std::vector<Set> sets;
};

// Each format is taken once with its defaults and once or twice with changed values, including
// limits such as 511, 255, 30 and 15, and cleared boxes ("0").
const RoundTrip kPanels[] = {
    {"okt", {}},
    {"okt",
     {{"Nr_grup_okt", "K"},
      {"Nr_sys_okt", "2"},
      {"Nr_nad_okt", "563"},
      {"Licz_test_okt", "0"},
      {"Czas_testh_okt", "07"},
      {"Czas_test_okt", "3"},
      {"Alarm_zas_akt", "0"},
      {"Wej2_okt", "1"},
      {"Wej4AB_okt", "0"},
      {"Czas_alarm_okt", "99"}}},
    {"dec", {}},
    {"dec",
     {{"MaskEdit1", "6"},
      {"Nr_nad_dec", "5678"},
      {"Licz_kod_dec", "3"},
      {"Licz_test_dec", "0"},
      {"Zerow_czas_test_dec", "0"},
      {"Czash_zas_dec", "9"},
      {"Czas_zas_dec", "2"},
      {"Wej7AB_dec", "0"},
      {"Wej8_dec", "0"}}},
    {"dec", {{"MaskEdit1", "4"}, {"Nr_nad_dec", "0000"}}},
    {"vis", {}},
    {"vis",
     {{"Nr_sys_vis", "200"},
      {"Nr_nad_vis", "123"},
      {"Licz_kod_vis", "00"},
      {"Kodt", "0"},
      {"Licz_alarm_vis", "9"},
      {"Bat_akt", "0"},
      {"Kod1", "E"},
      {"Kodp8", "9"},
      {"Kod_pow_zas", "0"},
      {"Kod_niska_bat", "A"},
      {"Wej3_vis", "1"}}},
    {"vis", {{"Nr_nad_vis", "002"}, {"Zasil_akt", "0"}, {"Zero_alarm", "0"}}},
    {"nok", {}},
    {"nok",
     {{"Nr_sieci_nok", "511"},
      {"Nr_nad_nok", "255"},
      {"Licz_kod_nok", "30"},
      {"Licz_alarm_nok", "15"},
      {"Czas_test_nok", "000"},
      {"Wlacz_retr", "0"},
      {"Wej1_nok", "0"}}},
    {"mul", {}},
    {"mul",
     {{"Nr_sieci_mul", "017"},
      {"Nr_nad_mul", "100"},
      {"Licz_kod_mul", "00"},
      {"Alarm_zasil_mul", "0"},
      {"Czas_zasil_mul", "1"},
      {"Wej6_mul", "0"}}},
};

TEST(DecodeBlock, GivesBackEveryFieldTheBlockCarries)
{
    for (const RoundTrip& r : kPanels) {
        const FormatDef& format = formatBySuffix(r.format);
        const PanelState panel = panelWith(format, r.sets);
        std::set<std::string_view> seen;
        // Every block is encoded from the same panel and decoded with its own index. A field may
        // come back from more than one block, so seen collects names and counts each one once.
        for (std::size_t b = 0; b < format.blocks.size(); ++b) {
            const Block wire = format.blocks[b].encode(panel);
            for (const DecodedField& d : decodeBlock(format, static_cast<int>(b), wire)) {
                SCOPED_TRACE(std::string(r.format) + " block " + std::to_string(b) + " " +
                             std::string(d.name));
                const FieldDef* f = format.find(d.name);
                ASSERT_NE(f, nullptr);
                // Value, label and unit are all compared, so a decoder that reads the right bits
                // but names or labels them wrongly fails here.
                EXPECT_EQ(d.value, expectedValue(panel, *f));
                EXPECT_EQ(d.label, f->label);
                EXPECT_EQ(d.unit, f->unit);
                seen.insert(d.name);
            }
        }
        // Together the blocks carry every control of the panel.
        EXPECT_EQ(seen.size(), format.fields.size()) << r.format;
    }
}

// Only block 0 is read, and if the field is not among the decoded ones no expectation runs. Counts
// 17 and 16 encode to the same bits, so only 16 can come back.
TEST(DecodeBlock, SaysWhatTheBitsSayWhereTheBlockIsAmbiguous)
{
    // An odd Centurion count loses its lowest bit on the way.
    const PanelState panel = panelWith(centurionNok(), {{"Licz_kod_nok", "17"}});
    for (const DecodedField& d :
         decodeBlock(centurionNok(), 0, centurionNok().blocks[0].encode(panel)))
        if (d.name == "Licz_kod_nok") {
            EXPECT_EQ(d.value, "16");
        }
}

// Indexes past the format's blocks, and negative ones, raise std::out_of_range: 1 is past the okt
// blocks, and 3 is past the vis blocks 0 to 2.
TEST(DecodeBlock, RefusesABlockTheFormatDoesNotHave)
{
    EXPECT_THROW(decodeBlock(larsOkt(), 1, Block{}), std::out_of_range);
    EXPECT_THROW(decodeBlock(milcolVis(), 3, Block{}), std::out_of_range);
    EXPECT_THROW(decodeBlock(milcolVis(), -1, Block{}), std::out_of_range);
}

// All four bytes are equal, so these cases cannot show the order in which the code is copied; a
// later test uses four different bytes for that.
const std::array<std::uint8_t, 4> kCode = {0x1A, 0x1A, 0x1A, 0x1A}; // "XXXX" reversed

// The expected blocks hold zeros in bytes 0 to 4, the frequency's byte in byte 5 and the access
// code in bytes 6 to 9. decodeFrequency must return 'A' + f for each index, and indexes 4 and -1
// are refused.
TEST(FrequencyBlock, ChannelCodeAndAccessCode)
{
    const char* expected[] = {
        "00 00 00 00 00 00 1A 1A 1A 1A", "00 00 00 00 00 08 1A 1A 1A 1A",
        "00 00 00 00 00 04 1A 1A 1A 1A",
        "00 00 00 00 00 0C 1A 1A 1A 1A", // D: 0x0C on the line
    };
    for (int f = 0; f < kFrequencyCount; ++f) {
        SCOPED_TRACE(f);
        const Block block = frequencyBlock(f, kCode);
        EXPECT_EQ(block, hexBlock(expected[f]));
        EXPECT_EQ(decodeFrequency(block, kCode), static_cast<char>('A' + f));
    }
    EXPECT_THROW(frequencyBlock(4, kCode), std::invalid_argument);
    EXPECT_THROW(frequencyBlock(-1, kCode), std::invalid_argument);
}

TEST(FrequencyBlock, AccessCodeIsCopiedNotReversedAgain)
{
    // The handshake leaves the code reversed in place; the block takes its
    // bytes as they are, and a short code leaves zeros.
    const std::string reversed = {'\x1A', '\x8A', '\x4A', '\xCA'};
    // Four different bytes show that the code is copied byte for byte, in order, into bytes 6 to
    // 9.
    EXPECT_EQ(frequencyBlock(3, reversed), hexBlock("00 00 00 00 00 0C 1A 8A 4A CA"));
    // A two-byte code fills bytes 6 and 7 and leaves bytes 8 and 9 zero, with no error for the
    // shorter code.
    EXPECT_EQ(frequencyBlock(1, std::string_view("\x1A\x8A", 2)),
              hexBlock("00 00 00 00 00 08 1A 8A 00 00"));
}

// decodeFrequency must answer std::nullopt when any part differs: a parameter block, an access
// code differing only in its last byte, a non-zero byte among the leading ones, or a byte 5 that
// is none of the four frequency bytes.
TEST(FrequencyBlock, OtherBlocksAreNotTakenForIt)
{
    const struct {
        const char* what;
        const char* wire;
    } cases[] = {
        {"a parameter block", "01 FF 1C CA A0 0C 50 10 03 04"},
        {"another access code", "00 00 00 00 00 0C 1A 1A 1A 1B"},
        {"a non-zero leading byte", "00 00 00 01 00 0C 1A 1A 1A 1A"},
        {"no frequency code", "00 00 00 00 00 02 1A 1A 1A 1A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeFrequency(hexBlock(c.wire), kCode), std::nullopt);
    }
}

} // namespace
} // namespace kn330
