/*
 * Replaces the program's global operator new and delete so that one chosen allocation fails. The
 * plain, array and nothrow forms of new all end in Allocate, which counts and throws, and the
 * delete forms free what malloc gave.
 */
#include "FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counted on any thread: a reading may allocate on several at once.
std::atomic<long> g_failingAllocation = 0;
std::atomic<long> g_allocations = 0;

void* Allocate(std::size_t size) {
    // While 0 is armed the first test fails and nothing is counted. With 3 armed the third
    // allocation throws, and the fourth succeeds again because the count has moved past.
    if (g_failingAllocation > 0 && ++g_allocations == g_failingAllocation) {
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

void FailAllocation(long failing) {
    // Zeroed before arming, so an old count cannot set off the new failure.
    g_allocations = 0;
    g_failingAllocation = failing;
}

long AllocationsSinceArmed() {
    return g_allocations;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
