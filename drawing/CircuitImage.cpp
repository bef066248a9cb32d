/*
 * Paints a whole circuit onto a bitmap cut to what was drawn. RenderCircuit first works out from
 * element centres and link routes how far the painting can reach, and refuses an area above the
 * pixel limit before making a surface. It then erases and draws on a surface of that size, scans
 * it for the last non-white column and row, and resizes it to those plus the margin.
 */
#include "CircuitImage.h"

#include "CircuitDrawing.h"
#include "ElementGeometry.h"
#include "LinkDrawing.h"
#include "TCircuit.h"
#include "TRoute.h"
#include "TSurface.h"

#include <algorithm>
#include <cstdint>

namespace drawing {

namespace {

constexpr int kMargin = 32;
// Four bytes a pixel: a quarter of a gigabyte at most.
constexpr std::int64_t kMostPixels = 64'000'000;
constexpr TColor kWhite = 0xFFFFFF;

// One past the largest x and y that anything of the circuit can paint.
struct TExtent {
    std::int64_t right = 0;
    std::int64_t bottom = 0;

    void Cover(std::int64_t x, std::int64_t y) {
        // Both bounds start at 0, so negative coordinates leave them alone.
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    void Cover(const TRoute& route) {
        for (int i = 0; i < route.Count(); ++i) {
            Cover(route[i].x, route[i].y);
        }
    }
};

TExtent ExtentOf(const TCircuit& circuit) {
    TExtent extent;
    for (const TInput* input : circuit.Inputs()) {
        extent.Cover(std::int64_t(input->m_x) + kInputHalfSide - 1,
                     std::int64_t(input->m_y) + kInputHalfSide - 1);
    }
    for (const TGate* gate : circuit.Gates()) {
        extent.Cover(std::int64_t(gate->m_x) + kGateHalfSide - 1,
                     std::int64_t(gate->m_y) + kGateHalfSide - 1);
    }
    for (const TInputLink* link : circuit.InputLinks()) {
        extent.Cover(InputLinkRoute(*link));
    }
    for (const TGateLink* link : circuit.GateLinks()) {
        extent.Cover(GateLinkRoute(*link));
    }
    return extent;
}

// One past the right-most and the lowest pixel that is not white; 0 when all are white.
void DrawnExtent(const TSurface& surface, int& right, int& bottom) {
    right = 0;
    bottom = 0;
    const TColor* pixel = surface.Data();
    for (int y = 0; y < surface.Height(); ++y) {
        // The pointer moves with x and is not realigned per row, so the rows must lie in Data()
        // without padding.
        for (int x = 0; x < surface.Width(); ++x, ++pixel) {
            if (*pixel != kWhite) {
                right = std::max(right, x + 1);
                bottom = y + 1;
            }
        }
    }
}

} // namespace

bool RenderCircuit(TCircuit& circuit, TSurface& image, std::string* error) {
    const TExtent extent = ExtentOf(circuit);
    // The comparison is strict: 8000 by 8000 is exactly 64,000,000 pixels and still passes.
    if (extent.right * extent.bottom > kMostPixels) {
        if (error) {
            *error = "the circuit reaches to pixel (" + std::to_string(extent.right - 1) + ", " +
                     std::to_string(extent.bottom - 1) + "): too far for a picture";
        }
        return false;
    }
    image = TSurface(int(extent.right), int(extent.bottom));
    EraseAll(circuit, image);
    DrawAll(circuit, image);
    int right = 0;
    int bottom = 0;
    DrawnExtent(image, right, bottom);
    // A right-most drawn pixel at x = 99 gives right = 100 and a width of 132; an empty circuit
    // gives a picture of 32 by 32.
    image.Resize(right + kMargin, bottom + kMargin);
    return true;
}

} // namespace drawing
