// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "record_codec.h"

#include "edit_mask.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kn330 {

namespace {

// Turns a format panel's field values into a fixed-size byte record and back, each field placed by
// its slot's kind, offset and capacity. saveRecord reads a PanelState into a zeroed record.
// loadRecord decodes a record into values sorted by slot offset, and applyLoaded then sets those
// values on a PanelState. A Text slot holds a length byte followed by its bytes, a Flag slot one
// byte, and a Choice slot four bytes stored low byte first. Any slot that falls outside the record
// stops either direction with a logic_error.
constexpr int kChoiceBytes = 4;

// A slot's size in the record: a Text slot of capacity 10 takes 11 bytes, its length byte plus 10
// text bytes.
int slotBytes(const Slot& slot)
{
    switch (slot.kind) {
    case SlotKind::Text: return slot.capacity + 1;
    case SlotKind::Flag: return 1;
    case SlotKind::Choice: return kChoiceBytes;
    case SlotKind::None: return 0;
    }
    return 0;
}

// A slot that does not fit its record is a fault of the format table.
void requireInside(const FormatDef& format, const FieldDef& field)
{
    // Example: a Text slot of capacity 10 at offset 60 in a 70-byte record ends at 60 + 11 = 71,
    // which is past 70, so this throws.
    if (field.slot.offset < 0 || field.slot.offset + slotBytes(field.slot) > format.recordSize)
        throw std::logic_error("slot of " + std::string(field.name) + " lies outside the " +
                               std::string(format.suffix) + " record");
}

} // namespace

std::vector<std::uint8_t> saveRecord(const PanelState& panel)
{
    const FormatDef& format = panel.format();
    // Starts as all zeros, so the gaps between slots and any unused tail of a Text slot are
    // written as zero.
    std::vector<std::uint8_t> record(static_cast<std::size_t>(format.recordSize), 0);
    for (const FieldDef& field : format.fields) {
        if (field.slot.kind == SlotKind::None)
            continue;
        requireInside(format, field);
        auto* at = record.data() + field.slot.offset;
        switch (field.slot.kind) {
        case SlotKind::Text: {
            std::string text = panel.text(field.name);
            // A longer text is cut to capacity, so the length byte never exceeds capacity and the
            // copy stays inside the slot.
            if (text.size() > static_cast<std::size_t>(field.slot.capacity))
                text.resize(static_cast<std::size_t>(field.slot.capacity));
            at[0] = static_cast<std::uint8_t>(text.size());
            std::copy(text.begin(), text.end(), at + 1);
            break;
        }
        case SlotKind::Flag: at[0] = panel.checked(field.name) ? 1 : 0; break;
        case SlotKind::Choice: {
            // The index as an unsigned 32-bit value, written low byte first: -1 becomes FF FF FF
            // FF, and 1 becomes 01 00 00 00.
            const auto bits = static_cast<std::uint32_t>(panel.index(field.name));
            for (int i = 0; i < kChoiceBytes; ++i)
                at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
            break;
        }
        case SlotKind::None: break;
        }
    }
    return record;
}

std::vector<LoadedValue> loadRecord(const FormatDef& format, std::span<const std::uint8_t> bytes)
{
    const auto size = static_cast<std::size_t>(format.recordSize);
    // A shorter input is refused with FileError, while any bytes past recordSize are ignored.
    if (bytes.size() < size)
        throw FileError::tooShort({}, bytes.size(), size);

    // The controls are set in the order of their slots in the record.
    std::vector<int> order;
    for (std::size_t i = 0; i < format.fields.size(); ++i) {
        if (format.fields[i].slot.kind == SlotKind::None)
            continue;
        requireInside(format, format.fields[i]);
        order.push_back(static_cast<int>(i));
    }
    // The stable sort keeps fields that share an offset in their table order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return format.fields[static_cast<std::size_t>(a)].slot.offset <
            format.fields[static_cast<std::size_t>(b)].slot.offset;
    });

    // Filled in place rather than pushed: moving a variant that holds a
    // string trips a false uninitialised-use warning of GCC 12.
    std::vector<LoadedValue> values(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        LoadedValue& v = values[k];
        v.field = order[k];
        const Slot& slot = format.fields[static_cast<std::size_t>(v.field)].slot;
        const std::uint8_t* at = bytes.data() + slot.offset;
        switch (slot.kind) {
        case SlotKind::Text: {
            // A stored length above capacity is clipped, so the read never runs past the slot.
            const int length = std::min<int>(at[0], slot.capacity);
            v.value.emplace<std::string>(at + 1, at + 1 + length);
            break;
        }
        case SlotKind::Flag: v.value.emplace<bool>(at[0] != 0); break;
        case SlotKind::Choice: {
            // Reassembled low byte first, then read as signed: 05 00 00 00 gives 5, which is
            // clamped to 1.
            std::uint32_t bits = 0;
            for (int b = 0; b < kChoiceBytes; ++b)
                bits |= static_cast<std::uint32_t>(at[b]) << (8 * b);
            // Every group has two items: below -1 means none, above 1 the last.
            v.value.emplace<int>(
                std::clamp(static_cast<int>(static_cast<std::int32_t>(bits)), -1, 1));
            break;
        }
        case SlotKind::None: break;
        }
    }
    return values;
}

void applyLoaded(PanelState& panel, const std::vector<LoadedValue>& values)
{
    const FormatDef& format = panel.format();
    for (const LoadedValue& v : values) {
        const FieldDef& field = format.fields.at(static_cast<std::size_t>(v.field));
        // Text goes through the field's edit mask (fit) before it is set; flags and choices are
        // set as decoded.
        if (const auto* text = std::get_if<std::string>(&v.value))
            panel.setValue(v.field, EditMask(field.mask).fit(*text));
        else
            panel.setValue(v.field, v.value);
    }
}

} // namespace kn330
