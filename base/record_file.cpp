// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "record_file.h"

#include "file_error.h"
#include "file_kind.h"
#include "folder_entry.h"
#include "io_loops.h"
#include "save_temp.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace kn330 {

namespace {

// The folder refuses a new file in it: the old file can still be written.
bool folderRefuses(int err) { return err == EACCES || err == EPERM; }

// What the bytes written become: the start of the file (a record, the
// bytes after it kept) or the whole of it.
enum class Content { Start, Whole };

class Save {
public:
    Save(const std::filesystem::path& file, const FolderEntry& entry,
         std::span<const std::uint8_t> record, Content content)
        : file_(file), entry_(entry), record_(record), content_(content)
    {
    }

    void createNew()
    {
        int err = 0;
        std::optional<SaveTemp> temp = SaveTemp::create(entry_.folder(), 0666, err);
        if (!temp)
            fail(err);
        check(writeAll(temp->fd(), record_));
        check(temp->renameOver(entry_.name()));
    }

    // False when the old file must be written in place instead.
    bool replace()
    {
        const struct stat& st = entry_.status();
        const UniqueFd old(entry_.open(O_RDONLY | O_NONBLOCK));
        if (!old.valid())
            return errno == EACCES ? false : fail(errno);
        int err = 0;
        std::optional<SaveTemp> temp = SaveTemp::create(entry_.folder(), 0600, err);
        if (!temp)
            return folderRefuses(err) ? false : fail(err);
        // Owner first: a change of owner clears the set-id bits.
        struct stat made {};
        check(::fstat(temp->fd(), &made) == 0 ? 0 : errno);
        if ((made.st_uid != st.st_uid || made.st_gid != st.st_gid) &&
            ::fchown(temp->fd(), st.st_uid, st.st_gid) != 0)
            return false;
        check(::fchmod(temp->fd(), st.st_mode & 07777) == 0 ? 0 : errno);
        check(writeAll(temp->fd(), record_));
        if (content_ == Content::Start)
            check(copyTail(old.get(), static_cast<off_t>(record_.size()), temp->fd()));
        check(temp->renameOver(entry_.name()));
        return true;
    }

    void writeInPlace()
    {
        UniqueFd fd(entry_.open(O_WRONLY));
        if (!fd.valid())
            fail(errno);
        check(writeAll(fd.get(), record_));
        if (content_ == Content::Whole && ::ftruncate(fd.get(), off_t(record_.size())) != 0)
            fail(errno);
        finish(fd);
    }

    // A device or a pipe: opened without waiting (a pipe without a reader
    // is refused with ENXIO rather than waited on), then written in order.
    void writeStream()
    {
        UniqueFd fd(entry_.open(O_WRONLY | O_NONBLOCK));
        if (!fd.valid())
            fail(errno);
        const int flags = ::fcntl(fd.get(), F_GETFL);
        if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
            fail(errno);
        check(writeAll(fd.get(), record_));
        finish(fd);
    }

private:
    void finish(UniqueFd& fd) const
    {
        // Devices and pipes do not sync; that is no failure of the write.
        if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
            fail(errno);
        check(fd.close());
    }

    [[noreturn]] bool fail(int err) const { throw FileError::system(file_, err); }
    void check(int err) const
    {
        if (err != 0)
            fail(err);
    }

    const std::filesystem::path& file_;
    const FolderEntry& entry_;
    std::span<const std::uint8_t> record_;
    Content content_;
};

bool readOnly(const FolderEntry& entry)
{
    return entry.onlyByPath()
        ? markedReadOnly(AT_FDCWD, entry.path().c_str(), entry.status())
        : markedReadOnly(entry.folder(), entry.name().c_str(), entry.status());
}

} // namespace

std::vector<std::uint8_t> readRecord(const std::filesystem::path& file, std::size_t recordSize,
                                     RecordAccess access)
{
    const OpenedFile f = openForReading(file);
    if (f.kind == FileKind::Directory)
        throw FileError::system(file, EISDIR);
    if (f.kind != FileKind::Regular)
        throw FileError::notAFile(file);
    if (access == RecordAccess::ReadWrite && markedReadOnly(AT_FDCWD, file.c_str(), f.st))
        throw FileError::readOnly(file);

    std::vector<std::uint8_t> record(recordSize);
    const ReadResult got = readUpTo(f.fd.get(), record);
    if (got.error != 0)
        throw FileError::system(file, got.error);
    if (got.count < recordSize)
        throw FileError::tooShort(file, got.count, recordSize);
    return record;
}

namespace {

SaveRoute saveBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                    Content content)
{
    const FolderEntry entry = FolderEntry::resolve(file);
    Save save(file, entry, bytes, content);
    if (!entry.exists()) {
        removeStaleSaveTemps(entry.folder());
        save.createNew();
        return SaveRoute::Created;
    }
    const struct stat& st = entry.status();
    const FileKind kind = fileKindOf(st);
    switch (kind) {
    case FileKind::Regular: break;
    case FileKind::CharDevice:
    case FileKind::Terminal:
    case FileKind::BlockDevice:
    case FileKind::Pipe:
        // A record needs a file it can be read back from; an export is a
        // stream of bytes any reader may take.
        if (kind == FileKind::Pipe && content == Content::Start)
            throw FileError::notAFile(file);
        if (readOnly(entry))
            throw FileError::readOnly(file);
        if (content == Content::Whole)
            save.writeStream();
        else
            save.writeInPlace();
        return SaveRoute::Device;
    case FileKind::Directory: throw FileError::system(file, EISDIR);
    default: throw FileError::notAFile(file);
    }
    if (readOnly(entry))
        throw FileError::readOnly(file);
    if (entry.onlyByPath()) {
        save.writeInPlace();
        return SaveRoute::InPlace;
    }
    removeStaleSaveTemps(entry.folder());
    if (st.st_nlink == 1 && save.replace())
        return SaveRoute::Replaced;
    save.writeInPlace();
    return SaveRoute::InPlace;
}

} // namespace

SaveRoute writeRecord(const std::filesystem::path& file, std::span<const std::uint8_t> record)
{
    return saveBytes(file, record, Content::Start);
}

SaveRoute writeWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> content)
{
    return saveBytes(file, content, Content::Whole);
}

} // namespace kn330
