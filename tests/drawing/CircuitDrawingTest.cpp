#include "CircuitDrawing.h"

#include "CircuitBuilder.h"
#include "DrawingTestSupport.h"
#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "PictureChoice.h"
#include "Pictures.h"
#include "PngWriter.h"
#include "TCircuit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace drawing;

namespace {

// One random action on a link: erased, selected, or moved on between its other states.
template <class Link> void ActOnLink(Link& link, TSurface& surface, int action) {
    if (action == 0) {
        Erase(link, surface);
    } else if (action == 1) {
        Select(link, surface);
    } else if (link.m_selected == 1) {
        Deselect(link, surface);
    } else if (link.m_drawn == 1) {
        Hide(link, surface);
    } else {
        Draw(link, surface);
    }
}

constexpr int kWidth = 440;
constexpr int kHeight = 520;

// A small circuit with every kind of picture and line: a forward and a backward gate link,
// values shown and not, one unknown source, a selected gate, input and link. Its linked part
// stays above y 360; LooseElements adds unlinked ones below.
struct TSmallCircuit {
    TCircuit circuit;
    TGate* andGate;
    TGate* notGate;
    TGate* orGate;
    TGate* xorGate;
    TInput* falseInput;
    TInputLink* selectedLink;

    TSmallCircuit() {
        TInput* in1 = AddTestInput(circuit, kTrue, 40, 50);
        falseInput = AddTestInput(circuit, kFalse, 40, 110);
        TInput* in3 = AddTestInput(circuit, kTrue, 40, 200);
        TInput* in4 = AddTestInput(circuit, kFalse, 40, 270);
        TInput* in5 = AddTestInput(circuit, kTrue, 40, 330);
        andGate = AddTestGate(circuit, AND, 150, 80);
        notGate = AddTestGate(circuit, NOT, 150, 260);
        orGate = AddTestGate(circuit, OR, 300, 160);
        xorGate = AddTestGate(circuit, XOR, 120, 320);
        AddTestLink(circuit, in1, andGate);
        AddTestLink(circuit, falseInput, andGate);
        AddTestLink(circuit, in3, orGate);
        AddTestLink(circuit, in4, notGate);
        selectedLink = AddTestLink(circuit, in5, xorGate);
        AddTestLink(circuit, andGate, orGate);
        AddTestLink(circuit, notGate, orGate);
        AddTestLink(circuit, orGate, xorGate);
        circuit.LayoutLinkEnds();

        andGate->m_visited = 1;
        andGate->m_value = kFalse;
        orGate->m_visited = 1;
        orGate->m_value = kTrue;
        // The NOT gate and the XOR gate keep an unknown value: the NOT gate's link shows blue.
        orGate->m_selected = 1;
        falseInput->m_selected = 1;
        selectedLink->m_selected = 1;
    }

    // Two gates and two inputs without links, in the band below the linked part.
    void AddLooseElements() {
        AddTestGate(circuit, NAND, 80, 420);
        AddTestGate(circuit, EQUIVALENCE, 260, 460);
        AddTestInput(circuit, kTrue, 180, 400);
        AddTestInput(circuit, kFalse, 380, 480);
    }
};

// What the paint of a fresh window shows.
TSurface FreshDrawing(TCircuit& circuit) {
    TSurface surface(kWidth, kHeight);
    EraseAll(circuit, surface);
    DrawAll(circuit, surface);
    return surface;
}

TEST(CircuitDrawing, EmptyCircuitDrawsNothingAndFindsNothing) {
    TCircuit circuit;
    TSurface surface(kWidth, kHeight);
    DrawAll(circuit, surface);
    EraseAll(circuit, surface);
    HideDrawnLinks(circuit, surface);
    SelectInRect(circuit, surface, 0, 0, kWidth, kHeight);
    DeselectInputLinks(circuit, surface);
    DeselectGateLinks(circuit, surface);
    EXPECT_EQ(CountNonWhite(surface), 0);
    EXPECT_EQ(CountSelectedGates(circuit), -1);
    EXPECT_EQ(CountSelectedInputs(circuit), -1);
    EXPECT_EQ(CountSelectedInputLinks(circuit), -1);
    EXPECT_EQ(CountSelectedGateLinks(circuit), -1);
    EXPECT_EQ(HitTestInputLink(circuit, 100, 100), -1);
    EXPECT_EQ(HitTestGateLink(circuit, 100, 100), -1);
    EXPECT_EQ(DrawInputLinkOf(circuit, surface, 1), -1);
    EXPECT_EQ(HideInputLinkOf(circuit, surface, 1), -1);
}

TEST(CircuitDrawing, CountsSelectedMembersOfEachFamily) {
    TSmallCircuit small;
    EXPECT_EQ(CountSelectedGates(small.circuit), 1);
    EXPECT_EQ(CountSelectedInputs(small.circuit), 1);
    EXPECT_EQ(CountSelectedInputLinks(small.circuit), 1);
    EXPECT_EQ(CountSelectedGateLinks(small.circuit), 0);

    small.orGate->m_selected = 0;
    small.falseInput->m_selected = 0;
    small.selectedLink->m_selected = 0;
    EXPECT_EQ(CountSelectedGates(small.circuit), 0);
    EXPECT_EQ(CountSelectedInputs(small.circuit), 0);
    EXPECT_EQ(CountSelectedInputLinks(small.circuit), 0);
}

struct TRectCase {
    const char* name;
    int left, top, right, bottom;
    int gateSelected;
    int inputSelected;
};

void PrintTo(const TRectCase& c, std::ostream* out) {
    *out << c.name;
}

// A gate at (100, 100) and an input at (100, 160).
const TRectCase kRectCases[] = {
    {"AroundBoth", 10, 10, 200, 200, 1, 1},
    {"CornersReversed", 200, 200, 10, 10, 0, 0},
    {"FirstCornerBottomLeft", 10, 200, 200, 10, 0, 0},
    {"ExactlyTheGate", 68, 68, 132, 132, 1, 0},
    {"GateMissingOnePixel", 68, 68, 131, 132, 0, 0},
    {"ExactlyTheInput", 88, 148, 112, 172, 0, 1},
    {"HalfOfTheGate", 10, 10, 100, 200, 0, 0},
};

class SelectInRectTest : public ::testing::TestWithParam<TRectCase> {};

TEST_P(SelectInRectTest, SelectsWhatLiesWhollyInside) {
    const TRectCase& c = GetParam();
    TCircuit circuit;
    TGate* gate = AddTestGate(circuit, AND, 100, 100);
    TInput* input = AddTestInput(circuit, kTrue, 100, 160);
    TSurface surface(kWidth, kHeight);
    DrawAll(circuit, surface);

    SelectInRect(circuit, surface, c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(gate->m_selected, c.gateSelected);
    EXPECT_EQ(input->m_selected, c.inputSelected);
    // Selected elements show their selected pictures, the others their plain ones.
    EXPECT_TRUE(SameSurface(surface, FreshDrawing(circuit)));
}

INSTANTIATE_TEST_SUITE_P(Corners, SelectInRectTest, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CircuitDrawing, LinkHitTestsGiveTheFirstLinkInListOrder) {
    TCircuit circuit;
    TGate* gate = AddTestGate(circuit, AND, 300, 100);
    TInput* a = AddTestInput(circuit, kTrue, 100, 100);
    TInput* b = AddTestInput(circuit, kTrue, 100, 104);
    TInputLink* first = AddTestLink(circuit, a, gate);
    TInputLink* second = AddTestLink(circuit, b, gate);
    // Both lines run down x = 100; the second one turns right 4 pixels lower.
    first->m_endX = 200;
    first->m_endY = 150;
    second->m_endX = 200;
    second->m_endY = 154;
    EXPECT_EQ(HitTestInputLink(circuit, 100, 130), 0);
    EXPECT_EQ(HitTestInputLink(circuit, 150, 158), 1);
    EXPECT_EQ(HitTestInputLink(circuit, 150, 145), -1);
    EXPECT_EQ(HitTestGateLink(circuit, 100, 130), -1);

    TGate* other = AddTestGate(circuit, OR, 100, 300);
    TGateLink* gateLink = AddTestLink(circuit, other, gate);
    gateLink->m_startX = 132;
    gateLink->m_startY = 293;
    gateLink->m_endX = 268;
    gateLink->m_endY = 293;
    EXPECT_EQ(HitTestGateLink(circuit, 200, 297), 0);
    EXPECT_EQ(HitTestGateLink(circuit, 200, 298), -1);
}

TEST(CircuitDrawing, DeselectPassesTouchOnlySelectedLinks) {
    TSmallCircuit small;
    small.selectedLink->m_selected = 0;
    TSurface surface = FreshDrawing(small.circuit);
    const TSurface normal = surface;
    TInputLink* inputLink = small.circuit.InputLinks().GetAt(0);
    TGateLink* gateLink = small.circuit.GateLinks().GetAt(1);
    Select(*inputLink, surface);
    Select(*gateLink, surface);

    DeselectInputLinks(small.circuit, surface);
    DeselectGateLinks(small.circuit, surface);
    EXPECT_EQ(CountSelectedInputLinks(small.circuit), 0);
    EXPECT_EQ(CountSelectedGateLinks(small.circuit), 0);
    EXPECT_EQ(inputLink->m_drawn, 1);
    EXPECT_EQ(gateLink->m_drawn, 1);
    EXPECT_TRUE(SameSurface(surface, normal));
}

TEST(CircuitDrawing, InputLinkOfAnInputIsFoundByItsIdentifier) {
    TSmallCircuit small;
    TSurface surface = FreshDrawing(small.circuit);
    const TSurface before = surface;
    TInputLink* link = small.circuit.InputLinks().GetAt(3); // from the input with identifier 4

    EXPECT_EQ(HideInputLinkOf(small.circuit, surface, 4), 0);
    EXPECT_EQ(link->m_drawn, 0);
    TSurface withoutLink = before;
    Hide(*link, withoutLink);
    EXPECT_TRUE(SameSurface(surface, withoutLink));

    EXPECT_EQ(DrawInputLinkOf(small.circuit, surface, 4), 0);
    EXPECT_EQ(link->m_drawn, 1);
    EXPECT_TRUE(SameSurface(surface, before));

    EXPECT_EQ(DrawInputLinkOf(small.circuit, surface, 99), -1);
    EXPECT_EQ(HideInputLinkOf(small.circuit, surface, 99), -1);
    EXPECT_TRUE(SameSurface(surface, before));
}

// The view's drag of a gate: its lines come off, it moves, its link ends follow, the lines
// go back on; the result is what a fresh paint of the moved circuit shows.
TEST(CircuitDrawing, DraggingALinkedGateLeavesNoTrace) {
    TSmallCircuit small;
    small.orGate->m_selected = 0;
    small.falseInput->m_selected = 0;
    small.selectedLink->m_selected = 0;
    TSurface surface = FreshDrawing(small.circuit);
    TGate& gate = *small.andGate;
    const int oldX = gate.m_x;
    const int oldY = gate.m_y;
    Select(gate, surface);

    for (TInputLink* link : small.circuit.InputLinks()) {
        if (link->m_target == &gate) {
            HideInputLinkOf(small.circuit, surface, link->m_source->m_id);
        }
    }
    for (TGateLink* link : small.circuit.GateLinks()) {
        if (link->m_source == &gate || link->m_target == &gate) {
            Hide(*link, surface);
        }
    }
    const int newX = oldX + 30;
    const int newY = oldY + 17;
    Move(gate, surface, oldX, oldY, newX, newY);
    for (TInputLink* link : small.circuit.InputLinks()) {
        if (link->m_target == &gate) {
            link->m_endX = newX - 32;
            link->m_endY += newY - oldY;
            DrawInputLinkOf(small.circuit, surface, link->m_source->m_id);
        }
    }
    for (TGateLink* link : small.circuit.GateLinks()) {
        if (link->m_source == &gate) {
            link->m_startX = newX + 32;
            link->m_startY = newY - 7;
            Draw(*link, surface);
        }
    }
    EXPECT_TRUE(SameSurface(surface, FreshDrawing(small.circuit)));
}

// The refresh after a new link: lines off along their old routes, new ends, everything redrawn.
TEST(CircuitDrawing, RefreshAfterANewLinkEqualsAFreshDrawing) {
    TSmallCircuit small;
    small.selectedLink->m_selected = 0;
    TSurface surface = FreshDrawing(small.circuit);
    TInput* extra = AddTestInput(small.circuit, kTrue, 200, 40);
    Draw(*extra, surface, 188, 28);
    AddTestLink(small.circuit, extra, small.orGate);

    HideDrawnLinks(small.circuit, surface);
    small.circuit.LayoutLinkEnds();
    EraseAll(small.circuit, surface);
    DrawAll(small.circuit, surface);
    EXPECT_TRUE(SameSurface(surface, FreshDrawing(small.circuit)));
}

TEST(CircuitDrawing, HideDrawnLinksLeavesTheElementsAndTheSelectedLink) {
    TSmallCircuit small;
    TSurface surface = FreshDrawing(small.circuit);
    Select(*small.selectedLink, surface);
    HideDrawnLinks(small.circuit, surface);
    for (const TInputLink* link : small.circuit.InputLinks()) {
        EXPECT_EQ(link->m_drawn, 0);
    }
    for (TGateLink* link : small.circuit.GateLinks()) {
        EXPECT_EQ(link->m_drawn, 0);
    }

    // DrawAll draws no line that is marked as on the surface: the elements alone.
    for (TInputLink* link : small.circuit.InputLinks()) {
        link->m_drawn = 1;
    }
    for (TGateLink* link : small.circuit.GateLinks()) {
        link->m_drawn = 1;
    }
    TSurface expected(kWidth, kHeight);
    DrawAll(small.circuit, expected);
    Select(*small.selectedLink, expected);
    EXPECT_TRUE(SameSurface(surface, expected));
}

TEST(CircuitDrawing, SecondDrawAllTakesTheElementsOffAgain) {
    TSmallCircuit small;
    TSurface surface = FreshDrawing(small.circuit);
    DrawAll(small.circuit, surface);

    TSurface linesOnly(kWidth, kHeight);
    for (TInputLink* link : small.circuit.InputLinks()) {
        Draw(*link, linesOnly);
    }
    for (TGateLink* link : small.circuit.GateLinks()) {
        Draw(*link, linesOnly);
    }
    EXPECT_TRUE(SameSurface(surface, linesOnly));
}

TEST(CircuitDrawing, RefreshShowsSelectedElementsSelectedAndSelectedLinksNormal) {
    TSmallCircuit small;
    TSurface surface = FreshDrawing(small.circuit);
    Select(*small.selectedLink, surface);
    EraseAll(small.circuit, surface);
    DrawAll(small.circuit, surface);
    EXPECT_EQ(small.selectedLink->m_selected, 1);
    EXPECT_EQ(small.selectedLink->m_drawn, 1);
    EXPECT_EQ(small.orGate->m_selected, 1);

    const TGate& gate = *small.orGate;
    TSurface expected(kWidth, kHeight);
    expected.XorPicture(GetPicture(SelectedPictureNumber(gate)), gate.m_x - 32, gate.m_y - 32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(surface.Pixel(gate.m_x - 32 + x, gate.m_y - 32 + y),
                      expected.Pixel(gate.m_x - 32 + x, gate.m_y - 32 + y))
                << x << ", " << y;
        }
    }
    // The link from the TRUE input at (40, 330) ends in the lower pin at (88, 317); its last
    // run is solid green, not dotted.
    EXPECT_EQ(InputLinkRoute(*small.selectedLink), (TRoute{{40, 318}, {40, 317}, {88, 317}}));
    for (int x = 40; x < 88; ++x) {
        EXPECT_EQ(surface.Pixel(x, 317), 0x00FF00u) << "x " << x;
    }
}

TEST(CircuitDrawing, RepaintAllClearsWhatThePassesDoNotReach) {
    TSmallCircuit small;
    TSurface surface(kWidth, kHeight);
    FillNoise(surface, 9);
    RepaintAll(small.circuit, surface);
    EXPECT_TRUE(SameSurface(surface, FreshDrawing(small.circuit)));
}

// The golden image of the small circuit. Set VOLTRIX_UPDATE_GOLDEN=1 to write it afresh after
// a deliberate change of the pictures or the drawing.
TEST(CircuitDrawing, FullRedrawMatchesTheGoldenImage) {
    TSmallCircuit small;
    const TSurface surface = FreshDrawing(small.circuit);

    const std::string golden = std::string(VOLTRIX_DRAWING_DATA) + "/small-circuit.png";
    std::string error;
    if (std::getenv("VOLTRIX_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(WritePng(surface, golden, &error)) << error;
        GTEST_SKIP() << "wrote " << golden;
    }
    TSurface expected;
    ASSERT_TRUE(ReadPng(golden, expected, error)) << error;
    const auto result = SameSurface(surface, expected);
    if (!result) {
        const std::string actual =
            (std::filesystem::temp_directory_path() / "small-circuit-actual.png").string();
        WritePng(surface, actual, nullptr);
        ADD_FAILURE() << result.message() << "; this drawing is in " << actual;
    }
}

// What the random operations see of an element: the on-screen state of its square.
enum class TShown { Blank, Plain, Selected };

// Random mixes of the operations the editor performs, each keeping to what its callers keep
// to: elements are selected only when shown plain and deselected or moved only when shown
// selected; only elements without links move, and never onto another element; a gate's
// outgoing lines come off before its value changes. Then a refresh must equal a fresh paint.
class RandomOperationsTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomOperationsTest, RefreshEqualsAFreshDrawing) {
    TSmallCircuit small;
    small.AddLooseElements();
    TCircuit& circuit = small.circuit;
    TSurface surface = FreshDrawing(circuit);

    std::vector<TGate*> elements;
    std::vector<TShown> shown;
    std::vector<bool> linked;
    for (TGate* gate : circuit.Gates()) {
        elements.push_back(gate);
    }
    for (TInput* input : circuit.Inputs()) {
        elements.push_back(input);
    }
    for (TGate* element : elements) {
        shown.push_back(element->m_selected == 1 ? TShown::Selected : TShown::Plain);
        bool hasLink = false;
        for (const TInputLink* link : circuit.InputLinks()) {
            hasLink = hasLink || link->m_source == element || link->m_target == element;
        }
        for (const TGateLink* link : circuit.GateLinks()) {
            hasLink = hasLink || link->m_source == element || link->m_target == element;
        }
        linked.push_back(hasLink);
    }
    auto overlapsAnother = [&](std::size_t moving, int x, int y) {
        const int half = HalfSide(*elements[moving]);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const int reach = half + HalfSide(*elements[i]) + 1;
            if (i != moving && std::abs(elements[i]->m_x - x) < reach &&
                std::abs(elements[i]->m_y - y) < reach) {
                return true;
            }
        }
        return false;
    };

    std::mt19937 random(GetParam());
    auto below = [&](int n) { return int(random() % unsigned(n)); };
    const int inputLinks = circuit.InputLinks().GetCount();
    const int gateLinks = circuit.GateLinks().GetCount();
    for (int step = 0; step < 300; ++step) {
        const std::size_t e = std::size_t(below(int(elements.size())));
        TGate& element = *elements[e];
        switch (below(6)) {
        case 0: // click: select or deselect an element
            if (shown[e] == TShown::Plain) {
                Select(element, surface);
                shown[e] = TShown::Selected;
            } else if (shown[e] == TShown::Selected) {
                Deselect(element, surface);
                shown[e] = TShown::Plain;
            }
            break;
        case 1: { // drag or arrow key of a free element
            if (linked[e] || shown[e] != TShown::Selected) {
                break;
            }
            const int x = element.m_x + below(61) - 30;
            const int y = element.m_y + below(61) - 30;
            const int half = HalfSide(element);
            if (x - half < 0 || x + half > kWidth || y - half < 368 || y + half > kHeight ||
                overlapsAnother(e, x, y)) {
                break;
            }
            Move(element, surface, element.m_x, element.m_y, x, y);
            break;
        }
        case 2: { // an input link drawn, hidden, selected, deselected or erased
            TInputLink& link = *circuit.InputLinks().GetAt(below(inputLinks));
            ActOnLink(link, surface, below(4));
            break;
        }
        case 3: { // the same for a gate link
            TGateLink& link = *circuit.GateLinks().GetAt(below(gateLinks));
            ActOnLink(link, surface, below(4));
            break;
        }
        case 4: { // a step: the gate erased and drawn with a new value, its lines recoloured
            if (element.IsInput()) {
                break;
            }
            std::vector<TGateLink*> recoloured;
            for (TGateLink* link : circuit.GateLinks()) {
                if (link->m_source == &element && link->m_drawn == 1) {
                    Hide(*link, surface);
                    recoloured.push_back(link);
                }
            }
            Erase(element, surface);
            element.m_visited = 1;
            element.m_value = below(2);
            Draw(element, surface, element.m_x - 32, element.m_y - 32);
            shown[e] = TShown::Plain;
            for (TGateLink* link : recoloured) {
                Draw(*link, surface);
            }
            break;
        }
        case 5: // an element erased, or put back
            if (shown[e] == TShown::Blank) {
                Draw(element, surface, element.m_x - HalfSide(element),
                     element.m_y - HalfSide(element));
                shown[e] = TShown::Plain;
            } else {
                Erase(element, surface);
                shown[e] = TShown::Blank;
            }
            break;
        }
    }

    EraseAll(circuit, surface);
    DrawAll(circuit, surface);
    EXPECT_TRUE(SameSurface(surface, FreshDrawing(circuit)));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomOperationsTest, ::testing::Range(1u, 41u));

} // namespace
