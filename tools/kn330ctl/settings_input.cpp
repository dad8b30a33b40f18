// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "settings_input.h"

#include "cli_error.h"
#include "cli_text.h"
#include "edit_mask.h"
#include "file_error.h"
#include "io_loops.h"
#include "record_codec.h"
#include "record_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

namespace kn330::cli {

namespace fs = std::filesystem;

namespace {

CliError tooShort(const std::string& name, std::uintmax_t size, const FormatDef& format)
{
    // The byte count is clamped to the int range because tr's plural argument is an int. The
    // message also names the format's caption, its file suffix and the record size it expects.
    return badInput(
        filled(CliText::tr("%1: %n bytes, but a %2 settings file (*.%3) has %4", nullptr,
                           static_cast<int>(
                               std::min<std::uintmax_t>(size, std::numeric_limits<int>::max()))),
               {name, format.caption, format.suffix, std::to_string(format.recordSize)}));
}

struct RecordBytes {
    std::vector<std::uint8_t> record;
    // Bytes after the record are only counted; their contents are never kept.
    std::size_t after = 0; // bytes after the record
};

// Standard input to its end: the first record is kept, the rest only
// counted, so that whatever writes into the pipe is never cut off.
RecordBytes readStandardInput(const FormatDef& format)
{
    // Refuses a terminal on standard input, so the command does not sit waiting for typed
    // settings.
    if (::isatty(STDIN_FILENO))
        throw badInput(filled(CliText::tr("standard input is a terminal; give a settings file, "
                                          "or send one into standard input")));
    const auto recordSize = static_cast<std::size_t>(format.recordSize);
    RecordBytes bytes;
    bytes.record.resize(recordSize);
    // Reads into a buffer that holds exactly one record.
    ReadResult got = readUpTo(STDIN_FILENO, bytes.record);
    std::array<std::uint8_t, 4096> rest{};
    // Only when the record filled completely does it go on draining the rest, 4096 bytes at a
    // time. A chunk that comes back short is taken as the end.
    while (got.error == 0 && got.count == recordSize) {
        const ReadResult more = readUpTo(STDIN_FILENO, rest);
        bytes.after += more.count;
        // An error while draining is carried into got.error, so it is reported like an error in
        // the record itself.
        got.error = more.error;
        if (more.count < rest.size())
            break;
    }
    if (got.error != 0)
        throw badInput(
            filled(CliText::tr("cannot read standard input: %1"), {systemErrorText(got.error)}));
    // A clean read that ended before a full record was read.
    if (got.count < recordSize)
        throw tooShort(filled(CliText::tr("standard input")), got.count, format);
    return bytes;
}

RecordBytes readFile(const fs::path& file, const FormatDef& format)
{
    const auto recordSize = static_cast<std::size_t>(format.recordSize);
    // The kind first: a pipe or a device has no size to compare.
    std::error_code ec;
    // fs::status follows symbolic links, so a link to a regular file is accepted.
    const fs::file_status status = fs::status(file, ec);
    if (ec)
        throw badInput(file.string() + ": " + systemErrorText(ec.value()));
    // A directory is reported with the system's EISDIR text. Any other non-regular kind, such as a
    // pipe or a device, is reported as not a file.
    if (fs::is_directory(status))
        throw badInput(fileErrorText(FileError::system(file, EISDIR)));
    if (!fs::is_regular_file(status))
        throw badInput(fileErrorText(FileError::notAFile(file)));
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec)
        throw badInput(file.string() + ": " + systemErrorText(ec.value()));
    // Checking the size first gives the clear "N bytes, but ..." message before any read is
    // attempted.
    if (size < recordSize)
        throw tooShort(file.string(), size, format);
    RecordBytes bytes;
    try {
        // The window's own read: a file marked read-only loads.
        bytes.record = readRecord(file, recordSize, RecordAccess::Read);
    } catch (const FileError& e) {
        // The file passed the size check but was short when read, so the message uses the size
        // readRecord actually found.
        if (e.reason() == FileError::Reason::TooShort) // shortened since we looked
            throw tooShort(file.string(), e.actualSize(), format);
        throw badInput(fileErrorText(e));
    }
    // The trailing count comes from the size measured before the read and is not measured again.
    bytes.after = static_cast<std::size_t>(size - recordSize);
    return bytes;
}

// Puts the loaded values into the panel in the record's order, as the
// window sets its controls: a text is fitted to the field's mask, and when
// that changes the field, the field's change check runs and may put another
// text in. Checks on leaving a field do not run; a loaded text one of them
// would replace is only recorded.
LoadedSettings load(const FormatDef& format, const std::vector<LoadedValue>& values)
{
    LoadedSettings loaded{PanelState(format), {}, 0};
    PanelState& panel = loaded.panel;
    for (const LoadedValue& v : values) {
        const FieldDef& field = format.fields.at(static_cast<std::size_t>(v.field));
        const auto* fileText = std::get_if<std::string>(&v.value);
        if (!fileText) {
            // Values that are not text go straight into the panel, with no mask and no check.
            panel.setValue(v.field, v.value);
            continue;
        }
        // The shown text is compared before and after, so the change check runs only when setting
        // the text really changed the field, as a change event in the window would.
        const std::string before = panel.shown(field.name);
        panel.setText(field.name, *fileText);
        // The correction starts as a Mask correction, holding the file's text and the panel's text
        // after masking. It is kept only if it changed the text or a load check ran.
        Correction c{&field, CorrectedBy::Mask, *fileText, panel.text(field.name), {}, {}};
        const bool changed = panel.shown(field.name) != before;
        if (changed && field.check.when == CheckWhen::Change) {
            // The change check may replace the text. The panel then holds the check's text, and
            // the correction records it with the check's message.
            if (const auto outcome = runCheck(field.check, panel.text(field.name))) {
                panel.setText(field.name, outcome->newText);
                c.by = CorrectedBy::LoadCheck;
                c.sentText = panel.text(field.name);
                c.message = outcome->message;
            }
        }
        if (c.by == CorrectedBy::LoadCheck || c.sentText != c.fileText)
            loaded.corrections.push_back(c);
        // The exit check runs only to report. The panel keeps its text, and the text the check
        // would put in is stored as checkText. A field can therefore add two corrections: one from
        // loading and one from the exit check.
        if (field.check.when == CheckWhen::Exit) {
            if (const auto outcome = runCheck(field.check, panel.text(field.name)))
                loaded.corrections.push_back({&field, CorrectedBy::ExitCheck, *fileText,
                                              panel.text(field.name), outcome->newText,
                                              outcome->message});
        }
    }
    return loaded;
}

} // namespace

// "-" stands for standard input, both here and in inputName.
bool isStandardStream(const fs::path& file) { return file == "-"; }

std::string inputName(const fs::path& file)
{
    return isStandardStream(file) ? filled(CliText::tr("standard input")) : file.string();
}

LoadedSettings readSettings(const fs::path& file, const FormatDef& format)
{
    const RecordBytes bytes =
        isStandardStream(file) ? readStandardInput(format) : readFile(file, format);
    // The bytes after the record are not decoded; only their count is passed on to the caller.
    LoadedSettings loaded = load(format, loadRecord(format, bytes.record));
    loaded.bytesAfterRecord = bytes.after;
    return loaded;
}

std::string describe(const Correction& c)
{
    switch (c.by) {
    case CorrectedBy::Mask:
        return filled(CliText::tr("\"%1\" does not fit the field's mask \"%2\"; loaded as \"%3\""),
                      {c.fileText, c.field->mask, c.sentText});
    case CorrectedBy::LoadCheck:
        // An empty text means the check cleared the field, so the wording changes from "puts ...
        // in" to "clears the field". The ExitCheck case below chooses the same way on checkText.
        return c.sentText.empty()
            ? filled(CliText::tr("\"%1\" is refused by the field's check on load, which shows "
                                 "\"%2\" and clears the field"),
                     {c.fileText, c.message})
            : filled(CliText::tr("\"%1\" is refused by the field's check on load, which shows "
                                 "\"%2\" and puts \"%3\" in"),
                     {c.fileText, c.message, c.sentText});
    case CorrectedBy::ExitCheck:
        return c.checkText.empty()
            ? filled(CliText::tr("\"%1\" stands as loaded; on leaving the field, its check would "
                                 "show \"%2\" and clear the field"),
                     {c.sentText, c.message})
            : filled(CliText::tr("\"%1\" stands as loaded; on leaving the field, its check would "
                                 "show \"%2\" and put \"%3\" in"),
                     {c.sentText, c.message, c.checkText});
    }
    // Reached only for a CorrectedBy value that the switch does not list, which gives an empty
    // text.
    return {};
}

std::vector<Correction> remainingCorrections(const LoadedSettings& loaded,
                                             const std::vector<FieldOverride>& overrides)
{
    std::vector<Correction> remaining;
    for (const Correction& c : loaded.corrections) {
        // Drops each correction whose field an override names, matched by exact field name. The
        // rest keep their order.
        const bool replaced =
            std::any_of(overrides.begin(), overrides.end(),
                        [&](const FieldOverride& o) { return o.name == c.field->name; });
        if (!replaced)
            remaining.push_back(c);
    }
    return remaining;
}

} // namespace kn330::cli
