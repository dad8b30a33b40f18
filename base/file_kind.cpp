// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "file_kind.h"

#include "file_error.h"
#include "translatable.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kn330 {

FileKind fileKindOf(const struct stat& st, int fd)
{
    switch (st.st_mode & S_IFMT) {
    case S_IFREG: return FileKind::Regular;
    case S_IFDIR: return FileKind::Directory;
    // isatty() needs an open descriptor, so with the default fd of -1 a terminal is reported as
    // CharDevice, and only character devices ever consult fd.
    case S_IFCHR: return fd >= 0 && ::isatty(fd) ? FileKind::Terminal : FileKind::CharDevice;
    case S_IFBLK: return FileKind::BlockDevice;
    case S_IFIFO: return FileKind::Pipe;
    case S_IFSOCK: return FileKind::Socket;
    default: return FileKind::Other;
    }
}

std::string_view describe(FileKind kind)
{
    switch (kind) {
    case FileKind::Regular: return KN330_TR_NOOP("kn330", "zwykły plik");
    case FileKind::Directory: return KN330_TR_NOOP("kn330", "folder");
    case FileKind::Terminal: return KN330_TR_NOOP("kn330", "terminal");
    case FileKind::CharDevice: return KN330_TR_NOOP("kn330", "urządzenie znakowe");
    case FileKind::BlockDevice: return KN330_TR_NOOP("kn330", "urządzenie blokowe");
    case FileKind::Pipe: return KN330_TR_NOOP("kn330", "potok");
    case FileKind::Socket: return KN330_TR_NOOP("kn330", "gniazdo");
    case FileKind::Other: break;
    }
    // FileKind::Other, and any value outside the enumeration, falls through to this general text;
    // the macro gives back the source text itself, so the caller translates it.
    return KN330_TR_NOOP("kn330", "to nie jest zwykły plik");
}

OpenedFile openForReading(const std::filesystem::path& file)
{
    OpenedFile f;
    // O_NONBLOCK makes the open return at once for a pipe without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling terminal.
    f.fd = UniqueFd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    // The errno thrown is that of whichever call failed, the open or the fstat.
    if (!f.fd.valid() || ::fstat(f.fd.get(), &f.st) != 0)
        throw FileError::system(file, errno);
    f.kind = fileKindOf(f.st, f.fd.get());
    return f;
}

void readBlocking(const OpenedFile& file)
{
    // If F_GETFL fails, nothing changes; a failing F_SETFL is ignored too, so the descriptor may
    // stay non-blocking.
    const int flags = ::fcntl(file.fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.fd.get(), F_SETFL, flags & ~O_NONBLOCK);
}

bool markedReadOnly(int dirFd, const char* name, const struct stat& st)
{
    // Either test alone marks the file: mode 0444 gives true even for root, whom faccessat would
    // let write.
    return (st.st_mode & S_IWUSR) == 0 || ::faccessat(dirFd, name, W_OK, 0) != 0;
}

} // namespace kn330
