/*
 * Draws a dragged link and a selection outline on a surface, each setting kRubberPen first and
 * leaving it as the surface's pen.
 */
#include "RubberFeedback.h"

#include "TSurface.h"

namespace drawing {

void DrawRubberLink(TSurface& surface, int startX, int startY, int endX, int endY) {
    surface.SetPen(kRubberPen);
    surface.MoveTo(startX, startY);
    surface.LineTo(startX, endY);
    surface.LineTo(endX, endY);
}

void DrawRubberRect(TSurface& surface, int x1, int y1, int x2, int y2) {
    surface.SetPen(kRubberPen);
    surface.FrameRect(x1, y1, x2, y2);
}

} // namespace drawing
