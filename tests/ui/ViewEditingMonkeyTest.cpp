// A long random run of gestures and commands in one circuit window, after which a refresh
// must show exactly a fresh drawing of the circuit and the circuit must hold together.
#include "ViewEditingFixture.h"

#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CommandIds.h"
#include "ElementGeometry.h"
#include "TCircuit.h"

#include <QTest>

#include <random>
#include <set>

namespace {

// Runs a fixed number of random editing steps from a fixed seed and checks after each that every
// changed surface pixel lies in a region the view painted. Points are mostly chosen near existing
// elements, so the circuit built by earlier steps steers the later ones. At the end it compares a
// refreshed window with a fresh drawing and checks the circuit's ids, counts and link ends.
constexpr unsigned kSeed = 8008;
constexpr int kSteps = 600;

// The random step picks an index from 0 to 9, so its range must change together with this list.
const int kInsertCommands[] = {CmdInputTrue,  CmdInputFalse,     CmdGateAnd, CmdGateOr,
                               CmdGateNand,   CmdGateNor,        CmdGateNot, CmdGateXor,
                               CmdGateBuffer, CmdGateEquivalence};
const int kArrowKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};

} // namespace

class ViewEditingMonkeyTest : public TViewEditingFixture {
protected:
    // Both bounds are included, and low must not exceed high.
    int Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

    QPoint AnyPoint() {
        // The caps keep points in the upper left part of a large window: a view 800 wide gives x
        // from 1 to 719.
        const int width = std::min(View().width(), 720);
        const int height = std::min(View().height(), 460);
        return QPoint(Random(1, width - 1), Random(1, height - 1));
    }

    // Mostly an element's centre, so that gestures hit something.
    QPoint SomePoint() {
        const int inputs = Circuit().Inputs().GetCount();
        const int gates = Circuit().Gates().GetCount();
        // An empty circuit has to leave here, because the pick below would otherwise get the range
        // 0 to -1. With elements present, one call in four still gives any point.
        if (inputs + gates == 0 || Random(0, 3) == 0) {
            return AnyPoint();
        }
        const int pick = Random(0, inputs + gates - 1);
        // Inputs come first in the numbering, then gates: with 3 inputs and 4 gates, pick 5 is the
        // gate at position 2.
        const TGate* element =
            pick < inputs ? Circuit().Inputs().GetAt(pick) : Circuit().Gates().GetAt(pick - inputs);
        return QPoint(element->m_x + Random(-5, 5), element->m_y + Random(-5, 5));
    }

    Qt::KeyboardModifiers SomeModifiers() {
        return Random(0, 3) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
    }

    void RandomStep() {
        // Of ten equally likely values, inserting and linking take two each, so that the circuit
        // tends to grow despite the deletions.
        switch (Random(0, 9)) {
        case 0:
        case 1:
            Place(kInsertCommands[Random(0, 9)], AnyPoint());
            return;
        case 2:
            Click(SomePoint(), SomeModifiers());
            return;
        case 3:
            Drag(SomePoint(), AnyPoint(), SomeModifiers());
            return;
        case 4:
            // A selection rectangle, in any direction, sometimes from the window's edge.
            Drag(Random(0, 5) == 0 ? QPoint(0, Random(1, 300)) : AnyPoint(), AnyPoint(),
                 SomeModifiers());
            return;
        case 5:
        case 6:
            // The two ends are drawn independently, so a drag may begin or end on empty space or
            // join an element to itself.
            LinkByDrag(SomePoint(), SomePoint());
            return;
        case 7:
            Key(kArrowKeys[Random(0, 3)]);
            return;
        case 8:
            Key(Qt::Key_Delete);
            return;
        default: {
            // A gesture with several motion steps, released somewhere else.
            Press(SomePoint(), SomeModifiers());
            // The count is drawn once, giving one to four motions.
            for (int i = Random(1, 4); i > 0; --i) {
                Move(AnyPoint());
            }
            Release(AnyPoint());
            return;
        }
        }
    }

    void ExpectCircuitHoldsTogether() {
        TCircuit& circuit = Circuit();
        std::set<int> ids;
        for (const TInput* input : circuit.Inputs()) {
            // Inserting fails for an id already in the set, which reveals a duplicate.
            EXPECT_TRUE(ids.insert(input->m_id).second) << "input " << input->m_id;
        }
        // Inputs and gates are checked separately, so an input and a gate may share an id.
        ids.clear();
        for (const TGate* gate : circuit.Gates()) {
            EXPECT_TRUE(ids.insert(gate->m_id).second) << "gate " << gate->m_id;
            // The count stored in the gate is checked against the links that really end there.
            EXPECT_EQ(gate->m_inputCount, LinksEndingAt(*gate)) << "gate " << gate->m_id;
        }
        // Link ends are laid out anew before their coordinates are compared with the elements.
        circuit.LayoutLinkEnds();
        for (const TInputLink* link : circuit.InputLinks()) {
            EXPECT_EQ(link->m_endX, link->m_target->m_x + kInputPinDx);
            // Only the x of an end is fixed; its y may vary, but stays strictly within half a
            // gate's side of the centre.
            EXPECT_LT(std::abs(link->m_endY - link->m_target->m_y), kGateHalfSide);
        }
        for (const TGateLink* link : circuit.GateLinks()) {
            EXPECT_EQ(link->m_startX, link->m_source->m_x + kOutputPinDx);
            EXPECT_EQ(link->m_startY, link->m_source->m_y + kOutputPinDy);
            EXPECT_EQ(link->m_endX, link->m_target->m_x + kInputPinDx);
            EXPECT_LT(std::abs(link->m_endY - link->m_target->m_y), kGateHalfSide);
        }
    }

    std::mt19937 m_rng{kSeed};
};

TEST_F(ViewEditingMonkeyTest, RandomEditingLeavesAPictureThatARefreshMakesFresh) {
    for (int step = 0; step < kSteps; ++step) {
        const QImage before = SurfaceImage();
        // Paints from before the step are thrown away, so that they cannot excuse a change it left
        // unpainted.
        TakePainted();
        RandomStep();
        // Whatever a step drew, the window painted again: no changed pixel is left unshown.
        const QRegion painted = TakePainted();
        ASSERT_EQ(UnshownChanges(before, SurfaceImage(), painted), 0) << "step " << step;
    }
    m_boxes.Clear();
    // These minimums keep the final checks from passing on a nearly empty circuit.
    EXPECT_GT(Circuit().Gates().GetCount(), 5);
    EXPECT_GT(Circuit().InputLinks().GetCount() + Circuit().GateLinks().GetCount(), 3);
    // Refresh (Ctrl+R) draws the picture afresh, without a rebuild by the view.
    const int rebuilds = Document().RebuildCount();
    QTest::keyClick(&View(), Qt::Key_R, Qt::ControlModifier);
    Settle();
    // An unchanged counter shows that the refresh did its drawing without adding a rebuild.
    EXPECT_EQ(Document().RebuildCount(), rebuilds);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
    ExpectCircuitHoldsTogether();
}
