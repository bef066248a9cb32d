/*
 * Tests the drawing operations of single gates and input elements by comparing whole surfaces.
 * TElement builds a gate or an input from a row of kElements, and the tests draw, select, move,
 * hide or erase it. The expected surface is the noise from before, a white square put on that
 * noise, or one known picture that WithPicture places. Since pictures are combined by
 * exclusive-or, each operation has to meet the state the one before it left, so the order of calls
 * matters. Separate tables cover the borders of InRect and the pictures of ShowInputCount.
 */
#include "GateDrawing.h"

#include "DrawingTestSupport.h"
#include "PictureChoice.h"
#include "Pictures.h"
#include "TGate.h"
#include "TInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace drawing;

namespace {

// The surface and centre leave room round the element: moved by 37 and -21, a gate's square is
// 105..169 x 37..101, still wholly on the surface.
constexpr int kWidth = 240;
constexpr int kHeight = 200;
constexpr int kCentreX = 100;
constexpr int kCentreY = 90;

struct TElementCase {
    const char* name;
    // When true, only the value below is used; kind, inputs and visited are ignored.
    bool input;
    int kind; // for gates
    int inputs;
    int visited;
    int value;
};

void PrintTo(const TElementCase& c, std::ostream* out) {
    *out << c.name;
}

const TElementCase kElements[] = {
    {"AndGate", false, AND, 2, 0, kUnknown},       {"OrFourShowingTrue", false, OR, 4, 1, kTrue},
    {"NotShowingFalse", false, NOT, 1, 1, kFalse}, {"TrueInput", true, INPUT, 0, 0, kTrue},
    {"FalseInput", true, INPUT, 0, 0, kFalse},
};

// One element of a case, a gate or an input element. Each is kept by its own type: a gate
// record is not destroyed through a pointer to its gate part.
class TElement {
public:
    // An input takes its value through its constructor, while a gate has its count, visited mark
    // and value set afterwards; the centre is set for both.
    explicit TElement(const TElementCase& c, int x = kCentreX, int y = kCentreY) {
        if (c.input) {
            m_input = std::make_unique<TInput>(c.value);
            m_element = m_input.get();
        } else {
            m_gate = std::make_unique<TGate>(c.kind);
            m_element = m_gate.get();
            m_element->m_inputCount = c.inputs;
            m_element->m_visited = c.visited;
            m_element->m_value = c.value;
        }
        m_element->m_x = x;
        m_element->m_y = y;
    }

    // The access is const but the element is not, so a test can change its fields through either
    // operator.
    TGate& operator*() const { return *m_element; }
    TGate* operator->() const { return m_element; }

private:
    std::unique_ptr<TGate> m_gate;
    std::unique_ptr<TInput> m_input;
    // Points into whichever of the two owners is filled and owns nothing itself.
    TGate* m_element = nullptr;
};

// A white surface showing one picture by exclusive-or, as the operations should leave it.
TSurface WithPicture(int picture, int left, int top) {
    TSurface surface(kWidth, kHeight);
    surface.XorPicture(GetPicture(picture), left, top);
    return surface;
}

// Sequences of operations that must leave any surface as it was, and the element's
// selection flag at the end.
struct TRoundTrip {
    const char* name;
    std::function<void(TGate&, TSurface&)> run;
    // The expected m_selected at the end, which need not follow the pixels: in SelectTwiceOnBlank
    // they are restored while the flag stays 1.
    int selectedAfter;
};

int Half(const TGate& e) {
    return HalfSide(e);
}

void PrintTo(const TRoundTrip& c, std::ostream* out) {
    *out << c.name;
}

const TRoundTrip kRoundTrips[] = {
    {"DrawTwice",
     [](TGate& e, TSurface& s) {
         Draw(e, s, e.m_x - Half(e), e.m_y - Half(e));
         Draw(e, s, e.m_x - Half(e), e.m_y - Half(e));
     },
     0},
    {"DrawThenHideAtCentre",
     [](TGate& e, TSurface& s) {
         // Draw takes the top left corner but Hide takes the centre, so only Draw subtracts the
         // half side. Both must reach the same square for the picture to cancel.
         Draw(e, s, e.m_x - Half(e), e.m_y - Half(e));
         Hide(e, s, e.m_x, e.m_y);
     },
     0},
    {"HideTwiceElsewhere",
     [](TGate& e, TSurface& s) {
         // A place away from the element's own centre. A gate's square there is -2..62 x 138..202,
         // which crosses the left and bottom edges, so cutting at the edges must be the same both
         // times.
         Hide(e, s, 30, 170);
         Hide(e, s, 30, 170);
     },
     0},
    {"SelectThenDeselectOnPlain",
     [](TGate& e, TSurface& s) {
         Draw(e, s, e.m_x - Half(e), e.m_y - Half(e));
         Select(e, s);
         // The picture must be plain again before Hide, which takes off what Draw put there.
         Deselect(e, s);
         Hide(e, s, e.m_x, e.m_y);
     },
     0},
    {"SelectTwiceOnBlank",
     [](TGate& e, TSurface& s) {
         // The second call must change the same pixels as the first even though the element is
         // already selected, or the noise would not come back.
         Select(e, s);
         Select(e, s);
     },
     1},
    {"MoveThereAndBack",
     [](TGate& e, TSurface& s) {
         Draw(e, s, e.m_x - Half(e), e.m_y - Half(e));
         Select(e, s);
         Move(e, s, e.m_x, e.m_y, e.m_x + 37, e.m_y - 21);
         // Move has set the centre by now, so this call starts from (137, 69) and ends at (100,
         // 90) again.
         Move(e, s, e.m_x, e.m_y, e.m_x - 37, e.m_y + 21);
         Deselect(e, s);
         Hide(e, s, e.m_x, e.m_y);
     },
     0},
};

class ElementRoundTripTest : public ::testing::TestWithParam<std::tuple<TElementCase, TRoundTrip>> {
};

TEST_P(ElementRoundTripTest, LeavesTheSurfaceAsItWas) {
    const auto& [elementCase, trip] = GetParam();
    TElement element(elementCase);
    TSurface surface(kWidth, kHeight);
    // Noise rather than white, so that a pixel painted over instead of combined by exclusive-or
    // cannot come back by chance of being white already.
    FillNoise(surface, 7);
    const TSurface before = surface;
    trip.run(*element, surface);
    EXPECT_TRUE(SameSurface(surface, before));
    EXPECT_EQ(element->m_selected, trip.selectedAfter);
    EXPECT_EQ(element->m_x, kCentreX);
    EXPECT_EQ(element->m_y, kCentreY);
}

INSTANTIATE_TEST_SUITE_P(Elements, ElementRoundTripTest,
                         ::testing::Combine(::testing::ValuesIn(kElements),
                                            ::testing::ValuesIn(kRoundTrips)),
                         [](const auto& info) {
                             // Names such as AndGate_DrawTwice; they must be unique, and the five
                             // elements and six sequences give 30 of them.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

class ElementDrawingTest : public ::testing::TestWithParam<TElementCase> {};

TEST_P(ElementDrawingTest, DrawPutsThePlainPictureAtTheCorner) {
    TElement element(GetParam());
    TSurface surface(kWidth, kHeight);
    // The corner is given apart from the centre, which stays at (100, 90), so a Draw that used the
    // centre would fail here.
    Draw(*element, surface, 10, 20);
    EXPECT_TRUE(SameSurface(surface, WithPicture(PlainPictureNumber(*element), 10, 20)));
}

TEST_P(ElementDrawingTest, SelectTurnsThePlainPictureIntoTheSelectedOne) {
    TElement element(GetParam());
    const int half = HalfSide(*element);
    TSurface surface(kWidth, kHeight);
    Draw(*element, surface, kCentreX - half, kCentreY - half);

    Select(*element, surface);
    EXPECT_EQ(element->m_selected, 1);
    EXPECT_TRUE(SameSurface(
        surface, WithPicture(SelectedPictureNumber(*element), kCentreX - half, kCentreY - half)));

    // Deselecting must lead back to the plain picture exactly, with no trace of the selected one.
    Deselect(*element, surface);
    EXPECT_EQ(element->m_selected, 0);
    EXPECT_TRUE(SameSurface(
        surface, WithPicture(PlainPictureNumber(*element), kCentreX - half, kCentreY - half)));
}

TEST_P(ElementDrawingTest, ErasePaintsExactlyTheSquareWhite) {
    TElement element(GetParam());
    const int half = HalfSide(*element);
    TSurface surface(kWidth, kHeight);
    FillNoise(surface, 3);
    // Starts from the same noise, so the comparison also catches any pixel changed outside the
    // square.
    TSurface expected = surface;
    expected.CopyPicture(TPicture(2 * half, 2 * half, kWhite), kCentreX - half, kCentreY - half);

    Erase(*element, surface);
    EXPECT_TRUE(SameSurface(surface, expected));
}

// The old place comes from the arguments alone, so the move works as well after the model's
// MoveElement has set the centre.
TEST_P(ElementDrawingTest, MoveCarriesTheSelectedPictureAndLeavesNothingBehind) {
    for (const bool centreMovedFirst : {false, true}) {
        SCOPED_TRACE(centreMovedFirst ? "centre moved first" : "centre at the old place");
        TElement element(GetParam());
        const int half = HalfSide(*element);
        TSurface surface(kWidth, kHeight);
        Draw(*element, surface, kCentreX - half, kCentreY - half);
        Select(*element, surface);
        // Now the centre says 110 while the picture still stands round 100; a Move that took the
        // old place from the element would leave that picture behind.
        if (centreMovedFirst) {
            element->m_x = kCentreX + 10;
        }

        Move(*element, surface, kCentreX, kCentreY, kCentreX + 10, kCentreY);
        EXPECT_EQ(element->m_x, kCentreX + 10);
        EXPECT_EQ(element->m_y, kCentreY);
        EXPECT_EQ(element->m_selected, 1);
        EXPECT_TRUE(SameSurface(surface, WithPicture(SelectedPictureNumber(*element),
                                                     kCentreX + 10 - half, kCentreY - half)));
    }
}

INSTANTIATE_TEST_SUITE_P(Elements, ElementDrawingTest, ::testing::ValuesIn(kElements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GateDrawing, MoveFromTheExampleLeavesTheSelectedPictureAtTheNewCorner) {
    TGate gate(AND);
    gate.m_x = 100;
    gate.m_y = 100;
    TSurface surface(kWidth, kHeight);
    // Corners are the centre less 32: 100 - 32 = 68 here, and 110 - 32 = 78 after the move. The
    // expected picture number is written out, so this also checks which picture is chosen without
    // asking SelectedPictureNumber.
    Draw(gate, surface, 68, 68);
    Select(gate, surface);
    Move(gate, surface, 100, 100, 110, 100);
    EXPECT_EQ(gate.m_x, 110);
    EXPECT_TRUE(SameSurface(surface, WithPicture(150, 78, 68)));
}

struct TRectCase {
    const char* name;
    bool input;
    int left, top, right, bottom;
    // The expected result of InRect, 1 or 0.
    int inside;
};

void PrintTo(const TRectCase& c, std::ostream* out) {
    *out << c.name;
}

// A gate at (100, 90) occupies 68..132 x 58..122; an input there 88..112 x 78..102.
const TRectCase kRectCases[] = {
    {"GateExactSquare", false, 68, 58, 132, 122, 1},
    {"GateLeftMovedIn", false, 69, 58, 132, 122, 0},
    {"GateTopMovedIn", false, 68, 59, 132, 122, 0},
    {"GateRightMovedIn", false, 68, 58, 131, 122, 0},
    {"GateBottomMovedIn", false, 68, 58, 132, 121, 0},
    {"GateWellInside", false, 10, 10, 200, 200, 1},
    {"GateCornersSwapped", false, 200, 200, 10, 10, 0},
    {"GateRightLeftOfLeft", false, 132, 58, 68, 122, 0},
    {"InputExactSquare", true, 88, 78, 112, 102, 1},
    {"InputLeftMovedIn", true, 89, 78, 112, 102, 0},
    {"InputTopMovedIn", true, 88, 79, 112, 102, 0},
    {"InputRightMovedIn", true, 88, 78, 111, 102, 0},
    {"InputBottomMovedIn", true, 88, 78, 112, 101, 0},
};

class InRectTest : public ::testing::TestWithParam<TRectCase> {};

// The exact square counts as inside, and moving one border in by a single pixel makes it 0.
// Swapped corners are not put in order: 200, 200, 10, 10 gives 0 although the gate lies between
// them.
TEST_P(InRectTest, WholeSquareInsideBordersIncluded) {
    const TRectCase& c = GetParam();
    // The positions rely on the order of kElements: 3 is TrueInput and 0 is AndGate, so a new row
    // belongs at the end.
    TElement element(c.input ? kElements[3] : kElements[0]);
    EXPECT_EQ(InRect(*element, c.left, c.top, c.right, c.bottom), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Borders, InRectTest, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowInputCount, GateWithoutInputsDrawsNothing) {
    TGate gate(AND);
    TSurface surface(kWidth, kHeight);
    // With no inputs the result is -1 and the surface must stay white.
    EXPECT_EQ(ShowInputCount(gate, surface, 100, 100), -1);
    EXPECT_EQ(CountNonWhite(surface), 0);
}

TEST(ShowInputCount, NotShownPictureForTheCountCentredAtThePoint) {
    struct TCountCase {
        int kind;
        int inputs;
        int visited;
        int value;
        // Written out as a number, so the choice by kind, inputs, visited mark and value is
        // checked independently of the functions that make it.
        int picture;
    };
    const TCountCase cases[] = {
        {AND, 3, 0, kUnknown, 179}, {AND, 2, 1, kTrue, 130},       {OR, 7, 1, kFalse, 253},
        {NOT, 1, 1, kTrue, 135},    {BUFFER, 1, 0, kUnknown, 137},
    };
    for (const TCountCase& c : cases) {
        TGate gate(c.kind);
        gate.m_inputCount = c.inputs;
        gate.m_visited = c.visited;
        gate.m_value = c.value;
        gate.m_x = 10; // the centre passed in counts, not the gate's own
        gate.m_y = 10;
        TSurface surface(kWidth, kHeight);
        EXPECT_EQ(ShowInputCount(gate, surface, 120, 80), 0);
        // The corner is the point passed in less the half side of 32: 120 - 32 = 88 and 80 - 32 =
        // 48.
        EXPECT_TRUE(SameSurface(surface, WithPicture(c.picture, 88, 48)))
            << "kind " << c.kind << ", " << c.inputs << " inputs";
    }
}

} // namespace
