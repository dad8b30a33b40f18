// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// LARS octal and LARS1 decimal lay out bytes 0 to 7 of their block alike
// (input groups, counts, flags, times); they differ in the address bytes, in
// the upper bits of byte 2 and in how their encoders read the panel's texts,
// so each keeps its own encoder and this holds what they share.

#include "decode.h"
#include "format.h"

#include <array>
#include <string_view>

namespace kn330::lars {

// The format's names of the fields of bytes 0 to 7.
struct Names {
    std::string_view codes, mainsAlarm, tests, testReset, alarms, testHours, testQuarters;
    std::string_view alarmTime, delayHours, delayQuarters;
    std::array<std::string_view, 8> inputGroups, restoreGroups;
};

// Those fields, found in the format's table.
struct Fields {
    Fields(const FormatDef& format, const Names& names);

    FieldRef codes, mainsAlarm, tests, testReset, alarms, testHours, testQuarters;
    FieldRef alarmTime, delayHours, delayQuarters;
    std::array<FieldRef, 8> inputGroups, restoreGroups;
};

// The block with bytes 8 and 9 holding the address word `word` (wrapped at
// 16 bits), in line form.
Block withAddressWord(std::array<int, kBlockSize> L, int word);

// Reads bytes 0 to 7 of `wire` into `out`; returns the address word of bytes
// 8 and 9 (logical form).
int decodeBytes0to7(const Block& wire, const Fields& f, DecodedFields& out);

} // namespace kn330::lars
