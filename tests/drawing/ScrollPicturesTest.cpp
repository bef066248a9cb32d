// The pictures of a scrolled and zoomed window: a surface scrolled by moving its kept pixels,
// the reduced picture, and the extent the scroll bars cover, each against a fresh drawing or
// a fresh measure.
#include "CircuitBuilder.h"
#include "CircuitDrawing.h"
#include "DrawingTestSupport.h"
#include "ElementEdits.h"
#include "GateKind.h"
#include "PaintedArea.h"
#include "SurfaceScroll.h"
#include "TCircuit.h"
#include "TCircuitExtent.h"
#include "TPicture.h"
#include "TReducedPicture.h"
#include "TSpatialIndex.h"
#include "TSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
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

// What the reduced picture must show: the fresh drawing, each square as its darkest pixel,
// written out pixel by pixel.
std::vector<TColor> ReducedFresh(TCircuit& circuit, int width, int height, int originX, int originY,
                                 int d) {
    const TSurface full = Fresh(circuit, width * d, height * d, originX, originY);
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

TEST(ScrollSurfaceTest, EveryStepLeavesTheFreshDrawingOfTheNewPlace) {
    for (unsigned seed : {1u, 2u, 3u}) {
        auto circuit = ScatteredCircuit(seed);
        TSpatialIndex index;
        TSurface surface(400, 300);
        drawing::RepaintAll(*circuit, surface, index);
        TPicture scratch;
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
            drawing::ScrollSurface(*circuit, surface, index, x, y, scratch);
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
    TPicture scratch;
    drawing::ScrollSurface(*circuit, surface, index, 2950, 2900, scratch);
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
        const auto area = [&] {
            TPixelRect box = drawing::ElementArea(*gate);
            const TElementLinks links = LinksMovedWith(*circuit, *gate);
            for (const TInputLink* link : links.inputLinks) {
                box = drawing::Union(box, drawing::LinkArea(*link));
            }
            for (const TGateLink* link : links.gateLinks) {
                box = drawing::Union(box, drawing::LinkArea(*link));
            }
            return box;
        };
        const TPixelRect before = area();
        MoveElement(*circuit, *gate, gate->m_x + 45, gate->m_y - 13);
        picture.Repaint(*circuit, index, before);
        picture.Repaint(*circuit, index, area());
        EXPECT_EQ(Differences(picture, ReducedFresh(*circuit, width, height, -750, -480, d)), 0)
            << d;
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

// The box round every record, measured by walking them.
TPixelRect Measured(const TCircuit& circuit) {
    TPixelRect box;
    for (const TInput* input : circuit.Inputs()) {
        box = drawing::Union(box, drawing::ElementArea(*input));
    }
    for (const TGate* gate : circuit.Gates()) {
        box = drawing::Union(box, drawing::ElementArea(*gate));
    }
    for (const TInputLink* link : circuit.InputLinks()) {
        box = drawing::Union(box, drawing::LinkArea(*link));
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        box = drawing::Union(box, drawing::LinkArea(*link));
    }
    return box;
}

bool SameRect(const TPixelRect& a, const TPixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(CircuitExtentTest, FollowsAdditionsMovesAndRemovals) {
    auto circuit = ScatteredCircuit(6);
    TCircuitExtent extent;
    EXPECT_TRUE(extent.Box().Empty());
    extent.Follow(circuit.get());
    EXPECT_TRUE(SameRect(extent.Box(), Measured(*circuit)));
    EXPECT_LT(extent.Box().left, 0);
    EXPECT_LT(extent.Box().top, 0);

    // Further out: wider at once.
    TGate* far = AddTestGate(*circuit, GateKind::OR, -3000, 4000);
    EXPECT_TRUE(SameRect(extent.Box(), Measured(*circuit)));
    EXPECT_FALSE(extent.MayBeWide());

    // Back in: the box may be too wide until it is tightened.
    MoveElement(*circuit, *far, 100, 100);
    EXPECT_TRUE(extent.MayBeWide());
    EXPECT_LE(extent.Box().left, -3000 - 32);
    extent.Tighten();
    EXPECT_TRUE(SameRect(extent.Box(), Measured(*circuit)));

    // Out again, then removed.
    MoveElement(*circuit, *far, 5000, -2000);
    EXPECT_TRUE(SameRect(extent.Box(), Measured(*circuit)));
    circuit->RemoveGateAt(circuit->Gates().GetCount() - 1);
    extent.Tighten();
    EXPECT_TRUE(SameRect(extent.Box(), Measured(*circuit)));

    // A circuit going leaves nothing to follow.
    circuit.reset();
    EXPECT_EQ(extent.Followed(), nullptr);
    EXPECT_TRUE(extent.Box().Empty());
}

} // namespace
