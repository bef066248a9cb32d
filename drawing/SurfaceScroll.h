#pragma once

struct TPicture;
class TCircuit;
class TSpatialIndex;
class TSurface;

namespace drawing {

// Makes the surface show the schematic from a new origin at its top-left corner: the pixels
// that stay in view move with the schematic, and only what comes into view is drawn afresh
// (RepaintRect), so a scroll step costs the strip it uncovers. `scratch` holds the kept pixels
// on their way and keeps its room for the next step.
void ScrollSurface(TCircuit& circuit, TSurface& surface, TSpatialIndex& index, int originX,
                   int originY, TPicture& scratch);

} // namespace drawing
