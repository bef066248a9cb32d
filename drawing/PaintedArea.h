#pragma once

#include "TPixelRect.h"

class TGate;
class TRoute;
struct TInputLink;
struct TGateLink;

// The one rule for where a record paints, whatever operation draws it and with whatever pen:
// an element inside its square, a link inside the box round the vertices of its route (a
// segment paints its first pixel and not its last, so the box of its two ends holds it). What
// the spatial index files a record under and what an edit reports it drew over both come
// from here.
namespace drawing {

// The element's square (64 x 64 for a gate, 24 x 24 for an input element).
TPixelRect ElementArea(const TGate& element);
// The box round one segment of a route.
TPixelRect SegmentArea(const TRoute& route, int segment);
// The box round the whole route; empty for an empty route.
TPixelRect RouteArea(const TRoute& route);
TPixelRect LinkArea(const TInputLink& link);
TPixelRect LinkArea(const TGateLink& link);
// The smallest rectangle holding both (either may be empty).
TPixelRect Union(const TPixelRect& a, const TPixelRect& b);

} // namespace drawing
