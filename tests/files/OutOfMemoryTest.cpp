// Memory that runs out anywhere in reading: the test program's own operator new fails one
// chosen allocation, and every allocation of a read is chosen in turn.
#include "CircuitFile.h"

#include "CircuitTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// The allocation that fails, counted from 1 since the last Arm; 0 fails none.
long g_failingAllocation = 0;
long g_allocations = 0;

void Arm(long failing) {
    g_allocations = 0;
    g_failingAllocation = failing;
}

void* Allocate(std::size_t size) {
    if (g_failingAllocation > 0 && ++g_allocations == g_failingAllocation) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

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

namespace {

// Each allocation of the read fails once, the link-end layout's included: the read then
// fails with the usual words and builds nothing, or it reads the whole circuit all the same.
TEST(OutOfMemoryTest, EveryFailedAllocationLeavesNoCircuit) {
    for (const char* name : {"after-deletions.vtx", "all-kinds.vtx", "faults.vtx"}) {
        SCOPED_TRACE(name);
        const std::string path = TestDataPath(name);
        TCircuit expected;
        ASSERT_EQ(1, LoadFromFile(expected, path));
        bool read = false;
        for (long failing = 1; !read; ++failing) {
            SCOPED_TRACE(failing);
            TCircuit circuit;
            TFileError error;
            Arm(failing);
            const int result = LoadFromFile(circuit, path, &error);
            const long allocations = g_allocations;
            Arm(0);
            if (result == 1) {
                // Some allocations may fail harmlessly (a sort that makes do without its
                // buffer); the loop ends once the read needed fewer than were counted.
                ExpectSameCircuit(expected, circuit);
                read = allocations < failing;
                continue;
            }
            EXPECT_NE(std::string::npos, error.message.find("not enough memory")) << error.Text();
            ExpectEmpty(circuit);
        }
    }
}

} // namespace
