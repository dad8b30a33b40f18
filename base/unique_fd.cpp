// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "unique_fd.h"

#include <cerrno>
#include <unistd.h>

namespace kn330 {

// Move assignment closes the held descriptor, then takes the other's and leaves the other at -1,
// so that object no longer closes it.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

UniqueFd::~UniqueFd() { close(); }

int UniqueFd::close() noexcept
{
    // Resetting fd_ first makes a repeated close, or the destructor after an explicit close,
    // return 0 without calling ::close again.
    const int fd = std::exchange(fd_, -1);
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
}

} // namespace kn330
