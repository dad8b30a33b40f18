// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// A settings file of one kind (KN330_FUZZ_SUFFIX), any bytes and any length,
// loaded as the "Załaduj" button loads it: the record read from the file,
// its values put into the panel, the change checks run on the loaded texts,
// and then the panel saved and encoded. Each step either succeeds or raises
// one of the core's own errors; anything else (another exception, a memory
// error, a value the panel cannot take) is a fault.

#include "decode.h"
#include "errors.h"
#include "file_error.h"
#include "format.h"
#include "record_codec.h"
#include "record_file.h"

#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <span>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace kn330;

const FormatDef& format()
{
    static const FormatDef& f = formatBySuffix(KN330_FUZZ_SUFFIX);
    return f;
}

// The file the loader reads: an anonymous in-memory file, rewritten for
// every input, so no fuzz run leaves files behind.
const std::string& scratchFile()
{
    static const std::string path = [] {
        const int fd = ::memfd_create("kn330-settings-fuzz", MFD_CLOEXEC);
        FUZZ_REQUIRE(fd >= 0);
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void putFile(const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(scratchFile().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    FUZZ_REQUIRE(fd >= 0);
    FUZZ_REQUIRE(size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size));
    ::close(fd);
}

// The checks a masked edit runs when the program changes its text: the
// window runs them for every field a load sets.
void runChangeChecks(PanelState& panel)
{
    for (const FieldDef& field : panel.format().fields) {
        if (field.kind != FieldKind::MaskEdit || field.check.when != CheckWhen::Change)
            continue;
        if (auto outcome = runCheck(field.check, panel.text(field.name)))
            panel.setText(field.name, outcome->newText);
    }
}

bool sameValues(const PanelState& a, const PanelState& b)
{
    for (std::size_t i = 0; i < a.format().fields.size(); ++i)
        if (a.value(static_cast<int>(i)) != b.value(static_cast<int>(i)))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FormatDef& f = format();
    const auto recordSize = static_cast<std::size_t>(f.recordSize);

    putFile(data, size);
    std::vector<std::uint8_t> record;
    try {
        record = readRecord(scratchFile(), recordSize, RecordAccess::Read);
    } catch (const FileError& e) {
        FUZZ_REQUIRE(size < recordSize);
        FUZZ_REQUIRE(e.reason() == FileError::Reason::TooShort);
        return 0;
    }
    FUZZ_REQUIRE(size >= recordSize);
    FUZZ_REQUIRE(record.size() == recordSize);
    FUZZ_REQUIRE(std::equal(record.begin(), record.end(), data));

    // The bytes in memory must load the same way, and a short tail must be
    // refused rather than read past.
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        (void)loadRecord(f, bytes.first(recordSize - 1));
        FUZZ_REQUIRE(false);
    } catch (const FileError& e) {
        FUZZ_REQUIRE(e.reason() == FileError::Reason::TooShort);
    }

    PanelState panel(f);
    applyLoaded(panel, loadRecord(f, record));
    for (const FieldDef& field : f.fields) {
        if (field.kind == FieldKind::RadioGroup) {
            const int index = panel.index(field.name);
            FUZZ_REQUIRE(index >= -1 && index <= 1);
        }
    }
    runChangeChecks(panel);

    // What the panel now shows survives a save and a load unchanged.
    const std::vector<std::uint8_t> saved = saveRecord(panel);
    FUZZ_REQUIRE(saved.size() == recordSize);
    PanelState reloaded(f);
    applyLoaded(reloaded, loadRecord(f, saved));
    FUZZ_REQUIRE(sameValues(panel, reloaded));

    // Programming with the loaded values: the encoder reads every field or
    // names the one it cannot read; its block decodes again.
    for (std::size_t b = 0; b < f.blocks.size(); ++b) {
        Block block{};
        try {
            block = f.blocks[b].encode(panel);
        } catch (const Kn330Error&) {
            continue;
        }
        const auto fields = decodeBlock(f, static_cast<int>(b), block);
        FUZZ_REQUIRE(!fields.empty());
    }
    return 0;
}
