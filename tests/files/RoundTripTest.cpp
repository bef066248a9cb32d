/*
 * Checks that a circuit survives being written and read back, and that writing it again gives the
 * same text byte for byte. The fixtures go through real files in a temporary folder, while
 * circuits built in code go through strings in memory. The second text matters because it also
 * shows differences in the format that a comparison of two circuits might pass over.
 */
#include "CircuitFile.h"

#include "CircuitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

namespace {

// The title path becomes part of the text, so two results can be equal only if both were written
// with the same path.
std::string Written(const TCircuit& circuit, const std::string& titlePath) {
    std::ostringstream out;
    WriteCircuit(out, circuit, titlePath);
    return out.str();
}

// Writes, reads back and expects the same circuit, and the same text when written again.
void ExpectRoundTrip(const TCircuit& circuit) {
    const std::string text = Written(circuit, "round-trip.vtx");
    TCircuit back;
    TFileError error;
    ASSERT_EQ(1, ReadCircuit(text, back, &error)) << error.Text();
    ExpectSameCircuit(circuit, back);
    EXPECT_EQ(text, Written(back, "round-trip.vtx"));
}

// Bare file names of the fixtures directly in the data folder; subfolders are not entered. They
// are sorted because a directory is listed in no fixed order, and the order of the tests would
// vary with it.
std::vector<std::string> Fixtures() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(VOLTRIX_TEST_DATA)) {
        if (entry.path().extension() == ".vtx") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FixtureRoundTripTest : public testing::TestWithParam<std::string> {};

// Through the files themselves: open the fixture, save it elsewhere, open that.
TEST_P(FixtureRoundTripTest, SavedCopyOpensAsTheSameCircuit) {
    TCircuit original;
    TFileError error;
    ASSERT_EQ(1, LoadFromFile(original, TestDataPath(GetParam()), &error)) << error.Text();
    TTempFolder folder;
    const std::string copy = folder / GetParam();
    ASSERT_EQ(1, SaveToFile(original, copy, &error)) << error.Text();
    TCircuit back;
    ASSERT_EQ(1, LoadFromFile(back, copy, &error)) << error.Text();
    ExpectSameCircuit(original, back);
    // Written with the path of the copy, not of the fixture, because that is the path the saved
    // title holds.
    EXPECT_EQ(ReadBytes(copy), Written(back, copy));
}

INSTANTIATE_TEST_SUITE_P(TestData, FixtureRoundTripTest, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "buffer-crlf.vtx" becomes "buffer_crlf_vtx". The names
                             // must also be unique: two fixtures that differ only in punctuation
                             // would collide.
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(RoundTripTest, EmptyCircuit) {
    TCircuit circuit;
    ExpectRoundTrip(circuit);
}

TEST(RoundTripTest, CircuitAfterDeletions) {
    TCircuit circuit;
    BuildAfterDeletions(circuit);
    ExpectRoundTrip(circuit);
}

// Every kind, both values, a wide gate, chains, fan-out and a self link, with elements and
// links deleted on the way so that identifiers and positions part.
TEST(RoundTripTest, LargerCircuitWithDeletions) {
    TCircuit circuit;
    std::vector<TGate*> gates;
    for (int i = 0; i < 40; ++i) {
        gates.push_back(AddTestGate(circuit, i % 8, 100 + 80 * (i % 10), 100 + 90 * (i / 10)));
    }
    TGate* wide = AddTestGate(circuit, OR, 1000, -40);
    for (int i = 0; i < 60; ++i) {
        AddTestInput(circuit, i % 3 == 0 ? kFalse : kTrue, 20, 15 * i - 300);
    }
    // Take out every fourth input and the first gates before anything links to them.
    for (int position = 56; position >= 0; position -= 4) {
        // Going down from the highest position leaves the positions still to be removed unchanged.
        // Fifteen of the 60 inputs go, which leaves 45.
        circuit.RemoveInputAt(position);
    }
    circuit.RemoveGateAt(0);
    circuit.RemoveGateAt(0);
    // Drops the pointers to the two gates just removed, so that no link below can start or end at
    // them.
    gates.erase(gates.begin(), gates.begin() + 2);

    int next = 0;
    for (TInput* input : circuit.Inputs()) {
        // The first 30 inputs feed one gate each and the other 15 all feed the wide gate.
        AddTestLink(circuit, input, next < 30 ? gates[std::size_t(next % gates.size())] : wide);
        ++next;
    }
    for (std::size_t i = 0; i + 1 < gates.size(); ++i) {
        AddTestLink(circuit, gates[i], gates[i + 1]);
        // With 38 gates this gives a self link at i = 0 and again at i = 19, where 19 * 7 = 133
        // leaves 19.
        AddTestLink(circuit, gates[i], gates[(i * 7) % gates.size()]);
    }
    for (int position = 20; position >= 0; position -= 5) {
        // The count of the target was raised when the link was added and is lowered here by hand,
        // while the link can still be reached by its position.
        --circuit.GateLinks().GetAt(position)->m_target->m_inputCount;
        circuit.RemoveGateLinkAt(position);
        --circuit.InputLinks().GetAt(position)->m_target->m_inputCount;
        circuit.RemoveInputLinkAt(position);
    }
    AddTestLink(circuit, gates[3], wide);
    AddTestLink(circuit, circuit.Inputs().GetAt(0), gates[5]);
    circuit.LayoutLinkEnds();
    ASSERT_EQ(45, circuit.Inputs().GetCount());
    // Shows that the deletions did their work: the input now at position 10 is the fifteenth that
    // was added, so its identifier is no longer its position plus one.
    EXPECT_NE(circuit.Inputs().GetAt(10)->m_id, 11);
    ExpectRoundTrip(circuit);
}

} // namespace
