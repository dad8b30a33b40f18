// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "field_overrides.h"

#include "cli_error.h"
#include "cli_text.h"
#include "edit_mask.h"
#include "field_words.h"

namespace kn330::cli {

namespace {

// Every refusal in this file goes through here, so each message starts with the whole argument as
// given (for example "--set NAME=12: ..."), and the installer sees the field and the value that
// were refused.
CliError refused(const FieldOverride& o, const std::string& why)
{
    return badInput("--set " + o.name + "=" + o.value + ": " + why);
}

std::string character(char c) { return std::string(1, c); }

// The shown text of a masked edit after the installer has typed `value`
// into it from its first position.
std::string typeInto(const FieldDef& field, const FieldOverride& o)
{
    const EditMask mask(field.mask);
    const std::string_view maskText = field.mask;
    // Value character i is typed into mask position i, with no skipping, so the value may be
    // shorter than the mask (isComplete judges that below) but never longer.
    if (o.value.size() > static_cast<std::size_t>(mask.length()))
        throw refused(o,
                      filled(CliText::tr("longer than the field's mask \"%1\" allows (%n "
                                         "characters)",
                                         nullptr, mask.length()),
                             {maskText}));
    // Positions past the end of the value keep what emptyShown put there, which is what lets
    // isComplete find a value that stops short.
    std::string shown = mask.emptyShown();
    for (std::size_t i = 0; i < o.value.size(); ++i) {
        const int pos = static_cast<int>(i);
        const char typed = o.value[i];
        const EditMask::Position& p = mask.position(pos);
        // A literal position is not stepped over: the value must carry that very character there,
        // so for a literal ':' at the third position the value's third character must be ':';
        // shown keeps what emptyShown holds at that position.
        if (p.kind == EditMask::Kind::Literal) {
            if (typed != p.literal)
                throw refused(o,
                              filled(CliText::tr("the field's mask \"%1\" has \"%2\" at "
                                                 "position %3"),
                                     {maskText, character(p.literal), std::to_string(pos + 1)}));
            continue;
        }
        // accept gives the character as the edit would show it, possibly changed from the typed
        // one, or '\0' when the mask refuses it at this position.
        const char c = mask.accept(pos, typed);
        if (c == '\0')
            throw refused(o,
                          filled(CliText::tr("the field's mask \"%1\" does not take \"%2\" "
                                             "at position %3"),
                                 {maskText, character(typed), std::to_string(pos + 1)}));
        shown[i] = c;
    }
    if (!mask.isComplete(shown))
        throw refused(o, filled(CliText::tr("does not fill the field's mask \"%1\""), {maskText}));
    return shown;
}

} // namespace

// The split is at the first '=', so "N=a=b" gives the value "a=b". An empty value ("N=") passes
// here and is judged by applyOverride, but an empty name ("=5") is refused.
FieldOverride parseOverride(std::string_view argument)
{
    const auto eq = argument.find('=');
    if (eq == std::string_view::npos || eq == 0)
        throw badInput(filled(CliText::tr("--set %1: expected NAME=VALUE"), {argument}));
    return {std::string(argument.substr(0, eq)), std::string(argument.substr(eq + 1))};
}

std::optional<std::string_view> checkRefusal(const FieldDef& field, std::string_view text)
{
    // A field whose check never runs can never refuse a text.
    if (field.check.when == CheckWhen::Never)
        return std::nullopt;
    if (const auto outcome = runCheck(field.check, text))
        return outcome->message;
    return std::nullopt;
}

void applyOverride(PanelState& panel, const FieldOverride& o)
{
    const FormatDef& format = panel.format();
    // A negative index means the format has no field by that name.
    const int index = format.indexOf(o.name);
    if (index < 0)
        throw badInput(filled(CliText::tr("--set %1=%2: no field %1 in %3 (%4); \"kn330ctl show\" "
                                          "lists the field names"),
                              {o.name, o.value, format.caption, format.suffix}));
    const FieldDef& field = format.fields[static_cast<std::size_t>(index)];

    switch (field.kind) {
    case FieldKind::MaskEdit:
        // The typed text goes into the panel first and the check then reads it back from the
        // panel, as the check runs on what the field holds; a refusal throws, so the command
        // stops.
        panel.setValue(index, typeInto(field, o));
        if (const auto message = checkRefusal(field, panel.text(field.name)))
            throw refused(o,
                          filled(CliText::tr("refused by the field's check: \"%1\""), {*message}));
        return;
    case FieldKind::CheckBox:
        if (const auto on = parseFlag(o.value)) {
            panel.setValue(index, *on);
            return;
        }
        throw refused(o, filled(CliText::tr("a check box takes 1, 0, true or false")));
    case FieldKind::RadioGroup:
        // When parseChoice rejects the value, the message lists the item names only if the field
        // has them.
        if (const auto item = parseChoice(field, o.value)) {
            panel.setValue(index, *item);
            return;
        }
        if (const auto names = choiceNames(field))
            throw refused(o,
                          filled(CliText::tr("the group takes 0 or 1, %1 or %2"),
                                 {(*names)[0], (*names)[1]}));
        throw refused(o, filled(CliText::tr("the group takes 0 or 1")));
    }
}

} // namespace kn330::cli
