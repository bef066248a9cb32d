/*
 * Checks which links a circuit accepts when they are asked for by a drag in the view or by two
 * positions in the dialog. The view tests aim at element centres and compare the verdict with the
 * circuit's mouse mode, flags and link counts; the dialog tests pass list positions instead. The
 * two callers differ in places: the dialog accepts a reverse link and a second input on a NOT
 * gate, which the view refuses, while both stop at the same largest number of inputs. An accepted
 * drag ends link mode, so a test that goes on to judge the mode has to arm it again.
 */
#include "ConnectionRules.h"

#include "CircuitBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A circuit with two inputs, a NOT gate, and gates A -> B, in link mode as the Link command
// leaves it, with unsaved-changes and compiled flags set so that changes show.
struct LinkCircuit {
    LinkCircuit() {
        i1 = AddTestInput(c, 1, 100, 100);
        i2 = AddTestInput(c, 0, 100, 300);
        notGate = AddTestGate(c, NOT, 300, 100);
        a = AddTestGate(c, AND, 300, 300);
        b = AddTestGate(c, OR, 500, 300);
        AddTestLink(c, a, b);
        // Armed last, so that the mode and flags the drag starts from do not depend on what the
        // building steps did to them.
        ArmLinkMode();
    }
    // Tests call this again after building more of the circuit or after an accepted drag, which
    // leaves select mode behind and clears both flags.
    void ArmLinkMode() {
        c.SetMouseMode(kLinkMode);
        c.SetDragging(1);
        c.SetSaved(1);
        c.SetCompiled(1);
    }
    // Presses at the centre of one element and releases at the centre of the other. The order
    // matters to the rules: a to b is an existing link here, b to a its reverse.
    TLinkVerdict Drag(const TGate* from, const TGate* to) {
        return RequestViewLink(c, from->m_x, from->m_y, to->m_x, to->m_y);
    }
    int Links() const { return c.InputLinks().GetCount() + c.GateLinks().GetCount(); }
    // Links that a case makes before its drag, as an earlier edit would have.
    void Prepare(TInput* from, TGate* to) {
        AddTestLink(c, from, to);
        ++setupLinks;
    }

    int setupLinks = 0;

    TCircuit c;
    TInput* i1;
    TInput* i2;
    TGate* notGate;
    TGate* a;
    TGate* b;
};

// The circuit is a struct of its own so that a table can build a fresh one for each case, while
// the TEST_F bodies still reach its members directly.
struct LinkFixture : testing::Test, LinkCircuit {};

struct Expected {
    TLinkOutcome outcome;
    const char* message;
    bool keepsLinkMode;
};

// The verdict and the circuit have to tell the same story: where keepsLinkMode is true, the
// circuit is still in link mode and dragging; otherwise it is back in select mode with the drag
// over.
void ExpectVerdict(const TLinkVerdict& v, const Expected& e, const TCircuit& c) {
    EXPECT_EQ(v.outcome, e.outcome);
    EXPECT_EQ(v.message, e.message);
    EXPECT_EQ(v.keepsLinkMode, e.keepsLinkMode);
    EXPECT_EQ(c.GetMouseMode(), e.keepsLinkMode ? kLinkMode : kSelectMode);
    EXPECT_EQ(c.GetDragging(), e.keepsLinkMode ? 1 : 0);
}

const Expected kAccepted{TLinkOutcome::Accepted, "", false};
const Expected kSilent{TLinkOutcome::Nothing, "", false};

TEST_F(LinkFixture, ViewAcceptsAnInputLinkAndDoesItsBookkeeping) {
    const TLinkVerdict v = Drag(i1, notGate);
    ExpectVerdict(v, kAccepted, c);
    ASSERT_NE(v.inputLink, nullptr);
    EXPECT_EQ(v.inputLink->m_source, i1);
    EXPECT_EQ(v.target, notGate);
    EXPECT_EQ(notGate->m_inputCount, 1);
    EXPECT_EQ(c.GetSaved(), 0);
    EXPECT_EQ(c.GetCompiled(), 0);
}

TEST_F(LinkFixture, ViewDragFromAGateOntoAnInputLinksTheInputToThatGate) {
    const TLinkVerdict v = Drag(a, i2);
    ExpectVerdict(v, kAccepted, c);
    ASSERT_NE(v.inputLink, nullptr);
    EXPECT_EQ(v.inputLink->m_source, i2);
    // The drag ran from gate to input, yet the link is stored with the input as source, since an
    // input element has nothing to receive a link with.
    EXPECT_EQ(v.inputLink->m_target, a);
    EXPECT_EQ(a->m_inputCount, 1);
}

TEST_F(LinkFixture, ViewRefusals) {
    struct Case {
        const char* what;
        std::function<TLinkVerdict(LinkCircuit&)> drag;
        Expected expected;
    };
    const Case cases[] = {
        {"two inputs",
         [](LinkCircuit& f) { return f.Drag(f.i1, f.i2); },
         {TLinkOutcome::Refused, "Links between two input values are not allowed", false}},
        {"the same input", [](LinkCircuit& f) { return f.Drag(f.i1, f.i1); }, kSilent},
        {"input already linked",
         [](LinkCircuit& f) {
             // The first link goes to b and the drag to a, an AND gate with no input yet, so the
             // refusal can only come from the input being taken.
             f.Prepare(f.i1, f.b);
             return f.Drag(f.i1, f.a);
         },
         {TLinkOutcome::Refused, "The selected input value is already connected to a gate", false}},
        {"input already linked, dragged from the gate",
         [](LinkCircuit& f) {
             f.Prepare(f.i1, f.b);
             return f.Drag(f.a, f.i1);
         },
         {TLinkOutcome::Refused, "The selected input value is already connected to a gate", false}},
        {"one-input gate full",
         [](LinkCircuit& f) {
             f.Prepare(f.i2, f.notGate);
             return f.Drag(f.i1, f.notGate);
         },
         {TLinkOutcome::Refused, "Only one input can be connected to this gate", false}},
        {"one-input gate full, from a gate",
         [](LinkCircuit& f) {
             // Here the gate is filled by an input element and the drag comes from a gate: the
             // limit of one counts both families of links together.
             f.Prepare(f.i2, f.notGate);
             return f.Drag(f.a, f.notGate);
         },
         {TLinkOutcome::Refused, "Only one input can be connected to this gate", false}},
        {"gate onto itself",
         [](LinkCircuit& f) { return f.Drag(f.a, f.a); },
         {TLinkOutcome::Nothing, "", true}},
        {"reverse link",
         [](LinkCircuit& f) { return f.Drag(f.b, f.a); },
         {TLinkOutcome::Refused, "Recursive connections are not allowed", true}},
        {"existing link",
         [](LinkCircuit& f) { return f.Drag(f.a, f.b); },
         {TLinkOutcome::Refused, "This link already exists", false}},
        {"empty space at the end",
         [](LinkCircuit& f) { return RequestViewLink(f.c, f.a->m_x, f.a->m_y, 900, 900); },
         kSilent},
        {"no press point", [](LinkCircuit& f) { return RequestViewLink(f.c, 0, 300, 300, 300); },
         kSilent},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LinkCircuit f;
        // Taken before the drag runs, so links made by Prepare are not in it. For "one-input gate
        // full" it is 1, the link a to b; Prepare adds one, and 1 + 1 = 2 links must be there
        // afterwards.
        const int before = f.Links();
        const int countA = f.a->m_inputCount;
        const TLinkVerdict v = k.drag(f);
        ExpectVerdict(v, k.expected, f.c);
        EXPECT_EQ(f.Links(), before + f.setupLinks);
        EXPECT_EQ(f.a->m_inputCount, countA);
        // Both flags still stand at the 1 that ArmLinkMode gave them, so a refused or empty
        // request does not mark the circuit as changed.
        EXPECT_EQ(f.c.GetSaved(), 1);
        EXPECT_EQ(f.c.GetCompiled(), 1);
    }
}

TEST_F(LinkFixture, ViewAcceptsALongerLoopAndAThirdInputOnAOneInputGate) {
    TGate* d = AddTestGate(c, XOR, 700, 300);
    AddTestLink(c, b, d);
    ExpectVerdict(Drag(d, a), kAccepted, c); // A -> B -> D -> A: only direct reverses refused

    // Two inputs on a NOT (the dialog allows it): the view refuses only at exactly one.
    AddTestLink(c, i1, notGate);
    AddTestLink(c, i2, notGate);
    // The accepted drag above ended link mode and the next one is judged from an armed circuit.
    ArmLinkMode();
    ExpectVerdict(Drag(a, notGate), kAccepted, c);
    EXPECT_EQ(notGate->m_inputCount, 3);
}

TEST_F(LinkFixture, AnInputWinsOverAGateUnderTheSamePoint) {
    // Placed exactly on the centre of a. Had the press found the gate, the request would have been
    // a to b, which exists already, and the outcome would be Refused rather than Accepted.
    TInput* onGate = AddTestInput(c, 1, a->m_x, a->m_y);
    const TLinkVerdict v = RequestViewLink(c, a->m_x, a->m_y, b->m_x, b->m_y);
    ASSERT_EQ(v.outcome, TLinkOutcome::Accepted);
    EXPECT_EQ(v.inputLink->m_source, onGate);
    EXPECT_EQ(v.target, b);
}

TEST_F(LinkFixture, BothCallersRefuseAFiftyFirstInput) {
    TGate* wide = AddTestGate(c, AND, 900, 900);
    // Fills the gate to exactly the limit, so that the next link, whichever caller asks and
    // whichever family it belongs to, is the first one too many.
    for (int i = 0; i < kMaxGateInputs; ++i) {
        AddTestLink(c, AddTestInput(c, 1, 800, 100 + i), wide);
    }
    // Stands 60 above the column of inputs, which starts at y 100, so that the press point picks
    // out this one.
    const TInput* spare = AddTestInput(c, 1, 800, 40);
    ArmLinkMode();
    const TLinkVerdict view = RequestViewLink(c, spare->m_x, spare->m_y, wide->m_x, wide->m_y);
    EXPECT_EQ(view.outcome, TLinkOutcome::Refused);
    EXPECT_NE(view.message.find("50 inputs"), std::string::npos);
    const TLinkVerdict fromGate = Drag(a, wide);
    EXPECT_EQ(fromGate.outcome, TLinkOutcome::Refused);

    const int gates = c.Gates().GetCount();
    // Inputs follow the gates in dialog positions and the spare is the last input: 4 gates and 2 +
    // 50 + 1 inputs give 4 + 53 - 1 = 56.
    const int sparePosition = gates + c.Inputs().GetCount() - 1;
    const int widePosition = c.FindGateById(wide->m_id);
    EXPECT_EQ(RequestDialogLink(c, sparePosition, widePosition).outcome, TLinkOutcome::Refused);
    EXPECT_EQ(RequestDialogLink(c, c.FindGateById(a->m_id), widePosition).outcome,
              TLinkOutcome::Refused);
    EXPECT_EQ(wide->m_inputCount, kMaxGateInputs);
}

// Dialog positions: gates first, then input elements.
TEST_F(LinkFixture, DialogRules) {
    const int gates = c.Gates().GetCount(); // 3: NOT, A, B
    const int aPos = 1;
    const int bPos = 2;
    const int notPos = 0;
    const int i1Pos = gates + 0;

    // Accepts a link into a full NOT gate and the reverse of A -> B; each is an edit that the
    // circuit must be saved and compiled again after.
    c.SetSaved(1);
    c.SetCompiled(1);
    // Fills the NOT gate first, so that the dialog link that follows is its second input.
    AddTestLink(c, i2, notGate);
    TLinkVerdict v = RequestDialogLink(c, i1Pos, notPos);
    EXPECT_EQ(v.outcome, TLinkOutcome::Accepted);
    EXPECT_EQ(notGate->m_inputCount, 2);
    ASSERT_NE(v.inputLink, nullptr);
    v = RequestDialogLink(c, bPos, aPos);
    EXPECT_EQ(v.outcome, TLinkOutcome::Accepted);
    ASSERT_NE(v.gateLink, nullptr);
    EXPECT_EQ(v.gateLink->m_source, b);
    EXPECT_EQ(c.GetSaved(), 0);
    EXPECT_EQ(c.GetCompiled(), 0);
    // The dialog leaves the mouse mode as it found it, unlike an accepted drag in the view.
    EXPECT_EQ(c.GetMouseMode(), kLinkMode);

    // Counted after the two accepted links; the refused and empty requests that follow must leave
    // this number as it is.
    const int links = c.InputLinks().GetCount() + c.GateLinks().GetCount();
    v = RequestDialogLink(c, i1Pos, aPos);
    EXPECT_EQ(v.outcome, TLinkOutcome::Refused);
    EXPECT_EQ(v.message, "The selected input value has already been joined with a logical gate. "
                         "Please select another free input value or delete the existing link "
                         "and try again");
    EXPECT_EQ(RequestDialogLink(c, aPos, aPos).message, "You cannot join a gate to itself");
    EXPECT_EQ(RequestDialogLink(c, aPos, bPos).message, "This link already exists");
    // A position of -1 on either side ends without a link and without a refusal.
    EXPECT_EQ(RequestDialogLink(c, -1, aPos).outcome, TLinkOutcome::Nothing);
    EXPECT_EQ(RequestDialogLink(c, aPos, -1).outcome, TLinkOutcome::Nothing);
    EXPECT_EQ(c.InputLinks().GetCount() + c.GateLinks().GetCount(), links);

    // With no elements at all, position 0 is already out of range.
    TCircuit empty;
    EXPECT_EQ(RequestDialogLink(empty, 0, 0).outcome, TLinkOutcome::Nothing);
}

TEST(ConnectionRules, IdentifiersAfterDeletionsStillFindTheRightElements) {
    TCircuit c;
    std::vector<TInput*> inputs;
    std::vector<TGate*> gates;
    for (int i = 0; i < 3; ++i) {
        inputs.push_back(AddTestInput(c, 1, 100, 100 + 100 * i));
        gates.push_back(AddTestGate(c, AND, 300 + 200 * i, 400));
    }
    // Puts identifiers and list positions out of step: inputs[2] has identifier 3 but now stands
    // at position 1. A lookup that took one for the other would find the wrong element. The
    // pointers at index 0 are not used from here on.
    c.RemoveInputAt(0);
    c.RemoveGateAt(0);
    AddTestLink(c, inputs[2], gates[1]);
    AddTestLink(c, gates[1], gates[2]);
    c.SetMouseMode(kLinkMode);
    EXPECT_EQ(
        RequestViewLink(c, gates[2]->m_x, gates[2]->m_y, inputs[2]->m_x, inputs[2]->m_y).message,
        "The selected input value is already connected to a gate");
    // Two gates are left, so inputs[2], at index 1 of its list, has position 2 + 1 = 3. The
    // target, position 1, is gates[2], which has room; the input's link to gates[1] is the reason
    // for the refusal.
    EXPECT_EQ(RequestDialogLink(c, 2 + 1, 1).outcome, TLinkOutcome::Refused); // inputs[2]
    EXPECT_EQ(
        RequestViewLink(c, gates[1]->m_x, gates[1]->m_y, gates[2]->m_x, gates[2]->m_y).message,
        "This link already exists");
    EXPECT_EQ(RequestDialogLink(c, 0, 1).message, "This link already exists");
}

} // namespace
