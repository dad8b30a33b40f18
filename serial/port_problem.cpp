// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_problem.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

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

std::optional<DeviceHolder> findDeviceHolder(const std::string& device, const fs::path& proc)
{
    std::error_code ec;
    const fs::path target = fs::canonical(device, ec);
    if (ec)
        return std::nullopt;
    for (const auto& process : fs::directory_iterator(proc, ec)) {
        const std::string name = process.path().filename().string();
        char* end = nullptr;
        const long pid = std::strtol(name.c_str(), &end, 10);
        if (name.empty() || *end != '\0' || pid <= 0)
            continue;
        std::error_code fdEc;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", fdEc)) {
            std::error_code linkEc;
            if (fs::read_symlink(fd.path(), linkEc) != target || linkEc)
                continue;
            DeviceHolder holder{static_cast<pid_t>(pid), {}};
            std::ifstream comm(process.path() / "comm");
            std::getline(comm, holder.program);
            return holder;
        }
    }
    return std::nullopt;
}

} // namespace kn330
