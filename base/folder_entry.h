// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// A name inside an open folder. A save works relative to the folder's
// descriptor (openat, renameat), so any file that can be opened by its path
// can be saved, however long its absolute path has grown, and the folder
// cannot change under the save half way.

#include "unique_fd.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace kn330 {

class FolderEntry {
public:
    // The entry `file` names, after following symbolic links in its last
    // component (a save through a link changes the file it points at, not
    // the link). Throws FileError (System) naming `file`: a missing folder,
    // a loop of links, a name that is a folder.
    static FolderEntry resolve(const std::filesystem::path& file);

    const std::filesystem::path& path() const noexcept { return path_; }
    int folder() const noexcept { return folder_.get(); }
    const std::string& name() const noexcept { return name_; }
    bool exists() const noexcept { return exists_; }
    // Valid when exists().
    const struct stat& status() const noexcept { return st_; }

    // The file is reached only through its path, not as a name in a folder:
    // a link of /proc (/proc/self/fd/3, /dev/stdout) leads somewhere its
    // text does not name. Such a file can be written in place only, by
    // open().
    bool onlyByPath() const noexcept { return onlyByPath_; }
    // Opens the file (no O_CREAT): by its name in the folder, or by the
    // path when onlyByPath().
    int open(int flags) const;

private:
    FolderEntry() = default;
    void checkAgainstPath();

    std::filesystem::path path_;
    UniqueFd folder_;
    std::string name_;
    bool exists_ = false;
    bool onlyByPath_ = false;
    struct stat st_ {};
};

} // namespace kn330
