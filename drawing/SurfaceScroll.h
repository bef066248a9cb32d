#pragma once

struct TPixelRect;
struct TRecordsInRect;
class TCircuit;
class TSpatialIndex;
class TSurface;

namespace drawing {

// Makes the surface show the schematic from a new origin at its top-left corner: the pixels
// that stay in view move with the schematic, and only what comes into view is drawn afresh
// (RepaintRect), so a scroll step costs the strip it uncovers. The kept pixels move in place
// (TSurface::ScrollPixels).
void ScrollSurface(TCircuit& circuit, TSurface& surface, TSpatialIndex& index, int originX,
                   int originY);

// Before a part of the schematic that no picture showed comes into view: a link there that is
// neither drawn nor selected was added or laid out while no surface showed it, and a paint
// shows its normal line, so it is marked drawn. At rest every link not selected is drawn.
void MarkUnshownLinks(TCircuit& circuit, TSpatialIndex& index, const TPixelRect& rect);
// The same for the records the index found there.
void MarkUnshownLinks(const TRecordsInRect& found);

} // namespace drawing
