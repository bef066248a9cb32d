/*
 * Checks what the Delete command removes, in which order, and where it stops. A recording listener
 * turns each callback into a line of text that includes the circuit's state at that moment, so
 * comparing the recorded lines checks both the sequence of steps and what had already happened at
 * each. Links go first, followed by a layout of the remaining link ends, then inputs, then gates;
 * the first selected element that still has links ends the command, and earlier removals stand.
 * The last test runs the same random edits on two circuits, one deleting by walking all records
 * and one from its kept selection, and demands equal results.
 */
#include "DeleteSelection.h"

#include "CircuitBuilder.h"
#include "ConnectionRules.h"
#include "RandomCircuit.h"
#include "TDeleteListener.h"
#include "TKeptSelection.h"
#include "TLinkCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Writes down every call, with what the circuit looked like at that moment.
class TRecordingListener : public TDeleteListener {
public:
    // Only a reference is held, so the circuit has to outlive the listener.
    explicit TRecordingListener(const TCircuit& circuit) : m_circuit(circuit) {}

    // The count is read while the link is still in its list, so "1 of 1" means that the link being
    // removed is the last one.
    void BeforeRemoveLink(TInputLink& link) override {
        Record("remove input link " + std::to_string(link.m_id) + " of " +
               std::to_string(m_circuit.InputLinks().GetCount()));
    }
    void BeforeRemoveLink(TGateLink& link) override {
        Record("remove gate link " + std::to_string(link.m_id) + " of " +
               std::to_string(m_circuit.GateLinks().GetCount()));
    }
    void AfterInputCountLowered(TGate& gate) override {
        Record("gate " + std::to_string(gate.m_id) + " has " + std::to_string(gate.m_inputCount));
    }
    void BeforeLayout() override { Record("before layout" + Links()); }
    void AfterLayout() override { Record("after layout" + Links()); }
    void BeforeRemoveElement(TGate& element) override {
        // Input elements arrive here as TGate references too, so the kind has to be asked to
        // choose the word and the list that is counted.
        const bool input = element.IsInput();
        Record(
            std::string("remove ") + (input ? "input " : "gate ") + std::to_string(element.m_id) +
            " of " +
            std::to_string(input ? m_circuit.Inputs().GetCount() : m_circuit.Gates().GetCount()));
    }

    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    void Record(const std::string& call) { m_calls.push_back(call); }
    // The links left and the end of the first input link, to see the layout happen.
    std::string Links() const {
        std::string text = ", links " + std::to_string(m_circuit.InputLinks().GetCount()) + "+" +
                           std::to_string(m_circuit.GateLinks().GetCount());
        // Without an input link there is no end to show, so the text stops after the counts, as in
        // ", links 0+1".
        if (m_circuit.InputLinks().GetCount() > 0) {
            text += ", end y " + std::to_string(m_circuit.InputLinks().GetAt(0)->m_endY);
        }
        return text;
    }

    const TCircuit& m_circuit;
    std::vector<std::string> m_calls;
};

// Three inputs i1..i3, the middle one feeding AND gate a; gate a feeds OR gate b; NOT gate n
// is free. Saved and compiled, so that changes to the flags show.
struct DeleteCircuit {
    DeleteCircuit() {
        i1 = AddTestInput(c, kTrue, 100, 100);
        i2 = AddTestInput(c, kTrue, 100, 200);
        i3 = AddTestInput(c, kFalse, 100, 300);
        a = AddTestGate(c, AND, 300, 200);
        b = AddTestGate(c, OR, 500, 200);
        n = AddTestGate(c, NOT, 300, 400);
        i2Link = AddTestLink(c, i2, a);
        abLink = AddTestLink(c, a, b);
        // Settles the link ends before a test starts. The single link into a then ends at y 188,
        // which is 12 above the gate's centre at 200.
        c.LayoutLinkEnds();
        c.SetSaved(1);
        c.SetCompiled(1);
    }

    // The same listener serves repeated calls, so its record grows over all the commands run on
    // this circuit.
    TDeleteVerdict Delete() { return DeleteSelection(c, listener); }

    TCircuit c;
    // Declared after c, because members are built in order of declaration and the listener binds
    // to the circuit.
    TRecordingListener listener{c};
    TInput* i1;
    TInput* i2;
    TInput* i3;
    TGate* a;
    TGate* b;
    TGate* n;
    TInputLink* i2Link;
    TGateLink* abLink;
};

struct DeleteFixture : testing::Test, DeleteCircuit {};

// Checks the message and caption only; what was removed before the refusal is for each test to
// check.
void ExpectRefused(const TDeleteVerdict& verdict, const char* message) {
    EXPECT_TRUE(verdict.refused);
    EXPECT_EQ(verdict.message, message);
    EXPECT_EQ(verdict.caption, "Delete Error Message");
}

TEST(DeleteSelection, RemovesLinksFirstThenTheElementsTheyFreed) {
    struct Case {
        const char* what;
        void (*select)(DeleteCircuit&);
        std::vector<std::string> calls;
        int removed[4]; // input links, gate links, inputs, gates
    };
    const Case cases[] = {
        {"nothing selected", [](DeleteCircuit&) {}, {}, {0, 0, 0, 0}},
        {"an input link, then its source",
         [](DeleteCircuit& f) {
             f.i2Link->m_selected = 1;
             // An input with a link would be refused. It can go here because its link, selected
             // along with it, is removed before the inputs are looked at.
             f.i2->m_selected = 1;
         },
         {
             "remove input link 1 of 1",
             "gate 1 has 0",
             "before layout, links 0+1",
             "after layout, links 0+1",
             "remove input 2 of 3",
         },
         {1, 0, 1, 0}},
        {"a gate link and a free gate",
         [](DeleteCircuit& f) {
             // The link into a is not touched by this, which is why its end stays at y 188 on both
             // sides of the layout.
             f.abLink->m_selected = 1;
             f.n->m_selected = 1;
         },
         {
             "remove gate link 1 of 1",
             "gate 2 has 0",
             "before layout, links 1+0, end y 188",
             "after layout, links 1+0, end y 188",
             "remove gate 3 of 3",
         },
         {0, 1, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DeleteCircuit f;
        k.select(f);
        const TDeleteVerdict verdict = f.Delete();
        EXPECT_FALSE(verdict.refused);
        EXPECT_EQ(verdict.message, "");
        EXPECT_EQ(f.listener.Calls(), k.calls);
        const int removed[] = {verdict.removedInputLinks, verdict.removedGateLinks,
                               verdict.removedInputs, verdict.removedGates};
        // Compares the four counters in the order given at the field: input links, gate links,
        // inputs, gates.
        EXPECT_TRUE(std::equal(removed, removed + 4, k.removed));
        // Each circuit starts with one link of either family, three inputs and three gates, so the
        // lists must have shrunk by just what the verdict reports.
        EXPECT_EQ(f.c.InputLinks().GetCount(), 1 - k.removed[0]);
        EXPECT_EQ(f.c.GateLinks().GetCount(), 1 - k.removed[1]);
        EXPECT_EQ(f.c.Inputs().GetCount(), 3 - k.removed[2]);
        EXPECT_EQ(f.c.Gates().GetCount(), 3 - k.removed[3]);
        EXPECT_EQ(f.c.GetSaved(), k.calls.empty() ? 1 : 0);
        // A removal leaves Run and Step Over nothing to go on until the next Compile.
        EXPECT_EQ(f.c.GetCompiled(), k.calls.empty() ? 1 : 0);
    }
}

// Two inputs into one gate; the one from higher up goes, and the other, from above the gate's
// centre, moves from the lower of two pins to the upper lone-input row.
TEST(DeleteSelection, TheLinkEndsAreLaidOutBetweenTheTwoLayoutCalls) {
    TCircuit c;
    TRecordingListener listener(c);
    TGate* gate = AddTestGate(c, AND, 300, 200);
    AddTestLink(c, AddTestInput(c, kTrue, 100, 150), gate);
    TInputLink* gone = AddTestLink(c, AddTestInput(c, kTrue, 100, 100), gate);
    c.LayoutLinkEnds();
    // Counted from 32 above the gate's centre: 168 + 29 = 197, the lower of the two pins. This
    // link has it because its input, at y 150, is below the other one at 100.
    ASSERT_EQ(c.InputLinks().GetAt(0)->m_endY, 200 - 32 + 29);
    gone->m_selected = 1;
    DeleteSelection(c, listener);
    // The lines expected are the removal, the lowered count and the two layout calls. An ASSERT is
    // needed, since the next lines index into the list.
    ASSERT_EQ(listener.Calls().size(), 4u);
    EXPECT_EQ(listener.Calls()[2], "before layout, links 1+0, end y 197");
    EXPECT_EQ(listener.Calls()[3], "after layout, links 1+0, end y 188");
}

TEST_F(DeleteFixture, ARefusedInputEndsTheCommandAndKeepsWhatWasRemoved) {
    i1->m_selected = 1;
    i2->m_selected = 1; // feeds a
    i3->m_selected = 1;
    n->m_selected = 1; // free, but the gates are never reached
    // The inputs are taken in list order: i1 is free and goes, i2 still feeds a and ends the
    // command, and i3 is not reached although it is free.
    const TDeleteVerdict verdict = Delete();
    ExpectRefused(verdict, "Input has links, remove them, first");
    EXPECT_EQ(listener.Calls(), std::vector<std::string>{"remove input 1 of 3"});
    EXPECT_EQ(verdict.removedInputs, 1);
    EXPECT_EQ(c.Inputs().GetCount(), 2);
    EXPECT_EQ(c.Inputs().GetAt(0), i2);
    EXPECT_EQ(c.Inputs().GetAt(1), i3);
    EXPECT_EQ(c.Gates().GetCount(), 3);
    // The command was refused, but i1 is gone, so the circuit counts as changed.
    EXPECT_EQ(c.GetSaved(), 0);
}

TEST(DeleteSelection, AGateWithAnyLinkIsRefused) {
    struct Case {
        const char* what;
        void (*prepare)(DeleteCircuit&); // selects the gate, after removing links if need be
    };
    const Case cases[] = {
        {"an input and an outgoing link", [](DeleteCircuit& f) { f.a->m_selected = 1; }},
        {"an input only", [](DeleteCircuit& f) { f.b->m_selected = 1; }},
        {"an outgoing link only",
         [](DeleteCircuit& f) {
             // Removes the link into a, so that only the one to b is left to cause the refusal.
             f.i2Link->m_selected = 1;
             f.Delete();
             // The first command cleared the flag. Setting it again lets the check in the loop
             // speak for the refused command alone.
             f.c.SetSaved(1);
             f.a->m_selected = 1;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DeleteCircuit f;
        k.prepare(f);
        ExpectRefused(f.Delete(), "Gate has links, remove them, first");
        EXPECT_EQ(f.c.Gates().GetCount(), 3);
        EXPECT_EQ(f.c.GateLinks().GetCount(), 1);
        EXPECT_EQ(f.c.GetSaved(), 1);
    }
}

TEST_F(DeleteFixture, GatesGoInListOrderUntilOneIsRefused) {
    TGate* free1 = AddTestGate(c, XOR, 700, 100);
    TGate* fed = AddTestGate(c, XOR, 700, 200);
    TGate* free2 = AddTestGate(c, XOR, 700, 300);
    AddTestLink(c, i1, fed);
    // Selected in the reverse of list order, so that the result shows that the list decides and
    // not the order of selecting.
    free2->m_selected = 1;
    fed->m_selected = 1;
    free1->m_selected = 1;
    const TDeleteVerdict verdict = Delete();
    ExpectRefused(verdict, "Gate has links, remove them, first");
    // free1 has identifier 4, after a, b and n. Once it is gone, fed stands at position 3, is
    // refused for its input link, and free2 behind it stays.
    EXPECT_EQ(listener.Calls(), std::vector<std::string>{"remove gate 4 of 6"});
    EXPECT_EQ(verdict.removedGates, 1);
    EXPECT_EQ(c.Gates().GetCount(), 5);
    EXPECT_EQ(c.Gates().GetAt(3), fed);
    EXPECT_EQ(c.Gates().GetAt(4), free2);
}

TEST_F(DeleteFixture, OnlyASingleSelectedLinkOfAFamilyGoes) {
    TInputLink* second = AddTestLink(c, i1, b);
    i2Link->m_selected = 1;
    second->m_selected = 1;
    // Two selected links of one family are left alone without a message: the verdict is not a
    // refusal, and the listener hears nothing.
    const TDeleteVerdict verdict = Delete();
    EXPECT_FALSE(verdict.refused);
    EXPECT_EQ(verdict.removedInputLinks, 0);
    EXPECT_TRUE(listener.Calls().empty());
    EXPECT_EQ(c.InputLinks().GetCount(), 2);
}

TEST_F(DeleteFixture, NothingIsRenumbered) {
    i1->m_selected = 1;
    n->m_selected = 1;
    abLink->m_selected = 1;
    Delete();
    EXPECT_EQ(i2->m_id, 2);
    EXPECT_EQ(i3->m_id, 3);
    EXPECT_EQ(a->m_id, 1);
    EXPECT_EQ(b->m_id, 2);
    EXPECT_EQ(i2Link->m_id, 1);
    // Inputs 2 and 3 are left, so the new one gets 4 and not the count plus one, which would
    // repeat 3. Among the gates, the removed one had the highest number, so 3 is given out again.
    EXPECT_EQ(AddTestInput(c, kTrue)->m_id, 4);
    EXPECT_EQ(AddTestGate(c, AND)->m_id, 3);
}

TEST(DeleteSelection, AOneInputGateTakesANewInputOnceItsLinkIsGone) {
    TCircuit c;
    TInput* first = AddTestInput(c, kTrue, 100, 100);
    TInput* second = AddTestInput(c, kFalse, 100, 300);
    TGate* notGate = AddTestGate(c, NOT, 300, 200);
    TInputLink* link = AddTestLink(c, first, notGate);
    c.LayoutLinkEnds();
    c.SetMouseMode(kLinkMode);
    EXPECT_EQ(RequestViewLink(c, second->m_x, second->m_y, notGate->m_x, notGate->m_y).outcome,
              TLinkOutcome::Refused);

    link->m_selected = 1;
    TRecordingListener listener(c);
    DeleteSelection(c, listener);
    // The count has to fall with the link, because it is what the view goes by when it refuses a
    // one-input gate that has exactly one input.
    EXPECT_EQ(notGate->m_inputCount, 0);
    // The refused request above ended link mode.
    c.SetMouseMode(kLinkMode);
    EXPECT_EQ(RequestViewLink(c, second->m_x, second->m_y, notGate->m_x, notGate->m_y).outcome,
              TLinkOutcome::Accepted);
}

// The identifiers of every list, in list order.
std::vector<int> Ids(const TCircuit& c) {
    std::vector<int> ids;
    const auto add = [&](const auto& list) {
        for (const auto* record : list) {
            ids.push_back(record->m_id);
        }
        // Marks the end of each list, so that an identifier that moved from one list to the next
        // cannot go unnoticed: 1, -1, 2 differs from 1, 2, -1.
        ids.push_back(-1);
    };
    add(c.Inputs());
    add(c.Gates());
    add(c.InputLinks());
    add(c.GateLinks());
    return ids;
}

// The editor's Delete finds the selection among the records it keeps, and whether an element is
// linked from counts kept as links come and go: on random circuits, through links removed,
// free gates added and elements deleted before, it removes what the walk over every mark and
// every link removes, in the same order, and refuses where the walk refuses.
TEST(DeleteSelection, TheKeptSelectionAndTheLinkCountsDeleteAsTheWalks) {
    // A fixed seed gives the same circuits on each run, so a round and turn named in a failure can
    // be replayed.
    std::mt19937 rng(31);
    for (int round = 0; round < 80; ++round) {
        TCircuit walked;
        TCircuit kept;
        // Copied before the first circuit is built, since building uses up numbers from rng. Both
        // circuits then come from the same sequence and are equal.
        std::mt19937 copy = rng;
        BuildRandom(walked, rng, 2 + round % 30, round % 2 == 1);
        BuildRandom(kept, copy, 2 + round % 30, round % 2 == 1);
        TRecordingListener walkedCalls(walked);
        TRecordingListener keptCalls(kept);
        // Known from the start, so that every later change has to reach them.
        kept.KeptSelection().ForEachSelectedGate([](TGate&) {});
        kept.LinkCounts().Ask(*kept.Gates().GetAt(0));
        for (int turn = 0; turn < 6; ++turn) {
            for (TCircuit* c : {&walked, &kept}) {
                // Made in both circuits alike, so that they differ only in how Delete finds its
                // records.
                AddTestGate(*c, turn % 2 == 0 ? OR : NOT, 50 * turn, 40);
                if (c->GateLinks().GetCount() > 0 && turn % 3 == 0) {
                    const int last = c->GateLinks().GetCount() - 1;
                    // Lowered by hand before the removal, while the gate can still be reached
                    // through its link. Otherwise the gate's input count would no longer match its
                    // links.
                    --c->GateLinks().GetAt(last)->m_target->m_inputCount;
                    c->RemoveGateLinkAt(last);
                }
            }
            // The same records selected in both: the editor notes what it selects.
            std::uniform_int_distribution<int> pick(0, 3);
            // Relies on both lists having the same length and order, which the identifier check at
            // the end of the previous turn has established. About one record in four is marked.
            const auto select = [&](auto& w, auto& k) {
                for (int i = 0; i < w.GetCount(); ++i) {
                    if (pick(rng) == 0) {
                        w.GetAt(i)->m_selected = 1;
                        k.GetAt(i)->m_selected = 1;
                        // Only this circuit deletes from kept records. A mark set without the note
                        // could be missed there, while the other circuit finds it by looking at
                        // each record.
                        kept.KeptSelection().Note(*k.GetAt(i));
                    }
                }
            };
            select(walked.Inputs(), kept.Inputs());
            select(walked.Gates(), kept.Gates());
            select(walked.InputLinks(), kept.InputLinks());
            select(walked.GateLinks(), kept.GateLinks());
            const TDeleteVerdict a = DeleteSelection(walked, walkedCalls);
            // The overload with the kept selection is the one under test; the two-argument call
            // above is the yardstick.
            const TDeleteVerdict b = DeleteSelection(kept, keptCalls, kept.KeptSelection());
            ASSERT_EQ(a.refused, b.refused) << "round " << round << ", turn " << turn;
            ASSERT_EQ(a.message, b.message);
            ASSERT_EQ(a.removedInputLinks + a.removedGateLinks + a.removedInputs + a.removedGates,
                      b.removedInputLinks + b.removedGateLinks + b.removedInputs + b.removedGates);
            // The listeners live for the whole round, so this compares the history of all turns so
            // far, including the link counts and ends in the layout lines.
            ASSERT_EQ(walkedCalls.Calls(), keptCalls.Calls()) << "round " << round;
            ASSERT_EQ(Ids(walked), Ids(kept)) << "round " << round << ", turn " << turn;
        }
    }
}

} // namespace
