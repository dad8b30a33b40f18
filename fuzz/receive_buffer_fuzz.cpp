// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The serial component's receive buffer driven as its thread and the owner
// drive it: reads of any size into the room it offers, arrivals while it is
// full, and takes of any size, against a plain model of the bytes. Whatever
// arrives, and however much (megabytes per step), the buffer holds at most
// its limit, its store never grows beyond that, what is taken is what
// arrived first, and only what found no room is dropped.

#include "cia_buffers.h"

#include "fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[pos_++]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// As the component's thread reads: at most this much per read.
constexpr std::int32_t kReadSize = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    // 1 byte to 64 KiB: tiny buffers find the edges, 8192 is the window's.
    const std::int32_t limit = 1 + ((input.byte() << 8 | input.byte()) & 0xFFFF);
    kn330::TCiaCommBuffer buffer;
    std::deque<char> model;
    std::uint8_t next = 0; // arriving bytes count up, so order is checked
    std::uint64_t dropped = 0, arrived = 0, takenTotal = 0;

    while (!input.empty()) {
        const std::uint8_t op = input.byte();
        if (op & 1) {
            // Arrival of (op >> 1) * 32 KiB: up to 4 MiB in one step, read
            // in pieces as the device hands them over.
            std::int64_t left = std::int64_t(op >> 1) * 32768 + input.byte();
            while (left > 0) {
                const std::int32_t room = buffer.PrepareRead(limit, kReadSize);
                FUZZ_REQUIRE(room >= 0 && room <= kReadSize);
                FUZZ_REQUIRE(buffer.Capacity() <= std::max(limit, kReadSize));
                const std::int32_t n = std::int32_t(std::min<std::int64_t>(left, kReadSize));
                if (room == 0) {
                    FUZZ_REQUIRE(buffer.Unread() == limit);
                    dropped += std::uint64_t(n);
                } else {
                    const std::int32_t kept = std::min(n, room);
                    FUZZ_REQUIRE(buffer.Capacity() - buffer.WritePos >= kept);
                    for (std::int32_t i = 0; i < kept; ++i) {
                        buffer.Data()[buffer.WritePos + i] = char(next);
                        model.push_back(char(next++));
                    }
                    buffer.Commit(kept);
                    dropped += std::uint64_t(n - kept);
                }
                arrived += std::uint64_t(n);
                left -= n;
            }
        } else {
            // The owner takes up to (op >> 1) * 64 bytes, all of it for 0.
            const std::int32_t want = op == 0 ? buffer.Unread() : (op >> 1) * 64;
            const std::int32_t n = std::min(want, buffer.Unread());
            std::string taken(std::size_t(n), '\0');
            buffer.Take(taken.data(), n);
            takenTotal += std::uint64_t(n);
            for (const char c : taken) {
                FUZZ_REQUIRE(!model.empty() && model.front() == c);
                model.pop_front();
            }
        }
        FUZZ_REQUIRE(buffer.Unread() == std::int32_t(model.size()));
        FUZZ_REQUIRE(buffer.Unread() <= limit);
        // Nothing is lost but what found no room.
        FUZZ_REQUIRE(arrived == dropped + takenTotal + model.size());
    }
    return 0;
}
