// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_config.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace kn330 {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& file, int err)
{
    throw std::filesystem::filesystem_error(what, file,
                                            std::error_code(err, std::generic_category()));
}

// Closes the descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const noexcept { return fd_; }

private:
    int fd_;
};

} // namespace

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
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    // Only a regular file is read: a pipe or a device in its place would
    // block the start on the read below for ever.
    if (!std::filesystem::is_regular_file(file, ec))
        fail("not a regular file", file, EINVAL);
    // Read and write access, as for the write at close: a read-only file is
    // refused here already.
    const Fd fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0)
        fail("cannot open", file, errno);
    PortRecord r{};
    std::size_t got = 0;
    while (got < r.size()) {
        const ssize_t n = ::read(fd.get(), r.data() + got, r.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot read", file, errno);
        if (n == 0)
            fail("short record in", file, EIO);
        got += static_cast<std::size_t>(n);
    }
    return r;
}

void writePortRecord(const std::filesystem::path& file, const PortRecord& record)
{
    // No O_TRUNC: the bytes after the record stay as they are.
    const Fd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        fail("cannot open", file, errno);
    std::size_t put = 0;
    while (put < record.size()) {
        const ssize_t n = ::write(fd.get(), record.data() + put, record.size() - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("cannot write", file, n < 0 ? errno : EIO);
        put += static_cast<std::size_t>(n);
    }
}

} // namespace kn330
