// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "decode.h"

#include "conversions.h"
#include "edit_mask.h"
#include "milcol_codes.h"

#include <map>
#include <stdexcept>
#include <string>

namespace kn330 {

namespace {

// Reverses the low `width` bits of `value`.
int rev(int value, int width) { return InvertByte(value & ((1 << width) - 1)) >> (8 - width); }

char hexDigit(int v) { return "0123456789ABCDEF"[v & 0x0F]; }

// Collects the decoded values by field name and renders them the way the
// panel shows them.
class Fields {
public:
    explicit Fields(const FormatDef& format) : format_(format) {}

    void number(std::string_view name, int value)
    {
        const FieldDef& f = field(name);
        std::string text = std::to_string(value);
        const auto width = static_cast<std::size_t>(EditMask(f.mask).length());
        if (value >= 0 && text.size() < width)
            text.insert(0, width - text.size(), '0');
        values_[name] = std::move(text);
    }
    void text(std::string_view name, std::string value)
    {
        field(name);
        values_[name] = std::move(value);
    }
    void box(std::string_view name, bool on) { text(name, on ? "checked" : "unchecked"); }

    // The input groups of block 0: bit k-1 of L0 (convention) and L1
    // (restore signalling) for input k.
    void inputGroups(int conventionBits, int restoreBits)
    {
        for (const FieldDef& f : format_.fields) {
            if (f.kind != FieldKind::RadioGroup || f.place.section != Section::Inputs)
                continue;
            const bool restore = f.place.column == Column::BP;
            const int bit = ((restore ? restoreBits : conventionBits) >> f.place.row) & 1;
            values_[f.name] = restore ? (bit ? "P" : "B") : (bit ? "NO" : "NC");
        }
    }

    std::vector<DecodedField> inPanelOrder() const
    {
        std::vector<DecodedField> out;
        for (const FieldDef& f : format_.fields)
            if (const auto it = values_.find(f.name); it != values_.end())
                out.push_back({f.name, f.label, f.unit, it->second});
        return out;
    }

private:
    const FieldDef& field(std::string_view name) const
    {
        const FieldDef* f = format_.find(name);
        if (!f)
            throw std::logic_error("decoder names an unknown field " + std::string(name));
        return *f;
    }

    const FormatDef& format_;
    std::map<std::string_view, std::string> values_;
};

using Logical = std::array<int, kBlockSize>;

// The octal address word: group, system and three octal digits, each
// reversed into its own slot.
void decodeOkt(Fields& out, const Logical& L)
{
    out.inputGroups(L[0], L[1]);
    out.number("Licz_kod_okt", L[2] & 0x0F);
    out.box("Alarm_zas_akt", L[2] & 0x20);
    out.number("Licz_test_okt", (L[3] & 0x0F) - 1);
    out.box("Zerow_czas_test_okt", L[3] & 0x40);
    out.number("Licz_alarm_okt", L[4]);
    out.number("Czas_testh_okt", L[5] / 4);
    out.number("Czas_test_okt", L[5] % 4);
    out.number("Czas_alarm_okt", L[6]);
    out.number("Czash_zas_okt", L[7] / 4);
    out.number("Czas_zas_okt", L[7] % 4);
    const int w = L[8] << 8 | L[9];
    out.text("Nr_grup_okt", std::string(1, static_cast<char>('A' + rev(w, 4))));
    out.number("Nr_sys_okt", rev(w >> 4, 2));
    out.text("Nr_nad_okt",
             std::string{static_cast<char>('0' + rev(w >> 6, 3)),
                         static_cast<char>('0' + rev(w >> 9, 3)),
                         static_cast<char>('0' + rev(w >> 12, 3))});
}

void decodeDec(Fields& out, const Logical& L)
{
    out.inputGroups(L[0], L[1]);
    out.number("Licz_kod_dec", L[2] & 0x0F);
    out.box("Alarm_zas_akt_dec", L[2] & 0x20);
    out.number("Licz_test_dec", (L[3] & 0x0F) - 1);
    out.box("Zerow_czas_test_dec", L[3] & 0x40);
    out.number("Licz_alarm_dec", L[4]);
    out.number("Czash_test_dec", L[5] / 4);
    out.number("Czas_test_dec", L[5] % 4);
    out.number("Czas_alarm_dec", L[6]);
    out.number("Czash_zas_dec", L[7] / 4);
    out.number("Czas_zas_dec", L[7] % 4);
    const int w = L[8] << 8 | L[9];
    out.number("MaskEdit1", rev(w >> 4, 2) + ((L[2] & 0x40) ? 4 : 0));
    out.number("Nr_nad_dec",
               rev(w, 4) | rev(w >> 12, 3) << 4 | rev(w >> 9, 3) << 7 | rev(w >> 6, 3) << 10);
}

void decodeVis1(Fields& out, const Logical& L, const Block& wire)
{
    out.inputGroups(L[0], L[1]);
    out.number("Licz_kod_vis", L[2] & 0x0F);
    out.box("Bat_akt", L[2] & 0x10);
    out.box("Zasil_akt", L[2] & 0x20);
    out.number("Licz_test_vis", (L[3] & 0x0F) - 1);
    out.box("Zero_alarm", L[3] & 0x40);
    out.text("Kodt", std::string(1, hexDigit(rev(L[4] >> 4, 4))));
    out.number("Licz_alarm_vis", L[4] & 0x0F);
    out.number("Czash_test_vis", L[5] / 4);
    out.number("Czas_test_vis", L[5] % 4);
    out.number("Czas_alarm_vis", L[6]);
    out.number("Czash_zasil_vis", L[7] / 4);
    out.number("Czas_zasil_vis", L[7] % 4);
    out.number("Nr_sys_vis", wire[8]); // sent unreversed
    const int v = L[9] | ((L[2] & 0x40) ? 0x100 : 0);
    out.text("Nr_nad_vis",
             std::string{static_cast<char>('0' + rev(v, 3)),
                         static_cast<char>('0' + rev(v >> 3, 3)),
                         static_cast<char>('0' + rev(v >> 6, 3))});
}

void decodeCodes(Fields& out, const Logical& L,
                 const std::array<std::string_view, kBlockSize>& codes)
{
    for (std::size_t i = 0; i < codes.size(); ++i)
        out.text(codes[i], std::string(1, hexDigit(rev(L[i], 4))));
}

struct CenturionNames {
    std::string_view system, subscriber, codes, tests, alarms, testTime, alarmTime;
    std::string_view delayHours, delayQuarters, mainsAlarm, repeaters;
};

constexpr CenturionNames kNok = {"Nr_sieci_nok",    "Nr_nad_nok",     "Licz_kod_nok",
                                 "Licz_test_nok",   "Licz_alarm_nok", "Czas_test_nok",
                                 "Czas_alarm_nok",  "Czash_zas_nok",  "Czas_zas_nok",
                                 "Alarm_zasil_akt", "Wlacz_retr"};
constexpr CenturionNames kMul = {"Nr_sieci_mul",    "Nr_nad_mul",      "Licz_kod_mul",
                                 "Licz_test_mul",   "Licz_alarm_mul",  "Czas_test_mul",
                                 "Czas_alarm_mul",  "Czash_zasil_mul", "Czas_zasil_mul",
                                 "Alarm_zasil_mul", "Retr_wlacz"};

void decodeCenturion(Fields& out, const Logical& L, const CenturionNames& n)
{
    out.inputGroups(L[0], 0);
    out.number(n.codes, (L[2] & 0x0F) * 2); // the count's lowest bit is not sent
    out.box(n.mainsAlarm, L[2] & 0x20);
    out.box(n.repeaters, L[2] & 0x40);
    out.number(n.tests, (L[3] & 0x0F) - 1);
    out.number(n.alarms, L[4] & 0x0F);
    out.number(n.testTime, L[5]);
    out.number(n.alarmTime, L[6] & 0x7F);
    out.number(n.delayHours, L[7] / 4);
    out.number(n.delayQuarters, L[7] % 4);
    const int address = L[8] << 8 | L[9];
    out.number(n.system, address >> 4);
    out.number(n.subscriber, (address & 0x0F) << 4 | L[4] >> 4);
}

} // namespace

std::vector<DecodedField> decodeBlock(const FormatDef& format, int blockIndex, const Block& wire)
{
    if (blockIndex < 0 || blockIndex >= static_cast<int>(format.blocks.size()))
        throw std::out_of_range("format " + std::string(format.suffix) + " has no block " +
                                std::to_string(blockIndex));
    Logical L{};
    for (std::size_t i = 0; i < wire.size(); ++i)
        L[i] = InvertByte(wire[i]);

    Fields out(format);
    const std::string_view s = format.suffix;
    if (s == "okt")
        decodeOkt(out, L);
    else if (s == "dec")
        decodeDec(out, L);
    else if (s == "vis" && blockIndex == 0)
        decodeVis1(out, L, wire);
    else if (s == "vis")
        decodeCodes(out, L, blockIndex == 1 ? milcol::kAlarmCodeBytes : milcol::kRestoreCodeBytes);
    else if (s == "nok")
        decodeCenturion(out, L, kNok);
    else if (s == "mul")
        decodeCenturion(out, L, kMul);
    else
        throw std::out_of_range("no decoder for format " + std::string(s));
    return out.inPanelOrder();
}

std::optional<char> decodeFrequency(const Block& wire, const std::array<std::uint8_t, 4>& codeWire)
{
    for (int i = 0; i < 5; ++i)
        if (wire[static_cast<std::size_t>(i)] != 0)
            return std::nullopt;
    for (std::size_t i = 0; i < codeWire.size(); ++i)
        if (wire[6 + i] != codeWire[i])
            return std::nullopt;
    for (int f = 0; f < 4; ++f)
        if (wire[5] == InvertByte(f * 16))
            return static_cast<char>('A' + f);
    return std::nullopt;
}

} // namespace kn330
