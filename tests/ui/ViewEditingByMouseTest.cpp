// A new user's first circuits, built with the mouse alone from the toolbar, saved, and opened
// again in a new run of the program with the same picture.
#include "ViewEditingFixture.h"

#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CommandIds.h"
#include "CompileCheck.h"
#include "TCircuit.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>

#include <utility>

// Each test puts elements and links into the window through toolbar actions and mouse events,
// checks the link counts, and then hands over to the shared save-and-reopen comparison. That
// comparison records the picture and the circuit's description, saves, restarts the program on the
// file and expects both to be the same. A fatal assertion in a helper ends only that helper, so
// the link counts in the test bodies also show a placement or link that did not happen.
class ViewEditingByMouseTest : public TViewEditingFixture {
protected:
    // A toolbar button, then a click in the window.
    void PlaceFromToolbar(int command, QPoint point) {
        QToolBar* toolbar = Frame().findChild<QToolBar*>();
        ASSERT_NE(toolbar, nullptr);
        QAction* button = FindAction(toolbar->actions(), command);
        ASSERT_NE(button, nullptr) << command;
        // Triggering comes before the click, because the action chooses what the click at the
        // point will insert.
        button->trigger();
        Click(point);
    }

    void LinkFromToolbar(QPoint from, QPoint to) {
        QToolBar* toolbar = Frame().findChild<QToolBar*>();
        ASSERT_NE(toolbar, nullptr);
        QAction* button = FindAction(toolbar->actions(), CmdLink);
        ASSERT_NE(button, nullptr);
        button->trigger();
        Drag(from, to);
    }

    // Saves through File Save, starts the program again on the file and compares.
    void ExpectSameAfterSaveAndReopen(const QString& name) {
        // The point is clear of all elements placed by these tests; the nearest is the OR gate at
        // (620, 260).
        Click(QPoint(700, 440)); // nothing selected
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(Circuit().GetSaved(), 0) << "the edits made the circuit modified";
        EXPECT_EQ(CompileCircuit(Circuit()), TCompileOutcome::Passed);
        // The picture and the description are taken by value before the restart, which ends the
        // program that owns this circuit.
        const QImage picture = Shown();
        const std::string circuit = Describe(Circuit());

        const QString path = ScratchPath(name);
        // The answer is queued before the trigger, since the saved flag is read directly after it
        // with no wait in between.
        m_paths.QueueSaveAnswer(path);
        QAction* save = MenuBarCommand(*Frame().menuBar(), CmdFileSave);
        ASSERT_NE(save, nullptr);
        save->trigger();
        ASSERT_EQ(Circuit().GetSaved(), 1);

        Restart({path});
        const QImage reopened = Shown();
        // Sizes are asserted first, so that a pixel count is taken only from images that can be
        // compared.
        ASSERT_EQ(reopened.size(), picture.size());
        EXPECT_EQ(Differences(reopened, picture), 0);
        EXPECT_EQ(Describe(Circuit()), circuit);
    }
};

TEST_F(ViewEditingByMouseTest, TheBufferCircuitByMouse) {
    const QPoint input(100, 150);
    const QPoint notGate(250, 150);
    const QPoint bufferGate(420, 200);
    PlaceFromToolbar(CmdInputTrue, input);
    PlaceFromToolbar(CmdGateNot, notGate);
    PlaceFromToolbar(CmdGateBuffer, bufferGate);
    LinkFromToolbar(input, notGate);
    LinkFromToolbar(notGate, bufferGate);
    // The drag from the input makes the one input link, and the drag from NOT to BUFFER makes the
    // one gate link.
    ASSERT_EQ(Circuit().InputLinks().GetCount(), 1);
    ASSERT_EQ(Circuit().GateLinks().GetCount(), 1);
    ExpectSameAfterSaveAndReopen(QStringLiteral("worked.vtx"));
}

TEST_F(ViewEditingByMouseTest, FullAdder) {
    // Each input value feeds one BUFFER gate, whose output fans out to the gates.
    const QPoint a(60, 80), b(60, 200), carryIn(60, 320);
    const QPoint bufferA(150, 80), bufferB(150, 200), bufferC(150, 320);
    const QPoint xorAB(300, 110), andAB(300, 230), xorSum(470, 110), andCarry(470, 300),
        orCarry(620, 260);
    // The inputs are 1, 0 and 1. The first XOR gives 1 and the sum XOR gives 1 xor 1 = 0, while
    // the carry AND gives 1, so the OR gives a carry of 1.
    PlaceFromToolbar(CmdInputTrue, a);
    PlaceFromToolbar(CmdInputFalse, b);
    PlaceFromToolbar(CmdInputTrue, carryIn);
    for (const QPoint buffer : {bufferA, bufferB, bufferC}) {
        PlaceFromToolbar(CmdGateBuffer, buffer);
    }
    PlaceFromToolbar(CmdGateXor, xorAB);
    PlaceFromToolbar(CmdGateAnd, andAB);
    PlaceFromToolbar(CmdGateXor, xorSum);
    PlaceFromToolbar(CmdGateAnd, andCarry);
    PlaceFromToolbar(CmdGateOr, orCarry);
    const std::pair<QPoint, QPoint> links[] = {
        {a, bufferA},       {b, bufferB},      {carryIn, bufferC},  {bufferA, xorAB},
        {bufferB, xorAB},   {bufferA, andAB},  {bufferB, andAB},    {xorAB, xorSum},
        {bufferC, xorSum},  {xorAB, andCarry}, {bufferC, andCarry}, {andAB, orCarry},
        {andCarry, orCarry}};
    // Links are drawn after all elements are placed, so that both ends of each drag have something
    // under them. The first three pairs start at inputs and the other ten at gates, which gives
    // the two counts below.
    for (const auto& [from, to] : links) {
        LinkFromToolbar(from, to);
    }
    ASSERT_EQ(Circuit().InputLinks().GetCount(), 3);
    ASSERT_EQ(Circuit().GateLinks().GetCount(), 10);
    ExpectSameAfterSaveAndReopen(QStringLiteral("full-adder.vtx"));
}
