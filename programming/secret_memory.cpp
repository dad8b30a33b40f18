// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "secret_memory.h"

#include <string.h>
#include <sys/prctl.h>

namespace kn330 {

void wipeBytes(void* data, std::size_t size) noexcept
{
    if (data != nullptr && size > 0)
        explicit_bzero(data, size);
}

void wipe(std::string& text) noexcept
{
    text.clear();
    wipeBytes(text.data(), text.capacity());
}

NoCoreDumps::NoCoreDumps() noexcept
{
    if (holders_++ == 0) {
        const int now = ::prctl(PR_GET_DUMPABLE);
        before_ = now < 0 ? 1 : now;
        ::prctl(PR_SET_DUMPABLE, 0);
    }
}

NoCoreDumps::~NoCoreDumps()
{
    // Only "dumpable" can be set back this way; a process that was less
    // than that (a set-user-ID one) stays undumpable.
    if (--holders_ == 0 && before_ == 1)
        ::prctl(PR_SET_DUMPABLE, 1);
}

bool NoCoreDumps::processDumpable() { return ::prctl(PR_GET_DUMPABLE) > 0; }

} // namespace kn330
