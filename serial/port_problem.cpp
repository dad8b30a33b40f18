// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_problem.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kn330 {

namespace fs = std::filesystem;

PortProblem portProblemOf(int systemError)
{
    switch (systemError) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return PortProblem::Missing;
    case EBUSY:
    case EWOULDBLOCK: return PortProblem::Busy;
    case EACCES:
    case EPERM: return PortProblem::NoAccess;
    case ENOTTY:
    case EISDIR: return PortProblem::NotSerial;
    default: return PortProblem::Other;
    }
}

PortProblem portProblemOf(const ECiaComPort& error)
{
    // A speed refusal wins over whatever errno the error carries.
    return error.speedRefusal() ? PortProblem::WrongSpeed : portProblemOf(error.systemError());
}

std::optional<DeviceHolder> findDeviceHolder(const std::string& device, const fs::path& proc)
{
    std::error_code ec;
    // Canonicalising turns a link such as a by-id name into the /dev path that the fd links show,
    // so the two can compare equal. A device that cannot be resolved gives no holder.
    const fs::path target = fs::canonical(device, ec);
    if (ec)
        return std::nullopt;
    for (const auto& process : fs::directory_iterator(proc, ec)) {
        const std::string name = process.path().filename().string();
        char* end = nullptr;
        // Only entries whose whole name is a positive number are processes. "self" and the like
        // fail the end check.
        const long pid = std::strtol(name.c_str(), &end, 10);
        if (name.empty() || *end != '\0' || pid <= 0)
            continue;
        // Each process has its own error code, so an fd folder that cannot be read is skipped
        // while the other processes are still searched.
        std::error_code fdEc;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", fdEc)) {
            std::error_code linkEc;
            // An unreadable link sets linkEc, and either check skips it.
            if (fs::read_symlink(fd.path(), linkEc) != target || linkEc)
                continue;
            // The first matching fd ends the search, so at most one holder is reported. An
            // unreadable comm leaves program empty.
            DeviceHolder holder{static_cast<pid_t>(pid), {}};
            std::ifstream comm(process.path() / "comm");
            std::getline(comm, holder.program);
            return holder;
        }
    }
    return std::nullopt;
}

std::optional<std::string> accessGroup(const std::string& device)
{
    constexpr const char* kSerialGroup = "dialout";
    struct stat st {};
    // A device that cannot be examined still gets "dialout" as the advice.
    if (::stat(device.c_str(), &st) != 0)
        return kSerialGroup;
    // Group read and write must both be granted. With either missing, joining the group would not
    // help.
    if ((st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return std::nullopt;
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(4096);
    // getgrgid_r answers ERANGE while the buffer is too small, so the buffer doubles from 4096
    // until the entry fits. found stays null when the group has no entry.
    while (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    // A group without a name (none in /etc/group) can only be named by number.
    return found ? std::string(found->gr_name) : std::to_string(st.st_gid);
}

} // namespace kn330
