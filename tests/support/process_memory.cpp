// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "process_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kn330::testing {

namespace {
constexpr std::uint64_t kLargestSearchedMapping = std::uint64_t{4} << 30;
} // namespace

std::optional<bool> processMemoryHolds(pid_t pid, std::string_view needle)
{
    const std::string dir = "/proc/" + std::to_string(pid);
    const int mem = ::open((dir + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0)
        return std::nullopt;
    std::ifstream maps(dir + "/maps");
    std::vector<char> chunk(std::size_t{1} << 20);
    bool found = false;
    bool readAny = false;
    for (std::string line; !found && std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms;
        fields >> range >> perms;
        if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w')
            continue;
        const auto dash = range.find('-');
        const std::uint64_t from = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uint64_t to = std::stoull(range.substr(dash + 1), nullptr, 16);
        // A sanitizer's shadow memory is terabytes of reserved address space that
        // reads as zeros; none of the program's own data lives in a mapping that large.
        if (to - from > kLargestSearchedMapping)
            continue;
        // Overlapping chunks, so a needle across a chunk's end is found.
        for (std::uint64_t at = from; !found && at < to; at += chunk.size() - needle.size()) {
            const auto n =
                ::pread(mem, chunk.data(), std::min<std::uint64_t>(chunk.size(), to - at),
                        static_cast<off_t>(at));
            if (n <= 0)
                break; // a region the kernel does not hand out ([vvar] and the like)
            readAny = true;
            // memmem, not std::search: a sanitizer build would check every byte compared.
            found = ::memmem(chunk.data(), std::size_t(n), needle.data(), needle.size()) != nullptr;
            if (std::uint64_t(n) < chunk.size())
                break;
        }
    }
    ::close(mem);
    // What was read may hold the needle; freed unwiped (a sanitizer keeps freed
    // blocks aside untouched) the next search would find this copy.
    ::explicit_bzero(chunk.data(), chunk.size());
    if (!readAny)
        return std::nullopt;
    return found;
}

} // namespace kn330::testing
