#include "TWordEvaluator.h"

#include "CircuitBuilder.h"
#include "RandomCircuit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using TWord = TWordEvaluator::TWord;

// The gate values Run gives with the input element at list position p set to bit `row` of
// words[p]: one row at a time, from fresh fan-in tables as the check leaves them.
std::vector<int> RunRow(TCircuit& circuit, const std::vector<TWord>& words, int row) {
    int p = 0;
    for (TInput* input : circuit.Inputs()) {
        input->m_value = int((words[std::size_t(p++)] >> row) & 1u);
    }
    circuit.Reset();
    circuit.Run();
    std::vector<int> values;
    for (const TGate* gate : circuit.Gates()) {
        values.push_back(gate->m_value);
    }
    return values;
}

// The evaluator's values for the same row, kUnknown where the gate gets none.
std::vector<int> WordRow(const TWordEvaluator& evaluator, int row) {
    std::vector<int> values;
    for (int g = 0; g < evaluator.GateCount(); ++g) {
        values.push_back(evaluator.IsKnown(g) ? int((evaluator.Value(g) >> row) & 1u) : kUnknown);
    }
    return values;
}

void ExpectSameAsRun(TCircuit& circuit, std::mt19937_64& rng) {
    TWordEvaluator evaluator(circuit);
    std::vector<TWord> words(std::size_t(circuit.Inputs().GetCount()));
    for (TWord& word : words) {
        word = rng();
    }
    evaluator.Evaluate(words);
    for (int row = 0; row < 64; ++row) {
        ASSERT_EQ(WordRow(evaluator, row), RunRow(circuit, words, row)) << "row " << row;
    }
}

// Random circuits mix every kind with one to four inputs (single inputs pass through, NAND,
// NOR and EQUIVALENCE with three or more negate the whole fold), in gate lists that run against
// the signal flow; with loops some gates never get a value.
TEST(WordEvaluator, GivesRunsValuesOnRandomCircuits) {
    std::mt19937 build(7);
    std::mt19937_64 values(11);
    for (const bool loops : {false, true}) {
        for (const int gates : {1, 5, 40, 200}) {
            for (int round = 0; round < 5; ++round) {
                SCOPED_TRACE(std::to_string(gates) + " gates, round " + std::to_string(round) +
                             (loops ? ", with loops" : ""));
                TCircuit circuit;
                BuildRandom(circuit, build, gates, loops);
                ExpectSameAsRun(circuit, values);
            }
        }
    }
}

// Gates Run cannot evaluate: one without inputs, and what it feeds; one linked to itself.
TEST(WordEvaluator, LeavesUnknownWhatRunCannotEvaluate) {
    TCircuit c;
    TInput* a = AddTestInput(c, kTrue);
    TGate* empty = AddTestGate(c, AND);
    TGate* fed = AddTestGate(c, OR);
    TGate* self = AddTestGate(c, XOR);
    TGate* fine = AddTestGate(c, NOT);
    AddTestLink(c, empty, fed);
    AddTestLink(c, a, fine);
    AddTestLink(c, fine, fed);
    AddTestLink(c, fine, self);
    AddTestLink(c, self, self);
    TWordEvaluator evaluator(c);
    evaluator.Evaluate({0x0F});
    EXPECT_FALSE(evaluator.IsKnown(0));
    EXPECT_FALSE(evaluator.IsKnown(1));
    EXPECT_FALSE(evaluator.IsKnown(2));
    ASSERT_TRUE(evaluator.IsKnown(3));
    EXPECT_EQ(evaluator.Value(3), ~TWord(0x0F));
    std::mt19937_64 rng(3);
    ExpectSameAsRun(c, rng);
}

// The words count in binary down the rows, the first variable as the top bit.
TEST(WordEvaluator, RowWordsCountInBinary) {
    for (const int count : {1, 3, 6, 7, 9}) {
        for (const std::uint64_t first : {0ull, 64ull, 128ull, 448ull}) {
            if (count < 7 && first > 0) {
                continue; // fewer than 65 rows
            }
            for (int index = 0; index < count; ++index) {
                const TWord word = RowWord(index, count, first);
                for (int k = 0; k < 64; ++k) {
                    const std::uint64_t row = first + std::uint64_t(k);
                    EXPECT_EQ((word >> k) & 1u, (row >> (count - 1 - index)) & 1u)
                        << "count " << count << ", row " << row << ", variable " << index;
                }
            }
        }
    }
}

} // namespace
