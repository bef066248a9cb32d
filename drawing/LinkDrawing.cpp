#include "LinkDrawing.h"

#include "ElementGeometry.h"
#include "GateKind.h"
#include "TGate.h"
#include "TGateLink.h"
#include "TInput.h"
#include "TInputLink.h"
#include "TSurface.h"

#include <cassert>
#include <cstdlib>

namespace drawing {
namespace {

// Lines that come back to the left pass this far left of the pin they enter, and an input's
// line that must first clear its own square climbs or drops this far from the input's centre.
constexpr int kDetour = 32;
// A gate link that comes back to the left leaves its output pin for this far to the right,
// turns this far up or down, and for a target in the same column passes this far left of it.
constexpr int kGateLeave = 32;
constexpr int kGateClimb = 64;
constexpr int kSameColumnDetour = 96;
// A point hits a line when it lies less than this far from a painted pixel on both axes.
constexpr long long kHitReach = 5;

bool HasUnsetCoordinate(int a, int b, int c, int d) {
    return a == 0 || b == 0 || c == 0 || d == 0;
}

// 1 when (px, py) lies within reach of a pixel painted by the segment from a to b (b itself
// is the next segment's first pixel). The segment is horizontal or vertical.
bool SegmentHit(TRoutePoint a, TRoutePoint b, long long px, long long py) {
    assert((a.x == b.x || a.y == b.y) && "routes are made of horizontal and vertical segments");
    if (a == b) {
        return false;
    }
    const bool horizontal = a.y == b.y;
    const long long along = horizontal ? px : py;
    const long long across = horizontal ? py : px;
    const long long line = horizontal ? a.y : a.x;
    const long long from = horizontal ? a.x : a.y;
    const long long to = horizontal ? b.x : b.y;
    if (std::llabs(across - line) >= kHitReach) {
        return false;
    }
    // The painted pixels along the segment: from its first pixel up to the one before b.
    const long long lo = to > from ? from : to + 1;
    const long long hi = to > from ? to - 1 : from;
    return lo < along + kHitReach && hi > along - kHitReach;
}

template <class TLink> TRoute RouteOf(const TLink& link);
template <> TRoute RouteOf(const TInputLink& link) {
    return InputLinkRoute(link);
}
template <> TRoute RouteOf(const TGateLink& link) {
    return GateLinkRoute(link);
}

template <class TLink> void DrawNormal(TLink& link, TSurface& surface) {
    DrawRoute(RouteOf(link), surface, ValuePen(link.m_source->m_value));
}

template <class TLink> void DrawShownLine(const TLink& link, TSurface& surface) {
    if (link.m_drawn == 1) {
        DrawRoute(RouteOf(link), surface, ValuePen(link.m_source->m_value));
        return;
    }
    if (link.m_selected == 1) {
        DrawRoute(RouteOf(link), surface, kSelectPen);
    }
}

template <class TLink> void EraseLine(TLink& link, TSurface& surface) {
    DrawRoute(RouteOf(link), surface, kErasePen);
    link.m_drawn = 0;
}

template <class TLink> void DrawLine(TLink& link, TSurface& surface) {
    DrawNormal(link, surface);
    link.m_drawn = 1;
}

template <class TLink> void HideLine(TLink& link, TSurface& surface) {
    DrawNormal(link, surface);
    link.m_drawn = 0;
}

template <class TLink> void SelectLine(TLink& link, TSurface& surface) {
    link.m_selected = 1;
    EraseLine(link, surface);
    DrawRoute(RouteOf(link), surface, kSelectPen);
    link.m_drawn = 0;
}

template <class TLink> void DeselectLine(TLink& link, TSurface& surface) {
    link.m_selected = 0;
    EraseLine(link, surface);
    DrawLine(link, surface);
}

// A selected link's dotted line is painted over, a normal line is drawn once more.
template <class TLink> void TakeOffLine(TLink& link, TSurface& surface) {
    if (link.m_selected == 1) {
        EraseLine(link, surface);
        return;
    }
    if (link.m_drawn == 1) {
        HideLine(link, surface);
    }
}

// The line goes back on along its new route, shown as it was.
template <class TLink> void PutBackLine(TLink& link, TSurface& surface) {
    if (link.m_selected == 1) {
        SelectLine(link, surface);
        return;
    }
    DrawLine(link, surface);
}

} // namespace

void DrawAsShown(const TInputLink& link, TSurface& surface) {
    DrawShownLine(link, surface);
}

void DrawAsShown(const TGateLink& link, TSurface& surface) {
    DrawShownLine(link, surface);
}

TPen ValuePen(int value) {
    if (value == kFalse) {
        return kFalsePen;
    }
    if (value == kUnknown) {
        return kUnknownPen;
    }
    return kTruePen;
}

TRoute InputLinkRoute(const TInputLink& link) {
    const int xs = link.m_source->m_x;
    const int ys = link.m_source->m_y;
    const int xe = link.m_endX;
    const int ye = link.m_endY;
    if (HasUnsetCoordinate(xs, ys, xe, ye) || (xs == xe && ys == ye)) {
        return {};
    }
    // Towards the right: out of the middle of the top, bottom or right edge, and one turn.
    if (xs < xe) {
        if (ys < ye) {
            return {{xs, ys + kInputHalfSide}, {xs, ye}, {xe, ye}};
        }
        if (ys > ye) {
            return {{xs, ys - kInputHalfSide}, {xs, ye}, {xe, ye}};
        }
        return {{xs + kInputHalfSide, ys}, {xe, ye}};
    }
    // Back to the left or straight above or below: round to the column left of the pin. An end
    // close to the input's height would run through the input's own square, so the line first
    // climbs over it (end lower or level) or drops under it (end higher).
    const int column = xe - kDetour;
    if (xs > xe && ys <= ye && ye - ys <= kDetour) {
        return {{xs, ys - kInputHalfSide},
                {xs, ys - kDetour},
                {column, ys - kDetour},
                {column, ye},
                {xe, ye}};
    }
    if (xs > xe && ys > ye && ys - ye <= kDetour) {
        return {{xs, ys + kInputHalfSide},
                {xs, ys + kDetour},
                {column, ys + kDetour},
                {column, ye},
                {xe, ye}};
    }
    return {{xs - kInputHalfSide, ys}, {column, ys}, {column, ye}, {xe, ye}};
}

TRoute GateLinkRoute(const TGateLink& link) {
    const int x1 = link.m_startX;
    const int y1 = link.m_startY;
    const int x2 = link.m_endX;
    const int y2 = link.m_endY;
    if (HasUnsetCoordinate(x1, y1, x2, y2) || (x1 == x2 && y1 == y2)) {
        return {};
    }
    // Forwards: a tenth of the way right, then to the pin's height and into the pin.
    if (x1 < x2) {
        if (y1 == y2) {
            return {{x1, y1}, {x2, y2}};
        }
        const int d = (x2 - x1) / 10;
        return {{x1, y1}, {x1 + d, y1}, {x1 + d, y2}, {x2, y2}};
    }
    // Backwards: out to the right, away from the end's side, back left past the target and
    // into the pin from the left.
    const int turnY = y1 <= y2 ? y1 - kGateClimb : y1 + kGateClimb;
    const int column = x1 > x2 ? x2 - kGateLeave : x1 - kSameColumnDetour;
    return {{x1, y1},        {x1 + kGateLeave, y1}, {x1 + kGateLeave, turnY},
            {column, turnY}, {column, y2},          {x2, y2}};
}

void DrawRoute(const TRoute& route, TSurface& surface, const TPen& pen) {
    if (route.Count() < 2) {
        return;
    }
    surface.SetPen(pen);
    for (int i = 1; i < route.Count(); ++i) {
        surface.MoveTo(route[i - 1].x, route[i - 1].y);
        surface.LineTo(route[i].x, route[i].y);
    }
}

int RouteHit(const TRoute& route, int x, int y) {
    for (int i = 1; i < route.Count(); ++i) {
        if (SegmentHit(route[i - 1], route[i], x, y)) {
            return 1;
        }
    }
    return 0;
}

void Draw(TInputLink& link, TSurface& surface) {
    DrawLine(link, surface);
}
void Hide(TInputLink& link, TSurface& surface) {
    HideLine(link, surface);
}
void Erase(TInputLink& link, TSurface& surface) {
    EraseLine(link, surface);
}
void Select(TInputLink& link, TSurface& surface) {
    SelectLine(link, surface);
}
void Deselect(TInputLink& link, TSurface& surface) {
    DeselectLine(link, surface);
}
int HitTest(const TInputLink& link, int x, int y) {
    return RouteHit(InputLinkRoute(link), x, y);
}
void TakeOff(TInputLink& link, TSurface& surface) {
    TakeOffLine(link, surface);
}
void PutBack(TInputLink& link, TSurface& surface) {
    PutBackLine(link, surface);
}

void Draw(TGateLink& link, TSurface& surface) {
    DrawLine(link, surface);
}
void Hide(TGateLink& link, TSurface& surface) {
    HideLine(link, surface);
}
void Erase(TGateLink& link, TSurface& surface) {
    EraseLine(link, surface);
}
void Select(TGateLink& link, TSurface& surface) {
    SelectLine(link, surface);
}
void Deselect(TGateLink& link, TSurface& surface) {
    DeselectLine(link, surface);
}
int HitTest(const TGateLink& link, int x, int y) {
    return RouteHit(GateLinkRoute(link), x, y);
}
void TakeOff(TGateLink& link, TSurface& surface) {
    TakeOffLine(link, surface);
}
void PutBack(TGateLink& link, TSurface& surface) {
    PutBackLine(link, surface);
}

} // namespace drawing
