// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// config.dat of any length and content, read at start and written back at
// close. Reading either yields the first four bytes or refuses a file that is
// too short; the radio buttons it selects are a valid selection; the write
// replaces exactly the first four bytes and keeps the length and the rest.

#include "port_config.h"

#include "file_error.h"

#include "fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace {

using namespace kn330;

// The file under test: an anonymous in-memory file, rewritten for every
// input, so no fuzz run leaves files behind and none waits for a disk.
const std::filesystem::path& configFile()
{
    static const std::filesystem::path file = [] {
        const int fd = ::memfd_create("config.dat", MFD_CLOEXEC);
        FUZZ_REQUIRE(fd >= 0);
        return std::filesystem::path("/proc/self/fd") / std::to_string(fd);
    }();
    return file;
}

void putFile(const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(configFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_REQUIRE(out.good());
}

std::vector<std::uint8_t> fileBytes()
{
    std::ifstream in(configFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    putFile(data, size);

    const PortSelection initial{true, false, false, false}; // the form's state
    PortSelection selection = initial;
    int port = 1;
    try {
        const std::optional<PortRecord> record = readPortRecord(configFile());
        FUZZ_REQUIRE(record.has_value());
        FUZZ_REQUIRE(size >= kPortCount);
        FUZZ_REQUIRE(std::equal(record->begin(), record->end(), data));
        selection = applyPortRecord(*record, initial);
        port = selectedPort(selection, 1);
    } catch (const FileError& e) {
        FUZZ_REQUIRE(e.reason() == FileError::Reason::TooShort);
        FUZZ_REQUIRE(size < kPortCount);
    }
    FUZZ_REQUIRE(std::count(selection.begin(), selection.end(), true) <= 1);
    FUZZ_REQUIRE(port >= 1 && port <= kPortCount);

    const PortRecord written = portRecordOf(selection);
    writePortRecord(configFile(), written);
    const std::vector<std::uint8_t> after = fileBytes();
    FUZZ_REQUIRE(after.size() == std::max<std::size_t>(size, kPortCount));
    FUZZ_REQUIRE(std::equal(written.begin(), written.end(), after.begin()));
    FUZZ_REQUIRE(std::equal(after.begin() + kPortCount, after.end(),
                            data + std::min<std::size_t>(size, kPortCount)));
    return 0;
}
