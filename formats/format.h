// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// One table per telegram format: every control of the format's panel with
// everything the window, the encoder and the settings file need to know about
// it. The panel is built from this table, the encoder reads the values it
// describes, and the settings record is laid out by its slots.

#include "transfer_buffer.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kn330 {

enum class FieldKind { MaskEdit, CheckBox, RadioGroup };

// When a field's check runs: on every change of its text (also changes made
// by the program), or when the field loses the input focus.
enum class CheckWhen { Never, Change, Exit };

enum class CheckRule {
    None,
    // Looks at the first character of the text (empty text passes):
    // below `lo` -> `belowText`, above `hi` -> `aboveText`. lo == '\0' means
    // no lower test.
    FirstCharRange,
    // Characters 1, 2, 3 ... as far as present, each tested on the current
    // text: above `hi` -> message and `aboveText` (the field is cleared).
    EachCharAbove,
    // The text read as an integer (leading and trailing blanks ignored; an
    // unreadable text ends the check silently): below `min` -> `belowText`,
    // above `max` -> `aboveText`.
    IntRange,
};

struct Check {
    CheckWhen when = CheckWhen::Never;
    CheckRule rule = CheckRule::None;
    char lo = '\0';
    char hi = '\0';
    int min = 0;
    int max = 0;
    bool hasMin = false;
    std::string_view message;
    std::string_view belowText;
    std::string_view aboveText;
};

// Where a control stands on its panel. Rows count from 0 within a section.
enum class Section {
    Params, // left column: label, field(s), unit; check boxes below
    Inputs, // right column: one row per input ("Wejście k:")
    Events, // MILCOL D event-code rows below the inputs
};

// Columns of the Inputs and Events sections.
enum class Column {
    Main = 0,    // Params: first field of the row
    Second = 1,  // Params: the quarter-hour field beside the hours field
    NcNo = 0,    // Inputs: input convention group
    BP = 1,      // Inputs: restore-signalling group
    Alarm = 2,   // Inputs / Events: alarm code ("Alarm" over "Kod")
    Restore = 3, // Inputs / Events: restore code ("Powrót" over "Kod")
    Active = 4,  // Events: the "Aktywny" check box
};

struct Placement {
    Section section = Section::Params;
    int row = 0;
    Column column = Column::Main;
};

// Settings-file slot of a field.
enum class SlotKind { None, Text, Flag, Choice };

struct Slot {
    SlotKind kind = SlotKind::None;
    int offset = -1;  // from the start of the record
    int capacity = 0; // Text: characters (the slot takes capacity + 1 bytes)
};

struct FieldDef {
    std::string_view name; // control name: "Nr_nad_okt"
    FieldKind kind = FieldKind::MaskEdit;
    std::string_view mask;        // MaskEdit: edit mask "000;1;_"
    std::string_view initialText; // MaskEdit: initial text
    int initialIndex = 0;         // RadioGroup: initial item; CheckBox: 1 checked
    std::string_view hint;        // tooltip ("" = none)
    std::string_view label;       // row label, or check box caption
    std::string_view unit;        // "[h]", "[kwd]" ... ("" = none)
    Placement place;
    Check check;
    Slot slot;
};

// A field of a format's table, looked up by name once, when the format's
// codec is built (FormatDef::field): a name missing from the table stops the
// program at start-up instead of failing in the middle of a run.
struct FieldRef {
    int index = -1;
    std::string_view name;
};

class PanelState;
class DecodedFields;

// One block of a format both ways: the encoder computes the ten bytes from
// the panel's values (as they go on the line); the decoder reads a received
// block back into the fields it carries.
struct BlockCodec {
    std::string_view statusText; // shown while the block goes out
    std::function<Block(const PanelState&)> encode;
    std::function<void(const Block& wire, DecodedFields& out)> decode;
};

struct ButtonDef {
    std::string_view name;    // "Button15"
    std::string_view caption; // "Załaduj"
    std::string_view hint;    // "" = none
    bool bold = false;
};

struct FormatDef {
    std::string_view suffix;      // "okt": control-name suffix and file extension
    std::string_view menuText;    // "KN330 - LARS Oktalny"
    std::string_view menuHandler; // "LarsOkltalny1Click"
    std::string_view panelName;   // "GroupBox1"
    std::string_view caption;     // "LARS Oktalny"
    std::string_view openDialog;  // "OpenDialog1"
    std::string_view saveDialog;  // "SaveDialog1"
    std::string_view filterName;  // "oktalny" (filter "oktalny|*.okt")
    ButtonDef loadButton, saveButton, programButton, cancelButton;
    int recordSize = 0;             // settings record, bytes
    std::vector<FieldDef> fields;   // in panel order
    std::vector<BlockCodec> blocks; // one, or three for MILCOL D
    // Labels right of each input's radio group (Centurion), "" = none.
    std::array<std::string_view, 8> inputFunctions{};
    // Column headings of the Inputs section.
    bool hasRestoreGroups = true; // "B    P" column
    bool hasEventCodes = false;   // MILCOL D code columns and event rows

    const FieldDef* find(std::string_view name) const;
    int indexOf(std::string_view name) const; // -1 when absent
    // The field `name` of `kind`; throws std::logic_error when the table has
    // no such field.
    FieldRef field(std::string_view name, FieldKind kind) const;
    template <std::size_t N>
    std::array<FieldRef, N> field(const std::array<std::string_view, N>& names,
                                  FieldKind kind) const
    {
        std::array<FieldRef, N> out;
        for (std::size_t i = 0; i < N; ++i)
            out[i] = field(names[i], kind);
        return out;
    }
};

// The five formats, in menu order: okt, dec, vis, nok, mul.
std::span<const FormatDef* const> allFormats();
const FormatDef& formatBySuffix(std::string_view suffix); // throws std::out_of_range
const FormatDef& larsOkt();
const FormatDef& larsDec();
const FormatDef& milcolVis();
const FormatDef& centurionNok();
const FormatDef& centurionMul();

// The values of one panel's controls, as the controls show them. A masked
// edit holds its shown text (one character per mask position, the blank
// character where unfilled); a check box its state; a radio group the index
// of its selected item, -1 for none.
using FieldValue = std::variant<std::string, bool, int>;

class PanelState {
public:
    explicit PanelState(const FormatDef& format); // the panel's initial values

    const FormatDef& format() const noexcept { return *format_; }

    // Masked edits.
    const std::string& shown(std::string_view name) const;
    void setShown(std::string_view name, std::string shown);
    std::string text(std::string_view name) const;              // the field's text
    void setText(std::string_view name, std::string_view text); // fitted to the mask

    bool checked(std::string_view name) const;
    void setChecked(std::string_view name, bool on);

    int index(std::string_view name) const;
    void setIndex(std::string_view name, int index);

    // The same by a field found when the format was built.
    const std::string& shown(FieldRef field) const;
    std::string text(FieldRef field) const;
    bool checked(FieldRef field) const;
    int index(FieldRef field) const;

    const FieldValue& value(int field) const { return values_.at(static_cast<std::size_t>(field)); }
    void setValue(int field, FieldValue v);

private:
    int require(std::string_view name, FieldKind kind) const;
    const FieldValue& at(FieldRef field) const;

    const FormatDef* format_;
    std::vector<FieldValue> values_;
};

// What a failing check asks of the window: show `message`, then put
// `newText` into the field (an empty text clears it).
struct CheckOutcome {
    std::string_view message;
    std::string newText;
};

// Runs a field's check on its current text. Returns nothing when the text
// passes (or cannot be read, for integer checks).
std::optional<CheckOutcome> runCheck(const Check& check, std::string_view text);

} // namespace kn330
