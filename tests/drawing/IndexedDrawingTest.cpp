// The passes through the spatial index against the walks over the lists, side by side: two
// copies of the same random circuit, strewn over an area larger than the surface (negative
// coordinates, squares and lines across the edges, every shape of route), one drawn by each
// kind of pass, must leave the same pixels, byte for byte, and the same marks (m_drawn on the
// links that can touch the surface, as CircuitDrawing.h says).
#include "CircuitDrawing.h"

#include "CircuitBuilder.h"
#include "DrawingTestSupport.h"
#include "ElementEdits.h"
#include "ElementGeometry.h"
#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "ScatteredCircuit.h"
#include "TCircuit.h"
#include "TSpatialIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace drawing;

namespace {

int Between(std::mt19937& rng, int low, int high) {
    return low + int(rng() % unsigned(high - low + 1));
}

TRoute RouteOf(const TInputLink& link) {
    return InputLinkRoute(link);
}
TRoute RouteOf(const TGateLink& link) {
    return GateLinkRoute(link);
}

// Whether a box of some pixels of the link's route lies on the surface: the links whose mark
// the indexed passes must set as the walks do.
template <class TLink> bool MayTouch(const TLink& link, const TSurface& surface) {
    const TRoute route = RouteOf(link);
    for (int i = 1; i < route.Count(); ++i) {
        const int left = std::min(route[i - 1].x, route[i].x);
        const int right = std::max(route[i - 1].x, route[i].x);
        const int top = std::min(route[i - 1].y, route[i].y);
        const int bottom = std::max(route[i - 1].y, route[i].y);
        if (left < surface.Width() && right >= 0 && top < surface.Height() && bottom >= 0) {
            return true;
        }
    }
    return false;
}

// The same records, with the same places and marks, in both circuits; m_drawn only where the
// link may touch the surface.
template <class T, class F>
::testing::AssertionResult SameFamily(const TList<T>& full, const TList<T>& indexed,
                                      const char* family, F same) {
    if (full.GetCount() != indexed.GetCount()) {
        return ::testing::AssertionFailure() << family << ": " << full.GetCount() << " against "
                                             << indexed.GetCount() << " records";
    }
    for (int i = 0; i < full.GetCount(); ++i) {
        if (!same(*full.GetAt(i), *indexed.GetAt(i))) {
            return ::testing::AssertionFailure() << family << " " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameMarks(const TCircuit& full, const TCircuit& indexed,
                                     const TSurface& surface) {
    const auto sameElement = [](const TGate& a, const TGate& b) {
        return a.m_x == b.m_x && a.m_y == b.m_y && a.m_selected == b.m_selected &&
               a.m_value == b.m_value && a.m_inputCount == b.m_inputCount;
    };
    const auto sameInputLink = [&](const TInputLink& a, const TInputLink& b) {
        return a.m_endX == b.m_endX && a.m_endY == b.m_endY && a.m_selected == b.m_selected &&
               (a.m_drawn == b.m_drawn || !MayTouch(a, surface));
    };
    const auto sameGateLink = [&](const TGateLink& a, const TGateLink& b) {
        return a.m_startX == b.m_startX && a.m_startY == b.m_startY && a.m_endX == b.m_endX &&
               a.m_endY == b.m_endY && a.m_selected == b.m_selected &&
               (a.m_drawn == b.m_drawn || !MayTouch(a, surface));
    };
    for (const auto& result :
         {SameFamily(full.Inputs(), indexed.Inputs(), "input", sameElement),
          SameFamily(full.Gates(), indexed.Gates(), "gate", sameElement),
          SameFamily(full.InputLinks(), indexed.InputLinks(), "input link", sameInputLink),
          SameFamily(full.GateLinks(), indexed.GateLinks(), "gate link", sameGateLink)}) {
        if (!result) {
            return result;
        }
    }
    return ::testing::AssertionSuccess();
}

// Random marks of every kind, so that each pass meets selected and drawn records of every
// sort: what a window shows after a while of editing.
void ScrambleMarks(TCircuit& circuit, std::mt19937& rng) {
    for (TInput* input : circuit.Inputs()) {
        input->m_selected = Between(rng, 0, 3) == 0 ? 1 : 0;
    }
    for (TGate* gate : circuit.Gates()) {
        gate->m_selected = Between(rng, 0, 3) == 0 ? 1 : 0;
        gate->m_visited = Between(rng, 0, 1);
        gate->m_value = Between(rng, kFalse, kUnknown);
    }
    for (TInputLink* link : circuit.InputLinks()) {
        link->m_selected = Between(rng, 0, 5) == 0 ? 1 : 0;
        link->m_drawn = Between(rng, 0, 1);
    }
    for (TGateLink* link : circuit.GateLinks()) {
        link->m_selected = Between(rng, 0, 5) == 0 ? 1 : 0;
        link->m_drawn = Between(rng, 0, 1);
    }
}

// Elements on every edge of a width x height surface, for both sizes of square: each shows
// exactly its outermost column or row of pixels, or misses the surface by one pixel; their
// links run along and across the edges.
void AddEdgeElements(TCircuit& circuit, int width, int height) {
    const int midX = std::max(1, width / 2);
    const int midY = std::max(1, height / 2);
    std::vector<TGate*> gates;
    for (int miss = 0; miss <= 1; ++miss) {
        for (const int half : {kGateHalfSide, kInputHalfSide}) {
            const TRoutePoint places[] = {{1 - half - miss, midY},
                                          {width - 1 + half + miss, midY},
                                          {midX, 1 - half - miss},
                                          {midX, height - 1 + half + miss}};
            for (std::size_t edge = 0; edge < std::size(places); ++edge) {
                const TRoutePoint place = places[edge];
                if (half == kGateHalfSide) {
                    gates.push_back(AddTestGate(circuit, OR, place.x, place.y));
                    continue;
                }
                // Into the gate on the same edge.
                AddTestLink(circuit, AddTestInput(circuit, kTrue, place.x, place.y),
                            gates[gates.size() - std::size(places) + edge]);
            }
        }
    }
    for (std::size_t i = 0; i < gates.size(); ++i) {
        AddTestLink(circuit, gates[i], gates[i ^ 1]);
        AddTestLink(circuit, gates[i], gates[(i + 2) % gates.size()]);
    }
    circuit.LayoutLinkEnds();
}

// Two copies of one random circuit on two surfaces of one random size, with the same noise,
// so that every exclusive-or leaves a trace: `full` is drawn by the walks, `indexed` through
// `index`.
struct TTwins {
    TCircuit full;
    TCircuit indexed;
    TSurface fullSurface;
    TSurface indexedSurface;
    TSpatialIndex index;
    std::mt19937 rng;

    explicit TTwins(unsigned seed, int gates = 120) : rng(seed) {
        const int width = Between(rng, 1, 700);
        const int height = Between(rng, 1, 500);
        // Reaching past every edge of the surface, by more than a line's detour.
        const TScatterArea area{-400, -400, width + 400, height + 400};
        std::mt19937 build(seed);
        BuildScattered(full, build, gates, area);
        build.seed(seed);
        BuildScattered(indexed, build, gates, area);
        AddEdgeElements(full, width, height);
        AddEdgeElements(indexed, width, height);
        fullSurface = TSurface(width, height);
        indexedSurface = TSurface(width, height);
        FillNoise(fullSurface, seed);
        FillNoise(indexedSurface, seed);
    }

    // The same random change to both circuits.
    void Scramble() {
        std::mt19937 copy = rng;
        ScrambleMarks(full, rng);
        ScrambleMarks(indexed, copy);
    }

    ::testing::AssertionResult Same() const {
        const auto pixels = SameSurface(indexedSurface, fullSurface);
        if (!pixels) {
            return pixels;
        }
        return SameMarks(full, indexed, fullSurface);
    }
};

// A pass in its two forms; `rect` is the rectangle of SelectInRect.
struct TPassCase {
    const char* name;
    std::function<void(TCircuit&, TSurface&, const TPixelRect&)> full;
    std::function<void(TCircuit&, TSurface&, TSpatialIndex&, const TPixelRect&)> indexed;
};

void PrintTo(const TPassCase& c, std::ostream* out) {
    *out << c.name;
}

const TPassCase kPassCases[] = {
    {"DrawAll", [](TCircuit& c, TSurface& s, const TPixelRect&) { DrawAll(c, s); },
     [](TCircuit& c, TSurface& s, TSpatialIndex& i, const TPixelRect&) { DrawAll(c, s, i); }},
    {"EraseAll", [](TCircuit& c, TSurface& s, const TPixelRect&) { EraseAll(c, s); },
     [](TCircuit& c, TSurface& s, TSpatialIndex& i, const TPixelRect&) { EraseAll(c, s, i); }},
    {"RepaintAll", [](TCircuit& c, TSurface& s, const TPixelRect&) { RepaintAll(c, s); },
     [](TCircuit& c, TSurface& s, TSpatialIndex& i, const TPixelRect&) { RepaintAll(c, s, i); }},
    {"HideDrawnLinks", [](TCircuit& c, TSurface& s, const TPixelRect&) { HideDrawnLinks(c, s); },
     [](TCircuit& c, TSurface& s, TSpatialIndex& i, const TPixelRect&) {
         HideDrawnLinks(c, s, i);
     }},
    {"SelectInRect",
     [](TCircuit& c, TSurface& s, const TPixelRect& r) {
         SelectInRect(c, s, r.left, r.top, r.right, r.bottom);
     },
     [](TCircuit& c, TSurface& s, TSpatialIndex& i, const TPixelRect& r) {
         SelectInRect(c, s, i, r.left, r.top, r.right, r.bottom);
     }},
    {"SelectAll", [](TCircuit& c, TSurface& s, const TPixelRect&) { SelectAll(c, s); },
     [](TCircuit& c, TSurface& s, TSpatialIndex& i, const TPixelRect&) { SelectAll(c, s, i); }},
    {"LayOutAndRedraw",
     [](TCircuit& c, TSurface& s, const TPixelRect&) {
         HideDrawnLinks(c, s);
         c.LayoutLinkEnds();
         EraseAll(c, s);
         DrawAll(c, s);
     },
     [](TCircuit& c, TSurface& s, TSpatialIndex& i, const TPixelRect&) {
         LayOutAndRedraw(c, s, i);
     }},
};

class IndexedPassTest : public ::testing::TestWithParam<TPassCase> {};

TEST_P(IndexedPassTest, LeavesThePixelsAndMarksOfTheWalk) {
    const TPassCase& pass = GetParam();
    for (unsigned seed = 1; seed <= 30; ++seed) {
        TTwins twins(seed);
        twins.Scramble();
        // Corners anywhere round the surface, in either order.
        const int w = twins.fullSurface.Width();
        const int h = twins.fullSurface.Height();
        const TPixelRect rect{Between(twins.rng, -500, w + 100), Between(twins.rng, -500, h + 100),
                              Between(twins.rng, -100, w + 500), Between(twins.rng, -100, h + 500)};
        // The index is built by the first pass and reused by the second.
        for (int round = 0; round < 2; ++round) {
            pass.full(twins.full, twins.fullSurface, rect);
            pass.indexed(twins.indexed, twins.indexedSurface, twins.index, rect);
            ASSERT_TRUE(twins.Same()) << "seed " << seed << ", round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, IndexedPassTest, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The circuits above give every shape of route, empty ones included: by the number of
// vertices, 2 to 5 for input links and 2, 4 and 6 for gate links.
TEST(IndexedPassTest, TheCircuitsTakeEveryShapeOfRoute) {
    std::set<int> inputShapes;
    std::set<int> gateShapes;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        TTwins twins(seed);
        for (const TInputLink* link : twins.full.InputLinks()) {
            inputShapes.insert(InputLinkRoute(*link).Count());
        }
        for (const TGateLink* link : twins.full.GateLinks()) {
            gateShapes.insert(GateLinkRoute(*link).Count());
        }
    }
    EXPECT_EQ(inputShapes, (std::set<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(gateShapes, (std::set<int>{0, 2, 4, 6}));
}

// A large circuit in a window that shows a small part of it.
TEST(IndexedPassTest, ALargeCircuitInASmallWindow) {
    TCircuit full;
    TCircuit indexed;
    const TScatterArea area{-3000, -2000, 30000, 20000};
    std::mt19937 build(77);
    BuildScattered(full, build, 4000, area);
    build.seed(77);
    BuildScattered(indexed, build, 4000, area);
    TSurface fullSurface(1000, 700);
    TSurface indexedSurface(1000, 700);
    TSpatialIndex index;
    RepaintAll(full, fullSurface);
    RepaintAll(indexed, indexedSurface, index);
    EXPECT_TRUE(SameSurface(indexedSurface, fullSurface));
    EXPECT_TRUE(SameMarks(full, indexed, fullSurface));
    EXPECT_LT(index.Find({0, 0, 999, 699}).gates.size(), 400u);
}

// ---- Random edits, side by side ----

// The editor's drag of one element to (x, y): its lines come off, it moves, they go back on;
// the index forgets the element and its links before and learns them after.
void MoveWithLinks(TCircuit& circuit, TSurface& surface, TSpatialIndex* index, TGate& element,
                   int x, int y) {
    const TElementLinks links = LinksMovedWith(circuit, element);
    for (TInputLink* link : links.inputLinks) {
        TakeOff(*link, surface);
    }
    for (TGateLink* link : links.gateLinks) {
        TakeOff(*link, surface);
    }
    const auto tell = [&](auto&& told) {
        if (!index) {
            return;
        }
        told(element);
        for (TInputLink* link : links.inputLinks) {
            told(*link);
        }
        for (TGateLink* link : links.gateLinks) {
            told(*link);
        }
    };
    tell([&](auto& record) { index->Forget(record); });
    const int oldX = element.m_x;
    const int oldY = element.m_y;
    MoveElement(circuit, element, x, y);
    tell([&](auto& record) { index->Add(record); });
    Move(element, surface, oldX, oldY, x, y);
    for (TInputLink* link : links.inputLinks) {
        PutBack(*link, surface);
    }
    for (TGateLink* link : links.gateLinks) {
        PutBack(*link, surface);
    }
}

bool HasLinks(const TCircuit& circuit, const TGate& element) {
    const TElementLinks links = LinksMovedWith(circuit, element);
    return !links.inputLinks.empty() || !links.gateLinks.empty() || element.m_inputCount != 0;
}

// One side of the twins: the circuit, its surface and, on the indexed side, the index.
struct TSide {
    TCircuit& circuit;
    TSurface& surface;
    TSpatialIndex* index;

    void Repaint() { index ? RepaintAll(circuit, surface, *index) : RepaintAll(circuit, surface); }
    void EraseAndDraw() {
        if (index) {
            EraseAll(circuit, surface, *index);
            DrawAll(circuit, surface, *index);
            return;
        }
        EraseAll(circuit, surface);
        DrawAll(circuit, surface);
    }
    void HideLinks() {
        index ? HideDrawnLinks(circuit, surface, *index) : HideDrawnLinks(circuit, surface);
    }
    void Relayout() {
        if (index) {
            LayOutAndRedraw(circuit, surface, *index);
            return;
        }
        HideDrawnLinks(circuit, surface);
        circuit.LayoutLinkEnds();
        EraseAll(circuit, surface);
        DrawAll(circuit, surface);
    }
    void SelectRect(const TPixelRect& r) {
        index ? SelectInRect(circuit, surface, *index, r.left, r.top, r.right, r.bottom)
              : SelectInRect(circuit, surface, r.left, r.top, r.right, r.bottom);
    }
    template <class T> void Forget(const T& record) {
        if (index) {
            index->Forget(record);
        }
    }
    template <class T> void Add(T& record) {
        if (index) {
            index->Add(record);
        }
    }
};

// One random step of editing, the same on both sides (`pick` draws the same numbers for each).
void RandomStep(TSide side, std::mt19937 pick, int step) {
    TCircuit& circuit = side.circuit;
    TSurface& surface = side.surface;
    const auto below = [&](int n) { return Between(pick, 0, n - 1); };
    const int w = surface.Width();
    const int h = surface.Height();
    const auto anyElement = [&]() -> TGate* {
        const int inputs = circuit.Inputs().GetCount();
        const int count = inputs + circuit.Gates().GetCount();
        if (count == 0) {
            return nullptr;
        }
        const int e = below(count);
        return e < inputs ? static_cast<TGate*>(circuit.Inputs().GetAt(e))
                          : circuit.Gates().GetAt(e - inputs);
    };
    switch (below(12)) {
    case 0: { // a click: an element selected or deselected
        TGate* element = anyElement();
        if (element) {
            element->m_selected == 1 ? Deselect(*element, surface) : Select(*element, surface);
        }
        return;
    }
    case 1: // the selection rectangle, anywhere
        side.SelectRect({below(w + 600) - 300, below(h + 600) - 300, below(w + 600) - 300,
                         below(h + 600) - 300});
        return;
    case 2: { // a drag or an arrow key: from the surface, onto it, across it or beside it
        TGate* element = anyElement();
        if (!element) {
            return;
        }
        if (element->m_selected != 1) {
            Select(*element, surface);
        }
        int x = below(w + 800) - 400;
        int y = below(h + 800) - 400;
        const int half = HalfSide(*element);
        switch (below(4)) {
        case 0: // an arrow key
            x = element->m_x + below(21) - 10;
            y = element->m_y + below(21) - 10;
            break;
        case 1: // onto an edge: its outermost column shown, or one pixel beside the surface
            x = (below(2) == 0 ? 1 - half : w - 1 + half) + (below(2) == 0 ? 1 : -1) * below(2);
            break;
        case 2: // the same for a row
            y = (below(2) == 0 ? 1 - half : h - 1 + half) + (below(2) == 0 ? 1 : -1) * below(2);
            break;
        default:
            break;
        }
        MoveWithLinks(circuit, surface, side.index, *element, x == 0 ? 1 : x, y == 0 ? 1 : y);
        return;
    }
    case 3: { // a new link from a free input element or a gate to a gate with room
        const int gates = circuit.Gates().GetCount();
        if (gates == 0) {
            return;
        }
        TGate* target = circuit.Gates().GetAt(below(gates));
        if (target->m_inputCount >= 6) {
            return;
        }
        ++target->m_inputCount;
        if (below(2) == 0) {
            side.Add(*circuit.AddGateLink(
                std::make_unique<TGateLink>(circuit.Gates().GetAt(below(gates)), target)));
        } else {
            auto input = std::make_unique<TInput>(below(2));
            input->m_x = below(w + 400) - 200;
            input->m_y = below(h + 400) - 200;
            TInput* added = circuit.AddInput(std::move(input));
            side.Add(*added);
            Draw(*added, surface, added->m_x - HalfSide(*added), added->m_y - HalfSide(*added));
            side.Add(*circuit.AddInputLink(std::make_unique<TInputLink>(added, target)));
        }
        side.Relayout();
        return;
    }
    case 4: { // a link deleted: its line erased, its target's picture changed, all laid out
        const bool inputLink = below(2) == 0;
        const int count =
            inputLink ? circuit.InputLinks().GetCount() : circuit.GateLinks().GetCount();
        if (count == 0) {
            return;
        }
        const int position = below(count);
        TGate* target;
        if (inputLink) {
            TInputLink& link = *circuit.InputLinks().GetAt(position);
            target = link.m_target;
            Erase(link, surface);
            side.Forget(link);
            circuit.RemoveInputLinkAt(position);
        } else {
            TGateLink& link = *circuit.GateLinks().GetAt(position);
            target = link.m_target;
            Erase(link, surface);
            side.Forget(link);
            circuit.RemoveGateLinkAt(position);
        }
        --target->m_inputCount;
        Erase(*target, surface);
        ShowInputCount(*target, surface, target->m_x, target->m_y);
        side.HideLinks();
        circuit.LayoutLinkEnds();
        side.index ? RedrawAfterLayout(circuit, surface, *side.index) : side.EraseAndDraw();
        return;
    }
    case 5: { // an element without links deleted: its picture taken off
        TGate* element = anyElement();
        if (!element || HasLinks(circuit, *element)) {
            return;
        }
        if (element->m_selected != 1) {
            Select(*element, surface);
        }
        Select(*element, surface);
        Hide(*element, surface, element->m_x, element->m_y);
        side.Forget(*element);
        const bool input = element->IsInput();
        const int position =
            input ? circuit.FindInputById(element->m_id) : circuit.FindGateById(element->m_id);
        input ? circuit.RemoveInputAt(position) : circuit.RemoveGateAt(position);
        return;
    }
    case 6: { // a single link drawn, hidden, erased, selected or deselected
        const int inputLinks = circuit.InputLinks().GetCount();
        const int count = inputLinks + circuit.GateLinks().GetCount();
        if (count == 0) {
            return;
        }
        const int l = below(count);
        const int action = below(5);
        const auto act = [&](auto& link) {
            const std::function<void()> actions[] = {
                [&] { Draw(link, surface); }, [&] { Hide(link, surface); },
                [&] { Erase(link, surface); }, [&] { Select(link, surface); },
                [&] { Deselect(link, surface); }};
            actions[action]();
        };
        l < inputLinks ? act(*circuit.InputLinks().GetAt(l))
                       : act(*circuit.GateLinks().GetAt(l - inputLinks));
        return;
    }
    case 7: // a click beside every link: the selected links deselected
        DeselectInputLinks(circuit, surface);
        DeselectGateLinks(circuit, surface);
        return;
    case 8: // Initialize and Run: every element's picture for a new value
        side.index ? EraseAll(circuit, surface, *side.index) : EraseAll(circuit, surface);
        for (TGate* gate : circuit.Gates()) {
            gate->m_visited = below(2);
            gate->m_value = below(3);
        }
        side.index ? DrawAll(circuit, surface, *side.index) : DrawAll(circuit, surface);
        return;
    case 9: // Refresh, or a paint of the window
        side.Repaint();
        return;
    case 10: // the whole picture off and on again, lines first
        side.HideLinks();
        side.EraseAndDraw();
        return;
    default: // now and then the index starts afresh
        if (side.index && step % 7 == 0) {
            side.index->Invalidate();
        }
        return;
    }
}

// The twins drawn afresh, each by its own pass, then edited alike.
class IndexedEditingTest : public ::testing::TestWithParam<unsigned> {
protected:
    IndexedEditingTest() {
        m_full.Repaint();
        m_indexed.Repaint();
    }

    // One random step on both sides.
    void Step(int step) {
        const std::mt19937 pick(m_twins.rng());
        RandomStep(m_full, pick, step);
        RandomStep(m_indexed, pick, step);
    }

    TTwins m_twins{GetParam(), 60};
    TSide m_full{m_twins.full, m_twins.fullSurface, nullptr};
    TSide m_indexed{m_twins.indexed, m_twins.indexedSurface, &m_twins.index};
};

TEST_P(IndexedEditingTest, EditsLeaveThePixelsAndMarksOfTheWalks) {
    ASSERT_TRUE(m_twins.Same());
    for (int step = 0; step < 200; ++step) {
        Step(step);
        ASSERT_TRUE(m_twins.Same()) << "step " << step;
    }
}

// The window grows: the new part is drawn afresh before it is shown, whatever was drawn on the
// larger surface in between.
TEST_P(IndexedEditingTest, AGrownSurfaceIsDrawnAfreshAsTheWalksDrawIt) {
    for (int step = 0; step < 60; ++step) {
        Step(step);
        if (step % 20 != 19) {
            continue;
        }
        const int width = m_twins.fullSurface.Width() + Between(m_twins.rng, 0, 300);
        const int height = m_twins.fullSurface.Height() + Between(m_twins.rng, 0, 300);
        m_twins.fullSurface.Resize(width, height);
        m_twins.indexedSurface.Resize(width, height);
        Step(step);
        m_full.Repaint();
        m_indexed.Repaint();
        ASSERT_TRUE(m_twins.Same()) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, IndexedEditingTest, ::testing::Range(1u, 31u));

} // namespace
