/*
 * Drives the build and view commands through keys, toolbar buttons, the menu and direct calls, and
 * checks what they leave behind. Most tests open a circuit, send commands, then look at three
 * things: the message boxes and dialogs recorded, the state of the circuit, and the pixels shown
 * against a fresh drawing or an earlier picture. Where a command should redraw in place,
 * RebuildCount must also stay as it was. Boxes pile up in `m_boxes` within a test, so a test that
 * counts them afresh clears them first.
 */
#include "BuildCommandsFixture.h"

#include "BuildMessages.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CircuitBuilder.h"
#include "CommandIds.h"
#include "CompileCheck.h"
#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "Pictures.h"
#include "PixelCompare.h"
#include "TCircuit.h"
#include "TCircuitInfoDlg.h"
#include "TCompileErrorsDlg.h"
#include "TSurface.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

// Blue: what a not-yet-known gate link and a gate's plain symbol show on white.
constexpr QRgb kUnknownBlue = 0x0000FF;

int CountColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, which `colour` does not carry; the comparison adds 1
            // or 0.
            count += (image.pixel(x, y) & 0xFFFFFF) == colour;
        }
    }
    return count;
}

// The pixels a gate link's line covers.
QRegion RouteArea(const TGateLink& link) {
    QRegion area;
    const TRoute route = drawing::GateLinkRoute(link);
    // A route of n points has n - 1 segments; one with no points gives an empty region.
    for (int i = 0; i + 1 < route.Count(); ++i) {
        // A QRect made from two points includes both, so a straight segment becomes a strip one
        // pixel wide. A segment drawn upwards, from (10, 20) to (10, 5), has a negative height
        // until normalized() turns it into y 5 to 20.
        area += QRect(QPoint(route[i].x, route[i].y), QPoint(route[i + 1].x, route[i + 1].y))
                    .normalized();
    }
    return area;
}

// Differing pixels that lie outside `allowed`.
int DifferencesOutside(const QImage& a, const QImage& b, const QRegion& allowed) {
    // Walks the size of `a`, so `b` must be of the same size.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) &&
                !allowed.contains(QPoint(x, y))) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

using BuildCommandsTest = BuildCommandsFixture;

// Compile puts its findings in a dialog, not a box, and neither redraws nor rebuilds the picture.
// The circuit still counts as compiled afterwards, which is why Run has to check the structure for
// itself.
TEST_F(BuildCommandsTest, CompileOfAFaultyCircuitListsTheFaultsAndLeavesThePicture) {
    ASSERT_TRUE(Open(FaultyCircuit()));
    const QImage before = Shown();
    const int rebuilds = Document().RebuildCount();
    std::string count;
    std::vector<std::string> lines;
    // Queued before the key press, since the dialog opens and closes within it. The texts are
    // copied out for the checks that follow, and the reference cast throws if another kind of
    // dialog turns up.
    m_dialogs.Queue([&](QDialog& dialog) {
        auto& errors = dynamic_cast<TCompileErrorsDlg&>(dialog);
        count = errors.Text(TCompileErrorsDlg::kErrorCount)->text().toStdString();
        lines = ItemTexts(*errors.List(TCompileErrorsDlg::kErrorList));
        ClickWidget(*errors.Button(TCompileErrorsDlg::kOk));
    });
    QTest::keyClick(&Frame(), Qt::Key_F6);
    ASSERT_EQ(m_dialogs.Shown().size(), 1u);
    EXPECT_EQ(m_dialogs.Shown().front().toStdString(), "Compile Errors");
    EXPECT_EQ(count, "003");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "The logical gate AND with ID number 001 has only one input",
                         "The logical gate NOT with ID number 002 has no inputs",
                         "The logical input FALSE with ID number 002 is not connected to a "
                         "logical gate",
                     }));
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(PixelDifferences(Shown(), before), 0);
    EXPECT_EQ(Document().RebuildCount(), rebuilds);
    // The check leaves the circuit compiled, with its faults recorded.
    EXPECT_EQ(Circuit().GetCompiled(), 1);

    // Run checks again and refuses.
    MenuBarCommand(*Frame().menuBar(), CmdRun)->trigger();
    // ASSERT, not EXPECT: front() on an empty list would be undefined, so the test must stop here
    // if no box came.
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front(),
              (TBoxCall{"Errors detected in circuit structure. Compile the circuit first",
                        "Build Error", TBoxIcon::Stop, TBoxButtons::Ok}));
    EXPECT_EQ(PixelDifferences(Shown(), before), 0);
}

// Takes two pictures, after Compile and after Run, and tells from their difference that values
// were drawn.
TEST_F(BuildCommandsTest, CompileThenRunColoursEveryGateAndGateLink) {
    ASSERT_TRUE(Open(StepCircuit()));
    Command(CmdCompile);
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_TRUE(m_dialogs.Shown().empty());
    EXPECT_EQ(Circuit().GetCompiled(), 1);
    const QImage compiled = Shown();
    EXPECT_EQ(PixelDifferences(compiled, Expected()), 0);
    // Shows that blue is there before the run; without this the count of 0 further down would
    // prove nothing.
    EXPECT_GT(CountColour(compiled, kUnknownBlue), 0);

    const int rebuilds = Document().RebuildCount();
    QTest::keyClick(&Frame(), Qt::Key_F9);
    EXPECT_TRUE(m_boxes.Calls().empty());
    for (const TGate* gate : Circuit().Gates()) {
        EXPECT_EQ(gate->m_visited, 1) << gate->m_id;
        EXPECT_NE(gate->m_value, kUnknown) << gate->m_id;
    }
    const QImage run = Shown();
    EXPECT_EQ(PixelDifferences(run, Expected()), 0);
    // Every gate shows its value and every gate link its source's: nothing is left blue.
    EXPECT_EQ(CountColour(run, kUnknownBlue), 0);
    for (const TGate* gate : Circuit().Gates()) {
        // The 64 by 64 square centred on the gate: for G1 at (300, 100) it covers x 268 to 331 and
        // y 68 to 131.
        const QRect square(gate->m_x - 32, gate->m_y - 32, 64, 64);
        EXPECT_NE(run.copy(square), compiled.copy(square)) << gate->m_id;
    }
    EXPECT_EQ(Document().RebuildCount(), rebuilds);
}

// Steps through the whole circuit, checking after each step the gate taken, the step count and
// which pixels changed. Of the gates that are ready, the last in the list goes first: G2 before
// G1, while G3 waits for both.
TEST_F(BuildCommandsTest, StepOverTakesTheLastReadyGateAndRedrawsOnlyItAndItsLinks) {
    ASSERT_TRUE(Open(StepCircuit()));
    Command(CmdCompile);
    // G1 and G2 are fed by inputs, G3 by both: G2 comes first, then G1, then G3.
    const int rebuilds = Document().RebuildCount();
    for (const int expectedId : {2, 1, 3}) {
        const QImage before = Shown();
        QTest::keyClick(&Frame(), Qt::Key_F8);
        // The text after << is evaluated only on failure, when there is a box for front() to
        // return.
        ASSERT_TRUE(m_boxes.Calls().empty()) << m_boxes.Calls().front().text;
        TGate& stepped = *Circuit().Gates().GetAt(Circuit().FindGateById(expectedId));
        EXPECT_EQ(stepped.m_visited, 1) << expectedId;
        int shown = 0;
        for (const TGate* gate : Circuit().Gates()) {
            // m_visited is 0 or 1, so the sum is the number of gates shown: 1, 2 and 3 over the
            // three rounds.
            shown += gate->m_visited;
        }
        EXPECT_EQ(shown, Circuit().GetStepCount());

        const QImage after = Shown();
        EXPECT_EQ(PixelDifferences(after, Expected()), 0) << expectedId;
        QRegion allowed(stepped.m_x - 32, stepped.m_y - 32, 64, 64);
        for (const TGateLink* link : Circuit().GateLinks()) {
            // Links leaving the gate take on its value, so their lines may change too. G3 feeds
            // nothing and leaves just its own square.
            if (link->m_source == &stepped) {
                allowed += RouteArea(*link);
            }
        }
        // The two checks belong together: something must have changed, and none of it outside the
        // allowed region.
        EXPECT_GT(PixelDifferences(after, before), 0) << expectedId;
        EXPECT_EQ(DifferencesOutside(after, before, allowed), 0) << expectedId;
    }
    EXPECT_EQ(Document().RebuildCount(), rebuilds);

    const QImage done = Shown();
    // A fourth step with all three gates shown: it brings the note and leaves the picture alone.
    QTest::mouseClick(ToolbarButton(CmdStepOver), Qt::LeftButton);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front(),
              (TBoxCall{"All gates have been traversed. If you want to run step over again init "
                        "the circuit first",
                        "Voltrix", TBoxIcon::None, TBoxButtons::Ok}));
    EXPECT_EQ(PixelDifferences(Shown(), done), 0);
}

// Initialize undoes both the compile and the run, so Step Over and Run are each refused until the
// next Compile.
TEST_F(BuildCommandsTest, InitializeShowsTheCircuitResetAndStepOverIsThenRefused) {
    ASSERT_TRUE(Open(StepCircuit()));
    Command(CmdCompile);
    Command(CmdRun);
    QTest::keyClick(&Frame(), Qt::Key_F5);
    EXPECT_EQ(Circuit().GetCompiled(), 0);
    EXPECT_EQ(Circuit().GetStepCount(), 0);
    for (const TGate* gate : Circuit().Gates()) {
        EXPECT_EQ(gate->m_visited, 0);
        EXPECT_EQ(gate->m_value, kUnknown);
    }
    // The fresh drawing is made from the reset circuit, so values left over on the window would
    // show up as differences.
    EXPECT_EQ(PixelDifferences(Shown(), Expected()), 0);
    EXPECT_GT(CountColour(Shown(), kUnknownBlue), 0);

    const QImage initialized = Shown();
    QTest::keyClick(&Frame(), Qt::Key_F8);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front(),
              (TBoxCall{"Circuit has not been compiled. Compile the circuit first", "Build Error",
                        TBoxIcon::Stop, TBoxButtons::Ok}));
    EXPECT_EQ(PixelDifferences(Shown(), initialized), 0);
    // Drops the box from Step Over, so that the count below covers Run alone.
    m_boxes.Clear();
    Command(CmdRun);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front().text, kNotCompiledMessage);
}

// Uses Start instead of Open to keep the new document's own circuit, which has no inputs.
TEST_F(BuildCommandsTest, CompileOfACircuitWithoutInputsSaysSo) {
    ASSERT_TRUE(Start());
    ActiveFrame()->SetDialogRunner(m_dialogs);
    // Set to 1 beforehand, so that the 0 expected below can only come from the command clearing
    // it.
    Circuit().SetCompiled(1);
    QTest::mouseClick(ToolbarButton(CmdCompile), Qt::LeftButton);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front(),
              (TBoxCall{"Circuit has no inputs", "Voltrix", TBoxIcon::None, TBoxButtons::Ok}));
    EXPECT_EQ(Circuit().GetCompiled(), 0);
    EXPECT_TRUE(m_dialogs.Shown().empty());
}

// Compile and Run explain that there is no circuit; the other six commands do nothing and stay
// silent. Circuit() cannot be used here, so the test looks at boxes and dialogs alone.
TEST_F(BuildCommandsTest, CommandsOnADocumentWithoutACircuit) {
    ASSERT_TRUE(Start());
    ActiveFrame()->SetDialogRunner(m_dialogs);
    Document().SetCircuit(nullptr);
    Settle();
    const TBoxCall noCircuit{"There is not an active circuit", "Build Error", TBoxIcon::Stop,
                             TBoxButtons::Ok};
    for (const int command : {CmdCompile, CmdRun}) {
        // Cleared in each round, so that every command answers for its own single box.
        m_boxes.Clear();
        Command(command);
        ASSERT_EQ(m_boxes.Calls().size(), 1u) << command;
        EXPECT_EQ(m_boxes.Calls().front(), noCircuit) << command;
    }
    m_boxes.Clear();
    for (const int command :
         {CmdStepOver, CmdInitialize, CmdRefresh, CmdSelectAll, CmdCircuitInfo, CmdInsertLink}) {
        Command(command);
    }
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_TRUE(m_dialogs.Shown().empty());
}

// The circuit is sound, so the refusal comes from the missing compile alone, and the picture stays
// untouched.
TEST_F(BuildCommandsTest, RunBeforeCompileIsRefused) {
    ASSERT_TRUE(Open(StepCircuit()));
    const QImage before = Shown();
    QTest::mouseClick(ToolbarButton(CmdRun), Qt::LeftButton);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front(),
              (TBoxCall{"Circuit has not been compiled. Compile the circuit first", "Build Error",
                        TBoxIcon::Stop, TBoxButtons::Ok}));
    EXPECT_EQ(PixelDifferences(Shown(), before), 0);
}

// Run does not rely on the compiled mark: it checks the structure again and finds the loose input.
TEST_F(BuildCommandsTest, RunCatchesAFaultAddedAfterCompile) {
    ASSERT_TRUE(Open(StepCircuit()));
    Command(CmdCompile);
    // An edit that leaves m_compiled at 1: a further input element, linked to nothing.
    AddTestInput(Circuit(), 1, 100, 420);
    Command(CmdRun);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front().text, kStructureErrorsMessage);
}

// Run shows the gates without counting steps. The count is still 0 when Step Over reports that all
// are shown, and it stays 0 afterwards.
TEST_F(BuildCommandsTest, StepOverAfterRunSaysEveryGateShowsItsValue) {
    ASSERT_TRUE(Open(StepCircuit()));
    Command(CmdCompile);
    Command(CmdRun);
    const QImage run = Shown();
    Command(CmdStepOver);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front(),
              (TBoxCall{kAllShownMessage, "Voltrix", TBoxIcon::None, TBoxButtons::Ok}));
    EXPECT_EQ(Circuit().GetStepCount(), 0);
    EXPECT_EQ(PixelDifferences(Shown(), run), 0);
}

// Gates on a loop wait for one another and never get a value. Run evaluates what it can, draws it
// and then names how many gates were left, here 3 of 4; Step Over stops once the gate outside the
// loop is done.
TEST_F(BuildCommandsTest, ALoopOfGateLinksKeepsItsGatesPlainAndIsReported) {
    ASSERT_TRUE(Open(LoopCircuit()));
    Command(CmdCompile);
    ASSERT_TRUE(m_boxes.Calls().empty());
    // The note comes after the drawing: the window shows the run circuit while it is up.
    int differencesWhileShown = -1;
    // Runs while the box is up. The starting value of -1 lets the check for 0 below fail if this
    // was never called.
    m_boxes.onShow = [&] { differencesWhileShown = PixelDifferences(Shown(), Expected()); };
    Command(CmdRun);
    // Taken off again so that later boxes do not run it.
    m_boxes.onShow = nullptr;
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front(),
              (TBoxCall{"Gates that could not be evaluated: 003. They lie on a loop of gate links "
                        "or are fed by one",
                        "Voltrix", TBoxIcon::None, TBoxButtons::Ok}));
    EXPECT_EQ(differencesWhileShown, 0);
    // The gate outside the loop shows its value; the three on it their plain pictures.
    const TGate& outside = *Circuit().Gates().GetAt(3);
    EXPECT_EQ(outside.m_visited, 1);
    for (int position = 0; position < 3; ++position) {
        EXPECT_EQ(Circuit().Gates().GetAt(position)->m_visited, 0) << position;
    }

    // Stepping the loop: the gate outside it, then nothing is ready.
    m_boxes.Clear();
    // Compiling again resets what Run showed, so the gate outside the loop can be stepped anew.
    Command(CmdCompile);
    Command(CmdStepOver);
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(outside.m_visited, 1);
    const QImage stepped = Shown();
    // Now the three loop gates are left and none is ready: the count stays at 1 and the picture as
    // it was.
    Command(CmdStepOver);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls().front(),
              (TBoxCall{kNoGateReadyMessage, "Voltrix", TBoxIcon::None, TBoxButtons::Ok}));
    EXPECT_EQ(Circuit().GetStepCount(), 1);
    EXPECT_EQ(PixelDifferences(Shown(), stepped), 0);
}

// Step Over asks only for the compiled mark, which Compile sets even when it finds faults; Run
// would refuse this circuit.
TEST_F(BuildCommandsTest, StepOverProceedsOnACircuitWhoseCompileFoundFaults) {
    ASSERT_TRUE(Open(FaultyCircuit()));
    Command(CmdCompile);
    ASSERT_EQ(m_dialogs.Shown().size(), 1u);
    // The NOT gate without inputs is ready (it waits on nothing) and comes last.
    Command(CmdStepOver);
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(Circuit().GetStepCount(), 1);
    // Position 1 is the NOT gate. The AND at position 0 is ready as well, its one input being an
    // input element, but the last ready gate is taken.
    EXPECT_EQ(Circuit().Gates().GetAt(1)->m_visited, 1);
}

// Spoils the picture directly on the surface, leaving the circuit alone, so that only a redraw can
// put it right.
TEST_F(BuildCommandsTest, RefreshRedrawsASpoiledPicture) {
    ASSERT_TRUE(Open(StepCircuit()));
    const TGate& gate = *Circuit().Gates().GetAt(0);
    View().Surface().XorPicture(GetPicture(141), gate.m_x - 20, gate.m_y - 10);
    Document().PresentDrawnAll(View().Surface());
    // Makes sure the damage really reached the window; otherwise the check after the refresh would
    // pass without any refresh.
    EXPECT_GT(PixelDifferences(Shown(), Expected()), 0);
    const int rebuilds = Document().RebuildCount();
    QTest::keyClick(&Frame(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(PixelDifferences(Shown(), Expected()), 0);
    EXPECT_EQ(Document().RebuildCount(), rebuilds);
}

// Covers the four inputs and three gates and leaves all links unselected. The gate selected
// beforehand guards against a command that toggles: it would come out unselected.
TEST_F(BuildCommandsTest, SelectAllSelectsAndShowsEveryElementButNoLink) {
    ASSERT_TRUE(Open(StepCircuit()));
    // One element selected already (as the view would show it); it stays selected.
    TGate& preselected = *Circuit().Gates().GetAt(1);
    drawing::Select(preselected, View().Surface());
    Document().PresentDrawnAll(View().Surface());
    QTest::keyClick(&Frame(), Qt::Key_A, Qt::ControlModifier);
    for (const TInput* input : Circuit().Inputs()) {
        EXPECT_EQ(input->m_selected, 1) << input->m_id;
    }
    for (const TGate* gate : Circuit().Gates()) {
        EXPECT_EQ(gate->m_selected, 1) << gate->m_id;
    }
    for (const TInputLink* link : Circuit().InputLinks()) {
        EXPECT_EQ(link->m_selected, 0);
    }
    for (const TGateLink* link : Circuit().GateLinks()) {
        EXPECT_EQ(link->m_selected, 0);
    }
    EXPECT_EQ(PixelDifferences(Shown(), Expected()), 0);
    // A second Select All changes nothing.
    const QImage selected = Shown();
    QTest::mouseClick(ToolbarButton(CmdSelectAll), Qt::LeftButton);
    // Repeating the command must not draw the selection marks a second time in a way that alters
    // the picture.
    EXPECT_EQ(PixelDifferences(Shown(), selected), 0);
}

// Steps through all three gates, then compiles again: the count returns to 0 and the picture to
// that of the reset circuit.
TEST_F(BuildCommandsTest, CompileAfterStepsStartsStepsAfresh) {
    ASSERT_TRUE(Open(StepCircuit()));
    Command(CmdCompile);
    for (int step = 0; step < 3; ++step) {
        Command(CmdStepOver);
    }
    Command(CmdCompile);
    EXPECT_EQ(Circuit().GetStepCount(), 0);
    EXPECT_EQ(PixelDifferences(Shown(), Expected()), 0);
    Command(CmdStepOver);
    EXPECT_TRUE(m_boxes.Calls().empty());
    // Position 1 is G2, the gate that comes first in a fresh round of steps.
    EXPECT_EQ(Circuit().Gates().GetAt(1)->m_visited, 1);
    EXPECT_EQ(PixelDifferences(Shown(), Expected()), 0);
}

// The dialog must have the main window as its parent and list the circuit of the active window.
TEST_F(BuildCommandsTest, CircuitInfoOpensOverTheMainWindowOnTheWindowsCircuit) {
    ASSERT_TRUE(Open(StepCircuit()));
    QWidget* parent = nullptr;
    std::vector<std::string> gates;
    std::vector<std::string> inputs;
    // The handler copies what it needs into locals, because the checks run after the key press,
    // when the dialog may be gone.
    m_dialogs.Queue([&](QDialog& d) {
        auto& dialog = dynamic_cast<TCircuitInfoDlg&>(d);
        parent = dialog.parentWidget();
        gates = ItemTexts(*dialog.List(TCircuitInfoDlg::kGateList));
        inputs = ItemTexts(*dialog.List(TCircuitInfoDlg::kInputList));
    });
    QTest::keyClick(&Frame(), Qt::Key_F2);
    ASSERT_EQ(m_dialogs.Shown().size(), 1u);
    EXPECT_EQ(m_dialogs.Shown().front().toStdString(), "Logical Circuit Configuration");
    EXPECT_EQ(parent, &Frame());
    EXPECT_EQ(gates, (std::vector<std::string>{"Gate01", "Gate02", "Gate03"}));
    EXPECT_EQ(inputs.size(), 4u);
}

// A count of 5 with 3 gates is past the end: the step shows no box, takes no gate and leaves the
// count at 5.
TEST_F(BuildCommandsTest, StepOverPastTheNumberOfGatesSaysNothing) {
    ASSERT_TRUE(Open(StepCircuit()));
    Command(CmdCompile);
    // More steps counted than there are gates, as after gates were deleted while stepping.
    Circuit().SetStepCount(5);
    const QImage before = Shown();
    Command(CmdStepOver);
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(Circuit().GetStepCount(), 5);
    EXPECT_EQ(PixelDifferences(Shown(), before), 0);
}
