#pragma once

#include "TPen.h"

class TSurface;

// The rubber figures that follow the pointer while a gesture lasts: drawn by exclusive-or
// with a dotted white pen, so drawing the same figure a second time restores every pixel.
namespace drawing {

constexpr TPen kRubberPen = TPen::Dotted(RgbColor(255, 255, 255), TPenMode::Xor);

// The link being dragged: down (or up) from the start to the pointer's height, then across
// to the pointer.
void DrawRubberLink(TSurface& surface, int startX, int startY, int endX, int endY);
// The outline of the selection rectangle with these corners, both included.
void DrawRubberRect(TSurface& surface, int x1, int y1, int x2, int y2);

} // namespace drawing
