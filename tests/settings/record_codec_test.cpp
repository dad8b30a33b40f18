// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The settings records: the default files byte for byte, round trips through
// save and load, the clamping and capping rules of a load, and the layout
// rules every record keeps.

#include "record_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kn330 {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes hexBytes(std::string_view hex)
{
    std::istringstream in{std::string(hex)};
    Bytes out;
    unsigned v = 0;
    while (in >> std::hex >> v)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// A panel showing its initial values saves as these bytes (16 to a row).
const std::map<std::string_view, std::string_view> kDefaultFiles = {
    {"okt",
     "01 31 01 41 03 30 30 31 01 38 01 32 01 35 02 31 "
     "32 01 30 00 00 00 01 32 00 01 30 01 01 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 "
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 "
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"},
    {"dec",
     "01 31 04 30 30 30 31 01 38 01 32 01 34 02 31 32 "
     "01 30 00 00 00 01 32 00 01 30 01 01 00 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 "
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 "
     "01 00 00 00 01 00 00 00 01 00 00 00"},
    {"nok",
     "03 30 30 31 03 30 30 31 02 31 38 01 34 00 02 31 "
     "30 03 30 33 30 00 00 00 01 32 00 01 30 01 01 00 "
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 "
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"},
    {"mul",
     "03 30 30 31 03 30 30 31 02 31 38 01 34 00 02 31 "
     "30 03 30 33 30 00 00 00 01 32 00 01 30 01 01 00 "
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 "
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"},
    {"vis",
     "03 30 30 31 03 30 30 31 02 31 35 01 33 01 34 02 "
     "31 32 01 30 00 00 00 01 32 01 30 01 01 01 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 "
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 "
     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 "
     "01 31 01 32 01 33 01 34 01 35 01 36 01 37 01 38 "
     "01 43 01 41 01 46 01 31 01 32 01 33 01 34 01 35 "
     "01 36 01 37 01 38 01 44 01 42 00 00"},
};

TEST(SettingsRecord, DefaultPanelsSaveAsTheDefaultFiles)
{
    for (const FormatDef* format : allFormats()) {
        SCOPED_TRACE(format->suffix);
        const Bytes expected = hexBytes(kDefaultFiles.at(format->suffix));
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(format->recordSize));
        EXPECT_EQ(saveRecord(PanelState(*format)), expected);
    }
}

// Every control of `a` equals the one of `b`, except `except`.
void expectSameValues(const PanelState& a, const PanelState& b, std::string_view except)
{
    const FormatDef& format = a.format();
    for (std::size_t i = 0; i < format.fields.size(); ++i) {
        if (format.fields[i].name == except)
            continue;
        SCOPED_TRACE(format.fields[i].name);
        EXPECT_EQ(a.value(static_cast<int>(i)), b.value(static_cast<int>(i)));
    }
}

// Changes every control of the panel away from its initial value: texts get
// other characters (and an unfilled gap where the mask allows one), boxes
// flip, groups take the other item or none.
PanelState changedPanel(const FormatDef& format)
{
    PanelState panel(format);
    int n = 0;
    for (const FieldDef& f : format.fields) {
        ++n;
        switch (f.kind) {
        case FieldKind::MaskEdit: {
            const std::string text = panel.text(f.name);
            std::string other = text;
            for (char& c : other)
                c = std::isdigit(static_cast<unsigned char>(c))
                    ? static_cast<char>('0' + (c - '0' + 3) % 10)
                    : 'B';
            if (other.size() >= 3)
                other[1] = ' '; // a gap: saved as a blank, shown unfilled again
            panel.setText(f.name, other);
            break;
        }
        case FieldKind::CheckBox: panel.setChecked(f.name, !panel.checked(f.name)); break;
        case FieldKind::RadioGroup:
            panel.setIndex(f.name, n % 3 == 0 ? -1 : 1 - panel.index(f.name));
            break;
        }
    }
    return panel;
}

TEST(SettingsRecord, SaveThenLoadGivesBackEveryStoredControl)
{
    for (const FormatDef* format : allFormats()) {
        SCOPED_TRACE(format->suffix);
        const std::string alarmTime = "Czas_alarm_" + std::string(format->suffix);
        const PanelState saved = changedPanel(*format);
        const Bytes record = saveRecord(saved);
        ASSERT_EQ(record.size(), static_cast<std::size_t>(format->recordSize));

        PanelState loaded(*format);
        loaded.setText(alarmTime, "42");
        applyLoaded(loaded, loadRecord(*format, record));
        expectSameValues(saved, loaded, alarmTime);
        // The alarm repetition time is not stored: it keeps what it had.
        EXPECT_EQ(loaded.text(alarmTime), "42");
        // And saving what was loaded gives the same bytes again.
        EXPECT_EQ(saveRecord(loaded), record);
    }
}

TEST(SettingsRecord, TextsAreStoredAsTheFieldsRead)
{
    const struct {
        std::string_view format, field, typed;
        const char* slot; // length byte and characters, zero padded to the capacity
    } cases[] = {
        {"okt", "Licz_kod_okt", "0", "00 00"},       // a typed 0 is no text
        {"okt", "Nr_nad_okt", "1 3", "03 31 20 33"}, // a gap is stored as a blank
        {"okt", "Nr_nad_okt", "12", "02 31 32 00"},  // unfilled end not stored
        {"okt", "Nr_nad_okt", "", "00 00 00 00"},
        {"okt", "Nr_grup_okt", "c", "01 43"},
        {"dec", "Nr_nad_dec", "  12", "04 20 20 31 32"}, // unfilled front kept as blanks
        {"vis", "Kod_pow_zas", "", "00 00"},
        {"nok", "Czash_zas_nok", "7", "01 37 00"}, // slot larger than the mask
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + std::string(c.typed) + "'");
        const FormatDef& format = formatBySuffix(c.format);
        PanelState panel(format);
        panel.setText(c.field, c.typed);
        const Bytes record = saveRecord(panel);
        const Slot slot = format.find(c.field)->slot;
        const Bytes stored(record.begin() + slot.offset,
                           record.begin() + slot.offset + slot.capacity + 1);
        EXPECT_EQ(stored, hexBytes(c.slot));

        PanelState loaded(format);
        applyLoaded(loaded, loadRecord(format, record));
        EXPECT_EQ(loaded.shown(c.field), panel.shown(c.field));
    }
}

// A record of `format` with one slot's bytes replaced.
Bytes recordWith(const FormatDef& format, std::string_view field, const Bytes& slotBytes)
{
    Bytes record = saveRecord(PanelState(format));
    std::copy(slotBytes.begin(), slotBytes.end(), record.begin() + format.find(field)->slot.offset);
    return record;
}

const FieldValue& loadedValue(const std::vector<LoadedValue>& values, const FormatDef& format,
                              std::string_view field)
{
    const int index = format.indexOf(field);
    for (const LoadedValue& v : values)
        if (v.field == index)
            return v.value;
    throw std::out_of_range("not loaded: " + std::string(field));
}

TEST(SettingsRecord, ChoiceIndexesAreClampedToTheTwoItems)
{
    const struct {
        std::int64_t stored;
        int loaded;
    } cases[] = {{5, 1}, {2, 1}, {1, 1}, {0, 0}, {-1, -1}, {-7, -1}, {INT_MIN, -1}, {INT_MAX, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto bits = static_cast<std::uint32_t>(c.stored);
        const Bytes record = recordWith(
            larsOkt(), "Wej3_okt",
            {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
             static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)});
        const auto values = loadRecord(larsOkt(), record);
        EXPECT_EQ(std::get<int>(loadedValue(values, larsOkt(), "Wej3_okt")), c.loaded);
    }
}

TEST(SettingsRecord, NoSelectionIsSavedAsMinusOne)
{
    PanelState panel(larsOkt());
    panel.setIndex("Wej3_okt", -1);
    const Bytes record = saveRecord(panel);
    EXPECT_EQ(Bytes(record.begin() + 40, record.begin() + 44), hexBytes("FF FF FF FF"));
}

TEST(SettingsRecord, AnyNonZeroFlagIsChecked)
{
    for (const auto& [stored, checked] : {std::pair{0, false}, {1, true}, {2, true}, {255, true}}) {
        SCOPED_TRACE(stored);
        const Bytes record =
            recordWith(milcolVis(), "Bat_akt", {static_cast<std::uint8_t>(stored)});
        EXPECT_EQ(
            std::get<bool>(loadedValue(loadRecord(milcolVis(), record), milcolVis(), "Bat_akt")),
            checked);
    }
}

TEST(SettingsRecord, LengthAboveTheCapacityReadsOnlyTheSlot)
{
    // Nr_nad_okt: capacity 3; the byte after its slot belongs to Licz_kod_okt.
    const Bytes record = recordWith(larsOkt(), "Nr_nad_okt", hexBytes("09 37 36 35 01"));
    EXPECT_EQ(
        std::get<std::string>(loadedValue(loadRecord(larsOkt(), record), larsOkt(), "Nr_nad_okt")),
        "765");
    // The last text slot of the largest record, with a length of 255.
    const Bytes last = recordWith(milcolVis(), "Kod_pow_zas", hexBytes("FF 42"));
    EXPECT_EQ(std::get<std::string>(
                  loadedValue(loadRecord(milcolVis(), last), milcolVis(), "Kod_pow_zas")),
              "B");
}

TEST(SettingsRecord, LoadedTextsAreNotChecked)
{
    // The checks belong to the window; the codec gives what the file holds.
    const Bytes record = recordWith(larsOkt(), "Nr_sys_okt", hexBytes("01 37"));
    EXPECT_EQ(
        std::get<std::string>(loadedValue(loadRecord(larsOkt(), record), larsOkt(), "Nr_sys_okt")),
        "7");
    const Bytes code = recordWith(milcolVis(), "Kod3", hexBytes("01 47"));
    PanelState panel(milcolVis());
    applyLoaded(panel, loadRecord(milcolVis(), code));
    EXPECT_EQ(panel.text("Kod3"), "G");
}

TEST(SettingsRecord, ValuesComeInSlotOrder)
{
    for (const FormatDef* format : allFormats()) {
        SCOPED_TRACE(format->suffix);
        const auto values = loadRecord(*format, saveRecord(PanelState(*format)));
        EXPECT_EQ(values.size(), format->fields.size() - 1); // all but the alarm time
        EXPECT_TRUE(std::is_sorted(
            values.begin(), values.end(), [&](const LoadedValue& a, const LoadedValue& b) {
                return format->fields[static_cast<std::size_t>(a.field)].slot.offset <
                    format->fields[static_cast<std::size_t>(b.field)].slot.offset;
            }));
    }
    // The octal record starts with the system number and ends with the last
    // restore group.
    const auto okt = loadRecord(larsOkt(), saveRecord(PanelState(larsOkt())));
    EXPECT_EQ(okt.front().field, larsOkt().indexOf("Nr_sys_okt"));
    EXPECT_EQ(okt.back().field, larsOkt().indexOf("Wej8AB_okt"));
}

TEST(SettingsRecord, ShortRecordsAreRefused)
{
    for (const FormatDef* format : allFormats()) {
        SCOPED_TRACE(format->suffix);
        const auto size = static_cast<std::size_t>(format->recordSize);
        const Bytes one = saveRecord(PanelState(*format));
        for (std::size_t actual : {size - 1, std::size_t{0}}) {
            try {
                loadRecord(*format, std::span(one).first(actual));
                ADD_FAILURE() << "loaded " << actual << " bytes";
            } catch (const FileError& e) {
                EXPECT_EQ(e.reason(), FileError::Reason::TooShort);
                EXPECT_EQ(e.expectedSize(), size);
                EXPECT_EQ(e.actualSize(), actual);
            }
        }
    }
    // The typed error is one of the core's own.
    EXPECT_THROW(loadRecord(milcolVis(), Bytes(139)), Kn330Error);
}

TEST(SettingsRecord, BytesAfterTheRecordAreIgnored)
{
    const FormatDef& f = larsOkt();
    PanelState panel = changedPanel(f);
    Bytes longer = saveRecord(panel);
    longer.push_back(0x55); // a 97-byte file
    longer.push_back(0x01);
    PanelState loaded(f);
    applyLoaded(loaded, loadRecord(f, longer));
    expectSameValues(panel, loaded, "Czas_alarm_okt");
}

TEST(SettingsRecord, AnOctalFileLoadsAsDecimalFromItsFirst92Bytes)
{
    // Nothing in a file tells the kinds apart.
    const Bytes okt = saveRecord(PanelState(larsOkt()));
    ASSERT_EQ(okt.size(), 96u);
    const auto values = loadRecord(larsDec(), okt);
    const auto first92 = loadRecord(larsDec(), std::span(okt).first(92));
    ASSERT_EQ(values.size(), first92.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i].value, first92[i].value);
    // The decimal transmitter slot (offset 2) sees the group letter's slot.
    EXPECT_EQ(std::get<std::string>(loadedValue(values, larsDec(), "Nr_nad_dec")), "A");
    // A NR4-K3 file loads into the MULTI panel field for field.
    PanelState nok = changedPanel(centurionNok());
    PanelState mul(centurionMul());
    applyLoaded(mul, loadRecord(centurionMul(), saveRecord(nok)));
    EXPECT_EQ(saveRecord(mul), saveRecord(nok));
}

// A format with one slot smaller than its field, to see the cut.
const FormatDef& tinyFormat()
{
    static const FormatDef def = [] {
        FormatDef d;
        d.suffix = "tst";
        d.recordSize = 4;
        FieldDef f;
        f.name = "Pole_tst";
        f.mask = "000;1;_";
        f.initialText = "123";
        f.slot = {SlotKind::Text, 0, 2};
        d.fields = {f};
        return d;
    }();
    return def;
}

TEST(SettingsRecord, TextLongerThanItsSlotIsCut)
{
    const Bytes record = saveRecord(PanelState(tinyFormat()));
    EXPECT_EQ(record, hexBytes("02 31 32 00"));
    PanelState loaded(tinyFormat());
    applyLoaded(loaded, loadRecord(tinyFormat(), record));
    EXPECT_EQ(loaded.shown("Pole_tst"), "12_");
}

struct Gap {
    int offset;
    int size;
};

// The bytes that belong to no control: the reserved slot, fillers before the
// first choice index, and the MILCOL D record's tail.
const std::map<std::string_view, std::vector<Gap>> kReserved = {
    {"okt", {{19, 3}, {29, 3}}}, {"dec", {{18, 3}}},          {"vis", {{20, 3}, {30, 2}, {138, 2}}},
    {"nok", {{21, 3}, {31, 1}}}, {"mul", {{21, 3}, {31, 1}}},
};

int slotSize(const Slot& s)
{
    switch (s.kind) {
    case SlotKind::Text: return s.capacity + 1;
    case SlotKind::Flag: return 1;
    case SlotKind::Choice: return 4;
    case SlotKind::None: return 0;
    }
    return 0;
}

TEST(SettingsRecord, SlotsTileEachRecord)
{
    for (const FormatDef* format : allFormats()) {
        SCOPED_TRACE(format->suffix);
        EXPECT_EQ(format->recordSize % 4, 0);
        std::vector<int> owner(static_cast<std::size_t>(format->recordSize), 0);
        for (const FieldDef& f : format->fields) {
            if (f.slot.kind == SlotKind::None)
                continue;
            SCOPED_TRACE(f.name);
            if (f.slot.kind == SlotKind::Choice) {
                EXPECT_EQ(f.slot.offset % 4, 0);
            }
            if (f.slot.kind == SlotKind::Text) {
                EXPECT_GE(f.slot.capacity, 1);
            }
            ASSERT_GE(f.slot.offset, 0);
            ASSERT_LE(f.slot.offset + slotSize(f.slot), format->recordSize);
            for (int i = 0; i < slotSize(f.slot); ++i)
                ++owner[static_cast<std::size_t>(f.slot.offset + i)];
        }
        for (const Gap& g : kReserved.at(format->suffix))
            for (int i = 0; i < g.size; ++i)
                ++owner[static_cast<std::size_t>(g.offset + i)];
        for (std::size_t i = 0; i < owner.size(); ++i)
            EXPECT_EQ(owner[i], 1) << "byte " << i;
        // Reserved bytes stay zero whatever the panel holds.
        const Bytes record = saveRecord(changedPanel(*format));
        for (const Gap& g : kReserved.at(format->suffix)) {
            for (int i = 0; i < g.size; ++i) {
                EXPECT_EQ(record[static_cast<std::size_t>(g.offset + i)], 0)
                    << "byte " << g.offset + i;
            }
        }
    }
}

} // namespace
} // namespace kn330
