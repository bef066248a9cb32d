#include "TLiveValues.h"

#include "CircuitBuilder.h"
#include "CompileCheck.h"
#include "RandomCircuit.h"
#include "TCircuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

template <class T> std::vector<T*> Records(const TList<T>& list) {
    return std::vector<T*>(list.begin(), list.end());
}

// Everything a run leaves in the gates, compared one gate at a time: value, shown flag and the
// fan-in table with its values.
void ExpectSameEvaluation(const TCircuit& live, const TCircuit& fresh, const std::string& when) {
    const std::vector<TGate*> a = Records(live.Gates());
    const std::vector<TGate*> b = Records(fresh.Gates());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const TGate& x = *a[i];
        const TGate& y = *b[i];
        ASSERT_EQ(x.m_value, y.m_value) << when << ", gate " << x.m_id;
        ASSERT_EQ(x.m_visited, y.m_visited) << when << ", gate " << x.m_id;
        ASSERT_EQ(x.m_inputCount, y.m_inputCount) << when << ", gate " << x.m_id;
        for (int s = 0; s < x.m_inputCount; ++s) {
            const TInputSlot& p = x.m_slots[std::size_t(s)];
            const TInputSlot& q = y.m_slots[std::size_t(s)];
            ASSERT_EQ(p.sourceId, q.sourceId) << when << ", gate " << x.m_id << " slot " << s;
            ASSERT_EQ(p.sourceKind, q.sourceKind) << when << ", gate " << x.m_id << " slot " << s;
            ASSERT_EQ(p.value, q.value) << when << ", gate " << x.m_id << " slot " << s;
        }
    }
    EXPECT_EQ(live.GetStepCount(), fresh.GetStepCount()) << when;
}

// The inputs of `to` take the values of those of `from`, by list position.
void CopyInputValues(const TCircuit& from, TCircuit& to) {
    const std::vector<TInput*> a = Records(from.Inputs());
    const std::vector<TInput*> b = Records(to.Inputs());
    for (std::size_t i = 0; i < a.size(); ++i) {
        b[i]->m_value = a[i]->m_value;
    }
}

void Steps(TCircuit& circuit, int count) {
    for (int k = 0; k < count; ++k) {
        const TStepChoice choice = circuit.ChooseStep();
        if (choice.status != TStepStatus::Ready) {
            return;
        }
        circuit.CompleteStep(*choice.gate);
    }
}

std::vector<int> Values(const TCircuit& circuit) {
    std::vector<int> values;
    for (const TGate* gate : circuit.Gates()) {
        values.push_back(gate->m_value);
    }
    return values;
}

// Which gates a flip reported, against which gates' values differ from before it.
void ExpectChangedAsReported(const TCircuit& circuit, const std::vector<int>& before,
                             const std::vector<TGate*>& reported, const std::string& when) {
    std::set<const TGate*> differ;
    std::size_t i = 0;
    for (const TGate* gate : circuit.Gates()) {
        if (gate->m_value != before[i++]) {
            differ.insert(gate);
        }
    }
    const std::set<const TGate*> told(reported.begin(), reported.end());
    EXPECT_EQ(told.size(), reported.size()) << when << ": a gate told twice";
    EXPECT_EQ(told, differ) << when;
}

// After a Run, each flip of a few random inputs gives what a fresh Compile and Run of a
// circuit with the same values gives, and says exactly which gates changed; loops included.
struct TRandomCase {
    unsigned seed;
    int gates;
    bool loops;
    int rounds;
};

class LiveValuesRandom : public ::testing::TestWithParam<TRandomCase> {};

TEST_P(LiveValuesRandom, EqualsAFreshCompileAndRunAfterEveryFlip) {
    const TRandomCase c = GetParam();
    std::mt19937 rng(c.seed);
    TCircuit live;
    BuildRandom(live, rng, c.gates, c.loops);
    CompileCircuit(live);
    RunCircuit(live);
    TLiveValues values(live);
    const std::vector<TInput*> inputs = Records(live.Inputs());
    // The same circuit, compiled and run afresh after each flip: Compile starts from nothing
    // but the records.
    std::mt19937 again(c.seed);
    TCircuit fresh;
    BuildRandom(fresh, again, c.gates, c.loops);
    std::mt19937 picks(c.seed + 1);
    for (int round = 0; round < c.rounds; ++round) {
        std::vector<TInput*> flipped;
        const int count = 1 + int(picks() % 3);
        for (int k = 0; k < count; ++k) {
            TInput* input = inputs[picks() % inputs.size()];
            if (std::find(flipped.begin(), flipped.end(), input) == flipped.end()) {
                flipped.push_back(input);
            }
        }
        const std::vector<int> before = Values(live);
        const std::vector<TGate*> changed = values.Flip(flipped);
        const std::string when = "round " + std::to_string(round);
        ExpectChangedAsReported(live, before, changed, when);
        EXPECT_EQ(live.GetCompiled(), 1) << when;
        EXPECT_EQ(live.GetSaved(), 0) << when;

        CopyInputValues(live, fresh);
        CompileCircuit(fresh);
        RunCircuit(fresh);
        ExpectSameEvaluation(live, fresh, when);
        if (HasFatalFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Circuits, LiveValuesRandom,
    ::testing::Values(TRandomCase{1, 12, false, 40}, TRandomCase{2, 60, false, 40},
                      TRandomCase{3, 400, false, 40}, TRandomCase{4, 12, true, 40},
                      TRandomCase{5, 60, true, 40}, TRandomCase{6, 400, true, 40},
                      TRandomCase{7, 2000, true, 40}),
    [](const ::testing::TestParamInfo<TRandomCase>& info) {
        return std::to_string(info.param.gates) + "Gates" + (info.param.loops ? "WithLoops" : "");
    });

// Part way through Step Over, or right after Compile, a flip brings along the gates already
// stepped and the tables the next steps read: stepping on gives what stepping a circuit
// compiled with the new values gives, step for step.
TEST(LiveValues, SteppingBeforeAndAfterAFlipEqualsSteppingTheFlippedCircuit) {
    for (const int before : {0, 1, 5, 30}) {
        for (const bool loops : {false, true}) {
            std::mt19937 rng(11);
            TCircuit live;
            BuildRandom(live, rng, 80, loops);
            CompileCircuit(live);
            Steps(live, before);
            TLiveValues values(live);
            std::vector<TInput*> flipped;
            for (TInput* input : live.Inputs()) {
                if (input->m_id % 3 == 0) {
                    flipped.push_back(input);
                }
            }
            values.Flip(flipped);
            Steps(live, 25);

            std::mt19937 again(11);
            TCircuit fresh;
            BuildRandom(fresh, again, 80, loops);
            CopyInputValues(live, fresh);
            CompileCircuit(fresh);
            Steps(fresh, before + 25);
            ExpectSameEvaluation(
                live, fresh, std::to_string(before) + " steps first" + (loops ? ", loops" : ""));
        }
    }
}

// Until the circuit is compiled again after an edit its tables need not match its links: a
// flip then changes the inputs' values and nothing else.
TEST(LiveValues, AFlipOfAnUncompiledCircuitChangesOnlyTheInputs) {
    TCircuit c;
    TInput* a = AddTestInput(c, kTrue);
    TInput* b = AddTestInput(c, kFalse);
    TGate* gate = AddTestGate(c, AND);
    AddTestLink(c, a, gate);
    AddTestLink(c, b, gate);
    CompileCircuit(c);
    RunCircuit(c);
    c.MarkStructureChanged();
    c.SetSaved(1);
    TLiveValues values(c);
    std::vector<TInput*> both{a, b};
    EXPECT_TRUE(values.Flip(both).empty());
    EXPECT_EQ(a->m_value, kFalse);
    EXPECT_EQ(b->m_value, kTrue);
    EXPECT_EQ(gate->m_value, kFalse);
    EXPECT_EQ(gate->m_slots[1].value, kFalse);
    EXPECT_EQ(c.GetSaved(), 0);
    EXPECT_EQ(c.GetCompiled(), 0);
}

// A link added after the order was made, then Compile and Run: the next flip follows the new
// link, not the old order.
TEST(LiveValues, AnEditMakesTheOrderAgain) {
    TCircuit c;
    TInput* a = AddTestInput(c, kTrue);
    TGate* first = AddTestGate(c, NOT);
    TGate* second = AddTestGate(c, NOT);
    TGate* last = AddTestGate(c, OR);
    AddTestLink(c, a, first);
    AddTestLink(c, AddTestInput(c, kTrue), second);
    AddTestLink(c, AddTestInput(c, kFalse), last);
    CompileCircuit(c);
    RunCircuit(c);
    TLiveValues values(c);
    values.Prepare();
    ASSERT_TRUE(values.Prepared());
    AddTestLink(c, first, last);
    EXPECT_FALSE(values.Prepared());
    CompileCircuit(c);
    RunCircuit(c);
    ASSERT_EQ(last->m_value, kFalse);
    std::vector<TInput*> flipped{a};
    const std::vector<TGate*> changed = values.Flip(flipped);
    EXPECT_EQ(changed, (std::vector<TGate*>{first, last}));
    EXPECT_EQ(last->m_value, kTrue);
    EXPECT_EQ(second->m_value, kFalse);
}

// The watcher hears of each element before its value changes, with the links that leave it:
// inputs first, then the gates in signal order whatever their list order; a gate that keeps
// its value is not told.
TEST(LiveValues, TellsEachElementBeforeItChangesWithItsLeavingLinks) {
    TCircuit c;
    TInput* a = AddTestInput(c, kTrue);
    TInput* b = AddTestInput(c, kTrue);
    TGate* late = AddTestGate(c, BUFFER); // listed first, fed last
    TGate* head = AddTestGate(c, NOT);
    TGate* both = AddTestGate(c, AND);
    TGate* steady = AddTestGate(c, OR);
    TInputLink* fromA = AddTestLink(c, a, head);
    AddTestLink(c, b, both);
    TGateLink* headToBoth = AddTestLink(c, head, both);
    TGateLink* headToSteady = AddTestLink(c, head, steady);
    AddTestLink(c, AddTestInput(c, kTrue), steady);
    TGateLink* bothToLate = AddTestLink(c, both, late);
    CompileCircuit(c);
    RunCircuit(c);
    ASSERT_EQ(late->m_value, kFalse);
    TLiveValues values(c);
    std::vector<std::string> told;
    TLiveValues::TWatcher watcher;
    watcher.inputFlipping = [&](TInput& input, std::span<TInputLink* const> leaving) {
        told.push_back("I" + std::to_string(input.m_id) + "=" + std::to_string(input.m_value));
        EXPECT_EQ(std::vector<TInputLink*>(leaving.begin(), leaving.end()),
                  std::vector<TInputLink*>{fromA});
    };
    watcher.gateChanging = [&](TGate& gate, std::span<TGateLink* const> leaving) {
        told.push_back("G" + std::to_string(gate.m_id) + "=" + std::to_string(gate.m_value));
        const std::vector<TGateLink*> links(leaving.begin(), leaving.end());
        if (&gate == head) {
            EXPECT_EQ(links, (std::vector<TGateLink*>{headToBoth, headToSteady}));
        } else if (&gate == both) {
            EXPECT_EQ(links, std::vector<TGateLink*>{bothToLate});
        } else {
            EXPECT_TRUE(links.empty());
        }
    };
    std::vector<TInput*> flipped{a};
    EXPECT_EQ(values.Flip(flipped, watcher), (std::vector<TGate*>{head, both, late}));
    EXPECT_EQ(told, (std::vector<std::string>{"I1=1", "G2=0", "G3=0", "G1=0"}));
    EXPECT_EQ(late->m_value, kTrue);
    EXPECT_EQ(steady->m_value, kTrue);
}

// A circuit destroyed before the values that follow it: they stop following it.
TEST(LiveValues, OutlivesItsCircuit) {
    auto c = std::make_unique<TCircuit>();
    TInput* a = AddTestInput(*c, kTrue);
    AddTestLink(*c, a, AddTestGate(*c, NOT));
    TLiveValues values(*c);
    EXPECT_TRUE(values.Follows(*c));
    c.reset();
    EXPECT_FALSE(values.Prepared());
    std::vector<TInput*> none;
    EXPECT_TRUE(values.Flip(none).empty());
}

} // namespace
