/*
 * Checks how elements are placed and moved, and which links go along with them. Placement is armed
 * with a code first and carried out at the press point; success disarms it, while a code that
 * names nothing or a refusal leaves it armed. For moving, a drag and the arrow keys choose their
 * elements by different rules, and both then go through MoveElement, which shifts the stored ends
 * of the links that touch the gate. LinksMovedWith names those links, and the last test holds its
 * answers against a plain walk of the list while links are removed, put back and appended.
 */
#include "ElementEdits.h"

#include "CircuitBuilder.h"
#include "ConnectionRules.h"
#include "TCircuit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TPlacementCase {
    const char* what;
    int code;
    int kind;  // of the placed element; -1 when nothing is placed
    int value; // of a placed input element
};

// Codes 0 to 7 place the gate kinds. The two input codes share the kind INPUT and differ in the
// value they give. The last four rows are codes that place nothing, among them INPUT itself, which
// is a kind but not a placement code.
const TPlacementCase kPlacements[] = {
    {"AND", 0, AND, kUnknown},
    {"OR", 1, OR, kUnknown},
    {"NAND", 2, NAND, kUnknown},
    {"NOR", 3, NOR, kUnknown},
    {"NOT", 4, NOT, kUnknown},
    {"XOR", 5, XOR, kUnknown},
    {"BUFFER", 6, BUFFER, kUnknown},
    {"EQUIVALENCE", 7, EQUIVALENCE, kUnknown},
    {"TRUE", kPlaceTrueInput, INPUT, kTrue},
    {"FALSE", kPlaceFalseInput, INPUT, kFalse},
    {"nothing", kPlaceNothing, -1, 0},
    {"the input kind", INPUT, -1, 0},
    {"between the input codes", 22, -1, 0},
    {"negative", -1, -1, 0},
};

TEST(PlaceElement, PlacesWhatTheCodeNamesAtThePressPointAndLeavesPlaceMode) {
    for (const TPlacementCase& k : kPlacements) {
        SCOPED_TRACE(k.what);
        TCircuit c;
        AddTestGate(c, AND, 150, 250); // under the press point: placement makes no hit test
        AddTestInput(c, kTrue, 150, 250);
        ArmPlacement(c, k.code);
        // Both flags are set after arming, so that a change seen later comes from the placement.
        c.SetCompiled(1);
        c.SetSaved(1);

        const TPlacement placement = PlaceElement(c, 150, 250);
        const TGate* placed = placement.element;
        EXPECT_EQ(placement.refusal, "");

        // Nothing was placed, so the circuit must be just as it was armed: same code, place mode,
        // drag still on, flags untouched.
        if (k.kind < 0) {
            EXPECT_EQ(placed, nullptr);
            EXPECT_EQ(c.Gates().GetCount(), 1);
            EXPECT_EQ(c.Inputs().GetCount(), 1);
            EXPECT_EQ(c.GetInsertKind(), k.code);
            EXPECT_EQ(c.GetMouseMode(), kPlaceMode);
            EXPECT_EQ(c.GetDragging(), 1);
            EXPECT_EQ(c.GetCompiled(), 1);
            EXPECT_EQ(c.GetSaved(), 1);
            continue;
        }
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->m_kind, k.kind);
        const bool input = k.kind == INPUT;
        // Each family started with one element, so a new one stands at position 1 and has
        // identifier 2 whichever list it joined.
        const TGate* last = input ? c.Inputs().GetAt(1) : c.Gates().GetAt(1);
        EXPECT_EQ(placed, last);
        EXPECT_EQ(placed->m_id, 2);
        EXPECT_EQ(placed->m_value, k.value);
        EXPECT_EQ(placed->m_x, 150);
        EXPECT_EQ(placed->m_y, 250);
        EXPECT_EQ(placed->m_selected, 0);
        // The two elements from the start and the new one: nothing was added to the other family
        // as well.
        EXPECT_EQ(c.Gates().GetCount() + c.Inputs().GetCount(), 3);
        EXPECT_EQ(c.GetInsertKind(), kPlaceNothing);
        EXPECT_EQ(c.GetMouseMode(), kSelectMode);
        EXPECT_EQ(c.GetDragging(), 0);
        EXPECT_EQ(c.GetCompiled(), 0);
        EXPECT_EQ(c.GetSaved(), 0);
    }
}

TEST(PlaceElement, TheLastInsertCommandBeforeThePressWins) {
    TCircuit c;
    ArmPlacement(c, AND);
    // Link mode in between replaces place mode, and arming again replaces both the mode and the
    // earlier AND code.
    ArmLinkMode(c);
    EXPECT_EQ(c.GetMouseMode(), kLinkMode);
    ArmPlacement(c, OR);
    EXPECT_EQ(c.GetMouseMode(), kPlaceMode);
    EXPECT_EQ(c.GetDragging(), 1);
    const TGate* placed = PlaceElement(c, 40, 60).element;
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_kind, OR);
    // A second press places nothing: the code went back to "nothing".
    EXPECT_EQ(PlaceElement(c, 200, 60).element, nullptr);
    EXPECT_EQ(c.Gates().GetCount(), 1);
}

// A circuit whose family already holds the largest identifier the files can carry refuses one
// more element of that family, changing nothing; the one below the top still fits.
TEST(PlaceElement, RefusesAnElementPastTheLargestIdentifier) {
    struct TCase {
        const char* what;
        int code;
        int existingId; // of the element already in the family
        bool placed;
    };
    const TCase cases[] = {
        {"gate below the top", AND, kLargestElementId - 1, true},
        {"gate at the top", NOT, kLargestElementId, false},
        {"TRUE input below the top", kPlaceTrueInput, kLargestElementId - 1, true},
        {"FALSE input at the top", kPlaceFalseInput, kLargestElementId, false},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.what);
        TCircuit c;
        const bool input = k.code == kPlaceTrueInput || k.code == kPlaceFalseInput;
        TGate* existing = input ? static_cast<TGate*>(AddTestInput(c, kTrue, 100, 100))
                                : AddTestGate(c, AND, 100, 100);
        // The identifier is set by hand instead of placing that many elements. A new element is
        // numbered one past it, so kLargestElementId - 1 still leaves the top number to give out.
        existing->m_id = k.existingId;
        ArmPlacement(c, k.code);
        c.SetSaved(1);

        const TPlacement placement = PlaceElement(c, 300, 300);

        const int count = input ? c.Inputs().GetCount() : c.Gates().GetCount();
        if (k.placed) {
            ASSERT_NE(placement.element, nullptr);
            EXPECT_EQ(placement.element->m_id, kLargestElementId);
            EXPECT_EQ(placement.refusal, "");
            EXPECT_EQ(count, 2);
            continue;
        }
        EXPECT_EQ(placement.element, nullptr);
        // Looks for the limit and the name of the family only, so that the rest of the sentence
        // can be reworded freely.
        EXPECT_NE(placement.refusal.find(std::to_string(kLargestElementId)), std::string::npos)
            << placement.refusal;
        EXPECT_NE(placement.refusal.find(input ? "input value" : "gate"), std::string::npos);
        EXPECT_EQ(count, 1);
        // A refusal keeps the code and the mode, unlike a successful placement, which resets both.
        EXPECT_EQ(c.GetInsertKind(), k.code);
        EXPECT_EQ(c.GetMouseMode(), kPlaceMode);
        EXPECT_EQ(c.GetSaved(), 1);
    }
}

// Two inputs and two gates; the case says which are selected.
struct TSelectionCase {
    const char* what;
    bool inputs[2];
    bool gates[2];
    int dragInput; // position of the input a drag moves, -1 for none
    int dragGate;
};

const TSelectionCase kSelections[] = {
    {"nothing", {false, false}, {false, false}, -1, -1},
    {"one input", {false, true}, {false, false}, 1, -1},
    {"one gate", {false, false}, {true, false}, -1, 0},
    {"one of each: both follow", {true, false}, {false, true}, 0, 1},
    {"two inputs: neither", {true, true}, {false, false}, -1, -1},
    {"two gates and an input: the input alone", {false, true}, {true, true}, 1, -1},
};

TEST(MoveSelection, ADragMovesTheOnlySelectedMemberOfEachFamily) {
    for (const TSelectionCase& k : kSelections) {
        SCOPED_TRACE(k.what);
        TCircuit c;
        TInput* inputs[] = {AddTestInput(c, kTrue), AddTestInput(c, kFalse)};
        TGate* gates[] = {AddTestGate(c, AND), AddTestGate(c, OR)};
        for (int i = 0; i < 2; ++i) {
            inputs[i]->m_selected = k.inputs[i] ? 1 : 0;
            gates[i]->m_selected = k.gates[i] ? 1 : 0;
        }
        const TDraggedElements dragged = ElementsMovedByDrag(c);
        // For "two gates and an input", the gates cancel each other out and give null, while the
        // input at position 1 still moves.
        EXPECT_EQ(dragged.input, k.dragInput < 0 ? nullptr : inputs[k.dragInput]);
        EXPECT_EQ(dragged.gate, k.dragGate < 0 ? nullptr : gates[k.dragGate]);
    }
}

TEST(MoveSelection, ArrowKeysMoveEverySelectedInputThenEverySelectedGate) {
    TCircuit c;
    // The families are created in mixed order, so that inputs before gates in the result cannot
    // come from the order of creation.
    TGate* g1 = AddTestGate(c, AND);
    TInput* i1 = AddTestInput(c, kTrue);
    TGate* g2 = AddTestGate(c, OR);
    TInput* i2 = AddTestInput(c, kTrue);
    TInput* i3 = AddTestInput(c, kFalse);
    for (TGate* element : std::vector<TGate*>{g1, g2, i1, i3}) {
        element->m_selected = 1;
    }
    EXPECT_EQ(ElementsMovedByKeys(c), (std::vector<TGate*>{i1, i3, g1, g2}));
    // With i2 all five elements are selected and all five move; the keys have no rule about a
    // single member as the drag has.
    i2->m_selected = 1;
    EXPECT_EQ(ElementsMovedByKeys(c).size(), 5u);
    EXPECT_TRUE(ElementsMovedByKeys(TCircuit()).empty());
}

// A gate G with an input link and a gate link arriving and a gate link leaving, next to links
// that do not touch it.
struct MoveFixture : testing::Test {
    MoveFixture() {
        source = AddTestGate(c, AND, 100, 300);
        g = AddTestGate(c, OR, 300, 200);
        target = AddTestGate(c, XOR, 500, 200);
        other = AddTestGate(c, NAND, 300, 500);
        in = AddTestInput(c, kTrue, 100, 150);
        into = AddTestLink(c, in, g);
        fromSource = AddTestLink(c, source, g);
        out = AddTestLink(c, g, target);
        elsewhere = AddTestLink(c, AddTestInput(c, kTrue, 100, 500), other);
        sourceToOther = AddTestLink(c, source, other);
        c.LayoutLinkEnds();
        c.SetSaved(1);
        c.SetCompiled(1);
    }

    TCircuit c;
    TGate* source;
    TGate* g;
    TGate* target;
    TGate* other;
    TInput* in;
    TInputLink* into;
    TGateLink* fromSource;
    TGateLink* out;
    TInputLink* elsewhere;
    TGateLink* sourceToOther;
};

TEST_F(MoveFixture, TheLinksOfAGateComeAlongAsInADrag) {
    const int intoEndY = into->m_endY;
    const int fromSourceEndY = fromSource->m_endY;
    // Copies of the records, not pointers, since the move changes the records in place and the old
    // values are needed afterwards.
    const TInputLink elsewhereBefore = *elsewhere;
    const TGateLink sourceToOtherBefore = *sourceToOther;
    const TGateLink outBefore = *out;

    // The gate goes from (300, 200) to (340, 170): 40 to the right and 30 up.
    MoveElement(c, *g, 340, 170);

    EXPECT_EQ(g->m_x, 340);
    EXPECT_EQ(g->m_y, 170);
    // Incoming links end 32 left of the gate's centre, at 340 - 32 = 308. Their height moves by
    // the same 30 as the gate, so each keeps its pin.
    EXPECT_EQ(into->m_endX, 340 - 32);
    EXPECT_EQ(into->m_endY, intoEndY - 30);
    EXPECT_EQ(fromSource->m_endX, 340 - 32);
    EXPECT_EQ(fromSource->m_endY, fromSourceEndY - 30);
    // The outgoing link starts 32 right of the centre and 7 above it, at (372, 163). Its far end
    // belongs to the target, which has not moved.
    EXPECT_EQ(out->m_startX, 340 + 32);
    EXPECT_EQ(out->m_startY, 170 - 7);
    EXPECT_EQ(out->m_endX, outBefore.m_endX);
    EXPECT_EQ(out->m_endY, outBefore.m_endY);
    EXPECT_EQ(fromSource->m_startX, 100 + 32); // the source stayed where it was
    EXPECT_EQ(elsewhere->m_endX, elsewhereBefore.m_endX);
    EXPECT_EQ(elsewhere->m_endY, elsewhereBefore.m_endY);
    EXPECT_EQ(sourceToOther->m_endY, sourceToOtherBefore.m_endY);
    EXPECT_EQ(c.GetSaved(), 0);
    // Moving changes the drawing but not the logic, so the circuit has to be saved again but need
    // not be compiled again.
    EXPECT_EQ(c.GetCompiled(), 1);

    // The pins keep their rows, so the ends are where a fresh layout puts them.
    const TInputLink intoMoved = *into;
    const TGateLink fromSourceMoved = *fromSource;
    c.LayoutLinkEnds();
    EXPECT_EQ(into->m_endY, intoMoved.m_endY);
    EXPECT_EQ(fromSource->m_endY, fromSourceMoved.m_endY);
    EXPECT_EQ(out->m_startY, 170 - 7);
}

TEST_F(MoveFixture, AnInputElementTakesItsLinkStartAlongByItself) {
    const TInputLink before = *into;
    MoveElement(c, *in, 60, 90);
    EXPECT_EQ(in->m_x, 60);
    EXPECT_EQ(in->m_y, 90);
    // The stored end lies at the gate, which stays put, so moving the input must not touch it.
    EXPECT_EQ(into->m_endX, before.m_endX);
    EXPECT_EQ(into->m_endY, before.m_endY);
    EXPECT_EQ(c.GetSaved(), 0);
}

TEST_F(MoveFixture, ArrowKeyStepsBringTheLinksAlongToo) {
    g->m_selected = 1;
    in->m_selected = 1;
    const int intoEndY = into->m_endY;
    // The list of elements is made once, before the first move, with the input ahead of the gate.
    for (TGate* element : ElementsMovedByKeys(c)) {
        MoveElement(c, *element, element->m_x, element->m_y + kKeyMoveStep);
    }
    EXPECT_EQ(in->m_y, 160);
    EXPECT_EQ(g->m_y, 210);
    // Both elements moved, yet the end at the gate shifts by one step of 10 and not by two: the
    // input's own move leaves it alone.
    EXPECT_EQ(into->m_endY, intoEndY + 10);
    EXPECT_EQ(out->m_startY, 210 - 7);
}

TEST_F(MoveFixture, TheLinksWhoseLinesAMoveChanges) {
    const TElementLinks ofGate = LinksMovedWith(c, *g);
    EXPECT_EQ(ofGate.inputLinks, std::vector<TInputLink*>{into});
    // One link arrives at the gate and the other leaves it; both have to be redrawn, and they come
    // in the order of the circuit's list.
    EXPECT_EQ(ofGate.gateLinks, (std::vector<TGateLink*>{fromSource, out}));

    const TElementLinks ofInput = LinksMovedWith(c, *in);
    EXPECT_EQ(ofInput.inputLinks, std::vector<TInputLink*>{into});
    EXPECT_TRUE(ofInput.gateLinks.empty());

    const TElementLinks ofSource = LinksMovedWith(c, *source);
    EXPECT_TRUE(ofSource.inputLinks.empty());
    // The gate is the source of both, so a link counts whichever end touches the moved gate.
    EXPECT_EQ(ofSource.gateLinks, (std::vector<TGateLink*>{fromSource, sourceToOther}));

    TInput* loose = AddTestInput(c, kFalse, 700, 700);
    EXPECT_TRUE(LinksMovedWith(c, *loose).inputLinks.empty());
}

TEST(MoveElement, AGateLinkedToItselfIsListedOnceAndMovesBothEnds) {
    TCircuit c;
    TGate* gate = AddTestGate(c, AND, 300, 300);
    TGateLink* loop = AddTestLink(c, gate, gate);
    AddTestLink(c, AddTestInput(c, kTrue, 100, 300), gate);
    c.LayoutLinkEnds();
    // Source and target are the same gate, so the link meets the condition at both ends but must
    // not appear twice.
    EXPECT_EQ(LinksMovedWith(c, *gate).gateLinks, std::vector<TGateLink*>{loop});
    const int endY = loop->m_endY;
    MoveElement(c, *gate, 400, 320);
    // Both ends follow the centre at (400, 320): the start at 400 + 32 = 432 and 320 - 7 = 313,
    // the end at 400 - 32 = 368.
    EXPECT_EQ(loop->m_startX, 432);
    EXPECT_EQ(loop->m_startY, 313);
    EXPECT_EQ(loop->m_endX, 368);
    EXPECT_EQ(loop->m_endY, endY + 20);
}

// A gate's links stay in list order while links go and come back where they were, are added
// past the edit functions, or leave with the element, once the gate's links are kept.
TEST(MoveElement, TheKeptLinksStayInListOrderAsLinksComeAndGo) {
    TCircuit c;
    TGate* gate = AddTestGate(c, OR, 300, 300);
    TGate* other = AddTestGate(c, AND, 500, 300);
    std::vector<TGateLink*> into;
    for (int k = 0; k < 4; ++k) {
        into.push_back(AddTestLink(c, AddTestGate(c, NOT, 100, 100 + 80 * k), gate));
    }
    AddTestLink(c, gate, other);
    // The yardstick: goes through the whole list and picks the links that touch the gate, in list
    // order. It uses nothing that is kept, so it stays right after each edit.
    const auto walked = [&] {
        std::vector<TGateLink*> links;
        for (TGateLink* link : c.GateLinks()) {
            if (link->m_source == gate || link->m_target == gate) {
                links.push_back(link);
            }
        }
        return links;
    };
    // This first question is what makes the circuit keep the gate's links; the edits that follow
    // then have something to keep up to date.
    ASSERT_EQ(LinksMovedWith(c, *gate).gateLinks, walked());
    EXPECT_TRUE(c.KeptLinks().Holds(*gate));

    // The second link out and back in at its place, then one appended.
    auto taken = std::make_unique<TGateLink>(into[1]->m_source, gate);
    c.RemoveGateLinkAt(1);
    EXPECT_EQ(LinksMovedWith(c, *gate).gateLinks, walked());
    // Pairs each link with the position it is to have. Back at 1, it stands between into[0] and
    // into[2] again, so appending it to the kept links would give the wrong order.
    TCircuit::TPlaced<TGateLink> placed;
    placed.emplace_back(1, std::move(taken));
    ASSERT_TRUE(c.InsertGateLinks(std::move(placed)));
    EXPECT_EQ(LinksMovedWith(c, *gate).gateLinks, walked());
    AddTestLink(c, other, gate);
    EXPECT_EQ(LinksMovedWith(c, *gate).gateLinks, walked());

    // Appended without telling anyone: found by a walk.
    c.AppendGateLink(std::make_unique<TGateLink>(gate, gate));
    // The direct append drops what was kept for this gate, so the answer that follows has to be
    // found afresh and still includes the new loop.
    EXPECT_FALSE(c.KeptLinks().Holds(*gate));
    EXPECT_EQ(LinksMovedWith(c, *gate).gateLinks, walked());

    // The gate's links removed, then the gate: the one made after it has none.
    while (!walked().empty()) {
        TGateLink* first = walked().front();
        for (int k = 0; k < c.GateLinks().GetCount(); ++k) {
            if (c.GateLinks().GetAt(k) == first) {
                c.RemoveGateLinkAt(k);
                // Stops after one removal, since the positions behind it have shifted and first no
                // longer names a link in the list.
                break;
            }
        }
        EXPECT_EQ(LinksMovedWith(c, *gate).gateLinks, walked());
    }
    // By now the gate has no links left, so none can point to it after it is gone.
    c.RemoveGateAt(c.FindGateById(gate->m_id));
    // The new gate may be given the memory of the removed one, so links kept under the old gate
    // must not turn up for it.
    TGate* next = AddTestGate(c, XOR, 300, 300);
    EXPECT_TRUE(LinksMovedWith(c, *next).gateLinks.empty());
}

} // namespace
