// Every input kept in tests/data/fuzz/ stands for a fault that a fuzz target can find (see
// CONTRIBUTING.md): each goes through what the reader target checks, and one that reads
// through a write and a second read that must give the same text.
#include "CircuitFile.h"
#include "CircuitText.h"

#include "CircuitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

std::vector<std::string> KeptInputs() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TestDataPath("fuzz"))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FuzzRegressionTest, KeptInputsReadOrAreRefusedCleanly) {
    const std::vector<std::string> names = KeptInputs();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TCircuit circuit;
        TFileError error;
        if (LoadFromFile(circuit, TestDataPath("fuzz/" + name), &error) != 1) {
            EXPECT_FALSE(error.message.empty());
            ExpectEmpty(circuit);
            continue;
        }
        const std::string title = "/tmp/kept \x1b[31m\a\x7f.vtx";
        const std::string written = CircuitText(circuit, title);
        TCircuit back;
        ASSERT_EQ(1, ReadCircuit(written, back, &error)) << error.Text();
        ExpectSameCircuit(circuit, back);
        EXPECT_EQ(written, CircuitText(back, title));
    }
}

} // namespace
