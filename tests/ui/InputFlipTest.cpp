// Space flips the selected input elements: before a Run only the inputs change, after a Run
// the gates follow at once, and every window shows what a fresh drawing of the flipped circuit
// shows, Compile and Run included.
#include "ViewEditingFixture.h"

#include "CChildFrame.h"
#include "CInputFlip.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitFile.h"
#include "CommandIds.h"
#include "GateKind.h"
#include "PixelCompare.h"
#include "TCircuit.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include <string>
#include <vector>

namespace {

const QPoint kInputs[] = {QPoint(100, 100), QPoint(100, 200), QPoint(100, 300), QPoint(560, 420)};
const QPoint kAnd(300, 150), kNot(300, 320), kOr(500, 230), kXor(680, 330);

// Each gate's value and shown flag.
std::vector<std::pair<int, int>> Evaluation(const TCircuit& circuit) {
    std::vector<std::pair<int, int>> gates;
    for (const TGate* gate : circuit.Gates()) {
        gates.emplace_back(gate->m_value, gate->m_visited);
    }
    return gates;
}

void SendKey(QWidget& widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

} // namespace

class InputFlipTest : public TViewEditingFixture {
protected:
    // Four inputs (TRUE, FALSE, TRUE, TRUE) into an AND, a NOT, an OR of both and an XOR of
    // the OR and the last input.
    void BuildCircuit() {
        Place(CmdInputTrue, kInputs[0]);
        Place(CmdInputFalse, kInputs[1]);
        Place(CmdInputTrue, kInputs[2]);
        Place(CmdInputTrue, kInputs[3]);
        Place(CmdGateAnd, kAnd);
        Place(CmdGateNot, kNot);
        Place(CmdGateOr, kOr);
        Place(CmdGateXor, kXor);
        LinkByDrag(kInputs[0], kAnd);
        LinkByDrag(kInputs[1], kAnd);
        LinkByDrag(kInputs[2], kNot);
        LinkByDrag(kAnd, kOr);
        LinkByDrag(kNot, kOr);
        LinkByDrag(kOr, kXor);
        LinkByDrag(kInputs[3], kXor);
        Click(QPoint(640, 40)); // nothing selected
    }

    // Selects exactly these inputs, by a click on the first and Shift+clicks on the others.
    void SelectInputs(const std::vector<int>& which) {
        Click(QPoint(640, 40));
        bool first = true;
        for (const int i : which) {
            Click(kInputs[i], first ? Qt::NoModifier : Qt::ShiftModifier);
            first = false;
        }
        ASSERT_EQ(Circuit().CountSelectedInputs(), int(which.size()));
    }

    // The inputs' values, by list position.
    std::vector<int> InputValues() const {
        std::vector<int> values;
        for (const TInput* input : Circuit().Inputs()) {
            values.push_back(input->m_value);
        }
        return values;
    }

    // What a Compile and a Run give for the circuit as it now stands, on a copy read back from
    // its file.
    std::vector<std::pair<int, int>> FreshRun() {
        const std::string path =
            QFile::encodeName(ScratchPath(QStringLiteral("copy.vtx"))).toStdString();
        EXPECT_EQ(SaveToFile(Circuit(), path), 1);
        TCircuit copy;
        EXPECT_EQ(LoadFromFile(copy, path), 1);
        copy.CheckIntegrity();
        copy.Run();
        for (TGate* gate : copy.Gates()) {
            gate->m_visited = gate->m_value == kUnknown ? 0 : 1;
        }
        return Evaluation(copy);
    }

    // Space, and what it changed on the window: every pixel that changed was painted again.
    void Flip() {
        const QImage before = Shown();
        TakePainted();
        Key(Qt::Key_Space);
        const QImage after = Shown();
        EXPECT_EQ(UnshownChanges(before, after, TakePainted()), 0);
    }
};

TEST_F(InputFlipTest, BeforeARunOnlyTheSelectedInputsFlip) {
    BuildCircuit();
    Circuit().SetSaved(1);
    for (const std::vector<int>& which : {std::vector<int>{0}, std::vector<int>{1, 2, 3}}) {
        SCOPED_TRACE(which.size());
        std::vector<int> expected = InputValues();
        for (const int i : which) {
            expected[std::size_t(i)] = 1 - expected[std::size_t(i)];
        }
        SelectInputs(which);
        Flip();
        EXPECT_EQ(InputValues(), expected);
        EXPECT_EQ(Circuit().CountSelectedInputs(), int(which.size())) << "still selected";
        EXPECT_EQ(Evaluation(Circuit()), (std::vector<std::pair<int, int>>(4, {kUnknown, 0})));
        EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
        EXPECT_EQ(Circuit().GetSaved(), 0);
        EXPECT_EQ(Frame().StatusText(), which.size() == 1 ? QStringLiteral("Flipped 1 input")
                                                          : QStringLiteral("Flipped 3 inputs"));
    }
    // Identifiers, places and links stay.
    int id = 1;
    for (const TInput* input : Circuit().Inputs()) {
        EXPECT_EQ(input->m_id, id);
        EXPECT_EQ(QPoint(input->m_x, input->m_y), kInputs[id - 1]);
        EXPECT_EQ(Circuit().FindInputLinkBySource(input->m_id), id - 1);
        ++id;
    }
    FrameKey(Qt::Key_F6);
    FrameKey(Qt::Key_F9);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Evaluation(Circuit()), FreshRun());
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

// After a Run each flip shows the new values at once, as Compile and Run would; the circuit
// stays compiled, so Run again changes nothing. A second window on the document follows.
TEST_F(InputFlipTest, AfterARunTheGatesFollowInEveryWindow) {
    BuildCircuit();
    FrameKey(Qt::Key_F6);
    FrameKey(Qt::Key_F9);
    ASSERT_EQ(Messages(), std::vector<std::string>{});
    CVoltrixView& first = View();
    Frame().OnCommand(CmdWindowNew);
    Settle();
    ASSERT_EQ(WindowCount(), 2);
    CVoltrixView& second = *ActiveFrame()->GetActiveView();
    ASSERT_NE(&second, &first);
    second.SetOrigin(-40, -30);
    ASSERT_EQ(PixelDifferences(ShownBy(second), FreshFor(second)), 0);

    const std::vector<std::vector<int>> flips = {{0}, {1}, {2, 3}, {0, 1, 2, 3}, {2}, {3}};
    for (const std::vector<int>& which : flips) {
        SCOPED_TRACE(::testing::PrintToString(which));
        SelectInputs(which);
        Flip();
        EXPECT_EQ(Circuit().GetCompiled(), 1);
        EXPECT_EQ(Circuit().GetSaved(), 0);
        EXPECT_EQ(Evaluation(Circuit()), FreshRun());
        EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
        EXPECT_EQ(PixelDifferences(ShownBy(second), FreshFor(second)), 0);
    }
    ASSERT_NE(Evaluation(Circuit())[3].first, kUnknown);

    // The XOR follows the last input alone.
    SelectInputs({3});
    Key(Qt::Key_Space);
    EXPECT_EQ(Frame().StatusText(), QStringLiteral("Flipped 1 input, 1 gate changed"));

    // A flip in the other window works the same way.
    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, QPoint(640, 40));
    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, kInputs[3] + QPoint(40, 30));
    ASSERT_EQ(Circuit().CountSelectedInputs(), 1);
    const int xorBefore = Circuit().Gates().GetAt(3)->m_value;
    SendKey(second, Qt::Key_Space);
    EXPECT_EQ(Circuit().Gates().GetAt(3)->m_value, 1 - xorBefore);
    EXPECT_EQ(Evaluation(Circuit()), FreshRun());
    EXPECT_EQ(PixelDifferences(ShownBy(second), FreshFor(second)), 0);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

// Part way through Step Over the gates already stepped follow a flip, and the steps after it
// read the new values. (No link crosses a stepped gate here: a step paints the gate's square
// white, which a fresh drawing does not.)
TEST_F(InputFlipTest, WhileSteppingTheSteppedGatesFollow) {
    BuildCircuit();
    FrameKey(Qt::Key_F6);
    FrameKey(Qt::Key_F8);
    FrameKey(Qt::Key_F8);
    ASSERT_EQ(Messages(), std::vector<std::string>{});
    SelectInputs({0, 1, 2});
    Flip();
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
    for (int i = 0; i < 4; ++i) {
        FrameKey(Qt::Key_F8);
    }
    EXPECT_EQ(Evaluation(Circuit()), FreshRun());
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

// Nothing selected but gates and links: Space changes nothing and leaves the circuit saved,
// and the message pane says what the key is for.
TEST_F(InputFlipTest, WithoutASelectedInputNothingChanges) {
    BuildCircuit();
    FrameKey(Qt::Key_F6);
    FrameKey(Qt::Key_F9);
    Click(kOr);
    Circuit().SetSaved(1);
    const std::vector<int> inputs = InputValues();
    const QImage before = Shown();
    Key(Qt::Key_Space);
    EXPECT_EQ(InputValues(), inputs);
    EXPECT_EQ(Circuit().GetSaved(), 1);
    EXPECT_EQ(Differences(Shown(), before), 0);
    EXPECT_EQ(Frame().StatusText(), QString::fromLatin1(kNoInputToFlipMessage));
}

// A flip is a change: closing asks, and Yes saves the flipped values.
TEST_F(InputFlipTest, ClosingAfterAFlipAsksAndYesSavesTheFlippedValue) {
    const QString path = CopySample(QStringLiteral("half-adder.vtx"), QStringLiteral("h.vtx"));
    Restart({path});
    FrameKey(Qt::Key_F6);
    FrameKey(Qt::Key_F9);
    m_boxes.Clear();
    const TInput& input = *Circuit().Inputs().GetAt(0);
    const int was = input.m_value;
    Click(QPoint(input.m_x, input.m_y));
    ASSERT_EQ(Circuit().CountSelectedInputs(), 1);
    Key(Qt::Key_Space);
    m_boxes.QueueAnswer(BoxYes);
    FrameKey(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].caption, "File Save Confirmation");
    EXPECT_EQ(WindowCount(), 0);
    TCircuit saved;
    ASSERT_EQ(LoadFromFile(saved, QFile::encodeName(path).toStdString()), 1);
    EXPECT_EQ(saved.Inputs().GetAt(0)->m_value, 1 - was);
}

// A flip is one step: after a Run, Ctrl+Z gives the input its value back with the gates
// following at once, then takes back the drag before it, which reaches the file as opened;
// Ctrl+Y makes the flip again, and closing asks.
TEST_F(InputFlipTest, UndoTakesBackAFlipAndTheStepsBeforeIt) {
    const QString path = CopySample(QStringLiteral("half-adder.vtx"), QStringLiteral("u.vtx"));
    Restart({path});
    const TInput& input = *Circuit().Inputs().GetAt(0);
    const TGate& gate = *Circuit().Gates().GetAt(0);
    const QPoint gateAt(gate.m_x, gate.m_y);
    FrameKey(Qt::Key_F6);
    FrameKey(Qt::Key_F9);
    std::vector<int> ranValues;
    for (const TGate* g : Circuit().Gates()) {
        ranValues.push_back(g->m_value);
    }
    Drag(gateAt, gateAt + QPoint(0, 40));
    ASSERT_EQ(Circuit().GetSaved(), 0);
    Click(QPoint(input.m_x, input.m_y));
    ASSERT_EQ(Circuit().CountSelectedInputs(), 1);
    const int was = input.m_value;
    Key(Qt::Key_Space);
    ASSERT_EQ(input.m_value, 1 - was);

    ASSERT_EQ(Circuit().GetCompiled(), 1);
    std::vector<int> flippedValues;
    for (const TGate* g : Circuit().Gates()) {
        flippedValues.push_back(g->m_value);
    }
    ASSERT_NE(flippedValues, ranValues);

    FrameKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Frame().StatusText(), QStringLiteral("Undone: Flip of 1 input"));
    EXPECT_EQ(input.m_value, was);
    std::vector<int> undoneValues;
    for (const TGate* g : Circuit().Gates()) {
        undoneValues.push_back(g->m_value);
    }
    EXPECT_EQ(undoneValues, ranValues) << "the gates follow the input back";
    EXPECT_EQ(Circuit().GetCompiled(), 1);
    EXPECT_EQ(input.m_selected, 1) << "the element the step touched is selected";
    EXPECT_EQ(gate.m_y, gateAt.y() + 40) << "the drag stays";
    EXPECT_EQ(Circuit().GetSaved(), 0);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);

    FrameKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(gate.m_y, gateAt.y());
    EXPECT_EQ(Circuit().GetSaved(), 1) << "back at the file as opened";
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);

    FrameKey(Qt::Key_Y, Qt::ControlModifier);
    FrameKey(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Frame().StatusText(), QStringLiteral("Redone: Flip of 1 input"));
    EXPECT_EQ(input.m_value, 1 - was);
    EXPECT_EQ(Circuit().GetSaved(), 0);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
    m_boxes.Clear();
    m_boxes.QueueAnswer(BoxNo);
    FrameKey(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].caption, "File Save Confirmation");
}
