// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_config.h"

#include "file_error.h"
#include "record_file.h"

#include <algorithm>
#include <vector>

namespace kn330 {

std::filesystem::path portConfigPath(const std::filesystem::path& executableDir)
{
    return executableDir / "config.dat";
}

PortSelection applyPortRecord(const PortRecord& record, PortSelection start)
{
    PortSelection s = start;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (record[i] != 0) {
            s.fill(false); // one group: selecting one deselects the others
            s[i] = true;
        } else {
            s[i] = false;
        }
    }
    return s;
}

int selectedPort(const PortSelection& selection, int fallback)
{
    for (std::size_t i = 0; i < selection.size(); ++i)
        if (selection[i])
            return static_cast<int>(i) + 1;
    return fallback;
}

PortRecord portRecordOf(const PortSelection& selection)
{
    PortRecord r{};
    for (std::size_t i = 0; i < selection.size(); ++i)
        r[i] = selection[i] ? 1 : 0;
    return r;
}

std::optional<PortRecord> readPortRecord(const std::filesystem::path& file)
{
    try {
        // Read and write access, as for the write at close: a read-only
        // file is refused here already. Only a regular file is read: a pipe
        // or a device in its place would block the start.
        const std::vector<std::uint8_t> bytes =
            readRecord(file, kPortCount, RecordAccess::ReadWrite);
        PortRecord r{};
        std::copy(bytes.begin(), bytes.end(), r.begin());
        return r;
    } catch (const FileError& e) {
        if (e.reason() == FileError::Reason::System &&
            e.code() == std::errc::no_such_file_or_directory)
            return std::nullopt;
        throw;
    }
}

void writePortRecord(const std::filesystem::path& file, const PortRecord& record)
{
    writeRecord(file, record);
}

} // namespace kn330
