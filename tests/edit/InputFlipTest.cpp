// The flip without a window: on strewn circuits, loops and overlapping pictures included, the
// picture after each flip is a fresh drawing of the circuit, and every pixel that changed lies
// in an area the flip reports.
#include "InputFlip.h"

#include "CircuitDrawing.h"
#include "CompileCheck.h"
#include "ElementEdits.h"
#include "GateDrawing.h"
#include "GateKind.h"
#include "ScatteredCircuit.h"
#include "TCircuit.h"
#include "TEditHistory.h"
#include "TLiveValues.h"
#include "TSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Pixels that differ; with `areas`, only those that lie in none of them.
int Differences(const TSurface& a, const TSurface& b, const std::vector<TPixelRect>* areas) {
    const std::size_t pixels = std::size_t(kWidth) * std::size_t(kHeight);
    if (std::memcmp(a.Data(), b.Data(), pixels * sizeof(*a.Data())) == 0) {
        return 0;
    }
    std::vector<char> covered(pixels, 0);
    for (const TPixelRect& r : areas ? *areas : std::vector<TPixelRect>{}) {
        for (int y = std::max(r.top, 0); y <= std::min(r.bottom, kHeight - 1); ++y) {
            for (int x = std::max(r.left, 0); x <= std::min(r.right, kWidth - 1); ++x) {
                covered[std::size_t(y) * kWidth + std::size_t(x)] = 1;
            }
        }
    }
    int count = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        count += a.Data()[i] != b.Data()[i] && covered[i] == 0;
    }
    return count;
}

// The circuit drawn afresh as it now stands.
TSurface FreshDrawing(TCircuit& circuit) {
    TSurface fresh(kWidth, kHeight);
    drawing::RepaintAll(circuit, fresh);
    return fresh;
}

struct TFlipCase {
    unsigned seed;
    bool run;       // Compile and Run first, else the circuit is only drawn
    int stepsFirst; // Step Over this many times after the Compile (with run false)
};

class FlipOnSurface : public ::testing::TestWithParam<TFlipCase> {};

TEST_P(FlipOnSurface, LeavesAFreshDrawingAndReportsWhereItDrew) {
    const TFlipCase c = GetParam();
    std::mt19937 rng(c.seed);
    TCircuit circuit;
    BuildScattered(circuit, rng, 40, TScatterArea{-20, -20, kWidth + 20, kHeight + 20});
    CompileCircuit(circuit);
    if (c.run) {
        RunCircuit(circuit);
    }
    for (int k = 0; k < c.stepsFirst; ++k) {
        const TStepOver step = ChooseStepOver(circuit);
        if (step.choice.status == TStepStatus::Ready) {
            circuit.CompleteStep(*step.choice.gate);
        }
    }
    TSurface surface(kWidth, kHeight);
    drawing::RepaintAll(circuit, surface);
    TLiveValues values(circuit);
    const std::vector<TInput*> inputs(circuit.Inputs().begin(), circuit.Inputs().end());
    int changedGates = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A new selection of a few inputs, shown selected.
        for (TInput* input : inputs) {
            if (input->m_selected == 1) {
                drawing::Deselect(*input, surface);
            }
        }
        for (int k = 0; k < 1 + round % 3; ++k) {
            TInput* input = inputs[rng() % inputs.size()];
            if (input->m_selected == 0) {
                drawing::Select(*input, surface);
            }
        }
        const TSurface before = surface;
        const std::vector<TInput*> selected = SelectedInputs(circuit);
        const TFlipDrawn drawn = FlipAndRedraw(values, selected, surface);
        changedGates += drawn.changedGates;
        EXPECT_EQ(Differences(surface, FreshDrawing(circuit), nullptr), 0);
        EXPECT_EQ(Differences(before, surface, &drawn.areas), 0);
    }
    if (c.run) {
        EXPECT_GT(changedGates, 0) << "some flip changed a gate";
    }
}

INSTANTIATE_TEST_SUITE_P(Circuits, FlipOnSurface,
                         ::testing::Values(TFlipCase{1, true, 0}, TFlipCase{2, true, 0},
                                           TFlipCase{3, false, 0}, TFlipCase{4, false, 6}),
                         [](const ::testing::TestParamInfo<TFlipCase>& info) {
                             return std::string(info.param.run ? "Run" : "Compiled") +
                                    std::to_string(info.param.seed) +
                                    (info.param.stepsFirst > 0 ? "Stepped" : "");
                         });

// A flip is one step of the history: undo gives the values back and leaves the circuit to be
// compiled again, the step before it is taken back next, and redo makes both again.
TEST(FlipAndHistory, AFlipIsOneStepThatUndoTakesBack) {
    TCircuit circuit;
    TInput* input = circuit.AddInput(std::make_unique<TInput>(kTrue));
    TInput* other = circuit.AddInput(std::make_unique<TInput>(kFalse));
    TGate* gate = circuit.AddGate(std::make_unique<TGate>(NOT));
    MoveElement(circuit, *input, 100, 100);
    MoveElement(circuit, *other, 100, 200);
    MoveElement(circuit, *gate, 300, 100);
    circuit.SetSaved(1);
    TEditHistory history;
    history.Attach(circuit);
    history.Begin("Move");
    MoveElement(circuit, *gate, 320, 140);
    history.End();

    TSurface surface(kWidth, kHeight);
    drawing::RepaintAll(circuit, surface);
    TLiveValues values(circuit);
    std::vector<TInput*> flipped{other, input}; // in any order
    FlipAndRedraw(values, flipped, surface);
    EXPECT_EQ(input->m_value, kFalse);
    EXPECT_EQ(other->m_value, kTrue);
    ASSERT_EQ(history.StepCount(), 2u);
    EXPECT_EQ(history.Step(1).name, "Flip of 2 inputs");

    TEditHistory::TOutcome undone = history.Undo();
    EXPECT_TRUE(undone.done);
    EXPECT_EQ(undone.name, "Flip of 2 inputs");
    EXPECT_EQ(input->m_value, kTrue);
    EXPECT_EQ(other->m_value, kFalse);
    EXPECT_EQ(gate->m_x, 320) << "the move stays";
    EXPECT_FALSE(undone.area.Empty());
    EXPECT_TRUE(history.Undo().done);
    EXPECT_EQ(gate->m_x, 300);
    EXPECT_EQ(circuit.GetSaved(), 1);
    EXPECT_TRUE(history.Redo().done);
    EXPECT_TRUE(history.Redo().done);
    EXPECT_EQ(input->m_value, kFalse);
    EXPECT_EQ(other->m_value, kTrue);
    EXPECT_EQ(circuit.GetSaved(), 0);
}

} // namespace
