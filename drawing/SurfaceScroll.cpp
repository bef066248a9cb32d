#include "SurfaceScroll.h"

#include "CircuitDrawing.h"
#include "TGateLink.h"
#include "TInputLink.h"
#include "TPicture.h"
#include "TPixelRect.h"
#include "TSpatialIndex.h"
#include "TSurface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace drawing {

namespace {

// RepaintRect after the links that come into view are marked as a paint leaves them.
void DrawComingIntoView(TCircuit& circuit, TSurface& surface, TSpatialIndex& index,
                        const TPixelRect& rect) {
    MarkUnshownLinks(circuit, index, rect);
    RepaintRect(circuit, surface, index, rect);
}

} // namespace

void MarkUnshownLinks(TCircuit& circuit, TSpatialIndex& index, const TPixelRect& rect) {
    index.Refresh(circuit);
    const TRecordsInRect& found = index.Find(rect);
    for (TInputLink* link : found.inputLinks) {
        if (!link->m_drawn && !link->m_selected) {
            link->m_drawn = 1;
        }
    }
    for (TGateLink* link : found.gateLinks) {
        if (!link->m_drawn && !link->m_selected) {
            link->m_drawn = 1;
        }
    }
}

void ScrollSurface(TCircuit& circuit, TSurface& surface, TSpatialIndex& index, int originX,
                   int originY, TPicture& scratch) {
    const int width = surface.Width();
    const int height = surface.Height();
    const int oldX = surface.OriginX();
    const int oldY = surface.OriginY();
    if (originX == oldX && originY == oldY) {
        return;
    }
    const TPixelRect shown{originX, originY, originX + width - 1, originY + height - 1};
    // The schematic pixels shown before and after.
    const int keptLeft = std::max(oldX, originX);
    const int keptTop = std::max(oldY, originY);
    const int keptRight = std::min(oldX, originX) + width - 1;
    const int keptBottom = std::min(oldY, originY) + height - 1;
    if (keptLeft > keptRight || keptTop > keptBottom) {
        surface.SetOrigin(originX, originY);
        DrawComingIntoView(circuit, surface, index, shown);
        return;
    }
    const int keptWidth = keptRight - keptLeft + 1;
    const int keptHeight = keptBottom - keptTop + 1;
    scratch.width = keptWidth;
    scratch.height = keptHeight;
    scratch.pixels.resize(std::size_t(keptWidth) * std::size_t(keptHeight));
    const TColor* pixels = surface.Data();
    for (int row = 0; row < keptHeight; ++row) {
        const TColor* from = pixels + std::size_t(keptTop - oldY + row) * std::size_t(width) +
                             std::size_t(keptLeft - oldX);
        std::memcpy(&scratch.pixels[std::size_t(row) * std::size_t(keptWidth)], from,
                    std::size_t(keptWidth) * sizeof(TColor));
    }
    surface.SetOrigin(originX, originY);
    surface.CopyPicture(scratch, keptLeft, keptTop);
    // What came into view: the rows above or below the kept part, then the columns beside it.
    if (keptTop > shown.top) {
        DrawComingIntoView(circuit, surface, index,
                           TPixelRect{shown.left, shown.top, shown.right, keptTop - 1});
    }
    if (keptBottom < shown.bottom) {
        DrawComingIntoView(circuit, surface, index,
                           TPixelRect{shown.left, keptBottom + 1, shown.right, shown.bottom});
    }
    if (keptLeft > shown.left) {
        DrawComingIntoView(circuit, surface, index,
                           TPixelRect{shown.left, keptTop, keptLeft - 1, keptBottom});
    }
    if (keptRight < shown.right) {
        DrawComingIntoView(circuit, surface, index,
                           TPixelRect{keptRight + 1, keptTop, shown.right, keptBottom});
    }
}

} // namespace drawing
