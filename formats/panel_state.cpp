// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "edit_mask.h"
#include "format.h"

#include <stdexcept>

namespace kn330 {

// Returns null for an unknown name. Otherwise it points into `fields`, so the pointer is
// invalidated if `fields` is changed later.
const FieldDef* FormatDef::find(std::string_view name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &fields[static_cast<std::size_t>(i)];
}

// A linear search in table order. If a name appeared twice, only the first entry would ever be
// found. Returns -1 when the name is absent.
int FormatDef::indexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Intended for codec setup while building a format: a missing name or a kind mismatch is a table
// defect, so it throws std::logic_error. The returned name lets PanelState::at detect a reference
// taken from another format.
FieldRef FormatDef::field(std::string_view name, FieldKind kind) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw std::logic_error("format " + std::string(suffix) + " has no field " +
                               std::string(name));
    if (fields[static_cast<std::size_t>(i)].kind != kind)
        throw std::logic_error("field " + std::string(name) + " of format " + std::string(suffix) +
                               " is of another kind");
    return {i, fields[static_cast<std::size_t>(i)].name};
}

// Keeps one value per field, in table order. Edits start with their initial text fitted through
// their mask, check boxes are on for any non-zero initialIndex, and radio groups keep the index as
// given.
PanelState::PanelState(const FormatDef& format) : format_(&format)
{
    values_.reserve(format.fields.size());
    for (const FieldDef& f : format.fields) {
        switch (f.kind) {
        case FieldKind::MaskEdit: values_.emplace_back(EditMask(f.mask).fit(f.initialText)); break;
        case FieldKind::CheckBox: values_.emplace_back(f.initialIndex != 0); break;
        case FieldKind::RadioGroup: values_.emplace_back(f.initialIndex); break;
        }
    }
}

// For lookups by run-time name: an unknown name throws std::out_of_range and a wrong kind throws
// std::invalid_argument.
int PanelState::require(std::string_view name, FieldKind kind) const
{
    const int i = format_->indexOf(name);
    if (i < 0)
        throw std::out_of_range("no field " + std::string(name) + " in format " +
                                std::string(format_->suffix));
    if (format_->fields[static_cast<std::size_t>(i)].kind != kind)
        throw std::invalid_argument("field " + std::string(name) + " is of another kind");
    return i;
}

// The stored edit value as displayed, mask literals included.
const std::string& PanelState::shown(std::string_view name) const
{
    return std::get<std::string>(
        values_[static_cast<std::size_t>(require(name, FieldKind::MaskEdit))]);
}

// Stores the string as given, without fitting it through the mask. setText is the call that does
// the fitting.
void PanelState::setShown(std::string_view name, std::string shown)
{
    values_[static_cast<std::size_t>(require(name, FieldKind::MaskEdit))] = std::move(shown);
}

// Passes the shown value through the field's mask and returns the text it yields.
std::string PanelState::text(std::string_view name) const
{
    const int i = require(name, FieldKind::MaskEdit);
    return EditMask(format_->fields[static_cast<std::size_t>(i)].mask)
        .textOf(std::get<std::string>(values_[static_cast<std::size_t>(i)]));
}

// Fits the text through the field's mask before storing it, as the constructor does with initial
// values.
void PanelState::setText(std::string_view name, std::string_view text)
{
    const int i = require(name, FieldKind::MaskEdit);
    values_[static_cast<std::size_t>(i)] =
        EditMask(format_->fields[static_cast<std::size_t>(i)].mask).fit(text);
}

bool PanelState::checked(std::string_view name) const
{
    return std::get<bool>(values_[static_cast<std::size_t>(require(name, FieldKind::CheckBox))]);
}

void PanelState::setChecked(std::string_view name, bool on)
{
    values_[static_cast<std::size_t>(require(name, FieldKind::CheckBox))] = on;
}

int PanelState::index(std::string_view name) const
{
    return std::get<int>(values_[static_cast<std::size_t>(require(name, FieldKind::RadioGroup))]);
}

void PanelState::setIndex(std::string_view name, int index)
{
    values_[static_cast<std::size_t>(require(name, FieldKind::RadioGroup))] = index;
}

// values_.at throws std::out_of_range for a bad index. The variant alternative must match the
// current one, so a check box can never receive text.
void PanelState::setValue(int field, FieldValue v)
{
    FieldValue& slot = values_.at(static_cast<std::size_t>(field));
    if (slot.index() != v.index())
        throw std::invalid_argument(
            "value of another kind for field " +
            std::string(format_->fields[static_cast<std::size_t>(field)].name));
    slot = std::move(v);
}

const FieldValue& PanelState::at(FieldRef field) const
{
    // Found in another format's table: the index would name another field.
    if (field.index < 0 || static_cast<std::size_t>(field.index) >= values_.size() ||
        format_->fields[static_cast<std::size_t>(field.index)].name != field.name)
        throw std::invalid_argument("no field " + std::string(field.name) + " in format " +
                                    std::string(format_->suffix));
    return values_[static_cast<std::size_t>(field.index)];
}

const std::string& PanelState::shown(FieldRef field) const
{
    return std::get<std::string>(at(field));
}

// Reads the mask from the field's definition, then takes the shown value through the checked
// shown(FieldRef).
std::string PanelState::text(FieldRef field) const
{
    return EditMask(format_->fields[static_cast<std::size_t>(field.index)].mask)
        .textOf(shown(field));
}

// Throws through at() for a foreign reference. std::get throws std::bad_variant_access if the
// field is not a check box.
bool PanelState::checked(FieldRef field) const { return std::get<bool>(at(field)); }

// Same checks as checked(FieldRef), for radio-group indexes.
int PanelState::index(FieldRef field) const { return std::get<int>(at(field)); }

} // namespace kn330
