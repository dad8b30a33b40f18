// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The block encoders of the five formats: from a panel's values to the ten
// bytes as they go on the line (InvertByte applied, except where a format
// sends a byte unreversed). Each encoder computes the whole block before it
// returns, so a field that cannot be read (ConversionError naming the
// control) leaves nothing half-sent. The same functions are reachable through
// FormatDef::blocks.

#include "format.h"

namespace kn330 {

Block encodeOkt(const PanelState& panel);  // Przepis_okt
Block encodeDec(const PanelState& panel);  // Przepis_dec
Block encodeVis1(const PanelState& panel); // Przepis_vis: general parameters
Block encodeVis2(const PanelState& panel); // Przepis_vis2: alarm codes
Block encodeVis3(const PanelState& panel); // Przepis_vis3: restore codes
Block encodeNok(const PanelState& panel);  // Przepis_nok
Block encodeMul(const PanelState& panel);  // Przepis_mul

// Stores InvertByte of each logical byte.
Block toWire(const std::array<int, kBlockSize>& logical);

} // namespace kn330
