// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "cia_buffers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string.h> // explicit_bzero

namespace kn330 {

void TCiaCustomBuffer::EnsureRoom(std::int32_t used, std::int32_t room, std::int32_t limit)
{
    if (capacity_ - used >= room)
        return;
    const std::int64_t needed = std::int64_t(used) + room;
    const std::int64_t half = std::min<std::int64_t>(std::int64_t(capacity_) * 3 / 2, limit);
    const std::int32_t capacity =
        std::int32_t(std::min<std::int64_t>(std::max(needed, half), INT32_MAX));
    // Not realloc: the old block is wiped before it is freed.
    std::unique_ptr<char, Free> grown(static_cast<char*>(std::malloc(std::size_t(capacity))));
    if (!grown)
        throw std::bad_alloc();
    if (used > 0)
        std::memcpy(grown.get(), data_.get(), std::size_t(used));
    Wipe();
    data_ = std::move(grown);
    capacity_ = capacity;
}

void TCiaCustomBuffer::Wipe() noexcept
{
    if (data_)
        ::explicit_bzero(data_.get(), std::size_t(capacity_));
}

std::int32_t TCiaCommBuffer::PrepareRead(std::int32_t limit, std::int32_t wanted)
{
    const std::int32_t room = std::min(wanted, limit - Unread());
    if (room <= 0)
        return 0;
    if (Capacity() - WritePos < room && ReadPos > 0) {
        // Bytes before ReadPos have been read; reuse their place.
        std::memmove(Data(), Data() + ReadPos, std::size_t(Unread()));
        WritePos -= ReadPos;
        ScanPos = std::max(ScanPos - ReadPos, 0);
        ReadPos = 0;
    }
    EnsureRoom(WritePos, room, limit);
    return room;
}

void TCiaCommBuffer::Take(void* destination, std::int32_t n)
{
    if (n <= 0)
        return; // a store never grown has no data to copy from
    std::memcpy(destination, Data() + ReadPos, std::size_t(n));
    ReadPos += n;
    if (ReadPos >= WritePos)
        Clear();
}

void TCiaTxBuffer::Append(const char* p, std::int32_t n)
{
    if (n <= 0)
        return;
    EnsureRoom(writePos_, n);
    std::memcpy(Data() + writePos_, p, std::size_t(n));
    writePos_ += n;
    pending_ += n;
}

const char* TCiaTxBuffer::Take(std::int32_t n)
{
    const char* chunk = Data() + readPos_;
    pending_ -= n;
    readPos_ += n;
    if (pending_ == 0)
        readPos_ = writePos_ = 0; // the chunk's bytes stay in place until the next Append
    return chunk;
}

} // namespace kn330
