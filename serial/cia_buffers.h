// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The component's byte stores. Both only grow and are reused, so steady
// traffic allocates nothing; positions go back to 0 whenever a store has
// been emptied. What goes over the line may be a secret (the transmitter's
// access code), so a store is wiped before its memory goes back: the old
// block when it grows, the store when it is destroyed.

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kn330 {

class TCiaCustomBuffer {
public:
    TCiaCustomBuffer() = default;
    ~TCiaCustomBuffer() { Wipe(); }
    TCiaCustomBuffer(const TCiaCustomBuffer&) = delete;
    TCiaCustomBuffer& operator=(const TCiaCustomBuffer&) = delete;

    char* Data() { return data_.get(); }
    const char* Data() const { return data_.get(); }
    std::int32_t Capacity() const { return capacity_; }
    // Makes room for at least `room` bytes after `used`, keeping the first
    // `used` bytes. Grows at least by half, so a long stream of small
    // arrivals costs a logarithmic number of moves, not one per arrival;
    // never beyond `limit` unless `used` + `room` needs more.
    void EnsureRoom(std::int32_t used, std::int32_t room, std::int32_t limit = INT32_MAX);
    // Zeroes the whole store; the compiler may not drop it.
    void Wipe() noexcept;

private:
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> data_;
    std::int32_t capacity_ = 0;
};

// Received bytes: [ReadPos, WritePos) not yet read by the owner; ScanPos is
// how far line mode has searched for the line end.
class TCiaCommBuffer : public TCiaCustomBuffer {
public:
    std::int32_t ReadPos = 0;
    std::int32_t WritePos = 0;
    std::int32_t ScanPos = 0;

    std::int32_t Unread() const { return WritePos - ReadPos; }
    void Clear() { ReadPos = WritePos = ScanPos = 0; }

    // Room for the next read while at most `limit` bytes are kept unread:
    // up to `wanted` bytes at Data() + WritePos, 0 when the buffer is full.
    // Moves the unread bytes to the front when that makes the room, and
    // grows the store, never beyond `limit`. A peer that never pauses
    // therefore costs `limit` bytes, not whatever it sends.
    std::int32_t PrepareRead(std::int32_t limit, std::int32_t wanted);
    // `n` bytes have been read into the room PrepareRead gave.
    void Commit(std::int32_t n) { WritePos += n; }
    // Copies the first `n` (at most Unread()) unread bytes out; an emptied
    // buffer starts again at its front.
    void Take(void* destination, std::int32_t n);
};

// Queued transmit bytes: [ReadPos, WritePos) not yet handed to the driver.
class TCiaTxBuffer : public TCiaCustomBuffer {
public:
    std::int32_t Pending() const { return pending_; }
    void Append(const char* p, std::int32_t n);
    // Takes the next `n` (<= Pending) bytes; the pointer stays valid until
    // the next Append.
    const char* Take(std::int32_t n);
    void Clear() { readPos_ = writePos_ = pending_ = 0; }

private:
    std::int32_t readPos_ = 0;
    std::int32_t writePos_ = 0;
    std::int32_t pending_ = 0;
};

} // namespace kn330
