// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "line_spool.h"

#include "io_loops.h"
#include "journal_errors.h"
#include "journal_store.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <unistd.h>

namespace kn330::journal {

namespace {

// Written when this much is held: few writes, little memory.
constexpr std::size_t kHeld = 1 << 20;

struct Header {
    SpoolTag tag;
    std::uint32_t size;
};

int openUnlinked(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT))
        return fd;
    // A file system without unnamed files: a named one, unlinked at once.
    QByteArray name = folder + "/kn330-listing-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.constData());
    return named;
}

} // namespace

LineSpool::LineSpool() : folder_(QDir::tempPath())
{
    file_ = UniqueFd(openUnlinked(QFile::encodeName(folder_)));
    held_.reserve(file_.valid() ? kHeld + 4096 : 0);
}

void LineSpool::fail(ListingStep step, int error) const
{
    throw JournalError(listingLinesText(step, folder_, error));
}

void LineSpool::add(const SpoolTag& tag, std::string_view text)
{
    const Header header{tag, std::uint32_t(text.size())};
    held_.append(reinterpret_cast<const char*>(&header), sizeof header);
    held_.append(text);
    if (file_.valid() && held_.size() >= kHeld)
        writeHeld();
}

void LineSpool::writeHeld()
{
    if (writeAll(file_.get(),
                 std::span(reinterpret_cast<const std::uint8_t*>(held_.data()), held_.size())) ==
        0) {
        written_ += held_.size();
        held_.clear();
        return;
    }
    // No room for the file (a full disk, a limit on a file's size): what it
    // holds comes back, and the rest is kept in memory.
    std::string kept(written_, '\0');
    const ReadResult r = ::lseek(file_.get(), 0, SEEK_SET) == 0
        ? readUpTo(file_.get(),
                   std::span(reinterpret_cast<std::uint8_t*>(kept.data()), kept.size()))
        : ReadResult{0, errno};
    if (r.error != 0 || r.count != kept.size())
        fail(ListingStep::Keep, r.error != 0 ? r.error : EIO);
    file_ = UniqueFd();
    held_.insert(0, kept);
}

bool LineSpool::replay(const std::function<bool(const SpoolTag&, std::string_view)>& visit)
{
    const auto visitAll = [&](std::string_view& bytes) {
        while (bytes.size() >= sizeof(Header)) {
            Header header;
            std::memcpy(&header, bytes.data(), sizeof header);
            if (bytes.size() - sizeof header < header.size)
                break;
            if (!visit(header.tag, bytes.substr(sizeof header, header.size)))
                return false;
            bytes.remove_prefix(sizeof header + header.size);
        }
        return true;
    };
    if (file_.valid())
        writeHeld();
    if (!file_.valid()) {
        std::string_view all = held_;
        return visitAll(all);
    }
    if (::lseek(file_.get(), 0, SEEK_SET) != 0)
        fail(ListingStep::Read, errno);
    // A chunk at a time; a line cut at a chunk's end is finished with the next.
    std::string chunk;
    for (;;) {
        const std::size_t kept = chunk.size();
        chunk.resize(std::max(kept + kHeld, kept * 2));
        const ReadResult r = readUpTo(
            file_.get(),
            std::span(reinterpret_cast<std::uint8_t*>(chunk.data()) + kept, chunk.size() - kept));
        if (r.error != 0)
            fail(ListingStep::Read, r.error);
        chunk.resize(kept + r.count);
        std::string_view rest = chunk;
        if (!visitAll(rest))
            return false;
        if (r.count == 0)
            return true;
        chunk.erase(0, chunk.size() - rest.size());
    }
}

} // namespace kn330::journal
