/*
 * Checks how links between elements are routed, painted, selected, erased and hit-tested on a
 * small pixel surface. Tables of end points and expected vertices feed parameterized tests, which
 * build a link through a fixture and compare its route. The same cases then go through painting,
 * where the pixels on the surface serve as the reference for the hit test, and through draw and
 * hide round trips. The link itself carries the drawn and selected flags between calls, so the
 * order of calls on one link matters. Single tests at the end pin down colours, the dotted
 * selection, erasing, hit borders and empty routes.
 */
#include "LinkDrawing.h"

#include "DrawingTestSupport.h"
#include "TGate.h"
#include "TGateLink.h"
#include "TInput.h"
#include "TInputLink.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace drawing;

// Writes vertices in route order, as in "{ (100, 112) (100, 150) }"; an empty route gives "{ }".
std::ostream& operator<<(std::ostream& out, const TRoute& route) {
    out << "{";
    for (const TRoutePoint& p : route) {
        out << " (" << p.x << ", " << p.y << ")";
    }
    return out << " }";
}

namespace {

// The table routes stay between x 100 and 364 and between y 26 and 200, so the 4-pixel band around
// each of them also fits on the surface. A new case should keep that margin.
constexpr int kWidth = 480;
constexpr int kHeight = 320;

// Colours as read back from a white surface; the tests do not look for them on noise.
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kRed = 0xFF0000;
constexpr TColor kBlue = 0x0000FF;

// An input element and a target gate, with an input link between them whose end is set.
struct TInputLinkFixture {
    TInput source;
    TGate target{AND};
    // Must stay below source and target: members are initialized in declaration order, so both
    // elements are constructed before the link receives their addresses.
    TInputLink link{&source, &target};

    // Only the end is stored on the link; the start of the route is derived from the input's
    // centre.
    TInputLinkFixture(int value, int xs, int ys, int xe, int ye) : source(value) {
        source.m_x = xs;
        source.m_y = ys;
        link.m_endX = xe;
        link.m_endY = ye;
    }
};

// Two gates and a gate link between them with both ends set.
struct TGateLinkFixture {
    TGate source{OR};
    TGate target{AND};
    TGateLink link{&source, &target};

    // Here the start is stored on the link as well, so the route cases need no position on either
    // gate.
    TGateLinkFixture(int value, int x1, int y1, int x2, int y2) {
        source.m_value = value;
        link.m_startX = x1;
        link.m_startY = y1;
        link.m_endX = x2;
        link.m_endY = y2;
    }
};

struct TRouteCase {
    const char* name;
    int fromX, fromY; // the input's centre, or the gate link's start
    int toX, toY;     // the end point
    // Expected vertices from source to end point. Empty means no line, which the tables expect
    // where a coordinate is 0 and where both points coincide.
    TRoute route;
};

// Found by GoogleTest through the type's namespace; without it a failing case would be shown as
// raw bytes.
void PrintTo(const TRouteCase& c, std::ostream* out) {
    *out << c.name;
}

// Lines start 12 pixels from the centre: going right and down from y 100, at 112. A line going
// left approaches from 32 pixels before the end, 200 - 32 = 168. If the end is at most 32 higher
// or lower, the line first leaves on the opposite side and runs level 32 from the centre, at 100 -
// 32 = 68 for a lower or level end and 132 for a higher one. At a difference of 33 it leaves
// straight from the left edge, at 300 - 12 = 288.
const TRouteCase kInputRoutes[] = {
    {"RightAndDown", 100, 100, 200, 150, {{100, 112}, {100, 150}, {200, 150}}},
    {"RightAndUp", 100, 150, 200, 100, {{100, 138}, {100, 100}, {200, 100}}},
    {"RightLevel", 100, 100, 200, 100, {{112, 100}, {200, 100}}},
    {"LeftSlightlyLower",
     300,
     100,
     200,
     120,
     {{300, 88}, {300, 68}, {168, 68}, {168, 120}, {200, 120}}},
    {"LeftExactly32Lower",
     300,
     100,
     200,
     132,
     {{300, 88}, {300, 68}, {168, 68}, {168, 132}, {200, 132}}},
    {"LeftMoreThan32Lower", 300, 100, 200, 133, {{288, 100}, {168, 100}, {168, 133}, {200, 133}}},
    {"LeftFarLower", 300, 100, 200, 200, {{288, 100}, {168, 100}, {168, 200}, {200, 200}}},
    {"LeftLevel", 300, 100, 200, 100, {{300, 88}, {300, 68}, {168, 68}, {168, 100}, {200, 100}}},
    {"LeftSlightlyHigher",
     300,
     100,
     200,
     80,
     {{300, 112}, {300, 132}, {168, 132}, {168, 80}, {200, 80}}},
    {"LeftExactly32Higher",
     300,
     100,
     200,
     68,
     {{300, 112}, {300, 132}, {168, 132}, {168, 68}, {200, 68}}},
    {"LeftMoreThan32Higher", 300, 100, 200, 67, {{288, 100}, {168, 100}, {168, 67}, {200, 67}}},
    {"SameColumnBelow", 200, 100, 200, 150, {{188, 100}, {168, 100}, {168, 150}, {200, 150}}},
    {"SameColumnAbove", 200, 150, 200, 100, {{188, 150}, {168, 150}, {168, 100}, {200, 100}}},
    {"EndNotLaidOut", 100, 100, 0, 0, {}},
    {"EndXZero", 100, 100, 0, 150, {}},
    {"EndYZero", 100, 100, 200, 0, {}},
    {"SourceXZero", 0, 100, 200, 150, {}},
    {"EndAtTheCentre", 100, 100, 100, 100, {}},
};

// Forward turns fit a tenth of the horizontal distance, cut to a whole number: (268 - 132) / 10 =
// 13 gives x 145, while 9 / 10 = 0 turns on the start itself and repeats that vertex. Backward
// lines go 32 right, then 64 away from the end's side: 93 - 64 = 29 for a lower or level end, 93 +
// 64 = 157 for a higher one. They return to 32 left of the end, 168 - 32 = 136, but in the same
// column to 96 left, 200 - 96 = 104.
const TRouteCase kGateRoutes[] = {
    {"ForwardUp", 132, 93, 268, 80, {{132, 93}, {145, 93}, {145, 80}, {268, 80}}},
    {"ForwardDown", 132, 93, 268, 120, {{132, 93}, {145, 93}, {145, 120}, {268, 120}}},
    {"ForwardLevel", 132, 93, 268, 93, {{132, 93}, {268, 93}}},
    {"ForwardShortTurnsAtOnce", 100, 50, 109, 60, {{100, 50}, {100, 50}, {100, 60}, {109, 60}}},
    {"BackLower",
     332,
     93,
     168,
     120,
     {{332, 93}, {364, 93}, {364, 29}, {136, 29}, {136, 120}, {168, 120}}},
    {"BackLevel",
     332,
     93,
     168,
     93,
     {{332, 93}, {364, 93}, {364, 29}, {136, 29}, {136, 93}, {168, 93}}},
    {"BackHigher",
     332,
     93,
     168,
     60,
     {{332, 93}, {364, 93}, {364, 157}, {136, 157}, {136, 60}, {168, 60}}},
    {"SameColumnBelow",
     200,
     90,
     200,
     120,
     {{200, 90}, {232, 90}, {232, 26}, {104, 26}, {104, 120}, {200, 120}}},
    {"SameColumnAbove",
     200,
     120,
     200,
     90,
     {{200, 120}, {232, 120}, {232, 184}, {104, 184}, {104, 90}, {200, 90}}},
    {"EndXZero", 132, 93, 0, 80, {}},
    {"StartYZero", 132, 0, 268, 80, {}},
    {"StartEqualsEnd", 132, 93, 132, 93, {}},
};

// GoogleTest needs these names to be unique within a suite and made of letters, digits and
// underscores, so a new case name may hold no spaces or hyphens.
std::string CaseName(const ::testing::TestParamInfo<TRouteCase>& info) {
    return info.param.name;
}

// Two classes keep the tables apart: each is bound to one table and one fixture, and every case
// runs through all tests of its class.
class InputLinkRouteTest : public ::testing::TestWithParam<TRouteCase> {};
class GateLinkRouteTest : public ::testing::TestWithParam<TRouteCase> {};

TEST_P(InputLinkRouteTest, Vertices) {
    const TRouteCase& c = GetParam();
    TInputLinkFixture f(kTrue, c.fromX, c.fromY, c.toX, c.toY);
    EXPECT_EQ(InputLinkRoute(f.link), c.route);
}

TEST_P(GateLinkRouteTest, Vertices) {
    const TRouteCase& c = GetParam();
    TGateLinkFixture f(kTrue, c.fromX, c.fromY, c.toX, c.toY);
    EXPECT_EQ(GateLinkRoute(f.link), c.route);
}

// The painted pixels and the hit test agree: a point hits exactly when a painted pixel lies
// within 4 pixels of it on both axes. This covers every vertex and turn of the route.
template <class TLink> void ExpectHitsMatchPaintedPixels(TLink& link) {
    TSurface surface(kWidth, kHeight);
    Draw(link, surface);
    // One flag per pixel, row by row, set where a hit is expected. For an empty route nothing is
    // painted, so all flags stay 0 and the hit test has to miss everywhere.
    std::vector<char> near(std::size_t(kWidth) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (surface.Pixel(x, y) == kWhite) {
                continue;
            }
            // Clamped to the surface; a column below 0 or past the right edge would otherwise land
            // in a neighbouring row or outside the vector.
            for (int ny = std::max(0, y - 4); ny <= std::min(kHeight - 1, y + 4); ++ny) {
                for (int nx = std::max(0, x - 4); nx <= std::min(kWidth - 1, x + 4); ++nx) {
                    near[std::size_t(ny) * kWidth + std::size_t(nx)] = 1;
                }
            }
        }
    }
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int expected = near[std::size_t(y) * kWidth + std::size_t(x)];
            // The count goes up only on a mismatch, because the left side is tested first. Only
            // the first five are reported, as a wrong route could otherwise produce thousands of
            // messages.
            if (HitTest(link, x, y) != expected && mismatches++ < 5) {
                ADD_FAILURE() << "HitTest at (" << x << ", " << y << ") should be " << expected;
            }
        }
    }
}

TEST_P(InputLinkRouteTest, HitsExactlyNearPaintedPixels) {
    const TRouteCase& c = GetParam();
    TInputLinkFixture f(kTrue, c.fromX, c.fromY, c.toX, c.toY);
    ExpectHitsMatchPaintedPixels(f.link);
}

TEST_P(GateLinkRouteTest, HitsExactlyNearPaintedPixels) {
    const TRouteCase& c = GetParam();
    TGateLinkFixture f(kTrue, c.fromX, c.fromY, c.toX, c.toY);
    ExpectHitsMatchPaintedPixels(f.link);
}

// Draw then Hide, and Select then Deselect then Hide, leave any surface as it was.
template <class TLink> void ExpectRoundTrips(TLink& link) {
    TSurface surface(kWidth, kHeight);
    // Noise instead of white shows that Hide brings back what was under the line and does not just
    // paint background.
    FillNoise(surface, 11);
    const TSurface before = surface;
    Draw(link, surface);
    EXPECT_EQ(link.m_drawn, 1);
    Hide(link, surface);
    EXPECT_EQ(link.m_drawn, 0);
    EXPECT_TRUE(SameSurface(surface, before)) << "Draw then Hide";

    // On white, Select then Deselect leaves the normal line, as a plain Draw does.
    TSurface plain(kWidth, kHeight);
    Draw(link, plain);
    TSurface white(kWidth, kHeight);
    // The flags belong to the link and not to a surface: m_drawn is already 1 here from drawing on
    // plain, and this call still has to paint the new surface.
    Draw(link, white);
    // m_drawn stands for the normal line alone, so it drops to 0 while the link is selected and
    // returns to 1 on Deselect.
    Select(link, white);
    EXPECT_EQ(link.m_selected, 1);
    EXPECT_EQ(link.m_drawn, 0);
    Deselect(link, white);
    EXPECT_EQ(link.m_selected, 0);
    EXPECT_EQ(link.m_drawn, 1);
    EXPECT_TRUE(SameSurface(white, plain)) << "Select then Deselect";
}

TEST_P(InputLinkRouteTest, DrawHideAndSelectDeselectRoundTrip) {
    const TRouteCase& c = GetParam();
    // False here and unknown in the gate version send the other line colours through the round
    // trip; the route and hit tests above use true.
    TInputLinkFixture f(kFalse, c.fromX, c.fromY, c.toX, c.toY);
    ExpectRoundTrips(f.link);
}

TEST_P(GateLinkRouteTest, DrawHideAndSelectDeselectRoundTrip) {
    const TRouteCase& c = GetParam();
    TGateLinkFixture f(kUnknown, c.fromX, c.fromY, c.toX, c.toY);
    ExpectRoundTrips(f.link);
}

// The parts join into names such as Cases/InputLinkRouteTest.Vertices/RightLevel, which can be
// used to filter for a single case.
INSTANTIATE_TEST_SUITE_P(Cases, InputLinkRouteTest, ::testing::ValuesIn(kInputRoutes), CaseName);
INSTANTIATE_TEST_SUITE_P(Cases, GateLinkRouteTest, ::testing::ValuesIn(kGateRoutes), CaseName);

// The normal line's colour on white follows the source's value; its final vertex, the pin,
// is not painted.
TEST(LinkDrawing, NormalLineColourFollowsTheSourceValue) {
    struct TColourCase {
        bool gateLink;
        int value;
        TColor seen;
    };
    const TColourCase cases[] = {
        {false, kTrue, kGreen}, {false, kFalse, kRed},   {true, kTrue, kGreen},
        {true, kFalse, kRed},   {true, kUnknown, kBlue},
    };
    for (const TColourCase& c : cases) {
        TSurface surface(kWidth, kHeight);
        if (c.gateLink) {
            TGateLinkFixture f(c.value, 100, 100, 200, 100);
            Draw(f.link, surface);
        } else {
            // The centre at 88 puts the line's start at 88 + 12 = 100, so both kinds of link cover
            // x 100 to 199 and share the checks below: 100 painted pixels, with the pin at 200
            // left white.
            TInputLinkFixture f(c.value, 88, 100, 200, 100);
            Draw(f.link, surface);
        }
        const std::string what =
            (c.gateLink ? "gate link, value " : "input link, value ") + std::to_string(c.value);
        EXPECT_EQ(surface.Pixel(100, 100), c.seen) << what;
        EXPECT_EQ(surface.Pixel(199, 100), c.seen) << what;
        EXPECT_EQ(surface.Pixel(200, 100), kWhite) << what;
        EXPECT_EQ(CountNonWhite(surface), 100) << what;
    }
}

TEST(LinkDrawing, SelectShowsABlueDottedLineFromAnyState) {
    // With 1 the green line is already there and Select must take it away first, or the gaps
    // between the dots would not be white.
    for (const int drawnFirst : {0, 1}) {
        TGateLinkFixture f(kTrue, 100, 100, 200, 100);
        TSurface surface(kWidth, kHeight);
        if (drawnFirst == 1) {
            Draw(f.link, surface);
        }
        Select(f.link, surface);
        EXPECT_EQ(f.link.m_selected, 1);
        EXPECT_EQ(f.link.m_drawn, 0);
        // Dots fall on even distances from the start, 100, 102 and so on up to 198, which makes 50
        // of the 100 pixels.
        for (int x = 100; x < 200; ++x) {
            EXPECT_EQ(surface.Pixel(x, 100), (x - 100) % 2 == 0 ? kBlue : kWhite) << "x " << x;
        }
        EXPECT_EQ(CountNonWhite(surface), 50);
    }
}

TEST(LinkDrawing, EraseLeavesTheRouteWhite) {
    TInputLinkFixture f(kTrue, 300, 100, 200, 200);
    TSurface surface(kWidth, kHeight);
    FillNoise(surface, 5);
    Draw(f.link, surface);
    Erase(f.link, surface);
    EXPECT_EQ(f.link.m_drawn, 0);
    TSurface expected(kWidth, kHeight);
    // The same seed has to give the same noise, so that the two surfaces can differ only through
    // the link calls.
    FillNoise(expected, 5);
    // Unlike Hide, Erase does not restore the noise: the result must equal the route drawn once
    // with the erase pen on a surface that never held the line.
    DrawRoute(InputLinkRoute(f.link), expected, kErasePen);
    EXPECT_TRUE(SameSurface(surface, expected));
    // The route is (288, 100), (168, 100), (168, 200), (200, 200); these two points are its first
    // vertex and the middle of its descent.
    EXPECT_EQ(surface.Pixel(288, 100), kWhite);
    EXPECT_EQ(surface.Pixel(168, 150), kWhite);
}

TEST(LinkDrawing, EmptyRouteDrawsNothingButCountsAsDrawn) {
    TInputLinkFixture f(kTrue, 100, 100, 0, 0);
    TSurface surface(kWidth, kHeight);
    Draw(f.link, surface);
    // The flag records that Draw was called, not that pixels changed.
    EXPECT_EQ(f.link.m_drawn, 1);
    EXPECT_EQ(CountNonWhite(surface), 0);
    Select(f.link, surface);
    EXPECT_EQ(CountNonWhite(surface), 0);
}

struct THitCase {
    const char* name;
    int x, y;
    // Compared for equality with the result of HitTest, so a hit must be exactly 1 and not merely
    // non-zero.
    int hit;
};

void PrintTo(const THitCase& c, std::ostream* out) {
    *out << c.name;
}

// A gate link from (100, 100) right to (200, 100), then an input link from (300, 50) whose
// line runs down x = 300 from (300, 62) to (300, 150) and right to (400, 150).
const THitCase kStraightHits[] = {
    {"FourBelow", 150, 104, 1},
    {"FiveBelow", 150, 105, 0},
    {"FourAbove", 150, 96, 1},
    {"FiveAbove", 150, 95, 0},
    {"FourBeforeTheStart", 96, 100, 1},
    {"FiveBeforeTheStart", 95, 100, 0},
    {"FourPastTheLastPaintedPixel", 203, 100, 1},
    {"FourPastTheEndPoint", 204, 100, 0},
    {"DiagonalFourFromTheEnd", 203, 104, 1},
    {"DiagonalJustOutside", 204, 104, 0},
};

// The reach is a square, not a circle: (304, 146) is 4 off both runs and hits, while (295, 155) is
// 5 off the corner (300, 150) on both axes and misses. The last painted pixel is at x 399, so 404
// is 5 away.
const THitCase kTurningHits[] = {
    {"FourLeftOfTheDescent", 296, 100, 1}, {"FiveRightOfTheDescent", 305, 100, 0},
    {"FourAboveTheTopEdge", 300, 58, 1},   {"FiveAboveTheTopEdge", 300, 57, 0},
    {"InsideTheCorner", 304, 146, 1},      {"OutsideTheCorner", 295, 155, 0},
    {"AlongTheLastRun", 350, 154, 1},      {"PastTheEndPoint", 404, 150, 0},
};

class StraightHitTest : public ::testing::TestWithParam<THitCase> {};
class TurningHitTest : public ::testing::TestWithParam<THitCase> {};

TEST_P(StraightHitTest, ReachesFourPixelsOnBothAxes) {
    const THitCase& c = GetParam();
    TGateLinkFixture f(kTrue, 100, 100, 200, 100);
    EXPECT_EQ(HitTest(f.link, c.x, c.y), c.hit);
}

TEST_P(TurningHitTest, ReachesFourPixelsOnBothAxes) {
    const THitCase& c = GetParam();
    TInputLinkFixture f(kTrue, 300, 50, 400, 150);
    EXPECT_EQ(HitTest(f.link, c.x, c.y), c.hit);
}

std::string HitName(const ::testing::TestParamInfo<THitCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Borders, StraightHitTest, ::testing::ValuesIn(kStraightHits), HitName);
INSTANTIATE_TEST_SUITE_P(Borders, TurningHitTest, ::testing::ValuesIn(kTurningHits), HitName);

// The scan includes the source positions themselves, since a link without a route must not react
// there either. ASSERT stops at the first wrong point instead of reporting up to 120000 of them.
TEST(LinkDrawing, EmptyRoutesAndEmptySegmentsAreNeverHit) {
    TInputLinkFixture unlaid(kTrue, 100, 100, 0, 0);
    TGateLinkFixture noEnd(kTrue, 132, 93, 0, 80);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            ASSERT_EQ(HitTest(unlaid.link, x, y), 0) << x << ", " << y;
            ASSERT_EQ(HitTest(noEnd.link, x, y), 0) << x << ", " << y;
        }
    }
    // A segment between equal vertices has no painted pixel, so even its own point misses. Such a
    // segment occurs in real routes, as in ForwardShortTurnsAtOnce.
    EXPECT_EQ(RouteHit(TRoute{{100, 100}, {100, 100}}, 100, 100), 0);
}

} // namespace
