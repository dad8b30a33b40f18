// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The bytes a listing lays out, appended through a pointer: a journal's
// listing appends a few bytes at a time (a name, a value, a separator)
// millions of times, and a std::string's append is a call into the library
// and another into memmove each time. Short pieces are copied inline.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace kn330::journal {

class ByteBuffer {
public:
    void put(char c)
    {
        if (end_ == limit_)
            grow(1);
        *end_++ = c;
    }
    void put(std::string_view s)
    {
        const std::size_t n = s.size();
        if (std::size_t(limit_ - end_) < n)
            grow(n);
        copy(end_, s.data(), n);
        end_ += n;
    }
    // `n` times `c`.
    void fill(std::size_t n, char c)
    {
        if (std::size_t(limit_ - end_) < n)
            grow(n);
        std::memset(end_, c, n);
        end_ += n;
    }

    std::size_t size() const { return std::size_t(end_ - data_.get()); }
    std::string_view view() const { return {data_.get(), size()}; }
    // Back to its first `n` bytes.
    void truncate(std::size_t n) { end_ = data_.get() + n; }
    void clear() { end_ = data_.get(); }

private:
    // Up to 32 bytes as two overlapping moves of a fixed size each, which
    // the compiler makes plain loads and stores.
    static void copy(char* to, const char* from, std::size_t n)
    {
        if (n > 16 && n <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + n - 16, from + n - 16, 16);
        } else if (n >= 8 && n <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4 && n < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n < 4) {
            for (std::size_t i = 0; i < n; ++i)
                to[i] = from[i];
        } else {
            std::memcpy(to, from, n);
        }
    }
    void grow(std::size_t more)
    {
        const std::size_t used = size();
        std::size_t capacity = std::size_t(limit_ - data_.get());
        capacity = capacity * 2 > used + more ? capacity * 2 : used + more + 4096;
        std::unique_ptr<char[]> data(new char[capacity]);
        if (used > 0)
            std::memcpy(data.get(), data_.get(), used);
        data_ = std::move(data);
        end_ = data_.get() + used;
        limit_ = data_.get() + capacity;
    }

    std::unique_ptr<char[]> data_;
    char* end_ = nullptr;
    char* limit_ = nullptr;
};

} // namespace kn330::journal
