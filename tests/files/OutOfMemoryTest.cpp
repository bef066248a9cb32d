// Memory that runs out anywhere in reading: every allocation of a read is made to fail in turn.
#include "CircuitFile.h"

#include "CircuitTestSupport.h"
#include "FailingAllocation.h"

#include <gtest/gtest.h>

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
            FailAllocation(failing);
            const int result = LoadFromFile(circuit, path, &error);
            const long allocations = AllocationsSinceArmed();
            FailAllocation(0);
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
