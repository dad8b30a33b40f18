// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "field_names.h"

namespace kn330 {

std::string fieldForMessage(const FormatDef& format, std::string_view name)
{
    const FieldDef* field = format.find(name);
    // No such field, or a field without a label: the control name itself is used.
    if (field == nullptr || field->label.empty())
        return std::string(name);
    std::string_view label = field->label;
    // One closing colon is dropped, so the label "Numer systemu:" comes back as "Numer systemu" in
    // quotes.
    if (label.ends_with(':'))
        label.remove_suffix(1);
    return "\"" + std::string(label) + "\"";
}

} // namespace kn330
