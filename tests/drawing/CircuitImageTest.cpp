/*
 * Checks the size, pixels and refusals of the picture RenderCircuit makes. The first test paints
 * the same circuit on a 1000 by 1000 surface with EraseAll and DrawAll, finds where its non-white
 * pixels end, and expects the picture to be 32 pixels larger each way and equal at every pixel.
 * The other two cover an empty circuit and one spread too far.
 */
#include "CircuitImage.h"

#include "CircuitBuilder.h"
#include "CircuitDrawing.h"
#include "TSurface.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor kWhite = 0xFFFFFF;

// One past the right-most and lowest pixel that is not white.
void DrawnEnd(const TSurface& s, int& right, int& bottom) {
    right = bottom = 0;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.Pixel(x, y) != kWhite) {
                right = std::max(right, x + 1);
                // Rows run downwards, so the last assignment is the lowest drawn row; an all-white
                // surface leaves both ends at 0.
                bottom = y + 1;
            }
        }
    }
}

TEST(CircuitImage, IsAFreshDrawingReaching32PixelsPastWhatIsDrawn) {
    TCircuit c;
    TInput* input = AddTestInput(c, 1, 100, 300);
    TGate* gate = AddTestGate(c, NOT, 400, 100);
    AddTestLink(c, input, gate);
    c.LayoutLinkEnds();

    TSurface image;
    ASSERT_TRUE(drawing::RenderCircuit(c, image));
    TSurface fresh(1000, 1000);
    drawing::EraseAll(c, fresh);
    drawing::DrawAll(c, fresh);
    int right = 0;
    int bottom = 0;
    DrawnEnd(fresh, right, bottom);
    ASSERT_EQ(image.Width(), right + 32);
    ASSERT_EQ(image.Height(), bottom + 32);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            ASSERT_EQ(image.Pixel(x, y), fresh.Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(CircuitImage, AnEmptyCircuitIsA32PixelSquare) {
    TCircuit c;
    TSurface image;
    ASSERT_TRUE(drawing::RenderCircuit(c, image));
    EXPECT_EQ(image.Width(), 32);
    EXPECT_EQ(image.Height(), 32);
}

TEST(CircuitImage, ACircuitSpreadTooFarIsRefused) {
    TCircuit c;
    // One gate is far right, the other far down, so both dimensions are huge.
    AddTestGate(c, AND, 900'000'000, 100);
    AddTestGate(c, AND, 100, 900'000'000);
    TSurface image;
    std::string error;
    EXPECT_FALSE(drawing::RenderCircuit(c, image, &error));
    EXPECT_NE(error.find("too far"), std::string::npos);
}

} // namespace
