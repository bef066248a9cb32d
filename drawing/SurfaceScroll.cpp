#include "SurfaceScroll.h"

#include "CircuitDrawing.h"
#include "TGateLink.h"
#include "TInputLink.h"
#include "TPixelRect.h"
#include "TSpatialIndex.h"
#include "TSurface.h"

#include <algorithm>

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
    MarkUnshownLinks(index.Find(rect));
}

void MarkUnshownLinks(const TRecordsInRect& found) {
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
                   int originY) {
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
    // The kept pixels move in place, and the origin follows them.
    surface.ScrollPixels(oldX - originX, oldY - originY);
    surface.SetOrigin(originX, originY);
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
