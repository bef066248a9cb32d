// The editor without a window: gestures carried out on a circuit and drawn on a surface whose
// top-left corner shows any point of the schematic, and what another picture of the same
// circuit draws of each change.
#include "CircuitBuilder.h"
#include "CircuitDrawing.h"
#include "ElementEdits.h"
#include "GateKind.h"
#include "ScatteredCircuit.h"
#include "TCircuit.h"
#include "TRecordingMessageBoxes.h"
#include "TSpatialIndex.h"
#include "TSurface.h"
#include "TViewEditor.h"
#include "TViewGestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The circuit drawn afresh on a white surface with this origin, its links' marks left as the
// editor's surface has them.
TSurface FreshPicture(TCircuit& circuit, int originX, int originY) {
    std::vector<int> marks;
    for (const TInputLink* link : circuit.InputLinks()) {
        marks.push_back(link->m_drawn);
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        marks.push_back(link->m_drawn);
    }
    TSurface surface(kWidth, kHeight);
    surface.SetOrigin(originX, originY);
    TSpatialIndex index;
    drawing::RepaintAll(circuit, surface, index);
    auto mark = marks.begin();
    for (TInputLink* link : circuit.InputLinks()) {
        link->m_drawn = *mark++;
    }
    for (TGateLink* link : circuit.GateLinks()) {
        link->m_drawn = *mark++;
    }
    return surface;
}

// The circuit as it stands (selected links dotted) drawn on a white surface with this origin
// through an index of its own.
TSurface ShownPicture(TCircuit& circuit, int originX, int originY) {
    TSurface surface(kWidth, kHeight);
    surface.SetOrigin(originX, originY);
    TSpatialIndex index;
    drawing::RepaintRect(circuit, surface, index,
                         {originX, originY, originX + kWidth - 1, originY + kHeight - 1});
    return surface;
}

int Differences(const TSurface& a, const TSurface& b) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            count += a.Pixel(x, y) != b.Pixel(x, y);
        }
    }
    return count;
}

class ViewEditorTest : public ::testing::Test {
protected:
    void SetUp() override { ResetViewGestures(); }

    // One message to the editor on the surface, then what it changed drawn afresh on the other.
    template <class F> void Step(TSurface& surface, TSurface& other, F&& gesture) {
        TViewEditor editor(m_circuit, surface, m_index, m_boxes, m_title);
        gesture(editor);
        const TChangedArea& changed = editor.Changed();
        if (changed.whole) {
            drawing::RepaintRect(m_circuit, other, m_index,
                                 {other.OriginX(), other.OriginY(), other.OriginX() + kWidth - 1,
                                  other.OriginY() + kHeight - 1});
        } else if (!changed.Empty()) {
            drawing::RepaintRect(
                m_circuit, other, m_index,
                {changed.left, changed.top, changed.right - 1, changed.bottom - 1});
        }
    }

    TCircuit m_circuit;
    TSpatialIndex m_index;
    TRecordingMessageBoxes m_boxes;
    const std::string m_title = "Voltrix";
};

// Two pictures of one circuit, one showing the schematic from far up and left of the origin,
// the other from the origin: every gesture made on one leaves both equal to a fresh drawing.
TEST_F(ViewEditorTest, EditsOnOnePictureReachAnotherWithItsOwnOrigin) {
    TSurface scrolled(kWidth, kHeight);
    scrolled.SetOrigin(-250, -120);
    TSurface home(kWidth, kHeight);
    drawing::RepaintAll(m_circuit, scrolled, m_index);
    drawing::RepaintAll(m_circuit, home, m_index);

    const auto place = [&](TSurface& on, TSurface& other, int code, int x, int y) {
        ArmPlacement(m_circuit, code);
        Step(on, other, [&](TViewEditor& e) { e.Press(x, y, false); });
        Step(on, other, [&](TViewEditor& e) { e.Release(x, y); });
    };
    const auto drag = [&](TSurface& on, TSurface& other, int x0, int y0, int x1, int y1) {
        Step(on, other, [&](TViewEditor& e) { e.Press(x0, y0, false); });
        Step(on, other, [&](TViewEditor& e) { e.Motion((x0 + x1) / 2, (y0 + y1) / 2, true); });
        Step(on, other, [&](TViewEditor& e) { e.Motion(x1, y1, true); });
        Step(on, other, [&](TViewEditor& e) { e.Release(x1, y1); });
    };
    const auto link = [&](TSurface& on, TSurface& other, int x0, int y0, int x1, int y1) {
        ArmLinkMode(m_circuit);
        drag(on, other, x0, y0, x1, y1);
    };
    const auto expectBothFresh = [&](const char* what) {
        EXPECT_EQ(Differences(scrolled, FreshPicture(m_circuit, -250, -120)), 0) << what;
        EXPECT_EQ(Differences(home, FreshPicture(m_circuit, 0, 0)), 0) << what;
    };

    // Elements at negative coordinates and on the origin's lines, placed in the scrolled
    // picture; the ones that both pictures show come out in both.
    place(scrolled, home, kPlaceTrueInput, -200, -60);
    place(scrolled, home, kPlaceFalseInput, -200, 40);
    place(scrolled, home, AND, 0, -20);
    place(home, scrolled, OR, 120, 60);
    expectBothFresh("placed");
    link(scrolled, home, -200, -60, 0, -20);
    link(scrolled, home, -200, 40, 0, -20);
    link(home, scrolled, 0, -20, 120, 60);
    ASSERT_EQ(m_circuit.InputLinks().GetCount(), 2);
    ASSERT_EQ(m_circuit.GateLinks().GetCount(), 1);
    expectBothFresh("linked");
    // A press at 0, 0 hits the AND as a press anywhere would.
    drag(home, scrolled, 0, 0, 30, 20);
    EXPECT_EQ(m_circuit.Gates().GetAt(0)->m_x, 30);
    expectBothFresh("dragged across the origin");
    // A rubber band in the scrolled picture round the inputs, then arrows and Delete in the
    // other.
    drag(scrolled, home, -240, -100, -150, 80);
    EXPECT_EQ(m_circuit.CountSelectedInputs(), 2);
    Step(home, scrolled, [](TViewEditor& e) { e.MoveSelection(10, 0); });
    expectBothFresh("moved by keys");
    Step(home, scrolled, [](TViewEditor& e) { e.Delete(); });
    EXPECT_EQ(m_boxes.Calls().size(), 1u) << "inputs with links are kept";
    expectBothFresh("deleted");
}

// Every record the editor adds, moves or removes reaches the index through the circuit: after
// a long run of gestures, what another picture drew of each change through that index is what
// a fresh index shows.
TEST_F(ViewEditorTest, TheIndexFollowsEveryGestureByItself) {
    std::mt19937 rng(7);
    BuildScattered(m_circuit, rng, 200, {-400, -300, 800, 600});
    TSurface surface(kWidth, kHeight);
    surface.SetOrigin(-100, -100);
    TSurface other(kWidth, kHeight);
    drawing::RepaintAll(m_circuit, surface, m_index);
    drawing::RepaintAll(m_circuit, other, m_index);
    std::uniform_int_distribution<int> x(-150, 350);
    std::uniform_int_distribution<int> y(-150, 250);
    for (int i = 0; i < 60; ++i) {
        const int x0 = x(rng), y0 = y(rng), x1 = x(rng), y1 = y(rng);
        switch (i % 4) {
        case 0:
            ArmPlacement(m_circuit, i % 8 == 0 ? kPlaceTrueInput : XOR);
            Step(surface, other, [&](TViewEditor& e) { e.Press(x0, y0, false); });
            break;
        case 1:
            ArmLinkMode(m_circuit);
            [[fallthrough]];
        default:
            Step(surface, other, [&](TViewEditor& e) { e.Press(x0, y0, i % 3 == 0); });
            Step(surface, other, [&](TViewEditor& e) { e.Motion(x1, y1, true); });
            break;
        }
        Step(surface, other, [&](TViewEditor& e) { e.Release(x1, y1); });
        if (i % 5 == 4) {
            Step(surface, other, [](TViewEditor& e) { e.Delete(); });
        }
    }
    // A picture drawn through an index of its own, made now, shows what the other picture
    // was drawn to through the editor's.
    EXPECT_EQ(Differences(other, ShownPicture(m_circuit, 0, 0)), 0);
}

} // namespace
