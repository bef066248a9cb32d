/*
 * Turns an element's square or a link's freshly computed route into a rectangle whose right and
 * bottom edges are included, growing a route's box segment by segment.
 */
#include "PaintedArea.h"

#include "GateDrawing.h"
#include "LinkDrawing.h"
#include "TGate.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace drawing {
namespace {

int ClampToInt(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

TPixelRect ElementArea(const TGate& element) {
    // 64-bit sums let a centre near the int limits clamp instead of overflow; a gate centred at
    // 100 spans 68 to 131.
    const std::int64_t half = HalfSide(element);
    return {ClampToInt(element.m_x - half), ClampToInt(element.m_y - half),
            ClampToInt(element.m_x + half - 1), ClampToInt(element.m_y + half - 1)};
}

TPixelRect SegmentArea(const TRoute& route, int segment) {
    // The caller keeps segment + 1 below Count().
    const TRoutePoint a = route[segment];
    const TRoutePoint b = route[segment + 1];
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

TPixelRect RouteArea(const TRoute& route) {
    TPixelRect box;
    for (int i = 0; i + 1 < route.Count(); ++i) {
        box = Union(box, SegmentArea(route, i));
    }
    return box;
}

TPixelRect LinkArea(const TInputLink& link) {
    return RouteArea(InputLinkRoute(link));
}

TPixelRect LinkArea(const TGateLink& link) {
    return RouteArea(GateLinkRoute(link));
}

TPixelRect Union(const TPixelRect& a, const TPixelRect& b) {
    // An empty box's coordinates must stay out of the minima and maxima, since RouteArea starts
    // from one.
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace drawing
