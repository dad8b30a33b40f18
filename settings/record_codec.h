// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The settings records (Ustawienia_okt, _dec, _vis, _nok, _mul): a panel's
// values as the bytes of its one-record settings file and back. The layout of
// each record comes from the slots of its format table, so there is no
// per-format code here.
//
//   text slot, capacity N: length byte L, then L characters, then zeros
//   flag byte:             1 checked, 0 not
//   choice index:          32-bit signed little-endian, -1 = no item
//   everything else:       zero (reserved and filler bytes)

#include "file_error.h"
#include "format.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kn330 {

// The record of the panel's current values: recordSize bytes. A text slot
// takes the field's text (not its shown text, so unfilled positions at the
// end are not stored), cut to the slot's capacity.
std::vector<std::uint8_t> saveRecord(const PanelState& panel);

// One value read from a record, for the control format.fields[field]:
// std::string for a text slot (its characters, to be fitted to the mask),
// bool for a flag, int for a choice index (already clamped to -1..1).
struct LoadedValue {
    int field;
    FieldValue value;
};

// The values of the record at the start of `bytes`, in slot-offset order
// (the order in which the controls are set). Bytes after the record are
// ignored. A length byte above the slot's capacity is taken as the capacity:
// a text never reaches past its slot. Throws FileError (TooShort, naming no
// file) when `bytes` holds less than one record.
std::vector<LoadedValue> loadRecord(const FormatDef& format, std::span<const std::uint8_t> bytes);

// Puts loaded values into a panel without a window: texts are fitted to their
// masks as a masked edit would; no checks run.
void applyLoaded(PanelState& panel, const std::vector<LoadedValue>& values);

} // namespace kn330
