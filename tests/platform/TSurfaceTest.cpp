/*
 * Drawing on TSurface is checked pixel by pixel: lines, dotted pens, frames, picture transfers and
 * resizing. Many tests draw on a fresh white surface and compare the set of changed pixels from
 * Painted with one worked out by hand. Others start from Noise colours and compare whole pixel
 * arrays, which shows that exclusive-or drawing undoes itself. Clipping is tested by repeating a
 * drawing on a larger surface, shifted by a margin, and comparing the shared window. The pen,
 * current position and dot pattern are state kept by the surface, so the order of SetPen, MoveTo
 * and LineTo matters throughout.
 */
#include "TSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

using TPoint = std::pair<int, int>;
using TPoints = std::set<TPoint>;

// New surfaces start in this colour, and Painted takes it as the background. Drawing that leaves a
// pixel white is therefore invisible to Painted.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
// Copy mode is needed here: exclusive-or with black changes nothing, and Painted would find no
// pixels.
const TPen kBlackPen = TPen::Solid(kBlack, TPenMode::Copy);

// The pixels that are no longer white.
TPoints Painted(const TSurface& surface) {
    TPoints points;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.Pixel(x, y) != kWhite) {
                points.insert({x, y});
            }
        }
    }
    return points;
}

// Each call uses a new surface, so neither old pixels nor a dot pattern carry over. Coordinates
// should stay within 0 to 39, because pixels clipped away are missing from the result.
TPoints LinePixels(int x0, int y0, int x1, int y1, const TPen& pen = kBlackPen) {
    TSurface surface(40, 40);
    surface.SetPen(pen);
    surface.MoveTo(x0, y0);
    surface.LineTo(x1, y1);
    return Painted(surface);
}

// Deterministic pseudo-random colours, so that exclusive-or tests see every bit flip.
std::vector<TColor> Noise(std::size_t count, unsigned seed) {
    std::vector<TColor> colors(count);
    for (TColor& color : colors) {
        // Unsigned arithmetic wraps round without undefined behaviour, so a given seed yields the
        // same sequence on each run.
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few steps, so they are shifted out. The
        // mask keeps the unused top byte clear, as stored colours are expected to have it.
        color = (seed >> 8) & 0xFFFFFF;
    }
    return colors;
}

// CopyPicture replaces the pixels, so the result depends on the size and seed alone and not on
// what was drawn before.
void FillNoise(TSurface& surface, unsigned seed) {
    const std::vector<TColor> colors = Noise(std::size_t(surface.Width()) * surface.Height(), seed);
    TPicture picture(surface.Width(), surface.Height(), 0);
    picture.pixels = colors;
    surface.CopyPicture(picture, 0, 0);
}

TPicture NoisePicture(int width, int height, unsigned seed) {
    TPicture picture(width, height, 0);
    // The constructor has already sized the vector to width times height; the noise must keep that
    // count so that the picture's rows still line up.
    picture.pixels = Noise(picture.pixels.size(), seed);
    return picture;
}

// Takes the pixels as one run of width times height colours, row after row, so two surfaces of the
// same size can be compared with a single equality.
std::vector<TColor> Pixels(const TSurface& surface) {
    return {surface.Data(), surface.Data() + std::size_t(surface.Width()) * surface.Height()};
}

// ---- Lines -----------------------------------------------------------------------------------

struct TLineCase {
    // Used as the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores only.
    const char* name;
    int dx, dy;
    std::vector<TPoint> offsets; // painted pixels relative to the start (10, 10)
};

// GoogleTest finds this function through the argument's namespace. Without it a failing case would
// be shown as raw bytes.
void PrintTo(const TLineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEndPixels : public testing::TestWithParam<TLineCase> {};

TEST_P(LineEndPixels, PaintsFromTheFirstPixelUpToButExcludingTheLast) {
    const TLineCase& c = GetParam();
    TPoints expected;
    for (const auto& [x, y] : c.offsets) {
        expected.insert({10 + x, 10 + y});
    }
    EXPECT_EQ(LinePixels(10, 10, 10 + c.dx, 10 + c.dy), expected);
}

// The minor coordinate is the ideal line rounded to the nearest pixel. For EastShallowDown (5, 2)
// the ideal rows at columns 1 to 4 are 0.4, 0.8, 1.2 and 1.6, which give 0, 1, 1 and 2. In TieUp
// (4, -2) column 1 lies at -0.5 and takes -1, the smaller value, while TieDown has 0.5 there and
// takes 0. A line of no length paints nothing, because its only pixel is also its excluded end.
INSTANTIATE_TEST_SUITE_P(
    AllDirections, LineEndPixels,
    testing::Values(
        TLineCase{"East", 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        TLineCase{"West", -4, 0, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
        TLineCase{"South", 0, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        TLineCase{"North", 0, -4, {{0, 0}, {0, -1}, {0, -2}, {0, -3}}},
        TLineCase{"SouthEast", 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        TLineCase{"NorthEast", 3, -3, {{0, 0}, {1, -1}, {2, -2}}},
        TLineCase{"SouthWest", -3, 3, {{0, 0}, {-1, 1}, {-2, 2}}},
        TLineCase{"NorthWest", -3, -3, {{0, 0}, {-1, -1}, {-2, -2}}},
        TLineCase{"EastShallowDown", 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        TLineCase{"EastShallowUp", 5, -2, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}}},
        TLineCase{"WestShallowDown", -5, 2, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 2}}},
        TLineCase{"WestShallowUp", -5, -2, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}}},
        TLineCase{"SouthSteepRight", 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        TLineCase{"SouthSteepLeft", -2, 5, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-2, 4}}},
        TLineCase{"NorthSteepRight", 2, -5, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}}},
        TLineCase{"NorthSteepLeft", -2, -5, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}}},
        // Exactly half-way: the smaller coordinate wins, whichever way the line runs.
        TLineCase{"TieDown", 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        TLineCase{"TieUp", 4, -2, {{0, 0}, {1, -1}, {2, -1}, {3, -2}}},
        TLineCase{"TieUpBackwards", -4, 2, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}}},
        TLineCase{"TieSteep", 2, -4, {{0, 0}, {0, -1}, {1, -2}, {1, -3}}},
        TLineCase{"ZeroLength", 0, 0, {}}),
    [](const testing::TestParamInfo<TLineCase>& info) { return std::string(info.param.name); });

// Every line from the centre of a 25 x 25 neighbourhood: one pixel per step along the major
// axis, each as close to the ideal line as a pixel can be, and the same pixels both ways round.
TEST(SurfaceLine, EveryDirectionFollowsTheIdealLineAndIsReversible) {
    // From 20, offsets of up to 12 reach 8 to 32, inside the 40 x 40 surface of LinePixels, so
    // clipping plays no part.
    const int cx = 20;
    const int cy = 20;
    for (int dy = -12; dy <= 12; ++dy) {
        for (int dx = -12; dx <= 12; ++dx) {
            SCOPED_TRACE(testing::Message() << "dx " << dx << " dy " << dy);
            const TPoints forward = LinePixels(cx, cy, cx + dx, cy + dy);
            const int steps = std::max(std::abs(dx), std::abs(dy));
            // The set drops duplicates, so this count also shows that no step painted a pixel
            // already painted.
            ASSERT_EQ(int(forward.size()), steps);
            if (steps == 0) {
                continue;
            }
            EXPECT_TRUE(forward.count({cx, cy}));
            EXPECT_FALSE(forward.count({cx + dx, cy + dy}));
            // On an exact diagonal both axes advance at each step and either could be the major
            // one.
            const bool xMajor = std::abs(dx) >= std::abs(dy);
            for (const auto& [x, y] : forward) {
                // |minor - ideal minor| <= 1/2, in integers: |2 * (minor * n - major * rise)| <= n.
                const int major = xMajor ? x - cx : y - cy;
                const int minor = xMajor ? y - cy : x - cx;
                // n is negative for lines running left or up, hence the absolute value on both
                // sides below. For dx 5, dy 2 the pixel (2, 1) gives |2 * (1 * 5 - 2 * 2)| = 2,
                // within 5, while (2, 0) would give 8 and fail.
                const int n = xMajor ? dx : dy;
                const int rise = xMajor ? dy : dx;
                EXPECT_LE(std::abs(2 * (minor * n - major * rise)), std::abs(n)) << x << "," << y;
            }
            // Each direction leaves out its own last pixel, so the missing end is added to both
            // sets before comparing. They agree only because ties are settled by coordinate and
            // not by the direction of travel.
            TPoints backward = LinePixels(cx + dx, cy + dy, cx, cy);
            TPoints forwardWithEnd = forward;
            forwardWithEnd.insert({cx + dx, cy + dy});
            backward.insert({cx, cy});
            EXPECT_EQ(forwardWithEnd, backward);
        }
    }
}

// The exclusive-or pen reveals double painting: a corner drawn by two sides would turn white again
// and drop out of Painted.
TEST(SurfaceLine, LineToMovesTheCurrentPositionSoCornersArePaintedOnce) {
    TSurface surface(12, 12);
    const TColor color = RgbColor(255, 0, 255);
    surface.SetPen(TPen::Solid(color, TPenMode::Xor));
    surface.MoveTo(1, 1);
    surface.LineTo(5, 1);
    EXPECT_EQ(surface.CurrentX(), 5);
    EXPECT_EQ(surface.CurrentY(), 1);
    surface.LineTo(5, 5);
    surface.LineTo(1, 5);
    surface.LineTo(1, 1);

    TPoints expected;
    for (int k = 1; k < 5; ++k) {
        // Each corner belongs to the side that starts there. The top takes x 1 to 4, the right
        // side y 1 to 4, the bottom x 2 to 5 and the left side y 2 to 5, 16 pixels in all.
        expected.insert({{k, 1}, {5, k}, {k + 1, 5}, {1, k + 1}});
    }
    EXPECT_EQ(Painted(surface), expected);
    for (const auto& [x, y] : expected) {
        EXPECT_EQ(surface.Pixel(x, y), kWhite ^ color) << x << "," << y;
    }
}

TEST(SurfaceLine, PenModesCopyOrCombineWithTheBackground) {
    const TColor background = RgbColor(0x12, 0x34, 0x56);
    const TColor ink = RgbColor(0x0F, 0xF0, 0xAA);
    TSurface surface(4, 2);
    surface.Fill(background);

    surface.SetPen(TPen::Solid(ink, TPenMode::Copy));
    surface.MoveTo(0, 0);
    // The end pixel is excluded, so the line has to aim one column past the edge to cover all four
    // pixels.
    surface.LineTo(4, 0);
    surface.SetPen(TPen::Solid(ink, TPenMode::Xor));
    surface.MoveTo(0, 1);
    surface.LineTo(4, 1);

    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(surface.Pixel(x, 0), ink);
        // Channel by channel this is 0x12 ^ 0x0F = 0x1D, 0x34 ^ 0xF0 = 0xC4 and 0x56 ^ 0xAA =
        // 0xFC.
        EXPECT_EQ(surface.Pixel(x, 1), background ^ ink);
    }
}

TEST(SurfaceLine, PenColourKeepsTheUnusedTopByteClear) {
    TSurface surface(3, 1);
    // The result on white must be 0xFF00FF. If the pen kept its top byte, the pixel would become
    // 0xFFFF00FF and no longer equal the plain colour.
    surface.SetPen(TPen::Solid(0xFF00FF00, TPenMode::Xor));
    surface.MoveTo(0, 0);
    surface.LineTo(3, 0);
    EXPECT_EQ(surface.Pixel(1, 0), kWhite ^ 0x00FF00u);
}

// ---- Dotted pen ------------------------------------------------------------------------------

TEST(SurfaceDottedPen, PaintsEveryOtherPixelStartingWithTheFirst) {
    const TPen dotted = TPen::Dotted(kBlack, TPenMode::Copy);
    EXPECT_EQ(LinePixels(2, 3, 9, 3, dotted), (TPoints{{2, 3}, {4, 3}, {6, 3}, {8, 3}}));
    // Dots are counted in steps from the start of the line, not by coordinate: drawn from the
    // right, the same row gets its odd columns.
    EXPECT_EQ(LinePixels(9, 3, 2, 3, dotted), (TPoints{{9, 3}, {7, 3}, {5, 3}, {3, 3}}));
    EXPECT_EQ(LinePixels(4, 9, 4, 4, dotted), (TPoints{{4, 9}, {4, 7}, {4, 5}}));
    // On a sloping line the count follows the major axis, so steps 0, 2 and 4 of the five are
    // painted.
    EXPECT_EQ(LinePixels(10, 10, 15, 12, dotted), (TPoints{{10, 10}, {12, 11}, {14, 12}}));
}

TEST(SurfaceDottedPen, PatternRunsOnAcrossLineToAndRestartsAtMoveToAndSetPen) {
    const TPen dotted = TPen::Dotted(kBlack, TPenMode::Copy);
    TSurface surface(12, 12);
    surface.SetPen(dotted);
    // An elbow of 3 + 4 pixels: the pattern goes round the corner without a break.
    surface.MoveTo(0, 0);
    surface.LineTo(3, 0);
    // The first leg used steps 0 to 2, so (3, 0) is step 3 and stays blank, while (3, 1) and (3,
    // 3) are steps 4 and 6.
    surface.LineTo(3, 4);
    EXPECT_EQ(Painted(surface), (TPoints{{0, 0}, {2, 0}, {3, 1}, {3, 3}}));

    surface.Fill(kWhite);
    surface.MoveTo(0, 0);
    surface.LineTo(3, 0);
    // MoveTo starts the pattern afresh, so columns 5 and 7 are painted. Had it run on from step 3,
    // only column 6 would be.
    surface.MoveTo(5, 5);
    surface.LineTo(8, 5);
    EXPECT_EQ(Painted(surface), (TPoints{{0, 0}, {2, 0}, {5, 5}, {7, 5}}));

    surface.Fill(kWhite);
    surface.MoveTo(0, 0);
    surface.LineTo(3, 0);
    // Setting an equal pen restarts the pattern too, but keeps the position: the line goes on from
    // column 3 and paints 3 and 5 instead of 4.
    surface.SetPen(dotted);
    surface.LineTo(6, 0);
    EXPECT_EQ(Painted(surface), (TPoints{{0, 0}, {2, 0}, {3, 0}, {5, 0}}));
}

TEST(SurfaceDottedPen, ZeroLengthLineLeavesThePatternWhereItWas) {
    TSurface surface(12, 3);
    surface.SetPen(TPen::Dotted(kBlack, TPenMode::Copy));
    surface.MoveTo(0, 1);
    surface.LineTo(3, 1);
    // This line has no steps. If it counted as one, the next line would begin on a painted step
    // and mark columns 3 and 5 instead of 4.
    surface.LineTo(3, 1);
    surface.LineTo(6, 1);
    EXPECT_EQ(Painted(surface), (TPoints{{0, 1}, {2, 1}, {4, 1}}));
}

// ---- Exclusive-or restores -------------------------------------------------------------------

TEST(SurfaceXor, TheSameFiguresDrawnTwiceRestoreEveryPixel) {
    struct TFigure {
        TPen pen;
        std::vector<TPoint> vertices; // MoveTo the first, LineTo the rest
    };
    const TColor white = kWhite;
    const std::vector<TFigure> figures = {
        {TPen::Solid(RgbColor(255, 0, 255), TPenMode::Xor), {{5, 5}, {30, 5}, {30, 20}, {50, 20}}},
        {TPen::Dotted(white, TPenMode::Xor), {{40, 10}, {40, 35}, {3, 35}}},
        {TPen::Dotted(white, TPenMode::Xor), {{-10, -7}, {70, 44}, {12, -30}, {12, 80}}},
        {TPen::Solid(RgbColor(255, 255, 0), TPenMode::Xor), {{59, 0}, {0, 39}, {0, 0}, {59, 39}}},
        // Lines over each other: each figure is undone by its own second drawing.
        {TPen::Solid(RgbColor(0, 255, 255), TPenMode::Xor), {{5, 5}, {30, 5}, {5, 5}}},
    };
    TSurface surface(60, 40);
    FillNoise(surface, 7);
    const std::vector<TColor> before = Pixels(surface);

    auto draw = [&](const TFigure& figure) {
        // SetPen and MoveTo put the dot pattern back to its start, so the second drawing of a
        // figure hits the same pixels as the first.
        surface.SetPen(figure.pen);
        surface.MoveTo(figure.vertices[0].first, figure.vertices[0].second);
        for (std::size_t i = 1; i < figure.vertices.size(); ++i) {
            surface.LineTo(figure.vertices[i].first, figure.vertices[i].second);
        }
    };
    for (const TFigure& figure : figures) {
        draw(figure);
    }
    // Guards against a hollow success: if nothing had been drawn, the final comparison would hold
    // as well.
    EXPECT_NE(Pixels(surface), before);
    for (const TFigure& figure : figures) {
        draw(figure);
    }
    EXPECT_EQ(Pixels(surface), before);
}

// ---- Clipping --------------------------------------------------------------------------------

// A small surface must show exactly the window of a larger one on which the same lines lie
// wholly inside, dot pattern included.
TEST(SurfaceClipping, LinesCrossingEveryBorderMatchAnUnclippedDrawing) {
    const int width = 20;
    const int height = 15;
    // The endpoints span -35 to 55 across and -30 to 50 down. Shifted by 40 they become 5 to 95
    // and 10 to 90, inside the 100 x 95 surface.
    const int margin = 40;
    // The values lie far outside, one pixel outside, on the border and inside. Seven by seven
    // starts and ends in two styles make 4802 lines.
    const std::vector<int> xs = {-35, -1, 0, 7, 19, 20, 55};
    const std::vector<int> ys = {-30, -1, 0, 6, 14, 15, 50};
    for (TPenStyle style : {TPenStyle::Solid, TPenStyle::Dotted}) {
        for (int x0 : xs) {
            for (int y0 : ys) {
                for (int x1 : xs) {
                    for (int y1 : ys) {
                        // Exclusive-or makes the comparison stricter than copying would: a pixel
                        // painted twice on one surface only would differ.
                        const TPen pen{style, RgbColor(1, 2, 3), TPenMode::Xor};
                        TSurface small(width, height);
                        small.SetPen(pen);
                        small.MoveTo(x0, y0);
                        small.LineTo(x1, y1);
                        TSurface large(width + 2 * margin, height + 2 * margin);
                        large.SetPen(pen);
                        large.MoveTo(x0 + margin, y0 + margin);
                        large.LineTo(x1 + margin, y1 + margin);
                        for (int y = 0; y < height; ++y) {
                            for (int x = 0; x < width; ++x) {
                                // ASSERT ends the test at the first difference; the message names
                                // the line, so that one case can be repeated alone.
                                ASSERT_EQ(small.Pixel(x, y), large.Pixel(x + margin, y + margin))
                                    << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1
                                    << ") at " << x << "," << y;
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(SurfaceClipping, LinesBetweenExtremeCoordinatesPaintOnlyTheirVisiblePart) {
    TSurface surface(16, 12);
    surface.SetPen(kBlackPen);
    surface.MoveTo(INT_MIN, INT_MIN);
    // The distance along each axis is 2^32 - 1, which does not fit an int, so the stepping
    // arithmetic needs a wider type. Both axes advance together, which puts the visible part on x
    // = y.
    surface.LineTo(INT_MAX, INT_MAX);
    TPoints diagonal;
    for (int k = 0; k < 12; ++k) {
        diagonal.insert({k, k});
    }
    EXPECT_EQ(Painted(surface), diagonal);

    // Ten rows down over two thousand million columns: row 5 all across the surface.
    surface.Fill(kWhite);
    surface.MoveTo(-1000000000, 0);
    // Column 0 is the exact middle, where the ideal row is 5. By column 15 it has risen by only 15
    // * 10 / 2000000000, far too little to change the rounding.
    surface.LineTo(1000000000, 10);
    TPoints row;
    for (int x = 0; x < 16; ++x) {
        row.insert({x, 5});
    }
    EXPECT_EQ(Painted(surface), row);

    surface.Fill(kWhite);
    surface.MoveTo(3, INT_MAX);
    surface.LineTo(3, INT_MIN);
    // Column 3 is crossed from top to bottom, one pixel in each of the 12 rows.
    EXPECT_EQ(Painted(surface).size(), 12u);

    // Lines that never touch the surface.
    surface.Fill(kWhite);
    // Several of these run just past an edge: column -1, row -1, column 16 and row 12. The last
    // one, from (-5, 3) to (3, -5), passes outside the top left corner although its bounding box
    // overlaps the surface, so comparing boxes alone would not rule it out.
    for (auto [x0, y0, x1, y1] : std::vector<std::array<int, 4>>{{INT_MIN, -1, INT_MAX, -1},
                                                                 {-1, INT_MIN, -1, INT_MAX},
                                                                 {16, 0, INT_MAX, 11},
                                                                 {INT_MIN, 20, INT_MAX, 12},
                                                                 {-5, 3, 3, -5}}) {
        surface.MoveTo(x0, y0);
        surface.LineTo(x1, y1);
    }
    EXPECT_TRUE(Painted(surface).empty());
}

TEST(SurfaceClipping, EmptySurfaceAcceptsEverything) {
    TSurface surface;
    surface.SetPen(kBlackPen);
    surface.MoveTo(-3, -3);
    surface.LineTo(5, 2);
    surface.FrameRect(-1, -1, 4, 4);
    surface.XorPicture(TPicture(8, 8, 0x123456), 0, 0);
    // One side of zero still means no pixels, but the other side is kept, as the checks at the end
    // show.
    surface.Resize(7, 0);
    surface.MoveTo(0, -3);
    surface.LineTo(6, 3);
    EXPECT_EQ(surface.Width(), 7);
    EXPECT_EQ(surface.Height(), 0);
}

// ---- Frames ----------------------------------------------------------------------------------

TEST(SurfaceFrame, SolidFrameRunsThroughBothCornersPaintingEachPixelOnce) {
    TSurface surface(12, 12);
    const TColor color = RgbColor(0, 0, 255);
    surface.SetPen(TPen::Solid(color, TPenMode::Xor));
    // Unlike LineTo, a frame includes its far corner: two rows of five pixels and one more on each
    // side make 12. With the exclusive-or pen, a corner painted twice would vanish.
    surface.FrameRect(2, 3, 6, 5);
    TPoints expected;
    for (int x = 2; x <= 6; ++x) {
        expected.insert({{x, 3}, {x, 5}});
    }
    expected.insert({{2, 4}, {6, 4}});
    EXPECT_EQ(Painted(surface), expected);
    for (const auto& [x, y] : expected) {
        EXPECT_EQ(surface.Pixel(x, y), kWhite ^ color);
    }
}

TEST(SurfaceFrame, DegenerateFramesAreALineOrAPixel) {
    TSurface surface(12, 12);
    surface.SetPen(TPen::Solid(RgbColor(0, 0, 255), TPenMode::Xor));
    surface.FrameRect(4, 4, 4, 4);
    EXPECT_EQ(Painted(surface), (TPoints{{4, 4}}));
    // Drawing the same frame again removes it, so the next check sees only the new one. The
    // swapped corners further down do the same for the row.
    surface.FrameRect(4, 4, 4, 4);
    surface.FrameRect(1, 7, 4, 7);
    EXPECT_EQ(Painted(surface), (TPoints{{1, 7}, {2, 7}, {3, 7}, {4, 7}}));
    surface.FrameRect(4, 7, 1, 7);
    surface.FrameRect(9, 3, 9, 1);
    EXPECT_EQ(Painted(surface), (TPoints{{9, 1}, {9, 2}, {9, 3}}));
}

TEST(SurfaceFrame, DottedFrameAlternatesAllTheWayRound) {
    TSurface surface(12, 12);
    surface.SetPen(TPen::Dotted(kBlack, TPenMode::Copy));
    // The top row takes steps 0 to 4, the right side 5 to 7 down to (5, 4), the bottom 8 to 11
    // back to (1, 4), and the left side 12 and 13. Step 6 is therefore (5, 3) and step 8 is (4,
    // 4).
    surface.FrameRect(1, 1, 5, 4);
    // Clockwise from (1, 1): 14 perimeter pixels, the even ones painted.
    EXPECT_EQ(Painted(surface), (TPoints{{1, 1}, {3, 1}, {5, 1}, {5, 3}, {4, 4}, {2, 4}, {1, 3}}));
}

// A rubber band may be drawn from one corner and erased from another, so the dots must not depend
// on the order of the corners. Going round from (3, 4) to (17, 11) takes 14 + 7 = 21 steps, an odd
// number, so a pattern started at the corner given first would paint the other half of the pixels.
TEST(SurfaceFrame, ExclusiveOrFrameWithCornersInAnyOrderRemovesItself) {
    const TPen rubber = TPen::Dotted(kWhite, TPenMode::Xor);
    const int corners[4][4] = {{3, 4, 17, 11}, {17, 11, 3, 4}, {3, 11, 17, 4}, {17, 4, 3, 11}};
    TSurface reference(20, 16);
    reference.SetPen(rubber);
    reference.FrameRect(3, 4, 17, 11);
    for (const auto& first : corners) {
        for (const auto& second : corners) {
            TSurface surface(20, 16);
            FillNoise(surface, 3);
            const std::vector<TColor> before = Pixels(surface);
            surface.SetPen(rubber);
            surface.FrameRect(first[0], first[1], first[2], first[3]);
            surface.FrameRect(second[0], second[1], second[2], second[3]);
            EXPECT_EQ(Pixels(surface), before);

            TSurface single(20, 16);
            single.SetPen(rubber);
            single.FrameRect(first[0], first[1], first[2], first[3]);
            // Beyond cancelling out in pairs, each order has to produce the very same dots as the
            // reference.
            EXPECT_EQ(Pixels(single), Pixels(reference));
        }
    }
}

TEST(SurfaceFrame, LeavesTheLinePositionAndPatternAlone) {
    TSurface surface(12, 12);
    surface.SetPen(TPen::Dotted(kBlack, TPenMode::Copy));
    surface.MoveTo(0, 0);
    surface.LineTo(3, 0);
    surface.FrameRect(6, 6, 9, 9);
    // Wipes the pixels of the line and the frame but keeps the position and the pattern, on which
    // the last check relies.
    surface.Fill(kWhite);
    EXPECT_EQ(surface.CurrentX(), 3);
    EXPECT_EQ(surface.CurrentY(), 0);
    // The first line ended after three steps, so column 3 is blank, 4 is painted and 5 is blank. A
    // frame that restarted the pattern would give 3 and 5.
    surface.LineTo(6, 0);
    EXPECT_EQ(Painted(surface), (TPoints{{4, 0}}));
}

TEST(SurfaceFrame, ClipsHugeAndOffSurfaceFrames) {
    TSurface surface(10, 8);
    surface.SetPen(kBlackPen);
    // The left and right sides lie far outside, so only the top and bottom edges show, across the
    // full width.
    surface.FrameRect(-1000000000, 2, 1000000000, 5);
    TPoints expected;
    for (int x = 0; x < 10; ++x) {
        expected.insert({{x, 2}, {x, 5}});
    }
    EXPECT_EQ(Painted(surface), expected);

    surface.Fill(kWhite);
    // The surface lies inside this frame and none of its edges cross it. The next two frames lie
    // wholly to the left and just past the last pixel, (9, 7).
    surface.FrameRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    surface.FrameRect(-5, -5, -1, 20);
    surface.FrameRect(10, 8, 30, 30);
    EXPECT_TRUE(Painted(surface).empty());

    // Only the bottom right corner of this frame falls on the surface.
    surface.FrameRect(-3, -3, 0, 0);
    EXPECT_EQ(Painted(surface), (TPoints{{0, 0}}));
}

// ---- Pictures --------------------------------------------------------------------------------

TEST(SurfacePicture, ExclusiveOrTransferTwiceRestoresEveryPixel) {
    TSurface surface(100, 80);
    FillNoise(surface, 11);
    const std::vector<TColor> before = Pixels(surface);
    const TPicture gate = NoisePicture(64, 64, 5);
    const TPicture input = NoisePicture(24, 24, 6);
    // Most places hang over a border. At (99, 79) a single pixel of the larger picture is visible,
    // and at (-63, 0) only its last column.
    const int places[][2] = {{10, 10}, {30, 20}, {-20, -30}, {70, 50}, {99, 79}, {-63, 0}};
    for (const auto& place : places) {
        surface.XorPicture(gate, place[0], place[1]);
        surface.XorPicture(input, place[1], place[0]);
    }
    EXPECT_NE(Pixels(surface), before);
    for (const auto& place : places) {
        // The two pictures are undone in the opposite order within each place, though any order
        // would do, since exclusive-or does not depend on it.
        surface.XorPicture(input, place[1], place[0]);
        surface.XorPicture(gate, place[0], place[1]);
    }
    EXPECT_EQ(Pixels(surface), before);
}

TEST(SurfacePicture, TransfersCombineOrReplaceEachPixel) {
    TSurface surface(10, 10);
    FillNoise(surface, 2);
    // An independent copy taken before the transfer, to serve as the other operand of the expected
    // exclusive-or.
    const TSurface background = surface;
    const TPicture picture = NoisePicture(4, 3, 9);
    surface.XorPicture(picture, 2, 5);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The 4 x 3 picture placed at (2, 5) covers columns 2 to 5 and rows 5 to 7; pixels
            // outside must keep their old colour.
            const bool inside = x >= 2 && x < 6 && y >= 5 && y < 8;
            const TColor expected =
                inside ? background.Pixel(x, y) ^ picture.At(x - 2, y - 5) : background.Pixel(x, y);
            ASSERT_EQ(surface.Pixel(x, y), expected) << x << "," << y;
        }
    }
    // Copying over the area just combined must give the plain picture, whatever was there before.
    surface.CopyPicture(picture, 2, 5);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            ASSERT_EQ(surface.Pixel(2 + x, 5 + y), picture.At(x, y));
        }
    }
}

TEST(SurfacePicture, PartialTransferUsesTheTopLeftPartOnly) {
    // A 32 x 32 white picture of which a 24 x 24 square is used, as for an input's erase.
    const TPicture picture = NoisePicture(32, 32, 4);
    struct TPartCase {
        int width, height;
        // The part that should really be transferred: the requested size cut to the picture's 32,
        // so 40 x 50 becomes 32 x 32. A zero or negative side means nothing is transferred.
        int usedWidth, usedHeight;
    };
    const TPartCase cases[] = {
        {24, 24, 24, 24}, {32, 32, 32, 32}, {40, 50, 32, 32},
        {0, 10, 0, 0},    {-5, 10, 0, 0},   {5, 1, 5, 1},
    };
    for (const TPartCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        for (bool exclusive : {true, false}) {
            TSurface surface(50, 50);
            if (exclusive) {
                surface.XorPicture(picture, 3, 4, c.width, c.height);
            } else {
                surface.CopyPicture(picture, 3, 4, c.width, c.height);
            }
            for (int y = 0; y < 50; ++y) {
                for (int x = 0; x < 50; ++x) {
                    const int px = x - 3;
                    const int py = y - 4;
                    const bool used = px >= 0 && px < c.usedWidth && py >= 0 && py < c.usedHeight;
                    TColor expected = kWhite;
                    if (used) {
                        expected = exclusive ? kWhite ^ picture.At(px, py) : picture.At(px, py);
                    }
                    ASSERT_EQ(surface.Pixel(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

TEST(SurfacePicture, TransfersAcrossEveryBorderMatchAnUnclippedDrawing) {
    const int width = 30;
    const int height = 20;
    // The leftmost and topmost position, -70, becomes 0 on the large surface, so nothing is cut
    // off there at the left or top.
    const int margin = 70;
    const TPicture picture = NoisePicture(64, 64, 8);
    for (int left : {-70, -64, -63, -10, 0, 5, 29, 30, 40}) {
        // The used part is 64 rows high: at -64 it ends just above the surface and at -63 one row
        // is left. Likewise 19 is the last row and 20 the first one below.
        for (int top : {-70, -64, -63, -10, 0, 5, 19, 20, 40}) {
            TSurface small(width, height);
            small.XorPicture(picture, left, top, 50, 64);
            TSurface large(width + 2 * margin, height + 2 * margin);
            large.XorPicture(picture, left + margin, top + margin, 50, 64);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(small.Pixel(x, y), large.Pixel(x + margin, y + margin))
                        << "picture at " << left << "," << top;
                }
            }
        }
    }
}

TEST(SurfacePicture, ExtremePositionsDoNothing) {
    TSurface surface(10, 10);
    const TPicture picture = NoisePicture(64, 64, 1);
    // Adding a picture size of 64 to INT_MAX - 10 would overflow an int, as would adding the
    // requested INT_MAX to a positive position. Such places must count as off the surface and not
    // wrap round onto it.
    for (int left : {INT_MIN, INT_MIN + 10, INT_MAX - 10, INT_MAX}) {
        for (int top : {INT_MIN, -3, 3, INT_MAX}) {
            surface.XorPicture(picture, left, top);
            surface.CopyPicture(picture, left, top, INT_MAX, INT_MAX);
        }
    }
    EXPECT_TRUE(Painted(surface).empty());
}

// ---- Size ------------------------------------------------------------------------------------

TEST(SurfaceSize, StartsWhiteAndResizeKeepsTheOverlap) {
    TSurface surface(4, 3);
    EXPECT_EQ(Pixels(surface), std::vector<TColor>(12, kWhite));
    FillNoise(surface, 5);
    // A separate copy, because resizing changes the surface itself and the old colours are needed
    // for comparison.
    const TSurface old = surface;

    surface.Resize(6, 2);
    ASSERT_EQ(surface.Width(), 6);
    ASSERT_EQ(surface.Height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Columns 4 and 5 are new and must be white; the rows have to be moved to the new
            // width and not just run on in memory.
            EXPECT_EQ(surface.Pixel(x, y), x < 4 ? old.Pixel(x, y) : kWhite) << x << "," << y;
        }
    }

    surface.Resize(3, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Row 2 existed at the beginning but was dropped when the height became 2, so growing
            // again must give white and not the old colours.
            EXPECT_EQ(surface.Pixel(x, y), y < 2 ? old.Pixel(x, y) : kWhite) << x << "," << y;
        }
    }

    surface.Fill(RgbColor(1, 2, 3));
    // The surface is 3 x 4 by now, hence 12 pixels again.
    EXPECT_EQ(Pixels(surface), std::vector<TColor>(12, RgbColor(1, 2, 3)));
}

} // namespace
