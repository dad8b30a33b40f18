// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "folder_entry.h"

#include "file_error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace kn330 {

namespace {

// The system's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

UniqueFd openFolder(int at, const std::filesystem::path& folder)
{
    const char* name = folder.empty() ? "." : folder.c_str();
    UniqueFd fd(::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder we may enter but not list still takes files by name; it only
    // cannot be swept or synced then.
    if (!fd.valid() && errno == EACCES)
        fd = UniqueFd(::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
    return fd;
}

// "", "." and ".." name folders, never a file inside one.
bool namesAFolder(const std::filesystem::path& name)
{
    return name.empty() || name == "." || name == "..";
}

std::string readLink(int folder, const std::string& name, int& err)
{
    std::vector<char> buf(256);
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), buf.data(), buf.size());
        if (n < 0) {
            err = errno;
            return {};
        }
        if (static_cast<std::size_t>(n) < buf.size())
            return std::string(buf.data(), static_cast<std::size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

} // namespace

FolderEntry FolderEntry::resolve(const std::filesystem::path& file)
{
    const auto fail = [&](int err) { return FileError::system(file, err); };
    if (file.empty())
        throw fail(ENOENT);
    if (namesAFolder(file.filename()))
        throw fail(EISDIR);

    FolderEntry e;
    e.path_ = file;
    e.folder_ = openFolder(AT_FDCWD, file.parent_path());
    if (!e.folder_.valid())
        throw fail(errno);
    e.name_ = file.filename().native();

    for (int links = 0; links <= kMaxLinks; ++links) {
        if (::fstatat(e.folder(), e.name_.c_str(), &e.st_, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                throw fail(errno);
            e.exists_ = false;
            e.checkAgainstPath();
            return e;
        }
        if (!S_ISLNK(e.st_.st_mode)) {
            e.exists_ = true;
            e.checkAgainstPath();
            return e;
        }
        int err = 0;
        const std::filesystem::path target = readLink(e.folder(), e.name_, err);
        if (err != 0)
            throw fail(err);
        if (namesAFolder(target.filename()))
            throw fail(EISDIR);
        // A relative target is relative to the link's folder; openat takes
        // an absolute one as it stands.
        UniqueFd next = openFolder(e.folder(), target.parent_path());
        if (!next.valid())
            throw fail(errno);
        e.folder_ = std::move(next);
        e.name_ = target.filename().native();
    }
    throw fail(ELOOP);
}

void FolderEntry::checkAgainstPath()
{
    // What the system finds by the path (a path too long to look up whole
    // gives no answer here, and none is needed: it holds no /proc link).
    struct stat seen {};
    if (::stat(path_.c_str(), &seen) != 0)
        return;
    if (exists_ && seen.st_dev == st_.st_dev && seen.st_ino == st_.st_ino)
        return;
    onlyByPath_ = true;
    exists_ = true;
    st_ = seen;
}

int FolderEntry::open(int flags) const
{
    return onlyByPath_ ? ::open(path_.c_str(), flags | O_CLOEXEC | O_NOCTTY)
                       : ::openat(folder(), name_.c_str(), flags | O_CLOEXEC | O_NOCTTY);
}

} // namespace kn330
