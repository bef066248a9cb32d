// The circuit window as an editor: placing, selecting, dragging, linking by dragging, the
// context menu and Delete, all through mouse and key events sent to the view.
#include "ViewEditingFixture.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVoltrixDoc.h"
#include "CVoltrixView.h"
#include "CommandIds.h"
#include "ConnectionRules.h"
#include "GateKind.h"
#include "RubberFeedback.h"
#include "TCircuit.h"
#include "TPicture.h"
#include "TSurface.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string_view>

namespace {

// The circuit most cases start from: two input values and three gates, no links.
const QPoint kTrueAt(100, 100);
const QPoint kFalseAt(100, 250);
const QPoint kAndAt(300, 100);
const QPoint kOrAt(500, 100);
const QPoint kNotAt(300, 250);
// Lies clear of the five elements above, so a click here hits nothing and clears the selection,
// and a link dragged here ends in empty space.
const QPoint kEmptyAt(600, 350);

// The expected strings hold caption and text as one, joined by a colon and a space, so the
// separator belongs to this prefix and must match to the character.
const char* const kRefusedCaption = "Insert Link Error Message: ";

std::string Refused(const char* text) {
    return std::string(kRefusedCaption) + text;
}

} // namespace

class ViewEditingTest : public TViewEditingFixture {
protected:
    // Places the starting circuit by mouse and names its elements for LinkSummary.
    void PlaceStartingCircuit() {
        // The order matters to later cases: gates are also fetched by index, with AND at 0, OR at
        // 1 and NOT at 2.
        Place(CmdInputTrue, kTrueAt);
        Place(CmdInputFalse, kFalseAt);
        Place(CmdGateAnd, kAndAt);
        Place(CmdGateOr, kOrAt);
        Place(CmdGateNot, kNotAt);
        // ASSERT needs a function that returns void, and a failure here leaves this function only:
        // the calling case goes on, with m_names still unfilled.
        ASSERT_EQ(Circuit().Inputs().GetCount(), 2);
        ASSERT_EQ(Circuit().Gates().GetCount(), 3);
        m_names = {{InputAt(kTrueAt), 'T'},
                   {InputAt(kFalseAt), 'F'},
                   {GateAt(kAndAt), 'A'},
                   {GateAt(kOrAt), 'O'},
                   {GateAt(kNotAt), 'N'}};
    }

    // Letters without an element, such as the '.' in the link table, give the empty point, so a
    // row can start or end a drag in empty space.
    QPoint Where(char name) const {
        switch (name) {
        case 'T':
            return kTrueAt;
        case 'F':
            return kFalseAt;
        case 'A':
            return kAndAt;
        case 'O':
            return kOrAt;
        case 'N':
            return kNotAt;
        default:
            return kEmptyAt;
        }
    }

    // Every link as source and target names, input links first: "TA AO".
    std::string LinkSummary() const {
        // Links appear in the order of their lists, not in the order they were made across both.
        // If TA, AO and then FA are made, the result is "TA FA AO", because FA joins the input
        // links.
        std::string text;
        const auto add = [&](const TGate* source, const TGate* target) {
            if (!text.empty()) {
                text += ' ';
            }
            // at() throws for an element without a name. Links to elements placed after the
            // starting circuit therefore need an entry in m_names before they can be summarised.
            text += m_names.at(source);
            text += m_names.at(target);
        };
        for (const TInputLink* link : Circuit().InputLinks()) {
            add(link->m_source, link->m_target);
        }
        for (const TGateLink* link : Circuit().GateLinks()) {
            add(link->m_source, link->m_target);
        }
        return text;
    }

    // Keyed by address, so an element keeps its letter when it is moved. Filled by
    // PlaceStartingCircuit; a case that places its own elements has no names and counts links
    // instead.
    std::map<const TGate*, char> m_names;
};

// ---- Rubber figures ----

TEST(RubberFeedbackTest, DrawingAFigureTwiceRestoresEveryPixel) {
    TSurface surface(200, 120);
    // A fixed seed gives the same noise in each run, so a failing pixel can be reproduced.
    std::mt19937 rng(7);
    TPicture noise(surface.Width(), surface.Height(), 0);
    for (TColor& pixel : noise.pixels) {
        // Keeps the low 24 bits, the same bits that the inversion by 0xFFFFFF flips.
        pixel = TColor(rng() & 0xFFFFFFu);
    }
    surface.CopyPicture(noise, 0, 0);
    // Taken after the noise is copied in, since this is the state that each pair of drawings has
    // to bring back.
    const TSurface before = surface;
    // On a surface of 200 by 120 these run forwards, backwards, in from beyond the upper left, out
    // past the lower right, over a single point and far outside. Clipping must drop the same
    // pixels in both drawings, or the second would not cancel the first.
    const struct {
        int x1, y1, x2, y2;
    } figures[] = {{10, 10, 150, 100}, {150, 100, 10, 10}, {-50, -40, 30, 20},
                   {190, 5, 400, 300}, {40, 40, 40, 40},   {-500, 60, 120, -500}};
    for (const auto& f : figures) {
        drawing::DrawRubberLink(surface, f.x1, f.y1, f.x2, f.y2);
        drawing::DrawRubberLink(surface, f.x1, f.y1, f.x2, f.y2);
        drawing::DrawRubberRect(surface, f.x1, f.y1, f.x2, f.y2);
        // The corners are swapped on purpose: a rectangle has to cover the same pixels from either
        // corner for the two inversions to cancel. The link above is repeated with its ends in the
        // same order, because its elbow depends on which end is the start.
        drawing::DrawRubberRect(surface, f.x2, f.y2, f.x1, f.y1);
    }
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            ASSERT_EQ(surface.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
        }
    }
    // Once: a dotted elbow, down from the start and then across, inverting what it covers.
    drawing::DrawRubberLink(surface, 20, 10, 120, 90);
    // The elbow runs from (20,10) down to (20,90) and across to (120,90). The points at y 10 and y
    // 50 are an even number of steps from the start and are inverted, while y 11 is one step on
    // and falls in a gap. (70,10) would be touched if the line went across first.
    EXPECT_EQ(surface.Pixel(20, 10), before.Pixel(20, 10) ^ 0xFFFFFFu);
    EXPECT_EQ(surface.Pixel(20, 11), before.Pixel(20, 11)) << "dotted";
    EXPECT_EQ(surface.Pixel(20, 50), before.Pixel(20, 50) ^ 0xFFFFFFu);
    EXPECT_EQ(surface.Pixel(70, 90), before.Pixel(70, 90) ^ 0xFFFFFFu);
    EXPECT_EQ(surface.Pixel(70, 10), before.Pixel(70, 10)) << "no straight line";
}

// ---- Placing ----

struct TPlaceRow {
    int command;
    // Chooses where the test looks after the click: among the inputs, comparing m_value with kind,
    // or among the gates, comparing m_kind.
    bool input;
    int kind; // gate kind, or the input's value
};

class ViewPlacingTest : public ViewEditingTest, public ::testing::WithParamInterface<TPlaceRow> {};

TEST_P(ViewPlacingTest, InsertCommandThenClickPlacesTheElementCentredThere) {
    const TPlaceRow row = GetParam();
    // Both flags start at 1 so that the zeros checked after the click can only come from placing
    // the element.
    Circuit().SetSaved(1);
    Circuit().SetCompiled(1);
    Command(row.command);
    EXPECT_EQ(Circuit().GetMouseMode(), kPlaceMode);
    EXPECT_EQ(Circuit().GetDragging(), 1);
    EXPECT_EQ(Circuit().Gates().GetCount() + Circuit().Inputs().GetCount(), 0)
        << "the command only arms the next press";
    Click(QPoint(200, 150));
    // InputAt and GateAt search separate lists, so a gate put among the inputs, or the reverse,
    // shows up as a null pointer here.
    TGate* element = row.input ? InputAt(QPoint(200, 150)) : GateAt(QPoint(200, 150));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_x, 200);
    EXPECT_EQ(element->m_y, 150);
    if (row.input) {
        EXPECT_EQ(element->m_value, row.kind);
    } else {
        EXPECT_EQ(element->m_kind, row.kind);
    }
    EXPECT_EQ(Circuit().GetInsertKind(), kPlaceNothing);
    EXPECT_EQ(Circuit().GetMouseMode(), kSelectMode);
    EXPECT_EQ(Circuit().GetDragging(), 0);
    EXPECT_EQ(Circuit().GetSaved(), 0);
    EXPECT_EQ(Circuit().GetCompiled(), 0);
    // Compares what the window shows after its step by step drawing with a drawing made afresh.
    // Any difference means an edit left something behind or failed to draw it; the other cases use
    // the same check.
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
    // The next click selects rather than places.
    Click(QPoint(400, 300));
    EXPECT_EQ(Circuit().Gates().GetCount() + Circuit().Inputs().GetCount(), 1);
}

// Two inputs and eight gates. For inputs the last number is the value, 1 for TRUE and 0 for FALSE.
// A new insert command needs its own row here.
INSTANTIATE_TEST_SUITE_P(
    EveryInsertCommand, ViewPlacingTest,
    ::testing::Values(TPlaceRow{CmdInputTrue, true, 1}, TPlaceRow{CmdInputFalse, true, 0},
                      TPlaceRow{CmdGateAnd, false, AND}, TPlaceRow{CmdGateOr, false, OR},
                      TPlaceRow{CmdGateNand, false, NAND}, TPlaceRow{CmdGateNor, false, NOR},
                      TPlaceRow{CmdGateNot, false, NOT}, TPlaceRow{CmdGateXor, false, XOR},
                      TPlaceRow{CmdGateBuffer, false, BUFFER},
                      TPlaceRow{CmdGateEquivalence, false, EQUIVALENCE}));

TEST_F(ViewEditingTest, TheLaterOfTwoInsertCommandsIsPlaced) {
    Command(CmdGateAnd);
    Command(CmdGateOr);
    Click(QPoint(200, 150));
    ASSERT_EQ(Circuit().Gates().GetCount(), 1);
    EXPECT_EQ(Circuit().Gates().GetAt(0)->m_kind, OR);
    Command(CmdGateNand);
    // Switches from a gate to an input while the gate is still waiting to be placed. The gate
    // count staying at 1 shows that the pending NAND was dropped, not placed along with the input.
    Command(CmdInputFalse);
    Click(QPoint(400, 150));
    EXPECT_EQ(Circuit().Gates().GetCount(), 1);
    ASSERT_EQ(Circuit().Inputs().GetCount(), 1);
    EXPECT_EQ(Circuit().Inputs().GetAt(0)->m_value, 0);
}

TEST_F(ViewEditingTest, InsertCommandsReachTheViewFromMenusAndToolbar) {
    QAction* menuItem = MenuBarCommand(*Frame().menuBar(), CmdGateXor);
    ASSERT_NE(menuItem, nullptr);
    // Takes the route from the frame's menu bar to the view, so it also checks that the action is
    // wired to the view that the next click goes to.
    menuItem->trigger();
    Click(QPoint(200, 150));
    ASSERT_NE(GateAt(QPoint(200, 150)), nullptr);
    EXPECT_EQ(GateAt(QPoint(200, 150))->m_kind, XOR);
}

// ---- Linking by dragging ----

struct TLinkRow {
    const char* name;
    // Must use the order of LinkSummary, input links first, because the test compares it with the
    // text in after to decide whether a link was added.
    const char* before; // links made first, as pairs of names: "TA AO"
    char from;
    char to;
    // Without the caption, which Refused puts in front.
    const char* message; // empty when none
    const char* after;   // the links afterwards
    // True where the drag leaves link mode on and the next press armed, so that the user can try
    // again without giving the command a second time.
    bool keepsLinkMode;
};

// GoogleTest finds this through the type's own namespace and prints the row's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const TLinkRow& row, std::ostream* out) {
    *out << row.name;
}

class ViewLinkRuleTest : public ViewEditingTest, public ::testing::WithParamInterface<TLinkRow> {};

TEST_P(ViewLinkRuleTest, DragInLinkModeFollowsTheRules) {
    const TLinkRow row = GetParam();
    PlaceStartingCircuit();
    // Each step drops a pair and the space after it. "TA AO" has 5 characters: 3 go, leaving "AO",
    // and then just 2 are left to drop. The min() is needed because remove_prefix beyond the size
    // is undefined.
    for (std::string_view rest = row.before; rest.size() >= 2;
         rest.remove_prefix(std::min<std::size_t>(3, rest.size()))) {
        LinkByDrag(Where(rest[0]), Where(rest[1]));
    }
    // The links made first must all be accepted and end in select mode, so before cannot hold a
    // refused pair or one that keeps link mode on.
    ASSERT_EQ(Messages(), std::vector<std::string>{});
    ASSERT_EQ(Circuit().GetMouseMode(), kSelectMode);
    // Set after the first links, since making them clears the flag, and before the drag under
    // test.
    Circuit().SetSaved(1);

    LinkByDrag(Where(row.from), Where(row.to));

    std::vector<std::string> expected;
    if (row.message[0] != '\0') {
        expected.push_back(Refused(row.message));
        EXPECT_EQ(m_boxes.Calls()[0].icon, TBoxIcon::Error);
        EXPECT_EQ(m_boxes.Calls()[0].buttons, TBoxButtons::Ok);
    }
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(LinkSummary(), row.after);
    EXPECT_EQ(Circuit().GetMouseMode(), row.keepsLinkMode ? kLinkMode : kSelectMode);
    EXPECT_EQ(Circuit().GetDragging(), row.keepsLinkMode ? 1 : 0);
    // A refused or dropped drag leaves the two texts equal and must not mark the circuit as
    // changed. "TA" against "TA" expects 1, while "TA AO" against "TA FA AO" expects 0.
    const bool linked = std::string(row.after) != row.before;
    EXPECT_EQ(Circuit().GetSaved(), linked ? 0 : 1);
    // Every gate counts the links that end at it.
    for (const TGate* gate : Circuit().Gates()) {
        // m_inputCount is stored apart from the link lists, so it is compared with a count of the
        // links themselves. It must also be unchanged after a refusal.
        EXPECT_EQ(gate->m_inputCount, LinksEndingAt(*gate)) << m_names.at(gate);
    }
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0) << "the rubber line is gone";
}

// Dragging from a gate to an input gives the same link as the other way round. Two rows keep link
// mode on, a gate dragged to itself and the reverse of an existing gate link; the other refusals
// return to select mode. Recursion is refused just for the direct reverse: with AO present OA is
// turned down, but AO, ON and NA may close a loop of three. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, ViewLinkRuleTest,
    ::testing::Values(
        TLinkRow{"InputToGate", "", 'T', 'A', "", "TA", false},
        TLinkRow{"GateToInputLinksTheInputToTheGate", "", 'A', 'T', "", "TA", false},
        TLinkRow{"GateToGate", "", 'A', 'O', "", "AO", false},
        TLinkRow{"InputToInput", "", 'T', 'F', "Links between two input values are not allowed", "",
                 false},
        TLinkRow{"InputToItself", "", 'T', 'T', "", "", false},
        TLinkRow{"GateToItselfKeepsLinkMode", "", 'A', 'A', "", "", true},
        TLinkRow{"LinkedInputToAnotherGate", "TA", 'T', 'O',
                 "The selected input value is already connected to a gate", "TA", false},
        TLinkRow{"GateToLinkedInput", "TA", 'O', 'T',
                 "The selected input value is already connected to a gate", "TA", false},
        TLinkRow{"SecondInputIntoNot", "TN", 'F', 'N',
                 "Only one input can be connected to this gate", "TN", false},
        TLinkRow{"NotToSecondInput", "TN", 'N', 'F', "Only one input can be connected to this gate",
                 "TN", false},
        TLinkRow{"GateIntoFullNot", "TN", 'A', 'N', "Only one input can be connected to this gate",
                 "TN", false},
        TLinkRow{"AndTakesAnyNumber", "TA AO", 'F', 'A', "", "TA FA AO", false},
        TLinkRow{"ReverseGateLinkKeepsLinkMode", "AO", 'O', 'A',
                 "Recursive connections are not allowed", "AO", true},
        TLinkRow{"ExistingGateLink", "AO", 'A', 'O', "This link already exists", "AO", false},
        TLinkRow{"LongerLoopIsAccepted", "AO ON", 'N', 'A', "", "AO ON NA", false},
        TLinkRow{"FromEmptySpace", "", '.', 'A', "", "", false},
        TLinkRow{"ToEmptySpace", "", 'T', '.', "", "", false}),
    [](const ::testing::TestParamInfo<TLinkRow>& info) { return std::string(info.param.name); });

TEST_F(ViewEditingTest, LinkModeKeptByAnEarlyStopTakesTheNextDragAsALink) {
    PlaceStartingCircuit();
    LinkByDrag(kAndAt, kAndAt);
    ASSERT_EQ(Circuit().GetMouseMode(), kLinkMode);
    // A plain drag without the link command: the link can come only from the mode that the first
    // drag left on.
    Drag(kAndAt, kOrAt);
    EXPECT_EQ(LinkSummary(), "AO");
    EXPECT_EQ(Circuit().GetMouseMode(), kSelectMode);
}

TEST_F(ViewEditingTest, NoElementFollowsThePointerWhileALinkIsDrawn) {
    PlaceStartingCircuit();
    // Selected first because a selected gate is what a drag in select mode would carry along. The
    // press on it in link mode must start a line instead.
    Click(kAndAt);
    ASSERT_EQ(GateAt(kAndAt)->m_selected, 1);
    Command(CmdLink);
    Press(kAndAt);
    Move(QPoint(400, 160));
    Move(kOrAt);
    EXPECT_EQ(GateAt(kAndAt)->m_x, kAndAt.x()) << "the selected gate stays";
    Release(kOrAt);
    EXPECT_EQ(LinkSummary(), "AO");
}

// The schematic has no point that means "none": a press on an element at the window's left
// edge starts a link like a press anywhere else.
TEST_F(ViewEditingTest, LinkFromAPressAtTheLeftEdgeIsMade) {
    Place(CmdGateAnd, QPoint(20, 100));
    Place(CmdGateOr, kOrAt);
    // The gate's centre is at x 20 and its picture reaches 32 to each side, from -12 to 52, so a
    // press at x 0 still hits it.
    LinkByDrag(QPoint(0, 100), kOrAt);
    EXPECT_EQ(Circuit().GateLinks().GetCount(), 1);
    EXPECT_EQ(Circuit().GetMouseMode(), kSelectMode);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(ViewEditingTest, RubberLinkLineIsAnElbowThatLeavesNoTrace) {
    PlaceStartingCircuit();
    const QImage before = Shown();
    Command(CmdLink);
    Press(kTrueAt);
    Move(QPoint(200, 300));
    const QImage during = Shown();
    // Down from the press point to the pointer's height, then across.
    EXPECT_NE(during.pixel(kTrueAt.x(), 200), before.pixel(kTrueAt.x(), 200));
    EXPECT_NE(during.pixel(150, 300) & 0xFFFFFF, 0xFFFFFFu);
    Move(QPoint(220, 320));
    Move(QPoint(150, 380));
    // Released in empty space, so no link is made and the window must match the picture taken
    // before the command. The moves before it each had to erase the line drawn by the last one.
    Release(QPoint(150, 380));
    EXPECT_EQ(Differences(Shown(), before), 0);
}

// ---- Selecting ----

TEST_F(ViewEditingTest, PlainClickMakesTheClickedElementTheOnlySelectedOne) {
    PlaceStartingCircuit();
    Click(kTrueAt);
    EXPECT_EQ(InputAt(kTrueAt)->m_selected, 1);
    EXPECT_EQ(Circuit().GetDragging(), 0) << "the release ends the armed drag";
    Click(kAndAt);
    EXPECT_EQ(InputAt(kTrueAt)->m_selected, 0) << "a gate clears the inputs";
    EXPECT_EQ(GateAt(kAndAt)->m_selected, 1);
    Click(kOrAt);
    EXPECT_EQ(GateAt(kAndAt)->m_selected, 0);
    EXPECT_EQ(GateAt(kOrAt)->m_selected, 1);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
    // A click on the selected gate deselects it and arms no drag.
    Press(kOrAt);
    EXPECT_EQ(GateAt(kOrAt)->m_selected, 0);
    EXPECT_EQ(Circuit().GetDragging(), 0);
    Release(kOrAt);
    Click(kAndAt);
    Click(kEmptyAt);
    EXPECT_EQ(Circuit().CountSelectedGates(), 0);
    EXPECT_EQ(Circuit().CountSelectedInputs(), 0);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

TEST_F(ViewEditingTest, ShiftClickAddsAndKeepsTheSelectedShownSelected) {
    PlaceStartingCircuit();
    Click(kAndAt);
    Click(kOrAt, Qt::ShiftModifier);
    Click(kTrueAt, Qt::ShiftModifier);
    EXPECT_EQ(Circuit().CountSelectedGates(), 2);
    EXPECT_EQ(Circuit().CountSelectedInputs(), 1);
    const QImage selected = Shown();
    EXPECT_EQ(Differences(selected, FreshDrawing()), 0);
    // Already selected: it stays so, and its picture stays the selected one.
    Click(kOrAt, Qt::ShiftModifier);
    EXPECT_EQ(GateAt(kOrAt)->m_selected, 1);
    EXPECT_EQ(Differences(Shown(), selected), 0);
}

TEST_F(ViewEditingTest, ShiftDragWithTwoSelectedGatesMovesNothingButArrowsMoveAll) {
    PlaceStartingCircuit();
    Click(kAndAt);
    Click(kOrAt, Qt::ShiftModifier);
    // The press with Shift adds the NOT gate to the two selected ones, so three are selected when
    // the pointer moves.
    Drag(kNotAt, QPoint(400, 350), Qt::ShiftModifier);
    EXPECT_EQ(Circuit().CountSelectedGates(), 3);
    EXPECT_EQ(GateAt(kNotAt)->m_x, kNotAt.x()) << "three selected gates do not follow";
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0) << "no rectangle was drawn";
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    for (const TGate* gate : Circuit().Gates()) {
        EXPECT_EQ(gate->m_selected, 1);
    }
    // One key press moves by 10, so Right and Down together shift each selected gate by (10,10).
    EXPECT_EQ(GateAt(kAndAt + QPoint(10, 10))->m_x, kAndAt.x() + 10);
    EXPECT_EQ(GateAt(kOrAt + QPoint(10, 10))->m_y, kOrAt.y() + 10);
    EXPECT_EQ(GateAt(kNotAt + QPoint(10, 10))->m_x, kNotAt.x() + 10);
    EXPECT_EQ(InputAt(kTrueAt)->m_x, kTrueAt.x()) << "the unselected input stays";
    EXPECT_EQ(Circuit().GetSaved(), 0);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

TEST_F(ViewEditingTest, ClickOnALinkSelectsItAndAClickOnItAgainKeepsIt) {
    PlaceStartingCircuit();
    LinkByDrag(kAndAt, kOrAt);
    const TGateLink& link = *Circuit().GateLinks().GetAt(0);
    // A point on the line between the two gates.
    const QPoint onLine((kAndAt.x() + kOrAt.x()) / 2, link.m_endY);
    Click(onLine);
    EXPECT_EQ(link.m_selected, 1);
    // Unlike a gate, a link is not deselected by a second plain click.
    Click(onLine);
    EXPECT_EQ(link.m_selected, 1);
    Click(kEmptyAt);
    EXPECT_EQ(link.m_selected, 0);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

struct TRectRow {
    const char* name;
    // Press point and release point, not sorted corners: the direction of the drag decides whether
    // anything is selected.
    QPoint from;
    QPoint to;
    int selectedInputs;
    int selectedGates;
};

void PrintTo(const TRectRow& row, std::ostream* out) {
    *out << row.name;
}

class ViewRectangleTest : public ViewEditingTest, public ::testing::WithParamInterface<TRectRow> {};

TEST_P(ViewRectangleTest, SelectionRectangleSelectsWholePicturesInside) {
    const TRectRow row = GetParam();
    PlaceStartingCircuit();
    const QImage before = Shown();
    Press(row.from);
    // The stop halfway makes the view draw one rectangle, erase it and draw another, so a
    // rectangle left over from an earlier step would show after the release.
    Move((row.from + row.to) / 2);
    Move(row.to);
    EXPECT_GT(Differences(Shown(), before), 0) << "the rectangle is shown";
    Release(row.to);
    EXPECT_EQ(Circuit().CountSelectedInputs(), row.selectedInputs);
    EXPECT_EQ(Circuit().CountSelectedGates(), row.selectedGates);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0) << "the rectangle is gone";
}

// The first three rows cover the same area, x 50 to 340 and y 50 to 140, and differ in direction
// alone: just the drag from upper left to lower right selects. The AND gate at (300,100) fills x
// 268 to 332, so a right edge of 340 takes it in and one of 320 cuts through it.
INSTANTIATE_TEST_SUITE_P(
    EveryDirection, ViewRectangleTest,
    ::testing::Values(
        // Around the TRUE input and the AND gate (up to 332 wide and 132 high).
        TRectRow{"UpperLeftToLowerRight", QPoint(50, 50), QPoint(340, 140), 1, 1},
        TRectRow{"LowerRightToUpperLeft", QPoint(340, 140), QPoint(50, 50), 0, 0},
        TRectRow{"LowerLeftToUpperRight", QPoint(50, 140), QPoint(340, 50), 0, 0},
        // The AND gate's right edge at 332 lies outside.
        TRectRow{"PartOfAPictureIsNotEnough", QPoint(50, 50), QPoint(320, 140), 1, 0},
        // A press at 0 is a press like any other: no coordinate means "none".
        TRectRow{"PressAtXZeroSelectsAsAnyPress", QPoint(0, 50), QPoint(340, 140), 1, 1},
        TRectRow{"PressAtYZeroSelectsAsAnyPress", QPoint(50, 0), QPoint(340, 140), 1, 1}),
    [](const ::testing::TestParamInfo<TRectRow>& info) { return std::string(info.param.name); });

TEST_F(ViewEditingTest, ShiftRectangleAddsToTheSelection) {
    PlaceStartingCircuit();
    Click(kOrAt);
    // Starts in empty space and encloses the FALSE input and the NOT gate, whose picture spans
    // (268,218) to (332,282). The OR gate lies outside, so it stays selected only because of
    // Shift.
    Drag(QPoint(50, 200), QPoint(340, 290), Qt::ShiftModifier);
    EXPECT_EQ(GateAt(kOrAt)->m_selected, 1);
    EXPECT_EQ(GateAt(kNotAt)->m_selected, 1);
    EXPECT_EQ(InputAt(kFalseAt)->m_selected, 1);
}

// ---- Dragging ----

TEST_F(ViewEditingTest, DraggedGateBringsItsLinksAlong) {
    PlaceStartingCircuit();
    LinkByDrag(kTrueAt, kAndAt);
    LinkByDrag(kFalseAt, kAndAt);
    LinkByDrag(kAndAt, kOrAt);
    LinkByDrag(kNotAt, kAndAt);
    // Links keep the order in which they were made within their list: the TRUE input's link comes
    // first among the input links, then among the gate links the one to OR at 0 and the one from
    // NOT at 1. The references stay in use after the drag, which moves the links and does not
    // replace them.
    const TInputLink& fromTrue = *Circuit().InputLinks().GetAt(0);
    const TGateLink& out = *Circuit().GateLinks().GetAt(0);
    const TGateLink& in = *Circuit().GateLinks().GetAt(1);
    // Several links end at the same gate at heights of their own. The old heights are kept so that
    // the test can ask for the same shift as the gate, here 180 - 100 = 80, without knowing how
    // the ends are spread.
    const int trueEndY = fromTrue.m_endY;
    const int inEndY = in.m_endY;
    Circuit().SetSaved(1);
    const int rebuilds = Document().RebuildCount();
    TakePainted();

    const QPoint to(350, 180);
    Press(kAndAt);
    // Reading the painted area also empties it. Doing so after the press leaves just the first
    // motion step in the region read below.
    TakePainted();
    Move(QPoint(320, 140));
    const QRegion painted = TakePainted();
    Move(to);
    Release(to);

    TGate& gate = *GateAt(to);
    EXPECT_EQ(gate.m_x, to.x()) << "the centre jumps to the pointer";
    EXPECT_EQ(gate.m_y, to.y());
    // Incoming links end at the gate's left edge, 350 - 32 = 318, and the outgoing one starts at
    // its right edge, 350 + 32 = 382, 7 above the centre at y 173.
    EXPECT_EQ(fromTrue.m_endX, to.x() - 32);
    EXPECT_EQ(fromTrue.m_endY, trueEndY + to.y() - kAndAt.y());
    EXPECT_EQ(in.m_endX, to.x() - 32);
    EXPECT_EQ(in.m_endY, inEndY + to.y() - kAndAt.y());
    EXPECT_EQ(out.m_startX, to.x() + 32);
    EXPECT_EQ(out.m_startY, to.y() - 7);
    EXPECT_EQ(Circuit().GetSaved(), 0);
    // The picture is compared before the rebuild count is read, and the count must not have grown:
    // the motion steps have to reach the right picture without rebuilding the whole drawing.
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
    // A motion step draws and shows only what changed.
    EXPECT_EQ(Document().RebuildCount(), rebuilds);
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_LT(painted.boundingRect().width() * painted.boundingRect().height(),
              View().width() * View().height() / 2);
}

TEST_F(ViewEditingTest, DraggedInputBringsItsLinkAlong) {
    PlaceStartingCircuit();
    LinkByDrag(kTrueAt, kAndAt);
    Drag(kTrueAt, QPoint(150, 40));
    EXPECT_EQ(InputAt(QPoint(150, 40))->m_y, 40);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

TEST_F(ViewEditingTest, SelectedLinkOfADraggedGateStaysSelectedWithoutTraces) {
    PlaceStartingCircuit();
    LinkByDrag(kAndAt, kOrAt);
    const TGateLink& link = *Circuit().GateLinks().GetAt(0);
    Click(QPoint((kAndAt.x() + kOrAt.x()) / 2, link.m_endY));
    ASSERT_EQ(link.m_selected, 1);
    Click(kAndAt, Qt::ShiftModifier);
    // Shift keeps both the gate and the link selected at the press. A plain press on the selected
    // gate would deselect it and nothing would follow.
    Drag(kAndAt, QPoint(300, 330), Qt::ShiftModifier);
    Drag(QPoint(300, 330), QPoint(250, 200), Qt::ShiftModifier);
    EXPECT_EQ(link.m_selected, 1);
    // The fresh drawing shows every link with its normal line; so does the window after a
    // refresh, and nothing else is left behind.
    Document().UpdateAllViews();
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

TEST_F(ViewEditingTest, DragPastTheTopLeftCornerIsClipped) {
    PlaceStartingCircuit();
    LinkByDrag(kTrueAt, kAndAt);
    LinkByDrag(kAndAt, kOrAt);
    Press(kAndAt);
    Move(QPoint(10, 10));
    // First partly over the corner, then wholly outside, then far to the left, so both clipping a
    // picture and skipping it are covered.
    Move(QPoint(-40, -300));
    Move(QPoint(-5000, 20));
    Release(QPoint(-5000, 20));
    const TGate& gate = *Circuit().Gates().GetAt(0);
    // The position is not held at the window's edge: the gate keeps the pointer's coordinates and
    // just its drawing is clipped.
    EXPECT_EQ(gate.m_x, -5000);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
    // Hits empty space below the NOT gate, which ends at y 282, and clears the selection. The next
    // press then starts a rectangle that is pulled over the corner, and the arrow keys find
    // nothing selected.
    Click(QPoint(300, 300));
    Press(QPoint(20, 20), Qt::ShiftModifier);
    Move(QPoint(-70, -70));
    Release(QPoint(-70, -70));
    Key(Qt::Key_Up);
    Key(Qt::Key_Left);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

TEST_F(ViewEditingTest, ArrowKeysBringTheLinksAlong) {
    PlaceStartingCircuit();
    LinkByDrag(kTrueAt, kAndAt);
    LinkByDrag(kAndAt, kOrAt);
    Click(kAndAt);
    const struct {
        int key;
        int dx;
        int dy;
    } keys[] = {{Qt::Key_Left, -10, 0},
                {Qt::Key_Right, 10, 0},
                {Qt::Key_Up, 0, -10},
                {Qt::Key_Down, 0, 10}};
    const TGate& gate = *GateAt(kAndAt);
    const TGateLink& out = *Circuit().GateLinks().GetAt(0);
    for (const auto& step : keys) {
        // Read again before each key, as the steps add up: Left and Right cancel out, then Up and
        // Down do.
        const int x = gate.m_x;
        const int y = gate.m_y;
        Key(step.key);
        EXPECT_EQ(gate.m_x, x + step.dx) << step.key;
        EXPECT_EQ(gate.m_y, y + step.dy) << step.key;
        EXPECT_EQ(out.m_startX, gate.m_x + 32);
        EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0) << step.key;
    }
}

// ---- Deleting ----

TEST_F(ViewEditingTest, DeleteRemovesTheLinkAndThenItsFreedInput) {
    PlaceStartingCircuit();
    LinkByDrag(kTrueAt, kAndAt);
    const TInputLink& link = *Circuit().InputLinks().GetAt(0);
    // The link ends at the gate's left edge, so 10 to the left of that, at its end's height, is on
    // the line but outside the gate's picture.
    Click(QPoint(link.m_endX - 10, link.m_endY));
    ASSERT_EQ(link.m_selected, 1);
    Click(kTrueAt, Qt::ShiftModifier);
    Circuit().SetSaved(1);
    // The link and its input are both selected. The link has to go first, because an input that
    // still has a link is refused.
    Key(Qt::Key_Delete);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Circuit().InputLinks().GetCount(), 0);
    EXPECT_EQ(InputAt(kTrueAt), nullptr);
    EXPECT_EQ(GateAt(kAndAt)->m_inputCount, 0);
    EXPECT_EQ(Circuit().GetSaved(), 0);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

TEST_F(ViewEditingTest, DeleteStopsAtTheFirstInputWithLinks) {
    Place(CmdInputTrue, QPoint(100, 100));
    Place(CmdInputTrue, QPoint(100, 200));
    Place(CmdInputTrue, QPoint(100, 300));
    Place(CmdGateAnd, QPoint(300, 200));
    Place(CmdGateOr, QPoint(500, 200));
    LinkByDrag(QPoint(100, 200), QPoint(300, 200));
    // Drawn from upper left to lower right so that it selects, and wide enough for all five
    // pictures. The link itself is not selected; otherwise it would be deleted first and the
    // second input would be free to go.
    Drag(QPoint(50, 50), QPoint(550, 350));
    ASSERT_EQ(Circuit().CountSelectedInputs(), 3);
    ASSERT_EQ(Circuit().CountSelectedGates(), 2);
    Command(CmdDelete);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Delete Error Message: Input has links, remove them, first"});
    EXPECT_EQ(m_boxes.Calls()[0].icon, TBoxIcon::Error);
    EXPECT_EQ(InputAt(QPoint(100, 100)), nullptr) << "the first is removed";
    EXPECT_NE(InputAt(QPoint(100, 200)), nullptr);
    EXPECT_NE(InputAt(QPoint(100, 300)), nullptr);
    EXPECT_EQ(Circuit().Gates().GetCount(), 2) << "gates are not looked at";
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

TEST_F(ViewEditingTest, DeleteRefusesAGateWhoseOnlyLinkLeavesIt) {
    PlaceStartingCircuit();
    LinkByDrag(kAndAt, kOrAt);
    // The AND gate has an outgoing link and none coming in, so its m_inputCount is 0. The refusal
    // therefore cannot rest on that count; the sources of the links matter too.
    Click(kAndAt);
    QAction* menuItem = MenuBarCommand(*Frame().menuBar(), CmdDelete);
    ASSERT_NE(menuItem, nullptr);
    menuItem->trigger();
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Delete Error Message: Gate has links, remove them, first"});
    EXPECT_NE(GateAt(kAndAt), nullptr);
}

TEST_F(ViewEditingTest, OneDeleteTakesASelectedGateLinkAndAFreeGate) {
    PlaceStartingCircuit();
    LinkByDrag(kAndAt, kOrAt);
    const TGateLink& link = *Circuit().GateLinks().GetAt(0);
    Click(QPoint((kAndAt.x() + kOrAt.x()) / 2, link.m_endY));
    Click(kNotAt, Qt::ShiftModifier);
    Command(CmdDelete);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Circuit().GateLinks().GetCount(), 0);
    EXPECT_EQ(GateAt(kNotAt), nullptr);
    EXPECT_EQ(GateAt(kOrAt)->m_inputCount, 0);
    EXPECT_EQ(Differences(Shown(), FreshDrawing()), 0);
}

TEST_F(ViewEditingTest, NotGateAcceptsANewInputAfterItsLinkIsDeleted) {
    PlaceStartingCircuit();
    LinkByDrag(kTrueAt, kNotAt);
    const TInputLink& link = *Circuit().InputLinks().GetAt(0);
    Click(QPoint(link.m_endX - 10, link.m_endY));
    Command(CmdDelete);
    // A NOT gate takes one input. If deleting the first link did not lower the gate's count, this
    // drag would be refused with a message.
    LinkByDrag(kFalseAt, kNotAt);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(LinkSummary(), "FN");
}

TEST_F(ViewEditingTest, DeleteWithNothingSelectedDoesNothing) {
    PlaceStartingCircuit();
    // An empty Delete is no edit, so the flag must survive it.
    Circuit().SetSaved(1);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Circuit().Gates().GetCount(), 3);
    EXPECT_EQ(Circuit().GetSaved(), 1);
}

// ---- The context menu ----

TEST_F(ViewEditingTest, ContextPopupFollowsTheLastHitUnderThePoint) {
    PlaceStartingCircuit();
    LinkByDrag(kAndAt, kOrAt);
    const TGateLink& link = *Circuit().GateLinks().GetAt(0);
    const QPoint onLine((kAndAt.x() + kOrAt.x()) / 2, link.m_endY);
    // The result is 3 for a selected link, 2 for a selected gate, 1 for a selected input and 0 for
    // everything else, which is the popup for inserting.
    EXPECT_EQ(View().ContextPopupAt(kEmptyAt), 0);
    EXPECT_EQ(View().ContextPopupAt(onLine), 0) << "unselected link";
    EXPECT_EQ(View().ContextPopupAt(kAndAt), 0) << "unselected gate";
    EXPECT_EQ(View().ContextPopupAt(kTrueAt), 0) << "unselected input";
    Click(onLine);
    EXPECT_EQ(View().ContextPopupAt(onLine), 3);
    Click(kAndAt);
    EXPECT_EQ(View().ContextPopupAt(kAndAt), 2);
    Click(kTrueAt);
    EXPECT_EQ(View().ContextPopupAt(kTrueAt), 1);
    // The selected link's line runs into the selected OR gate's square, which is looked at
    // later; an unselected gate there overrides the link with "Insert".
    Click(onLine);
    // The gate's left edge is at 500 - 32 = 468, so x 469 is one pixel inside it and still on the
    // link's line.
    const QPoint linkInsideGate(kOrAt.x() - 31, link.m_endY);
    EXPECT_EQ(View().ContextPopupAt(linkInsideGate), 0);
    // Shift leaves the link selected, so both match at this point. The gate wins with 2 because it
    // is looked at after the link.
    Click(kOrAt, Qt::ShiftModifier);
    EXPECT_EQ(View().ContextPopupAt(linkInsideGate), 2);
}

TEST_F(ViewEditingTest, RightClickOpensThePopupWhoseCommandGoesToTheView) {
    PlaceStartingCircuit();
    bool shown = false;
    // The popup's exec() runs until a choice is made: the choice comes from a timer.
    QTimer chooser;
    chooser.setInterval(10);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The timer may fire before the popup is up. Returning without stopping it means another
        // try 10 milliseconds later.
        if (!menu || !menu->isVisible()) {
            return;
        }
        chooser.stop();
        shown = true;
        if (QAction* action = FindMenuCommand(*menu, CmdGateNor)) {
            action->trigger();
        }
        // Triggering the action from code does not end the popup's loop. Without this close,
        // exec() and so the sendEvent below would not return.
        menu->close();
    });
    // Must run before the event is sent, because sendEvent does not come back until the popup has
    // closed.
    chooser.start();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(kEmptyAt),
                      View().mapToGlobal(QPointF(kEmptyAt)), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&View(), &press);
    ASSERT_TRUE(shown);
    EXPECT_EQ(Circuit().GetInsertKind(), NOR);
    EXPECT_EQ(Circuit().Gates().GetCount(), 3) << "placed at the next left press";
    Click(QPoint(450, 300));
    ASSERT_NE(GateAt(QPoint(450, 300)), nullptr);
    EXPECT_EQ(GateAt(QPoint(450, 300))->m_kind, NOR);
}

// ---- The document ----

TEST_F(ViewEditingTest, EveryKindOfEditMakesClosingAsk) {
    PlaceStartingCircuit();
    LinkByDrag(kTrueAt, kAndAt);
    // The edits run in this order on one circuit and build on each other: the arrow key moves the
    // OR gate that the drag left selected. The NOT gate has no links here, so Delete can remove
    // it.
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"place", [&] { Place(CmdGateXor, QPoint(600, 300)); }},
        {"drag", [&] { Drag(kOrAt, QPoint(520, 140)); }},
        {"arrow key", [&] { Key(Qt::Key_Left); }},
        {"link", [&] { LinkByDrag(kFalseAt, kAndAt); }},
        {"delete",
         [&] {
             Click(kNotAt);
             Key(Qt::Key_Delete);
         }},
    };
    for (const auto& step : edits) {
        // Reset before each edit, so that a step which fails to clear the flag is not hidden by an
        // earlier one.
        Circuit().SetSaved(1);
        step.edit();
        EXPECT_EQ(Circuit().GetSaved(), 0) << step.name;
    }
    m_boxes.Clear();
    // The answer has to be queued first, as the question is asked inside close(). With No the
    // window closes without saving, so close() returns true.
    m_boxes.QueueAnswer(BoxNo);
    EXPECT_TRUE(ActiveFrame()->close());
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].caption, "File Save Confirmation");
}

TEST_F(ViewEditingTest, KeysThroughTheWindowSystemActOnce) {
    PlaceStartingCircuit();
    Click(kNotAt);
    View().setFocus();
    // keyClick sends a press and a release through Qt's own event route. One step takes the gate
    // from 250 to 260; if the key were handled twice it would be at 270.
    QTest::keyClick(&View(), Qt::Key_Down);
    // The NOT gate, placed third.
    EXPECT_EQ(Circuit().Gates().GetAt(2)->m_y, kNotAt.y() + 10);
    QTest::keyClick(&View(), Qt::Key_Delete);
    EXPECT_EQ(Circuit().Gates().GetCount(), 2);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}
