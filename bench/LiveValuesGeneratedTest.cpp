// The values that follow a flip on the large generated circuits the benchmarks use: after every
// flip, the same values, shown flags and fan-in tables as a Compile and Run of the circuit.
#include "CircuitGenerator.h"

#include "CompileCheck.h"
#include "TCircuit.h"
#include "TLiveValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// Copies the list's iteration into a vector so that records can be reached by index. The vector
// holds pointers only, so it is of use only while the circuit that owns the list lives.
template <class T> std::vector<T*> Records(const TList<T>& list) {
    return std::vector<T*>(list.begin(), list.end());
}

// The first gate that differs in value, shown flag or a slot's value; -1 when none does.
int FirstDifference(const TCircuit& a, const TCircuit& b) {
    const std::vector<TGate*> x = Records(a.Gates());
    const std::vector<TGate*> y = Records(b.Gates());
    // Gates are paired by position. The second list is indexed by the first one's size, so both
    // circuits must hold the same number of gates in the same order.
    for (std::size_t i = 0; i < x.size(); ++i) {
        bool same = x[i]->m_value == y[i]->m_value && x[i]->m_visited == y[i]->m_visited &&
                    x[i]->m_inputCount == y[i]->m_inputCount;
        // The input counts were compared above, so by the time a slot is read both gates have that
        // many.
        for (int s = 0; same && s < x[i]->m_inputCount; ++s) {
            same = x[i]->m_slots[std::size_t(s)].value == y[i]->m_slots[std::size_t(s)].value;
        }
        if (!same) {
            return int(i);
        }
    }
    return -1;
}

class LiveValuesGenerated : public ::testing::TestWithParam<TGeneratorProfile> {};

TEST_P(LiveValuesGenerated, EveryFlipEqualsACompileAndRun) {
    constexpr unsigned kSeed = 77;
    constexpr int kGates = 3000;
    const std::unique_ptr<TCircuit> live = GenerateCircuit(kSeed, kGates, GetParam());
    // The same seed, size and profile as above, so gate and input i of one circuit match gate and
    // input i of the other.
    const std::unique_ptr<TCircuit> fresh = GenerateCircuit(kSeed, kGates, GetParam());
    CompileCircuit(*live);
    RunCircuit(*live);
    TLiveValues values(*live);
    const std::vector<TInput*> inputs = Records(live->Inputs());
    const std::vector<TInput*> copies = Records(fresh->Inputs());
    std::mt19937 rng(kSeed);
    std::size_t changed = 0;
    for (int round = 0; round < 30; ++round) {
        std::vector<TInput*> flipped;
        // One to four draws a round: round 7 makes 1 + 7 % 4 = 4. An input drawn twice is listed
        // once, so a round can flip fewer.
        for (int k = 0; k < 1 + round % 4; ++k) {
            TInput* input = inputs[rng() % inputs.size()];
            if (std::find(flipped.begin(), flipped.end(), input) == flipped.end()) {
                flipped.push_back(input);
            }
        }
        changed += values.Flip(flipped).size();
        // Copied after the flip, so the fresh circuit is compiled and run on the input values the
        // live one now has.
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            copies[i]->m_value = inputs[i]->m_value;
        }
        CompileCircuit(*fresh);
        RunCircuit(*fresh);
        ASSERT_EQ(FirstDifference(*live, *fresh), -1) << "round " << round;
    }
    // Without this the test could pass with flips that never reached a gate.
    EXPECT_GT(changed, 0u) << "some flip changed a gate";
}

INSTANTIATE_TEST_SUITE_P(Profiles, LiveValuesGenerated,
                         ::testing::Values(TGeneratorProfile::Ordered, TGeneratorProfile::Shuffled),
                         [](const ::testing::TestParamInfo<TGeneratorProfile>& info) {
                             return info.param == TGeneratorProfile::Ordered ? "Ordered"
                                                                             : "Shuffled";
                         });

} // namespace
