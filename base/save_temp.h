// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The temporary file of a save: created in the target's folder under a name
// anyone can recognise (.kn330-save-XXXXXXXX.tmp), renamed over the target
// once complete, removed when the save fails. A save that is killed leaves
// its temporary file behind; the next save into that folder removes it.
//
// A save holds an exclusive flock on its temporary file from creation to
// rename, so a leftover is told from the file of a save running right now
// (in this or another process): only an unlocked one is removed.

#include "unique_fd.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace kn330 {

class SaveTemp {
public:
    // A new empty temporary file in `folder` with permission bits `mode`
    // (less the umask). Returns nothing and sets `err` when the folder
    // refuses it.
    static std::optional<SaveTemp> create(int folder, mode_t mode, int& err);

    SaveTemp(SaveTemp&& other) noexcept;
    SaveTemp& operator=(SaveTemp&&) = delete;
    SaveTemp(const SaveTemp&) = delete;
    SaveTemp& operator=(const SaveTemp&) = delete;
    // Removes the file unless it was renamed into place.
    ~SaveTemp();

    int fd() const noexcept { return fd_.get(); }
    const std::string& name() const noexcept { return name_; }

    // Syncs the file, renames it over `target` in the same folder and
    // closes it; returns 0 or the errno. Whatever stands under `target` is
    // replaced, so of two saves of one name the last one wins, whole.
    int renameOver(const std::string& target);

private:
    SaveTemp(int folder, UniqueFd fd, std::string name);

    int folder_;
    UniqueFd fd_; // holds the flock until the rename
    std::string name_;
};

// Removes the temporary files in `folder` that saves of this user left
// behind when they were killed. Best effort: what cannot be removed stays.
void removeStaleSaveTemps(int folder);

// Whether `name` has the shape of our temporary files.
bool isSaveTempName(const std::string& name);

} // namespace kn330
