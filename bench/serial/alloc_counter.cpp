// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// One counter for every thread; relaxed increments are enough because only the total is read,
// never ordered against other memory.
std::atomic<std::uint64_t> allocations{0};

void* counted(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request still asks malloc for one byte, so a null result always means failure
    // and turns into bad_alloc.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

std::uint64_t bench::allocationCount() { return allocations.load(); }

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
// The nothrow forms count the same way but return null on failure instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// Every delete form goes straight to free, matching the malloc behind each new above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
