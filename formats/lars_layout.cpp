// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "lars_layout.h"

#include "wire.h"

namespace kn330::lars {

// Every lookup also checks the kind, so a wrong kind fails at construction just as a missing name
// does.
Fields::Fields(const FormatDef& d, const Names& n)
    : codes(d.field(n.codes, FieldKind::MaskEdit)),
      mainsAlarm(d.field(n.mainsAlarm, FieldKind::CheckBox)),
      tests(d.field(n.tests, FieldKind::MaskEdit)),
      testReset(d.field(n.testReset, FieldKind::CheckBox)),
      alarms(d.field(n.alarms, FieldKind::MaskEdit)),
      testHours(d.field(n.testHours, FieldKind::MaskEdit)),
      testQuarters(d.field(n.testQuarters, FieldKind::MaskEdit)),
      alarmTime(d.field(n.alarmTime, FieldKind::MaskEdit)),
      delayHours(d.field(n.delayHours, FieldKind::MaskEdit)),
      delayQuarters(d.field(n.delayQuarters, FieldKind::MaskEdit)),
      inputGroups(d.field(n.inputGroups, FieldKind::RadioGroup)),
      restoreGroups(d.field(n.restoreGroups, FieldKind::RadioGroup))
{
}

Block withAddressWord(std::array<int, kBlockSize> L, int word)
{
    // Only the low 16 bits are kept, so 0x18028 becomes 0x8028; byte 8 then takes 0x80 and byte 9
    // takes 0x28.
    word %= 65536;
    L[8] = word >> 8;
    L[9] = word & 0xFF;
    // Callers pass logical values, and toWire turns all ten bytes into line form.
    return toWire(L);
}

int decodeBytes0to7(const Block& wire, const Fields& f, DecodedFields& out)
{
    const decoding::Logical L = decoding::logical(wire);
    out.inputGroups(L[0], L[1]);
    // Bits 0x80, 0x10 and 0x40 of byte 2 are not read here.
    out.number(f.codes, L[2] & 0x0F);
    out.box(f.mainsAlarm, L[2] & 0x20);
    // This undoes the encoder's + 1: a low nibble of 3 gives 2.
    out.number(f.tests, (L[3] & 0x0F) - 1);
    out.box(f.testReset, L[3] & 0x40);
    out.number(f.alarms, L[4]);
    // This inverts hours * 4 + quarters: 49 gives 12 h and 1 quarter.
    out.number(f.testHours, L[5] / 4);
    out.number(f.testQuarters, L[5] % 4);
    out.number(f.alarmTime, L[6]);
    out.number(f.delayHours, L[7] / 4);
    out.number(f.delayQuarters, L[7] % 4);
    return L[8] << 8 | L[9];
}

} // namespace kn330::lars
