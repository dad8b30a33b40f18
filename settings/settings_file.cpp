// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "settings_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace kn330 {

SettingsFileError::SettingsFileError(std::filesystem::path file, Reason reason,
                                     std::string reasonText, std::error_code code,
                                     std::size_t actual, std::size_t expected)
    : Kn330Error(file.string() + ": " + reasonText), file_(std::move(file)), reason_(reason),
      reasonText_(std::move(reasonText)), code_(code), actual_(actual), expected_(expected)
{
}

SettingsFileError SettingsFileError::system(std::filesystem::path file, int errnoValue)
{
    const std::error_code code(errnoValue, std::generic_category());
    return {std::move(file), Reason::System, code.message(), code, 0, 0};
}

SettingsFileError SettingsFileError::readOnly(std::filesystem::path file)
{
    return {std::move(file), Reason::ReadOnly, "the file is read-only", {}, 0, 0};
}

SettingsFileError SettingsFileError::notAFile(std::filesystem::path file)
{
    return {std::move(file), Reason::NotAFile, "not a regular file", {}, 0, 0};
}

SettingsFileError SettingsFileError::tooShort(std::filesystem::path file, std::size_t actual,
                                              std::size_t expected)
{
    return {std::move(file),
            Reason::TooShort,
            "the file is shorter than one record (" + std::to_string(actual) + " of " +
                std::to_string(expected) + " bytes)",
            {},
            actual,
            expected};
}

namespace {

// Closes its descriptor on every way out; close() reports the last write
// errors of some file systems, so the success path closes explicitly.
class Fd {
public:
    explicit Fd(int fd = -1) noexcept : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    // Returns 0 or the errno of close().
    int close() noexcept
    {
        const int fd = std::exchange(fd_, -1);
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// Removes a file it names unless released: a new file or a temporary file
// must not outlive a failed save.
class RemoveOnFailure {
public:
    explicit RemoveOnFailure(std::filesystem::path p) : path_(std::move(p)) {}
    RemoveOnFailure(const RemoveOnFailure&) = delete;
    RemoveOnFailure& operator=(const RemoveOnFailure&) = delete;
    ~RemoveOnFailure()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    void release() noexcept { path_.clear(); }

private:
    std::filesystem::path path_;
};

// Writes all of `bytes`; returns 0 or the errno. A write that makes no
// progress without an error is a full device.
int writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return 0;
}

// Reads up to `out.size()` bytes; returns the count read, or -errno.
ssize_t readUpTo(int fd, std::span<std::uint8_t> out)
{
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -errno;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// "Marked read-only": its owner may not write it, or we may not. The first
// test matters for the root user, whom access() lets write anything.
bool markedReadOnly(const std::filesystem::path& file, const struct stat& st)
{
    return (st.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0;
}

[[noreturn]] void fail(const std::filesystem::path& file, int err)
{
    throw SettingsFileError::system(file, err);
}

void createNew(const std::filesystem::path& file, std::span<const std::uint8_t> record)
{
    // O_EXCL: a file that appeared since we looked is not ours to clobber.
    Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (!fd.valid())
        fail(file, errno);
    RemoveOnFailure cleanup(file);
    if (int err = writeAll(fd.get(), record))
        fail(file, err);
    if (::fsync(fd.get()) != 0)
        fail(file, errno);
    if (int err = fd.close())
        fail(file, err);
    cleanup.release();
}

// Copies everything of `from` after `offset` to the end of `to`.
int copyTail(int from, off_t offset, int to)
{
    std::array<std::uint8_t, 64 * 1024> buf{};
    for (;;) {
        const ssize_t n = ::pread(from, buf.data(), buf.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (int err = writeAll(to, std::span(buf.data(), static_cast<std::size_t>(n))))
            return err;
        offset += n;
    }
}

void syncFolder(const std::filesystem::path& folder)
{
    // Makes the rename itself durable; a folder that cannot be synced (some
    // file systems refuse) still holds the complete new file.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

void replaceRegular(const std::filesystem::path& file, const struct stat& st,
                    std::span<const std::uint8_t> record)
{
    // Through a symbolic link the file it points at is replaced, not the link.
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::canonical(file, ec);
    if (ec)
        fail(file, ec.value());

    Fd old(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!old.valid())
        fail(file, errno);

    std::string tmpl =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    Fd tmp(::mkostemp(tmpl.data(), O_CLOEXEC));
    if (!tmp.valid())
        fail(file, errno);
    RemoveOnFailure cleanup(tmpl);

    if (int err = writeAll(tmp.get(), record))
        fail(file, err);
    if (int err = copyTail(old.get(), static_cast<off_t>(record.size()), tmp.get()))
        fail(file, err);
    if (::fchmod(tmp.get(), st.st_mode & 07777) != 0)
        fail(file, errno);
    // Keeps the owner when root saves over someone else's file. Nobody else
    // may give a file away; for them the file simply becomes the saver's, as
    // with any editor that saves through a temporary file, so a refusal is
    // no failure of the save.
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(tmp.get(), st.st_uid, st.st_gid) != 0) {
        errno = 0;
    }
    if (::fsync(tmp.get()) != 0)
        fail(file, errno);
    if (int err = tmp.close())
        fail(file, err);
    if (::rename(tmpl.c_str(), target.c_str()) != 0)
        fail(file, errno);
    cleanup.release();
    syncFolder(target.parent_path());
}

void writeDevice(const std::filesystem::path& file, std::span<const std::uint8_t> record)
{
    Fd fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid())
        fail(file, errno);
    if (int err = writeAll(fd.get(), record))
        fail(file, err);
    // Character devices do not sync; that is no failure of the write.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        fail(file, errno);
    if (int err = fd.close())
        fail(file, err);
}

} // namespace

void writeRecordFile(const std::filesystem::path& file, std::span<const std::uint8_t> record)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno != ENOENT)
            fail(file, errno);
        createNew(file, record);
        return;
    }
    if (S_ISDIR(st.st_mode))
        fail(file, EISDIR);
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode))
        throw SettingsFileError::notAFile(file);
    if (markedReadOnly(file, st))
        throw SettingsFileError::readOnly(file);
    if (S_ISREG(st.st_mode))
        replaceRegular(file, st, record);
    else
        writeDevice(file, record);
}

std::vector<std::uint8_t> readRecordFile(const std::filesystem::path& file, std::size_t recordSize)
{
    // O_NONBLOCK: a pipe named as a settings file must not hang the window.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid())
        fail(file, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        fail(file, errno);
    if (S_ISDIR(st.st_mode))
        fail(file, EISDIR);
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode))
        throw SettingsFileError::notAFile(file);
    if (markedReadOnly(file, st))
        throw SettingsFileError::readOnly(file);

    std::vector<std::uint8_t> record(recordSize);
    const ssize_t got = readUpTo(fd.get(), record);
    if (got < 0)
        fail(file, static_cast<int>(-got));
    if (static_cast<std::size_t>(got) < recordSize)
        throw SettingsFileError::tooShort(file, static_cast<std::size_t>(got), recordSize);
    return record;
}

} // namespace kn330
