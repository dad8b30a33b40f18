// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "field_overrides.h"

#include "cli_error.h"
#include "edit_mask.h"
#include "field_words.h"

namespace kn330::cli {

namespace {

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

CliError refused(const FieldOverride& o, const std::string& why)
{
    return badInput("--set " + o.name + "=" + o.value + ": " + why);
}

// The shown text of a masked edit after the installer has typed `value`
// into it from its first position.
std::string typeInto(const FieldDef& field, const FieldOverride& o)
{
    const EditMask mask(field.mask);
    const std::string maskText = "the field's mask " + inQuotes(field.mask);
    if (o.value.size() > static_cast<std::size_t>(mask.length()))
        throw refused(o,
                      "longer than " + maskText + " allows (" + std::to_string(mask.length()) +
                          " characters)");
    std::string shown = mask.emptyShown();
    for (std::size_t i = 0; i < o.value.size(); ++i) {
        const int pos = static_cast<int>(i);
        const char typed = o.value[i];
        const EditMask::Position& p = mask.position(pos);
        if (p.kind == EditMask::Kind::Literal) {
            if (typed != p.literal)
                throw refused(o,
                              maskText + " has " + inQuotes(std::string(1, p.literal)) +
                                  " at position " + std::to_string(pos + 1));
            continue;
        }
        const char c = mask.accept(pos, typed);
        if (c == '\0')
            throw refused(o,
                          maskText + " does not take " + inQuotes(std::string(1, typed)) +
                              " at position " + std::to_string(pos + 1));
        shown[i] = c;
    }
    if (!mask.isComplete(shown))
        throw refused(o, "does not fill " + maskText);
    return shown;
}

} // namespace

FieldOverride parseOverride(std::string_view argument)
{
    const auto eq = argument.find('=');
    if (eq == std::string_view::npos || eq == 0)
        throw badInput("--set " + std::string(argument) + ": expected NAME=VALUE");
    return {std::string(argument.substr(0, eq)), std::string(argument.substr(eq + 1))};
}

std::optional<std::string_view> checkRefusal(const FieldDef& field, std::string_view text)
{
    if (field.check.when == CheckWhen::Never)
        return std::nullopt;
    if (const auto outcome = runCheck(field.check, text))
        return outcome->message;
    return std::nullopt;
}

void applyOverride(PanelState& panel, const FieldOverride& o)
{
    const FormatDef& format = panel.format();
    const int index = format.indexOf(o.name);
    if (index < 0)
        throw badInput("--set " + o.name + "=" + o.value + ": no field " + o.name + " in " +
                       std::string(format.caption) + " (" + std::string(format.suffix) +
                       "); \"kn330ctl show\" lists the field names");
    const FieldDef& field = format.fields[static_cast<std::size_t>(index)];

    switch (field.kind) {
    case FieldKind::MaskEdit:
        panel.setValue(index, typeInto(field, o));
        if (const auto message = checkRefusal(field, panel.text(field.name)))
            throw refused(o, "refused by the field's check: " + inQuotes(*message));
        return;
    case FieldKind::CheckBox:
        if (const auto on = parseFlag(o.value)) {
            panel.setValue(index, *on);
            return;
        }
        throw refused(o, "a check box takes 1, 0, true or false");
    case FieldKind::RadioGroup:
        if (const auto item = parseChoice(field, o.value)) {
            panel.setValue(index, *item);
            return;
        }
        if (const auto names = choiceNames(field))
            throw refused(o,
                          "the group takes 0 or 1, " + std::string((*names)[0]) + " or " +
                              std::string((*names)[1]));
        throw refused(o, "the group takes 0 or 1");
    }
}

} // namespace kn330::cli
