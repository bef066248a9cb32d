// The pictures of a scrolled and zoomed window: a surface scrolled by moving its kept pixels,
// the reduced picture, and the extent the scroll bars cover, each against a fresh drawing or
// a fresh measure.
#include "CircuitBuilder.h"
#include "CircuitDrawing.h"
#include "DirectReduction.h"
#include "DrawingTestSupport.h"
#include "ElementEdits.h"
#include "GateDrawing.h"
#include "GateKind.h"
#include "LinkDrawing.h"
#include "PaintedArea.h"
#include "SurfaceScroll.h"
#include "TCircuit.h"
#include "TCircuitExtent.h"
#include "TPicture.h"
#include "TReducedPicture.h"
#include "TReducedTiles.h"
#include "TSpatialIndex.h"
#include "TSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

int Between(std::mt19937& rng, int low, int high) {
    return low + int(rng() % unsigned(high - low + 1));
}

// Elements scattered over a region that reaches below zero on both axes, linked at random.
std::unique_ptr<TCircuit> ScatteredCircuit(unsigned seed) {
    std::mt19937 rng(seed);
    auto circuit = std::make_unique<TCircuit>();
    std::vector<TGate*> gates;
    for (int i = 0; i < 40; ++i) {
        gates.push_back(AddTestGate(*circuit, Between(rng, 0, 7), Between(rng, -600, 1400),
                                    Between(rng, -400, 1000)));
    }
    for (int i = 0; i < 30; ++i) {
        TInput* input =
            AddTestInput(*circuit, i % 2, Between(rng, -700, 1300), Between(rng, -450, 950));
        AddTestLink(*circuit, input, gates[std::size_t(Between(rng, 0, 39))]);
    }
    for (int i = 0; i < 30; ++i) {
        TGate* source = gates[std::size_t(Between(rng, 0, 19))];
        TGate* target = gates[std::size_t(Between(rng, 20, 39))];
        if (!circuit->GateLinkExists(*source, *target)) {
            AddTestLink(*circuit, source, target);
        }
    }
    circuit->LayoutLinkEnds();
    // One paint over all of it marks every link drawn, as a window that showed it leaves them.
    TSurface whole(2400, 1800);
    whole.SetOrigin(-800, -500);
    drawing::RepaintAll(*circuit, whole);
    return circuit;
}

TSurface Fresh(TCircuit& circuit, int width, int height, int originX, int originY) {
    TSurface surface(width, height);
    surface.SetOrigin(originX, originY);
    drawing::RepaintAll(circuit, surface);
    return surface;
}

// What the reduced picture must show: the drawing, each square as its darkest pixel, written
// out pixel by pixel.
std::vector<TColor> ReducedSquares(const TSurface& full, int width, int height, int d) {
    std::vector<TColor> reduced(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            TColor best = kWhite;
            int least = 3 * 255;
            for (int dy = 0; dy < d; ++dy) {
                for (int dx = 0; dx < d; ++dx) {
                    const TColor pixel = full.Pixel(x * d + dx, y * d + dy);
                    const int sum =
                        int(pixel >> 16 & 0xFF) + int(pixel >> 8 & 0xFF) + int(pixel & 0xFF);
                    if (sum < least) {
                        least = sum;
                        best = pixel;
                    }
                }
            }
            reduced[std::size_t(y) * std::size_t(width) + std::size_t(x)] = best;
        }
    }
    return reduced;
}

std::vector<TColor> ReducedFresh(TCircuit& circuit, int width, int height, int originX, int originY,
                                 int d) {
    return ReducedSquares(Fresh(circuit, width * d, height * d, originX, originY), width, height,
                          d);
}

// The same for a drawing of the circuit as it shows now, every flag as it stands (a fresh
// drawing puts every link's normal line on, selected ones too).
std::vector<TColor> ReducedAsShown(TCircuit& circuit, int width, int height, int originX,
                                   int originY, int d) {
    TSurface full(width * d, height * d);
    full.SetOrigin(originX, originY);
    TSpatialIndex index;
    drawing::RepaintRect(circuit, full, index, drawing::SurfaceRect(full));
    return ReducedSquares(full, width, height, d);
}

int Differences(const TReducedPicture& picture, const std::vector<TColor>& expected) {
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            count += picture.Pixel(x, y) !=
                     expected[std::size_t(y) * std::size_t(picture.Width()) + std::size_t(x)];
        }
    }
    return count;
}

// What an element and the links that move with it paint.
TPixelRect MovingArea(const TCircuit& circuit, const TGate& element) {
    TPixelRect box = drawing::ElementArea(element);
    const TElementLinks links = LinksMovedWith(circuit, element);
    for (const TInputLink* link : links.inputLinks) {
        box = drawing::Union(box, drawing::LinkArea(*link));
    }
    for (const TGateLink* link : links.gateLinks) {
        box = drawing::Union(box, drawing::LinkArea(*link));
    }
    return box;
}

TEST(ScrollSurfaceTest, EveryStepLeavesTheFreshDrawingOfTheNewPlace) {
    for (unsigned seed : {1u, 2u, 3u}) {
        auto circuit = ScatteredCircuit(seed);
        TSpatialIndex index;
        TSurface surface(400, 300);
        drawing::RepaintAll(*circuit, surface, index);
        // Wheel notches both ways, sideways, both at once, a pixel, and a jump to a part that
        // shares nothing with the one shown.
        const struct {
            int dx;
            int dy;
        } steps[] = {{0, 60},    {0, -60},  {37, 0},       {-200, 150}, {-1, -1},
                     {399, 299}, {5000, 0}, {-5600, -700}, {0, 0}};
        for (const auto& step : steps) {
            const int x = surface.OriginX() + step.dx;
            const int y = surface.OriginY() + step.dy;
            drawing::ScrollSurface(*circuit, surface, index, x, y);
            EXPECT_EQ(surface.OriginX(), x);
            EXPECT_EQ(surface.OriginY(), y);
            EXPECT_TRUE(SameSurface(surface, Fresh(*circuit, 400, 300, x, y)))
                << "seed " << seed << ", step " << step.dx << ", " << step.dy;
        }
    }
}

TEST(ScrollSurfaceTest, ALinkNoPictureShowedIsDrawnWhenItComesIntoView) {
    auto circuit = ScatteredCircuit(4);
    TSpatialIndex index;
    TSurface surface(300, 200);
    surface.SetOrigin(-2000, -2000);
    drawing::RepaintAll(*circuit, surface, index);
    // Added far from the surface: no pass has drawn it.
    TInput* input = AddTestInput(*circuit, 1, 3000, 3000);
    TGate* gate = AddTestGate(*circuit, GateKind::AND, 3150, 3020);
    TInputLink* link = AddTestLink(*circuit, input, gate);
    circuit->LayoutLinkEnds();
    link->m_drawn = 0;
    drawing::ScrollSurface(*circuit, surface, index, 2950, 2900);
    EXPECT_EQ(link->m_drawn, 1);
    EXPECT_TRUE(SameSurface(surface, Fresh(*circuit, 300, 200, 2950, 2900)));
}

TEST(ReducedPictureTest, ShowsTheDarkestPixelOfEverySquareOfAFreshDrawing) {
    auto circuit = ScatteredCircuit(5);
    TSpatialIndex index;
    for (int d : {2, 4, 10}) {
        const int width = 2400 / d;
        const int height = 1500 / d;
        TReducedPicture picture;
        picture.SetPlace(width, height, -750, -480, d);
        picture.RepaintAll(*circuit, index);
        EXPECT_EQ(Differences(picture, ReducedFresh(*circuit, width, height, -750, -480, d)), 0)
            << d;
        EXPECT_GT(Differences(picture, std::vector<TColor>(std::size_t(width) * height, kWhite)), 0)
            << "something is drawn";

        // Scrolled by whole pixels, by a part of one, and far away.
        for (const auto& [x, y] : {std::pair{-750 + 3 * d, -480 - 7 * d}, std::pair{-700, -400},
                                   std::pair{9000, 0}, std::pair{-750, -480}}) {
            picture.ScrollTo(*circuit, index, x, y);
            EXPECT_EQ(Differences(picture, ReducedFresh(*circuit, width, height, x, y, d)), 0)
                << d << ": " << x << ", " << y;
        }

        // An element moved with its links: the squares over their old and new places are
        // drawn afresh.
        TGate* gate = circuit->Gates().GetAt(3);
        const auto area = [&] { return MovingArea(*circuit, *gate); };
        const TPixelRect before = area();
        MoveElement(*circuit, *gate, gate->m_x + 45, gate->m_y - 13);
        picture.Repaint(*circuit, index, before);
        picture.Repaint(*circuit, index, area());
        EXPECT_EQ(Differences(picture, ReducedFresh(*circuit, width, height, -750, -480, d)), 0)
            << d;
    }
}

// Elements piled on and beside each other in a small region, some exactly on another, inputs
// on gates, fan-outs whose lines share their first stretch, gates that show a value, and some
// elements and links selected: pixels painted by two records everywhere.
std::unique_ptr<TCircuit> CrowdedCircuit(unsigned seed) {
    std::mt19937 rng(seed);
    auto circuit = std::make_unique<TCircuit>();
    std::vector<TGate*> gates;
    for (int i = 0; i < 30; ++i) {
        const bool onAnother = i % 7 == 6;
        const int x = onAnother ? gates[std::size_t(i - 3)]->m_x : Between(rng, 40, 640);
        const int y = onAnother ? gates[std::size_t(i - 3)]->m_y : Between(rng, 40, 420);
        gates.push_back(AddTestGate(*circuit, Between(rng, 0, 7), x, y));
    }
    for (int i = 0; i < 12; ++i) {
        TInput* input = AddTestInput(*circuit, i % 2, Between(rng, 30, 650), Between(rng, 30, 430));
        AddTestLink(*circuit, input, gates[std::size_t(Between(rng, 0, 29))]);
    }
    for (int source = 0; source < 8; ++source) {
        for (int k = 0; k < 4; ++k) {
            TGate* target = gates[std::size_t(Between(rng, 8, 29))];
            if (!circuit->GateLinkExists(*gates[std::size_t(source)], *target)) {
                AddTestLink(*circuit, gates[std::size_t(source)], target);
            }
        }
    }
    circuit->LayoutLinkEnds();
    for (std::size_t i = 0; i < gates.size(); i += 5) {
        gates[i]->m_visited = 1;
        gates[i]->m_value = int(i / 5 % 2);
    }
    TSurface whole(1000, 800);
    whole.SetOrigin(-100, -100);
    drawing::RepaintAll(*circuit, whole);
    for (int i = 0; i < circuit->Gates().GetCount(); i += 4) {
        drawing::Select(*circuit->Gates().GetAt(i), whole);
    }
    drawing::Select(*circuit->Inputs().GetAt(1), whole);
    for (int i = 0; i < circuit->GateLinks().GetCount(); i += 3) {
        drawing::Select(*circuit->GateLinks().GetAt(i), whole);
    }
    drawing::Select(*circuit->InputLinks().GetAt(2), whole);
    return circuit;
}

TEST(ReducedPictureTest, CrowdedPicturesAndLinesAtEveryDivisorAndPlaceAreTheFreshReduction) {
    auto circuit = CrowdedCircuit(11);
    TSpatialIndex index;
    for (int d : {2, 3, 4, 5, 7, 10, 11, 12}) {
        for (const auto& [x, y] : {std::pair{-37, -23}, std::pair{0, 0}, std::pair{5, -9}}) {
            const int width = 820 / d;
            const int height = 560 / d;
            TReducedPicture picture;
            picture.SetPlace(width, height, x, y, d);
            picture.RepaintAll(*circuit, index);
            EXPECT_EQ(Differences(picture, ReducedAsShown(*circuit, width, height, x, y, d)), 0)
                << d << ": " << x << ", " << y;
        }
    }
}

// The squares where no pixel is painted twice come from the elements' reduced pictures and the
// lines' colours, the others from a drawing at full size; either way the fresh reduction.
TEST(ReducedPictureTest, SquaresWithoutSharedPixelsAreMadeWithoutDrawing) {
    for (const bool crowded : {false, true}) {
        auto circuit = crowded ? CrowdedCircuit(12) : ScatteredCircuit(13);
        TSpatialIndex index;
        index.Refresh(*circuit);
        for (int d : {2, 4, 10}) {
            SCOPED_TRACE(testing::Message() << (crowded ? "crowded " : "scattered ") << d);
            const int columns = 700 / d;
            const int rows = 500 / d;
            const int left = crowded ? -20 : -600;
            const int top = crowded ? -30 : -400;
            const TPixelRect area{left, top, left + columns * d - 1, top + rows * d - 1};
            drawing::MarkUnshownLinks(*circuit, index, area);
            TSurface scratch(columns * d, rows * d);
            std::vector<TColor> out(std::size_t(columns) * std::size_t(rows));
            TDirectReduction direct;
            if (!direct.Reduce(index.Find(area), scratch, out.data(), std::size_t(columns), left,
                               top, d, columns, rows)) {
                EXPECT_TRUE(crowded) << "a scattered circuit shares few pixels";
                continue;
            }
            EXPECT_LT(direct.DrawnSquares(), direct.AllSquares());
            if (crowded) {
                EXPECT_GT(direct.DrawnSquares(), 0);
            }
            std::vector<TColor> fresh = ReducedAsShown(*circuit, columns, rows, left, top, d);
            int differences = 0;
            for (std::size_t i = 0; i < out.size(); ++i) {
                differences += out[i] != fresh[i] ? 1 : 0;
            }
            EXPECT_EQ(differences, 0);
        }
    }
}

TEST(ReducedPictureTest, TheDarkestColourWins) {
    const TColor blue = RgbColor(0, 0, 255);
    const struct {
        std::vector<TColor> pixels;
        TColor darkest;
    } cases[] = {
        {{kWhite, kWhite, kWhite, kWhite}, kWhite},
        {{kWhite, blue, kWhite, kWhite}, blue},
        {{RgbColor(0, 255, 0), kWhite, RgbColor(0, 0, 0), kWhite}, RgbColor(0, 0, 0)},
        {{}, kWhite},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TReducedPicture::Darkest(c.pixels.data(), int(c.pixels.size())), c.darkest);
    }
}

TEST(SurfaceScrollPixelsTest, EveryKeptPixelMovesByTheStepAndTheRestKeepTheirColours) {
    constexpr int kW = 7;
    constexpr int kH = 5;
    const auto colourOf = [](int x, int y) { return TColor(0x010000 * x + 0x000100 * y + 7); };
    // Steps each way, both at once, and steps that keep nothing (left alone).
    const struct {
        int dx;
        int dy;
    } steps[] = {{0, 0},   {2, 0},  {-3, 0}, {0, 2}, {0, -1}, {2, 3},
                 {-2, -3}, {3, -2}, {-6, 4}, {7, 0}, {0, -5}, {-9, 9}};
    for (const auto& step : steps) {
        TSurface surface(kW, kH);
        surface.SetOrigin(-3, 11);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                surface.FillRect(x - 3, y + 11, x - 3, y + 11, colourOf(x, y));
            }
        }
        surface.ScrollPixels(step.dx, step.dy);
        EXPECT_EQ(surface.OriginX(), -3);
        EXPECT_EQ(surface.OriginY(), 11);
        const bool keepsNothing = std::abs(step.dx) >= kW || std::abs(step.dy) >= kH;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const int fromX = x - step.dx;
                const int fromY = y - step.dy;
                const bool moved =
                    !keepsNothing && fromX >= 0 && fromX < kW && fromY >= 0 && fromY < kH;
                EXPECT_EQ(surface.Pixel(x, y), moved ? colourOf(fromX, fromY) : colourOf(x, y))
                    << step.dx << ", " << step.dy << " at " << x << ", " << y;
            }
        }
    }
}

TEST(ReducedTilesTest, PicturesFilledFromTilesAreTheReductionOfAFreshDrawing) {
    // With the colour table as it is, and so small that tiles soon keep their colours.
    for (int colours : {256, 1, 3}) {
        SCOPED_TRACE(colours);
        auto circuit = ScatteredCircuit(7);
        TSpatialIndex index;
        TReducedTiles tiles(std::size_t(32) << 20, colours);
        // Pictures at every divisor share the tiles; each is checked after each step.
        struct TCase {
            int d;
            TReducedPicture picture;
        };
        std::vector<TCase> cases;
        for (int d : {2, 4, 10}) {
            TCase c{d, {}};
            c.picture.SetPlace(2400 / d, 1500 / d, -760, -480, d);
            ASSERT_TRUE(TReducedTiles::Fits(c.picture));
            tiles.FillAll(*circuit, index, c.picture);
            cases.push_back(std::move(c));
        }
        const auto check = [&](const char* what) {
            for (const TCase& c : cases) {
                const TReducedPicture& p = c.picture;
                EXPECT_EQ(Differences(p, ReducedFresh(*circuit, p.Width(), p.Height(), p.OriginX(),
                                                      p.OriginY(), c.d)),
                          0)
                    << what << ", divisor " << c.d;
            }
        };
        check("filled");

        // Scrolled by whole pixels both ways, the uncovered parts filled from tiles, some kept
        // and some drawn now.
        for (const auto& [x, y] : {std::pair{-760 + 40, -480 - 80}, std::pair{-760 - 1200, 600},
                                   std::pair{-760, -480}}) {
            for (TCase& c : cases) {
                for (const TPixelRect& r : c.picture.MovePixels(x, y)) {
                    tiles.Fill(*circuit, index, c.picture, r.left, r.top, r.right, r.bottom);
                }
            }
            check("scrolled");
        }

        // An element moved with its links, far from the pictures and then under them: every tile
        // follows, those no picture shows now too.
        TGate* gate = circuit->Gates().GetAt(5);
        const auto area = [&] { return MovingArea(*circuit, *gate); };
        for (const auto& [x, y] : {std::pair{-1900, 700}, std::pair{300, 200}}) {
            const TPixelRect before = area();
            MoveElement(*circuit, *gate, x, y);
            tiles.Repaint(*circuit, index, before);
            tiles.Repaint(*circuit, index, area());
        }
        for (TCase& c : cases) {
            tiles.FillAll(*circuit, index, c.picture);
        }
        check("after the moves");
    }
}

TEST(ReducedTilesTest, TheBudgetBoundsWhatIsPreparedButNotWhatAPictureNeeds) {
    auto circuit = ScatteredCircuit(8);
    TSpatialIndex index;
    // A byte a pixel.
    constexpr std::size_t kTileBytes = std::size_t(TReducedTiles::kSide) * TReducedTiles::kSide;
    TReducedTiles tiles(3 * kTileBytes);
    const int d = 4;
    const int span = TReducedTiles::kSide * d;
    const TPixelRect area{-span, -span, 2 * span - 1, 2 * span - 1}; // 3 x 3 tiles
    int drawn = 0;
    while (tiles.PrepareOne(*circuit, index, d, area)) {
        ++drawn;
    }
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(tiles.TileCount(), 3);
    EXPECT_EQ(tiles.TilesDrawn(), 3);
    // The nearest the centre first.
    EXPECT_TRUE(tiles.Kept(d, span / 2, span / 2));

    // Tiles wanted again in a new round stay; those not wanted make room.
    const TPixelRect far{20 * span, 0, 21 * span - 1, span - 1};
    tiles.NewRound();
    tiles.Want(d, area);
    EXPECT_FALSE(tiles.PrepareOne(*circuit, index, d, far));
    tiles.NewRound();
    EXPECT_TRUE(tiles.PrepareOne(*circuit, index, d, far));
    EXPECT_EQ(tiles.TileCount(), 3);
    EXPECT_TRUE(tiles.Kept(d, 20 * span, 0));

    // A picture over more tiles than the budget holds is still filled whole and right.
    TReducedPicture picture;
    picture.SetPlace(3 * TReducedTiles::kSide, 2 * TReducedTiles::kSide, -span, -span, d);
    const int last = picture.Width() - 1;
    const auto [missing, all] = tiles.Missing(picture, 0, 0, last, picture.Height() - 1);
    EXPECT_GT(missing, 0);
    EXPECT_LT(missing, all) << "two of the first tiles are still kept";
    EXPECT_EQ(all, 6);
    tiles.FillAll(*circuit, index, picture);
    EXPECT_EQ(tiles.Missing(picture, 0, 0, last, picture.Height() - 1), std::pair(0, 6));
    EXPECT_EQ(tiles.Missing(picture, 0, 0, 0, 0), std::pair(0, 1));
    EXPECT_EQ(Differences(picture, ReducedFresh(*circuit, picture.Width(), picture.Height(), -span,
                                                -span, d)),
              0);

    tiles.Clear();
    EXPECT_EQ(tiles.TileCount(), 0);
    EXPECT_FALSE(tiles.Kept(d, 0, 0));
}

TEST(ReducedTilesTest, WhatAWindowWantsHoldsEveryWindowOneStepOutAroundAnyPointer) {
    constexpr int kW = 300;
    constexpr int kH = 200;
    // From 100 % to a half, from a half to a quarter, from a quarter to a tenth.
    const struct {
        int percent;
        int out;
    } steps[] = {{100, 50}, {50, 25}, {25, 10}};
    for (const auto& step : steps) {
        const int here = 100 / step.percent;
        const int d = 100 / step.out;
        const int originX = -37 * here;
        const int originY = 1234 * here;
        const auto wanted =
            TReducedTiles::WantedAround(step.percent, step.out, 0, originX, originY, kW, kH);
        const TReducedTiles::TWanted* out = nullptr;
        for (const auto& entry : wanted) {
            out = entry.divisor == d ? &entry : out;
        }
        ASSERT_NE(out, nullptr) << step.percent;
        for (const auto& [px, py] : {std::pair{0, 0}, std::pair{kW - 1, kH - 1},
                                     std::pair{kW / 2, 17}, std::pair{kW - 1, 0}}) {
            // The schematic point under the pointer stays under it, the origin on the nearest
            // whole reduced pixel.
            const int underX = originX + px * here + here / 2;
            const int underY = originY + py * here + here / 2;
            const auto nearest = [d](int v) {
                return int(std::floor((v + d / 2) / double(d))) * d;
            };
            const int left = nearest(underX - px * d - d / 2);
            const int top = nearest(underY - py * d - d / 2);
            EXPECT_LE(out->area.left, left) << step.percent << " at " << px << ", " << py;
            EXPECT_LE(out->area.top, top) << step.percent << " at " << px << ", " << py;
            EXPECT_GE(out->area.right, left + kW * d - 1) << step.percent;
            EXPECT_GE(out->area.bottom, top + kH * d - 1) << step.percent;
        }
    }
    // Nothing further out than a tenth, nothing kept for 100 % itself.
    for (const auto& entry : TReducedTiles::WantedAround(10, 0, 25, 0, 0, kW, kH)) {
        EXPECT_TRUE(entry.divisor == 10 || entry.divisor == 4) << entry.divisor;
    }
    for (const auto& entry : TReducedTiles::WantedAround(50, 25, 100, 0, 0, kW, kH)) {
        EXPECT_TRUE(entry.divisor == 2 || entry.divisor == 4) << entry.divisor;
    }
}

bool SameRect(const TPixelRect& a, const TPixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(CircuitExtentTest, FollowsAdditionsMovesAndRemovals) {
    auto circuit = ScatteredCircuit(6);
    TCircuitExtent extent;
    EXPECT_TRUE(extent.Box().Empty());
    extent.Follow(circuit.get());
    EXPECT_TRUE(SameRect(extent.Box(), MeasuredBox(*circuit)));
    EXPECT_LT(extent.Box().left, 0);
    EXPECT_LT(extent.Box().top, 0);

    // Further out: wider at once.
    TGate* far = AddTestGate(*circuit, GateKind::OR, -3000, 4000);
    EXPECT_TRUE(SameRect(extent.Box(), MeasuredBox(*circuit)));
    EXPECT_FALSE(extent.MayBeWide());

    // Back in: the box may be too wide until it is tightened.
    MoveElement(*circuit, *far, 100, 100);
    EXPECT_TRUE(extent.MayBeWide());
    EXPECT_LE(extent.Box().left, -3000 - 32);
    extent.Tighten();
    EXPECT_TRUE(SameRect(extent.Box(), MeasuredBox(*circuit)));

    // Out again, then removed.
    MoveElement(*circuit, *far, 5000, -2000);
    EXPECT_TRUE(SameRect(extent.Box(), MeasuredBox(*circuit)));
    circuit->RemoveGateAt(circuit->Gates().GetCount() - 1);
    extent.Tighten();
    EXPECT_TRUE(SameRect(extent.Box(), MeasuredBox(*circuit)));

    // A circuit going leaves nothing to follow.
    circuit.reset();
    EXPECT_EQ(extent.Followed(), nullptr);
    EXPECT_TRUE(extent.Box().Empty());
}

} // namespace
