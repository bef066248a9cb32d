// Memory that runs out anywhere in the flat reading, scanned as one or in parts on threads:
// every allocation of a read is made to fail in turn.
#include "CircuitReader.h"
#include "TFlatCircuit.h"

#include "CircuitTestSupport.h"
#include "FailingAllocation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

// Each allocation fails once: the read then fails with the usual words and leaves the circuit
// empty, or it reads the whole circuit all the same; from the file, and from a text in both
// ways of scanning it.
TEST(FlatOutOfMemoryTest, EveryFailedAllocationLeavesNoCircuit) {
    for (const char* name : {"after-deletions.vtx", "all-kinds.vtx", "faults.vtx"}) {
        const std::string path = TestDataPath(name);
        const std::string text = ReadBytes(path);
        TFlatCircuit expected;
        ASSERT_EQ(1, ReadFlatCircuit(text, expected));
        const struct {
            const char* how;
            int (*read)(const std::string& path, const std::string& text, TFlatCircuit& circuit,
                        TFileError& error);
        } ways[] = {
            {"from the file",
             [](const std::string& file, const std::string&, TFlatCircuit& circuit,
                TFileError& error) { return LoadFlatFromFile(file, circuit, &error); }},
            {"as one", [](const std::string&, const std::string& bytes, TFlatCircuit& circuit,
                          TFileError& error) { return ReadFlatCircuit(bytes, circuit, &error); }},
            {"in parts",
             [](const std::string&, const std::string& bytes, TFlatCircuit& circuit,
                TFileError& error) { return ReadFlatCircuit(bytes, circuit, &error, 0); }},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(name) + " " + way.how);
            bool read = false;
            for (long failing = 1; !read; ++failing) {
                SCOPED_TRACE(failing);
                TFlatCircuit circuit;
                TFileError error;
                FailAllocation(failing);
                const int result = way.read(path, text, circuit, error);
                const long allocations = AllocationsSinceArmed();
                FailAllocation(0);
                if (result == 1) {
                    EXPECT_TRUE(expected == circuit);
                    read = allocations < failing;
                    continue;
                }
                EXPECT_NE(std::string::npos, error.message.find("not enough memory"))
                    << error.Text();
                EXPECT_TRUE(TFlatCircuit{} == circuit);
            }
        }
    }
}

} // namespace
