// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A panel's values as a terminal user or a script reads them: one entry per
// control, in panel order, with the label and unit the panel shows beside it.

#include "format.h"
#include "settings_input.h"

#include <QJsonArray>

#include <map>
#include <string>
#include <vector>

namespace kn330::cli {

struct FieldEntry {
    const FieldDef* field = nullptr;
    std::string label;   // as the panel labels the control's row and column
    std::string value;   // text, "tak"/"nie", or the item's meaning ("NO")
    bool stored = true;  // false: settings files do not hold this field
    std::string problem; // why the panel would not take the value; "" = fine
};

// `problems` maps a control name to what is wrong with its value.
std::vector<FieldEntry> describePanel(const PanelState& panel,
                                      const std::map<std::string, std::string>& problems = {});

// Aligned columns: name, label, value and unit, notes.
std::string renderText(const PanelState& panel, const std::string& source,
                       const std::vector<FieldEntry>& entries);

// {"file", "format", "caption", "fields": [{"name", "label", "unit", "kind",
// "value", "meaning"?, "stored", "problem"?}], "corrections"}; values keep
// their type (text: string, check box: bool, radio group: item index, -1 for
// none).
std::string renderJson(const PanelState& panel, const std::string& source,
                       const std::vector<FieldEntry>& entries,
                       const std::vector<Correction>& corrections);

// [{"field", "by", "fileValue", "sentValue", "checkValue"?, "message"?}]:
// the loaded values the panel changes or would change (docs/json.md).
QJsonArray correctionsJson(const std::vector<Correction>& corrections);

// A field's text as JSON: one byte, one character, as the panel takes it.
QString textJson(std::string_view text);

} // namespace kn330::cli
