// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "save_temp.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string_view>
#include <utility>

namespace kn330 {

namespace {

constexpr std::string_view kPrefix = ".kn330-save-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomChars = 8;
constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kAttempts = 100;

std::string randomName()
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string name(kPrefix);
    for (std::size_t i = 0; i < kRandomChars; ++i)
        name += kAlphabet[pick(random)];
    name += kSuffix;
    return name;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in `folder` still is the file open as `fd`.
bool stillNamed(int folder, const std::string& name, int fd)
{
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 &&
        ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(open, named);
}

} // namespace

bool isSaveTempName(const std::string& name)
{
    const std::string_view n(name);
    if (n.size() != kPrefix.size() + kRandomChars + kSuffix.size() || !n.starts_with(kPrefix) ||
        !n.ends_with(kSuffix))
        return false;
    return n.substr(kPrefix.size(), kRandomChars).find_first_not_of(kAlphabet) ==
        std::string_view::npos;
}

SaveTemp::SaveTemp(int folder, UniqueFd fd, std::string name)
    : folder_(folder), fd_(std::move(fd)), name_(std::move(name))
{
}

SaveTemp::SaveTemp(SaveTemp&& other) noexcept
    : folder_(other.folder_), fd_(std::move(other.fd_)), name_(std::exchange(other.name_, {}))
{
}

std::optional<SaveTemp> SaveTemp::create(int folder, mode_t mode, int& err)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = randomName();
        UniqueFd fd(::openat(folder, name.c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, mode));
        if (!fd.valid()) {
            if (errno == EEXIST)
                continue;
            err = errno;
            return std::nullopt;
        }
        // A save that sweeps this folder right now may have taken the new
        // file for a leftover before we locked it; then it is gone or going,
        // and another name is tried.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !stillNamed(folder, name, fd.get()))
            continue;
        return SaveTemp(folder, std::move(fd), std::move(name));
    }
    err = EEXIST;
    return std::nullopt;
}

SaveTemp::~SaveTemp()
{
    if (!name_.empty())
        ::unlinkat(folder_, name_.c_str(), 0);
}

int SaveTemp::renameOver(const std::string& target)
{
    if (::fsync(fd_.get()) != 0)
        return errno;
    if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0)
        return errno;
    name_.clear();
    // Makes the rename itself durable; a folder that cannot be synced (some
    // file systems refuse) still holds the complete new file.
    ::fsync(folder_);
    return fd_.close();
}

void removeStaleSaveTemps(int folder)
{
    const int listing = ::dup(folder);
    if (listing < 0)
        return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    ::rewinddir(dir);
    const uid_t us = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isSaveTempName(name))
            continue;
        const UniqueFd fd(::openat(folder, name.c_str(),
                                   O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != us)
            continue;
        // Locked: a save is writing it now.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (stillNamed(folder, name, fd.get()))
            ::unlinkat(folder, name.c_str(), 0);
    }
    ::closedir(dir);
}

} // namespace kn330
