// The edit history without a window: every kind of step the editor records, taken back and
// made again, gives the circuit's text exactly as it was, and what the step redraws makes the
// editor's picture a fresh drawing of the circuit; cut and paste as pieces of circuit text.
#include "CircuitBuilder.h"
#include "CircuitDrawing.h"
#include "CircuitPiece.h"
#include "CircuitText.h"
#include "ElementEdits.h"
#include "GateKind.h"
#include "PaintedArea.h"
#include "TCircuit.h"
#include "TEditHistory.h"
#include "TKeptLinks.h"
#include "TKeptSelection.h"
#include "TRecordingMessageBoxes.h"
#include "TSpatialIndex.h"
#include "TSurface.h"
#include "TViewEditor.h"
#include "TViewGestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

int Differences(const TSurface& a, const TSurface& b) {
    const std::size_t pixels = std::size_t(kWidth) * std::size_t(kHeight);
    if (std::memcmp(a.Data(), b.Data(), pixels * sizeof(*a.Data())) == 0) {
        return 0;
    }
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            count += a.Pixel(x, y) != b.Pixel(x, y);
        }
    }
    return count;
}

std::vector<int> SelectedIds(const TCircuit& circuit) {
    std::vector<int> ids;
    for (const TInput* input : circuit.Inputs()) {
        if (input->m_selected == 1) {
            ids.push_back(-input->m_id);
        }
    }
    for (const TGate* gate : circuit.Gates()) {
        if (gate->m_selected == 1) {
            ids.push_back(gate->m_id);
        }
    }
    return ids;
}

class EditHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetViewGestures();
        Start();
    }

    // The history from here on, the picture drawn afresh.
    void Start() {
        Circuit().SetSaved(1);
        m_history.Attach(Circuit());
        drawing::RepaintAll(Circuit(), m_surface, m_index);
    }

    void Edit(const std::function<void(TViewEditor&)>& gesture) {
        TViewEditor editor(Circuit(), m_surface, m_index, m_boxes, m_title);
        gesture(editor);
    }
    void Place(int code, int x, int y) {
        ArmPlacement(Circuit(), code);
        Edit([&](TViewEditor& e) { e.Press(x, y, false); });
        Edit([&](TViewEditor& e) { e.Release(x, y); });
    }
    void Click(int x, int y, bool shift = false) {
        Edit([&](TViewEditor& e) { e.Press(x, y, shift); });
        Edit([&](TViewEditor& e) { e.Release(x, y); });
    }
    void Drag(int x0, int y0, int x1, int y1) {
        Edit([&](TViewEditor& e) { e.Press(x0, y0, false); });
        Edit([&](TViewEditor& e) { e.Motion((x0 + x1) / 2, (y0 + y1) / 2, true); });
        Edit([&](TViewEditor& e) { e.Motion(x1, y1, true); });
        Edit([&](TViewEditor& e) { e.Release(x1, y1); });
    }
    void Link(int x0, int y0, int x1, int y1) {
        ArmLinkMode(Circuit());
        Drag(x0, y0, x1, y1);
    }
    // A click just left of a link's end, on its line.
    void ClickLink(int endX, int endY) { Click(endX - 10, endY); }
    void Arrow(int dx, int dy) {
        Edit([&](TViewEditor& e) { e.MoveSelection(dx, dy); });
    }
    void Delete() {
        Edit([](TViewEditor& e) { e.Delete(); });
    }
    void Cut() {
        const TCutOutcome cut = CutSelection(Circuit(), &m_history, "piece");
        m_clipboard = cut.text;
        Show(cut.area);
    }
    void Copy() { m_clipboard = SelectedPieceText(Circuit(), "piece"); }
    TPasteOutcome Paste(const TPiecePoint* at = nullptr, int offset = 20) {
        const TPasteOutcome pasted = PasteText(Circuit(), &m_history, m_clipboard, at, offset);
        Show(pasted.area);
        return pasted;
    }

    void Show(const TPixelRect& area) { drawing::RepaintRect(Circuit(), m_surface, m_index, area); }
    TEditHistory::TOutcome Undo() {
        const TEditHistory::TOutcome outcome = m_history.Undo();
        Show(outcome.area);
        return outcome;
    }
    TEditHistory::TOutcome Redo() {
        const TEditHistory::TOutcome outcome = m_history.Redo();
        Show(outcome.area);
        return outcome;
    }

    std::string Text() const { return CircuitText(Circuit(), "t.vtx"); }
    // The editor's picture is what the circuit drawn afresh shows.
    int Stale() {
        TSurface fresh(kWidth, kHeight);
        TSpatialIndex index;
        std::vector<int> marks;
        for (const TInputLink* link : Circuit().InputLinks()) {
            marks.push_back(link->m_drawn);
        }
        for (const TGateLink* link : Circuit().GateLinks()) {
            marks.push_back(link->m_drawn);
        }
        drawing::RepaintAll(Circuit(), fresh, index);
        auto mark = marks.begin();
        for (TInputLink* link : Circuit().InputLinks()) {
            link->m_drawn = *mark++;
        }
        for (TGateLink* link : Circuit().GateLinks()) {
            link->m_drawn = *mark++;
        }
        return Differences(m_surface, fresh);
    }

    // Two inputs into an AND that feeds an OR with a third input, and a spare NOT.
    void SmallCircuit() {
        Place(kPlaceTrueInput, 100, 100);
        Place(kPlaceFalseInput, 100, 200);
        Place(kPlaceTrueInput, 100, 320);
        Place(AND, 250, 150);
        Place(OR, 420, 250);
        Place(NOT, 250, 400);
        Link(100, 100, 250, 150);
        Link(100, 200, 250, 150);
        Link(250, 150, 420, 250);
        Link(100, 320, 420, 250);
        ASSERT_EQ(Circuit().InputLinks().GetCount(), 3);
        ASSERT_EQ(Circuit().GateLinks().GetCount(), 1);
    }

    TCircuit& Circuit() const { return *m_owned; }
    void EveryEditMixed(unsigned seed, const std::function<void(int step, int action)>& check);
    // A new empty circuit with a history afresh.
    void Fresh() {
        m_history.Detach();
        m_owned = std::make_unique<TCircuit>();
        Start();
    }
    // Draws the picture afresh when an edit left it otherwise (a link taken off paints its
    // route white, across the lines it shares pixels with), so that what follows is checked
    // from a fresh picture.
    void Resync() {
        if (Stale() != 0) {
            drawing::RepaintAll(Circuit(), m_surface, m_index);
        }
    }

    std::unique_ptr<TCircuit> m_owned = std::make_unique<TCircuit>();
    TSpatialIndex m_index;
    TRecordingMessageBoxes m_boxes;
    const std::string m_title = "Voltrix";
    TSurface m_surface{kWidth, kHeight};
    std::string m_clipboard;
    TEditHistory m_history;
};

// Each kind of step, undone and redone: the text before and after comes back exactly, the
// picture is a fresh drawing, and the elements the step touched are the selection.
TEST_F(EditHistoryTest, EveryKindOfStepComesBackExactly) {
    const struct {
        const char* name;
        std::function<void()> prepare; // not part of the step
        std::function<void()> step;
        const char* stepName;
        std::vector<int> selectedAfterUndo; // input ids negative
        std::vector<int> selectedAfterRedo;
    } cases[] = {
        {"place a gate", [] {}, [&] { Place(XOR, 550, 100); }, "Place XOR gate", {}, {4}},
        {"place an input",
         [] {},
         [&] { Place(kPlaceFalseInput, 550, 400); },
         "Place FALSE input",
         {},
         {-4}},
        {"link an input",
         [&] { Place(kPlaceTrueInput, 100, 440); },
         [&] { Link(100, 440, 250, 400); },
         "Link",
         {},
         {}},
        {"link two gates", [] {}, [&] { Link(250, 400, 420, 250); }, "Link", {}, {}},
        {"drag a gate with its links", [] {}, [&] { Drag(250, 150, 300, 60); }, "Move", {1}, {1}},
        {"drag an input", [] {}, [&] { Drag(100, 200, 60, 260); }, "Move", {-2}, {-2}},
        {"arrow keys, one run",
         [&] { Click(250, 150); },
         [&] {
             Arrow(10, 0);
             Arrow(10, 0);
             Arrow(0, -10);
         },
         "Move",
         {1},
         {1}},
        {"delete a link",
         [&] {
             ClickLink(Circuit().GateLinks().GetAt(0)->m_endX,
                       Circuit().GateLinks().GetAt(0)->m_endY);
         },
         [&] { Delete(); },
         "Delete of 1 link",
         {},
         {}},
        {"delete a free element",
         [&] { Click(250, 400); },
         [&] { Delete(); },
         "Delete of 1 element",
         {3},
         {}},
        {"delete stops at a linked input",
         [&] {
             const TInputLink& link = *Circuit().InputLinks().GetAt(2); // from the third input
             ClickLink(link.m_endX, link.m_endY);
             Click(100, 100, true);
         },
         [&] { Delete(); },
         "Delete of 1 link",
         {},
         {}},
        {"cut",
         [&] {
             Click(250, 150);
             Click(100, 100, true);
         },
         [&] { Cut(); },
         "Cut of 2 elements",
         {-1, 1},
         {}},
        {"paste",
         [&] {
             Click(250, 150);
             Click(100, 100, true);
             Copy();
         },
         [&] { Paste(); },
         "Paste of 2 elements",
         {},
         {-4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        SmallCircuit();
        c.prepare();
        const std::size_t steps = m_history.StepCount();
        const std::string before = Text();
        c.step();
        const std::string after = Text();
        ASSERT_NE(before, after);
        ASSERT_EQ(m_history.StepCount(), steps + 1) << "one step";
        EXPECT_EQ(m_history.Step(steps).name, c.stepName);
        Resync();
        ASSERT_TRUE(Undo().done);
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(Stale(), 0);
        EXPECT_EQ(Circuit().GetCompiled(), 0);
        EXPECT_EQ(SelectedIds(Circuit()), c.selectedAfterUndo);
        Resync();
        ASSERT_TRUE(Redo().done);
        EXPECT_EQ(Text(), after);
        EXPECT_EQ(Stale(), 0);
        EXPECT_EQ(SelectedIds(Circuit()), c.selectedAfterRedo);
    }
}

// What changes no record is no step: a click that only selects, a refused link, a drag that
// ends where it began.
TEST_F(EditHistoryTest, NothingThatChangesNoRecordIsAStep) {
    SmallCircuit();
    Circuit().SetSaved(1);
    m_history.MarkSaved();
    const std::size_t steps = m_history.StepCount();
    Click(250, 150);
    Click(600, 450);
    Link(100, 100, 100, 200); // two inputs: refused
    Link(100, 100, 250, 400); // the input feeds a gate already
    Edit([](TViewEditor& e) { e.Press(420, 250, false); });
    Edit([](TViewEditor& e) { e.Motion(430, 250, true); });
    Edit([](TViewEditor& e) { e.Motion(420, 250, true); });
    Edit([](TViewEditor& e) { e.Release(420, 250); });
    EXPECT_EQ(m_history.StepCount(), steps);
    EXPECT_EQ(Circuit().GetSaved(), 1);
    EXPECT_EQ(m_boxes.Calls().size(), 2u);
}

// The saved flag follows the history: back at the state saved, the circuit is saved; a new
// step after undoing past the save leaves no way back to it.
TEST_F(EditHistoryTest, TheSavedFlagFollowsTheHistory) {
    Place(AND, 200, 200);
    Place(OR, 400, 200);
    m_history.MarkSaved();
    Circuit().SetSaved(1);
    Place(NOT, 300, 350);
    EXPECT_EQ(Circuit().GetSaved(), 0);
    Undo();
    EXPECT_EQ(Circuit().GetSaved(), 1);
    Undo();
    EXPECT_EQ(Circuit().GetSaved(), 0);
    Redo();
    EXPECT_EQ(Circuit().GetSaved(), 1);
    Undo();
    Place(XOR, 500, 350);
    EXPECT_EQ(Circuit().GetSaved(), 0);
    Undo();
    EXPECT_EQ(Circuit().GetSaved(), 0) << "the saved state had the OR, undone and replaced";
    Redo();
    EXPECT_FALSE(m_history.AtSavedPoint());
}

// Arrow keys join one step only while the same elements move with nothing between.
TEST_F(EditHistoryTest, ArrowRunsEndWithAnythingElse) {
    SmallCircuit();
    Click(250, 150);
    const std::size_t steps = m_history.StepCount();
    Arrow(10, 0);
    Arrow(10, 0);
    EXPECT_EQ(m_history.StepCount(), steps + 1);
    Click(420, 250, true); // the OR joins the selection: another run
    Arrow(0, 10);
    EXPECT_EQ(m_history.StepCount(), steps + 2);
    Arrow(0, 10);
    EXPECT_EQ(m_history.StepCount(), steps + 2);
    Undo();
    Arrow(0, 10);
    EXPECT_EQ(m_history.StepCount(), steps + 2) << "the undone run was replaced";
    Undo();
    Undo();
    EXPECT_EQ(Circuit().Gates().GetAt(0)->m_x, 250);
    EXPECT_EQ(Stale(), 0);
}

// Pasting puts new identifiers by the usual rules and lands the topmost element where asked;
// a piece that would pass the largest identifier or give a gate too many inputs is refused
// whole; text that is no circuit pastes nothing.
TEST_F(EditHistoryTest, PasteNumbersPlacesAndRefuses) {
    SmallCircuit();
    Click(250, 150);
    Click(100, 100, true);
    Click(100, 200, true);
    Copy();
    const TPiecePoint at{500, 60};
    ASSERT_EQ(Paste(&at).result, TPasteOutcome::Pasted);
    ASSERT_EQ(Circuit().Gates().GetCount(), 4);
    const TGate& pastedAnd = *Circuit().Gates().GetAt(3);
    EXPECT_EQ(pastedAnd.m_id, 4);
    EXPECT_EQ(pastedAnd.m_inputCount, 2) << "only the links copied with it";
    const TInput& topmost = *Circuit().Inputs().GetAt(3);
    EXPECT_EQ(topmost.m_id, 4);
    EXPECT_EQ(topmost.m_x, 500);
    EXPECT_EQ(topmost.m_y, 60);
    EXPECT_EQ(Circuit().InputLinks().GetAt(4)->m_id, 5);
    EXPECT_EQ(SelectedIds(Circuit()), (std::vector<int>{-4, -5, 4}));
    EXPECT_EQ(Stale(), 0);

    const std::string before = Text();
    m_clipboard = "not a circuit";
    EXPECT_EQ(Paste().result, TPasteOutcome::NoCircuit);
    EXPECT_EQ(Text(), before);

    TCircuit full;
    TInput* last = AddTestInput(full, kTrue, 50, 50);
    last->m_id = kLargestElementId;
    m_history.Detach();
    m_history.Attach(full);
    m_clipboard = SelectedPieceText(Circuit(), "piece");
    const TPasteOutcome refused = PasteText(full, &m_history, m_clipboard, nullptr, 20);
    EXPECT_EQ(refused.result, TPasteOutcome::Refused);
    EXPECT_NE(refused.refusal.find("largest identifier"), std::string::npos) << refused.refusal;
    EXPECT_EQ(full.Inputs().GetCount(), 1);

    TCircuit piece;
    TGate* wide = AddTestGate(piece, AND);
    for (int i = 0; i <= kMaxGateInputs; ++i) {
        AddTestLink(piece, AddTestInput(piece, kTrue, 10, 10 + i), wide);
    }
    EXPECT_NE(PasteRefusal(Circuit(), piece).find("more than 50 inputs"), std::string::npos);
}

// Cut takes the links to the rest too and never refuses; undo gives every record back.
TEST_F(EditHistoryTest, CutTakesTheLinksToTheRest) {
    SmallCircuit();
    const std::string before = Text();
    Click(250, 150); // the AND: two inputs in, a link out
    Cut();
    EXPECT_EQ(Circuit().Gates().GetCount(), 2);
    EXPECT_EQ(Circuit().InputLinks().GetCount(), 1);
    EXPECT_EQ(Circuit().GateLinks().GetCount(), 0);
    EXPECT_EQ(Circuit().Gates().GetAt(0)->m_inputCount, 1) << "the OR lost the AND";
    EXPECT_EQ(Stale(), 0);
    TCircuit piece;
    ASSERT_TRUE(ReadPiece(m_clipboard, piece));
    EXPECT_EQ(piece.Gates().GetCount(), 1);
    EXPECT_EQ(piece.InputLinks().GetCount(), 0);
    Undo();
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Stale(), 0);
}

// A seeded mix of every kind of step: undoing all gives each state back in turn down to the
// empty circuit, redoing all each state up to the last, and the picture is a fresh drawing at
// every point.
TEST_F(EditHistoryTest, RandomMixUndoneAndRedoneThroughout) {
    std::mt19937 rng(20261221);
    std::uniform_int_distribution<int> x(40, kWidth - 40);
    std::uniform_int_distribution<int> y(40, kHeight - 40);
    std::uniform_int_distribution<int> action(0, 9);
    const int codes[] = {kPlaceTrueInput, kPlaceFalseInput, AND, OR, NAND, NOR, NOT, XOR};
    std::vector<std::string> states{Text()};
    const auto somewhere = [&] {
        // An element's centre when there is one, so that most gestures hit something.
        const int inputs = Circuit().Inputs().GetCount();
        const int gates = Circuit().Gates().GetCount();
        if (inputs + gates == 0 || rng() % 4 == 0) {
            return std::pair(x(rng), y(rng));
        }
        const int pick = int(rng() % unsigned(inputs + gates));
        const TGate& e = pick < inputs ? *Circuit().Inputs().GetAt(pick)
                                       : *Circuit().Gates().GetAt(pick - inputs);
        return std::pair(e.m_x, e.m_y);
    };
    for (int i = 0; i < 90; ++i) {
        const auto [x0, y0] = somewhere();
        const auto [x1, y1] = somewhere();
        switch (action(rng)) {
        case 0:
        case 1:
            Place(codes[rng() % 8], x(rng), y(rng));
            break;
        case 2:
        case 3:
            Link(x0, y0, x1, y1);
            break;
        case 4:
            Drag(x0, y0, x(rng), y(rng));
            break;
        case 5:
            Click(x0, y0, rng() % 2 == 0);
            Arrow(rng() % 2 == 0 ? 10 : -10, 0);
            Arrow(0, 10);
            break;
        case 6:
            Click(x0, y0);
            Click(x1, y1, true);
            Delete();
            break;
        case 7:
            Click(x0, y0);
            Click(x1, y1, true);
            Resync();
            Cut();
            ASSERT_EQ(Stale(), 0) << "cut at action " << i;
            break;
        default:
            Click(x0, y0);
            Click(x1, y1, true);
            Copy();
            if (!m_clipboard.empty()) {
                const TPiecePoint at{x(rng), y(rng)};
                Resync();
                Paste(rng() % 2 == 0 ? &at : nullptr);
                ASSERT_EQ(Stale(), 0) << "paste at action " << i;
            }
            break;
        }
        states.resize(m_history.StepCount() + 1);
        states.back() = Text();
    }
    ASSERT_GT(m_history.StepCount(), 30u);
    for (std::size_t k = m_history.StepCount(); k-- > 0;) {
        Resync();
        ASSERT_TRUE(Undo().done);
        ASSERT_EQ(Text(), states[k]) << "undone to step " << k;
        ASSERT_EQ(Stale(), 0) << "undone to step " << k;
    }
    EXPECT_FALSE(Undo().done);
    for (std::size_t k = 1; k < states.size(); ++k) {
        Resync();
        ASSERT_TRUE(Redo().done);
        ASSERT_EQ(Text(), states[k]) << "redone to step " << k;
        ASSERT_EQ(Stale(), 0) << "redone to step " << k;
    }
    EXPECT_FALSE(Redo().done);
}

// The records whose mark says selected, by walking the lists, and those the circuit's kept
// selection visits.
std::set<const void*> MarkedSelected(const TCircuit& circuit) {
    std::set<const void*> marked;
    const auto add = [&](const auto& list) {
        for (const auto* record : list) {
            if (record->m_selected == 1) {
                marked.insert(record);
            }
        }
    };
    add(circuit.Inputs());
    add(circuit.Gates());
    add(circuit.InputLinks());
    add(circuit.GateLinks());
    return marked;
}

std::set<const void*> KeptSelected(const TCircuit& circuit) {
    std::set<const void*> kept;
    const auto add = [&](const auto& record) { kept.insert(&record); };
    TKeptSelection& selection = circuit.KeptSelection();
    selection.ForEachSelectedInput(add);
    selection.ForEachSelectedGate(add);
    selection.ForEachSelectedInputLink(add);
    selection.ForEachSelectedGateLink(add);
    return kept;
}

// A seeded mix of every edit on the small circuit: placing, linking, dragging, clicks with and
// without Shift, rectangles with and without Shift, arrow keys, Delete, cut, paste, Select All,
// undo and redo; `check` after each. A click on empty space now and then leaves nothing
// selected.
void EditHistoryTest::EveryEditMixed(unsigned seed,
                                     const std::function<void(int step, int action)>& check) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(40, kWidth - 40);
    std::uniform_int_distribution<int> y(40, kHeight - 40);
    const int codes[] = {kPlaceTrueInput, kPlaceFalseInput, AND, OR, NAND, NOR, NOT, XOR};
    SmallCircuit();
    const auto somewhere = [&] {
        const int inputs = Circuit().Inputs().GetCount();
        const int gates = Circuit().Gates().GetCount();
        if (inputs + gates == 0 || rng() % 4 == 0) {
            return std::pair(x(rng), y(rng));
        }
        const int pick = int(rng() % unsigned(inputs + gates));
        const TGate& e = pick < inputs ? *Circuit().Inputs().GetAt(pick)
                                       : *Circuit().Gates().GetAt(pick - inputs);
        return std::pair(e.m_x, e.m_y);
    };
    const auto band = [&](int x0, int y0, int x1, int y1, bool shift) {
        Edit([&](TViewEditor& e) { e.Press(x0, y0, shift); });
        Edit([&](TViewEditor& e) { e.Motion(x1, y1, true); });
        Edit([&](TViewEditor& e) { e.Release(x1, y1); });
    };
    for (int i = 0; i < 150; ++i) {
        const auto [x0, y0] = somewhere();
        const auto [x1, y1] = somewhere();
        const int action = int(rng() % 13);
        switch (action) {
        case 0:
            Place(codes[rng() % 8], x(rng), y(rng));
            break;
        case 1:
            Link(x0, y0, x1, y1);
            break;
        case 2:
            Drag(x0, y0, x(rng), y(rng));
            break;
        case 3:
            Click(x0, y0, rng() % 2 == 0);
            Arrow(10, 0);
            break;
        case 4: // a rectangle from empty space, with or without Shift
            band(std::min(x0, x1) - 40, std::min(y0, y1) - 40, std::max(x0, x1) + 40,
                 std::max(y0, y1) + 40, rng() % 2 == 0);
            break;
        case 5: {
            const TInputLink* link =
                Circuit().InputLinks().GetCount() > 0 ? Circuit().InputLinks().GetAt(0) : nullptr;
            if (link) {
                ClickLink(link->m_endX, link->m_endY);
            }
            Click(x1, y1, true);
            Delete();
            break;
        }
        case 6:
            Click(x0, y0);
            Click(x1, y1, true);
            Cut();
            break;
        case 7:
            Click(x0, y0);
            Copy();
            if (!m_clipboard.empty()) {
                Paste();
            }
            break;
        case 8:
            drawing::SelectAll(Circuit(), m_surface, m_index);
            m_history.WholeDrawn();
            break;
        case 9:
        case 10:
            Undo();
            break;
        case 11:
            Redo();
            break;
        default:
            Click(-500, -500);
            EXPECT_TRUE(MarkedSelected(Circuit()).empty()) << "action " << i;
            EXPECT_TRUE(Circuit().KeptSelection().Known());
            break;
        }
        check(i, action);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

// The selection the gestures find without walking the lists stays the one the marks say
// through every kind of edit.
TEST_F(EditHistoryTest, TheKeptSelectionFollowsEveryEdit) {
    EveryEditMixed(20261222, [&](int step, int action) {
        ASSERT_EQ(KeptSelected(Circuit()), MarkedSelected(Circuit()))
            << "action " << step << " (" << action << ")";
    });
}

// The links a drag moves with each element, as a walk over every link finds them, in list
// order.
TElementLinks WalkedLinks(const TCircuit& circuit, const TGate& element) {
    TElementLinks links;
    for (TInputLink* link : circuit.InputLinks()) {
        if ((element.IsInput() ? link->m_source : link->m_target) == &element) {
            links.inputLinks.push_back(link);
        }
    }
    for (TGateLink* link : circuit.GateLinks()) {
        if (!element.IsInput() && (link->m_source == &element || link->m_target == &element)) {
            links.gateLinks.push_back(link);
        }
    }
    return links;
}

// The links the circuit keeps for the elements asked about stay those a walk finds, in the
// same order, through every kind of edit: each element is asked about after every edit, so
// that the next one has to bring its links up to date (or let them go).
TEST_F(EditHistoryTest, TheKeptLinksFollowEveryEdit) {
    int heldAcross = 0;
    EveryEditMixed(20261223, [&](int step, int action) {
        TKeptLinks& kept = Circuit().KeptLinks();
        const auto compare = [&](const auto& list) {
            for (const TGate* element : list) {
                heldAcross += kept.Holds(*element) ? 1 : 0;
                const TElementLinks walked = WalkedLinks(Circuit(), *element);
                const TElementLinks& found = kept.Of(*element);
                ASSERT_EQ(found.inputLinks, walked.inputLinks)
                    << "action " << step << " (" << action << "), element " << element->m_id;
                ASSERT_EQ(found.gateLinks, walked.gateLinks)
                    << "action " << step << " (" << action << "), element " << element->m_id;
            }
        };
        compare(Circuit().Inputs());
        compare(Circuit().Gates());
    });
    EXPECT_GT(heldAcross, 0);
}

} // namespace
