// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What stands under a name: the kind of file, told before anything is read
// from it, so that a pipe or a device named by mistake is refused with a
// clear word instead of blocking or being read for ever.

#include "unique_fd.h"

#include <filesystem>
#include <string_view>
#include <sys/stat.h>

namespace kn330 {

enum class FileKind { Regular, Directory, Terminal, CharDevice, BlockDevice, Pipe, Socket, Other };

// `fd` tells a terminal from other character devices; -1 when not open.
FileKind fileKindOf(const struct stat& st, int fd = -1);

// "folder", "potok", ... for messages: a Polish source text, which the
// programs translate (context "kn330") where they show it.
std::string_view describe(FileKind kind);

// A file opened for reading without waiting: a pipe without a writer or a
// device waiting for a peer opens at once (O_NONBLOCK), so the caller can
// look at its kind first.
struct OpenedFile {
    UniqueFd fd;
    struct stat st {};
    FileKind kind = FileKind::Other;
};

// Throws FileError (System) naming `file` when it cannot be opened.
OpenedFile openForReading(const std::filesystem::path& file);

// Blocking reads again on an opened terminal, once its kind is known.
void readBlocking(const OpenedFile& file);

// "Marked read-only": its owner may not write it, or we may not. The first
// test matters for root, whom the system lets write anything. `name` is
// looked up relative to the folder `dirFd` (AT_FDCWD for the working folder).
bool markedReadOnly(int dirFd, const char* name, const struct stat& st);

} // namespace kn330
