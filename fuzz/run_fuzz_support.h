// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What the run's fuzz targets share: a transfer buffer fenced by guard bytes,
// and a port that hands over receptions cut from the fuzz input.

#include "conversions.h"
#include "run_interfaces.h"
#include "transfer_buffer.h"

#include "fuzz_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace kn330::fuzzing {

// The transfer buffer with guard bytes on both sides. A write past either
// end of the buffer lands in a guard, where check() finds it even when it
// stays inside this object and so escapes AddressSanitizer.
struct FencedBuffer {
    static constexpr std::uint8_t kGuard = 0x5A;

    std::array<std::uint8_t, 32> before;
    TransferBufferType buffer;
    std::array<std::uint8_t, 32> after;

    FencedBuffer()
    {
        before.fill(kGuard);
        buffer.fill(0);
        after.fill(kGuard);
    }

    bool guardsIntact() const
    {
        auto intact = [](const auto& guard) {
            return std::all_of(guard.begin(), guard.end(),
                               [](std::uint8_t b) { return b == kGuard; });
        };
        return intact(before) && intact(after);
    }
};
static_assert(sizeof(FencedBuffer) == 32 + kTransferBufferSize + 32,
              "the guards must touch the buffer");

// Cuts the fuzz input into pieces: a length byte, then that many bytes (or
// what is left).
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    std::string bytes(std::size_t n)
    {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    std::string piece() { return bytes(byte()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The serial component as the run sees it: ReadStr hands over the reception
// that is due, and the sent bytes are kept.
class ScriptedPort : public RunPort {
public:
    bool opens = true;
    std::string sent;
    std::string due;

    bool TryOpen() override { return opens; }
    bool Active() const override { return opens; }
    void SendStr(const std::string& text) override { sent += text; }
    std::string ReadStr() override { return std::exchange(due, std::string()); }
};

} // namespace kn330::fuzzing
