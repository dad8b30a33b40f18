// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The blocks the five formats send: worked examples, limits and the values
// out of range that the arithmetic combines as it is.

#include "conversions.h"
#include "errors.h"
#include "panel_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kn330 {
namespace {

using testing::hexBlock;
using testing::panelWith;
using testing::Set;
using testing::toHex;

// Block `index` of the panel's format, as a run encodes it.
Block encode(const PanelState& panel, std::size_t index = 0)
{
    // blocks.at raises std::out_of_range for an index the format does not have, instead of reading
    // past the list.
    return panel.format().blocks.at(index).encode(panel);
}

// One row of kBlockCases: the controls set on a default panel, and the ten bytes expected on the
// line written in hex.
struct BlockCase {
    const char* what;
    std::string_view format;
    int block;
    std::vector<Set> sets;
    const char* wire; // the ten bytes on the line
};

// In both LARS formats bytes 8 and 9 carry the word W, high byte first, each byte bit-reversed. W
// = 0xE518 gives 0xE5 = 1110 0101, which reverses to 1010 0111 = A7, while 0x18 reads the same
// both ways. The same rule turns 0xD240 into 4B 02, and the Centurion 999 * 16 = 0x3E70 into 7C
// 0E.
const BlockCase kBlockCases[] = {
    // LARS octal
    {"okt defaults", "okt", 0, {}, "01 FF 1C CA A0 0C 50 10 03 04"},
    {"okt W = 0xFFFF",
     "okt",
     0,
     {{"Nr_grup_okt", "P"}, {"Nr_sys_okt", "3"}, {"Nr_nad_okt", "777"}},
     "01 FF 1C CA A0 0C 50 10 FF FF"},
    {"okt W = 0xE518",
     "okt",
     0,
     {{"Nr_grup_okt", "B"}, {"Nr_sys_okt", "2"}, {"Nr_nad_okt", "123"}},
     "01 FF 1C CA A0 0C 50 10 A7 18"},
    {"okt lower-case group is read upper-case",
     "okt",
     0,
     {{"Nr_grup_okt", "b"}, {"Nr_sys_okt", "2"}, {"Nr_nad_okt", "123"}},
     "01 FF 1C CA A0 0C 50 10 A7 18"},
    {"okt test period 63 h 3 gives 255",
     "okt",
     0,
     {{"Czas_testh_okt", "63"}, {"Czas_test_okt", "3"}},
     "01 FF 1C CA A0 FF 50 10 03 04"},
    {"okt shown 0 of Licz_test_okt reads 0",
     "okt",
     0,
     {{"Licz_test_okt", "0"}},
     "01 FF 1C 8A A0 0C 50 10 03 04"},
    {"okt switches off, all inputs NO, no restores",
     "okt",
     0,
     {{"Alarm_zas_akt", "0"},
      {"Zerow_czas_test_okt", "0"},
      {"Wej1_okt", "1"},
      {"Wej2_okt", "1"},
      {"Wej3_okt", "1"},
      {"Wej4_okt", "1"},
      {"Wej5_okt", "1"},
      {"Wej6_okt", "1"},
      {"Wej7_okt", "1"},
      {"Wej1AB_okt", "0"},
      {"Wej2AB_okt", "0"},
      {"Wej3AB_okt", "0"},
      {"Wej4AB_okt", "0"},
      {"Wej5AB_okt", "0"},
      {"Wej6AB_okt", "0"},
      {"Wej7AB_okt", "0"},
      {"Wej8AB_okt", "0"}},
     "FF 00 18 C8 A0 0C 50 10 03 04"},
    // Digits 8 and 9 reach the encoder only when the check did not run; the
    // reversed digits then overlap and are simply added up (W = 0xD240).
    {"okt out-of-range digits are added as they are",
     "okt",
     0,
     {{"Nr_nad_okt", "999"}},
     "01 FF 1C CA A0 0C 50 10 4B 02"},

    // LARS1 decimal
    {"dec defaults", "dec", 0, {}, "01 FF 1D CA 20 0C 50 10 01 14"},
    {"dec N 8191, s 7: W = 0xFFFF",
     "dec",
     0,
     {{"Nr_nad_dec", "8191"}, {"MaskEdit1", "7"}},
     "01 FF 1F CA 20 0C 50 10 FF FF"},
    {"dec N 1234, s 5: W = 0xD924",
     "dec",
     0,
     {{"Nr_nad_dec", "1234"}, {"MaskEdit1", "5"}},
     "01 FF 1F CA 20 0C 50 10 9B 24"},
    {"dec s 4: system bits 00 and 0x40",
     "dec",
     0,
     {{"MaskEdit1", "4"}},
     "01 FF 1F CA 20 0C 50 10 01 10"},
    {"dec s 3: system bits 11, no 0x40",
     "dec",
     0,
     {{"MaskEdit1", "3"}},
     "01 FF 1D CA 20 0C 50 10 01 1C"},
    {"dec Licz_test_dec 0 counts 1",
     "dec",
     0,
     {{"Licz_test_dec", "0"}},
     "01 FF 1D 8A 20 0C 50 10 01 14"},
    {"dec unfilled after the digits ignored",
     "dec",
     0,
     {{"Nr_nad_dec", "12"}},
     "01 FF 1D CA 20 0C 50 10 01 C4"},
    {"dec unfilled before the digits ignored",
     "dec",
     0,
     {{"Nr_nad_dec", "  12"}},
     "01 FF 1D CA 20 0C 50 10 01 C4"},

    // MILCOL D
    {"vis defaults, block 1", "vis", 0, {}, "01 FF FE 2B 2F 0C 50 10 01 00"},
    {"vis defaults, block 2", "vis", 1, {}, "A0 80 70 64 50 40 30 20 10 C0"},
    {"vis defaults, block 3", "vis", 2, {}, "B0 80 70 6C 50 40 30 20 10 D0"},
    {"vis V = 0x1FF", "vis", 0, {{"Nr_nad_vis", "777"}}, "01 FF FE 2B 2F 0C 50 10 01 FF"},
    {"vis V = 0x194", "vis", 0, {{"Nr_nad_vis", "123"}}, "01 FF FE 2B 2F 0C 50 10 01 29"},
    {"vis V = 0x080: no 0x40", "vis", 0, {{"Nr_nad_vis", "002"}}, "01 FF FC 2B 2F 0C 50 10 01 01"},
    {"vis V = 0x004", "vis", 0, {{"Nr_nad_vis", "100"}}, "01 FF FC 2B 2F 0C 50 10 01 20"},
    {"vis system number goes out unreversed",
     "vis",
     0,
     {{"Nr_sys_vis", "200"}},
     "01 FF FE 2B 2F 0C 50 10 C8 00"},
    {"vis system number is cut to eight bits",
     "vis",
     0,
     {{"Nr_sys_vis", "300"}},
     "01 FF FE 2B 2F 0C 50 10 2C 00"},
    {"vis partly filled count reads its digits",
     "vis",
     0,
     {{"Licz_kod_vis", "7"}},
     "01 FF EE 2B 2F 0C 50 10 01 00"},
    {"vis switches off",
     "vis",
     0,
     {{"Bat_akt", "0"}, {"Zasil_akt", "0"}, {"Zero_alarm", "0"}},
     "01 FF F2 29 2F 0C 50 10 01 00"},
    {"vis codes in either case",
     "vis",
     1,
     {{"Kod1", "c"}, {"Kod_zanik_zas", "0"}, {"Kod3", "f"}},
     "00 80 70 64 50 40 F0 20 C0 C0"},
    {"vis unchecked letter reads 0", "vis", 2, {{"Kodp8", "Z"}}, "B0 00 70 6C 50 40 30 20 10 D0"},

    // Centurion NR4-K3 and MULTI
    {"nok defaults", "nok", 0, {}, "FF FF 9E A8 58 78 51 10 00 08"},
    {"mul defaults", "mul", 0, {}, "FF FF 9F A8 58 78 51 10 00 08"},
    {"nok all limits",
     "nok",
     0,
     {{"Nr_sieci_nok", "511"},
      {"Nr_nad_nok", "255"},
      {"Licz_kod_nok", "30"},
      {"Licz_test_nok", "9"},
      {"Licz_alarm_nok", "15"},
      {"Czas_test_nok", "255"},
      {"Czas_alarm_nok", "99"},
      {"Czash_zas_nok", "9"},
      {"Czas_zas_nok", "3"},
      {"Alarm_zasil_akt", "0"},
      {"Wlacz_retr", "0"},
      {"Wej1_nok", "0"},
      {"Wej2_nok", "0"},
      {"Wej3_nok", "0"},
      {"Wej4_nok", "0"},
      {"Wej5_nok", "0"},
      {"Wej6_nok", "0"},
      {"Wej7_nok", "0"},
      {"Wej8_nok", "0"}},
     "00 FF F8 58 FF FF C7 E4 F8 FF"},
    {"mul all limits",
     "mul",
     0,
     {{"Nr_sieci_mul", "511"},
      {"Nr_nad_mul", "255"},
      {"Licz_kod_mul", "30"},
      {"Licz_test_mul", "9"},
      {"Licz_alarm_mul", "15"},
      {"Czas_test_mul", "255"},
      {"Czas_alarm_mul", "99"},
      {"Czash_zasil_mul", "9"},
      {"Czas_zasil_mul", "3"},
      {"Alarm_zasil_mul", "0"},
      {"Retr_wlacz", "0"},
      {"Wej1_mul", "0"},
      {"Wej2_mul", "0"},
      {"Wej3_mul", "0"},
      {"Wej4_mul", "0"},
      {"Wej5_mul", "0"},
      {"Wej6_mul", "0"},
      {"Wej7_mul", "0"},
      {"Wej8_mul", "0"}},
     "00 FF F9 58 FF FF C7 E4 F8 FF"},
    {"mul boxes cleared, count 0: L2 = 0x90",
     "mul",
     0,
     {{"Licz_kod_mul", "00"}, {"Alarm_zasil_mul", "0"}, {"Retr_wlacz", "0"}},
     "FF FF 09 A8 58 78 51 10 00 08"},
    {"mul boxes cleared, count 1: L2 = 0x90",
     "mul",
     0,
     {{"Licz_kod_mul", "01"}, {"Alarm_zasil_mul", "0"}, {"Retr_wlacz", "0"}},
     "FF FF 09 A8 58 78 51 10 00 08"},
    // Only trunc(N / 16) is cut to eight bits; a system number above 511
    // still fills the high byte (999 * 16 = 0x3E70).
    {"nok system 999 is not cut",
     "nok",
     0,
     {{"Nr_sieci_nok", "999"}},
     "FF FF 9E A8 58 78 51 10 7C 0E"},
};

// For vis, the low eight bits of the value V go bit-reversed into byte 9 (0x94 becomes 29). Its
// ninth bit sets 0x40 in logical byte 2, which is why 0x1FF and 0x194 give FE while 0x080 and
// 0x004 give FC. The vis system number instead goes out unreversed in byte 8, cut to eight bits:
// 300 - 256 = 44 = 0x2C.
TEST(BlockEncoders, ProduceTheBytesOnTheLine)
{
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(c.what);
        const FormatDef& format = formatBySuffix(c.format);
        const PanelState panel = panelWith(format, c.sets);
        // Both sides are turned into hex text so a mismatch prints readable bytes. The block index
        // goes through at(), so a row with a wrong index raises instead of encoding some other
        // block.
        EXPECT_EQ(toHex(format.blocks.at(static_cast<std::size_t>(c.block)).encode(panel)),
                  toHex(hexBlock(c.wire)));
    }
}

// Encodes from the initial values directly, without panelWith, so the defaults are checked apart
// from how the fixture applies its sets.
TEST(BlockEncoders, EveryBlockFromTheDefaults)
{
    EXPECT_EQ(encode(PanelState(larsOkt())), hexBlock("01 FF 1C CA A0 0C 50 10 03 04"));
    EXPECT_EQ(encode(PanelState(larsDec())), hexBlock("01 FF 1D CA 20 0C 50 10 01 14"));
    EXPECT_EQ(encode(PanelState(milcolVis()), 0), hexBlock("01 FF FE 2B 2F 0C 50 10 01 00"));
    EXPECT_EQ(encode(PanelState(milcolVis()), 1), hexBlock("A0 80 70 64 50 40 30 20 10 C0"));
    EXPECT_EQ(encode(PanelState(milcolVis()), 2), hexBlock("B0 80 70 6C 50 40 30 20 10 D0"));
    EXPECT_EQ(encode(PanelState(centurionNok())), hexBlock("FF FF 9E A8 58 78 51 10 00 08"));
    EXPECT_EQ(encode(PanelState(centurionMul())), hexBlock("FF FF 9F A8 58 78 51 10 00 08"));
}

// Logical byte i of a block (before bit reversal).
int logical(const Block& wire, int i) { return InvertByte(wire[static_cast<std::size_t>(i)]); }

// The low four bits of logical byte 2 hold half the count: 16 and 17 both give 8 and 01 gives 0,
// so an odd count cannot go out as typed.
TEST(CenturionEncoders, OddTelegramCountLosesItsLowestBit)
{
    // Sets only the count on a default panel, and masks the byte so its other bits do not enter
    // the comparison.
    const auto countBits = [](std::string_view count) {
        const PanelState p = panelWith(centurionNok(), {{"Licz_kod_nok", count}});
        return logical(encode(p), 2) & 0x0F;
    };
    EXPECT_EQ(countBits("17"), 8);
    EXPECT_EQ(countBits("16"), 8);
    EXPECT_EQ(countBits("01"), 0);
}

// Whole logical bytes are compared, so any default bits of other controls in byte 3 or byte 6 are
// part of these expectations.
TEST(CenturionEncoders, SingleFieldsLandInTheirBytes)
{
    EXPECT_EQ(logical(encode(panelWith(centurionNok(), {{"Licz_test_nok", "9"}})), 3), 0x1A);
    EXPECT_EQ(logical(encode(panelWith(centurionNok(), {{"Czas_alarm_nok", "99"}})), 6), 0xE3);
}

// Indexes of the bytes at which the two blocks differ, in ascending order.
std::vector<int> differingBytes(const Block& a, const Block& b)
{
    std::vector<int> out;
    for (int i = 0; i < kBlockSize; ++i)
        if (a[static_cast<std::size_t>(i)] != b[static_cast<std::size_t>(i)])
            out.push_back(i);
    return out;
}

// 16 and 31 differ only in their low four bits and change byte 4 alone. 15 and 16 also differ in
// bit 4 and change byte 9 as well, so the low four bits land in byte 4 and bit 4 in byte 9.
TEST(CenturionEncoders, SubscriberNumberSplitsBetweenBytes4And9)
{
    const auto block = [](std::string_view n) {
        return encode(panelWith(centurionNok(), {{"Nr_nad_nok", n}}));
    };
    EXPECT_EQ(differingBytes(block("016"), block("031")), (std::vector<int>{4}));
    EXPECT_EQ(differingBytes(block("015"), block("016")), (std::vector<int>{4, 9}));
}

TEST(CenturionEncoders, MultiDiffersFromNr4K3OnlyInByte2)
{
    // Stems without their suffix: the loop appends _nok and _mul, so both panels get the same
    // values in their own fields. The first set is empty and compares the defaults.
    const std::vector<std::pair<const char*, const char*>> valueSets[] = {
        {},
        {{"Nr_sieci", "511"}, {"Nr_nad", "255"}, {"Licz_kod", "30"}, {"Czas_test", "255"}},
        {{"Nr_sieci", "000"},
         {"Nr_nad", "000"},
         {"Licz_kod", "00"},
         {"Licz_test", "0"},
         {"Licz_alarm", "00"},
         {"Czas_test", "000"},
         {"Czas_alarm", "00"}},
        {{"Nr_sieci", "123"}, {"Nr_nad", "045"}, {"Licz_kod", "07"}, {"Licz_alarm", "03"}},
    };
    for (const auto& values : valueSets) {
        PanelState nok(centurionNok());
        PanelState mul(centurionMul());
        for (const auto& [stem, value] : values) {
            nok.setText(std::string(stem) + "_nok", value);
            mul.setText(std::string(stem) + "_mul", value);
        }
        const Block a = encode(nok);
        const Block b = encode(mul);
        // Whatever the values, the blocks differ in byte 2 alone, and there only by the 0x80 bit
        // of the logical byte that mul sets; the defaults give 0x79 against 0xF9.
        EXPECT_EQ(differingBytes(a, b), (std::vector<int>{2}));
        EXPECT_EQ(logical(b, 2), logical(a, 2) | 0x80);
    }
}

// One refusal: the controls set, the block to encode and the control the ConversionError must
// name.
struct RefusalCase {
    const char* what;
    std::string_view format;
    int block;
    std::vector<Set> sets;
    const char* subject; // the control the error names
};

// Refusals come from unreadable control text: an empty field, an unfilled mask position, a blank
// between digits, or a radio group at index -1. Nr_nad_okt "12" is refused, while the dec
// subscriber "12" encodes, and a typed 0 in Licz_kod_okt reads back as empty.
const RefusalCase kRefusals[] = {
    {"okt empty Licz_kod_okt (typed 0)", "okt", 0, {{"Licz_kod_okt", "0"}}, "Licz_kod_okt"},
    {"okt empty group letter", "okt", 0, {{"Nr_grup_okt", ""}}, "Nr_grup_okt"},
    {"okt unfilled position in subscriber", "okt", 0, {{"Nr_nad_okt", "12"}}, "Nr_nad_okt"},
    {"okt cleared system number", "okt", 0, {{"Nr_sys_okt", ""}}, "Nr_sys_okt"},
    {"okt unfilled hours", "okt", 0, {{"Czas_testh_okt", "1"}}, "Czas_testh_okt"},
    {"okt unfilled alarm period", "okt", 0, {{"Czas_alarm_okt", " 5"}}, "Czas_alarm_okt"},
    {"okt input group without selection", "okt", 0, {{"Wej3_okt", "-1"}}, "Wej3_okt"},
    {"okt restore group without selection", "okt", 0, {{"Wej8AB_okt", "-1"}}, "Wej8AB_okt"},
    {"dec gap between digits", "dec", 0, {{"Nr_nad_dec", "1 3"}}, "Nr_nad_dec"},
    {"dec empty count", "dec", 0, {{"Licz_kod_dec", ""}}, "Licz_kod_dec"},
    {"dec empty system", "dec", 0, {{"MaskEdit1", ""}}, "MaskEdit1"},
    {"dec restore group without selection", "dec", 0, {{"Wej1AB_dec", "-1"}}, "Wej1AB_dec"},
    {"vis empty test code in block 1", "vis", 0, {{"Kodt", ""}}, "Kodt"},
    {"vis empty alarm code", "vis", 1, {{"Kod5", ""}}, "Kod5"},
    {"vis empty restore code", "vis", 2, {{"Kod_pow_niska_bat", ""}}, "Kod_pow_niska_bat"},
    {"vis gap in the system number", "vis", 0, {{"Nr_sys_vis", "2 5"}}, "Nr_sys_vis"},
    {"vis input without selection", "vis", 0, {{"Wej2_vis", "-1"}}, "Wej2_vis"},
    {"nok gap between digits", "nok", 0, {{"Nr_sieci_nok", "1 3"}}, "Nr_sieci_nok"},
    {"nok empty field", "nok", 0, {{"Czas_test_nok", ""}}, "Czas_test_nok"},
    {"mul input without selection", "mul", 0, {{"Wej5_mul", "-1"}}, "Wej5_mul"},
};

// A call that returns is recorded as a failure of that row while the loop goes on; any exception
// other than ConversionError ends the test with an error.
TEST(BlockEncoders, RefuseUnreadableFieldsNamingThem)
{
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.what);
        const FormatDef& format = formatBySuffix(c.format);
        const PanelState panel = panelWith(format, c.sets);
        try {
            format.blocks.at(static_cast<std::size_t>(c.block)).encode(panel);
            ADD_FAILURE() << "encoded all the same";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.subject(), c.subject);
        }
    }
}

TEST(BlockEncoders, OtherMilcolBlocksDoNotReadTheCodesOfTheirSiblings)
{
    // An empty alarm code must not stop the general block or the restore
    // codes: each block reads only its own fields.
    const PanelState panel = panelWith(milcolVis(), {{"Kod5", ""}});
    // Block 1 is left out, since with Kod5 empty it raises, as the refusal table expects.
    EXPECT_NO_THROW(encode(panel, 0));
    EXPECT_NO_THROW(encode(panel, 2));
}

} // namespace
} // namespace kn330
